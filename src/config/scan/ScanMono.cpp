/*
 * Adds the probe and calculator rules of mono-element scans to the general scan. Construction
 * subscribes the scan and its focal laws to probe properties and links its transmit selection with
 * those of its mono-element siblings, because validation compares them. The transmit check settles
 * the channel, and in pitch-catch the receive check derives the matching connector from it.
 * Filling the calculator structures then turns the probes' wedge positions, angles and velocities
 * into focal distances and one beam angle.
 */
#include "config/scan/ScanMono.h"

#include "config/Config.h"
#include "config/wedge/Wedge.h"
#include "flc/ProbeSetup.h"
#include "flc/ScanSetup.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"

#include <QCoreApplication>

#include <cmath>

namespace zor::config {

namespace {

const char* const context = "Parameter::ScanMono";

QString connectorName(int value)
{
    return ProbeConnectorValue(enums::Probe::Connector::E(value)).toString();
}

void setReason(QString& reason, const char* text)
{
    // A null string tells the validators that no explanation is wanted, so it is left null.
    if (!reason.isNull())
        reason = QCoreApplication::translate(context, text);
}

const QList<QStringList>& connectorPaths()
{
    // Built once on the first call and kept for the life of the program, so returning a reference
    // is fine. The two path functions below work the same way.
    static const QList<QStringList> paths{{QStringLiteral("connector")}};
    return paths;
}

const QList<QStringList>& focalLawPaths()
{
    static const QList<QStringList> paths{{QStringLiteral("wedge")},
                                          {QStringLiteral("wedge"), QStringLiteral("#0"), QStringLiteral("center")}};
    return paths;
}

const QList<QStringList>& receiveFocalLawPaths()
{
    static const QList<QStringList> paths{{QStringLiteral("wedge"), QStringLiteral("#0"), QStringLiteral("lwVelocity")},
                                          {QStringLiteral("wedge"), QStringLiteral("#0"), QStringLiteral("cutAngle")}};
    return paths;
}

bool isMonoKind(int kind)
{
    return kind == enums::Scan::Type::CONVENTIONAL || kind == enums::Scan::Type::TOFD;
}

// Whether the selected probe is a mono-element one; no selected probe passes here.
bool checkMonoElementProbe(const Scan::ProbeNameAbstract& selection, QString& reason)
{
    Probe* probe = nullptr;
    try {
        probe = selection.item();
    } catch (const param::ChildNotFoundException&) {
        // An empty selection is not a wrong kind of probe. Callers that need a probe run into the
        // same exception on their own item() call and report it there.
        return true;
    }
    // This exit covers a mono-element probe, which passes, and a refusal without text. What
    // remains is a refusal that needs its message.
    if (probe->isMono() || reason.isNull())
        return probe->isMono();
    reason = QCoreApplication::translate(
                 context, "\"%1\" : Incompatible Probe Selected. Mono-Element scans require mono-element probes.")
                 .arg(probe->uiNameShort());
    return false;
}

} // namespace

ScanMono::ScanMono(param::Param* parent, const QString& name)
    : Scan(parent, name, false)
{
    param::Transaction guard;
    markAffected();
    subscribeToProbes(this, connectorPaths());
    subscribeToProbes(&focalLawList, focalLawPaths());
    probeNameRx.subscribe(&focalLawList, receiveFocalLawPaths());
    // Every mono-element scan of the list re-validates when another one changes its transmit probe.
    for (param::Param* other : Param::parent<param::Param>()->children()) {
        auto* scan = dynamic_cast<Scan*>(other);
        if (!scan || scan == this || !isMonoKind(scan->classType()))
            continue;
        // The link is made in both directions because either scan's choice can create or remove a
        // channel conflict with the other. Adding a third scan links it to both existing ones, so
        // all pairs end up connected.
        scan->probeNameTx.addDependency(&probeNameTx);
        probeNameTx.addDependency(&scan->probeNameTx);
    }
    watchWedgeCalibrationItems();
}

ScanMono::~ScanMono()
{
    param::Transaction guard;
    // The scan was registered as a listener on its probe selections, so it is withdrawn before its
    // members are destroyed.
    probeNameRx.unsubscribe(this);
    probeNameTx.unsubscribe(this);
}

bool ScanMono::isEnabled(const Param* child) const
{
    // Compares addresses, so it matches exactly these members of this scan. A null child, asking
    // about the scan itself, goes to the base class.
    if (child && (child == &firstActiveElementTx || child == &lastActiveElementTx || child == &firstActiveElementRx ||
                  child == &lastActiveElementRx || child == &beamQty))
        return false;
    return Scan::isEnabled(child);
}

bool ScanMono::validateProbeTx(QString& reason) const
{
    param::Transaction guard;
    if (!checkMonoElementProbe(probeNameTx, reason))
        return false;
    try {
        const int connector = int(probeNameTx.item()->connector.get().value());
        // Only the two combined transmit-receive connectors can drive a mono-element scan. The
        // rule applies whether or not pitch-catch is on.
        if (connector != enums::Probe::Connector::CH_A_TX_RX && connector != enums::Probe::Connector::CH_B_TX_RX) {
            if (!reason.isNull())
                reason = QCoreApplication::translate(context, "TX probe must either be connected to \"%1\" or \"%2\".")
                             .arg(connectorName(enums::Probe::Connector::CH_A_TX_RX),
                                  connectorName(enums::Probe::Connector::CH_B_TX_RX));
            return false;
        }
        // Conflicts are found by comparing the selected probe names: two scans naming the same
        // transmit probe would share one channel. The const_cast is needed because parent() is
        // called here on a non-const object.
        const QString mine = probeNameTx.get().value();
        for (const param::Param* other : const_cast<ScanMono*>(this)->parent<param::Param>()->children()) {
            const auto* scan = dynamic_cast<const Scan*>(other);
            if (scan && scan != this && scan->probeNameTx.get().value() == mine) {
                setReason(reason, "Cannot perform 2 mono-element scan on the same mono-channel");
                return false;
            }
        }
        // Reached only with a probe selected, since item() above throws otherwise and the handler
        // turns that into a refusal.
        return true;
    } catch (const param::ChildNotFoundException&) {
        setReason(reason, "No probe selected or no appropriate probe available.");
        return false;
    }
}

bool ScanMono::validateProbeRx(QString& reason) const
{
    param::Transaction guard;
    if (!checkMonoElementProbe(probeNameRx, reason))
        return false;
    // Without pitch-catch the receive probe has no connector rule, and having none selected is
    // accepted too.
    if (!bool(pitchCatch.get()))
        return true;
    try {
        const int tx = int(probeNameTx.item()->connector.get().value());
        // The receiver must sit on the same channel as the transmitter: CH_A_TX_RX calls for
        // CH_A_RX, and any other transmit connector for CH_B_RX.
        const int required = tx == enums::Probe::Connector::CH_A_TX_RX ? enums::Probe::Connector::CH_A_RX
                                                                       : enums::Probe::Connector::CH_B_RX;
        if (int(probeNameRx.item()->connector.get().value()) == required)
            return true;
        if (!reason.isNull())
            reason = QCoreApplication::translate(
                         context, "TX probe is connected to \"%1\", RX probe must be connected to \"%2\".")
                         .arg(connectorName(tx), connectorName(required));
        return false;
    } catch (const param::ChildNotFoundException&) {
        setReason(reason, "No probe selected or no appropriate probe available.");
        return false;
    }
}

namespace {

// The wedge's interface centre in world coordinates, as its display companion shows it.
datatype::Point worldCentre(Wedge* wedge)
{
    auto* world = dynamic_cast<param::LeafT<datatype::Point>*>(wedge->center[QStringLiteral("center_world")]);
    // A companion that is absent or of another type is reported as a missing child, so
    // fillFlcStructs() handles it like a missing probe and returns false.
    if (!world)
        throw param::ChildNotFoundException(&wedge->center, QStringLiteral("center_world"));
    return world->get();
}

} // namespace

// Relies on the base class to fill the setups first, since the receive wedge data is read back
// from rxSetup. Fields may already have been written when this returns false, so callers must go
// by the result.
bool ScanMono::fillFlcStructs(flc::ScanSetup& setup, flc::ProbeSetup& txSetup, flc::ProbeSetup& rxSetup) const
{
    if (!Scan::fillFlcStructs(setup, txSetup, rxSetup))
        return false;
    param::Transaction guard;
    try {
        setup.focalisation = 0;
        if (bool(pitchCatch.get())) {
            const datatype::Point r = worldCentre(probeNameRx.item()->wedge());
            const datatype::Point t = worldCentre(probeNameTx.item()->wedge());
            // Half the straight line between the two wedge centres: centres 60 apart give 30.
            double distance =
                std::sqrt((r.x - t.x) * (r.x - t.x) + (r.y - t.y) * (r.y - t.y) + (r.z - t.z) * (r.z - t.z)) / 2;
            if (velocity.isValid()) {
                const double v = velocity.get().value();
                // Snell's law gives the refracted angle in the part. With sin(cutAngle) = 0.5 and
                // a velocity ratio of 1.2, sin(beta) is 0.6 and a half distance of 30 becomes a
                // path of 50. The check for zero below avoids dividing by sin(0) when the beam
                // goes straight down.
                const double beta = std::asin(std::sin(rxSetup.wedge.cutAngle) * v / rxSetup.wedge.wedgeVelocity);
                // Beyond the critical angle there is no refracted beam: the foci stay at the half distance rather
                // than becoming NaN.
                if (beta != 0 && std::isfinite(beta))
                    distance /= std::sin(beta);
            }
            setup.focalDistance = distance;
            setup.focalDistanceTx = distance;
        } else {
            // With a single probe there is no spacing to derive a focus from, so a constant is
            // used for both directions.
            setup.focalDistance = 100;
            setup.focalDistanceTx = 100;
        }
        Wedge* wedge = probeNameRx.item()->wedge();
        if (!wedge->cutAngle.isValid() || !velocity.isValid() || !wedge->lwVelocity.isValid())
            return false;
        const double v = velocity.get().value();
        const double cut = wedge->cutAngle.get().value();
        const double vw = wedge->lwVelocity.get().value();
        // The wedge stores its cut angle in degrees, while the setup receives radians. A cut of 30
        // degrees with velocities of 3000 in the part and 2000 in the wedge gives asin(0.75),
        // about 0.848. Start and stop are equal because there is one beam.
        const double theta = std::asin(v * std::sin(cut * 3.141592653589793 / 180) / vw);
        setup.startAngle = theta;
        setup.stopAngle = theta;
        return true;
    } catch (const param::ChildNotFoundException&) {
        return false;
    } catch (const Wedge::WedgeNotFoundException&) {
        return false;
    }
}

} // namespace zor::config
