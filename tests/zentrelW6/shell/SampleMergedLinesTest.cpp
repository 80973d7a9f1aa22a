// Every merged view of a raster draws each of its lines whole, inside its picture, and a double click on a line's
// echo takes the Index Frame bars and every linked cursor to that line, the merged C-scan's cursor reading what the
// A-scan's G1 reads on its beam there, the merged top view's the echo: over every layout that shows a recording merged,
// for rasters of three and four lines.

#include "zentrelW6/ZentrelMainWindow.h"

#include "param/Transaction.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "views/class/HAScan.h"
#include "views/class/HViewCursorManager.h"
#include "views/class/merged/HMergedCScan.h"
#include "views/class/merged/HMergedCScanEnc.h"
#include "views/class/merged/HMergedTopView.h"
#include "zentrelW6/shell/RasterKit.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

namespace {

using namespace zor;
using shelltest::spin;

// The rasters: three lines (the last one stopped early) and four.
shelltest::raster::Raster rasterOf(int lines)
{
    if (lines == 3)
        return shelltest::raster::threeLines();
    return {{5, 10, 20, 5}, {24, 24, 12, 24}};
}

bool isMerged(HView* view)
{
    return dynamic_cast<HMergedCScan*>(view) || dynamic_cast<HMergedCScanEnc*>(view) ||
           dynamic_cast<HMergedTopView*>(view);
}

using Param = std::tuple<QString, int>;

class SampleMergedLinesTest : public shelltest::raster::Window<::testing::TestWithParam<Param>>
{
protected:
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
        made.clear();
    }

    void SetUp() override
    {
        const QString layout = std::get<0>(GetParam());
        lines = std::get<1>(GetParam());
        const std::string key = layout.toStdString() + std::to_string(lines);
        if (!made.count(key)) {
            if (!folder)
                folder = new QTemporaryDir;
            QString failure;
            made[key] = shelltest::raster::record(folder->path(), QStringLiteral("raster%1").arg(made.size()),
                                                  rasterOf(lines), layout, failure);
            ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        }
        shown.install();
        shelltest::closeEveryWindowAndFile();
        const QString opened = copy.filePath(QStringLiteral("raster.duzozi"));
        ASSERT_TRUE(QFile::copy(made[key], opened));
        window = shelltest::openSampleWindow(opened);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(spin(
            [&] {
                aScan = shelltest::viewOf<HAScan>(window);
                views = shelltest::viewsOf<HView>(window);
                return aScan && aScan->widget() && std::any_of(views.begin(), views.end(), isMerged) &&
                       std::all_of(views.begin(), views.end(), [](HView* view) { return view->widget(); });
            },
            15000))
            << "the layout's merged views and A-scan";
        window->resize(QSize(1280, 960));
        ASSERT_TRUE(shelltest::raster::viewsAtTheirSize(views)) << "every view drawn at its size";
    }

    // What a cursor reads: its line and its peak's amplitude to a tenth of a per cent (NaN without a peak).
    struct Reading
    {
        int line = -1;
        double amplitude = std::nan("");
    };
    Reading readingOf(session::Cursor* cursor) const
    {
        param::Transaction guard;
        Reading r;
        if (!cursor || cursor->pointQty.get().value() == 0)
            return r;
        r.line = cursor->point[0u]->indexFrame();
        if (cursor->peakFound.get().value() && cursor->peak.indexFrame() == r.line)
            r.amplitude = std::round(cursor->peak.amplitude() * 10.0) / 10.0;
        return r;
    }
    session::Cursor* aScanGate() const
    {
        param::Transaction guard;
        for (session::Cursor* c : session().cursors.cursorsOfView(aScan->viewName()))
            if (c->shortName.get().value() == QLatin1String("G1"))
                return c;
        return nullptr;
    }

    static QTemporaryDir* folder;
    static std::map<std::string, QString> made;
    int lines = 0;
    QList<HView*> views;
};

QTemporaryDir* SampleMergedLinesTest::folder = nullptr;
std::map<std::string, QString> SampleMergedLinesTest::made;

// The runs of the hole's echo across the index direction at that place along the scan.
QVector<QPair<int, int>> echoRuns(HView* view, const QImage& picture, int along, bool upright)
{
    if (upright)
        return shelltest::raster::loudRuns(view, picture, along);
    QImage turned = picture.transformed(QTransform().rotate(90)).mirrored(true, false);
    return shelltest::raster::loudRuns(view, turned, along);
}

} // namespace

