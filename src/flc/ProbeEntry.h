#pragma once

#include <array>

namespace zor::flc {

struct ProbeSetup;
struct ProbeWedge3D;

// A probe of the computation with its placed geometry.
struct ProbeEntry
{
    const ProbeSetup* setup = nullptr;
    ProbeWedge3D* geometry = nullptr;
};

// Entry 0 transmit, 1 receive; both name the same probe for pulse-echo.
using ProbeList = std::array<ProbeEntry, 2>;

} // namespace zor::flc
