// The file commands of a window: new, save, save as and close, with the product question of New.
#include "zentrelW6/ZentrelMainWindow.h"

#include "commonUI/InputDialog.h"

#include "commonUI/MessageBox.h"
#include "config/Config.h"
#include "config/Products.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "config/file/ReferenceAScanList.h"
#include "hreports/csv/DataCSVDoc.h"
#include "param/Action.h"
#include "param/ActionList.h"
#include "zentrelW6/frame/LayoutContainerViewData2D.h"
#include "param/ChildNotFoundException.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/Session.h"
#include "zentrelW6/ZentrelMainWindowContainer.h"
#include "zentrelW6/docks/AnnotationPropertyDialog.h"
#include "zentrelW6/docks/HelpDisplayDock.h"
#include "zentrelW6/dialogs/ReportDialog.h"
#include "zentrelW6/docks/HInstrumentToolbar.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStatusBar>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QComboBox>
#include <QSettings>

namespace {

// Null stands for an empty id, a file list that does not exist and a child that is not a File, so
// callers test the result before using it. The pointer is not owned, and code that lets events run
// must look the file up again afterwards.
zor::config::File* fileOf(const QString& fileId)
{
    if (fileId.isEmpty() || !zor::config::FileList::instance())
        return nullptr;
    return dynamic_cast<zor::config::File*>(zor::config::FileList::instance()->findChild(fileId));
}

QSettings windowSettings()
{
    // QSettings can't be copied or moved. Returning the temporary directly builds it in the
    // caller's variable; a named local returned from here would not compile.
    return QSettings(QString::fromLatin1(ZentrelMainWindow::settingsOrganisation),
                     QString::fromLatin1(ZentrelMainWindow::settingsApplication));
}

QString displayName(const zor::config::File& file)
{
    const QString name = file.get().fileName();
    return name.isEmpty() ? ZentrelMainWindow::tr("<New File>") : name;
}

} // namespace

QList<QPair<QString, QString>> ZentrelMainWindow::targetProducts()
{
    // Built on the first call and kept for the life of the program, so a profile that changes
    // later does not show up. Each pair is the displayed name followed by the id.
    static const QList<QPair<QString, QString>> products = [] {
        QStringList ids = zor::products::availableIds();
        QStringList ordered;
        // removeAll tells whether the id is available and also takes it out of ids, so appending
        // the rest afterwards makes no duplicate. If x, the third and the second of these are
        // available, the order becomes second, third, x. The vendor filter below keeps that order.
        for (const char* first : {"arvixplus", "lumet", "arvix1664", "arvix16128"})
            if (ids.removeAll(QLatin1String(first)) > 0)
                ordered << QLatin1String(first);
        ordered += ids;
        QList<QPair<QString, QString>> list;
        for (const QString& id : ordered) {
            const zor::products::ProfileMap& profile = zor::products::settings(id);
            if (profile.value(QStringLiteral("vendorName")).toString() == QLatin1String("Dravik"))
                list.append({profile.value(QStringLiteral("uiName")).toString(), id});
        }
        return list;
    }();
    return products;
}

QString ZentrelMainWindow::askTargetProduct(QWidget* parent, const QString& currentId)
{
    QSettings settings = windowSettings();
    // Without a current product, as for a new file, the product chosen last time is offered.
    const QString current =
        currentId.isEmpty() ? settings.value(QStringLiteral("lastproductid")).toString() : currentId;
    QStringList names;
    int preselected = -1;
    for (const auto& [name, id] : targetProducts()) {
        // names.size() is the index this name is about to get, as it is read before the append.
        // The test for a negative value keeps the first match.
        if (id == current && preselected < 0)
            preselected = names.size();
        names << name;
    }
    zor::gui::InputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("targetProductDialog"));
    dialog.setWindowTitle(tr("Select target product"));
    dialog.setLabelText(tr("Select target product"));
    dialog.setComboBoxItems(names);
    dialog.setComboBoxEditable(false);
    if (preselected >= 0) {
        dialog.setTextValue(names.at(preselected));
    } else if (auto* combo = dialog.findChild<QComboBox*>()) {
        // A product that is not offered, or none yet: nothing is preselected.
        combo->setCurrentIndex(-1);
    }
    // The dialog's layout fixes its minimum to its contents; an explicit size keeps it wide.
    dialog.resize(qMax(600, dialog.sizeHint().width()), dialog.sizeHint().height());
    // Accepting with nothing selected counts as a cancel. Both return an empty string, which
    // callers take as "do nothing", and the remembered product stays unchanged.
    if (dialog.exec() != QDialog::Accepted || dialog.textValue().isEmpty())
        return QString();
    QString chosen = QLatin1String("");
    // The dialog hands back the displayed name, so the id is found by going through the same list
    // again.
    for (const auto& [name, id] : targetProducts())
        if (name == dialog.textValue()) {
            chosen = id;
            break;
        }
    settings.setValue(QStringLiteral("lastproductid"), chosen);
    return chosen;
}

