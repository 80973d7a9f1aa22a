// Whole CSV exports, each beside its yardstick in the same run: the same numbers written with one fprintf("%g") each
// into a file of the same folder.
// - the view data of 1,000 slices of 1,000 samples;
// - the raw data document of the sample recording's 301 frames in percent; beside it also the same numbers of the
//   same frames read from the file mapped in place (QFile::map, each frame's bytes copied out as a reader would),
//   without Storage, so the export's reading is measured too.
#include "kit/RatioReporter.h"
#include "config/file/File.h"
#include "datasource/slice/SliceList.h"
#include "hcl/FrameData.h"
#include "hcl/ScanBlock.h"
#include "hreports/csv/DataCSVDoc.h"
#include "hreports/csv/ViewDataCSVDoc.h"
#include "param/Transaction.h"
#include "storage/Storage.h"
#include "views/ViewsBenchEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using zor::datasource::Slice;
using zor::datasource::SliceList;

constexpr int sliceQty = 1000;
constexpr int sampleQty = 1000;

QTemporaryDir& outputDir()
{
    static QTemporaryDir dir;
    return dir;
}

QString outputPath(const char* name)
{
    return outputDir().filePath(QLatin1String(name));
}

// Samples over the whole range, a few above full scale.
const SliceList& viewSlices()
{
    static const SliceList list = [] {
        SliceList slices;
        quint32 seed = 12345;
        for (int k = 0; k < sliceQty; ++k) {
            Slice slice = Slice::owning(sampleQty);
            for (int i = 0; i < sampleQty; ++i) {
                seed = seed * 1664525u + 1013904223u;
                slice.setSample(quint32(i), qint16((seed >> 16) & 0x7FFF));
            }
            slices.slices.append(slice);
        }
        return slices;
    }();
    return list;
}

void viewDataDocument(benchmark::State& state)
{
    const SliceList& slices = viewSlices();
    for (auto _ : state) {
        zor::config::ViewDataCSVDoc doc(nullptr, slices, false);
        doc.setFileId(zor::views::bench::benchFile().objectName());
        if (!doc.exportToFile(outputPath("view.csv")))
            state.SkipWithError("the export failed");
    }
}

void viewDataFprintf(benchmark::State& state)
{
    const SliceList& slices = viewSlices();
    for (auto _ : state) {
        FILE* out = std::fopen(outputPath("view-yardstick.csv").toLocal8Bit().constData(), "w");
        for (int k = 0; k < slices.slices.size(); ++k) {
            const Slice& slice = slices.slices.at(k);
            std::fprintf(out, "%d", k);
            for (quint32 i = 0; i < slice.count(); ++i) {
                const qint16 s = slice.at(i);
                if (s > 32752)
                    std::fputc(',', out);
                else
                    std::fprintf(out, ",%g", double(float(s) * 200.0f / 32752.0f));
            }
            std::fputc('\n', out);
        }
        std::fclose(out);
    }
}

// The sample recording opened in the bench file, once; false when it is missing.
bool sampleOpened()
{
    static const bool opened = [] {
        const QString path = QDir(QStringLiteral(ZOR_SAMPLE_DIR)).filePath(QStringLiteral("plate.duzozi"));
        try {
            zor::views::bench::benchFile().load(path, true);
            return true;
        } catch (...) {
            return false;
        }
    }();
    return opened;
}

void rawDataDocument(benchmark::State& state)
{
    if (!sampleOpened()) {
        state.SkipWithError("no sample recording");
        return;
    }
    for (auto _ : state) {
        zor::session::DataCSVDoc doc(nullptr, 0, 0, -1, 0, -1, false);
        // As the sheet's dialog exports: by the recorded frames.
        doc.setCountsRecordedFrames(true);
        doc.setFileId(zor::views::bench::benchFile().objectName());
        if (!doc.exportToFile(outputPath("data.csv")))
            state.SkipWithError("the export failed");
    }
}

