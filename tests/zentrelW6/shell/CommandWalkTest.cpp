// Every command of the real main window walked, with the sample open and with no file: each is disabled or does
// something the user sees (a dialog, a message, a changed picture, sheet, window or file). A command the table below
// does not know fails the walk, so that a new command is walked too.
#include "ptwutils/lib/HLogger.h"
#include "support/ErrorLog.h"
#include "commonUI/mainwindowdbg/MainWindowDbg.h"
#include "i3d/box/InspectionBoxVTK.h"
#include "i3d/plan/ScanPlanVTK.h"
#include "layout/items/LayoutItemModel3D.h"
#include "views/class/HView.h"
#include "views/class/HViewFrame.h"
#include "views/class/ViewThread.h"
#include "zentrelW6/ZentrelMainWindow.h"
#include "zentrelW6/actions/ActionChoiceList.h"
#include "zentrelW6/actions/Actions.h"
#include "zentrelW6/dialogs/SaveLayoutDialog.h"
#include "zentrelW6/docks/ConfigTreeItem.h"
#include "zentrelW6/docks/HInstrumentToolbar.h"
#include "zentrelW6/docks/HInstrumentToolbarWidget.h"
#include "zentrelW6/docks/PropertiesDock.h"
#include "zentrelW6/docks/ViewsAndExtractionsTreeView.h"
#include "zentrelW6/frame/LayoutContainerView3D.h"
#include "zentrelW6/frame/LayoutContainerViewData2D.h"
#include "zentrelW6/frame/LayoutFrame.h"
#include "zentrelW6/sheet/Sheet.h"
#include "layout/doc/HLayoutDoc.h"
#include "zentrelW6/sheet/MainTabWidget.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QDateTime>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QTreeWidgetItemIterator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <vtkActor.h>
#include <vtkRenderer.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <algorithm>
#include <set>
#include <string>

namespace {

using zor::shelltest::container;
using zor::shelltest::spin;

// What a command may do that the walk sees.
enum Effect : unsigned {
    Nothing = 0,
    Dialog = 1,      // a window of its own opens (closed again by the walk)
    Message = 2,     // a message is shown to the user
    Picture = 4,     // the main window's picture changes
    Sheets = 8,      // the number of sheets changes
    Windows = 16,    // the number of main windows changes
    Written = 32,    // a file is written into the walk's folder (a file dialog answered there)
    Checked = 64,    // its checked state flips
    MouseGrab = 128, // a widget takes the mouse to place what the next click says
    Greyed = 256,    // entries of the menu bar are greyed or offered again
    Marked = 512,    // its list marks another choice as the one in use
};

std::string effectText(unsigned effects)
{
    if (effects == Nothing)
        return "nothing";
    std::string text;
    const std::pair<Effect, const char*> names[] = {{Dialog, "dialog"},  {Message, "message"}, {Picture, "picture"},
                                                    {Sheets, "sheets"},  {Windows, "windows"}, {Written, "written"},
                                                    {Checked, "checked"}};
    for (const auto& [bit, name] : names)
        if (effects & bit)
            text += (text.empty() ? "" : "|") + std::string(name);
    return text;
}

QString plain(const QString& text)
{
    return QString(text).remove(QLatin1Char('&')).trimmed();
}

// A command the walk found, by the name the table knows it by: the registry's name, else where it was found and
// its text.
struct Command
{
    QString name;
    QPointer<QAction> action;
    QPointer<QAbstractButton> button;
    // An entry of a context menu that lives only while its menu shows: the widget whose menu holds it.
    QPointer<QWidget> contextOwner;
    bool contextEnabled = false;
    // A choice of a list, whose entries the list makes again when another view takes it: its list and text.
    QPointer<QAction> list;
    QString choice;
    // The action as it stands now.
    QAction* current() const
    {
        if (list && list->menu())
            for (QAction* entry : list->menu()->actions())
                if (QString(entry->text()).remove(QLatin1Char('&')).trimmed() == choice)
                    return entry;
        return action;
    }
    bool enabled() const
    {
        if (contextOwner)
            return contextEnabled;
        if (QAction* now = current())
            return now->isEnabled();
        return button && button->isEnabled() && button->isVisibleTo(button->window());
    }
};

// Closes whatever window a command opens while it lives: a file dialog that saves is answered with a name in the
// walk's folder, a question with No, Discard or Close, everything else is cancelled.
class Closer
{
public:
    explicit Closer(const QString& folder)
        : m_folder(folder)
    {
        m_clock.start();
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start(30);
    }
    QStringList opened;
    // Popup menus that the command opens are closed too (not the context menu the walk opens itself).
    bool closeMenus = true;
    // Whether a window or menu the command opened still shows.
    bool busy() const
    {
        return QApplication::activeModalWidget() ||
               (closeMenus && qobject_cast<QMenu*>(QApplication::activePopupWidget())) || !windows().isEmpty();
    }

private:
    // The windows that show besides the main windows, their tips and menus.
    static QWidgetList windows()
    {
        QWidgetList shown;
        QWidget* modal = QApplication::activeModalWidget();
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible() || qobject_cast<QMenu*>(top) || top->inherits("ZentrelMainWindow") ||
                top->inherits("QTipLabel") || top->windowType() == Qt::ToolTip || top->windowType() == Qt::Popup)
                continue;
            if (modal && top != modal && top->isAncestorOf(modal))
                continue;
            shown << top;
        }
        return shown;
    }

    void poll()
    {
        if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget()); popup && closeMenus) {
            opened << QStringLiteral("menu");
            popup->close();
            return;
        }
        for (QWidget* top : windows()) {
            // Answered once: cancelled when it still shows a second later.
            const QVariant answeredAt = top->property("walkAnsweredAt");
            if (answeredAt.isValid()) {
                if (m_clock.elapsed() - answeredAt.toLongLong() > 1000) {
                    if (auto* dialog = qobject_cast<QDialog*>(top))
                        dialog->reject();
                    else
                        top->close();
                }
                continue;
            }
            top->setProperty("walkAnsweredAt", m_clock.elapsed());
            const QString seenAs =
                QStringLiteral("%1 \"%2\"").arg(QLatin1String(top->metaObject()->className()), top->windowTitle());
            opened << seenAs;
            // A dialog that comes back after its answer is cancelled the second time.
            const bool again = opened.count(seenAs) > 1;
            if (auto* files = qobject_cast<QFileDialog*>(top);
                files && files->acceptMode() == QFileDialog::AcceptSave && !again) {
                QString suffix =
                    files->defaultSuffix().isEmpty() ? QString() : QLatin1Char('.') + files->defaultSuffix();
                const QRegularExpression pattern(QStringLiteral("\\*(\\.[A-Za-z0-9]+)"));
                if (const QRegularExpressionMatch match = pattern.match(files->selectedNameFilter());
                    suffix.isEmpty() && match.hasMatch())
                    suffix = match.captured(1);
                const QString path = QDir(m_folder).filePath(QStringLiteral("walk%1%2").arg(++m_count).arg(suffix));
                if (auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    name->setText(path);
                QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
            } else if (auto* box = qobject_cast<QMessageBox*>(top)) {
                if (QAbstractButton* no = box->button(QMessageBox::No))
                    no->click();
                else if (QAbstractButton* discard = box->button(QMessageBox::Discard))
                    discard->click();
                else if (QAbstractButton* close = box->button(QMessageBox::Close))
                    close->click();
                else if (QAbstractButton* cancel = box->button(QMessageBox::Cancel))
                    cancel->click();
                else
                    box->reject();
            } else if (auto* dialog = qobject_cast<QDialog*>(top)) {
                dialog->reject();
            } else {
                top->close();
            }
            return;
        }
    }

    QString m_folder;
    int m_count = 0;
    QElapsedTimer m_clock;
    QTimer m_timer;
};

