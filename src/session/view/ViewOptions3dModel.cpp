/*
 * Implements the options of the 3D view: their texts, start values, ranges, and the rules for when
 * each applies. Most options depend on the display mode, so a new mode makes them look again at
 * whether they are enabled. The probe and scan choices draw on the lists of the file's
 * configuration, and the beam index in turn is limited by the chosen scan. The half-skip count is
 * shared with the preferences in both directions. Reading a stored group first translates display
 * mode names of version 1.
 */
#include "session/view/ViewOptions3dModel.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/prefs/Prefs.h"
#include "config/probe/ProbeList.h"
#include "config/scan/ScanList.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"

#include <QDomElement>

#include <algorithm>
#include <limits>

namespace zor::session {

using config::ParamTexts;

namespace {

// Passed on unchanged as the last field of the texts below; nothing in this file tests them.
constexpr int options3dFlags87 = 87;
constexpr int options3dFlags95 = 95;
constexpr int options3dFlags119 = 119;
constexpr int options3dFlags127 = 127;

// Pastes the name into both the constant and the type string: DisplayMode gives
// options3dDisplayModeTexts and "Parameter::DisplayMode". The defining macros further down rebuild
// the constant's name in the same way, so the spelling must match the class name.
#define ZOR_VIEW3D_TEXTS(Name, shortName, longName, help, page, flags)                                                 \
    constexpr ParamTexts options3d##Name##Texts{"Parameter::" #Name, shortName, longName, help, page, flags};

// A null long name means that no separate long text is given; OverlayNbSkips, PCSDisplay and
// BeamId are the ones that have one.
ZOR_VIEW3D_TEXTS(DisplayMode, "Display Mode", nullptr, "Sets a specific viewing mode for the 3D display.",
                 "help/en/view_3d_display_mode.html", options3dFlags95)
ZOR_VIEW3D_TEXTS(ViewOrientation, "Orientation", nullptr, "Point of view for the 3D display.",
                 "help/en/view_3d_orientation.html", options3dFlags95)
ZOR_VIEW3D_TEXTS(PartDisplay, "Part", nullptr, "Enable part display.", "help/en/view_3d_part.html", options3dFlags87)
ZOR_VIEW3D_TEXTS(HazDisplay, "HAZ", nullptr, "Enable HAZ display.", "help/en/view_3d_haz.html", options3dFlags87)
ZOR_VIEW3D_TEXTS(WedgeDisplay, "Wedge", nullptr, "Enable wedge display.", "help/en/view_3d_wedge.html",
                 options3dFlags87)
ZOR_VIEW3D_TEXTS(ElementDisplay, "Elements", nullptr, "Enable element(s) display.", "help/en/view_3d_elements.html",
                 options3dFlags87)
ZOR_VIEW3D_TEXTS(BeamDisplay, "Beams", nullptr, "Enable beam(s) display.", "help/en/view_3d_beams.html",
                 options3dFlags87)
ZOR_VIEW3D_TEXTS(DimensionDisplay, "Dimensions", nullptr, "Enable dimensions display.",
                 "help/en/view_3d_dimensions.html", options3dFlags87)
ZOR_VIEW3D_TEXTS(BeamDivergence, "Beam Divergence", nullptr,
                 "Beam divergence coefficient used by the TOFD beam representation.",
                 "help/en/view_3d_beam_divergence.html", options3dFlags95)
ZOR_VIEW3D_TEXTS(ScanAreaDisplay, "Scan Area", nullptr, "Enable scan area display.", "help/en/view_3d_scan_area.html",
                 options3dFlags87)
ZOR_VIEW3D_TEXTS(WireDisplay, "Wire Frame Display", nullptr,
                 "Enable wire frame display. Shows only the contour of the wedge.",
                 "help/en/view_3d_wire_frame_display.html", options3dFlags87)
ZOR_VIEW3D_TEXTS(AxisDisplay, "XYZ Axis", nullptr, "Enable axis display.", "help/en/view_3d_xyz_axis.html",
                 options3dFlags87)
ZOR_VIEW3D_TEXTS(ScanAxisDisplay, "Scan Axis", nullptr, "Enable scan axis display.", "help/en/view_3d_scan_axis.html",
                 options3dFlags87)
ZOR_VIEW3D_TEXTS(OverlayNbSkips, "Half Skip", "Half Skip Overlays",
                 "Number of parts (half-skips) to display in 3D view.", "help/en/view_3d_half_skip.html",
                 options3dFlags119)
ZOR_VIEW3D_TEXTS(LegendDisplay, "Legend", nullptr, "Enable legend display.", "help/en/view_3d_legend.html",
                 options3dFlags87)
ZOR_VIEW3D_TEXTS(PCSDisplay, "PCS", "Probe Center Spacing", "Enable Probe Center Spacing display (TOFD only).",
                 "help/en/view_3d_pcs.html", options3dFlags87)
ZOR_VIEW3D_TEXTS(ProbeSelection, "Probe", nullptr, "Select a probe.", "help/en/view_3d_probe.html", options3dFlags95)
ZOR_VIEW3D_TEXTS(ScanSelection, "Scan", nullptr, "Select a scan.", "help/en/view_3d_scan.html", options3dFlags95)
ZOR_VIEW3D_TEXTS(BeamId, "Focal Law", "Focal Law", "Beam to show in 3D view representation.",
                 "help/en/view_3d_focal_law.html", options3dFlags127)
ZOR_VIEW3D_TEXTS(NearField, "Near Field", nullptr, "Enable near field display.", "help/en/view_3d_near_field.html",
                 options3dFlags87)
ZOR_VIEW3D_TEXTS(Delay, "Delay", nullptr, "Enable delay display.", "help/en/view_3d_delay.html", options3dFlags87)
ZOR_VIEW3D_TEXTS(StreamDirection, "Stream Direction", nullptr, "Enable Stream Direction display.",
                 "help/en/view_3d_display_items.html", options3dFlags87)
#undef ZOR_VIEW3D_TEXTS

config::Config* options3dConfig(param::Param* param)
{
    // Turns a failed lookup into null, so that options can also be built in a group that belongs
    // to no file. Only the program's own exceptions are caught; others pass through.
    try {
        return &config::File::fileOf(param)->config();
    } catch (const zor::Exception&) {
        return nullptr;
    }
}

param::ParamList* options3dProbes(param::Param* param)
{
    // Without a configuration the list is null, and that null is what the probe selection is then
    // constructed with.
    config::Config* config = options3dConfig(param);
    return config ? &config->probes() : nullptr;
}

// Same as for the probes, but the list keeps its element type, as the scan selection is given a
// list of Scan.
param::ParamListT<config::Scan>* options3dScans(param::Param* param)
{
    config::Config* config = options3dConfig(param);
    return config ? &config->scans() : nullptr;
}

config::Prefs* options3dPrefs()
{
    // Null when there is no preferences object or when it is of another class, so each caller
    // tests the result before using it.
    return dynamic_cast<config::Prefs*>(param::Prefs::instance());
}

const QList<QStringList>& options3dBeamQtyPaths()
{
    // Built once and shared by all beam index options. It holds a single path with a single step,
    // the beamQty child of the scan.
    static const QList<QStringList> paths{QStringList{QStringLiteral("beamQty")}};
    return paths;
}

} // namespace

// Options that only depend on the display mode, or on nothing.
#define ZOR_VIEW3D_DEFINE(Name, Base, dependsOnMode)                                                                   \
    ViewOptions3dModel::Name::Name(ViewOptions3dModel* options, const QString& name)                                   \
        : Base(options, name)                                                                                          \
    {                                                                                                                  \
        if (dependsOnMode) {                                                                                           \
            param::Transaction guard;                                                                                  \
            addDependency(&options->displayMode);                                                                      \
        }                                                                                                              \
    }                                                                                                                  \
    ViewOptions3dModel::Name::~Name() = default;                                                                       \
    ZOR_PARAM_TEXTS_DEFINE(ViewOptions3dModel::Name, Base, options3d##Name##Texts)

// For options whose constructor is written out below because it does more than add the mode
// dependency. Using the full macro for one of them would define its constructor twice.
#define ZOR_VIEW3D_TEXTS_ONLY(Name, Base)                                                                              \
    ViewOptions3dModel::Name::~Name() = default;                                                                       \
    ZOR_PARAM_TEXTS_DEFINE(ViewOptions3dModel::Name, Base, options3d##Name##Texts)

// Passes false because it is the display mode itself and would otherwise depend on itself. Delay
// and StreamDirection pass false too, as they do not follow the mode.
ZOR_VIEW3D_DEFINE(DisplayMode, LeafOption<DisplayModeValue>, false)
ZOR_VIEW3D_DEFINE(ViewOrientation, LeafOption<ViewOrientationValue>, true)
ZOR_VIEW3D_DEFINE(PartDisplay, Bool, true)
ZOR_VIEW3D_DEFINE(HazDisplay, Bool, true)
ZOR_VIEW3D_DEFINE(WedgeDisplay, Bool, true)
ZOR_VIEW3D_DEFINE(ElementDisplay, Bool, true)
ZOR_VIEW3D_DEFINE(BeamDisplay, Bool, true)
ZOR_VIEW3D_DEFINE(DimensionDisplay, Bool, true)
ZOR_VIEW3D_DEFINE(BeamDivergence, LeafOption<BeamDivergenceValue>, true)
ZOR_VIEW3D_DEFINE(AxisDisplay, Bool, true)
ZOR_VIEW3D_DEFINE(ScanAxisDisplay, Bool, true)
ZOR_VIEW3D_DEFINE(LegendDisplay, Bool, true)
ZOR_VIEW3D_DEFINE(PCSDisplay, Bool, true)
ZOR_VIEW3D_DEFINE(Delay, Bool, false)
ZOR_VIEW3D_DEFINE(StreamDirection, Bool, false)
ZOR_VIEW3D_TEXTS_ONLY(ScanAreaDisplay, Bool)
ZOR_VIEW3D_TEXTS_ONLY(WireDisplay, Bool)
ZOR_VIEW3D_TEXTS_ONLY(OverlayNbSkips, LeafOption<BaseType<unsigned int>>)
ZOR_VIEW3D_TEXTS_ONLY(ProbeSelection, config::Probe::ItemSelection)
ZOR_VIEW3D_TEXTS_ONLY(ScanSelection, config::Scan::ItemSelection)
ZOR_VIEW3D_TEXTS_ONLY(NearField, Bool)
ZOR_PARAM_TEXTS_DEFINE(ViewOptions3dModel::BeamId, LeafOption<datatype::IntegerIndex>, options3dBeamIdTexts)
#undef ZOR_VIEW3D_TEXTS_ONLY
#undef ZOR_VIEW3D_DEFINE

// ------------------------------------------------------------------------------------------------------------------

namespace {

// Near field and scan area mean nothing while the divergence option applies at 0 dB.
bool options3dDivergenceAllows(const ViewOptions3dModel* options)
{
    // Only the combination of 0 and an enabled divergence option blocks. Any other value allows at
    // once; with 0 the answer is the opposite of the enabled flag, so a disabled divergence option
    // never holds the others back.
    param::Transaction guard;
    if (int(options->beamDivergence.get().value()) != 0)
        return true;
    return !options->beamDivergence.enabled;
}

} // namespace

// Adds no dependency here; the link to beamDivergence is made in the group's constructor.
ViewOptions3dModel::ScanAreaDisplay::ScanAreaDisplay(ViewOptions3dModel* options, const QString& name)
    : Bool(options, name)
    , m_options(options)
{}

bool ViewOptions3dModel::ScanAreaDisplay::isUiEnabled() const
{
    // Both conditions must hold. Changing the divergence affects this answer, which is why the
    // group makes it a dependency of this option.
    return enabled && options3dDivergenceAllows(m_options);
}

ViewOptions3dModel::NearField::NearField(ViewOptions3dModel* options, const QString& name)
    : Bool(options, name)
    , m_options(options)
{}

bool ViewOptions3dModel::NearField::isUiEnabled() const
{
    // Same rule as for the scan area, so that the two are editable under the same divergence
    // settings.
    return enabled && options3dDivergenceAllows(m_options);
}

ViewOptions3dModel::WireDisplay::WireDisplay(ViewOptions3dModel* options, const QString& name)
    : Bool(options, name)
{
    param::Transaction guard;
    // Starts switched on. This must agree with defaultValue() below, or a new view would differ
    // from one that was reset.
    setValue(BaseType<bool>(true));
    addDependency(&options->displayMode);
}

ViewOptions3dModel::WireDisplay::TType ViewOptions3dModel::WireDisplay::defaultValue() const
{
    return TType(true);
}

ViewOptions3dModel::OverlayNbSkips::OverlayNbSkips(ViewOptions3dModel* options, const QString& name)
    : LeafOption(options, name)
{
    param::Transaction guard;
    addDependency(&options->displayMode);
    // Takes over the preference's count at once and depends on it for later changes. Without
    // preferences the option keeps the value its base gave it and stays local to the view.
    if (config::Prefs* prefs = options3dPrefs()) {
        addDependency(&prefs->halfSkip);
        setValue(prefs->halfSkip.get());
    }
}

bool ViewOptions3dModel::OverlayNbSkips::setValue(const TType& value)
{
    param::Transaction guard;
    // A refused value stops here, so the preference is not touched by something the view itself
    // did not accept.
    if (!LeafOption::setValue(value))
        return false;
    // The preference holds the count of every 3D view.
    config::Prefs* prefs = options3dPrefs();
    // The comparison ends the round trip between view and preference. If the view goes from 1 to
    // 3, the preference is set to 3 and notifies back; the second call finds 3 on both sides and
    // writes nothing. A locked preference is left alone, and the view still keeps its new count.
    if (prefs && !prefs->halfSkip.isLocked() && unsigned(prefs->halfSkip.get().value()) != unsigned(value.value()))
        prefs->halfSkip.setValue(value);
    // Reports the view's own change; the result of writing the preference does not enter into it.
    return true;
}

void ViewOptions3dModel::OverlayNbSkips::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    // Runs for every dependency, the display mode included, so the preference's count is taken
    // over again on a change of mode as well. The base is told afterwards and sees the updated
    // value.
    if (config::Prefs* prefs = options3dPrefs())
        setValue(prefs->halfSkip.get());
    LeafOption::notifyDependencyAffected(dependency);
}

ViewOptions3dModel::OverlayNbSkips::TType ViewOptions3dModel::OverlayNbSkips::defaultValue() const
{
    return TType(1u);
}

ViewOptions3dModel::OverlayNbSkips::TType ViewOptions3dModel::OverlayNbSkips::min() const
{
    // Together with max() this allows 1 to 50 half-skips. Zero is out of range, so at least one
    // part is always displayed.
    return TType(1u);
}

ViewOptions3dModel::OverlayNbSkips::TType ViewOptions3dModel::OverlayNbSkips::max() const
{
    return TType(50u);
}

ViewOptions3dModel::OverlayNbSkips::TType ViewOptions3dModel::OverlayNbSkips::step() const
{
    return TType(1u);
}

// The group is still under construction at this point, but its base part is complete, which is
// what the search for the file starts from.
ViewOptions3dModel::ProbeSelection::ProbeSelection(ViewOptions3dModel* options, const QString& name)
    : config::Probe::ItemSelection(options, name, options3dProbes(options), 6)
    , m_options(options)
{
    param::Transaction guard;
    addDependency(&options->displayMode);
    // Begins with the default item so that the selection does not start out empty when there is
    // something to select.
    setValue(defaultValue());
}

bool ViewOptions3dModel::ProbeSelection::isEnabled(const param::Param* /*child*/) const
{
    param::Transaction guard;
    // Wedge and probe views always need a probe. In the other modes the choice matters only while
    // dimensions are displayed, so it follows that switch.
    const int mode = m_options->displayModeValue();
    if (mode == enums::Model3D::DisplayMode::WEDGE_VIEW || mode == enums::Model3D::DisplayMode::PROBE_VIEW)
        return true;
    return m_options->dimension.get().value();
}

void ViewOptions3dModel::ProbeSelection::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    QString none;
    // A result of 0 is treated as a selection that no longer holds, for instance after its item
    // was removed. The default then replaces it and the method ends. If the default cannot be set
    // either, or the selection still holds, the base handles the notification.
    if (validate(none) == 0 && setValue(defaultValue()))
        return;
    ItemSelection::notifyDependencyAffected(dependency);
}

// Accepts scans of every type, and like the probe selection begins with its default.
ViewOptions3dModel::ScanSelection::ScanSelection(ViewOptions3dModel* options, const QString& name)
    : config::Scan::ItemSelection(options, name, options3dScans(options), enums::Scan::TypeFilter::ALL)
    , m_options(options)
{
    param::Transaction guard;
    addDependency(&options->displayMode);
    setValue(defaultValue());
}

bool ViewOptions3dModel::ScanSelection::isEnabled(const param::Param* /*child*/) const
{
    // The one mode that shows the beams of a single scan; in the others no scan has to be chosen.
    return m_options->displayModeValue() == enums::Model3D::DisplayMode::BEAM_VIEW;
}

void ViewOptions3dModel::ScanSelection::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    QString none;
    // Same fallback as for the probe: the default replaces a choice that does not hold, otherwise
    // the base goes on as usual.
    if (validate(none) == 0 && setValue(defaultValue()))
        return;
    ItemSelection::notifyDependencyAffected(dependency);
}

