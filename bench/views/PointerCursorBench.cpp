// The cartesian cursor's thickness readings and the angular cursor's placement and drawing, each beside the bare
// work it amounts to: the base peak search with a Transaction writing the five readings, and the same pixel
// conversions with one drawLines.
#include "kit/RatioReporter.h"
#include "config/file/File.h"
#include "config/inspection/MeasValue.h"
#include "config/part/MaterialLossValue.h"
#include "param/Transaction.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "views/PixelBenchView.h"
#include "views/ViewsBenchEnvironment.h"
#include "views/draw/HAngularCursor.h"
#include "views/draw/HCartesianCursor.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

using namespace zor;

namespace {

const int pointerBenchWidth = 1024;
const int pointerBenchHeight = 640;
const int pointerBenchBeams = 1024;
const int pointerBenchSamples = 640;

// A view of the given type whose beam b and sample n lie at pixel (b, n).
class PointerBenchView : public views::bench::PixelBenchView
{
public:
    explicit PointerBenchView(int viewType, int height = pointerBenchHeight)
        : PixelBenchView(viewType, pointerBenchWidth, height)
    {
        mDataDims.beamCount = pointerBenchBeams;
        mDataDims.samplesPerBeam = pointerBenchSamples;
        mPartThickness = 30.0;
    }
};

// The base search alone, for the comparison.
class PlainPointCursor : public HViewCursor
{
public:
    explicit PlainPointCursor(HView* view)
        : HViewCursor(-1, view, *view->cursorManager().axisFrame(), enums::CursorType::CARTESIAN, 1, false,
                      QStringLiteral("Cursor"), true)
    {}
    void Minimize() override {}
};

// A thickness slice; two current thicknesses, so that alternating slices change the readings every time.
datasource::SliceList thicknessSlice(unsigned current)
{
    datasource::Slice slice = datasource::Slice::owning(pointerBenchSamples, 8188);
    datasource::SliceData& data = slice.data();
    data.minThickness = 200;
    data.maxThickness = 500;
    data.meanThickness = 300;
    data.thickness = current;
    data.samplesPerBeam = 1000;
    data.noThickness = false;
    datasource::SliceList list;
    list.slices.append(slice);
    return list;
}

void place(HViewCursor* cursor)
{
    param::Transaction guard;
    session::Session& session = views::bench::benchSession();
    session::Cursor* s = session.cursorByName(cursor->name());
    s->point[0u]->calculateFromUTPos(100, 0);
    s->wasPositioned.storeDirectly(true);
}

void cartesianThicknessReadings(benchmark::State& state)
{
    PointerBenchView view(4);
    const QString name = view.cursorManager().addCartesianCursor(-1);
    HViewCursor* cursor = view.cursorManager().cursorAt(view.cursorManager().indexOfCursor(name));
    place(cursor);
    const datasource::SliceList slices[2] = {thicknessSlice(400), thicknessSlice(420)};
    int i = 0;
    for (auto _ : state) {
        cursor->calculatePeaks(slices[i], 1, 2);
        i ^= 1;
    }
    view.cursorManager().DeleteCursor(cursor);
}

// The base search and one Transaction writing five readings of the pool.
void baseSearchAndFiveLeaves(benchmark::State& state)
{
    PointerBenchView view(1);
    auto* cursor = new PlainPointCursor(&view);
    view.cursorManager().initCursor(cursor);
    place(cursor);
    config::File::MeasurementsPool& pool = views::bench::benchFile().measurementsPool();
    MeasValue* values[4] = {};
    MaterialLossValue* loss = nullptr;
    {
        param::Transaction guard;
        for (int i = 0; i < 4; ++i)
            values[i] = new MeasValue(&pool, QStringLiteral("benchM%1").arg(i), QStringLiteral("bench"));
        loss = new MaterialLossValue(&pool, QStringLiteral("benchML"), QStringLiteral("bench"));
    }
    const datasource::SliceList slices[2] = {thicknessSlice(400), thicknessSlice(420)};
    int i = 0;
    for (auto _ : state) {
        cursor->calculatePeaks(slices[i], 1, 2);
        const double v = 20.0 + i;
        param::Transaction guard;
        for (MeasValue* value : values) {
            value->setNoData(false);
            value->setValue(datatype::Length(v));
        }
        loss->setNoData(false);
        loss->setValue(datatype::Percent(v));
        i ^= 1;
    }
    {
        param::Transaction guard;
        for (MeasValue* value : values)
            pool.removeChild(value);
        pool.removeChild(loss);
    }
    view.cursorManager().DeleteCursor(cursor);
}

// A view a splitter made low: three of the cursor's labels high.
const int lowPointerBenchHeight = 48;

void angularPlaceAndDraw(benchmark::State& state)
{
    PointerBenchView view(0, state.range(0) == 5 ? lowPointerBenchHeight : pointerBenchHeight);
    const QString name = view.cursorManager().addAngularCursor(-1);
    HViewCursor* cursor = view.cursorManager().cursorAt(view.cursorManager().indexOfCursor(name));
    {
        param::Transaction guard;
        session::Session& session = views::bench::benchSession();
        session::Cursor* s = session.cursorByName(name);
        // Argument 3: drawn so, on the first beam's last sample, where its reading meets its label across the index and
        // moves clear of it; 4: near the picture's top, where its reading stands below the point, off its line; 5: on
        // a low picture, where its reading moves off its line.
        const int sample[] = {300, 300, 300, pointerBenchSamples - 1, 3, lowPointerBenchHeight / 2};
        s->point[0u]->setFocalLaw(state.range(0) == 3 ? 0 : 500);
        s->point[0u]->setSample(sample[state.range(0)]);
        s->wasPositioned.storeDirectly(true);
    }
    // Argument 1: the current cursor, which also draws its three labels; 0: the beam, arc and target only; 2: the
    // current cursor drawn as a view paints its cursors, each label kept clear of those drawn before it.
    cursor->setCurrent(state.range(0) != 0);
    const bool asPainted = state.range(0) >= 2;
    QImage image(pointerBenchWidth, pointerBenchHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    for (auto _ : state) {
        cursor->setPosFromData();
        if (asPainted)
            view.cursorManager().drawCursors(&painter);
        else
            cursor->draw(&painter);
    }
    view.cursorManager().DeleteCursor(cursor);
}

// The same conversions (the point, the beam's ends and the arc) and one drawLines of the beam and arc.
void theSamePointsAndOneDrawLines(benchmark::State& state)
{
    PointerBenchView view(0);
    const QVector<int> beams = HAngularCursor::arcBeams(pointerBenchBeams);
    QImage image(pointerBenchWidth, pointerBenchHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    for (auto _ : state) {
        const QPoint point = view.pixel(500, 300);
        const QPoint first = view.pixel(500, 0);
        const QPoint last = view.pixel(500, pointerBenchSamples - 1);
        QVector<QPoint> arc;
        for (int beam : beams)
            arc << view.pixel(beam, 300);
        QVector<QLine> lines{QLine(first, last)};
        for (int i = 0; i + 1 < arc.size(); ++i)
            lines << QLine(arc.at(i), arc.at(i + 1));
        painter.setPen(QPen(Qt::yellow, 1));
        painter.drawLines(lines);
        painter.drawRect(QRect(point.x() - 5, point.y() - 5, 9, 9));
    }
}

BENCHMARK(cartesianThicknessReadings)->Unit(benchmark::kMicrosecond);
BENCHMARK(baseSearchAndFiveLeaves)->Unit(benchmark::kMicrosecond);
BENCHMARK(angularPlaceAndDraw)->Arg(1)->Arg(0)->Arg(2)->Arg(3)->Arg(4)->Arg(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(theSamePointsAndOneDrawLines)->Unit(benchmark::kMicrosecond);
// Each beside its yardstick (x_<name>).
ZOR_BENCH_YARDSTICK(cartesianThicknessReadings, baseSearchAndFiveLeaves, "base_search");
ZOR_BENCH_YARDSTICK(angularPlaceAndDraw, theSamePointsAndOneDrawLines, "draw_lines");

} // namespace

int main(int argc, char** argv)
{
    views::bench::ViewsBenchEnvironment environment(argc, argv);
    return views::bench::ViewsBenchEnvironment::runBenchmarks(argc, argv);
}
