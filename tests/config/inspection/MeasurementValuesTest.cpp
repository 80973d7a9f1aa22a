/*
 * Exercises the readings of a measuring cursor inside a real file's measurement pool. The fixture
 * opens a file and adds one length reading and one material loss reading, and the tests then work
 * on that shared pool. They cover the no-data flag and validation, the leaf used for display,
 * leaving the values out of the saved document, choosing a reading by its object name, and
 * differences whose operands live in the same pool. Values are read and set under a Transaction,
 * and a dependent distance disappears after pending events are processed.
 */
#include "config/ConfigEnvironment.h"
#include "config/ConfigTestKit.h"

#include "config/file/File.h"
#include "config/inspection/LeafMeasurementDiff.h"
#include "config/part/MaterialLossValue.h"
#include "config/inspection/MeasValue.h"
#include "config/inspection/MeasureItemSelection.h"
#include "param/ParamDoc.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace zor::config;
using namespace zor::config::test;
using zor::datatype::IntegerIndex;
using zor::datatype::Length;
using zor::datatype::Percent;
using zor::datatype::Position;
using zor::param::Param;
using zor::param::ParamDoc;
using zor::param::Transaction;

namespace {

const QString noData = QStringLiteral("No data available for measure calculation.");

// A measuring cursor's readings in the file's measurement pool, as a view publishes them.
class MeasurementValuesTest : public ::testing::Test
{
protected:
    MeasurementValuesTest()
        : pool(open.file->measurementsPool())
    {
        Transaction guard;
        // Children join the pool between this call and endModifyChildren, here and in the tests
        // that add more leaves.
        pool.beginModifyChildren();
        current = new MeasValue(&pool, QStringLiteral("cursor1Cur"), QStringLiteral("Cursor 1 Cur Depth"));
        loss = new MaterialLossValue(&pool, QStringLiteral("cursor1ML"), QStringLiteral("Cursor 1 Mat Loss"));
        pool.endModifyChildren();
        guard.validateAndCommitOrCancel();
    }

    // The refusal of the leaf, null when it is valid.
    static QString refusal(const Param& leaf)
    {
        Transaction guard;
        // Starts empty but not null, because validate fills in a reason just for a caller that
        // passes a non-null string. A refused leaf therefore gives a non-null result even if its
        // reason were empty, while a null result means it was accepted.
        QString reason(QLatin1String(""));
        return leaf.validate(reason) == 0 ? reason : QString();
    }

    // Must stay declared before pool: members are initialized in declaration order, and pool is
    // bound to a reference obtained through this file.
    const OpenFile open{QStringLiteral("measureFile"), QString()};
    File::MeasurementsPool& pool;
    MeasValue* current = nullptr;
    MaterialLossValue* loss = nullptr;
};

} // namespace

TEST_F(MeasurementValuesTest, aReadingWithoutDataIsInvalidWhateverItsValueUntilTheFlagIsCleared)
{
    for (Param* leaf : std::initializer_list<Param*>{current, loss}) {
        const std::string name = leaf->objectName().toStdString();
        EXPECT_TRUE(refusal(*leaf).isNull()) << name;
        {
            // The scope ends without an explicit commit, yet the refusal expected after it relies
            // on the values and the flag having been kept.
            Transaction guard;
            // Both values are acceptable in themselves, so a refusal can come from the flag alone.
            current->setValue(Length(12.5));
            loss->setValue(Percent(40));
            // The loop variable is a plain Param, so the flag is set through the typed member it
            // points to.
            if (leaf == current)
                current->setNoData(true);
            else
                loss->setNoData(true);
        }
        EXPECT_EQ(refusal(*leaf), noData) << name;
        // A caller that wants no reason gets none.
        Transaction guard;
        // A null string tells validate that no reason is wanted. The result is still 0, and the
        // string stays null.
        QString none;
        EXPECT_EQ(leaf->validate(none), 0) << name;
        EXPECT_TRUE(none.isNull()) << name;
        if (leaf == current)
            current->setNoData(false);
        else
            loss->setNoData(false);
        QString reason(QLatin1String(""));
        // With the flag cleared the same value is accepted: validate returns 2 here and 0 for a
        // refusal.
        EXPECT_EQ(leaf->validate(reason), 2) << name << ": " << reason.toStdString();
    }
    // Without the flag the length's own range still decides.
    Transaction guard;
    // The flag of this leaf was cleared in the first pass of the loop, so the refusal of -1 must
    // come from the range and carry a different reason.
    current->setValue(Length(-1));
    QString reason(QLatin1String(""));
    EXPECT_EQ(current->validate(reason), 0);
    EXPECT_FALSE(reason.contains(noData));
}