// Whether every 2D view of the window is done drawing: no rendering running, no pass asked for, and what its
// thread handed over delivered.
bool viewsAtRest(QWidget* window)
{
    QCoreApplication::processEvents();
    for (HViewFrame* frame : window->findChildren<HViewFrame*>()) {
        const HView* view = frame->view();
        if (!view)
            continue;
        if (view->isRendering())
            return false;
        if (const ViewThread* thread = view->viewThread();
            thread && (thread->pendingAnalysisRequests() > 0 || thread->pendingCumulatedRequests() > 0))
            return false;
    }
    return true;
}

// Spins until `done` holds, at most `ms`, in steps that leave the processor to the views' threads.
bool waitFor(const std::function<bool()>& done, int ms = 15000)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(20);
    }
    return true;
}

// Whether a list's choice carries the mark of the one in use.
bool markedInUse(QAction* choice)
{
    const QImage mark = QIcon(QString::fromLatin1(ActionChoiceList::markIcon)).pixmap(16, 16).toImage();
    return !choice->icon().isNull() && choice->icon().pixmap(16, 16).toImage() == mark;
}

// The text of the choice a list marks as the one in use, or empty.
QString markedChoice(QAction* list)
{
    if (list && list->menu())
        for (QAction* entry : list->menu()->actions())
            if (markedInUse(entry))
                return entry->text();
    return QString();
}

// Which entries of the menus are offered, menu by menu.
QString offeredIn(const QList<QAction*>& entries)
{
    QString states;
    for (QAction* entry : entries) {
        states += entry->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        if (QMenu* menu = entry->menu())
            states += QLatin1Char(menu->isEnabled() ? '(' : '[') + offeredIn(menu->actions()) + QLatin1Char(')');
    }
    return states;
}

QStringList filesIn(const QString& folder)
{
    QStringList list;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot))
        list << info.fileName() + QString::number(info.size()) + info.lastModified().toString(Qt::ISODateWithMs);
    return list;
}

class CommandWalk : public ::testing::Test
{
protected:
    void TearDown() override
    {
        QCoreApplication::processEvents();
        zor::shelltest::closeEveryWindowAndFile();
    }

    ZentrelMainWindow* activeWindow() const { return window ? window.data() : nullptr; }

    // The registry's name of an action, or empty.
    QString registeredName(QAction* action) const
    {
        for (const QString& name : window->actions().names())
            if (window->actions().action(name) == action)
                return name;
        return QString();
    }

    void add(const QString& where, QAction* action, QAction* holder = nullptr)
    {
        if (!action || action->isSeparator() || !action->isVisible() || plain(action->text()).isEmpty())
            return;
        if (qobject_cast<QWidgetAction*>(action) && !action->menu() && registeredName(action).isEmpty())
            return;
        QString name = registeredName(action);
        if (name.isEmpty())
            name = where + QLatin1Char('/') + plain(action->text());
        if (!seen.insert(name).second)
            return;
        Command command{name, action, nullptr};
        if (holder && registeredName(action).isEmpty()) {
            command.list = holder;
            command.choice = plain(action->text());
        }
        commands.push_back(command);
        if (QMenu* menu = action->menu())
            for (QAction* entry : menu->actions())
                add(name, entry, registeredName(action).isEmpty() ? nullptr : action);
    }

    void addMenu(const QString& where, QMenu* menu)
    {
        for (QAction* entry : menu->actions())
            add(where, entry);
    }