void ZentrelMainWindow::slotNewFile()
{
    try {
        // The product is asked for before any window is made, so a cancelled question leaves no
        // empty window behind.
        const QString product = askTargetProduct(this, QString());
        if (product.isEmpty())
            return;
        ZentrelMainWindow* target = this;
        // An instrument toolbar means this window already shows a file, so the new one gets a
        // window of its own. A window without a file is used itself.
        if (m_instrumentToolbar)
            target = ZentrelMainWindowContainer::instance()->createMainWindow();
        target->createNewFile(product);
    } catch (const zor::Exception& e) {
        zor::gui::MessageBox::postMessage(QMessageBox::Critical, tr("Unable to create file:\n%1").arg(e.message()),
                                          tr("Error creating config file"));
    }
}

void ZentrelMainWindow::createNewFile(const QString& productId)
{
    zor::param::Transaction guard;
    zor::config::FileList* files = zor::config::FileList::instance();
    files->beginModifyChildren();
    // The file must exist under the list before createFileDocks runs, because the docks and
    // commands look it up by its id. m_fileId is set in between for the same reason: it names the
    // window's file from here on.
    auto* file = new zor::config::File(files, files->uniqueItemName(QStringLiteral("config_File")), productId);
    m_fileId = file->objectName();
    createFileDocks(m_fileId);
    files->endModifyChildren();
}

void ZentrelMainWindow::createFileDocks(const QString& fileId)
{
    createInstrumentToolbarDock(fileId);
    createDefectZoneDock(fileId);
    connectFileCommands(fileId);
}

void ZentrelMainWindow::connectFileCommands(const QString& fileId)
{
    // Each command is connected on its own: an action that is missing or of another type gives a
    // null cast and skips that one connection. The window is the context object, so the
    // connections end when it is destroyed.
    zor::param::Transaction guard;
    zor::config::File* file = fileOf(fileId);
    if (!file)
        return;
    // The logo commands of the report settings; a file dialog they open belongs to the dialog in front.
    const auto front = [this]() -> QWidget* {
        // Evaluated when the command fires, not when it is connected, because the dialog in front
        // may differ by then. The command captures this lambda by value, since the local one is
        // gone at that time.
        QWidget* modal = QApplication::activeModalWidget();
        return modal ? modal : this;
    };
    if (auto* change = qobject_cast<zor::param::Action*>(file->action().findChild(QStringLiteral("changelogofile"))))
        connect(change, &zor::param::Action::triggered, this, [front] { ReportDialog::chooseLogo(front()); });
    if (auto* clear = qobject_cast<zor::param::Action*>(file->action().findChild(QStringLiteral("clearlogofile"))))
        connect(clear, &zor::param::Action::triggered, this, [] { ReportDialog::clearLogo(); });
    if (auto* references =
            qobject_cast<zor::param::Action*>(file->action().findChild(QStringLiteral("clearRefAscanList")))) {
        connect(references, &zor::param::Action::triggered, this, [this, fileId] {
            // Looked up when asked: the window may show another file by then.
            zor::config::File* shown = nullptr;
            // Counted before the list is cleared, as afterwards the number would be lost. Three
            // references give "3 references removed", while 0 gives the text for an already empty
            // list. The inner block ends the transaction before clearReferences is called.
            int count = 0;
            {
                zor::param::Transaction lookUp;
                shown = fileOf(fileId);
                if (shown)
                    count = shown->config().referencesAScansList().children().size();
            }
            // Nothing brings the list back: the user is told what went.
            if (shown && LayoutContainerViewData2D::clearReferences(*shown))
                statusBar()->showMessage(
                    count == 0   ? tr("The reference A-scan list is already empty.")
                    : count == 1 ? tr("Cleared the reference A-scan list: 1 reference removed.")
                                 : tr("Cleared the reference A-scan list: %1 references removed.").arg(count));
        });
    }
}

