/*
 * Drives the debug window as a user would: its tree, search line, buttons, menus, status bar,
 * stored geometry and the two browse commands. The fixture adds a small branch of named rows to
 * the parameter system, and open builds a window over it and looks up its tree and search line.
 * Modal dialogs block the command that opens them, so their answers are queued before the command
 * is called. The browse tests also swap PATH for a temporary directory, to decide whether a viewer
 * is found, and put the old value back at the end.
 */
#include "commonUI/mainwindowdbg/MainWindowDbg.h"

#include "commonUI/BoxAnswerer.h"

#include "commonUI/mainwindowdbg/DropArea.h"
#include "commonUI/mainwindowdbg/GraphViewerProcess.h"
#include "commonUI/ParamItemDelegate.h"
#include "commonUI/ParamRowsKit.h"
#include "commonUI/TraitsItemDelegate.h"
#include "param/model/Model.h"
#include "param/Transaction.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>

using zor::commonui::test::Branch;
using zor::commonui::test::processEvents;
using zor::commonui::test::Row;
using zor::param::Param;
using zor::param::Transaction;

namespace {

class MainWindowDbgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The settings outlast a test, so a geometry stored by an earlier window is removed first;
        // otherwise the window would not open at its default size.
        QSettings().remove(QStringLiteral("debugWnd/geo"));
        Transaction guard;
        group = new Param(branch.root, QStringLiteral("grp"));
        guard.validateAndCommitOrCancel();
    }
    // The first row goes into the group and the second is added without naming it, so the two
    // matches for "qzs" lie under different parents and a search has to walk the tree to reach
    // both.
    void makeRows()
    {
        first = branch.add(QStringLiteral("qzsA"), group);
        second = branch.add(QStringLiteral("qzsB"));
    }
    // May be called again in one test. The new window is built before the assignment destroys the
    // old one, and tree and search have to be looked up afresh because the old pointers die with
    // the old window.
    void open()
    {
        window = std::make_unique<MainWindowDbg>();
        tree = window->findChild<QTreeView*>(QStringLiteral("itemView"));
        ASSERT_NE(tree, nullptr);
        search = window->findChild<QLineEdit*>();
        ASSERT_NE(search, nullptr);
    }
    QString currentName() const { return tree->currentIndex().data().toString(); }

    Branch branch{QStringLiteral("dbgRows")};
    Param* group = nullptr;
    Row* first = nullptr;
    Row* second = nullptr;
    // Declared after the branch, so the window is destroyed before the rows it shows.
    std::unique_ptr<MainWindowDbg> window;
    QTreeView* tree = nullptr;
    QLineEdit* search = nullptr;
};

// Turns a layout into comparable text, in layout order. An item without a widget counts as a
// stretch, and a widget of a kind not listed here adds nothing, so a list index matches a layout
// index as long as no such widget comes before it.
QStringList layoutTexts(QLayout* layout)
{
    QStringList texts;
    for (int i = 0; i < layout->count(); ++i) {
        QWidget* w = layout->itemAt(i)->widget();
        if (!w)
            texts << QStringLiteral("<stretch>");
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            texts << button->text();
        else if (auto* label = qobject_cast<QLabel*>(w))
            texts << label->text();
        else if (qobject_cast<QLineEdit*>(w))
            texts << QStringLiteral("<search>");
    }
    return texts;
}

} // namespace

