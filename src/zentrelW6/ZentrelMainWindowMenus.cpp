// What the window shows around its sheets: the menu bar, the two tool bars and the status bar, made of the named
// actions; and the two file helpers the opening of files uses.
#include "zentrelW6/ZentrelMainWindow.h"

#include "config/file/File.h"
#include "config/file/FileList.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "zentrelW6/docks/AnnotationWidget.h"
#include "zentrelW6/docks/HelpDisplayDock.h"
#include "zentrelW6/docks/PropertiesDock.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace {

// An entry list: an action name, "-" for a separator, or "@..." for a toggle action of a dock or tool bar.
void fill(QWidget* target, zor::gui::Actions& actions, const QMap<QString, QAction*>& toggles,
          const std::initializer_list<const char*>& entries)
{
    // Entries are appended in the given order, so the list is the order on screen. A name without
    // an action is left out and the rest still follows.
    for (const char* entry : entries) {
        const QString name = QString::fromLatin1(entry);
        if (name == QLatin1String("-")) {
            // QWidget has no call of its own for separators, so the target must be a menu or a
            // tool bar; on another widget a "-" does nothing.
            if (auto* menu = qobject_cast<QMenu*>(target))
                menu->addSeparator();
            else if (auto* bar = qobject_cast<QToolBar*>(target))
                bar->addSeparator();
        } else if (name.startsWith(QLatin1Char('@'))) {
            // The @ is part of the key, so the caller's map must hold the entry exactly as
            // written, such as "@help". A toggle is not tested for null as the action below is.
            target->addAction(toggles.value(name));
        } else if (QAction* action = actions.action(name)) {
            target->addAction(action);
        }
    }
}

} // namespace

// The action goes in first, because the bar makes the button for it only then and widgetForAction
// finds the button by the action. InstantPopup opens the menu on a plain click, where the default
// mode waits for the button to be held down. The action must not be null.
void ZentrelMainWindow::addPopupAction(QToolBar* bar, QAction* action)
{
    bar->addAction(action);
    if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
        button->setPopupMode(QToolButton::InstantPopup);
}

// Takes the toggle actions from the three docks, so these must exist, and has to run before
// createMenus, which takes the toggle actions of the bars made here. Entries land in call order:
// fill adds the plain runs and addPopupAction puts the ones with a popup between them.
void ZentrelMainWindow::createToolBars()
{
    m_fileToolBar = addToolBar(tr("File"));
    // QMainWindow::saveState and restoreState know a tool bar by its object name; with another
    // text here, a layout stored under this one would no longer find the bar.
    m_fileToolBar->setObjectName(QStringLiteral("m_ptrFileToolBar"));
    m_displayToolBar = addToolBar(tr("View"));
    m_displayToolBar->setObjectName(QStringLiteral("m_ptrDisplayToolBar"));
    const QMap<QString, QAction*> toggles = {{"@properties", m_propertiesDock->toggleViewAction()},
                                             {"@annotations", m_annotationDock->toggleViewAction()},
                                             {"@help", m_helpDock->toggleViewAction()}};
    QToolBar* file = m_fileToolBar;
    fill(file, m_actions, toggles, {"file_newFile", "file_openFile"});
    addPopupAction(file, m_actions.action(QStringLiteral("file_openRecentFile")));
    fill(file, m_actions, toggles,
         {"file_saveFile", "-", "file_openReferenceAScan", "report_createreport", "-", "pref_units", "pref_background",
          "-", "edit_palettes", "-", "layout_splitHor", "layout_splitVert", "layout_deleteArea", "-", "@properties",
          "@annotations", "@help"});
    QToolBar* view = m_displayToolBar;
    for (const char* name : {"view3d_options", "view_rulers", "view_paletteposition", "view_palette", "view_depthAmpl"})
        addPopupAction(view, m_actions.action(QLatin1String(name)));
    fill(view, m_actions, toggles,
         {"-", "view_tag", "view_overlay", "view_fixedaspectratio", "-", "view_zoomin", "view_zoomout"});
    addPopupAction(view, m_actions.action(QStringLiteral("view_rotate")));
    view->addSeparator();
    addPopupAction(view, m_actions.action(QStringLiteral("cursor_all")));
    fill(view, m_actions, toggles,
         {"cursor_delete", "cursor_link", "cursor_unlink", "-", "annotation_rectbox", "annotation_delete"});
}

