#include "session/CursorPos.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/inspection/EncodersConfig.h"
#include "config/inspection/Inspection.h"
#include "config/probe/Probe.h"
#include "config/scan/Scan.h"
#include "config/scan/SoundPath.h"
#include "config/wedge/Wedge.h"
#include "param/enums/EnumsInspection.h"
#include "param/enums/EnumsView.h"
#include "param/leaf/LeafOutputImpl.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"
#include "param/leaf/DisplayEntry.h"
#include "param/model/Units.h"
#include "ptwutils/lib/MessageQueue.h"
#include "session/Cursor.h"
#include "session/Gate.h"
#include "session/TofdLaw.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace zor::session {

namespace {

using Axis = enums::Axis;

// How far (mm) a place may lie from its nearest beam point and still stand on that beam.
constexpr double offBeamMiss = 1e-6;

// The position above a coordinate leaf: its parent, or the parent of its coordinate group.
CursorPos* positionOf(const param::Param* leaf)
{
    for (const param::Param* p = const_cast<param::Param*>(leaf)->parent<param::Param>(); p; p = p->parentParam()) {
        if (auto* position = dynamic_cast<const CursorPos*>(p))
            return const_cast<CursorPos*>(position);
    }
    throw Exception(leaf->path() + QStringLiteral(" is not a coordinate of a cursor position"),
                    Exception::MissingParent);
}

} // namespace

// The coordinate leaves: read the position when recalculated, write it when set and changed.
#define ZOR_CURSOR_POS_AXIS_MEMBERS(Name, Base, Getter, Setter, AxisValue, CrossScan)                                  \
    CursorPos::Name::Name(CursorPos* parent, const QString& name)                                                      \
        : Base(parent, name)                                                                                           \
    {}                                                                                                                 \
    CursorPos::Name::~Name() = default;                                                                                \
    bool CursorPos::Name::recalculate() const                                                                          \
    {                                                                                                                  \
        storedValue() = TType(positionOf(this)->Getter());                                                             \
        return true;                                                                                                   \
    }                                                                                                                  \
    bool CursorPos::Name::setValue(const TType& value)                                                                 \
    {                                                                                                                  \
        param::Transaction guard;                                                                                      \
        get();                                                                                                         \
        if (positionOf(this)->isMoving())                                                                              \
            return false;                                                                                              \
        if (!storeValue(value))                                                                                        \
            return false;                                                                                              \
        positionOf(this)->Setter(value.value());                                                                       \
        /* The position keeps its coordinate within the scan: the leaf reads the one it holds. */                      \
        storedValue() = TType(positionOf(this)->Getter());                                                             \
        return true;                                                                                                   \
    }                                                                                                                  \
    int CursorPos::Name::axisType() const                                                                              \
    {                                                                                                                  \
        return AxisValue;                                                                                              \
    }                                                                                                                  \
    bool CursorPos::Name::crossScanLinkAllowed() const                                                                 \
    {                                                                                                                  \
        return CrossScan;                                                                                              \
    }

ZOR_CURSOR_POS_AXIS_MEMBERS(FocalLaw, cursor::LeafLinkableAxis<datatype::IntegerIndex>, focalLaw, moveToFocalLaw,
                            Axis::FOCAL_LAW, false)
ZOR_CURSOR_POS_AXIS_MEMBERS(Sample, cursor::LeafLinkableAxis<datatype::IntegerIndex>, sample, moveToSample,
                            Axis::METAL_PATH, false)
ZOR_CURSOR_POS_AXIS_MEMBERS(IndexFrame, cursor::LeafLinkableAxis<datatype::IntegerIndex>, indexFrame, moveToIndexFrame,
                            Axis::INDEX_ENCODER, true)
ZOR_CURSOR_POS_AXIS_MEMBERS(ScanFrame, cursor::LeafLinkableAxis<datatype::IntegerIndex>, scanFrame, moveToScanFrame,
                            Axis::FRAME, true)
ZOR_CURSOR_POS_AXIS_MEMBERS(ScanEncoder, cursor::LeafLinkableAxis<datatype::Position>, scanEncoder, moveToScanEncoder,
                            Axis::SCAN_ENCODER, true)

#undef ZOR_CURSOR_POS_AXIS_MEMBERS

// The names the bars and menus show for the coordinates.
#define ZOR_CURSOR_POS_AXIS_NAME(Name, Text)                                                                           \
    QString CursorPos::Name::uiNameShort() const                                                                       \
    {                                                                                                                  \
        return QCoreApplication::translate("Parameter::CursorPos", Text);                                              \
    }

ZOR_CURSOR_POS_AXIS_NAME(FocalLaw, "Focal Law")
ZOR_CURSOR_POS_AXIS_NAME(Sample, "Sample")
ZOR_CURSOR_POS_AXIS_NAME(IndexFrame, "Index Frame")
ZOR_CURSOR_POS_AXIS_NAME(ScanFrame, "Scan Frame")
ZOR_CURSOR_POS_AXIS_NAME(ScanEncoder, "Scan Encoder")

#undef ZOR_CURSOR_POS_AXIS_NAME

QString CursorPos::Amplitude::uiNameShort() const
{
    // A point of a cursor that measures the signal under it stands at a height of the amplitude axis, which its
    // peak does not read: "Amplitude" is the peak's.
    param::Transaction guard;
    const auto* position = dynamic_cast<const CursorPos*>(parentParam());
    const Cursor* cursor = position && position->pointIndex() >= 0 ? position->myCursor() : nullptr;
    const int type = cursor ? int(cursor->cursorType.get().value()) : -1;
    if (type == enums::CursorType::CARTESIAN || type == enums::CursorType::CARTESIAN_EXTRACTOR ||
        type == enums::CursorType::BOX || type == enums::CursorType::ANGULAR || type == enums::CursorType::ANGULAR_BOX)
        return QCoreApplication::translate("Parameter::CursorPos", "Height");
    return QCoreApplication::translate("Parameter::CursorPos", "Amplitude");
}

CursorPos::MetalPath::MetalPath(CursorPos* parent, const QString& name)
    : cursor::LeafLinkableAxis<datatype::TravelLength>(parent, name)
{}

CursorPos::MetalPath::~MetalPath() = default;

bool CursorPos::MetalPath::recalculate() const
{
    storedValue() = TType(positionOf(this)->metalPath());
    return true;
}

bool CursorPos::MetalPath::setValue(const TType& value)
{
    param::Transaction guard;
    get();
    CursorPos* position = positionOf(this);
    if (position->isMoving())
        return false;
    if (param::isDisplayEntry()) {
        auto* gate = dynamic_cast<Gate*>(position->myCursor());
        QString reason;
        if (gate && !gate->acceptsEndPath(*position, value.value(), reason)) {
            // Nothing changes; the user is told why.
            gui::postMessage(gui::MessageQueue::Warning, reason);
            return false;
        }
    }
    if (!storeValue(value))
        return false;
    position->setMetalPathAndSample(value.value());
    return true;
}

int CursorPos::MetalPath::axisType() const
{
    return Axis::METAL_PATH;
}

bool CursorPos::MetalPath::crossScanLinkAllowed() const
{
    return false;
}

QString CursorPos::MetalPath::uiNameShort() const
{
    return QCoreApplication::translate("Parameter::CursorPos", "Metal Path");
}

