/*
 * Builds a scan with its tree of parameters and holds the rules that tie its type, its probes and
 * its saved form together. A user scan type is split into a scan kind and a pitch-catch flag, and
 * is worked out again from those two. Setting the kind may replace the scan object, so code that
 * does so must not touch the old one afterwards. The probe and scan selections filter what may be
 * chosen, and the geometry queries on Scan feed those checks. Older saved elements are upgraded on
 * a copy before they are loaded.
 */
#include "config/scan/Scan.h"

#include "config/Config.h"
#include "config/scan/Conventional.h"
#include "config/inspection/FullAperturePrAvailable.h"
#include "config/inspection/Inspection.h"
#include "config/scan/LScan.h"
#include "config/part/Part.h"
#include "config/probe/ProbeList.h"
#include "config/scan/SScan.h"
#include "config/scan/TOFD.h"
#include "config/wedge/WedgePosition.h"
#include "param/ChildNotFoundException.h"
#include "param/list/PolymorphicParamGroupImpl.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QDomElement>

#include <cmath>
#include <exception>

namespace zor::param {

// The numbers here are the classType() values of the scan classes, as Conventional::classType()
// returning 2 shows, so the two must change together. Any other number gives a null string. The
// specialization has to stand before the explicit instantiation below, which would otherwise
// instantiate the generic member.
template <>
QString PolymorphicParamGroup<config::ScanTypeValue>::familyClassName(int value)
{
    switch (value) {
    case 0:
        return config::SScan::staticTypeName();
    case 1:
        return config::LScan::staticTypeName();
    case 2:
        return config::Conventional::staticTypeName();
    case 3:
        return config::TOFD::staticTypeName();
    default:
        return QString();
    }
}

// Emits the template's members in this translation unit, using the definitions from
// PolymorphicParamGroupImpl.h.
template class PolymorphicParamGroup<config::ScanTypeValue>;

} // namespace zor::param

