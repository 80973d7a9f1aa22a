/*
 * Decides for the settings of a sectorial fan when they are shown, how far they may go and when
 * they are refused. The focalisation mode picks which resolution is shown, and the angular one
 * resets itself on a pipe circumference. Values are set through File::setValueSynced. The two
 * angles are judged together first, by a conflict text that is empty when start and stop are in
 * order, and then each by its own limits. The last two methods look up angles in the list of focal
 * laws.
 */
#include "config/Config.h"
#include "config/file/File.h"
#include "config/part/Part.h"
#include "config/scan/SScan.h"
#include "math/NumericUtilities.h"
#include "param/Transaction.h"
#include "param/ChildNotFoundException.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zor::config {

namespace {

using Mode = enums::Scan::Focalisation;
using P = param::Param;

constexpr int fanFlags = P::WP_SHORTMENU_VISIBLE | P::WP_PLAYMODE_ENABLED;
constexpr const char* fanPage = "help/en/scan_start_stop_angle.html";

constexpr ParamTexts focusOffsetTexts{
    "Parameter::FocusOffset",         "Focal Offset", nullptr, "Offset for the focus from observed zone.",
    "help/en/scan_focal_offset.html", fanFlags};
// Shares its short name with the depth resolution. The two are shown in opposite modes, so the
// user meets a single field called Resolution.
constexpr ParamTexts angularResolutionTexts{"Parameter::AngularResolution",
                                            "Resolution",
                                            nullptr,
                                            "Angular resolution. Defines the step between each angle.",
                                            "help/en/scan_resolution.html",
                                            P::WP_PLAYMODE_ENABLED};
constexpr ParamTexts depthResolutionTexts{"Parameter::DepthResolution",
                                          "Resolution",
                                          nullptr,
                                          "Depth resolution. Defines the step between each focus points.",
                                          "help/en/scan_depth_resolution.html",
                                          P::WP_PLAYMODE_ENABLED};
constexpr ParamTexts startAngleTexts{"Parameter::StartAngleUser", "Start Angle", nullptr,
                                     "Angle of the first beam.",  fanPage,       fanFlags};
constexpr ParamTexts stopAngleTexts{"Parameter::StopAngleUser", "Stop Angle", nullptr,
                                    "Angle of the last beam.",  fanPage,      fanFlags};

const SScan* sectorialOf(const param::Param* child)
{
    // Unchecked cast: it holds only for direct children of an SScan.
    return static_cast<const SScan*>(child->parentParam());
}

int modeOf(const SScan* scan)
{
    param::Transaction guard;
    return int(scan->focalisation.get().value());
}

// The angles' step: whole degrees on a curved scan, else the fan's resolution.
datatype::Angle angleStep(const SScan* scan)
{
    param::Transaction guard;
    return scan->isCurvedPA() ? datatype::Angle(1) : scan->angularResolution.get();
}

} // namespace

ZOR_PARAM_TEXTS_DEFINE(SScan::FocusOffset, LengthIn, focusOffsetTexts)
ZOR_PARAM_TEXTS_DEFINE(SScan::AngularResolution, AngleIn, angularResolutionTexts)
ZOR_PARAM_TEXTS_DEFINE(SScan::DepthResolution, LengthIn, depthResolutionTexts)
ZOR_PARAM_TEXTS_DEFINE(SScan::StartAngleUser, AngleIn, startAngleTexts)
ZOR_PARAM_TEXTS_DEFINE(SScan::StopAngleUser, AngleIn, stopAngleTexts)

bool SScan::FocusOffset::setValue(const TType& value)
{
    return File::setValueSynced(*this, value);
}

bool SScan::FocusOffset::isShown() const
{
    return modeOf(sectorialOf(this)) == Mode::CONSTANT_RESOLUTION && LengthIn::isShown();
}

bool SScan::AngularResolution::setValue(const TType& value)
{
    return File::setValueSynced(*this, value);
}

bool SScan::AngularResolution::isShown() const
{
    try {
        return modeOf(sectorialOf(this)) != Mode::CONSTANT_RESOLUTION && AngleIn::isShown();
    } catch (const param::ChildNotFoundException&) {
        // A child missing during the lookup hides the field instead of passing the exception on to
        // the caller.
        return false;
    }
}

void SScan::AngularResolution::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    const SScan* scan = sectorialOf(this);
    bool changed = false;
    // Only on a pipe circumference: the constant-resolution grid wants the finest fan, the other modes the usual.
    if (scan->isCircumferentialOnPipe()) {
        const int mode = modeOf(scan);
        // The result tells whether the value changed; if the resolution was at its minimum
        // already, the base class below still has to pass the notice on.
        if (mode == Mode::CONSTANT_RESOLUTION)
            changed = setValue(min());
        else if (mode == Mode::CONSTANT_PATH || mode == Mode::CONSTANT_DEPTH || mode == Mode::NATURAL)
            changed = setValue(defaultValue());
    }
    // A change has told the dependents already.
    if (!changed)
        AngleIn::notifyDependencyAffected(dependency);
}