ViewOptions3dModel::BeamId::BeamId(ViewOptions3dModel* options, const QString& name)
    : LeafOption(options, name)
    , m_options(options)
{
    param::Transaction guard;
    setValue(TType(0));
    // The index needs two signals from the scan choice. This dependency reports that another scan
    // was picked; the subscription below covers a change of beamQty in the scan that is already
    // chosen.
    addDependency(&options->scanItem);
    // Has no influence on the range, only on how the option is presented, and
    // notifyDependencyAffected() treats it accordingly.
    addDependency(&options->beam);
    options->scanItem.subscribe(this, options3dBeamQtyPaths());
}

ViewOptions3dModel::BeamId::~BeamId()
{
    try {
        // Undoes the subscription made in the constructor. The scan selection must still exist
        // here, so in the group it has to be declared before the beam index. The exception is held
        // back because one that leaves a destructor ends the program.
        param::Transaction guard;
        m_options->scanItem.unsubscribe(this);
    } catch (const zor::Exception&) {
        // The registry lets go of a watcher that dies.
    }
}

bool ViewOptions3dModel::BeamId::isEnabled(const param::Param* /*child*/) const
{
    // Needs its own flag as well as the beam view; a change of mode alone cannot enable an option
    // that was switched off.
    return enabled && m_options->displayModeValue() == enums::Model3D::DisplayMode::BEAM_VIEW;
}

