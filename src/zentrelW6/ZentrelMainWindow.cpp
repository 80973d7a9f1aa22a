/*
 * Builds and tears down the main window, and routes file paths, second starts' messages, close
 * requests and dialogs through it. The constructor makes the actions first, then the docks,
 * sheets, bars and menus, and only then restores the saved layout and acts on its path. That path
 * and later messages share actOnMessage; while the container holds messages they queue in
 * m_heldMessages, which a timer empties in order. A close settles the file, saves the layout and
 * tells the container. The destructor saves the preferences before it closes the file. m_fileId
 * and m_currentViewId tell the title and the palettes dialog what is shown.
 */
#include "zentrelW6/ZentrelMainWindow.h"

#include "config/file/File.h"
#include "config/file/FileList.h"
#include "config/prefs/Prefs.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "param/model/Prefs.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/Session.h"
#include "session/view/View2dData.h"
#include "zentrelW6/ZentrelMainWindowContainer.h"
#include "zentrelW6/actions/BridgeParamAndAction.h"
#include "zentrelW6/dialogs/PreferenceDialog.h"
#include "zentrelW6/dialogs/UtAboutDialog.h"
#include "zentrelW6/docks/AnnotationPreferenceDialog.h"
#include "zentrelW6/docks/AnnotationWidget.h"
#include "zentrelW6/docks/HelpDisplayDock.h"
#include "zentrelW6/docks/PropertiesDock.h"
#include "zentrelW6/palette/PalettesDialog.h"
#include "zentrelW6/sheet/MainTabWidget.h"

#include <QByteArray>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QMimeData>
#include <QPixmap>
#include <QSettings>

ZentrelMainWindow::ZentrelMainWindow(QWidget* parent, const QString& name, const QString& filePath)
    : QMainWindow(parent)
{
    setObjectName(name);
    // Comes before the docks, bars and menus because they look their commands up in m_actions; the
    // export connection just below already needs a registered action.
    createActions();
    m_annotationDock = new AnnotationWidget(this);
    addDockWidget(Qt::BottomDockWidgetArea, m_annotationDock);
    m_annotationDock->close();
    // The File menu's export works before the table's context menu was ever opened.
    if (QAction* exportTable = m_actions.action(QStringLiteral("export_annotation_csv")))
        connect(exportTable, &QAction::triggered, m_annotationDock, qOverload<>(&AnnotationWidget::exportAnnotCSV),
                Qt::UniqueConnection);
    m_helpDock = new HelpDisplayDock(this, QStringLiteral("HelpDisplayDock"));
    addDockWidget(Qt::RightDockWidgetArea, m_helpDock);
    m_helpDock->close();
    m_tabWidget = new MainTabWidget(this);
    m_tabWidget->setObjectName(QStringLiteral("mptrTabWidget"));
    setCentralWidget(m_tabWidget);
    m_propertiesDock = new PropertiesDock(this, QStringLiteral("PropertiesDock"));
    // The docks hear of the focused cursor, view and annotations after the sheet that announced them has returned;
    // only the window's own cursor slot is called at once.
    connect(m_tabWidget, &MainTabWidget::signalCursorChanged, m_annotationDock, &AnnotationWidget::slotCursorChanged,
            Qt::QueuedConnection);
    connect(m_tabWidget, &MainTabWidget::signalAnnotationListChanged, m_annotationDock,
            &AnnotationWidget::setAnnotationIds, Qt::QueuedConnection);
    connect(m_propertiesDock, &PropertiesDock::signalHelpWanted, m_helpDock, &HelpDisplayDock::setHtml,
            Qt::QueuedConnection);
    connect(m_tabWidget, &MainTabWidget::signalCursorChanged, this, &ZentrelMainWindow::slotCursorChanged);
    connect(m_tabWidget, &MainTabWidget::signalCursorChanged, m_propertiesDock, &PropertiesDock::slotCursorChanged,
            Qt::QueuedConnection);
    connect(m_tabWidget, &MainTabWidget::signalViewChanged, m_propertiesDock, &PropertiesDock::slotViewChanged,
            Qt::QueuedConnection);
    connect(m_tabWidget, &MainTabWidget::signalViewChanged, this, &ZentrelMainWindow::slotViewChanged,
            Qt::QueuedConnection);
    connect(m_tabWidget, &MainTabWidget::layoutFilesChanged, this, &ZentrelMainWindow::refreshAllLayoutLists);
    addDockWidget(Qt::RightDockWidgetArea, m_propertiesDock);
    m_instrumentToolbar = nullptr;
    createToolBars();
    createStatusBar();
    createMenus();
    m_tabWidget->slotAddTab();
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks | QMainWindow::VerticalTabs);
    // QMainWindow::restoreState matches docks and tool bars by object name, so it can place only
    // those that exist by now.
    restoreWindowSettings();
    m_heldMessageTimer.setInterval(50);
    connect(&m_heldMessageTimer, &QTimer::timeout, this, &ZentrelMainWindow::handleHeldMessages);
    // The start-up path takes the same route as a second start's message, so a session file given
    // here loads as a session. An empty path opens nothing.
    actOnMessage(filePath);
    const QString files = qApp->property("MyFilesPath").toString();
    if (!files.isEmpty() && !QDir(files).exists())
        QDir().mkpath(files);
    slotRefreshWindowTitle();
}

