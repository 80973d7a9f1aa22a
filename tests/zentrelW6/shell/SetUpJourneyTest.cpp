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
using zor::shelltest::spin;

// The log's lines of warnings and errors. The capture took the failures' messages too: a failed test shows the
// whole log.
QStringList warningsIn(const std::string& log)
{
    if (::testing::Test::HasFailure())
        std::cerr << log;
    QStringList found;
    for (const QString& line : QString::fromStdString(log).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("ERROR")) || line.startsWith(QLatin1String("WARN")))
            found << line;
    return found;
}

// What the set-up is made of, as the configuration holds it.
struct SetUp
{
    unsigned elements = 0;
    double elementMm = 0;
    double pitchMm = 0;
    int wedgeType = -1;
    QString material;
    double thicknessMm = 0;
    int weldType = -1;
    double startAngle = 0;
    double stopAngle = 0;
    int encoderSetup = -1;
    double scanLengthMm = 0;
    unsigned positions = 0;

    bool operator==(const SetUp& o) const
    {
        return elements == o.elements && std::abs(elementMm - o.elementMm) < 1e-9 &&
               std::abs(pitchMm - o.pitchMm) < 1e-9 && wedgeType == o.wedgeType && material == o.material &&
               std::abs(thicknessMm - o.thicknessMm) < 1e-9 && weldType == o.weldType &&
               std::abs(startAngle - o.startAngle) < 1e-9 && std::abs(stopAngle - o.stopAngle) < 1e-9 &&
               encoderSetup == o.encoderSetup && std::abs(scanLengthMm - o.scanLengthMm) < 1e-9 &&
               positions == o.positions;
    }
};

void PrintTo(const SetUp& s, std::ostream* out)
{
    *out << s.elements << " elements of " << s.elementMm << " mm at " << s.pitchMm << " mm, wedge " << s.wedgeType
         << ", " << s.material.toStdString() << " " << s.thicknessMm << " mm, weld " << s.weldType << ", "
         << s.startAngle << "-" << s.stopAngle << " deg, encoder " << s.encoderSetup << " over " << s.scanLengthMm
         << " mm in " << s.positions << " positions";
}

SetUp setUpOf(const QString& fileId)
{
    SetUp s;
    zor::param::Transaction guard;
    zor::config::File* file = zor::config::findOpenFile(fileId);
    if (!file)
        return s;
    zor::config::Config& config = file->config();
    if (!config.probes().children().isEmpty()) {
        auto* probe = static_cast<zor::config::Probe*>(config.probes().children().first());
        s.elements = probe->nbElementsDim1->get().value();
        s.elementMm = probe->elementSizeDim1->get().value();
        s.pitchMm = probe->elementPitchDim1->get().value();
        if (probe->wedge())
            s.wedgeType = int(probe->wedge()->type.get().value());
    }
    zor::config::Part& part = config.part();
    s.material = part.material.get().value();
    s.thicknessMm = part.thickness.get().value();
    if (zor::config::Weld* weld = part.weld())
        s.weldType = int(weld->weldType.get().value());
    if (!config.scans().children().isEmpty()) {
        if (auto* scan = dynamic_cast<zor::config::SScan*>(config.scans().children().first())) {
            s.startAngle = scan->startAngle.get().value();
            s.stopAngle = scan->stopAngleUser.get().value();
        }
    }
    const zor::config::EncodersConfig& encoders = config.encoders();
    s.encoderSetup = int(encoders.setup.get().value());
    s.scanLengthMm = encoders.scanAxis.distance.get().value();
    s.positions = encoders.scanAxis.frameQty.get().value();
    return s;
}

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

class SetUpJourneyTest : public ::testing::Test
{
protected:
    void SetUp() override { window = zor::shelltest::showSampleWindow(); }
    void TearDown() override
    {
        QCoreApplication::processEvents();
        for (const zor::shelltest::Shown& message : shown.messages)
            ADD_FAILURE() << "unexpected message: " << qPrintable(message.text);
        container().deleteDebugWindow();
        zor::shelltest::closeEveryWindowAndFile();
    }

