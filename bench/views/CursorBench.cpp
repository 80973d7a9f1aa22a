// The cursor paths of a view with its 21 cursors: the peaks from one A-scan slice, the drawing into 800 x 600 and a
// hover, each beside the bare work it amounts to (the Transactions writing the same leaves, the same lines drawn
// with QPainter, the name lookups and containsPoint calls). Then one cursor's paths: the crosshair's and a cursor's
// readings on a merged top view and a top view, beside one Transaction writing the same peak; a pointer moving a cursor
// along a recording's frames, beside one Transaction writing the same two places.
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
#include "config/Config.h"
#include "config/file/File.h"
#include "config/inspection/EncodersConfig.h"
#include "views/draw/Crosshair.h"
#include "views/process/CursorPosProcess.h"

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

const int frameBenchFrames = 1000;

// The bench file as a recording of 1000 frames along an encoded scan, a frame a millimetre from 0, on index lines
// a millimetre apart, while it lives.
struct RecordingOfFrames
{
    RecordingOfFrames()
    {
        param::Transaction guard;
        config::Config& config = views::bench::benchFile().config();
        config::EncodersConfig::Encoder& scan = config.encoders().scanAxis;
        wasAnalysis = config.analysis().get().value();
        setup = config.encoders().setup.get();
        start = scan.start.get();
        step = scan.step.get();
        distance = scan.distance.get();
        indexStep = config.encoders().indexAxis.step.get();
        config.analysis().setValue(BaseType<bool>(true));
        config.encoders().setup.setValue(config::EncoderSetupValue(enums::Encoder::Setup::SCAN_AXIS_ONLY));
        scan.start.setValue(datatype::Position(0.0));
        scan.step.setValue(datatype::Length(1.0));
        scan.distance.setValue(datatype::Length(double(frameBenchFrames - 1)));
        config.encoders().indexAxis.step.setValue(datatype::Length(1.0));
        frames = scan.frameQty.get().value();
    }
    ~RecordingOfFrames()
    {
        param::Transaction guard;
        config::Config& config = views::bench::benchFile().config();
        config::EncodersConfig::Encoder& scan = config.encoders().scanAxis;
        config.encoders().indexAxis.step.setValue(indexStep);
        scan.distance.setValue(distance);
        scan.step.setValue(step);
        scan.start.setValue(start);
        config.encoders().setup.setValue(setup);
        config.analysis().setValue(BaseType<bool>(wasAnalysis));
    }
    bool wasAnalysis = false;
    config::EncoderSetupValue setup;
    datatype::Position start;
    datatype::Length step;
    datatype::Length distance;
    datatype::Length indexStep;
    unsigned frames = 0;
};

const int zoneBenchCells = 600;
const int zoneBenchBuckets = 512;

// A top view (type 14) or a merged top view (37) of 800 x 600 that places a cursor by that view's own conversion and
// whose picture shows cell r x 600 / 600 on row r, as its painter's index map says. The top view's zone spans X from
// -20 to 30 mm.
class ZoneBenchView : public views::bench::PixelBenchView
{
public:
    explicit ZoneBenchView(int viewType)
        : PixelBenchView(viewType, cursorBenchWidth, cursorBenchHeight)
    {
        mDataDims.spansBeamPaths = viewType == 37;
        mViewState.orientation = 0;
        mViewState.samplesPerLine = zoneBenchCells;
        mViewState.indexMap.resize(cursorBenchWidth * cursorBenchHeight);
        for (int i = 0; i < mViewState.indexMap.size(); ++i)
            mViewState.indexMap[i] = i / cursorBenchWidth * zoneBenchCells / cursorBenchHeight;
        if (viewType != 14)
            return;
        param::Transaction guard;
        session::Cursor& master = *views::bench::benchSession().cursorByName(masterCursorName());
        // The zone's four corners, as a box master holds them: (x0, z0), (x0, z1), (x2, z0), (x2, z1).
        master.pointQty.setValue(BaseType<unsigned>(4));
        master.point[0u]->calculateFromPhysPos(-20.0, 0.0, 5.0);
        master.point[1u]->calculateFromPhysPos(-20.0, 0.0, 45.0);
        master.point[2u]->calculateFromPhysPos(30.0, 0.0, 5.0);
        master.point[3u]->calculateFromPhysPos(30.0, 0.0, 45.0);
    }
    int zoneResolution() const override { return zoneBenchCells; }

protected:
    void cursorPosToPixel(const session::CursorPos* position, int& x, int& y, bool) override
    {
        if (mViewType == 14)
            FindCursorXYForTopView(position, &mDataDims, &mViewState, x, y);
        else
            FindCursorXYForMergedTopView(position, &mDataDims, &mViewState, x, y);
        mirrorPoint(x, y);
    }
};

