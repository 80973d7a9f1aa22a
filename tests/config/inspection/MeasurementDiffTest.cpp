/*
 * Checks leaves whose value is computed from two measurement leaves: the signed difference and the
 * absolute distance. A small fixture keeps the inputs in one list and the computed leaves in
 * another, so each list can be examined on its own while inputs change, are hidden or are removed.
 * Reads and changes run inside a Transaction. The effect of removing an input is looked at after
 * that transaction has ended and the event loop has run.
 */
#include "config/inspection/LeafMeasurementDiff.h"

#include "param/leaf/LeafInput.h"
#include "param/ParamList.h"
#include "param/Transaction.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <limits>

using namespace zor::config;
using zor::datatype::Amplitude;
using zor::datatype::IntegerIndex;
using zor::datatype::Position;
using zor::datatype::TravelLength;
using zor::param::LeafInput;
using zor::param::Param;
using zor::param::ParamList;
using zor::param::Transaction;

namespace {

QStringList childNames(const Param& parent)
{
    QStringList names;
    for (const Param* child : parent.children())
        names << child->objectName();
    return names;
}

// Two measurements in one list and the differences of them in another, as a measuring box holds them.
template <class T>
class Measurements
{
public:
    Measurements(typename T::ValueType va, typename T::ValueType vb)
    {
        // Both lists already exist here, because their member initializers run before the
        // constructor body.
        Transaction guard;
        a = new LeafInput<T>(sources, QStringLiteral("a"), T(va));
        b = new LeafInput<T>(sources, QStringLiteral("b"), T(vb));
        guard.validateAndCommitOrCancel();
    }
    ~Measurements()
    {
        // The differences hold on to leaves of the other list, so their list goes first and none
        // of them outlives its inputs. Both lists are gone before root is destroyed.
        Transaction guard;
        delete diffs;
        delete sources;
    }

    // Must stay declared above the lists, whose initializers take its address as their parent.
    Param root{nullptr, QStringLiteral("box")};
    ParamList* sources = new ParamList(&root, QStringLiteral("sources"), 0, 10);
    ParamList* diffs = new ParamList(&root, QStringLiteral("diffs"), 0, 10);
    LeafInput<T>* a = nullptr;
    LeafInput<T>* b = nullptr;
};

template <class T>
std::pair<double, double> differenceAndDistance(typename T::ValueType va, typename T::ValueType vb)
{
    Measurements<T> m(va, vb);
    // Declared after the fixture, so it ends before the fixture's destructor opens a transaction
    // of its own.
    Transaction guard;
    auto* diff = new LeafMeasurementDiff<T>(m.diffs, QStringLiteral("d"), m.a, m.b, QStringLiteral("a - b"));
    auto* distance =
        new LeafMeasurementDiffAbsolute<T>(m.diffs, QStringLiteral("ad"), m.a, m.b, QStringLiteral("|a - b|"));
    // A double holds each int exactly, so the extreme index results can be compared without
    // tolerance.
    return {double(diff->get().value()), double(distance->get().value())};
}

} // namespace

TEST(MeasurementDiffTest, readsTheDifferenceAndItsAbsoluteVariantTheDistanceForEachValueType)
{
    using Pair = std::pair<double, double>;
    // The operands and results used here are exact in binary, which is why plain equality on the
    // pairs works for the fractional types too.
    EXPECT_EQ(differenceAndDistance<IntegerIndex>(7, 3), Pair(4, 4));
    EXPECT_EQ(differenceAndDistance<IntegerIndex>(3, 7), Pair(-4, 4));
    EXPECT_EQ(differenceAndDistance<Position>(1.5, 4.0), Pair(-2.5, 2.5));
    EXPECT_EQ(differenceAndDistance<TravelLength>(10.25, 0.25), Pair(10.0, 10.0));
    EXPECT_EQ(differenceAndDistance<Amplitude>(20.0, 80.0), Pair(-60.0, 60.0));
    // Two extreme indices differ by more than an int holds: kept at the bound, never wrapped.
    constexpr int low = std::numeric_limits<int>::min();
    constexpr int high = std::numeric_limits<int>::max();
    // The true difference is 4294967295, so both the difference and the distance stop at
    // 2147483647.
    EXPECT_EQ(differenceAndDistance<IntegerIndex>(high, low), Pair(high, high));
    // Here the difference is -4294967295 and stops at the lowest int. The distance stops at the
    // highest int, since the magnitude of the lowest one does not fit.
    EXPECT_EQ(differenceAndDistance<IntegerIndex>(low, high), Pair(low, high));
}

