// The leaves of the real-valued measured quantities, and the factories of those that lists create by name.

#include "param/leaf/LeafTImpl.h"

#include "param/FactoryT.h"

namespace zor::param {

// Each of these lines compiles the members from LeafTImpl.h for one value type, so that units
// which see just the declarations find them at link time.
template class LeafT<datatype::Amplitude>;
template class LeafT<datatype::Angle>;
template class LeafT<datatype::Area>;
template class LeafT<datatype::DataSize>;
template class LeafT<datatype::Double>;
template class LeafT<datatype::ElectricPotential>;
template class LeafT<datatype::Frequency>;
template class LeafT<datatype::Gain>;
template class LeafT<datatype::GainPerLapse>;
template class LeafT<datatype::GainPerLength>;
template class LeafT<datatype::GainPerTravelLength>;
template class LeafT<datatype::Lapse>;
template class LeafT<datatype::Length>;
template class LeafT<datatype::Percent>;
template class LeafT<datatype::Position>;
template class LeafT<datatype::Power>;
template class LeafT<datatype::RelativePercent>;
template class LeafT<datatype::Resistance>;
template class LeafT<datatype::RotationPerMinute>;
template class LeafT<datatype::SamplePerLength>;
template class LeafT<datatype::Temperature>;
template class LeafT<datatype::TickPerLength>;
template class LeafT<datatype::TravelLength>;
template class LeafT<datatype::Velocity>;

// A frequency leaf created by class name comes with its display companion.
template <>
Param* createParam<LeafT<datatype::Frequency>>(Param* parent, const QString& name)
{
    // The specialisation has to be declared before any code that would instantiate the general
    // createParam for this type; the language does not allow it afterwards.
    return new LeafT<datatype::Frequency>(parent, name, datatype::Frequency(), true);
}

// What instance() answers is dropped here, so the calls matter for their effect alone: each one
// makes the factory of its type exist. A value type instantiated above but not listed here, such
// as Angle, gets no factory from this function.
void registerLeafFactories()
{
    FactoryT<LeafT<datatype::Temperature>>::instance();
    FactoryT<LeafT<datatype::ElectricPotential>>::instance();
    FactoryT<LeafT<datatype::RotationPerMinute>>::instance();
    FactoryT<LeafT<datatype::Percent>>::instance();
    FactoryT<LeafT<datatype::Frequency>>::instance();
}

} // namespace zor::param
