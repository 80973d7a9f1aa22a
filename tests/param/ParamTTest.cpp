// Run-time and stored non-leaf values: commit and rollback of the payload, stamps, kinds and names.
#include "param/ParamT.h"

#include "param/Input.h"
#include "param/LeafTestKit.h"
#include "param/OutputTestKit.h"

#include <QFileInfo>
#include <QVector>

#include <gtest/gtest.h>

using namespace zor;
using namespace zor::param;
using zor::param::leaftest::AffectedCounter;
using zor::param::leaftest::ErrorLog;
using zor::param::outputtest::FlagSet;
using zor::param::outputtest::NotifiedCounter;

namespace {

using Bytes = ParamT<QByteArray>;

class ParamTTest : public ::testing::Test
{
protected:
    // Has to stay the first member. The two below pass its address as their parent while they are
    // constructed, and nothing here deletes them: they go when root is destroyed.
    Param root{nullptr, QStringLiteral("root")};
    Bytes* bytes = new Bytes(&root, QStringLiteral("layout"), QByteArray("start"));
    NotifiedCounter* after = new NotifiedCounter(&root, QStringLiteral("after"));

    void SetUp() override { after->addDependency(bytes); }
    // Opens its own transaction for the read, so a test can call it after its own guard has closed
    // and see what was committed or restored.
    QByteArray value() const
    {
        Transaction guard;
        return bytes->get();
    }
};

} // namespace

TEST_F(ParamTTest, cancelRestoresTheValueFromBeforeTheTransaction)
{
    {
        Transaction guard;
        EXPECT_TRUE(bytes->setValue(QByteArray("first")));
        // The second write must not replace the saved value: the rollback goes back to "start",
        // from before the transaction, and not to "first".
        EXPECT_TRUE(bytes->setValue(QByteArray("second")));
        Transaction::cancel();
    }
    EXPECT_EQ(value(), QByteArray("start"));

    // Written with no guard open, so it commits by itself and becomes the new baseline. The next
    // cancel returns to "committed", not to "start".
    bytes->setValue(QByteArray("committed"));
    {
        Transaction guard;
        bytes->setValue(QByteArray("dropped"));
        Transaction::cancel();
    }
    EXPECT_EQ(value(), QByteArray("committed"));
}

TEST_F(ParamTTest, cancelLeavesAnUnchangedValueAndStampAlone)
{
    const quint64 stamp = bytes->lastModified(false, false);
    {
        Transaction guard;
        auto* other = new Bytes(&root, QStringLiteral("other"));
        // Only the other parameter changes in the cancelled transaction, so the rollback has
        // nothing to restore in bytes and gives it no new stamp.
        other->setValue(QByteArray("x"));
        Transaction::cancel();
    }
    EXPECT_EQ(value(), QByteArray("start"));
    EXPECT_EQ(bytes->lastModified(false, false), stamp);
}

TEST_F(ParamTTest, equalValueStillTakesAStampAndNotifies)
{
    AffectedCounter emitted(*bytes);
    const quint64 stamp = bytes->lastModified(false, false);
    // "start" is already the value. The write is not skipped as a no-op: it raises the stamp and
    // reaches both counters once.
    EXPECT_TRUE(bytes->setValue(QByteArray("start")));
    EXPECT_GT(bytes->lastModified(false, false), stamp);
    EXPECT_EQ(after->count, 1);
    EXPECT_EQ(emitted.count, 1);
}

TEST_F(ParamTTest, cancelAfterAChangeTakesAFreshStamp)
{
    quint64 changed = 0;
    {
        Transaction guard;
        bytes->setValue(QByteArray("x"));
        // Read inside the transaction, after the write. The stamp after the rollback must be
        // higher still, so that anything comparing stamps can tell the restored value from the
        // dropped one.
        changed = bytes->lastModified(false, false);
        Transaction::cancel();
    }
    EXPECT_GT(bytes->lastModified(false, false), changed);
    EXPECT_EQ(after->count, 1) << "the rollback notifies nobody";
}

