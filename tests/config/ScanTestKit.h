#pragma once

#include "config/Config.h"
#include "config/ConfigTestKit.h"
#include "config/Scan.h"
#include "config/ScanList.h"
#include "param/Leaf.h"
#include "param/OutputBase.h"
#include "param/Transaction.h"

#include <QString>

namespace zor::config::test {

inline Scan* scanAt(Config& config, unsigned index)
{
    param::Transaction guard;
    return config.scans()[index];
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
