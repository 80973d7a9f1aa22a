// The opening commands of a window: open, the restored sheets of a data file, recent files and sessions, and
// session files.
#include "zentrelW6/ZentrelMainWindow.h"

#include "commonUI/MessageBox.h"
#include "config/Config.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "ptwutils/lib/VersionCheckScope.h"
#include "ptwutils/lib/VersionException.h"
#include "storage/Storage.h"
#include "zentrelW6/SaveFilesDialog.h"
#include "zentrelW6/SaveSessionDialog.h"
#include "zentrelW6/ZentrelMainWindowContainer.h"
#include "zentrelW6/sheet/MainTabWidget.h"
#include "zentrelW6/sheet/Sheet.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>

#include <functional>

namespace {

// QSettings cannot be copied, so returning it by value rests on the C++17 rule that the caller's
// object is built in place. Each caller works on a temporary; what one writes the next one reads,
// because Qt shares the values between objects of the same organisation and application.
QSettings recentSettings()
{
    return QSettings(QString::fromLatin1(ZentrelMainWindow::settingsOrganisation),
                     QString::fromLatin1(ZentrelMainWindow::settingsApplication));
}

QString lastDirectory()
{
    // While nothing is stored, the application's MyFilesPath property serves as the start; if that
    // is not set either, the result is an empty text.
    return recentSettings().value(QStringLiteral("lastdirectory"), qApp->property("MyFilesPath").toString()).toString();
}

void setLastDirectory(const QString& chosen)
{
    // Keeps the folder without the file name: "/data/a.zudav" is stored as "/data".
    recentSettings().setValue(QStringLiteral("lastdirectory"), QFileInfo(chosen).absolutePath());
}

// Null when the id is empty, the list does not exist, or the child is gone or is no file, so the
// callers test the result. They call it and use the pointer under a Transaction guard, and look
// the file up again by its id in the next transaction rather than keep the pointer.
zor::config::File* shownFileOf(const QString& fileId)
{
    if (fileId.isEmpty() || !zor::config::FileList::instance())
        return nullptr;
    return dynamic_cast<zor::config::File*>(zor::config::FileList::instance()->findChild(fileId));
}

// The order in which a session's files open. The first opens in this window, whose file the stored sheets are
// built on, so the one file that all stored views show goes first; the others follow in the document's order, as
// all do when the views show no file or several.
QList<int> sessionOpeningOrder(const HLayoutDoc& doc)
{
    // Stays -1 while no view names a file, and otherwise ends as the last index seen. Once two
    // views differ, several remains set and the index no longer matters.
    int shown = -1;
    bool several = false;
    if (!doc.windows.isEmpty()) {
        for (const HLayoutDoc::Sheet& sheet : doc.windows.at(0)) {
            for (const StViewInfo* view : sheet.views) {
                // A negative index names no file, so such a view must not count as showing a
                // second one.
                if (view->configId < 0)
                    continue;
                if (shown >= 0 && view->configId != shown)
                    several = true;
                shown = view->configId;
            }
        }
    }
    QList<int> order;
    // Index 0 needs no move, since the loop below puts it first anyway, and an index past the end
    // is ignored. With three files and all views on 2 the order is 2, 0, 1; with views on 1 and 2
    // it stays 0, 1, 2.
    if (!several && shown > 0 && shown < doc.configFiles.size())
        order.append(shown);
    for (int i = 0; i < doc.configFiles.size(); ++i)
        if (!order.contains(i))
            order.append(i);
    return order;
}

// A stored list read as texts, whatever type it was written with, at most `limit` entries.
QStringList storedList(const QString& key, int limit)
{
    // Settings may give back a list of one entry as a plain string; the second branch makes a list
    // of it again. A missing value and an empty string both give an empty list.
    const QVariant value = recentSettings().value(key);
    QStringList list;
    if (value.type() == QVariant::StringList || value.type() == QVariant::List) {
        for (const QVariant& entry : value.toList())
            list.append(entry.toString());
    } else if (!value.toString().isEmpty()) {
        list.append(value.toString());
    }
    return list.mid(0, limit);
}

// A path already listed moves to the front instead of appearing twice. With a limit of 3, adding c
// to a, b, c gives c, a, b, and adding d gives d, a, b. The callers pass the number of menu
// actions as the limit, so the actions must exist first: with 0 the stored list would be written
// back empty.
void addToList(const QString& key, const QString& path, int limit)
{
    QStringList list = storedList(key, limit);
    list.removeAll(path);
    list.prepend(path);
    while (list.size() > limit)
        list.removeLast();
    recentSettings().setValue(key, list);
}

const QString recentFileKey = QStringLiteral("recentFileList");
const QString recentSessionKey = QStringLiteral("recentSessionList");

} // namespace

