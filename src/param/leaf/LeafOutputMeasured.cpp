// The computed leaves of the real-valued measured quantities.

#include "param/leaf/LeafOutputImpl.h"

namespace zor::param {

template class LeafOutput<datatype::Amplitude>;
template class LeafOutput<datatype::Angle>;
template class LeafOutput<datatype::Area>;
template class LeafOutput<datatype::DataSize>;
template class LeafOutput<datatype::Frequency>;
template class LeafOutput<datatype::Gain>;
template class LeafOutput<datatype::GainPerLength>;
template class LeafOutput<datatype::GainPerTravelLength>;
template class LeafOutput<datatype::Lapse>;
template class LeafOutput<datatype::Length>;
template class LeafOutput<datatype::Percent>;
template class LeafOutput<datatype::Position>;
template class LeafOutput<datatype::Power>;
template class LeafOutput<datatype::RelativePercent>;
template class LeafOutput<datatype::SamplePerLength>;
template class LeafOutput<datatype::TickPerLength>;
template class LeafOutput<datatype::TravelLength>;
template class LeafOutput<datatype::Velocity>;

} // namespace zor::param
