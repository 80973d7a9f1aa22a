// The window's named actions: the one table through which menus, tool bars, sheets, view containers and docks
// find the commands.
#include "zentrelW6/ZentrelMainWindow.h"

#include "ptwutils/lib/HLogger.h"
#include "zentrelW6/ZentrelMainWindowContainer.h"
#include "zentrelW6/actions/ActionChoiceList.h"
#include "zentrelW6/actions/ActionSpinBox.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>

namespace {

// Decides which object createActions builds for a row. Plain, Checkable and Checked become
// ordinary actions, where Checked means checkable and on from the start. List becomes an
// ActionChoiceList and Spin an ActionSpinBox, both made by hand and registered ready-made.
enum class Kind { Plain, Checkable, Checked, List, Spin };

// One command as plain data. The rows hold pointers to string literals, so nothing is copied or
// freed, and the text stays untranslated until a window is built.
struct ActionRow
{
    // The key under which the action is registered and later looked up by menus, submenus and the
    // cursor group. A null name marks no command but the place where createRecentActions runs.
    const char* name;
    // The source text, marked by QT_TRANSLATE_NOOP so that the translation tools collect it under
    // the context "ZentrelMainWindow". The translation itself comes from tr in createActions,
    // because this static table is set up before a translator can be installed.
    const char* text;
    // A resource path, or null for a command without a picture; createActions turns null into an
    // empty text.
    const char* icon;
    // The enabling group as a bit: 0 for commands that need nothing shown, 1 for file commands, 2
    // for view commands, 4 for cursor and annotation commands. setEnabledByFlags switches a group
    // as a whole, and createActions leaves groups 1, 2 and 4 off.
    int flags;
    // For List and Spin the shortcut below is not read, since createActions registers those rows
    // before it gets to shortcuts; a slot would still be connected.
    Kind kind;
    // "key:<standard key>", "tr:<translatable sequence>", a fixed sequence, or none.
    const char* shortcut;
    // A slot of the window (or "quit" of the container) that the action fires, or none.
    const char* slot;
};

// The order matters in one place: the null row must come after "file_openRecentFile", because
// createRecentActions hangs its menu on that action at once. A row without a slot is not connected
// by createActions but by whoever handles it, as the window's constructor does for
// "export_annotation_csv". A name used in the submenu or cursor group lists further down must
// match its row here letter for letter.
const ActionRow actionRows[] = {
    {"file_newFile", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&New File"), ":/icons/menus/file/new.png", 0, Kind::Plain,
     "key:New", "slotNewFile"},
    {"file_openFile", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&Open File ..."), ":/icons/menus/file/open.png", 0,
     Kind::Plain, "key:Open", "slotOpenFile"},
    {"file_openRecentFile", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&Recents Files"),
     ":/icons/menus/file/openrecent.png", 0, Kind::Plain, nullptr, nullptr},
    {"file_openReferenceAScan", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&Import Reference A-Scan..."),
     ":/icons/menus/file/openreference.png", 1, Kind::Plain, nullptr, "slotOpenRefAScanFile"},
    {nullptr, nullptr, nullptr, 0, Kind::Plain, nullptr, nullptr}, // the recent files and sessions
    {"file_saveFile", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&Save File"), ":/icons/menus/file/save.png", 1,
     Kind::Plain, "key:Save", "slotSaveCurrentFile"},
    {"file_saveAsFile", QT_TRANSLATE_NOOP("ZentrelMainWindow", "Save &As..."), ":/icons/menus/file/saveas.png", 1,
     Kind::Plain, "key:SaveAs", "slotSaveAsCurrentFile"},
    {"file_saveSession", QT_TRANSLATE_NOOP("ZentrelMainWindow", "Sa&ve Session..."), nullptr, 0, Kind::Plain, nullptr,
     "slotSaveSession"},
    {"file_loadSession", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&Load Session..."), nullptr, 0, Kind::Plain, nullptr,
     "slotLoadSession"},
    {"export_generate", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&Export to CSV..."), ":/icons/menus/file/reportcsv.png",
     1, Kind::Plain, nullptr, nullptr},
    {"export_annotation_csv", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&Export Annotation table to CSV..."),
     ":/icons/menus/file/reportcsv.png", 1, Kind::Plain, nullptr, nullptr},
    {"file_selectProduct", QT_TRANSLATE_NOOP("ZentrelMainWindow", "Select Target &Product..."),
     ":/icons/tabs/device.png", 1, Kind::Plain, nullptr, "slotSelectTargetProduct"},
    {"file_closeFile", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&Close File"), ":/icons/menus/file/close.png", 1,
     Kind::Plain, "key:Close", "slotCloseCurrentFile"},
    {"file_closeApp", QT_TRANSLATE_NOOP("ZentrelMainWindow", "E&xit"), ":/icons/menus/exit.png", 0, Kind::Plain,
     "key:Quit", "quit"},
    {"edit_preference", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&Preferences..."), ":/icons/menus/preference.png", 0,
     Kind::Plain, nullptr, "slotShowPreferenceDialog"},
    {"edit_annotpreference", QT_TRANSLATE_NOOP("ZentrelMainWindow", "Annotations Columns..."),
     ":/icons/menus/measurements/annotationscolumn.png", 0, Kind::Plain, nullptr, "slotShowAnnotationPreferenceDialog"},
    {"edit_annotproperties", QT_TRANSLATE_NOOP("ZentrelMainWindow", "Defect Zone..."), ":/icons/menus/preference.png",
     1, Kind::Plain, nullptr, "slotShowAnnotationPropertieDialog"},
    {"edit_palettes", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&Palettes..."), ":/icons/menus/views/paletteeditor.png",
     0, Kind::Plain, nullptr, "slotShowPalettesDialog"},
    {"layout_saveSheet", QT_TRANSLATE_NOOP("ZentrelMainWindow", "Save sheet..."), ":/icons/menus/file/save.png", 1,
     Kind::Plain, nullptr, nullptr},
    {"layout_splitHor", QT_TRANSLATE_NOOP("ZentrelMainWindow", "Add &Horizontal Splitter"),
     ":/icons/menus/layouts/addhorizonsplitter.png", 0, Kind::Plain, nullptr, nullptr},
    {"layout_splitVert", QT_TRANSLATE_NOOP("ZentrelMainWindow", "Add &Vertical Splitter"),
     ":/icons/menus/layouts/addverticalsplitter.png", 0, Kind::Plain, nullptr, nullptr},
    {"layout_deleteArea", QT_TRANSLATE_NOOP("ZentrelMainWindow", "Delete &Area"),
     ":/icons/menus/layouts/deletearea.png", 0, Kind::Plain, nullptr, nullptr},
    {"layout_addTabSheet", QT_TRANSLATE_NOOP("ZentrelMainWindow", "Add a &new sheet"), ":/icons/menus/add.png", 0,
     Kind::Plain, "Ctrl+T", nullptr},
    {"layout_copyTabSheet", QT_TRANSLATE_NOOP("ZentrelMainWindow", "Dupli&cate this sheet"),
     ":/icons/menus/duplicate.png", 0, Kind::Plain, nullptr, nullptr},
    {"layout_clearTabSheet", QT_TRANSLATE_NOOP("ZentrelMainWindow", "Cle&ar this sheet"), nullptr, 0, Kind::Plain,
     nullptr, nullptr},
    {"layout_removeTabSheet", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&Delete this sheet"), ":/icons/menus/remove.png",
     0, Kind::Plain, nullptr, nullptr},
    {"layout_renameTabSheet", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&Rename this sheet"), ":/icons/menus/edit.png", 0,
     Kind::Plain, nullptr, nullptr},
    {"layout_renameFile", QT_TRANSLATE_NOOP("ZentrelMainWindow", "Rename..."), ":/icons/menus/edit.png", 1, Kind::Plain,
     nullptr, nullptr},
    {"layout_deleteFile", QT_TRANSLATE_NOOP("ZentrelMainWindow", "Delete..."), ":/icons/menus/remove.png", 1,
     Kind::Plain, nullptr, nullptr},
    {"view3d_type", QT_TRANSLATE_NOOP("ZentrelMainWindow", "Display Mode"), nullptr, 2, Kind::List, nullptr, nullptr},
    {"view3d_showAxis", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&Axes"), ":/icons/menus/views/showaxises.png", 2,
     Kind::Checkable, nullptr, nullptr},
    {"view3d_wireMode", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&Wire Mode"), ":/icons/menus/views/showwireframe.png",
     2, Kind::Checkable, nullptr, nullptr},
    {"view3d_showDim", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&Dimensions"), ":/icons/menus/views/showdimensions.png",
     2, Kind::Checkable, nullptr, nullptr},
    {"view3d_showElements", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&Elements"), ":/icons/menus/views/showelements.png",
     2, Kind::Checkable, nullptr, nullptr},
    {"view3d_showExitPoint", QT_TRANSLATE_NOOP("ZentrelMainWindow", "E&xit Point"),
     ":/icons/menus/views/showexitpoints.png", 2, Kind::Checkable, nullptr, nullptr},
    {"view3d_showScanArea", QT_TRANSLATE_NOOP("ZentrelMainWindow", "W&indow"), ":/icons/menus/views/showscan.png", 2,
     Kind::Checkable, nullptr, nullptr},
    {"view3d_showWedge", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&Wedge"), ":/icons/menus/views/showwedge.png", 2,
     Kind::Checkable, nullptr, nullptr},
    {"view3d_showPart", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&Part"), ":/icons/tabs/part.png", 2, Kind::Checkable,
     nullptr, nullptr},
    {"view3d_showScanAxis", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&Scan Axis"),
     ":/icons/menus/views/showscanaxis.png", 2, Kind::Checkable, nullptr, nullptr},
    {"view3d_nbSkips", QT_TRANSLATE_NOOP("ZentrelMainWindow", "Skips"), ":/icons/menus/views/verticalgrid.png", 2,
     Kind::Spin, nullptr, nullptr},
    {"view3d_options", QT_TRANSLATE_NOOP("ZentrelMainWindow", "3D &Options"), ":/icons/menus/views/showwedge.png", 2,
     Kind::Checkable, nullptr, nullptr},
    {"view_viewproperties", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&Properties"), ":/icons/menus/edit.png", 2,
     Kind::Plain, nullptr, "slotViewDisplayProperties"},
    {"view_cursorproperties", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&Properties"), ":/icons/menus/edit.png", 4,
     Kind::Plain, nullptr, "slotCursorDisplayProperties"},
    {"view_rulertop", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&Top Ruler"), ":/icons/menus/views/topruler.png", 2,
     Kind::Checkable, nullptr, nullptr},
    {"view_rulerbottom", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&Bottom Ruler"), ":/icons/menus/views/bottomruler.png",
     2, Kind::Checkable, nullptr, nullptr},
    {"view_rulerleft", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&Left Ruler"), ":/icons/menus/views/leftruler.png", 2,
     Kind::Checkable, nullptr, nullptr},
    {"view_rulerright", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&Right Ruler"), ":/icons/menus/views/rightruler.png", 2,
     Kind::Checkable, nullptr, nullptr},
    {"view_rulercircular", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&Circular Ruler"),
     ":/icons/menus/views/circularruler.png", 2, Kind::Checkable, nullptr, nullptr},
    {"view_gridhorizontal", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&Horizontal Grid"),
     ":/icons/menus/views/horizontalgrid.png", 2, Kind::Checkable, nullptr, nullptr},
    {"view_gridvertical", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&Vertical Grid"),
     ":/icons/menus/views/verticalgrid.png", 2, Kind::Checkable, nullptr, nullptr},
    {"view_griddots", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&Dots Grid"), ":/icons/menus/views/dotsgrid.png", 2,
     Kind::Checkable, nullptr, nullptr},
    {"view_zoomin", QT_TRANSLATE_NOOP("ZentrelMainWindow", "Zoom &In"), ":/icons/menus/views/zoomin.png", 2,
     Kind::Plain, nullptr, nullptr},
    {"view_zoomout", QT_TRANSLATE_NOOP("ZentrelMainWindow", "Zoom &Out"), ":/icons/menus/views/zoomout.png", 2,
     Kind::Plain, nullptr, nullptr},
    {"view_rulers", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&Rulers"), ":/icons/menus/views/rulers.png", 2, Kind::Plain,
     nullptr, nullptr},
    {"view_overlay", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&Overlay"), ":/icons/menus/views/partoverlay.png", 2,
     Kind::Checkable, nullptr, nullptr},
    {"view_fixedaspectratio", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&Keep Aspect Ratio"),
     ":/icons/menus/views/fixedaspectratio.png", 2, Kind::Checked, nullptr, nullptr},
    {"view_palette", QT_TRANSLATE_NOOP("ZentrelMainWindow", "Palette"), ":/icons/menus/views/palette.png", 2,
     Kind::List, nullptr, nullptr},
    {"view_paletteposition", QT_TRANSLATE_NOOP("ZentrelMainWindow", "Palette position"),
     ":/icons/menus/views/paletteposition.png", 2, Kind::List, nullptr, nullptr},
    {"view_tag", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&Measure"), ":/icons/menus/views/showviewtag.png", 2,
     Kind::Checkable, nullptr, nullptr},
    {"view_depthAmpl", QT_TRANSLATE_NOOP("ZentrelMainWindow", "Depth/Amplitude"), ":/icons/menus/views/depthval.png", 2,
     Kind::List, nullptr, nullptr},
    {"view_rotate", QT_TRANSLATE_NOOP("ZentrelMainWindow", "Rotate"), ":/icons/menus/views/rotation.png", 2, Kind::List,
     nullptr, nullptr},
    {"view_nbSkips", QT_TRANSLATE_NOOP("ZentrelMainWindow", "Skips"), ":/icons/menus/views/verticalgrid.png", 2,
     Kind::Spin, nullptr, nullptr},
    {"cursor_cartesian", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&Cartesian"), ":/icons/menus/cursors/addcartesian.png",
     4, Kind::Plain, nullptr, nullptr},
    {"cursor_angular", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&Angular"), ":/icons/menus/cursors/addangular.png", 4,
     Kind::Plain, nullptr, nullptr},
    {"cursor_frameextractor", QT_TRANSLATE_NOOP("ZentrelMainWindow", "Frame &Extractor"),
     ":/icons/menus/cursors/addframeextractor.png", 4, Kind::Plain, nullptr, nullptr},
    {"cursor_gate", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&Gate"), ":/icons/menus/cursors/addgate.png", 4,
     Kind::Plain, nullptr, nullptr},
    {"cursor_freehand", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&Freehand"), ":/icons/menus/cursors/addfreehand.png", 4,
     Kind::Plain, nullptr, nullptr},
    {"cursor_angularbox", QT_TRANSLATE_NOOP("ZentrelMainWindow", "A&ngular Box"),
     ":/icons/menus/cursors/addangularbox.png", 4, Kind::Plain, nullptr, nullptr},
    {"cursor_rectbox", QT_TRANSLATE_NOOP("ZentrelMainWindow", "Extraction &Box"),
     ":/icons/menus/cursors/addrectangularbox.png", 4, Kind::Plain, nullptr, nullptr},
    {"cursor_hyperbolic", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&Hyperbolic"),
     ":/icons/menus/cursors/addhyperbolic.png", 4, Kind::Plain, nullptr, nullptr},
    {"cursor_delete", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&Delete Cursor"),
     ":/icons/menus/cursors/deletecursor.png", 4, Kind::Plain, nullptr, nullptr},
    {"cursor_link", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&Link to..."), ":/icons/menus/cursors/link.png", 4,
     Kind::Plain, nullptr, nullptr},
    {"cursor_unlink", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&Unlink"), ":/icons/menus/cursors/unlink.png", 4,
     Kind::Plain, nullptr, nullptr},
    {"cursor_all", QT_TRANSLATE_NOOP("ZentrelMainWindow", "Add &Cursor"), ":/icons/menus/cursors/addcartesian.png", 4,
     Kind::Plain, nullptr, nullptr},
    {"annotation_rectbox", QT_TRANSLATE_NOOP("ZentrelMainWindow", "Add &Annotation"),
     ":/icons/menus/measurements/addannotations.png", 4, Kind::Plain, nullptr, nullptr},
    {"annotation_delete", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&Delete Annotation"),
     ":/icons/menus/measurements/deleteannotations.png", 4, Kind::Plain, nullptr, nullptr},
    {"cursorprop_lock", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&Lock"), nullptr, 4, Kind::Checkable, nullptr, nullptr},
    {"cursorprop_color", QT_TRANSLATE_NOOP("ZentrelMainWindow", "Color"), ":/icons/menus/views/palette.png", 4,
     Kind::List, nullptr, nullptr},
    {"cursorprop_triggeredby", QT_TRANSLATE_NOOP("ZentrelMainWindow", "Triggered By"),
     ":/icons/menus/views/triggeredby.png", 4, Kind::List, nullptr, nullptr},
    {"view_exportToCSV", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&Export to CSV..."),
     ":/icons/menus/file/reportcsv.png", 2, Kind::Plain, nullptr, nullptr},
    {"view_exportToPNG", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&Export Image..."), ":/icons/menus/file/reportpng.png",
     2, Kind::Plain, "tr:Ctrl+I", nullptr},
    {"view_saveReferenceAScan", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&Save Reference A-Scan..."),
     ":/icons/menus/file/reportcsv.png", 2, Kind::Plain, nullptr, nullptr},
    {"view_saveEnvelopeToRefAScan", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&Save Envelope To Ref. A-Scan"),
     ":/icons/menus/file/reportcsv.png", 2, Kind::Plain, nullptr, nullptr},
    {"report_createreport", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&Create Report..."),
     ":/icons/menus/file/reportpdf.png", 1, Kind::Plain, nullptr, nullptr},
    {"pref_units", QT_TRANSLATE_NOOP("ZentrelMainWindow", "Toggle Units (mm/in)"),
     ":/icons/menus/prefs/toggleunits.png", 1, Kind::Plain, nullptr, "slotToggleUnits"},
    {"pref_background", QT_TRANSLATE_NOOP("ZentrelMainWindow", "Toggle Background"),
     ":/icons/menus/prefs/toggleblackwhite.png", 1, Kind::Plain, nullptr, "slotToggleBackground"},
    {"help_about", QT_TRANSLATE_NOOP("ZentrelMainWindow", "&About"), nullptr, 0, Kind::Plain, nullptr,
     "slotShowAboutDialog"},
};

// Turns the shortcut column into a key sequence by its prefix. A null text gives an empty
// sequence, which means no shortcut.
QKeySequence shortcutOf(const char* text)
{
    if (!text)
        return QKeySequence();
    const QString s = QString::fromLatin1(text);
    // The three characters of "tr:" are skipped, so "tr:Ctrl+I" looks up "Ctrl+I" in the window's
    // translation context and a language can give the command other keys. Without a translation
    // the text itself is used.
    if (s.startsWith(QLatin1String("tr:")))
        return QKeySequence(QCoreApplication::translate("ZentrelMainWindow", text + 3));
    // A text without a prefix, such as "Ctrl+T", is taken as it stands and is the same in each
    // language.
    if (!s.startsWith(QLatin1String("key:")))
        return QKeySequence(s);
    // Drops the four characters of "key:", so "key:SaveAs" leaves "SaveAs" for the comparisons.
    const QString key = s.mid(4);
    // Quit is the fall-through and not compared: a word the chain does not list ends there too, so
    // a new standard key in the table needs its own branch here.
    const QKeySequence::StandardKey standard = key == QLatin1String("New")      ? QKeySequence::New
                                               : key == QLatin1String("Open")   ? QKeySequence::Open
                                               : key == QLatin1String("Save")   ? QKeySequence::Save
                                               : key == QLatin1String("SaveAs") ? QKeySequence::SaveAs
                                               : key == QLatin1String("Close")  ? QKeySequence::Close
                                                                                : QKeySequence::Quit;
    // Qt picks the platform's first binding for the standard key. Where the platform defines none
    // the sequence is empty and the command has no shortcut.
    return QKeySequence(standard);
}

// Gives a status tip to the three commands whose tip differs from their menu text:
// "view_fixedaspectratio", for one, reads "Keep Aspect Ratio" in the menu but "Aspect-Ratio Mode"
// here. Other names get a null text. The tr of the window class is named in full because this is a
// free function.
QString statusTipOf(const char* name)
{
    const QString n = QString::fromLatin1(name);
    if (n == QLatin1String("view_overlay"))
        return ZentrelMainWindow::tr("Part &Overlay");
    if (n == QLatin1String("view_fixedaspectratio"))
        return ZentrelMainWindow::tr("Aspect-Ratio Mode");
    if (n == QLatin1String("view_tag"))
        return ZentrelMainWindow::tr("Measure");
    return QString();
}

} // namespace

// Works in passes, since each needs the one before it complete: register an action for each row,
// connect the rows that name a slot, hang the submenus on their holders, collect the cursor group,
// and last switch the flagged groups off. The constructor calls it once, before anything that
// looks up an action.
void ZentrelMainWindow::createActions()
{
    for (const ActionRow& row : actionRows) {
        // The marker row has no text or kind of its own to register, so it only runs
        // createRecentActions and is skipped.
        if (!row.name) {
            createRecentActions();
            continue;
        }
        const QString name = QString::fromLatin1(row.name);
        // Translated now, at run time, so the language is the one installed when the window is
        // built.
        const QString text = tr(row.text);
        const QString icon = row.icon ? QString::fromLatin1(row.icon) : QString();
        // These two kinds are subclasses of their own, which the addAction overload with texts and
        // flags does not build. They are created here, with a QIcon only when the row has a path,
        // and handed over ready-made.
        if (row.kind == Kind::List || row.kind == Kind::Spin) {
            QAction* action = nullptr;
            if (row.kind == Kind::List)
                action = icon.isEmpty() ? new ActionChoiceList(text, nullptr)
                                        : new ActionChoiceList(QIcon(icon), text, nullptr);
            else
                action =
                    icon.isEmpty() ? new ActionSpinBox(text, nullptr) : new ActionSpinBox(QIcon(icon), text, nullptr);
            // This overload takes no starting state, so these actions depend on the loop over the
            // flags at the end to be switched off.
            m_actions.addAction(name, action, row.flags);
            continue;
        }
        // Checked rows count as checkable too, since a QAction that is not checkable cannot be on.
        // "view_fixedaspectratio" gets checkable and checked, "view_tag" only checkable,
        // "file_saveFile" neither.
        const bool checkable = row.kind == Kind::Checkable || row.kind == Kind::Checked;
        m_actions.addAction(name, icon, text, shortcutOf(row.shortcut), statusTipOf(row.name), row.flags,
                            row.flags == 0, row.kind == Kind::Checked, checkable);
    }
    // A second pass, so that the whole table is registered before connections are made. The name
    // is tested as well as the slot because the marker row has neither.
    for (const ActionRow& row : actionRows) {
        if (!row.name || !row.slot)
            continue;
        QAction* action = m_actions.action(QString::fromLatin1(row.name));
        // Builds by hand what the SLOT macro would make, as the slot's name is data here: Qt's
        // code for a slot is a leading "1", so "slotNewFile" becomes "1slotNewFile()". The empty
        // brackets mean that a slot named in the table must be callable without arguments.
        const QByteArray slot = QByteArray("1") + row.slot + "()";
        QObject* receiver = this;
        // "quit" is no slot of the window: leaving the program concerns all windows, so the
        // command goes to the container they share.
        if (qstrcmp(row.slot, "quit") == 0)
            receiver = ZentrelMainWindowContainer::instance();
        // A connection by text is checked only when it is made, so a misspelt or renamed slot
        // compiles and shows up as this logged error, with the command doing nothing. Queued, the
        // slot runs from the event loop once the click has been dealt with; a slot that opens a
        // dialog or closes the file does not run inside the menu or button that fired it.
        if (!connect(action, SIGNAL(triggered()), receiver, slot.constData(), Qt::QueuedConnection))
            HLogger::error(QStringLiteral("ZentrelMainWindow::createActions: no slot %1").arg(QLatin1String(row.slot)));
    }
    // Gives the holder's action a menu of other actions, in the order of the names. The menu is a
    // child of the window and goes with it. Holder and names must be registered by now, since the
    // lookups are used without a test for null.
    const auto submenu = [this](const char* holder, const std::initializer_list<const char*>& names) {
        auto* menu = new QMenu(this);
        QList<QAction*> list;
        for (const char* name : names)
            list.append(m_actions.action(QString::fromLatin1(name)));
        // The menu shows the registered actions themselves, not copies, so a check mark or a
        // disabled state set elsewhere shows here too.
        menu->addActions(list);
        m_actions.action(QString::fromLatin1(holder))->setMenu(menu);
    };
    // The display mode and the skips are left out: they are a List and a Spin row, not on-off
    // options like these nine.
    submenu("view3d_options",
            {"view3d_showAxis", "view3d_wireMode", "view3d_showDim", "view3d_showElements", "view3d_showExitPoint",
             "view3d_showScanArea", "view3d_showWedge", "view3d_showPart", "view3d_showScanAxis"});
    submenu("view_rulers", {"view_rulertop", "view_rulerbottom", "view_rulerleft", "view_rulerright",
                            "view_rulercircular", "view_gridhorizontal", "view_gridvertical", "view_griddots"});
    // Holds six of the commands that add a cursor. "cursor_angularbox" is not among them, though
    // it is in the group below, so the two lists differ on purpose and are kept separately.
    submenu("cursor_all", {"cursor_cartesian", "cursor_angular", "cursor_gate", "cursor_freehand", "cursor_hyperbolic",
                           "cursor_rectbox"});
    // The cursor and annotation commands in one group: the active view container takes them all through one
    // connection. Not exclusive: the commands are no choice among each other.
    auto* cursorGroup = new QActionGroup(this);
    // The group is kept in no member. It is a child of the window, and this name is what findChild
    // can find it by.
    cursorGroup->setObjectName(QStringLiteral("cursorActionGroup"));
    cursorGroup->setExclusive(false);
    // "cursor_all" stays out because it only holds the submenu; the commands in that submenu are
    // members themselves. A cursor command left out of this list does not fire the group's
    // triggered signal.
    for (const char* name : {"cursor_cartesian", "cursor_angular", "cursor_gate", "cursor_freehand",
                             "cursor_hyperbolic", "cursor_angularbox", "cursor_rectbox", "cursor_delete", "cursor_link",
                             "cursor_unlink", "annotation_rectbox", "annotation_delete"}) {
        if (QAction* action = m_actions.action(QString::fromLatin1(name)))
            cursorGroup->addAction(action);
    }
    // Runs last so that it also reaches the List and Spin actions. A new window shows no file,
    // view or cursor yet, so the three groups start off; createFileDocks switches group 1 on again
    // when a file is shown. Commands with flag 0, such as opening a file or leaving the program,
    // share no bit with these masks and stay usable.
    for (int mask : {1, 2, 4})
        m_actions.setEnabledByFlags(mask, false);
}

// Makes the entries for recent files and sessions once, as fixed sets of ten that are shown or
// hidden later instead of being created and deleted with the history. Called in the middle of the
// first pass of createActions, when "file_openRecentFile" is already registered.
void ZentrelMainWindow::createRecentActions()
{
    for (int i = 0; i < 10; ++i) {
        auto* action = new QAction(this);
        // Hidden until updateRecentFileActions, first called when the window settings are
        // restored, has a path to show. A hidden action takes no room in the menu.
        action->setVisible(false);
        // The ten entries share one slot that takes no argument, so the signal itself does not say
        // which entry was chosen.
        connect(action, &QAction::triggered, this, &ZentrelMainWindow::slotOpenRecentFile);
        m_recentFileActions.append(action);
    }
    // Registered with flag 0, so the history can be cleared while no file is open.
    m_actions.addAction(QStringLiteral("file_clearfilehistory"), QString(), tr("Clear &history"), QKeySequence(),
                        tr("Clear history"), 0, true, false, false);
    // addAction is given only the parts of the action, so the object it registered is fetched back
    // by name for the connection and the menu.
    QAction* clearFiles = m_actions.action(QStringLiteral("file_clearfilehistory"));
    connect(clearFiles, &QAction::triggered, this, &ZentrelMainWindow::slotClearHistoryRecentFile,
            Qt::QueuedConnection);
    m_recentFilesMenu = new QMenu(this);
    // The entries go in once and keep their places; later updates change the actions, not the
    // menu. The clear command stands last, behind the separator.
    m_recentFilesMenu->addActions(m_recentFileActions);
    m_recentFilesMenu->addSeparator();
    m_recentFilesMenu->addAction(clearFiles);
    // This lookup is why the marker row must follow "file_openRecentFile" in the table: earlier
    // there would be no action to take the menu.
    m_actions.action(QStringLiteral("file_openRecentFile"))->setMenu(m_recentFilesMenu);

    // The same again for sessions, except that no menu is built here: the entries wait in
    // m_recentSessionActions.
    for (int i = 0; i < 10; ++i) {
        auto* action = new QAction(this);
        action->setVisible(false);
        connect(action, &QAction::triggered, this, &ZentrelMainWindow::slotOpenRecentSession);
        m_recentSessionActions.append(action);
    }
    // Has the same text as the command for files, so only the registered name tells the two apart;
    // each is connected to the slot of its own history.
    m_actions.addAction(QStringLiteral("file_clearsessionhistory"), QString(), tr("Clear &history"), QKeySequence(),
                        tr("Clear history"), 0, true, false, false);
    connect(m_actions.action(QStringLiteral("file_clearsessionhistory")), &QAction::triggered, this,
            &ZentrelMainWindow::slotClearHistoryRecentSession, Qt::QueuedConnection);
}
