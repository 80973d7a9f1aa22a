// Boxes on the sample recording's views along the scan axis, in the real main window: an annotation added on the
// C-scan measures the band of data it draws, and reads the same after the file or a session is saved and opened again.
#include "zentrelW6/shell/AnnotatedBoxKit.h"

#include "config/inspection/EncodersConfig.h"
#include "param/Transaction.h"
#include "session/Axis.h"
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

namespace {

// The annotation's drop readings once its view has measured its corners where they now stand: its maximum is the
// largest amplitude of the held frames' laws.
struct DropReadings
{
    double scan1 = 0.0;
    double scan2 = 0.0;
    double area = -1.0;
    QString areaText;
    QString scan2Text;
};

} // namespace

// An annotation on the C-scan that reaches past the last or before the first recorded frame measures the frames it
// holds: its drop zone ends at the recording's end and its drop area is that of the same box drawn over the held
// frames only, read beside the frames the test reads from the C-scan's slices; not a zone and an area stretched over
// frames without data.
TEST_F(SampleScanBoxTest, anAnnotationPastAnEndOfTheRecordingMeasuresTheFramesItHolds)
{
    const QString name = cScan->addSquareBox(-1, true);
    ASSERT_FALSE(name.isEmpty());
    HViewCursor* box = cScan->cursorManager().cursorAt(cScan->cursorManager().indexOfCursor(name));
    ASSERT_TRUE(box);
    box->updateGeometry();
    ASSERT_FALSE(measuredReadings(window->fileId()).max.isEmpty());
    const zor::datasource::SliceList slices = cScan->storedSliceList().list;
    double step = 0.0;
    double first = 0.0;
    int frames = 0;
    {
        Transaction guard;
        const zor::config::EncodersConfig& encoders = zor::shelltest::fileWithId(window->fileId())->config().encoders();
        step = encoders.scanAxis.step.get().value();
        first = encoders.scanAxis.firstFramePos.get().value();
        frames = int(encoders.scanAxis.frameQty.get().value());
    }
    ASSERT_EQ(frames, slices.slices.size());
    ASSERT_GT(step, 0.0);
    const double last = first + (frames - 1) * step;
    const Measured placedAt = measured(window);
    const int firstLaw = placedAt.firstLaw;
    const int lastLaw = placedAt.lastLaw;

    // Spans the annotation over scan positions a..b and waits until it has measured the frames it holds there.
    const auto spanAndMeasure = [&](double a, double b) {
        {
            Transaction guard;
            zor::session::AnnotationBox* annotation = onlyAnnotation(window->fileId());
            const zor::cursor::Axis scan(zor::enums::Axis::SCAN_ENCODER);
            scan.setValue(annotation->point[0u], a);
            scan.setValue(annotation->point[3u], b);
            guard.validateAndCommitOrCancel();
        }
        box->updateGeometry();
        cScan->requestRender();
        const int from = std::max(0, int(std::lround((a - first) / step)));
        const int to = std::min(frames - 1, int(std::lround((b - first) / step)));
        int maximum = 0;
        for (int k = from; k <= to; ++k)
            for (int law = firstLaw; law <= lastLaw; ++law)
                if (const int raw = std::abs(int(slices.slices.at(k).at(quint32(law)))); raw <= 32752)
                    maximum = std::max(maximum, raw);
        DropReadings r;
        EXPECT_TRUE(zor::shelltest::spin(
            [&] {
                Transaction guard;
                zor::session::AnnotationBox* annotation = onlyAnnotation(window->fileId());
                if (!annotation->boxMaxValue.hasResult() || !annotation->dbDropArea.hasResult() ||
                    std::abs(annotation->boxMaxValue.get().value() - maximum * 200.0 / 32752) > 1e-9 ||
                    annotation->point[0u]->scanEncoder() != a || annotation->point[3u]->scanEncoder() != b)
                    return false;
                // Measured where the corners now stand: its drop zone starts inside the box.
                if (annotation->dbDropScan1.get().value() < a - step / 2 ||
                    annotation->dbDropScan1.get().value() > b + step / 2)
                    return false;
                r.scan1 = annotation->dbDropScan1.get().value();
                r.scan2 = annotation->dbDropScan2.get().value();
                r.area = annotation->dbDropArea.get().value();
                r.areaText = annotation->dbDropAreaText();
                r.scan2Text = annotation->dbDropScan2Text();
                return true;
            },
            15000))
            << "measured over " << a << ".." << b << ": " << [&] {
                   Transaction guard;
                   zor::session::AnnotationBox* annotation = onlyAnnotation(window->fileId());
                   return std::to_string(annotation->point[0u]->scanEncoder()) + ".." +
                          std::to_string(annotation->point[3u]->scanEncoder()) + ", maximum " +
                          std::to_string(annotation->boxMaxValue.hasResult() ? annotation->boxMaxValue.get().value()
                                                                             : -1.0) +
                          " for " + std::to_string(maximum * 200.0 / 32752);
               }();
        return r;
    };

    const struct
    {
        const char* end;
        double placedFrom;
        double placedTo;
        double heldFrom;
        double heldTo;
    } cases[] = {
        {"the last frame", last - 30 * step, last + 30 * step, last - 30 * step, last},
        {"the first frame", first - 30 * step, first + 30 * step, first, first + 30 * step},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end);
        const DropReadings held = spanAndMeasure(c.heldFrom, c.heldTo);
        ASSERT_GT(held.area, 0.0);
        const DropReadings past = spanAndMeasure(c.placedFrom, c.placedTo);
        EXPECT_GE(past.scan1, first - step / 2);
        EXPECT_LE(past.scan2, last + step / 2);
        EXPECT_NEAR(past.scan1, held.scan1, 1e-9);
        EXPECT_NEAR(past.scan2, held.scan2, 1e-9);
        EXPECT_NEAR(past.area, held.area, 1e-9 * held.area);
        EXPECT_EQ(past.areaText, held.areaText);
        EXPECT_EQ(past.scan2Text, held.scan2Text);
    }
}