ViewOptions3dModel::BeamId::TType ViewOptions3dModel::BeamId::max() const
{
    param::Transaction guard;
    config::Scan* scan = nullptr;
    try {
        // Asking for the item throws when no scan is selected. The range then shrinks to the
        // single index 0.
        scan = m_options->scanItem.item();
    } catch (const param::ChildNotFoundException&) {
        return TType(0);
    }
    // Widened to 64 bits before subtracting, since 0 - 1 in unsigned arithmetic would wrap to a
    // huge number instead of giving -1.
    const qint64 beams = qint64(unsigned(scan->beamQty.get().value()));
    // Indices count from zero, so 16 beams give a maximum of 15. No beams give -1, raised to 0,
    // and a count beyond the range of int is cut to the largest int, so the maximum never falls
    // below min().
    return TType(int(std::max<qint64>(0, std::min<qint64>(beams - 1, std::numeric_limits<int>::max()))));
}

ViewOptions3dModel::BeamId::TType ViewOptions3dModel::BeamId::min() const
{
    return TType(0);
}

ViewOptions3dModel::BeamId::TType ViewOptions3dModel::BeamId::defaultValue() const
{
    return TType(0);
}

ViewOptions3dModel::BeamId::TType ViewOptions3dModel::BeamId::step() const
{
    return TType(1);
}

