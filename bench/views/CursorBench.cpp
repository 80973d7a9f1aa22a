// The cursor paths of a view with its 21 cursors: the peaks from one A-scan slice, the drawing into 800 x 600 and a
// hover, each beside the bare work it amounts to (the Transactions writing the same leaves, the same lines drawn
// with QPainter, the name lookups and containsPoint calls).
#include "kit/QtAvx2PathRun.h"
#include "kit/YardstickRatio.h"
#include "param/Transaction.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "views/PixelBenchView.h"
#include "views/ViewsBenchEnvironment.h"
#include "session/Gate.h"
#include "views/draw/HGateCursor.h"
#include "views/draw/HViewCursor.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <vector>

using namespace zor;

namespace {

const int cursorBenchWidth = 800;
const int cursorBenchHeight = 600;
const int cursorBenchCount = 21;
const int cursorBenchSamples = 1024;

// A one-point cursor at a pixel with one square hit region around it.
class BenchCursor : public HViewCursor
{
public:
    BenchCursor(HView* view, int index)
        : HViewCursor(-1, view, *view->cursorManager().axisFrame(), enums::CursorType::CARTESIAN, 1, false,
                      QStringLiteral("Cursor"), true)
    {
        mPosition = QPoint(20 + index * 35, 15 + index * 27);
        const QRect target(mPosition.x() - 5, mPosition.y() - 5, 11, 11);
        setHitRegions({HitRegion{2, QPolygon(target), 0}});
    }
    void Minimize() override {}
};

struct CursorBenchSetup
{
    CursorBenchSetup()
    {
        for (int i = 0; i < cursorBenchCount; ++i) {
            auto* cursor = new BenchCursor(&view, i);
            view.cursorManager().initCursor(cursor);
            names.append(cursor->name());
            param::Transaction guard;
            session::Cursor* session = sessionOf().cursorByName(cursor->name());
            session->point[0u]->calculateFromUTPos(100 + i, 0);
            session->wasPositioned.storeDirectly(true);
        }
        datasource::Slice slice = datasource::Slice::owning(cursorBenchSamples, 8188);
        slices.slices.append(slice);
    }

    session::Session& sessionOf() { return views::bench::benchSession(); }

