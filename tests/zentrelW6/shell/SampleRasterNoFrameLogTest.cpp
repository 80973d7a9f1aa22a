// A raster recording of three lines in a real main window, in the layouts that hold between them every view whose
// cursor reads a peak from the slice at its place (the C-scan, the merged C-scan and merged top view, the top and end
// views): the Index Frame and Scan Frame bars moved onto frames each line recorded and onto frames it did not record
// write no ERROR line. A frame a line did not record is a normal state, which the views that show one frame (the
// A-scan, the sectorial view) tell the user in words on their pictures; over a recorded frame they draw its echoes.
#include "config/file/File.h"
#include "param/Transaction.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "support/ErrorLog.h"
#include "views/class/HView.h"
#include "zentrelW6/shell/CutRasterKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QDoubleSpinBox>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <iterator>

// Named, not anonymous: the file is built in one unit with others of its suite.
namespace rasternoframelog {

using namespace zor;
using shelltest::spin;

QStringList errorLinesOf(const std::string& log)
{
    QStringList errors;
    for (const QString& line : QString::fromStdString(log).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("ERROR")))
            errors << line;
    errors.removeDuplicates();
    return errors;
}

class SampleRasterNoFrameLogTest : public shelltest::raster::BoxViewsWindow<SampleRasterNoFrameLogTest>
{
protected:
    void SetUp() override
    {
        const int layout = GetParam();
        ASSERT_NO_FATAL_FAILURE(
            openWithBoxViews(recordedOnce(layout, QString::fromLatin1(shelltest::raster::boxLayouts[layout]),
                                          QStringLiteral("nfl%1").arg(layout)),
                             QStringLiteral("raster.duzozi")));
    }

    // Every view of the window with its picture still.
    void settleAll()
    {
        for (HView* view : shelltest::viewsOf<HView>(window))
            shelltest::raster::stillPicture(view);
    }

    // The A-scan's master cursor on that line and scan frame, as the bars put it.
    bool aScanAt(int line, int frame)
    {
        param::Transaction guard;
        session::Cursor* master = session().cursorByName(aScan->masterCursorName());
        return master && master->point[0u]->indexFrame() == line && master->point[0u]->scanFrame() == frame;
    }
};

TEST_P(SampleRasterNoFrameLogTest, theBarsOnFramesALineDidAndDidNotRecordWriteNoErrorLine)
{
    const int lines = shelltest::raster::threeLines().lines();
    const QVector<QSet<int>> recorded = shelltest::raster::recordedPositions(file(), lines);
    int frames = 0;
    {
        param::Transaction guard;
        frames = int(file()->config().encoders().scanAxis.frameQty.get().value());
    }
    ASSERT_GT(frames, 2);
    QDoubleSpinBox* frameBar = barNamed(QStringLiteral("Scan Frame"));
    QDoubleSpinBox* lineBar = indexBar();
    ASSERT_TRUE(frameBar && lineBar) << "the Scan Frame and Index Frame bars";
    settleAll();
    for (int line = 0; line < lines; ++line) {
        // The first and last frames the line did not record (before its start, after its end) and its middle one.
        int before = -1;
        int after = -1;
        for (int f = 0; f < frames; ++f)
            if (!recorded[line].contains(f)) {
                if (before < 0)
                    before = f;
                after = f;
            }
        const int middle = shelltest::raster::middleRecordedFrame(file(), line);
        ASSERT_GE(before, 0) << "line " << line + 1 << " starts after the scan's first frame";
        ASSERT_GE(middle, 0);
        for (const int frame : {before, middle, after}) {
            SCOPED_TRACE(
                QStringLiteral("%1: line %2, scan frame %3 (%4)")
                    .arg(QString::fromLatin1(shelltest::raster::boxLayouts[GetParam()]))
                    .arg(line + 1)
                    .arg(frame + 1)
                    .arg(recorded[line].contains(frame) ? QStringLiteral("recorded") : QStringLiteral("not recorded"))
                    .toStdString());
            zor::test::ErrorLog log(HLogger::Info);
            lineBar->setValue(line + 1);
            frameBar->setValue(frame + 1);
            ASSERT_TRUE(spin([&] { return aScanAt(line, frame); }, 5000)) << "the A-scan on the bars' frame";
            settleAll();
            const QStringList errors = errorLinesOf(log.take());
            EXPECT_TRUE(errors.isEmpty()) << errors.size() << " ERROR lines:\n"
                                          << qPrintable(errors.mid(0, 8).join(QLatin1Char('\n')));
            const QString words = shelltest::raster::notRecordedNote(file(), line, frame);
            const QList<HView*> oneFrameViews = shelltest::raster::oneFrameViews(window);
            EXPECT_GE(oneFrameViews.size(), 2) << "the layout's A-scan and sectorial view";
            for (HView* view : oneFrameViews) {
                if (!recorded[line].contains(frame)) {
                    EXPECT_TRUE(shelltest::raster::waitForNote(view, words))
                        << "view type " << view->viewType() << " does not show \"" << words.toStdString()
                        << "\" on its picture (it holds \"" << view->missingFrameNote().toStdString()
                        << "\"): " << shelltest::raster::traceOf(shelltest::raster::noteShown(view, words));
                    continue;
                }
                ASSERT_TRUE(spin([&] { return view->missingFrameNote().isEmpty(); }, 10000))
                    << "view type " << view->viewType() << " reads \"" << view->missingFrameNote().toStdString()
                    << "\" over a recorded frame";
                const QImage picture = shelltest::raster::echoPicture(view);
                EXPECT_GT(shelltest::raster::echoPixels(view, picture), 0)
                    << "view type " << view->viewType() << " draws no echo over a recorded frame";
                const shelltest::raster::NoteRead read =
                    shelltest::raster::noteOn(picture, shelltest::raster::noteSurface(view)->font(), words);
                EXPECT_FALSE(read.drawn()) << "view type " << view->viewType() << " shows \"" << words.toStdString()
                                           << "\" over a recorded frame: " << shelltest::raster::traceOf(read);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BoxLayouts, SampleRasterNoFrameLogTest,
                         ::testing::Range(0, int(std::size(shelltest::raster::boxLayouts))));

} // namespace rasternoframelog
