// The scan's settings around its DAC, DGS and TCG curves: switches, sub-level tolerances and DGS reference data.
#include "config/probe/Probe.h"
#include "config/scan/Scan.h"
#include "config/wedge/Wedge.h"
#include "param/ChildNotFoundException.h"
#include "param/leaf/Leaf.h"
#include "param/Transaction.h"
#include "param/model/Units.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <cmath>

namespace zor::config {

namespace {

using CurveKind = enums::Scan::CurveType;
using Rectification = enums::Scan::SignalRectification;
using DgsUnit = enums::ScanDGSUnits;
using RefType = enums::Scan::DGSRefType;

int curveOf(const Scan* scan)
{
    return int(scan->dacOrTcgSelection.get().value());
}

bool fullyRectified(const Scan* scan)
{
    return int(scan->signalRectification.get().value()) == Rectification::FULL;
}

using P = param::Param;

// Base set of widget flags for the settings here: visible in the short menu and enabled in play
// mode.
constexpr int menuAndPlay = P::WP_SHORTMENU_VISIBLE | P::WP_PLAYMODE_ENABLED;
constexpr const char* splitHelp = "Boost the gain when the curve gets below 20%.";
constexpr const char* splitPage = "help/en/scan_curve_split.html";
constexpr const char* subLevelsPage = "help/en/scan_curve_nb_sublevels.html";
constexpr const char* unitsPage = "help/en/scan_curve_sublevel_units.html";
// One translation context for the DAC and the DGS tolerances, whose names and help page are the
// same.
constexpr const char* tolContext = "Parameter::Tol";

constexpr ParamTexts curveTypeTexts{
    "Parameter::DACOrTCGSelection",
    "Curve Type",
    nullptr,
    "TCG (Time Correction Gain), DAC (Distance Amplitude Correction) or DGS (Distance Gain Size).",
    nullptr,
    menuAndPlay};
constexpr ParamTexts dacActiveTexts{"Parameter::DACActive",
                                    "DAC Curves",
                                    nullptr,
                                    "Enable use of Distance Amplitude Correction.",
                                    nullptr,
                                    menuAndPlay};
constexpr ParamTexts dgsActiveTexts{
    "Parameter::DGSActive", "DGS Curves", nullptr, "Enable use of DGS (Distance Gain Size).", nullptr, menuAndPlay};
constexpr ParamTexts dacSplitTexts{"Parameter::DACSplit", "Split DAC", nullptr, splitHelp, splitPage, menuAndPlay};
constexpr ParamTexts dgsSplitTexts{"Parameter::DGSSplit", "Split DGS", nullptr, splitHelp, splitPage, menuAndPlay};
constexpr ParamTexts dacLinearTexts{
    "Parameter::DACLinear",           "Linear",   nullptr, "Link points with straight lines instead of curves.",
    "help/en/scan_curve_linear.html", menuAndPlay};
constexpr ParamTexts dacAlarmTexts{"Parameter::DACAlarmActive",
                                   "DAC Alarm Active",
                                   nullptr,
                                   "Enable alarms when a peak crosses the DAC curve.",
                                   nullptr,
                                   menuAndPlay};
constexpr ParamTexts dgsAlarmTexts{"Parameter::DGSAlarmActive",
                                   "DGS Alarm Active",
                                   nullptr,
                                   "Enable alarms when a peak crosses the DGS curve.",
                                   nullptr,
                                   menuAndPlay};
constexpr ParamTexts dacInterpolateTexts{"Parameter::DACInterpolate",
                                         "DAC Inter.",
                                         "DAC Interpolation",
                                         "Create DAC curves for all focal laws based on existing DAC curves.",
                                         nullptr,
                                         menuAndPlay};
constexpr ParamTexts dgsInterpolateTexts{"Parameter::DGSInterpolate",
                                         "DGS Inter.",
                                         "DGS Interpolation",
                                         "Create DGS curves for all focal laws based on existing DGS curves.",
                                         nullptr,
                                         menuAndPlay};
constexpr ParamTexts dacRefGainTexts{"Parameter::DACRefGain", "DAC Ref Gain", nullptr, nullptr, nullptr, menuAndPlay};
constexpr ParamTexts dgsRefGainTexts{"Parameter::DGSRefGain", "DGS Ref Gain", nullptr, nullptr, nullptr, menuAndPlay};
constexpr ParamTexts dacSubLevelsTexts{
    "Parameter::DACNbrSubdac",
    "Nb Sub-levels",
    nullptr,
    "The number of intermediate DAC curves to show in addition to the main DAC curve.",
    subLevelsPage,
    menuAndPlay};
constexpr ParamTexts dgsSubLevelsTexts{
    "Parameter::DGSNbrSubDGS",
    "Nb Sub-levels",
    nullptr,
    "The number of intermediate DGS curves to show in addition to the main DGS curve.",
    subLevelsPage,
    menuAndPlay};
constexpr ParamTexts dacUnitsTexts{"Parameter::DACUnits",
                                   "Sublevel Units",
                                   nullptr,
                                   "The unit system used to qualify the height of intermediate DAC curves.",
                                   unitsPage,
                                   menuAndPlay};
constexpr ParamTexts dgsUnitsTexts{"Parameter::DGSUnits",
                                   "Sublevel Units",
                                   nullptr,
                                   "The unit system used to qualify the height of intermediate DGS curves.",
                                   unitsPage,
                                   menuAndPlay};
constexpr ParamTexts dgsCalStatusTexts{"Parameter::DGSCalStatus",
                                       "DGS Cal Status",
                                       nullptr,
                                       "Calibration status of the DGS curves.",
                                       nullptr,
                                       menuAndPlay};
constexpr ParamTexts refTypeTexts{
    "Parameter::DGSRefType",          "Ref Type", "Test Reference Type", "DGS Reference Reflector Type.",
    "help/en/scan_dgs_ref_type.html", menuAndPlay};
constexpr ParamTexts refSizeTexts{"Parameter::DGSRefSize",     "Ref Size", "Reference Reflector Size",
                                  "Reference Reflector Size.", nullptr,    menuAndPlay};
// The one text entry with flags beyond menuAndPlay: it is also unlocked, enabled in record mode
// and updated live.
constexpr ParamTexts regLevelTexts{
    "Parameter::DGSRegLevel",      "Equiv. Refl. Size",
    "Equivalent Reflector Size",   "Registration Level - Equivalent Reflector Size.",
    "help/en/scan_curve_ers.html", P::WP_UNLOCKED | menuAndPlay | P::WP_RECMODE_ENABLED | P::WP_LIVE_UPDATED};
constexpr const char* pedContext = "Parameter::DGSPed";
constexpr ParamTexts nearFieldTexts{
    "Parameter::DGSNfl", "Near Field Len.", "Near Field Length", "The Probe Near Field Length.", nullptr, menuAndPlay};
constexpr ParamTexts dvkTexts{
    "Parameter::DGSDvk",         "Delta Vk", nullptr, "Delta Vk - Amplitude correction for curved surface.",
    "help/en/scan_dgs_dvk.html", menuAndPlay};
constexpr ParamTexts blockAttenuationTexts{"Parameter::DGSTbAtt",     "TB Attenuation", "Test Block Attenuation.",
                                           "Test Block Attenuation.", nullptr,          menuAndPlay};
constexpr ParamTexts blockVelocityTexts{"Parameter::DGSTbVel",  "TB Velocity", "Test Block Velocity",
                                        "Test Block Velocity.", nullptr,       menuAndPlay};
constexpr ParamTexts transferLossTexts{"Parameter::TransferLoss",
                                       "Transfer Loss",
                                       nullptr,
                                       "Transfer Loss - Gain compensation due to surface contact.",
                                       nullptr,
                                       menuAndPlay};

// The scan above a tolerance: item, list, scan; null for an item outside a scan's list.
Scan* scanAboveItem(param::Param* item)
{
    param::Param* list = item ? item->parentParam() : nullptr;
    return list ? dynamic_cast<Scan*>(list->parentParam()) : nullptr;
}

// Read once while an item is built; the tolerance keeps the number in m_index and does not follow
// a later change of the index.
unsigned indexOf(const param::ParamList::LeafIndex& index)
{
    param::Transaction guard;
    return unsigned(index.get().value());
}

// Rows count from 0 and names from 1, so row 0 reads "Tolerance 1". The number is put in after
// translation, so one translated text serves every row.
QString toleranceName(unsigned index)
{
    return QCoreApplication::translate(tolContext, "Tolerance %1").arg(index + 1);
}

// A sub-level's starting ratio by row: -6, -3 and -12 dB.
double toleranceByIndex(unsigned index)
{
    // Ratios are percentages of the main curve, 100 * 10^(dB / 20): -6 dB gives 50.12, -3 dB gives
    // 70.79 and -12 dB gives 25.12. Row 0 and all rows from 3 upward take the default branch.
    switch (index) {
    case 1:
        return 70.7945784384138;
    case 2:
        return 25.118864315095802;
    default:
        return 50.11872336272722;
    }
}

// The DAC status is translated in the context of the core's leaf, unlike every other class here.
QString leafText(const char* text)
{
    return param::Leaf::staticMetaObject.tr(text, nullptr);
}

// Basis of the reflector size limits below, which run from 0.025 to 0.95 times this diameter.
double pedOf(const Scan* scan)
{
    return scan->dgsPED.get().value();
}

} // namespace

// DACCalStatus, DGSPed and DGSProbeSensitivity are not in this list; their texts are written out
// as methods after it.
ZOR_PARAM_TEXTS_DEFINE(Scan::DACOrTCGSelection, BaseClass, curveTypeTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::DACActive, Child, dacActiveTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::DGSActive, Child, dgsActiveTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::DACSplit, BaseClass, dacSplitTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::DGSSplit, BaseClass, dgsSplitTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::DACLinear, BaseClass, dacLinearTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::DACAlarmActive, BaseClass, dacAlarmTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::DGSAlarmActive, BaseClass, dgsAlarmTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::DACInterpolate, BaseClass, dacInterpolateTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::DGSInterpolate, BaseClass, dgsInterpolateTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::DACRefGain, BaseClass, dacRefGainTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::DGSRefGain, BaseClass, dgsRefGainTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::DACNbrSubdac, CurveFamilyChild, dacSubLevelsTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::DGSNbrSubDGS, CurveFamilyChild, dgsSubLevelsTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::DACUnits, CurveFamilyChild, dacUnitsTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::DGSUnits, CurveFamilyChild, dgsUnitsTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::DGSCalStatus, CalibrationStatus, dgsCalStatusTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::DGSRefType, BaseClass, refTypeTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::DGSRefSize, Child, refSizeTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::DGSRegLevel, CurveFamilyChild, regLevelTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::DGSNfl, LeafInput, nearFieldTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::DGSDvk, Child, dvkTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::DGSTbAtt, LeafInput, blockAttenuationTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::DGSTbVel, LeafInput, blockVelocityTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::TransferLoss, Child, transferLossTexts)

QString Scan::DACCalStatus::uiNameShort() const
{
    return leafText("DAC Cal Status");
}

QString Scan::DACCalStatus::uiNameLong() const
{
    return uiNameShort();
}

QString Scan::DACCalStatus::helpString() const
{
    return leafText("Calibration status of the DAC curves.");
}

QString Scan::DACCalStatus::helpFile() const
{
    // Named explicitly because the page comes from the base class, while the other texts of this
    // status are its own.
    return CalibrationStatus::helpFile();
}

Scan::DACCalStatus::WidgetProps Scan::DACCalStatus::widgetProperties() const
{
    return WidgetProps(menuAndPlay);
}

QString Scan::DGSPed::uiNameShort() const
{
    return QCoreApplication::translate(pedContext, "Probe Eff. Dia.");
}

QString Scan::DGSPed::uiNameLong() const
{
    return QCoreApplication::translate(pedContext, "Probe Effective Diameter");
}

QString Scan::DGSPed::helpString() const
{
    return QCoreApplication::translate(pedContext, "The Probe Effective Diameter.");
}

QString Scan::DGSProbeSensitivity::uiNameShort() const
{
    return QCoreApplication::translate("Parameter::DGSProbeSensitivity", "Probe Sensitivity");
}

// ---------------------------------------------------------------------------------------------------------------
// Switches

Scan::DACActive::DACActive(Scan* scan, const QString& name)
    : Child(scan, name, TType(false))
{
    // Both conditions for showing DAC curves are dependencies, so a change of either one leads to
    // notifyDependencyAffected.
    param::Transaction guard;
    addDependency(&scan->dacOrTcgSelection);
    addDependency(&scan->signalRectification);
}

Scan::DACActive::~DACActive() = default;

// Switches the curves off as soon as DAC is not the selected kind or the signal is not fully
// rectified. It never switches them on: after going from DAC to TCG and back, the switch stays off
// until it is set again. The value is settled before the base class handles the notice.
void Scan::DACActive::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    if (curveOf(scan()) != CurveKind::DAC || !fullyRectified(scan()))
        setValue(TType(false));
    Child::notifyDependencyAffected(dependency);
}

