// An inspector's set-up in the real main window, through its own widgets: File > New for the default product, the
// probe, wedge, part, weld, scan and encoder chosen on the tool box's pages, each edit undone once from the debug
// window's menu and made again.
#include "zentrelW6/ZentrelMainWindow.h"

#include "commonUI/BoxAnswerer.h"
#include "commonUI/ParamTreeView.h"
#include "commonUI/mainwindowdbg/MainWindowDbg.h"
#include "config/Config.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "config/inspection/EncodersConfig.h"
#include "config/part/Part.h"
#include "config/part/Weld.h"
#include "config/probe/Probe.h"
#include "config/probe/ProbeList.h"
#include "config/scan/SScan.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "config/wedge/Wedge.h"
#include "i3d/box/InspectionBoxVTK.h"
#include "i3d/probe/ElementsVTK.h"
#include "i3d/probe/ProbeVTK.h"
#include "i3d/probe/VisibleBounds.h"
#include "layout/items/LayoutItemModel3D.h"
#include "param/Transaction.h"
#include "support/ErrorLog.h"
#include "zentrelW6/actions/Actions.h"
#include "zentrelW6/docks/HInstrumentToolbar.h"
#include "zentrelW6/docks/HInstrumentToolbarWidget.h"
#include "zentrelW6/docks/ProbeParamListView.h"
#include "zentrelW6/docks/ScanParamListView.h"
#include "zentrelW6/docks/WedgeParamListView.h"
#include "zentrelW6/docks/ConfigTreeItem.h"
#include "zentrelW6/docks/ViewsAndExtractionsTreeView.h"
#include "zentrelW6/sheet/MainTabWidget.h"
#include "zentrelW6/sheet/Sheet.h"
#include "zentrelW6/sheet/UTChildSheet.h"
#include "zentrelW6/shell/FileDialogAnswer.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/SetUpJourney.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTreeWidgetItem>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <vtkActor.h>
#include <vtkRenderer.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <iostream>