TEST(MeasurementDiffTest, aChangeOfAnInputOnlyMakesTheDifferenceStale)
{
    Measurements<Position> m(5.0, 2.0);
    LeafMeasurementDiff<Position>* diff = nullptr;
    {
        Transaction guard;
        diff = new LeafMeasurementDiff<Position>(m.diffs, QStringLiteral("d"), m.a, m.b, QStringLiteral("Δ"));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    Transaction guard;
    EXPECT_DOUBLE_EQ(diff->get().value(), 3.0);
    // Taken after the first read, so the larger stamp further down must come from the change of b.
    const quint64 stamp = diff->lastModified(false, false);
    m.b->setValue(Position(4.5));
    // Has to be asked before the next read, which brings the value up to date: 5.0 - 4.5 = 0.5.
    EXPECT_TRUE(diff->isDirty());
    EXPECT_GT(diff->lastModified(false, false), stamp);
    EXPECT_DOUBLE_EQ(diff->get().value(), 0.5);
    // The same leaf was recomputed; nothing was added to the list or replaced in it.
    EXPECT_EQ(childNames(*m.diffs), QStringList{QStringLiteral("d")});
}

TEST(MeasurementDiffTest, showsItsOwnNameWithTheFirstInputsTextsAndIsNeverEditable)
{
    Measurements<Position> m(1.0, 2.0);
    Transaction guard;
    // Gives the first input a name of its own, so the checks can tell it from the text handed to
    // the difference.
    m.a->setUiName(QStringLiteral("Cursor 1"));
    auto* diff = new LeafMeasurementDiff<Position>(m.diffs, QStringLiteral("d"), m.a, m.b, QStringLiteral("C1-C2"));
    EXPECT_EQ(diff->uiNameShort(), QStringLiteral("C1-C2"));
    EXPECT_EQ(diff->uiNameMedium(), QStringLiteral("C1-C2"));
    EXPECT_EQ(diff->uiNameLong(), QStringLiteral("C1-C2"));
    EXPECT_EQ(diff->unit(), m.a->unit());
    EXPECT_EQ(diff->decimals(), m.a->decimals());
    EXPECT_EQ(diff->widgetProperties(), m.a->widgetProperties());
    EXPECT_EQ(diff->helpString(), m.a->helpString());
    EXPECT_FALSE(diff->isUiEnabled());
    EXPECT_TRUE(diff->isShown());
    QString reason;
    EXPECT_TRUE(diff->isValid(reason));
    // Hiding the second input is enough to hide the difference, although its unit, decimals and
    // help text match the first.
    m.b->setShown(false);
    EXPECT_FALSE(diff->isShown());
}

TEST(MeasurementDiffTest, removingAnInputRemovesTheDifferenceOnceTheRemovalIsOver)
{
    Measurements<IntegerIndex> m(7, 3);
    {
        // The difference is new in the transaction that removes its input: the list would delete it at once.
        Transaction guard;
        new LeafMeasurementDiff<IntegerIndex>(m.diffs, QStringLiteral("new"), m.a, m.b, QStringLiteral("n"));
        // The operands are swapped, so the removed leaf is the first input of one computed leaf
        // and the second input of the other.
        new LeafMeasurementDiffAbsolute<IntegerIndex>(m.diffs, QStringLiteral("other"), m.b, m.a, QStringLiteral("o"));
        m.sources->removeChild(m.a);
        EXPECT_EQ(childNames(*m.diffs), (QStringList{QStringLiteral("new"), QStringLiteral("other")}));
        EXPECT_TRUE(guard.validateAndCommitOrCancel());
    }
    // The computed leaves are still listed while the transaction is open; their removal is
    // expected once pending events have been handled.
    QCoreApplication::processEvents();
    {
        Transaction guard;
        EXPECT_TRUE(childNames(*m.diffs).isEmpty());
        EXPECT_EQ(childNames(*m.sources), QStringList{QStringLiteral("b")});
    }
}

TEST(MeasurementDiffTest, aCancelledRemovalOfAnInputKeepsTheDifference)
{
    Measurements<Amplitude> m(30.0, 10.0);
    LeafMeasurementDiff<Amplitude>* diff = nullptr;
    {
        Transaction guard;
        diff = new LeafMeasurementDiff<Amplitude>(m.diffs, QStringLiteral("d"), m.a, m.b, QStringLiteral("d"));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    {
        Transaction guard;
        m.sources->removeChild(m.b);
        Transaction::cancel();
    }
    // Gives a removal that was queued before the cancel its chance to run, so the check below
    // would notice it.
    QCoreApplication::processEvents();
    Transaction guard;
    EXPECT_EQ(childNames(*m.diffs), QStringList{QStringLiteral("d")});
    EXPECT_DOUBLE_EQ(diff->get().value(), 20.0);
    // Shows that the difference still follows its inputs after the cancel: 30 - 10 = 20 becomes 50
    // - 10 = 40.
    m.a->setValue(zor::datatype::Amplitude(50.0));
    EXPECT_DOUBLE_EQ(diff->get().value(), 40.0);
}
