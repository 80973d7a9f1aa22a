/*
 * Shows the whole parameter system in a tree and offers buttons and menu entries that change,
 * save, load and stress it. The constructor builds the tree, model, delegates, controls and menus;
 * after that the code runs from Qt signals. Commands that ask the user something give up their
 * Transaction before the dialog opens and look their parameter up again afterwards. Text search
 * and full expansion share walkRows, which fetches the lazy model as it goes. Many commands catch
 * zor::Exception themselves and show or log it.
 */
#include "commonUI/mainwindowdbg/MainWindowDbg.h"

#include "commonUI/HLoggerLevelDialog.h"
#include "commonUI/mainwindowdbg/DebugFileQuestions.h"
#include "commonUI/mainwindowdbg/DropArea.h"
#include "commonUI/mainwindowdbg/GraphViewerProcess.h"
#include "commonUI/mainwindowdbg/RandomTestGenerator.h"
#include "commonUI/ParamItemDelegate.h"
#include "commonUI/TraitsItemDelegate.h"
#include "config/Config.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "config/probe/Probe1d.h"
#include "config/probe/ProbeList.h"
#include "config/scan/ScanList.h"
#include "config/scan/SScan.h"
#include "config/scan/Scan.h"
#include "ptwutils/lib/CommitWhole.h"
#include "session/Session.h"
#include "param/model/Model.h"
#include "param/ParamDoc.h"
#include "param/ParamList.h"
#include "param/Param.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "ptwutils/lib/QtFileAccessor.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDebug>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QDir>
#include <QFileInfo>
#include <QMetaEnum>
#include <QPushButton>
#include <QDataStream>
#include <QDateTime>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <functional>

using zor::param::Param;
using zor::param::Transaction;

namespace {

const char* const geometryKey = "debugWnd/geo";

const QList<QByteArray>& propertyColumns()
{
    // The order counts: the constructor sets its delegates by column number, so an entry added,
    // removed or moved here has to be matched there.
    static const QList<QByteArray> names = {
        QByteArrayLiteral("uiNameLong"),  QByteArrayLiteral("value"),      QByteArrayLiteral("objectNameRO"),
        QByteArrayLiteral("traits"),      QByteArrayLiteral("isShown"),    QByteArrayLiteral("isValid"),
        QByteArrayLiteral("isUiEnabled"), QByteArrayLiteral("helpString"),
    };
    return names;
}

// A label's text inside DOT double quotes.
QString dotEscaped(QString text)
{
    // Backslashes go first, or those added before the quotes would be doubled too: a"b\c becomes
    // a\"b\\c.
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return text;
}

QString kindName(Param::TypeE kind)
{
    const int value = int(kind);
    // A value outside the name table is shown rather than used as an index: -1 gives
    // "TypeE::-1(BAD)".
    if (value >= 0 && value < Param::typeNames.size())
        return Param::typeNames.at(value);
    return QStringLiteral("%1::%2(BAD)")
        .arg(QString::fromLatin1(QMetaEnum::fromType<Param::TypeE>().name()))
        .arg(value);
}

// The commands' warning box, shown after the lock is released.
void warnException(const zor::Exception& e)
{
    // The box can wait for the user without the lock because its callers take their Transaction
    // inside the try: unwinding destroys it before the handler runs. A guard declared before the
    // try would still be held here.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Exception caught!"), QString::fromUtf8(e.what()),
                    QMessageBox::NoButton, nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box.exec();
}

QPushButton* addButton(QVBoxLayout* layout, const QString& text)
{
    auto* button = new QPushButton(text);
    layout->addWidget(button);
    return button;
}

} // namespace

MainWindowDbg::MainWindowDbg()
    : QMainWindow(nullptr)
    , m_holdTortureTimer(new QTimer(this))
{
    Transaction::connectFailReason(statusBar(), SLOT(showMessage(const QString&, int)));
    setObjectName(QStringLiteral("mainWindowDbg"));
    setPalette(style()->standardPalette());
    QFont normal = font();
    normal.setWeight(QFont::Normal);
    setFont(normal);

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    auto* row = new QHBoxLayout(central);
    auto* controls = new QVBoxLayout();
    controls->setSpacing(2);
    row->addLayout(controls);
    auto* splitter = new QSplitter(central);
    row->addWidget(splitter);

    m_hiddenLog = new QTextEdit(this);
    m_hiddenLog->hide();
    m_hiddenLog->setLineWrapMode(QTextEdit::NoWrap);
    m_hiddenLog->setFont(QFont(QStringLiteral("Courrier"), 10));

    // Held to the end of the constructor, because the model built below works on the parameter
    // system and resizeColumns reads its rows.
    Transaction guard;
    m_tree = new QTreeView(splitter);
    m_tree->setObjectName(QStringLiteral("itemView"));
    m_tree->setUniformRowHeights(true);
    m_tree->setAlternatingRowColors(true);
    m_tree->setWindowTitle(QStringLiteral("ParamSys Object Tree"));
    m_tree->setMinimumWidth(700);
    m_tree->setRootIsDecorated(true);
    m_tree->setSortingEnabled(true);
    m_tree->setDragDropMode(QAbstractItemView::DragOnly);
    // Switching sorting on sorts at once by the header's section; column -1 takes that back, so
    // the tree starts unsorted.
    m_tree->sortByColumn(-1, Qt::AscendingOrder);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tree->setEditTriggers(QAbstractItemView::AllEditTriggers);

    auto* model = new zor::param::Model(zor::param::System::instance(), m_tree, QString());
    model->setObjectName(QStringLiteral("debugItemViewModel"));
    model->setPropertyColumns(propertyColumns());
    // Goes in at position 1 and moves the later property columns up by one: traits is entry 3 of
    // propertyColumns, yet its delegate below is set for column 4.
    model->addColumn(new zor::param::Model::ParamColumn(), 1);
    model->setDisplayOption(1);
    m_tree->setModel(model);
    m_tree->setItemDelegateForColumn(1, new zor::param::ParamItemDelegate(m_tree, 28));
    m_tree->setItemDelegateForColumn(4, new zor::param::TraitsItemDelegate(m_tree));

    // Qt 5 announces every branch that expandAll or collapseAll opens or closes: those resize once at the end.
    const auto resizeUnlessHeld = [this] {
        if (!m_holdResize)
            resizeColumns();
    };
    connect(m_tree, &QTreeView::expanded, this, resizeUnlessHeld);
    connect(m_tree, &QTreeView::collapsed, this, resizeUnlessHeld);
    buildControls(controls, central);

    setWindowTitle(QStringLiteral("ParamSys Debug Window"));
    setCentralWidget(central);
    resizeColumns();
    buildMenus();

    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    // The screen-filling geometry set above is the fallback: it stays when nothing was stored or
    // when the stored bytes cannot be restored.
    const QSettings settings;
    if (settings.contains(QLatin1String(geometryKey)))
        restoreGeometry(settings.value(QLatin1String(geometryKey)).toByteArray());
    m_tree->setFocus(Qt::OtherFocusReason);
}

