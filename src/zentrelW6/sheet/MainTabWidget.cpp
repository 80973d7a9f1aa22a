/*
 * Keeps sheets as tabs, up to maxSheets of them, and moves their contents between the screen and
 * HLayoutDoc documents. Actions and close buttons lead to slots that work by tab index and ask
 * before a filled sheet is deleted. Each reported tab change runs slotTabChanged, which
 * deactivates the sheet at m_previousIndex before it activates the new one, so removing a tab has
 * to correct that index first. Loading fills the sheets one by one and then restores the
 * annotation order across them; saving writes one sheet as a layout file or gathers all into a
 * workspace document.
 */
#include "zentrelW6/sheet/MainTabWidget.h"

#include "commonUI/MessageBox.h"
#include "config/Config.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "views/class/HViewFrame.h"
#include "zentrelW6/actions/Actions.h"
#include "zentrelW6/dialogs/SaveLayoutDialog.h"
#include "zentrelW6/sheet/Sheet.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QCoreApplication>
#include <QInputDialog>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QToolBar>

#include <memory>

namespace {

const QString addName = QStringLiteral("layout_addTabSheet");
const QString copyName = QStringLiteral("layout_copyTabSheet");
const QString clearName = QStringLiteral("layout_clearTabSheet");
const QString removeName = QStringLiteral("layout_removeTabSheet");
const QString renameName = QStringLiteral("layout_renameTabSheet");
const QString saveName = QStringLiteral("layout_saveSheet");

// Scan types are keyed by position, so three scans give the keys 0, 1 and 2. workspaceDoc holds a
// Transaction around the call.
HLayoutDoc::ConfigFile entryOf(zor::config::File* file)
{
    HLayoutDoc::ConfigFile entry;
    entry.name = file->objectName();
    entry.file = file->get().filePath();
    const zor::config::ScanList& scans = file->config().scans();
    entry.scanCount = scans.children().size();
    for (int k = 0; k < entry.scanCount; ++k)
        entry.scanTypes.insert(k, int(scans[unsigned(k)]->type.get().value()));
    return entry;
}

} // namespace

MainTabWidget::MainTabWidget(QWidget* parent)
    : QTabWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QTabWidget::currentChanged, this, &MainTabWidget::slotTabChanged);
    if (zor::gui::Actions* actions = zor::gui::Actions::fromWidget(this)) {
        struct Row
        {
            const QString& name;
            void (MainTabWidget::*slot)();
        };
        const Row rows[] = {
            {addName, &MainTabWidget::slotAddTab},         {copyName, &MainTabWidget::slotCopyTab},
            {clearName, &MainTabWidget::slotClearSheet},   {removeName, &MainTabWidget::slotDeleteSheet},
            {renameName, &MainTabWidget::slotRenameSheet}, {saveName, &MainTabWidget::slotSaveSheet}};
        for (const Row& row : rows) {
            // The queued connection starts the slot from the event loop, not inside the trigger,
            // so no page is deleted and no question opened while the action is still being
            // delivered.
            if (QAction* action = actions->action(row.name))
                connect(action, &QAction::triggered, this, row.slot, Qt::QueuedConnection);
        }
    }
    m_previousIndex = -1;
    m_cornerToolBar = new QToolBar(this);
    if (QAction* add = zor::gui::Actions::action(addName, this))
        m_cornerToolBar->addAction(add);
    setCornerWidget(m_cornerToolBar, Qt::TopRightCorner);
    setTabsClosable(true);
    connect(this, &QTabWidget::tabCloseRequested, this, &MainTabWidget::slotRequestDeleteSheet);
    setMovable(true);
}

MainTabWidget::~MainTabWidget()
{
    // The sheets go with the QWidget part, after this body: their last news must not reach this object.
    disconnect(this, &QTabWidget::currentChanged, this, &MainTabWidget::slotTabChanged);
    for (int i = 0; i < count(); ++i) {
        if (Sheet* page = sheet(i))
            disconnect(page, nullptr, this, nullptr);
    }
}

