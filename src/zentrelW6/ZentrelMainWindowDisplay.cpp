// The display slots of a window: the two preference toggles, the focused cursor's property actions, the defect
// zone and the picture of a view dragged out of the program.
#include "zentrelW6/ZentrelMainWindow.h"

#include "config/file/File.h"
#include "config/file/FileList.h"
#include "config/prefs/Prefs.h"
#include "param/Transaction.h"
#include "param/model/Prefs.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/Cursor.h"
#include "session/Gate.h"
#include "session/Session.h"
#include "session/view/PaletteMonitor.h"
#include "session/view/View2dData.h"
#include "zentrelW6/actions/BridgeParamAndAction.h"
#include "zentrelW6/docks/PropertiesDock.h"

#include <QDataStream>
#include <QDir>
#include <QDockWidget>
#include <QMimeData>
#include <QPixmap>
#include <QTabWidget>
#include <QTemporaryFile>
#include <QUrl>

#include <functional>

void ZentrelMainWindow::slotToggleUnits()
{
    zor::param::Transaction guard;
    zor::param::Prefs* prefs = zor::param::Prefs::instance();
    if (!prefs)
        return;
    using E = zor::enums::Prefs::UnitSystem::E;
    const int now = int(prefs->unitSystem()->get().value());
    // 1 becomes 0 and every other value becomes 1, so a stored 2 would also end up as 1.
    prefs->unitSystem()->setValue(zor::param::Prefs::UnitSystem::TType(E(now == 1 ? 0 : 1)));
}

void ZentrelMainWindow::slotToggleBackground()
{
    zor::param::Transaction guard;
    zor::param::Prefs* prefs = zor::param::Prefs::instance();
    if (!prefs)
        return;
    using E = zor::enums::Prefs::UIPalette::E;
    const int now = int(prefs->uiPalette()->get().value());
    // 0 becomes 1 and every other value becomes 0. The fallback is the reverse of the units
    // toggle: a stored 2 would give 0 here and 1 there.
    prefs->uiPalette()->setValue(zor::param::Prefs::UIPalette::TType(E(now == 0 ? 1 : 0)));
}

namespace {

// The 2D view models of every open file.
QList<zor::session::View2dData*> everyView2d()
{
    QList<zor::session::View2dData*> views;
    for (zor::param::Param* item : zor::config::FileList::instance()->children()) {
        auto* file = dynamic_cast<zor::config::File*>(item);
        // A child that is not a File, or whose session is not a Session, gives null and is
        // skipped, so one odd entry does not end the walk over the other files.
        auto* session = file ? dynamic_cast<zor::session::Session*>(&file->session()) : nullptr;
        if (!session)
            continue;
        for (zor::param::Param* view : session->views.children())
            if (auto* view2d = dynamic_cast<zor::session::View2dData*>(view))
                views.append(view2d);
    }
    return views;
}

// Changes the palettes of the views of every file in one transaction, the palette monitor off meanwhile: what
// the window does for every view is no choice of the user's for one view, and must not ask.
void changeEveryViewPalette(const char* where, const std::function<void(zor::session::View2dData*)>& change,
                            const std::function<void()>& alsoInside = {})
{
    try {
        zor::param::Transaction guard;
        zor::session::PaletteMonitor* monitor = zor::session::PaletteMonitor::instance();
        // The views are collected once and the same list serves both loops, so exactly the views
        // that are disconnected here are connected again after the commit.
        const QList<zor::session::View2dData*> views = everyView2d();
        for (zor::session::View2dData* view : views) {
            zor::session::PaletteMonitor::disconnectOptions(view);
            change(view);
        }
        // A default that follows a rename is no new default either: the monitor would offer it to every view.
        monitor->disconnectPreferences();
        // slotPalettesChanged passes no second function. An empty std::function tests false, and
        // calling it untested would throw std::bad_function_call.
        if (alsoInside)
            alsoInside();
        // The commit comes before both reconnects, so the monitor is still off for whatever the
        // commit itself sets going.
        guard.validateAndCommitOrCancel();
        monitor->connectPreferences();
        for (zor::session::View2dData* view : views)
            zor::session::PaletteMonitor::connectOptions(view);
    } catch (const zor::Exception& e) {
        HLogger::error(QStringLiteral("ZentrelMainWindow::%1: ").arg(QLatin1String(where)) + e.message());
    }
}

} // namespace

void ZentrelMainWindow::slotPalettesChanged(QString palette)
{
    // The views re-read the palette.
    changeEveryViewPalette("slotPalettesChanged", [&palette](zor::session::View2dData* view) {
        // The palette's name stays the same while its content changed, so there is no new value to
        // set; the parameter is marked as affected instead. Views on another palette are left
        // alone.
        if (QString(view->options.palette.get()) == palette)
            view->options.palette.markAffected();
    });
}

