/*
 * Computes the figures of a two-probe time-of-flight scan and keeps its window, straightening and
 * lateral wave removal settings in step. Leaves that depend on others register them in their
 * constructors and later derive or correct their own value from them. Paths and velocity give the
 * window times, which feed the limits of the ruler, the tolerance and the removal zone. The
 * wedges' world centres give the probe spacing, which feeds the theoretical times, the focal laws
 * and the focal distances. The scan sets the modes it needs, checks the probe pair and, when
 * loaded outside the analysis state, resets the removal settings.
 */
#include "config/scan/TOFD.h"

#include "config/Config.h"
#include "config/part/Part.h"
#include "config/wedge/Wedge.h"
#include "flc/ProbeSetup.h"
#include "flc/ScanSetup.h"
#include "i3d/geometry/H3DRayCaster.h"
#include "i3d/geometry/Surface.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"

#include <QCoreApplication>

#include <cmath>
#include <cstdint>

namespace zor::config {

namespace {

// The context under which the refusals of validateProbeTx() are looked up. Qt returns the source
// text when context and text match no translation, so both have to stay as the translations spell
// them.
const char* const tofdContext = "Parameter::ScanMonoTOFD";

using P = param::Param;

constexpr int tofdWindowFlags = P::WP_SHORTMENU_VISIBLE | P::WP_PLAYMODE_ENABLED;
// The straightening and removal settings are analysis tools.
constexpr int switchFlags = P::WP_UNLOCKED | P::WP_SHORTMENU_VISIBLE | P::WP_PLAYMODE_ENABLED |
                            P::WP_PAUSEMODE_ENABLED | P::WP_ANALYSISMODE_ENABLED;
// Unlike the switches, these leaves carry WP_LIVE_UPDATED but neither WP_UNLOCKED nor the pause
// mode flag; the ruler position adds WP_UNLOCKED in its own entry.
constexpr int tofdAnalysisFlags =
    P::WP_SHORTMENU_VISIBLE | P::WP_PLAYMODE_ENABLED | P::WP_LIVE_UPDATED | P::WP_ANALYSISMODE_ENABLED;

constexpr ParamTexts startTimeTexts{"Parameter::StartTime", "Start Time", nullptr,
                                    "Start Time",           nullptr,      tofdWindowFlags};
constexpr ParamTexts stopTimeTexts{"Parameter::StopTime", "Stop Time", nullptr, "Stop Time", nullptr, tofdWindowFlags};
constexpr ParamTexts rangeTimeTexts{"Parameter::RangeTime", "Range Time", nullptr,
                                    "Range Time",           nullptr,      tofdWindowFlags};
constexpr ParamTexts lateralWavePositionTexts{
    "Parameter::LateralWavePosition", "Ruler LW Pos.",
    "Ruler Lateral Wave Position",    "Measured position of the lateral wave.",
    "help/en/scan_ruler_lw_pos.html", P::WP_UNLOCKED | tofdAnalysisFlags};
constexpr ParamTexts probeCenterSpacingTexts{
    "Parameter::ProbeCenterSpacing", "PCS",
    "Probe Center Spacing",          "Distance between interface center of each probe used in this scan.",
    "help/en/scan_pcs.html",         P::WP_SHORTMENU_VISIBLE};
// These two contexts are spelt so in the translations.
constexpr ParamTexts beamIntersectionDepthTexts{"Paremeter::BeamIntersectionDepth", "Beam Inter", "Beam Intersection",
                                                "Beam intersection depth.",         nullptr,      -1};
constexpr ParamTexts beamIntersectionDepthPctTexts{
    "Paremeter::BeamIntersectionDepthPct", "Beam Inter Pct",
    "Beam Intersection Percentage",        "Beam intersection depth percentage.",
    "help/en/scan_beam_inter_pct.html",    -1};
constexpr ParamTexts probeCenter3dTexts{"Parameter::ProbeCenter3d", "Probe Center (3D)", nullptr, nullptr, nullptr, -1};
constexpr ParamTexts theoreticalTimeLateralWaveTexts{
    "Parameter::TheoreticalTimeLateralWave",
    "Theo. Time LW",
    "Theoretical Time Lateral Wave",
    "Time distance that represents the position of the lateral wave (theoretical).",
    "help/en/scan_theo_time_lw.html",
    tofdWindowFlags};
constexpr ParamTexts theoreticalTimeBackwallTexts{
    "Parameter::TheoreticalTimeBackwall", "Theo. Time BW",
    "Theoretical Time Backwall",          "Time distance that represents the position of the backwall (theoretical).",
    "help/en/scan_theo_time_bw.html",     tofdWindowFlags};
constexpr ParamTexts activateStraighteningTexts{
    "Parameter::ActivateStraightening",
    "Activate Straightening",
    nullptr,
    "Activate the straightening feature. The straightened data is shown in the TOFD view.",
    "help/en/scan_activate_straightening.html",
    switchFlags};
constexpr ParamTexts lateralWaveIFTToleranceTexts{
    "Parameter::LateralWaveIFTTolerance",  "LW Trig. Tolerance",
    "Lateral Wave Trigger Tolerance",      "The tolerance of the trigger used for signal straightening.",
    "help/en/scan_lw_trig_tolerance.html", tofdAnalysisFlags};
constexpr ParamTexts lateralWaveIFTPeakPolarityTexts{"Parameter::LateralWaveIFTPeakPolarity",
                                                     "LW Peak Polarity",
                                                     "Lateral Wave Peak Polarity",
                                                     "The peak polarity used for signal straightening.",
                                                     "help/en/scan_lw_peak_polarity.html",
                                                     tofdAnalysisFlags};
constexpr ParamTexts showStraighteningIndicatorsTexts{"Parameter::ShowStraighteningIndicators",
                                                      "Straight. Indicators",
                                                      "Straightening Indicators",
                                                      "Show the straightening indicators in the TOFD and A-Scan view.",
                                                      "help/en/scan_straightening_indicator.html",
                                                      switchFlags};
constexpr ParamTexts lwRemovalActiveTexts{"Parameter::LwRemovalActive",
                                          "Activate LW Removal",
                                          "Activate Lateral Wave Removal",
                                          "Activate the LW removal feature. The result is shown in the TOFD view.",
                                          "help/en/scan_activate_lw_removal.html",
                                          switchFlags};
constexpr ParamTexts lwRemovalIndicatorsTexts{"Parameter::LWRemovalIndicators",
                                              "LW Removal Indicator",
                                              nullptr,
                                              "Show the lateral wave removal indicators in the TOFD and A-SCAN view.",
                                              "help/en/scan_lw_removal_indicator.html",
                                              switchFlags};
constexpr ParamTexts lwRemovalThresholdTexts{
    "Parameter::LWRemovalThreshold",       "LW Removal Factor",
    "Lateral Wave Removal Factor",         "The factor used to remove the lateral wave.",
    "help/en/scan_lw_removal_factor.html", tofdAnalysisFlags};
constexpr ParamTexts lwRemovalZoneStartTexts{
    "Parameter::LwRemovalZoneStart",   "LW Zone Start",
    "Lateral Wave Zone Start",         "The start position of the zone where LW removal is applied.",
    "help/en/scan_lw_zone_start.html", tofdAnalysisFlags};
constexpr ParamTexts lwRemovalZoneRangeTexts{
    "Parameter::LwRemovalZoneRange",   "LW Zone Range",
    "Lateral Wave Zone Range",         "The range of the zone where LW removal is applied.",
    "help/en/scan_lw_zone_range.html", tofdAnalysisFlags};

// Fills in a translated refusal, but only for a caller who passes a non-null string: a null
// QString asks for the verdict alone, while an empty non-null one receives the text.
void tofdSetReason(QString& reason, const char* text)
{
    if (!reason.isNull())
        reason = QCoreApplication::translate(tofdContext, text);
}

// The world position of the centre of the selected probe's wedge, through the centre's world companion.
math::Point3d worldCentreOf(const Scan::ProbeNameAbstract& selection)
{
    // A selection without a probe throws ChildNotFoundException, a probe without a wedge
    // WedgeNotFoundException. A world companion that is not a point leaf is turned into the first
    // of these below, so that the callers' two handlers cover it and no null pointer is read.
    Wedge* wedge = selection.item()->wedge();
    const auto* world = dynamic_cast<param::LeafT<datatype::Point>*>(wedge->center[QStringLiteral("center_world")]);
    if (!world)
        throw param::ChildNotFoundException(&wedge->center, QStringLiteral("center_world"));
    const datatype::Point p = world->get();
    return math::Point3d(p.x, p.y, p.z);
}

// A time of the window on the leaves' grid of 10^-3, halves up; clamped so that the integer always exists, NaN 0.
std::int64_t onGrid(double value)
{
    // Times are compared as whole thousandths, so that values equal on the grid compare equal:
    // 0.01 becomes floor(10.5) = 10 and 1.2346 becomes floor(1235.1) = 1235. The bound lies below
    // 2^53, where a double still holds whole numbers exactly, and far inside the range of the
    // integer.
    constexpr double bound = 1e15;
    double scaled = value * 1000 + 0.5;
    // NaN is caught before the bounds because it fails both comparisons and would reach the
    // integer conversion, which is undefined for it.
    if (std::isnan(scaled))
        return 0;
    if (scaled > bound)
        scaled = bound;
    else if (scaled < -bound)
        scaled = -bound;
    return std::int64_t(std::floor(scaled));
}

// The way back from thousandths to a time: 9980 gives 9.98.
double offGrid(std::int64_t value)
{
    return double(value) / 1000;
}

// The scan's velocity when it allows a time of flight.
bool usableVelocity(const Scan* scan, double& velocity)
{
    // The velocity is written out even when it is refused, so callers use it only after a true
    // result. Zero, negative and NaN values fail the first comparison, an infinite one the second
    // test.
    velocity = scan->velocity.get().value();
    return velocity > 0 && std::isfinite(velocity);
}

// The time of flight there and back: the window's paths count one way, hence the factor 2. A path
// of 29.5 mm at 5.9 mm/µs gives 59 / 5.9 = 10 µs. Without a usable velocity the time is set to 0
// rather than left at its old value, and the result is false.
bool timeOfPath(const Scan* scan, double path, datatype::Lapse& time)
{
    double v = 0;
    if (!usableVelocity(scan, v)) {
        time = datatype::Lapse(0);
        return false;
    }
    time = datatype::Lapse(2 * path / v);
    return true;
}

// Tells whether a hangs under the same parent as b. The notification handlers use it to separate a
// change of one of the scan's own leaves from a change of the configuration's analysis state. A
// null or dying parameter is ruled out before its parent is asked for.
bool isSibling(const param::Param* a, const param::Param* b)
{
    return a && !a->isOnDeathRow() && a->parentParam() == b->parentParam();
}

// The places below a probe whose changes concern the spacing: the wedge by itself, and the path
// down to the centre's child. The list is static, so one copy, built at first use, serves every
// call.
const QList<QStringList>& spacingPaths()
{
    static const QList<QStringList> paths{
        {QStringLiteral("wedge")},
        {QStringLiteral("wedge"), QStringLiteral("#0"), QStringLiteral("center"), QStringLiteral("#0")}};
    return paths;
}

// The split yields the same four steps as the second entry of spacingPaths(); the entry for the
// wedge alone is not in this list.
const QList<QStringList>& centrePaths()
{
    static const QList<QStringList> paths{QStringLiteral("wedge/#0/center/#0").split(QLatin1Char('/'))};
    return paths;
}

} // namespace

// The second argument names the kind of leaf: LeafOutput for those that recalculate(),
// LeafInputAdj for the two whose adjust() corrects a raw value, LeafInput for the other settings.
ZOR_PARAM_TEXTS_DEFINE(TOFD::StartTime, LeafOutput, startTimeTexts)
ZOR_PARAM_TEXTS_DEFINE(TOFD::StopTime, LeafOutput, stopTimeTexts)
ZOR_PARAM_TEXTS_DEFINE(TOFD::RangeTime, LeafOutput, rangeTimeTexts)
ZOR_PARAM_TEXTS_DEFINE(TOFD::LateralWavePosition, LeafInputAdj, lateralWavePositionTexts)
ZOR_PARAM_TEXTS_DEFINE(TOFD::ProbeCenterSpacing, LeafOutput, probeCenterSpacingTexts)
ZOR_PARAM_TEXTS_DEFINE(TOFD::BeamIntersectionDepth, LeafOutput, beamIntersectionDepthTexts)
ZOR_PARAM_TEXTS_DEFINE(TOFD::BeamIntersectionDepthPct, LeafOutput, beamIntersectionDepthPctTexts)
ZOR_PARAM_TEXTS_DEFINE(TOFD::ProbeCenter3d, LeafOutput, probeCenter3dTexts)
ZOR_PARAM_TEXTS_DEFINE(TOFD::TheoreticalTimeLateralWave, LeafOutput, theoreticalTimeLateralWaveTexts)
ZOR_PARAM_TEXTS_DEFINE(TOFD::TheoreticalTimeBackwall, LeafOutput, theoreticalTimeBackwallTexts)
ZOR_PARAM_TEXTS_DEFINE(TOFD::ActivateStraightening, LeafInput, activateStraighteningTexts)
ZOR_PARAM_TEXTS_DEFINE(TOFD::LateralWaveIFTTolerance, LeafInputAdj, lateralWaveIFTToleranceTexts)
ZOR_PARAM_TEXTS_DEFINE(TOFD::LateralWaveIFTPeakPolarity, LeafInput, lateralWaveIFTPeakPolarityTexts)
ZOR_PARAM_TEXTS_DEFINE(TOFD::ShowStraighteningIndicators, LeafInput, showStraighteningIndicatorsTexts)
ZOR_PARAM_TEXTS_DEFINE(TOFD::LwRemovalActive, LeafInput, lwRemovalActiveTexts)
ZOR_PARAM_TEXTS_DEFINE(TOFD::LWRemovalIndicators, LeafInput, lwRemovalIndicatorsTexts)
ZOR_PARAM_TEXTS_DEFINE(TOFD::LWRemovalThreshold, LeafInput, lwRemovalThresholdTexts)
ZOR_PARAM_TEXTS_DEFINE(TOFD::LwRemovalZoneStart, LeafInput, lwRemovalZoneStartTexts)
ZOR_PARAM_TEXTS_DEFINE(TOFD::LwRemovalZoneRange, LeafInput, lwRemovalZoneRangeTexts)

// ---------------------------------------------------------------------------------------------------------------
// Window times

TOFD::StartTime::StartTime(TOFD* scan, const QString& name)
    : TofdChild(scan, name, true)
{
    // Whatever recalculate() reads has to be registered here; a path or velocity left out could
    // change without this time being worked out again.
    param::Transaction guard;
    addInput(&scan->startPath);
    addInput(&scan->velocity);
}

TOFD::StartTime::~StartTime() = default;

// The stored value is handed over by reference, so timeOfPath() writes the result in place. With
// an unusable velocity the leaf holds 0 and the result is false. The stop and range times work
// alike.
bool TOFD::StartTime::recalculate() const
{
    param::Transaction guard;
    return timeOfPath(tofd(), tofd()->startPath.get().value(), storedValue());
}

TOFD::StopTime::StopTime(TOFD* scan, const QString& name)
    : TofdChild(scan, name, true)
{
    param::Transaction guard;
    addInput(&scan->stopPath);
    addInput(&scan->velocity);
}

TOFD::StopTime::~StopTime() = default;

bool TOFD::StopTime::recalculate() const
{
    param::Transaction guard;
    return timeOfPath(tofd(), tofd()->stopPath.get().value(), storedValue());
}

TOFD::RangeTime::RangeTime(TOFD* scan, const QString& name)
    : TofdChild(scan, name, true)
{
    param::Transaction guard;
    addInput(&scan->rangePath);
    addInput(&scan->velocity);
}

TOFD::RangeTime::~RangeTime() = default;

// Converted from the range path by itself and not as the difference of the stop and start times,
// so neither of them is an input.
bool TOFD::RangeTime::recalculate() const
{
    param::Transaction guard;
    return timeOfPath(tofd(), tofd()->rangePath.get().value(), storedValue());
}

TOFD::LateralWavePosition::LateralWavePosition(TOFD* scan, const QString& name)
    : TofdChild(scan, name, TType(0), true)
{
    // adjust() measures against both ends of the window, so a change of either has to reach this
    // leaf.
    param::Transaction guard;
    addInput(&scan->startTime);
    addInput(&scan->stopTime);
}

TOFD::LateralWavePosition::~LateralWavePosition() = default;

// Works in thousandths, where the margin m is 10. With a window from 0 to 10, a raw 0 is not above
// the start and becomes 0.01, while a raw 12 meets the upper limit f = 10000 - 20 = 9980 and
// becomes 9.98. A raw 5 passes both tests and comes back as 5.
TOFD::LateralWavePosition::TType TOFD::LateralWavePosition::adjust(const TType& raw) const
{
    param::Transaction guard;
    const std::int64_t s = onGrid(tofd()->startTime.get().value());
    const std::int64_t e = onGrid(tofd()->stopTime.get().value());
    const std::int64_t q = onGrid(raw.value());
    const std::int64_t m = onGrid(0.01);
    if (q <= s)
        return TType(offGrid(s + m));
    const std::int64_t f = e - 2 * m;
    return TType(offGrid(q < f ? q : f));
}

// ---------------------------------------------------------------------------------------------------------------
// Probe pair

TOFD::ProbeCenterSpacing::ProbeCenterSpacing(TOFD* scan, const QString& name)
    : TofdChild(scan, name, true)
{
    // The selections tell which probes count, the subscription what happens inside them. Both are
    // needed: a wedge can change while the probe names stay the same.
    param::Transaction guard;
    addInput(&scan->probeNameTx);
    addInput(&scan->probeNameRx);
    scan->subscribeToProbes(this, spacingPaths());
}

TOFD::ProbeCenterSpacing::~ProbeCenterSpacing()
{
    // The subscription was made in this leaf's name, so it has to end before the leaf is gone.
    tofd()->unsubscribeFromProbes(this);
}

// The distance between the two wedge centres, taken in world coordinates so that both points share
// one frame. Centres at (-30, 0, 0) and (30, 0, 0) give 60. A missing probe, centre or wedge gives
// 0 with a true result, so the leaves that build on the spacing go on computing with 0.
bool TOFD::ProbeCenterSpacing::recalculate() const
{
    param::Transaction guard;
    try {
        const math::Point3d r = worldCentreOf(tofd()->probeNameRx);
        const math::Point3d t = worldCentreOf(tofd()->probeNameTx);
        storedValue() = TType((r - t).norm());
    } catch (const param::ChildNotFoundException&) {
        storedValue() = TType(0);
    } catch (const Wedge::WedgeNotFoundException&) {
        storedValue() = TType(0);
    }
    return true;
}

TOFD::BeamIntersectionDepth::BeamIntersectionDepth(TOFD* scan, const QString& name)
    : TofdChild(scan, name, true)
{
    param::Transaction guard;
    // A scan outside a configuration has no part to depend on. The leaf is still built and takes
    // the two inputs after the handler, which belong to the scan itself.
    try {
        Part& part = Config::configOf(scan)->part();
        addInput(&part);
        addInput(&part.trueGeometry);
    } catch (const Config::NotOnConfigException&) {
    }
    addInput(&scan->probeCenterSpacing);
    addInput(&scan->focalLawList);
}

TOFD::BeamIntersectionDepth::~BeamIntersectionDepth() = default;

// The distance from the first law's focus point to the part's first surface. The 0 stored at the
// start is what the early exits leave behind: with a true result when there is no law, probe or
// wedge, with a false one when the configuration or the geometry is absent.
bool TOFD::BeamIntersectionDepth::recalculate() const
{
    param::Transaction guard;
    storedValue() = TType(0);
    try {
        const QVector<flc::FocalLawTxRx>& laws = tofd()->focalLawList.get();
        if (laws.isEmpty())
            return true;
        // The focus point is taken through the receiving wedge's transforms into world coordinates
        // first, and only then are the axes exchanged: a world point (1, 2, 3) becomes (1, -3, -2)
        // for the part.
        const param::TransformStack stack = tofd()->probeNameRx.item()->wedge()->transform(0);
        const math::Point3d p = stack.map(laws[0].rx.focusPoint);
        // The part's axes, as the bounce lists take them.
        const math::Point3f q(float(p.x()), float(-p.z()), float(-p.y()));
        const Part& part = Config::configOf(tofd())->part();
        const i3d::H3DRayCaster* caster = part.trueGeometry.get();
        // The surface count is checked before first() is called below, which requires a list that
        // is not empty.
        if (!caster || caster->surfaceCount() == 0)
            return false;
        const math::Point3f foot = caster->surfaces().first()->project(q);
        const float depth = (q - foot).norm();
        // A distance that is not finite is stored as 0 and reported as false, so that no NaN is
        // left in the leaf for the percentage to read.
        storedValue() = TType(std::isfinite(depth) ? double(depth) : 0.0);
        return std::isfinite(depth);
    } catch (const param::ChildNotFoundException&) {
        return true;
    } catch (const Wedge::WedgeNotFoundException&) {
        return true;
    } catch (const Config::NotOnConfigException&) {
        return false;
    }
}

TOFD::BeamIntersectionDepthPct::BeamIntersectionDepthPct(TOFD* scan, const QString& name)
    : TofdChild(scan, name)
{
    param::Transaction guard;
    addInput(&scan->beamIntersectionDepth);
    try {
        addInput(&Config::configOf(scan)->part().thickness);
    } catch (const Config::NotOnConfigException&) {
    }
}

TOFD::BeamIntersectionDepthPct::~BeamIntersectionDepthPct() = default;

bool TOFD::BeamIntersectionDepthPct::recalculate() const
{
    param::Transaction guard;
    // Stored before anything can fail, so that the former share does not outlive the part or its
    // thickness.
    storedValue() = TType(0);
    try {
        const double thickness = Config::configOf(tofd())->part().thickness.get().value();
        // No share of a part without thickness.
        if (!(thickness > 0) || !std::isfinite(thickness))
            return false;
        // A depth of 30 mm in a part 40 mm thick gives 75. There is no upper limit: a focus deeper
        // than the thickness gives more than 100.
        storedValue() = TType(tofd()->beamIntersectionDepth.get().value() / thickness * 100);
        return true;
    } catch (const Config::NotOnConfigException&) {
        return false;
    }
}

TOFD::ProbeCenter3d::ProbeCenter3d(TOFD* scan, const QString& name)
    : TofdChild(scan, name, true)
{
    // As with the spacing, the selections cover a change of probe and the subscription a change
    // below the selected probes.
    param::Transaction guard;
    addInput(&scan->probeNameTx);
    addInput(&scan->probeNameRx);
    scan->subscribeToProbes(this, centrePaths());
}

TOFD::ProbeCenter3d::~ProbeCenter3d()
{
    // Ends the subscription made in the constructor while the leaf still exists.
    tofd()->unsubscribeFromProbes(this);
}

bool TOFD::ProbeCenter3d::recalculate() const
{
    param::Transaction guard;
    try {
        const math::Point3d t = worldCentreOf(tofd()->probeNameTx);
        const math::Point3d r = worldCentreOf(tofd()->probeNameRx);
        // The midpoint is formed in world coordinates and then brought into this leaf's own frame
        // by the inverse of its transforms. World centres at x = -30 and x = 10 give -30 + 40 *
        // 0.5 = -10 before that last step.
        const math::Point3d m = transform(0).inverseMap(math::Point3d(t + (r - t) * 0.5));
        storedValue() = TType(m.x(), m.y(), m.z());
    } catch (const param::ChildNotFoundException&) {
        // Without a complete pair the centre falls back to the origin, and the result stays true,
        // as it does for the spacing.
        storedValue() = TType(0, 0, 0);
    } catch (const Wedge::WedgeNotFoundException&) {
        storedValue() = TType(0, 0, 0);
    }
    return true;
}

TOFD::TheoreticalTimeLateralWave::TheoreticalTimeLateralWave(TOFD* scan, const QString& name)
    : TofdChild(scan, name, true)
{
    param::Transaction guard;
    addInput(&scan->probeCenterSpacing);
    addInput(&scan->velocity);
}

TOFD::TheoreticalTimeLateralWave::~TheoreticalTimeLateralWave() = default;

bool TOFD::TheoreticalTimeLateralWave::recalculate() const
{
    param::Transaction guard;
    double v = 0;
    // Set first, so that an unusable velocity leaves 0 and not the time of an earlier one.
    storedValue() = TType(0);
    if (!usableVelocity(tofd(), v))
        return false;
    // The lateral wave runs straight from one probe to the other, so the spacing is covered once
    // and not doubled as in timeOfPath(): 60 mm at 6 mm/µs gives 10 µs.
    storedValue() = TType(tofd()->probeCenterSpacing.get().value() / v);
    return true;
}

TOFD::TheoreticalTimeBackwall::TheoreticalTimeBackwall(TOFD* scan, const QString& name)
    : TofdChild(scan, name, true)
{
    param::Transaction guard;
    addInput(&scan->probeCenterSpacing);
    addInput(&scan->velocity);
    // The thickness can be watched only inside a configuration; elsewhere the leaf exists without
    // it, and recalculate() leaves 0 and returns false.
    try {
        addInput(&Config::configOf(scan)->part().thickness);
    } catch (const Config::NotOnConfigException&) {
    }
}

TOFD::TheoreticalTimeBackwall::~TheoreticalTimeBackwall() = default;

bool TOFD::TheoreticalTimeBackwall::recalculate() const
{
    param::Transaction guard;
    double v = 0;
    storedValue() = TType(0);
    if (!usableVelocity(tofd(), v))
        return false;
    try {
        const double t = Config::configOf(tofd())->part().thickness.get().value();
        const double half = tofd()->probeCenterSpacing.get().value() / 2;
        // The echo runs down to the backwall midway between the probes and up again: two equal
        // legs, each the hypotenuse over half the spacing and the thickness. A spacing of 60 and a
        // thickness of 40 give sqrt(1600 + 900) = 50 per leg, thus 100 mm and, at 5 mm/µs, 20 µs.
        // With a spacing of 0 it shrinks to twice the thickness.
        storedValue() = TType(2 * std::sqrt(t * t + half * half) / v);
        return true;
    } catch (const Config::NotOnConfigException&) {
        return false;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Straightening

TOFD::ActivateStraightening::ActivateStraightening(TOFD* scan, const QString& name)
    : TofdChild(scan, name, TType(false))
{}

TOFD::ActivateStraightening::~ActivateStraightening() = default;

bool TOFD::ActivateStraightening::isShown() const
{
    // The straightening leaves ask for the analysis state alone, whereas the removal leaves ask
    // their base class as well.
    return tofd()->isAnalysing();
}

TOFD::LateralWaveIFTTolerance::LateralWaveIFTTolerance(TOFD* scan, const QString& name)
    : TofdChild(scan, name, TType(0.05), true)
{
    // The ruler position and the window times are inputs because adjust() measures the tolerance
    // against them, the switch because isEnabled() reads it.
    param::Transaction guard;
    addInput(&scan->lateralWavePosition);
    addInput(&scan->startTime);
    addInput(&scan->stopTime);
    addInput(&scan->activateStraightening);
}

TOFD::LateralWaveIFTTolerance::~LateralWaveIFTTolerance() = default;

TOFD::LateralWaveIFTTolerance::TType TOFD::LateralWaveIFTTolerance::adjust(const TType& raw) const
{
    // All four figures are brought to the same grid first, so that whole numbers are compared and
    // a tolerance that exactly reaches an end of the window is kept.
    param::Transaction guard;
    const std::int64_t s = onGrid(tofd()->startTime.get().value());
    const std::int64_t e = onGrid(tofd()->stopTime.get().value());
    const std::int64_t q = onGrid(tofd()->lateralWavePosition.get().value());
    const std::int64_t k = onGrid(raw.value());
    if (q - k < s)
        return TType(offGrid(q - s));
    // With a window from 0 to 20 and the wave at 18, a raw tolerance of 3 would reach 21 and is
    // cut to 20 - 18 = 2.
    if (e < q + k)
        return TType(offGrid(e - q));
    return TType(offGrid(k));
}

bool TOFD::LateralWaveIFTTolerance::isEnabled(const Param* /*child*/) const
{
    // Straightening switched off only disables the tolerance; adjust() does not look at the
    // switch, so the value itself does not depend on it.
    param::Transaction guard;
    return bool(tofd()->activateStraightening.get());
}

bool TOFD::LateralWaveIFTTolerance::isShown() const
{
    return tofd()->isAnalysing();
}

TOFD::LateralWaveIFTPeakPolarity::LateralWaveIFTPeakPolarity(TOFD* scan, const QString& name)
    : TofdChild(scan, name, TType(enums::LWPeakPolarity::POSITIVE))
{
    param::Transaction guard;
    // A dependency and not an input, because the polarity is not derived from the switch; only its
    // enabled state is.
    addDependency(&scan->activateStraightening);
}

TOFD::LateralWaveIFTPeakPolarity::~LateralWaveIFTPeakPolarity() = default;

bool TOFD::LateralWaveIFTPeakPolarity::isEnabled(const Param* /*child*/) const
{
    param::Transaction guard;
    return bool(tofd()->activateStraightening.get());
}

bool TOFD::LateralWaveIFTPeakPolarity::isShown() const
{
    return tofd()->isAnalysing();
}

TOFD::ShowStraighteningIndicators::ShowStraighteningIndicators(TOFD* scan, const QString& name)
    : TofdChild(scan, name, TType(false))
{
    param::Transaction guard;
    addDependency(&scan->activateStraightening);
}

TOFD::ShowStraighteningIndicators::~ShowStraighteningIndicators() = default;

// The indicators follow the switch both ways: turning straightening on turns them on, turning it
// off turns them off. While it is on they can be set by hand, until the next notification copies
// the switch again.
void TOFD::ShowStraighteningIndicators::notifyDependencyAffected(const Param* /*dependency*/)
{
    param::Transaction guard;
    setValue(tofd()->activateStraightening.get());
}

bool TOFD::ShowStraighteningIndicators::isEnabled(const Param* /*child*/) const
{
    param::Transaction guard;
    return bool(tofd()->activateStraightening.get());
}

bool TOFD::ShowStraighteningIndicators::isShown() const
{
    return tofd()->isAnalysing();
}

// ---------------------------------------------------------------------------------------------------------------
// Removal

template <class Base>
bool TOFD::RemovalChild<Base>::isShown() const
{
    // Both have to agree: the analysis state of the scan and whatever the base class asks for.
    return this->tofd()->isAnalysing() && Base::isShown();
}

template <class Base>
void TOFD::RemovalChild<Base>::fromElement(const QDomElement& element)
{
    param::Transaction guard;
    // A saved value is taken only if the leaf is shown at the moment of reading. Otherwise the
    // element is passed over and the hidden value stored, so a file saved during analysis does not
    // bring its removal settings into a scan that is not analysing.
    if (isShown())
        Base::fromElement(element);
    else
        hide();
}

template <class Base>
void TOFD::RemovalChild<Base>::hide()
{
    param::Transaction guard;
    this->setValue(hiddenValue());
}

namespace {

void dependOnAnalysis(param::Param* param, Scan* scan)
{
    // Outside a configuration there is no analysis state to watch. isAnalysing() answers false
    // there, so the leaf stays hidden and misses nothing by having no such dependency.
    try {
        param->addDependency(&Config::configOf(scan)->analysis());
    } catch (const Config::NotOnConfigException&) {
    }
}

} // namespace

TOFD::LwRemovalActive::LwRemovalActive(TOFD* scan, const QString& name)
    : RemovalChild(scan, name, TType(false))
{}

TOFD::LwRemovalActive::~LwRemovalActive() = default;

TOFD::LWRemovalIndicators::LWRemovalIndicators(TOFD* scan, const QString& name)
    : RemovalChild(scan, name, TType(false))
{
    param::Transaction guard;
    // Two sources with different effects: the removal switch is copied into this leaf, while the
    // analysis state is left to the base handler. notifyDependencyAffected() tells them apart by
    // their parent.
    addDependency(&scan->lwRemovalActive);
    dependOnAnalysis(this, scan);
}

TOFD::LWRemovalIndicators::~LWRemovalIndicators() = default;

void TOFD::LWRemovalIndicators::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    // Only the scan's own switch is copied. If setValue() returns true, the notification is dealt
    // with; if it returns false, or the analysis state was the cause, the base handler gets it.
    if (isSibling(dependency, this) && setValue(tofd()->lwRemovalActive.get()))
        return;
    RemovalChild::notifyDependencyAffected(dependency);
}

TOFD::LWRemovalThreshold::LWRemovalThreshold(TOFD* scan, const QString& name)
    : RemovalChild(scan, name, TType(90))
{}

TOFD::LWRemovalThreshold::~LWRemovalThreshold() = default;

TOFD::LwRemovalZoneStart::LwRemovalZoneStart(TOFD* scan, const QString& name)
    : RemovalChild(scan, name, TType(0), true)
{
    param::Transaction guard;
    // Both window times are watched because min() and max() merely state the limits; a value that
    // a moving window has left behind is brought back in notifyDependencyAffected().
    addDependency(&scan->startTime);
    addDependency(&scan->stopTime);
    dependOnAnalysis(this, scan);
}

TOFD::LwRemovalZoneStart::~LwRemovalZoneStart() = default;

// The limits are read from the window at each call and not kept here, so they follow a change of
// the paths or the velocity.
TOFD::LwRemovalZoneStart::TType TOFD::LwRemovalZoneStart::min() const
{
    param::Transaction guard;
    return tofd()->startTime.get();
}

TOFD::LwRemovalZoneStart::TType TOFD::LwRemovalZoneStart::max() const
{
    param::Transaction guard;
    return tofd()->stopTime.get();
}

void TOFD::LwRemovalZoneStart::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    if (isSibling(dependency, this)) {
        // Takes the value along when the window has moved past it: a zone start of 2 becomes 3
        // when the window turns into 3 to 12, and 1.5 when it turns into 0 to 1.5. A value still
        // inside the window stays, and the base handler gets the notification.
        const double value = get().value();
        const TType start = tofd()->startTime.get();
        const TType stop = tofd()->stopTime.get();
        if (value < start.value()) {
            if (setValue(start))
                return;
        } else if (value > stop.value() && setValue(stop)) {
            return;
        }
    }
    RemovalChild::notifyDependencyAffected(dependency);
}

TOFD::LwRemovalZoneStart::TType TOFD::LwRemovalZoneStart::hiddenValue() const
{
    // The start of the window is also what min() returns, so the hidden value sits on the lower
    // limit, where a fixed 0 could lie below it.
    param::Transaction guard;
    return tofd()->startTime.get();
}

TOFD::LwRemovalZoneRange::LwRemovalZoneRange(TOFD* scan, const QString& name)
    : RemovalChild(scan, name, TType(0), true)
{
    param::Transaction guard;
    // The start time is not listed, as it matters here only through the zone start, which moves
    // when the window's start passes it and is watched itself.
    addDependency(&scan->lwRemovalZoneStart);
    addDependency(&scan->stopTime);
    dependOnAnalysis(this, scan);
}

TOFD::LwRemovalZoneRange::~LwRemovalZoneRange() = default;

TOFD::LwRemovalZoneRange::TType TOFD::LwRemovalZoneRange::max() const
{
    param::Transaction guard;
    // What is left of the window behind the zone start: with a stop at 10 and a zone start of 4 it
    // is 6. The floor of 0 covers a stop time that lies before the zone start, for instance while
    // the zone start has not yet followed a shorter window.
    const double left = tofd()->stopTime.get().value() - tofd()->lwRemovalZoneStart.get().value();
    return TType(left > 0 ? left : 0);
}

void TOFD::LwRemovalZoneRange::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    if (isSibling(dependency, this)) {
        // Both figures are read afresh, since either may have caused the call. With a zone start
        // of 4 and a stop at 10, a range of 8 is cut to 6 and a range of 5 stays. A zone that
        // starts at or behind the stop gets the range 0, so that no negative length is stored.
        const double start = tofd()->lwRemovalZoneStart.get().value();
        const double stop = tofd()->stopTime.get().value();
        if (start >= stop) {
            if (setValue(TType(0)))
                return;
        } else if (get().value() > stop - start && setValue(TType(stop - start))) {
            return;
        }
    }
    RemovalChild::notifyDependencyAffected(dependency);
}

