/*
 * Makes an inspection set-up as a user would, by clicking and typing in the parameter pages of the
 * window. newFile comes first, because the later steps need an open file and its tool box.
 * makeTheSetUp then goes through the list of setUpEdits, where each edit brings up a page and uses
 * type or choose on one row of it. After each edit setUpOf reads the values back from the
 * configuration, not from the page, and the next edit waits until the expected value is there.
 * Rows are looked up by label again and again, since an index need not stay valid while events
 * run.
 */
#include "zentrelW6/shell/SetUpJourney.h"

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
#include "param/Transaction.h"
#include "zentrelW6/ZentrelMainWindow.h"
#include "zentrelW6/actions/Actions.h"
#include "zentrelW6/docks/HInstrumentToolbar.h"
#include "zentrelW6/docks/HInstrumentToolbarWidget.h"
#include "zentrelW6/docks/ProbeParamListView.h"
#include "zentrelW6/docks/ScanParamListView.h"
#include "zentrelW6/docks/WedgeParamListView.h"
#include "zentrelW6/shell/SampleKit.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QMenuBar>
#include <QTest>
#include <QWindow>

#include <cmath>

namespace zor::shelltest {

// Only the start of a line counts, so "WARNING: x" is found and "no ERROR" is not. The lines keep
// the log's order.
QStringList warningsIn(const std::string& log)
{
    QStringList found;
    for (const QString& line : QString::fromStdString(log).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("ERROR")) || line.startsWith(QLatin1String("WARN")))
            found << line;
    return found;
}

// gtest finds this function through the namespace of its argument and uses it to print the values
// in a failure, so it has to stay beside SetUpValues.
void PrintTo(const SetUpValues& s, std::ostream* out)
{
    *out << s.elements << " elements of " << s.elementMm << " mm at " << s.pitchMm << " mm, wedge " << s.wedgeType
         << ", " << s.material.toStdString() << " " << s.thicknessMm << " mm, weld " << s.weldType << ", "
         << s.startAngle << "-" << s.stopAngle << " deg, encoder " << s.encoderSetup << " over " << s.scanLengthMm
         << " mm in " << s.positions << " positions";
}

