// One frame of a sectorial scan of 128 beams x 1,024 samples: the colour copy into the view's image beside a
// memcpy of the same bytes, and the copy plus the scene's paint into an 800 x 600 picture beside a plain
// lookup-table remap of the same pixels; the frame and the solid beams also against Qt's AVX2 paths where the
// program turned them off.
#include "kit/QtAvx2PathRun.h"
#include "kit/YardstickRatio.h"
#include "views/class/hslscan/GenericScanItemBrusher.h"
#include "views/class/hslscan/HSLScan.h"
#include "views/class/hslscan/ScanItem.h"
#include "views/class/hslscan/ScanItemBrusher.h"
#include "views/class/hslscan/SectorialScanGrid.h"
#include "views/ViewsBenchEnvironment.h"

#include <QGraphicsScene>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

const int slBenchBeams = 128;
const int slBenchSamples = 1024;
const int slBenchWidth = 800;
const int slBenchHeight = 600;

// A fan from -40 to 40 degrees, paths 10 to 110, with its grid, polygons, image and colour line.
struct SLScanBenchFan
{
    SLScanBenchFan()
        : image(slBenchSamples, slBenchBeams, QImage::Format_ARGB32_Premultiplied)
        , picture(slBenchWidth, slBenchHeight, QImage::Format_ARGB32_Premultiplied)
    {
        const auto along = [](double angle, double path) {
            return QPointF(path * std::sin(angle), path * std::cos(angle));
        };
        const double step = (80.0 / (slBenchBeams - 1)) * M_PI / 180.0;
        QVector<QVector3D> points;
        for (int b = 0; b < slBenchBeams; ++b) {
            const double a = -40.0 * M_PI / 180.0 + b * step;
            for (int s = 0; s < slBenchSamples; ++s) {
                const QPointF p = along(a, 10.0 + 100.0 * s / (slBenchSamples - 1));
                points.append(QVector3D(float(p.x()), 0.0f, float(p.y())));
            }
            polygons.append(QPolygonF() << along(a - step / 2, 10) << along(a - step / 2, 110)
                                        << along(a + step / 2, 110) << along(a + step / 2, 10));
        }
        grid.setSize(slBenchSamples, slBenchBeams);
        grid.setPoints(points);
        image.fill(0);
        item = new ScanItem(new GenericScanItemBrusher, nullptr);
        scene.addItem(item);
        item->setGeometry(&grid, polygons);
        item->setImage(&image);
        sceneRect = item->boundingRect();
        table.resize(8193);
        for (int i = 0; i < table.size(); ++i)
            table[i] = qRgb(i & 0xFF, (i >> 5) & 0xFF, 200);
        colours.resize(slBenchBeams * slBenchSamples);
        for (int i = 0; i < colours.size(); ++i)
            colours[i] = table[(i * 37) % 8190];
        // The remap's index: one table entry per picture pixel.
        index.resize(slBenchWidth * slBenchHeight);
        for (int i = 0; i < index.size(); ++i)
            index[i] = (i * 13) % 8190;
    }

    SectorialScanGrid grid;
    QVector<QPolygonF> polygons;
    QImage image;
    QImage picture;
    QGraphicsScene scene;
    ScanItem* item = nullptr;
    QRectF sceneRect;
    QVector<QRgb> table;
    QVector<QRgb> colours;
    std::vector<int> index;
};

SLScanBenchFan& slBenchFan()
{
    static SLScanBenchFan fan;
    return fan;
}

void memcpyTheColours(SLScanBenchFan& fan)
{
    std::memcpy(fan.image.bits(), fan.colours.constData(), std::size_t(fan.colours.size()) * sizeof(QRgb));
    benchmark::DoNotOptimize(fan.image.constBits());
}

void remapThePicture(SLScanBenchFan& fan)
{
    auto* out = reinterpret_cast<QRgb*>(fan.picture.bits());
    const QRgb* table = fan.table.constData();
    const int* index = fan.index.data();
    for (int i = 0; i < slBenchWidth * slBenchHeight; ++i)
        out[i] = table[index[i]];
    benchmark::DoNotOptimize(fan.picture.constBits());
}

void plainMemcpyOfTheColours(benchmark::State& run)
{
    SLScanBenchFan& fan = slBenchFan();
    for (auto _ : run)
        memcpyTheColours(fan);
}

void colourCopy(benchmark::State& run)
{
    SLScanBenchFan& fan = slBenchFan();
    zor::bench::YardstickRatio ratio(run);
    ratio.start();
    for (auto _ : run) {
        benchmark::DoNotOptimize(
            zor::view::HSLScan::copyColours(fan.colours.constData(), fan.colours.size(), fan.image));
        benchmark::DoNotOptimize(fan.image.constBits());
    }
    ratio.report("memcpy", [&] { memcpyTheColours(fan); });
}

void plainRemapOfThePicture(benchmark::State& run)
{
    SLScanBenchFan& fan = slBenchFan();
    for (auto _ : run)
        remapThePicture(fan);
}

