// The annotation table repainted with 100 annotations and the default 36 columns, beside reading the same cell
// values through its model in one transaction.
#include "zentrelW6/docks/AnnotationWidget.h"

#include "kit/YardstickRatio.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "session/AnnotationBox.h"
#include "session/MoveProperties.h"
#include "session/Session.h"
#include "session/view/View2dData.h"
#include "views/ViewsBenchEnvironment.h"
#include "zentrelW6/docks/AnnotationTableView.h"

#include <QImage>

#include <benchmark/benchmark.h>

namespace {

using namespace zor;

constexpr int annotationCount = 100;

struct TableSetup
{
    TableSetup()
        : dock(nullptr)
    {
        session::Session& session = views::bench::benchSession();
        QStringList paths;
        {
            param::Transaction guard;
            // The session outlives this setup, and every run of either benchmark builds a new one:
            // without this test the hundred annotations would be created a second time under the
            // same names.
            if (!session.views.hasChild(QStringLiteral("annotated"))) {
                auto* view = new session::View2dData(&session.views, QStringLiteral("annotated"));
                view->title.setValue(BaseType<QString>(QStringLiteral("C-Scan 1")));
                session::CursorList& list = session.annotations;
                list.beginModifyChildren();
                for (int i = 0; i < annotationCount; ++i) {
                    auto* box = new session::AnnotationBox(&list, QStringLiteral("annotation%1").arg(i + 1), -1,
                                                           enums::CursorType::BOX, cursor::MoveProperties(),
                                                           QStringLiteral("annotated"));
                    box->setAnnotationText(QStringLiteral("indication %1").arg(i + 1), 0);
                }
                list.endModifyChildren();
            }
            // Read from the session and not gathered in the loop above, so the ids are complete
            // also when an earlier setup made the annotations; mid(1) drops the first character of
            // each path.
            for (param::Param* annotation : session.annotations.children())
                paths << annotation->path().mid(1);
            guard.validateAndCommitOrCancel();
        }
        // The guard's block has ended, so the dock is filled after the transaction that made the
        // annotations and not inside it.
        dock.setAnnotationIds(paths);
        dock.table()->resize(1200, 600);
        dock.resize(1200, 600);
        dock.show();
        // Works off the events that show and resize have queued, which could otherwise fall into
        // the first timed repaint.
        QCoreApplication::processEvents();
        image = QImage(1200, 600, QImage::Format_ARGB32_Premultiplied);
    }

    AnnotationWidget dock;
    QImage image;
};

// The table's 3,600 cell values, read through its model in one transaction.
void readCells(const QAbstractItemModel& model)
{
    param::Transaction guard;
    // The counts are taken once; 100 rows by 36 columns give the 3,600 reads, and DoNotOptimize
    // keeps values nobody uses from being dropped.
    const int rows = model.rowCount();
    const int columns = model.columnCount();
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            benchmark::DoNotOptimize(model.index(row, column).data());
}

void annotationTableRepaint(benchmark::State& state)
{
    TableSetup setup;
    bench::YardstickRatio ratio(state);
    ratio.start();
    for (auto _ : state) {
        setup.dock.table()->render(&setup.image);
        benchmark::DoNotOptimize(setup.image.constBits());
    }
    const QAbstractItemModel& model = *setup.dock.table()->model();
    // The yardstick runs after the timed loop and reads every cell of the table painted above.
    ratio.report("read_cells", [&] { readCells(model); });
}

void annotationCellsRead(benchmark::State& state)
{
    TableSetup setup;
    const QAbstractItemModel& model = *setup.dock.table()->model();
    // A table of another size would make the figure meaningless; once the error is set, the loop
    // below runs no iteration.
    if (model.rowCount() * model.columnCount() != annotationCount * 36)
        state.SkipWithError("the table is not 100 rows of 36 columns");
    for (auto _ : state)
        readCells(model);
}

BENCHMARK(annotationTableRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(annotationCellsRead)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The environment makes the application and the parameter system, so it comes before any
    // benchmark's widgets and lives until the run has returned.
    views::bench::ViewsBenchEnvironment environment(argc, argv);
    return views::bench::ViewsBenchEnvironment::runBenchmarks(argc, argv);
}