void ZentrelMainWindow::slotOpenFile()
{
    const QString filter = tr("Dravik files (*.zudav *.duzozi)") + QStringLiteral(";;") + tr("Config files (*.zudav)") +
                           QStringLiteral(";;") + tr("Data files (*.duzozi)");
    const QString path = QFileDialog::getOpenFileName(this, tr("Open File"), lastDirectory(), filter);
    if (path.isEmpty())
        return;
    // Stored before the file is looked at, so the next dialog starts in this folder even if the
    // load fails.
    setLastDirectory(path);
    if (!QFileInfo::exists(path))
        return;
    // A typed name can get past the filters, so a session path is sent on to loadSession.
    if (path.endsWith(QLatin1String(".utsession")))
        loadSession(path);
    else
        openFile(path);
}

// Loads into this window while it shows no file, and otherwise into a new one. When the result is
// false, either a message was posted or the user declined an older file, so callers such as
// loadSession add no message of their own.
bool ZentrelMainWindow::openFile(const QString& path)
{
    const ZentrelMainWindowContainer::Busy busy;
    HLogger::trace(QStringLiteral("ZentrelMainWindow::openFile ") + path);
    if (!QFileInfo::exists(path)) {
        zor::gui::MessageBox::postMessage(QMessageBox::Critical, tr("File %1 not found.").arg(path));
        // The missing path may still stand in the recent files menu; the update hides it there.
        updateRecentFileActions();
        return false;
    }
    if (isFileOpen(path)) {
        zor::gui::MessageBox::postMessage(QMessageBox::Critical,
                                          tr("File %1 or a file with the same name is already opened.").arg(path));
        return false;
    }
    if (m_fileId.isEmpty())
        return loadFileIntoWindow(path);
    ZentrelMainWindow* window = ZentrelMainWindowContainer::instance()->createMainWindow();
    const bool loaded = window->loadFileIntoWindow(path);
    // The window was made for this file alone, so it does not stay behind empty after a failed
    // load.
    if (!loaded)
        ZentrelMainWindowContainer::instance()->closeMainWindow(window, true);
    return loaded;
}