Scan::DGSActive::DGSActive(Scan* scan, const QString& name)
    : Child(scan, name, TType(false))
{
    param::Transaction guard;
    addDependency(&scan->dacOrTcgSelection);
    addDependency(&scan->signalRectification);
}

Scan::DGSActive::~DGSActive() = default;

// Mirror of the DAC switch for the DGS kind. As the selection holds one kind at a time, a change
// of it leaves at most one of dacActive and dgsActive on.
void Scan::DGSActive::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    if (curveOf(scan()) != CurveKind::DGS || !fullyRectified(scan()))
        setValue(TType(false));
    Child::notifyDependencyAffected(dependency);
}

// Asked from the scan's gain on each call, so the reference gain follows whatever limit the gain
// has at that moment.
Scan::CurveRefGain::TType Scan::CurveRefGain::max() const
{
    param::Transaction guard;
    return scan()->gain.max();
}

// ---------------------------------------------------------------------------------------------------------------
// DAC sub-levels

template <bool dgs>
Scan::CurveTolerance<dgs>::CurveTolerance(param::Param* item, const QString& name, unsigned index)
    : LeafInput(item, name, TType(toleranceByIndex(index)), true)
    , m_scan(scanAboveItem(item))
    , m_index(index)
{
    param::Transaction guard;
    // An item outside a scan's list has nothing to depend on. The other methods therefore test
    // m_scan before using it.
    if (!m_scan)
        return;
    // A tolerance listens to its own family only: the switch, the number of sub-levels and the
    // units. A DAC change thus does not reach the DGS rows.
    if (dgs) {
        addDependency(&m_scan->dgsActive);
        addDependency(&m_scan->dgsNbrSubDGS);
        addDependency(&m_scan->dgsUnits);
    } else {
        addDependency(&m_scan->dacActive);
        addDependency(&m_scan->dacNbrSubdac);
        addDependency(&m_scan->dacUnits);
    }
}

