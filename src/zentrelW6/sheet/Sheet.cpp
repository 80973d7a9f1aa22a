/*
 * Holds one sheet of views: a tree of cells that can be split, closed, filled from a layout,
 * searched, pictured, or replaced for a while by a single maximised cell. The root cell's signals
 * drive it, and the window's named actions reach it while activate has them connected. Focus
 * changes move the current flag between session cursors and are then announced with file and
 * cursor ids. Layouts come from a document already read, from a file, or from what an open
 * recording stores, and are held to the cell limit before the tree is touched. Access to files and
 * sessions happens inside short Transaction scopes, which end before views are built or cursor
 * changes are announced.
 */
#include "zentrelW6/sheet/Sheet.h"

#include "commonUI/MessageBox.h"
#include "config/Config.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "layout/core/LayoutContainer.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/Cursor.h"
#include "session/Session.h"
#include "zentrelW6/ZentrelMainWindow.h"
#include "zentrelW6/actions/Actions.h"
#include "zentrelW6/sheet/SheetCSVExport.h"
#include "zentrelW6/sheet/SheetReport.h"

#include <QApplication>
#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include <exception>
#include <functional>

namespace {

using zor::param::Transaction;

const QString splitHorName = QStringLiteral("layout_splitHor");
const QString splitVertName = QStringLiteral("layout_splitVert");
const QString deleteAreaName = QStringLiteral("layout_deleteArea");

// A view may sit inside a container; its ids and class are then those of the container's child.
// Null stays null, and callers also check the result for null.
LayoutItem* unwrapped(LayoutItem* content)
{
    if (content && content->isContainer())
        return static_cast<LayoutContainer*>(content)->child();
    return content;
}

// The open file of that id; throws ChildNotFoundException. The caller holds the transaction.
zor::config::File* openFileOf(const QString& fileId)
{
    zor::config::FileList* files = zor::config::FileList::instance();
    if (!files)
        throw zor::param::ChildNotFoundException(QStringLiteral("files"));
    return (*files)[fileId];
}

// The reference belongs to the file, so callers use it inside the same transaction in which they
// looked the file up.
zor::session::Session& sessionOf(zor::config::File* file)
{
    return static_cast<zor::session::Session&>(file->session());
}

// Writes the cursor's current flag unless it is locked or holds the value already; the write stamps the leaf and
// marks it and its dependents affected.
void setCurrentFlag(zor::session::Cursor* cursor, bool value)
{
    if (!cursor || cursor->isCurrent.isLocked() || cursor->isCurrent.get().value() == value)
        return;
    cursor->isCurrent.setValue(zor::BaseType<bool>(value));
}

// The number of cells a splitter node builds: a node of two children splits, any other is one cell.
int cellsOf(const HLayoutDoc::SplitterNode& node)
{
    if (node.children.size() != 2)
        return 1;
    // A root split in two, with one side split again, gives 1 + (1 + 1) = 3 cells.
    return cellsOf(node.children.at(0).node) + cellsOf(node.children.at(1).node);
}

int cellsOf(const HLayoutDoc::Sheet& record)
{
    // The larger of the two counts, so a record with 2 cells in its splitter tree but 5 views
    // counts as 5 against the limit.
    return qMax(cellsOf(record.root), int(record.views.size()));
}

// Looks in the document's first window and gives null for an index out of range. The pointer leads
// into the document, so it has to be fetched again once the document changes.
const HLayoutDoc::Sheet* sheetRecord(const HLayoutDoc& doc, int n)
{
    if (doc.windows.isEmpty() || n < 0 || n >= doc.windows.at(0).size())
        return nullptr;
    return &doc.windows.at(0).at(n);
}

QString noSheetText(int n)
{
    return QStringLiteral("Sheet::slotLoadLayout: ") + QStringLiteral("The layout has no sheet %1.").arg(n);
}

// Switches a widget's screen updates off for a scope.
class UpdatesOff
{
public:
    // Leaving the scope by any return turns updates on again. The destructor does not restore an
    // earlier state, so two of these must not nest on the same widget.
    explicit UpdatesOff(QWidget* widget)
        : m_widget(widget)
    {
        m_widget->setUpdatesEnabled(false);
    }
    ~UpdatesOff() { m_widget->setUpdatesEnabled(true); }
    UpdatesOff(const UpdatesOff&) = delete;
    UpdatesOff& operator=(const UpdatesOff&) = delete;

private:
    QWidget* m_widget;
};

} // namespace