QString CursorPos::MetalPath::uiNameLong() const
{
    param::Transaction guard;
    // A scan that tells its path in time (a TOFD scan) shows the row in microseconds: it is named so.
    const Leaf* shown = uiLeaf();
    const bool inTime = shown && shown->unit() == datatype::Microsecond;
    // The two ends of a gate, told apart where both are listed.
    const CursorPos* position = positionOf(this);
    const auto* gate = dynamic_cast<const Gate*>(position->myCursor());
    if (gate && int(gate->cursorType.get().value()) == enums::CursorType::GATE) {
        const int index = position->pointIndex();
        if (index == 0)
            return inTime ? QCoreApplication::translate("Parameter::CursorPos", "Start (Time)")
                          : QCoreApplication::translate("Parameter::CursorPos", "Start (Metal Path)");
        if (index == 1)
            return inTime ? QCoreApplication::translate("Parameter::CursorPos", "End (Time)")
                          : QCoreApplication::translate("Parameter::CursorPos", "End (Metal Path)");
    }
    return inTime ? QCoreApplication::translate("Parameter::CursorPos", "Time") : uiNameShort();
}

CursorPos::Amplitude::Amplitude(CursorPos* parent, const QString& name)
    : cursor::LeafLinkableAxis<datatype::Amplitude>(parent, name)
{}

CursorPos::Amplitude::~Amplitude() = default;

bool CursorPos::Amplitude::recalculate() const
{
    storedValue() = TType(positionOf(this)->amplitude());
    return true;
}

bool CursorPos::Amplitude::setValue(const TType& value)
{
    param::Transaction guard;
    get();
    const TType clamped(std::clamp(value.value(), min().value(), max().value()));
    if (!storeValue(clamped))
        return false;
    positionOf(this)->setAmplitude(clamped.value());
    notifyDependencyAffected(this);
    return true;
}

int CursorPos::Amplitude::axisType() const
{
    return Axis::AMPLITUDE;
}

bool CursorPos::Amplitude::crossScanLinkAllowed() const
{
    return true;
}

CursorPos::LinkablePosition::LinkablePosition(param::Param* parent, const QString& name)
    : cursor::LeafLinkableAxis<datatype::Position>(parent, name)
{}

CursorPos::LinkablePosition::~LinkablePosition() = default;

bool CursorPos::LinkablePosition::recalculate() const
{
    storedValue() = TType(positionOf(this)->scanCoordinate(axisType()));
    return true;
}

bool CursorPos::LinkablePosition::setValue(const TType& value)
{
    param::Transaction guard;
    get();
    CursorPos* position = positionOf(this);
    if (position->isMoving())
        return false;
    if (!storeValue(value))
        return false;
    position->moveAlongScanAxis(axisType(), value.value());
    return true;
}

#define ZOR_CURSOR_POS_SCAN_AXIS_MEMBERS(Name, AxisValue)                                                              \
    CursorPos::Name::Name(param::Param* parent, const QString& name)                                                   \
        : LinkablePosition(parent, name)                                                                               \
    {}                                                                                                                 \
    CursorPos::Name::~Name() = default;                                                                                \
    int CursorPos::Name::axisType() const                                                                              \
    {                                                                                                                  \
        return AxisValue;                                                                                              \
    }

ZOR_CURSOR_POS_SCAN_AXIS_MEMBERS(XScan, Axis::X)
ZOR_CURSOR_POS_SCAN_AXIS_MEMBERS(YScan, Axis::Y)
ZOR_CURSOR_POS_SCAN_AXIS_MEMBERS(ZScan, Axis::Z)

#undef ZOR_CURSOR_POS_SCAN_AXIS_MEMBERS

// ---------------------------------------------------------------------------------------------------------------
// Computed values and coordinate systems

template <class T>
CursorPos::Value<T>::Value(param::Param* parent, const QString& name, CursorPos* position, Getter getter, bool withUi)
    : param::LeafOutput<T>(parent, name, withUi)
    , m_position(position)
    , m_getter(std::move(getter))
{}

template <class T>
CursorPos::Value<T>::~Value() = default;

template <class T>
bool CursorPos::Value<T>::recalculate() const
{
    this->storedValue() = T(m_getter(*m_position));
    return true;
}

template <class T>
void CursorPos::Value<T>::refresh()
{
    if (!this->isDirty() && this->storedValue() == T(m_getter(*m_position)))
        return;
    this->invalidate();
}

template class CursorPos::Value<datatype::Angle>;
template class CursorPos::Value<datatype::IntegerIndex>;
template class CursorPos::Value<datatype::Length>;
template class CursorPos::Value<datatype::Position>;

CursorPos::CoordinatePosition::CoordinatePosition(CursorPos* parent, const QString& name)
    : param::Param(parent, name)
{}

CursorPos::CoordinatePosition::~CoordinatePosition() = default;

param::Param::TypeE CursorPos::CoordinatePosition::type() const
{
    return GROUP;
}

CursorPos::LinkablePosition* CursorPos::CoordinatePosition::linkableZ()
{
    return nullptr;
}

CursorPos::ScanPosition::ScanPosition(CursorPos* parent, const QString& name)
    : CoordinatePosition(parent, name)
    , xScan(this, QStringLiteral("xScan"))
    , yScan(this, QStringLiteral("yScan"))
    , zScan(this, QStringLiteral("zScan"))
{}

CursorPos::ScanPosition::~ScanPosition() = default;

param::LeafT<datatype::Position>& CursorPos::ScanPosition::coordinate(int axis)
{
    return axis <= 0   ? static_cast<param::LeafT<datatype::Position>&>(xScan)
           : axis == 1 ? static_cast<param::LeafT<datatype::Position>&>(yScan)
                       : zScan;
}

CursorPos::LinkablePosition* CursorPos::ScanPosition::linkableZ()
{
    return &zScan;
}

CursorPos::ComputedPosition::ComputedPosition(CursorPos* parent, const QString& name, const QString& suffix, int system)
    : CoordinatePosition(parent, name)
    , x(
          this, QStringLiteral("x") + suffix, parent,
          [system](const CursorPos& p) { return p.computedCoordinate(system, 0); }, true)
    , y(
          this, QStringLiteral("y") + suffix, parent,
          [system](const CursorPos& p) { return p.computedCoordinate(system, 1); }, true)
    , z(
          this, QStringLiteral("z") + suffix, parent,
          [system](const CursorPos& p) { return p.computedCoordinate(system, 2); }, true)
{}

CursorPos::ComputedPosition::~ComputedPosition() = default;

param::LeafT<datatype::Position>& CursorPos::ComputedPosition::coordinate(int axis)
{
    return axis <= 0 ? x : axis == 1 ? y : z;
}

void CursorPos::ComputedPosition::refresh()
{
    x.refresh();
    y.refresh();
    z.refresh();
}

CursorPos::UserCoordinate::UserCoordinate(param::Param* parent, const QString& name, CursorPos* position, int axis)
    : param::LeafRef<datatype::Position>(parent, name, &position->scanCoordinateLeaf(axis), QString(), false, false,
                                         true)
    , m_position(position)
    , m_axis(axis)
{
    param::Transaction guard;
    // The set-up decides the system the coordinate refers to.
    if (const config::Config* config = position->config())
        addInput(&const_cast<config::EncodersConfig&>(config->encoders()).setup);
}