ZentrelMainWindow::~ZentrelMainWindow()
{
    // Set before anything else, so that the close which the container's unlisting causes below is
    // accepted at once instead of asking about the file again.
    m_destroying = true;
    // The sheets may still announce focus changes while they are taken down; the window no longer hears them.
    if (m_tabWidget)
        disconnect(m_tabWidget, nullptr, this, nullptr);
    HLogger::infof("thread:\"%s\" - Saving preferences file", HLogger::threadName());
    try {
        zor::param::Transaction guard;
        if (zor::param::System::exists())
            if (auto* prefs =
                    dynamic_cast<zor::param::Prefs*>(zor::param::System::instance()->findChild(zor::param::prefsName)))
                prefs->savePrefs();
    } catch (const zor::Exception& e) {
        // An exception that left a destructor would end the program, so a failed save of the
        // preferences is only logged and the tear-down goes on.
        HLogger::error(QStringLiteral("Exception received in ZentrelMainWindow::~ZentrelMainWindow : ") + e.message());
    }
    // takeLast drops each pointer from the list before the bridge is deleted, so the list never
    // holds a dead one. The bridges go before the file is closed.
    while (!m_bridges.isEmpty())
        delete m_bridges.takeLast();
    closeFile();
    ZentrelMainWindowContainer::instance()->closeMainWindow(this, false);
    delete m_instrumentToolbar;
    m_instrumentToolbar = nullptr;
    while (!m_temporaryFiles.isEmpty())
        QFile::remove(m_temporaryFiles.takeLast());
}

ZentrelMainWindow* ZentrelMainWindow::findMainWindow(QWidget* widget)
{
    // The search starts at the parent, so a top-level main window passed in is not its own answer:
    // it yields null, and fileIdOf a null text.
    QObject* node = widget ? widget->parent() : nullptr;
    while (node) {
        if (auto* window = qobject_cast<ZentrelMainWindow*>(node))
            return window;
        node = node->parent();
    }
    return nullptr;
}

QString ZentrelMainWindow::fileIdOf(QWidget* widget)
{
    const ZentrelMainWindow* window = findMainWindow(widget);
    return window ? window->fileId() : QString();
}

