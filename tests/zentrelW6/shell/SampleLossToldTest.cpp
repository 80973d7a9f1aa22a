// A raster recording that another program cuts while it is open: the user who moves the bars onto a frame the file
// lost is told once, in the words a replay or an export tells it with, naming the first lost frame as the bars count
// it.
#include "zentrelW6/shell/RasterKit.h"

#include <QDoubleSpinBox>
#include <QTest>

// Named, not anonymous: the file is built in one unit with others of its suite.
namespace losstold {

using namespace zor;
using shelltest::spin;

class SampleLossToldTest : public shelltest::raster::Window<::testing::TestWithParam<bool>>
{
protected:
    static void SetUpTestSuite()
    {
        folder = new QTemporaryDir;
        dataPath = shelltest::raster::record(folder->path(), QStringLiteral("raster"), shelltest::raster::threeLines(),
                                             QStringLiteral(":/layouts/1pa/1PAV_1AH_1CH_1MCH.xml"), failure);
    }
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        openCopy(
            dataPath, QStringLiteral("cut.duzozi"), [] { return true; }, "the layout's merged C-scan and A-scan");
    }
    QList<shelltest::Shown> lossBoxes()
    {
        shown.collect();
        QList<shelltest::Shown> found;
        for (const shelltest::Shown& message : shown.messages)
            if (message.title == QStringLiteral("Error reading file"))
                found.append(message);
        return found;
    }

    static QTemporaryDir* folder;
    static QString dataPath;
    static QString failure;
};

QTemporaryDir* SampleLossToldTest::folder = nullptr;
QString SampleLossToldTest::dataPath;
QString SampleLossToldTest::failure;

TEST_P(SampleLossToldTest, barsTypedOntoAFrameTheFileLostTellTheLossOnce)
{
    QString path;
    quint64 n = 0;
    {
        param::Transaction guard;
        path = file()->get().absoluteFilePath();
        n = file()->config().encoders().scanAxis.frameQty.get().value();
    }
    ASSERT_GT(n, 0u);
    // The cut keeps the file up to the middle frame of line 2, as the index places it, or ends inside that frame
    // off a page's edge (the page then holds zeros behind the end).
    const bool insideAFrame = GetParam();
    qint64 cut = 0;
    qint64 frameSize = 0;
    QHash<quint64, qint64> index;
    {
        Storage reader(path, Storage::ReadOnly);
        frameSize = reader.readFrame(reader.frameIds().first()).size();
        index = reader.lockFrameIndex();
        reader.unlockFrameIndex(false);
    }
    QVector<qint64> line2;
    for (auto it = index.cbegin(); it != index.cend(); ++it)
        if (it.key() / n == 1)
            line2.append(it.value());
    ASSERT_GT(line2.size(), 2);
    std::sort(line2.begin(), line2.end());
    cut = line2[line2.size() / 2] + (insideAFrame ? frameSize / 2 + 100 : 0);
    quint64 firstLost = std::numeric_limits<quint64>::max();
    int lost = 0;
    // A lost frame of the last line, away from its first one.
    quint64 onLine3 = 0;
    for (auto it = index.cbegin(); it != index.cend(); ++it)
        if (it.value() >= 32 && it.value() + frameSize > cut) {
            firstLost = std::min(firstLost, it.key());
            ++lost;
            if (it.key() / n == 2)
                onLine3 = std::max(onLine3, it.key());
        }
    ASSERT_GT(onLine3, 0u);
    const QString first = QStringLiteral("Index Frame %1, Scan Frame %2").arg(firstLost / n + 1).arg(firstLost % n + 1);
    // The views drawn whole before the cut, as a user sees them before another program cuts the file.
    shelltest::raster::stillPicture(merged);
    shelltest::raster::stillPicture(aScan);
    ASSERT_TRUE(QFile::resize(path, cut));
    QThread::msleep(300);
    ASSERT_TRUE(lossBoxes().isEmpty()) << "told before any read of a lost frame";

    // The user types the bars onto the lost frame of line 3.
    QDoubleSpinBox* indexBar = shelltest::raster::indexBar(window);
    QDoubleSpinBox* scanBar = shelltest::raster::barNamed(window, QStringLiteral("Scan Frame"));
    ASSERT_NE(indexBar, nullptr);
    ASSERT_NE(scanBar, nullptr);
    // The A-scan's cursor, which the bars move.
    session::CursorPos* point = nullptr;
    {
        param::Transaction guard;
        session::Cursor* master = session().cursorByName(aScan->masterCursorName());
        ASSERT_NE(master, nullptr);
        point = master->point[0u];
    }
    const auto cursorAt = [&] {
        param::Transaction guard;
        return QPair<int, int>(point->indexFrame(), point->scanFrame());
    };
    // Typed digits move no view before the user confirms them: a loss box their reads brought up would take the
    // Return the user presses to confirm the bar as its OK, and go before it was read.
    const auto typeInto = [&](QDoubleSpinBox* bar, int value) {
        bar->setFocus();
        bar->selectAll();
        const QPair<int, int> before = cursorAt();
        QTest::keyClicks(bar, QString::number(value));
        QCoreApplication::processEvents();
        EXPECT_EQ(cursorAt(), before) << "the views moved to a typed value before Return";
        EXPECT_TRUE(lossBoxes().isEmpty()) << "a box came up before Return";
        QTest::keyClick(bar, Qt::Key_Return);
    };
    typeInto(indexBar, int(onLine3 / n + 1));
    // The line's frames the views read may tell the loss already; the scan bar is typed after it was told.
    ASSERT_TRUE(spin([&] { return cursorAt().first == int(onLine3 / n); }, 10000));
    if (lossBoxes().isEmpty())
        typeInto(scanBar, int(onLine3 % n + 1));
    else
        scanBar->setValue(double(onLine3 % n + 1));
    ASSERT_EQ(int(indexBar->value()), int(onLine3 / n + 1));
    ASSERT_EQ(int(scanBar->value()), int(onLine3 % n + 1));
    ASSERT_TRUE(spin([&] { return cursorAt() == QPair<int, int>(int(onLine3 / n), int(onLine3 % n)); }, 10000))
        << "the A-scan's cursor at the typed frame";
    ASSERT_TRUE(spin([&] { return !lossBoxes().isEmpty(); }, 15000))
        << "no box tells the loss at Index Frame " << onLine3 / n + 1 << ", Scan Frame " << onLine3 % n + 1;
    const QList<shelltest::Shown> told = lossBoxes();
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.first().text.toStdString(),
              QStringLiteral("\"%1\" changed on disk: another program made it shorter while it was open, and %2 of its "
                             "%3 frames cannot be read any more, the first of them %4. Close the file and open it "
                             "again.")
                  .arg(path)
                  .arg(lost)
                  .arg(index.size())
                  .arg(first)
                  .toStdString());
    // Another lost frame, and the views' repaints, tell it no more.
    scanBar->setValue(scanBar->value() - 1);
    shelltest::raster::stillPicture(aScan);
    shelltest::raster::stillPicture(merged);
    EXPECT_EQ(lossBoxes().size(), 1) << "the loss is told once";
    shown.take([](const shelltest::Shown& message) { return message.title == QStringLiteral("Error reading file"); });
}

INSTANTIATE_TEST_SUITE_P(Cuts, SampleLossToldTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("insideAFrame") : std::string("atAFramesStart");
                         });

} // namespace losstold