// Whatever is absent, be it the file, a probe, its wedge, the weld or a scan, leaves its fields at
// the defaults of SetUpValues. A caller can therefore ask repeatedly while the set-up is still
// being made.
SetUpValues setUpOf(const QString& fileId)
{
    SetUpValues s;
    zor::param::Transaction guard;
    zor::config::File* file = zor::config::findOpenFile(fileId);
    if (!file)
        return s;
    zor::config::Config& config = file->config();
    // Only the first probe is read, and the first scan below.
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
        // The first scan may be of another kind than SScan; the cast then gives null and the
        // angles keep their defaults.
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

void SetUpJourney::SetUp()
{
    window = showSampleWindow();
}

void SetUpJourney::TearDown()
{
    // Events run first, so that a message still waiting in the queue is listed before the list is
    // judged.
    QCoreApplication::processEvents();
    for (const Shown& message : shown.messages)
        ADD_FAILURE() << "unexpected message: " << qPrintable(message.text);
    // The container holds the debug window apart from the main windows, so it is deleted by a call
    // of its own.
    container().deleteDebugWindow();
    closeEveryWindowAndFile();
}

QAction* SetUpJourney::action(const char* name) const
{
    return zor::gui::Actions::action(QString::fromLatin1(name), window->tabWidget());
}

// Null if the dock is of another class. newFile asserts that it is not, which page and setUpEdits
// rely on.
HInstrumentToolbarWidget* SetUpJourney::toolBox() const
{
    auto* dock = qobject_cast<HInstrumentToolbar*>(window->instrumentToolbarDock());
    return dock ? dock->toolBox() : nullptr;
}

void SetUpJourney::newFile()
{
    // The answerer has to exist before the trigger, because the product question comes up inside
    // it.
    zor::commonui::test::InputAnswerer answer;
    answer.choice = QStringLiteral("Arvix+");
    action("file_newFile")->trigger();
    ASSERT_TRUE(spin([&] { return !window->fileId().isEmpty(); }, 5000)) << "a new file opens";
    ASSERT_EQ(answer.seen.size(), 1u);
    ASSERT_EQ(answer.seen.front().items.value(0), answer.choice) << "the first product offered";
    ASSERT_NE(toolBox(), nullptr);
}

// Brings the given widget to the front and waits for its tree to show, since clicks need rows with
// a place on the screen. On the part and encoder pages the widget is itself the tree, so it is
// passed twice.
ParamTreeView* SetUpJourney::page(QWidget* shown, ParamTreeView* tree)
{
    toolBox()->setCurrentWidget(shown);
    spin([&] { return tree->isVisible(); });
    return tree;
}

// Searches the first column at every depth and stops at the first exact match, so of two rows with
// one label the upper is found. No match gives an invalid index.
QPersistentModelIndex SetUpJourney::findRow(ParamTreeView* tree, const QString& label)
{
    const QAbstractItemModel* model = tree->model();
    return QPersistentModelIndex(
        model->match(model->index(0, 0), Qt::DisplayRole, label, 1, Qt::MatchExactly | Qt::MatchRecursive).value(0));
}

// Waits for the row, opens its category if that is closed and returns the row. An invalid index
// comes with a failure already added.
QPersistentModelIndex SetUpJourney::rowOf(ParamTreeView* tree, const QString& label)
{
    QPersistentModelIndex found;
    if (!spin([&] { return (found = findRow(tree, label)).isValid(); })) {
        ADD_FAILURE() << "the page lists \"" << qPrintable(label) << "\"";
        return found;
    }
    // A closed category opens as the user opens it from the keyboard: its row clicked, then the right arrow.
    const QPersistentModelIndex category(found.parent());
    // A row at the top level has no valid parent and thus no category to open.
    if (category.isValid() && !tree->isExpanded(category)) {
        if (!focusIn(tree))
            ADD_FAILURE() << "the page's window takes the focus";
        // visualRect is in the viewport's coordinates, so the category has to be scrolled into
        // view before its centre can be clicked.
        tree->scrollTo(category);
        QApplication::processEvents();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualRect(category).center());
        QTest::keyClick(tree, Qt::Key_Right);
        EXPECT_TRUE(spin([&] { return category.isValid() && tree->isExpanded(category); })) << "its category opens";
        // Looked up anew, because opening the category may have changed the rows.
        found = findRow(tree, label);
    }
    return found;
}

// Clicks the value cell of the row and returns the editor that opens there, or null. kind tells
// the wanted editor from other children of the viewport.
QWidget* SetUpJourney::editorOf(ParamTreeView* tree, const QString& label, const std::function<bool(QWidget*)>& kind)
{
    // Where the cell settles once the tree has laid out its rows and scrolled to it.
    QRect cell;
    spin([&] {
        QPersistentModelIndex value = findRow(tree, label);
        if (!value.isValid())
            return false;
        // The label is in column 0 and its value in column 1 of the same row.
        value = value.sibling(value.row(), 1);
        tree->scrollTo(value);
        // The cell counts as settled if its place is the same before and after a round of events
        // and its centre is in view. The events may also remove the row, so the index is checked
        // again after them.
        const QRect before = tree->visualRect(value);
        QApplication::processEvents();
        cell = value.isValid() ? tree->visualRect(value) : QRect();
        return value.isValid() && cell == before && tree->viewport()->rect().contains(cell.center());
    });
    // Still empty if the row was not found or has no place in the tree; there is then nothing to
    // click.
    if (cell.isEmpty())
        return nullptr;
    QWidget* editor = nullptr;
    const auto opened = [&] {
        editor = nullptr;
        // Item views keep their editors as children of the viewport. Hidden ones are passed over,
        // since a closed editor can linger until it is deleted.
        for (QWidget* child : tree->viewport()->findChildren<QWidget*>())
            if (child->isVisible() && kind(child))
                editor = child;
        return editor != nullptr;
    };
    if (!focusIn(tree)) {
        ADD_FAILURE() << "the page's window takes the focus";
        return nullptr;
    }
    // The first click may do no more than select the row, so a second follows if no editor shows
    // within 1.5 seconds. An open editor gets no further click.
    for (int click = 0; click < 2 && !editor; ++click) {
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        spin(opened, 1500);
    }
    return editor;
}

