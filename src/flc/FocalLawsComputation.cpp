/*
 * Turns a scan set-up and one or two probes into complete focal laws. calculateFocalLaws places
 * the probes, builds a FocalLawsComputation and runs it. The constructor checks the set-up and
 * sizes the law list; run then marks active elements, derives aperture centres, has the focus
 * points calculated and finally traces the paths. Each step reads what the one before left in the
 * shared law list, so their order is fixed. Refusals in the constructor are thrown as Result, and
 * calculateFocalLaws turns them into return values.
 */
#include "flc/FocalLawsComputation.h"

#include "flc/FocalLawsCalculator.h"
#include "flc/FocalLawsContext.h"
#include "flc/FocusPointCalculator.h"
#include "flc/ProbePlacement.h"
#include "flc/ProbeSetup.h"
#include "flc/ProbeWedge3D.h"
#include "flc/ScanSetup.h"
#include "math/GeometryUtilities.h"

#include <QSharedPointer>

#include <algorithm>
#include <cmath>

namespace zor::flc {

using math::Point3d;

namespace {
// Limits the element range of a linear scan, while MaxElements limits the range of the other scan
// kinds, where the whole range fires at once.
constexpr quint32 MaxLinearElements = 128;
constexpr quint32 MaxElements = 32;
// Counted over all laws and both halves: 1000 laws with 64 elements per half need 128000 records.
constexpr quint64 MaxElementRecords = quint64(1) << 24;

// Both ends are included, so 3 to 10 gives 8. A reversed range gives 0 instead of wrapping round.
quint32 elementCount(quint32 first, quint32 last)
{
    return last >= first ? last - first + 1 : 0;
}

// A half as new, with its element records' storage kept.
void resetHalf(FocalLaw& half, int elements, bool natural)
{
    QVector<ElementLaw> records = std::move(half.elements);
    half = FocalLaw();
    records.fill(ElementLaw(), elements);
    half.elements = std::move(records);
    half.natural = natural;
}
} // namespace

// The same placement passed twice means one probe for both directions. m_probes still gets two
// entries, so side 0 and side 1 can be looked up in either case.
FocalLawsComputation::FocalLawsComputation(const ScanSetup* setup, ProbePlacement* tx, ProbePlacement* rx,
                                           QVector<FocalLawTxRx>* laws, bool fullAperturePr)
    : m_setup(setup)
    , m_txElementCount(tx->setup->nbElements)
    , m_rxElementCount(rx->setup->nbElements)
    , m_probeCount(tx == rx ? 1 : 2)
    , m_placements{tx, rx}
    , m_probes{ProbeEntry{tx->setup, tx->geometry}, ProbeEntry{rx->setup, rx->geometry}}
    , m_laws(laws)
{
    auto context = QSharedPointer<FocalLawsContext>::create();
    context->setup = m_setup;
    context->laws = m_laws;
    // The context points into this object, so the computation must not be moved once built.
    context->probes = &m_probes;
    m_focusPointCalculator = std::make_unique<FocusPointCalculator>(context, m_laws);
    m_focalLawsCalculator = std::make_unique<FocalLawsCalculator>(m_laws, &m_probes, m_setup);

    const int n = lawCount(*m_setup);
    // Checked before the list is touched, so a refusal here costs no allocation.
    const Result check = validate(fullAperturePr);
    if (!check.isOk())
        throw check;
    // A law count or element count no instrument has would only exhaust the memory.
    if (n < 0 || quint64(n) * (quint64(m_txElementCount) + m_rxElementCount) > MaxElementRecords)
        throw Result(Error::InvalidArguments);

    // The laws of an earlier computation are reset in place: a recomputation allocates no element records. A list
    // a reader still shares is not written through.
    if (!m_laws->isDetached())
        m_laws->clear();
    m_laws->resize(n);
    for (FocalLawTxRx& law : *m_laws) {
        resetHalf(law.tx, int(m_txElementCount), m_setup->natural);
        resetHalf(law.rx, int(m_rxElementCount), m_setup->natural);
    }
    m_velocities = {tx->setup->wedge.wedgeVelocity, rx->setup->wedge.wedgeVelocity, m_setup->velocity};
}

FocalLawsComputation::~FocalLawsComputation() = default;

int FocalLawsComputation::lawCount(const ScanSetup& s)
{
    switch (s.kind) {
    case ScanSetup::Sectorial: {
        if (s.focalisation == ScanSetup::ConstantResolution)
            return (s.resolutionDepthCount + s.resolutionArcCount) * 2;
        // A zero step makes this infinite or not a number. Such counts, and those above a million,
        // become -1, which the constructor refuses.
        const double x = std::abs((s.stopAngle - s.startAngle) / s.angleStep) + 1.0;
        if (!std::isfinite(x) || x > 1e6)
            return -1;
        // Rounding absorbs floating-point error: 30 to 60 degrees by 1 gives 31 laws even if x
        // comes out as 30.9999999.
        return int(std::floor(x + 0.5));
    }
    case ScanSetup::Linear: {
        // The number of positions an aperture can take: elements 0 to 63 with an aperture of 16
        // give 63 - 0 - 16 + 2 = 49, or 98 laws with double resolution. Signed 64-bit values let
        // the result go negative without wrapping.
        const qint64 b = qint64(s.lastElementTx) - qint64(s.firstElementTx) - qint64(s.apertureSize) + 2;
        if (b < 0)
            return 0;
        return int(s.doubleResolution ? 2 * b : b);
    }
    default:
        return 1;
    }
}

// The first failing check decides the reported error, so the order of the checks matters to the
// caller.
Result FocalLawsComputation::validate(bool fullAperturePr) const
{
    const ScanSetup& s = *m_setup;
    const bool linear = s.kind == ScanSetup::Linear;
    const bool sectorial = s.kind == ScanSetup::Sectorial;
    const quint32 v = elementCount(s.firstElementTx, s.lastElementTx);
    const quint32 w = elementCount(s.firstElementRx, s.lastElementRx);

    if (s.focalisation == ScanSetup::ConstantOffset && (sectorial || linear)) {
        // A vertical beam never reaches a sideways offset. Zero therefore belongs to neither
        // quadrant, and a range that touches or crosses it is refused.
        if ((s.startAngle >= 0 && s.stopAngle <= 0) || (s.startAngle <= 0 && s.stopAngle >= 0))
            return Result(Error::AnglesNotInSameQuadrant);
        if (s.startAngle < 0 && m_placements[1]->flag)
            return Result(Error::FocusBehindWedgeOffset);
    }
    if (linear) {
        if (v == 0 || w == 0 || s.apertureSize == 0)
            return Result(Error::TooFewActivatedElements);
        if (v != w)
            return Result(Error::LinearElementMismatch);
        if (v < s.apertureSize)
            return Result(Error::TooManyActivatedElements);
    }
    const ProbeSetup& tx = *m_probes[0].setup;
    const ProbeSetup& rx = *m_probes[1].setup;
    if (m_probeCount == 2) {
        // The two probes share one surface, so their contact types must agree, and for a curved
        // type their radii too.
        const qint32 contact = tx.wedge.contactSurface;
        if (contact != rx.wedge.contactSurface || (contact != 0 && tx.wedge.radius != rx.wedge.radius))
            return Result(Error::IncompatibleWedges);
        const double spacing = tx.wedge.sideSpacing + rx.wedge.sideSpacing;
        // Side by side across the curve, the pair may not be wider than the diameter: widths of 20
        // and 20 with a spacing of 10 give 25, too much for a radius of 20.
        if ((contact == 1 || contact == 3) && tx.pairingAxis == 0 &&
            (tx.wedge.width + rx.wedge.width + spacing) / 2 > tx.wedge.radius)
            return Result(Error::ProbeSpacingExceedsDiameter);
        if ((contact == 2 || contact == 4) && tx.pairingAxis == 1 &&
            (tx.wedge.length + rx.wedge.length + spacing) / 2 > tx.wedge.radius)
            return Result(Error::ProbeSpacingExceedsDiameter);
    }
    if (linear) {
        if (v > MaxLinearElements)
            return Result(Error::TooManyElements, 0);
        if (m_probeCount == 2 && w > MaxLinearElements)
            return Result(Error::TooManyElements, 1);
    } else {
        if (v > MaxElements)
            return Result(Error::TooManyElements, 0);
        if (w > MaxElements)
            return Result(Error::TooManyElements, 1);
    }
    for (quint32 i = 0; i < m_probeCount; ++i) {
        // A single probe is read through side 1 but reported as index 0.
        const int side = m_probeCount == 1 ? 1 : int(i);
        const ProbeSetup& p = *m_probes[side].setup;
        const ProbePlacement& placement = *m_placements[side];
        const qint32 index = qint32(i);
        if (p.userType == ProbeSetup::PhasedArray2D && !fullAperturePr && linear)
            return Result(Error::TwoDLinearScanNotSupported, index);
        if (p.userType == ProbeSetup::PhasedArray1D && p.nbElementsDim2 > 1)
            return Result(Error::OneDProbeWithTwoDElement, index);
        if (!p.wedge.hasWedge)
            continue;
        const WedgeSetup& wg = p.wedge;
        const qint32 contact = wg.contactSurface;
        if ((contact == 1 || contact == 3) && wg.radius < wg.width / 2)
            return Result(Error::WedgeWidthExceedsDiameter, index);
        if ((contact == 2 || contact == 4) && wg.length / 2 > wg.radius)
            return Result(Error::WedgeLengthExceedsDiameter, index);
        if (contact == 4) {
            // This check also writes: it numbers the elements and sets the geometry's centre to
            // their mean, which the limit below needs.
            ProbeWedge3D& g = *placement.geometry;
            Point3d sum = Point3d::Zero();
            for (int k = 0; k < g.elements.size(); ++k) {
                g.elements[k].index = k;
                sum += g.elements[k].centre;
            }
            if (!g.elements.isEmpty())
                g.centre = sum / g.elements.size();
            const ProbeSetup* otherSetup = m_probeCount == 2 ? m_probes[1 - side].setup : nullptr;
            const Point3d ref = curvatureReference(p, otherSetup);
            const double x = std::hypot(ref.x() - g.centre.x(), ref.z() - g.centre.z());
            // Snell's law at the curved surface. With a part velocity twice the wedge velocity, x
            // = 10 and a radius of 40, the sine is 2 * 10 / 40 = 0.5 and phi is 30 degrees. A sine
            // above 1 sets no limit.
            const double sinLimit = (s.velocity / wg.wedgeVelocity) * x / wg.radius;
            if (sinLimit <= 1) {
                const double phi = std::abs(std::asin(sinLimit));
                // Written as a negated range test so that an angle that is not a number is refused
                // too.
                if (!(-phi <= s.startAngle && s.startAngle <= phi && -phi <= s.stopAngle && s.stopAngle <= phi))
                    return Result(Error::ConvexLimitsReached, index, qint32(phi));
            }
        }
        // Heights less than 0.5 apart count as equal, and a wedge with equal heights may not have
        // a cut angle.
        if (std::abs(wg.height - wg.backHeight) < 0.5 && wg.cutAngle > 1e-8)
            return Result(Error::CutAngleSidesEqual, index);
        if (placement.elementsOutsideWedge())
            return Result(Error::ElementOutsideWedge, index);
    }
    return Result(Error::OK);
}

void FocalLawsComputation::markActiveElements(int k, bool useMasks)
{
    const ScanSetup& s = *m_setup;
    FocalLawTxRx& law = (*m_laws)[k];
    auto activate = [&](FocalLaw& half, int side, quint32 first, quint32 count) {
        // The sum is formed in 64 bits so that it cannot wrap, then cut to the elements the half
        // has.
        const quint32 end = std::min<quint64>(quint64(first) + count, quint64(half.elements.size()));
        for (quint32 e = first; e < end; ++e)
            half.elements[int(e)].active = !useMasks || s.masks.allows(side, e);
    };
    if (s.kind == ScanSetup::Linear) {
        // Every law moves one element on; with double resolution the odd laws drop the aperture's
        // last element instead, so that the centre moves by half an element.
        const bool shortLaw = s.doubleResolution && (k % 2 == 1);
        const quint32 aperture = shortLaw ? s.apertureSize - 1 : s.apertureSize;
        // With an aperture of 16 from element 0, law 0 uses 0 to 15, law 1 uses 1 to 15 and law 2
        // uses 1 to 16. Their centres lie at 7.5, 8 and 8.5.
        const quint32 shift = s.doubleResolution ? quint32((k + 1) / 2) : quint32(k);
        activate(law.tx, 0, s.firstElementTx + shift, aperture);
        activate(law.rx, 1, s.firstElementRx + shift, aperture);
        return;
    }
    activate(law.tx, 0, s.firstElementTx, elementCount(s.firstElementTx, s.lastElementTx));
    activate(law.rx, 1, s.firstElementRx, elementCount(s.firstElementRx, s.lastElementRx));
}

void FocalLawsComputation::updateApertureCentres(int k)
{
    FocalLawTxRx& law = (*m_laws)[k];
    for (int side = 0; side < 2; ++side) {
        FocalLaw& half = law.half(side);
        // When no centre is returned, the one from the earlier pass stays.
        if (const std::optional<Point3d> centre = activeApertureCentre(*m_placements[side], half))
            half.apertureCentre = *centre;
    }
}

Result FocalLawsComputation::run()
{
    // All elements of the range first, then the masked ones: a law whose mask leaves nothing active
    // keeps the centre of its whole range. Law by law, so each law's elements are read while cached.
    for (int k = 0; k < m_laws->size(); ++k) {
        markActiveElements(k, false);
        updateApertureCentres(k);
        markActiveElements(k, true);
        updateApertureCentres(k);
    }

    // Needs the aperture centres from the loop above and supplies the focus and exit points that
    // the tracing below starts from.
    const Result focus = m_focusPointCalculator->calculate();
    if (!focus.isOk())
        return focus;

    if (m_probeCount == 2)
        return m_focalLawsCalculator->computeAllMixed();
    if (!m_probes[1].setup->wedge.hasWedge) {
        m_focalLawsCalculator->computeAllWithoutWedge();
        return Result(Error::OK);
    }
    // A curved set-up is not traced again here: the near field is derived from the angles and exit
    // points the laws already hold.
    if (m_setup->curved) {
        for (FocalLawTxRx& law : *m_laws) {
            law.tx.nearField = m_focalLawsCalculator->nearField(law.tx, 0);
            law.rx.nearField = m_focalLawsCalculator->nearField(law.rx, 1);
        }
        return Result(Error::OK);
    }
    return m_focalLawsCalculator->computeAllWithWedge();
}

// Only thrown refusals clear the laws. A failure returned by run can leave them partly filled, so
// callers must look at the result before using them.
Result calculateFocalLaws(const ScanSetup& setup, const ProbeSetup& txSetup, const ProbeSetup& rxSetup,
                          QVector<FocalLawTxRx>& laws, bool fullAperturePr)
{
    try {
        ProbeWedge3D rxGeometry;
        ProbeWedge3D txGeometry;
        ProbePlacement rxPlacement;
        rxPlacement.place(&rxSetup, nullptr, true, &rxGeometry);
        // Identity decides, not equality: two separate set-ups with the same values count as two
        // probes.
        if (&txSetup == &rxSetup) {
            FocalLawsComputation computation(&setup, &rxPlacement, &rxPlacement, &laws, fullAperturePr);
            return computation.run();
        }
        ProbePlacement txPlacement;
        // The receive probe is placed first because the transmit placement takes it as its
        // partner.
        txPlacement.place(&txSetup, &rxPlacement, true, &txGeometry);
        FocalLawsComputation computation(&setup, &txPlacement, &rxPlacement, &laws, fullAperturePr);
        return computation.run();
    } catch (const Result& result) {
        // A refused set-up leaves no laws, neither its own nor an earlier computation's.
        laws.clear();
        return result;
    } catch (Error::E code) {
        // Focalisators throw bare codes such as FocusExitPointMismatch; one that gets this far is
        // wrapped in a Result.
        laws.clear();
        return Result(code);
    }
}

} // namespace zor::flc
