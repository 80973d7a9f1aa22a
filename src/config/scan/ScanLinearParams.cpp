/*
 * Implements the linear scan's own parameters: the tandem switches, the transmit focal distance,
 * the beam angle and double resolution. They reach sibling settings through their parent scan, so
 * their rules combine its pitch-catch state, user type and number of activated elements. When a
 * dependency changes, the tandem switches are cleared, while angle and double resolution are reset
 * once too few elements remain. User-facing setters go through the session helpers of File, but
 * the tandem resets bypass them.
 */
#include "config/file/File.h"
#include "config/scan/LScan.h"
#include "param/Transaction.h"

#include <QCoreApplication>

namespace zor::config {

namespace {

using P = param::Param;

constexpr int linearFlags = P::WP_SHORTMENU_VISIBLE | P::WP_PLAYMODE_ENABLED;

constexpr ParamTexts tandemTexts{"Parameter::TandemModeToggle", "Tandem", "Tandem mode",
                                 "Use to make tandem scan",     nullptr,  linearFlags};
constexpr ParamTexts autoFindTexts{"Parameter::TandemAutoFindAngle",
                                   "Auto Find Angle",
                                   "Auto Find Angle mode",
                                   "Use to find the optimized angle in tandem mode",
                                   nullptr,
                                   linearFlags};
constexpr ParamTexts focalDistanceTxTexts{
    "Parameter::FocalDistanceTx",
    "Focal Dist TX",
    "Focal Distance",
    "Focal distance, please refer to help for advice on setting focal distance for different inspections.",
    "help/en/scan_focal_distance.html",
    -1};
// The help is the angle's own, in its owner's context.
constexpr ParamTexts angleTexts{"Parameter::Angle", "Angle", nullptr, nullptr, "help/en/scan_angle_lscan.html",
                                linearFlags};
constexpr ParamTexts doubleResolutionTexts{
    "Parameter::DoubleResolution",
    "Double Res",
    "Double Resolution",
    "Option to double the effective resolution of the array by applying alternate odd and even aperture sizes.",
    "help/en/scan_double_res.html",
    linearFlags};

// The cast is unchecked, so this may be called only for parameters whose direct parent is an
// LScan. Anything else would be undefined behaviour.
const LScan* linearOf(const param::Param* child)
{
    return static_cast<const LScan*>(child->parentParam());
}

unsigned elementsOf(const LScan* scan)
{
    param::Transaction guard;
    return scan->activatedElements.get().value();
}

// Clears a switch without asking the session: the change follows another one that did.
void clear(param::LeafT<BaseType<bool>>& leaf)
{
    param::Transaction guard;
    // Naming the base class in the call switches off virtual dispatch, so a setValue() override in
    // the leaf's own class does not run. A switch that is already off is left untouched.
    if (bool(leaf.get().value()))
        leaf.param::LeafT<BaseType<bool>>::setValue(BaseType<bool>(false));
}

} // namespace

ZOR_PARAM_TEXTS_DEFINE(LScan::TandemModeToggle, BoolIn, tandemTexts)
ZOR_PARAM_TEXTS_DEFINE(LScan::TandemAutoFindAngle, BoolIn, autoFindTexts)
ZOR_PARAM_TEXTS_DEFINE(LScan::FocalDistanceTx, LeafOutput, focalDistanceTxTexts)
ZOR_PARAM_NAMES_DEFINE(LScan::Angle, LeafInput, angleTexts)
ZOR_PARAM_TEXTS_DEFINE(LScan::DoubleResolution, BoolIn, doubleResolutionTexts)

QString LScan::Angle::helpFile() const
{
    return QCoreApplication::translate(angleTexts.context, angleTexts.page);
}

LScan::Angle::WidgetProps LScan::Angle::widgetProperties() const
{
    return WidgetProps(angleTexts.flags);
}

bool LScan::TandemModeToggle::isEnabled(const Param* child) const
{
    param::Transaction guard;
    const LScan* scan = linearOf(this);
    // Both conditions must hold: pitch-catch on and the user type LINEAR_PC. The test comes before
    // the base call, so it also covers questions about a child.
    if (!bool(scan->pitchCatch.get()) || int(scan->userType.get().value()) != enums::Scan::UserType::LINEAR_PC)
        return false;
    return BoolIn::isEnabled(child);
}

void LScan::TandemModeToggle::notifyDependencyAffected(const Param* dependency)
{
    // The reset does not look at which dependency changed, so tandem mode has to be chosen again
    // after a notification. The value is cleared before the base handler runs.
    clear(*this);
    BoolIn::notifyDependencyAffected(dependency);
}

bool LScan::TandemAutoFindAngle::isEnabled(const Param* child) const
{
    // Follows whether the tandem toggle is enabled, not whether it is switched on, and so inherits
    // its pitch-catch and user type conditions.
    if (!linearOf(this)->tandemModeToggle.isEnabled())
        return false;
    return BoolIn::isEnabled(child);
}

void LScan::TandemAutoFindAngle::notifyDependencyAffected(const Param* dependency)
{
    clear(*this);
    BoolIn::notifyDependencyAffected(dependency);
}

bool LScan::FocalDistanceTx::setValue(const TType& value)
{
    param::Transaction guard;
    const double difference = value.value() - get().value();
    // Differences of up to 1e-9 count as no change: going from 25 to 25.0000000001 returns false
    // and asks for no sync. Because the test is negated, a NaN difference fails both comparisons
    // and is also ignored.
    if (!(difference > 1e-9 || difference < -1e-9))
        return false;
    File::requestSessionSync(this);
    return LeafOutput::setValue(value);
}

bool LScan::Angle::setValue(const TType& value)
{
    return File::setValueSynced(*this, value);
}

bool LScan::Angle::isEnabled(const Param* child) const
{
    // Steering needs at least two elements, so with 0 or 1 activated the angle is disabled, for
    // child queries too.
    if (elementsOf(linearOf(this)) < 2)
        return false;
    return LeafInput::isEnabled(child);
}

QString LScan::Angle::helpString() const
{
    QString help = QCoreApplication::translate("LScan::Angle", "L-Scan angle");
    if (!isEnabled())
        help += QCoreApplication::translate("LScan::Angle",
                                            " (When only 1 element is used, no beam stearing is possible.)");
    return help;
}

void LScan::Angle::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    // The order of the tests matters, because setValue() has a side effect and must run only when
    // the element count changed and left the angle disabled. If that reset returns true, the base
    // handler is skipped; otherwise the notification continues as usual.
    if (dependency == &linearOf(this)->activatedElements && !isEnabled() && setValue(TType(0)))
        return;
    LeafInput::notifyDependencyAffected(dependency);
}

