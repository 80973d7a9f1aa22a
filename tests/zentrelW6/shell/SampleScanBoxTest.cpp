// Boxes on the sample recording's views along the scan axis, in the real main window: an annotation added on the
// C-scan measures the band of data it draws, and reads the same after the file or a session is saved and opened again.
#include "zentrelW6/shell/AnnotatedBoxKit.h"

#include "config/inspection/EncodersConfig.h"
#include "param/Transaction.h"
#include "views/class/HCScan.h"
#include "views/class/HViewCursorManager.h"
#include "views/draw/HViewCursor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace zor::shelltest::annotated;
using zor::param::Transaction;

class SampleScanBoxTest : public zor::shelltest::OpenedSample
{
protected:
    void SetUp() override
    {
        OpenedSample::SetUp();
        ASSERT_TRUE(window);
        ASSERT_TRUE(zor::shelltest::sampleViewsDrawn(window).missing.isEmpty());
        cScan = zor::shelltest::viewOf<HCScan>(window);
        ASSERT_TRUE(cScan);
    }

    HCScan* cScan = nullptr;
};

} // namespace

// "Add Annotation" on the C-scan: each corner holds the frame its scan position names, and the box measures the
// amplitudes of the frames and focal laws it covers, computed here from the slices the C-scan draws (a slice a
// frame, a sample a focal law); it reads the same after the file is saved and opened again and after a session.
TEST_F(SampleScanBoxTest, anAnnotationOnTheCScanMeasuresTheBandItDrawsAndKeepsItThroughASaveAndASession)
{
    const QString name = cScan->addSquareBox(-1, true);
    ASSERT_FALSE(name.isEmpty());
    HViewCursor* box = cScan->cursorManager().cursorAt(cScan->cursorManager().indexOfCursor(name));
    ASSERT_TRUE(box);
    box->updateGeometry();
    const Readings readings = measuredReadings(window->fileId());
    ASSERT_FALSE(readings.max.isEmpty()) << "the C-scan measures its annotation";
    const Measured m = measured(window);
    ASSERT_LT(m.firstFrame, m.lastFrame) << "the box spans frames";
    ASSERT_LE(m.firstLaw, m.lastLaw);

    const zor::datasource::SliceList slices = cScan->storedSliceList().list;
    ASSERT_EQ(slices.slices.size(), 301);
    double step = 0.0;
    double first = 0.0;
    {
        Transaction guard;
        const zor::config::EncodersConfig& encoders = zor::shelltest::fileWithId(window->fileId())->config().encoders();
        step = encoders.scanAxis.step.get().value();
        first = encoders.scanAxis.firstFramePos.get().value();
    }
    int maximum = 0;
    double sum = 0.0;
    int count = 0;
    for (int k = m.firstFrame; k <= m.lastFrame; ++k) {
        for (int law = m.firstLaw; law <= m.lastLaw; ++law) {
            const int raw = std::abs(int(slices.slices.at(k).at(quint32(law))));
            if (raw > 32752)
                continue;
            maximum = std::max(maximum, raw);
            sum += raw * 200.0 / 32752;
            ++count;
        }
    }
    ASSERT_GT(count, 0);
    EXPECT_DOUBLE_EQ(m.max, maximum * 200.0 / 32752);
    EXPECT_NEAR(m.mean, sum / count, 1e-9);
    EXPECT_GT(m.max, 50.0) << "the hole's band lies in the box";

    // The 6 dB drop zone: the frames whose laws reach half the maximum, and their share of the box's area.
    int firstPassing = -1;
    int lastPassing = -1;
    int passing = 0;
    for (int k = m.firstFrame; k <= m.lastFrame; ++k) {
        for (int law = m.firstLaw; law <= m.lastLaw; ++law) {
            const int raw = std::abs(int(slices.slices.at(k).at(quint32(law))));
            if (raw > 32752 || raw < maximum * 0.5011872336272722)
                continue;
            firstPassing = firstPassing < 0 ? k : firstPassing;
            lastPassing = k;
            ++passing;
        }
    }
    ASSERT_GT(passing, 0);
    const int cells = (m.lastFrame - m.firstFrame + 1) * (m.lastLaw - m.firstLaw + 1);
    EXPECT_NEAR(m.dropArea, m.area * passing / cells, 1e-9 * m.area);
    EXPECT_NEAR(m.dropScan1, first + firstPassing * step, step / 2);
    EXPECT_NEAR(m.dropScan2, first + lastPassing * step, step / 2);

    expectSameAfterSaveAndReopenAndSessionLoad(window, readings, m);
}
