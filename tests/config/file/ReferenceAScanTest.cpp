/*
 * Covers the stored form of reference A-scans and the rules of the list that holds them. Samples
 * go into the list inside a transaction, are written as compressed Base64 text in XML, and are
 * read back either into a second open file or straight into one item through its element. Reading
 * is checked for an older attribute form, for the current text form and for damaged or oversized
 * input. The list tests cover default names and the limit of 100 items.
 */
#include "config/ConfigEnvironment.h"

#include "config/Config.h"
#include "config/ConfigTestKit.h"
#include "config/file/ReferenceAScanList.h"
#include "param/ParamDoc.h"
#include "param/Transaction.h"

#include <gtest/gtest.h>

using namespace zor::config;
using namespace zor::config::test;
using zor::param::ParamDoc;
using zor::param::Transaction;

namespace {

// Cuts out what stands between the list tags and parses it as a document of its own. Both tags
// must occur in exactly this spelling and hold one item, since an XML document has a single root.
QDomElement itemElement(const QByteArray& xml)
{
    const QByteArray key = "<referencesAScansList>";
    const int at = xml.indexOf(key);
    const int end = xml.indexOf("</referencesAScansList>");
    QDomDocument doc;
    doc.setContent(xml.mid(at + key.size(), end - at - key.size()));
    return doc.documentElement();
}

} // namespace

TEST(ReferenceAScanTest, samplesAreBase64OfLevelOneCompressedLittleEndianShorts)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    ReferenceAScanList& list = open.file->config().referencesAScansList();
    QString name;
    {
        Transaction guard;
        name = list.addReferenceAScan(QStringLiteral("Weld root"), QVector<short>{1, -2, 300});
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    const QByteArray xml = savedXml(open.file->config());
    const QDomElement element = itemElement(xml);
    // The name returned on adding is the tag under which the item is stored.
    ASSERT_EQ(element.tagName(), name);
    EXPECT_EQ(element.attribute(QStringLiteral("ver")), QStringLiteral("2"));
    EXPECT_EQ(element.attribute(QStringLiteral("uiNameShort")), QStringLiteral("Weld root"));
    // Two bytes per sample, low byte first: 1 is 01 00, -2 is FE FF, and 300, which is 0x012C, is
    // 2C 01. The explicit length is needed because the data contains a zero byte.
    const QByteArray raw("\x01\x00\xFE\xFF\x2C\x01", 6);
    EXPECT_EQ(element.text().toLatin1(), qCompress(raw, 1).toBase64());

    const OpenFile other(QStringLiteral("file2"), QString());
    ASSERT_TRUE(applyXml(xml, other.file->config()));
    Transaction guard;
    ReferenceAScanList& back = other.file->config().referencesAScansList();
    ASSERT_EQ(back.Param::children().size(), 1);
    EXPECT_EQ(back[0u]->get(), (QVector<short>{1, -2, 300}));
    EXPECT_EQ(back[0u]->uiNameShort(), QStringLiteral("Weld root"));
    // Writing the samples that were just read must reproduce the document byte for byte.
    EXPECT_EQ(savedXml(other.file->config()), xml);
}

TEST(ReferenceAScanTest, readingDecodesBothVersionsAndRefusesWhatItCannotDecode)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Transaction guard;
    // One item serves all reads below, so each result also shows what happened to the samples of
    // the read before.
    auto* item = static_cast<ReferenceAScan*>(open.file->config().referencesAScansList().addNewItem());
    const auto read = [&](const QString& xml) {
        QDomDocument doc;
        doc.setContent(xml);
        item->fromElement(doc.documentElement());
        return item->get();
    };
    const QString legacy = QString::fromLatin1(qCompress(QByteArray("5,,-7,abc")).toBase64());
    // The older form keeps comma-separated numbers in an attribute. The empty part between two
    // commas is skipped, while abc counts as 0, so four parts give three samples.
    EXPECT_EQ(read(QStringLiteral("<r values=\"%1\" uiNameShort=\"old\"/>").arg(legacy)), (QVector<short>{5, -7, 0}));
    EXPECT_EQ(item->uiNameShort(), QStringLiteral("old"));
    const QString outOfRange = QString::fromLatin1(qCompress(QByteArray("40000,-1")).toBase64());
    // 40000 does not fit a short, whose maximum is 32767, and becomes 0 instead of wrapping to a
    // negative sample.
    EXPECT_EQ(read(QStringLiteral("<r values=\"%1\"/>").arg(outOfRange)), (QVector<short>{0, -1}));
    // An odd last byte is ignored.
    const QString odd = QString::fromLatin1(qCompress(QByteArray("\x05\x00\x07", 3)).toBase64());
    EXPECT_EQ(read(QStringLiteral("<r ver=\"2\">%1</r>").arg(odd)), (QVector<short>{5}));
    // Undecodable text empties the item; the 5 from the previous read does not stay.
    EXPECT_TRUE(read(QStringLiteral("<r ver=\"2\">not base64 at all!</r>")).isEmpty());
    // A lying length and a bomb: 4 MiB of zeros decode to more than the limit of samples.
    const QString bomb = QString::fromLatin1(qCompress(QByteArray(4 << 20, '\0'), 9).toBase64());
    // 4 MiB are 2097152 samples of two bytes. Too many samples give an empty item, not a shortened
    // one.
    EXPECT_TRUE(read(QStringLiteral("<r ver=\"2\">%1</r>").arg(bomb)).isEmpty());
    const QString atLimit =
        QString::fromLatin1(qCompress(QByteArray(ReferenceAScan::maxSamples * 2, '\0'), 9).toBase64());
    // The limit itself is still accepted.
    EXPECT_EQ(read(QStringLiteral("<r ver=\"2\">%1</r>").arg(atLimit)).size(), ReferenceAScan::maxSamples);
    // Version 3 leaves the item as it was. The expected size comes from the read just before, so
    // these two lines must keep their order.
    EXPECT_EQ(read(QStringLiteral("<r ver=\"3\"/>")).size(), ReferenceAScan::maxSamples);
}

