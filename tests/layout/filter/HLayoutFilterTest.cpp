/*
 * Checks how layout files are found, described and offered for a configuration. The constructor of
 * the filter reads the files below a root folder into entries and describes each by the scans its
 * views need; apply then compares the entries with a FilterInfo and fills layouts() with those
 * that fit, sorted by name. Most tests start from sampleInfo and change one or two fields, so that
 * a changed result can be traced to them. Files come from the built-in layouts or are written to a
 * temporary folder, and they must be there before the filter is made. The last tests fill a
 * FilterInfo from an open file and replay stored fuzz inputs.
 */
#include "layout/filter/HLayoutFilter.h"

#include "config/ConfigEnvironment.h"
#include "config/ConfigTestKit.h"
#include "config/scan/LScan.h"
#include "config/scan/ScanList.h"
#include "fuzz/LayoutFilterInput.h"
#include "layout/LayoutTestKit.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"
#include "param/enums/EnumsScan.h"
#include "support/FuzzInputs.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using zor::config::test::OpenFile;
using zor::layouttest::ErrorLog;
using ScanType = zor::enums::Scan::Type;
using Info = HLayoutFilter::FilterInfo;

// What the sample recording reads as: one sectorial scan, encoded on the scan axis, opened for analysis.
Info sampleInfo()
{
    Info info;
    // Type 0 goes with a single scan. Tests that raise scanCount to 2 set the type to 1 as well,
    // because the two are expected to agree.
    info.type = 0;
    info.bScanViews = true;
    info.dScanViews = false;
    info.scanCount = 1;
    info.analysis = true;
    info.zeroDegreeScan = false;
    info.encoderSetup = 1;
    info.scanTypes[0] = ScanType::SECTORIAL;
    return info;
}

QStringList fileNames(const QList<HLayoutDoc*>& docs)
{
    QStringList names;
    for (const HLayoutDoc* doc : docs)
        names << QFileInfo(doc->fileName).fileName();
    return names;
}

// A one-sheet layout of these views ("type:scanid", scanid -1 for none) side by side.
QByteArray layoutXml(const QString& name, const QStringList& views)
{
    // The name goes into the attribute as it stands, so it must not contain quotes, ampersands or
    // less-than signs.
    QByteArray xml = "<ViewLayout version=\"1\" name=\"" + name.toUtf8() + "\"><window><sheet><row height=\"100\">";
    int id = 1;
    for (const QString& view : views) {
        const QStringList parts = view.split(QLatin1Char(':'));
        // "tofd:1" as the first view gives id 1, type "tofd" and scanid 1. Without a colon, the
        // scanid attribute is left out.
        xml += "<view id=\"" + QByteArray::number(id++) + "\" type=\"" + parts[0].toUtf8() + "\" width=\"10\"";
        if (parts.size() > 1)
            xml += " scanid=\"" + parts[1].toUtf8() + "\"";
        xml += "/>";
    }
    return xml + "</row></sheet></window></ViewLayout>";
}

HLayoutDoc layoutOf(const QStringList& views)
{
    HLayoutDoc doc;
    // Goes through the real loader, so the views are read in the same way as those of a file.
    doc.loadFromByteArray(layoutXml(QStringLiteral("t"), views));
    return doc;
}

