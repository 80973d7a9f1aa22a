/*
 * Picks the strategy objects of a focal-law computation from plain set-up values. The focaliser
 * follows from the scan kind, the focusing mode and the tandem and curved flags, and the wedge of
 * the second probe entry then settles the choice between paired classes. A combination with no
 * class ends in an exception, whereas an unknown contact surface gives a null pointer that the
 * caller must test. Neither function keeps state, so a successful call hands out a new object.
 */
#include "flc/FocalisatorFactory.h"

#include "flc/CylindricalAxialInterfacePositionCalculator.h"
#include "flc/CylindricalCircumferenceInterfacePositionCalculator.h"
#include "flc/Error.h"
#include "flc/MonoConventionalFocalisator.h"
#include "flc/MonoConventionalWithWedgeFocalisator.h"
#include "flc/MonoTofdFocalisator.h"
#include "flc/PaLinearConstantDepthFocalisator.h"
#include "flc/PaLinearConstantDepthWithWedgeFocalisator.h"
#include "flc/PaLinearConstantOffsetFocalisator.h"
#include "flc/PaLinearConstantOffsetWithWedgeFocalisator.h"
#include "flc/PaLinearConstantPathFocalisator.h"
#include "flc/PaLinearConstantPathWithWedgeFocalisator.h"
#include "flc/PaSectorialConstantDepthCurvedFocalisator.h"
#include "flc/PaSectorialConstantDepthFocalisator.h"
#include "flc/PaSectorialConstantDepthWithWedgeFocalisator.h"
#include "flc/PaSectorialConstantOffsetFocalisator.h"
#include "flc/PaSectorialConstantOffsetWithWedgeFocalisator.h"
#include "flc/PaSectorialConstantPathCurvedFocalisator.h"
#include "flc/PaSectorialConstantPathFocalisator.h"
#include "flc/PaSectorialConstantPathWithWedgeFocalisator.h"
#include "flc/PaSectorialConstantResolutionCurvedFocalisator.h"
#include "flc/PlanarInterfacePositionCalculator.h"
#include "flc/ProbeSetup.h"
#include "flc/ScanSetup.h"
#include "flc/TandemPaLinearConstantDepthFocalisator.h"