    QAction* action(const char* name) const
    {
        return zor::gui::Actions::action(QString::fromLatin1(name), window->tabWidget());
    }

    HInstrumentToolbarWidget* toolBox() const
    {
        auto* dock = qobject_cast<HInstrumentToolbar*>(window->instrumentToolbarDock());
        return dock ? dock->toolBox() : nullptr;
    }

    // File > New, the product dialog answered with the product it offers first.
    void newFile()
    {
        zor::commonui::test::InputAnswerer answer;
        answer.choice = QStringLiteral("Arvix+");
        action("file_newFile")->trigger();
        ASSERT_TRUE(spin([&] { return !window->fileId().isEmpty(); }, 5000)) << "a new file opens";
        ASSERT_EQ(answer.seen.size(), 1u);
        ASSERT_EQ(answer.seen.front().items.value(0), answer.choice) << "the first product offered";
        ASSERT_NE(toolBox(), nullptr);
    }

    // Brings the tool box's page to the front; its tree.
    ParamTreeView* page(QWidget* shown, ParamTreeView* tree)
    {
        toolBox()->setCurrentWidget(shown);
        spin([&] { return tree->isVisible(); });
        return tree;
    }

    // The row of a setting on the page (its name's cell). The rows move as the page changes: looked up afresh.
    static QPersistentModelIndex findRow(ParamTreeView* tree, const QString& label)
    {
        const QAbstractItemModel* model = tree->model();
        return QPersistentModelIndex(
            model->match(model->index(0, 0), Qt::DisplayRole, label, 1, Qt::MatchExactly | Qt::MatchRecursive)
                .value(0));
    }

