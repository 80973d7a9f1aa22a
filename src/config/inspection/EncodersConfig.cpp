/*
 * Turns the setup and grid settings of two encoder axes into frame positions, counts, physical
 * ranges and frame numbers. Values flow from encoder type and resolution to the tick width, which
 * bounds the step; start, step, distance and coverage then give the first frame, the frame count,
 * the stop and the tolerated range. The constructors wire these links after the children are
 * built, so the declaration order in the classes matters. Position queries read the derived values
 * under a param::Transaction. A chain of transforms places a position on the part, and the element
 * readers upgrade older stored versions before loading.
 */
#include "config/inspection/EncodersConfig.h"

#include "config/Config.h"
#include "config/ParamDefault.h"
#include "config/part/Part.h"
#include "config/RenamedStoredValue.h"
#include "param/Transaction.h"
#include "param/model/Units.h"
#include "ptwutils/lib/Exception.h"

#include <QDomElement>
#include <QScopedValueRollback>

#include <cmath>
#include <cstdint>
#include <limits>

namespace zor::config {

namespace {

using Length = datatype::Length;
using Position = datatype::Position;
using CoverageE = enums::Encoder::Coverage;

constexpr unsigned maxCount = std::numeric_limits<unsigned>::max();
// Forced display units: speeds per second (the fast unit of the unit system), lapses in seconds.
constexpr int fastSpeedUnit = datatype::Second;
constexpr int secondsUnit = datatype::Second;
// Ticks per second that the beam former follows.
constexpr double beamFormerTickRate = 162337;

// The element's "ver": 1 when absent; a text that is no number refuses the load.
unsigned storedVersion(const QDomElement& element)
{
    // An absent attribute yields "1" and an empty one stays empty, so `ver=""` fails the
    // conversion and throws, as do "2.0" and "-1".
    const QString text = element.attribute(QStringLiteral("ver"), QStringLiteral("1"));
    bool ok = false;
    const unsigned version = text.toUInt(&ok, 10);
    if (!ok)
        throw zor::Exception(QStringLiteral("could not resolve version attribute \"%1\" of DOM element <%2>")
                                 .arg(text, element.tagName()),
                             zor::Exception::StorageError);
    return version;
}

// The length of one tick; false for a resolution that gives none (zero, negative, non-finite or too small).
bool tickLength(double resolution, double& length)
{
    // Written as a negated comparison so that NaN, for which every ordering test is false, is
    // rejected here too.
    if (!(resolution > 0) || !std::isfinite(resolution))
        return false;
    length = 1.0 / resolution;
    // A positive but tiny resolution can still overflow: 1e-310 gives an infinite length and so
    // false. In that case `length` has already been overwritten, so callers must use it only after
    // a true result.
    return std::isfinite(length);
}

// Whole steps in the distance, truncated toward zero without tolerance; no finite quotient counts none, and the
// count saturates instead of wrapping.
unsigned wholeSteps(double distance, double step)
{
    // 100 over a step of 25 gives 4. Rounding in the division is not corrected: 0.3 / 0.1 is
    // slightly below 3 in double arithmetic and counts 2. A step of 0 gives infinity or NaN, and a
    // distance and step of opposite sign give a negative quotient; the test below turns them all
    // into 0.
    const double quotient = distance / step;
    if (!std::isfinite(quotient) || !(quotient >= 1))
        return 0;
    const double steps = std::trunc(quotient);
    // The comparison comes before the cast because converting a double beyond the unsigned range
    // is undefined behaviour.
    return steps >= double(maxCount) ? maxCount : unsigned(steps);
}

// Converts by truncation, so callers that want another rounding apply it first, as stepAt() does
// with floor. NaN and both infinities give 0 instead of a limit; finite values outside the range
// give the nearer limit. The limits are tested before the cast, which would be undefined for them.
int clampToInt(double value)
{
    if (!std::isfinite(value))
        return 0;
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(value);
}

int clampToInt(qint64 value)
{
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return int(value);
}

// Turns the exception for a parameter outside a configuration into a null pointer, so constructors
// and limits can also work on a detached group. Callers must test the result.
const Config* configOrNull(const param::Param* param)
{
    try {
        return Config::configOf(param);
    } catch (const Config::NotOnConfigException&) {
        return nullptr;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Setup

bool EncodersConfig::Setup::isEncoded() const
{
    param::Transaction guard;
    const int value = int(get().value());
    return value == enums::Encoder::Setup::SCAN_AXIS_ONLY || value == enums::Encoder::Setup::SCAN_AND_INDEX_AXES;
}

// Elements of the current version are read as they stand. Below version 2 the stored text "None"
// is first replaced by the present text of TIME_BASED, since the old name would no longer match
// it. A version above 2 is passed on without renaming.
void EncodersConfig::Setup::fromElement(const QDomElement& element)
{
    param::Transaction guard;
    const unsigned version = storedVersion(element);
    if (version == elementVersion()) {
        LeafInput::fromElement(element);
        return;
    }
    LeafInput::fromElement(version < 2
                               ? withStoredValueRenamed(element, QStringLiteral("None"),
                                                        EncoderSetupValue(enums::Encoder::Setup::TIME_BASED).toString())
                               : element);
}

// Raising this number sends elements of today's version through the upgrade branch of
// fromElement(), so that branch must be extended in the same change.
unsigned EncodersConfig::Setup::elementVersion() const
{
    return 2;
}

// ---------------------------------------------------------------------------------------------------------------
// Axis children

bool EncodersConfig::Encoder::Id::recalculate() const
{
    storedValue() = TType(enums::Encoder::AxisId::E(axis().axis()));
    return true;
}

param::Leaf::ChoiceList EncodersConfig::Encoder::AxisName::enumValues(bool /*onlyInRange*/) const
{
    // Built at the first call and shared by all axes afterwards. The name serves as both label and
    // value, so the stored setting is the text itself and not a number.
    static const ChoiceList choices = [] {
        ChoiceList list;
        for (const QString& name : enums::Encoder::AxisName::strings.list())
            list.append(Choice(name, QVariant(name)));
        return list;
    }();
    return choices;
}

bool EncodersConfig::Encoder::TickWidth::isShown() const
{
    return false;
}

// This output can be edited because setValue() passes the edit on to the resolution.
bool EncodersConfig::Encoder::TickWidth::isUiEnabled() const
{
    return isEnabled(nullptr) && !isLocked();
}

Length EncodersConfig::Encoder::TickWidth::defaultValue() const
{
    return Length(5);
}

Length EncodersConfig::Encoder::TickWidth::min() const
{
    return Length(0.0001);
}

Length EncodersConfig::Encoder::TickWidth::step() const
{
    return Length(0.1);
}

// The tick width is the reciprocal of the resolution, so tickLength() serves in this direction
// too: a width of 0.05 sets 20 ticks per length unit. Nothing is stored here; the new width comes
// back through recalculate() once the resolution has changed. Zero, negative or non-finite widths
// return false and leave the resolution as it was.
bool EncodersConfig::Encoder::TickWidth::setValue(const TType& value)
{
    double resolution = 0;
    if (!tickLength(value.value(), resolution))
        return false;
    return axis().resolution.setValue(datatype::TickPerLength(resolution));
}

bool EncodersConfig::Encoder::TickWidth::recalculate() const
{
    param::Transaction guard;
    double length = 0;
    // A manual axis has no meaningful ticks, and a bad resolution gives no length, so both fall
    // back to the minimum of 0.0001. That keeps the width positive, and Step::min() then settles
    // on its own floor of 0.01.
    if (axis().encoderType.get().value() == enums::Encoder::Type::MANUAL ||
        !tickLength(axis().resolution.get().value(), length))
        length = min().value();
    storedValue() = TType(length);
    return true;
}

EncodersConfig::Encoder::Step::Step(Encoder* axis, const QString& name)
    : Child(axis, name, TType(0), true)
{
    // The base starts with a placeholder of 0 because the default depends on the axis.
    // defaultValue() may read tickWidth, which in turn reads encoderType and resolution, so those
    // members must stay declared ahead of step.
    applyDefaultValue(*this);
}

Length EncodersConfig::Encoder::Step::defaultValue() const
{
    if (axis().isIndexAxis())
        return TType(25);
    // With the initial 14 ticks a tick is about 0.071 long and the default is 1. With 0.5 ticks
    // per unit a tick is 2 long, and the default rises to 2 so that it does not fall below the
    // minimum.
    return TType(std::max(min().value(), 1.0));
}

Length EncodersConfig::Encoder::Step::min() const
{
    // A step shorter than one tick could not be resolved by the encoder. The floor of 0.01 also
    // keeps the step away from zero, by which the frame count and stepAt() divide.
    return TType(std::max(axis().tickWidth.get().value(), 0.01));
}

Length EncodersConfig::Encoder::Distance::min() const
{
    // The distance must hold at least one whole step, which gives one frame for SPAN and two for
    // SPOTS.
    return axis().step.get();
}

bool EncodersConfig::Encoder::Coverage::isEnabled(const Param* child) const
{
    if (axis().isIndexAxis())
        return false;
    return LeafInput::isEnabled(child);
}

bool EncodersConfig::Encoder::FirstFramePos::recalculate() const
{
    param::Transaction guard;
    double position = axis().start.get().value();
    // With SPAN a frame stands for the stretch between two grid lines, so its position is the
    // middle: start 0 and step 1 put the first frame at 0.5. Otherwise the first frame lies on the
    // start itself.
    if (axis().coverage.get().value() == CoverageE::SPAN)
        position += axis().step.get().value() * 0.5;
    storedValue() = TType(position);
    return true;
}

bool EncodersConfig::Encoder::FrameQty::recalculate() const
{
    param::Transaction guard;
    // An axis left out by the setup counts as one frame, the neutral factor in the product that
    // forms the raster's total. A 0 here would wipe out the other axis's count.
    if (!axis().isEnabled()) {
        storedValue() = TType(1u);
        return true;
    }
    unsigned count = wholeSteps(axis().distance.get().value(), axis().step.get().value());
    // Spots sit on both ends of the distance, so there is one more of them than steps: distance
    // 100 and step 25 give 5 spots, while SPAN gives 4 frames. A saturated count is left alone
    // because the increment would wrap it to 0.
    if (axis().coverage.get().value() == CoverageE::SPOTS && count < maxCount)
        ++count;
    storedValue() = TType(count);
    return true;
}

// Moves the far end by changing the distance and keeping the start. The value read back is snapped
// to the grid: with start 0, step 25 and SPOTS, setting 110 stores a distance of 110, which holds
// 4 whole steps, and the stop reads 100. A stop below the start asks for a negative distance, and
// the result is whatever the distance's setValue() returns.
bool EncodersConfig::Encoder::Stop::setValue(const TType& value)
{
    param::Transaction guard;
    return axis().distance.setValue(Length(value.value() - axis().start.get().value()));
}

bool EncodersConfig::Encoder::Stop::recalculate() const
{
    param::Transaction guard;
    const double step = axis().step.get().value();
    // Derived from the frame count instead of start plus distance, so a remainder shorter than a
    // step is left out. For SPOTS the count includes the frame at the start, hence one step less:
    // 0 + 5 * 25 - 25 = 100.
    double stop = axis().start.get().value() + double(axis().frameQty.get().value()) * step;
    if (axis().coverage.get().value() == CoverageE::SPOTS)
        stop -= step;
    storedValue() = TType(stop);
    return true;
}

// Length per tick times ticks per second gives the speed: at 14 ticks per unit, 162337 / 14 is
// about 11595 per second, stored as about 0.0116 after the division by 1000000. A resolution
// without a tick length gives 0.
bool EncodersConfig::Encoder::EncodingSpeedBFMax::recalculate() const
{
    param::Transaction guard;
    double length = 0;
    storedValue() =
        TType(tickLength(axis().resolution.get().value(), length) ? length * beamFormerTickRate / 1000000 : 0.0);
    return true;
}

bool EncodersConfig::Encoder::PhysTolerance::recalculate() const
{
    param::Transaction guard;
    double tolerance = 0;
    // The index axis allows a tenth of its step up to a cap of 2: a step of 10 gives 1, a step of
    // 25 gives 2 and not 2.5. Spots on the scan axis get half a tick, because the last one lies
    // exactly on the stop and isInPhysRange() excludes the upper bound. SPAN on the scan axis
    // needs no margin, since its last frame ends at the stop.
    if (axis().isIndexAxis())
        tolerance = std::min(axis().step.get().value() / 10, 2.0);
    else if (axis().coverage.get().value() == CoverageE::SPOTS)
        tolerance = axis().tickWidth.get().value() * 0.5;
    storedValue() = TType(tolerance);
    return true;
}

bool EncodersConfig::Encoder::PhysRangeStart::recalculate() const
{
    param::Transaction guard;
    // An axis that is left out gets the fixed range from 0 up to but excluding 1, together with
    // PhysRangeStop. A position of 0 on it therefore passes isInArea(), and the other axis
    // decides.
    if (!axis().isEnabled()) {
        storedValue() = TType(0);
        return true;
    }
    const double start = axis().start.get().value();
    const double stop = axis().stop.get().value();
    // Start and stop are ordered first, so the range stays the right way round even if the stop
    // lies below the start. With start 0, stop 100 and a tolerance of 2, the two ends become -2
    // and 102.
    storedValue() = TType(std::min(start, stop) - axis().physTolerance.get().value());
    return true;
}

bool EncodersConfig::Encoder::PhysRangeStop::recalculate() const
{
    param::Transaction guard;
    if (!axis().isEnabled()) {
        storedValue() = TType(1);
        return true;
    }
    const double start = axis().start.get().value();
    const double stop = axis().stop.get().value();
    storedValue() = TType(std::max(start, stop) + axis().physTolerance.get().value());
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Axis

EncodersConfig::Encoder::Encoder(EncodersConfig* owner, const QString& name, int axis)
    : Param(owner, name)
    , m_axis(axis)
    , m_group(owner)
    , id(this, QStringLiteral("id"))
    , encoderType(this, QStringLiteral("type"), EncoderTypeValue(enums::Encoder::Type::QUADRATURE))
    , resolution(this, QStringLiteral("resolution"), datatype::TickPerLength(14), true)
    , axisName(this, QStringLiteral("axisName"))
    , start(this, QStringLiteral("start"), Position(0), true)
    , tickWidth(this, QStringLiteral("tickWidth"), true)
    , step(this, QStringLiteral("step"))
    , distance(this, QStringLiteral("distance"), Length(100), true)
    , coverage(this, QStringLiteral("coverage"), EncoderCoverageValue(CoverageE::SPOTS))
    , invert(this, QStringLiteral("invert"), BaseType<bool>(false))
    , firstFramePos(this, QStringLiteral("firstFramePos"), true)
    , frameQty(this, QStringLiteral("frameQty"))
    , stop(this, QStringLiteral("stop"), true)
    , resetPosition(this, QStringLiteral("resetPosition"), false)
    , resetPositionTo(this, QStringLiteral("resetPositionTo"), Position(0), true)
    , inCalibration(this, QStringLiteral("inCalibration"), BaseType<bool>(false))
    , encodingSpeedBFMax(this, QStringLiteral("encodingSpeedBFMax"), true)
    , physTolerance(this, QStringLiteral("physTolerance"), true)
    , physRangeStart(this, QStringLiteral("physRangeStart"), true)
    , physRangeStop(this, QStringLiteral("physRangeStop"), true)
{
    // The owner is still under construction while this runs. Its setup must be declared ahead of
    // both axes and its scanAxis ahead of indexAxis, because the wiring below takes them as
    // sources.
    param::Transaction guard;
    // The hardware encoders of both axes are judged as a pair.
    if (isIndexAxis())
        encoderType.addDependency(&owner->scanAxis.encoderType);
    resolution.addDependency(&encoderType);
    // The outputs cache what recalculate() stores. A value newly read in a recalculate() therefore
    // needs a matching link here, or the output can keep a stale result.
    tickWidth.addInput(&encoderType);
    tickWidth.addInput(&resolution);
    step.addDependency(&tickWidth);
    distance.addDependency(&step);
    invert.addDependency(&encoderType);
    for (Param* input : {static_cast<Param*>(&start), static_cast<Param*>(&step), static_cast<Param*>(&coverage)})
        firstFramePos.addInput(input);
    for (Param* input : {static_cast<Param*>(&step), static_cast<Param*>(&distance), static_cast<Param*>(&coverage)})
        frameQty.addInput(input);
    for (Param* input : {static_cast<Param*>(&start), static_cast<Param*>(&coverage), static_cast<Param*>(&frameQty)})
        stop.addInput(input);
    // A group outside a configuration has no user state to follow, so its reset position is not
    // linked to playing or recording.
    if (const Config* config = configOrNull(owner))
        resetPosition.addDependency(&config->userState());
    resetPositionTo.addDependency(&resetPosition);
    resetPositionTo.addDependency(&start);
    resetPositionTo.addDependency(&encoderType);
    encodingSpeedBFMax.addInput(&resolution);
    encodingSpeedBFMax.forceUnit(fastSpeedUnit);
    physTolerance.addInput(&coverage);
    physTolerance.addInput(&tickWidth);
    // The index axis's tolerance is a tenth of its step.
    physTolerance.addInput(&step);
    for (param::LeafOutput<Position>* range : {static_cast<param::LeafOutput<Position>*>(&physRangeStart),
                                               static_cast<param::LeafOutput<Position>*>(&physRangeStop)}) {
        // The setup is an input as well because both range ends take their fixed values when the
        // axis is disabled.
        for (Param* input : {static_cast<Param*>(&physTolerance), static_cast<Param*>(&start),
                             static_cast<Param*>(&stop), static_cast<Param*>(&owner->setup)})
            range->addInput(input);
    }
    // Whether an axis counts, and so every figure of it, follows the set-up.
    for (Param* child : std::initializer_list<Param*>{&id,
                                                      &encoderType,
                                                      &resolution,
                                                      &axisName,
                                                      &start,
                                                      &tickWidth,
                                                      &step,
                                                      &distance,
                                                      &coverage,
                                                      &invert,
                                                      &firstFramePos,
                                                      &frameQty,
                                                      &stop,
                                                      &resetPosition,
                                                      &resetPositionTo,
                                                      &inCalibration,
                                                      &encodingSpeedBFMax,
                                                      &physTolerance,
                                                      &physRangeStart,
                                                      &physRangeStop})
        child->addDependency(&owner->setup);
    for (Param* input : {static_cast<Param*>(&owner->setup), static_cast<Param*>(&start), static_cast<Param*>(&stop),
                         static_cast<Param*>(&coverage)})
        addDependency(input);
}

EncodersConfig::Encoder::~Encoder() = default;

int EncodersConfig::Encoder::stepAt(double position) const
{
    param::Transaction guard;
    // The guard above already holds the lock, so held() avoids opening another one unless an
    // output is due for recalculation. `this->` is needed because the local variable hides the
    // member.
    const double step = this->step.held().value();
    // Avoids a division by a zero or vanishing step.
    if (std::abs(step) <= 1e-9)
        return 0;
    const double first = firstFramePos.held().value();
    // Shifting the origin half a step below the first frame lets floor pick the nearest frame.
    // With first 0 and step 25, position 40 gives 52.5 / 25 = 2.1 and so 2, 37.5 gives exactly 2,
    // and -20 gives -1. Rounding toward zero would merge the cells on both sides of the first
    // frame. The result is not limited to the axis's frame count.
    return clampToInt(std::floor((position - (first - step / 2)) / step));
}

// Snaps a position to its frame: with first 0 and step 25, 40 becomes 50. Positions beyond the
// ends snap to the continued grid, and a step of 0 gives the first frame position.
double EncodersConfig::Encoder::gridPosition(double position) const
{
    param::Transaction guard;
    return step.held().value() * stepAt(position) + firstFramePos.held().value();
}

bool EncodersConfig::Encoder::isInPhysRange(double position) const
{
    param::Transaction guard;
    return physRangeStart.held().value() <= position && position < physRangeStop.held().value();
}

bool EncodersConfig::Encoder::isEnabled(const Param* child) const
{
    param::Transaction guard;
    // Uses the setup's number as the count of axes in use: axis 0 needs at least 1, axis 1 at
    // least 2. The numeric order of the setup enumeration is thus part of the logic, and
    // renumbering it would switch axes on or off. When the axis is out, all of its children are
    // disabled with it.
    if (m_axis < int(m_group->setup.get().value()))
        return Param::isEnabled(child);
    return false;
}

EncodersConfig::Encoder::TypeE EncodersConfig::Encoder::type() const
{
    return GROUP;
}

unsigned EncodersConfig::Encoder::elementVersion() const
{
    return 3;
}

void EncodersConfig::Encoder::fromElement(const QDomElement& element)
{
    param::Transaction guard;
    // Reset on every way out, including the exception that storedVersion() throws for an
    // unreadable version.
    const QScopedValueRollback<bool> loading(m_loading, true);
    const unsigned version = storedVersion(element);
    if (version == elementVersion()) {
        Param::fromElement(element);
        return;
    }
    // QDomElement copies share their node, so editing `element` directly would change the caller's
    // document. The deep clone keeps the upgrade private to this load.
    QDomElement copy = element.cloneNode(true).toElement();
    if (version <= 1) {
        // The old start was where counting restarted; a stored reset position wins.
        const QDomElement oldStart = copy.firstChildElement(QStringLiteral("start"));
        if (!oldStart.isNull() && copy.firstChildElement(QStringLiteral("resetPositionTo")).isNull()) {
            // Cloned again before renaming, because appending the node itself would move it and
            // leave the axis without its start.
            QDomElement reset = oldStart.cloneNode(true).toElement();
            reset.setTagName(QStringLiteral("resetPositionTo"));
            copy.appendChild(reset);
        }
    }
    // An element that already names its coverage keeps it; otherwise SPOTS is written out
    // explicitly, so the result does not depend on the value the axis had before loading.
    if (version <= 2 && copy.firstChildElement(QStringLiteral("coverage")).isNull()) {
        QDomElement spots = copy.ownerDocument().createElement(QStringLiteral("coverage"));
        spots.setAttribute(QStringLiteral("leafValue"), EncoderCoverageValue(CoverageE::SPOTS).toString());
        copy.appendChild(spots);
    }
    Param::fromElement(copy);
}

// ---------------------------------------------------------------------------------------------------------------
// Group children

EncodersConfig::FrameQty::FrameQty(EncodersConfig* owner, const QString& name)
    : LeafOutput(owner, name)
    , m_group(owner)
{
    param::Transaction guard;
    // Takes the counts of both axes as sources, so this member must stay declared after them in
    // the group.
    addInput(&owner->scanAxis.frameQty);
    addInput(&owner->indexAxis.frameQty);
}

bool EncodersConfig::FrameQty::recalculate() const
{
    param::Transaction guard;
    // The factors are widened before multiplying: 101 scan frames times 5 index frames give 505,
    // and even two saturated 32-bit counts fit in 64 bits. The total then saturates instead of
    // wrapping.
    const quint64 count =
        quint64(m_group->scanAxis.frameQty.get().value()) * quint64(m_group->indexAxis.frameQty.get().value());
    storedValue() = TType(count >= maxCount ? maxCount : unsigned(count));
    return true;
}

EncodersConfig::EncAreaRotation::EncAreaRotation(EncodersConfig* owner, const QString& name)
    : LeafInput(owner, name, TType(0), true)
{
    param::Transaction guard;
    // The allowed angles change with the part's shape, so a change of geometry must reach this
    // parameter. Without a configuration the limits for a part that is no pipe apply.
    if (const Config* config = configOrNull(owner))
        addDependency(&config->part().partGeometry);
}

bool EncodersConfig::EncAreaRotation::onPipe() const
{
    const Config* config = configOrNull(this);
    return config && config->part().partGeometry.isPipe();
}

datatype::Angle EncodersConfig::EncAreaRotation::step() const
{
    return TType(onPipe() ? 90 : 1);
}

datatype::Angle EncodersConfig::EncAreaRotation::min() const
{
    return TType(onPipe() ? 0 : -360);
}

datatype::Angle EncodersConfig::EncAreaRotation::max() const
{
    return TType(onPipe() ? 270 : 360);
}

// On a pipe the value must match one of four quarter turns, so 45 is refused, and so are 360 and
// -90 although they describe equivalent turns. Elsewhere any angle from -360 to 360 passes. The
// margin of 1e-9 absorbs rounding from conversions.
bool EncodersConfig::EncAreaRotation::isInRange(const TType& value) const
{
    const double v = value.value();
    if (onPipe()) {
        for (const double turn : {0.0, 90.0, 180.0, 270.0}) {
            if (std::abs(v - turn) <= 1e-9)
                return true;
        }
        return false;
    }
    return v >= min().value() - 1e-9 && v <= max().value() + 1e-9;
}

bool EncodersConfig::TimedRecording::isShown() const
{
    param::Transaction guard;
    // The cast requires the parent to be an EncodersConfig, so this class cannot be placed under
    // another kind of parameter.
    return !static_cast<const EncodersConfig*>(parentParam())->setup.isEncoded() && LeafInput::isShown();
}

EncodersConfig::ContextMatrix::~ContextMatrix() = default;

param::Transform* EncodersConfig::ContextMatrix::parentTransform(param::Context /*context*/) const
{
    const Config* owner = nullptr;
    // config() can fail in two ways: the null matrix looks its configuration up and may throw,
    // while a temporary one returns the pointer it was given, which may be null. Both end the
    // chain here.
    try {
        owner = config();
    } catch (const Config::NotOnConfigException&) {
        return nullptr;
    }
    return owner ? &owner->encoders().eaTransform : nullptr;
}

bool EncodersConfig::NullContextMatrix::recalculate() const
{
    matrix().setToIdentity();
    return true;
}

const Config* EncodersConfig::NullContextMatrix::config() const
{
    return Config::configOf(this);
}

// Has no parent and keeps only the pointer to the configuration, which must therefore outlive this
// object.
EncodersConfig::TempContextMatrix::TempContextMatrix(const Config* config, double x, double y)
    : ContextMatrix(nullptr, QStringLiteral("tempContextMatrix"))
    , m_config(config)
    , m_x(x)
    , m_y(y)
{}

EncodersConfig::TempContextMatrix::~TempContextMatrix()
{
    param::Transaction guard;
}

bool EncodersConfig::TempContextMatrix::recalculate() const
{
    matrix().setToIdentity();
    matrix().translate(m_x, m_y, 0);
    return true;
}

const Config* EncodersConfig::TempContextMatrix::config() const
{
    return m_config;
}

EncodersConfig::EncAreaTransform::EncAreaTransform(EncodersConfig* owner, const QString& name)
    : Transform(owner, name)
    , m_group(owner)
{
    param::Transaction guard;
    addInput(&owner->encodingAreaCenterLinePosition);
    addInput(&owner->encodingAreaCenterLineOffset);
    addInput(&owner->encodingAreaRotation);
}

bool EncodersConfig::EncAreaTransform::recalculate() const
{
    param::Transaction guard;
    const double y0 = m_group->encodingAreaCenterLinePosition.get().value();
    const double x0 = m_group->encodingAreaCenterLineOffset.get().value();
    const double angle = m_group->encodingAreaRotation.get().value();
    matrix().setToIdentity();
    // Each call multiplies from the right, so a point is rotated first and moved afterwards. With
    // offset 5, position 20 and 90 degrees, (0, 10) turns clockwise to (10, 0) and lands on (15,
    // 20). Swapping the two calls would rotate the offsets as well.
    matrix().translate(x0, y0, 0);
    matrix().rotate(angle, 0, 0, -1);
    return true;
}

// Links the area to the part: a context matrix has eaTransform as its parent, and this hands on to
// the configuration's own transform for the same context.
param::Transform* EncodersConfig::EncAreaTransform::parentTransform(param::Context context) const
{
    const Config* config = configOrNull(m_group);
    return config ? config->transform(context).head() : nullptr;
}

// ---------------------------------------------------------------------------------------------------------------
// The group

EncodersConfig::EncodersConfig(param::Param* parent, const QString& key)
    : Param(parent, key)
    , name(this, QStringLiteral("name"))
    , setup(this, QStringLiteral("setup"), EncoderSetupValue(enums::Encoder::Setup::TIME_BASED))
    , scanAxis(this, QStringLiteral("scanAxis"), enums::Encoder::AxisId::SCAN)
    , indexAxis(this, QStringLiteral("indexAxis"), enums::Encoder::AxisId::INDEX)
    , frameQty(this, QStringLiteral("frameQty"))
    , encodingAreaCenterLinePosition(this, QStringLiteral("encodingAreaCenterLinePosition"), Position(0), true)
    , encodingAreaCenterLineOffset(this, QStringLiteral("encodingAreaCenterLineOffset"), Position(0), true)
    , encodingAreaRotation(this, QStringLiteral("encodingAreaRotation"))
    , timedRecording(this, QStringLiteral("timedRecording"), BaseType<bool>(false))
    , recordingDuration(this, QStringLiteral("recordingDuration"), datatype::Lapse(10000000), true)
    , nullCtxMatrix(this, QStringLiteral("nullCtxMatrix"))
    , eaTransform(this, QStringLiteral("eaTransform"))
{
    param::Transaction guard;
    recordingDuration.addDependency(&timedRecording);
    recordingDuration.forceUnit(secondsUnit);
    for (Param* child :
         std::initializer_list<Param*>{&name, &frameQty, &encodingAreaCenterLinePosition, &encodingAreaCenterLineOffset,
                                       &encodingAreaRotation, &timedRecording})
        child->addDependency(&setup);
}

EncodersConfig::~EncodersConfig() = default;

bool EncodersConfig::isInArea(double scanPosition, double indexPosition) const
{
    param::Transaction guard;
    return scanAxis.isInPhysRange(scanPosition) && indexAxis.isInPhysRange(indexPosition);
}

// With 101 scan frames, scan step 3 on index step 2 is frame 101 * 2 + 3 = 205. Positions off the
// raster are not refused: scan step -1 on index step 1 gives 100, the number of the last frame in
// the row before. isInArea() is the test for that.
int EncodersConfig::frameIndexAt(double scanPosition, double indexPosition) const
{
    param::Transaction guard;
    // Held in 64 bits because the frame count can exceed the int range and its product with the
    // index step even more so; the sum fits at the extremes of all three values.
    const qint64 k = scanAxis.stepAt(scanPosition);
    const qint64 j = indexAxis.stepAt(indexPosition);
    const qint64 n = scanAxis.frameQty.held().value();
    return clampToInt(n * j + k);
}

bool EncodersConfig::isEnabled(const Param* child) const
{
    param::Transaction guard;
    // The setup is answered before anything else because it must stay reachable while time-based;
    // otherwise nothing could switch the encoders on again. The two timing children then follow
    // the opposite rule to the rest, and the duration also needs timed recording to be on.
    if (!child || child == &setup)
        return Param::isEnabled(child);
    const bool encoded = setup.isEncoded();
    if (child == &timedRecording)
        return !encoded;
    if (child == &recordingDuration)
        return !encoded && timedRecording.get().value();
    return encoded;
}

void EncodersConfig::fromElement(const QDomElement& element)
{
    param::Transaction guard;
    // The setup first: it enables the children stored before it, whose values would be dropped otherwise.
    const QDomElement stored = element.firstChildElement(setup.objectName());
    // Without a stored setup the present one stays in force and decides which children accept
    // their values.
    if (!stored.isNull()) {
        setup.checkElementVersion(storedVersion(stored));
        setup.fromElement(stored);
    }
    Param::fromElement(element);
}

EncodersConfig::TypeE EncodersConfig::type() const
{
    return GROUP;
}

param::TransformStack EncodersConfig::transform(param::Context context) const
{
    // A non-null context is taken as the address of a param::Transform, such as a
    // TempContextMatrix, with no check; it must have been made from such a pointer, and the object
    // must still exist. The head's parentTransform() then leads on to eaTransform and the
    // configuration. The const_cast is needed because the stack takes a mutable head while this
    // method is const.
    param::Transform* head =
        context ? reinterpret_cast<param::Transform*>(context) : const_cast<NullContextMatrix*>(&nullCtxMatrix);
    return param::TransformStack(head, 0);
}

} // namespace zor::config