MainWindowDbg::~MainWindowDbg()
{
    // The generators sit in a plain array and have no owner but this window; the entries from 0 up
    // to the count are the live ones.
    for (int i = 0; i < m_randomTestCount; ++i)
        delete m_randomTests[i];
    // The timer is a child of the window as well; deleting it here takes it off the child list, so
    // it is not deleted twice.
    delete m_holdTortureTimer;
}

void MainWindowDbg::buildControls(QVBoxLayout* controls, QWidget* central)
{

    connect(addButton(controls, QStringLiteral("ExpandAll")), &QPushButton::clicked, this, &MainWindowDbg::expandTree);
    connect(addButton(controls, QStringLiteral("CollapseAll")), &QPushButton::clicked, this,
            &MainWindowDbg::collapseTree);
    auto* sortBox = new QCheckBox(QStringLiteral("Sort"));
    controls->addWidget(sortBox);
    connect(sortBox, &QCheckBox::stateChanged, this, &MainWindowDbg::sort);
    controls->addWidget(new QLabel(QStringLiteral("search:")));
    m_search = new QLineEdit();
    m_search->setSizePolicy(QSizePolicy::Minimum, m_search->sizePolicy().verticalPolicy());
    m_search->setToolTip(
        QStringLiteral("This searches the tree view using regexp syntax. For a line to appear it must "
                       "match the regexp (in any column).\n e.g. to reach gain in a scan, you need to "
                       "match at each level:\ne\"gain|onfig|000|Scans|scan0\" (order is not relevant)"));
    controls->addWidget(m_search);
    // Typing searches with the new text, and Return repeats the search with the text as it stands,
    // which steps on to the next match. The slot is overloaded, so qOverload names the one meant.
    connect(m_search, &QLineEdit::textChanged, this, qOverload<const QString&>(&MainWindowDbg::searchTree));
    connect(m_search, &QLineEdit::returnPressed, this, qOverload<>(&MainWindowDbg::searchTree));
    controls->addStretch();
    connect(addButton(controls, QStringLiteral("One")), &QPushButton::clicked, this, &MainWindowDbg::runTest1);
    addButton(controls, QStringLiteral("Pop Stop like crazy"));
    connect(addButton(controls, QStringLiteral("Sync Session 0")), &QPushButton::clicked, this,
            &MainWindowDbg::syncSessionState);
    connect(addButton(controls, QStringLiteral("StartRandomTest")), &QPushButton::clicked, this,
            &MainWindowDbg::runStartRandomTest);
    connect(addButton(controls, QStringLiteral("StopRandomTest")), &QPushButton::clicked, this,
            &MainWindowDbg::runStopRandomTest);
    m_threadCount = new QLabel();
    controls->addWidget(m_threadCount);
    connect(addButton(controls, QStringLiteral("Disable Validation\non Config 0")), &QPushButton::clicked, this,
            &MainWindowDbg::runDisableValid);
    controls->addStretch();
    controls->addWidget(new DropArea(central));
    connect(addButton(controls, QStringLiteral("Open config")), &QPushButton::clicked, this, &MainWindowDbg::runOpen);
    connect(addButton(controls, QStringLiteral("Create a config")), &QPushButton::clicked, this,
            &MainWindowDbg::runCreate);
    connect(addButton(controls, QStringLiteral("Save config 0")), &QPushButton::clicked, this, &MainWindowDbg::runSave);
    connect(addButton(controls, QStringLiteral("Save Point File")), &QPushButton::clicked, this,
            &MainWindowDbg::savePointFile);
}