namespace zor::flc {

namespace {

// Focalisator stores these raw pointers as they are, so the set-up, the law list and the probe
// list must outlive the focaliser. Keeping the context alive is not enough, since it holds them by
// plain pointer too.
template <typename T>
QSharedPointer<Focalisator> make(const FocalLawsContext& c)
{
    return QSharedPointer<Focalisator>(new T(c.setup, c.laws, c.probes));
}

// Both make calls return the base pointer type, which lets the two unrelated classes share one
// conditional expression.
template <typename WithWedge, typename Without>
QSharedPointer<Focalisator> pick(bool wedge, const FocalLawsContext& c)
{
    return wedge ? make<WithWedge>(c) : make<Without>(c);
}

} // namespace

QSharedPointer<Focalisator> createFocalisator(const QSharedPointer<FocalLawsContext>& context)
{
    const FocalLawsContext& c = *context;
    const ScanSetup& s = *c.setup;
    // Entry 1 decides about the wedge for the whole scan, so the list needs that index; a null
    // set-up there counts as no wedge.
    const ProbeSetup* receive = (*c.probes)[1].setup;
    const bool wedge = receive && receive->wedge.hasWedge;
    const qint32 f = s.focalisation;
    // Tandem is settled before the scan kind is switched on, so a tandem scan never reaches the
    // ordinary linear classes, and the curved flag plays no part in it.
    if (s.tandem) {
        if (s.kind != ScanSetup::Linear)
            throw Error::InvalidScanType;
        // Natural focusing is accepted as constant depth here, just as in the plain linear case
        // below.
        if ((f != ScanSetup::ConstantDepth && f != ScanSetup::Natural) || !wedge)
            throw Error::InvalidFocalisation;
        return make<TandemPaLinearConstantDepthFocalisator>(c);
    }
    switch (s.kind) {
    case ScanSetup::Linear:
        switch (f) {
        case ScanSetup::ConstantPath:
            return pick<PaLinearConstantPathWithWedgeFocalisator, PaLinearConstantPathFocalisator>(wedge, c);
        case ScanSetup::ConstantDepth:
        // Natural has no class of its own: a linear scan treats it as constant depth, a sectorial
        // scan as constant path.
        case ScanSetup::Natural:
            return pick<PaLinearConstantDepthWithWedgeFocalisator, PaLinearConstantDepthFocalisator>(wedge, c);
        case ScanSetup::ConstantOffset:
            return pick<PaLinearConstantOffsetWithWedgeFocalisator, PaLinearConstantOffsetFocalisator>(wedge, c);
        default:
            throw Error::InvalidFocalisation;
        }
    case ScanSetup::Sectorial:
        switch (f) {
        case ScanSetup::ConstantPath:
        case ScanSetup::Natural:
            // The curved flag outranks the wedge: once it is set, the same class is used whether
            // or not the receiver has a wedge.
            if (s.curved)
                return make<PaSectorialConstantPathCurvedFocalisator>(c);
            return pick<PaSectorialConstantPathWithWedgeFocalisator, PaSectorialConstantPathFocalisator>(wedge, c);
        case ScanSetup::ConstantDepth:
            if (s.curved)
                return make<PaSectorialConstantDepthCurvedFocalisator>(c);
            return pick<PaSectorialConstantDepthWithWedgeFocalisator, PaSectorialConstantDepthFocalisator>(wedge, c);
        case ScanSetup::ConstantOffset:
            return pick<PaSectorialConstantOffsetWithWedgeFocalisator, PaSectorialConstantOffsetFocalisator>(wedge, c);
        case ScanSetup::ConstantResolution:
            // Constant resolution exists for curved sectorial scans only; a flat one is refused
            // like an unknown mode.
            if (s.curved)
                return make<PaSectorialConstantResolutionCurvedFocalisator>(c);
            throw Error::InvalidFocalisation;
        default:
            throw Error::InvalidFocalisation;
        }
    case ScanSetup::Conventional:
        // Single-beam kinds take no focusing mode, so anything but None is refused before the
        // wedge is looked at.
        if (f != ScanSetup::None)
            throw Error::InvalidFocalisation;
        return pick<MonoConventionalWithWedgeFocalisator, MonoConventionalFocalisator>(wedge, c);
    case ScanSetup::Tofd:
        if (f != ScanSetup::None)
            throw Error::InvalidFocalisation;
        // A missing wedge has its own error code here, because the focusing mode has already been
        // found valid.
        if (!wedge)
            throw Error::TofdProbesNotOnWedges;
        return make<MonoTofdFocalisator>(c);
    default:
        throw Error::InvalidScanType;
    }
}

QSharedPointer<InterfacePositionCalculator> createInterfacePositionCalculator(qint32 contactSurface)
{
    // The cylindrical search keeps two of the grid's GridSize - 1 intervals per pass, so 5 points
    // halve the step each time. With 3 points the step would never shrink. Tolerance bounds both
    // the axial step, a length, and the polar step in radians.
    constexpr int GridSize = 5;
    constexpr double Tolerance = 0.001;
    if (contactSurface == 0)
        return QSharedPointer<InterfacePositionCalculator>(new PlanarInterfacePositionCalculator(GridSize, Tolerance));
    if (contactSurface == 1 || contactSurface == 3)
        return QSharedPointer<InterfacePositionCalculator>(
            new CylindricalAxialInterfacePositionCalculator(GridSize, Tolerance));
    if (contactSurface == 2 || contactSurface == 4)
        return QSharedPointer<InterfacePositionCalculator>(
            new CylindricalCircumferenceInterfacePositionCalculator(GridSize, Tolerance));
    return {};
}

} // namespace zor::flc