CursorPos::UserCoordinate::~UserCoordinate() = default;

void CursorPos::UserCoordinate::retarget()
{
    param::Transaction guard;
    const config::Config* config = m_position->config();
    const bool encoded = config && config->encoders().setup.isEncoded();
    param::LeafT<datatype::Position>* wanted =
        encoded ? &m_position->worldPos.coordinate(m_axis) : &m_position->scanPos.coordinate(m_axis);
    if (target() != wanted)
        setReference(wanted);
}

void CursorPos::UserCoordinate::notifyDependencyAffected(const param::Param* dependency)
{
    // The world system exists only once the whole position is built.
    if (m_position->m_built)
        retarget();
    LeafRef::notifyDependencyAffected(dependency);
}

CursorPos::XUser::XUser(param::Param* parent, const QString& name, CursorPos* position)
    : UserCoordinate(parent, name, position, 0)
{}

CursorPos::YUser::YUser(param::Param* parent, const QString& name, CursorPos* position)
    : UserCoordinate(parent, name, position, 1)
{}

CursorPos::ZUser::ZUser(param::Param* parent, const QString& name, CursorPos* position)
    : UserCoordinate(parent, name, position, 2)
{}

param::LeafRef<datatype::Position>* CursorPos::PositionRefFactory::create(param::Param* parent, CursorPos* position,
                                                                          param::LeafT<datatype::Position>* target)
{
    param::Transaction guard;
    for (int axis = 0; position && axis < 3; ++axis) {
        // The world system is there only once the whole position is built.
        const bool own = target == &position->scanCoordinateLeaf(axis) ||
                         (position->m_built && target == &position->worldPos.coordinate(axis));
        if (!own)
            continue;
        switch (axis) {
        case 0:
            return new XUser(parent, QStringLiteral("xUser"), position);
        case 1:
            return new YUser(parent, QStringLiteral("yUser"), position);
        default:
            return new ZUser(parent, QStringLiteral("zUser"), position);
        }
    }
    return new param::LeafRef<datatype::Position>(parent, QStringLiteral("UnknownPos"), target, QString(), true, true,
                                                  true);
}

CursorPos::UserPosition::UserPosition(CursorPos* parent, const QString& name)
    : CoordinatePosition(parent, name)
    , xUser(static_cast<XUser&>(*PositionRefFactory::create(this, parent, &parent->scanCoordinateLeaf(0))))
    , yUser(static_cast<YUser&>(*PositionRefFactory::create(this, parent, &parent->scanCoordinateLeaf(1))))
    , zUser(static_cast<ZUser&>(*PositionRefFactory::create(this, parent, &parent->scanCoordinateLeaf(2))))
{}

CursorPos::UserPosition::~UserPosition() = default;

param::LeafT<datatype::Position>& CursorPos::UserPosition::coordinate(int axis)
{
    return axis <= 0   ? static_cast<param::LeafT<datatype::Position>&>(xUser)
           : axis == 1 ? static_cast<param::LeafT<datatype::Position>&>(yUser)
                       : zUser;
}

void CursorPos::UserPosition::retarget()
{
    xUser.retarget();
    yUser.retarget();
    zUser.retarget();
}

CursorPos::IsInScanArea::IsInScanArea(CursorPos* parent, const QString& name)
    : LeafOutput(parent, name)
{
    param::Transaction guard;
    addInput(&parent->scanEncoderLeaf());
    addInput(&parent->indexEncoderLeaf);
    if (const config::Config* config = parent->config()) {
        auto& encoders = const_cast<config::EncodersConfig&>(config->encoders());
        addInput(&encoders.setup);
        for (bool index : {false, true}) {
            addInput(&encoders.encoder(index).firstFramePos);
            addInput(&encoders.encoder(index).stop);
        }
    }
}

CursorPos::IsInScanArea::~IsInScanArea() = default;

bool CursorPos::IsInScanArea::recalculate() const
{
    const CursorPos* position = positionOf(this);
    const config::Config* config = position->config();
    bool inside = true;
    if (config && config->encoders().setup.isEncoded()) {
        for (bool index : {false, true}) {
            const config::EncodersConfig::Encoder& axis = config->encoders().encoder(index);
            if (!axis.isEnabled(nullptr))
                continue;
            const double first = axis.firstFramePos.get().value();
            const double last = axis.stop.get().value();
            const double value = index ? position->indexEncoder() : position->scanEncoder();
            const double tolerance = 1e-9;
            inside = inside && value >= std::min(first, last) - tolerance && value <= std::max(first, last) + tolerance;
        }
    }
    // A computed point also has to lie on the beams; one never computed is judged by its encoders alone.
    if (position->isPositionValid())
        inside = inside && position->m_onBeams;
    storedValue() = TType(inside);
    return true;
}

CursorPos::TrueDepthString::TrueDepthString(CursorPos* parent, const QString& name)
    : LeafOutput(parent, name)
{
    param::Transaction guard;
    addInput(&parent->trueDepthValue);
    // The text is in the user's unit: a toggle of the unit renews it.
    if (param::Leaf* shown = parent->trueDepthValue.uiLeaf(); shown && shown != &parent->trueDepthValue)
        addInput(shown);
}

CursorPos::TrueDepthString::~TrueDepthString() = default;

bool CursorPos::TrueDepthString::recalculate() const
{
    const CursorPos* position = positionOf(this);
    storedValue() = TType(position->trueDepthValue.uiLeaf()->contentsString());
    return true;
}

CursorPos::EncoderContextMatrix::EncoderContextMatrix(CursorPos* parent, const QString& name)
    : ContextMatrix(parent, name)
    , m_position(parent)
{
    param::Transaction guard;
    addInput(&parent->scanEncoderLeaf());
    addInput(&parent->indexEncoderLeaf);
}

CursorPos::EncoderContextMatrix::~EncoderContextMatrix() = default;

bool CursorPos::EncoderContextMatrix::recalculate() const
{
    matrix().setToIdentity();
    matrix().translate(m_position->indexEncoder(), m_position->scanEncoder(), 0);
    return true;
}

const config::Config* CursorPos::EncoderContextMatrix::config() const
{
    return m_position->config();
}

// ---------------------------------------------------------------------------------------------------------------
// The position