// ---------------------------------------------------------------------------------------------------------------
// The scan

TOFD::TOFD(param::Param* parent, const QString& name)
    : ScanMono(parent, name)
    , startTime(this, QStringLiteral("startTime"))
    , stopTime(this, QStringLiteral("stopTime"))
    , rangeTime(this, QStringLiteral("rangeTime"))
    , lateralWavePosition(this, QStringLiteral("lateralWavePosition"))
    , probeCenterSpacing(this, QStringLiteral("probeCenterSpacing"))
    , beamIntersectionDepth(this, QStringLiteral("beamIntersectionDepth"))
    , beamIntersectionDepthPct(this, QStringLiteral("beamIntersectionDepthPct"))
    , probeCenter3d(this, QStringLiteral("probeCenter3d"))
    , theoreticalTimeLateralWave(this, QStringLiteral("theoreticalTimeLateralWave"))
    , theoreticalTimeBackwall(this, QStringLiteral("theoreticalTimeBackwall"))
    , activateStraightening(this, QStringLiteral("activateStraightening"))
    , lateralWaveIFTTolerance(this, QStringLiteral("lateralWaveIFTTolerance"))
    , lateralWaveIFTPeakPolarity(this, QStringLiteral("lateralWaveIFTPeakPolarity"))
    , showStraighteningIndicators(this, QStringLiteral("showStraighteningIndicators"))
    , lwRemovalActive(this, QStringLiteral("lwRemovalActive"))
    , lWRemovalIndicators(this, QStringLiteral("lWRemovalIndicators"))
    , lwRemovalThreshold(this, QStringLiteral("lwRemovalThreshold"))
    , lwRemovalZoneStart(this, QStringLiteral("lwRemovalZoneStart"))
    , lwRemovalZoneRange(this, QStringLiteral("lwRemovalZoneRange"))
{
    // The leaves above take pointers to one another while they are built, so a leaf has to be
    // declared after the siblings it registers, for example the ruler position after the start and
    // stop times. C++ follows the order of declaration in the class, not that of the initialiser
    // list.
    param::Transaction guard;
    // While the ScanMono base was being built, classType() still resolved to the base's version,
    // so whatever was derived from it then has to be worked out again.
    type.invalidate();
    markAffected();
    // A new spacing moves the crossing the laws focus on.
    focalLawList.addInput(&probeCenterSpacing);
    pitchCatch.setValue(BaseType<bool>(true));
    signalRectification.setValue(SignalRectificationValue(enums::Scan::SignalRectification::E(0)));
    // A locked travel mode is left as it is, and an unlocked one is written only if it differs.
    // isEnabled() then keeps this setting, the pitch-catch mode and the rectification disabled.
    if (!travelMode.isLocked() && int(travelMode.get().value()) != enums::TravelMode::FULL_TIME) {
        travelMode.setValue(param::EnumValueOf<enums::TravelMode>(enums::TravelMode::FULL_TIME));
    }
    signalRectification.setValue(SignalRectificationValue(enums::Scan::SignalRectification::E(0)));
}