TEST_F(MeasurementValuesTest, aLengthIsShownThroughItsUiCompanionAndALossIsItsOwnDisplay)
{
    Transaction guard;
    ASSERT_NE(current->uiLeaf(), nullptr);
    // The cast gives both sides the same pointer type. The length reading has a separate child
    // leaf for display, named after it with "_ui" added, while the loss reading returns itself and
    // has no children.
    EXPECT_NE(current->uiLeaf(), static_cast<zor::param::Leaf*>(current));
    EXPECT_EQ(current->uiLeaf()->objectName(), QStringLiteral("cursor1Cur_ui"));
    EXPECT_EQ(current->uiLeaf()->parentParam(), current);
    EXPECT_EQ(loss->uiLeaf(), static_cast<zor::param::Leaf*>(loss));
    EXPECT_TRUE(loss->children().isEmpty());
    EXPECT_EQ(current->uiNameShort(), QStringLiteral("Cursor 1 Cur Depth"));
    EXPECT_EQ(loss->uiNameShort(), QStringLiteral("Cursor 1 Mat Loss"));
    EXPECT_FALSE(current->isUiEnabled());
    EXPECT_FALSE(loss->isUiEnabled());
    EXPECT_EQ(current->typeName(), QStringLiteral("MeasValue"));
    EXPECT_TRUE(current->typePath().endsWith(QStringLiteral("[MeasValue]")));
    EXPECT_TRUE(loss->typePath().endsWith(QStringLiteral("[MaterialLossValue]")));
}