template <bool dgs>
QString Scan::CurveTolerance<dgs>::uiNameShort() const
{
    return toleranceName(m_index);
}

template <bool dgs>
QString Scan::CurveTolerance<dgs>::uiNameLong() const
{
    return toleranceName(m_index);
}

template <bool dgs>
QString Scan::CurveTolerance<dgs>::helpString() const
{
    return dgs ? QCoreApplication::translate(tolContext,
                                             "Attenuation for an intermediate DGS curve, in dB or percentage "
                                             "relative to the main DGS curve.")
               : QCoreApplication::translate(tolContext,
                                             "Attenuation for an intermediate DAC curve, in dB or percentage "
                                             "relative to the main DAC curve.");
}

template <bool dgs>
QString Scan::CurveTolerance<dgs>::helpFile() const
{
    return QCoreApplication::translate(tolContext, "help/en/scan_curve_tolerance.html");
}

template <bool dgs>
typename Scan::CurveTolerance<dgs>::WidgetProps Scan::CurveTolerance<dgs>::widgetProperties() const
{
    return WidgetProps(menuAndPlay | P::WP_LIVE_UPDATED);
}

// The curve switch decides only when the question is about the tolerance itself, that is, without
// a child. The number of sub-levels plays no part here; it limits the widget alone, in
// isUiEnabled.
template <bool dgs>
bool Scan::CurveTolerance<dgs>::isEnabled(const Param* child) const
{
    param::Transaction guard;
    if (!child && m_scan && !bool((dgs ? m_scan->dgsActive.get() : m_scan->dacActive.get())))
        return false;
    return LeafInput::isEnabled(child);
}