Sheet::Sheet(QWidget* parent, const QString& name)
    : QWidget(parent)
    , m_tree(this)
{
    // The queued signalLoadLayout connection below copies a StLayoutContext through the event
    // loop, which works only for a registered type.
    StLayoutContext::registerMetaType();
    setObjectName(name);
    m_tree.setObjectName(QStringLiteral("tree_") + name);
    setFocusPolicy(Qt::NoFocus);
    setAcceptDrops(true);
    m_layout = new QBoxLayout(QBoxLayout::TopToBottom);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(&m_tree.root(), 0);
    setLayout(m_layout);

    ChildSheet* root = &m_tree.root();
    connect(root, &ChildSheet::signalContentGotFocus, this, &Sheet::slotContentGotFocus);
    connect(root, &ChildSheet::signalContentFocusOut, this, &Sheet::slotContentFocusOut);
    // Queued, so the cell that asks has returned from its own event handling before the tree is
    // rebuilt around it. The price is that the cell can be gone on delivery, which slotLoadLayout
    // checks first.
    connect(root, &ChildSheet::signalLoadLayout, this,
            qOverload<ChildSheet*, QString, StLayoutContext, int>(&Sheet::slotLoadLayout), Qt::QueuedConnection);
    connect(root, &ChildSheet::signalCursorGotFocus, this, &Sheet::slotCursorGotFocus);
    connect(root, &ChildSheet::signalCursorListChanged, this, &Sheet::slotUpdateAnnotation);
    connect(root, &ChildSheet::signalMinMaxEvent, this, &Sheet::executeMinMax);
    connect(root, &ChildSheet::signalUnmaximize, this, &Sheet::slotUnmaximize);
    m_currentCursorId = QLatin1String("");
}