void ZentrelMainWindow::createInstrumentToolbarDock(const QString& fileId)
{
    auto* dock = new HInstrumentToolbar(fileId, this, QStringLiteral("HInstrumentToolbar"));
    // slotNewFile reads this pointer to tell whether the window is in use, so it must be set for
    // as long as a file is shown.
    m_instrumentToolbar = dock;
    addDockWidget(Qt::LeftDockWidgetArea, dock);
    // Queued, so the help text is set when control is back in the event loop and not in the middle
    // of the toolbar's own event handling.
    connect(dock, &HInstrumentToolbar::signalHelpWanted, m_helpDock, &HelpDisplayDock::setHtml, Qt::QueuedConnection);
    connect(dock, &HInstrumentToolbar::layoutFilesChanged, this, &ZentrelMainWindow::refreshAllLayoutLists);
    // The reason a set-up does not compute stays in the status bar until it computes again.
    connect(dock, &HInstrumentToolbar::setUpMessageChanged, this,
            [this](const QString& message, const QString&) { showSetUpReason(message); });
    // Together with the connection from layoutFilesChanged this makes a loop through the window: a
    // change reported by the toolbar comes back as a refresh of its list. refreshLayoutList must
    // therefore not emit layoutFilesChanged itself.
    connect(this, &ZentrelMainWindow::refreshAllLayoutLists, dock, &HInstrumentToolbar::refreshLayoutList);
    dock->setVisible(true);
    dock->raise();
    dock->setFocus(Qt::OtherFocusReason);
    // The counterpart is in closeFile, which switches this flag off again along with 2 and 4.
    m_actions.setEnabledByFlags(1, true);
    {
        zor::param::Transaction guard;
        // The connection below names its slot as text, so the compiler does not notice when
        // slotRefreshWindowTitle is renamed.
        zor::param::Param* files = (*zor::param::System::instance())[zor::param::filesName];
        (*files)[fileId]->connectAffected(this, SLOT(slotRefreshWindowTitle()));
    }
    // The connection covers later changes of the file; the title for the present state is set by
    // this direct call.
    slotRefreshWindowTitle();
}

void ZentrelMainWindow::createDefectZoneDock(const QString& fileId)
{
    m_defectZoneDock = new QDockWidget(this);
    // Qt finds docks by object name when it saves and restores a window's state, so changing this
    // name loses the dock's stored position.
    m_defectZoneDock->setObjectName(QStringLiteral("DefectZoneDock"));
    m_defectZoneDock->setWindowTitle(QStringLiteral("Defect zone"));
    m_defectZoneDock->setWidget(new AnnotationPropertyDialog(this, fileId));
    addDockWidget(Qt::BottomDockWidgetArea, m_defectZoneDock);
    m_defectZoneDock->hide();
}

void ZentrelMainWindow::slotSaveCurrentFile()
{
    saveFile(m_fileId);
}

void ZentrelMainWindow::slotSaveAsCurrentFile()
{
    saveFileAs(m_fileId);
}

bool ZentrelMainWindow::saveFile(const QString& fileId)
{
    // Stays false for a file that has no name yet; such a file is sent to saveFileAs at the end so
    // that the user can choose one.
    bool named = false;
    QString path;
    try {
        zor::param::Transaction guard;
        zor::config::File* file = fileOf(fileId);
        if (!file)
            return false;
        named = !file->get().fileName().isEmpty();
        path = file->get().absoluteFilePath();
        if (file->get().suffix().toLower() == QLatin1String("duzozi"))
            file->setSessionLayout(m_tabWidget->fileLayoutDoc(fileId).toByteArray());
    } catch (const zor::Exception& e) {
        zor::gui::MessageBox::postMessage(QMessageBox::Critical, tr("Error saving file:\n%1").arg(e.message()),
                                          tr("Error saving file"));
        return false;
    }
    // The transaction ended with the try block. Both ways lead to saveFileTo, which waits for the
    // device and must not do so inside a transaction of its caller.
    return named ? saveFileTo(QFileInfo(path), fileId) : saveFileAs(fileId);
}