// An empty reference can be added and committed, but it is dropped on writing and so does not
// appear in the file that reads the XML.
TEST(ReferenceAScanTest, itemWithoutSamplesIsNotWritten)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    {
        Transaction guard;
        open.file->config().referencesAScansList().addReferenceAScan(QStringLiteral("empty"), QVector<short>());
        guard.validateAndCommitOrCancel();
    }
    const QByteArray xml = savedXml(open.file->config());
    const OpenFile other(QStringLiteral("file2"), QString());
    ASSERT_TRUE(applyXml(xml, other.file->config()));
    Transaction guard;
    EXPECT_TRUE(other.file->config().referencesAScansList().Param::children().isEmpty());
}

TEST(ReferenceAScanTest, unnamedReferencesTakeTheFirstFreeNumberFromCountPlusOne)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Transaction guard;
    ReferenceAScanList& list = open.file->config().referencesAScansList();
    const QString first = list.addReferenceAScan(QVector<short>{1});
    EXPECT_EQ(list[first]->uiNameShort(), QStringLiteral("Reference 1"));
    list[first]->setUiName(QStringLiteral("Reference 3"));
    list.addReferenceAScan(QStringLiteral("Reference 1"), QVector<short>{2});
    // Two items exist, so the search starts at 3. The renamed first item holds that name, which
    // leads to 4. Number 2 is free but lies below the start of the search.
    const QString third = list.addReferenceAScan(QVector<short>{3});
    EXPECT_EQ(list[third]->uiNameShort(), QStringLiteral("Reference 4"));
}

TEST(ReferenceAScanTest, fullListRefusesBeforeAddingWithItsQuantityText)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Transaction guard;
    ReferenceAScanList& list = open.file->config().referencesAScansList();
    for (int i = 0; i < 100; ++i)
        list.addReferenceAScan(QVector<short>{short(i)});
    try {
        list.addReferenceAScan(QVector<short>{7});
        // Reached when nothing was thrown. FAIL returns from the test rather than throwing, so the
        // handler below cannot swallow it.
        FAIL();
    } catch (const zor::Exception& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Item quantity in list (101) out of range (min:0 max:100)")))
            << e.message().toStdString();
    }
    // The message speaks of 101 items, yet the list still has 100: the check comes before the
    // insertion.
    EXPECT_EQ(list.Param::children().size(), 100);
}

TEST(ReferenceAScanTest, writingKeepsTheStoredTextOnlyWhileItStandsForTheSamples)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Transaction guard;
    auto* item = static_cast<ReferenceAScan*>(open.file->config().referencesAScansList().addNewItem());
    // Reads the text into the shared item and returns what the item would write, with no change of
    // the samples in between.
    const auto readAndWrite = [&](const QByteArray& text) {
        QDomDocument doc;
        doc.setContent(QStringLiteral("<r ver=\"2\">%1</r>").arg(QString::fromLatin1(text)));
        item->fromElement(doc.documentElement());
        ParamDoc document;
        return item->toElement(document).text().toLatin1();
    };
    const QByteArray raw("\x01\x00\xFE\xFF\x2C\x01", 6);
    const QByteArray own = qCompress(raw, 1).toBase64();
    // Another writer's level decodes to the same samples: its text is written back as it came.
    const QByteArray strongest = qCompress(raw, 9).toBase64();
    const QByteArray none = qCompress(raw, 0).toBase64();
    // If both levels gave the same text, the checks below could not tell kept text from newly
    // encoded text.
    ASSERT_NE(none, own);
    EXPECT_EQ(readAndWrite(none), none);
    EXPECT_EQ(readAndWrite(strongest), strongest);
    // Text beside the Base64 alphabet, and a length header that lies, are written anew.
    EXPECT_EQ(readAndWrite(none.left(4) + "\n" + none.mid(4)), own);
    QByteArray lying = qCompress(raw, 0);
    // qCompress puts the uncompressed size in front as four big-endian bytes, so index 3 is the
    // low byte. It changes from the true 6 to 8.
    lying[3] = char(8);
    EXPECT_EQ(readAndWrite(lying.toBase64()), own);

    // New samples are never written with the text of the old ones.
    readAndWrite(none);
    item->setValue(QVector<short>{7});
    ParamDoc document;
    EXPECT_EQ(item->toElement(document).text().toLatin1(), qCompress(QByteArray("\x07\x00", 2), 1).toBase64());
    // These samples equal the ones read earlier, yet the item's own encoding is expected: setting
    // a value drops the stored text for good, even when the old samples return.
    item->setValue(QVector<short>{1, -2, 300});
    EXPECT_EQ(item->toElement(document).text().toLatin1(), own);
}
