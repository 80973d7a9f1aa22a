/*
 * Feeds a scan's set-up to the focal-law calculator and derives delays, beam boundaries and
 * rebound rays from the laws it returns. FocalLawList copies the scan, probe and wedge values into
 * plain structs, has the laws computed in place and keeps the calculator's result beside them. The
 * delay, boundary and bounce lists register the law list as an input and read it through get(), so
 * new laws reach them. Laws lie in a wedge's frame, which is why the boundaries and rays go
 * through the wedge's transform. A missing probe or wedge travels as an exception up to the
 * recalculation, which decides what is left.
 */
#include "config/Config.h"
#include "config/inspection/EncodersConfig.h"
#include "config/inspection/FullAperturePrAvailable.h"
#include "config/part/Part.h"
#include "config/prefs/Prefs.h"
#include "config/probe/Probe.h"
#include "config/scan/SScan.h"
#include "config/scan/Scan.h"
#include "config/scan/SoundPath.h"
#include "config/wedge/Wedge.h"
#include "config/wedge/WedgePosition.h"
#include "flc/DelayCalculator.h"
#include "flc/DelaySettings.h"
#include "flc/FocalLawsComputation.h"
#include "flc/ProbeSetup.h"
#include "flc/ScanSetup.h"
#include "i3d/geometry/H3DRayCaster.h"
#include "param/ChildNotFoundException.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "param/value/FrozenTransformStack.h"
#include "ptwutils/lib/HLogger.h"

#include <QCoreApplication>

#include <algorithm>
#include <bitset>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