// A row can be edited only if it lies within the number of sub-levels: with 2 levels, rows 0 and 1
// pass and row 2 does not. An item without a scan is never editable.
template <bool dgs>
bool Scan::CurveTolerance<dgs>::isUiEnabled() const
{
    param::Transaction guard;
    if (!m_scan)
        return false;
    const unsigned levels = unsigned(dgs ? m_scan->dgsNbrSubDGS.get().value() : m_scan->dacNbrSubdac.get().value());
    return m_index < levels && LeafInput::isUiEnabled();
}

// Gives the ratio the constructor starts from, so that a derived tolerance can return to it later.
template <bool dgs>
typename Scan::CurveTolerance<dgs>::TType Scan::CurveTolerance<dgs>::indexDefault(unsigned index) const
{
    return TType(toleranceByIndex(index));
}

// The member functions of this template are defined in this source file, so both variants are
// instantiated here for the other sources to link against.
template class Scan::CurveTolerance<false>;
template class Scan::CurveTolerance<true>;

// ---------------------------------------------------------------------------------------------------------------
// DAC sub-levels

Scan::DACToleranceItem::Tol::Tol(DACToleranceItem* item, const QString& name, unsigned index)
    : CurveTolerance(item, name, index)
{
    // The unit has to match the scan's setting from the start, as a notice arrives only on a later
    // change. Without a scan, updateUnit would follow a null pointer.
    param::Transaction guard;
    if (m_scan)
        updateUnit();
}