CursorPos::CursorPos(param::Param* parent, const QString& name)
    : param::Param(parent, name)
    , m_focalLawLeaf(new FocalLaw(this, QStringLiteral("focalLaw")))
    , m_sampleLeaf(new Sample(this, QStringLiteral("sample")))
    , m_indexFrameLeaf(new IndexFrame(this, QStringLiteral("indexFrame")))
    , m_scanFrameLeaf(new ScanFrame(this, QStringLiteral("scanFrame")))
    , m_metalPathLeaf(new MetalPath(this, QStringLiteral("metalPath")))
    , m_scanEncoderLeaf(new ScanEncoder(this, QStringLiteral("scanEncoder")))
    , m_amplitudeLeaf(new Amplitude(this, QStringLiteral("amplitude")))
    , scanPos(*new ScanPosition(this, QStringLiteral("ScanPos")))
    , userPos(*new UserPosition(this, QStringLiteral("UserPos")))
    , worldPos(*new ComputedPosition(this, QStringLiteral("WorldPos"), QStringLiteral("World"), 0))
    , wedgeRefPos(*new ComputedPosition(this, QStringLiteral("WedgeRefPos"), QStringLiteral("WedgeRef"), 1))
    , angle(*new Value<datatype::Angle>(this, QStringLiteral("angle"), this, &CursorPos::angleValue, true))
    , indexEncoderLeaf(
          *new Value<datatype::Position>(this, QStringLiteral("indexEncoder"), this, &CursorPos::indexEncoder, true))
    , scanEncoderUser(
          *new Value<datatype::Position>(this, QStringLiteral("scanEncoderUser"), this, &CursorPos::scanEncoder, true))
    , indexEncoderUser(*new Value<datatype::Position>(this, QStringLiteral("indexEncoderUser"), this,
                                                      &CursorPos::indexEncoder, true))
    , isInScanArea(*new IsInScanArea(this, QStringLiteral("isInScanArea")))
    , scanSampleIndex(*new Value<datatype::IntegerIndex>(this, QStringLiteral("scanSampleIndex"), this,
                                                         &CursorPos::scanSampleIndexValue, false))
    , trueDepthValue(
          *new Value<datatype::Length>(this, QStringLiteral("trueDepthValue"), this, &CursorPos::trueDepth, true))
    , trueDepthString(*new TrueDepthString(this, QStringLiteral("trueDepthString")))
    , encoderContextMatrix(*new EncoderContextMatrix(this, QStringLiteral("encoderContextMatrix")))
{
    param::Transaction guard;
    // Measurements, not settings: a point out of its scan's range never refuses a transaction.
    setCheckState(2);
    // The names a user reads wherever a coordinate is listed: the measurement cell, the report, the CSV. Short, as the
    // report's cells give a name and its value a quarter of the page.
    const auto named = [](param::Param& leaf, const char* text) { leaf.setUiName(QLatin1String(text)); };
    for (CoordinatePosition* system :
         {static_cast<CoordinatePosition*>(&scanPos), static_cast<CoordinatePosition*>(&worldPos)}) {
        named(system->coordinate(0), "Surface Dist.");
        named(system->coordinate(1), "Scan Dist.");
        named(system->coordinate(2), "Depth");
    }
    named(wedgeRefPos.x, "Wedge X");
    named(wedgeRefPos.y, "Wedge Y");
    named(wedgeRefPos.z, "Wedge Z");
    named(angle, "Angle");
    named(indexEncoderLeaf, "Index Axis");
    named(scanEncoderUser, "Scan Axis");
    named(indexEncoderUser, "Index Axis");
    named(isInScanArea, "In Scan Area");
    named(scanSampleIndex, "Sample Index");
    named(trueDepthValue, "True Depth");
    named(trueDepthString, "True Depth");
    scanEncoderUser.addInput(m_scanEncoderLeaf);
    m_built = true;
    userPos.retarget();
}

CursorPos::~CursorPos() = default;

double CursorPos::scanCoordinate(int axis) const
{
    return axis >= 0 && axis < 3 ? m_scan[axis] : 0.0;
}

double CursorPos::computedCoordinate(int system, int axis) const
{
    if (axis < 0 || axis > 2)
        return 0.0;
    return system == 0 ? m_world[axis] : m_wedgeRef[axis];
}

CursorPos::LinkablePosition& CursorPos::scanCoordinateLeaf(int axis)
{
    return axis <= 0   ? static_cast<LinkablePosition&>(scanPos.xScan)
           : axis == 1 ? static_cast<LinkablePosition&>(scanPos.yScan)
                       : scanPos.zScan;
}

CursorPos::UserCoordinate& CursorPos::userCoordinateLeaf(int axis)
{
    return axis <= 0   ? static_cast<UserCoordinate&>(userPos.xUser)
           : axis == 1 ? static_cast<UserCoordinate&>(userPos.yUser)
                       : userPos.zUser;
}

namespace {

template <class V, class L>
void store(V& field, V value, L* leaf, const CursorPos* position)
{
    param::Transaction guard;
    if (field == value)
        return;
    field = value;
    leaf->notifyDependencyAffected(position);
}

} // namespace

void CursorPos::setFocalLaw(int value)
{
    param::Transaction guard;
    store(m_focalLaw, value, m_focalLawLeaf, this);
    // The angle is the focal law's: a beam chosen by its number alone must not keep the former beam's angle.
    const config::Scan* scan = nullptr;
    try {
        scan = this->scan();
    } catch (const zor::Exception&) {
        scan = nullptr;
    }
    if (!scan)
        return;
    const auto& laws = scan->focalLawList.get();
    if (value < 0 || value >= laws.size())
        return;
    m_angle = laws.at(value).rx.refractedAngleDeg;
    angle.refresh();
}

void CursorPos::setSample(int value)
{
    store(m_sample, value, m_sampleLeaf, this);
}

void CursorPos::setIndexFrame(int value)
{
    store(m_indexFrame, value, m_indexFrameLeaf, this);
}

void CursorPos::setScanFrame(int value)
{
    store(m_scanFrame, value, m_scanFrameLeaf, this);
}

void CursorPos::setMetalPath(double value)
{
    param::Transaction guard;
    if (m_metalPath == value)
        return;
    store(m_metalPath, value, m_metalPathLeaf, this);
    if (Cursor* cursor = myCursor())
        cursor->pointPathChanged(*this);
}

void CursorPos::setMetalPathAndSample(double value)
{
    param::Transaction guard;
    if (std::isfinite(value) && moveOnBeam(m_focalLaw, value))
        return;
    setMetalPath(value);
    // Without the beams' paths (not cast yet) the sample still follows the path: the views place a point by it.
    const config::Scan* scan = scanOrNull();
    if (!scan || !std::isfinite(value))
        return;
    const int samples = int(std::min<unsigned>(unsigned(scan->bucketsPerBeam.get().value()), 2147483647u));
    const config::SoundPath soundPath = config::SoundPath::of(*scan);
    if (samples <= 0 || !soundPath.isValid())
        return;
    setSample(int(std::clamp(std::round(soundPath.bucketOfPath(value)), 0.0, double(samples - 1))));
}

void CursorPos::setScanEncoder(double value)
{
    param::Transaction guard;
    const bool changed = m_scanEncoder != value;
    store(m_scanEncoder, value, m_scanEncoderLeaf, this);
    if (changed)
        refreshComputed();
}

namespace {

// The scan axis of a recording whose frames lie on a grid; null for a live or set-up file, or without a step.
const config::EncodersConfig::Encoder* recordedScanAxis(const config::Config* config)
{
    if (!config || !config->analysis().get().value())
        return nullptr;
    const config::EncodersConfig::Encoder& axis = config->encoders().scanAxis;
    return std::abs(axis.step.get().value()) > 1e-9 ? &axis : nullptr;
}

// The frames a recording holds along its scan axis: an encoded scan's positions; the recording's frames, one after
// the other, where they were counted in time (the scan axis, not enabled then, counts one).
int recordedScanFrames(const config::Config& config)
{
    const unsigned frames = config.encoders().setup.isEncoded() ? config.encoders().scanAxis.frameQty.get().value()
                                                                : config.inspection().frameQty.get().value();
    return int(std::min<unsigned>(frames, 2147483647u));
}

// The index axis of a raster recording, whose lines lie on a grid; null otherwise.
const config::EncodersConfig::Encoder* recordedIndexAxis(const config::Config* config)
{
    if (!config || !config->analysis().get().value() ||
        int(config->encoders().setup.get().value()) != enums::Encoder::Setup::SCAN_AND_INDEX_AXES)
        return nullptr;
    const config::EncodersConfig::Encoder& axis = config->encoders().indexAxis;
    return std::abs(axis.step.get().value()) > 1e-9 ? &axis : nullptr;
}

} // namespace

