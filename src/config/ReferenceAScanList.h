/*
 * Declares a list that fixes its item type to ReferenceAScan and leaves the quantity bounds to
 * whoever constructs it.
 */
#pragma once

#include "config/ReferenceAScan.h"
#include "param/ParamListT.h"

namespace zor::config {

// The reference A-scans of a configuration.
class ReferenceAScanList : public param::ParamListT<ReferenceAScan>
{
    ZOR_PARAM_TYPE_NAMES(ReferenceAScanList, param::ParamListT<ReferenceAScan>)

public:
    ReferenceAScanList(param::Param* parent, const QString& name, unsigned minQty, unsigned maxQty);
    ~ReferenceAScanList() override;

    // Overridden to answer true, as its items do.
    bool isStored() const override;
};

} // namespace zor::config