TEST_F(MainWindowDbgTest, windowShowsTheWholeTreeInNineColumnsWithItsEditors)
{
    open();
    EXPECT_EQ(window->objectName(), "mainWindowDbg");
    EXPECT_EQ(window->windowTitle(), "ParamSys Debug Window");
    EXPECT_EQ(tree->windowTitle(), "ParamSys Object Tree");
    EXPECT_EQ(tree->model()->objectName(), "debugItemViewModel");
    EXPECT_EQ(tree->dragDropMode(), QAbstractItemView::DragOnly);
    EXPECT_EQ(tree->editTriggers(), QAbstractItemView::AllEditTriggers);
    EXPECT_EQ(tree->selectionBehavior(), QAbstractItemView::SelectRows);
    // The headers are compared in column order because the delegates checked below are attached by
    // number: 1 is "Param" and 4 is "traits".
    QStringList headers;
    for (int c = 0; c < tree->model()->columnCount(); ++c)
        headers << tree->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, (QStringList{"uiNameLong", "Param", "value", "objectNameRO", "traits", "isShown", "isValid",
                                    "isUiEnabled", "helpString"}));
    EXPECT_NE(qobject_cast<zor::param::ParamItemDelegate*>(tree->itemDelegateForColumn(1)), nullptr);
    EXPECT_NE(qobject_cast<zor::param::TraitsItemDelegate*>(tree->itemDelegateForColumn(4)), nullptr);
    // The tree starts at the system root itself, so it covers the whole parameter system and not
    // just the rows of this fixture.
    EXPECT_EQ(static_cast<zor::param::Model*>(tree->model())->rootParam(), zor::param::System::instance());

    auto* log = window->findChild<QTextEdit*>();
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(log->isHidden());
    EXPECT_EQ(log->lineWrapMode(), QTextEdit::NoWrap);
    EXPECT_EQ(log->font().family(), "Courrier");
    EXPECT_EQ(log->font().pointSize(), 10);
}

TEST_F(MainWindowDbgTest, controlsAndMenusComeInTheirOrderWithTheirWords)
{
    open();
    // The row of controls is the first item of the central widget's layout.
    QLayout* controls = window->centralWidget()->layout()->itemAt(0)->layout();
    ASSERT_NE(controls, nullptr);
    EXPECT_EQ(layoutTexts(controls),
              (QStringList{"ExpandAll", "CollapseAll", "Sort", "search:", "<search>", "<stretch>", "One",
                           "Pop Stop like crazy", "Sync Session 0", "StartRandomTest", "StopRandomTest", "",
                           "Disable Validation\non Config 0", "<stretch>", "drop param\nhere to save", "Open config",
                           "Create a config", "Save config 0", "Save Point File"}));
    // Counted from 0 with the stretches included, item 14 is the drop area right after the second
    // stretch. It passes for a label or button in layoutTexts, so its class is checked separately.
    EXPECT_NE(qobject_cast<DropArea*>(controls->itemAt(14)->widget()), nullptr);
    EXPECT_EQ(controls->spacing(), 2);

    QStringList menus;
    // Each menu becomes one string, with its title, a colon and its entries joined by bars. A
    // separator is written as a dash, so its position is compared too.
    for (QAction* menu : window->menuBar()->actions()) {
        QStringList entries;
        for (QAction* a : menu->menu()->actions())
            entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
        menus << menu->text() + QStringLiteral(": ") + entries.join(QLatin1Char('|'));
    }
    EXPECT_EQ(
        menus,
        (QStringList{"&File: Create a basic config from scratch|Open config doc|Save config doc|-|Update configs...|-|"
                     "Save current item...|Close|Exit Application",
                     "&Edit: Undo on first config",
                     "&Add: Probe1d|Probe2d|ProbeMonoCircular|ProbeMonoSquare|-|ScanConventional|ScanTOFD|LScan|SScan",
                     "&Set Qty: Probe Qty = 1|Scan Qty = 1", "&TreeView: Expand All|Collapse All",
                     "&Dependency: browse dependents|browse dependencies",
                     "&Run Tests: Change Run-time log level|Run Test 1|Run Test 2|Run Test 3|Run Test 4|Run Test 5|-|"
                     "Run Test TCG Sanity|Run Test Probe/Wedge Parsing|Run Test Curved Wedge|Print 1st Wedge angles|-|"
                     "Start/Stop session Hold torture",
                     "Hardware: Pulsers"}));
    QAction* pulsers = window->menuBar()->actions().last()->menu()->actions().first();
    EXPECT_TRUE(pulsers->isCheckable());
    EXPECT_TRUE(pulsers->isChecked());
    // Separators count as actions: three entries, a separator, "Update configs...", a separator
    // and "Save current item..." put Close at index 7.
    QAction* close = window->menuBar()->actions().first()->menu()->actions().at(7);
    EXPECT_EQ(close->shortcut(), QKeySequence(Qt::Key_Escape));
}