void CursorPos::moveToIndexFrame(int value)
{
    param::Transaction guard;
    setIndexFrame(value);
    if (const config::EncodersConfig::Encoder* axis = recordedIndexAxis(config()))
        setEncoderPosition(axis->firstFramePos.get().value() + double(value) * axis->step.get().value(), m_scanEncoder);
}

void CursorPos::moveToScanFrame(int value)
{
    param::Transaction guard;
    setScanFrame(value);
    if (const config::EncodersConfig::Encoder* axis = recordedScanAxis(config()))
        setScanEncoder(axis->firstFramePos.get().value() + double(value) * axis->step.get().value());
}

void CursorPos::moveToScanEncoder(double value)
{
    param::Transaction guard;
    setScanEncoder(value);
    if (const config::EncodersConfig::Encoder* axis = recordedScanAxis(config())) {
        const int last = recordedScanFrames(*config()) - 1;
        setScanFrame(std::clamp(axis->stepAt(value), 0, std::max(last, 0)));
    }
}

void CursorPos::setScanCoordinate(int axis, double value)
{
    if (axis < 0 || axis > 2)
        return;
    param::Transaction guard;
    const bool changed = m_scan[axis] != value;
    store(m_scan[axis], value, &scanCoordinateLeaf(axis), this);
    if (changed)
        refreshComputed();
}

void CursorPos::setAmplitude(double value)
{
    // The amplitude leaf notifies itself after its own writes.
    param::Transaction guard;
    m_amplitude = value;
}

void CursorPos::setEncoderPosition(double index, double scan)
{
    param::Transaction guard;
    const auto clampTo = [](double value, const param::LeafT<datatype::Position>& leaf) {
        if (std::isnan(value))
            return leaf.get().value();
        return std::clamp(value, leaf.min().value(), leaf.max().value());
    };
    const double newIndex = clampTo(index, indexEncoderLeaf);
    const double newScan = clampTo(scan, *m_scanEncoderLeaf);
    bool changed = false;
    if (newIndex != m_indexEncoder) {
        m_indexEncoder = newIndex;
        indexEncoderLeaf.invalidate();
        indexEncoderUser.invalidate();
        changed = true;
    }
    if (newScan != m_scanEncoder) {
        store(m_scanEncoder, newScan, m_scanEncoderLeaf, this);
        changed = true;
    }
    if (changed)
        refreshComputed();
}

void CursorPos::refreshComputed()
{
    param::Transaction guard;
    for (int axis = 0; axis < 3; ++axis) {
        m_world[axis] = m_scan[axis];
    }
    m_world[0] += m_indexEncoder;
    m_world[1] += m_scanEncoder;
    worldPos.refresh();
    wedgeRefPos.refresh();
    isInScanArea.invalidate();
    angle.refresh();
    trueDepthValue.refresh();
    scanSampleIndex.refresh();
    scanEncoderUser.refresh();
    indexEncoderUser.refresh();
}

namespace {

// The receiving wedge's frame of a scan: its rays are stored in it.
param::TransformStack receiveWedgeFrame(const config::Scan& scan)
{
    const auto* probe = dynamic_cast<const config::Probe*>(scan.probeNameRx.item());
    if (!probe || !probe->wedge())
        throw zor::Exception(scan.path() + QStringLiteral(" has no receiving wedge"), zor::Exception::MissingChild);
    return probe->wedge()->transform(0);
}

// The scene's axes (x, -z, -y) and back; the map is its own inverse.
math::Point3d fromSceneAxes(const math::Point3f& p)
{
    return math::Point3d(double(p.x()), -double(p.z()), -double(p.y()));
}

struct CursorScanGrid
{
    int laws = 0;
    int samples = 0;
    config::SoundPath soundPath;

    double pathOfSample(int sample) const { return soundPath.pathOfBucket(double(sample)); }
    int sampleOfPath(double path) const
    {
        return int(std::clamp(std::round(soundPath.bucketOfPath(path)), 0.0, double(samples - 1)));
    }
};

CursorScanGrid cursorScanGridOf(const config::Scan& scan)
{
    CursorScanGrid grid;
    grid.laws = scan.focalLawList.get().size();
    // The stored samples of a beam (buckets), each the digitiser's path of one sub-sampling ratio.
    grid.samples = int(std::min<unsigned>(unsigned(scan.bucketsPerBeam.get().value()), 2147483647u));
    grid.soundPath = config::SoundPath::of(scan);
    if (grid.laws <= 0 || grid.samples <= 0)
        throw zor::Exception(scan.path() + QStringLiteral(" has no focal law or no sample"),
                             zor::Exception::MissingChild);
    if (!grid.soundPath.isValid())
        throw zor::Exception(scan.path() + QStringLiteral(" has no sampling"), zor::Exception::MissingChild);
    return grid;
}

// A beam as the pictures draw it, in the scan's frame: straight from its exit over the whole acquired path, on
// through the back wall. The folds of its sound at the walls only give the true depth of its points.
struct StraightBeam
{
    math::Point3d start;
    math::Point3d direction;
    double startPath = 0.0;
    double stopPath = 0.0;