// Works in stages, each in its own transaction: load the file, fetch its id and stored sheets, ask
// for the analysis state, then check that the state was kept. m_fileId is set only once the file
// is in the list, so in the handler at the end an empty id means there is nothing to take away.
// The recent list, the docks and the warnings come after success.
bool ZentrelMainWindow::loadFileIntoWindow(const QString& path)
{
    const QString title = tr("Error loading file");
    // Not null: the checks write their reasons only into a text that exists.
    QString reason(QLatin1String(""));
    bool requested = false;
    bool invalidData = false;
    try {
        bool older = false;
        QString versionLine;
        QString mismatch;
        try {
            // The strict check covers this first attempt only: the scope ends with the block, and
            // the loads further down run without it.
            zor::VersionCheckScope strict(true);
            loadFile(path, false);
        } catch (const zor::VersionException& e) {
            if (!e.detail().isEmpty())
                versionLine = QStringLiteral("\n\n") + tr("File Version: %1").arg(e.detail());
            mismatch = e.message();
            // Above 3 the file comes from a newer version and the open ends here; up to 3 it is an
            // older file that the user may accept. loadFile has already cancelled the failed load,
            // so there is no item to remove in either case.
            if (e.severity() > 3) {
                zor::gui::MessageBox::postMessage(
                    QMessageBox::Critical,
                    tr("Cannot load %1 because it was made by a future version of the software").arg(path) +
                        versionLine,
                    title, mismatch);
                return false;
            }
            older = true;
        }
        if (older) {
            // A trial before the question: if the file cannot be read at all, the user gets that
            // error at once instead of first being asked to accept the file. The load that counts
            // follows after OK.
            loadFile(path, true);
            const auto answer = zor::gui::MessageBox::ask(
                tr("This file was created using an earlier version of the software.\nIf you proceed, review your "
                   "parameters carefully.") +
                    versionLine,
                QString(), QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, mismatch);
            if (answer != QMessageBox::Ok)
                return false;
            loadFile(path, false);
        }
        QByteArray stored;
        {
            zor::param::Transaction guard;
            const QList<zor::param::Param*> children = zor::config::FileList::instance()->children();
            // The file just loaded is taken to be the last child, so nothing may add another file
            // between the load and this point.
            if (children.isEmpty())
                throw zor::Exception(tr("the file was not added to the open files"), 5);
            m_fileId = children.last()->objectName();
            if (zor::config::File* file = shownFileOf(m_fileId))
                stored = file->storage().value(QStringLiteral("sessionLayout"), QVariant()).toByteArray();
        }
        // Called once m_fileId is set, because the stored views are tied to it. A layout that
        // cannot be read is reported in there and does not stop the open; an exception while the
        // tabs build the sheets reaches the handler below and does.
        restoreSheets(stored);
        {
            zor::param::Transaction guard;
            zor::config::File* file = shownFileOf(m_fileId);
            if (!file)
                throw zor::Exception(tr("the file %1 is no longer open").arg(path), 5);
            zor::config::Config& config = file->config();
            // State 1 is asked for only when the analysis value is set and the configuration is
            // valid. With an invalid configuration the file stays open without that state, and the
            // reason is told at the end, after the docks are made.
            if (config.analysis().get().value()) {
                if (config.isValid(reason)) {
                    config.userState().setValue(zor::config::UserStateValue(zor::enums::UserState::E(1)));
                    requested = true;
                } else {
                    invalidData = true;
                }
            }
            config.userState().setLockState(zor::param::Param::LOCKED);
            // Validated here rather than by the closing guard: a refusal keeps its reason, which the configuration
            // asked again afterwards, with the checks of a stopped file, no longer gives.
            if (requested) {
                QString refusal(QLatin1String(""));
                if (zor::param::Transaction::Validate(refusal)) {
                    zor::param::Transaction::commit();
                } else {
                    zor::param::Transaction::cancel();
                    reason = refusal;
                }
            }
        }
        // Having asked for the state does not mean it was kept, so it is read back in a new
        // transaction. A value other than 1, or a file that is gone, counts as a refusal.
        if (requested) {
            bool refused = false;
            {
                zor::param::Transaction guard;
                zor::config::File* file = shownFileOf(m_fileId);
                refused = !file || int(file->config().userState().get().value()) != 1;
                // Asks for a reason only if the validation above gave none, so that its text is
                // not overwritten.
                if (refused && file && reason.isEmpty())
                    file->config().isValid(reason);
            }
            if (refused) {
                // The restored sheets show the file: they go, and the listeners hear of it, before the file does.
                if (m_tabWidget)
                    m_tabWidget->resetSheets();
                emit signalFileAboutToBeClosed(m_fileId);
                {
                    zor::param::Transaction guard;
                    if (zor::config::File* file = shownFileOf(m_fileId))
                        zor::config::FileList::instance()->removeChild(file);
                }
                // Cleared last, as the signal and the lookup above still need the id. With it
                // empty, the next openFile uses this window again.
                m_fileId.clear();
                zor::gui::MessageBox::postMessage(
                    QMessageBox::Critical,
                    tr("Error loading file, the configuration is invalid or corrupt.\nReason: %1").arg(reason), title);
                return false;
            }
        }
    } catch (const zor::Exception& e) {
        // A failure after the file was added takes it away again: the window is left without file.
        if (!m_fileId.isEmpty()) {
            if (m_tabWidget)
                m_tabWidget->resetSheets();
            // The removal may throw as well. That is only logged, so the id is still cleared and
            // the user still hears of the first failure, which is the one that explains the
            // problem.
            try {
                zor::param::Transaction guard;
                if (zor::config::File* file = shownFileOf(m_fileId))
                    zor::config::FileList::instance()->removeChild(file);
            } catch (const zor::Exception& inner) {
                HLogger::error(QStringLiteral("Exception received in ZentrelMainWindow::loadFileIntoWindow : ") +
                               inner.message());
            }
            m_fileId.clear();
        }
        // A file the user chose that is not one of ours is told in words; what the reader said goes to the details
        // and the log.
        const auto* words = dynamic_cast<const zor::config::File::AccessException*>(&e);
        if (words)
            HLogger::error(QStringLiteral("ZentrelMainWindow::loadFileIntoWindow: ") + e.message() +
                           QStringLiteral(" (") + words->detail() + QLatin1Char(')'));
        zor::gui::MessageBox::postMessage(QMessageBox::Critical, tr("Error loading file: %1").arg(e.message()), title,
                                          words ? words->detail() : QString());
        return false;
    }
    // From here on the file counts as open and the result is true, even if one of the messages
    // below appears. The watch for the first input starts after the restored sheets and the docks
    // are in place.
    addRecentFile(path);
    createFileDocks(m_fileId);
    keepSheetsFromFirstInput();
    QString unreadable;
    {
        zor::param::Transaction guard;
        if (zor::config::File* file = shownFileOf(m_fileId))
            unreadable = file->unreadableFrames();
    }
    if (!unreadable.isEmpty())
        zor::gui::MessageBox::postMessage(QMessageBox::Warning,
                                          tr("\"%1\" is a damaged data file: %2. The views mark those frames as "
                                             "damaged, and an export that would hold them is refused.")
                                              .arg(QFileInfo(path).absoluteFilePath(), unreadable),
                                          title);
    if (invalidData)
        zor::gui::MessageBox::postMessage(
            QMessageBox::Critical,
            tr("This file contains acquisition data, but its configuration is invalid. Data analysis features will "
               "not be available. \n\nReason: %1")
                .arg(reason),
            title);
    return true;
}