void SetUpJourney::type(ParamTreeView* tree, const QString& label, const QString& text)
{
    // Called for its effect as well: it opens the category, without which editorOf would find no
    // place for the cell.
    const QPersistentModelIndex row = rowOf(tree, label);
    ASSERT_TRUE(row.isValid());
    QWidget* editor = editorOf(tree, label, [](QWidget* w) { return qobject_cast<QAbstractSpinBox*>(w) != nullptr; });
    ASSERT_NE(editor, nullptr) << "a number editor opens on \"" << qPrintable(label) << "\"";
    // Selects the old number so that the typed text replaces it; without this "25" would be added
    // to the digits already there. Return then commits the value.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
}

void SetUpJourney::choose(ParamTreeView* tree, const QString& label, const QString& choice)
{
    // A list that the window system closed before the click (the focus taken from it, see focusIn) is opened
    // again, as the user would.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QPersistentModelIndex row = rowOf(tree, label);
        ASSERT_TRUE(row.isValid());
        auto* combo = qobject_cast<QComboBox*>(
            editorOf(tree, label, [](QWidget* w) { return qobject_cast<QComboBox*>(w) != nullptr; }));
        ASSERT_NE(combo, nullptr) << "a list opens on \"" << qPrintable(label) << "\"";
        // The click that opened the editor may have opened its list too.
        if (!combo->view()->isVisible())
            combo->showPopup();
        ASSERT_TRUE(spin([&] { return combo->view()->isVisible(); })) << "its list pops up";
        QStringList offered;
        int at = -1;
        // All entries are gathered, not just those up to the match, so that a failure can show the
        // whole offer.
        for (int i = 0; i < combo->count(); ++i) {
            offered << combo->itemText(i);
            if (combo->itemText(i) == choice)
                at = i;
        }
        ASSERT_GE(at, 0) << "\"" << qPrintable(label) << "\" offers \"" << qPrintable(choice) << "\" among "
                         << qPrintable(offered.join(QLatin1Char('|')));
        QAbstractItemView* list = combo->view();
        QWindow* popup = list->window()->windowHandle();
        const QModelIndex item = list->model()->index(at, combo->modelColumn(), list->rootIndex());
        list->scrollTo(item);
        // Ends on either outcome, the list having the focus or the list being closed. Only an open
        // list with the focus is clicked; otherwise the next attempt starts again from the row.
        spin([&] { return QGuiApplication::focusWindow() == popup || !list->isVisible(); }, 10000);
        if (!list->isVisible() || QGuiApplication::focusWindow() != popup)
            continue;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(item).center());
        QApplication::processEvents();
        // A click made ends the function, so the failure below is reached only after three
        // attempts without one.
        return;
    }
    ADD_FAILURE() << "the list of \"" << qPrintable(label) << "\" closed before the click, three times";
}