void write(const QString& path, const QByteArray& bytes)
{
    // Creates the folders on the way, such as "sub", since QFile makes the file but not its
    // folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // ASSERT returns from this helper only; the calling test is marked as failed but goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

const HLayoutFilter& builtIn()
{
    // Read once, at the first call, and shared by the tests that only look at the entries. Tests
    // that call apply make a filter of their own.
    static const HLayoutFilter filter(QStringLiteral(":/layouts"));
    return filter;
}

TEST(HLayoutFilterReadTest, readsEveryBuiltInLayoutFolderByFolderIgnoringCase)
{
    const QList<HLayoutFilter::Entry*>& entries = builtIn().entries();
    ASSERT_EQ(entries.size(), 224);
    QStringList folders;
    for (const HLayoutFilter::Entry* entry : entries) {
        const QString folder = QFileInfo(entry->doc.fileName).dir().dirName();
        // A name is added whenever the folder changes from one entry to the next. A folder whose
        // files came in two runs would be listed twice and push the count above 33.
        if (folders.isEmpty() || folders.last() != folder)
            folders << folder;
    }
    EXPECT_EQ(folders.size(), 33) << "each folder read once, in one run";
    QStringList sorted = folders;
    // Sorted without regard to case, and then compared with the order in which the folders were
    // read.
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(folders, sorted);
    EXPECT_EQ(folders.first(), QStringLiteral("1conv"));
    EXPECT_TRUE(entries.first()->doc.fileName.startsWith(QStringLiteral(":/layouts/1conv/")));
}

TEST(HLayoutFilterReadTest, describesALayoutByTheScanKindsItsViewsNeed)
{
    HLayoutFilter::Entry entry;
    entry.doc = layoutOf({"sscan:0", "ascan:0", "tofd:1", "ascan:2", "lscan:3"});
    HLayoutFilter::describe(entry);
    // Five views on four different scans make a multi-scan layout with a count of 4.
    EXPECT_EQ(entry.info.type, HLayoutDoc::MultiScanLayout);
    EXPECT_EQ(entry.info.scanCount, 4);
    // Scan 0 has a sectorial view and an A-scan; the sectorial view decides the kind, and the
    // A-scan beside it does not change it.
    EXPECT_EQ(entry.info.scanTypes[0], ScanType::SECTORIAL);
    EXPECT_EQ(entry.info.scanTypes[1], ScanType::TOFD);
    EXPECT_EQ(entry.info.scanTypes[2], ScanType::CONVENTIONAL) << "an A-scan alone needs a conventional scan";
    EXPECT_EQ(entry.info.scanTypes[3], ScanType::SECTORIAL) << "\"lscan\" is the S/L-scan view";
}

TEST(HLayoutFilterReadTest, everyFilterOfTheBuiltInLayoutsOffersThemAllAfterAnotherHasGone)
{
    // Declared outside the block so that the names are still there when the first filter is gone.
    QStringList offered;
    {
        HLayoutFilter first(QStringLiteral(":/layouts"));
        first.apply(sampleInfo());
        offered = fileNames(first.layouts());
    }
    ASSERT_FALSE(offered.isEmpty());
    // The slash at the end must make no difference to what is found, and the second filter must
    // not need anything that the first one owned.
    HLayoutFilter second(QStringLiteral(":/layouts/"));
    EXPECT_EQ(second.entries().size(), builtIn().entries().size());
    second.apply(sampleInfo());
    EXPECT_EQ(fileNames(second.layouts()), offered);
    for (const HLayoutDoc* doc : second.layouts())
        EXPECT_FALSE(doc->name.isEmpty()) << doc->fileName.toStdString();
}

TEST(HLayoutFilterMatchTest, theSampleTakesTheSectorialLayoutsAndNoCScanOrMergedTop)
{
    HLayoutFilter filter(QStringLiteral(":/layouts"));
    filter.apply(sampleInfo());
    const QStringList offered = fileNames(filter.layouts());
    EXPECT_TRUE(offered.contains(QStringLiteral("1PAV_1AH.xml")));
    EXPECT_FALSE(offered.contains(QStringLiteral("1PAV_1AH_1CV.xml")));
    EXPECT_FALSE(offered.contains(QStringLiteral("1PAV_1AH_1MTOPV.xml")));
    for (const HLayoutDoc* doc : filter.layouts()) {
        EXPECT_TRUE(doc->fileName.startsWith(QStringLiteral(":/layouts/1pa/"))) << doc->fileName.toStdString();
        if (doc->fileName.endsWith(QStringLiteral("/1PAV_1AH.xml")))
            EXPECT_EQ(doc->name, QStringLiteral("PA-A"));
    }
    // Sorted by name.
    for (int i = 1; i < filter.layouts().size(); ++i)
        EXPECT_LE(filter.layouts()[i - 1]->name, filter.layouts()[i]->name);

    Info linear = sampleInfo();
    // The scan type is the only change from the sample, and it is enough to let in the file that
    // was refused above.
    linear.scanTypes[0] = ScanType::LINEAR;
    filter.apply(linear);
    EXPECT_TRUE(fileNames(filter.layouts()).contains(QStringLiteral("1PAV_1AH_1CV.xml")));
    Info merged = sampleInfo();
    merged.encoderSetup = 2;
    merged.dScanViews = true;
    filter.apply(merged);
    EXPECT_TRUE(fileNames(filter.layouts()).contains(QStringLiteral("1PAV_1AH_1MTOPV.xml")));
    // The same filter is applied once more with only this field changed. The file that was just
    // offered must disappear, so apply has to build the list anew and not add to it.
    merged.analysis = false;
    filter.apply(merged);
    EXPECT_FALSE(fileNames(filter.layouts()).contains(QStringLiteral("1PAV_1AH_1MTOPV.xml")));
}

TEST(HLayoutFilterMatchTest, viewsAskForTheirSetUp)
{
    // One row of the table: change edits a fresh sampleInfo, views makes the layout, and what
    // names the case in a failure message.
    struct Case
    {
        const char* what;
        QStringList views;
        std::function<void(Info&)> change;
        bool accepted;
    };
    const auto linearAt = [](bool zero) {
        // zero is captured by value, because the returned function is called long after linearAt
        // has returned.
        return [zero](Info& i) {
            i.scanTypes[0] = ScanType::LINEAR;
            i.zeroDegreeScan = zero;
        };
    };
    const std::vector<Case> cases = {
        {"D-scan on setup 1", {"sscan", "dscan"}, [](Info&) {}, false},
        {"D-scan on setup 2",
         {"sscan", "dscan"},
         [](Info& i) {
             // Compared with the case before, both the encoder setup and the D-scan flag change;
             // the layout stays the same.
             i.encoderSetup = 2;
             i.dScanViews = true;
         },
         true},
        {"B-scan without B-scans", {"sscan", "bscan"}, [](Info& i) { i.bScanViews = false; }, false},
        {"thickness on a linear scan at 0", {"sscan", "thicknessbscan"}, linearAt(true), true},
        {"thickness on a linear scan at 45", {"sscan", "thicknessbscan"}, linearAt(false), false},
        {"thickness alone needs a conventional scan",
         {"thicknessbscan"},
         [](Info& i) {
             // Here the thickness view stands without a sectorial one, so scan 0 itself has to be
             // conventional, and at zero degrees.
             i.scanTypes[0] = ScanType::CONVENTIONAL;
             i.zeroDegreeScan = true;
         },
         true},
        {"merged C-scan on setup 1", {"sscan", "mergedcscan"}, linearAt(false), false},
        {"two PA layout for PA and conventional",
         {"sscan:0", "sscan:1"},
         [](Info& i) {
             // The layout has a sectorial view on both scans, and a conventional scan can't serve
             // the second one.
             i.type = 1;
             i.scanCount = 2;
             i.scanTypes[1] = ScanType::CONVENTIONAL;
         },
         false},
        {"two PA layout for two PA",
         {"sscan:0", "sscan:1"},
         [](Info& i) {
             i.type = 1;
             i.scanCount = 2;
             // A linear scan is accepted where the layout describes a sectorial one, so the kinds
             // need not be identical.
             i.scanTypes[1] = ScanType::LINEAR;
         },
         true},
        {"one-scan configuration, two-scan layout", {"sscan:0", "ascan:1"}, [](Info&) {}, false},
        {"two-scan configuration, one-scan layout",
         {"sscan"},
         [](Info& i) {
             // Both scans are sectorial, but the layout has views for one only, so the counts do
             // not agree.
             i.type = 1;
             i.scanCount = 2;
             i.scanTypes[1] = ScanType::SECTORIAL;
         },
         false},
    };
    for (const Case& c : cases) {
        // A new description for each case, so that no change carries over into the next one.
        Info info = sampleInfo();
        c.change(info);
        EXPECT_EQ(HLayoutFilter::accepts(layoutOf(c.views), info), c.accepted) << c.what;
    }
    HLayoutDoc workspace = layoutOf({"sscan"});
    // A workspace is refused because of its type, whatever its views ask for.
    workspace.type = HLayoutDoc::WorkspaceLayout;
    EXPECT_FALSE(HLayoutFilter::accepts(workspace, sampleInfo()));
}

TEST(HLayoutFilterMatchTest, moreThanSixScansMatchNothing)
{
    QStringList seven;
    for (int i = 0; i < 7; ++i)
        seven << QStringLiteral("sscan:%1").arg(i);
    HLayoutFilter::Entry entry;
    entry.doc = layoutOf(seven);
    HLayoutFilter::describe(entry);
    // The count stays at 7 and is not cut down to the number of places in scanTypes, so matches
    // can still see that there are too many scans.
    EXPECT_EQ(entry.info.scanCount, 7);
    Info info;
    info.type = 1;
    info.scanCount = 7;
    // Fills every place of the array with the right kind, so that the refusal below comes from the
    // count and not from a kind.
    for (int& type : info.scanTypes)
        type = ScanType::SECTORIAL;
    EXPECT_FALSE(HLayoutFilter::matches(entry, info));
    // Zero scans is the other end of the range and must not match either.
    info.scanCount = 0;
    EXPECT_FALSE(HLayoutFilter::matches(entry, info));
    // A configuration of seven scans takes not even a six-scan layout.
    QStringList six = seven.mid(0, 6);
    EXPECT_FALSE(HLayoutFilter::accepts(layoutOf(six), Info{1, true, true, 7, false, false, 0, info.scanTypes}));
    // Only the count differs from the line above: 6 is accepted where 7 is refused, so the limit
    // itself is still allowed.
    EXPECT_TRUE(HLayoutFilter::accepts(layoutOf(six), Info{1, true, true, 6, false, false, 0, info.scanTypes}));
}

// Gives each test its own empty folder, since gtest makes a new fixture object per test and
// QTemporaryDir removes the folder when it is destroyed.
class HLayoutFilterFolderTest : public ::testing::Test
{
protected:
    QString at(const QString& relative) const { return folder.path() + QLatin1Char('/') + relative; }
    QTemporaryDir folder;
};

TEST_F(HLayoutFilterFolderTest, emptyFoldersAndRootsGiveNothing)
{
    // A null path, a folder without files and a path that does not exist must all give an empty
    // list and no exception.
    for (const QString& root : {QString(), folder.path(), at(QStringLiteral("missing"))}) {
        HLayoutFilter filter(root);
        EXPECT_TRUE(filter.entries().isEmpty());
        filter.apply(sampleInfo());
        EXPECT_TRUE(filter.layouts().isEmpty());
    }
}

TEST_F(HLayoutFilterFolderTest, namesSortByCodeUnitsAndTheLaterOfEqualNamesComesFirst)
{
    write(at(QStringLiteral("x.xml")), layoutXml(QStringLiteral("a"), {"sscan", "ascan"}));
    write(at(QStringLiteral("sub/first.xml")), layoutXml(QStringLiteral("B"), {"sscan"}));
    write(at(QStringLiteral("sub/second.xml")), layoutXml(QStringLiteral("B"), {"sscan", "ascan"}));
    HLayoutFilter filter(folder.path());
    filter.apply(sampleInfo());
    // Upper case comes before lower case by code unit, B being 66 and a 97, so both layouts named
    // "B" stand before "a". Of these two, second.xml was read later and comes first.
    EXPECT_EQ(fileNames(filter.layouts()), (QStringList{"second.xml", "first.xml", "x.xml"}));
    EXPECT_EQ(fileNames(QList<HLayoutDoc*>{&filter.entries()[0]->doc}), QStringList{"x.xml"}) << "the root first";
}

TEST_F(HLayoutFilterFolderTest, aLayoutWrittenBetweenTwoFiltersIsOfferedByTheSecond)
{
    write(at(QStringLiteral("a.xml")), layoutXml(QStringLiteral("a"), {"sscan", "ascan"}));
    {
        HLayoutFilter filter(folder.path());
        filter.apply(sampleInfo());
        EXPECT_EQ(fileNames(filter.layouts()), QStringList{"a.xml"});
    }
    write(at(QStringLiteral("b.xml")), layoutXml(QStringLiteral("b"), {"sscan", "ascan"}));
    // A new filter reads the folder again. A list kept from the first filter would lack b.xml.
    HLayoutFilter filter(folder.path());
    filter.apply(sampleInfo());
    EXPECT_EQ(fileNames(filter.layouts()), (QStringList{"a.xml", "b.xml"}));
}

TEST_F(HLayoutFilterFolderTest, badFilesAreLoggedAndSkippedAndTheOthersListed)
{
    write(at(QStringLiteral("good.xml")), layoutXml(QStringLiteral("good"), {"sscan", "ascan"}));
    // The elements are never closed, so the XML parser refuses the file.
    write(at(QStringLiteral("broken.xml")), "<ViewLayout><window><sheet><row>");
    // The ConfigFiles element makes this a workspace, which loads as a document but is not
    // supported by the filter.
    write(at(QStringLiteral("workspace.xml")),
          "<ViewLayout version=\"1\" name=\"w\"><ConfigFiles><config id=\"0\" file=\"f\"/></ConfigFiles>"
          "<window><sheet><view id=\"1\" type=\"ascan\" width=\"100\" configid=\"0\"/></sheet></window></ViewLayout>");
    QStringList many;
    for (int i = 0; i < 99; ++i)
        many << QStringLiteral("ascan:%1").arg(i);
    // Its views use scans 0 to 98. The file is read and listed like the others, but no
    // configuration in this test fits it.
    write(at(QStringLiteral("ninetynine.xml")), layoutXml(QStringLiteral("99"), many));
    write(at(QStringLiteral("pastcount.xml")), layoutXml(QStringLiteral("past"), {"sscan:0", "sscan:40"}));
    // 10 << 20 is 10,485,760 blanks, well above the limit of 1 MiB. Blanks after the root element
    // are valid XML, so only the size can keep this file out.
    write(at(QStringLiteral("huge.xml")), layoutXml(QStringLiteral("huge"), {"sscan"}) + QByteArray(10 << 20, ' '));
    // Has to exist before the filter, because the files are read and the errors logged in the
    // constructor.
    ErrorLog log;
    HLayoutFilter filter(folder.path());
    const std::string text = log.take();
    EXPECT_NE(text.find("Layout file broken.xml failed to load properly: "), std::string::npos) << text;
    EXPECT_NE(text.find("Layout file huge.xml failed to load properly: The file is larger than 1 MiB."),
              std::string::npos)
        << text;
    // This message gives the full path, while the two load errors above give the file name alone.
    EXPECT_NE(text.find(("Layout file " + at(QStringLiteral("workspace.xml")) +
                         " can't be loaded: WorkspaceLayout is not supported by HLayoutFilter")
                            .toStdString()),
              std::string::npos)
        << text;
    QStringList read;
    for (const HLayoutFilter::Entry* entry : filter.entries())
        read << QFileInfo(entry->doc.fileName).fileName();
    // The three refused files are missing, and the others are still read although bad files lie
    // between them.
    EXPECT_EQ(read, (QStringList{"good.xml", "ninetynine.xml", "pastcount.xml"}));
    filter.apply(sampleInfo());
    // Only good.xml needs exactly one sectorial scan; ninetynine.xml and pastcount.xml were read
    // but need more scans.
    EXPECT_EQ(fileNames(filter.layouts()), QStringList{"good.xml"});
    Info two = sampleInfo();
    // The type is set together with the count, as the description of two scans needs both.
    two.type = 1;
    two.scanCount = 2;
    two.scanTypes[1] = ScanType::CONVENTIONAL;
    filter.apply(two);
    EXPECT_EQ(fileNames(filter.layouts()), QStringList{"pastcount.xml"})
        << "the view of scan 40 of two is left out: scan 1 needs a conventional scan";
}

TEST_F(HLayoutFilterFolderTest, aWorkspaceDescriptionIsLoggedAndGetsNothing)
{
    write(at(QStringLiteral("good.xml")), layoutXml(QStringLiteral("good"), {"sscan", "ascan"}));
    HLayoutFilter filter(folder.path());
    filter.apply(sampleInfo());
    // Makes sure there is a layout to lose, so that the empty list at the end shows that apply
    // cleared it.
    ASSERT_EQ(filter.layouts().size(), 1);
    Info workspace = sampleInfo();
    workspace.type = HLayoutDoc::WorkspaceLayout;
    // Created after the first apply, so the log holds what the workspace call writes.
    ErrorLog log;
    filter.apply(workspace);
    EXPECT_TRUE(
        zor::layouttest::hasLine(log.take(), "ERROR", "filter.type == WorkspaceLayout is not supported as a filter"));
    EXPECT_TRUE(filter.layouts().isEmpty());
}

TEST(HLayoutFilterFileTest, describesAnOpenFileFromItsConfiguration)
{
    OpenFile open(QStringLiteral("described"), QString());
    // One probe and two scans, the linear one first, so the description must show two scans in
    // that order.
    zor::config::test::setUp(open.file->config(), {QStringLiteral("config::Probe1d")},
                             {QStringLiteral("config::LScan"), QStringLiteral("config::SScan")});
    Info info;
    HLayoutFilter::fillFromFile(info, open.file->objectName());
    EXPECT_EQ(info.type, 1);
    EXPECT_EQ(info.scanCount, 2);
    EXPECT_EQ(info.scanTypes[0], ScanType::LINEAR);
    EXPECT_EQ(info.scanTypes[1], ScanType::SECTORIAL);
    EXPECT_TRUE(info.bScanViews);
    EXPECT_FALSE(info.analysis);
    // Lives outside the block because the angle is read inside a transaction that ends with the
    // block, while the comparison comes after it.
    bool atZero = false;
    {
        zor::param::Transaction transaction;
        auto* linear = dynamic_cast<zor::config::LScan*>(open.file->config().scans().children()[0]);
        ASSERT_NE(linear, nullptr);
        // The angle is a floating point number, so it counts as zero within a small tolerance and
        // not only when exactly equal.
        atZero = std::abs(linear->angle.get().value()) <= 1e-12;
    }
    EXPECT_EQ(info.zeroDegreeScan, atZero);
    {
        zor::param::Transaction transaction;
        auto* linear = dynamic_cast<zor::config::LScan*>(open.file->config().scans().children()[0]);
        // Flips the state, whatever the angle was at first: zero becomes 45 and anything else
        // becomes 0. The test therefore does not depend on the default angle.
        linear->angle.setValue(decltype(linear->angle)::TType(atZero ? 45.0 : 0.0));
        // The new angle is committed before the block ends, so that the second fill can read it.
        transaction.validateAndCommitOrCancel();
    }
    // The same info is filled again, so the flag left from the first call has to be overwritten.
    HLayoutFilter::fillFromFile(info, open.file->objectName());
    EXPECT_EQ(info.zeroDegreeScan, !atZero);

    // A name without an open file is an error for the caller to handle, not an empty description.
    EXPECT_THROW(HLayoutFilter::fillFromFile(info, QStringLiteral("notOpen")), zor::param::ChildNotFoundException);
}

} // namespace

namespace {

TEST(LayoutFilterInputTest, keptInputsAreDescribedWithinTheirSixPlaces)
{
    // Runs layoutFilterInput on the stored inputs and gives back how many were replayed.
    const int replayed = zor::test::replayFuzzInputs(zor::test::fuzzInputsDir(), QStringLiteral("layout_filter"),
                                                     zor::fuzz::layoutFilterInput);
    // Without a lower bound, a folder that is empty or not found would pass with nothing tested.
    // More inputs can be added without changing this number.
    EXPECT_GE(replayed, 6);
}

} // namespace