// Points the stored file entries, and the views whose index fits the list, at the file just
// opened, then hands the document to the tabs. With one entry, a view with index 0 gets m_fileId,
// while one with -1 stays as stored. A document without windows leaves the tabs as they are.
void ZentrelMainWindow::restoreSheets(const QByteArray& bytes)
{
    HLayoutDoc doc;
    try {
        doc.loadFromByteArray(bytes);
        // A data file stores only its own sheets: every entry is this file, wherever it was when it was saved.
        for (HLayoutDoc::ConfigFile& entry : doc.configFiles)
            entry.name = m_fileId;
        for (HLayoutDoc::Window& window : doc.windows)
            for (HLayoutDoc::Sheet& sheet : window)
                for (StViewInfo* view : sheet.views)
                    if (view->configId >= 0 && view->configId < doc.configFiles.size())
                        view->configName = m_fileId;
    } catch (const zor::Exception& e) {
        // The file and what is damaged in words; the parser's line and column go to the details.
        QString path;
        {
            zor::param::Transaction guard;
            if (zor::config::File* file = shownFileOf(m_fileId))
                path = file->get().absoluteFilePath();
        }
        const QString words =
            tr("\"%1\" is a damaged data file: the sheets stored in it are cut short or damaged and cannot be shown. "
               "Its recording and set-up are read as they are.")
                .arg(QFileInfo(path).absoluteFilePath());
        HLogger::error(QStringLiteral("ZentrelMainWindow::restoreSheets: ") + words + QStringLiteral(" (") +
                       e.message() + QLatin1Char(')'));
        zor::gui::MessageBox::postMessage(QMessageBox::Critical, tr("Error loading session: %1").arg(words),
                                          tr("Error loading session"), e.message());
        updateRecentSessionActions();
        return;
    }
    if (doc.windows.isEmpty() || !m_tabWidget)
        return;
    // Taken only when there is something to load, and released on leaving the function, also when
    // the tabs throw.
    const SheetsHeld held(this);
    m_tabWidget->loadLayoutDoc(doc);
}

// Holds can be nested, so the window counts them: the first turns drawing off and the last turns
// it on. loadSession takes the first (count 1), restoreSheets below its openFile the second (2,
// then back to 1 without drawing), and the sheets are drawn when loadSession returns and the count
// reaches 0.
ZentrelMainWindow::SheetsHeld::SheetsHeld(ZentrelMainWindow* window)
    : m_window(window)
    , m_tabs(window->m_tabWidget)
{
    if (window->m_sheetsHeld++ == 0 && m_tabs)
        m_tabs->setUpdatesEnabled(false);
}

ZentrelMainWindow::SheetsHeld::~SheetsHeld()
{
    // The count goes down before the tabs are tested, to match the constructor, which counts a
    // window without tabs too. An inner hold ends here.
    if (!m_window || --m_window->m_sheetsHeld > 0 || !m_tabs)
        return;
    m_tabs->setUpdatesEnabled(true);
    // Drawn now, not at the next expose: what was marked for drawing while the sheets were held is flushed too.
    if (m_tabs->isVisible())
        m_tabs->repaint();
}

namespace {

// Calls back at the user's first input anywhere in the application, before it is delivered, then goes.
class FirstInput : public QObject
{
public:
    // Installed on the application object, so it sees events before the widgets they are meant
    // for. The parent owns it, so it goes with the window whose members the callback writes.
    FirstInput(QObject* parent, std::function<void()> reached)
        : QObject(parent)
        , m_reached(std::move(reached))
    {
        qApp->installEventFilter(this);
    }
    ~FirstInput() override { qApp->removeEventFilter(this); }

