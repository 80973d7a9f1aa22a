// Rebuilding the file summary of a configuration with six probes and six scans (reading every value, building the
// HTML and handing it to the view) beside its yardstick in the same run: QTextEdit::setHtml of the same HTML.
#include "config/BenchEnvironment.h"
#include "config/Config.h"
#include "config/file/File.h"
#include "config/probe/ProbeList.h"
#include "config/scan/ScanList.h"
#include "kit/YardstickRatio.h"
#include "layout/items/LayoutItemSummary.h"
#include "param/Transaction.h"

#include <QApplication>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

zor::config::bench::BenchEnvironment* environment = nullptr;

zor::config::File* sixBySixFile()
{
    static zor::config::File* file = [] {
        zor::config::File* made = environment->openFile(QStringLiteral("summary"));
        zor::param::Transaction guard;
        made->setCheckState(2);
        zor::config::Config& config = made->config();
        while (!config.scans().children().isEmpty())
            config.scans().removeChild();
        while (!config.probes().children().isEmpty())
            config.probes().removeChild();
        for (int i = 1; i <= 6; ++i)
            config.probes().addNamedChild(QStringLiteral("probe%1").arg(i), QStringLiteral("config::Probe1d"));
        for (int i = 1; i <= 6; ++i)
            config.scans().addNamedChild(QStringLiteral("scan%1").arg(i), QStringLiteral("config::SScan"));
        guard.validateAndCommitOrCancel();
        return made;
    }();
    return file;
}

void summaryRebuild(benchmark::State& state)
{
    LayoutItemSummary item;
    item.resize(400, 800);
    item.setFile(sixBySixFile());
    // Both drawn once, as on screen: a widget never polished defers its text layout.
    (void)item.grab();
    QTextEdit yardstick;
    yardstick.resize(item.textView()->size());
    (void)yardstick.grab();
    QString html;
    zor::bench::YardstickRatio ratio(state);
    ratio.start();
    for (auto _ : state) {
        item.callUpdate();
        html = item.buildHtml();
        item.setHtml(html);
    }
    ratio.report("setHtml", [&] { yardstick.setHtml(html); });
    state.counters["probes"] = double(html.count(QStringLiteral("( 1D, ")));
    state.counters["htmlChars"] = double(html.size());
}

BENCHMARK(summaryRebuild)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    zor::config::bench::BenchEnvironment env(
        argc, argv, false, [](int& c, char** v) { return std::unique_ptr<QCoreApplication>(new QApplication(c, v)); });
    environment = &env;
    return zor::config::bench::BenchEnvironment::runBenchmarks(argc, argv);
}