bool LScan::DoubleResolution::setValue(const TType& value)
{
    return File::setValueSynced(*this, value);
}

int LScan::DoubleResolution::validate(QString& reason) const
{
    param::Transaction guard;
    // Only the combination of exactly one element with the option on is refused here; the
    // remaining cases are left to the base class.
    if (elementsOf(linearOf(this)) == 1 && bool(get().value())) {
        // A null reason means the caller wants no text. Otherwise the message is appended, so text
        // that is already there survives.
        if (!reason.isNull())
            reason += QCoreApplication::translate("Parameter::DoubleResolution",
                                                  "Double Resolution cannot be active if only one element is used.");
        return 0;
    }
    return BoolIn::validate(reason);
}

// Narrower than isEnabled(): with a single element the parameter can still be enabled while its
// control is not.
bool LScan::DoubleResolution::isUiEnabled() const
{
    if (!isEnabled() || isLocked())
        return false;
    return elementsOf(linearOf(this)) > 1;
}

void LScan::DoubleResolution::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    // Turns the option off when one element is left, the state that validate() would refuse. A
    // reset that returns true ends the handling here.
    if (elementsOf(linearOf(this)) == 1 && setValue(TType(false)))
        return;
    BoolIn::notifyDependencyAffected(dependency);
}

} // namespace zor::config
