#pragma once

#include "param/leaf/LeafOutput.h"
#include "param/leaf/LeafTEnum.h"

using PAUTValue = zor::param::EnumValueOf<zor::enums::PAUT>;

// Whether a configuration uses phased-array channels, conventional channels or both, from its probes and scans.
// Both at once is refused for a product whose profile does not allow it.
class PAUT : public zor::param::LeafOutput<PAUTValue>
{
    ZOR_PARAM_TYPE_NAMES(PAUT, zor::param::LeafOutput<PAUTValue>)

public:
    PAUT(zor::param::Param* config, const QString& name);
    ~PAUT() override;

    QString uiNameShort() const override;
    int validate(QString& reason) const override;
    bool isInRange(const TType& value) const override;
    bool recalculate() const override;

private:
    bool simultaneousAllowed() const;
};
