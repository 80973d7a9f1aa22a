#pragma once

#include "config/file/ReferenceAScan.h"
#include "param/list/ParamListT.h"

namespace zor::config {

// The reference A-scans of a configuration.
class ReferenceAScanList : public param::ParamListT<ReferenceAScan>
{
    ZOR_PARAM_TYPE_NAMES(ReferenceAScanList, param::ParamListT<ReferenceAScan>)

public:
    ReferenceAScanList(param::Param* parent, const QString& name, unsigned minQty, unsigned maxQty);
    ~ReferenceAScanList() override;

    // Adds an item with that display name and answers its object name; a full list refuses before adding.
    QString addReferenceAScan(const QString& displayName, const QVector<short>& samples);
    // The same, named "Reference N" with the first free N from the item count + 1 on.
    QString addReferenceAScan(const QVector<short>& samples);

    bool isStored() const override;
};

} // namespace zor::config