TEST_F(ParamTTest, dyingParameterRefusesWithAWarning)
{
    auto* dying = new Bytes(&root, QStringLiteral("dying"), QByteArray("kept"));
    const quint64 stamp = dying->lastModified(false, false);
    ErrorLog log;
    {
        Transaction guard;
        // From here on a write returns false and leaves value, stamp and affected state as they
        // were. Reading still works until the object is deleted.
        dying->prepareToDie();
        EXPECT_FALSE(dying->setValue(QByteArray("late")));
        EXPECT_FALSE(dying->isAffected());
        EXPECT_EQ(dying->get(), QByteArray("kept"));
        EXPECT_EQ(dying->lastModified(false, false), stamp);
    }
    const std::string text = log.take();
    EXPECT_NE(text.find("WARN "), std::string::npos) << text;
    EXPECT_NE(text.find("/dying.setValue(...) failure: object is dying!\nBacktrace:\n"), std::string::npos) << text;
    delete dying;
}

TEST_F(ParamTTest, commitSharesTheBufferOfALargePayload)
{
    // 1 << 20 is 1,048,576 samples. This vector lives to the end of the test, so its buffer cannot
    // be freed and its address reused, which would make the pointer comparisons meaningless.
    QVector<short> samples(1 << 20, short(7));
    const short* data = samples.constData();
    ParamT<QVector<short>> scan(&root, QStringLiteral("scan"));
    scan.setValue(samples);
    Transaction guard;
    EXPECT_EQ(scan.get().constData(), data) << "neither the write nor the commit copied the samples";
    // Replaces the large vector with an empty one, so the cancel has to bring the saved vector
    // back, still sharing the same buffer.
    scan.setValue(QVector<short>());
    Transaction::cancel();
    EXPECT_EQ(scan.get().constData(), data) << "nor the rollback";
}

TEST_F(ParamTTest, noVariantView)
{
    EXPECT_FALSE(bytes->value().isValid());
    // The explicit QVariant picks the variant overload, which refuses even a variant that holds
    // the right type. The byte array overload would accept the same bytes.
    EXPECT_FALSE(bytes->setValue(QVariant(QByteArray("x"))));
    EXPECT_EQ(value(), QByteArray("start"));
}

TEST(ParamTKindTest, kindsStoredFlagsAndNames)
{
    Param root(nullptr, QStringLiteral("root"));
    ParamT<QFileInfo> file(&root, QStringLiteral("file"));
    EXPECT_EQ(file.type(), Param::RUNTIME);
    EXPECT_FALSE(file.isStored());
    EXPECT_EQ(file.typeName(), QStringLiteral("param::ParamT<QFileInfo>"));
    EXPECT_EQ(file.typePath(), QStringLiteral("[QObject][Param][param::ParamT<QFileInfo>]"));
    EXPECT_EQ(ParamT<QVector<short>>::staticTypeName(), QStringLiteral("param::ParamT<QVector<short> >"));

    FlagSet flags(&root, QStringLiteral("flags"));
    EXPECT_EQ(flags.type(), Param::INPUT);
    EXPECT_TRUE(flags.isStored());
    const QString inputName = Input<std::bitset<128>>::staticTypeName();
    EXPECT_EQ(inputName, QStringLiteral("param::Input<std::bitset<128ul> >"));
    // The path runs from the base class to the most derived one, so an Input shows its ParamT base
    // just before itself.
    EXPECT_EQ(
        Input<std::bitset<128>>::staticTypePath(),
        QStringLiteral("[QObject][Param][param::ParamT<std::bitset<128ul> >][param::Input<std::bitset<128ul> >]"));
    EXPECT_EQ(flags.typePath(), Input<std::bitset<128>>::staticTypePath()) << "the test class declares no names";
}