Scan::DACToleranceItem::Tol::~Tol() = default;

// Needs a scan. Every setting other than PERCENT is shown in decibels. Only the unit changes: the
// stored ratio remains as it is, so 50.12 percent becomes about -6 dB.
void Scan::DACToleranceItem::Tol::updateUnit()
{
    const bool percent = int(m_scan->dacUnits.get().value()) == enums::ScanDACUnits::PERCENT;
    forceUnit(percent ? datatype::PercentUnit : datatype::Decibel);
}

// The unit is switched before the base class handles the notice, so that whatever it does then
// works with the new unit.
void Scan::DACToleranceItem::Tol::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    if (m_scan && dependency == &m_scan->dacUnits)
        updateUnit();
    LeafInput::notifyDependencyAffected(dependency);
}

// `tol` takes its row from `index`, so `index` must be declared before `tol` in the class: members
// are initialised in order of declaration, not in the order written here.
Scan::DACToleranceItem::DACToleranceItem(param::Param* parent, const QString& name)
    : Param(parent, name)
    , index(this, QStringLiteral("index"))
    , tol(this, QStringLiteral("tol"), indexOf(index))
{}

Scan::DACToleranceItem::~DACToleranceItem() = default;

Scan::DACToleranceList::DACToleranceList(Scan* scan, const QString& name)
    : IndexedParamListT(scan, name)
{
    param::Transaction guard;
    // Three rows exist from the start, however many sub-levels are in use; rows beyond that number
    // are only disabled in the interface.
    for (int i = 1; i <= 3; ++i)
        addNamedChild(QStringLiteral("DacTolerance%1").arg(i));
}

Scan::DACToleranceList::~DACToleranceList() = default;

// Continues the numbering of the constructor: position 3, the first after the built-in rows, is
// named DacTolerance4.
QString Scan::DACToleranceList::surplusItemName(int position) const
{
    return QStringLiteral("DacTolerance%1").arg(position + 1);
}

// ---------------------------------------------------------------------------------------------------------------
// DGS sub-levels

Scan::DGSToleranceItem::Tol::Tol(DGSToleranceItem* item, const QString& name, unsigned index)
    : CurveTolerance(item, name, index)
{
    param::Transaction guard;
    if (!m_scan)
        return;
    // With ERS units the default and both limits are taken from the registration level, so a
    // change of it concerns this tolerance too. The DAC tolerance has no such link.
    addDependency(&m_scan->dgsRegLevel);
    updateUnit();
}

Scan::DGSToleranceItem::Tol::~Tol() = default;

// False without a scan, so defaultValue, min and max then fall back to the ratio values and never
// touch the null m_scan.
bool Scan::DGSToleranceItem::Tol::inReflectorSizes() const
{
    return m_scan && int(m_scan->dgsUnits.get().value()) == DgsUnit::ERS;
}

