#pragma once

#include "zentrelW6/actions/Actions.h"
#include "zentrelW6/sheet/MainTabWidget.h"

#include <QList>
#include <QPair>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

class AnnotationWidget;
class BridgeParamAndAction;
class HelpDisplayDock;
class PropertiesDock;
class QAction;
class QLabel;
class QDockWidget;
class QMenu;
class QFileInfo;
class QMimeData;
class QPixmap;
class QToolBar;

// The top-level window of one open file: its sheets, docks and named actions. Widgets inside it find it, and its
// actions, through findMainWindow.
class ZentrelMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Builds the window and opens the file (a null or missing path opens nothing).
    explicit ZentrelMainWindow(QWidget* parent = nullptr, const QString& name = QString(),
                               const QString& filePath = QString());
    ~ZentrelMainWindow() override;

    zor::gui::Actions& actions() { return m_actions; }

    // The window holding the widget, searched from its parent up; null outside every main window.
    static ZentrelMainWindow* findMainWindow(QWidget* widget);

    // The id of the file the window shows; empty when it shows none.
    const QString& fileId() const { return m_fileId; }
    // Set when the window opens or closes its file.
    void setFileId(const QString& id) { m_fileId = id; }
    // The file id of the window holding the widget; a null text outside every window.
    static QString fileIdOf(QWidget* widget);
    // New drag data for a picture of a cell or a sheet; the caller owns it. Carries "application/x-itemlayout"
    // with the window's file id.
    QMimeData* createDraggableImage(const QPixmap& pixmap);

    // Window geometry and dock layout under "geometry" and "state" of the window settings, shared by all windows.
    void restoreWindowSettings();
    void saveWindowSettings();
    // Deletes the instrument tool box and the defect-zone dock, when they exist.
    void deleteFileDocks();
    void deleteDefectZoneDock();

    MainTabWidget* tabWidget() const { return m_tabWidget; }
    // The focused view, as the tab widget last announced it.
    QString currentViewId() const { return m_currentViewId; }
    AnnotationWidget* annotationDock() const { return m_annotationDock; }
    HelpDisplayDock* helpDock() const { return m_helpDock; }
    // Where the reason a set-up does not compute stands in the status bar, until it computes again.
    QLabel* setUpReasonLabel() const { return m_setUpReason; }
    PropertiesDock* propertiesDock() const { return m_propertiesDock; }
    const QList<QAction*>& recentFileActions() const { return m_recentFileActions; }
    const QList<QAction*>& recentSessionActions() const { return m_recentSessionActions; }
    QMenu* recentFilesMenu() const { return m_recentFilesMenu; }
    QToolBar* fileToolBar() const { return m_fileToolBar; }
    QToolBar* displayToolBar() const { return m_displayToolBar; }
    // Adds the action to the tool bar with a button that opens the action's menu at the first click.
    static void addPopupAction(QToolBar* bar, QAction* action);
    // The target products offered to the user: (display name, product id), the vendor's own profiles first.
    static QList<QPair<QString, QString>> targetProducts();
    // Asks for a product (the last one chosen preselected when currentId is empty); a null text when cancelled.
    static QString askTargetProduct(QWidget* parent, const QString& currentId);
    // A new configuration of the product, shown in this window.
    void createNewFile(const QString& productId);
    // The tool box and the hidden "Defect zone" dock of the file now shown; the flag-1 actions on.
    void createFileDocks(const QString& fileId);
    void createInstrumentToolbarDock(const QString& fileId);
    void createDefectZoneDock(const QString& fileId);
    // Answers the file's commands (its actions) that need a window.
    void connectFileCommands(const QString& fileId);
    // Each answers whether the file was written.
    bool saveFile(const QString& fileId);
    bool saveFileAs(const QString& fileId);
    bool saveFileTo(const QFileInfo& target, const QString& fileId);
    // Asks about unsaved changes and detaches the file; false when the user cancelled or the save failed.
    bool closeCurrentFile();
    // Detaches the window from its file and removes the file.
    void closeFile();
    QDockWidget* instrumentToolbarDock() const { return m_instrumentToolbar; }
    QDockWidget* defectZoneDock() const { return m_defectZoneDock; }
    // True when a file of the path's absolute path (compared exactly) is open in any window.
    static bool isFileOpen(const QString& path);
    // Loads the path as a new entry of the open files, inside the caller's transaction; with trial set nothing of
    // it stays. A failure cancels the transaction and is thrown on.
    static void loadFile(const QString& path, bool trial);
    // Opens the file into this window when it shows none, else into a new window; tells the user why it failed.
    bool openFile(const QString& path);
    // Loads the file into this window, which shows none.
    bool loadFileIntoWindow(const QString& path);
    // Replaces the sheets by the stored workspace bytes of a data file; empty bytes change nothing.
    void restoreSheets(const QByteArray& bytes);
    // The sheets of this window's file as a save would store them; empty when that fails.
    QByteArray fileSheets() const;
    // The sheets that count as saved: after an open, those of the user's first input (the views settle their
    // cursors and options first); after a save, those written.
    void keepSheetsFromFirstInput();
    void keepSheetsAsSaved();
    // Whether the sheets changed since they were kept.
    bool sheetsChanged() const;
    // Closes this window's file and opens the session's files and sheets.
    void loadSession(const QString& path);
    // Writes the open files and this window's sheets to a session file the user picks; true when written.
    bool saveSessionAs();
    // Writes the session of the open files and this window's sheets to the path.
    void saveSessionTo(const QString& path);
    // The other windows whose sheets a session saved here would not bring back as they are now, one line each
    // naming the file the window shows: a data file's window whose sheets changed since they were stored, a
    // configuration's window that shows any sheet beyond one empty one.
    QStringList windowsWhoseSheetsASessionLoses() const;
    QString currentSessionFile() const { return m_currentSessionFile; }
    // Offers to save the files whose configuration changed; false when the user cancelled or a chosen save failed.
    bool askToSaveModifiedFiles();
    // Offers to save the session before the files go; false when the user cancelled or the session was not written.
    bool askToSaveSession();
    void addRecentFile(const QString& path);
    void addRecentSession(const QString& path);
    void updateRecentFileActions();
    void updateRecentSessionActions();
    // The most sessions and files a session file may list.
    static constexpr int maxSessionFiles = 64;
    // Files the window removes from disk when it is destroyed.
    void addTemporaryFile(const QString& path) { m_temporaryFiles.append(path); }

    // The window settings' organisation and application.
    static constexpr const char* settingsOrganisation = "Dravik";
    static constexpr const char* settingsApplication = "ZentrelW6";