Sheet::~Sheet()
{
    // Sent while the sheet's own connections still stand, so that receivers drop the annotations
    // of a sheet about to vanish.
    Q_EMIT signalAnnotationListChanged(QStringList());
    // The tree goes after this body: nothing of it may reach the sheet's slots any more.
    ChildSheet* root = &m_tree.root();
    disconnect(root, nullptr, this, nullptr);
    // Cells and contents below the root may hold connections of their own to this sheet, and
    // disconnecting the root alone would leave those in place.
    for (QObject* child : root->findChildren<QObject*>())
        disconnect(child, nullptr, this, nullptr);
    if (m_maximized && m_maximizedCell) {
        // The content shown alone goes back to its cell, which deletes it with the tree.
        setCellMaximized(m_maximizedCell, false);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Actions

void Sheet::connectActions(bool on)
{
    // The actions belong to the window and are shared by its sheets, so a sheet is connected while
    // it is active and disconnected when another takes over. Without that, one click would act on
    // several sheets.
    zor::gui::Actions* actions = zor::gui::Actions::fromWidget(this);
    if (!actions)
        return;
    struct Row
    {
        const char* name;
        void (Sheet::*slot)();
    };
    const Row rows[] = {{"layout_splitHor", &Sheet::slotVerticalSplitter},
                        {"layout_splitVert", &Sheet::slotHorizontalSplitter},
                        {"layout_deleteArea", qOverload<>(&Sheet::slotDeleteSplitter)},
                        {"report_createreport", &Sheet::slotCreateReport},
                        {"export_generate", &Sheet::slotCreateCSV}};
    // Unique, because activate(true) also runs after each successful slotLoadLayout and a second
    // connection would split or delete twice per click. Queued, so a slot that closes cells runs
    // after the action's trigger has returned.
    const auto type = Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection);
    for (const Row& row : rows) {
        QAction* action = actions->action(QString::fromLatin1(row.name));
        if (!action)
            continue;
        if (on)
            connect(action, &QAction::triggered, this, row.slot, type);
        else
            disconnect(action, &QAction::triggered, this, row.slot);
    }
}

// Connects or disconnects the window's actions, then passes the focus state to the current cell's
// content. The ids are announced in both directions, on and off, and come from the view inside a
// container, while setFocused goes to the container itself. A sheet whose current cell is empty
// announces nothing.
void Sheet::activate(bool on)
{
    connectActions(on);
    ChildSheet* cell = m_tree.currentSheet();
    if (!cell || !cell->content())
        return;
    cell->content()->setFocused(on);
    LayoutItem* item = unwrapped(cell->content());
    if (!item)
        return;
    Q_EMIT signalCursorChanged(item->fileId(), item->cursorId());
    Q_EMIT signalViewChanged(item->fileId(), item->viewId());
}

void Sheet::updateSplitActions()
{
    // Splitting is off once the limit is reached, and deleting is off for the last cell, since a
    // sheet keeps at least one.
    const int n = cellCount();
    zor::gui::Actions::setActionEnabled(splitHorName, this, n < maxCells);
    zor::gui::Actions::setActionEnabled(splitVertName, this, n < maxCells);
    zor::gui::Actions::setActionEnabled(deleteAreaName, this, n > 1);
}

void Sheet::slotCreateReport()
{
    SheetReport::run(this, ZentrelMainWindow::fileIdOf(this));
}

void Sheet::slotCreateCSV()
{
    SheetCSVExport::run(this, ZentrelMainWindow::fileIdOf(this));
}

// ---------------------------------------------------------------------------------------------------------------
// Cells

int Sheet::cellCount()
{
    // Counts the leaves, the cells that can show a view; a node that is split is not counted. Two
    // cells side by side are three nodes but count as 2.
    int n = 0;
    for (LayoutTree<UTChildSheet>::LeafIterator it(&m_tree.root()); !it.atEnd(); it.advance())
        ++n;
    return n;
}

// Compares addresses and does not dereference the argument, so it can be asked about a cell that
// was deleted while a request waited in the queue.
bool Sheet::containsCell(ChildSheet* cell)
{
    for (LayoutTree<UTChildSheet>::NodeIterator it(&m_tree.root()); !it.atEnd(); it.advance()) {
        if (it.sheet() == cell)
            return true;
    }
    return false;
}

// A cell without content, a container without a child and the default item all count as empty; one
// real view anywhere makes the sheet non-empty.
bool Sheet::isEmpty()
{
    for (LayoutTree<UTChildSheet>::LeafIterator it(&m_tree.root()); !it.atEnd(); it.advance()) {
        LayoutItem* content = it.sheet()->content();
        if (!content)
            continue;
        LayoutItem* item = unwrapped(content);
        if (item && item->className() != QLatin1String("LayoutItemDefault"))
            return false;
    }
    return true;
}

LayoutItem* Sheet::currentItem()
{
    ChildSheet* cell = m_tree.currentSheet();
    return cell ? unwrapped(cell->content()) : nullptr;
}

void Sheet::split(Qt::Orientation orientation)
{
    // Checked again although the actions are disabled at the limit: their triggers arrive queued,
    // so a cell may have been added since the click.
    if (cellCount() < maxCells) {
        if (ChildSheet* cell = m_tree.currentSheet())
            cell->split(orientation);
    }
    updateSplitActions();
}

void Sheet::slotHorizontalSplitter()
{
    split(Qt::Horizontal);
}

void Sheet::slotVerticalSplitter()
{
    split(Qt::Vertical);
}

void Sheet::slotDeleteSplitter(bool force)
{
    if (ChildSheet* cell = m_tree.currentSheet()) {
        LayoutItem* content = cell->content();
        // With force the content is not asked, which clearContents relies on to get through
        // without questions. An empty cell has nothing to confirm and closes at once.
        if (force || !content || content->confirmClose())
            cell->closeContent();
    }
    updateSplitActions();
}

void Sheet::slotDeleteSplitter()
{
    slotDeleteSplitter(false);
}

void Sheet::clearContents()
{
    // A cell showing a view takes two closes (view, then cell): the bound only guards against a cell that stays.
    for (int guard = 2 * cellCount() + 2; cellCount() > 1 && guard > 0; --guard)
        slotDeleteSplitter(true);
    // The loop stops as soon as one cell is left, and that cell may still show its view. With two
    // filled cells it closes a view and then its cell, leaving this call to empty the other.
    slotDeleteSplitter(true);
    Q_EMIT signalAnnotationListChanged(QStringList());
}

bool Sheet::focusView(const QString& viewId)
{
    // Takes the first cell whose content has the id; false tells the caller that this sheet does
    // not show the view.
    for (LayoutTree<UTChildSheet>::LeafIterator it(&m_tree.root()); !it.atEnd(); it.advance()) {
        LayoutItem* content = it.sheet()->content();
        if (content && content->viewId() == viewId) {
            content->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------------------------
// Focus

void Sheet::slotContentGotFocus(LayoutItem* item, unsigned int /*number*/)
{
    updateSplitActions();
    if (LayoutItem* current = currentItem())
        Q_EMIT signalViewChanged(current->fileId(), current->viewId());
    // Remembered for dragEnterEvent, which needs a focused cell before it restores a maximised
    // sheet.
    m_focusedChildSheet = m_tree.sheetOfContent(item);
}

// Makes the cursor the current one of its session and takes the flag from the cursor that had it
// before, possibly in another file. Both writes share one transaction, so no other holder of it
// sees two current cursors in between.
void Sheet::slotCursorGotFocus(QString cursorId)
{
    QString fileId = QLatin1String("");
    bool found = false;
    try {
        Transaction guard;
        if (LayoutItem* item = currentItem())
            fileId = item->fileId();
        zor::session::Session& session = sessionOf(openFileOf(fileId));
        const bool isAnnotation = session.annotations.hasChild(cursorId);
        // The two delete actions exclude each other: the focused id is looked up among the
        // session's annotations, and whatever is not found there counts as a cursor.
        zor::gui::Actions::setActionEnabled(QStringLiteral("annotation_delete"), this, isAnnotation);
        zor::gui::Actions::setActionEnabled(QStringLiteral("cursor_delete"), this, !isAnnotation);
        setCurrentFlag(session.cursorByName(cursorId), true);
        // Cursor ids can repeat between files, so a change of either part counts. Moving from
        // cursor "a" of one file to cursor "a" of another still clears the first one's flag.
        if ((!m_currentCursorId.isEmpty() && m_currentCursorId != cursorId) ||
            (!m_currentCursorFileId.isEmpty() && m_currentCursorFileId != fileId)) {
            zor::session::Session& previous = sessionOf(openFileOf(m_currentCursorFileId));
            setCurrentFlag(previous.cursorByName(m_currentCursorId), false);
        }
        found = true;
    } catch (const zor::param::ChildNotFoundException&) {
        // A missing file or cursor: nothing to announce.
    } catch (const zor::Exception& e) {
        HLogger::error(QStringLiteral("Exception received in Sheet::slotCursorGotFocus : ") + e.message());
    }
    // After the scope, so that the receivers see the flags committed.
    if (found)
        Q_EMIT signalCursorChanged(fileId, cursorId);
    // Recorded even when the lookup failed, so the next focus change and slotContentFocusOut work
    // from the last cursor that was asked for.
    m_currentCursorFileId = fileId;
    m_currentCursorId = cursorId;
}

void Sheet::slotContentFocusOut(LayoutItem* /*item*/, unsigned int /*number*/)
{
    // Clears the flag but keeps the remembered ids. When another cursor gets the focus, clearing
    // this one again is then a skipped write, because setCurrentFlag leaves equal values alone.
    if (m_currentCursorId.isEmpty() || m_currentCursorFileId.isEmpty())
        return;
    try {
        Transaction guard;
        setCurrentFlag(sessionOf(openFileOf(m_currentCursorFileId)).cursorByName(m_currentCursorId), false);
    } catch (const zor::param::ChildNotFoundException&) {
    } catch (const zor::Exception& e) {
        HLogger::error(QStringLiteral("Exception received in Sheet::slotContentFocusOut : ") + e.message());
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Annotations

QStringList Sheet::annotationList(bool paths)
{
    // Gathers the ids of the views this sheet shows, then picks the annotations of the window's
    // file whose owner view is among them. The result holds parameter paths or plain names,
    // depending on the argument.
    QStringList result;
    const QString fileId = ZentrelMainWindow::fileIdOf(this);
    if (fileId.isEmpty())
        return result;
    try {
        Transaction guard;
        zor::session::Session& session = sessionOf(openFileOf(fileId));
        QStringList viewIds;
        for (LayoutTree<UTChildSheet>::LeafIterator it(&m_tree.root()); !it.atEnd(); it.advance()) {
            if (LayoutItem* content = it.sheet()->content())
                viewIds << content->viewId();
        }
        for (zor::param::Param* child : session.annotations.children()) {
            auto* annotation = dynamic_cast<zor::session::Cursor*>(child);
            if (!annotation)
                continue;
            // Caught per annotation, so one broken owner reference costs that entry and not the
            // whole list.
            try {
                const zor::param::Param* owner = annotation->ownerView.item();
                if (owner && viewIds.contains(owner->objectName()))
                    result << (paths ? annotation->path() : annotation->objectName());
            } catch (const zor::Exception&) {
                // An annotation whose view cannot be resolved is not shown by any sheet.
            }
        }
    } catch (const zor::Exception&) {
        // A failure outside the single annotations gives an empty list, not a partial one.
        return QStringList();
    }
    return result;
}

// Appends an entry for each view of the given file, or of every file when the id is empty, with
// the names of the session cursors that view owns. Existing entries stay, so a caller can collect
// several sheets into one list.
void Sheet::collectReportItems(QList<ReportViewEntry>& items, const QString& fileId)
{
    for (LayoutTree<UTChildSheet>::LeafIterator it(&m_tree.root()); !it.atEnd(); it.advance()) {
        LayoutItem* item = it.sheet()->content();
        if (item && item->isContainer())
            item = static_cast<LayoutContainer*>(item)->child();
        // An empty cell belongs to no file and is listed too.
        if (!item || (!fileId.isEmpty() && !item->fileId().isEmpty() && item->fileId() != fileId))
            continue;
        ReportViewEntry entry;
        entry.viewType = item->subType();
        entry.viewName = item->viewId();
        entry.viewNumber = item->number();
        // One transaction per cell, so the lock is not held across the whole walk.
        try {
            Transaction guard;
            if (item->fileId().isEmpty()) {
                items.append(entry);
                continue;
            }
            for (zor::param::Param* child : sessionOf(openFileOf(item->fileId())).cursors.children()) {
                auto* cursor = dynamic_cast<zor::session::Cursor*>(child);
                if (!cursor)
                    continue;
                try {
                    const zor::param::Param* owner = cursor->ownerView.item();
                    if (owner && owner->objectName() == entry.viewName)
                        entry.cursorNames << cursor->objectName();
                } catch (const zor::Exception&) {
                    // A cursor whose view cannot be resolved belongs to no cell.
                }
            }
        } catch (const zor::param::ChildNotFoundException&) {
            // The item's file is not open: a view without cursors.
        }
        items.append(entry);
    }
}

void Sheet::appendAnnotationNames(QStringList& names)
{
    names << annotationList(false);
}

void Sheet::slotUpdateAnnotation()
{
    // Sends paths, where appendAnnotationNames collects names: object names alone do not say where
    // an annotation sits.
    Q_EMIT signalAnnotationListChanged(annotationList(true));
}

// ---------------------------------------------------------------------------------------------------------------
// Layouts

HLayoutDoc::Sheet Sheet::toLayoutSheet()
{
    return m_tree.save();
}

HLayoutDoc Sheet::toLayoutDoc()
{
    return m_tree.toLayoutDoc();
}

void Sheet::loadLayoutSheet(const HLayoutDoc& doc, int n)
{
    // Checked before the tree is touched, so an index the document lacks leaves the sheet as it
    // was.
    const HLayoutDoc::Sheet* record = sheetRecord(doc, n);
    if (!record) {
        HLogger::error(noSheetText(n));
        return;
    }
    StLayoutContext context;
    context.encoderSetup = 0;
    context.liveConfig = false;
    context.configName = ZentrelMainWindow::fileIdOf(this);
    if (cellsOf(*record) > maxCells) {
        // A stored layout is held to the same limit as a dropped one; the sheet is left empty, not half built.
        HLogger::warn(QStringLiteral("Sheet %1 of the layout holds more than 24 views; it is not loaded.").arg(n));
        clearContents();
        return;
    }
    // Errors are logged and end here, so one sheet that fails does not stop a caller that loads
    // several.
    try {
        m_tree.load(doc, *record, context);
    } catch (const zor::Exception& e) {
        HLogger::error(QStringLiteral("Sheet::loadLayoutSheet: ") + e.message());
        return;
    } catch (const std::exception& e) {
        HLogger::error(QStringLiteral("Sheet::loadLayoutSheet: ") + QString::fromLocal8Bit(e.what()));
        return;
    }
    // The views shown are now different ones, and the annotation list depends on their ids.
    slotUpdateAnnotation();
}

// Gives the text to show when the stored layout of an open file cannot be used, or an empty string
// when nothing speaks against loading it. Parser messages go to details, apart from the translated
// text.
QString Sheet::storedLayoutRefusal(const QString& fileId, QString* details)
{
    QString name;
    QByteArray bytes;
    try {
        Transaction guard;
        zor::config::File* file = openFileOf(fileId);
        name = QFileInfo(file->value().toString()).fileName();
        bytes = file->layout().get();
    } catch (const zor::Exception&) {
        // A file that cannot be reached gives no refusal here; slotLoadLayout then fails in its
        // own lookup and logs that error.
        return QString();
    }
    HLayoutDoc doc;
    // Blank bytes skip the parser and leave the document without windows, so they are reported as
    // a missing layout and not as an unreadable one.
    if (!bytes.trimmed().isEmpty()) {
        try {
            doc.loadFromByteArray(bytes);
        } catch (const zor::Exception& e) {
            if (details)
                *details = e.message();
            return tr("Unable to load layout: the acquisition layout stored in \"%1\" cannot be read.").arg(name);
        }
    }
    if (!sheetRecord(doc, 0))
        return tr("Unable to load layout: \"%1\" holds no acquisition layout. It was recorded without one: drop one "
                  "of the file's view layouts instead.")
            .arg(name);
    return QString();
}

void Sheet::slotLoadLayout(ChildSheet* cell, QString path, StLayoutContext context)
{
    slotLoadLayout(cell, path, context, 0);
}

// Loads sheet n of a layout into one cell, leaving the others in place. A path names a layout
// file, and an empty path means the layout stored in the file that context.configName identifies.
// The checks for cell, document, record, cell limit and scan ids all come before loadInto, so a
// refusal leaves the tree unchanged.
void Sheet::slotLoadLayout(ChildSheet* cell, QString path, StLayoutContext context, int n)
{
    UpdatesOff updatesOff(this);
    // The request was queued: the cell may have gone meanwhile.
    if (!containsCell(cell)) {
        HLogger::error(QStringLiteral("Sheet::slotLoadLayout: the cell to load into is gone."));
        return;
    }
    HLayoutDoc doc;
    if (!path.isEmpty()) {
        try {
            doc.load(path);
        } catch (const zor::Exception& e) {
            HLogger::fatal(QStringLiteral("The layout is malformed in Sheet::slotLoadLayout: ") + e.message());
            return;
        }
    } else {
        // The file's acquisition layout, as the instrument stored it with the recording: a file that holds none, or
        // one that cannot be read, leaves the sheet as it is and says so.
        QString details;
        const QString refusal = storedLayoutRefusal(context.configName, &details);
        if (!refusal.isEmpty()) {
            HLogger::error(QStringLiteral("Sheet::slotLoadLayout: ") + refusal + QLatin1Char(' ') + details);
            zor::gui::MessageBox::postMessage(QMessageBox::Warning, refusal, tr("Unable to load layout"), details);
            return;
        }
        try {
            QByteArray bytes;
            {
                // Held just long enough to copy the bytes; parsing needs no lock.
                Transaction guard;
                bytes = openFileOf(context.configName)->layout().get();
            }
            doc.loadFromByteArray(bytes);
        } catch (const zor::Exception& e) {
            HLogger::error(QStringLiteral("Sheet::slotLoadLayout: ") + e.message());
            return;
        }
    }
    const HLayoutDoc::Sheet* record = sheetRecord(doc, n);
    if (!record) {
        HLogger::error(noSheetText(n));
        return;
    }
    // The target cell gives way to the record's cells, hence the -1. With a limit of 24, a sheet
    // of 20 cells takes a record of 5 (20 - 1 + 5 = 24) but not one of 6.
    if (cellCount() - 1 + cellsOf(*record) > maxCells) {
        zor::gui::MessageBox::postMessage(QMessageBox::Warning,
                                          tr("Unable to load layout: Would create too many views."),
                                          tr("Unable to load layout"));
        return;
    }
    // Without a scan name in the context, the document's own scan ids have to be matched to the
    // file's configuration. If that fails nothing is loaded, since the views would refer to the
    // wrong scans.
    if (context.scanName.isEmpty()) {
        try {
            Transaction guard;
            zor::config::File* file = openFileOf(context.configName);
            if (!doc.remapScanIds(0, &file->config())) {
                HLogger::info(QStringLiteral("Could not reorder scanids to match with current config."));
                return;
            }
        } catch (const zor::param::ChildNotFoundException&) {
            return;
        } catch (const zor::Exception& e) {
            HLogger::error(QStringLiteral("Sheet::slotLoadLayout: ") + e.message());
            return;
        }
        // Remapping works on the document itself, so the pointer taken earlier is not relied on
        // any more.
        record = sheetRecord(doc, n);
    }
    // Built with the parameter lock released: the new views take it themselves.
    try {
        m_tree.loadInto(cell, doc, *record, context);
    } catch (const zor::Exception& e) {
        HLogger::error(QStringLiteral("Sheet::slotLoadLayout: ") + e.message());
        return;
    } catch (const std::exception& e) {
        HLogger::error(QStringLiteral("Sheet::slotLoadLayout: ") + QString::fromLocal8Bit(e.what()));
        return;
    }
    // The new views have changed the current cell's content, so focus and ids are announced
    // afresh.
    activate(true);
}

// ---------------------------------------------------------------------------------------------------------------
// Maximising

void Sheet::setCellMaximized(ChildSheet* cell, bool max)
{
    // Asking for the state the sheet is already in does nothing, so a second cell cannot be
    // maximised on top of the first.
    if (m_maximized == max)
        return;
    // Restoring puts back the cell that is shown alone, whichever cell asks.
    if (!max && m_maximizedCell)
        cell = m_maximizedCell;
    LayoutItem* content = cell ? cell->content() : nullptr;
    // Returns before the flag changes, so an empty cell cannot leave the sheet marked as maximised
    // with nothing to show.
    if (!content)
        return;
    m_maximized = max;
    ChildSheet* root = &m_tree.root();
    if (max) {
        // The place is read before the widget is removed, so its substitute lands in the same
        // spot; indexOf gives -1 for a widget not in the layout, which becomes 0.
        const int at = qMax(0, m_layout->indexOf(root));
        m_layout->removeWidget(root);
        root->hide();
        // Inserting makes the content a child widget of the sheet. The hidden tree keeps its
        // structure, and the cell still names this content, which the way back depends on.
        m_layout->insertWidget(at, content, 5);
        m_maximizedCell = cell;
    } else {
        const int at = qMax(0, m_layout->indexOf(content));
        m_layout->removeWidget(content);
        // Hands the content back to its cell before the tree is shown, so the cell does not appear
        // empty and owns the widget again.
        cell->addWidget(content);
        content->show();
        m_layout->insertWidget(at, root, 5);
        root->show();
        m_maximizedCell = nullptr;
    }
    content->setMaximized(m_maximized);
    content->setFocus(Qt::OtherFocusReason);
}

void Sheet::executeMinMax(ChildSheet* cell)
{
    // Toggles by the state of the sheet, not of the cell: while one cell is maximised, a request
    // from any cell restores the tree.
    setCellMaximized(cell, !m_maximized);
}

void Sheet::slotUnmaximize(ChildSheet* cell)
{
    setCellMaximized(cell, false);
}

QPixmap Sheet::grabPixmap()
{
    // A maximised content sits outside the hidden tree, so its picture is taken from the content
    // itself. Without such a content the whole tree is rendered.
    if (m_maximized) {
        ChildSheet* cell = m_maximizedCell ? m_maximizedCell.data() : m_tree.currentSheet();
        if (cell && cell->content())
            return cell->content()->getPicture();
    }
    return m_tree.renderToPixmap();
}

// ---------------------------------------------------------------------------------------------------------------
// Mouse, drag and menu

void Sheet::mousePressEvent(QMouseEvent* event)
{
    // The start point for the distance check in mouseMoveEvent, needed only while maximised
    // because other drags do not start from the sheet.
    if (m_maximized)
        m_pressPosition = event->pos();
    QWidget::mousePressEvent(event);
}

void Sheet::mouseMoveEvent(QMouseEvent* event)
{
    // The sum of both offsets counts: with a start distance of 10, a move by 6 and 4 pixels starts
    // the drag, one by 6 and 3 does not.
    if (m_maximized && (m_pressPosition - event->pos()).manhattanLength() >= QApplication::startDragDistance()) {
        if (ZentrelMainWindow* window = ZentrelMainWindow::findMainWindow(this)) {
            const QPixmap picture = grabPixmap();
            auto* drag = new QDrag(this);
            drag->setMimeData(window->createDraggableImage(picture));
            drag->setPixmap(picture);
            drag->setHotSpot(event->pos());
            // exec runs its own event loop, in which this sheet can receive the drag it started.
            // The flag keeps dragEnterEvent from restoring the cells in the middle of it.
            m_dragging = true;
            drag->exec(Qt::CopyAction);
            m_dragging = false;
        }
    }
    QWidget::mouseMoveEvent(event);
}

void Sheet::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag from elsewhere needs the cells as drop targets, so the tree comes back before the
    // drop. The maximised cell is the one restored, even if another was focused last.
    if (m_maximized && m_focusedChildSheet && !m_dragging)
        setCellMaximized(m_focusedChildSheet, false);
    QWidget::dragEnterEvent(event);
}

void Sheet::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    // The window's own actions are shown, so their enabled state from updateSplitActions applies
    // here too, and the slots run through the connections made in connectActions.
    for (const QString& name : {splitHorName, splitVertName, deleteAreaName}) {
        if (QAction* action = zor::gui::Actions::action(name, this))
            menu.addAction(action);
    }
    menu.exec(event->globalPos());
}
