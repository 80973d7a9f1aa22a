// The rulers around the sample recording's sectorial view, read as a user reads them.
#include "zentrelW6/ZentrelMainWindow.h"

#include "config/file/FileList.h"
#include "config/scan/Scan.h"
#include "config/scan/SoundPath.h"
#include "param/Transaction.h"
#include "views/class/HViewFrame.h"
#include "views/class/Ruler.h"
#include "views/class/hslscan/HSLScan.h"
#include "views/class/hslscan/SectorialScanView.h"
#include "views/process/ViewLookups.h"
#include "zentrelW6/ZentrelMainWindowContainer.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using zor::shelltest::spin;
using zor::view::HSLScan;

class SampleRulersTest : public zor::shelltest::OpenedSample
{
};

TEST_F(SampleRulersTest, theSectorialViewsDepthRulerReadsZeroAtTheApexAndTheFansDepthAtItsBottom)
{
    HSLScan* view = nullptr;
    HViewFrame* frame = nullptr;
    for (HViewFrame* f : window->findChildren<HViewFrame*>())
        if (auto* v = dynamic_cast<HSLScan*>(f->view())) {
            view = v;
            frame = f;
        }
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(
        spin([&] { return view->viewDataDims().beamCount > 0 && view->viewDataDims().samplesPerBeam > 0; }, 10000));
    const int n = int(view->viewDataDims().samplesPerBeam);
    Ruler* left = frame->leftRuler();
    ASSERT_TRUE(left->isVisible()) << "the standard layout shows the left ruler";
    const int rows = view->graphicsView()->height() - 1;
    ASSERT_GT(rows, 10);
    // The sample's first beam, at 40 degrees on the plate's surface from the apex: its last sample lies n - 1
    // buckets of the digitiser down it (24.03 mm of path), 24.03 * cos 40 = 18.41 mm down.
    double lastPath = 0.0;
    {
        zor::param::Transaction guard;
        lastPath = zor::config::SoundPath::of(zor::view::viewScan(view->viewDataDims())).pathOfBucket(n - 1);
    }
    ASSERT_NEAR(lastPath, 24.03, 0.01);
    const double far = lastPath * std::cos(40.0 * M_PI / 180.0);
    const auto rulerAt = [&](int sample) {
        return left->interpolator().map(double(view->pixelOfSample(0, sample).y()) / rows);
    };
    // The view settles its fit and scroll after the first paints; the rulers follow.
    spin([&] { return std::abs(rulerAt(0)) < 0.5 && std::abs(rulerAt(n - 1) - far) < 0.5; }, 5000);
    EXPECT_EQ(left->axis().type(), zor::enums::Axis::Z);
    EXPECT_FALSE(left->isInverted());
    const double halfPixel = std::abs(0.5 * (left->interpolator().map(1.0) - left->interpolator().map(0.0)) / rows);
    EXPECT_NEAR(rulerAt(0), 0.0, halfPixel + 1e-3) << "the apex lies on the surface";
    EXPECT_NEAR(rulerAt(n - 1), far, halfPixel + 1e-3);
    EXPECT_LT(left->interpolator().map(0.0), left->interpolator().map(1.0)) << "depth grows downwards";

    // What the user sees: the ruler paints its marks down its whole length, in both halves, over its background.
    QImage marks;
    const auto marksIn = [&](int top, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < marks.width(); ++x)
                count += marks.pixel(x, y) != marks.pixel(0, 0) ? 1 : 0;
        return count;
    };
    // The window shows the ruler at its next paint.
    spin(
        [&] {
            marks = zor::shelltest::onScreen(left);
            return marks.height() > 20 && marksIn(0, marks.height() / 2) > 0 &&
                   marksIn(marks.height() / 2, marks.height()) > 0;
        },
        5000);
    ASSERT_GT(marks.height(), 20);
    EXPECT_GT(marksIn(0, marks.height() / 2), 0);
    EXPECT_GT(marksIn(marks.height() / 2, marks.height()), 0);
}