    // Returns false for each event, so the click or key that triggers the callback still does its
    // work. Other events, such as pointer moves, leave the filter waiting.
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::Wheel:
        case QEvent::DragEnter:
            // Empty after the first hit, so a further input cannot call back again before the
            // deferred deletion runs.
            if (m_reached) {
                qApp->removeEventFilter(this);
                // Moved to a local and called last, so the call does not rest on this object's
                // member. Deletion is deferred because the object is still inside its own
                // eventFilter.
                const std::function<void()> reached = std::move(m_reached);
                m_reached = nullptr;
                deleteLater();
                reached();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    std::function<void()> m_reached;
};

} // namespace

// Starts a new comparison state after an open. The sheets are written down only when the user is
// about to act; until then m_sheetsKept is false and sheetsChanged says no. A filter still waiting
// from an earlier open is dropped, so that two of them do not write the same members.
void ZentrelMainWindow::keepSheetsFromFirstInput()
{
    delete m_firstInput;
    m_sheetsKept = false;
    m_savedSheets.clear();
    m_firstInput = new FirstInput(this, [this] {
        m_savedSheets = fileSheets();
        m_sheetsKept = true;
    });
}

// Makes the present sheets the state to compare with. The waiting filter has to go, because its
// callback would replace this state at the next click or key.
void ZentrelMainWindow::keepSheetsAsSaved()
{
    delete m_firstInput;
    m_savedSheets = fileSheets();
    m_sheetsKept = true;
}

bool ZentrelMainWindow::sheetsChanged() const
{
    // Before any input the user changed nothing: what moved since the open are the views settling.
    return m_sheetsKept && fileSheets() != m_savedSheets;
}

// Gives the sheets as bytes, so that two states can be compared directly. Empty bytes stand for no
// file, no tabs, or a document that could not be made.
QByteArray ZentrelMainWindow::fileSheets() const
{
    if (m_fileId.isEmpty() || !m_tabWidget)
        return QByteArray();
    try {
        return m_tabWidget->fileLayoutDoc(m_fileId).toByteArray();
    } catch (const zor::Exception& e) {
        HLogger::warn(QStringLiteral("Exception received in ZentrelMainWindow::fileSheets : ") + e.message());
        return QByteArray();
    }
}

void ZentrelMainWindow::addRecentFile(const QString& path)
{
    // The menu has a fixed set of actions, and their number limits the stored list, so no stored
    // path lacks an entry to show it.
    addToList(recentFileKey, path, m_recentFileActions.size());
    updateRecentFileActions();
}

void ZentrelMainWindow::addRecentSession(const QString& path)
{
    addToList(recentSessionKey, path, m_recentSessionActions.size());
    updateRecentSessionActions();
}

// Shows the stored paths that can be reached now. The shortened list is not written back, so a
// file on a removed drive returns to the menu at an update after the drive is there again.
void ZentrelMainWindow::updateRecentFileActions()
{
    QStringList files = storedList(recentFileKey, m_recentFileActions.size());
    const QFileInfoList drives = QDir::drives();
    // Runs backwards because removeAt shifts the entries behind i; a forward loop would skip the
    // one after each removal.
    for (int i = files.size() - 1; i >= 0; --i) {
        const QString path = QDir::fromNativeSeparators(files.at(i));
        bool onDrive = false;
        for (const QFileInfo& drive : drives) {
            if (path.startsWith(drive.absolutePath())) {
                onDrive = true;
                break;
            }
        }
        // The drive is tested first, so a path on an absent drive is dropped without asking the
        // file system for it.
        if (!onDrive || !QFileInfo::exists(path))
            files.removeAt(i);
    }
    const int n = qMin(files.size(), m_recentFileActions.size());
    for (int i = 0; i < m_recentFileActions.size(); ++i) {
        QAction* action = m_recentFileActions.at(i);
        if (i < n) {
            // The text shows the file name alone, with its number as the shortcut key. The full
            // path goes into the data below, where slotOpenRecentFile reads it.
            action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(files.at(i)).fileName()));
            action->setData(files.at(i));
            action->setVisible(true);
        } else {
            action->setVisible(false);
        }
    }
    // An empty list is greyed: the menu, the action that holds it (menu entry and tool button) and its
    // "Clear history".
    const bool any = n > 0;
    if (m_recentFilesMenu)
        m_recentFilesMenu->setEnabled(any);
    for (const char* name : {"file_openRecentFile", "file_clearfilehistory"})
        if (QAction* action = m_actions.action(QLatin1String(name)))
            action->setEnabled(any);
}

// Works as updateRecentFileActions does, but without the look at the drives; here too the stored
// list keeps the paths that are left out.
void ZentrelMainWindow::updateRecentSessionActions()
{
    QStringList sessions = storedList(recentSessionKey, m_recentSessionActions.size());
    for (int i = sessions.size() - 1; i >= 0; --i) {
        if (!QFileInfo::exists(sessions.at(i)))
            sessions.removeAt(i);
    }
    const int n = qMin(sessions.size(), m_recentSessionActions.size());
    for (int i = 0; i < m_recentSessionActions.size(); ++i) {
        QAction* action = m_recentSessionActions.at(i);
        if (i < n) {
            action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(sessions.at(i)).fileName()));
            action->setData(sessions.at(i));
            action->setVisible(true);
        } else {
            action->setVisible(false);
        }
    }
    // Greyed while empty, as the recent files are.
    const bool any = n > 0;
    if (m_recentSessionsMenu)
        m_recentSessionsMenu->setEnabled(any);
    if (QAction* clear = m_actions.action(QStringLiteral("file_clearsessionhistory")))
        clear->setEnabled(any);
}

