#include "config/Config.h"
#include "config/inspection/FullAperturePrAvailable.h"
#include "config/inspection/Inspection.h"
#include "config/part/Part.h"
#include "config/probe/Probe.h"
#include "config/probe/ProbeList.h"
#include "config/scan/SScan.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanPA.h"
#include "config/wedge/Wedge.h"
#include "config/wedge/WedgeSurfacePaths.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"

#include <QCoreApplication>

#include <algorithm>
#include <exception>
#include <vector>

namespace zor::config {

namespace {

// The channel count taken when the inspection's cannot be read, and in place of a profile's 0.
constexpr unsigned defaultChannels = 16;

void appendReason(QString& reason, const QString& text)
{
    if (!reason.isNull())
        reason += text;
}

// The channels and banks of one half's active elements; false when a channel is driven from two banks. The stamp
// marks the entries this law wrote, so the tables need no clearing between laws.
bool placeHalf(const flc::FocalLaw& half, unsigned first, unsigned count, unsigned channels, unsigned stamp,
               std::vector<unsigned>& written, std::vector<unsigned>& banks, const std::vector<unsigned>* otherWritten,
               const std::vector<unsigned>* otherBanks)
{
    const unsigned elements = std::min(count, unsigned(half.elements.size()));
    const flc::ElementLaw* element = half.elements.constData();
    unsigned channel = first % channels;
    unsigned bank = first / channels;
    for (unsigned e = 0; e < elements; ++e) {
        if (element[e].active) {
            if (written[channel] == stamp)
                return false;
            written[channel] = stamp;
            banks[channel] = bank;
            if (otherWritten && (*otherWritten)[channel] == stamp && (*otherBanks)[channel] != bank)
                return false;
        }
        if (++channel == channels) {
            channel = 0;
            ++bank;
        }
    }
    return true;
}

} // namespace

int Scan::validate(QString& reason) const
{
    param::Transaction guard;
    Config* config = Config::configOf(const_cast<Scan*>(this));
    if (config->probes().children().isEmpty()) {
        appendReason(reason, path() + QStringLiteral("\nRequires at least 1 probe"));
        return 0;
    }
    if (!bool(config->fullAperturePrAvailable().get()) && focalLawList.isValid() && hasMuxConflict()) {
        appendReason(reason,
                     QCoreApplication::translate("Parameter::NbElementsUsed",
                                                 "Same channel is used as TX and RX but with two different muxes."));
        return 0;
    }
    const int paLimit = productLimit(this, QStringLiteral("limitsPA/scanQtyMax"), 4);
    const int utLimit = productLimit(this, QStringLiteral("limitsUT/scanQtyMax"), 2);
    if (paLimit == 0 && isPA()) {
        appendReason(reason,
                     QCoreApplication::translate("Product", "This product does not support Phased Array setups."));
        return 0;
    }
    if (utLimit == 0 && isUT()) {
        appendReason(reason,
                     QCoreApplication::translate("Product", "This product does not support Mono Element setups."));
        return 0;
    }
    return PolymorphicParamGroup::validate(reason);
}

bool Scan::areChildrenValid(QString& reason) const
{
    param::Transaction guard;
    for (const param::Param* child : children()) {
        if (child != &focalLawList && !child->isValid(reason))
            return false;
    }
    // Asked last: its validity computes the beams.
    return focalLawList.isValid(reason);
}

bool Scan::hasMuxConflict() const
{
    param::Transaction guard;
    const QVector<flc::FocalLawTxRx>& laws = focalLawList.get();
    unsigned txFirst = 0;
    unsigned txCount = 0;
    unsigned rxFirst = 0;
    unsigned rxCount = 0;
    try {
        const Probe* tx = probeNameTx.item();
        const Probe* rx = probeNameRx.item();
        txCount = tx->nbElements->get().value();
        txFirst = tx->firstElement->get().value();
        rxCount = rx->nbElements->get().value();
        rxFirst = rx->firstElement->get().value();
    } catch (const param::ChildNotFoundException&) {
        return false;
    }
    unsigned channels = defaultChannels;
    try {
        const auto* quantity = Config::configOf(const_cast<Scan*>(this))->inspection().paAllowedActiveChannelQty;
        if (quantity && quantity->isValid())
            channels = quantity->get().value();
    } catch (const std::exception&) {
    }
    return hasMuxConflict(laws, txFirst, txCount, rxFirst, rxCount, channels);
}

bool Scan::hasMuxConflict(const QVector<flc::FocalLawTxRx>& laws, unsigned txFirst, unsigned txCount, unsigned rxFirst,
                          unsigned rxCount, unsigned channels)
{
    // A hardware profile may give 0 channels: the count used when it cannot be read, never a division by 0.
    if (channels == 0)
        channels = defaultChannels;
    std::vector<unsigned> txWritten(channels, 0);
    std::vector<unsigned> rxWritten(channels, 0);
    std::vector<unsigned> txBanks(channels);
    std::vector<unsigned> rxBanks(channels);
    unsigned stamp = 0;
    for (const flc::FocalLawTxRx& law : laws) {
        ++stamp;
        if (!placeHalf(law.tx, txFirst, txCount, channels, stamp, txWritten, txBanks, nullptr, nullptr) ||
            !placeHalf(law.rx, rxFirst, rxCount, channels, stamp, rxWritten, rxBanks, &txWritten, &txBanks))
            return true;
    }
    return false;
}

int ScanPA::validate(QString& reason) const
{
    param::Transaction guard;
    try {
        if (probeNameTx.item()->isMono() || probeNameRx.item()->isMono()) {
            if (!reason.isNull())
                reason = QCoreApplication::translate(
                    "Parameter::ScanPA",
                    "Incompatible Probe Selected. Phased-array scans require phased-array probes.");
            return 0;
        }
    } catch (const param::ChildNotFoundException&) {
        if (!reason.isNull())
            reason =
                QCoreApplication::translate("Parameter::Scan", "No probe selected or no appropriate probe available.");
        return 0;
    }
    return Scan::validate(reason);
}

int SScan::validate(QString& reason) const
{
    param::Transaction guard;
    using Surface = enums::Wedge::ContactSurface;
    try {
        const Wedge* wedge = probeNameTx.item()->wedge();
        const int surface = int(wedge->contactSurface.get().value());
        if (isCurvedPA()) {
            if (surface != Surface::CIRCUMFERENCE_CONCAVE) {
                appendReason(reason, QCoreApplication::translate("Parameter::ScanPA",
                                                                 "Phased Array is not supported with outside pipe "
                                                                 "surfaces and wedge not circumferential concave"));
                return 0;
            }
        } else {
            const int geometry = int(Config::configOf(const_cast<SScan*>(this))->part().partGeometry.get().value());
            if (geometry != enums::Part::Geometry::PLATE || surface != Surface::PLANAR) {
                appendReason(reason,
                             QCoreApplication::translate("Parameter::ScanPA",
                                                         "Phased Array is not supported with these surface and wedge "
                                                         "shapes"));
                return 0;
            }
        }
    } catch (const std::exception&) {
        // No probe, no wedge or no configuration: the phased-array check says what is missing.
        return ScanPA::validate(reason);
    }
    // The surfaces suit the fan; the probe, channel and product checks every scan answers still apply.
    return ScanPA::validate(reason);
}

void SScan::watchSurfaces()
{
    param::Transaction guard;
    addDependency(&Config::configOf(this)->part().partGeometry);
    probeNameTx.subscribe(this, wedgeSurfacePaths());
    probeNameRx.subscribe(this, placedWedgeSurfacePaths());
}

} // namespace zor::config
