// The repaint of the palette editor's ramp while a stop is dragged, beside the bare QPainter work it amounts to.
#include "kit/RatioReporter.h"
#include "zentrelW6/palette/PaletteColor.h"

#include "ptwutils/lib/QtFillPath.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygon>

#include <benchmark/benchmark.h>

namespace {

constexpr int rampWidth = 800;
constexpr int rampHeight = 110;

// A ramp of as many stops as the largest built-in palette.
QGradientStops benchStops()
{
    // Seventeen stops at sixteenths, which a double holds exactly; the hues run from 0 to 320 and
    // so stay within one turn of the colour circle.
    QGradientStops stops;
    for (int i = 0; i <= 16; ++i)
        stops.append(QGradientStop(i / 16.0, QColor::fromHsv(i * 20, 255, 255)));
    return stops;
}

// Both benchmarks build it: one repaints the ramp, the other takes just the bar's place and the
// window brush from it, so the two draw over the same geometry into images of the same size.
struct RampBenchSetup
{
    RampBenchSetup()
        : ramp(nullptr, 100, 0)
        , image(rampWidth, rampHeight, QImage::Format_ARGB32_Premultiplied)
    {
        ramp.resize(rampWidth, rampHeight);
        ramp.setRamp(benchStops(), true);
        ramp.show();
    }
    PaletteColor ramp;
    QImage image;
};

// Every move of a drag rebuilds the gradient and repaints the bar, the scale and every marker.
void rampRepaintDuringADrag(benchmark::State& state)
{
    RampBenchSetup setup;
    for (auto _ : state) {
        setup.ramp.needtoUpdateRamp();
        setup.ramp.render(&setup.image);
        benchmark::DoNotOptimize(setup.image.constBits());
    }
}

// The same gradient, bar, ticks, numbers, swatches and marker lines drawn straight with QPainter.
void rampShapesAlone(benchmark::State& state)
{
    RampBenchSetup setup;
    const QGradientStops stops = benchStops();
    const QFont font = PaletteColor::labelFont();
    const QFontMetrics metrics(font);
    const QRect bar = setup.ramp.barRect();
    // Markers travel over 800 - 20 = 780 pixels. The stop at 0.5 gives x = 390, and its line at x
    // + 10 = 400 meets the middle of the gradient, which runs from 10 to 790.
    const int track = rampWidth - 20;
    for (auto _ : state) {
        QPainter painter(&setup.image);
        painter.fillRect(setup.image.rect(), setup.ramp.palette().window());
        QLinearGradient gradient(10, 0, rampWidth - 10, 0);
        gradient.setStops(stops);
        painter.setPen(Qt::black);
        painter.setBrush(gradient);
        painter.drawRect(bar.adjusted(0, 0, -1, -1));
        painter.setFont(font);
        for (int i = 0; i <= 10; ++i) {
            // Eleven ticks are labelled from -100 to 100 in steps of 20: i = 3 stands at three
            // tenths of the bar and reads -40.
            const int x = int(bar.left() + i / 10.0 * bar.width());
            painter.drawLine(x, bar.bottom() + 2, x, bar.bottom() + 5);
            const QString text = QString::number(-100 + i * 20);
            painter.drawText(x - metrics.boundingRect(text).width() / 2, bar.bottom() + 20, text);
        }
        for (const QGradientStop& stop : stops) {
            const int x = int(track * stop.first);
            painter.setBrush(QBrush(stop.second, Qt::Dense2Pattern));
            painter.drawPolygon(
                QPolygon({QPoint(x + 5, 17), QPoint(x + 14, 17), QPoint(x + 14, 25), QPoint(x + 5, 25)}));
            painter.setBrush(Qt::NoBrush);
            painter.drawPolygon(QPolygon({QPoint(x + 5, 25), QPoint(x + 14, 25), QPoint(x + 10, 35)}));
            painter.drawLine(x + 10, 35, x + 10, bar.bottom());
            // The 50-pixel box starts at x - 15, so its centre is x + 10, on the marker's line; a
            // stop at 0.25 reads 0.25 * 200 - 100 = -50.
            painter.drawText(QRect(x - 15, 2, 50, 15), Qt::AlignCenter,
                             QString::number(stop.first * 200 - 100, 'f', 0));
        }
        painter.end();
        benchmark::DoNotOptimize(setup.image.constBits());
    }
}

BENCHMARK(rampRepaintDuringADrag)->Unit(benchmark::kMicrosecond);
BENCHMARK(rampShapesAlone)->Unit(benchmark::kMicrosecond);
// Each beside its yardstick (x_<name>).
ZOR_BENCH_YARDSTICK(rampRepaintDuringADrag, rampShapesAlone, "shapes");

} // namespace

int main(int argc, char** argv)
{
    zor::QtFillPath::choose(argv);
    // The platform is read when the application is made, so the variable has to be set before it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // QApplication and Initialize take their own options out of argv first; whatever is left is
    // unknown and ends the run with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    zor::bench::runSpecifiedBenchmarksWithRatios();
    benchmark::Shutdown();
    return 0;
}