TEST_F(MainWindowDbgTest, searchSelectsFromTheThirdCharacterAndReturnStepsRoundTheMatches)
{
    makeRows();
    open();
    window->show();
    search->setText(QStringLiteral("qz"));
    EXPECT_FALSE(tree->currentIndex().isValid()) << "two characters search nothing";

    // Written in capitals although the rows are named qzsA and qzsB, which shows that case is
    // ignored.
    search->setText(QStringLiteral("QZS"));
    EXPECT_EQ(currentName(), "Long qzsA") << "the first match, depth first, case-insensitive";
    // Both ancestors, the group and the row above it, have to be opened, otherwise the selected
    // row would stay hidden in a closed branch.
    const QModelIndex groupIndex = tree->currentIndex().parent();
    EXPECT_TRUE(tree->isExpanded(groupIndex));
    EXPECT_TRUE(tree->isExpanded(groupIndex.parent()));

    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(currentName(), "Long qzsB");
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(currentName(), "Long qzsA") << "from the last match back to the first";

    // Return moves on to qzsB; the current cell is then put in column 3 of that row, which is not
    // one of the column 0 cells that the search selects.
    QTest::keyClick(search, Qt::Key_Return);
    tree->setCurrentIndex(tree->currentIndex().sibling(tree->currentIndex().row(), 3));
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(tree->currentIndex().column(), 0);
    EXPECT_EQ(currentName(), "Long qzsA") << "a cell of another column restarts at the first match";

    // Puts the current row on one that does not match, so that a jump to any match would be
    // noticed.
    tree->setCurrentIndex(groupIndex.parent());
    // setText changes the text in one step, so no shorter prefix such as "QZS" is searched on the
    // way.
    search->setText(QStringLiteral("QZSnothing"));
    EXPECT_EQ(tree->currentIndex(), groupIndex.parent()) << "no match changes nothing";
}

TEST_F(MainWindowDbgTest, sortChangesOnlyTheIndicatorAndEmptyCommandsDoNothing)
{
    makeRows();
    open();
    // The order of the top rows is noted before the commands and the sorting, to be compared
    // afterwards.
    QStringList before;
    for (int r = 0; r < tree->model()->rowCount(); ++r)
        before << tree->model()->index(r, 0).data().toString();
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->text() == "One" || b->text() == "Pop Stop like crazy")
            b->click();
    // Menu 6 is the one for running tests. "Run Test " has nine characters, so a length of 10
    // picks "Run Test 1" to "Run Test 5" and leaves out longer entries such as "Run Test TCG
    // Sanity".
    for (QAction* a : window->menuBar()->actions().at(6)->menu()->actions())
        if (a->text().startsWith("Run Test ") && a->text().size() == 10)
            a->trigger();
    auto* sortBox = window->findChild<QCheckBox*>();
    ASSERT_EQ(sortBox->text(), "Sort");
    sortBox->setChecked(true);
    EXPECT_EQ(tree->header()->sortIndicatorSection(), 0);
    QStringList after;
    for (int r = 0; r < tree->model()->rowCount(); ++r)
        after << tree->model()->index(r, 0).data().toString();
    EXPECT_EQ(after, before);
    sortBox->setChecked(false);
    // -1 means that no column carries the sort indicator.
    EXPECT_EQ(tree->header()->sortIndicatorSection(), -1);
    // Neither the clicked buttons, the triggered entries nor the sorting left a message.
    EXPECT_EQ(window->statusBar()->currentMessage(), "");
}

