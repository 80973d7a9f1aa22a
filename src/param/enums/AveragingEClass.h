#pragma once

#include "param/enums/Enum.h"
#include "param/enums/EnumsScan.h"

namespace zor::enums::Scan {

// The averaging class of a scan: class k averages 2^k waveforms. A value type of its own, so that its leaf has its
// own class name, while its values, names and metatype are those of Averaging::E: a variant of a class carries the
// enumeration's metatype.
class Averaging::EClass : public ::zor::Enum<Averaging::E, Averaging::_E_COUNT, &Averaging::strings>
{
public:
    using Base = ::zor::Enum<Averaging::E, Averaging::_E_COUNT, &Averaging::strings>;
    using Base::Base;
    constexpr EClass() noexcept = default;
    constexpr EClass(const Base& value) noexcept
        : Base(value)
    {}

    friend constexpr bool operator==(EClass a, EClass b) noexcept { return a.value() == b.value(); }
    friend constexpr bool operator!=(EClass a, EClass b) noexcept { return a.value() != b.value(); }
};

static_assert(sizeof(Averaging::EClass) == sizeof(qint32), "an averaging class is held as one 32-bit integer");

} // namespace zor::enums::Scan