Q_SIGNALS:
    void refreshAllLayoutLists();
    // Emitted with the window's file id when the window closes its file.
    void signalFileAboutToBeClosed(QString fileId);

public Q_SLOTS:
    // The file, session, dialog and display commands; those of later work do nothing yet.
    void slotNewFile();
    void slotOpenFile();
    void slotSaveCurrentFile();
    void slotSaveAsCurrentFile();
    void slotCloseCurrentFile();
    void slotSaveSession();
    void slotLoadSession();
    void slotOpenRefAScanFile();
    void slotOpenRecentFile();
    void slotClearHistoryRecentFile();
    void slotOpenRecentSession();
    void slotClearHistoryRecentSession();
    void slotShowPreferenceDialog();
    void slotShowAnnotationPreferenceDialog();
    void slotShowAnnotationPropertieDialog();
    void slotShowPalettesDialog();
    void slotShowAboutDialog();
    void slotSelectTargetProduct();
    void slotCursorDisplayProperties();
    void slotViewDisplayProperties();
    void handleMessageReceived(QString message);
    void slotCursorChanged(QString fileId, QString cursorName);
    void slotRefreshWindowTitle();
    void slotToggleUnits();
    void slotToggleBackground();
    void slotPalettesChanged(QString palette);
    // Every view (and the default palette) that named the palette takes its new name.
    void slotPaletteRenamed(QString from, QString to);
    void slotViewChanged(QString fileId, QString viewId);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Shows the reason a set-up does not compute, or takes it away (empty).
    void showSetUpReason(const QString& reason);
    void fitSetUpReason();
    void closeEvent(QCloseEvent* event) override;

    // The file commands; they do nothing yet.
    void createActions();
    void createRecentActions();
    void createToolBars();
    void createStatusBar();
    void createMenus();

private:
    // Holds the sheets' screen updates off while it lives (nested holds count); when the last one goes the sheets
    // are drawn at once. The window's own updates stay on: Qt drops an expose that comes while they are off (the
    // sheets' tab change lets the event loop run), and then draws the window only at the next expose.
    class SheetsHeld
    {
    public:
        explicit SheetsHeld(ZentrelMainWindow* window);
        ~SheetsHeld();
        SheetsHeld(const SheetsHeld&) = delete;
        SheetsHeld& operator=(const SheetsHeld&) = delete;

    private:
        QPointer<ZentrelMainWindow> m_window;
        QPointer<MainTabWidget> m_tabs;
    };

    // Guarded: a caller may replace the central widget.
    QPointer<MainTabWidget> m_tabWidget;
    int m_sheetsHeld = 0;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_editMenu = nullptr;
    QMenu* m_layoutMenu = nullptr;
    QMenu* m_viewMenu = nullptr;
    QMenu* m_reportMenu = nullptr;
    QMenu* m_helpMenu = nullptr;
    QToolBar* m_fileToolBar = nullptr;
    QToolBar* m_displayToolBar = nullptr;
    QList<QAction*> m_recentFileActions;
    QMenu* m_recentFilesMenu = nullptr;
    QMenu* m_recentSessionsMenu = nullptr;
    QList<QAction*> m_recentSessionActions;
    QDockWidget* m_instrumentToolbar = nullptr;
    HelpDisplayDock* m_helpDock = nullptr;
    QLabel* m_setUpReason = nullptr;
    PropertiesDock* m_propertiesDock = nullptr;
    AnnotationWidget* m_annotationDock = nullptr;
    QDockWidget* m_defectZoneDock = nullptr;
    QList<BridgeParamAndAction*> m_bridges;
    QString m_currentSessionFile;
    QString m_fileId;
    // The file's sheets when it was opened or last saved: a data file stores them, so a change is unsaved.
    QByteArray m_savedSheets;
    bool m_sheetsKept = false;
    QPointer<QObject> m_firstInput;
    QString m_currentViewId;
    zor::gui::Actions m_actions;
    QStringList m_temporaryFiles;
    // Set by the destructor, whose unlisting closes the window once more: that close only accepts.
    bool m_destroying = false;
    // A second start's messages that came while the container held them, in their order; a few at most.
    static constexpr int maxHeldMessages = 16;
    QStringList m_heldMessages;
    QTimer m_heldMessageTimer;
    // Opens what the message names (when this window is the opener) and brings the window forward.
    void actOnMessage(const QString& message);
    void handleHeldMessages();
};