TEST_F(MainWindowDbgTest, failureReasonsOfAnyTransactionReachTheStatusBar)
{
    makeRows();
    open();
    {
        Transaction guard;
        // The row is made invalid and marked as affected, so the commit is refused and there is a
        // failure reason to report. The test opens this transaction itself, which shows that the
        // window also reports failures of transactions it did not start.
        first->valid = false;
        first->markAffected();
        EXPECT_FALSE(guard.validateAndCommitOrCancel());
    }
    // The message is read after the event loop has run and the transaction has ended.
    processEvents();
    EXPECT_TRUE(window->statusBar()->currentMessage().contains("not valid"))
        << window->statusBar()->currentMessage().toStdString();
    // Made valid again before the fixture is torn down, so that this flag cannot get a later
    // commit refused.
    first->valid = true;
}

TEST_F(MainWindowDbgTest, closingStoresTheGeometryThatTheNextWindowRestores)
{
    open();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(window->geometry(), available) << "no stored geometry: the available area";
    window->show();
    // A size unlike the screen's available area, so that a restored geometry can be told from the
    // default one.
    window->setGeometry(QRect(40, 50, 900, 700));
    processEvents();
    window->close();
    EXPECT_TRUE(window->isHidden());
    EXPECT_TRUE(QSettings().contains(QStringLiteral("debugWnd/geo")));
    // Builds a second window after close has stored the geometry; the stored value, not the first
    // window, is what it has to read.
    open();
    EXPECT_EQ(window->geometry().size(), QSize(900, 700));
}

namespace {

// Answers the next integer dialog: accepts the value, or cancels when value is negative.
void answerDepth(int value, QString* title)
{
    // The zero timer fires inside the dialog's own event loop, so this has to be called before the
    // command that opens the dialog. If no integer dialog is active by then, title stays
    // untouched, which is how other tests see that no depth was asked. The string has to live
    // until the timer has fired.
    QTimer::singleShot(0, [value, title] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        *title = dialog->windowTitle() + QLatin1Char('|') + dialog->labelText() + QLatin1Char('|') +
                 QString::number(dialog->intValue()) + QLatin1Char('|') + QString::number(dialog->intMinimum()) +
                 QLatin1Char('|') + QString::number(dialog->intMaximum());
        // The text above was taken first, so it holds the value the dialog proposed and not the
        // one set here.
        if (value < 0) {
            dialog->reject();
        } else {
            dialog->setIntValue(value);
            dialog->accept();
        }
    });
}

} // namespace

