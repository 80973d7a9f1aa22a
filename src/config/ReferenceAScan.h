#pragma once

#include "param/ParamT.h"

#include <QVector>

namespace zor::config {

// A stored A-scan trace kept with a configuration for comparison with the live or recorded signal.
class ReferenceAScan : public param::ParamT<QVector<short>>
{
    ZOR_PARAM_TYPE_NAMES(ReferenceAScan, param::ParamT<QVector<short>>)

public:
    ReferenceAScan(param::Param* parent, const QString& name);
    ~ReferenceAScan() override;

    bool isStored() const override;
    unsigned elementVersion() const override;
};

} // namespace zor::config