bool ZentrelMainWindow::saveFileAs(const QString& fileId)
{
    QSettings settings = windowSettings();
    // The folder of the last save is offered first; the application's MyFilesPath property is used
    // until one has been stored.
    const QString start = settings.value(QStringLiteral("lastdirectory"), qApp->property("MyFilesPath")).toString();
    bool analysis = false;
    QString name;
    {
        zor::param::Transaction guard;
        zor::config::File* file = fileOf(fileId);
        if (file) {
            analysis = file->isAnalysis();
            name = file->get().fileName();
        }
    }
    // Tested before the dialog opens, so the user is not asked for a name when there is nothing to
    // save.
    if (!fileOf(fileId)) {
        zor::gui::MessageBox::postMessage(QMessageBox::Critical, tr("Cannot save file: No file selected."));
        return false;
    }
    const QString filters = analysis ? tr("Data files (*.duzozi)") + QStringLiteral(";;") + tr("Config files (*.zudav)")
                                     : tr("Config files (*.zudav)");
    const QString suffix = analysis ? QStringLiteral("duzozi") : QStringLiteral("zudav");
    const QString chosen =
        QFileDialog::getSaveFileName(this, tr("Save File"), start + QDir::separator() + name, filters);
    if (chosen.isEmpty())
        return false;
    QFileInfo target(chosen);
    settings.setValue(QStringLiteral("lastdirectory"), target.absolutePath());
    // Compared in lower case, so "scan.ZUDAV" is kept as typed. Any other ending counts as part of
    // the name: "scan.v2" becomes "scan.v2.zudav" for a file that is not an analysis and
    // "scan.v2.duzozi" for one that is.
    const QString typed = target.suffix().toLower();
    if (typed != QLatin1String("duzozi") && typed != QLatin1String("zudav"))
        target = QFileInfo(target.absoluteFilePath() + QLatin1Char('.') + suffix);
    return saveFileTo(target, fileId);
}

// Both save commands end here. False means the save did not go through, and closeCurrentFile
// relies on it to keep the file open, so every failure must return false and not just be logged.
bool ZentrelMainWindow::saveFileTo(const QFileInfo& target, const QString& fileId)
{
    bool kindChange = false;
    try {
        {
            zor::param::Transaction guard;
            zor::config::File* file = fileOf(fileId);
            if (!file)
                return false;
            const QFileInfo current = file->get();
            // A data file carries the layout of its sheets, which has to be put into the file
            // object before saveAs writes it. The target's suffix decides, as it may differ from
            // that of the current file.
            if (target.suffix().toLower() == QLatin1String("duzozi"))
                file->setSessionLayout(m_tabWidget->fileLayoutDoc(fileId).toByteArray());
            // True when a named file is saved under another suffix, such as "a.duzozi" to
            // "b.zudav". A new file has an empty base name, so its first save is not a change of
            // kind.
            kindChange = !current.baseName().isEmpty() && target.suffix() != current.suffix();
        }
        // Waiting for the device happens outside any transaction.
        zor::config::File* file = fileOf(fileId);
        if (!file)
            return false;
        if (!kindChange)
            if (auto* session = dynamic_cast<zor::session::Session*>(&file->session()))
                session->requestSyncState();
        file->saveAs(target.absoluteFilePath(), !kindChange);
        if (!kindChange) {
            // The reload of the written file is one transaction; when it is refused the file shown stays the old
            // one, and calling that a success would send the next save to the old file.
            zor::param::Transaction guard;
            // Another spelling of the same path (a link, "..") is the same file.
            const QString now = file->get().absoluteFilePath();
            if (!zor::config::File::isSamePath(file->get(), target))
                throw zor::Exception(tr("%1 was written, but the file could not be reopened from there; %2 is still "
                                        "the file shown.")
                                         .arg(target.absoluteFilePath(), now),
                                     zor::Exception::StorageError);
        }
        // After a save to the other kind, or for a file other than the window's own, the sheets on
        // show are not what was just stored, so they are not taken as the saved state.
        if (!kindChange && fileId == m_fileId)
            keepSheetsAsSaved();
        addRecentFile(target.absoluteFilePath());
        // A save of the same kind has been checked above to show the target. After a change of
        // kind that check is skipped, and the written file is opened by its path instead.
        if (kindChange)
            openFile(target.absoluteFilePath());
        return true;
    } catch (const zor::Exception& e) {
        // The user's file and the reason in words; the hidden part file and the system's code go to the details.
        const auto* words = dynamic_cast<const zor::config::File::AccessException*>(&e);
        // For any other exception words is null; the message box then gets an empty detail text
        // and nothing is logged here.
        if (words)
            HLogger::error(QStringLiteral("ZentrelMainWindow::saveFileTo: ") + e.message() + QStringLiteral(" (") +
                           words->detail() + QLatin1Char(')'));
        zor::gui::MessageBox::postMessage(QMessageBox::Critical, tr("Error saving file:\n%1").arg(e.message()),
                                          tr("Error saving file"), words ? words->detail() : QString());
        return false;
    }
}