// With a file shown the title reads like "part.dat[*] - " followed by the application name and
// version; without one it is just the name and version. Qt replaces [*] by an asterisk while the
// window is marked modified.
void ZentrelMainWindow::slotRefreshWindowTitle()
{
    QString title = QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion();
    if (!m_fileId.isEmpty()) {
        QString name;
        try {
            zor::param::Transaction guard;
            zor::param::Param* files = (*zor::param::System::instance())[zor::param::filesName];
            if (auto* file = dynamic_cast<zor::config::File*>((*files)[m_fileId]))
                name = file->get().fileName();
        } catch (const zor::Exception& e) {
            // A failed lookup leaves the name empty, so the title falls back to "New File" like
            // that of a file which has no name yet.
            HLogger::error(QStringLiteral("Exception received in ZentrelMainWindow::slotRefreshWindowTitle : ") +
                           e.message());
        }
        if (name.isEmpty())
            name = tr("New File");
        title = QStringLiteral("%1[*] - ").arg(name) + title;
    }
    setWindowTitle(title);
}

void ZentrelMainWindow::restoreWindowSettings()
{
    QSettings settings{QString::fromLatin1(settingsOrganisation), QString::fromLatin1(settingsApplication)};
    const QByteArray geometry = settings.value(QStringLiteral("geometry")).toByteArray();
    const QByteArray state = settings.value(QStringLiteral("state")).toByteArray();
    // The version 0 must equal the one given to saveState, or Qt refuses the stored layout. An
    // empty state, as on a first start, changes nothing.
    restoreState(state, 0);
    if (!geometry.isEmpty()) {
        restoreGeometry(geometry);
    } else {
        // With no stored geometry the window opens maximised; 1024 by 768 at the origin is the
        // size it takes when the user restores it down.
        resize(1024, 768);
        move(0, 0);
        showMaximized();
    }
    updateRecentFileActions();
    updateRecentSessionActions();
}

void ZentrelMainWindow::saveWindowSettings()
{
    QSettings settings{QString::fromLatin1(settingsOrganisation), QString::fromLatin1(settingsApplication)};
    settings.setValue(QStringLiteral("geometry"), saveGeometry());
    settings.setValue(QStringLiteral("state"), saveState(0));
}

void ZentrelMainWindow::deleteFileDocks()
{
    delete m_instrumentToolbar;
    m_instrumentToolbar = nullptr;
    deleteDefectZoneDock();
    // What the file's set-up gave goes with it.
    if (m_setUpReason)
        showSetUpReason(QString());
}

// Also called on its own, so it returns early when there is no dock. The content is deleted while
// its dock still exists, and the pointer is cleared so that a second call does nothing.
void ZentrelMainWindow::deleteDefectZoneDock()
{
    if (!m_defectZoneDock)
        return;
    delete m_defectZoneDock->widget();
    delete m_defectZoneDock;
    m_defectZoneDock = nullptr;
}

void ZentrelMainWindow::handleMessageReceived(QString message)
{
    // A message that comes inside the event loop of a question or dialog of an open, a close or a session load would
    // open a file under it: it waits until that has ended, behind any held before it.
    if (ZentrelMainWindowContainer::instance()->holdsMessages() || !m_heldMessages.isEmpty()) {
        // Sixteen messages may wait; the seventeenth is logged and dropped.
        if (m_heldMessages.size() < maxHeldMessages)
            m_heldMessages.append(message);
        else
            HLogger::warn(QStringLiteral("A second start's message was dropped: too many wait already: ") + message);
        // Starting a running QTimer restarts it, so each new message puts the next attempt 50 ms
        // from now.
        m_heldMessageTimer.start();
        return;
    }
    actOnMessage(message);
}

void ZentrelMainWindow::handleHeldMessages()
{
    // The hold is tested again before each message, since acting on one may open a question that
    // starts a new hold. The return leaves the timer running, so the rest is tried again at the
    // next tick.
    while (!m_heldMessages.isEmpty()) {
        if (ZentrelMainWindowContainer::instance()->holdsMessages())
            return;
        // The message leaves the queue before it is acted on, so a tick inside a nested event loop
        // cannot act on it twice.
        actOnMessage(m_heldMessages.takeFirst());
    }
    m_heldMessageTimer.stop();
}

