/*
 * Builds the menu of a view from tables of setting names, with a different set for 2D and 3D
 * views. menuView creates the pages, finds the view from the root by file id and view name, and
 * lets a ViewEntries object append rows to the list it returns. That object remembers whether a
 * page has begun, so the order of its calls decides which rows are top level. The list lives
 * outside the try block, so entries gathered before an exception are still returned.
 */
#include "commonUI/menubuilder/MenuBuilder.h"

#include "param/leaf/Leaf.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/view/View.h"
#include "session/view/View2dData.h"

#include <cstddef>

namespace {

// One page of the view menu; the id must match a "#" row in one of the tables below.
struct ViewPage
{
    const char* id;
    const char* title;
    bool open;
};

// In the order the categories are made; every view makes all ten.
const ViewPage viewPages[] = {
    {"view_data_extraction", "Data Extraction", true},
    {"view_overlays", "Overlays", true},
    {"view_rulers", "Rulers & Grids", false},
    {"view_palette_properties", "Palette Properties", true},
    {"view_scroll_zoom", "Scroll & Zoom", true},
    {"view_graph_option", "Graph Options", true},
    {"view_display", "Display", true},
    {"view_beams", "Beams", true},
    {"view_measurements", "Measurements", true},
    {"view_references", "Reference A-Scan", true},
};

// A page id, then the names of its settings; a name starting with "/" is a file action, one starting with "^" a
// child of the view itself rather than of its options.
const char* const pages2d[] = {
    "#view_palette_properties",
    "palette",
    "palettePos",
    "lowAmplitudeThreshold",
    "highAmplitudeThreshold",
    "lowDepthThreshold",
    "highDepthThreshold",
    "#view_data_extraction",
    "depthPathMode",
    "iftCulling",
    "^masterCursor",
    "^referenceCursor",
    "#view_graph_option",
    "showBScan",
    "curLineColor",
    "minLineColor",
    "maxLineColor",
    "avgLineColor",
    "#view_overlays",
    "envelopeMode",
    "viewTag",
    "dacShow",
    "dgsShow",
    "tcgShow",
    "partOverlay",
    "nbSkips",
    "#view_rulers",
    "rulers",
    "depthPath",
    "circularRuler",
    "grids",
    "#view_scroll_zoom",
    "scrollingMode",
    "encodedScrollingMode",
    "frameStart",
    "zoom",
    "AspectRatioModeToggle",
};

// Kept apart from pages2d because only some display types get this page. The action rows already
// carry their closing "/@", unlike the setting names.
const char* const references[] = {
    "#view_references",
    "referenceAScan",
    "/action/quickSaveRefAscan/@",
    "/action/saveRefAscanFile/@",
    "/action/loadRefAscanFile/@",
    "/action/saveEnvelopeToRefAscanAction/@",
    "/action/clearRefAscanList/@",
};

// The three names ahead of the first '#' become top-level rows; the remaining ones belong to
// pages.
const char* const pages3d[] = {
    "displayMode",
    "viewOrientation",
    "scanItem",
    "#view_display",
    "probeItem",
    "part",
    "haz",
    "wedge",
    "axis",
    "element",
    "wireOnly",
    "scanAxis",
    "streamDirection",
    "#view_beams",
    "nbSkips",
    "beam",
    "beamIndex",
    "beamDivergence",
    "scanArea",
    "nearField",
    "delay",
    "#view_measurements",
    "dimension",
    "pcs",
    "legend",
};

// The display types whose data can be exported to CSV, and those that compare with a reference A-scan.
bool exportsCsv(int displayType)
{
    for (int type : {0, 1, 4, 7, 8, 9, 14, 16, 30, 36})
        if (type == displayType)
            return true;
    return false;
}

// Both types listed here also appear in exportsCsv, so a view with the reference page offers the
// export too.
bool hasReferences(int displayType)
{
    return displayType == 1 || displayType == 30;
}

// Compared with the numeric value of the view's type; a view of any other kind gets only the
// layout entry.
constexpr int kind2d = 1;
constexpr int kind3d = 2;

// Appends to a list owned by the caller, which must outlive this object. The paths it makes depend
// on earlier append calls through m_topLevel.
class ViewEntries
{
public:
    // Looks up "options" at once, so an object made for a view has its options ready for every
    // later row.
    ViewEntries(QStringList& entries, const QString& fileId, zor::param::Param* view, bool topLevelFirst)
        : m_entries(entries)
        , m_filePath(QStringLiteral("files/") + fileId)
        , m_view(view)
        , m_options((*view)[QStringLiteral("options")])
        , m_topLevel(topLevelFirst)
    {}

