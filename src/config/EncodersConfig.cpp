#include "config/EncodersConfig.h"

#include "param/Transaction.h"

namespace zor::config {

bool EncodersConfig::Setup::isEncoded() const
{
    param::Transaction guard;
    const int value = int(get().value());
    return value == enums::Encoder::Setup::SCAN_AXIS_ONLY || value == enums::Encoder::Setup::SCAN_AND_INDEX_AXES;
}

EncodersConfig::Encoder::Encoder(EncodersConfig* owner, const QString& name, int axis)
    : Param(owner, name)
    , m_axis(axis)
    , step(this, QStringLiteral("step"), datatype::Length(1), true)
{}

EncodersConfig::Encoder::~Encoder() = default;

EncodersConfig::Encoder::TypeE EncodersConfig::Encoder::type() const
{
    return GROUP;
}

EncodersConfig::EncodersConfig(param::Param* parent, const QString& name)
    : Param(parent, name)
    , setup(this, QStringLiteral("setup"))
    , scanAxis(this, QStringLiteral("scanAxis"), 0)
    , indexAxis(this, QStringLiteral("indexAxis"), 1)
{}

EncodersConfig::~EncodersConfig() = default;

EncodersConfig::TypeE EncodersConfig::type() const
{
    return GROUP;
}

} // namespace zor::config