void MainWindowDbg::buildMenus()
{
    QMenuBar* bar = menuBar();
    // Adds an action and connects it when a slot is given. Close and Exit Application pass none,
    // since their targets are not void members of this class, and connect the returned action
    // themselves.
    auto entry = [this](QMenu* menu, const QString& text, void (MainWindowDbg::*slot)() = nullptr) {
        QAction* action = menu->addAction(text);
        if (slot)
            connect(action, &QAction::triggered, this, slot);
        return action;
    };

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    entry(file, QStringLiteral("Create a basic config from scratch"), &MainWindowDbg::runCreate);
    entry(file, QStringLiteral("Open config doc"), &MainWindowDbg::runOpen);
    entry(file, QStringLiteral("Save config doc"), &MainWindowDbg::runSave);
    file->addSeparator();
    entry(file, QStringLiteral("Update configs..."), &MainWindowDbg::runUpdateConfigs);
    file->addSeparator();
    entry(file, QStringLiteral("Save current item..."), &MainWindowDbg::runSaveItem);
    QAction* close = entry(file, QStringLiteral("Close"));
    close->setShortcut(QKeySequence(QStringLiteral("Esc")));
    connect(close, &QAction::triggered, this, &QWidget::close);
    QAction* quit = entry(file, QStringLiteral("Exit Application"));
    quit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    connect(quit, &QAction::triggered, qApp, &QCoreApplication::quit);

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    entry(edit, QStringLiteral("Undo on first config"), &MainWindowDbg::undo);

    QMenu* add = bar->addMenu(QStringLiteral("&Add"));
    entry(add, QStringLiteral("Probe1d"), &MainWindowDbg::addProbe1d);
    entry(add, QStringLiteral("Probe2d"), &MainWindowDbg::addProbe2d);
    entry(add, QStringLiteral("ProbeMonoCircular"), &MainWindowDbg::addProbeMonoRound);
    entry(add, QStringLiteral("ProbeMonoSquare"), &MainWindowDbg::addProbeMonoSquare);
    add->addSeparator();
    entry(add, QStringLiteral("ScanConventional"), &MainWindowDbg::addScanConventional);
    entry(add, QStringLiteral("ScanTOFD"), &MainWindowDbg::addScanTOFD);
    entry(add, QStringLiteral("LScan"), &MainWindowDbg::addLScan);
    entry(add, QStringLiteral("SScan"), &MainWindowDbg::addSScan);

    QMenu* quantity = bar->addMenu(QStringLiteral("&Set Qty"));
    entry(quantity, QStringLiteral("Probe Qty = 1"), &MainWindowDbg::setProbeQtyTo1);
    entry(quantity, QStringLiteral("Scan Qty = 1"), &MainWindowDbg::setScanQtyTo1);

    QMenu* tree = bar->addMenu(QStringLiteral("&TreeView"));
    entry(tree, QStringLiteral("Expand All"), &MainWindowDbg::expandTree);
    entry(tree, QStringLiteral("Collapse All"), &MainWindowDbg::collapseTree);

    QMenu* dependency = bar->addMenu(QStringLiteral("&Dependency"));
    entry(dependency, QStringLiteral("browse dependents"), &MainWindowDbg::browseDependents);
    entry(dependency, QStringLiteral("browse dependencies"), &MainWindowDbg::browseDependencies);

    QMenu* tests = bar->addMenu(QStringLiteral("&Run Tests"));
    entry(tests, QStringLiteral("Change Run-time log level"), &MainWindowDbg::showChangeLogLevel);
    entry(tests, QStringLiteral("Run Test 1"), &MainWindowDbg::runTest1);
    entry(tests, QStringLiteral("Run Test 2"), &MainWindowDbg::runTest2);
    entry(tests, QStringLiteral("Run Test 3"), &MainWindowDbg::runTest3);
    entry(tests, QStringLiteral("Run Test 4"), &MainWindowDbg::runTest4);
    entry(tests, QStringLiteral("Run Test 5"), &MainWindowDbg::runTest5);
    tests->addSeparator();
    entry(tests, QStringLiteral("Run Test TCG Sanity"), &MainWindowDbg::runTestTcgSanity);
    entry(tests, QStringLiteral("Run Test Probe/Wedge Parsing"), &MainWindowDbg::runTestProbeWedge);
    entry(tests, QStringLiteral("Run Test Curved Wedge"), &MainWindowDbg::runTestCurvedWedge);
    entry(tests, QStringLiteral("Print 1st Wedge angles"), &MainWindowDbg::printAnglesFor1stWedge);
    tests->addSeparator();
    entry(tests, QStringLiteral("Start/Stop session Hold torture"), &MainWindowDbg::toggleHoldTorture);

    QMenu* hardware = bar->addMenu(QStringLiteral("Hardware"));
    m_pulsers = entry(hardware, QStringLiteral("Pulsers"), &MainWindowDbg::togglePulsers);
    m_pulsers->setCheckable(true);
    m_pulsers->setChecked(true);
}

// ---------------------------------------------------------------------------------------------------------------
// Tree

void MainWindowDbg::sort(int state)
{
    // The parameter model keeps the tree's order: only the header's indicator changes.
    m_tree->sortByColumn(state == Qt::Checked ? 0 : -1, Qt::AscendingOrder);
}

void MainWindowDbg::runTest1() {}
void MainWindowDbg::runTest2() {}
void MainWindowDbg::runTest3() {}
void MainWindowDbg::runTest4() {}
void MainWindowDbg::runTest5() {}
void MainWindowDbg::slotParamChanged() {}