Sheet* MainTabWidget::sheet(int index) const
{
    // Gives null for an index out of range and for a page that is not a Sheet, which is why
    // callers test the result.
    return qobject_cast<Sheet*>(widget(index));
}

void MainTabWidget::updateSheetActions()
{
    const int n = count();
    zor::gui::Actions::setActionEnabled(addName, this, n < maxSheets);
    zor::gui::Actions::setActionEnabled(copyName, this, n < maxSheets);
    zor::gui::Actions::setActionEnabled(clearName, this, n < maxSheets);
    zor::gui::Actions::setActionEnabled(removeName, this, n > 1);
}

void MainTabWidget::updateCloseButtons()
{
    const bool enabled = count() > 1;
    for (int i = 0; i < count(); ++i) {
        // The style decides on which side the close button sits, and the other side gives null, so
        // both are asked. Call this after each change in the number of tabs: it sets the buttons
        // that exist now.
        for (QTabBar::ButtonPosition side : {QTabBar::LeftSide, QTabBar::RightSide}) {
            if (QWidget* button = tabBar()->tabButton(i, side))
                button->setEnabled(enabled);
        }
    }
}

void MainTabWidget::slotTabChanged()
{
    if (m_previousIndex >= 0 && m_previousIndex < count()) {
        if (Sheet* previous = sheet(m_previousIndex))
            previous->activate(false);
    }
    // The empty names go out before the new sheet is activated, so that they cannot wipe what it
    // reports about itself.
    Q_EMIT signalCursorChanged(QString(), QString());
    Q_EMIT signalViewChanged(QString(), QString());
    // Stored before the early return: without tabs it becomes -1, and the next change then has
    // nothing to deactivate.
    m_previousIndex = currentIndex();
    if (m_previousIndex < 0 || m_previousIndex >= count())
        return;
    if (Sheet* current = sheet(m_previousIndex)) {
        current->updateSplitActions();
        current->activate(true);
        current->slotUpdateAnnotation();
    }
    // Pending events may run other slots of this widget, so this stands last, when m_previousIndex
    // and the active sheet agree.
    QCoreApplication::processEvents();
}

void MainTabWidget::slotAddTab()
{
    if (count() >= maxSheets)
        return;
    // The number comes from the count, so after "Sheet 1" of three is removed the next one is
    // "Sheet 3" again. Names are not unique, and tabs are addressed by index.
    const QString name = tr("Sheet %1").arg(count() + 1);
    auto* page = new Sheet(this, name);
    addTab(page, name);
    connect(page, &Sheet::signalCursorChanged, this, &MainTabWidget::signalCursorChanged);
    connect(page, &Sheet::signalViewChanged, this, &MainTabWidget::signalViewChanged);
    connect(page, &Sheet::signalAnnotationListChanged, this, &MainTabWidget::signalAnnotationListChanged);
    // Runs slotTabChanged, which activates the page. slotCopyTab relies on the new sheet being
    // current afterwards.
    setCurrentWidget(page);
    updateSheetActions();
    updateCloseButtons();
}

void MainTabWidget::slotCopyTab()
{
    // At the tab limit no copy can be made: nothing at all happens then.
    if (count() >= maxSheets)
        return;
    // Fetched before slotAddTab makes the new sheet current. An empty source stops after that step
    // and leaves a blank sheet.
    Sheet* source = sheet(currentIndex());
    slotAddTab();
    if (!source || source->isEmpty())
        return;
    bool suspended = false;
    try {
        // The detour through bytes gives the new sheet a document read afresh, apart from the one
        // the source produced.
        const QByteArray bytes = source->toLayoutDoc().toByteArray();
        HLayoutDoc copy;
        copy.loadFromByteArray(bytes);
        setUpdatesEnabled(false);
        // Tells the handler whether painting was switched off before the exception, since reading
        // the source can fail earlier.
        suspended = true;
        if (Sheet* target = sheet(currentIndex())) {
            target->loadLayoutSheet(copy, 0);
            // The copies were made view by view: they take the order of their originals.
            HViewFrame::restoreAnnotationOrder(copy);
            target->slotUpdateAnnotation();
        }
        setUpdatesEnabled(true);
    } catch (const zor::Exception& e) {
        if (suspended)
            setUpdatesEnabled(true);
        zor::gui::MessageBox::postMessage(QMessageBox::Critical, tr("Error copying sheet: %1").arg(e.message()),
                                          tr("Error copying sheet"));
    }
}