void drawFrames(benchmark::State& run, SLScanBenchFan& fan)
{
    for (auto _ : run) {
        zor::view::HSLScan::copyColours(fan.colours.constData(), fan.colours.size(), fan.image);
        QPainter painter(&fan.picture);
        fan.scene.render(&painter, QRectF(fan.picture.rect()), fan.sceneRect, Qt::KeepAspectRatio);
        painter.end();
        benchmark::DoNotOptimize(fan.picture.constBits());
    }
}

void drawOneFrame(benchmark::State& run)
{
    SLScanBenchFan& fan = slBenchFan();
    zor::bench::YardstickRatio ratio(run);
    ratio.start();
    drawFrames(run, fan);
    ratio.report("remap", [&] { remapThePicture(fan); });
}

// The frame on this process's choice of Qt's paths against the same frame on Qt's AVX2 paths.
void drawOneFrameAgainstQtsAvx2Path(benchmark::State& run)
{
    zor::bench::againstQtsAvx2Paths(run, "drawOneFrame",
                                    [&](benchmark::State& loop) { drawFrames(loop, slBenchFan()); });
}

BENCHMARK(plainMemcpyOfTheColours)->Unit(benchmark::kMicrosecond);
BENCHMARK(colourCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(plainRemapOfThePicture)->Unit(benchmark::kMicrosecond);
BENCHMARK(drawOneFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(drawOneFrameAgainstQtsAvx2Path)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// The fan's beam paths filled in the picture's scale, path i with brushOf(i); smooth also smooths the pixmaps.
template <typename BrushOf>
void fillTheBeams(benchmark::State& run, bool smooth, BrushOf brushOf)
{
    SLScanBenchFan& fan = slBenchFan();
    const QVector<QPainterPath> paths = fan.item->brusher()->paths();
    for (auto _ : run) {
        QPainter painter(&fan.picture);
        const double s = std::min(slBenchWidth / fan.sceneRect.width(), slBenchHeight / fan.sceneRect.height());
        painter.scale(s, s);
        painter.translate(-fan.sceneRect.topLeft());
        if (smooth)
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setPen(Qt::NoPen);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (int i = 0; i < paths.size(); ++i) {
            painter.setBrush(brushOf(i));
            painter.drawPath(paths.at(i));
        }
        painter.end();
        benchmark::DoNotOptimize(fan.picture.constBits());
    }
}

// Where the frame's time goes: the textured beams alone, the same polygons filled with one colour each, with an
// untransformed texture, and with smoothing. Every beam crosses some 500 rows of the picture, so one frame fills about
// 66,000 spans of four pixels on average: the cost per span, not per pixel, sets the floor.
void texturedBeamsAlone(benchmark::State& run)
{
    const QVector<QBrush> brushes = slBenchFan().item->brusher()->brushes();
    fillTheBeams(run, false, [&](int i) -> const QBrush& { return brushes.at(i); });
}
void solidBeamsAlone(benchmark::State& run)
{
    fillTheBeams(run, false, [](int i) { return QColor(i, 0, 0); });
}
// The solid beams on this process's choice of Qt's paths against the same on Qt's AVX2 paths.
void solidBeamsAloneAgainstQtsAvx2Path(benchmark::State& run)
{
    zor::bench::againstQtsAvx2Paths(run, "solidBeamsAlone", [](benchmark::State& loop) {
        fillTheBeams(loop, false, [](int i) { return QColor(i, 0, 0); });
    });
}
// The floor of any fill of these polygons with an image brush: a texture Qt needs neither to rotate nor to scale.
void untransformedTexturedBeamsAlone(benchmark::State& run)
{
    SLScanBenchFan& fan = slBenchFan();
    const double s = std::min(slBenchWidth / fan.sceneRect.width(), slBenchHeight / fan.sceneRect.height());
    QTransform toPicture;
    toPicture.scale(s, s);
    toPicture.translate(-fan.sceneRect.x(), -fan.sceneRect.y());
    QVector<QPolygonF> polygons;
    for (const QPainterPath& path : fan.item->brusher()->paths())
        polygons.append(toPicture.map(path.toFillPolygon()));
    QImage texture(64, 64, QImage::Format_ARGB32_Premultiplied);
    texture.fill(qRgb(10, 20, 30));
    const QBrush brush(texture);
    for (auto _ : run) {
        QPainter painter(&fan.picture);
        painter.setPen(Qt::NoPen);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setBrush(brush);
        for (const QPolygonF& polygon : polygons)
            painter.drawPolygon(polygon);
        painter.end();
        benchmark::DoNotOptimize(fan.picture.constBits());
    }
}
// What a painter that smooths pixmaps would cost (the scan item turns it off).
void smoothTexturedBeamsAlone(benchmark::State& run)
{
    const QVector<QBrush> brushes = slBenchFan().item->brusher()->brushes();
    fillTheBeams(run, true, [&](int i) -> const QBrush& { return brushes.at(i); });
}
BENCHMARK(texturedBeamsAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(solidBeamsAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(solidBeamsAloneAgainstQtsAvx2Path)->Unit(benchmark::kMicrosecond);
BENCHMARK(untransformedTexturedBeamsAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(smoothTexturedBeamsAlone)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return zor::views::bench::runOffscreenBenchmarks(argc, argv);
}