void MainWindowDbg::slotParamAffected()
{
    Transaction guard;
    // sender() is the emitting object during a signal's call and null on a direct call, in which
    // case NULL is printed.
    const auto* param = qobject_cast<const Param*>(sender());
    qDebug() << "Affected: " << (param ? param->path() : QStringLiteral("NULL"));
}

void MainWindowDbg::resizeColumns()
{
    // Column 0 holds the indented branches, so the width it needs changes as they open and close;
    // the other columns keep theirs.
    if (m_tree->model())
        m_tree->resizeColumnToContents(0);
}

void MainWindowDbg::expandTree()
{
    // Every branch of this lazy model is fetched first, so that no rows arrive while the expansion lays them out.
    {
        // The flag falls back to its old value when the block ends, by exception too, and so
        // before the single resize below. With 500 branches opened the column is measured once,
        // not 500 times.
        const QScopedValueRollback<bool> hold(m_holdResize, true);
        walkRows([](const QModelIndex&) {});
        m_tree->expandAll();
    }
    resizeColumns();
}

void MainWindowDbg::collapseTree()
{
    {
        const QScopedValueRollback<bool> hold(m_holdResize, true);
        m_tree->collapseAll();
    }
    resizeColumns();
}

void MainWindowDbg::showChangeLogLevel()
{
    HLoggerLevelDialog::show(this);
}

void MainWindowDbg::walkRows(const std::function<void(const QModelIndex&)>& visit) const
{
    QAbstractItemModel* model = m_tree->model();
    if (!model)
        return;
    // Depth first, a parent before its children, in column 0. It is a std::function so that the
    // lambda can call itself by name.
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        if (model->canFetchMore(parent))
            model->fetchMore(parent);
        // Read after the fetch: a branch not yet fetched would report too few rows, and their
        // subtrees would be skipped. The count and the indexes are held during the walk, so a
        // visitor must not add or remove rows.
        const int rows = model->rowCount(parent);
        for (int row = 0; row < rows; ++row) {
            const QModelIndex index = model->index(row, 0, parent);
            visit(index);
            if (model->hasChildren(index))
                walk(index);
        }
    };
    walk(QModelIndex());
}

QModelIndexList MainWindowDbg::findMatches(const QString& text) const
{
    // QAbstractItemModel::match sees only fetched rows of this lazy model, so the walk fetches as it goes.
    QModelIndexList matches;
    walkRows([&](const QModelIndex& index) {
        // A plain substring of the first column's text, without regard to case: "scan" finds both
        // "Scans" and "scan0".
        if (index.data(Qt::DisplayRole).toString().contains(text, Qt::CaseInsensitive))
            matches.append(index);
    });
    return matches;
}

void MainWindowDbg::searchTree()
{
    searchTree(m_search->text());
}

void MainWindowDbg::searchTree(const QString& text)
{
    // A search walks and fetches the whole tree, so it starts at the third character: "ga" does
    // nothing, "gai" searches.
    if (text.size() <= 2)
        return;
    const QModelIndexList matches = findMatches(text);
    if (matches.isEmpty())
        return;
    // Opens the first match and its ancestors up to the top-level row, whose parent is the invalid
    // index that ends the loop.
    for (QModelIndex up = matches.first(); up.isValid(); up = up.parent())
        m_tree->expand(up);
    // A repeated search steps on and wraps: with three matches and the current row at position 2,
    // (2 + 1) % 3 gives 0, the first. The matches are indexes of column 0, so a current cell in
    // another column is not found, at is -1 and the search begins with the first match.
    const int at = matches.indexOf(m_tree->currentIndex());
    m_tree->setCurrentIndex(at < 0 ? matches.first() : matches.at((at + 1) % matches.size()));
}

void MainWindowDbg::closeEvent(QCloseEvent* event)
{
    QSettings().setValue(QLatin1String(geometryKey), saveGeometry());
    QWidget::closeEvent(event);
}

// ---------------------------------------------------------------------------------------------------------------
// Dependency graph

void MainWindowDbg::browseDependents()
{
    browse(true);
}

void MainWindowDbg::browseDependencies()
{
    browse(false);
}

void MainWindowDbg::browse(bool dependents)
{
    QStringList arguments;
    // Checked before the user is asked for anything; the file name is empty because the program
    // path alone matters here.
    if (zor::util::GraphViewerProcess::findViewer(QString(), &arguments).isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Dependency graph"), zor::util::GraphViewerProcess::noViewerText());
        return;
    }
    // A depth asked for with no row to walk from would lead to nothing at all.
    bool hasRow = false;
    {
        // A look under the lock that keeps a bool rather than the pointer: the lock is gone while
        // the boxes below are open, and the parameter could be gone as well.
        Transaction guard;
        const QModelIndex current = m_tree->currentIndex();
        hasRow = current.isValid() && current.data(Qt::UserRole).value<Param*>();
    }
    if (!hasRow) {
        QMessageBox::information(this, QStringLiteral("Dependency graph"),
                                 QStringLiteral("No parameter is selected: select a row of the tree, then browse its "
                                                "%1 again.")
                                     .arg(dependents ? QStringLiteral("dependents") : QStringLiteral("dependencies")));
        return;
    }
    bool ok = false;
    // From 1 to the largest int, with 1000 offered; a depth of 0, which would draw the start
    // parameter alone, cannot be entered.
    const int depth = QInputDialog::getInt(this, QStringLiteral("Browse Dependents"), QStringLiteral("Depth of search"),
                                           1000, 1, 2147483647, 1, &ok);
    if (!ok)
        return;
    QStringList lines;
    {
        Transaction guard;
        // The current row is read again because tree and parameters may have changed while the
        // depth was asked for; without a parameter now the command ends without a message.
        const QModelIndex current = m_tree->currentIndex();
        Param* param = current.isValid() ? current.data(Qt::UserRole).value<Param*>() : nullptr;
        if (!param)
            return;
        lines = dependencyGraph(param, dependents, depth);
    }
    // Started after the lock is released, since the lines are plain text by now.
    new zor::util::GraphViewerProcess(lines);
}