void MainTabWidget::slotClearSheet()
{
    slotRequestClearSheet(currentIndex());
}

void MainTabWidget::slotRequestClearSheet(int index)
{
    if (index < 0 || index >= count())
        return;
    const QString text = tr("Do you really want to clear sheet \"%1\" ?").arg(tabText(index));
    if (zor::gui::MessageBox::question(text, QString(), QMessageBox::No) == QMessageBox::Yes)
        slotClearTab(index);
}

void MainTabWidget::slotClearTab(int index)
{
    if (Sheet* page = index >= 0 && index < count() ? sheet(index) : nullptr)
        page->clearContents();
}

void MainTabWidget::slotDeleteSheet()
{
    slotRequestDeleteSheet(currentIndex());
}

void MainTabWidget::slotRequestDeleteSheet(int index)
{
    if (index < 0 || index >= count())
        return;
    Sheet* page = sheet(index);
    // An empty sheet has nothing to lose and goes without a question.
    if (!page || page->isEmpty()) {
        slotRemoveTab(index);
        return;
    }
    const QString text = tr("Do you really want to delete sheet \"%1\" ?").arg(tabText(index));
    if (zor::gui::MessageBox::question(text, QString(), QMessageBox::No) == QMessageBox::Yes)
        slotRemoveTab(index);
}

void MainTabWidget::slotRemoveTab()
{
    if (count() > 1)
        slotRemoveTab(currentIndex());
}

void MainTabWidget::slotRemoveTab(int index)
{
    if (index < 0 || index >= count() || count() <= 1)
        return;
    // The pointer is kept because the index names another page, or none, after removeTab.
    QWidget* page = widget(index);
    if (auto* removed = qobject_cast<Sheet*>(page))
        removed->activate(false);
    // The index of the tab that was current may no longer name it: the next change must not deactivate another.
    if (m_previousIndex == index)
        m_previousIndex = -1;
    else if (m_previousIndex > index)
        --m_previousIndex;
    // removeTab may report a new current tab at once, so m_previousIndex had to be corrected
    // before it: removing tab 1 turns 3 into 2, removing tab 3 turns it into -1. It also only
    // detaches the page, hence the delete.
    removeTab(index);
    delete page;
    updateSheetActions();
    updateCloseButtons();
    // Sent by hand so that slotTabChanged runs once the page is gone, whether or not removeTab
    // reported a change itself.
    Q_EMIT currentChanged(currentIndex());
}

void MainTabWidget::slotRenameSheet()
{
    bool accepted = false;
    const QString name = QInputDialog::getText(this, tr("Rename sheet"), tr("Enter the new name:"), QLineEdit::Normal,
                                               tabText(currentIndex()), &accepted);
    if (accepted && !name.isEmpty() && currentIndex() >= 0)
        setTabText(currentIndex(), name);
}

// The folder must end with a slash, as the name is simply appended. "A/B test" gives "AB
// test.xml", then "AB test1.xml" if that exists. Letters outside A to Z are dropped too, and a
// name with nothing left becomes "layout".
QString MainTabWidget::userLayoutFileName(const QString& folder, const QString& name)
{
    static const QRegularExpression unsafe(QStringLiteral("[^\\s\\-A-Za-z0-9\\._\\(\\)]"));
    QString base = name;
    base.remove(unsafe);
    // A leading full stop would hide the file, and the layout lists never show hidden files.
    static const QRegularExpression hiding(QStringLiteral("^[\\s.]+"));
    base.remove(hiding);
    if (base.isEmpty())
        base = QStringLiteral("layout");
    QString candidate = base;
    for (int n = 1; QFileInfo::exists(folder + candidate + QStringLiteral(".xml")); ++n)
        candidate = base + QString::number(n);
    return candidate + QStringLiteral(".xml");
}

