// The paint of a ruler and of a row of value tags, each beside the bare QPainter work it amounts to; the ruler also
// against its paint on Qt's AVX2 paths where the program turned them off.
#include "kit/QtAvx2PathRun.h"
#include "kit/YardstickRatio.h"
#include "param/Transaction.h"
#include "param/leaf/LeafT.h"
#include "param/model/Units.h"
#include "views/class/HViewTag.h"
#include "views/class/Ruler.h"
#include "views/ViewsBenchEnvironment.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Lengths are in pixels. The ruler and its image are made one pixel longer, 1001 wide, so that
// both end positions 0 and 1000 have a column.
const int rulerBenchLength = 1000;
const int rulerBenchThickness = 40;
const int tagBenchCount = 20;

struct RulerBenchSetup
{
    RulerBenchSetup()
        : ruler(nullptr, 1, zor::cursor::Axis(zor::enums::Axis::X))
        , image(rulerBenchLength + 1, rulerBenchThickness, QImage::Format_ARGB32_Premultiplied)
    {
        ruler.resize(rulerBenchLength + 1, rulerBenchThickness);
        zor::interpolation::Interpolator map;
        map.setLinear(zor::math::Vector2d(0, 0), zor::math::Vector2d(1, 1000));
        ruler.setUnit(zor::datatype::Millimetre);
        ruler.setInterpolator(map);
        // Shown, so that a render does not resize it and empty its cache.
        ruler.show();
    }
    Ruler ruler;
    QImage image;
};

// The same background, tick lines and label texts drawn straight with QPainter, once.
void drawLinesAndLabels(RulerBenchSetup& setup, const QList<int>& positions, const QFont& font,
                        const QFontMetrics& metrics)
{
    // The bottom pixel row, 39, from which every tick rises: big ticks reach up to row 10 (39 -
    // 29), middle ones to row 19 and small ones to row 29.
    const int t = rulerBenchThickness - 1;
    QPainter painter(&setup.image);
    painter.fillRect(setup.image.rect(), QColor(0, 0, 128));
    painter.setPen(Qt::white);
    painter.setFont(font);
    // Each step needs the next position as well, so the last one only closes the final interval
    // and gets no tick or label; with fewer than two positions just the background is drawn.
    for (int i = 0; i + 1 < positions.size(); ++i) {
        const int a = positions[i];
        // Kept as a double and rounded only per tick, so that rounding errors do not add up: for a
        // gap of 105 the step is 10.5 and the first two small ticks fall at a + 11 and a + 21.
        const double n = (positions[i + 1] - a) / 10.0;
        painter.drawLine(a, t - qRound(0.75 * t), a, t);
        for (int j = 1; j < 10; ++j) {
            const int x = qRound(a + j * n);
            painter.drawLine(x, t - (j == 5 ? qRound(0.5 * t) : qRound(0.25 * t)), x, t);
        }
        // The texts run -100, 0, 100 and so on by index; they are not read from the ruler.
        const QString label = QString::number(i * 100 - 100, 'g', 4);
        // A label as wide as its interval or wider is left out, so that it cannot run over the
        // next big tick.
        if (metrics.horizontalAdvance(label) < positions[i + 1] - a)
            painter.drawText(a + 1, metrics.ascent(), label);
    }
    painter.end();
    benchmark::DoNotOptimize(setup.image.constBits());
}

// Iterates over the state it is handed, so that the plain run and the path comparison time the
// same loop.
void renderRuler(benchmark::State& state, RulerBenchSetup& setup)
{
    for (auto _ : state) {
        setup.ruler.render(&setup.image);
        benchmark::DoNotOptimize(setup.image.constBits());
    }
}

void rulerPaint(benchmark::State& state)
{
    RulerBenchSetup setup;
    // Taken from the ruler itself and before the timing starts, so that the yardstick draws at the
    // ruler's own big ticks and neither side pays for the lookup.
    const QList<int> positions = setup.ruler.bigTickPositions();
    const QFont font = setup.ruler.font();
    const QFontMetrics metrics(font);
    zor::bench::YardstickRatio ratio(state);
    ratio.start();
    renderRuler(state, setup);
    ratio.report("lines_and_labels", [&] { drawLinesAndLabels(setup, positions, font, metrics); });
}

// The paint on this process's choice of Qt's paths against the same paint on Qt's AVX2 paths.
void rulerPaintAgainstQtsAvx2Path(benchmark::State& state)
{
    RulerBenchSetup setup;
    // The callback must loop over its own parameter, not over the captured outer state.
    zor::bench::againstQtsAvx2Paths(state, "rulerPaint", [&](benchmark::State& loop) { renderRuler(loop, setup); });
}