TOFD::~TOFD() = default;

int TOFD::classType() const
{
    return 3;
}

void TOFD::fromElement(const QDomElement& element)
{
    param::Transaction guard;
    // The base reads the scan first, because hide() takes the zone start from the start time,
    // which has to be that of the scan just loaded.
    ScanMono::fromElement(element);
    if (isAnalysing())
        return;
    // The start before the range, whose limit it sets.
    lwRemovalActive.hide();
    lWRemovalIndicators.hide();
    lwRemovalThreshold.hide();
    lwRemovalZoneStart.hide();
    lwRemovalZoneRange.hide();
}

bool TOFD::isAnalysing() const
{
    // A scan outside a configuration counts as not analysing, so its straightening and removal
    // leaves are not shown and loading it resets the removal settings.
    param::Transaction guard;
    try {
        return bool(Config::configOf(this)->analysis().get());
    } catch (const Config::NotOnConfigException&) {
        return false;
    }
}

bool TOFD::isEnabled(const Param* child) const
{
    // These children stay disabled whatever the base would answer; any other child, and a null
    // one, is left to the base.
    if (child && (child == &pitchCatch || child == &travelMode || child == &signalRectification ||
                  child == &smoothing || child == &contouringEnabled || child == &contouringDecayRate))
        return false;
    return ScanMono::isEnabled(child);
}