// Needs a scan. A setting outside the three cases leaves the current unit in place.
void Scan::DGSToleranceItem::Tol::updateUnit()
{
    switch (int(m_scan->dgsUnits.get().value())) {
    case DgsUnit::DB:
        forceUnit(datatype::Decibel);
        break;
    case DgsUnit::PERCENT:
        forceUnit(datatype::PercentUnit);
        break;
    case DgsUnit::ERS:
        forceUnit(datatype::Millimetre);
        break;
    default:
        break;
    }
}

void Scan::DGSToleranceItem::Tol::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    if (m_scan && dependency == &m_scan->dgsUnits) {
        // Has to be read before updateUnit, which overwrites it; it is the only trace of the kind
        // of quantity the value held so far.
        const int before = uiLeaf()->unit();
        updateUnit();
        // Inch counts as well, because a size may be displayed in it even though updateUnit asks
        // for millimetres.
        const bool wasSize = before == datatype::Millimetre || before == datatype::Inch;
        // A ratio and a reflector size are different quantities: the value starts again from its default.
        if (wasSize != inReflectorSizes())
            setValue(defaultValue());
    }
    LeafInput::notifyDependencyAffected(dependency);
}

// In reflector sizes every row starts at the registration level itself, whatever its index; as a
// ratio each row has its own start.
Scan::DGSToleranceItem::Tol::TType Scan::DGSToleranceItem::Tol::defaultValue() const
{
    param::Transaction guard;
    if (inReflectorSizes())
        return TType(m_scan->dgsRegLevel.get().value());
    return indexDefault(m_index);
}

// As a ratio the lower limit is 1 percent of the main curve, which is -40 dB.
Scan::DGSToleranceItem::Tol::TType Scan::DGSToleranceItem::Tol::min() const
{
    param::Transaction guard;
    if (inReflectorSizes())
        return TType(m_scan->dgsRegLevel.min().value());
    return TType(1);
}

// A ratio may exceed 100: a sub-level can lie above the main curve, up to 400 percent or about +12
// dB.
Scan::DGSToleranceItem::Tol::TType Scan::DGSToleranceItem::Tol::max() const
{
    param::Transaction guard;
    if (inReflectorSizes())
        return TType(m_scan->dgsRegLevel.max().value());
    return TType(400);
}

// As in the DAC item, `index` must be declared before `tol`, whose constructor receives the row
// read from it.
Scan::DGSToleranceItem::DGSToleranceItem(param::Param* parent, const QString& name)
    : Param(parent, name)
    , index(this, QStringLiteral("index"))
    , tol(this, QStringLiteral("tol"), indexOf(index))
{}

Scan::DGSToleranceItem::~DGSToleranceItem() = default;

Scan::DGSToleranceList::DGSToleranceList(Scan* scan, const QString& name)
    : IndexedParamListT(scan, name)
{
    param::Transaction guard;
    // The prefix is in capitals here, unlike "DacTolerance"; surplusItemName has to use the same
    // spelling to continue the series.
    for (int i = 1; i <= 3; ++i)
        addNamedChild(QStringLiteral("DGSTolerance%1").arg(i));
}

Scan::DGSToleranceList::~DGSToleranceList() = default;

QString Scan::DGSToleranceList::surplusItemName(int position) const
{
    return QStringLiteral("DGSTolerance%1").arg(position + 1);
}

// ---------------------------------------------------------------------------------------------------------------
// DGS reference data

Scan::DGSDvk::DGSDvk(Scan* scan, const QString& name)
    : Child(scan, name, TType(0))
{
    param::Transaction guard;
    addDependency(&scan->waveMode);
}

Scan::DGSDvk::~DGSDvk() = default;

// In longitudinal mode the correction is forced to 0 and the base class is not called for that
// notice. Other modes keep the value and leave the handling to the base class.
void Scan::DGSDvk::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    if (dependency == &scan()->waveMode && int(scan()->waveMode.get().value()) == enums::WaveMode::LW_VELOCITY) {
        setValue(TType(0));
        return;
    }
    Child::notifyDependencyAffected(dependency);
}