void MainTabWidget::slotSaveSheet()
{
    Sheet* page = sheet(currentIndex());
    if (!page)
        return;
    const auto refuse = [](const char* text, const char* title) {
        zor::gui::MessageBox::postMessage(QMessageBox::Critical, tr(text), tr(title));
    };
    {
        const HLayoutDoc::Sheet record = page->toLayoutSheet();
        QString fileId;
        // Both flags start true and one view of another kind clears them. A sheet without views,
        // or with LayoutItemDefault views alone, therefore counts as empty.
        bool allEmpty = true;
        bool configOnly = true;
        for (const StViewInfo* view : record.views) {
            if (view->className != QLatin1String("LayoutItemDefault"))
                allEmpty = false;
            if (view->configName.isEmpty())
                continue;
            // The first view that names a file sets the reference, and a later view with another
            // name ends the save.
            if (fileId.isEmpty())
                fileId = view->configName;
            if (view->configName != fileId) {
                refuse("This layout could not be saved because it contains views extracted from multiple files.  "
                       "To save your current session, use \"File->Save Session\" instead.",
                       "Operation not permitted");
                return;
            }
            if (view->className != QLatin1String("LayoutItemMeasurement") &&
                view->className != QLatin1String("LayoutItemSummary") &&
                view->className != QLatin1String("LayoutItemModel3D"))
                configOnly = false;
        }
        // Tested before configOnly, which is still true for an empty sheet and would give the
        // wrong message.
        if (allEmpty) {
            refuse("Cannot save empty layout.", "Operation not permitted");
            return;
        }
        if (configOnly) {
            refuse("Cannot save config layout.", "Operation not supported");
            return;
        }
    }

    // The whole text has to match: "Sheet 3" was given automatically and the dialog starts blank,
    // while "Sheet 3 left" is offered as the name.
    const QRegularExpression automatic(QRegularExpression::anchoredPattern(tr("Sheet %1").arg(QStringLiteral("\\d+"))));
    const QString tabText = this->tabText(currentIndex());
    SaveLayoutDialog dialog(this, tr("Save Layout"), automatic.match(tabText).hasMatch() ? QString() : tabText,
                            QString());
    if (!dialog.exec())
        return;

    HLayoutDoc doc = page->toLayoutDoc();
    // Annotations are the file's findings, not the layout's: they stay out, and so do their links, which would
    // name cursors the layout does not hold.
    QSet<int> annotations;
    if (!doc.windows.isEmpty() && !doc.windows[0].isEmpty()) {
        for (StViewInfo* view : doc.windows[0][0].views) {
            // The ids are collected before the annotations are deleted, because the links below
            // are matched by them. Clearing the list keeps save from meeting the deleted pointers.
            for (const StCursorInfo* annotation : qAsConst(view->annotations))
                annotations.insert(annotation->id);
            qDeleteAll(view->annotations);
            view->annotations.clear();
        }
    }
    // One end on a removed annotation is enough to drop a link. erase already returns the next
    // link, so the iterator moves on only in the other branch.
    for (auto link = doc.cursorLinks.begin(); link != doc.cursorLinks.end();) {
        if (annotations.contains((*link)->cursorIdA) || annotations.contains((*link)->cursorIdB)) {
            delete *link;
            link = doc.cursorLinks.erase(link);
        } else {
            ++link;
        }
    }
    doc.name = dialog.name();
    doc.description = dialog.description();

    const QString folder = qApp->property("MyFilesPath").toString() + QStringLiteral("/db/layouts/");
    if (!QDir().mkpath(folder)) {
        zor::gui::MessageBox::postMessage(
            QMessageBox::Critical,
            tr("Error while saving layout:\n") + tr("Could not create directory %1.").arg(folder), tr("Error"));
        return;
    }
    const QString path = folder + userLayoutFileName(folder, dialog.name());
    try {
        doc.save(path);
        HLogger::info(QStringLiteral("Saved layout file ") + path);
    } catch (const zor::Exception& e) {
        zor::gui::MessageBox::postMessage(QMessageBox::Critical, tr("Error while saving layout:\n") + e.message());
    }
    emit layoutFilesChanged();
}

