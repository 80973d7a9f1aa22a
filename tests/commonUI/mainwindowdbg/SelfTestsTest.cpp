#include "commonUI/mainwindowdbg/MainWindowDbg.h"

#include "config/Config.h"
#include "config/ConfigEnvironment.h"
#include "config/file/File.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "param/Transaction.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using zor::param::Transaction;

TEST(PointFileTest, firstPointIsTwoTruncatedIntegersAndTheRestBigEndianDoubles)
{
    const QByteArray bytes = MainWindowDbg::pointFileBytes({QPointF(10.7, -3.2), QPointF(1.5, 2.5)});
    EXPECT_EQ(bytes.toHex(), "0000000afffffffd3ff80000000000004004000000000000");
    EXPECT_EQ(bytes.size(), 24);
    EXPECT_TRUE(MainWindowDbg::pointFileBytes({}).isEmpty());
}

TEST(PointFileTest, savePointFileWritesTheFirstScansSamplePointsInTheCurrentFolder)
{
    QTemporaryDir dir;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    MainWindowDbg window;
    window.savePointFile();
    EXPECT_FALSE(QFile::exists(QStringLiteral("testPointFile"))) << "no open file: nothing";
    {
        zor::config::test::OpenFile open(QStringLiteral("points"), QString());
        QByteArray expected;
        {
            Transaction guard;
            const auto& scans = open.file->config().scans().children();
            ASSERT_FALSE(scans.isEmpty());
            expected =
                MainWindowDbg::pointFileBytes(static_cast<zor::config::Scan*>(scans.first())->samplePoints.get());
        }
        window.savePointFile();
        QFile file(QStringLiteral("testPointFile"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), expected);
        EXPECT_FALSE(expected.isEmpty());
    }
    QDir::setCurrent(before);
}

TEST(HoldTortureTest, firstUseArmsATickAfter15msAndTheSecondStopsIt)
{
    MainWindowDbg window;
    auto* timer = window.findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    window.toggleHoldTorture();
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), 15);
    window.toggleHoldTorture();
    EXPECT_FALSE(timer->isActive());
    window.toggleHoldTorture();
    EXPECT_TRUE(timer->isActive()) << "a third use starts it again";
    // The tick comes 15 ms later on an idle machine; a loaded one may take longer.
    QDeadlineTimer deadline(5000);
    while (timer->isActive() && !deadline.hasExpired())
        QTest::qWait(10);
    EXPECT_FALSE(timer->isActive()) << "without a file the first tick ends the torture";
}

TEST(PulsersTest, everyUseLeavesTheEntryUnchecked)
{
    MainWindowDbg window;
    QAction* pulsers = window.menuBar()->actions().last()->menu()->actions().first();
    ASSERT_TRUE(pulsers->isChecked());
    pulsers->trigger();
    EXPECT_FALSE(pulsers->isChecked());
    pulsers->trigger();
    EXPECT_FALSE(pulsers->isChecked());
}

TEST(RandomNumberTest, drawsLieIn0To32767AndASeedRepeatsThem)
{
    MainWindowDbg::seedRandom(7);
    QList<int> first;
    for (int i = 0; i < 200; ++i)
        first << MainWindowDbg::randomNumber();
    MainWindowDbg::seedRandom(7);
    for (int i = 0; i < 200; ++i) {
        const int r = MainWindowDbg::randomNumber();
        EXPECT_EQ(r, first.at(i));
        EXPECT_GE(r, 0);
        EXPECT_LE(r, 32767);
    }
}