// Only shear waves leave room for a correction, up to 100. In any other mode the upper limit is 0,
// which agrees with the reset above.
Scan::DGSDvk::TType Scan::DGSDvk::max() const
{
    param::Transaction guard;
    return TType(int(scan()->waveMode.get().value()) == enums::WaveMode::SW_VELOCITY ? 100 : 0);
}

namespace {

// The probe items that DGSPed::recalculate reads. If it comes to read another one, the path
// belongs here too, or a change of that item would not trigger a new result.
const QList<QStringList>& pedProbeItems()
{
    static const QList<QStringList>* paths =
        new QList<QStringList>{{QStringLiteral("frequency")},
                               {QStringLiteral("wedge")},
                               {QStringLiteral("wedge"), QStringLiteral("#0"), QStringLiteral("lwVelocity")}};
    return *paths;
}

} // namespace

// The result depends on three settings of the scan, registered as inputs, and on items inside the
// selected Tx probe, which are followed through a subscription to the selection.
Scan::DGSPed::DGSPed(Scan* scan, const QString& name)
    : Child(scan, name)
{
    param::Transaction guard;
    addInput(&scan->dgsTbVel);
    addInput(&scan->dgsNFL);
    addInput(&scan->delayOffset);
    scan->probeNameTx.subscribe(this, pedProbeItems());
}

// Ends the subscription made in the constructor, so that the selection does not keep a pointer to
// a destroyed object. The selection must therefore outlive this parameter.
Scan::DGSPed::~DGSPed()
{
    param::Transaction guard;
    scan()->probeNameTx.unsubscribe(this);
}

// Computes the diameter as 2 * sqrt(wavelength * near field). It returns true only after storing a
// new value; each false return leaves the previous one untouched.
bool Scan::DGSPed::recalculate() const
{
    const Scan* s = scan();
    double frequency = 0;
    double wedgeVelocity = 0;
    // A missing probe and a missing wedge are treated alike: both exceptions end the calculation
    // without a result, and neither reaches the caller.
    try {
        const Probe* probe = static_cast<const Probe*>(s->probeNameTx.item());
        frequency = probe->frequency.get().value();
        wedgeVelocity = probe->wedge()->lwVelocity.get().value();
    } catch (const param::ChildNotFoundException&) {
        return false;
    } catch (const Wedge::WedgeNotFoundException&) {
        return false;
    }
    const double velocity = s->dgsTbVel.get().value();
    // The frequency is scaled down by a million: velocity 6 and frequency 2000000 give 6 / 2 = 3.
    // With a frequency of 0 the floating-point division gives no usable number, which the check
    // before storing catches.
    const double wavelength = velocity / (frequency / 1000000);
    // Half the delay offset, times the difference between the block and wedge velocities, corrects
    // the entered length. With length 23, offset 2 and velocities 6 and 2 this is 23 + 1 * 4 = 27;
    // at wavelength 3 the product is 81 and the diameter 18.
    const double nearField = s->dgsNFL.get().value() + s->delayOffset.get().value() / 2 * (velocity - wedgeVelocity);
    const double product = wavelength * nearField;
    // No frequency, or a near field that the delay offset cancels: no diameter, the last one stays.
    if (!(frequency > 0) || !std::isfinite(product) || !(product > 0))
        return false;
    storedValue() = TType(2 * std::sqrt(product));
    return true;
}

Scan::DGSRefSize::DGSRefSize(Scan* scan, const QString& name)
    : Child(scan, name, TType(0), true)
{
    param::Transaction guard;
    addDependency(&scan->dgsRefType);
    addDependency(&scan->dgsPED);
}

Scan::DGSRefSize::~DGSRefSize() = default;

// A back wall has no reflector size, so the setting is disabled for that type. As in the
// tolerances, a question about a child goes straight to the base class.
bool Scan::DGSRefSize::isEnabled(const Param* child) const
{
    param::Transaction guard;
    if (!child && int(scan()->dgsRefType.get().value()) == RefType::BACK_WALL)
        return false;
    return Child::isEnabled(child);
}