QStringList MainWindowDbg::dependencyGraph(Param* param, bool dependents, int depth)
{
    QStringList lines{QStringLiteral("digraph dependencyGraph {\n rankdir=BT;")};
    qDebug() << QStringLiteral("Gathering %1 of")
                    .arg(dependents ? QStringLiteral("dependents") : QStringLiteral("dependencies"))
             << param->path();
    QList<Param*> path;
    lines += collectGraphLines(param, path, dependents, 0, depth);
    // A parameter reached on two branches writes its node and the lines below it twice: if A leads
    // to B and C and both lead to D, D's node line comes up twice and one stays. The first copy
    // keeps its place, so the opening line stays on top, and the closing brace is added
    // afterwards.
    lines.removeDuplicates();
    lines.append(QStringLiteral("}"));
    return lines;
}

QString MainWindowDbg::graphNodeName(const Param* p)
{
    // The address is unique among living objects and needs no escaping; the prefix keeps the name
    // from starting with a digit, which DOT does not take in an unquoted name with letters:
    // address 0x1f40 gives ptr_1f40.
    return QStringLiteral("ptr_") + QString::number(quintptr(p), 16);
}

QString MainWindowDbg::graphNodeLine(const Param* p)
{
    // The path is escaped before the line breaks go in, or the backslash of each \n would be
    // doubled and shown as text. The path /a/b becomes \n/a\n/b, which puts each level on a line
    // of its own.
    QString where = dotEscaped(p->path());
    where.replace(QLatin1Char('/'), QLatin1String("\\n/"));
    const QString label =
        dotEscaped(kindName(p->type())) + QLatin1Char(' ') + dotEscaped(p->contentsPrefix()) + QLatin1Char(':') + where;
    return graphNodeName(p) + QStringLiteral(" [label=\"") + label + QStringLiteral("\"];");
}

QStringList MainWindowDbg::collectGraphLines(Param* p, QList<Param*>& path, bool dependents, int level, int depth)
{
    QStringList lines;
    // The branch ends at a parameter already on it, which breaks cycles: for A, B, A the second A
    // adds no lines, but the edge to it was written by the caller before the call.
    if (!p || path.contains(p))
        return lines;
    lines.append(graphNodeLine(p));
    path.append(p);
    // At depth 0 the parameter is drawn but its relations are not followed: a start depth of 1
    // gives the parameter and its direct neighbours.
    if (depth != 0) {
        const QSet<Param*> related = dependents ? p->dependents() : p->dependencies();
        for (Param* q : related) {
            qDebug().noquote() << QString(2 * level + 2, QLatin1Char('+')) + q->relativePath(p);
            // The edge runs from q to p for both relations; with rankdir=BT the head is drawn
            // above the tail, so the graph grows downwards from the start parameter.
            lines.append(graphNodeName(q) + QStringLiteral(" -> ") + graphNodeName(p) + QLatin1Char(';'));
            lines += collectGraphLines(q, path, dependents, level + 1, depth - 1);
        }
    }
    // Off the path again, so that another branch can pass through p. That matters with a small
    // depth: a shorter route to p still shows relations that the depth cut off on a longer one.
    path.removeLast();
    return lines;
}

// ---------------------------------------------------------------------------------------------------------------
// File commands: files are chosen and questions asked before the lock is taken, never under it.

void MainWindowDbg::appendLog(const QString& text)
{
    // insertPlainText writes at the text cursor, wherever it was left, so the cursor goes to the
    // end first. The text brings its own line breaks.
    m_hiddenLog->moveCursor(QTextCursor::End);
    m_hiddenLog->insertPlainText(text);
}

void MainWindowDbg::runCreate()
{
    try {
        {
            // One guard spans three commits, and each step builds on what was committed before it:
            // the file, then a probe, then a scan in its configuration. A step that fails returns
            // before "Created." is logged.
            Transaction guard;
            auto* files = zor::config::FileList::instance();
            auto* file = dynamic_cast<zor::config::File*>(files->addNewItem(QString()));
            // The commit is called first in the condition, so it also runs when the new item turns
            // out not to be a File.
            if (!guard.validateAndCommitOrCancel() || !file)
                return;
            file->config().probes().addNewItem(zor::config::Probe1d::staticTypeName());
            if (!guard.validateAndCommitOrCancel())
                return;
            file->config().scans().addNewItem(zor::config::SScan::staticTypeName());
            if (!guard.validateAndCommitOrCancel())
                return;
        }
        appendLog(QStringLiteral("Created.\n"));
        Transaction guard;
        if (!zor::param::System::instance()->isValid())
            appendLog(QStringLiteral("Tree has invalid values!\n"));
    } catch (const zor::Exception& e) {
        appendLog(e.message() + QStringLiteral("\nNot Created.\n"));
    } catch (...) {
        appendLog(QStringLiteral("\nNot Created.\n"));
    }
}