void ZentrelMainWindow::slotPaletteRenamed(QString from, QString to)
{
    // Generic because it serves two parameters, a view's palette and the default palette of the
    // preferences. Renaming "A" to "B" turns a stored "A" into "B" and leaves a stored "C" as it
    // is. Capturing by reference is fine, as changeEveryViewPalette calls it before this slot
    // returns.
    const auto renamed = [&](auto& palette) {
        if (QString(palette.get()) == from)
            palette.setValue(zor::BaseType<QString>(to));
    };
    changeEveryViewPalette(
        "slotPaletteRenamed", [&](zor::session::View2dData* view) { renamed(view->options.palette); },
        [&] {
            // defaultPalette is reached through the config class, hence the cast. Missing
            // preferences give null too, and then just the views are renamed.
            if (auto* prefs = dynamic_cast<zor::config::Prefs*>(zor::param::Prefs::instance()))
                renamed(prefs->defaultPalette);
        });
}

void ZentrelMainWindow::slotCursorChanged(QString fileId, QString cursorName)
{
    // The old bridges go first, even when no cursor follows, so the shared actions stop acting on
    // the previous cursor's parameters. takeLast removes each pointer from the list before it is
    // deleted.
    while (!m_bridges.isEmpty())
        delete m_bridges.takeLast();
    if (cursorName.isEmpty())
        return;
    try {
        zor::param::Transaction guard;
        zor::param::Param* file = (*zor::config::FileList::instance())[fileId];
        auto* session = dynamic_cast<zor::session::Session*>((*file)[QStringLiteral("session")]);
        zor::session::Cursor* cursor = session ? session->cursorByName(cursorName) : nullptr;
        // No session or no cursor of that name leaves m_bridges empty, the same state as an empty
        // cursor name.
        if (!cursor)
            return;
        m_bridges.append(
            new BridgeParamAndAction(&cursor->locked, m_actions.action(QStringLiteral("cursorprop_lock"))));
        m_bridges.append(
            new BridgeParamAndAction(&cursor->color, m_actions.action(QStringLiteral("cursorprop_color"))));
        // The trigger source exists on gates alone; for another kind of cursor the third action
        // gets no bridge.
        if (auto* gate = dynamic_cast<zor::session::Gate*>(cursor))
            m_bridges.append(new BridgeParamAndAction(&gate->triggeredBy,
                                                      m_actions.action(QStringLiteral("cursorprop_triggeredby"))));
    } catch (const zor::Exception& e) {
        HLogger::error(QStringLiteral("ZentrelMainWindow::slotCursorChanged: ") + e.message());
    }
}

namespace {

// Brings the properties dock forward on its page of that index, the page focused.
void showPropertiesPage(PropertiesDock* dock, int index)
{
    if (!dock)
        return;
    dock->setVisible(true);
    dock->raise();
    // The page is switched before the focus is given, so the widget that receives it is the one on
    // show. For an index without a page widget() returns null, and the focus stays where it was.
    dock->tabs()->setCurrentIndex(index);
    if (QWidget* page = dock->tabs()->widget(index))
        page->setFocus(Qt::OtherFocusReason);
}

} // namespace

void ZentrelMainWindow::slotViewDisplayProperties()
{
    showPropertiesPage(m_propertiesDock, 0);
}

void ZentrelMainWindow::slotCursorDisplayProperties()
{
    showPropertiesPage(m_propertiesDock, 1);
}

void ZentrelMainWindow::slotShowAnnotationPropertieDialog()
{
    // createDefectZoneDock leaves the dock hidden, so it takes this slot to bring it up. Without a
    // dock the command does nothing.
    if (m_defectZoneDock)
        m_defectZoneDock->setVisible(true);
}

QMimeData* ZentrelMainWindow::createDraggableImage(const QPixmap& pixmap)
{
    // The caller gets an object in every case: when the temporary file can't be opened it is
    // returned empty, not null, so a null test does not detect the failure.
    auto* data = new QMimeData;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Drag payloads are a format of their own: the version is pinned, not Qt's default of the day.
    out.setVersion(QDataStream::Qt_5_15);
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/tmpfileXXXXXX.png"));
    // The drop target reads the picture through its URL after this function has returned and the
    // local QTemporaryFile is gone. Automatic removal would delete the picture too early, so the
    // path is kept in m_temporaryFiles instead.
    file.setAutoRemove(false);
    if (!file.open()) {
        HLogger::error(QStringLiteral("ZentrelMainWindow::createDraggableImage: FAILURE TO CREATE TEMP IMAGE FILE"));
        return data;
    }
    out << m_fileId;
    const QString name = file.fileName();
    m_temporaryFiles.append(name);
    pixmap.save(&file, "PNG");
    data->setUrls({QUrl::fromLocalFile(name)});
    data->setHtml(QStringLiteral("<!--StartFragment--><IMG src=\"%1\" width=%2 height=%3><!--EndFragment-->")
                      .arg(name)
                      .arg(pixmap.width())
                      .arg(pixmap.height()));
    // The same drag carries three forms: a file URL and an HTML image for other programs, and
    // under this type the id of the window's file as the stream wrote it. A reader of this type
    // must use the same stream version.
    data->setData(QStringLiteral("application/x-itemlayout"), bytes);
    file.close();
    return data;
}
