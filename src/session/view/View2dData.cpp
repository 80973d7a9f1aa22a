/*
 * Models a 2D view as a tree of parameters: its kind, the cursors it takes data from, its timing
 * figures, its options and its scan. The two cursor selections draw on the session's cursor list
 * and accept gates according to the view's kind and the scan named in scanRefId. A cursor also
 * names the view that owns it, and following these owners from view to view answers whether one
 * view feeds another. Lookups of cursors, owners and scans may throw; the checks built on them
 * turn that into false.
 */
#include "session/view/View2dData.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "param/ChildNotFoundException.h"
#include "param/FactoryT.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "session/Session.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

namespace zor::session {

namespace {

// Registered by a static object so that documents can create a ruler by class name.
[[maybe_unused]] const bool view2dRulerRegistered = [] {
    param::FactoryT<View2dData::Ruler>::instance();
    return true;
}();

constexpr auto view2dWidgetFlags87 = param::Param::WP_UNLOCKED | param::Param::WP_SHORTMENU_VISIBLE |
                                     param::Param::WP_PLAYMODE_ENABLED | param::Param::WP_PAUSEMODE_ENABLED |
                                     param::Param::WP_ANALYSISMODE_ENABLED;

param::ParamList* view2dCursorsOf(View2dData* view)
{
    // Called while the view's members are being constructed: the View base already exists then, so
    // its parents can be followed. A view outside a session gets a null list.
    Session* session = view->session();
    return session ? &session->cursors : nullptr;
}

// The configuration scan the view names in "scanRefId"; ChildNotFoundException or zor::Exception when missing.
config::Scan* view2dNamedScan(const View2dData* view)
{
    // Resolved by name on each call, independently of the pointer that setScan stores.
    const QString name = view->scanRefId.get();
    const config::File* file = config::File::fileOf(static_cast<const param::Param*>(view));
    return file->config().scans()[name];
}

// A gate of the view's own scan.
bool view2dIsGateOfScan(const View2dData* view, Cursor* item)
{
    try {
        // The type is tested first, so that no scan is looked up for other cursors. A scan that
        // cannot be found means no match.
        if (int(item->cursorType.get().value()) != enums::CursorType::GATE)
            return false;
        config::Scan* scan = view2dNamedScan(view);
        return scan && item->scan() == scan;
    } catch (const zor::Exception&) {
        return false;
    }
}

// The view that owns the cursor a selection names; ChildNotFoundException when the cursor or the view is missing.
const View* view2dOwnerOf(const View2dData::CursorSelection& selection)
{
    Cursor* cursor = selection.item();
    return dynamic_cast<const View*>(cursor->ownerView.item());
}

} // namespace

// ------------------------------------------------------------------------------------------------------------------

View2dData::CursorSelection::~CursorSelection() = default;

Cursor* View2dData::CursorSelection::tryItem() const
{
    try {
        return item();
    } catch (const zor::Exception&) {
        return nullptr;
    }
}

bool View2dData::CursorSelection::isDefault() const
{
    param::Transaction guard;
    return QString(get()) == QString(defaultValue());
}

Cursor* View2dData::CursorSelection::itemUnlessDefault() const
{
    // Null has two causes here: the selection stands at its default, or its cursor cannot be
    // found.
    return isDefault() ? nullptr : tryItem();
}

namespace {

QString view2dShownName(const Cursor* cursor)
{
    const QString name = cursor->shortName.get().value();
    return name.isEmpty() ? cursor->uiNameShort() : name;
}

} // namespace

param::Leaf::ChoiceList View2dData::CursorSelection::enumValues(bool onlyAccepted) const
{
    param::Transaction guard;
    ChoiceList choices = ItemSelection::enumValues(onlyAccepted);
    const param::ParamList* cursors = targetList();
    if (!cursors)
        return choices;
    // Two passes are needed: the counts must be complete before the first of two equal names can
    // be recognised. Example: gates shown as A in scans S1 and S2 give A a count of 2 and become A
    // (S1) and A (S2), while a single B has a count of 1 and stays B.
    QHash<QString, int> uses;
    for (Choice& choice : choices) {
        // The choice's value holds the cursor's name in the list; only the shown text changes, so
        // stored selections stay valid.
        if (const auto* cursor = dynamic_cast<const Cursor*>(cursors->findChild(choice.second.toString())))
            choice.first = view2dShownName(cursor);
        ++uses[choice.first];
    }
    // Gates of two scans may share a name: the scan tells them apart.
    for (Choice& choice : choices) {
        const auto* cursor = dynamic_cast<const Cursor*>(cursors->findChild(choice.second.toString()));
        if (!cursor || uses.value(choice.first) < 2)
            continue;
        try {
            if (const config::Scan* scan = cursor->scan())
                choice.first += QStringLiteral(" (") + scan->uiNameShort() + QLatin1Char(')');
        } catch (const zor::Exception&) {
            // No scan: the name stays as the views show it.
        }
    }
    return choices;
}

QString View2dData::CursorSelection::contentsString() const
{
    param::Transaction guard;
    const QString value = get();
    // As the list the user chooses from names it.
    for (const bool accepted : {true, false}) {
        // Accepted choices are tried first. The second round asks for the unfiltered list, so a
        // stored cursor that the view no longer accepts still shows its name.
        for (const Choice& choice : enumValues(accepted)) {
            if (choice.second.toString() == value)
                return choice.first;
        }
    }
    // A value found in neither list is left to the base class.
    return ItemSelection::contentsString();
}

View2dData::View2dType::~View2dType() = default;

QString View2dData::View2dType::uiNameShort() const
{
    return QCoreApplication::translate("Parameter::View2dType", "View Type");
}

View2dData::MasterCursor::MasterCursor(View2dData* view, const QString& name)
    : CursorSelection(view, name, view2dCursorsOf(view), true, true)
    , m_view(view)
{}

View2dData::MasterCursor::~MasterCursor() = default;

QString View2dData::MasterCursor::uiNameShort() const
{
    return QCoreApplication::translate("View2dData::MasterCursor", "Data Gate");
}

QString View2dData::MasterCursor::helpString() const
{
    return QCoreApplication::translate("View2dData::MasterCursor", "Gate used for data extraction.");
}

QString View2dData::MasterCursor::helpFile() const
{
    return QStringLiteral("help/en/view_data_gate.html");
}

param::Param::WidgetProps View2dData::MasterCursor::widgetProperties() const
{
    return view2dWidgetFlags87;
}

bool View2dData::MasterCursor::isShown() const
{
    return m_view->isGateExtractionView() && CursorSelection::isShown();
}

bool View2dData::MasterCursor::acceptsItem(Cursor* item) const
{
    // Views that extract no gate data take any cursor here; the others take only gates of the scan
    // they name.
    if (!m_view->isGateExtractionView())
        return true;
    return view2dIsGateOfScan(m_view, item);
}

View2dData::ReferenceCursor::ReferenceCursor(View2dData* view, const QString& name)
    : CursorSelection(view, name, view2dCursorsOf(view), true, true)
    , m_view(view)
{}

View2dData::ReferenceCursor::~ReferenceCursor() = default;

QString View2dData::ReferenceCursor::uiNameShort() const
{
    return QCoreApplication::translate("View2dData::ReferenceCursor", "Reference Gate");
}

QString View2dData::ReferenceCursor::helpString() const
{
    return QCoreApplication::translate("View2dData::ReferenceCursor", "Gate to use for reference extraction.");
}

QString View2dData::ReferenceCursor::helpFile() const
{
    return QStringLiteral("help/en/view_ref_gate.html");
}

param::Param::WidgetProps View2dData::ReferenceCursor::widgetProperties() const
{
    return view2dWidgetFlags87;
}

bool View2dData::ReferenceCursor::isShown() const
{
    return m_view->isGateExtractionView() && CursorSelection::isShown();
}

bool View2dData::ReferenceCursor::acceptsItem(Cursor* item) const
{
    // Unlike the data gate, this holds for every kind of view.
    return view2dIsGateOfScan(m_view, item);
}

param::Leaf::ChoiceList View2dData::ReferenceCursor::enumValues(bool onlyAccepted) const
{
    param::Transaction guard;
    ChoiceList choices;
    // The empty value stands for no reference gate. It is added after the base has built and
    // counted its names, so it never gets a scan suffix, and it comes first to agree with
    // defaultValue().
    choices.append(
        Choice(QCoreApplication::translate("View2dData::ReferenceCursor", "Absolute/Interface"), QVariant(QString())));
    choices.append(CursorSelection::enumValues(onlyAccepted));
    return choices;
}

View2dData::ReferenceCursor::TType View2dData::ReferenceCursor::defaultValue() const
{
    // The first choice: no reference gate.
    return TType(QString());
}

// Defines the destructor and the short name of one statistics leaf. The texts are fixed, not
// translated.
#define ZOR_VIEW2D_STAT_TEXT(Name, Text)                                                                               \
    View2dData::Name::~Name() = default;                                                                               \
    QString View2dData::Name::uiNameShort() const                                                                      \
    {                                                                                                                  \
        return QStringLiteral(Text);                                                                                   \
    }

ZOR_VIEW2D_STAT_TEXT(StatQImageRendering, "Stat QImage Rendering (processFct) (mean duration for 1 frame)")
ZOR_VIEW2D_STAT_TEXT(StatQImagePerSec, "Stat QImage (processFct) Per Second")
ZOR_VIEW2D_STAT_TEXT(StatCalculatePeaks, "State Calculate Peaks (mean duration for 1 frame).")
ZOR_VIEW2D_STAT_TEXT(StatPaintEvent, "Stat PaintEvent (blit) (mean duration for 1 draw).")
ZOR_VIEW2D_STAT_TEXT(StatPaintEventPerSec, "Stat PaintEvent (blit) Per Second")
#undef ZOR_VIEW2D_STAT_TEXT

// ------------------------------------------------------------------------------------------------------------------

View2dData::Ruler::Axis::~Axis() = default;

QString View2dData::Ruler::Axis::uiNameShort() const
{
    return QCoreApplication::translate("Parameter::Axis", "Axis");
}

QString View2dData::Ruler::Axis::uiNameLong() const
{
    return uiNameShort();
}

QString View2dData::Ruler::Axis::helpString() const
{
    return QCoreApplication::translate("Parameter::Axis", "The axis represented by this ruler.");
}

param::Param::WidgetProps View2dData::Ruler::Axis::widgetProperties() const
{
    return WP_SHORTMENU_VISIBLE;
}

View2dData::Ruler::Display::~Display() = default;

QString View2dData::Ruler::Display::uiNameShort() const
{
    return QCoreApplication::translate("Parameter::Display", "Display ruler");
}

QString View2dData::Ruler::Display::uiNameLong() const
{
    return uiNameShort();
}

QString View2dData::Ruler::Display::helpString() const
{
    return QCoreApplication::translate("Parameter::Display", "Whether or not we should show this ruler.");
}

param::Param::WidgetProps View2dData::Ruler::Display::widgetProperties() const
{
    return WP_SHORTMENU_VISIBLE;
}

View2dData::Ruler::Ruler(param::Param* parent, const QString& name)
    : Param(parent, name)
    , axis(this, QStringLiteral("axis"))
    , display(this, QStringLiteral("display"), BaseType<bool>(false))
{}

View2dData::Ruler::~Ruler() = default;

param::Param::TypeE View2dData::Ruler::type() const
{
    return GROUP;
}

// ------------------------------------------------------------------------------------------------------------------

View2dData::View2dData(param::Param* parent, const QString& name)
    : View(parent, name)
    , viewType(this, QStringLiteral("viewType"))
    , masterCursor(this, QStringLiteral("masterCursor"))
    , referenceCursor(this, QStringLiteral("referenceCursor"))
    , statQImageRendering(this, QStringLiteral("statQImageRendering"), datatype::Lapse(0), true)
    , statQImagePerSec(this, QStringLiteral("statQImagePerSec"))
    , statCalculatePeaks(this, QStringLiteral("statCalculatePeaks"), datatype::Lapse(0), true)
    , statPaintEvent(this, QStringLiteral("statPaintEvent"), datatype::Lapse(0), true)
    , statPaintEventPerSec(this, QStringLiteral("statPaintEventPerSec"))
    , options(this, QStringLiteral("options"))
    , encoderPos(this, QStringLiteral("encoderPos"))
{
    // The type leaf was computed for the base: it reads this class from now on.
    param::Transaction guard;
    type.invalidate();
}

View2dData::~View2dData()
{
    param::Transaction guard;
    mView.clear();
    mScan.clear();
}

int View2dData::classType() const
{
    return enums::ViewType::VIEW;
}

config::Scan* View2dData::scan() const
{
    // The cast relies on mScan holding nothing but a config::Scan, which the parameter type of
    // setScan upholds.
    return static_cast<config::Scan*>(mScan.data());
}

void View2dData::setScan(config::Scan* scan)
{
    mScan = scan;
}

Session* View2dData::session() const
{
    // The direct parent is the list of views and the next one the session; any other type there
    // gives null.
    param::Param* list = const_cast<View2dData*>(this)->parentParam();
    return list ? dynamic_cast<Session*>(list->parentParam()) : nullptr;
}

int View2dData::viewKind() const
{
    param::Transaction guard;
    return int(viewType.get().value());
}

bool View2dData::isGateExtractionKind(int kind)
{
    // Works on a bare kind, so a kind can be tested without a view or before it is set. A kind not
    // listed counts as not extracting gate data.
    switch (kind) {
    case enums::View2dType::THICKNESS_B_SCAN:
    case enums::View2dType::ENCODED_THICKNESS_B_SCAN:
    case enums::View2dType::SCROLLING_THICKNESS_B_SCAN:
    case enums::View2dType::C_SCAN:
    case enums::View2dType::SCROLLING_C_SCAN:
    case enums::View2dType::ENCODED_C_SCAN:
    case enums::View2dType::MERGED_C_SCAN:
    case enums::View2dType::MERGED_C_SCAN_ENCODED:
        return true;
    default:
        return false;
    }
}

bool View2dData::isGateExtractionView() const
{
    return isGateExtractionKind(viewKind());
}

bool View2dData::isEncodedView() const
{
    const int kind = viewKind();
    // The range test depends on the order of the enum: a kind placed between ENCODED_B_SCAN and
    // ENCODED_END counts as encoded. The thickness view is tested by name.
    return kind == enums::View2dType::ENCODED_THICKNESS_B_SCAN ||
           (kind >= enums::View2dType::ENCODED_B_SCAN && kind <= enums::View2dType::ENCODED_END);
}

bool View2dData::isScrollingView() const
{
    const int kind = viewKind();
    // Also tied to the enum's order, here from SCROLLING_B_SCAN to SCROLLING_TOFD, both included.
    return kind == enums::View2dType::SCROLLING_THICKNESS_B_SCAN ||
           (kind >= enums::View2dType::SCROLLING_B_SCAN && kind <= enums::View2dType::SCROLLING_TOFD);
}

bool View2dData::isMergedCScanEncoded() const
{
    return viewKind() == enums::View2dType::MERGED_C_SCAN_ENCODED;
}

bool View2dData::isUpstreamOf(const View* other) const
{
    // A view is not upstream of itself here, in contrast to isUpstreamOrSame.
    if (!other || other == this)
        return false;
    param::Transaction guard;
    // Each chain follows one kind of gate. Views whose gates are owned by each other would lead a chain round for
    // ever: a view met again ends its chain.
    try {
        QSet<const View*> visited;
        // The walk goes from other towards the source. Example: C takes its data gate from B, and
        // B from A; A.isUpstreamOf(C) passes C and B, meets A and returns true.
        const View* current = other;
        while (current) {
            // This check must precede the static_cast below, which is valid only for a View2dData.
            if (current->classType() != enums::ViewType::VIEW)
                break;
            if (current == this)
                return true;
            if (visited.contains(current))
                break;
            visited.insert(current);
            const View* owner = view2dOwnerOf(static_cast<const View2dData*>(current)->masterCursor);
            // A view that uses its own gate is the start of the chain.
            if (owner == current)
                break;
            current = owner;
        }
    } catch (const zor::Exception&) {
        // A missing data gate or owner settles the answer; the reference gates are not followed
        // then.
        return false;
    }
    // The second walk needs its own set, because it may pass views the first has already seen.
    QSet<const View*> visited;
    const View* current = other;
    while (current) {
        if (current->classType() != enums::ViewType::VIEW)
            break;
        if (current == this)
            return true;
        if (visited.contains(current))
            break;
        visited.insert(current);
        const auto* view = static_cast<const View2dData*>(current);
        // An empty selection means no reference gate, so the chain ends without a lookup.
        if (QString(view->referenceCursor.get()).isEmpty())
            break;
        const View* owner = nullptr;
        try {
            owner = view2dOwnerOf(view->referenceCursor);
        } catch (const zor::Exception&) {
            break;
        }
        if (owner == current)
            break;
        current = owner;
    }
    return false;
}

namespace {

// Follows both kinds of gate at each view, so it also finds mixed paths. Example: C takes its data
// gate from B and has no reference gate, while B uses its own data gate and a reference gate of A.
// This search reaches A from C by way of B; the two walks of isUpstreamOf, which keep to one kind
// each, do not.
bool view2dUpstreamOrSame(const View2dData* self, const QObject* object, QSet<const QObject*>& visited)
{
    // Null and objects of other classes end the branch with false.
    const auto* view = dynamic_cast<const View2dData*>(object);
    if (!view)
        return false;
    if (view == self)
        return true;
    // A view met again (gates owned by each other) ends its chain.
    if (visited.contains(view))
        return false;
    // The set is shared by both branches: a view searched on one needs no second search on the
    // other.
    visited.insert(view);
    bool upstream = false;
    // A failed lookup is not caught here; it leaves the whole recursion and isUpstreamOrSame
    // answers false.
    const View* masterOwner = view2dOwnerOf(view->masterCursor);
    if (masterOwner != view)
        upstream = view2dUpstreamOrSame(self, masterOwner, visited);
    if (QString(view->referenceCursor.get()).isEmpty())
        return upstream;
    const View* referenceOwner = view2dOwnerOf(view->referenceCursor);
    if (referenceOwner == view)
        return upstream;
    // The recursive call stands left of the || and so runs even when upstream is already true; a
    // gate missing on this branch still turns the whole answer into false.
    return view2dUpstreamOrSame(self, referenceOwner, visited) || upstream;
}

} // namespace

bool View2dData::isUpstreamOrSame(const QObject* view) const
{
    param::Transaction guard;
    QSet<const QObject*> visited;
    try {
        return view2dUpstreamOrSame(this, view, visited);
    } catch (const zor::Exception&) {
        return false;
    }
}

} // namespace zor::session