bool SScan::DepthResolution::setValue(const TType& value)
{
    return File::setValueSynced(*this, value);
}

SScan::DepthResolution::TType SScan::DepthResolution::max() const
{
    param::Transaction guard;
    try {
        const double thickness =
            Config::configOf(const_cast<SScan*>(sectorialOf(this)))->part().thickness.get().value();
        // A part 3 mm thick limits the step to 3 and one of 20 mm to 5, so the limit can move when
        // the part changes.
        return TType(std::min(5.0, thickness));
    } catch (const Config::NotOnConfigException&) {
        // A scan outside a configuration has no part to ask, which leaves the fixed limit.
        return TType(5);
    }
}

int SScan::DepthResolution::validate(QString& reason) const
{
    param::Transaction guard;
    // Any other fan leaves the step unused and unseen: kept aside, whatever the part's thickness.
    if (modeOf(sectorialOf(this)) != Mode::CONSTANT_RESOLUTION)
        return 1;
    return LengthIn::validate(reason);
}

bool SScan::DepthResolution::isShown() const
{
    try {
        return modeOf(sectorialOf(this)) == Mode::CONSTANT_RESOLUTION && LengthIn::isShown();
    } catch (const param::ChildNotFoundException&) {
        return false;
    }
}

bool SScan::StartAngleUser::setValue(const TType& value)
{
    return File::setValueSynced(*this, value);
}

SScan::StartAngleUser::TType SScan::StartAngleUser::step() const
{
    return angleStep(sectorialOf(this));
}

bool SScan::StopAngleUser::setValue(const TType& value)
{
    return File::setValueSynced(*this, value);
}

SScan::StopAngleUser::TType SScan::StopAngleUser::step() const
{
    return angleStep(sectorialOf(this));
}

namespace {

// A fan whose start lies above its stop refuses both angles with the conflict; -1 leaves the angle to its limits.
int fanVerdict(const SScan* scan, QString& reason)
{
    const QString conflict = scan->angleConflict();
    if (conflict.isEmpty())
        return -1;
    // A null string is the caller's sign that no text is wanted; one that is merely empty gets the
    // message. The verdict is 0 either way.
    if (!reason.isNull())
        reason += conflict;
    return 0;
}

} // namespace

int SScan::StartAngleUser::validate(QString& reason) const
{
    // Start and stop ask the same question, so a crossed fan marks both fields and not just the
    // one edited last.
    const int verdict = fanVerdict(sectorialOf(this), reason);
    return verdict < 0 ? AngleIn::validate(reason) : verdict;
}

int SScan::StopAngleUser::validate(QString& reason) const
{
    // The conflict, not the stop's limit that follows the start, is what the user is told.
    const int verdict = fanVerdict(sectorialOf(this), reason);
    return verdict < 0 ? AngleIn::validate(reason) : verdict;
}

QString SScan::angleConflict() const
{
    param::Transaction guard;
    // Equal angles pass. The start side is startAngle, which min() of the stop angle uses too, so
    // limit and conflict agree on where the fan begins.
    if (startAngle.get().value() <= stopAngleUser.get().value())
        return QString();
    // Both values go into one arg() call, which fills the places in a single pass; a percent sign
    // in the first text cannot be taken for a place.
    return QCoreApplication::translate("Parameter::StartAngleUser",
                                       "Start angle %1 is above stop angle %2: lower the start angle or raise the "
                                       "stop angle.")
        .arg(startAngle.uiLeaf()->contentsString(), stopAngleUser.uiLeaf()->contentsString());
}

SScan::StopAngleUser::TType SScan::StopAngleUser::min() const
{
    param::Transaction guard;
    return sectorialOf(this)->startAngle.get();
}

double SScan::effectiveAngularResolution() const
{
    param::Transaction guard;
    const auto& laws = focalLawList.get();
    if (!isCircumferentialOnPipe())
        return angularResolution.get().value();
    // On a pipe circumference the steps need not be equal, so the smallest gap between
    // neighbouring laws counts: 40, 41 and 41.5 degrees give 0.5. With fewer than two laws the
    // loop does not run and the largest double is returned.
    double smallest = std::numeric_limits<double>::max();
    for (int i = 1; i < laws.size(); ++i)
        smallest = std::min(smallest, laws.at(i).tx.refractedAngleDeg - laws.at(i - 1).tx.refractedAngleDeg);
    return smallest;
}

int SScan::lawIndexAtAngle(double angle) const
{
    param::Transaction guard;
    const auto& laws = focalLawList.get();
    // Expects the laws in rising order and returns the first one at or past the angle. For laws at
    // 40, 41 and 42 degrees, 40.5 gives 1 and 45 gives 3, the size of the list, so a caller has to
    // check the index before using it.
    for (int i = 0; i < laws.size(); ++i) {
        const double law = laws.at(i).rx.refractedAngleDeg;
        if (law >= angle || math::fuzzyCompare(law, angle, 0.001))
            return i;
    }
    return laws.size();
}

} // namespace zor::config