void ZentrelMainWindow::slotCloseCurrentFile()
{
    // The last window stays open without a file, so closing a file does not end the program. By
    // now closeFile has cleared m_fileId, so another call of closeCurrentFile for this window
    // returns true without a second question.
    if (closeCurrentFile() && !ZentrelMainWindowContainer::instance()->isLastWindow())
        ZentrelMainWindowContainer::instance()->closeMainWindow(this, true);
}

bool ZentrelMainWindow::closeCurrentFile()
{
    // Declared before the first return, so every way out ends it. The container counts these
    // objects, which lets operations nest: messages wait until the last one is gone.
    const ZentrelMainWindowContainer::Busy busy;
    // With no file there is nothing to ask, and the close counts as done.
    if (m_fileId.isEmpty())
        return true;
    bool dirty = false;
    QString name;
    {
        // The block ends the transaction before the question appears, as it would otherwise stay
        // open until the user answers. That is why name and dirty are copied out.
        zor::param::Transaction guard;
        zor::config::File* file = fileOf(m_fileId);
        if (!file)
            return false;
        // A data file stores its sheets: they are unsaved when they changed since the open or the last save.
        dirty = file->isModified().get().value() ||
                (file->get().suffix().toLower() == QLatin1String("duzozi") && sheetsChanged());
        name = displayName(*file);
    }
    // An unchanged file is asked about as well, just with other buttons. Cancel is the default in
    // both cases, so pressing Enter by habit keeps the file open.
    const QMessageBox::StandardButton answer =
        dirty
            ? QMessageBox::question(this, tr("Close File"), tr("You have unsaved changes in file \"%1\".").arg(name),
                                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Cancel)
            : QMessageBox::question(this, tr("Close File"), tr("Are you sure you want to close file \"%1\"?").arg(name),
                                    QMessageBox::Close | QMessageBox::Cancel, QMessageBox::Cancel);
    // A save that did not write the file keeps it open: closing would lose the changes.
    if (answer == QMessageBox::Cancel || (answer == QMessageBox::Save && !saveFile(m_fileId)))
        return false;
    closeFile();
    return true;
}

void ZentrelMainWindow::closeFile()
{
    const SheetsHeld held(this);
    // The sheets are reset while the file still exists, before it is removed from the list below.
    if (m_tabWidget)
        m_tabWidget->resetSheets();
    if (!m_fileId.isEmpty()) {
        try {
            zor::config::File* file = nullptr;
            {
                zor::param::Transaction guard;
                file = fileOf(m_fileId);
                // The throw goes to this function's own catch: the error is logged, and the docks,
                // flags and id are still cleared. The window ends up without a file whether or not
                // the removal worked.
                if (!file)
                    throw zor::param::ChildNotFoundException(zor::config::FileList::instance(), m_fileId);
                file->config().userState().setLockState(zor::param::Param::UNLOCKED);
            }
            // Suspending waits for the device: no transaction is open around it.
            if (auto* session = dynamic_cast<zor::session::Session*>(&file->session()))
                session->setSuspended(true);
            // Emitted before removeChild, so receivers can still look the file up by its id. The
            // transaction opens after it and covers just the removal.
            emit signalFileAboutToBeClosed(m_fileId);
            zor::param::Transaction guard;
            zor::config::FileList::instance()->removeChild(file);
        } catch (const zor::Exception& e) {
            HLogger::error(QStringLiteral("exception while trying to closeFile ") + m_fileId +
                           QStringLiteral(" exception: ") + e.message());
        }
        deleteFileDocks();
    }
    // Three separate flag bits, each switched off by its own call.
    for (int mask : {1, 2, 4})
        m_actions.setEnabledByFlags(mask, false);
    // Cleared after the signal, the removal and the error text, all of which need the id.
    m_fileId.clear();
    {
        zor::param::Transaction guard;
        // The file list is shared by all windows, so the session file is forgotten when the last
        // file of the program is gone, not when this window's file is.
        if (zor::config::FileList::instance() && zor::config::FileList::instance()->children().isEmpty())
            m_currentSessionFile.clear();
    }
    slotRefreshWindowTitle();
}