// One merged slice of 600 cells, each from a bucket of its own.
datasource::SliceList mergedTopSlice()
{
    datasource::Slice slice = datasource::Slice::owning(zoneBenchCells, 8188);
    datasource::SliceData& data = slice.data();
    data.sourceBuckets.resize(zoneBenchCells);
    data.indexSteps.resize(zoneBenchCells);
    for (int i = 0; i < zoneBenchCells; ++i) {
        data.sourceBuckets[i] = (i * 7) % (zoneBenchBuckets * 16);
        data.indexSteps[i] = 0;
        slice.setSample(quint32(i), hcl::Bucket((i * 37) % 12000));
    }
    datasource::SliceList list;
    list.slices.append(slice);
    return list;
}

// The peak a zone cursor writes, by hand, once.
void writeTheSamePeak(session::Cursor& cursor)
{
    param::Transaction guard;
    cursor.rawPeak.calculateFromUTPos(100, 3);
    cursor.rawPeakFound.setValue(BaseType<bool>(true));
    cursor.rawPeak.setEncoderPosition(0.0, 0.0);
    cursor.rawPeak.amplitudeLeaf().setValue(datatype::Amplitude(50.0));
    cursor.rawPeak.refAmplitude.setValue(datatype::Percent(0.0));
}

// A cursor's reading on a merged top view (arguments 0 and 1) and on a top view (2 and 3), per frame: the crosshair
// at the place the pointer left it (0, 2), which reads the cell the painter draws there; a cartesian cursor on its
// beam point (1, 3), which reads the cell its bucket (or its place) went into.
void zoneReadingOnTopViews(benchmark::State& state)
{
    const RecordingOfFrames recording;
    ZoneBenchView view(state.range(0) < 2 ? 37 : 14);
    HViewCursor* cursor = state.range(0) % 2 == 0
                              ? static_cast<HViewCursor*>(new Crosshair(&view, *view.cursorManager().axisFrame(),
                                                                        enums::CursorType::CROSS_HAIR))
                              : static_cast<HViewCursor*>(new BenchCursor(&view, 10));
    view.cursorManager().initCursor(cursor);
    session::Cursor* own = nullptr;
    {
        param::Transaction guard;
        own = views::bench::benchSession().cursorByName(cursor->name());
        if (state.range(0) % 2 == 0)
            own->point[0u]->moveToPlace(12.5, 0.0, 7.5);
        else
            own->point[0u]->calculateFromUTPos(100, 0);
        own->wasPositioned.storeDirectly(true);
    }
    const datasource::SliceList slices = mergedTopSlice();
    cursor->calculatePeaks(slices, 3, 2);
    bool found = false;
    {
        param::Transaction guard;
        found = own->rawPeakFound.get().value();
    }
    if (!found) {
        view.cursorManager().DeleteCursor(cursor);
        state.SkipWithError("the cursor read no cell of the zone");
        return;
    }
    bench::YardstickRatio ratio(state);
    ratio.start();
    for (auto _ : state)
        cursor->calculatePeaks(slices, 3, 2);
    ratio.report("same_peak", [&] { writeTheSamePeak(*own); });
    view.cursorManager().DeleteCursor(cursor);
}

void transactionWritingTheSamePeak(benchmark::State& state)
{
    const RecordingOfFrames recording;
    CursorBenchSetup setup;
    session::Cursor* own = setup.sessionOf().cursorByName(setup.names.first());
    for (auto _ : state)
        writeTheSamePeak(*own);
}

