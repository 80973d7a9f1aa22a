// A raster recording that another program cuts while it is open: the user who moves the bars onto a frame the file
// lost is told once, in the words a replay or an export tells it with, naming the first lost frame as the bars count
// it.
#include "zentrelW6/shell/CutRasterKit.h"

#include <QDoubleSpinBox>
#include <QTest>

// Named, not anonymous: the file is built in one unit with others of its suite.
namespace losstold {

using namespace zor;
using shelltest::spin;
namespace raster = shelltest::raster;

class SampleLossToldTest : public raster::CutRasterWindow<SampleLossToldTest, ::testing::TestWithParam<bool>>
{
protected:
    static void SetUpTestSuite() { recordOnce(raster::threeLines()); }
    void SetUp() override { openRecorded(QStringLiteral("cut.duzozi")); }

    // Every one of them shows those words as its note on its picture.
    void expectNoteOnEvery(const QString& words)
    {
        const QList<HView*> views = raster::oneFrameViews(window);
        EXPECT_GE(views.size(), 2) << "the layout's A-scan and sectorial view";
        for (HView* view : views)
            EXPECT_TRUE(raster::waitForNote(view, words))
                << "view type " << view->viewType() << " does not show \"" << words.toStdString()
                << "\" on its picture (it holds \"" << view->missingFrameNote().toStdString()
                << "\"): " << raster::traceOf(raster::noteShown(view, words));
    }
};

TEST_P(SampleLossToldTest, barsTypedOntoAFrameTheFileLostTellTheLossOnce)
{
    const raster::FrameIndex frames = raster::frameIndexOf(file());
    const QString& path = frames.path;
    const quint64 n = frames.perLine;
    const qint64 frameSize = frames.frameSize;
    const QHash<quint64, qint64>& index = frames.offsets;
    ASSERT_GT(n, 0u);
    // The cut keeps the file up to the middle frame of line 2, as the index places it, or ends inside that frame
    // off a page's edge (the page then holds zeros behind the end).
    const bool insideAFrame = GetParam();
    QVector<qint64> line2;
    for (auto it = index.cbegin(); it != index.cend(); ++it)
        if (it.key() / n == 1)
            line2.append(it.value());
    ASSERT_GT(line2.size(), 2);
    std::sort(line2.begin(), line2.end());
    const qint64 cut = line2[line2.size() / 2] + (insideAFrame ? frameSize / 2 + 100 : 0);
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
    ASSERT_TRUE(index.contains(onLine3 - 1) && onLine3 % n > 0) << "line 3 recorded the frame before its last";
    const QString first = frames.name(firstLost);
    // The views drawn whole before the cut, as a user sees them before another program cuts the file: the window
    // opens at 0 mm, before line 1's first frame, and the one-frame views say so on their pictures.
    raster::stillPicture(merged);
    raster::stillPicture(aScan);
    expectNoteOnEvery(QStringLiteral("Line 1 recorded no frame at 0.00 mm"));
    ASSERT_TRUE(QFile::resize(path, cut));
    QThread::msleep(300);
    ASSERT_TRUE(lossBoxes().isEmpty()) << "told before any read of a lost frame";

    // The user types the bars onto the lost frame of line 3.
    QDoubleSpinBox* indexBar = raster::indexBar(window);
    QDoubleSpinBox* scanBar = raster::barNamed(window, QStringLiteral("Scan Frame"));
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
        // Only the user's Return confirms: the suites beside may take the keyboard from the window meanwhile.
        const shelltest::DeactivationShield keyboardKept(bar);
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
    // The views that show one frame say on their pictures which frame they cannot show.
    expectNoteOnEvery(QStringLiteral("%1 cannot be read any more").arg(frames.name(onLine3)));
    // Another lost frame, and the views' repaints, tell it no more; the pictures name the new frame.
    scanBar->setValue(scanBar->value() - 1);
    raster::stillPicture(aScan);
    raster::stillPicture(merged);
    expectNoteOnEvery(QStringLiteral("%1 cannot be read any more").arg(frames.name(onLine3 - 1)));
    EXPECT_EQ(lossBoxes().size(), 1) << "the loss is told once";
    shown.take(&isLossBox);
}

INSTANTIATE_TEST_SUITE_P(Cuts, SampleLossToldTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("insideAFrame") : std::string("atAFramesStart");
                         });

} // namespace losstold
