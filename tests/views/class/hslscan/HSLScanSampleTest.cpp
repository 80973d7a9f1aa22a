#include "views/class/hslscan/HSLScan.h"

#include "views/class/hslscan/SLScanTestKit.h"

#include "config/scan/SoundPath.h"
#include "session/Session.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

using namespace zor;
using namespace zor::views::test;
using param::Transaction;

namespace {

QString slSampleData()
{
    return QDir(QStringLiteral(ZOR_SAMPLE_DIR)).filePath(QStringLiteral("plate.duzozi"));
}

} // namespace

// The data file the build recorded from the emulated instrument, read by the view's own pipeline: the frame at the
// master cursor, drawn in the fan of the recording's sectorial scan.
TEST(HSLScanSampleTest, theRecordedSectorialFrameIsDrawnInsideTheFanInPaletteColours)
{
    ASSERT_TRUE(QFile::exists(slSampleData())) << slSampleData().toStdString();
    const RampPalette palette;
    {
        const OpenFile open{QStringLiteral("slSample"), QString()};
        open.file->load(slSampleData(), true);
        QString scanName;
        {
            Transaction guard;
            scanName = config::test::scanAt(open.file->config(), 0)->objectName();
            ASSERT_EQ(int(config::test::scanAt(open.file->config(), 0)->type.get().value()),
                      int(enums::Scan::Type::SECTORIAL));
        }
        QWidget frame;
        auto* host = new QWidget(&frame);
        auto view = std::make_unique<TestSLScan>(QStringLiteral("slSample"), scanName, QString());
        view->setWidget(host);
        frame.resize(400, 300);
        host->resize(400, 300);
        frame.show();
        view->startView();
        view->play();
        QCoreApplication::processEvents();
        view->widgetResized();
        view->applyPendingResize();
        ASSERT_TRUE(view->isAnalysisMode());
        view->updateViewThreadSettings();

        const int beams = view->viewDataDims().beamCount;
        const int samples = int(view->viewDataDims().samplesPerBeam);
        ASSERT_EQ(beams, 31);
        ASSERT_GT(samples, 100);
        QElapsedTimer timer;
        timer.start();
        QVector<qint16> frameSamples;
        while (timer.elapsed() < 20000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            frameSamples = view->samplesCopy();
            if (frameSamples.size() == beams * samples && frameSamples.count(0) != frameSamples.size())
                break;
        }
        ASSERT_EQ(frameSamples.size(), beams * samples);
        ASSERT_NE(frameSamples.count(0), frameSamples.size()) << "no frame was drawn";
        QCoreApplication::processEvents();

        const QImage picture = view->graphicsView()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const auto valueAt = [&](int k, int s) { return frameSamples.at(k * samples + std::clamp(s, 0, samples - 1)); };
        const auto colourOf = [&](qint16 v) {
            return view->viewState().colorTable.at(paletteIndex16Bits(v)) | 0xFF000000u;
        };
        // The recorded holes lie on their beams at their paths: beam 20 at 8 mm, beam 6 at 14 mm.
        const config::SoundPath soundPath = [&] {
            Transaction guard;
            return config::SoundPath::of(*config::test::scanAt(open.file->config(), 0));
        }();
        const int hole1 = int(std::lround(soundPath.bucketOfPath(8.0)));
        const int hole2 = int(std::lround(soundPath.bucketOfPath(14.0)));
        int peak = 0;
        for (int s = 0; s < samples; ++s)
            if (valueAt(20, s) > valueAt(20, peak))
                peak = s;
        EXPECT_NEAR(peak, hole1, 1) << "the view's beam 20 is the recording's";
        // A beam drawn in the other's place would show the quiet beam across the fan.
        ASSERT_NE(colourOf(valueAt(20, hole1)), colourOf(valueAt(beams - 1 - 20, hole1)));
        // Each pixel at a (beam, sample) shows that sample's colour; a pixel spans a few samples along the beam and,
        // near the fan's apex, its neighbours.
        QList<QPoint> places;
        for (int k = 2; k < beams - 2; k += 3)
            for (int s = 4; s < samples - 4; s += std::max(1, samples / 16))
                places.append(QPoint(k, s));
        places.append({QPoint(20, hole1), QPoint(6, hole2), QPoint(beams - 1 - 20, hole1)});
        QSet<QRgb> seen;
        int checked = 0;
        for (const QPoint& at : places) {
            const QPoint p = view->pixelOfSample(at.x(), at.y());
            ASSERT_TRUE(picture.rect().contains(p));
            const QRgb c = picture.pixel(p) | 0xFF000000u;
            QSet<QRgb> near;
            for (int k = std::max(0, at.x() - 1); k <= std::min(beams - 1, at.x() + 1); ++k)
                for (int d = -2; d <= 2; ++d)
                    near.insert(colourOf(valueAt(k, at.y() + d)));
            EXPECT_TRUE(near.contains(c)) << "beam " << at.x() << " sample " << at.y();
            seen.insert(c);
            ++checked;
        }
        EXPECT_GT(checked, 100);
        // The echoes make the frame far from uniform.
        EXPECT_GT(seen.size(), 5);
        // Outside the fan the scene paints nothing.
        view::SectorialScanView* v = view->graphicsView();
        QImage scene(v->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        scene.fill(Qt::transparent);
        QPainter painter(&scene);
        view->scene()->render(&painter, QRectF(scene.rect()), v->mapToScene(v->viewport()->rect()).boundingRect(),
                              Qt::IgnoreAspectRatio);
        painter.end();
        EXPECT_EQ(qAlpha(scene.pixel(0, scene.height() - 1)), 0);
        EXPECT_EQ(qAlpha(scene.pixel(scene.width() - 1, 0)), 0);

        // A cursor placed on the first hole, (beam 20, its path), is drawn on that hole's echo.
        int cx = -1;
        int cy = -1;
        {
            Transaction guard;
            auto& session = static_cast<session::Session&>(open.file->session());
            auto* cursor =
                new session::Cursor(&session.cursors, QStringLiteral("onTheHole"), -1, enums::CursorType::CARTESIAN,
                                    cursor::MoveProperties(), view->viewName());
            session::CursorPos* point = cursor->point[0u];
            point->calculateFromUTPos(hole1, 20);
            ASSERT_TRUE(point->isPositionValid());
            view->cursorPosToPixel(point, cx, cy);
        }
        const QPoint echo = view->pixelOfSample(20, hole1);
        EXPECT_LE(std::abs(cx - echo.x()) + std::abs(cy - echo.y()), 2)
            << "cursor at " << cx << "," << cy << ", echo at " << echo.x() << "," << echo.y();
        EXPECT_EQ(picture.pixel(echo) | 0xFF000000u, colourOf(valueAt(20, hole1)));
        view.reset();
    }
}