// A view of a recording's frames: the scan position across its 800 pixels (a frame a millimetre, 1000 frames), X
// down its 600, a cursor's scan position and X at their own pixels.
class FramesBenchView : public HView
{
public:
    FramesBenchView()
        : HView(2, QStringLiteral("bench"), views::bench::benchFirstScan(), false, false,
                cursor::Axis(enums::Axis::SCAN_ENCODER), cursor::Axis(enums::Axis::X), QString(), {})
        , mWidgetInFrame(new QWidget(&mFrame))
    {
        setWidget(mWidgetInFrame);
        resumeDrawing();
        mUserState = 1;
        mDataSize = 16;
        resize(cursorBenchWidth, cursorBenchHeight);
    }
    ~FramesBenchView() override { disconnectDataFeed(); }

protected:
    void computeIndexScale() override {}
    void clearBuffers() override {}
    void horizontalLimits(float& start, float& end) const override
    {
        start = 0.0f;
        end = float(cursorBenchWidth);
    }
    void verticalLimits(float& start, float& end) const override
    {
        start = 0.0f;
        end = float(cursorBenchHeight);
    }
    void cursorPosToPixel(const session::CursorPos* position, int& x, int& y, bool) override
    {
        x = int(position->scanEncoder());
        y = int(position->scanCoordinate(0));
    }
    QPoint dataToPixel(const int& a, const int& b) override { return QPoint(a, b); }
    void createExtendedProperties() override {}

private:
    QWidget mFrame;
    QWidget* const mWidgetInFrame;
};

// The same two places written by hand, once: the scan position with its frame, and X.
void writeTheSamePlaces(session::Cursor& cursor, double scan, double x)
{
    param::Transaction guard;
    session::CursorPos* point = cursor.point[0u];
    point->setScanEncoder(scan);
    point->setScanFrame(int(scan));
    point->calculateFromPhysPos(x, point->scanCoordinate(1), point->scanCoordinate(2));
}

// A pointer dragging a cursor by its body across a view of the frames, a pixel (a frame) a move, to and
// fro, per pointer move: the view's conversion, the move onto the frame under the pointer and the session's writes.
void pointerMoveAlongFrames(benchmark::State& state)
{
    const RecordingOfFrames recording;
    FramesBenchView view;
    const QString name = view.cursorManager().addCartesianCursor(-1);
    HViewCursor* cursor = view.cursorManager().cursorAt(view.cursorManager().indexOfCursor(name));
    session::Cursor* own = nullptr;
    {
        param::Transaction guard;
        own = views::bench::benchSession().cursorByName(name);
        own->wasPositioned.storeDirectly(true);
    }
    if (recording.frames != unsigned(frameBenchFrames)) {
        view.cursorManager().DeleteCursor(cursor);
        state.SkipWithError("the bench file holds no recording of 1000 frames");
        return;
    }
    int i = 0;
    bench::YardstickRatio ratio(state);
    ratio.start();
    for (auto _ : state) {
        const int x = 200 + (i % 200 < 100 ? i % 100 : 100 - i % 100);
        cursor->mouseMoveTo(2, x, 300, -1);
        ++i;
    }
    int j = 0;
    ratio.report("same_places", [&] {
        writeTheSamePlaces(*own, 200.0 + (j % 100), 300.0);
        ++j;
    });
    view.cursorManager().DeleteCursor(cursor);
}

void transactionWritingTheSamePlaces(benchmark::State& state)
{
    const RecordingOfFrames recording;
    CursorBenchSetup setup;
    session::Cursor* own = setup.sessionOf().cursorByName(setup.names.first());
    int j = 0;
    for (auto _ : state) {
        writeTheSamePlaces(*own, 200.0 + (j % 100), 300.0);
        ++j;
    }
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
BENCHMARK(zoneReadingOnTopViews)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(transactionWritingTheSamePeak)->Unit(benchmark::kMicrosecond);
BENCHMARK(pointerMoveAlongFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(transactionWritingTheSamePlaces)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    views::bench::ViewsBenchEnvironment environment(argc, argv);
    return views::bench::ViewsBenchEnvironment::runBenchmarks(argc, argv);
}