void rulerLinesAndLabelsAlone(benchmark::State& state)
{
    RulerBenchSetup setup;
    const QList<int> positions = setup.ruler.bigTickPositions();
    const QFont font = setup.ruler.font();
    const QFontMetrics metrics(font);
    for (auto _ : state)
        drawLinesAndLabels(setup, positions, font, metrics);
}

class BenchLength : public zor::param::LeafT<zor::datatype::Length>
{
public:
    using LeafT::LeafT;
    // Makes the yardstick's text carry two decimals, so 1.5 is written as 1.50.
    int decimals() const override { return 2; }
};

struct TagBenchSetup
{
    TagBenchSetup()
    {
        for (int i = 0; i < tagBenchCount; ++i) {
            // The tag gets a raw pointer to the leaf. Growing the vector moves only the
            // unique_ptr, so the leaf stays at its address.
            leaves.push_back(
                std::make_unique<BenchLength>(nullptr, QStringLiteral("l%1").arg(i), zor::datatype::Length(i * 1.5)));
            tags.push_back(std::make_unique<HViewTag>(nullptr, QStringLiteral("A"), leaves.back().get(), nullptr));
            tags.back()->show();
        }
        // Sized by the first tag, so the count must be at least one.
        image = QImage(tags.front()->size(), QImage::Format_ARGB32_Premultiplied);
    }
    // Declared before the tags and therefore destroyed after them, so no tag outlives the leaf it
    // points to.
    std::vector<std::unique_ptr<BenchLength>> leaves;
    std::vector<std::unique_ptr<HViewTag>> tags;
    QImage image;
};

// Twenty transactions reading what a tag reads, and the same drawText calls, once.
void readAndDrawTwentyTags(TagBenchSetup& setup, const QFont& font, const QRect& r)
{
    for (auto& leaf : setup.leaves) {
        QVariant value;
        QString unit;
        int decimals = 0;
        {
            // The results are copied to locals that outlive this block, so the transaction ends
            // before any painting.
            zor::param::Transaction guard;
            value = leaf->value();
            // The result goes unused; DoNotOptimize keeps the read from being dropped, so that it
            // still counts in the time.
            benchmark::DoNotOptimize(leaf->valueMetaType());
            unit = zor::datatype::unitSymbol(leaf->unit(), false);
            decimals = leaf->decimals();
            benchmark::DoNotOptimize(leaf->isValid());
        }
        QPainter painter(&setup.image);
        painter.fillRect(r, Qt::lightGray);
        painter.setFont(font);
        painter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("A: ") + QString::number(value.toDouble(), 'f', decimals) + unit);
    }
    benchmark::DoNotOptimize(setup.image.constBits());
}

void twentyValueTagsRepaint(benchmark::State& state)
{
    TagBenchSetup setup;
    const QFont font = setup.tags.front()->font();
    // QRect's corner points are inclusive, hence the - 1: the rectangle covers the whole image.
    const QRect r(QPoint(0, 0), QPoint(setup.image.width() - 1, setup.image.height() - 1));
    zor::bench::YardstickRatio ratio(state);
    ratio.start();
    for (auto _ : state) {
        for (auto& tag : setup.tags)
            tag->render(&setup.image);
        benchmark::DoNotOptimize(setup.image.constBits());
    }
    // One call handles all twenty leaves, as one iteration above renders all twenty tags, so the
    // two compare like for like.
    ratio.report("reads_and_texts", [&] { readAndDrawTwentyTags(setup, font, r); });
}

void twentyLeafReadsAndDrawTextAlone(benchmark::State& state)
{
    TagBenchSetup setup;
    const QFont font = setup.tags.front()->font();
    const QRect r(QPoint(0, 0), QPoint(setup.image.width() - 1, setup.image.height() - 1));
    for (auto _ : state)
        readAndDrawTwentyTags(setup, font, r);
}

} // namespace

// Registration runs before main, when no application object exists yet; the setups hold widgets,
// which need one, and so are built inside the benchmark functions rather than as globals.
BENCHMARK(rulerPaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(rulerPaintAgainstQtsAvx2Path)->Unit(benchmark::kMicrosecond);
BENCHMARK(rulerLinesAndLabelsAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(twentyValueTagsRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(twentyLeafReadsAndDrawTextAlone)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return zor::views::bench::runOffscreenBenchmarks(argc, argv);
}