    // Every command of the window: its registry, menu bar, tool bars, docks' buttons and the views' context menus.
    void collect()
    {
        commands.clear();
        seen.clear();
        for (QAction* top : window->menuBar()->actions())
            if (top->menu())
                addMenu(plain(top->text()), top->menu());
        for (QToolBar* bar : window->findChildren<QToolBar*>())
            for (QAction* entry : bar->actions())
                add(bar->windowTitle(), entry);
        for (QDockWidget* dock : window->findChildren<QDockWidget*>()) {
            for (QAbstractButton* button :
                 dock->widget() ? dock->widget()->findChildren<QAbstractButton*>() : QList<QAbstractButton*>()) {
                if (!button->isVisibleTo(window))
                    continue;
                if (auto* tool = qobject_cast<QToolButton*>(button); tool && tool->defaultAction()) {
                    add(dock->objectName(), tool->defaultAction());
                    continue;
                }
                QString text = plain(button->text());
                if (text.isEmpty())
                    text = button->toolTip().isEmpty() ? button->objectName() : button->toolTip();
                const QString name = dock->objectName() + QLatin1Char('/') + text;
                if (seen.insert(name).second)
                    commands.push_back({name, nullptr, button});
            }
        }
        for (auto* cell : window->findChildren<QWidget*>()) {
            if (!cell->isVisibleTo(window))
                continue;
            const char* kind = nullptr;
            for (const char* each : {"LayoutContainerViewData2D", "LayoutContainerView3D", "MainTabWidget",
                                     "AnnotationTableView", "PaletteRuler", "ViewsAndExtractionsTreeView"})
                if (cell->inherits(each))
                    kind = each;
            if (!kind)
                continue;
            collectContextMenu(cell, QLatin1String(kind));
        }
    }

    // Opens the widget's context menu at its middle and runs `onMenu` on it while it shows; the menu is closed
    // after it.
    void withContextMenu(QWidget* widget, const std::function<void(QMenu*)>& onMenu)
    {
        // The menu runs its own loop: taken up there as soon as it shows.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                poll.stop();
                menu->close();
                onMenu(menu);
            }
        });
        poll.start(10);
        const QPoint at = widget->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &event);
        poll.stop();
        QApplication::processEvents();
    }

    // The entries of a menu by their path of texts, submenus made for that menu alone included.
    void entriesOf(QMenu* menu, const QString& where, QList<QPair<QString, QAction*>>& into)
    {
        for (QAction* entry : menu->actions()) {
            if (entry->isSeparator())
                continue;
            const QString path = where + QLatin1Char('/') + plain(entry->text());
            into.append({path, entry});
            if (QMenu* sub = entry->menu(); sub && registeredName(entry).isEmpty())
                entriesOf(sub, path, into);
        }
    }

    void collectContextMenu(QWidget* widget, const QString& kind)
    {
        withContextMenu(widget, [&](QMenu* menu) {
            QList<QPair<QString, QAction*>> entries;
            entriesOf(menu, kind, entries);
            for (const auto& [path, entry] : entries) {
                if (!registeredName(entry).isEmpty()) {
                    add(kind, entry);
                    continue;
                }
                if (!seen.insert(path).second)
                    continue;
                Command command{path, nullptr, nullptr};
                command.contextOwner = widget;
                command.contextEnabled = entry->isEnabled();
                commands.push_back(command);
            }
        });
    }

    // Triggers the command and says what it did: once it did one of the `awaited` effects (at most 15 s; at once
    // when none is awaited), the windows it opened are closed and the views drew, every effect as it stands.
    unsigned walk(Command& command, unsigned awaited)
    {
        waitFor([&] { return viewsAtRest(window); });
        const QImage before = window->grab().toImage();
        const int sheets = window->tabWidget()->count();
        const int windows = container().windows().size();
        const int messages = shown.messages.size();
        const QStringList files = filesIn(folder.path()) + filesIn(watched);
        QPointer<QAction> action = command.current();
        const bool checked = action && action->isChecked();
        const QString marked = markedChoice(command.list);
        const QString offered = offeredIn(window->menuBar()->actions());
        Closer closer(folder.path());
        if (action)
            action->trigger();
        else if (command.button)
            command.button->click();
        else if (command.contextOwner) {
            closer.closeMenus = false;
            withContextMenu(command.contextOwner, [&](QMenu* menu) {
                QList<QPair<QString, QAction*>> entries;
                entriesOf(menu, command.name.section(QLatin1Char('/'), 0, 0), entries);
                for (const auto& [path, entry] : entries)
                    if (path == command.name) {
                        entry->trigger();
                        return;
                    }
                ADD_FAILURE() << "the context menu lost " << qPrintable(command.name);
            });
            closer.closeMenus = true;
        }
        // What the command did so far; the picture only when asked, its grab being the dearest.
        const auto done = [&](bool withPicture) {
            unsigned effects = Nothing;
            if (!closer.opened.isEmpty())
                effects |= Dialog;
            if (shown.messages.size() != messages)
                effects |= Message;
            if (container().windows().size() != windows)
                effects |= Windows;
            if (!window)
                return effects;
            if (window->tabWidget()->count() != sheets)
                effects |= Sheets;
            if (filesIn(folder.path()) + filesIn(watched) != files)
                effects |= Written;
            if (action && action->isChecked() != checked)
                effects |= Checked;
            if (offeredIn(window->menuBar()->actions()) != offered)
                effects |= Greyed;
            if (command.list && markedChoice(command.list) != marked)
                effects |= Marked;
            if (QWidget::mouseGrabber())
                effects |= MouseGrab;
            if (withPicture && zor::shelltest::differingPixels(before, window->grab().toImage()) > 0)
                effects |= Picture;
            return effects;
        };
        waitFor([&] { return (awaited == Nothing || (done(awaited & Picture) & awaited)) && !closer.busy(); });
        unsigned effects = done(false);
        if (!window)
            return effects;
        if (QWidget* grabber = QWidget::mouseGrabber()) {
            // The user's Escape ends the pending placement.
            QTest::keyClick(grabber, Qt::Key_Escape);
            grabber->releaseMouse();
            grabber->releaseKeyboard();
        }
        waitFor([&] { return !window || viewsAtRest(window); });
        if (window && zor::shelltest::differingPixels(before, window->grab().toImage()) > 0)
            effects |= Picture;
        lastOpened = closer.opened;
        return effects;
    }

    QPointer<ZentrelMainWindow> window;
    zor::shelltest::ShownMessages shown;
    QTemporaryDir folder;
    // A folder whose files the commands may write too (the sample's).
    QString watched;
    std::vector<Command> commands;
    std::set<QString> seen;
    QStringList lastOpened;
};