TEST_F(MainWindowDbgTest, browseAsksTheDepthAndShowsTheGraphOfTheCurrentRow)
{
    makeRows();
    {
        Transaction guard;
        second->addDependency(first);
    }
    QTemporaryDir dir;
    const QByteArray oldPath = qgetenv("PATH");
    // The directory is the whole search path, so the script written below is the one viewer that
    // can be found.
    qputenv("PATH", dir.path().toLocal8Bit());
    {
        QFile viewer(dir.filePath(QStringLiteral("dotty")));
        ASSERT_TRUE(viewer.open(QIODevice::WriteOnly));
        // Copied aside and renamed, so that the test never reads a half-written graph.
        const QByteArray graph = "'" + dir.path().toLocal8Bit() + "/graph";
        // The variable holds an opening quote that each use closes itself: once after ".part" and
        // once right after "graph".
        viewer.write("#!/bin/sh\n/bin/cp \"$1\" " + graph + ".part' && /bin/mv " + graph + ".part' " + graph + "'\n");
        viewer.close();
        viewer.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    open();
    search->setText(QStringLiteral("qzsA"));
    ASSERT_EQ(currentName(), "Long qzsA");

    QString asked;
    // Cancels the dialog. Its text shows the proposed depth 1000 and the range from 1 to
    // 2147483647, the largest 32-bit int.
    answerDepth(-1, &asked);
    window->browseDependents();
    EXPECT_EQ(asked, "Browse Dependents|Depth of search|1000|1|2147483647");
    processEvents();
    EXPECT_EQ(zor::util::GraphViewerProcess::count(), 0) << "cancel shows nothing";

    // This time the depth is 1, so the expected graph below is built with the same depth.
    answerDepth(1, &asked);
    window->browseDependencies();
    EXPECT_EQ(asked, "Browse Dependents|Depth of search|1000|1|2147483647");
    const QString graphFile = dir.filePath(QStringLiteral("graph"));
    // The viewer is a separate process, so its file is polled for: up to 2000 rounds of at least 5
    // ms, some 10 seconds, with the event loop running.
    for (int i = 0; i < 2000 && !QFile::exists(graphFile); ++i) {
        processEvents();
        QTest::qWait(5);
    }
    QFile graph(graphFile);
    ASSERT_TRUE(graph.open(QIODevice::ReadOnly));
    QStringList expected;
    {
        Transaction guard;
        // The dependency added above leads from second to first, so walking what first depends on
        // does not reach second. A command that walked the wrong way would show an extra edge and
        // node.
        expected = MainWindowDbg::dependencyGraph(first, false, 1);
    }
    EXPECT_EQ(QString::fromLocal8Bit(graph.readAll()), expected.join(QLatin1Char('\n')));
    qputenv("PATH", oldPath);
}

TEST_F(MainWindowDbgTest, browseWithNoViewerInstalledSaysSoAndAsksNothing)
{
    makeRows();
    QTemporaryDir dir;
    const QByteArray oldPath = qgetenv("PATH");
    // An empty directory as the search path, so no viewer can be found.
    qputenv("PATH", dir.path().toLocal8Bit());
    open();
    search->setText(QStringLiteral("qzsA"));
    zor::commonui::test::BoxAnswerer boxes;
    QString asked;
    // Queued although no dialog is expected: if one did open, its text would land in asked and the
    // test would fail instead of blocking.
    answerDepth(1, &asked);
    window->browseDependents();
    // Gives the queued timer a chance to fire while asked still exists, since it holds a pointer
    // to that local string.
    processEvents();
    qputenv("PATH", oldPath);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen.front().icon, QMessageBox::Warning);
    EXPECT_EQ(boxes.seen.front().text, "No graph viewer found: install Graphviz (Debian package \"graphviz\").");
    EXPECT_EQ(asked, "") << "no depth is asked for a graph nobody can show";
    EXPECT_EQ(zor::util::GraphViewerProcess::count(), 0);
}

// Either browse command with no row to walk from says so and asks no depth.
TEST_F(MainWindowDbgTest, browseWithNoRowSelectedSaysSoAndAsksNothing)
{
    makeRows();
    QTemporaryDir dir;
    {
        // A viewer is present, so the warning about a missing one cannot be the box that appears.
        QFile viewer(dir.filePath(QStringLiteral("dotty")));
        ASSERT_TRUE(viewer.open(QIODevice::WriteOnly));
        viewer.write("#!/bin/sh\n");
        viewer.close();
        viewer.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", dir.path().toLocal8Bit());
    open();
    // Clears the current row explicitly, so the test does not depend on what a new window selects.
    tree->setCurrentIndex(QModelIndex());
    ASSERT_FALSE(tree->currentIndex().isValid());
    // Pairs each command with its message; the two texts differ in a single word, so exchanging
    // them would be noticed.
    const struct
    {
        void (MainWindowDbg::*command)();
        const char* text;
    } cases[] = {
        {&MainWindowDbg::browseDependents,
         "No parameter is selected: select a row of the tree, then browse its dependents again."},
        {&MainWindowDbg::browseDependencies,
         "No parameter is selected: select a row of the tree, then browse its dependencies again."},
    };
    for (const auto& c : cases) {
        // A new answerer for each case, so that its list starts empty and holds just the box of
        // this command.
        zor::commonui::test::BoxAnswerer boxes;
        QString asked;
        answerDepth(1, &asked);
        (window.get()->*c.command)();
        processEvents();
        ASSERT_EQ(boxes.seen.size(), 1u) << c.text;
        EXPECT_EQ(boxes.seen.front().icon, QMessageBox::Information);
        EXPECT_EQ(boxes.seen.front().text, c.text);
        EXPECT_EQ(asked, "") << "no depth is asked for a graph of nothing";
        EXPECT_EQ(zor::util::GraphViewerProcess::count(), 0);
    }
    qputenv("PATH", oldPath);
}