TEST_F(MeasurementValuesTest, readingsAreNeverStoredInTheFile)
{
    {
        Transaction guard;
        current->setValue(Length(33.25));
        loss->setValue(Percent(12));
        // Committed first, so the values are in place when the pool is written out in the next
        // transaction.
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    Transaction guard;
    const QByteArray stored = ParamDoc(&pool, ParamDoc::normal).toByteArray();
    EXPECT_FALSE(stored.contains("33.25")) << stored.constData();
    // Looks for the element name together with its value attribute, since a bare 12 could occur
    // elsewhere in the bytes.
    EXPECT_FALSE(stored.contains("cursor1ML leafValue")) << stored.constData();
}

TEST_F(MeasurementValuesTest, theMeasurementSelectionStartsEmptyAndChoosesAmongThePoolsMeasurements)
{
    // Stands outside the pool and outlives both the transaction and the selection, which is
    // deleted by hand at the end of the test.
    Param parentMeasure(nullptr, QStringLiteral("parentMeasure"));
    Transaction guard;
    auto* selection = new MeasureItemSelection(&parentMeasure, QStringLiteral("measureItemSelection"), &pool);
    EXPECT_TRUE(QString(selection->get()).isEmpty()) << "a new selection starts without a choice";
    EXPECT_EQ(selection->targetList(), &pool);
    EXPECT_EQ(selection->uiNameShort(), QStringLiteral("Measurement Selection"));
    EXPECT_EQ(selection->widgetProperties(),
              Param::WidgetProps(Param::WP_UNLOCKED | Param::WP_SHORTMENU_VISIBLE | Param::WP_ALL_LIVEMODES_ENABLED |
                                 Param::WP_LIVE_UPDATED | Param::WP_ANALYSISMODE_ENABLED));
    // The choice is made by object name, and item() then returns the very leaf in the pool that
    // bears it.
    EXPECT_TRUE(selection->setValue(QStringLiteral("cursor1ML")));
    EXPECT_EQ(selection->item(), loss);
    QString reason(QLatin1String(""));
    EXPECT_EQ(selection->validate(reason), 2) << reason.toStdString();
    // No choice is a valid state: the measurement cell then adds nothing.
    selection->setValue(QStringLiteral("noSuchMeasurement"));
    // A name the pool does not know clears the earlier choice of "cursor1ML" instead of leaving it
    // in place.
    EXPECT_TRUE(QString(selection->get()).isEmpty());
    EXPECT_EQ(selection->validate(reason), 2);
    delete selection;
}

TEST_F(MeasurementValuesTest, anIndexDifferenceOfFractionalPositionsIsTruncatedTowardZero)
{
    Transaction guard;
    pool.beginModifyChildren();
    auto* a = new zor::param::LeafInput<Position>(&pool, QStringLiteral("a"), Position(7.9));
    auto* b = new zor::param::LeafInput<Position>(&pool, QStringLiteral("b"), Position(2));
    auto* ab = new LeafMeasurementDiff<IntegerIndex>(&pool, QStringLiteral("ab"), a, b, QStringLiteral("a-b"));
    auto* ba = new LeafMeasurementDiff<IntegerIndex>(&pool, QStringLiteral("ba"), b, a, QStringLiteral("b-a"));
    auto* distance =
        new LeafMeasurementDiffAbsolute<IntegerIndex>(&pool, QStringLiteral("dist"), b, a, QStringLiteral("|b-a|"));
    pool.endModifyChildren();
    // 7.9 - 2 = 5.9 becomes 5, and the swapped operands give -5.9, which becomes -5. Rounding
    // would give 6 and -6, and rounding down would give -6 for the second. Truncating the operands
    // first would give 5 as well, so these numbers do not tell that case apart.
    EXPECT_EQ(ab->get().value(), 5);
    EXPECT_EQ(ba->get().value(), -5);
    EXPECT_EQ(distance->get().value(), 5);
    ASSERT_TRUE(guard.validateAndCommitOrCancel());
}

TEST_F(MeasurementValuesTest, removingACursorReadingRemovesItsDistanceFromThePool)
{
    MeasValue* other = nullptr;
    zor::param::Leaf* distance = nullptr;
    {
        Transaction guard;
        pool.beginModifyChildren();
        other = new MeasValue(&pool, QStringLiteral("cursor2Cur"), QStringLiteral("Cursor 2 Cur Depth"));
        // The distance shares its operands' list.
        distance = new LeafMeasurementDiffAbsolute<zor::datatype::TravelLength>(
            &pool, QStringLiteral("distFL"), current, other, QStringLiteral("Cursor 1-Cursor 2 Dist FL"));
        pool.endModifyChildren();
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    {
        Transaction guard;
        current->setValue(Length(30));
        other->setValue(Length(12.5));
        // Read through the general Leaf interface as a variant: |30 - 12.5| = 17.5.
        EXPECT_DOUBLE_EQ(distance->value().toDouble(), 17.5);
        pool.removeChild(other);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    QCoreApplication::processEvents();
    Transaction guard;
    // These checks go by name rather than through the pointers from above, as both leaves have
    // left the pool. The remaining operand stays.
    EXPECT_FALSE(pool.hasChild(QStringLiteral("distFL")));
    EXPECT_FALSE(pool.hasChild(QStringLiteral("cursor2Cur")));
    EXPECT_TRUE(pool.hasChild(QStringLiteral("cursor1Cur")));
}