// What each command does with the sample open (or with no file, for those that need none): any of its bits will do.
// A list's choices go by one row, "<list>/*"; a command whose name ends in "/" holds a menu.
const std::map<QString, unsigned>& expectedEffects()
{
    static const std::map<QString, unsigned> table = {
        {"file_newFile", Dialog | Windows},
        {"file_openFile", Dialog},
        {"file_openRecentFile", Nothing},
        {"file_openRecentFile/*", Picture | Windows | Message | Dialog},
        {"file_clearfilehistory", Picture | Greyed},
        {"file_clearsessionhistory", Greyed},
        {"File/Recent Sessions/*", Picture | Windows | Message | Dialog},
        {"file_openReferenceAScan", Dialog},
        {"file_saveFile", Written},
        {"file_saveAsFile", Dialog | Written},
        {"file_saveSession", Dialog | Written},
        {"file_loadSession", Dialog},
        {"export_generate", Dialog},
        {"export_annotation_csv", Dialog | Written},
        {"file_selectProduct", Dialog},
        {"file_closeFile", Picture | Windows},
        {"file_closeApp", Windows},
        {"edit_preference", Dialog},
        {"edit_annotpreference", Dialog},
        {"edit_annotproperties", Picture},
        {"edit_palettes", Dialog},
        {"layout_saveSheet", Dialog | Message},
        {"layout_splitHor", Picture},
        {"layout_splitVert", Picture},
        {"layout_deleteArea", Picture | Dialog},
        {"layout_addTabSheet", Sheets},
        {"layout_copyTabSheet", Sheets},
        {"layout_clearTabSheet", Dialog | Picture},
        {"layout_removeTabSheet", Sheets | Dialog},
        {"layout_renameTabSheet", Dialog},
        {"report_createreport", Dialog},
        {"pref_units", Picture},
        {"pref_background", Picture},
        {"help_about", Dialog},
        {"File/Recent Sessions", Nothing},
        {"Edit/Toolbars", Nothing},
        {"Edit/Toolbars/File", Picture | Checked},
        {"Edit/Toolbars/View", Picture | Checked},
        {"Edit/Properties", Picture | Checked},
        {"Edit/Annotations", Picture | Checked},
        {"View/Rulers", Nothing},
        {"View/Grids", Nothing},
        {"View/Properties", Picture | Checked},
        {"Help/Help", Picture | Checked},
        {"File/Properties", Picture | Checked},
        {"File/Annotations", Picture | Checked},
        {"File/Help", Picture | Checked},
        // The focused 2D view's commands.
        {"view_viewproperties", Picture},
        {"view_cursorproperties", Picture},
        {"view_rulertop", Picture},
        {"view_rulerbottom", Picture},
        {"view_rulerleft", Picture},
        {"view_rulerright", Picture},
        {"view_rulercircular", Picture},
        {"view_gridhorizontal", Picture},
        {"view_gridvertical", Picture},
        {"view_griddots", Picture},
        {"view_zoomin", Picture},
        {"view_zoomout", Picture},
        {"view_rulers", Nothing},
        {"view_overlay", Picture},
        {"view_fixedaspectratio", Picture},
        {"view_palette", Nothing},
        {"view_palette/*", Picture},
        {"view_paletteposition", Nothing},
        {"view_paletteposition/*", Picture},
        {"view_tag", Picture},
        {"view_depthAmpl", Nothing},
        {"view_depthAmpl/*", Picture},
        {"view_rotate", Nothing},
        {"view_rotate/*", Picture},
        {"view_exportToCSV", Dialog},
        {"view_exportToPNG", Dialog | Written},
        {"view_saveReferenceAScan", Dialog | Written},
        {"view_saveEnvelopeToRefAScan", Picture | Message},
        {"cursor_all", Nothing},
        {"cursor_cartesian", Picture},
        {"cursor_angular", Picture},
        {"cursor_gate", Picture},
        {"cursor_freehand", Picture},
        {"cursor_hyperbolic", Picture},
        {"cursor_rectbox", Picture},
        {"cursor_angularbox", Picture},
        {"cursor_frameextractor", Picture},
        {"cursor_delete", Picture},
        {"cursor_link", MouseGrab},
        {"cursor_unlink", Message | Picture},
        {"cursorprop_lock", Checked},
        {"cursorprop_color", Nothing},
        // The focused cursor is drawn in the highlight colour: its own shows once another is current.
        {"cursorprop_color/*", Picture | Marked},
        {"cursorprop_triggeredby", Nothing},
        {"cursorprop_triggeredby/*", Picture},
        {"annotation_rectbox", Picture},
        {"annotation_delete", Picture | Message},
        // The 3D view's commands, shown in its context menu and the View tool bar.
        {"view3d_options", Nothing},
        {"view3d_showAxis", Picture},
        {"view3d_wireMode", Picture},
        {"view3d_showDim", Picture},
        {"view3d_showElements", Picture},
        {"view3d_showExitPoint", Picture},
        {"view3d_showScanArea", Picture},
        {"view3d_showWedge", Picture},
        {"view3d_showPart", Picture},
        {"view3d_showScanAxis", Picture},
        // Docks' buttons: the tool box's pages.
        {"HInstrumentToolbar/*", Picture},
        {"PropertiesDock/*", Picture},
        // Context menus' own entries.
        {"LayoutContainerViewData2D/Quick Properties", Nothing},
        {"LayoutContainerViewData2D/Extract From", Nothing},
        {"LayoutContainerViewData2D/Extract From/*", MouseGrab},
        {"PaletteRuler/Shrink", Picture},
        {"PaletteRuler/Expand", Picture},
        {"PaletteRuler/Reset", Picture},
        {"PaletteRuler/Palette Editor", Dialog},
        {"PaletteRuler/Properties", Picture},
        {"AnnotationTableView/Delete annotation", Picture},
    };
    return table;
}

