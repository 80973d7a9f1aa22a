/*
 * Holds the rules that tie the encoder parameters to each other, to the selected device and to the
 * user state. The encoder type decides what is allowed and shown on its axis. Starting play or
 * record sets the reset flag, and that flag or a newer start then feeds the stored reset position.
 * The leaf methods open a Transaction guard before they read or change other parameters.
 */
#include "config/inspection/EncodersConfig.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/inspection/Inspection.h"
#include "device/UT.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"

#include <QCoreApplication>

#include <cmath>

namespace zor::config {

namespace {

using TypeE = enums::Encoder::Type::E;

// Looks at direct children only, skips null entries and answers null for no match, so a missing
// feature is no error for supportsDifferential().
const param::Param* childNamed(const param::Param& parent, const QString& name)
{
    for (const param::Param* child : parent.children()) {
        if (child && child->objectName() == name)
            return child;
    }
    return nullptr;
}

// Whether the selected device lists the differential encoder signal; no device lists nothing.
bool supportsDifferential(const param::Param* param)
{
    try {
        const device::UT* ut = Inspection::selectedDevice(param);
        const auto* encoder = dynamic_cast<const device::UT::Feature*>(childNamed(*ut->features, "encoder"));
        return encoder && childNamed(encoder->settings(), QStringLiteral("DF"));
    } catch (const param::ChildNotFoundException&) {
        return false;
    } catch (const Config::NotOnConfigException&) {
        return false;
    }
}

const EncodersConfig& groupOf(const EncodersConfig::Encoder& axis)
{
    // The const_cast allows the call of parentParam() on a const axis. The static_cast is
    // unchecked, so an axis must sit directly in an EncodersConfig.
    return *static_cast<const EncodersConfig*>(const_cast<EncodersConfig::Encoder&>(axis).parentParam());
}

} // namespace

bool EncodersConfig::Encoder::Type::isInRange(const TType& value) const
{
    param::Transaction guard;
    const int v = int(value.value());
    if (v == enums::Encoder::Type::DIFFERENTIAL && !supportsDifferential(this))
        return false;
    if (v == enums::Encoder::Type::MANUAL && !axis().isIndexAxis())
        return false;
    return Child::isInRange(value);
}

int EncodersConfig::Encoder::Type::validate(QString& reason) const
{
    param::Transaction guard;
    const EncodersConfig& group = groupOf(axis());
    if (axis().isIndexAxis() && int(group.setup.get().value()) == enums::Encoder::Setup::SCAN_AND_INDEX_AXES) {
        const int index = int(get().value());
        const int scan = int(group.scanAxis.encoderType.get().value());
        // A manual axis has no hardware encoder to match, so only two differing hardware types are
        // refused. The check runs on the index axis alone, which reports the conflict once.
        if (index != enums::Encoder::Type::MANUAL && scan != enums::Encoder::Type::MANUAL && index != scan) {
            if (!reason.isNull())
                reason += QCoreApplication::translate("Parameter::Type", "Hardware encoders must be of same kind.");
            return 0;
        }
    }
    return Child::validate(reason);
}

bool EncodersConfig::Encoder::Resolution::isShown() const
{
    param::Transaction guard;
    return Child::isShown() && int(axis().encoderType.get().value()) != enums::Encoder::Type::MANUAL;
}

bool EncodersConfig::Encoder::Invert::isShown() const
{
    param::Transaction guard;
    return Child::isShown() && int(axis().encoderType.get().value()) != enums::Encoder::Type::MANUAL;
}

bool EncodersConfig::Encoder::Invert::setValue(const TType& value)
{
    param::Transaction guard;
    // An unchanged value ends here, before a session sync is requested.
    if (get().value() == value.value())
        return false;
    File::requestSessionSync(this);
    return Child::setValue(value);
}

void EncodersConfig::Encoder::ResetPosition::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    const Config* config = nullptr;
    try {
        config = Config::configOf(this);
    } catch (const Config::NotOnConfigException&) {
        return;
    }
    const Config::UserState& state = config->userState();
    if (dependency != &state)
        return;
    const int requested = int(state.get().value());
    // PAUSE to PLAY keeps the position; entering PLAY or RECORD from another state asks for a
    // reset.
    const bool fromPause = state.oldValueString() == enums::UserState::strings.list().value(enums::UserState::PAUSE);
    if (!fromPause && (requested == enums::UserState::PLAY || requested == enums::UserState::RECORD))
        setValue(TType(true));
}

void EncodersConfig::Encoder::ResetPositionTo::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    Encoder& encoder = axis();
    const bool manualIndex =
        encoder.isIndexAxis() && int(encoder.encoderType.get().value()) == enums::Encoder::Type::MANUAL;
    // A start read with the axis's element leaves the stored reset position alone, and a start only told of its
    // own dependencies (no newer change than this one's) is not taken over.
    const bool startChanged = dependency == &encoder.start && !encoder.isLoading() &&
                              encoder.start.lastModified(false, false) > lastModified(false, false);
    // Either axis takes over a newer start; a manual index also copies the start when its reset
    // flag changes.
    const bool copy = (manualIndex && dependency == &encoder.resetPosition) || startChanged;
    if (copy)
        setValue(encoder.start.get());
    // If this leaf already counts as affected in the transaction, for instance through setValue(),
    // the base class is not told again.
    if (!param::Transaction::isAffected(this))
        Child::notifyDependencyAffected(dependency);
}

} // namespace zor::config
