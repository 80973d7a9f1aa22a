/*
 * Maps scan type values to class names for the polymorphic group and implements what the scan
 * kinds have in common. Building a scan also builds its two probe selections, which look up the
 * probe list of the enclosing configuration and preselect a probe from it. The predicates then
 * follow those selections to the probe, its wedge and the part. Lookups that fail with a standard
 * exception make a predicate answer false instead of reaching the caller.
 */
#include "config/Scan.h"

#include "config/Config.h"
#include "config/Conventional.h"
#include "config/LScan.h"
#include "config/Part.h"
#include "config/ProbeList.h"
#include "config/SScan.h"
#include "config/TOFD.h"
#include "param/PolymorphicParamGroupImpl.h"
#include "param/Transaction.h"

#include <cmath>
#include <exception>

namespace zor::param {

// This specialisation has to come before the explicit instantiation below, which would otherwise
// use the generic member.
template <>
QString PolymorphicParamGroup<config::ScanTypeValue>::familyClassName(int value)
{
    // The values must agree with classType of each class: Conventional returns 2 and TOFD returns
    // 3. An unknown value yields a null string.
    switch (value) {
    case 0:
        return config::SScan::staticTypeName();
    case 1:
        return config::LScan::staticTypeName();
    case 2:
        return config::Conventional::staticTypeName();
    case 3:
        return config::TOFD::staticTypeName();
    default:
        return QString();
    }
}

template class PolymorphicParamGroup<config::ScanTypeValue>;

} // namespace zor::param

namespace zor::config {

namespace {

// The comma expression builds the factory singleton during static initialisation and yields true;
// the constant exists just for that effect.
[[maybe_unused]] const bool registryBuilt = (param::FactoryT<Scan>::instance(), true);

// The probe list of the configuration that holds the scan; null outside a configuration.
ProbeList* probeListOf(Scan* scan)
{
    try {
        return &Config::configOf(scan)->probes();
    } catch (const Config::NotOnConfigException&) {
        return nullptr;
    }
}

// Finds a child by key and checks its type at run time. A child of another type raises bad_cast, a
// std::exception, which isCircumferentialOnPipe turns into false.
template <class LeafType>
const LeafType& leafAt(param::Param* owner, const char* key)
{
    auto* leaf = dynamic_cast<LeafType*>((*owner)[QLatin1String(key)]);
    if (!leaf)
        throw std::bad_cast();
    return *leaf;
}

bool isQuarterTurn(double degrees)
{
    // Angles are not normalised: 270 and -90 match, but 450 does not. The tolerance absorbs
    // rounding from unit conversions.
    for (const double turn : {90.0, -270.0, -90.0, 270.0}) {
        if (std::abs(degrees - turn) <= 1e-9)
            return true;
    }
    return false;
}

} // namespace

Scan::ProbeNameAbstract::ProbeNameAbstract(Scan* scan, const QString& name)
    : ItemSelection(scan, name, probeListOf(scan))
    , m_phasedArray(scan->isPA())
{
    param::Transaction guard;
    // Outside a configuration there is no list to choose from, so no default is set.
    if (targetList())
        setValue(defaultValue());
}

Scan::ProbeNameAbstract::~ProbeNameAbstract() = default;

bool Scan::ProbeNameAbstract::acceptsItem(Probe* probe) const
{
    // The two flags must differ. For a phased-array scan an array probe gives false != true and is
    // accepted, while a mono-element probe gives true != true and is refused.
    return probe->isMono() != m_phasedArray;
}

Scan::Scan(param::Param* parent, const QString& name, bool phasedArray)
    : PolymorphicParamGroup(parent, name)
    , m_phasedArray(phasedArray)
    , index(this, QStringLiteral("index"))
    , type(this, QStringLiteral("type"))
    , probeNameTx(this, QStringLiteral("probeNameTx"))
    , probeNameRx(this, QStringLiteral("probeNameRx"))
{
    param::Transaction guard;
    markAffected();
    addDependency(&probeNameTx);
    addDependency(&probeNameRx);
}

Scan::~Scan() = default;

unsigned Scan::elementVersion() const
{
    return 8;
}

bool Scan::usesProbe(int probeIndex) const
{
    param::Transaction guard;
    for (const ProbeNameAbstract* selection :
         {static_cast<const ProbeNameAbstract*>(&probeNameTx), static_cast<const ProbeNameAbstract*>(&probeNameRx)}) {
        // A selection that cannot deliver its item counts as no match and ends the search.
        try {
            if (int(selection->item()->index.get().value()) == probeIndex)
                return true;
        } catch (const std::exception&) {
            return false;
        }
    }
    return false;
}

bool Scan::isCircumferentialOnPipe() const
{
    param::Transaction guard;
    try {
        Config* config = Config::configOf(const_cast<Scan*>(this));
        const auto& geometry =
            leafAt<param::LeafT<param::EnumValueOf<enums::Part::Geometry>>>(&config->part(), "partGeometry");
        // The cheap test on the part comes first; the probe and wedge are read only if it passes.
        if (int(geometry.get().value()) != 1)
            return false;
        Probe* probe = probeNameRx.item();
        Wedge* wedge = probe->wedge();
        const auto& surface =
            leafAt<param::LeafT<param::EnumValueOf<enums::Wedge::ContactSurface>>>(wedge, "contactSurface");
        if (int(surface.get().value()) != 2)
            return false;
        const auto& rotation = leafAt<param::LeafT<datatype::Angle>>((*probe)[QStringLiteral("wedgePos")], "rotationZ");
        return isQuarterTurn(rotation.get().value());
    } catch (const std::exception&) {
        return false;
    }
}

bool Scan::isCurvedPA() const
{
    return isCircumferentialOnPipe() && isPA();
}

bool Scan::isConstantResolutionFocalisation() const
{
    // The base answers false to all five focalisation questions; they are virtual so that a scan
    // kind can override the ones it supports.
    return false;
}

bool Scan::isConstantPathFocalisation() const
{
    return false;
}

bool Scan::isConstantDepthFocalisation() const
{
    return false;
}

bool Scan::isConstantOffsetFocalisation() const
{
    return false;
}

bool Scan::isNaturalFocalisation() const
{
    return false;
}

Conventional::Conventional(param::Param* parent, const QString& name)
    : ScanMono(parent, name)
{}

Conventional::~Conventional() = default;

int Conventional::classType() const
{
    return 2;
}

TOFD::TOFD(param::Param* parent, const QString& name)
    : ScanMono(parent, name)
{}

TOFD::~TOFD() = default;

int TOFD::classType() const
{
    return 3;
}

} // namespace zor::config