// Meant to be reached by the signal of a recent entry: sender() gives the action that holds the
// path. In a direct call it is null and nothing happens.
void ZentrelMainWindow::slotOpenRecentFile()
{
    if (auto* action = qobject_cast<QAction*>(sender()))
        openFile(action->data().toString());
}

void ZentrelMainWindow::slotOpenRecentSession()
{
    if (auto* action = qobject_cast<QAction*>(sender()))
        loadSession(action->data().toString());
}

void ZentrelMainWindow::slotClearHistoryRecentFile()
{
    // Writes an empty list rather than removing the key; storedList gives no entries in either
    // case.
    recentSettings().setValue(recentFileKey, QStringList());
    updateRecentFileActions();
}

void ZentrelMainWindow::slotClearHistoryRecentSession()
{
    recentSettings().setValue(recentSessionKey, QStringList());
    updateRecentSessionActions();
}

void ZentrelMainWindow::slotSaveSession()
{
    saveSessionAs();
}

// True only after the session has been written. The checks that can turn the command down come
// before the file dialog, so the user does not choose a name for nothing. A cancelled dialog gives
// false and leaves the current session file as it was.
bool ZentrelMainWindow::saveSessionAs()
{
    const QString title = tr("Error saving session");
    try {
        // First the offer to save changed files: a new file saved here then has the path the session needs.
        if (!askToSaveModifiedFiles())
            return false;
        {
            zor::param::Transaction guard;
            const QList<zor::param::Param*> files = zor::config::FileList::instance()->children();
            if (files.isEmpty()) {
                zor::gui::MessageBox::postMessage(QMessageBox::Critical, tr("Cannot save empty session."), title);
                return false;
            }
            for (zor::param::Param* child : files) {
                auto* file = dynamic_cast<zor::config::File*>(child);
                // Without a file name there is no path under which the session could find the file
                // again.
                if (file && file->get().fileName().isEmpty()) {
                    zor::gui::MessageBox::postMessage(QMessageBox::Critical,
                                                      tr("Cannot save session containing unsaved new files."), title);
                    return false;
                }
            }
        }
        // A session keeps this window's sheets only: the user hears which other windows will come back otherwise.
        const QStringList notKept = windowsWhoseSheetsASessionLoses();
        if (!notKept.isEmpty() &&
            QMessageBox::question(
                this, tr("Save Session"),
                tr("A session keeps the sheets of this window only. After Load Session the other windows show the "
                   "sheets stored in their files (a data file stores them when it is saved, a configuration file "
                   "stores none), so these windows will not come back with the sheets they show now:\n\n%1\n\n"
                   "Save the session anyway?")
                    .arg(notKept.join(QLatin1Char('\n'))),
                QMessageBox::Save | QMessageBox::Cancel, QMessageBox::Save) != QMessageBox::Save)
            return false;
        // The dialog starts on the current session file while that still exists, so saving it
        // again needs no browsing, and otherwise in the last folder used.
        QString start = lastDirectory();
        if (!m_currentSessionFile.isEmpty() && QFileInfo::exists(m_currentSessionFile))
            start = m_currentSessionFile;
        QString path =
            QFileDialog::getSaveFileName(this, tr("Save session as..."), start, tr("Session files (*.utsession)"));
        if (path.isEmpty())
            return false;
        setLastDirectory(path);
        // "a" becomes "a.utsession" and "a.txt" becomes "a.txt.utsession", while "A.UTSESSION" is
        // kept because case does not count here.
        if (!path.endsWith(QLatin1String(".utsession"), Qt::CaseInsensitive))
            path += QStringLiteral(".utsession");
        saveSessionTo(path);
        return true;
    } catch (const zor::Exception& e) {
        zor::gui::MessageBox::postMessage(QMessageBox::Critical, tr("Error saving session: %1").arg(e.message()),
                                          title);
    }
    return false;
}

// For a data file, the sheets are lost if they differ from the state kept by
// keepSheetsFromFirstInput or keepSheetsAsSaved. For other files two tabs are enough, even empty
// ones, while a single tab counts only if its sheet is not empty.
QStringList ZentrelMainWindow::windowsWhoseSheetsASessionLoses() const
{
    QStringList names;
    for (ZentrelMainWindow* window : ZentrelMainWindowContainer::instance()->windows()) {
        if (window == this || window->m_fileId.isEmpty() || !window->m_tabWidget)
            continue;
        QFileInfo path;
        {
            zor::param::Transaction guard;
            if (zor::config::File* file = shownFileOf(window->m_fileId))
                path = file->get();
        }
        // A data file brings back the sheets it stored; a configuration file brings back none.
        bool lost = false;
        if (path.suffix().toLower() == QLatin1String("duzozi")) {
            lost = window->sheetsChanged();
        } else {
            MainTabWidget* tabs = window->m_tabWidget;
            lost = tabs->count() > 1;
            for (int i = 0; !lost && i < tabs->count(); ++i)
                lost = tabs->sheet(i) && !tabs->sheet(i)->isEmpty();
        }
        if (lost)
            names << QStringLiteral("    ") + path.fileName() + QStringLiteral("  (") +
                         QDir::toNativeSeparators(path.absolutePath()) + QLatin1Char(')');
    }
    return names;
}