namespace zor::config {

namespace {

constexpr double focalLawPi = 3.141592653589793;

double radians(double degrees)
{
    return degrees * focalLawPi / 180;
}

// What the user reads of a computation that gave no laws.
QString focalLawFailure(flc::Error::E code)
{
    return QCoreApplication::translate("Parameter::FocalLawList", "Focal Law calculation: %1")
        .arg(flc::Error::text(code));
}

// The reason of a computation that gave no laws with the sizes (in the user's units) or angles the user changes to
// mend it, where the set-up tells them; the calculator's own text otherwise.
QString focalLawReason(const Scan* scan, flc::Error::E code)
{
    try {
        param::Transaction guard;
        // Only this code is explained by the wedge, with figures taken from the transmit probe.
        // Without a wedge the code falls through to the checks below.
        if (code == flc::Error::ElementOutsideWedge) {
            const Probe* probe = scan->probeNameTx.item();
            const Wedge* wedge = probe ? probe->wedge() : nullptr;
            if (wedge) {
                return QCoreApplication::translate(
                           "Parameter::FocalLawList",
                           "Focal Law calculation: the probe does not fit its wedge: its %1 elements span %2, the "
                           "wedge is %3 long. Use fewer elements, a smaller pitch or a longer wedge.")
                    .arg(probe->nbElementsDim1->contentsString(), probe->length->uiLeaf()->contentsString(),
                         wedge->length.uiLeaf()->contentsString());
            }
        }
        // An S-scan is asked for its angle conflict whatever the code; an empty answer leaves the
        // calculator's own text.
        if (const auto* sectorial = dynamic_cast<const SScan*>(scan)) {
            const QString conflict = sectorial->angleConflict();
            if (!conflict.isEmpty())
                return QCoreApplication::translate("Parameter::FocalLawList", "Focal Law calculation: %1")
                    .arg(conflict);
        }
    } catch (const zor::Exception&) {
        // Without its probe or wedge the calculator's text stands.
    }
    return focalLawFailure(code);
}

// The probe's placement on the part from its wedge position.
void placeProbe(const Probe* probe, flc::ProbeSetup& setup)
{
    const WedgePosition* position = probe->wedgePos;
    const double rotation = position->rotationZ.get().value();
    // The rotation is turned into the calculator's sense and offset by a quarter turn: 0 degrees
    // gives 270, 90 gives 180 and 270 gives 0, each then in radians.
    setup.orientation = math::Point3d(0, 0, (360 - rotation - 90) * focalLawPi / 180);
    // X and Y change sign and Z does not: translations (10, -5, 2) place the probe at (-10, 5, 2).
    setup.position = math::Point3d(-position->translateX.get().value(), -position->translateY.get().value(),
                                   position->translateZ.get().value());
}

// The four mask words of one side, lowest elements first.
void copyMask(const std::bitset<128>& bits, quint32* words)
{
    // Bit e lands in word e / 32 at position e % 32, so bit 37 sets bit 5 of word 1. test() throws
    // past bit 127, so WordsPerSide may not exceed four.
    for (int w = 0; w < flc::ElementMasks::WordsPerSide; ++w) {
        quint32 word = 0;
        for (int b = 0; b < 32; ++b) {
            if (bits.test(std::size_t(w * 32 + b)))
                word |= 1u << unsigned(b);
        }
        words[w] = word;
    }
}

// The wedge's interface centre in world coordinates, through the centre's world companion.
math::Point3d worldCentre(const Wedge* wedge)
{
    // The cast only serves the look-up by name; nothing is written to the wedge.
    Wedge* w = const_cast<Wedge*>(wedge);
    const auto* world = dynamic_cast<param::LeafT<datatype::Point>*>(w->center[QStringLiteral("center_world")]);
    // Raised as a missing child, so convergePitchCatchFoci() treats it like an absent probe and
    // keeps the laws as computed.
    if (!world)
        throw param::ChildNotFoundException(&w->center, QStringLiteral("center_world"));
    const datatype::Point p = world->get();
    return math::Point3d(p.x, p.y, p.z);
}

bool hasWedge(const Probe* probe)
{
    // A probe without a wedge still has a wedge object, of class type 0; wedge() is dereferenced
    // unchecked here.
    return int(probe->wedge()->classType()) != 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// The calculator's input

bool Scan::fillFlcStructs(flc::ScanSetup& setup, flc::ProbeSetup& txSetup, flc::ProbeSetup& rxSetup) const
{
    param::Transaction guard;
    try {
        // Validity is tested before any value is copied. A false from this method becomes
        // InvalidArguments in FocalLawList, while a missing probe or wedge leaves as an exception
        // and becomes NoProbesForScan.
        for (const param::Param* leaf :
             std::initializer_list<const param::Param*>{&type, &velocity, &firstActiveElementTx, &lastActiveElementTx,
                                                        &firstActiveElementRx, &lastActiveElementRx}) {
            if (!leaf->isValid())
                return false;
        }
        setup.kind = qint32(type.get().value());
        setup.probeNameRx = probeNameRx.get();
        setup.probeNameTx = probeNameTx.get();
        setup.velocity = velocity.get().value();
        setup.firstElementTx = firstActiveElementTx.get().value();
        setup.lastElementTx = lastActiveElementTx.get().value();
        setup.firstElementRx = firstActiveElementRx.get().value();
        setup.lastElementRx = lastActiveElementRx.get().value();
        if (!probeNameTx.isValid() || !probeNameRx.isValid())
            return false;
        const Probe* tx = static_cast<const Probe*>(probeNameTx.item());
        const Probe* rx = static_cast<const Probe*>(probeNameRx.item());
        if (!tx->elementActMask->isValid() || !rx->elementActMask->isValid())
            return false;
        // Transmit words come first, receive words start WordsPerSide further on; the two halves
        // share one array.
        copyMask(tx->elementActMask->get(), setup.masks.data());
        copyMask(rx->elementActMask->get(), setup.masks.data() + flc::ElementMasks::WordsPerSide);
        // Each side's probe and wedge fill the same ProbeSetup. The first refusal stops the rest,
        // so the structs may be half filled when this returns false.
        if (!tx->fillFlcProbe(txSetup) || !tx->wedge()->fillFlcWedge(txSetup))
            return false;
        return rx->fillFlcProbe(rxSetup) && rx->wedge()->fillFlcWedge(rxSetup);
    } catch (const param::ChildNotFoundException&) {
        // A missing probe or wedge is the list's own code.
        throw;
    } catch (const Wedge::WedgeNotFoundException&) {
        // Rethrown ahead of the general handler below, so the caller can tell an absent wedge from
        // values that could not be read.
        throw;
    } catch (const zor::Exception& e) {
        HLogger::error(QStringLiteral("Could not fill focalLawList_fillFlcStructs: %1").arg(e.message()));
        return false;
    }
}

bool Scan::fillDelayStructs(flc::DelaySettings& settings) const
{
    param::Transaction guard;
    if (!velocity.isValid())
        return false;
    const Probe* rx = static_cast<const Probe*>(probeNameRx.item());
    const Probe* tx = static_cast<const Probe*>(probeNameTx.item());
    // Without a wedge the flag is false and the velocity is written as 0, and lwVelocity is not
    // read.
    settings.rxHasWedge = hasWedge(rx);
    settings.txHasWedge = hasWedge(tx);
    settings.rxWedgeVelocity = settings.rxHasWedge ? rx->wedge()->lwVelocity.get().value() : 0;
    settings.txWedgeVelocity = settings.txHasWedge ? tx->wedge()->lwVelocity.get().value() : 0;
    settings.partVelocity = velocity.get().value();
    return true;
}

bool Scan::isSameProbeTxRx() const
{
    param::Transaction guard;
    // Compares the selected items themselves, not their names. FocalLawList relies on this to
    // choose between one shared set-up and two placed ones.
    return probeNameTx.item() == probeNameRx.item();
}

void Scan::placeProbes(flc::ProbeSetup& txSetup, flc::ProbeSetup& rxSetup) const
{
    // Writes only orientation and position; the probe and wedge geometry comes from
    // fillFlcStructs(), which runs before.
    param::Transaction guard;
    placeProbe(static_cast<const Probe*>(probeNameTx.item()), txSetup);
    placeProbe(static_cast<const Probe*>(probeNameRx.item()), rxSetup);
}

// ---------------------------------------------------------------------------------------------------------------
// Focal-law list

Scan::FocalLawList::FocalLawList(Scan* scan, const QString& name)
    : Output(scan, name)
    , m_scan(scan)
{
    param::Transaction guard;
    // The scan's own parameters are direct inputs. The leaves of the probes and wedges are reached
    // through the probe selections instead, by the paths of probeItemPaths().
    addInput(&scan->type);
    addInput(&scan->probeNameRx);
    addInput(&scan->probeNameTx);
    addInput(&scan->velocity);
    addInput(&scan->firstActiveElementTx);
    addInput(&scan->lastActiveElementTx);
    addInput(&scan->firstActiveElementRx);
    addInput(&scan->lastActiveElementRx);
    addInput(&Config::configOf(scan)->fullAperturePrAvailable());
    scan->subscribeToProbes(&inputWatcher(), probeItemPaths());
}

Scan::FocalLawList::~FocalLawList()
{
    m_scan->unsubscribeFromProbes(&inputWatcher());
}

const QList<QStringList>& Scan::FocalLawList::probeItemPaths()
{
    // Built on the first call and handed out by reference afterwards. Each path starts at the
    // probe: a single name for its own leaf, "wedge", "#0" and a name for a leaf of its wedge,
    // "wedgePos" and a name for its placement. When the calculator's input starts to read another
    // probe or wedge leaf, its path belongs here, or a change to that leaf alone is not watched.
    static const QList<QStringList> paths = [] {
        QList<QStringList> all;
        for (const char* key : {"elementPitchDim1", "elementPitchDim2", "nbElementsDim1", "nbElementsDim2",
                                "nbElements", "elementOffsetDim1", "elementOffsetDim2", "elementSizeDim1",
                                "elementSizeDim2", "frequency", "elementLayout", "userType", "elementActMask"})
            all.append(QStringList{QString::fromLatin1(key)});
        for (const char* key : {"center", "type", "probeInset", "lwVelocity", "radius", "probeSideDistance",
                                "probeBackDistance", "length", "width", "backHeight", "height", "contactSurface"})
            all.append(QStringList{QStringLiteral("wedge"), QStringLiteral("#0"), QString::fromLatin1(key)});
        // The placement reads the translations too: a probe moved along any axis needs new laws.
        for (const char* key : {"rotationZ", "indexOffset", "translateX", "translateY", "translateZ"})
            all.append(QStringList{QStringLiteral("wedgePos"), QString::fromLatin1(key)});
        return all;
    }();
    return paths;
}

bool Scan::FocalLawList::recalculate() const
{
    // Not emptied: the computation reuses the laws' storage, and every failure below empties them.
    QVector<flc::FocalLawTxRx>& laws = currentValue();
    // Cleared first, so the text of an earlier failure does not outlive a successful computation.
    setFailureText(QString());
    param::Transaction guard;
    try {
        flc::ScanSetup setup;
        flc::ProbeSetup txSetup;
        flc::ProbeSetup rxSetup;
        if (!m_scan->fillFlcStructs(setup, txSetup, rxSetup))
            return failed(flc::Error::InvalidArguments);
        const Config* config = Config::configOf(m_scan);
        Part& part = config->part();
        setup.partRadius = part.radius.get().value();
        setup.partThickness = part.thickness.get().value();
        const bool pipe = m_scan->isOnPipe();
        // The pitch-catch setting is read only for a conventional scan on a pipe; for other kinds
        // it has no effect on the laws.
        const bool crossing =
            setup.kind == flc::ScanSetup::Conventional && pipe && bool(m_scan->pitchCatch.get().value());
        const bool fullAperture = bool(config->fullAperturePrAvailable().get().value());
        if (m_scan->isSameProbeTxRx()) {
            // A single probe is computed in its own frame, at the origin. The transmit set-up is
            // passed for both sides, so the filled rxSetup plays no part.
            txSetup.orientation = math::Point3d::Zero();
            txSetup.position = math::Point3d::Zero();
            m_result = flc::calculateFocalLaws(setup, txSetup, txSetup, laws, fullAperture);
        } else {
            // TOFD on a pipe also leaves both probes at the origin, but keeps two set-ups since
            // the probes differ. Other pairs are placed from their wedge positions.
            if (pipe && setup.kind == flc::ScanSetup::Tofd) {
                for (flc::ProbeSetup* s : {&txSetup, &rxSetup}) {
                    s->orientation = math::Point3d::Zero();
                    s->position = math::Point3d::Zero();
                }
            } else {
                m_scan->placeProbes(txSetup, rxSetup);
            }
            m_result = flc::calculateFocalLaws(setup, txSetup, rxSetup, laws, fullAperture);
        }
        // Runs last because it moves foci the calculator has just written; before the computation
        // there would be nothing to move.
        if (crossing)
            m_scan->convergePitchCatchFoci(laws);
    } catch (const param::ChildNotFoundException&) {
        return failed(flc::Error::NoProbesForScan);
    } catch (const Wedge::WedgeNotFoundException&) {
        return failed(flc::Error::NoProbesForScan);
    } catch (const std::runtime_error&) {
        // The calculation may stop with some laws written; failed() throws them away.
        return failed(flc::Error::NoSolutionFound);
    }
    // Also true when the stored result is a failure: the result tells whether the laws are usable.
    return true;
}

bool Scan::FocalLawList::failed(flc::Error::E code) const
{
    // Laws, result and text change together here, so that validate() and the readers of the laws
    // see the same failure. It returns false so that recalculate() can end on the call.
    currentValue().clear();
    m_result = flc::Result(code);
    setFailureText(focalLawFailure(code));
    return false;
}

int Scan::FocalLawList::validate(QString& reason) const
{
    // A refusal by the base comes first and its reason stands alone; the calculator's result is
    // looked at only for a list the base accepts.
    const int verdict = Output::validate(reason);
    if (verdict == 0)
        return 0;
    // Every kind fills its calculator input, so a failed computation refuses the scan with the calculator's text.
    if (m_result.isOk())
        return verdict;
    // A null string means that the caller wants no explanation, which saves the look-ups of
    // focalLawReason().
    if (!reason.isNull())
        reason += focalLawReason(m_scan, m_result.code);
    return 0;
}

void Scan::FocalLawList::commit()
{
    // m_result is kept outside the value that Output manages, so it needs its own committed copy.
    // Without it, a rollback would bring back the old laws next to the result of the abandoned
    // ones.
    m_committedResult = m_result;
    Output::commit();
}

void Scan::FocalLawList::rollback()
{
    // Asked before Output::rollback(), while the pending change is still there to be seen. A list
    // that the change did not touch already holds the right result.
    if (isAffected())
        m_result = m_committedResult;
    Output::rollback();
}

// Moves the two foci of the first law along their own exit-to-focus lines, for a pitch-catch pair
// on a pipe. The lengths come from the triangle over the chord between the two wedge centres. Exit
// points, angles and any further laws stay as they are, and a set-up without a usable triangle
// changes nothing.
void Scan::convergePitchCatchFoci(QVector<flc::FocalLawTxRx>& laws) const
{
    if (laws.isEmpty())
        return;
    param::Transaction guard;
    try {
        const Wedge* rxWedge = static_cast<const Probe*>(probeNameRx.item())->wedge();
        const Wedge* txWedge = static_cast<const Probe*>(probeNameTx.item())->wedge();
        // The straight distance between the wedges, hence world coordinates: the two centres lie
        // in different wedge frames.
        const double d = (worldCentre(rxWedge) - worldCentre(txWedge)).norm();
        const double r = rxWedge->radius.get().value();
        // Beams that cannot cross keep the laws as computed, never NaN or infinite foci.
        if (!(r > 0) || r < d / 2)
            return;
        // The angle between the chord and the radius at each wedge. With r = 50 and d = 60 the
        // height is the root of 2500 - 900, so 40, and asin(40 / 50) is 53.13 degrees. Taking off
        // a refracted angle of 20 leaves 33.13 between chord and beam.
        const double a = std::asin(std::sqrt(r * r - (d / 2) * (d / 2)) / r) * 180 / focalLawPi;
        const double aRx = a - rxWedge->refractedAngle.get().value();
        const double aTx = a - txWedge->refractedAngle.get().value();
        // The sine of the triangle's third angle: 33.13 degrees on both sides leaves 113.74, with
        // a sine of about 0.915.
        const double s = std::sin(radians(180 - aRx - aTx));
        // Parallel beams close no triangle, and the division below would give an enormous or
        // infinite length.
        if (std::abs(s) < 1e-9)
            return;
        const double length = d / s;
        const double lRx = std::sin(radians(aRx)) * length;
        const double lTx = std::sin(radians(aTx)) * length;
        if (!std::isfinite(lRx) || !std::isfinite(lTx))
            return;
        // In single precision with the axes (x, -z, -y), as the drawing takes them.
        const auto moved = [](const math::Point3d& exit, const math::Point3d& focus, double distance) {
            const Eigen::Vector3f e(float(exit.x()), float(-exit.z()), float(-exit.y()));
            const Eigen::Vector3f f(float(focus.x()), float(-focus.z()), float(-focus.y()));
            const Eigen::Vector3f towards = f - e;
            const float norm = towards.norm();
            // Exit and focus coincide, so there is no direction to move along; the test also
            // catches NaN.
            if (!(norm > 0))
                return focus;
            const Eigen::Vector3f p = e + towards * (float(distance) / norm);
            // The axis change undoes itself: (1, 2, 3) became (1, -3, -2) and the same swap gives
            // (1, 2, 3) again.
            return math::Point3d(double(p.x()), -double(p.z()), -double(p.y()));
        };
        flc::FocalLawTxRx& law = laws[0];
        law.rx.focusPoint = moved(law.rx.exitPoint, law.rx.focusPoint, lRx);
        law.tx.focusPoint = moved(law.tx.exitPoint, law.tx.focusPoint, lTx);
    } catch (const param::ChildNotFoundException&) {
    } catch (const Wedge::WedgeNotFoundException&) {
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Delays

Scan::FocalLawDelaysList::FocalLawDelaysList(Scan* scan, const QString& name)
    : Output(scan, name)
    , m_scan(scan)
{
    param::Transaction guard;
    // The wedge velocities that fillDelayStructs() reads are not inputs here: "lwVelocity" is
    // among the paths that renew the laws, and the laws are an input.
    addInput(&scan->focalLawList);
    addInput(&scan->velocity);
}

Scan::FocalLawDelaysList::~FocalLawDelaysList() = default;

bool Scan::FocalLawDelaysList::recalculate() const
{
    // Not emptied first: the calculator reuses the delays' storage; every failure empties them.
    setFailureText(QString());
    param::Transaction guard;
    try {
        flc::DelaySettings settings;
        if (!m_scan->fillDelayStructs(settings)) {
            currentValue().clear();
            return false;
        }
        const QVector<flc::FocalLawTxRx>& laws = m_scan->focalLawList.get();
        flc::DelayCalculator calculator;
        // The calculator is given addresses, so laws, delays and settings must all stay in place
        // until calculate() has returned. It writes straight into the stored value.
        calculator.init(&laws, &currentValue(), &settings);
        const flc::Result result = calculator.calculate();
        if (result.isOk())
            return true;
        // No half-made delays: the scan is refused with the calculator's text.
        currentValue().clear();
        setFailureText(flc::Error::text(result.code));
        return false;
    } catch (const param::ChildNotFoundException&) {
        currentValue().clear();
        return false;
    } catch (const Wedge::WedgeNotFoundException&) {
        currentValue().clear();
        return false;
    }
}

int Scan::FocalLawDelaysList::validate(QString& reason) const
{
    const int verdict = Output::validate(reason);
    if (verdict == 0)
        return 0;
    param::Transaction guard;
    // Delays are no better than the laws they were made from: refused laws refuse the delays too,
    // with the laws' reason.
    if (!m_scan->focalLawList.isValid(reason))
        return 0;
    // One entry per law is required, so that a law's index also finds its delays; 64 laws with 63
    // entries are refused.
    if (m_scan->focalLawList.get().size() == get().size())
        return verdict;
    if (!reason.isNull())
        reason = QCoreApplication::translate("Parameter::FocalLawDelaysList",
                                             "Number of delays not in sinc with focal law beam geometry");
    return 0;
}

// ---------------------------------------------------------------------------------------------------------------
// Beam boundaries

Scan::InterExitPointList::InterExitPointList(Scan* scan, const QString& name)
    : Output(scan, name)
    , m_scan(scan)
{
    param::Transaction guard;
    // Reserved once, so that recalculations of up to 1024 laws do not allocate.
    currentValue().reserve(1024);
    addInput(&scan->focalLawList);
    addInput(&scan->startPath);
    addInput(&scan->stopPath);
    // These serve the end of the beam, which recalculate() takes from the digitiser's samples when
    // it can.
    for (param::Param* input : std::initializer_list<param::Param*>{&scan->velocity, &scan->acquisitionFreq,
                                                                    &scan->subSampling, &scan->bucketsPerBeam})
        addInput(input);
    EncodersConfig& encoders = Config::configOf(scan)->encoders();
    // The encoder set-up and index step matter only to a scan of a single law, whose width comes
    // from them.
    addInput(&encoders.setup);
    addInput(&encoders.indexAxis.step);
}

Scan::InterExitPointList::~InterExitPointList() = default;

bool Scan::InterExitPointList::recalculate() const
{
    QVector<InterExitPoint>& points = currentValue();
    param::Transaction guard;
    const QVector<flc::FocalLawTxRx>& laws = m_scan->focalLawList.get();
    const int n = laws.size();
    // resize, not a new vector: the reserved capacity stays.
    points.resize(0);
    points.resize(n);
    // The points are already empty here, so nothing of a former set of laws remains.
    if (n == 0)
        return false;
    // The laws lie in the receiving wedge's frame; the views and the cursors work in the scan's, so each exit
    // and direction is converted here, once.
    std::optional<param::FrozenTransformStack> toScan;
    try {
        const Probe* probe = m_scan->probeNameRx.item();
        // When no transform can be had, toScan stays empty and the exits and angles are used in
        // the laws' own frame.
        if (probe && probe->wedge())
            toScan.emplace(probe->wedge()->transform(0));
    } catch (const param::ChildNotFoundException&) {
    } catch (const Wedge::WedgeNotFoundException&) {
    }
    QVector<math::Point3d> exits(n);
    QVector<double> angles(n);
    for (int i = 0; i < n; ++i) {
        const flc::FocalLaw& rx = laws.at(i).rx;
        exits[i] = rx.exitPoint;
        angles[i] = rx.refractedAngle;
        if (!toScan)
            continue;
        // Angles are in radians from the z axis towards x: 0 points along z, a quarter turn along
        // x.
        const math::Point3d direction(std::sin(rx.refractedAngle), 0, std::cos(rx.refractedAngle));
        exits[i] = toScan->map(rx.exitPoint);
        // The difference of two mapped points drops the translation and leaves only the turn. A
        // half turn about z takes an angle of 0.785 to -0.785.
        const math::Point3d d = toScan->map(rx.exitPoint + direction * 100.0) - exits[i];
        // A beam turned out of the x-z plane keeps its own angle there; a translation keeps it exactly.
        const double turned = std::atan2(d.x(), d.z());
        if (std::hypot(d.x(), d.z()) > 1e-6 && std::abs(turned - rx.refractedAngle) > 1e-6)
            angles[i] = turned;
    }
    const auto exit = [&](int i) { return exits.at(i); };
    const auto angle = [&](int i) { return angles.at(i); };
    if (n == 1) {
        const EncodersConfig& encoders = Config::configOf(m_scan)->encoders();
        // A lone beam has no neighbour to share an edge with. With encoder set-up 2 it is as wide
        // as one index step, so a step of 4 puts the edges 2 either side; otherwise it is 1 wide.
        const double v = int(encoders.setup.get().value()) == 2 ? encoders.indexAxis.step.get().value() / 2 : 0.5;
        points[0].leftExit = exit(0) - math::Point3d(v, 0, 0);
        points[0].rightExit = exit(0) + math::Point3d(v, 0, 0);
        points[0].leftAngle = angle(0);
        points[0].rightAngle = angle(0);
    } else {
        // The outer edges are extrapolated by half the spacing to the nearest neighbour: exits at
        // x = 0, 1 and 2 give edges at -0.5, 0.5, 1.5 and 2.5.
        points[0].leftExit = exit(0) - (exit(1) - exit(0)) / 2;
        points[0].leftAngle = angle(0) - (angle(1) - angle(0)) / 2;
        for (int i = 0; i < n - 1; ++i) {
            // Neighbours get the very same edge and angle, so adjoining beams leave no gap and do
            // not overlap at the exits.
            const math::Point3d middle = (exit(i) + exit(i + 1)) / 2;
            const double a = (angle(i) + angle(i + 1)) / 2;
            points[i].rightExit = middle;
            points[i + 1].leftExit = middle;
            points[i].rightAngle = a;
            points[i + 1].leftAngle = a;
        }
        points[n - 1].rightExit = exit(n - 1) + (exit(n - 1) - exit(n - 2)) / 2;
        points[n - 1].rightAngle = angle(n - 1) + (angle(n - 1) - angle(n - 2)) / 2;
    }
    const double start = m_scan->startPath.get().value();
    // The beam ends after its last stored sample, at the digitiser's step: the pictures place a sample where the
    // cursors read its path. Without a usable digitiser the range's end stands in.
    double stop = m_scan->stopPath.get().value();
    const SoundPath soundPath = SoundPath::of(*m_scan);
    const unsigned buckets = unsigned(m_scan->bucketsPerBeam.get().value());
    if (soundPath.isValid() && buckets > 0)
        stop = soundPath.pathOfBucket(double(buckets));
    for (int i = 0; i < n; ++i) {
        InterExitPoint& p = points[i];
        const math::Point3d e = exit(i);
        p.angle = angle(i);
        p.angleCos = std::cos(p.angle);
        p.angleSin = std::sin(p.angle);
        p.leftCos = std::cos(p.leftAngle);
        p.leftSin = std::sin(p.leftAngle);
        p.rightCos = std::cos(p.rightAngle);
        p.rightSin = std::sin(p.rightAngle);
        // Path lengths are laid along the beam in the x-z plane and y stays that of the exit. From
        // an exit at x = 10, z = 0, an angle of 30 degrees and a start of 20 give x = 20, z =
        // 17.32.
        p.startPoint = math::Point3d(e.x() + start * p.angleSin, e.y(), e.z() + start * p.angleCos);
        p.stopPoint = math::Point3d(e.x() + stop * p.angleSin, e.y(), e.z() + stop * p.angleCos);
    }
    return true;
}

// Looks at the first and last beam only, which suffices while the exits run one way along x. Both
// edges of both beams are compared because that way may be either. The list must not be empty.
double Scan::InterExitPointList::minExitX(const QVector<InterExitPoint>& points)
{
    const InterExitPoint& f = points.first();
    const InterExitPoint& l = points.last();
    return std::min({f.leftExit.x(), f.rightExit.x(), l.leftExit.x(), l.rightExit.x()});
}

// The same conditions hold as for minExitX(): exits running one way and at least one point.
double Scan::InterExitPointList::maxExitX(const QVector<InterExitPoint>& points)
{
    const InterExitPoint& f = points.first();
    const InterExitPoint& l = points.last();
    return std::max({f.leftExit.x(), f.rightExit.x(), l.leftExit.x(), l.rightExit.x()});
}

// ---------------------------------------------------------------------------------------------------------------
// Angle look-ups

int Scan::focalLawIndexFromAngle(double angle, int half) const
{
    // Angles are in degrees. With laws at 40, 45 and 50, 47.5 is equally near two of them and
    // gives index 1. An empty list also gives 0, so a caller must check that a law exists before
    // using the index.
    param::Transaction guard;
    const QVector<flc::FocalLawTxRx>& laws = focalLawList.get();
    int best = 0;
    double nearest = std::numeric_limits<double>::max();
    for (int i = 0; i < laws.size(); ++i) {
        const double d = std::abs(laws.at(i).half(half).refractedAngleDeg - angle);
        // Strictly nearer: the first of equally near laws wins.
        if (d < nearest) {
            nearest = d;
            best = i;
        }
    }
    return best;
}

int Scan::focalLawIndexAboveAngle(double angle, int half) const
{
    // Gives the first law strictly above the angle, or the number of laws when there is none. With
    // laws at 40, 45 and 50, 45 gives 2, and 50 gives 3, which is no valid index.
    param::Transaction guard;
    const QVector<flc::FocalLawTxRx>& laws = focalLawList.get();
    const int n = laws.size();
    if (n == 0 || angle < laws.at(0).half(half).refractedAngleDeg)
        return 0;
    int i = 0;
    while (i < n && !(laws.at(i).half(half).refractedAngleDeg > angle))
        ++i;
    return i;
}

int Scan::focalLawIndexBelowAngle(double angle, int half) const
{
    param::Transaction guard;
    const QVector<flc::FocalLawTxRx>& laws = focalLawList.get();
    // Searched from the end for the last law strictly below the angle. With laws at 40, 45 and 50,
    // 45 gives 0, while 40 gives -1 as no law lies below it.
    for (int i = laws.size() - 1; i >= 0; --i) {
        if (laws.at(i).half(half).refractedAngleDeg < angle)
            return i;
    }
    return -1;
}

// ---------------------------------------------------------------------------------------------------------------
// Bounce lists

Scan::BouncePointList::BouncePointList(Scan* scan, const QString& name, int side)
    : Output(scan, name)
    , m_scan(scan)
    , m_side(side)
{
    param::Transaction guard;
    addInput(&scan->focalLawList);
    addInput(&scan->startPath);
    addInput(&scan->stopPath);
    Config* config = Config::configOf(scan);
    addInput(&config->encoders().setup);
    addInput(&config->encoders().indexAxis.step);
    // The rays are cast with the probe placed in the turned encoding area: a turn on a pipe moves the rebounds.
    addInput(&config->encoders().eaTransform);
    addInput(&config->part().trueGeometry);
    addInput(&config->part().nbrSkip);
    // The preferences are looked up once, by name from the root. Without them there is no bounce
    // setting to follow, and recalculate() uses its fixed number of points.
    if (param::Param* root = param::System::instance())
        m_prefs = dynamic_cast<const Prefs*>(root->findChild(QStringLiteral("prefs")));
    if (m_prefs)
        addInput(const_cast<Prefs::BounceNbSkips*>(&m_prefs->nbBounceMax));
}

Scan::BouncePointList::~BouncePointList() = default;

bool Scan::BouncePointList::recalculate() const
{
    QList<i3d::ReboundRay>& rays = currentValue();
    param::Transaction guard;
    try {
        const QVector<flc::FocalLawTxRx>& laws = m_scan->focalLawList.get();
        if (laws.isEmpty()) {
            rays.clear();
            return false;
        }
        // The caster takes at most this many points a ray: the start, the bounces and the end.
        const int maxPoints = m_prefs ? int(m_prefs->nbBounceMax.get().value()) + 1 : 31;
        // Side 0 casts from the transmit probe, any other from the receive probe. The cast gives
        // both branches one common type, as the two selections are different classes.
        const ProbeNameAbstract& selection =
            m_side == 0 ? static_cast<const ProbeNameAbstract&>(m_scan->probeNameTx) : m_scan->probeNameRx;
        // One set of matrices for every point: the chain does not change while the rays are cast.
        const param::FrozenTransformStack t(static_cast<const Probe*>(selection.item())->wedge()->transform(0));
        const bool curved = m_scan->isCurvedPA();
        const double stop = m_scan->stopPath.get().value();
        const Part& part = Config::configOf(m_scan)->part();
        part.nbrSkip.get();
        i3d::H3DRayCaster* caster = part.trueGeometry.get();
        // Without a caster the former rays are dropped, since they belong to a geometry that is
        // gone.
        if (!caster) {
            rays.clear();
            return false;
        }
        // The scene's axes (x, -z, -y), in single precision; the map is its own inverse.
        const auto toScene = [](const math::Point3d& p) {
            return math::Point3f(float(p.x()), float(-p.z()), float(-p.y()));
        };
        const auto fromScene = [](const math::Point3f& p) {
            return math::Point3d(double(p.x()), -double(p.z()), -double(p.y()));
        };
        // The rays of the last cast are refilled: a list of many rays is costly to free and build again.
        while (rays.size() > laws.size())
            rays.removeLast();
        while (rays.size() < laws.size())
            rays.append(i3d::ReboundRay());
        // Taken after the list has its final size, because adding or removing rays would
        // invalidate it. It advances in step with the laws, so ray i belongs to law i.
        QList<i3d::ReboundRay>::iterator ray = rays.begin();
        QVector<i3d::ReboundPoint> points;
        for (const flc::FocalLawTxRx& law : laws) {
            const flc::FocalLaw& half = law.half(m_side);
            const math::Point3f start = toScene(t.map(half.exitPoint));
            // This point only gives the direction; its distance is replaced below. On a curved
            // scan, a beam of the inner-rebound kind is aimed at its rebound point instead of its
            // focus.
            const math::Point3d far =
                curved && law.rx.beamKind == flc::FocalLaw::InnerRebound ? law.rx.reboundPoint : half.focusPoint;
            math::Point3f end = toScene(t.map(far));
            const math::Point3f towards = end - start;
            // Stretched or shortened to the stop path: 40 from start to aim and a stop of 100
            // scale the vector by 2.5. Coinciding points are left alone, as the division would
            // give NaN.
            if (towards.norm() > 0)
                end = start + towards * (float(stop) / towards.norm());
            // A fresh copy for each ray, so whatever the caster does to it does not limit the next
            // one.
            int count = maxPoints;
            caster->setRay(start, end, (end - start).norm());
            caster->cast(count, points);
            ray->points.clear();
            ray->points.reserve(points.size());
            // Copied by value because the position is rewritten while the other fields stay as
            // cast. The point goes back through the wedge's transform, so the stored rays are in
            // the wedge's frame but keep the scene's axes.
            for (i3d::ReboundPoint point : qAsConst(points)) {
                point.point = toScene(t.inverseMap(fromScene(point.point)));
                ray->points.append(point);
            }
            ++ray;
        }
        return true;
    } catch (const param::ChildNotFoundException&) {
        // Rays refilled before the exception would otherwise stand mixed with those of the last
        // cast.
        rays.clear();
        return false;
    } catch (const Wedge::WedgeNotFoundException&) {
        rays.clear();
        return false;
    }
}

} // namespace zor::config