// Commands that only show their work from another state: the command walked first, unobserved.
const std::map<QString, QString>& preparedBy()
{
    // Reset brings the indicator back from where Shrink moved it.
    static const std::map<QString, QString> table = {{"PaletteRuler/Reset", "PaletteRuler/Shrink"}};
    return table;
}

// The table's row of a command: its own, its list's or its dock's.
std::optional<unsigned> expectedOf(const QString& name)
{
    const auto& table = expectedEffects();
    if (auto found = table.find(name); found != table.end())
        return found->second;
    const QString holder = name.section(QLatin1Char('/'), 0, -2);
    if (auto found = table.find(holder + QStringLiteral("/*")); !holder.isEmpty() && found != table.end())
        return found->second;
    // A dock's object name carries its file: "HInstrumentToolbar_config_File000".
    const QString dock = name.section(QLatin1Char('/'), 0, 0).section(QLatin1Char('_'), 0, 0);
    if (auto found = table.find(dock + QStringLiteral("/*")); found != table.end())
        return found->second;
    return std::nullopt;
}

class CommandWalkTest : public CommandWalk
{
protected:
    // Walks the enabled commands that `pick` selects, once each, and fails those that did not do what their row
    // says; a list walks one choice, not the one in use.
    void walkEvery(const std::function<bool(const Command&)>& pick, const std::function<void()>& before = {})
    {
        QSet<QString> listsWalked;
        for (Command& command : commands) {
            if (!window)
                return;
            if (walked.contains(command.name) || !pick(command))
                continue;
            if (before)
                before();
            if (!command.enabled())
                continue;
            const std::optional<unsigned> expected = expectedOf(command.name);
            if (!expected) {
                ADD_FAILURE() << "the walk's table lacks " << qPrintable(command.name);
                walked.insert(command.name);
                continue;
            }
            const QString holder = command.name.section(QLatin1Char('/'), 0, -2);
            if (command.button && command.button->isCheckable() && command.button->isChecked())
                continue;
            if (*expected == Nothing) {
                // It holds a menu: its entries are commands of their own.
                QAction* action = command.action;
                EXPECT_TRUE(command.contextOwner || (action && action->menu() && !action->menu()->actions().isEmpty()))
                    << qPrintable(command.name) << " holds no menu";
                walked.insert(command.name);
                continue;
            }
            QAction* now = command.current();
            if (!holder.isEmpty() && expectedOf(holder + QStringLiteral("/*")) && now &&
                (listsWalked.contains(holder) || (now->isCheckable() && now->isChecked()) || markedInUse(now)))
                continue;
            walked.insert(command.name);
            if (!holder.isEmpty())
                listsWalked.insert(holder);
            // The property commands bring their page forward: from a closed dock, so that it shows.
            if (command.name.endsWith(QLatin1String("properties")) && window->propertiesDock())
                window->propertiesDock()->close();
            if (auto first = preparedBy().find(command.name); first != preparedBy().end())
                for (Command& other : commands)
                    if (other.name == first->second)
                        walk(other, expectedOf(other.name).value_or(Nothing));
            const unsigned seenEffects = walk(command, *expected);
            EXPECT_NE(seenEffects & *expected, 0u)
                << qPrintable(command.name) << " did " << effectText(seenEffects) << ", not " << effectText(*expected)
                << " " << qPrintable(lastOpened.join(QLatin1Char(',')));
            if (command.action && command.action->isCheckable() && (seenEffects & Checked) && window)
                walk(command, *expected);
        }
    }

    // The first 2D view cell of the sheet in front showing a view of that kind, given the focus as a click does.
    void focusCell(LayoutContainerViewData2D* cell)
    {
        // The cell in focus before gives it up first, as the sheet does.
        for (LayoutFrame* other : window->findChildren<LayoutFrame*>())
            if (other != cell && other->focused())
                other->setFocused(false);
        if (cell && !cell->focused())
            cell->setFocused(true);
        QApplication::processEvents();
    }

    // The sample's copy in a window on the X server, its views drawn.
    bool openSample()
    {
        window = zor::shelltest::openSampleWindow(sample.path());
        if (!window)
            return false;
        zor::shelltest::sampleViewsDrawn(window);
        return true;
    }

    // A standard layout loaded into the sheet in front.
    void loadLayout(const char* path)
    {
        Sheet* sheet = window->tabWidget()->sheet(window->tabWidget()->currentIndex());
        HLayoutDoc doc;
        doc.load(QString::fromLatin1(path));
        sheet->loadLayoutSheet(doc, 0);
    }

    static void expectNoError(zor::test::ErrorLog& log)
    {
        const QString text = QString::fromStdString(log.take());
        EXPECT_FALSE(text.contains(QLatin1String("ERROR ")) || text.contains(QLatin1String("Exception")))
            << qPrintable(text);
    }

    QSet<QString> walked;
    zor::shelltest::SampleCopy sample;
};

