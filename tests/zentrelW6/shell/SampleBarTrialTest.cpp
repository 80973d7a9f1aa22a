// A raster recording that another program cuts while it is open, the bars moved onto a frame line 3 recorded and the
// file then lost: the views that show one frame say that it cannot be read any more, not nothing.
#include "zentrelW6/shell/CutRasterKit.h"

#include <QDir>
#include <QDoubleSpinBox>

#include <algorithm>

// Named, not anonymous: the file is built in one unit with others of its suite.
namespace bartrial {

using namespace zor;
using shelltest::spin;
namespace raster = shelltest::raster;

class SampleBarTrialTest : public raster::CutRasterWindow<SampleBarTrialTest>
{
protected:
    static void SetUpTestSuite() { recordOnce(raster::threeLines()); }
    void SetUp() override { openRecorded(QStringLiteral("cut.duzozi")); }
};

TEST_F(SampleBarTrialTest, theOneFrameViewsSayAFrameTheFileLostCannotBeRead)
{
    const raster::FrameIndex frames = raster::frameIndexOf(file());
    const quint64 n = frames.perLine;
    ASSERT_GT(n, 0u);
    // Cut behind line 2's frames: every recorded frame of line 3 is lost.
    qint64 cut = 0;
    quint64 onLine3 = 0;
    ASSERT_TRUE(frames.lastOfLine(2, onLine3, cut));
    ASSERT_TRUE(frames.offsets.contains(onLine3 - 1) && onLine3 % n > 0) << "line 3 recorded the frame before its last";
    raster::stillPicture(aScan);
    ASSERT_TRUE(QFile::resize(frames.path, cut));

    QDoubleSpinBox* indexBar = raster::indexBar(window);
    QDoubleSpinBox* scanBar = raster::barNamed(window, QStringLiteral("Scan Frame"));
    ASSERT_NE(indexBar, nullptr);
    ASSERT_NE(scanBar, nullptr);
    indexBar->setValue(double(onLine3 / n + 1));
    scanBar->setValue(double(onLine3 % n + 1));
    const QString bars = frames.name(onLine3);
    // The note the A-scan showed before, where line 1 recorded no frame, gives way once the views read line 3.
    const auto onLine3Read = [&] {
        const QString note = aScan->missingFrameNote();
        return !note.startsWith(QStringLiteral("Line 1 ")) && !note.startsWith(QStringLiteral("Line 2 "));
    };
    ASSERT_TRUE(spin(onLine3Read, 15000))
        << "the A-scan still reads \"" << aScan->missingFrameNote().toStdString() << "\" over " << bars.toStdString();
    ASSERT_TRUE(spin([&] { return !aScan->missingFrameNote().isEmpty(); }, 15000))
        << "the A-scan tells nothing over the lost " << bars.toStdString();
    EXPECT_FALSE(aScan->missingFrameNote().contains(QStringLiteral("recorded no frame")))
        << "over the lost " << bars.toStdString() << " the A-scan reads \"" << aScan->missingFrameNote().toStdString()
        << "\"";
    const QString words = QStringLiteral("%1 cannot be read any more").arg(bars);
    EXPECT_EQ(aScan->missingFrameNote().toStdString(), words.toStdString());
    // Every view that shows one frame on its picture says so, in words the user reads there: the A-scans and the
    // sectorial views.
    const QList<HView*> oneFrameViews = raster::oneFrameViews(window);
    for (HView* view : oneFrameViews) {
        EXPECT_TRUE(spin([&] { return view->missingFrameNote() == words; }, 15000))
            << "view type " << view->viewType() << " reads \"" << view->missingFrameNote().toStdString() << "\"";
        EXPECT_TRUE(raster::waitForNote(view, words))
            << "view type " << view->viewType() << " does not show \"" << words.toStdString()
            << "\" on its picture: " << raster::traceOf(raster::noteShown(view, words));
        // The frame the picture names is the bars' one: the words of the frame before it are not there.
        const QString before = QStringLiteral("%1 cannot be read any more").arg(frames.name(onLine3 - 1));
        const raster::NoteRead other = raster::noteShown(view, before);
        EXPECT_FALSE(other.drawn()) << "view type " << view->viewType() << " reads \"" << before.toStdString()
                                    << "\" on its picture: " << raster::traceOf(other);
    }
    EXPECT_GE(oneFrameViews.size(), 2) << "the layout's A-scan and sectorial view";
    // The one loss box the read brought up.
    ASSERT_TRUE(spin([&] { return !lossBoxes().isEmpty(); }, 15000));
    shown.take(&isLossBox);

    // On the middle frame line 2 recorded, which the cut kept, the same views draw their echoes and no note.
    const int kept = raster::middleRecordedFrame(file(), 1);
    ASSERT_GE(kept, 0);
    indexBar->setValue(2.0);
    scanBar->setValue(double(kept + 1));
    for (HView* view : oneFrameViews) {
        ASSERT_TRUE(spin([&] { return view->missingFrameNote().isEmpty(); }, 15000))
            << "view type " << view->viewType() << " still reads \"" << view->missingFrameNote().toStdString()
            << "\" over a kept frame";
        const QImage picture = raster::echoPicture(view);
        EXPECT_GT(raster::echoPixels(view, picture), 0)
            << "view type " << view->viewType() << " draws no echo over Index Frame 2, Scan Frame " << kept + 1;
        const raster::NoteRead read = raster::noteOn(picture, raster::noteSurface(view)->font(), words);
        EXPECT_FALSE(read.drawn()) << "view type " << view->viewType()
                                   << " still shows the note over a kept frame: " << raster::traceOf(read);
    }
}

} // namespace bartrial