void rawDataFprintf(benchmark::State& state)
{
    if (!sampleOpened()) {
        state.SkipWithError("no sample recording");
        return;
    }
    std::vector<QByteArray> frames;
    {
        zor::param::Transaction guard;
        zor::Storage& storage = zor::views::bench::benchFile().storage();
        for (int f = 0; f < storage.frameCount(); ++f)
            frames.push_back(storage.readFrame(quint64(f)).toByteArray());
    }
    for (auto _ : state) {
        FILE* out = std::fopen(outputPath("data-yardstick.csv").toLocal8Bit().constData(), "w");
        for (const QByteArray& bytes : frames) {
            const zor::hcl::ScanBlock block = zor::hcl::FrameData(bytes).scan(0);
            for (quint32 s = 0; s < block.samplesPerBeam(); ++s) {
                for (quint32 j = 0; j < block.beamCount(); ++j)
                    std::fprintf(out, j ? ",%g" : "%g", double(block.sample(j, s)) * 200.0 / 32752.0);
                std::fputc('\n', out);
            }
        }
        std::fclose(out);
    }
}

// The recorded frames in the order of their ids, each at its offset in the file, and their one size; read once
// from the storage's index, before any timed loop.
struct MappedFrames
{
    QString path;
    qint64 size = 0;
    std::vector<qint64> offsets;
};

const MappedFrames& mappedFrames()
{
    static const MappedFrames frames = [] {
        MappedFrames found;
        zor::param::Transaction guard;
        zor::Storage& storage = zor::views::bench::benchFile().storage();
        found.path = storage.filePath();
        QList<quint64> ids = storage.frameIds();
        std::sort(ids.begin(), ids.end());
        if (!ids.isEmpty())
            found.size = storage.readFrame(ids.first()).size();
        const QHash<quint64, qint64>& index = storage.lockFrameIndex();
        for (const quint64 id : ids)
            found.offsets.push_back(index.value(id, -1));
        storage.unlockFrameIndex(false);
        return found;
    }();
    return frames;
}

void rawDataMapped(benchmark::State& state)
{
    if (!sampleOpened()) {
        state.SkipWithError("no sample recording");
        return;
    }
    const MappedFrames& frames = mappedFrames();
    QByteArray bytes(int(frames.size), Qt::Uninitialized);
    for (auto _ : state) {
        QFile file(frames.path);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("the recording does not open");
            return;
        }
        const uchar* mapped = file.map(0, file.size());
        if (!mapped) {
            state.SkipWithError("the recording does not map");
            return;
        }
        FILE* out = std::fopen(outputPath("data-mapped.csv").toLocal8Bit().constData(), "w");
        for (const qint64 offset : frames.offsets) {
            if (offset < 0 || offset > file.size() - frames.size)
                continue;
            std::memcpy(bytes.data(), mapped + offset, size_t(frames.size));
            const zor::hcl::ScanBlock block = zor::hcl::FrameData(bytes).scan(0);
            for (quint32 s = 0; s < block.samplesPerBeam(); ++s) {
                for (quint32 j = 0; j < block.beamCount(); ++j)
                    std::fprintf(out, j ? ",%g" : "%g", double(block.sample(j, s)) * 200.0 / 32752.0);
                std::fputc('\n', out);
            }
        }
        std::fclose(out);
        file.unmap(const_cast<uchar*>(mapped));
    }
}

} // namespace

BENCHMARK(viewDataFprintf)->Unit(benchmark::kMillisecond);
BENCHMARK(viewDataDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(rawDataFprintf)->Unit(benchmark::kMillisecond);
BENCHMARK(rawDataMapped)->Unit(benchmark::kMillisecond);
BENCHMARK(rawDataDocument)->Unit(benchmark::kMillisecond);
// Each beside its yardstick (x_<name>).
ZOR_BENCH_YARDSTICK(viewDataDocument, viewDataFprintf, "fprintf");
ZOR_BENCH_YARDSTICK(rawDataDocument, rawDataFprintf, "fprintf");
ZOR_BENCH_YARDSTICK(rawDataDocument, rawDataMapped, "mapped");

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    zor::views::bench::ViewsBenchEnvironment environment(argc, argv);
    return zor::views::bench::ViewsBenchEnvironment::runBenchmarks(argc, argv);
}