bool TOFD::fillFlcStructs(flc::ScanSetup& setup, flc::ProbeSetup& txSetup, flc::ProbeSetup& rxSetup) const
{
    // The base fills the structs first, and its failure ends the call. A later failure returns
    // false with the base's entries already written, so a caller has to heed the result and not
    // the contents.
    if (!ScanMono::fillFlcStructs(setup, txSetup, rxSetup))
        return false;
    param::Transaction guard;
    try {
        const Wedge* rxWedge = probeNameRx.item()->wedge();
        const Wedge* txWedge = probeNameTx.item()->wedge();
        // Checked before the distances are formed, so that they are not built on a spacing or a
        // receiving centre that has no valid value.
        if (!probeCenterSpacing.isValid() || !rxWedge->center.isValid())
            return false;
        // Half the spacing leads from a wedge centre to the middle of the pair. The wedge's own
        // offset is added as a length, so its sign does not matter: a spacing of 60 and a centre
        // at x = -12 give 30 + 12 = 42.
        const double half = probeCenterSpacing.get().value() / 2;
        // Each wedge's offset in its own frame, not in the scene.
        setup.focalDistance = half + std::abs(rxWedge->center.get().x);
        // The transmitting side gets a distance of its own, as the two wedges may have different
        // offsets.
        setup.focalDistanceTx = half + std::abs(txWedge->center.get().x);
        return true;
    } catch (const param::ChildNotFoundException&) {
        return false;
    } catch (const Wedge::WedgeNotFoundException&) {
        return false;
    }
}