    views::bench::PixelBenchView view{1, cursorBenchWidth, cursorBenchHeight};
    QStringList names;
    datasource::SliceList slices;
};

// What each cursor writes, by hand, once: its raw peak's position, found flag, encoder position and amplitudes.
void writeTheSameLeaves(CursorBenchSetup& setup)
{
    session::Session& session = setup.sessionOf();
    for (const QString& name : qAsConst(setup.names)) {
        param::Transaction guard;
        session::Cursor* cursor = session.cursorByName(name);
        session::CursorPos* point = cursor->point[0u];
        cursor->rawPeak.calculateFromPhysPos(point->scanCoordinate(0), point->scanCoordinate(1),
                                             point->scanCoordinate(2));
        cursor->rawPeakFound.setValue(BaseType<bool>(true));
        cursor->rawPeak.setEncoderPosition(0.0, 0.0);
        cursor->rawPeak.amplitudeLeaf().setValue(datatype::Amplitude(50.0));
        cursor->rawPeak.refAmplitude.setValue(datatype::Percent(0.0));
        benchmark::DoNotOptimize(cursor);
    }
}

void calculatePeaksOf21Cursors(benchmark::State& state)
{
    CursorBenchSetup setup;
    int extractor = 1;
    int cumulator = 2;
    bench::YardstickRatio ratio(state);
    ratio.start();
    for (auto _ : state)
        setup.view.cursorManager().calculatePeaks(setup.slices, extractor, cumulator);
    ratio.report("same_leaves", [&] { writeTheSameLeaves(setup); });
}

void transactionsWritingTheSameLeaves(benchmark::State& state)
{
    CursorBenchSetup setup;
    for (auto _ : state)
        writeTheSameLeaves(setup);
}

// The same two lines and target per cursor, with one colour lookup in a Transaction per cursor, once.
void drawTheSameLines(CursorBenchSetup& setup, QPainter& painter)
{
    session::Session& session = setup.sessionOf();
    for (int i = 0; i < cursorBenchCount; ++i) {
        int colour = 0;
        {
            param::Transaction guard;
            colour = int(session.cursorByName(setup.names.at(i))->color.get().value());
        }
        const QPoint p(20 + i * 35, 15 + i * 27);
        painter.save();
        painter.setPen(QPen(QColor::fromRgb(HViewCursor::colorOf(colour)), i == cursorBenchCount - 1 ? 2 : 1));
        painter.drawLine(p.x(), 0, p.x(), cursorBenchHeight);
        painter.drawLine(0, p.y(), cursorBenchWidth, p.y());
        painter.drawRect(QRect(p.x() - 5, p.y() - 5, 9, 9));
        painter.restore();
    }
}

struct CursorBenchPicture
{
    CursorBenchPicture()
        : image(cursorBenchWidth, cursorBenchHeight, QImage::Format_RGB32)
    {
        image.fill(Qt::black);
        painter.begin(&image);
    }
    QImage image;
    QPainter painter;
};

void drawCursors(benchmark::State& state, CursorBenchSetup& setup, QPainter& painter)
{
    for (auto _ : state)
        setup.view.cursorManager().drawCursors(&painter);
}

void drawCursorsOf21(benchmark::State& state)
{
    CursorBenchSetup setup;
    CursorBenchPicture picture;
    bench::YardstickRatio ratio(state);
    ratio.start();
    drawCursors(state, setup, picture.painter);
    ratio.report("same_lines", [&] { drawTheSameLines(setup, picture.painter); });
}

// The cursors on this process's choice of Qt's paths against the same on Qt's AVX2 paths.
void drawCursorsOf21AgainstQtsAvx2Path(benchmark::State& state)
{
    CursorBenchSetup setup;
    CursorBenchPicture picture;
    bench::againstQtsAvx2Paths(state, "drawCursorsOf21",
                               [&](benchmark::State& loop) { drawCursors(loop, setup, picture.painter); });
}

void drawTheSameLinesWithQPainter(benchmark::State& state)
{
    CursorBenchSetup setup;
    CursorBenchPicture picture;
    for (auto _ : state)
        drawTheSameLines(setup, picture.painter);
}

// Each cursor's session lookup with its lock flag and a containsPoint of its region, once.
struct CursorBenchRegions
{
    CursorBenchRegions()
    {
        for (int i = 0; i < cursorBenchCount; ++i)
            regions.emplace_back(QRect(15 + i * 35, 10 + i * 27, 11, 11));
    }
    int lookUp(CursorBenchSetup& setup, const QPoint& at) const
    {
        session::Session& session = setup.sessionOf();
        int best = 0;
        param::Transaction guard;
        for (int i = 0; i < cursorBenchCount; ++i) {
            if (session.cursorByName(setup.names.at(i))->locked.get().value())
                continue;
            if (regions[size_t(i)].containsPoint(at, Qt::OddEvenFill))
                best = 2;
        }
        return best;
    }
    std::vector<QPolygon> regions;
};

void hoverOver21Cursors(benchmark::State& state)
{
    CursorBenchSetup setup;
    const CursorBenchRegions regions;
    QMouseEvent event(QEvent::MouseMove, QPointF(400, 300), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    bench::YardstickRatio ratio(state);
    ratio.start();
    for (auto _ : state)
        benchmark::DoNotOptimize(setup.view.cursorManager().handleCodeAt(&event));
    ratio.report("lookups", [&] { benchmark::DoNotOptimize(regions.lookUp(setup, QPoint(400, 300))); });
}

void nameLookupsAndContainsPoint(benchmark::State& state)
{
    CursorBenchSetup setup;
    const CursorBenchRegions regions;
    for (auto _ : state)
        benchmark::DoNotOptimize(regions.lookUp(setup, QPoint(400, 300)));
}

const int gateBenchSamples = 4096;

struct GateBenchSetup
{
    GateBenchSetup()
    {
        gate = new HGateCursor(-1, &view, *view.cursorManager().axisFrame(), enums::CursorType::GATE);
        view.cursorManager().initCursor(gate);
        param::Transaction guard;
        session::Cursor* cursor = sessionOf().cursorByName(gate->name());
        cursor->point[0u]->sampleLeaf().setValue(datatype::IntegerIndex(0));
        cursor->point[1u]->sampleLeaf().setValue(datatype::IntegerIndex(gateBenchSamples - 1));
        cursor->point[0u]->amplitudeLeaf().setValue(datatype::Amplitude(50.0));
        cursor->wasPositioned.storeDirectly(true);
        datasource::Slice slice = datasource::Slice::owning(gateBenchSamples, 0);
        for (int i = 0; i < gateBenchSamples; ++i)
            slice.setSample(quint32(i), hcl::Bucket((i * 37) % 12000));
        slice.setSample(3000, 16000);
        slices.slices.append(slice);
    }

    session::Session& sessionOf() { return views::bench::benchSession(); }

    views::bench::PixelBenchView view{1, cursorBenchWidth, cursorBenchHeight};
    HGateCursor* gate = nullptr;
    datasource::SliceList slices;
};

// The same maximum and first crossing by a plain loop, and one Transaction writing the same leaves, once.
void searchAndWriteOnce(GateBenchSetup& setup)
{
    session::Session& session = setup.sessionOf();
    const datasource::Slice& slice = setup.slices.slices.first();
    const hcl::Bucket threshold = 8188;
    int peak = -1;
    int flank = -1;
    hcl::Bucket best = threshold - 1;
    for (int i = 0; i < gateBenchSamples; ++i) {
        const hcl::Bucket v = slice.at(quint32(i));
        if (v > best) {
            best = v;
            peak = i;
        }
        if (flank < 0 && v >= threshold)
            flank = i;
    }
    param::Transaction guard;
    auto* gate = static_cast<session::Gate*>(session.cursorByName(setup.gate->name()));
    gate->rawPeak.calculateFromUTPos(peak, 0);
    gate->rawPeakFound.setValue(BaseType<bool>(true));
    gate->rawPeak.setEncoderPosition(0.0, 0.0);
    gate->rawPeak.amplitudeLeaf().setValue(datatype::Amplitude(best * 200.0 / 32752));
    gate->rawPeak.refAmplitude.setValue(datatype::Percent(0.0));
    gate->rawFlank.calculateFromUTPos(flank, 0);
    gate->rawFlank.setEncoderPosition(0.0, 0.0);
    gate->rawFlank.amplitudeLeaf().setValue(datatype::Amplitude(slice.at(quint32(flank)) * 200.0 / 32752));
}

void gateCalculatePeaksOnAFullBeam(benchmark::State& state)
{
    GateBenchSetup setup;
    bench::YardstickRatio ratio(state);
    ratio.start();
    for (auto _ : state)
        setup.gate->calculatePeaks(setup.slices, 1, 2);
    ratio.report("plain_search", [&] { searchAndWriteOnce(setup); });
}

void plainSearchAndOneTransaction(benchmark::State& state)
{
    GateBenchSetup setup;
    for (auto _ : state)
        searchAndWriteOnce(setup);
}

BENCHMARK(gateCalculatePeaksOnAFullBeam)->Unit(benchmark::kMicrosecond);
BENCHMARK(plainSearchAndOneTransaction)->Unit(benchmark::kMicrosecond);
BENCHMARK(calculatePeaksOf21Cursors)->Unit(benchmark::kMicrosecond);
BENCHMARK(transactionsWritingTheSameLeaves)->Unit(benchmark::kMicrosecond);
BENCHMARK(drawCursorsOf21)->Unit(benchmark::kMicrosecond);
BENCHMARK(drawCursorsOf21AgainstQtsAvx2Path)->Unit(benchmark::kMicrosecond);
BENCHMARK(drawTheSameLinesWithQPainter)->Unit(benchmark::kMicrosecond);
BENCHMARK(hoverOver21Cursors)->Unit(benchmark::kMicrosecond);
BENCHMARK(nameLookupsAndContainsPoint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    views::bench::ViewsBenchEnvironment environment(argc, argv);
    return views::bench::ViewsBenchEnvironment::runBenchmarks(argc, argv);
}