    math::Point3d at(double path) const { return start + direction * (path - startPath); }
    double clamped(double path) const { return std::clamp(path, 0.0, std::max(stopPath, 0.0)); }
};

// The sound path of a scan's last stored sample, or the end of its range when it is nearer.
double lastSamplePath(const config::Scan& scan)
{
    const double stop = scan.stopPath.get().value();
    const config::SoundPath soundPath = config::SoundPath::of(scan);
    const unsigned samples = unsigned(scan.bucketsPerBeam.get().value());
    return soundPath.isValid() && samples > 0 ? std::max(stop, soundPath.pathOfBucket(double(samples - 1))) : stop;
}

StraightBeam beamOf(const config::Scan& scan, int law)
{
    const QVector<config::Scan::InterExitPoint>& beams = scan.interExitPointList.get();
    if (law < 0 || law >= beams.size())
        throw zor::Exception(scan.path() + QStringLiteral(" has no beam for focal law %1").arg(law),
                             zor::Exception::MissingChild);
    const config::Scan::InterExitPoint& beam = beams.at(law);
    StraightBeam straight;
    straight.start = beam.startPoint;
    straight.direction = math::Point3d(beam.angleSin, 0.0, beam.angleCos);
    straight.startPath = scan.startPath.get().value();
    // The beam reaches the last stored sample, which the digitiser may put past the range's end.
    straight.stopPath = lastSamplePath(scan);
    return straight;
}

// A beam's point in the part at a sound path, its sound folded at the walls, in the scan's frame; false where the
// scan has no folded path for the beam.
bool foldedPoint(const config::Scan& scan, int law, double path, math::Point3d& point)
{
    const QList<i3d::ReboundRay>& rays = scan.bouncePointListRx.get();
    if (law < 0 || law >= rays.size() || rays.at(law).points.isEmpty())
        return false;
    const i3d::ReboundRay& ray = rays.at(law);
    point = receiveWedgeFrame(scan).map(fromSceneAxes(ray.pointAt(std::clamp(path, 0.0, ray.points.last().path))));
    return point.allFinite();
}

// The depth of a beam's point in the part; the straight depth without a folded path.
double foldedDepth(const config::Scan& scan, int law, double path, double straightDepth)
{
    math::Point3d point;
    return foldedPoint(scan, law, path, point) ? point.z() : straightDepth;
}

// The sound path at which a beam reaches a depth of the scan's frame; the path of its point nearest to that depth
// when it never does.
double pathAtDepth(const config::Scan& scan, int law, double depth, double& miss)
{
    miss = 0.0;
    const StraightBeam beam = beamOf(scan, law);
    const double zAtExit = beam.at(0.0).z();
    if (std::abs(beam.direction.z()) < 1e-12) {
        miss = std::abs(depth - zAtExit);
        return beam.startPath;
    }
    const double path = (depth - zAtExit) / beam.direction.z();
    const double along = beam.clamped(path);
    if (along != path)
        miss = std::abs(beam.at(along).z() - depth);
    return along;
}

// The point on the beams of all focal laws nearest to a point of the scan's frame (the lower law on ties): its law
// and sound path; answers its distance.
double nearestBeamPoint(const config::Scan& scan, const CursorScanGrid& grid, double x, double y, double z, int& law,
                        double& path)
{
    const Eigen::Vector3d target(x, y, z);
    int bestLaw = -1;
    double bestDistance = std::numeric_limits<double>::infinity();
    double bestPath = 0.0;
    const int laws = std::min(grid.laws, int(scan.interExitPointList.get().size()));
    for (int l = 0; l < laws; ++l) {
        const StraightBeam beam = beamOf(scan, l);
        const double stop = beam.clamped(beam.stopPath);
        const Eigen::Vector3d a(beam.at(0.0).x(), beam.at(0.0).y(), beam.at(0.0).z());
        const Eigen::Vector3d d(beam.direction.x(), beam.direction.y(), beam.direction.z());
        const double t = d.squaredNorm() > 0.0 ? std::clamp((target - a).dot(d) / d.squaredNorm(), 0.0, stop) : 0.0;
        const double distance = (target - (a + t * d)).norm();
        if (distance < bestDistance) {
            bestDistance = distance;
            bestLaw = l;
            bestPath = t;
        }
    }
    if (bestLaw < 0)
        throw zor::Exception(scan.path() + QStringLiteral(" has no beam path"), zor::Exception::MissingChild);
    law = bestLaw;
    path = bestPath;
    return bestDistance;
}

// Half the distance from a beam's point to the nearest point of its neighbours at the same sound path; for a single
// beam half the width its exit covers.
double halfBeamSpacing(const config::Scan& scan, int law, double path, const math::Point3d& inScan)
{
    const QVector<config::Scan::InterExitPoint>& exits = scan.interExitPointList.get();
    double nearest = std::numeric_limits<double>::infinity();
    for (int other : {law - 1, law + 1}) {
        if (other < 0 || other >= exits.size())
            continue;
        const StraightBeam beam = beamOf(scan, other);
        nearest = std::min(nearest, (beam.at(beam.clamped(path)) - inScan).norm());
    }
    if (std::isfinite(nearest))
        return nearest / 2;
    if (law >= 0 && law < exits.size())
        return (exits.at(law).rightExit - exits.at(law).leftExit).norm() / 2;
    return 0.5;
}

// Set while a position recomputes itself, so that the values its links hand back do not move it again.
class MovingGuard
{
public:
    explicit MovingGuard(bool& flag)
        : m_flag(flag)
        , m_was(flag)
    {
        m_flag = true;
    }
    ~MovingGuard() { m_flag = m_was; }
    MovingGuard(const MovingGuard&) = delete;
    MovingGuard& operator=(const MovingGuard&) = delete;

private:
    bool& m_flag;
    bool m_was;
};

} // namespace

void CursorPos::moveToFocalLaw(int value)
{
    param::Transaction guard;
    // The point keeps its sound path on the new beam.
    if (!moveOnBeam(value, m_metalPath))
        setFocalLaw(value);
}

void CursorPos::moveToSample(int value)
{
    param::Transaction guard;
    const config::Scan* scan = scanOrNull();
    bool moved = false;
    if (scan) {
        try {
            const CursorScanGrid grid = cursorScanGridOf(*scan);
            const int sample = std::clamp(value, 0, grid.samples - 1);
            moved = moveOnBeam(m_focalLaw, grid.pathOfSample(sample));
        } catch (const zor::Exception&) {
            moved = false;
        }
    }
    if (!moved)
        setSample(value);
}

void CursorPos::moveAlongScanAxis(int axis, double value)
{
    if (axis < 0 || axis > 2)
        return;
    param::Transaction guard;
    const config::Scan* scan = scanOrNull();
    if (scan && std::isfinite(value) && axis != 1) {
        try {
            const CursorScanGrid grid = cursorScanGridOf(*scan);
            if (const std::optional<TofdLaw> tofd = TofdLaw::of(*scan); tofd && axis == 2) {
                // Under the probe pair, at the time of flight of the depth asked.
                if (moveOnBeam(m_focalLaw, tofd->pathAtDepth(value)))
                    return;
            } else if (axis == 2 && !m_free) {
                // Down or up along the point's own beam, to the depth asked.
                double miss = 0.0;
                const double path = pathAtDepth(*scan, std::clamp(m_focalLaw, 0, grid.laws - 1), value, miss);
                if (moveOnBeam(m_focalLaw, path, miss))
                    return;
            } else {
                // A place in the plane (across the beams at the point's depth, or a depth under a point that
                // stands off its beam): it reads the beam point nearest to it.
                double where[3] = {m_scan[0], m_scan[1], m_scan[2]};
                where[axis] = value;
                if (placeAt(*scan, where))
                    return;
            }
        } catch (const zor::Exception&) {
        }
    }
    setScanCoordinate(axis, value);
}

void CursorPos::moveToPlace(double x, double y, double z)
{
    param::Transaction guard;
    double where[3] = {x, y, z};
    const config::Scan* scan = scanOrNull();
    if (scan && std::isfinite(x) && std::isfinite(y) && std::isfinite(z)) {
        try {
            if (placeAt(*scan, where))
                return;
        } catch (const zor::Exception&) {
        }
    }
    for (int axis = 0; axis < 3; ++axis)
        setScanCoordinate(axis, where[axis]);
}

bool CursorPos::standsOnABeamInTheScanArea() const
{
    // A cursor that moves by focal law and sound path (the angular cursor and box) is a beam point; locked in the
    // scan area, it stays one. Gates and lines keep the place in the plane that they are given.
    const Cursor* cursor = myCursor();
    if (!cursor || !cursor->lockInScanArea.get().value())
        return false;
    const cursor::MoveProperties& moves = cursor->moveProperties();
    const auto beamAxis = [](enums::Axis::E kind) {
        return kind == enums::Axis::FOCAL_LAW || kind == enums::Axis::METAL_PATH;
    };
    return beamAxis(moves.horizontal.type()) && beamAxis(moves.vertical.type());
}

