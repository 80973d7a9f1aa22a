#include "session/CursorPos.h"

#include "param/enums/EnumsView.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"

#include <QCoreApplication>

#include <algorithm>

namespace zor::session {

namespace {

using Axis = enums::Axis;

CursorPos* positionOf(const param::Param* leaf)
{
    auto* position = dynamic_cast<CursorPos*>(const_cast<param::Param*>(leaf)->parent<param::Param>());
    if (!position)
        throw Exception(leaf->path() + QStringLiteral(" is not a coordinate of a cursor position"),
                        Exception::MissingParent);
    return position;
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
        if (!storeValue(value))                                                                                        \
            return false;                                                                                              \
        positionOf(this)->Setter(value.value());                                                                       \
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

ZOR_CURSOR_POS_AXIS_MEMBERS(FocalLaw, cursor::LeafLinkableAxis<datatype::IntegerIndex>, focalLaw, setFocalLaw,
                            Axis::FOCAL_LAW, false)
ZOR_CURSOR_POS_AXIS_MEMBERS(Sample, cursor::LeafLinkableAxis<datatype::IntegerIndex>, sample, setSample,
                            Axis::METAL_PATH, false)
ZOR_CURSOR_POS_AXIS_MEMBERS(IndexFrame, cursor::LeafLinkableAxis<datatype::IntegerIndex>, indexFrame, setIndexFrame,
                            Axis::INDEX_ENCODER, true)
ZOR_CURSOR_POS_AXIS_MEMBERS(ScanFrame, cursor::LeafLinkableAxis<datatype::IntegerIndex>, scanFrame, setScanFrame,
                            Axis::FRAME, true)
ZOR_CURSOR_POS_AXIS_MEMBERS(MetalPath, cursor::LeafLinkableAxis<datatype::TravelLength>, metalPath, setMetalPath,
                            Axis::METAL_PATH, false)
ZOR_CURSOR_POS_AXIS_MEMBERS(ScanEncoder, cursor::LeafLinkableAxis<datatype::Position>, scanEncoder, setScanEncoder,
                            Axis::SCAN_ENCODER, true)

#undef ZOR_CURSOR_POS_AXIS_MEMBERS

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

CursorPos::LinkablePosition::LinkablePosition(CursorPos* parent, const QString& name)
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
    if (!storeValue(value))
        return false;
    positionOf(this)->setScanCoordinate(axisType(), value.value());
    return true;
}

#define ZOR_CURSOR_POS_SCAN_AXIS_MEMBERS(Name, AxisValue)                                                              \
    CursorPos::Name::Name(CursorPos* parent, const QString& name)                                                      \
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

CursorPos::CursorPos(param::Param* parent, const QString& name)
    : param::Param(parent, name)
{
    param::Transaction guard;
    m_focalLawLeaf = new FocalLaw(this, QStringLiteral("focalLaw"));
    m_sampleLeaf = new Sample(this, QStringLiteral("sample"));
    m_indexFrameLeaf = new IndexFrame(this, QStringLiteral("indexFrame"));
    m_scanFrameLeaf = new ScanFrame(this, QStringLiteral("scanFrame"));
    m_metalPathLeaf = new MetalPath(this, QStringLiteral("metalPath"));
    m_scanEncoderLeaf = new ScanEncoder(this, QStringLiteral("scanEncoder"));
    m_scanLeaves[0] = new XScan(this, QStringLiteral("X"));
    m_scanLeaves[1] = new YScan(this, QStringLiteral("Y"));
    m_scanLeaves[2] = new ZScan(this, QStringLiteral("Z"));
    m_amplitudeLeaf = new Amplitude(this, QStringLiteral("amplitude"));
}

CursorPos::~CursorPos() = default;

double CursorPos::scanCoordinate(int axis) const
{
    return axis >= 0 && axis < 3 ? m_scan[axis] : 0.0;
}

CursorPos::LinkablePosition& CursorPos::scanCoordinateLeaf(int axis)
{
    return *m_scanLeaves[std::clamp(axis, 0, 2)];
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
    store(m_focalLaw, value, m_focalLawLeaf, this);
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
    store(m_metalPath, value, m_metalPathLeaf, this);
}

void CursorPos::setScanEncoder(double value)
{
    store(m_scanEncoder, value, m_scanEncoderLeaf, this);
}

void CursorPos::setScanCoordinate(int axis, double value)
{
    if (axis < 0 || axis > 2)
        return;
    store(m_scan[axis], value, m_scanLeaves[axis], this);
}

void CursorPos::setAmplitude(double value)
{
    // The amplitude leaf notifies itself after its own writes.
    param::Transaction guard;
    m_amplitude = value;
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
    for (LinkablePosition* leaf : m_scanLeaves)
        leaf->unlink();
    m_amplitudeLeaf->unlink();
}

const param::Param* CursorPos::scan() const
{
    return nullptr;
}

QString CursorPos::cursorTypeName() const
{
    return QString();
}

int CursorPos::cursorLayoutId() const
{
    return -1;
}

int CursorPos::pointIndex() const
{
    return -1;
}

bool CursorPos::cursorWasPositioned() const
{
    return true;
}

void CursorPos::setCursorWasPositioned(bool /*positioned*/)
{
    // No cursor: nothing to mark.
}

bool CursorPos::checkIfSameScan(const LinkableAxisOwner& other) const
{
    const auto* position = dynamic_cast<const CursorPos*>(&other);
    const param::Param* mine = scan();
    const param::Param* theirs = position ? position->scan() : nullptr;
    const QString myName = mine ? mine->objectName() : QString();
    const QString theirName = theirs ? theirs->objectName() : QString();
    return myName == theirName;
}

QString CursorPos::coordinateHelp(const QString& name) const
{
    return QCoreApplication::translate("Parameter::CursorPos", "%1 coordinate of the %2 cursor.")
        .arg(name, cursorTypeName());
}

} // namespace zor::session
