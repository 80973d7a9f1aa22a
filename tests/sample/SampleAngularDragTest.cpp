// The angular cursor on the recorded sample's sectorial view, dragged by the mouse past the fan's edges and the
// sound path's ends: it stays in the scan area, on the nearest beam point of it, drawn there and reading it, and
// the drag logs no error.
#include "views/class/hslscan/HSLScan.h"

#include "config/file/File.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "param/Transaction.h"
#include "param/leaf/Leaf.h"
#include "sample/SampleLiveKit.h"
#include "sample/SampleViewKit.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "session/SessionTestKit.h"
#include "support/ErrorLog.h"
#include "views/class/hslscan/SectorialScanView.h"
#include "views/draw/HSinglePositionDisplay.h"
#include "views/draw/HViewCursor.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace zor;
using param::Transaction;

namespace {

class SampleAngularDragTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(sampletest::recordedSample()));
        open.file->load(sampletest::recordedSample(), true);
        frame = sampletest::playingFrame(*open.file, 0, 640, 480);
        ASSERT_NE(frame, nullptr);
        view = dynamic_cast<view::HSLScan*>(frame->view());
        ASSERT_NE(view, nullptr);
        beams = view->viewDataDims().beamCount;
        samples = int(view->viewDataDims().samplesPerBeam);
        ASSERT_GT(beams, 8);
        ASSERT_GT(samples, 100);
        ASSERT_TRUE(sample::test::liveSpin(
            [&] {
                drawn = view->samplesCopy();
                return drawn.size() == beams * samples && drawn.count(0) != drawn.size();
            },
            20000))
            << "no frame was drawn";
        const QString name = view->addAngularCursor(-1);
        viewCursor = sampletest::cursorNamed(*view, name);
        ASSERT_NE(viewCursor, nullptr);
        Transaction guard;
        cursor = session().cursorByName(name);
        ASSERT_NE(cursor, nullptr);
    }
    void TearDown() override
    {
        frame.reset();
        Transaction guard;
        while (!session().cursors.children().isEmpty())
            session().cursors.removeChild();
    }

    session::Session& session() const { return session::test::sessionOf(*open.file); }
    QPoint inFrame(const QPoint& onViewport) const
    {
        return view->graphicsView()->viewport()->mapTo(frame.get(), onViewport);
    }
    // Puts the cursor on a beam and sample, and the view draws it there.
    void putAt(int law, int sample)
    {
        {
            Transaction guard;
            cursor->point[0u]->calculateFromUTPos(sample, law);
            cursor->wasPositioned.storeDirectly(true);
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        ASSERT_TRUE(
            sample::test::liveSpin([&] { return viewCursor->position() == view->pixelOfSample(law, sample); }, 10000));
    }
    // A left-button drag of the cursor's target to a pixel of the view, in steps, as the mouse makes it.
    void drag(const QPoint& to)
    {
        const QPoint from = viewCursor->position();
        QWindow* window = frame->windowHandle();
        ASSERT_NE(window, nullptr);
        QTest::mouseMove(window, inFrame(from));
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, inFrame(from));
        const int steps = 8;
        for (int k = 1; k <= steps; ++k)
            QTest::mouseMove(window, inFrame(from + (to - from) * k / steps));
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, inFrame(to));
        QCoreApplication::processEvents();
    }
    // The pixel a number of pixels on from a sample's, in the direction from another sample's to it.
    QPoint beyond(int law, int sample, int fromLaw, int fromSample, double pixels) const
    {
        const QPointF at = view->pixelOfSample(law, sample);
        const QPointF d = at - QPointF(view->pixelOfSample(fromLaw, fromSample));
        const double length = std::hypot(d.x(), d.y());
        return (at + d * (pixels / length)).toPoint();
    }
    // The pixel a number of pixels off a sample's, square to its beam, on the side away from another beam.
    QPoint besideTheBeam(int law, int sample, int otherLaw, double pixels) const
    {
        const QPointF at = view->pixelOfSample(law, sample);
        const QPointF along = QPointF(view->pixelOfSample(law, samples - 1)) - QPointF(view->pixelOfSample(law, 0));
        QPointF square(-along.y(), along.x());
        square /= std::hypot(square.x(), square.y());
        const QPointF away = at - QPointF(view->pixelOfSample(otherLaw, sample));
        if (square.x() * away.x() + square.y() * away.y() < 0)
            square = -square;
        return (at + square * pixels).toPoint();
    }
    double drawnAmplitude(int law, int sample) const
    {
        return double(drawn.at(law * samples + sample)) * 200.0 / 32752.0;
    }

    const config::test::OpenFile open{QStringLiteral("angularDrag"), QString()};
    std::unique_ptr<HViewFrame> frame;
    view::HSLScan* view = nullptr;
    HViewCursor* viewCursor = nullptr;
    session::Cursor* cursor = nullptr;
    int beams = 0;
    int samples = 0;
    QVector<qint16> drawn;
};

} // namespace