TEST_P(SampleMergedLinesTest, everyLineIsDrawnWholeAndADoubleClickOnItTakesTheBarsAndLinkedCursorsThere)
{
    session::Cursor* g1 = aScanGate();
    ASSERT_TRUE(g1) << "the A-scan's G1";
    for (HView* view : views) {
        if (!isMerged(view))
            continue;
        SCOPED_TRACE(QStringLiteral("%1 (type %2), %3 lines")
                         .arg(view->viewName())
                         .arg(view->viewType())
                         .arg(lines)
                         .toStdString());
        const bool upright = view->viewState().orientation <= 1;
        const QImage picture = shelltest::raster::settled(view);
        const int alongSize = upright ? picture.width() : picture.height();
        const int across = upright ? picture.height() : picture.width();
        // The place along the scan, in the middle third, where the picture shows the most echoes, as many on each
        // line (the merged top view shows the hole's twice a line), the lines one after the other across.
        int along = -1;
        QVector<QPair<int, int>> runs;
        int most = 0;
        for (int a = alongSize / 3; a < alongSize * 2 / 3; ++a) {
            const QVector<QPair<int, int>> here = echoRuns(view, picture, a, upright);
            most = std::max(most, int(here.size()));
            if (here.size() > runs.size() && here.size() % lines == 0) {
                runs = here;
                along = a;
            }
        }
        ASSERT_FALSE(runs.isEmpty()) << "no place shows as many echoes on each of the " << lines
                                     << " lines across the picture's " << across << " pixels (at most " << most
                                     << " echoes)";
        const int perLine = runs.size() / lines;
        for (int q = 0; q < lines; ++q) {
            const QPair<int, int> first = runs[q * perLine];
            const QPair<int, int> last = runs[q * perLine + perLine - 1];
            SCOPED_TRACE(QStringLiteral("line %1, its echo at %2..%3 of %4")
                             .arg(q + 1)
                             .arg(first.first)
                             .arg(last.second)
                             .arg(across)
                             .toStdString());
            EXPECT_GT(first.first, 0) << "inside the picture";
            EXPECT_LT(last.second, across - 1) << "inside the picture";
        }
        const QString name = view->cursorManager().currentCursorName();
        ASSERT_FALSE(name.isEmpty());
        session::Cursor* own = nullptr;
        {
            param::Transaction guard;
            own = session().cursorByName(name);
        }
        ASSERT_TRUE(own);
        // A merged C-scan's cursor stands on a beam, which the A-scan then shows: both read that beam's gate peak.
        // The merged top view's reads the zone's envelope at its place across the index, over every beam there: the
        // echo under the click, on the line the A-scan shows.
        const bool onBeam = !dynamic_cast<HMergedTopView*>(view);
        // From the last line to the first, so that every double click changes the line.
        for (int q = lines - 1; q >= 0; --q) {
            const int middle = (runs[q * perLine].first + runs[q * perLine].second) / 2;
            SCOPED_TRACE(QStringLiteral("a double click on line %1's echo at %2").arg(q + 1).arg(middle).toStdString());
            QTest::mouseDClick(view->widget(), Qt::LeftButton, Qt::NoModifier,
                               upright ? QPoint(along, middle) : QPoint(middle, along));
            Reading mine;
            Reading gate;
            QList<double> bars;
            bool busy = true;
            // Read once both views are at rest: the merged view reads the recording again after the move, line by
            // line, its cursor reading nothing on a line not read yet, and then reads what it read before the pass.
            const bool agreed = spin(
                [&] {
                    busy = view->isPipelineBusy() || aScan->isPipelineBusy();
                    bars = shelltest::raster::indexFrameBars(window);
                    mine = readingOf(own);
                    gate = readingOf(g1);
                    return !busy && !bars.isEmpty() &&
                           std::all_of(bars.begin(), bars.end(), [&](double bar) { return bar == q + 1; }) &&
                           mine.line == q && gate.line == q && !std::isnan(mine.amplitude) &&
                           (onBeam ? mine.amplitude == gate.amplitude : mine.amplitude >= 15.0);
                },
                8000);
            QStringList read;
            for (double bar : bars)
                read << QString::number(bar);
            EXPECT_TRUE(agreed) << (busy ? "still reading; " : "") << "Index Frame bars "
                                << read.join(QLatin1Char(' ')).toStdString() << "; " << name.toStdString()
                                << " on line " << mine.line + 1 << " reads " << mine.amplitude << " %, G1 on line "
                                << gate.line + 1 << " reads " << gate.amplitude << " %";
        }
    }
}

// The walk misses no layout that shows a recording merged.
TEST(SampleMergedLinesLayouts, everyLayoutThatShowsARecordingMergedIsWalked)
{
    EXPECT_TRUE(shelltest::raster::mergedLayoutsCovered());
}

INSTANTIATE_TEST_SUITE_P(Layouts, SampleMergedLinesTest,
                         ::testing::Combine(::testing::ValuesIn(shelltest::raster::mergedLayouts()),
                                            ::testing::Values(3, 4)),
                         [](const ::testing::TestParamInfo<Param>& info) {
                             return QFileInfo(std::get<0>(info.param)).baseName().toStdString() + "_" +
                                    std::to_string(std::get<1>(info.param)) + "lines";
                         });