bool destructive(const Command& command)
{
    return command.name == QLatin1String("file_closeFile") || command.name == QLatin1String("file_closeApp");
}

bool ofFocusedView(const Command& command)
{
    for (const char* prefix : {"view_", "cursor_", "cursorprop_", "annotation_", "view3d_", "LayoutContainer",
                               "PaletteRuler", "AnnotationTableView"})
        if (command.name.startsWith(QLatin1String(prefix)))
            return true;
    return false;
}

// Every command the window shows with the sample open is in the table.
TEST_F(CommandWalkTest, everyCommandShownWithTheSampleOpenHasItsRowInTheWalksTable)
{
    ASSERT_TRUE(openSample());
    for (LayoutContainerViewData2D* cell : window->findChildren<LayoutContainerViewData2D*>()) {
        focusCell(cell);
        collect();
        for (const Command& command : commands)
            EXPECT_TRUE(expectedOf(command.name)) << "the walk's table lacks " << qPrintable(command.name);
    }
}

// The menus', tool bars' and docks' commands that act on the window and the file, with the sample open.
TEST_F(CommandWalkTest, everyCommandOfTheWindowAndTheFileWithTheSampleOpenDoesWhatItSays)
{
    ASSERT_TRUE(openSample());
    zor::test::ErrorLog log(HLogger::Warn);
    watched = sample.dir.path();
    collect();
    walkEvery([](const Command& c) { return !destructive(c) && !ofFocusedView(c) && !c.button; },
              [&] { window->tabWidget()->setCurrentIndex(0); });
    // The tool box's pages, the current one last.
    std::reverse(commands.begin(), commands.end());
    walkEvery([](const Command& c) { return c.button != nullptr; });
    expectNoError(log);
}

// Each 2D view of the sample's sheet given the focus in turn: its commands, tool bars' and context menus' alike.
TEST_F(CommandWalkTest, everyCommandOfEachFocusedViewOfTheSampleDoesWhatItSays)
{
    ASSERT_TRUE(openSample());
    zor::test::ErrorLog log(HLogger::Warn);
    const QList<QPointer<LayoutContainerViewData2D>> cells = [&] {
        QList<QPointer<LayoutContainerViewData2D>> list;
        for (LayoutContainerViewData2D* cell : window->findChildren<LayoutContainerViewData2D*>())
            list << cell;
        return list;
    }();
    ASSERT_FALSE(cells.isEmpty());
    for (const QPointer<LayoutContainerViewData2D>& cell : cells) {
        if (!cell || !window)
            continue;
        focusCell(cell);
        collect();
        walkEvery([](const Command& c) { return ofFocusedView(c) && !c.name.startsWith(QLatin1String("layout_")); },
                  [&] { focusCell(cell); });
    }

    expectNoError(log);
}

// The sample's 3D layout in its sheet, the 3D cell given the focus: its options and context menu.
TEST_F(CommandWalkTest, everyCommandOfTheFocused3dViewOfTheSampleDoesWhatItSays)
{
    ASSERT_TRUE(openSample());
    loadLayout(":/layouts/1pa/1PAV_1AH_3DVIEW.xml");
    QPointer<LayoutContainerView3D> cell;
    ASSERT_TRUE(spin([&] {
        const QList<LayoutContainerView3D*> cells = window->findChildren<LayoutContainerView3D*>();
        cell = cells.isEmpty() ? nullptr : cells.first();
        return cell != nullptr;
    }));
    // The set-up shown in the cell before its commands change it.
    ASSERT_TRUE(waitFor([&] {
        const QList<LayoutItemModel3D*> items = window->findChildren<LayoutItemModel3D*>();
        return !items.isEmpty() && !items.first()->inspectionBox()->isHidden();
    }));
    zor::test::ErrorLog log(HLogger::Warn);
    cell->setFocused(true);
    QApplication::processEvents();
    collect();
    int shown = 0;
    for (const Command& command : commands)
        shown += command.name.startsWith(QLatin1String("view3d_")) && command.enabled() ? 1 : 0;
    EXPECT_GE(shown, 9) << "the focused 3D cell offers its options";
    walkEvery(
        [](const Command& c) {
            return c.name.startsWith(QLatin1String("view3d_")) ||
                   c.name.startsWith(QLatin1String("LayoutContainerView3D"));
        },
        [&] {
            if (cell)
                cell->setFocused(true);
            QApplication::processEvents();
        });
    for (const char* name :
         {"view3d_showAxis", "view3d_wireMode", "view3d_showWedge", "view3d_showPart", "view3d_showScanAxis"})
        EXPECT_TRUE(walked.contains(QLatin1String(name))) << name << " was walked";
    expectNoError(log);
}

// The sample's scan is sectorial: the depth colouring of its C-scan cannot be drawn, so its view offers the choice
// greyed, saying why, and keeps the amplitude colouring.
TEST_F(CommandWalkTest, theDepthModeOfTheSamplesSectorialCScanIsGreyedWithTheReasonAsItsToolTip)
{
    ASSERT_TRUE(openSample());
    auto* modes = qobject_cast<ActionChoiceList*>(window->actions().action(QStringLiteral("view_depthAmpl")));
    ASSERT_NE(modes, nullptr);
    int offering = 0;
    for (LayoutContainerViewData2D* cell : window->findChildren<LayoutContainerViewData2D*>()) {
        focusCell(cell);
        if (!modes->isEnabled() || !modes->menu())
            continue;
        ++offering;
        std::map<QString, QAction*> entries;
        for (QAction* entry : modes->menu()->actions())
            entries[plain(entry->text())] = entry;
        ASSERT_TRUE(entries.count(QStringLiteral("Depth Mode")) && entries.count(QStringLiteral("Amplitude Mode")));
        EXPECT_TRUE(entries[QStringLiteral("Amplitude Mode")]->isEnabled());
        EXPECT_TRUE(markedInUse(entries[QStringLiteral("Amplitude Mode")]));
        EXPECT_FALSE(entries[QStringLiteral("Depth Mode")]->isEnabled());
        EXPECT_EQ(entries[QStringLiteral("Depth Mode")]->toolTip(),
                  QStringLiteral("Depth Mode colours the C-scan of a linear or conventional scan only; this view "
                                 "shows a sectorial scan."));
        EXPECT_TRUE(modes->menu()->toolTipsVisible());
    }
    EXPECT_EQ(offering, 1) << "the sample's C-scan offers the depth mode";
    // A cell without that view takes the refusal away with its list.
    for (LayoutContainerViewData2D* cell : window->findChildren<LayoutContainerViewData2D*>())
        cell->setFocused(false);
    QApplication::processEvents();
    EXPECT_TRUE(!modes->menu() || modes->menu()->actions().isEmpty());
}

