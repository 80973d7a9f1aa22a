/*
 * Lets cursor code read, move, link and display one coordinate of a CursorPos without knowing
 * which kind of axis it handles. Axis is the value type callers hold: it owns an AxisImpl chosen
 * by kind, checks for null positions and a missing implementation, then delegates. The
 * implementations therefore take the position as valid. Most kinds share AxisImpl and its
 * switches, while AxisMP and AxisZ override what depends on the scan or on the view.
 */
#include "session/Axis.h"

#include "config/scan/Scan.h"
#include "config/scan/SoundPath.h"
#include "param/enums/EnumsScan.h"
#include "param/leaf/LeafTEnum.h"
#include "param/Transaction.h"
#include "param/model/Units.h"
#include "ptwutils/lib/HLogger.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/ViewAppearance.h"

#include <cmath>

namespace zor::cursor {

using Kind = enums::Axis;

SliceValueSource::~SliceValueSource() = default;

namespace {

// Kinds without a colour of their own get magenta. AxisZ and AxisMP pass their colours to the base
// constructor themselves, so makeAxisImpl does not come here for them.
int axisColorOf(Kind::E kind)
{
    switch (kind) {
    case Kind::X:
    case Kind::INDEX_ENCODER:
    case Kind::FRAME:
        return viewAppearance.xAxisBackgroundColor;
    case Kind::SCAN_ENCODER:
        return viewAppearance.yAxisBackgroundColor;
    case Kind::Z:
        return viewAppearance.zAxisBackgroundColor;
    case Kind::METAL_PATH:
        return viewAppearance.metalPathAxisBackgroundColor;
    case Kind::FOCAL_LAW:
        return viewAppearance.focalLawAxisBackgroundColor;
    case Kind::AMPLITUDE:
        return viewAppearance.amplitudeAxisBackgroundColor;
    default:
        return 0xFF00FF;
    }
}

// Integer coordinates move by whole indexes; the others have no smallest move of their own.
double defaultAxisStep(Kind::E kind)
{
    return kind == Kind::FOCAL_LAW || kind == Kind::FRAME || kind == Kind::INDEX_ENCODER ? 1.0 : 0.0;
}

// A null result is valid: Axis keeps the kind and answers with neutral defaults. A new kind needs
// a case here as well as in the AxisImpl switches, or it stays without an implementation.
std::unique_ptr<AxisImpl> makeAxisImpl(Kind::E kind)
{
    switch (kind) {
    case Kind::Z:
        return std::make_unique<AxisZ>();
    case Kind::METAL_PATH:
        return std::make_unique<AxisMP>();
    case Kind::X:
    case Kind::FOCAL_LAW:
    case Kind::AMPLITUDE:
    case Kind::SCAN_ENCODER:
    case Kind::INDEX_ENCODER:
    case Kind::FRAME:
        return std::make_unique<AxisImpl>(kind, defaultAxisStep(kind), axisColorOf(kind));
    default:
        return nullptr;
    }
}

} // namespace

AxisImpl::AxisImpl(Kind::E kind, double step, int color)
    : color(ViewAppearance::color(color))
    , m_kind(kind)
    , m_step(step)
{}

AxisImpl::~AxisImpl() = default;

// Axis copies through this call, so a subclass must override it; otherwise its copy would be a
// plain AxisImpl and lose the overridden behaviour.
std::unique_ptr<AxisImpl> AxisImpl::clone() const
{
    return std::make_unique<AxisImpl>(*this);
}

int AxisImpl::valueType() const
{
    switch (m_kind) {
    case Kind::FOCAL_LAW:
        return datatype::FocalLaws;
    case Kind::AMPLITUDE:
        return datatype::PercentUnit;
    case Kind::FRAME:
        return datatype::Frames;
    default:
        return datatype::Millimetre;
    }
}

double AxisImpl::value(session::CursorPos* position) const
{
    param::Transaction guard;
    switch (m_kind) {
    case Kind::X:
        return position->scanCoordinate(0);
    case Kind::Z:
        return position->scanCoordinate(2);
    case Kind::FOCAL_LAW:
        return position->focalLaw();
    case Kind::METAL_PATH:
        return position->metalPath();
    case Kind::AMPLITUDE:
        return position->amplitude();
    case Kind::SCAN_ENCODER:
        return position->scanEncoder();
    case Kind::INDEX_ENCODER:
        return position->indexEncoder();
    case Kind::FRAME:
        return position->scanFrame();
    default:
        return 0.0;
    }
}

// The counterpart of value(), in the same units. Focal law and frame are integer leaves, so the
// value is rounded to the nearest index, halves away from zero: 2.5 becomes 3.
void AxisImpl::setValue(session::CursorPos* position, double value) const
{
    param::Transaction guard;
    switch (m_kind) {
    case Kind::X:
        position->scanCoordinateLeaf(0).setValue(datatype::Position(value));
        break;
    case Kind::Z:
        position->scanCoordinateLeaf(2).setValue(datatype::Position(value));
        break;
    case Kind::FOCAL_LAW:
        position->focalLawLeaf().setValue(datatype::IntegerIndex(int(std::lround(value))));
        break;
    case Kind::METAL_PATH:
        position->metalPathLeaf().setValue(datatype::TravelLength(value));
        break;
    case Kind::AMPLITUDE:
        position->amplitudeLeaf().setValue(datatype::Amplitude(value));
        break;
    case Kind::SCAN_ENCODER:
        // setEncoderPosition takes the index position first and the scan position second. Each
        // encoder axis passes the other's current position back, so that only its own changes.
        position->setEncoderPosition(position->indexEncoder(), value);
        // In a recording the frame is the one the scan position names: a box measures the frames its corners hold.
        position->moveToScanEncoder(position->scanEncoder());
        break;
    case Kind::INDEX_ENCODER:
        position->setEncoderPosition(value, position->scanEncoder());
        break;
    case Kind::FRAME:
        position->scanFrameLeaf().setValue(datatype::IntegerIndex(int(std::lround(value))));
        break;
    default:
        break;
    }
}

// The leaf to show to the user, which can differ from the one setValue() writes: X, Z and both
// encoders use their user variants here. Null for a kind without a leaf.
param::Leaf* AxisImpl::displayLeaf(session::CursorPos* position) const
{
    param::Transaction guard;
    switch (m_kind) {
    case Kind::X:
        return &position->userCoordinateLeaf(0);
    case Kind::Z:
        return &position->userCoordinateLeaf(2);
    case Kind::FOCAL_LAW: {
        // On a sectorial scan the angle is shown instead of the law number. A scan that is missing
        // or cannot be looked up falls back to the law number, so display does not fail with the
        // lookup.
        const config::Scan* scan = nullptr;
        try {
            scan = position->scan();
        } catch (const zor::Exception&) {
            scan = nullptr;
        }
        if (scan && scan->classType() == enums::Scan::Type::SECTORIAL)
            return &position->angle;
        return &position->focalLawLeaf();
    }
    case Kind::METAL_PATH:
        return &position->metalPathLeaf();
    case Kind::AMPLITUDE:
        return &position->amplitudeLeaf();
    case Kind::SCAN_ENCODER:
        return &position->scanEncoderUser;
    case Kind::INDEX_ENCODER:
        return &position->indexEncoderUser;
    case Kind::FRAME:
        return &position->scanFrameLeaf();
    default:
        return nullptr;
    }
}

// The linked leaf is not always the one setValue() writes: a metal path axis links coordinate 2,
// as Z does, and the index encoder links the index frame.
void AxisImpl::link(session::CursorPos* a, session::CursorPos* b) const
{
    param::Transaction guard;
    switch (m_kind) {
    case Kind::X:
        a->scanCoordinateLeaf(0).linkTo(&b->scanCoordinateLeaf(0));
        break;
    case Kind::Z:
    case Kind::METAL_PATH:
        a->scanCoordinateLeaf(2).linkTo(&b->scanCoordinateLeaf(2));
        break;
    case Kind::FOCAL_LAW:
        a->focalLawLeaf().linkTo(&b->focalLawLeaf());
        break;
    case Kind::AMPLITUDE:
        a->amplitudeLeaf().linkTo(&b->amplitudeLeaf());
        break;
    case Kind::SCAN_ENCODER:
        a->scanEncoderLeaf().linkTo(&b->scanEncoderLeaf());
        break;
    case Kind::INDEX_ENCODER:
        a->indexFrameLeaf().linkTo(&b->indexFrameLeaf());
        break;
    case Kind::FRAME:
        a->scanFrameLeaf().linkTo(&b->scanFrameLeaf());
        break;
    default:
        break;
    }
}

double AxisImpl::step(const session::CursorPos* /*position*/) const
{
    return m_step;
}

AxisMP::AxisMP()
    : AxisImpl(Kind::METAL_PATH, 0.0, viewAppearance.metalPathAxisBackgroundColor)
{}

std::unique_ptr<AxisImpl> AxisMP::clone() const
{
    return std::make_unique<AxisMP>(*this);
}

// The smallest move is one bucket of the scan's sound path, so it is worked out on each call from
// the position's current scan. Without a position, a scan or a valid sound path it is 0, which
// offset() takes as no minimum.
double AxisMP::step(const session::CursorPos* position) const
{
    param::Transaction guard;
    try {
        const config::Scan* scan = position ? position->scan() : nullptr;
        if (!scan)
            return 0.0;
        const config::SoundPath soundPath = config::SoundPath::of(*scan);
        return soundPath.isValid() ? soundPath.perBucket() : 0.0;
    } catch (const zor::Exception&) {
        return 0.0;
    }
}

AxisZ::AxisZ()
    : AxisImpl(Kind::Z, 0.0, viewAppearance.zAxisBackgroundColor)
{}

std::unique_ptr<AxisImpl> AxisZ::clone() const
{
    return std::make_unique<AxisZ>(*this);
}

// A slice value from the cursor's view takes precedence over the position's own coordinate.
// Exactly 0.0 counts as no slice value and falls back to the stored coordinate, as does a position
// without a cursor or a source. Writing is not overridden, so setValue() still goes to coordinate
// 2.
double AxisZ::value(session::CursorPos* position) const
{
    param::Transaction guard;
    if (const session::Cursor* cursor = position->myCursor()) {
        if (const SliceValueSource* view = cursor->sliceValueSource()) {
            const double slice = view->sliceValue(position->scanFrame());
            if (slice != 0.0)
                return slice;
        }
    }
    return AxisImpl::value(position);
}

Axis::Axis(Kind::E kind)
    : m_kind(kind)
    , m_impl(makeAxisImpl(kind))
{}

// The implementation is held by unique pointer, so a copy clones it and shares nothing with the
// source. A missing implementation stays missing.
Axis::Axis(const Axis& other)
    : m_kind(other.m_kind)
    , m_impl(other.m_impl ? other.m_impl->clone() : nullptr)
{}

Axis& Axis::operator=(const Axis& other)
{
    if (this != &other) {
        m_kind = other.m_kind;
        m_impl = other.m_impl ? other.m_impl->clone() : nullptr;
    }
    return *this;
}

Axis::~Axis() = default;

Kind::E Axis::type() const
{
    return m_impl ? m_impl->type() : m_kind;
}

// Logs an error when the implementation is missing. The operations that act on a position ask
// here; plain queries such as valueType(), step() and color() return their defaults silently.
bool Axis::usable(const char* operation) const
{
    if (m_impl)
        return true;
    HLogger::error(QStringLiteral("cursor::Axis::%1: the axis %2 has no implementation")
                       .arg(QLatin1String(operation), param::EnumValueOf<Kind>(m_kind).toString()));
    return false;
}

int Axis::valueType() const
{
    return m_impl ? m_impl->valueType() : 0;
}

double Axis::value(session::CursorPos* position) const
{
    // The position is tested first, so a null one gives 0.0 without a log entry.
    return position && usable("value") ? m_impl->value(position) : 0.0;
}

void Axis::setValue(session::CursorPos* position, double value) const
{
    if (position && usable("setValue"))
        m_impl->setValue(position, value);
}

param::Leaf* Axis::displayLeaf(session::CursorPos* position) const
{
    return position && usable("displayLeaf") ? m_impl->displayLeaf(position) : nullptr;
}

void Axis::link(session::CursorPos* a, session::CursorPos* b) const
{
    // Linking a position to itself is skipped, since it would link a leaf to itself.
    if (a && b && a != b && usable("link"))
        m_impl->link(a, b);
}

double Axis::step(const session::CursorPos* position) const
{
    return m_impl ? m_impl->step(position) : 0.0;
}

// With wholeStep, a move smaller than the axis step is raised to one step in the same direction,
// so that a small drag still has an effect. On a focal law axis at 5, an amount of 0.3 becomes 1
// and gives 6; without wholeStep, 5.3 would round back to 5. Larger amounts are not snapped to
// multiples of the step.
void Axis::offset(session::CursorPos* position, double amount, bool wholeStep) const
{
    if (!position || amount == 0.0 || !usable("offset"))
        return;
    const double smallest = m_impl->step(position);
    if (wholeStep && smallest > 0.0 && std::abs(amount) < smallest)
        amount = amount > 0.0 ? smallest : -smallest;
    // Spans the read and the write, since the new value is built on the current one.
    param::Transaction guard;
    m_impl->setValue(position, m_impl->value(position) + amount);
}

QColor Axis::color() const
{
    // The same magenta that axisColorOf() gives an unlisted kind.
    return m_impl ? m_impl->color : ViewAppearance::color(0xFF00FF);
}

bool Axis::hasLabels() const
{
    return m_impl && m_impl->hasLabels;
}

// Without an implementation the flag has nowhere to be kept: the call does nothing and
// secondFlag() stays false.
void Axis::setSecondFlag(bool flag)
{
    if (m_impl)
        m_impl->secondFlag = flag;
}

bool Axis::secondFlag() const
{
    return m_impl && m_impl->secondFlag;
}

} // namespace zor::cursor
