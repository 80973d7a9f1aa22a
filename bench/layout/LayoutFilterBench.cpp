// The layout lists of an open file beside their yardstick in the same run: reading the built-in layouts, choosing
// those that suit the sample recording's description and drawing a 16 x 16 thumbnail of each, against reading the
// same files into QDomDocuments.
#include "kit/RatioReporter.h"
#include "kit/YardstickRatio.h"
#include "layout/filter/HLayoutFilter.h"
#include "layout/widget/HLayoutWidget.h"
#include "param/enums/EnumsScan.h"

#include <QApplication>
#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QPixmap>

#include <benchmark/benchmark.h>

namespace {

// Every round filters with the same description. scanCount is 1, so only entry 0 of scanTypes is
// filled.
HLayoutFilter::FilterInfo sampleInfo()
{
    HLayoutFilter::FilterInfo info;
    info.bScanViews = true;
    info.scanCount = 1;
    info.analysis = true;
    info.encoderSetup = 1;
    info.scanTypes[0] = zor::enums::Scan::Type::SECTORIAL;
    return info;
}

const QStringList& layoutFiles()
{
    // The resource walk runs on the first call only. Later calls return the same list, so
    // readAsDom then pays for reading and parsing, not for the search.
    static const QStringList files = [] {
        QStringList list;
        QDirIterator it(QStringLiteral(":/layouts"), {QStringLiteral("*.xml")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            list << it.next();
        return list;
    }();
    return files;
}

void readAsDom()
{
    for (const QString& path : layoutFiles()) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        QDomDocument doc;
        doc.setContent(file.readAll());
        benchmark::DoNotOptimize(doc);
    }
}

void filterAndThumbnails(benchmark::State& state)
{
    zor::bench::YardstickRatio ratio(state);
    QPixmap icon(16, 16);
    const QPalette palette;
    // Kept outside the loop because each filter dies with its round.
    int offered = 0;
    // Restarts the clock that the constructor of ratio already set, so building the pixmap and the
    // palette is not counted.
    ratio.start();
    for (auto _ : state) {
        HLayoutFilter filter(QStringLiteral(":/layouts"));
        filter.apply(sampleInfo());
        for (const HLayoutDoc* doc : filter.layouts())
            HLayoutWidget::renderToPixmap(*doc, nullptr, &icon, palette, true);
        offered = filter.layouts().size();
    }
    // Reads the clock at once, so it follows the loop directly. For example, 20 rounds in 0.4 s
    // are 20 ms each; if readAsDom takes 10 ms, it stops after about 10 calls at 0.1 s and x_dom
    // is about 2.
    ratio.report("dom", readAsDom);
    state.counters["layouts"] = double(layoutFiles().size());
    state.counters["offered"] = double(offered);
}

BENCHMARK(filterAndThumbnails)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must be set before QApplication is built, which picks its platform plugin in the
    // constructor.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    zor::bench::runSpecifiedBenchmarksWithRatios();
    benchmark::Shutdown();
    return 0;
}