void ViewOptions3dModel::BeamId::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    // Switching the beam display leaves the range as it was, so the check is skipped for it. For
    // other changes an index outside the range returns to 0 and not to the nearest limit: index 20
    // becomes 0 when the new scan has 16 beams.
    if (dependency != &m_options->beam) {
        const int value = get().value();
        if (value < min().value() || value > max().value())
            setValue(defaultValue());
    }
    // Passed on in every case, so the base hears of the change whether or not the index was reset.
    LeafOption::notifyDependencyAffected(dependency);
}

// ------------------------------------------------------------------------------------------------------------------

ViewOptions3dModel::ViewOptions3dModel(param::Param* parent, const QString& name)
    : ViewOptions(parent, name)
    , displayMode(this, QStringLiteral("displayMode"))
    , viewOrientation(this, QStringLiteral("viewOrientation"))
    , part(this, QStringLiteral("part"))
    , haz(this, QStringLiteral("haz"))
    , wedge(this, QStringLiteral("wedge"))
    , element(this, QStringLiteral("element"))
    , beam(this, QStringLiteral("beam"))
    , dimension(this, QStringLiteral("dimension"))
    , beamDivergence(this, QStringLiteral("beamDivergence"))
    , scanArea(this, QStringLiteral("scanArea"))
    , wireOnly(this, QStringLiteral("wireOnly"))
    , axis(this, QStringLiteral("axis"))
    , scanAxis(this, QStringLiteral("scanAxis"))
    , nbSkips(this, QStringLiteral("nbSkips"))
    , legend(this, QStringLiteral("legend"))
    , pcs(this, QStringLiteral("pcs"))
    , probeItem(this, QStringLiteral("probeItem"))
    , scanItem(this, QStringLiteral("scanItem"))
    , beamIndex(this, QStringLiteral("beamIndex"))
    , nearField(this, QStringLiteral("nearField"))
    , delay(this, QStringLiteral("delay"))
    , streamDirection(this, QStringLiteral("streamDirection"))
{
    // The body runs after all options have been built, so these links can join any two of them
    // whatever their order. They make scan area and near field react when the divergence changes.
    param::Transaction guard;
    scanArea.addDependency(&beamDivergence);
    nearField.addDependency(&beamDivergence);
}