void ZentrelMainWindow::actOnMessage(const QString& message)
{
    // With several windows only the first opens what a second start names; each one comes forward.
    if (QFileInfo::exists(message) && ZentrelMainWindowContainer::instance()->isMessageOpener(this)) {
        // The suffix is compared with its case: a name ending in ".UTSESSION" goes to openFile.
        if (message.endsWith(QLatin1String(".utsession")))
            loadSession(message);
        else
            openFile(message);
    }
    // Only the minimised bit is cleared, so a maximised window stays so: minimised and maximised,
    // 1 + 2 = 3, becomes 2, and with active, 8, gives 10.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
}

void ZentrelMainWindow::slotViewChanged(QString /*fileId*/, QString viewId)
{
    m_currentViewId = viewId;
}

void ZentrelMainWindow::keyPressEvent(QKeyEvent* event)
{
    ZentrelMainWindowContainer::instance()->eventFilter(this, event);
}

void ZentrelMainWindow::closeEvent(QCloseEvent* event)
{
    if (m_destroying) {
        event->accept();
        return;
    }
    // A cancelled question or a failed save keeps the window open, and neither the layout nor the
    // container's list is touched.
    if (!closeCurrentFile()) {
        event->ignore();
        return;
    }
    saveWindowSettings();
    event->accept();
    ZentrelMainWindowContainer::instance()->closeMainWindow(this, true);
}

void ZentrelMainWindow::slotShowPreferenceDialog()
{
    PreferenceDialog dialog(this, QStringLiteral("preferenceDialog"));
    dialog.exec();
}

void ZentrelMainWindow::slotShowAnnotationPreferenceDialog()
{
    AnnotationPreferenceDialog dialog(this, QStringLiteral("annotpreferenceDialog"));
    dialog.exec();
}
void ZentrelMainWindow::slotShowPalettesDialog()
{
    // Starts as the default palette and is replaced by that of the focused 2D view. If the file,
    // session or view is missing or of another type, the default stays.
    QString name;
    {
        // The transaction ends with this block, so it is not held while the modal dialog runs.
        zor::param::Transaction guard;
        if (auto* prefs = dynamic_cast<zor::config::Prefs*>(zor::param::Prefs::instance()))
            name = QString(prefs->defaultPalette.get());
        try {
            // The palette of the current 2D view, when there is one.
            auto* file = dynamic_cast<zor::config::File*>(zor::config::FileList::instance()->findChild(m_fileId));
            auto* session = file ? dynamic_cast<zor::session::Session*>(&file->session()) : nullptr;
            auto* view = session && !m_currentViewId.isEmpty()
                             ? dynamic_cast<zor::session::View2dData*>(session->views.findChild(m_currentViewId))
                             : nullptr;
            if (view)
                name = QString(view->options.palette.get());
        } catch (const zor::Exception& e) {
            HLogger::error(QStringLiteral("ZentrelMainWindow::slotShowPalettesDialog: ") + e.message());
        }
    }
    PalettesDialog dialog(this, QStringLiteral("palettesDialog"));
    // Selected before the signals are connected, so a signal raised by this preselection does not
    // reach the window's palette slots.
    dialog.selectPalette(name);
    connect(&dialog, &PalettesDialog::paletteRenamed, this, &ZentrelMainWindow::slotPaletteRenamed);
    connect(&dialog, &PalettesDialog::palettesChanged, this, &ZentrelMainWindow::slotPalettesChanged);
    dialog.exec();
    // Cuts the dialog's connections before it goes out of scope, so nothing it emits while being
    // destroyed reaches the window.
    dialog.disconnect();
}
void ZentrelMainWindow::slotShowAboutDialog()
{
    UtAboutDialog dialog(this);
    dialog.exec();
}