void ZentrelMainWindow::createStatusBar()
{
    statusBar()->showMessage(tr("Ready"));
    statusBar()->setObjectName(QStringLiteral("status_bar"));
    // Connected by the text of the signature, which must stay that of QStatusBar::showMessage: a
    // mismatch shows at run time, not when compiling.
    zor::param::Transaction::connectFailReason(statusBar(), SLOT(showMessage(QString, int)));
    // A permanent part of the bar: the messages and the tips of the rows the pointer crosses never cover it.
    m_setUpReason = new QLabel(statusBar());
    m_setUpReason->setObjectName(QStringLiteral("setUpReason"));
    // Keeps Qt from reading a reason with angle brackets as markup and swallowing part of it.
    m_setUpReason->setTextFormat(Qt::PlainText);
    m_setUpReason->setWordWrap(true);
    m_setUpReason->hide();
    statusBar()->addPermanentWidget(m_setUpReason);
}

// An empty reason hides the label. The width is fitted before the label is shown, so that it does
// not first appear with the width of the previous text.
void ZentrelMainWindow::showSetUpReason(const QString& reason)
{
    m_setUpReason->setText(reason);
    m_setUpReason->setToolTip(reason);
    fitSetUpReason();
    m_setUpReason->setVisible(!reason.isEmpty());
}

// Example for a window 1200 wide: the limit is 800. A longest line of 300 pixels gives a minimum
// of 308, so nothing wraps; one of 1000 gives 800 and wraps. An empty text counts as one line of 0
// + 8 pixels.
void ZentrelMainWindow::fitSetUpReason()
{
    // As wide as its longest line, up to two thirds of the window: a wrapped label alone keeps to a narrow column.
    int longest = 0;
    for (const QString& line : m_setUpReason->text().split(QLatin1Char('\n')))
        longest = std::max(longest, m_setUpReason->fontMetrics().horizontalAdvance(line) + 8);
    // Multiplied before dividing, as 2 / 3 alone is 0 in whole numbers. The floor of 200 takes
    // over in windows narrower than 300.
    const int widest = std::max(200, width() * 2 / 3);
    m_setUpReason->setMaximumWidth(widest);
    m_setUpReason->setMinimumWidth(std::min(longest, widest));
}

// The limit follows the width of the window, so it is worked out again on each resize. The test
// lets a resize pass that arrives while there is no label yet.
void ZentrelMainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (m_setUpReason)
        fitSetUpReason();
}

