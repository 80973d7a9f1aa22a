#include "views/class/hslscan/HSLScan.h"

#include "views/class/hslscan/SLScanTestKit.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>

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
    const QMap<QString, HColorPalette> saved = globalViewPalettes();
    globalViewPalettes().clear();
    HColorPalette ramp;
    ramp.name = QStringLiteral("Rainbow");
    ramp.stops = {{0.0, QColor(0, 0, 255)}, {0.5, QColor(0, 255, 0)}, {1.0, QColor(255, 0, 0)}};
    globalViewPalettes().insert(ramp.name, ramp);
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
        QSet<QRgb> palette;
        for (QRgb c : view->viewState().colorTable)
            palette.insert(c | 0xFF000000u);
        QSet<QRgb> seen;
        int checked = 0;
        for (int k = 2; k < beams - 2; k += 3) {
            for (int s = 4; s < samples - 4; s += std::max(1, samples / 16)) {
                const QPoint p = view->pixelOfSample(k, s);
                ASSERT_TRUE(picture.rect().contains(p));
                const QRgb c = picture.pixel(p) | 0xFF000000u;
                EXPECT_TRUE(palette.contains(c)) << "beam " << k << " sample " << s;
                seen.insert(c);
                ++checked;
            }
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
        view.reset();
    }
    globalViewPalettes() = saved;
}