bool TOFD::validateProbeTx(QString& reason) const
{
    // A refusal by the base ends the check with the base's reason; the tests below apply only to a
    // selection that the base accepts.
    if (!ScanMono::validateProbeTx(reason))
        return false;
    param::Transaction guard;
    const Probe* rx = nullptr;
    const Probe* tx = nullptr;
    try {
        // One handler serves both lookups, since either missing probe leads to the same refusal.
        // Behind it both pointers have been assigned and can be used.
        rx = probeNameRx.item();
        tx = probeNameTx.item();
    } catch (const param::ChildNotFoundException&) {
        tofdSetReason(reason, "TOFD scans require two probes and at least one is missing.");
        return false;
    }
    if (int(tx->userType.get().value()) == enums::Probe::UserType::DUAL_CRYSTAL) {
        tofdSetReason(reason, "Dual Crystal probes are not compatible with TOFD scans.");
        return false;
    }
    try {
        const double txAngle = tx->wedge()->refractedAngle.get().value();
        const double rxAngle = rx->wedge()->refractedAngle.get().value();
        // The angles are compared with a tolerance because equal settings may differ in their last
        // digits as doubles: a difference of 1e-10 passes, 60 against 60.1 is refused. A NaN angle
        // fails the comparison and is refused as well.
        if (std::abs(txAngle - rxAngle) <= 1e-9)
            return true;
        tofdSetReason(reason, "TOFD scans require identical Refracted Angles for both wedges.");
        return false;
    } catch (const Wedge::WedgeNotFoundException&) {
        return false;
    }
}

} // namespace zor::config