// Runs after createToolBars, whose bars supply two of the toggles. The menus hold the same action
// objects as the bars, so a state set once on an action, such as greyed or checked, shows in each
// place it appears.
void ZentrelMainWindow::createMenus()
{
    const QMap<QString, QAction*> toggles = {{"@properties", m_propertiesDock->toggleViewAction()},
                                             {"@annotations", m_annotationDock->toggleViewAction()},
                                             {"@help", m_helpDock->toggleViewAction()},
                                             {"@fileBar", m_fileToolBar->toggleViewAction()},
                                             {"@viewBar", m_displayToolBar->toggleViewAction()}};
    m_fileMenu = menuBar()->addMenu(tr("&File"));
    fill(m_fileMenu, m_actions, toggles,
         {"file_newFile", "-", "file_openFile", "file_openRecentFile", "file_openReferenceAScan", "-", "file_saveFile",
          "file_saveAsFile", "file_saveSession", "file_loadSession"});
    QMenu* sessions = m_fileMenu->addMenu(tr("Recen&t Sessions"));
    m_recentSessionsMenu = sessions;
    // These are the objects that updateRecentSessionActions renames, shows and hides, so the menu
    // needs no rebuilding when the list changes. They must have been created before this call.
    sessions->addActions(m_recentSessionActions);
    sessions->addSeparator();
    sessions->addAction(m_actions.action(QStringLiteral("file_clearsessionhistory")));
    fill(m_fileMenu, m_actions, toggles,
         {"export_generate", "-", "file_selectProduct", "-", "file_closeFile", "file_closeApp"});

    m_editMenu = menuBar()->addMenu(tr("&Edit"));
    // The separator at the end here and the one that starts the next list of this menu frame the
    // Toolbars submenu, which addMenu puts at the current end.
    fill(m_editMenu, m_actions, toggles, {"edit_palettes", "-"});
    QMenu* bars = m_editMenu->addMenu(tr("&Toolbars"));
    fill(bars, m_actions, toggles, {"@fileBar", "@viewBar"});
    fill(m_editMenu, m_actions, toggles,
         {"-", "@properties", "@annotations", "-", "edit_annotpreference", "edit_preference"});

    m_layoutMenu = menuBar()->addMenu(tr("&Layout"));
    fill(m_layoutMenu, m_actions, toggles,
         {"layout_splitHor", "layout_splitVert", "layout_deleteArea", "-", "layout_addTabSheet", "layout_copyTabSheet",
          "layout_renameTabSheet", "layout_clearTabSheet", "layout_removeTabSheet", "-", "layout_saveSheet"});

    m_viewMenu = menuBar()->addMenu(tr("&View"));
    fill(m_viewMenu, m_actions, toggles,
         {"cursor_all", "annotation_rectbox", "-", "view_exportToCSV", "view_exportToPNG", "view_saveReferenceAScan",
          "view_saveEnvelopeToRefAScan", "-"});
    QMenu* rulers = m_viewMenu->addMenu(tr("&Rulers"));
    fill(rulers, m_actions, toggles,
         {"view_rulertop", "view_rulerbottom", "view_rulerleft", "view_rulerright", "view_rulercircular"});
    QMenu* grids = m_viewMenu->addMenu(tr("&Grids"));
    fill(grids, m_actions, toggles, {"view_gridhorizontal", "view_gridvertical", "view_griddots"});
    fill(m_viewMenu, m_actions, toggles,
         {"view_paletteposition", "view_palette", "view_depthAmpl", "-", "view_tag", "view_overlay",
          "view_fixedaspectratio", "-", "view_rotate", "-", "layout_deleteArea", "-", "@properties"});

    m_reportMenu = menuBar()->addMenu(tr("&Report"));
    fill(m_reportMenu, m_actions, toggles, {"report_createreport", "export_generate"});

    m_helpMenu = menuBar()->addMenu(tr("&Help"));
    fill(m_helpMenu, m_actions, toggles, {"@help", "-", "help_about"});
}

// Children of the list that are not files are passed over. An exception counts as not open, so
// openFile then goes on to load the path.
bool ZentrelMainWindow::isFileOpen(const QString& path)
{
    try {
        zor::param::Transaction guard;
        // Canonically, as a save compares them: a file opened under a link is the file it names.
        const QFileInfo wanted(path);
        for (zor::param::Param* child : zor::config::FileList::instance()->children()) {
            auto* file = dynamic_cast<zor::config::File*>(child);
            if (file && zor::config::File::isSamePath(file->get(), wanted))
                return true;
        }
    } catch (const zor::Exception&) {
    }
    return false;
}

// Adds an item to the list of open files and loads the path into it, all in one transaction. With
// trial set the load runs in full and is then cancelled: it throws what a real load would throw
// but leaves no open file. loadFileIntoWindow does this before it asks about an older file.
void ZentrelMainWindow::loadFile(const QString& path, bool trial)
{
    zor::param::Transaction guard;
    try {
        auto* file = dynamic_cast<zor::config::File*>(zor::config::FileList::instance()->addNewItem());
        if (!file)
            throw zor::Exception(QStringLiteral("The list of open files made no file for %1").arg(path), 5);
        file->load(path, false);
    } catch (...) {
        // Cancelled while the guard is still open; otherwise closing it could keep the half-loaded
        // item in the list.
        zor::param::Transaction::cancel();
        throw;
    }
    if (trial)
        zor::param::Transaction::cancel();
}