void MainWindowDbg::runOpen()
{
    try {
        // An empty, non-null name: a cancelled chooser gives "No Parameter file specified.".
        QString name = DebugFileQuestions::openFileName(this, QStringLiteral("Load XML file."), QString(),
                                                        QStringLiteral("*.xml"));
        if (name.isNull())
            name = QLatin1String("");
        // The document is loaded without the lock. The tag name of its root element decides which
        // entry of the file list it belongs to.
        const zor::param::ParamDoc document(name);
        const QString target = document.documentElement().tagName();
        // The guard ends with the lambda, so the question below is asked without the lock.
        auto present = [&target] {
            Transaction guard;
            return zor::config::FileList::instance()->findChild(target) != nullptr;
        };
        if (present()) {
            const auto answer = QMessageBox::question(this, QStringLiteral("Config already exists!"),
                                                      QStringLiteral("Overwrite config \"%1\"?").arg(target),
                                                      QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
            if (answer != QMessageBox::Yes)
                return;
        }
        Transaction guard;
        zor::param::Param* files = zor::config::FileList::instance();
        // Searched again rather than kept from present(), since the list may have changed while
        // the question stood. An existing entry is reused, otherwise one named after the root
        // element is added; an entry of another class gives a null file and the throw below.
        zor::param::Param* found = files->findChild(target);
        auto* file = dynamic_cast<zor::config::File*>(
            found ? found : zor::config::FileList::instance()->addNamedChild(target, QString()));
        if (!file)
            throw zor::Exception(QStringLiteral("\"%1\" is no file").arg(target), zor::Exception::Misuse);
        // The whole document or nothing, the added file included.
        document.applyWhole(&file->config());
    } catch (const zor::Exception& e) {
        warnException(e);
    }
}

void MainWindowDbg::saveDocument(const std::function<Param*()>& pick)
{
    // pick runs twice, each time under a guard: first for the name in the caption, then for the
    // document itself, so no pointer is held while the chooser is open. It has to return a
    // parameter or throw, since its result is used without a test.
    QString caption;
    {
        Transaction guard;
        caption = QStringLiteral("Save %1 to XML file.").arg(pick()->objectName());
    }
    const QString name = DebugFileQuestions::saveFileName(this, caption, QString(), QStringLiteral("*;;*.xml"),
                                                          QFileDialog::DontConfirmOverwrite);
    const auto accessor = QSharedPointer<zor::io::QtFileAccessor>::create();
    zor::param::ParamDoc document;
    {
        Transaction guard;
        // The parameters are turned into a document under the lock; the file is written
        // afterwards, with the lock released.
        document = zor::param::ParamDoc(pick(), zor::param::ParamDoc::normal, 0);
    }
    document.save(accessor, name);
}

void MainWindowDbg::runSave()
{
    try {
        saveDocument([] { return &zor::config::File::defaultFile()->config(); });
        appendLog(QStringLiteral("Saved.\n"));
    } catch (const zor::Exception& e) {
        appendLog(e.message() + QStringLiteral("\nNot Saved.\n"));
    }
}

void MainWindowDbg::runSaveItem()
{
    QModelIndex index = m_tree->currentIndex();
    if (!index.isValid())
        return;
    // The parameter is asked of column 0, whichever cell of the row is current.
    index = index.sibling(index.row(), 0);
    try {
        saveDocument([&index] {
            Param* param = index.data(Qt::UserRole).value<Param*>();
            if (!param)
                throw zor::Exception(QStringLiteral("the row holds no parameter"), zor::Exception::Misuse);
            return param;
        });
    } catch (const zor::Exception& e) {
        QMessageBox::critical(this, QStringLiteral("Error saving file"), e.message(), QMessageBox::Ok);
    }
}

void MainWindowDbg::runUpdateConfigs()
{
    const QString folder = DebugFileQuestions::existingFolder(
        this, QStringLiteral("Select directory to update all zudav files"), QString());
    if (folder.isEmpty() || !QFileInfo::exists(folder))
        return;
    HLogger::info(QStringLiteral("Updating files in ") + folder + QStringLiteral("\n=========="));
    const QFileInfoList entries =
        QDir(folder).entryInfoList({QStringLiteral("*.zudav")}, QDir::Files | QDir::Writable, QDir::Unsorted);
    int updated = 0;
    int invalid = 0;
    int failed = 0;
    // With no matching file i starts at -1, the loop is skipped and the final box reports three
    // zeros.
    for (int i = entries.size() - 1; i >= 0; --i) {
        const QFileInfo& entry = entries.at(i);
        QString reason;
        zor::config::File* temp = nullptr;
        try {
            Transaction guard;
            temp = new zor::config::File(nullptr, QStringLiteral("Temp"), QString());
            temp->load(entry.absoluteFilePath(), false);
            // An invalid configuration is counted and still saved, so a file can be in two of the
            // numbers. Of five files, one invalid and one that cannot be loaded, the box says 4
            // updated, 1 invalid and 1 failed.
            if (!temp->isValid(reason))
                ++invalid;
            temp->save();
            HLogger::info(entry.fileName() + QStringLiteral(": SUCCESS") +
                          (reason.isEmpty() ? QString() : QStringLiteral(" but config is INVALID: ") + reason));
            ++updated;
        } catch (const zor::Exception& e) {
            HLogger::info(entry.fileName() + QStringLiteral(": FAILED: ") + e.message());
            ++failed;
        }
        // Deleted whether the file went well or not, so that it holds no storage open.
        Transaction guard;
        // The guard of the try block is gone by now, so the deletion has its own. If the
        // constructor threw, temp is still null and delete does nothing.
        delete temp;
    }
    QMessageBox::information(this, QString(),
                             QStringLiteral("%1 files updated successfully, %2 are still invalid, and %3 could not be "
                                            "converted at all. See console for detailed output (dbg level=info)")
                                 .arg(updated)
                                 .arg(invalid)
                                 .arg(failed),
                             QMessageBox::Ok);
}

void MainWindowDbg::undo()
{
    try {
        Transaction guard;
        // Without an open file there is nothing to undo, and defaultFile is not asked for one.
        if (zor::config::FileList::instance()->children().isEmpty())
            return;
        Transaction::undoLastOnBranch(zor::config::File::defaultFile()->config());
    } catch (const zor::Exception& e) {
        HLogger::error(QStringLiteral("Exception received in MainWindowDbg::undo ") + e.message());
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Quick set-up

void MainWindowDbg::syncSessionState()
{
    try {
        // The slot is called by its name as text: the compiler does not notice a rename, and
        // invokeMethod then answers false, which is logged.
        Transaction guard;
        // Runs from the event loop once the command has ended.
        if (!QMetaObject::invokeMethod(&zor::config::File::defaultFile()->session(), "syncState", Qt::QueuedConnection))
            HLogger::error(QStringLiteral("Exception received in MainWindowDbg::syncSessionState the session has no "
                                          "syncState"));
    } catch (const zor::Exception& e) {
        warnException(e);
    }
}

void MainWindowDbg::runDisableValid()
{
    Transaction guard;
    zor::config::FileList::instance()->setCheckState(2);
}

void MainWindowDbg::addItem(bool probes, const QString& className)
{
    try {
        Transaction guard;
        zor::config::Config& config = zor::config::File::defaultFile()->config();
        // Both sides are cast to the common base so that the conditional has one type.
        zor::param::ParamList& list = probes ? static_cast<zor::param::ParamList&>(config.probes())
                                             : static_cast<zor::param::ParamList&>(config.scans());
        list.addNewItem(className);
    } catch (const zor::Exception& e) {
        warnException(e);
    }
}

// The factory knows the classes by their qualified names.
void MainWindowDbg::addProbe1d()
{
    addItem(true, QStringLiteral("config::Probe1d"));
}

void MainWindowDbg::addProbe2d()
{
    addItem(true, QStringLiteral("config::Probe2d"));
}

void MainWindowDbg::addProbeMonoRound()
{
    addItem(true, QStringLiteral("config::ProbeMonoCircular"));
}

void MainWindowDbg::addProbeMonoSquare()
{
    addItem(true, QStringLiteral("config::ProbeMonoSquare"));
}

void MainWindowDbg::addScanConventional()
{
    addItem(false, QStringLiteral("config::Conventional"));
}

void MainWindowDbg::addScanTOFD()
{
    addItem(false, QStringLiteral("config::TOFD"));
}

void MainWindowDbg::addLScan()
{
    addItem(false, QStringLiteral("config::LScan"));
}

void MainWindowDbg::addSScan()
{
    addItem(false, QStringLiteral("config::SScan"));
}

void MainWindowDbg::setQtyTo1(bool probes)
{
    try {
        Transaction guard;
        zor::config::Config& config = zor::config::File::defaultFile()->config();
        zor::param::ParamList& list = probes ? static_cast<zor::param::ParamList&>(config.probes())
                                             : static_cast<zor::param::ParamList&>(config.scans());
        list.setQty(1, QString());
    } catch (const zor::Exception&) {
        // No open file: nothing to set.
    }
}

void MainWindowDbg::setProbeQtyTo1()
{
    setQtyTo1(true);
}

void MainWindowDbg::setScanQtyTo1()
{
    setQtyTo1(false);
}

// ---------------------------------------------------------------------------------------------------------------
// Self-tests

namespace {
QRandomGenerator& guiRandom()
{
    // Seeded on first use with the millisecond part of the clock, 0 to 999, so there are at most
    // 1000 different sequences; seedRandom replaces the seed when a run has to be repeated.
    static QRandomGenerator generator(quint32(QDateTime::currentDateTime().time().msec()));
    return generator;
}

zor::session::Session& defaultSession()
{
    // Throws instead of returning null, so callers can use the reference at once. Both callers
    // hold a Transaction while they ask.
    auto* session = dynamic_cast<zor::session::Session*>(&zor::config::File::defaultFile()->session());
    if (!session)
        throw zor::Exception(QStringLiteral("the first file has no session"), zor::Exception::Misuse);
    return *session;
}
} // namespace

int MainWindowDbg::randomNumber()
{
    return int(guiRandom().bounded(32768));
}

void MainWindowDbg::seedRandom(quint32 seed)
{
    guiRandom().seed(seed);
}

void MainWindowDbg::toggleHoldTorture()
{
    // A single-shot timer is active while a tick is pending, so this also tells whether the
    // torture runs.
    if (m_holdTortureTimer->isActive()) {
        m_holdTortureTimer->stop();
        disconnect(m_holdTortureTimer, &QTimer::timeout, this, &MainWindowDbg::holdTorture);
        return;
    }
    // Each tick plans the next one at its end, so ticks do not pile up when the session is slow.
    m_holdTortureTimer->setSingleShot(true);
    // After an exception the timer has stopped but the connection is still there; UniqueConnection
    // keeps a new start from adding a second one, which would run holdTorture twice per tick.
    connect(m_holdTortureTimer, &QTimer::timeout, this, &MainWindowDbg::holdTorture, Qt::UniqueConnection);
    m_holdTortureTimer->start(15);
}

void MainWindowDbg::holdTorture()
{
    try {
        zor::session::Session* session = nullptr;
        bool stopped = false;
        {
            Transaction guard;
            zor::config::Config& config = zor::config::File::defaultFile()->config();
            session = &defaultSession();
            // State 0 counts as stopped: this tick sets it to PLAY and leaves the session alone,
            // and a later tick works on the session.
            stopped = int(config.userState().get().value()) == 0;
            if (stopped)
                config.userState().setValue(zor::config::UserStateValue(zor::enums::UserState::PLAY));
        }
        // The session's operations wait for the device: never under the lock.
        if (!stopped) {
            // 3276.7 is a tenth of 32767: the numbers 0 to 3276, about one in ten, take the first
            // branch.
            if (randomNumber() < 3276.7)
                session->setSuspended(false);
            else
                session->requestSyncState(false);
        }
        // A pause of 0 to 150 ms: 16384 gives 16384 / 32767.0 * 150, cut to 75. As the last step
        // of the tick it is skipped by an exception above.
        m_holdTortureTimer->start(int(randomNumber() / 32767.0 * 150));
    } catch (const zor::Exception& e) {
        // A tick that ends early ends the torture.
        HLogger::error(QStringLiteral("Exception received in MainWindowDbg::holdTorture ") + e.message());
    }
}

void MainWindowDbg::togglePulsers()
{
    try {
        Transaction guard;
        defaultSession().setPulsersEnabled(false);
    } catch (const zor::Exception& e) {
        HLogger::error(QStringLiteral("Exception received in MainWindowDbg::togglePulsers ") + e.message());
    }
    // setChecked does not emit triggered, so this does not call the slot again.
    m_pulsers->setChecked(false);
}

QByteArray MainWindowDbg::pointFileBytes(const QVector<QPointF>& points)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    for (int i = 0; i < points.size(); ++i) {
        // The first point goes out as two 32-bit integers with the fraction cut off, (2.9, 7.0) as
        // 2 and 7, and the later ones as QPointF, two doubles each. Three points make 8 + 2 * 16 =
        // 40 bytes; no points make an empty array.
        if (i == 0)
            stream << qint32(points.at(0).x()) << qint32(points.at(0).y());
        else
            stream << points.at(i);
    }
    return bytes;
}

void MainWindowDbg::savePointFile()
{
    try {
        QVector<QPointF> points;
        {
            Transaction guard;
            const auto& scans = zor::config::File::defaultFile()->config().scans().children();
            if (scans.isEmpty())
                return;
            // The cast is unchecked and relies on the scan list holding Scan objects. The points
            // are copied into the local vector, so the file is written without the lock.
            points = static_cast<zor::config::Scan*>(scans.first())->samplePoints.get();
        }
        // Replaced only when written whole.
        QSaveFile file(QStringLiteral("testPointFile"));
        const QByteArray bytes = pointFileBytes(points);
        // The name has no folder, so the file lands in the process's working directory. The commit
        // is reached after the full byte count; short of that, the QSaveFile is destroyed
        // uncommitted and an older file stays.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !zor::io::commitWhole(file))
            HLogger::error(QStringLiteral("MainWindowDbg::savePointFile could not write testPointFile: ") +
                           file.errorString());
    } catch (const zor::Exception& e) {
        HLogger::error(QStringLiteral("Exception received in MainWindowDbg::savePointFile ") + e.message());
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Random tests

void MainWindowDbg::runStartRandomTest()
{
    // Entries below the count are in use and the count is the next free place; at maxRandomTests a
    // click does nothing.
    if (m_randomTestCount >= maxRandomTests)
        return;
    m_randomTests[m_randomTestCount] = new zor::systemtest::RandomTestGenerator(unsigned(m_randomTestCount));
    ++m_randomTestCount;
    m_threadCount->setText(QStringLiteral("NbThread : %1").arg(m_randomTestCount));
}

void MainWindowDbg::runStopRandomTest()
{
    if (m_randomTestCount <= 0)
        return;
    // Lowered first, so that it is the index of the generator started last: with three running,
    // entry 2 is deleted and the label shows 2.
    --m_randomTestCount;
    delete m_randomTests[m_randomTestCount];
    m_randomTests[m_randomTestCount] = nullptr;
    m_threadCount->setText(QStringLiteral("NbThread : %1").arg(m_randomTestCount));
}

QList<zor::systemtest::RandomTestGenerator*> MainWindowDbg::randomTests() const
{
    // The window goes on owning the generators; a pointer from this list is dead once
    // runStopRandomTest deletes its object.
    QList<zor::systemtest::RandomTestGenerator*> list;
    for (int i = 0; i < m_randomTestCount; ++i)
        list << m_randomTests[i];
    return list;
}