bool CursorPos::placeAt(const config::Scan& scan, const double where[3])
{
    const CursorScanGrid grid = cursorScanGridOf(scan);
    if (const std::optional<TofdLaw> tofd = TofdLaw::of(scan)) {
        // A TOFD scan sees no place across the pair: only the depth gives the point.
        computeAt(scan, m_focalLaw, tofd->pathAtDepth(where[2]), -1, 0.0);
        m_valid = true;
        return true;
    }
    int law = 0;
    double path = 0.0;
    const double miss = nearestBeamPoint(scan, grid, where[0], where[1], where[2], law, path);
    if (standsOnABeamInTheScanArea()) {
        // It does not leave the scan area: a place asked off the fan or beyond the acquired sound path goes onto
        // the nearest point of the area (the edge beam's, the path's first or last), and a place between the beams
        // onto the nearest beam, so that the point stands where it reads.
        path = std::clamp(path, grid.soundPath.startPath(), lastSamplePath(scan));
        computeAt(scan, law, path, -1, 0.0);
        m_valid = true;
        return true;
    }
    computeAt(scan, law, path, -1, miss, where);
    m_valid = true;
    return true;
}

bool CursorPos::moveOnBeam(int focalLaw, double path, double miss)
{
    param::Transaction guard;
    const config::Scan* scan = scanOrNull();
    if (!scan || !std::isfinite(path))
        return false;
    try {
        computeAt(*scan, focalLaw, path, -1, miss);
        m_valid = true;
        return true;
    } catch (const zor::Exception&) {
        return false;
    }
}

config::Scan* CursorPos::scanOrNull() const
{
    try {
        return scan();
    } catch (const zor::Exception&) {
        return nullptr;
    }
}

void CursorPos::computeFromUT(const config::Scan& scan, int sample, int focalLaw)
{
    const CursorScanGrid grid = cursorScanGridOf(scan);
    const int s = std::clamp(sample, 0, grid.samples - 1);
    computeAt(scan, focalLaw, grid.pathOfSample(s), s, 0.0);
}

void CursorPos::computeAt(const config::Scan& scan, int focalLaw, double path, int sample, double miss,
                          const double* place)
{
    const CursorScanGrid grid = cursorScanGridOf(scan);
    const int law = std::clamp(focalLaw, 0, grid.laws - 1);
    const int s = sample >= 0 ? std::clamp(sample, 0, grid.samples - 1) : grid.sampleOfPath(path);
    const std::optional<TofdLaw> tofd = TofdLaw::of(scan);
    const StraightBeam beam = beamOf(scan, law);
    const double along = beam.clamped(path);
    math::Point3d inScan = beam.at(along);
    double trueDepth = 0.0;
    if (tofd) {
        // The diffracting tip under the pair's centre, at the depth of its time of flight.
        inScan = math::Point3d(tofd->pairCentre().x(), tofd->pairCentre().y(), tofd->depthAtPath(along));
        trueDepth = inScan.z();
        place = nullptr;
        miss = 0.0;
    } else {
        trueDepth = foldedDepth(scan, law, along, inScan.z());
    }
    const math::Point3d inWedge = receiveWedgeFrame(scan).inverseMap(inScan);
    const double refracted = scan.focalLawList.get().at(law).rx.refractedAngleDeg;
    if (!inScan.allFinite() || !inWedge.allFinite())
        throw zor::Exception(scan.path() + QStringLiteral(" gives no finite point"), zor::Exception::MissingChild);
    // A place asked off the beams is outside the scan area when no beam passes within half a beam spacing of it,
    // or when its sound path lies outside the acquired one (the point itself stands on the nearest beam).
    const double stop = lastSamplePath(scan);
    const double tolerance = 1e-6;
    bool onBeams = path >= grid.soundPath.startPath() - tolerance && path <= stop + tolerance;
    if (onBeams && miss > 0.0)
        onBeams = miss <= halfBeamSpacing(scan, law, along, inScan);

    // Everything is known: only now does the point change, every coordinate of it.
    param::Transaction guard;
    const MovingGuard moving(m_moving);
    for (int axis = 0; axis < 3; ++axis)
        m_wedgeRef[axis] = inWedge[axis];
    m_angle = refracted;
    m_trueDepth = trueDepth;
    m_scanSampleIndex = law * grid.samples + s;
    m_onBeams = onBeams;
    // A place handed on a beam point (a linked view's cursor on another's peak) stands on that beam, as it stands
    // again when a session restores it: it reads the beam's cell, not the one the picture draws at its pixel.
    m_free = place != nullptr && miss > offBeamMiss;
    setFocalLaw(law);
    setSample(s);
    setMetalPath(path);
    for (int axis = 0; axis < 3; ++axis)
        store(m_scan[axis], place ? place[axis] : inScan[axis], &scanCoordinateLeaf(axis), this);
    refreshComputed();
}

void CursorPos::calculateFromUTPos(int sample, int focalLaw)
{
    param::Transaction guard;
    try {
        const config::Scan* scan = this->scan();
        if (!scan)
            throw zor::Exception(path() + QStringLiteral(" has no scan"), zor::Exception::MissingChild);
        computeFromUT(*scan, sample, focalLaw);
        m_valid = true;
    } catch (const zor::Exception& e) {
        m_valid = false;
        HLogger::error(QStringLiteral("error in CursorPos::calculateFromUTPos: ") + e.message());
    }
}

void CursorPos::calculateFromPhysPos(double x, double y, double z)
{
    param::Transaction guard;
    try {
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
            throw zor::Exception(QStringLiteral("the coordinates (%1, %2, %3) are not finite").arg(x).arg(y).arg(z),
                                 zor::Exception::MissingChild);
        const config::Scan* scan = this->scan();
        if (!scan)
            throw zor::Exception(path() + QStringLiteral(" has no scan"), zor::Exception::MissingChild);
        const CursorScanGrid grid = cursorScanGridOf(*scan);
        int law = 0;
        double path = 0.0;
        double miss = 0.0;
        if (const std::optional<TofdLaw> tofd = TofdLaw::of(*scan)) {
            law = m_focalLaw;
            path = tofd->pathAtDepth(z);
        } else {
            miss = nearestBeamPoint(*scan, grid, x, y, z, law, path);
        }
        const int sample = grid.sampleOfPath(path);
        computeAt(*scan, law, grid.pathOfSample(sample), sample, miss);
        m_valid = true;
    } catch (const zor::Exception& e) {
        m_valid = false;
        HLogger::error(QStringLiteral("error in CursorPos::calculateFromPhysPos: ") + e.message());
    }
}

void CursorPos::calculateFromPath(int focalLaw, double soundPath)
{
    param::Transaction guard;
    try {
        if (!std::isfinite(soundPath))
            throw zor::Exception(QStringLiteral("the sound path %1 is not finite").arg(soundPath),
                                 zor::Exception::MissingChild);
        const config::Scan* scan = this->scan();
        if (!scan)
            throw zor::Exception(path() + QStringLiteral(" has no scan"), zor::Exception::MissingChild);
        computeAt(*scan, focalLaw, soundPath, -1, 0.0);
        m_valid = true;
    } catch (const zor::Exception& e) {
        m_valid = false;
        HLogger::error(QStringLiteral("error in CursorPos::calculateFromPath: ") + e.message());
    }
}

