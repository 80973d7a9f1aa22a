#pragma once

#include "config/Config.h"
#include "config/ConfigTestKit.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "config/wedge/Wedge.h"
#include "param/leaf/Leaf.h"
#include "param/OutputBase.h"
#include "param/Transaction.h"

#include <QString>

namespace zor::config::test {

inline Scan* scanAt(Config& config, unsigned index)
{
    param::Transaction guard;
    return config.scans()[index];
}

// What a TOFD scan needs to be valid: the transmitting probe on a transmitting connector (channel A unless it is
// on B), the receiving probe on that channel's receive connector, both on angular wedges of one refracted angle
// (a small default, whose beam refracts whatever the part's velocities).
inline void pairForTofd(Scan* scan, Probe* tx, Probe* rx, double refractedAngle = 30)
{
    using Connector = enums::Probe::Connector;
    param::Transaction guard;
    const bool channelB = int(tx->connector.get().value()) == Connector::CH_B_TX_RX;
    if (!channelB)
        tx->connector.setValue(ProbeConnectorValue(Connector::CH_A_TX_RX));
    rx->connector.setValue(ProbeConnectorValue(channelB ? Connector::CH_B_RX : Connector::CH_A_RX));
    scan->probeNameTx.setValue(tx->objectName());
    scan->probeNameRx.setValue(rx->objectName());
    for (Probe* probe : {tx, rx})
        probe->wedge()->type.setValue(WedgeTypeValue(enums::Wedge::Type::ANGULAR));
    // A new type replaces the wedge: each is read again.
    for (Probe* probe : {tx, rx})
        probe->wedge()->refractedAngle.setValue(datatype::Angle(refractedAngle));
}

// The role of a child as the scan's children table names it.
inline QString roleOf(const param::Param* child)
{
    if (const auto* leaf = dynamic_cast<const param::Leaf*>(child)) {
        switch (leaf->leafType()) {
        case param::Leaf::Input:
            return QStringLiteral("LeafInput");
        case param::Leaf::RunTimeInput:
            return QStringLiteral("LeafRTInput");
        case param::Leaf::Output:
            return QStringLiteral("LeafOutput");
        default:
            return QStringLiteral("Leaf");
        }
    }
    if (dynamic_cast<const param::OutputBase*>(child))
        return QStringLiteral("Output");
    return QStringLiteral("Group");
}

} // namespace zor::config::test
