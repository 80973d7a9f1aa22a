/*
 * Builds the parameter tree of an inspected part and supplies sound velocities for common
 * materials. The diameter is an input and the radius is derived from it: the constructor registers
 * the diameter as an input of the radius, and recalculate() halves it. The weld lives in a holder
 * created last, in the constructor body, and weld() reads it back from there. The velocity tables
 * stand apart from that flow and are shared by all callers.
 */
#include "config/Part.h"

#include "param/Transaction.h"

namespace zor::config {

namespace {

// The tables exist before main, as the part's velocities keep pointers to them.
[[maybe_unused]] const Part::VelocityTable* const longTable = Part::longWaveVelocities();
// Initialising these pointers runs both functions during static initialisation; a caller that gets
// there earlier simply triggers the construction itself.
[[maybe_unused]] const Part::VelocityTable* const shearTable = Part::shearWaveVelocities();

} // namespace

// True for either pipe geometry. The value is read once into g, so both comparisons judge the same
// reading.
bool Part::PartGeometry::isPipe() const
{
    param::Transaction guard;
    const int g = int(get().value());
    return g == enums::Part::Geometry::OUTSIDE_PIPE || g == enums::Part::Geometry::INSIDE_PIPE;
}

bool Part::PartGeometry::isPlate() const
{
    param::Transaction guard;
    return get().value() == enums::Part::Geometry::PLATE;
}

bool Part::PartGeometry::isOutsidePipe() const
{
    param::Transaction guard;
    return get().value() == enums::Part::Geometry::OUTSIDE_PIPE;
}

bool Part::PartGeometry::isInsidePipe() const
{
    param::Transaction guard;
    return get().value() == enums::Part::Geometry::INSIDE_PIPE;
}

Part::Radius::Radius(Part* part, const QString& name)
    : LeafOutput(part, name, true)
    , m_part(part)
{}

// The default diameter of 100 yields a radius of 50. There is no failing case, so the result is
// always true.
bool Part::Radius::recalculate() const
{
    storedValue() = datatype::Length(m_part->diameter.get().value() / 2);
    return true;
}

Part::Part(param::Param* parent, const QString& name)
    : Param(parent, name)
    , partGeometry(this, QStringLiteral("partGeometry"))
    , diameter(this, QStringLiteral("diameter"), datatype::Length(100), true)
    , radius(this, QStringLiteral("radius"))
    , weldHolder(nullptr)
{
    // The guard lasts to the end of the constructor, so linking the radius and creating the weld
    // holder fall under the same transaction.
    param::Transaction guard;
    radius.addInput(&diameter);
    weldHolder = new param::PolyParamHolder<Weld>(this, QStringLiteral("weld"));
}

Part::~Part() = default;

Part::TypeE Part::type() const
{
    return GROUP;
}

unsigned Part::elementVersion() const
{
    return 4;
}

// Usable only once the constructor body has made the holder; until then weldHolder is null.
Weld* Part::weld() const
{
    return (*weldHolder)[0u];
}

// Keys must match exactly, case included. Air and Glycerine appear here but not in the shear
// table, so a material found in one table may be absent from the other.
const Part::VelocityTable* Part::longWaveVelocities()
{
    static const VelocityTable table{
        {QStringLiteral("Air"), 3.3},
        {QStringLiteral("Aluminum"), 6.32},
        {QStringLiteral("AL 1100-0"), 6.35},
        {QStringLiteral("AL 2014"), 6.32},
        {QStringLiteral("AL 2024-T4"), 6.38},
        {QStringLiteral("AL 2117-T4"), 6.5},
        {QStringLiteral("Berylium"), 12.9},
        {QStringLiteral("Brass"), 4.39},
        {QStringLiteral("Bronze"), 3.53},
        {QStringLiteral("Cadmium"), 2.77},
        {QStringLiteral("Graphite/Epoxy"), 2.97},
        {QStringLiteral("Copper"), 4.66},
        {QStringLiteral("Glass (plate)"), 5.77},
        {QStringLiteral("Glycerine"), 1.93},
        {QStringLiteral("Gold"), 3.25},
        {QStringLiteral("Inconel"), 5.82},
        {QStringLiteral("Iron"), 5.89},
        {QStringLiteral("Iron, cast"), 3.5},
        {QStringLiteral("Lead"), 2.16},
        {QStringLiteral("Magnesium"), 5.84},
        {QStringLiteral("Nickel"), 5.64},
        {QStringLiteral("Silver"), 4.62},
        {QStringLiteral("Steel"), defaultLongWaveVelocity},
        {QStringLiteral("Steel, 302"), 5.66},
        {QStringLiteral("Steel, 347"), 5.74},
        {QStringLiteral("Steel, 410"), 5.39},
        {QStringLiteral("Steel, 1020"), 5.89},
        {QStringLiteral("Steel, 1095"), 5.9},
        {QStringLiteral("Titanium"), 6.07},
        {QStringLiteral("Zinc"), 4.17},
        {QStringLiteral("Zirconium"), 4.65},
    };
    return &table;
}

// Has "Glass" beside "Glass (plate)", both 3.43, while the longitudinal table has just the latter.
// The static is built once, so the returned address is the same on each call.
const Part::VelocityTable* Part::shearWaveVelocities()
{
    static const VelocityTable table{
        {QStringLiteral("Aluminum"), 3.13},    {QStringLiteral("AL 1100-0"), 3.1},
        {QStringLiteral("AL 2014"), 3.07},     {QStringLiteral("AL 2024-T4"), 3.16},
        {QStringLiteral("AL 2117-T4"), 3.12},  {QStringLiteral("Berylium"), 8.88},
        {QStringLiteral("Brass"), 2.12},       {QStringLiteral("Bronze"), 2.23},
        {QStringLiteral("Cadmium"), 1.5},      {QStringLiteral("Graphite/Epoxy"), 1.95},
        {QStringLiteral("Copper"), 2.26},      {QStringLiteral("Glass (plate)"), 3.43},
        {QStringLiteral("Glass"), 3.43},       {QStringLiteral("Gold"), 1.19},
        {QStringLiteral("Inconel"), 3.02},     {QStringLiteral("Iron"), 3.23},
        {QStringLiteral("Iron, cast"), 2.2},   {QStringLiteral("Lead"), 0.7},
        {QStringLiteral("Magnesium"), 3.05},   {QStringLiteral("Nickel"), 2.97},
        {QStringLiteral("Silver"), 1.59},      {QStringLiteral("Steel"), defaultShearWaveVelocity},
        {QStringLiteral("Steel, 302"), 3.12},  {QStringLiteral("Steel, 347"), 3.09},
        {QStringLiteral("Steel, 410"), 2.99},  {QStringLiteral("Steel, 1020"), 3.24},
        {QStringLiteral("Steel, 1095"), 3.19}, {QStringLiteral("Titanium"), 3.31},
        {QStringLiteral("Zinc"), 2.41},        {QStringLiteral("Zirconium"), 2.22},
    };
    return &table;
}

} // namespace zor::config