// Close File empties the window; then every command left enabled does what it says, and Exit, last, closes it.
TEST_F(CommandWalkTest, afterCloseFileEveryCommandLeftEnabledDoesWhatItSaysAndExitClosesTheWindow)
{
    ASSERT_TRUE(openSample());
    zor::test::ErrorLog log(HLogger::Warn);
    watched = sample.dir.path();
    collect();
    walkEvery([](const Command& c) { return c.name == QLatin1String("file_closeFile"); });
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->actions().action(QStringLiteral("file_closeFile"))->isEnabled());
    walked.clear();
    collect();
    for (const Command& command : commands)
        if (command.name.startsWith(QLatin1String("view_")) || command.name.startsWith(QLatin1String("cursor_")))
            EXPECT_FALSE(command.enabled()) << qPrintable(command.name) << " without a file";
    walkEvery([](const Command& c) { return !destructive(c) && !c.button; },
              [&] { window->tabWidget()->setCurrentIndex(0); });
    collect();
    walkEvery([](const Command& c) { return c.name == QLatin1String("file_closeApp"); });
    EXPECT_TRUE(spin([&] { return !window || !window->isVisible(); }));
    expectNoError(log);
}

} // namespace

namespace {

// The debug window opens from the sample's window by its key, and its set-up self-tests run on the sample without
// an error.
TEST(CommandWalkDebugTest, theDebugWindowOpensByItsKeyAndItsSetUpSelfTestsRunOnTheSampleWithoutAnError)
{
    zor::shelltest::SampleCopy sample;
    QPointer<ZentrelMainWindow> window = zor::shelltest::openSampleWindow(sample.path());
    ASSERT_TRUE(window);
    zor::shelltest::sampleViewsDrawn(window);
    QTest::keyClick(window->tabWidget(), Qt::Key_D, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    MainWindowDbg* debug = container().debugWindow();
    ASSERT_NE(debug, nullptr);
    EXPECT_TRUE(spin([&] { return debug->isVisible(); }));
    QMenu* tests = nullptr;
    for (QAction* top : debug->menuBar()->actions())
        if (top->menu() && plain(top->text()) == QLatin1String("Run Tests"))
            tests = top->menu();
    ASSERT_NE(tests, nullptr);
    zor::test::ErrorLog log(HLogger::Warn);
    int run = 0;
    for (QAction* entry : tests->actions()) {
        const QString text = plain(entry->text());
        if (text != QLatin1String("Run Test TCG Sanity") && text != QLatin1String("Run Test Probe/Wedge Parsing") &&
            text != QLatin1String("Print 1st Wedge angles"))
            continue;
        entry->trigger();
        QApplication::processEvents();
        ++run;
    }
    EXPECT_EQ(run, 3);
    const std::string text = log.take();
    EXPECT_EQ(text.find("ERROR "), std::string::npos) << text;
    EXPECT_EQ(text.find("Exception"), std::string::npos) << text;
    container().deleteDebugWindow();
    zor::shelltest::closeEveryWindowAndFile();
}

} // namespace

namespace {

// The Live View of the sample looks along the scan axis: its scan plan shows as the strip's cross-section, in front
// of the probe's reference, and goes with the command.
TEST_F(CommandWalkTest, theScanAxisCommandShowsAndHidesTheScanPlanInTheSamplesLiveView)
{
    ASSERT_TRUE(openSample());
    loadLayout(":/layouts/1pa/1PAV_1AH_3DVIEW.xml");
    QPointer<LayoutItemModel3D> item;
    ASSERT_TRUE(spin(
        [&] {
            const QList<LayoutItemModel3D*> items = window->findChildren<LayoutItemModel3D*>();
            item = items.isEmpty() ? nullptr : items.first();
            return item && !item->inspectionBox()->isHidden();
        },
        15000));
    zor::i3d::InspectionBoxVTK* box = item->inspectionBox();
    LayoutContainerView3D* cell = window->findChildren<LayoutContainerView3D*>().value(0);
    ASSERT_NE(cell, nullptr);
    cell->setFocused(true);
    QApplication::processEvents();
    QAction* command = window->actions().action(QStringLiteral("view3d_showScanAxis"));
    ASSERT_TRUE(command && command->isEnabled() && command->isChecked()) << "shown by the layout";
    // The middle of the strip's near face, right of the wedge's front where the reference sits.
    double strip[6];
    box->scanPlan()->actorAt(0)->GetBounds(strip);
    const double at[3] = {strip[1] - 0.5, (strip[2] + strip[3]) / 2, strip[5]};
    const auto pixel = [&] {
        const QImage picture = item->getPicture().toImage().convertToFormat(QImage::Format_RGB32);
        const QPoint offset((item->width() - box->width()) / 2, (item->height() - box->height()) / 2);
        vtkRenderer* renderer = box->sceneRenderer();
        renderer->SetWorldPoint(at[0], at[1], at[2], 1);
        renderer->WorldToDisplay();
        const double* d = renderer->GetDisplayPoint();
        return picture.pixel(offset + QPoint(int(d[0]), box->height() - 1 - int(d[1])));
    };
    const auto lit = [](QRgb p) { return qRed(p) > 150; };
    QRgb seen = 0;
    EXPECT_TRUE(spin([&] { return lit(seen = pixel()); }, 15000)) << "the plan shows: " << std::hex << seen;
    command->trigger();
    EXPECT_TRUE(spin([&] { return !lit(seen = pixel()); }, 15000)) << "the plan hidden: " << std::hex << seen;
    EXPECT_FALSE(command->isChecked());
    command->trigger();
    EXPECT_TRUE(spin([&] { return lit(seen = pixel()); }, 15000)) << "the plan back: " << std::hex << seen;
}

} // namespace

namespace {

// The views tree's entries that name a layout stored in that file.
QList<QTreeWidgetItem*> entriesOfFile(QTreeWidget* tree, const QString& path)
{
    QList<QTreeWidgetItem*> found;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(ConfigTreeItem::PathColumn) == path)
            found << *it;
    return found;
}

// A user layout saved from the sample's sheet shows in the views tree; its context menu's Rename gives the entry and
// the stored layout the new name, and its Delete, answered Yes, takes the entry and the file away.
TEST_F(CommandWalkTest, aSavedUserLayoutIsRenamedAndDeletedThroughTheViewsTreesContextMenu)
{
    QTemporaryDir myFiles;
    const QVariant oldMyFiles = qApp->property("MyFilesPath");
    qApp->setProperty("MyFilesPath", myFiles.path());
    const auto restore = qScopeGuard([&] { qApp->setProperty("MyFilesPath", oldMyFiles); });
    ASSERT_TRUE(openSample());
    // The S-scan and A-scan layout: one a sectorial scan is offered (a C-scan is not).
    loadLayout(":/layouts/1pa/1PAV_1AH.xml");
    QApplication::processEvents();

    QString named = QStringLiteral("Walked layout");
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<SaveLayoutDialog*>(QApplication::activeModalWidget())) {
            dialog->nameLineEdit()->setText(named);
            dialog->accept();
        }
    });
    answer.start(20);
    window->actions().action(QStringLiteral("layout_saveSheet"))->trigger();
    const QString path = myFiles.path() + QStringLiteral("/db/layouts/Walked layout.xml");
    ASSERT_TRUE(spin([&] { return QFile::exists(path); }, 15000));

    auto* dock = qobject_cast<HInstrumentToolbar*>(window->instrumentToolbarDock());
    ASSERT_NE(dock, nullptr);
    ViewsAndExtractionsTreeView* tree = dock->toolBox()->viewsTree();
    dock->show();
    dock->toolBox()->setCurrentWidget(tree);
    QTreeWidgetItem* entry = nullptr;
    ASSERT_TRUE(spin(
        [&] {
            const QList<QTreeWidgetItem*> found = entriesOfFile(tree, path);
            entry = found.isEmpty() ? nullptr : found.first();
            return entry != nullptr;
        },
        15000))
        << "the saved layout is listed";
    EXPECT_EQ(entry->text(0), QStringLiteral("Walked layout"));

    // The user's right click on the entry, then the entry of its context menu.
    const auto choose = [&](const QString& text) {
        QTreeWidgetItem* item = entriesOfFile(tree, path).value(0);
        if (!item)
            return false;
        for (QTreeWidgetItem* up = item->parent(); up; up = up->parent())
            up->setExpanded(true);
        tree->scrollToItem(item);
        QApplication::processEvents();
        const QPoint at = tree->visualItemRect(item).center();
        QTest::mouseClick(tree->viewport(), Qt::RightButton, Qt::NoModifier, at);
        QStringList offered;
        bool chosen = false;
        QTimer::singleShot(150, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            QAction* picked = nullptr;
            for (QAction* action : menu->actions()) {
                offered << plain(action->text());
                if (plain(action->text()) == text && action->isEnabled())
                    picked = action;
            }
            menu->close();
            if (picked) {
                chosen = true;
                picked->trigger();
            }
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
        QApplication::sendEvent(tree->viewport(), &event);
        EXPECT_TRUE(spin([&] { return chosen; }, 15000)) << "offered " << qPrintable(offered.join(QLatin1Char(',')));
        EXPECT_EQ(offered, (QStringList{QStringLiteral("Rename..."), QStringLiteral("Delete...")}));
        return chosen;
    };

    named = QStringLiteral("Renamed layout");
    ASSERT_TRUE(choose(QStringLiteral("Rename...")));
    ASSERT_TRUE(spin(
        [&] {
            const QList<QTreeWidgetItem*> found = entriesOfFile(tree, path);
            return found.size() == 1 && found.first()->text(0) == named;
        },
        15000))
        << "the entry is renamed";
    HLayoutDoc stored;
    stored.load(path);
    EXPECT_EQ(stored.name, named) << "the stored layout has the new name";
    answer.stop();

    zor::shelltest::Answers yes({QMessageBox::Yes});
    ASSERT_TRUE(choose(QStringLiteral("Delete...")));
    EXPECT_TRUE(spin([&] { return !QFile::exists(path); }, 15000)) << "the file is removed";
    EXPECT_TRUE(spin([&] { return entriesOfFile(tree, path).isEmpty(); }, 15000)) << "the entry is gone";
    EXPECT_EQ(yes.texts, QStringList{QStringLiteral("Do you really want to delete layout \"Renamed layout\" ?")});
}

} // namespace
