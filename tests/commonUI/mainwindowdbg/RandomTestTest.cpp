#include "commonUI/mainwindowdbg/RandomTestGenerator.h"

#include "commonUI/mainwindowdbg/MainWindowDbg.h"
#include "commonUI/ParamRowsKit.h"
#include "config/Config.h"
#include "config/ConfigEnvironment.h"
#include "config/file/File.h"
#include "config/inspection/Inspection.h"
#include "param/Transaction.h"
#include "support/ErrorLog.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using zor::commonui::test::LengthRow;
using zor::param::Param;
using zor::param::Transaction;
using zor::systemtest::RandomTestGenerator;

namespace {

QString threadCount(const MainWindowDbg& window)
{
    for (QLabel* label : window.findChildren<QLabel*>())
        if (label->text().isEmpty() || label->text().startsWith("NbThread"))
            return label->text();
    return QStringLiteral("<no label>");
}

} // namespace

TEST(RandomTestWindowTest, atMostFiveRunAndStopEndsTheNewestFirst)
{
    zor::test::ErrorLog log;
    MainWindowDbg window;
    window.runStopRandomTest();
    EXPECT_EQ(threadCount(window), "") << "a stop with none running changes nothing";
    for (int i = 0; i < 6; ++i)
        window.runStartRandomTest();
    EXPECT_EQ(threadCount(window), "NbThread : 5");
    EXPECT_EQ(window.randomTests().size(), 5);
    QTest::qWait(30);
    for (int i = 0; i < 5; ++i)
        window.runStopRandomTest();
    window.runStartRandomTest();
    window.runStartRandomTest();
    window.runStopRandomTest();
    EXPECT_EQ(threadCount(window), "NbThread : 1");
    ASSERT_EQ(window.randomTests().size(), 1);
    EXPECT_EQ(window.randomTests().first()->objectName(), "random 0");
    QTest::qWait(20);
    EXPECT_EQ(log.take(), "") << "without a file the generators tick silently";
}

namespace {

class RandomLeafTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Transaction guard;
        target = new Param(&open.file->config(), QStringLiteral("dbgTarget"));
        row = new LengthRow(target, QStringLiteral("length"), 100);
        guard.validateAndCommitOrCancel();
    }
    void TearDown() override
    {
        Transaction guard;
        delete target;
        guard.validateAndCommitOrCancel();
    }
    double valueAfterTest(double start)
    {
        Transaction guard;
        row->setValue(QVariant(start));
        generator->testRandomLeaf(target);
        return row->value().toDouble();
    }

    zor::config::test::OpenFile open{QStringLiteral("randomLeaf"), QString()};
    Param* target = nullptr;
    LengthRow* row = nullptr;
    std::unique_ptr<RandomTestGenerator> generator = std::make_unique<RandomTestGenerator>(0);
};

} // namespace

TEST_F(RandomLeafTest, leafAtItsMaximumGetsValuesWithinAHundredStepsBelowOnAHundredthGrid)
{
    MainWindowDbg::seedRandom(3);
    bool moved = false;
    for (int i = 0; i < 60; ++i) {
        const double v = valueAfterTest(100);
        EXPECT_GE(v, 50.0);
        EXPECT_LE(v, 100.0);
        EXPECT_NEAR(v * 100, std::round(v * 100), 1e-6) << v;
        moved = moved || v != 100;
    }
    EXPECT_TRUE(moved);
}

TEST_F(RandomLeafTest, leafWhoseMinimumIsItsMaximumIsLeftAlone)
{
    {
        Transaction guard;
        row->minimum = 5;
        row->maximum = 5;
    }
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(valueAfterTest(5), 5.0);
}

TEST_F(RandomLeafTest, lockedSetupLeavesOnlyUnlockedLeavesTestable)
{
    {
        Transaction guard;
        open.file->config().inspection().lockSetup.setValue(QVariant(true));
        guard.validateAndCommitOrCancel();
    }
    row->flags = Param::WP_PLAYMODE_ENABLED;
    EXPECT_FALSE(zor::systemtest::isTestableLeaf(row));
    row->flags = Param::WP_UNLOCKED;
    EXPECT_TRUE(zor::systemtest::isTestableLeaf(row));
    Transaction guard;
    open.file->config().inspection().lockSetup.setValue(QVariant(false));
}