    // That row, once the menu category it sits in is open.
    QPersistentModelIndex rowOf(ParamTreeView* tree, const QString& label)
    {
        QPersistentModelIndex found;
        if (!spin([&] { return (found = findRow(tree, label)).isValid(); })) {
            ADD_FAILURE() << "the page lists \"" << qPrintable(label) << "\"";
            return found;
        }
        // A closed category opens as the user opens it from the keyboard: its row clicked, then the right arrow.
        const QPersistentModelIndex category(found.parent());
        if (category.isValid() && !tree->isExpanded(category)) {
            tree->scrollTo(category);
            QApplication::processEvents();
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualRect(category).center());
            QTest::keyClick(tree, Qt::Key_Right);
            EXPECT_TRUE(spin([&] { return category.isValid() && tree->isExpanded(category); })) << "its category opens";
            found = findRow(tree, label);
        }
        return found;
    }

    // A click on the setting's value opens its editor.
    QWidget* editorOf(ParamTreeView* tree, const QString& label, const std::function<bool(QWidget*)>& kind)
    {
        // Where the cell settles once the tree has laid out its rows and scrolled to it.
        QRect cell;
        spin([&] {
            QPersistentModelIndex value = findRow(tree, label);
            if (!value.isValid())
                return false;
            value = value.sibling(value.row(), 1);
            tree->scrollTo(value);
            const QRect before = tree->visualRect(value);
            QApplication::processEvents();
            cell = value.isValid() ? tree->visualRect(value) : QRect();
            return value.isValid() && cell == before && tree->viewport()->rect().contains(cell.center());
        });
        if (cell.isEmpty())
            return nullptr;
        QWidget* editor = nullptr;
        const auto opened = [&] {
            editor = nullptr;
            for (QWidget* child : tree->viewport()->findChildren<QWidget*>())
                if (child->isVisible() && kind(child))
                    editor = child;
            return editor != nullptr;
        };
        for (int click = 0; click < 2 && !editor; ++click) {
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
            spin(opened, 1500);
        }
        return editor;
    }

    // A number typed into the setting's editor, then Return.
    void type(ParamTreeView* tree, const QString& label, const QString& text)
    {
        const QPersistentModelIndex row = rowOf(tree, label);
        ASSERT_TRUE(row.isValid());
        QWidget* editor =
            editorOf(tree, label, [](QWidget* w) { return qobject_cast<QAbstractSpinBox*>(w) != nullptr; });
        ASSERT_NE(editor, nullptr) << "a number editor opens on \"" << qPrintable(label) << "\"";
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }

    // The choice clicked in the list the setting's editor pops up.
    void choose(ParamTreeView* tree, const QString& label, const QString& choice)
    {
        const QPersistentModelIndex row = rowOf(tree, label);
        ASSERT_TRUE(row.isValid());
        auto* combo = qobject_cast<QComboBox*>(
            editorOf(tree, label, [](QWidget* w) { return qobject_cast<QComboBox*>(w) != nullptr; }));
        ASSERT_NE(combo, nullptr) << "a list opens on \"" << qPrintable(label) << "\"";
        if (!combo->view()->isVisible())
            combo->showPopup();
        ASSERT_TRUE(spin([&] { return combo->view()->isVisible(); })) << "its list pops up";
        QStringList offered;
        int at = -1;
        for (int i = 0; i < combo->count(); ++i) {
            offered << combo->itemText(i);
            if (combo->itemText(i) == choice)
                at = i;
        }
        ASSERT_GE(at, 0) << "\"" << qPrintable(label) << "\" offers \"" << qPrintable(choice) << "\" among "
                         << qPrintable(offered.join(QLatin1Char('|')));
        QAbstractItemView* list = combo->view();
        const QModelIndex item = list->model()->index(at, combo->modelColumn(), list->rootIndex());
        list->scrollTo(item);
        QApplication::processEvents();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(item).center());
        QApplication::processEvents();
    }

    // Edit > "Undo on first config" of the debug window, opened by its key from the main window.
    void undoFromTheDebugWindow()
    {
        QTest::keyClick(window, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
        MainWindowDbg* debug = container().debugWindow();
        ASSERT_NE(debug, nullptr) << "the debug window opens on its key";
        QAction* undo = nullptr;
        for (QAction* menu : debug->menuBar()->actions())
            if (menu->text() == QLatin1String("&Edit") && menu->menu())
                for (QAction* entry : menu->menu()->actions())
                    if (entry->text() == QLatin1String("Undo on first config"))
                        undo = entry;
        ASSERT_NE(undo, nullptr) << "its Edit menu offers the undo";
        undo->trigger();
        QApplication::processEvents();
    }

    unsigned undoDepth()
    {
        zor::param::Transaction guard;
        return zor::param::Transaction::undoStackDepth(zor::config::openFile(window->fileId()).config());
    }

    // One edit of the set-up on a page, as the user makes it.
    struct Edit
    {
        const char* what;
        std::function<void()> make;
        std::function<bool(const ::SetUp&)> done;
    };

    // The edits of the set-up: a 64-element probe on an angular wedge, a 25 mm steel plate with a double-V weld, a
    // sectorial scan of 40 to 70 degrees and an encoder along 300 mm of the scan axis.
    QList<Edit> setUpEdits()
    {
        HInstrumentToolbarWidget* box = toolBox();
        ParamTreeView* probe = box->probeView()->tree();
        ParamTreeView* wedge = box->wedgeView()->tree();
        ParamTreeView* scan = box->scanView()->tree();
        return {
            {"the angular wedge",
             [=] { choose(page(box->wedgeView(), wedge), QStringLiteral("Wedge Type"), QStringLiteral("Angular")); },
             [](const ::SetUp& s) { return s.wedgeType == 1; }},
            {"25 mm", [=] { type(page(box->partView(), box->partView()), QStringLiteral("Thickness"), "25"); },
             [](const ::SetUp& s) { return std::abs(s.thicknessMm - 25.0) < 1e-9; }},
            {"the double-V weld",
             [=] {
                 choose(page(box->partView(), box->partView()), QStringLiteral("Weld Type"),
                        QStringLiteral("Double V"));
             },
             [](const ::SetUp& s) { return s.weldType > 0; }},
            {"40 degrees", [=] { type(page(box->scanView(), scan), QStringLiteral("Start Angle"), "40"); },
             [](const ::SetUp& s) { return std::abs(s.startAngle - 40.0) < 1e-9; }},
            {"the scan axis encoder",
             [=] {
                 choose(page(box->encoderView(), box->encoderView()), QStringLiteral("Encoding Setup"),
                        QStringLiteral("Scan Axis Only"));
             },
             [](const ::SetUp& s) { return s.encoderSetup == 1; }},
            {"300 mm",
             [=] { type(page(box->encoderView(), box->encoderView()), QStringLiteral("Scan Distance"), "300"); },
             [](const ::SetUp& s) { return std::abs(s.scanLengthMm - 300.0) < 1e-9; }},
            // The 64 elements fit on the wedge at a 0.6 mm pitch; the element is narrower than the pitch.
            {"0.5 mm elements",
             [=] { type(page(box->probeView(), probe), QStringLiteral("Element Size Dimension 1"), "0.5"); },
             [](const ::SetUp& s) { return std::abs(s.elementMm - 0.5) < 1e-9; }},
            {"a 0.6 mm pitch",
             [=] { type(page(box->probeView(), probe), QStringLiteral("Element Pitch Dimension 1"), "0.6"); },
             [](const ::SetUp& s) { return std::abs(s.pitchMm - 0.6) < 1e-9; }},
            {"64 elements",
             [=] { type(page(box->probeView(), probe), QStringLiteral("Number of Elements Dimension 1"), "64"); },
             [](const ::SetUp& s) { return s.elements == 64; }},
        };
    }

    // Every edit of the set-up, made once.
    void makeTheSetUp()
    {
        for (const Edit& edit : setUpEdits()) {
            SCOPED_TRACE(edit.what);
            edit.make();
            ASSERT_FALSE(HasFatalFailure());
            ASSERT_TRUE(spin([&] { return edit.done(setUpOf(window->fileId())); }));
        }
    }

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

    zor::shelltest::ShownMessages shown;
    ZentrelMainWindow* window = nullptr;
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
        const ::SetUp fresh = setUpOf(window->fileId());
        EXPECT_NE(fresh.elements, 64u) << "the default probe is another";
        EXPECT_EQ(fresh.material, QStringLiteral("Steel"));
        EXPECT_DOUBLE_EQ(fresh.stopAngle, 70.0) << "the default scan stops at 70 degrees";
    }
    for (const Edit& edit : setUpEdits()) {
        SCOPED_TRACE(edit.what);
        const ::SetUp before = setUpOf(window->fileId());
        const unsigned depth = undoDepth();
        edit.make();
        if (HasFatalFailure())
            break;
        ::SetUp after;
        if (!spin([&] { return edit.done(after = setUpOf(window->fileId())); })) {
            ADD_FAILURE() << ::testing::PrintToString(after);
            break;
        }
        EXPECT_EQ(undoDepth(), depth + 1) << "one transaction";
        undoFromTheDebugWindow();
        if (HasFatalFailure())
            break;
        ::SetUp undone;
        EXPECT_TRUE(spin([&] { return (undone = setUpOf(window->fileId())) == before; }))
            << ::testing::PrintToString(undone) << " for " << ::testing::PrintToString(before);
        EXPECT_EQ(undoDepth(), depth);
        edit.make();
        if (HasFatalFailure())
            break;
        EXPECT_TRUE(spin([&] { return edit.done(after = setUpOf(window->fileId())); }));
    }
    const ::SetUp made = setUpOf(window->fileId());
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
    const ::SetUp made = setUpOf(window->fileId());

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