void SetUpJourney::undoFromTheDebugWindow()
{
    QTest::keyClick(window, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    MainWindowDbg* debug = container().debugWindow();
    ASSERT_NE(debug, nullptr) << "the debug window opens on its key";
    QAction* undo = nullptr;
    // The entry is found by its text. The ampersand belongs to the comparison, because
    // QAction::text() keeps the shortcut mark, and an action without a submenu is passed over.
    for (QAction* menu : debug->menuBar()->actions())
        if (menu->text() == QLatin1String("&Edit") && menu->menu())
            for (QAction* entry : menu->menu()->actions())
                if (entry->text() == QLatin1String("Undo on first config"))
                    undo = entry;
    ASSERT_NE(undo, nullptr) << "its Edit menu offers the undo";
    undo->trigger();
    QApplication::processEvents();
}

unsigned SetUpJourney::undoDepth()
{
    zor::param::Transaction guard;
    // openFile gives a reference where findOpenFile gives a pointer that may be null, so the
    // window has to hold an open file here.
    return zor::param::Transaction::undoStackDepth(zor::config::openFile(window->fileId()).config());
}

// Each edit has a name for the trace, a step that makes it and a check on the values read back.
// The steps hold plain pointers to the pages, so the list is good only while the tool box exists.
QList<SetUpJourney::Edit> SetUpJourney::setUpEdits()
{
    HInstrumentToolbarWidget* box = toolBox();
    ParamTreeView* probe = box->probeView()->tree();
    ParamTreeView* wedge = box->wedgeView()->tree();
    ParamTreeView* scan = box->scanView()->tree();
    // Size and pitch come before the count, so the probe has its final spacing when it grows: 64
    // elements then span 63 * 0.6 + 0.5 = 38.3 mm. Lengths and angles are compared within 1e-9,
    // which leaves room for rounding.
    return {
        {"the angular wedge",
         [=] { choose(page(box->wedgeView(), wedge), QStringLiteral("Wedge Type"), QStringLiteral("Angular")); },
         [](const SetUpValues& s) { return s.wedgeType == 1; }},
        {"25 mm", [=] { type(page(box->partView(), box->partView()), QStringLiteral("Thickness"), "25"); },
         [](const SetUpValues& s) { return std::abs(s.thicknessMm - 25.0) < 1e-9; }},
        {"the double-V weld",
         [=] {
             choose(page(box->partView(), box->partView()), QStringLiteral("Weld Type"), QStringLiteral("Double V"));
         },
         [](const SetUpValues& s) { return s.weldType > 0; }},
        {"40 degrees", [=] { type(page(box->scanView(), scan), QStringLiteral("Start Angle"), "40"); },
         [](const SetUpValues& s) { return std::abs(s.startAngle - 40.0) < 1e-9; }},
        {"the scan axis encoder",
         [=] {
             choose(page(box->encoderView(), box->encoderView()), QStringLiteral("Encoding Setup"),
                    QStringLiteral("Scan Axis Only"));
         },
         [](const SetUpValues& s) { return s.encoderSetup == 1; }},
        {"300 mm", [=] { type(page(box->encoderView(), box->encoderView()), QStringLiteral("Scan Distance"), "300"); },
         [](const SetUpValues& s) { return std::abs(s.scanLengthMm - 300.0) < 1e-9; }},
        // The 64 elements fit on the wedge at a 0.6 mm pitch; the element is narrower than the pitch.
        {"0.5 mm elements",
         [=] { type(page(box->probeView(), probe), QStringLiteral("Element Size Dimension 1"), "0.5"); },
         [](const SetUpValues& s) { return std::abs(s.elementMm - 0.5) < 1e-9; }},
        {"a 0.6 mm pitch",
         [=] { type(page(box->probeView(), probe), QStringLiteral("Element Pitch Dimension 1"), "0.6"); },
         [](const SetUpValues& s) { return std::abs(s.pitchMm - 0.6) < 1e-9; }},
        {"64 elements",
         [=] { type(page(box->probeView(), probe), QStringLiteral("Number of Elements Dimension 1"), "64"); },
         [](const SetUpValues& s) { return s.elements == 64; }},
    };
}

void SetUpJourney::makeTheSetUp()
{
    for (const Edit& edit : setUpEdits()) {
        SCOPED_TRACE(edit.what);
        edit.make();
        // A failed ASSERT leaves only the function it stands in, so type or choose would return
        // here as if all were well. This check stops the remaining edits.
        ASSERT_FALSE(HasFatalFailure());
        // The values are read afresh on each try, since an edit may reach the configuration only
        // after further events.
        ASSERT_TRUE(spin([&] { return edit.done(setUpOf(window->fileId())); }));
    }
}

} // namespace zor::shelltest