namespace zor::config {

namespace {

// The comma expression calls instance() for its side effect while this translation unit's statics
// are initialized; the bool only gives that call a place to run.
[[maybe_unused]] const bool scanRegistryBuilt = (param::FactoryT<Scan>::instance(), true);

using UserTypeE = enums::Scan::UserType;

// The probe list of the configuration that holds the scan; null outside a configuration.
ProbeList* probeListOf(Scan* scan)
{
    // The null result is used by the ProbeNameAbstract constructor, which then sets no default
    // probe.
    try {
        return &Config::configOf(scan)->probes();
    } catch (const Config::NotOnConfigException&) {
        return nullptr;
    }
}

// Looks a child up by name and insists on its leaf type. A null child and a child of another type
// both end in std::bad_cast, since dynamic_cast gives null for each, so callers need a catch for
// std::exception.
template <class LeafType>
const LeafType& leafAt(param::Param* owner, const char* key)
{
    auto* leaf = dynamic_cast<LeafType*>((*owner)[QLatin1String(key)]);
    if (!leaf)
        throw std::bad_cast();
    return *leaf;
}

// True for a quarter turn either way, also when it is written as 270 degrees. The tolerance
// absorbs rounding: 90.0000000001 passes, 89.9 does not. Angles are not reduced first, so 450 is
// not recognised.
bool isQuarterTurn(double degrees)
{
    for (const double turn : {90.0, -270.0, -90.0, 270.0}) {
        if (std::abs(degrees - turn) <= 1e-9)
            return true;
    }
    return false;
}

// Kind and pitch-catch of each user scan type.
struct UserTypeRow
{
    enums::Scan::Type::E kind;
    bool pitchCatch;
};

// Indexed by the raw user type value in UserScanType::setValue, so the rows must keep the order of
// that enumeration, and a new user type needs its row at the matching place. Index 3, for
// instance, gives LINEAR with pitch-catch. TOFD clears the flag, which recalculate ignores for
// that kind.
constexpr UserTypeRow userTypeRows[] = {
    {enums::Scan::Type::SECTORIAL, false},    {enums::Scan::Type::SECTORIAL, true},
    {enums::Scan::Type::LINEAR, false},       {enums::Scan::Type::LINEAR, true},
    {enums::Scan::Type::CONVENTIONAL, false}, {enums::Scan::Type::CONVENTIONAL, true},
    {enums::Scan::Type::TOFD, false},
};

// The new element belongs to the document but has no parent yet; the caller has to append it.
QDomElement scanValueElement(QDomDocument& document, const QString& name, const QString& value)
{
    QDomElement e = document.createElement(name);
    e.setAttribute(QStringLiteral("leafValue"), value);
    return e;
}

// The nearest enclosing "config" element, else the document's first one.
QDomElement configElementAbove(const QDomElement& element)
{
    // The search starts at the parent, so the element's own tag is not considered. If the document
    // has no such element at all, the fallback yields a null element, and the caller's chained
    // firstChildElement calls stay null as well.
    for (QDomNode n = element.parentNode(); !n.isNull(); n = n.parentNode()) {
        if (n.isElement() && n.toElement().tagName() == QLatin1String("config"))
            return n.toElement();
    }
    return element.ownerDocument().elementsByTagName(QStringLiteral("config")).item(0).toElement();
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Probe selections

Scan::ProbeNameAbstract::ProbeNameAbstract(Scan* scan, const QString& name)
    : ItemSelection(scan, name, probeListOf(scan))
    , m_phasedArray(scan->isPA())
{
    param::Transaction guard;
    // Without a probe list there is nothing to take a default from, so the selection is left as
    // the base class built it.
    if (targetList())
        setValue(defaultValue());
}

Scan::ProbeNameAbstract::~ProbeNameAbstract() = default;

// The two flags must differ: a phased-array scan takes array probes (false against true) and any
// other scan takes single-element ones (true against false).
bool Scan::ProbeNameAbstract::acceptsItem(Probe* probe) const
{
    return probe->isMono() != m_phasedArray;
}

// Returns 0 for a refusal. The base selection decides whether the value is valid; this override
// only replaces the explanation when the real cause is a probe of the wrong kind.
int Scan::ProbeNameAbstract::validate(QString& reason) const
{
    param::Transaction guard;
    // The base check writes into a separate string, so that its text can be dropped in favour of
    // the more specific one below.
    QString own = reason.isNull() ? QString() : QString(QLatin1String(""));
    const int result = ItemSelection::validate(own);
    // A null reason means that the caller wants only the verdict, so the probe lookup and the
    // message are skipped.
    if (result != 0 || reason.isNull())
        return result;
    Probe* probe = nullptr;
    try {
        probe = item();
    } catch (const zor::Exception&) {
        // No such probe: the selection's own reason says so.
    }
    // The probe exists but no longer fits, for example because its type was changed after it had
    // been selected. The message then names both ways out: change the probe type or choose another
    // probe.
    if (probe && !acceptsItem(probe)) {
        reason += m_phasedArray
                      ? QCoreApplication::translate("Parameter::Scan",
                                                    "%1: \"%2\" is a single-element probe, which a phased-array scan "
                                                    "cannot use. Give the probe a phased-array type, or choose another "
                                                    "probe.")
                            .arg(uiNameShort(), probe->uiNameShort())
                      : QCoreApplication::translate("Parameter::Scan",
                                                    "%1: \"%2\" is an array probe, which a conventional scan cannot "
                                                    "use. Give the probe a single-element type, or choose another "
                                                    "probe.")
                            .arg(uiNameShort(), probe->uiNameShort());
        return 0;
    }
    reason += own;
    return 0;
}

// ---------------------------------------------------------------------------------------------------------------
// User scan type

Scan::UserScanType::UserScanType(Scan* scan, const QString& name)
    : Child(scan, name)
{
    param::Transaction guard;
    // The stored value is computed from this flag in recalculate, so a change of pitchCatch has to
    // reach this leaf.
    addInput(&scan->pitchCatch);
    try {
        // Outside a configuration there is no product map to follow; the empty catch lets the leaf
        // be built without that dependency.
        addDependency(&Config::configOf(scan)->productMap());
    } catch (const Config::NotOnConfigException&) {
    }
}

Scan::UserScanType::~UserScanType() = default;

// The inverse of userTypeRows: class type 0 with pitch-catch on gives SECTORIAL_PC, with it off
// SECTORIAL_PE. TOFD has a single user type, so the flag plays no part there. An unknown class
// type stores nothing and returns false.
bool Scan::UserScanType::recalculate() const
{
    const bool pc = bool(scan()->pitchCatch.get());
    switch (scan()->classType()) {
    case 0:
        storedValue() = TType(pc ? UserTypeE::SECTORIAL_PC : UserTypeE::SECTORIAL_PE);
        return true;
    case 1:
        storedValue() = TType(pc ? UserTypeE::LINEAR_PC : UserTypeE::LINEAR_PE);
        return true;
    case 2:
        storedValue() = TType(pc ? UserTypeE::MONO_PC : UserTypeE::MONO_PE);
        return true;
    case 3:
        storedValue() = TType(UserTypeE::TOFD);
        return true;
    default:
        return false;
    }
}

// Splits the user type into its two parts and writes them to the scan's own leaves; the value of
// this leaf then follows through recalculate. The result tells whether either part changed.
bool Scan::UserScanType::setValue(const TType& value)
{
    // Static, so that the log call in the catch block can still use it when this object has been
    // destroyed with its scan.
    static const QString signature =
        QStringLiteral("virtual bool zor::config::Scan::UserScanType::setValue(const TType&)");
    const int v = int(value.value());
    // The value is an index into userTypeRows, so it is checked against the table size before use.
    if (v < 0 || v >= int(std::size(userTypeRows))) {
        HLogger::fatal(signature + QStringLiteral("Unknown user scan type: ") + value.toString());
        return false;
    }
    param::Transaction guard;
    invalidate();
    // Kept in a local because scan() must not be called on this object once the type has been set.
    Scan* old = scan();
    const UserTypeRow& row = userTypeRows[v];
    // The flag is written before the type: afterwards the old scan, and the leaf that belongs to
    // it, may be gone.
    bool changed = old->pitchCatch.setValue(BaseType<bool>(row.pitchCatch));
    try {
        // May replace the scan, and this leaf with it: nothing of this object is used afterwards.
        changed |= old->type.setValue(ScanTypeValue(row.kind));
    } catch (const param::ChildNotFoundException& e) {
        HLogger::error(signature +
                       QStringLiteral(" yirsh... the scan disappeared on me after setting the scan.type: ") +
                       e.message());
        // The flag and the type had already been handed over when the lookup failed, so the call
        // reports a change rather than a refusal.
        return true;
    }
    return changed;
}

// Adds the limits of curved surfaces to the ordinary leaf check. For a phased-array scan that lies
// around a pipe, SECTORIAL_PE is the one phased-array type left; the linear types and SECTORIAL_PC
// are refused with 0. Class types 2 and 3 skip this part.
int Scan::UserScanType::validate(QString& reason) const
{
    param::Transaction guard;
    const int kind = scan()->classType();
    if (kind != 2 && kind != 3) {
        const int user = int(get().value());
        if (scan()->isCurvedPA()) {
            const char* refusal = nullptr;
            if (user == UserTypeE::LINEAR_PE || user == UserTypeE::LINEAR_PC)
                refusal = "Phased Array Linear scans are not supported on curved surfaces.";
            else if (user == UserTypeE::SECTORIAL_PC)
                refusal = "Phased Array Pitch and Catch scans are not supported on curved surfaces.";
            if (refusal) {
                // The text is assigned, not appended, so it replaces whatever the caller had in
                // the string. A null string is left alone.
                if (!reason.isNull())
                    reason = QCoreApplication::translate("Parameter::UserScanType", refusal);
                return 0;
            }
        }
    }
    return LeafOutput::validate(reason);
}

// Tells whether a user type may be offered, which depends on the product's limits and on the
// geometry as well as on the numeric range. It judges the candidate value, not the type the scan
// has now.
bool Scan::UserScanType::isInRange(const TType& value) const
{
    const int v = int(value.value());
    if (v < int(min().value()) || v > int(max().value()))
        return false;
    param::Transaction guard;
    const int paScans = productLimit(this, QStringLiteral("limitsPA/scanQtyMax"), 4);
    const int utScans = productLimit(this, QStringLiteral("limitsUT/scanQtyMax"), 2);
    const int paProbes = productLimit(this, QStringLiteral("limitsPA/probeQtyMax"), 4);
    const int utProbes = productLimit(this, QStringLiteral("limitsUT/probeQtyMax"), 4);
    // Pitch-catch needs two probes.
    if (paProbes == 1 && (v == UserTypeE::SECTORIAL_PC || v == UserTypeE::LINEAR_PC))
        return false;
    if (utProbes == 1 && (v == UserTypeE::MONO_PC || v == UserTypeE::TOFD))
        return false;
    // This test and the next rely on the order of the enumeration: the phased-array types come
    // first, up to LINEAR_PC, and the others start at MONO_PE. With no phased-array scans allowed,
    // values 0 to 3 drop out.
    if (paScans == 0 && v <= UserTypeE::LINEAR_PC)
        return false;
    if (utScans == 0 && v >= UserTypeE::MONO_PE)
        return false;
    // The geometry alone is asked here, not isCurvedPA(): the present scan may be conventional
    // while the candidate is a phased-array type, and that candidate must be refused too.
    if (scan()->isCircumferentialOnPipe() &&
        (v == UserTypeE::SECTORIAL_PC || v == UserTypeE::LINEAR_PE || v == UserTypeE::LINEAR_PC))
        return false;
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Scan selector

Scan::ItemSelection::ItemSelection(param::Param* parent, const QString& name, param::ParamListT<Scan>* scans,
                                   enums::Scan::TypeFilter::E filter)
    : param::ParamListT<Scan>::ItemSelection(parent, name, scans, true)
    , m_filter(filter)
{}

Scan::ItemSelection::~ItemSelection() = default;

bool Scan::ItemSelection::acceptsItem(Scan* scan) const
{
    return isSelectable(scan);
}

// Applies the filter fixed at construction to one scan. The class type and the rectification are
// read before the switch, so a failing lookup ends in the catch block whatever the filter is, ALL
// included.
bool Scan::ItemSelection::isSelectable(Scan* scan) const
{
    using F = enums::Scan::TypeFilter;
    param::Transaction guard;
    try {
        const int kind = scan->classType();
        const bool full = int(scan->signalRectification.get().value()) == enums::Scan::SignalRectification::FULL;
        switch (m_filter) {
        case F::ALL:
            return true;
        case F::PHASED_ARRAY:
            return scan->isPA();
        case F::SECTORIAL:
            return kind == 0;
        case F::LINEAR:
            return kind == 1;
        case F::MONO:
            return scan->isUT();
        case F::CONVENTIONAL:
            return kind == 2;
        case F::TOFD:
            return kind == 3;
        case F::NO_TOFD:
            return kind != 3;
        case F::PA_FULL_RECTIFIED:
            return scan->isPA() && full;
        case F::MONO_FULL_RECTIFIED:
            return scan->isUT() && full;
        case F::NO_TOFD_FULL_RECTIFIED:
            return kind != 3 && full;
        // The strictest filter: phased array, full rectification, a wedge on the transmitting
        // probe, and iftActive switched off.
        case F::PA_FULL_RECTIFIED_WITH_WEDGE:
            return scan->isPA() && full && scan->txProbeHasWedge() && !bool(scan->iftActive.get());
        default:
            return false;
        }
    } catch (const param::ChildNotFoundException&) {
        // A scan whose parameters cannot be looked up stays selectable instead of dropping out of
        // the list.
        return true;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Scan

Scan::Scan(param::Param* parent, const QString& name, bool phasedArray)
    : PolymorphicParamGroup(parent, name)
    , m_phasedArray(phasedArray)
    , m_pulserVoltage([this, phasedArray]() -> param::Param* {
        // Chosen once, from the constructor argument, so the scan keeps pointing at the same
        // inspection voltage. There is no catch here: configOf() throwing NotOnConfigException
        // ends the construction, so a scan needs a parent inside a configuration.
        Inspection& inspection = Config::configOf(this)->inspection();
        return phasedArray ? static_cast<param::Param*>(&inspection.voltagePA)
                           : static_cast<param::Param*>(&inspection.voltageMono);
    }())
    , index(this, QStringLiteral("index"))
    , type(this, QStringLiteral("type"))
    , signalReprocessing(this, QStringLiteral("signalReprocessing"))
    , signalReprocessingQty(this, QStringLiteral("signalReprocessingQty"))
    , averaging(this, QStringLiteral("averaging"))
    , pitchCatch(this, QStringLiteral("pitchCatch"))
    , userType(this, QStringLiteral("userType"))
    , probeNameTx(this, QStringLiteral("probeNameTx"))
    , probeNameRx(this, QStringLiteral("probeNameRx"))
    , acquisitionFreqSelect(this, QStringLiteral("acquisitionFreqSelect"))
    , acquisitionFreq(this, QStringLiteral("acquisitionFreq"))
    , waveMode(this, QStringLiteral("waveMode"))
    , velocity(this, QStringLiteral("velocity"))
    , travelMode(this, QStringLiteral("travelMode"))
    , signalRectification(this, QStringLiteral("signalRectification"),
                          SignalRectificationValue(enums::Scan::SignalRectification::FULL))
    , dacOrTcgSelection(this, QStringLiteral("dacOrTcgSelection"))
    , dacActive(this, QStringLiteral("dacActive"))
    , dacSplit(this, QStringLiteral("dacSplit"))
    , dacLinear(this, QStringLiteral("dacLinear"))
    , dacAlarmActive(this, QStringLiteral("dacAlarmActive"))
    , dacInterpolate(this, QStringLiteral("dacInterpolate"))
    , dacRefGain(this, QStringLiteral("dacRefGain"))
    , dacNbrSubdac(this, QStringLiteral("dacNbrSubdac"))
    , dacUnits(this, QStringLiteral("dacUnits"))
    , dacTolerance(this, QStringLiteral("dacTolerance"))
    , dacRefCorrect(this, QStringLiteral("dacRefCorrect"), &dacActive)
    , filtersSelections(this, QStringLiteral("filtersSelections"))
    , gainRef(this, QStringLiteral("gainRef"), phasedArray)
    , gain(this, QStringLiteral("gain"))
    , gainOffset(this, QStringLiteral("gainOffset"))
    , softwareGain(this, QStringLiteral("softwareGain"))
    , gainInfo(this, QStringLiteral("gainInfo"))
    , refAmplitude(this, QStringLiteral("refAmplitude"))
    , smoothing(this, QStringLiteral("smoothing"))
    , rejectMode(this, QStringLiteral("rejectMode"))
    , isSuppressive(this, QStringLiteral("isSuppressive"))
    , rejectThreshold(this, QStringLiteral("rejectThreshold"))
    , contouringEnabled(this, QStringLiteral("contouringEnabled"))
    , contouringDecayRate(this, QStringLiteral("contouringDecayRate"))
    , scaling(this, QStringLiteral("scaling"), BaseType<bool>(true))
    , iftActive(this, QStringLiteral("iftActive"))
    , startPath(this, QStringLiteral("startPath"))
    , rangePath(this, QStringLiteral("rangePath"))
    , stopPath(this, QStringLiteral("stopPath"))
    , iftGateStart(this, QStringLiteral("iftGateStart"))
    , iftGateRange(this, QStringLiteral("iftGateRange"))
    , iftGateThreshold(this, QStringLiteral("iftGateThreshold"))
    , iftGateType(this, QStringLiteral("iftGateType"))
    , theoBucketsPerBeam(this, QStringLiteral("theoBucketsPerBeam"), true)
    , subSamplingAutoValue(this, QStringLiteral("subSamplingAutoValue"))
    , subSamplingSelector(this, QStringLiteral("subSamplingSelector"))
    , subSampling(this, QStringLiteral("subSampling"))
    , timeFlightOneBeamInWedgeMax(this, QStringLiteral("timeFlightOneBeamInWedgeMax"), true)
    , timeFlightOneBeamInMaterial(this, QStringLiteral("timeFlightOneBeamInMaterial"))
    , timeFlightOneBeamInAcquisition(this, QStringLiteral("timeFlightOneBeamInAcquisition"))
    , timeFlightOneBeamMax(this, QStringLiteral("timeFlightOneBeamMax"))
    , translate(this, QStringLiteral("translate"))
    , bucketsPerBeam(this, QStringLiteral("bucketsPerBeam"), false)
    , samplesPerBeam(this, QStringLiteral("samplesPerBeam"))
    , samplesPerMm(this, QStringLiteral("samplesPerMm"))
    , firstActiveElementTx(this, QStringLiteral("firstActiveElementTx"))
    , lastActiveElementTx(this, QStringLiteral("lastActiveElementTx"), enums::Side::TX_SIDE, &probeNameTx,
                          &firstActiveElementTx)
    , firstActiveElementRx(this, QStringLiteral("firstActiveElementRx"))
    , lastActiveElementRx(this, QStringLiteral("lastActiveElementRx"), enums::Side::RX_SIDE, &probeNameRx,
                          &firstActiveElementRx)
    , nbElementsUsedTx(this, QStringLiteral("nbElementsUsedTx"), &firstActiveElementTx, &lastActiveElementTx, true)
    , nbElementsUsedRx(this, QStringLiteral("nbElementsUsedRx"), &firstActiveElementRx, &lastActiveElementRx, false)
    , activatedElements(this, QStringLiteral("activatedElements"), phasedArray)
    , focalLawList(this, QStringLiteral("focalLawList"))
    , focalLawDelays(this, QStringLiteral("focalLawDelays"))
    , beamQty(this, QStringLiteral("beamQty"))
    , dataSize(this, QStringLiteral("dataSize"))
    , interExitPointList(this, QStringLiteral("interExitPointList"))
    , bouncePointListRx(this, QStringLiteral("bouncePointListRx"), 1)
    , bouncePointListTx(this, QStringLiteral("bouncePointListTx"), 0)
    , samplePoints(this, QStringLiteral("samplePoints"))
    , focalLawPolygons(this, QStringLiteral("focalLawPolygons"))
    , delayOffset(this, QStringLiteral("delayOffset"))
    , maxBeamDelay(this, QStringLiteral("maxBeamDelay"), true)
    , maxFocalLawDelayRx(this, QStringLiteral("maxFocalLawDelayRx"), true)
    , minPowerSafePulsePeriod(this, QStringLiteral("minPowerSafePulsePeriod"))
    , minLatencySafePulsePeriod(this, QStringLiteral("minLatencySafePulsePeriod"))
    , minPulsePeriod(this, QStringLiteral("minPulsePeriod"))
    , prfWithoutPhantomEcho(this, QStringLiteral("prfWithoutPhantomEcho"), true)
    , maxPrf(this, QStringLiteral("maxPrf"))
    , prfControl(this, QStringLiteral("prfControl"))
    , manualPrf(this, QStringLiteral("manualPrf"))
    , prf(this, QStringLiteral("prf"))
    , duration(this, QStringLiteral("duration"))
    , velocityWizard(this, QStringLiteral("velocityWizard"))
    , tcg(this, QStringLiteral("tcg"))
    , tcgCurveList(this, QStringLiteral("tcgCurveList"), &tcg.calStatus)
    , dacCalStatus(this, QStringLiteral("dacCalStatus"), true)
    , dacCurveList(this, QStringLiteral("dacCurveList"))
    , dgsActive(this, QStringLiteral("dgsActive"))
    , dgsSplit(this, QStringLiteral("dgsSplit"))
    , dgsAlarmActive(this, QStringLiteral("dgsAlarmActive"))
    , dgsInterpolate(this, QStringLiteral("dgsInterpolate"))
    , dgsRefGain(this, QStringLiteral("dgsRefGain"))
    , dgsTbVel(this, QStringLiteral("dgsTbVel"))
    , dgsTbAtt(this, QStringLiteral("dgsTbAtt"))
    , dgsProbeSensitivity(this, QStringLiteral("dgsProbeSensitivity"))
    , dgsDVK(this, QStringLiteral("dgsDVK"))
    , dgsNFL(this, QStringLiteral("dgsNFL"))
    , dgsPED(this, QStringLiteral("dgsPED"))
    , dgsRefType(this, QStringLiteral("dgsRefType"))
    , dgsRefSize(this, QStringLiteral("dgsRefSize"))
    , dgsRegLevel(this, QStringLiteral("dgsRegLevel"))
    , transferLoss(this, QStringLiteral("transferLoss"))
    , dgsNbrSubDGS(this, QStringLiteral("dgsNbrSubDGS"))
    , dgsUnits(this, QStringLiteral("dgsUnits"))
    , dgsTolerance(this, QStringLiteral("dgsTolerance"))
    , dgsCalStatus(this, QStringLiteral("dgsCalStatus"), true)
    , dgsCurveList(this, QStringLiteral("dgsCurveList"), &dgsCalStatus)
    , dgsRefCorrect(this, QStringLiteral("dgsRefCorrect"), &dgsActive)
    , computedTCGAvailable(this, QStringLiteral("computedTCGAvailable"))
    , minimumDepthPosition(this, QStringLiteral("minimumDepthPosition"))
    , maximumDepthPosition(this, QStringLiteral("maximumDepthPosition"))
    , minimumRelativeDepthPosition(this, QStringLiteral("minimumRelativeDepthPosition"), true)
    , maximumRelativeDepthPosition(this, QStringLiteral("maximumRelativeDepthPosition"))
    , scanPower(this, QStringLiteral("scanPower"), phasedArray)
    , clipperPerBeamPwrDiss(this, QStringLiteral("clipperPerBeamPwrDiss"), phasedArray)
    , dutyCycle(this, QStringLiteral("dutyCycle"))
{
    param::Transaction guard;
    // The settings given through their own setValue, so that each is marked affected.
    dacOrTcgSelection.setValue(CurveTypeValue(enums::Scan::CurveType::DISABLED));
    prfControl.setValue(PRFControlValue(enums::Scan::PRFControl::AUTOMATIC));

    markAffected();
    // The scan itself follows its probe selections, the probe list, its index and the
    // full-aperture setting, so that a change in one of them reaches it.
    addDependency(&probeNameTx);
    addDependency(&probeNameRx);
    Config* config = Config::configOf(this);
    addDependency(&config->probes());
    addDependency(&index);
    addDependency(&config->fullAperturePrAvailable());
    // The four gate leaves are tied to iftActive here, where the gates and the switch have all
    // been constructed.
    for (param::Param* gate :
         std::initializer_list<param::Param*>{&iftGateStart, &iftGateRange, &iftGateThreshold, &iftGateType})
        gate->addDependency(&iftActive);
    watchCalibrationInputs();
}

Scan::~Scan() = default;

const QString& Scan::classNameOf(const ScanTypeValue& kind)
{
    return PolymorphicParamGroup::classNameOf(kind);
}

// The version that upgradedElement() brings older elements up to. Raising it calls for a new step
// there and for a change of its early return, or elements of version 8 would be passed on without
// the new step.
unsigned Scan::elementVersion() const
{
    return 8;
}

QString Scan::uiNameShort() const
{
    param::Param* parent = const_cast<Scan*>(this)->parentParam();
    // The number is the position among the parent's children, counted from 1, and not the index
    // leaf: the third child is S3. It shifts when an earlier sibling goes. Without a parent the
    // number is left out.
    const QString n = parent ? QString::number(parent->children().indexOf(const_cast<Scan*>(this)) + 1) : QString();
    param::Transaction guard;
    // The type is added only while userType is valid; otherwise the short form with the number
    // alone is used.
    if (userType.isValid())
        return QCoreApplication::translate("Parameter::Scan", "S%1 - %2").arg(n, userType.contentsString());
    return QCoreApplication::translate("Parameter::Scan", "S%1").arg(n);
}

// Rewrites a saved scan step by step into the present layout. Each step has its own version limit,
// so an element of version 3 passes through all of them and one of version 7 only through the
// last. Elements of version 8 or later are returned as they are.
QDomElement Scan::upgradedElement(const QDomElement& element) const
{
    const unsigned version = versionAttribute(element);
    if (version >= 8)
        return element;
    // A deep clone, so that the caller's element keeps its old form while the steps below rename,
    // move and remove nodes.
    QDomElement copy = element.cloneNode(true).toElement();
    QDomDocument document = element.ownerDocument();
    if (version <= 4) {
        // Up to version 4 this setting was read from the inspection, so it is copied into the
        // scan. The search starts from the original element because the clone has no parent to
        // climb from.
        const QDomElement select = configElementAbove(element)
                                       .firstChildElement(QStringLiteral("inspection"))
                                       .firstChildElement(QStringLiteral("acquisitionFreqSelect"));
        if (!select.isNull())
            copy.appendChild(select.cloneNode(true));
    }
    // Up to version 3 there was one filterSelect element directly under the scan. It becomes the
    // first entry of a filtersSelections group, which needs at least one child in this scan to
    // supply the name.
    if (version <= 3 && !filtersSelections.children().isEmpty()) {
        QDomElement selections = document.createElement(QStringLiteral("filtersSelections"));
        copy.appendChild(selections);
        QDomElement old = copy.firstChildElement(QStringLiteral("filterSelect"));
        if (!old.isNull()) {
            old.setTagName(filtersSelections.children().first()->objectName());
            // Appending a node that already has a parent moves it, so the old element does not
            // remain directly under the scan.
            selections.appendChild(old);
        }
    }
    const QString valueKey = QStringLiteral("leafValue");
    if (version <= 6) {
        const QDomElement averagingElement = copy.firstChildElement(QStringLiteral("averaging"));
        if (!averagingElement.isNull()) {
            const QString text = averagingElement.attribute(valueKey);
            // Finds the averaging enumerator whose text was saved and stores its power of two as
            // the quantity: position 0 gives 1, position 3 gives 8. If no text matches, the old
            // element stays and no quantity is added.
            for (int k = 0; k < enums::Scan::Averaging::_E_COUNT; ++k) {
                if (AveragingValue(enums::Scan::Averaging::E(k)).toString() != text)
                    continue;
                copy.appendChild(scanValueElement(document, QStringLiteral("signalReprocessingQty"),
                                                  QString::number(1u << unsigned(k))));
                copy.removeChild(averagingElement);
                // The old element has been removed and the quantity written, so the search must
                // end here to keep a single signalReprocessingQty.
                break;
            }
        }
    }
    // Up to version 7 the prf element held the value that manualPrf holds now. The control is set
    // to MANUAL along with it, because a new scan starts with AUTOMATIC.
    if (version <= 7) {
        QDomElement old = copy.firstChildElement(QStringLiteral("prf"));
        if (!old.isNull())
            old.setTagName(QStringLiteral("manualPrf"));
        copy.appendChild(scanValueElement(document, QStringLiteral("prfControl"),
                                          PRFControlValue(enums::Scan::PRFControl::MANUAL).toString()));
    }
    return copy;
}

// The upgrade comes before the base class reads anything, and the whole load runs inside one
// transaction.
void Scan::fromElement(const QDomElement& element)
{
    param::Transaction guard;
    Param::fromElement(upgradedElement(element));
}

// Takes the transform from the wedge of the receiving probe, not the transmitting one. A missing
// probe or wedge is logged as a warning and gives the identity; other exceptions pass on to the
// caller.
param::TransformStack Scan::transform(param::Context context) const
{
    static const QString signature = QStringLiteral(
        "virtual const zor::param::TransformStack zor::config::Scan::transform(zor::param::Context) const");
    param::Transaction guard;
    try {
        Probe* probe = probeNameRx.item();
        return probe->wedge()->transform(context);
    } catch (const param::ChildNotFoundException& e) {
        HLogger::warn(signature + QStringLiteral(" exception: ") + e.message());
    } catch (const Wedge::WedgeNotFoundException&) {
        HLogger::warn(signature + QStringLiteral(" exception: no Wedge"));
    }
    return param::TransformStack::identity();
}

// Compares the number with the index leaf of the selected probe, not with its place in the list.
// One match on either the transmitting or the receiving side is enough.
bool Scan::usesProbe(int probeIndex) const
{
    param::Transaction guard;
    for (const ProbeNameAbstract* selection :
         {static_cast<const ProbeNameAbstract*>(&probeNameTx), static_cast<const ProbeNameAbstract*>(&probeNameRx)}) {
        try {
            if (int(selection->item()->index.get().value()) == probeIndex)
                return true;
        } catch (const std::exception&) {
            // A selection without a probe: the other one may still use it.
        }
    }
    return false;
}

// True when three things hold together: part geometry 1, contact surface 2 on the receiving
// probe's wedge, and a wedge rotation about Z of a quarter turn. With the first two given, -90
// degrees yields true and 0 yields false. A standard exception on the way, such as the bad_cast
// from leafAt, counts as no.
bool Scan::isCircumferentialOnPipe() const
{
    param::Transaction guard;
    try {
        Config* config = Config::configOf(const_cast<Scan*>(this));
        if (int(config->part().partGeometry.get().value()) != 1)
            return false;
        Probe* probe = probeNameRx.item();
        Wedge* wedge = probe->wedge();
        const auto& surface =
            leafAt<param::LeafT<param::EnumValueOf<enums::Wedge::ContactSurface>>>(wedge, "contactSurface");
        if (int(surface.get().value()) != 2)
            return false;
        const auto& rotation = leafAt<param::LeafT<datatype::Angle>>((*probe)[QStringLiteral("wedgePos")], "rotationZ");
        return isQuarterTurn(rotation.get().value());
    } catch (const std::exception&) {
        return false;
    }
}

// UserScanType::validate uses this to decide whether the curved-surface limits apply to the
// present scan.
bool Scan::isCurvedPA() const
{
    return isCircumferentialOnPipe() && isPA();
}

// Wider than isCircumferentialOnPipe(): geometry 2 counts here as well, and neither the wedge nor
// its rotation is looked at.
bool Scan::isOnPipe() const
{
    param::Transaction guard;
    try {
        const int geometry = int(Config::configOf(const_cast<Scan*>(this))->part().partGeometry.get().value());
        return geometry == 1 || geometry == 2;
    } catch (const std::exception&) {
        return false;
    }
}

bool Scan::txProbeHasWedge() const
{
    param::Transaction guard;
    try {
        // Class type 0 stands for having no wedge, so any other value counts as one. If the lookup
        // throws a standard exception the answer is false, which keeps the scan out of the wedge
        // filter in isSelectable().
        return int(probeNameTx.item()->wedge()->classType()) != 0;
    } catch (const std::exception&) {
        return false;
    }
}

bool Scan::txProbeHasAngularWedge() const
{
    param::Transaction guard;
    try {
        // Only class type 1 qualifies, so a scan can pass txProbeHasWedge() and still fail here.
        return int(probeNameTx.item()->wedge()->classType()) == 1;
    } catch (const std::exception&) {
        return false;
    }
}

// This and the four focalisation queries below it answer false at the level of Scan, without
// reading any parameter.
bool Scan::isConstantResolutionFocalisation() const
{
    return false;
}

bool Scan::isConstantPathFocalisation() const
{
    return false;
}

bool Scan::isConstantDepthFocalisation() const
{
    return false;
}

bool Scan::isConstantOffsetFocalisation() const
{
    return false;
}

bool Scan::isNaturalFocalisation() const
{
    return false;
}

Conventional::Conventional(param::Param* parent, const QString& name)
    : ScanMono(parent, name)
{}

Conventional::~Conventional() = default;

// Must stay equal to the case for Conventional in familyClassName(). UserScanType::recalculate and
// the scan filters also test for this number.
int Conventional::classType() const
{
    return 2;
}

} // namespace zor::config