// Past the first and the last beam of the fan, past the last sample and before the first: the cursor stays on the
// nearest point of the scan area, is drawn there, reads its sample in its label, and nothing is logged as an error.
TEST_F(SampleAngularDragTest, draggedPastTheFansEdgesOrThePathsEndsItStaysOnTheEdgeOfTheScanAreaAndReadsIt)
{
    const int mid = samples / 2;
    const int law = beams / 2;
    const struct
    {
        const char* where;
        QPoint to;
        int law; // -1: any
        int sample;
    } cases[] = {
        {"past the last beam", besideTheBeam(beams - 1, mid, beams - 2, 40.0), beams - 1, mid},
        {"past the first beam", besideTheBeam(0, mid, 1, 40.0), 0, mid},
        {"past the last sample", beyond(law, samples - 1, law, samples - 10, 30.0), law, samples - 1},
        // Before the first sample the beams meet: any of them, at its first sample.
        {"before the first sample", beyond(law, 0, law, 10, 3.0), -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        putAt(law, mid / 2);
        test::LogCapture log;
        drag(c.to);
        int atLaw = -1;
        int atSample = -1;
        QString label;
        {
            Transaction guard;
            session::CursorPos* point = cursor->point[0u];
            EXPECT_TRUE(point->isInScanArea.get().value());
            atLaw = point->focalLaw();
            atSample = point->sample();
        }
        if (c.law >= 0)
            EXPECT_EQ(atLaw, c.law);
        EXPECT_NEAR(atSample, c.sample, 1);
        ASSERT_TRUE(atLaw >= 0 && atLaw < beams && atSample >= 0 && atSample < samples);
        // Drawn where it reads.
        EXPECT_TRUE(sample::test::liveSpin(
            [&] { return viewCursor->position() == view->pixelOfSample(atLaw, atSample); }, 10000))
            << "drawn at " << viewCursor->position().x() << "," << viewCursor->position().y();
        // It reads that sample's amplitude, in its label too.
        const double expected = drawnAmplitude(atLaw, atSample);
        double read = -1.0;
        sample::test::liveSpin(
            [&] {
                Transaction guard;
                read = cursor->peakFound.get().value() ? cursor->peak.amplitude() : -1.0;
                return std::abs(read - expected) < 1e-6;
            },
            10000);
        EXPECT_NEAR(read, expected, 1e-6);
        auto* peakLabel = dynamic_cast<HSinglePositionDisplay*>(viewCursor->peakDisplay());
        ASSERT_NE(peakLabel, nullptr);
        {
            Transaction guard;
            label = peakLabel->text(*cursor);
        }
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^A\\d+: \\d")).match(label).hasMatch()) << label.toStdString();
        const std::string text = log.take();
        EXPECT_EQ(text.find("ERROR"), std::string::npos) << text;
    }
}

// Let go between two beams inside the fan, the cursor stands on the nearest one, where it is drawn: its depth is
// that beam point's, the same as its true depth in the plate.
TEST_F(SampleAngularDragTest, draggedBetweenTwoBeamsItStandsOnTheNearerOneAndItsDepthsAgree)
{
    const int sample = samples / 3;
    putAt(beams / 2, sample / 2);
    const QPointF a = view->pixelOfSample(4, sample);
    const QPointF b = view->pixelOfSample(5, sample);
    ASSERT_GT(std::hypot(b.x() - a.x(), b.y() - a.y()), 3.0) << "the beams must part by some pixels";
    drag((a + (b - a) * 0.3).toPoint());
    {
        Transaction guard;
        session::CursorPos* point = cursor->point[0u];
        EXPECT_TRUE(point->isInScanArea.get().value());
        EXPECT_EQ(point->focalLaw(), 4);
        EXPECT_NEAR(point->scanCoordinate(2), point->trueDepthValue.get().value(), 1e-6);
        EXPECT_EQ(viewCursor->position(), view->pixelOfSample(point->focalLaw(), point->sample()));
    }
    // Above the plate's back wall its depth and its true depth read one number in the measurement pool (the true
    // depth's text carries no unit).
    QString name;
    {
        Transaction guard;
        name = cursor->shortName.get().value();
    }
    const auto text = [&](const char* reading) {
        Transaction guard;
        auto* leaf = dynamic_cast<param::Leaf*>(open.file->measurementsPool().findChild(name + QLatin1String(reading)));
        return leaf ? leaf->valueString().section(QLatin1Char(' '), 0, 0) : QString();
    };
    QString depth;
    QString trueDepth;
    sample::test::liveSpin(
        [&] {
            depth = text("peakDepthNonCorr");
            trueDepth = text("peakDepthCorr");
            return !depth.isEmpty() && depth == trueDepth;
        },
        10000);
    EXPECT_FALSE(depth.isEmpty());
    EXPECT_EQ(depth.toStdString(), trueDepth.toStdString());
}