namespace {

using zor::shelltest::container;
using zor::shelltest::setUpOf;
using zor::shelltest::SetUpValues;
using zor::shelltest::spin;
using zor::shelltest::warningsIn;

// What the 3D cell's picture shows in the places of the scene where the set-up puts its objects (scene units are
// millimetres: x along the part's surface, the part datum at 0, y up from the surface).
struct SceneLook
{
    int wedge = 0;
    int elements = 0;
    int surface = 0;
    int bottom = 0;
    int fanInPart = 0;
    int weldInPart = 0;
    int greyAwayFromWeld = 0;
};

SceneLook lookAt(LayoutItemModel3D* item)
{
    SceneLook look;
    zor::i3d::InspectionBoxVTK* box = item->inspectionBox();
    const QImage picture = item->getPicture().toImage().convertToFormat(QImage::Format_RGB32);
    if (picture.isNull() || box->probeCount() != 1)
        return look;
    // The box's picture sits centred in the item's.
    const QPoint offset((item->width() - box->width()) / 2, (item->height() - box->height()) / 2);
    vtkRenderer* renderer = box->sceneRenderer();
    const auto pixelOf = [&](double x, double y) {
        renderer->SetWorldPoint(x, y, 0, 1);
        renderer->WorldToDisplay();
        const double* d = renderer->GetDisplayPoint();
        return offset + QPoint(int(d[0] + 0.5), box->height() - 1 - int(d[1] + 0.5));
    };
    // Every pixel of the area between two scene points that passes the test.
    const auto count = [&](double x0, double y0, double x1, double y1, const std::function<bool(QRgb)>& test) {
        const QRect area = QRect(pixelOf(x0, y0), pixelOf(x1, y1)).normalized() & picture.rect();
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += test(picture.pixel(x, y)) ? 1 : 0;
        return n;
    };
    const auto grey = [](QRgb p) {
        return qRed(p) > 120 && std::abs(qRed(p) - qGreen(p)) < 12 && std::abs(qRed(p) - qBlue(p)) < 12;
    };
    const auto wedgeBlue = [](QRgb p) { return qBlue(p) > 150 && qRed(p) < 120 && qGreen(p) > 90; };
    const auto elementBlue = [](QRgb p) { return qBlue(p) > 120 && qRed(p) < 60 && qGreen(p) < 60; };
    // The beams' colours: greens and cyans, never the part's greys.
    const auto beam = [](QRgb p) { return qGreen(p) > 120 && qRed(p) < 130 && qGreen(p) - qRed(p) > 60; };
    const double depth = 25.0;
    look.wedge = count(-60, 0.5, -0.5, 40, wedgeBlue);
    // The elements' bounds in the scene.
    double bounds[6];
    zor::i3d::test::visibleBounds(box->probe(0)->elements()->actors(), bounds);
    if (bounds[0] <= bounds[1])
        look.elements = count(bounds[0], bounds[2], bounds[1], bounds[3], elementBlue);
    look.surface = count(40, 0.3, 80, -0.3, grey);
    look.bottom = count(40, -depth + 0.3, 80, -depth - 0.3, grey);
    look.fanInPart = count(-60, -1, 0, -depth + 1, beam);
    look.weldInPart = count(-8, -2, 8, -depth + 2, grey);
    look.greyAwayFromWeld = count(20, -2, 60, -depth + 2, grey);
    return look;
}

void PrintTo(const SceneLook& l, std::ostream* out)
{
    *out << "wedge " << l.wedge << ", elements " << l.elements << ", surface " << l.surface << ", bottom " << l.bottom
         << ", fan " << l.fanInPart << ", weld " << l.weldInPart << ", grey off the weld " << l.greyAwayFromWeld;
}

bool showsTheSetUp(const SceneLook& l)
{
    return l.wedge > 100 && l.elements > 50 && l.surface > 30 && l.bottom > 30 && l.fanInPart > 300 &&
           l.weldInPart > 40 && l.greyAwayFromWeld == 0;
}

class SetUpJourneyTest : public zor::shelltest::SetUpJourney
{
protected:
    // The views tree's "Overall" entry dragged onto the only cell of the sheet in front; the 3D cell it makes, once
    // its scene shows.
    LayoutItemModel3D* dropTheOverall3dView()
    {
        ViewsAndExtractionsTreeView* tree = toolBox()->viewsTree();
        const QList<QTreeWidgetItem*> found =
            tree->findItems(QStringLiteral("Overall"), Qt::MatchExactly | Qt::MatchRecursive);
        QTreeWidgetItem* overall = found.size() == 1 ? found.first() : nullptr;
        if (!overall) {
            ADD_FAILURE() << "the views tree offers the overall 3D view";
            return nullptr;
        }
        Sheet* sheet = window->tabWidget()->sheet(window->tabWidget()->currentIndex());
        QList<UTChildSheet*> cells;
        for (UTChildSheet* cell : sheet->findChildren<UTChildSheet*>())
            if (cell->isLeaf())
                cells << cell;
        if (cells.size() != 1) {
            ADD_FAILURE() << "a new file's sheet is one empty cell, not " << cells.size();
            return nullptr;
        }
        UTChildSheet* cell = cells.first();
        const std::unique_ptr<QMimeData> data(tree->mimeData({overall}));
        const QPoint middle = cell->rect().center();
        QDragEnterEvent enter(middle, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(cell, &enter);
        EXPECT_TRUE(enter.isAccepted()) << "the cell takes the 3D view's drag";
        QDropEvent drop(QPointF(middle), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(cell, &drop);
        return shown3dCell();
    }

    // The window's only 3D cell once its scene shows.
    LayoutItemModel3D* shown3dCell()
    {
        LayoutItemModel3D* item = nullptr;
        spin(
            [&] {
                const QList<LayoutItemModel3D*> items = window->findChildren<LayoutItemModel3D*>();
                item = items.size() == 1 && items.first()->inspectionBox() &&
                               !items.first()->inspectionBox()->isHidden() && items.first()->isVisible()
                           ? items.first()
                           : nullptr;
                return item != nullptr;
            },
            10000);
        return item;
    }
};

} // namespace

// Each edit commits one transaction (one step more on the configuration's undo stack) that the debug window's undo
// takes back whole, the page showing the value before; made again, the set-up stands complete.
TEST_F(SetUpJourneyTest, aNewFileIsSetUpOnTheToolBoxPagesEachEditOneTransactionTheDebugWindowUndoes)
{
    zor::test::LogCapture log;
    newFile();
    ASSERT_FALSE(HasFatalFailure());
    {
        const SetUpValues fresh = setUpOf(window->fileId());
        EXPECT_NE(fresh.elements, 64u) << "the default probe is another";
        EXPECT_EQ(fresh.material, QStringLiteral("Steel"));
        EXPECT_DOUBLE_EQ(fresh.stopAngle, 70.0) << "the default scan stops at 70 degrees";
    }
    for (const Edit& edit : setUpEdits()) {
        SCOPED_TRACE(edit.what);
        const SetUpValues before = setUpOf(window->fileId());
        const unsigned depth = undoDepth();
        edit.make();
        if (HasFatalFailure())
            break;
        SetUpValues after;
        if (!spin([&] { return edit.done(after = setUpOf(window->fileId())); })) {
            ADD_FAILURE() << ::testing::PrintToString(after);
            break;
        }
        EXPECT_EQ(undoDepth(), depth + 1) << "one transaction";
        undoFromTheDebugWindow();
        if (HasFatalFailure())
            break;
        SetUpValues undone;
        EXPECT_TRUE(spin([&] { return (undone = setUpOf(window->fileId())) == before; }))
            << ::testing::PrintToString(undone) << " for " << ::testing::PrintToString(before);
        EXPECT_EQ(undoDepth(), depth);
        edit.make();
        if (HasFatalFailure())
            break;
        EXPECT_TRUE(spin([&] { return edit.done(after = setUpOf(window->fileId())); }));
    }
    const SetUpValues made = setUpOf(window->fileId());
    EXPECT_EQ(made.elements, 64u);
    EXPECT_EQ(made.material, QStringLiteral("Steel"));
    EXPECT_DOUBLE_EQ(made.thicknessMm, 25.0);
    EXPECT_DOUBLE_EQ(made.startAngle, 40.0);
    EXPECT_DOUBLE_EQ(made.stopAngle, 70.0);
    EXPECT_EQ(made.positions, 301u) << "one position a millimetre";
    EXPECT_EQ(warningsIn(log.take()), QStringList());
}

// The views tree's overall 3D view dropped on the new file's sheet: the probe's elements on the wedge above the
// plate's surface, the fan of beams entering the part below the wedge and the double-V weld at the part datum, where
// the part puts it, between the plate's surface and its far side 25 mm down.
TEST_F(SetUpJourneyTest, theOverall3dViewShowsTheProbeOnItsWedgeOnThePlateTheFanEnteringThePartAndTheWeld)
{
    zor::test::LogCapture log;
    newFile();
    ASSERT_FALSE(HasFatalFailure());
    makeTheSetUp();
    ASSERT_FALSE(HasFatalFailure());
    LayoutItemModel3D* item = dropTheOverall3dView();
    ASSERT_NE(item, nullptr) << "a 3D cell shows";
    SceneLook look;
    EXPECT_TRUE(spin([&] { return showsTheSetUp(look = lookAt(item)); }, 10000)) << ::testing::PrintToString(look);
    EXPECT_EQ(warningsIn(log.take()), QStringList());
}

// Saved as a configuration with File > Save As, its sheets with File > Save Session..., closed, and the session
// loaded again with File > Load Session...: the configuration comes back with every setting, and the 3D cell with it.
TEST_F(SetUpJourneyTest, theSavedConfigurationAndItsSessionReopenWithEverySettingAndThe3dCell)
{
    zor::test::LogCapture log;
    newFile();
    ASSERT_FALSE(HasFatalFailure());
    makeTheSetUp();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(dropTheOverall3dView(), nullptr);
    const SetUpValues made = setUpOf(window->fileId());

    QTemporaryDir dir;
    const QString config = QFileInfo(dir.filePath(QStringLiteral("weld.zudav"))).absoluteFilePath();
    const QString session = QFileInfo(dir.filePath(QStringLiteral("weld.utsession"))).absoluteFilePath();
    {
        zor::shelltest::FileDialogAnswer answer(config);
        action("file_saveAsFile")->trigger();
        ASSERT_TRUE(spin([&] { return QFileInfo(config).size() > 0; }, 10000)) << "the configuration is written";
        EXPECT_EQ(answer.captions.value(0), QStringLiteral("Save File"));
    }
    {
        zor::shelltest::FileDialogAnswer answer(session);
        action("file_saveSession")->trigger();
        ASSERT_TRUE(spin([&] { return QFileInfo(session).size() > 0; }, 10000)) << "the session is written";
    }
    {
        // The one question of the journey: the close, confirmed.
        zor::commonui::test::BoxAnswerer boxes;
        boxes.answer = QMessageBox::Yes;
        action("file_closeFile")->trigger();
        ASSERT_TRUE(spin([&] { return window->fileId().isEmpty(); }, 5000)) << "the file closes";
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Are you sure you want to close file \"weld.zudav\"?")});
    }
    ASSERT_TRUE(window->findChildren<LayoutItemModel3D*>().isEmpty());
    {
        zor::param::Transaction guard;
        ASSERT_TRUE(zor::config::FileList::instance()->children().isEmpty());
    }

    {
        zor::shelltest::FileDialogAnswer answer(session);
        action("file_loadSession")->trigger();
        ASSERT_TRUE(spin([&] { return !window->fileId().isEmpty(); }, 10000)) << "the session opens its file";
    }
    EXPECT_EQ(zor::shelltest::pathOf(window->fileId()), config);
    EXPECT_EQ(setUpOf(window->fileId()), made);
    LayoutItemModel3D* item = shown3dCell();
    ASSERT_NE(item, nullptr) << "the 3D cell comes back";
    SceneLook look;
    EXPECT_TRUE(spin([&] { return showsTheSetUp(look = lookAt(item)); }, 10000)) << ::testing::PrintToString(look);
    EXPECT_EQ(warningsIn(log.take()), QStringList());
}