void CursorPos::restoreAt(int focalLaw, int sample, double path, double x, double y, double z)
{
    param::Transaction guard;
    double where[3] = {x, y, z};
    if (const config::Scan* scan = scanOrNull(); scan && std::isfinite(path)) {
        try {
            const CursorScanGrid grid = cursorScanGridOf(*scan);
            if (TofdLaw::of(*scan)) {
                // Its time is the point: the place follows from it.
                computeAt(*scan, focalLaw, path, sample, 0.0);
                m_free = false;
                m_valid = true;
                return;
            }
            const int law = std::clamp(focalLaw, 0, grid.laws - 1);
            const StraightBeam beam = beamOf(*scan, law);
            const math::Point3d onBeam = beam.at(beam.clamped(path));
            const math::Point3d stored(x, y, z);
            double miss = (onBeam - stored).norm();
            // Saved where the beam's sound is folded at the walls (as older files hold it): the beam's point.
            math::Point3d folded;
            if (miss > offBeamMiss && foldedPoint(*scan, law, path, folded) && (folded - stored).norm() <= 1e-4) {
                for (int axis = 0; axis < 3; ++axis)
                    where[axis] = onBeam[axis];
                miss = 0.0;
            }
            computeAt(*scan, focalLaw, path, sample, miss, where);
            // A point saved on its beam stays one: it moves along the beam, not across the plane.
            m_free = miss > offBeamMiss;
            m_valid = true;
            return;
        } catch (const zor::Exception&) {
        }
    }
    setFocalLaw(focalLaw);
    setSample(sample);
    setMetalPath(path);
    for (int axis = 0; axis < 3; ++axis)
        setScanCoordinate(axis, where[axis]);
}

void CursorPos::invalidate()
{
    m_valid = false;
}

void CursorPos::unlinkAll()
{
    param::Transaction guard;
    m_focalLawLeaf->unlink();
    m_sampleLeaf->unlink();
    m_indexFrameLeaf->unlink();
    m_scanFrameLeaf->unlink();
    m_metalPathLeaf->unlink();
    m_scanEncoderLeaf->unlink();
    for (int axis = 0; axis < 3; ++axis)
        scanCoordinateLeaf(axis).unlink();
    m_amplitudeLeaf->unlink();
}

void CursorPos::appendLinks(QList<cursor::StCursorLink>& links) const
{
    auto* self = const_cast<CursorPos*>(this);
    self->m_amplitudeLeaf->appendLinks(links);
    self->m_metalPathLeaf->appendLinks(links);
    self->m_focalLawLeaf->appendLinks(links);
    self->m_indexFrameLeaf->appendLinks(links);
    self->m_scanEncoderLeaf->appendLinks(links);
    if (self->scanPos.linkableZ()) {
        for (int axis = 0; axis < 3; ++axis)
            self->scanCoordinateLeaf(axis).appendLinks(links);
    }
    self->m_sampleLeaf->appendLinks(links);
}

Cursor* CursorPos::myCursor() const
{
    param::Param* up = const_cast<CursorPos*>(this)->parentParam();
    if (auto* cursor = dynamic_cast<Cursor*>(up))
        return cursor;
    if (up && dynamic_cast<param::ParamList*>(up))
        return dynamic_cast<Cursor*>(up->parentParam());
    return nullptr;
}

config::Scan* CursorPos::scan() const
{
    Cursor* cursor = myCursor();
    return cursor ? cursor->scan() : nullptr;
}

const config::Config* CursorPos::config() const
{
    try {
        const config::File* file = config::File::fileOf(this);
        return file ? &file->config() : nullptr;
    } catch (const zor::Exception&) {
        return nullptr;
    }
}

const param::Param* CursorPos::scanOfCursor() const
{
    return scan();
}

QString CursorPos::cursorTypeName() const
{
    Cursor* cursor = myCursor();
    if (!cursor)
        return QString();
    param::Transaction guard;
    const QString name = cursor->cursorType.get().toString();
    return QCoreApplication::translate("List_Member", name.toUtf8().constData());
}

int CursorPos::cursorLayoutId() const
{
    Cursor* cursor = myCursor();
    if (!cursor)
        return -1;
    param::Transaction guard;
    return cursor->layoutId.get().value();
}

int CursorPos::pointIndex() const
{
    Cursor* cursor = myCursor();
    if (!cursor)
        return -1;
    param::Transaction guard;
    return cursor->point.children().indexOf(const_cast<CursorPos*>(this));
}

bool CursorPos::cursorWasPositioned() const
{
    Cursor* cursor = myCursor();
    if (!cursor)
        return true;
    param::Transaction guard;
    return cursor->wasPositioned.get().value();
}

bool CursorPos::cursorWasPositionedAlong(int axisType) const
{
    if (!cursorWasPositioned())
        return false;
    if (axisType != Axis::X && axisType != Axis::Y && axisType != Axis::Z)
        return true;
    // A place in the plane is the cursor's own along the coordinates its view moves it on. A beam point (a law or
    // a path) fixes every coordinate; a cursor moved along no coordinate of the plane (on encoders only) keeps what
    // it holds as placed. A cursor moved along X alone (a merged or top view's, across the index) holds a depth
    // its partners give.
    const Cursor* cursor = myCursor();
    if (!cursor)
        return true;
    param::Transaction guard;
    const cursor::MoveProperties& moves = cursor->moveProperties();
    bool inThePlane = false;
    bool along = false;
    for (const enums::Axis::E kind : {moves.horizontal.type(), moves.vertical.type()}) {
        if (kind == Axis::FOCAL_LAW || kind == Axis::METAL_PATH)
            return true;
        if (kind == Axis::X || kind == Axis::Y || kind == Axis::Z) {
            inThePlane = true;
            along = along || int(kind) == axisType;
        }
    }
    return !inThePlane || along;
}

void CursorPos::setCursorWasPositioned(bool positioned)
{
    Cursor* cursor = myCursor();
    if (!cursor)
        return;
    param::Transaction guard;
    cursor->wasPositioned.storeDirectly(positioned);
}

bool CursorPos::checkIfSameScan(const LinkableAxisOwner& other) const
{
    const auto* position = dynamic_cast<const CursorPos*>(&other);
    try {
        const param::Param* mine = scanOfCursor();
        const param::Param* theirs = position ? position->scanOfCursor() : nullptr;
        const QString myName = mine ? mine->objectName() : QString();
        const QString theirName = theirs ? theirs->objectName() : QString();
        return myName == theirName;
    } catch (const zor::Exception&) {
        // A second look-up names the scans in the log; its own failure goes to the caller.
        const param::Param* mine = scanOfCursor();
        const param::Param* theirs = position ? position->scanOfCursor() : nullptr;
        HLogger::error(QStringLiteral("CursorPos::checkIfSameScan .%1. .%2.")
                           .arg(mine ? mine->objectName() : QString(), theirs ? theirs->objectName() : QString()));
        return false;
    }
}

QString CursorPos::coordinateHelp(const QString& name) const
{
    return QCoreApplication::translate("Parameter::CursorPos", "%1 coordinate of the %2 cursor.")
        .arg(name, cursorTypeName());
}

} // namespace zor::session