ViewOptions3dModel::~ViewOptions3dModel() = default;

unsigned ViewOptions3dModel::elementVersion() const
{
    // Belongs together with fromElement(), which translates version 1. Raising this number calls
    // for a further step there if stored values change their meaning.
    return 2;
}

int ViewOptions3dModel::displayModeValue() const
{
    param::Transaction guard;
    // Converted to int so that the options can compare it directly with the constants of the
    // DisplayMode enumeration.
    return int(displayMode.get().value());
}

void ViewOptions3dModel::fromElement(const QDomElement& element)
{
    param::Transaction guard;
    // QDomElement objects share their node, so a plain copy would let the changes below reach the
    // caller's document. The deep clone keeps that document as it was.
    QDomElement copy = element.cloneNode(true).toElement();
    if (versionAttribute(element) == 1) {
        // The display modes were renamed when the version changed.
        QDomElement mode = copy.firstChildElement(QStringLiteral("displayMode"));
        // When the group holds no display mode there is nothing to translate, and the base
        // receives the element unchanged.
        if (!mode.isNull()) {
            const QString key = QStringLiteral("leafValue");
            // An element without the attribute gets the text "0.0", which matches none of the old
            // names and is therefore passed on as it stands.
            QString text = mode.hasAttribute(key) ? mode.attribute(key) : QStringLiteral("0.0");
            // Each text may be translated once only, as "Probe View" is both an old and a new
            // name. Turning "Element View" into "Probe View" and then testing for "Probe View"
            // would end at "Wedge View", a different mode. Names not listed here stay the same.
            if (text == QLatin1String("Probe View"))
                text = QStringLiteral("Wedge View");
            else if (text == QLatin1String("Element View"))
                text = QStringLiteral("Probe View");
            else if (text == QLatin1String("Top View"))
                text = QStringLiteral("Plan View");
            // The old element is replaced by a fresh one that carries just the value, so other
            // attributes or children of it are dropped. The new one is created by the clone's own
            // document and goes to the end of the group.
            copy.removeChild(mode);
            QDomElement renamed = copy.ownerDocument().createElement(QStringLiteral("displayMode"));
            renamed.setAttribute(key, text);
            copy.appendChild(renamed);
        }
    }
    // Later versions arrive here as an unchanged copy. A translated one still bears version 1,
    // since only its display mode was replaced.
    ViewOptions::fromElement(copy);
}

} // namespace zor::session
