// The layout "PA-A-B-MC-MTop" loaded into the sample's sheet: its merged C-scan and merged top view draw in the
// window, G1's echo of the first hole along the whole scan and, with a box round that hole, its band across X.
#include "zentrelW6/ZentrelMainWindow.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "config/scan/SoundPath.h"
#include "layout/doc/HLayoutDoc.h"
#include "param/Transaction.h"
#include "sample/SampleMaker.h"
#include "session/Box.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "session/view/View2dData.h"
#include "views/class/merged/HMergedCScan.h"
#include "views/class/merged/HMergedTopView.h"
#include "zentrelW6/sheet/MainTabWidget.h"
#include "zentrelW6/sheet/Sheet.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using zor::shelltest::onScreen;
using zor::shelltest::OpenedSample;
using zor::shelltest::spin;

// How the hole's echo lies on a picture: the columns (scan positions) and rows that carry palette colours far from
// silence (the middle of the table), on either side of it.
struct EchoLines
{
    int columns = 0;
    int columnsWithTheEcho = 0;
    int rowsWithTheEcho = 0;
    int rows = 0;
};

EchoLines echoLinesOf(const QImage& picture, const QHash<QRgb, int>& ranks)
{
    EchoLines lines;
    const auto strong = [&](int x, int y) {
        const auto found = ranks.constFind(picture.pixel(x, y) | 0xFF000000u);
        return found != ranks.constEnd() && std::abs(*found - zor::shelltest::paletteEntries / 2) > 1200;
    };
    for (int x = picture.width() / 20; x < picture.width() * 19 / 20; x += 3) {
        bool seen = false;
        for (int y = 0; y < picture.height() && !seen; ++y)
            seen = strong(x, y);
        ++lines.columns;
        lines.columnsWithTheEcho += seen ? 1 : 0;
    }
    for (int y = 0; y < picture.height(); ++y) {
        bool seen = false;
        for (int x = 0; x < picture.width() && !seen; x += 2)
            seen = strong(x, y);
        ++lines.rows;
        lines.rowsWithTheEcho += seen ? 1 : 0;
    }
    return lines;
}

class SampleMergedLayoutTest : public OpenedSample
{
protected:
    Sheet* loadLayout(const QString& path, const QString& name)
    {
        Sheet* sheet = window->tabWidget()->sheet(window->tabWidget()->currentIndex());
        HLayoutDoc doc;
        doc.load(path);
        EXPECT_EQ(doc.name, name);
        sheet->loadLayoutSheet(doc, 0);
        return sheet;
    }
    zor::config::File* file() const
    {
        zor::param::Transaction guard;
        return dynamic_cast<zor::config::File*>(zor::config::FileList::instance()->findChild(window->fileId()));
    }
    // A box 16 mm wide and 6 mm deep round the first hole, owned by the view and made its master.
    void boxRoundTheFirstHole(HView& owner)
    {
        const zor::sample::SampleMaker::Hole hole = zor::sample::SampleMaker::holes().first();
        zor::param::Transaction guard;
        auto& session = static_cast<zor::session::Session&>(file()->session());
        auto& scan = *static_cast<zor::config::Scan*>(file()->config().scans().children().first());
        const int bucket = int(std::lround(zor::config::SoundPath::of(scan).bucketOfPath(hole.pathMm)));
        auto* place = new zor::session::Cursor(&session.cursors, QStringLiteral("holePlace"), -1,
                                               zor::enums::CursorType::CARTESIAN, zor::cursor::MoveProperties(),
                                               owner.viewDataDims().viewName);
        place->point[0u]->calculateFromUTPos(bucket, hole.beam);
        const double x = place->point[0u]->scanCoordinate(0);
        const double z = place->point[0u]->scanCoordinate(2);
        auto* box =
            new zor::session::Box(&session.cursors, QStringLiteral("roundTheHole"), -1, zor::enums::CursorType::BOX,
                                  zor::cursor::MoveProperties(), owner.viewDataDims().viewName);
        const double xs[] = {x - 8, x - 8, x + 8, x + 8};
        const double zs[] = {z - 3, z + 3, z - 3, z + 3};
        for (unsigned i = 0; i < 4; ++i) {
            box->point[i]->setScanCoordinate(0, xs[i]);
            box->point[i]->setScanCoordinate(2, zs[i]);
        }
        box->point[0u]->setAmplitude(5.0);
        box->wasPositioned.storeDirectly(true);
        owner.model()->masterCursor.setValue(QStringLiteral("roundTheHole"));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
};

} // namespace

TEST_F(SampleMergedLayoutTest, theMergedCScanAndTopViewOfTheLayoutDrawTheFirstHoleInTheWindow)
{
    Sheet* sheet =
        loadLayout(QStringLiteral(":/layouts/1pa/1PAV_1AH_1BH_1MCH_1MTOPH.xml"), QStringLiteral("PA-A-B-MC-MTop"));
    HMergedCScan* merged = nullptr;
    HMergedTopView* top = nullptr;
    ASSERT_TRUE(spin(
        [&] {
            merged = zor::shelltest::viewOf<HMergedCScan>(sheet);
            top = zor::shelltest::viewOf<HMergedTopView>(sheet);
            return merged && top && merged->widget() && top->widget();
        },
        10000))
        << "the sheet holds one merged C-scan and one merged top view";
    zor::shelltest::hideCursors(merged);
    zor::shelltest::hideCursors(top);

    // G1 reads the first hole: after the merged refresh every scan column carries its band, a few rows of cells.
    const QHash<QRgb, int> mergedRanks = zor::shelltest::paletteRanks(merged->viewState().colorTable);
    EchoLines lines;
    const bool drawn = spin(
        [&] {
            lines = echoLinesOf(onScreen(merged->widget()), mergedRanks);
            return lines.columns > 0 && lines.columnsWithTheEcho == lines.columns;
        },
        20000);
    EXPECT_TRUE(drawn) << lines.columnsWithTheEcho << " of " << lines.columns << " columns carry the echo";
    EXPECT_GT(lines.rowsWithTheEcho, 0);
    EXPECT_LT(lines.rowsWithTheEcho, lines.rows / 2) << "the band is the cells of the beams that see the hole";

    // The top view's box round the hole: the hole's band runs along the whole scan, across a part of the box.
    boxRoundTheFirstHole(*top);
    top->updateViewThreadSettings();
    const QHash<QRgb, int> topRanks = zor::shelltest::paletteRanks(top->viewState().colorTable);
    const bool topDrawn = spin(
        [&] {
            lines = echoLinesOf(onScreen(top->widget()), topRanks);
            return lines.columns > 0 && lines.columnsWithTheEcho == lines.columns;
        },
        20000);
    EXPECT_TRUE(topDrawn) << lines.columnsWithTheEcho << " of " << lines.columns << " columns carry the echo";
    EXPECT_GT(lines.rowsWithTheEcho, 0);
    EXPECT_LT(lines.rowsWithTheEcho, lines.rows / 4) << "the hole's rows only";
}