    // Settings before the first page are top-level rows; after a page begins, its rows.
    template <std::size_t N>
    void append(const char* const (&rows)[N])
    {
        for (const char* row : rows) {
            if (row[0] == '#') {
                m_entries << m_filePath + QStringLiteral("/misc/") + QLatin1String(row + 1) + QStringLiteral("/@");
                // Nothing sets this back, so once a page has begun each later setting gets its
                // '>', also in a following append call.
                m_topLevel = false;
            } else if (row[0] == '/') {
                // Always marked as belonging to a page, whatever m_topLevel says; a top-level
                // action goes through action() instead.
                m_entries << QStringLiteral(">") + m_filePath + QLatin1String(row);
            } else if (row[0] == '^') {
                m_entries << setting(m_view, row + 1);
            } else {
                m_entries << setting(m_options, row);
            }
        }
    }

    QString setting(zor::param::Param* owner, const char* name) const
    {
        zor::param::Param* child = (*owner)[QLatin1String(name)];
        // A leaf may name another leaf to be shown for it; a child that is not a leaf is listed by
        // its own path.
        if (auto* leaf = dynamic_cast<zor::param::Leaf*>(child))
            child = leaf->uiLeaf();
        return m_topLevel ? child->path() : QLatin1Char('>') + child->path();
    }

    void action(const char* literal) { m_entries << m_filePath + QLatin1String(literal); }

private:
    QStringList& m_entries;
    const QString m_filePath;
    zor::param::Param* const m_view;
    zor::param::Param* const m_options;
    bool m_topLevel;
};

} // namespace

QStringList MenuBuilder::menuView(const QString& fileId, const QString& viewName)
{
    zor::param::Transaction guard;
    for (const ViewPage& page : viewPages)
        addCategory(fileId, QLatin1String(page.id), QLatin1String(page.title), page.open);
    // Present for every view, and the sole entry when no view name is given.
    QStringList entries{QStringLiteral("files/") + fileId + QStringLiteral("/action/enterlayout/@")};
    if (viewName.isEmpty())
        return entries;
    try {
        zor::param::Param* files = (*zor::param::System::instance())[QStringLiteral("files")];
        zor::param::Param* session = (*(*files)[fileId])[QStringLiteral("session")];
        auto* view = dynamic_cast<zor::session::View*>((*(*session)[QStringLiteral("views")])[viewName]);
        if (!view)
            return entries;
        const int kind = int(view->type.get().value());
        if (kind == kind2d) {
            // The display type is read from the 2D class, so a view that claims the 2D kind
            // without being one keeps just the first entry.
            auto* view2d = dynamic_cast<zor::session::View2dData*>(view);
            if (!view2d)
                return entries;
            const int displayType = int(view2d->viewType.get().value());
            ViewEntries rows(entries, fileId, view, true);
            // Comes before any append call, while m_topLevel is still true, so the orientation is
            // listed without '>'.
            entries << rows.setting((*view)[QStringLiteral("options")], "orientation");
            rows.action("/action/cursoraddnew/@");
            if (exportsCsv(displayType))
                rows.action("/action/exportCSVFileAction/@");
            if (hasReferences(displayType))
                rows.append(references);
            // Starts with a page header of its own, so the result is the same whether or not the
            // reference page came before it.
            rows.append(pages2d);
        } else if (kind == kind3d) {
            ViewEntries rows(entries, fileId, view, true);
            rows.append(pages3d);
        }
    } catch (const zor::Exception& e) {
        // The failure is only logged; the caller receives a usable, possibly shorter list.
        HLogger::warn(QStringLiteral("MenuBuilder::menuView: ") + e.message());
    }
    return entries;
}