void Scan::DGSRefSize::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    if (dependency == &scan()->dgsRefType) {
        // With the back wall selected both limits are 0, so 0 is the only value that fits. The
        // base class is not called in this case.
        if (int(scan()->dgsRefType.get().value()) == RefType::BACK_WALL) {
            setValue(TType(0));
            return;
        }
        // Leaving the back wall finds the 0 stored above, which is below the new minimum when
        // checks are on. With a probe diameter of 10 it is raised to 0.25. A size that is still
        // valid is kept.
        if (!isValid())
            setValue(min());
    }
    Child::notifyDependencyAffected(dependency);
}

// The lower limit applies only while the setting is enabled and its checks are on: a diameter of
// 10 gives 0.25. Otherwise it is 0.
Scan::DGSRefSize::TType Scan::DGSRefSize::min() const
{
    param::Transaction guard;
    if (isEnabled() && isCheckEnabled())
        return TType(0.025 * pedOf(scan()));
    return TType(0);
}

// Three cases: 0 when disabled, 0.95 times the probe diameter with checks on, so 9.5 for a
// diameter of 10, and a bound too large to matter with checks off.
Scan::DGSRefSize::TType Scan::DGSRefSize::max() const
{
    param::Transaction guard;
    if (!isEnabled())
        return TType(0);
    return TType(isCheckEnabled() ? 0.95 * pedOf(scan()) : 1000000000);
}

Scan::DGSRegLevel::DGSRegLevel(Scan* scan, const QString& name)
    : CurveFamilyChild(scan, name, TType(3), true)
{
    param::Transaction guard;
    // Both limits scale with the probe diameter, so a new diameter can put the current level out
    // of range.
    addDependency(&scan->dgsPED);
}

Scan::DGSRegLevel::~DGSRegLevel() = default;

// The limits follow the probe only while the DGS curves are active; otherwise the range is 0 to
// 1000000000. The DGS tolerances in ERS units take over the same limits through min and max.
Scan::DGSRegLevel::TType Scan::DGSRegLevel::min() const
{
    param::Transaction guard;
    return TType(bool(scan()->dgsActive.get()) ? 0.025 * pedOf(scan()) : 0);
}

Scan::DGSRegLevel::TType Scan::DGSRegLevel::max() const
{
    param::Transaction guard;
    return TType(bool(scan()->dgsActive.get()) ? 0.95 * pedOf(scan()) : 1000000000);
}

// ---------------------------------------------------------------------------------------------------------------
// Computed TCG

Scan::ComputedTCGAvailable::ComputedTCGAvailable(Scan* scan, const QString& name)
    : Child(scan, name)
{
    param::Transaction guard;
    for (param::Param* input : std::initializer_list<param::Param*>{
             &scan->tcg.active, &scan->dacActive, &scan->dacSplit, &scan->dacInterpolate, &scan->dacLinear,
             &scan->dgsActive, &scan->dgsSplit})
        addInput(input);
    // The three lists are those whose gain tables activeCurveTable can return. Neither they nor
    // dacInterpolate and dacLinear enter the flag itself, so a notice from them can arrive with
    // the flag unchanged.
    addDependency(&scan->tcgCurveList);
    addDependency(&scan->dacCurveList);
    addDependency(&scan->dgsCurveList);
}

Scan::ComputedTCGAvailable::~ComputedTCGAvailable() = default;

// True in the same cases in which activeCurveTable picks a list, so the two have to change
// together. DAC or DGS curves count only if split as well: an active DAC without the split gives
// false.
bool Scan::ComputedTCGAvailable::recalculate() const
{
    const Scan* s = scan();
    const bool dac = bool(s->dacActive.get()) && bool(s->dacSplit.get());
    const bool dgs = bool(s->dgsActive.get()) && bool(s->dgsSplit.get());
    storedValue() = TType(bool(s->tcg.active.get()) || dac || dgs);
    return true;
}

// TCG first, then the split DAC, then the split DGS curves.
const uchar* Scan::activeCurveTable()
{
    param::Transaction guard;
    // The order decides when several switches are on at once: TCG wins even over an active split
    // DAC. Null means that no curve supplies a gain table, so callers have to check for it.
    if (bool(tcg.active.get()))
        return tcgCurveList.gainTable();
    if (bool(dacActive.get()) && bool(dacSplit.get()))
        return dacCurveList.gainTable();
    if (bool(dgsActive.get()) && bool(dgsSplit.get()))
        return dgsCurveList.gainTable();
    return nullptr;
}

} // namespace zor::config