// Throws instead of posting a message; both callers turn the exception into one. The document is
// saved first, so an exception from that leaves the recent list and the current session file
// unchanged.
void ZentrelMainWindow::saveSessionTo(const QString& path)
{
    if (!m_tabWidget)
        throw zor::Exception(tr("the window has no sheets"), 5);
    // The document comes completed, its cursor links collected.
    HLayoutDoc doc = m_tabWidget->sessionLayoutDoc();
    doc.save(path);
    addRecentSession(path);
    m_currentSessionFile = path;
}

void ZentrelMainWindow::slotLoadSession()
{
    const QString path =
        QFileDialog::getOpenFileName(this, tr("Load session..."), lastDirectory(), tr("Session files (*.utsession)"));
    if (path.isEmpty())
        return;
    setLastDirectory(path);
    loadSession(path);
}

// The session is read and checked in full before an open file is touched, so a damaged one costs
// the user nothing. After closeFile there is no way back: giving up on a missing file, or a file
// that does not open, leaves the earlier files closed.
void ZentrelMainWindow::loadSession(const QString& path)
{
    const ZentrelMainWindowContainer::Busy busy;
    HLogger::trace(QStringLiteral("ZentrelMainWindow::loadSession ") + path);
    HLayoutDoc doc;
    try {
        try {
            doc.load(path);
        } catch (const zor::Exception& e) {
            // The file and what is wrong with it in words; the parser's line and column go to the details.
            const QFileInfo info(path);
            const QString name = info.absoluteFilePath();
            QString words;
            // The first test that fits names the cause, so their order matters: a missing path is
            // no file and not readable either, and would otherwise get the wrong words. A parse
            // error is known by the translated text up to its first percent sign, "Parse error at
            // line ", which finds it in the language in use.
            if (!info.exists())
                words = tr("\"%1\" cannot be found.").arg(name);
            else if (!info.isFile())
                words = tr("\"%1\" is not a file that can be opened: it is a folder, a pipe, a device or another "
                           "special file.")
                            .arg(name);
            else if (!info.isReadable())
                words = tr("\"%1\" cannot be read: permission denied.").arg(name);
            else if (e.message().contains(
                         QCoreApplication::translate("QApplication", "Parse error at line %1, \n column %2:\n%3")
                             .section(QLatin1Char('%'), 0, 0)))
                words = tr("\"%1\" is a damaged session file and cannot be read: it is cut short or it is not a "
                           "Zentrel Standard session.")
                            .arg(name);
            else
                // The session's own checks already say what is wrong.
                words = e.message();
            HLogger::error(QStringLiteral("ZentrelMainWindow::loadSession: ") + words + QStringLiteral(" (") +
                           e.message() + QLatin1Char(')'));
            zor::gui::MessageBox::postMessage(QMessageBox::Critical, tr("Error loading session: %1").arg(words),
                                              tr("Error loading session"),
                                              words == e.message() ? QString() : e.message());
            updateRecentSessionActions();
            return;
        }
        // Tested before the questions and before anything is closed. The exception goes to the
        // handler just below, which posts it.
        if (doc.configFiles.size() > maxSessionFiles)
            throw zor::Exception(tr("The session lists more than %1 files.").arg(maxSessionFiles), 3);
    } catch (const zor::Exception& e) {
        zor::gui::MessageBox::postMessage(QMessageBox::Critical, tr("Error loading session: %1").arg(e.message()),
                                          tr("Error loading session"));
        updateRecentSessionActions();
        return;
    }
    bool anyOpen = false;
    {
        zor::param::Transaction guard;
        anyOpen = !zor::config::FileList::instance()->children().isEmpty();
    }
    // Asked only when files are open. No is the default, so pressing Enter by habit closes
    // nothing.
    if (anyOpen &&
        QMessageBox::question(this, tr("Close Files?"),
                              tr("This operation will close all existing files and sheets.  Do you want to continue?"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    if (!askToSaveModifiedFiles())
        return;
    closeFile();
    // Taken by reference, because a replacement the user picks is written into the document and is
    // the path opened below. The missing files are all settled before the first one is opened.
    for (HLayoutDoc::ConfigFile& entry : doc.configFiles) {
        if (QFileInfo::exists(entry.file))
            continue;
        const auto answer = QMessageBox::question(
            this, tr("File not found"),
            tr("The following file could not be found, would you like to search at another location?\n\n%1")
                .arg(entry.file),
            QMessageBox::Yes | QMessageBox::Abort, QMessageBox::Abort);
        if (answer != QMessageBox::Yes)
            return;
        const QFileInfo missing(entry.file);
        const QString start = QDir(missing.absolutePath()).exists() ? missing.absolutePath() : lastDirectory();
        // Offers files with the same ending: for "scan.old.zudav" the filter reads "scan.old.zudav
        // (*.old.zudav)", since completeSuffix starts after the first dot.
        const QString filter =
            missing.fileName() + QStringLiteral(" (*.") + missing.completeSuffix() + QStringLiteral(")");
        const QString chosen = QFileDialog::getOpenFileName(this, tr("Open File"), start, filter);
        if (chosen.isEmpty())
            return;
        entry.file = chosen;
    }
    // The window shows no file while the user is asked where the missing ones are: its sheets are held from here.
    const SheetsHeld held(this);
    // The first file goes into this window, which closeFile has emptied, and each further one gets
    // a window of its own. One that does not open ends the whole load, and the session is not
    // added to the recent ones.
    for (int i : sessionOpeningOrder(doc)) {
        if (!openFile(doc.configFiles.at(i).file)) {
            closeFile();
            return;
        }
    }
    try {
        // Comes after the loop, since the entries can be bound only to files that are open. The
        // session's sheets are thus loaded after those that restoreSheets took from the data file.
        doc.bindConfigFiles();
        if (m_tabWidget)
            m_tabWidget->loadLayoutDoc(doc);
    } catch (const zor::Exception& e) {
        zor::gui::MessageBox::postMessage(QMessageBox::Critical, tr("Error loading session: %1").arg(e.message()),
                                          tr("Error loading session"));
    }
    addRecentSession(path);
    m_currentSessionFile = path;
}

// True tells the caller to go on: nothing was modified, the chosen files were written, or the user
// chose to ignore the changes. Leaving the dialog in another way gives false.
bool ZentrelMainWindow::askToSaveModifiedFiles()
{
    bool modified = false;
    {
        zor::param::Transaction guard;
        for (zor::param::Param* child : zor::config::FileList::instance()->children()) {
            auto* file = dynamic_cast<zor::config::File*>(child);
            if (file && file->configIsModified().get().value()) {
                modified = true;
                break;
            }
        }
    }
    if (!modified)
        return true;
    SaveFilesDialog dialog(this);
    dialog.exec();
    switch (dialog.result()) {
    case QDialogButtonBox::Save: {
        // A chosen file that was not written stops the command: going on would close or leave out its changes.
        bool written = true;
        // saveFile stands on the left so that it runs for each chosen file; the other way round,
        // the first failure would keep the remaining ones from being saved.
        for (const QString& id : dialog.selectedFileIds())
            written = saveFile(id) && written;
        return written;
    }
    case QDialogButtonBox::Ignore:
        return true;
    default:
        return false;
    }
}

// True tells the caller to go on, as in askToSaveModifiedFiles. With no current session and no
// open file there is nothing to save, and the dialog does not appear.
bool ZentrelMainWindow::askToSaveSession()
{
    bool anyFile = false;
    {
        zor::param::Transaction guard;
        anyFile = !zor::config::FileList::instance()->children().isEmpty();
    }
    if (m_currentSessionFile.isEmpty() && !anyFile)
        return true;
    SaveSessionDialog dialog(this);
    dialog.setText(m_currentSessionFile.isEmpty() ? tr("<New Session>")
                                                  : tr("File \"%1\" has unsaved changes.").arg(m_currentSessionFile));
    dialog.exec();
    switch (dialog.result()) {
    case QDialogButtonBox::Ignore:
        return true;
    case QDialogButtonBox::Save:
        // saveSessionAs makes the offer to save modified files itself, so returning here keeps the
        // user from being asked twice.
        if (m_currentSessionFile.isEmpty())
            return saveSessionAs();
        // Files left unsaved or a session not written are no success: the caller would go on and lose them.
        if (!askToSaveModifiedFiles())
            return false;
        try {
            // The path is known, so no file dialog is needed. An exception has to end as false,
            // because the result is what tells the caller to stop.
            saveSessionTo(m_currentSessionFile);
        } catch (const zor::Exception& e) {
            zor::gui::MessageBox::postMessage(QMessageBox::Critical, tr("Error saving session: %1").arg(e.message()),
                                              tr("Error saving session"));
            return false;
        }
        return true;
    default:
        return false;
    }
}