void MainTabWidget::contextMenuEvent(QContextMenuEvent* event)
{
    // The event position belongs to this widget and is mapped to the tab bar. The slots act on the
    // current sheet, so the tab under the mouse becomes current first; off the tabs the result is
    // -1 and the current one stays.
    const int at = tabBar()->tabAt(tabBar()->mapFrom(this, event->pos()));
    if (at >= 0)
        setCurrentIndex(at);
    auto* menu = new QMenu(this);
    for (const QString& name : {addName, copyName, renameName, clearName, removeName}) {
        if (QAction* action = zor::gui::Actions::action(name, this))
            menu->addAction(action);
    }
    menu->addSeparator();
    if (QAction* save = zor::gui::Actions::action(saveName, this))
        menu->addAction(save);
    menu->exec(event->globalPos());
    delete menu;
}

void MainTabWidget::resetSheets()
{
    // Goes from the end without asking, because slotRemoveTab keeps the last sheet, which is only
    // cleared.
    while (count() > 1)
        slotRemoveTab(count() - 1);
    if (Sheet* only = sheet(currentIndex()))
        only->clearContents();
    updateCloseButtons();
}

void MainTabWidget::loadLayoutDoc(const HLayoutDoc& doc)
{
    // A document without windows leaves the present sheets untouched.
    if (doc.windows.isEmpty())
        return;
    resetSheets();
    const HLayoutDoc::Window& records = doc.windows.at(0);
    if (records.size() > maxSheets)
        HLogger::warn(QStringLiteral("The layout holds more than 16 sheets; the first 16 are loaded."));
    const int n = qMin(int(records.size()), maxSheets);
    for (int i = 0; i < n; ++i) {
        // resetSheets left one tab, which takes the first record; each further record gets a tab
        // of its own.
        if (i > 0)
            slotAddTab();
        if (i >= count())
            break;
        setTabText(i, records.at(i).name);
        if (Sheet* page = sheet(i))
            page->loadLayoutSheet(doc, i);
    }
    // The sheets made their annotations view by view: they take back the order they were made in, over all sheets.
    HViewFrame::restoreAnnotationOrder(doc);
    setCurrentIndex(0);
    // With a single sheet, tab 0 is current already and setCurrentIndex reports no change, so the
    // annotations are refreshed here.
    if (Sheet* page = sheet(currentIndex()))
        page->slotUpdateAnnotation();
}

HLayoutDoc MainTabWidget::fileLayoutDoc(const QString& f)
{
    return workspaceDoc(&f);
}

HLayoutDoc MainTabWidget::sessionLayoutDoc()
{
    return workspaceDoc(nullptr);
}

// A null onlyFile means every configured file. The choice affects the file entries alone: all
// sheets are stored either way.
HLayoutDoc MainTabWidget::workspaceDoc(const QString* onlyFile)
{
    HLayoutDoc doc;
    doc.type = HLayoutDoc::WorkspaceLayout;
    {
        // Covers the reading of the configuration and ends with this block, before the sheets are
        // asked for their records.
        zor::param::Transaction guard;
        zor::config::FileList* files = zor::config::FileList::instance();
        if (!files)
            throw zor::param::ChildNotFoundException(QStringLiteral("files"));
        if (onlyFile) {
            doc.configFiles.append(entryOf((*files)[*onlyFile]));
        } else {
            for (zor::param::Param* child : files->children()) {
                if (auto* file = dynamic_cast<zor::config::File*>(child))
                    doc.configFiles.append(entryOf(file));
            }
        }
    }
    doc.windows.append(HLayoutDoc::Window());
    for (int i = 0; i < count(); ++i) {
        Sheet* page = sheet(i);
        if (!page)
            continue;
        HLayoutDoc::Sheet record = page->toLayoutSheet();
        // Renaming a sheet changes only the tab text, so the name is taken from there.
        record.name = tabText(i);
        doc.windows[0].append(std::move(record));
    }
    doc.endSave();
    return doc;
}