void ZentrelMainWindow::slotSelectTargetProduct()
{
    zor::config::File* file = zor::config::findOpenFile(m_fileId);
    if (m_fileId.isEmpty() || !file)
        return;
    QString current;
    bool analysis = false;
    {
        zor::param::Transaction guard;
        current = file->config().productId().get().value();
    }
    {
        zor::param::Transaction guard;
        analysis = file->config().analysis().get().value();
    }
    // The product of an analysis can't be changed, so its name is shown and nothing is asked. A
    // product that is not among the offered ones leaves the name after the colon empty.
    if (analysis) {
        QString name;
        for (const auto& [uiName, id] : targetProducts())
            if (id == current) {
                name = uiName;
                break;
            }
        QMessageBox::information(this, tr("Select target product"),
                                 tr("Select target product") + QStringLiteral(": ") + name, QMessageBox::Ok);
        return;
    }
    // The current product is passed in, so it is preselected instead of the one chosen last.
    const QString chosen = askTargetProduct(this, current);
    if (chosen.isEmpty())
        return;
    // The file may have gone while the question was open.
    if (zor::config::File* still = zor::config::findOpenFile(m_fileId)) {
        zor::param::Transaction guard;
        still->config().productId().setValue(zor::config::Config::ProductId::TType(chosen));
    }
}

void ZentrelMainWindow::slotOpenRefAScanFile()
{
    zor::config::File* file = zor::config::findOpenFile(m_fileId);
    if (m_fileId.isEmpty() || !file)
        return;
    {
        zor::param::Transaction guard;
        const zor::config::ReferenceAScanList& references = file->config().referencesAScansList();
        // Checked before the file dialog, so nobody picks a file that can't be added. With a limit
        // of 10, nine references still let one more in and ten do not. The cast avoids comparing a
        // signed size with an unsigned limit.
        if (unsigned(references.children().size()) >= references.maxQty()) {
            zor::gui::MessageBox::postMessage(
                QMessageBox::Critical,
                tr("References A-Scan files imported limit (%1) is already reached.").arg(references.maxQty()));
            return;
        }
    }
    QSettings settings = windowSettings();
    const QString folder =
        settings.value(QStringLiteral("lastdirectoryrefascan"), qApp->property("MyFilesPath")).toString();
    const QString path =
        QFileDialog::getOpenFileName(this, tr("Import Reference A-Scan CSV File"), folder, tr("CSV files (*.csv)"));
    if (path.isEmpty())
        return;
    settings.setValue(QStringLiteral("lastdirectoryrefascan"), QFileInfo(path).absolutePath());
    // Writes the folder out now instead of leaving it to a later pass of the event loop.
    settings.sync();
    if (!QFileInfo::exists(path))
        return;
    // Read outside any transaction; the item is added in one.
    QVector<signed short> samples;
    bool imported = false;
    {
        // The document is given a pointer to samples, so samples is declared outside this block
        // and outlives it.
        zor::session::DataCSVDoc document(this, 0, 0, 1, 0, 1, 0);
        document.setAmplitudeVector(&samples);
        imported = document.importFromFile(path);
    }
    zor::param::Transaction guard;
    // Looked up again because the file dialog ran an event loop, during which the file may have
    // been closed; the pointer from the start must not be used any more.
    file = zor::config::findOpenFile(m_fileId);
    if (!file)
        return;
    if (!imported) {
        zor::gui::MessageBox::postMessage(
            QMessageBox::Critical,
            tr("File %1 cannot be opened. Only Dravik CSV Ref. A-Scan files can be imported.").arg(path));
        return;
    }
    // completeBaseName cuts just the last suffix: "probe.v1.csv" is listed as "probe.v1", where
    // baseName would give "probe".
    file->config().referencesAScansList().addReferenceAScan(QFileInfo(path).completeBaseName(), samples);
    statusBar()->showMessage(tr("Reference A-Scan file imported successfully, see A-Scan view properties panel."));
}
