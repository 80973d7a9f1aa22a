#pragma once

#include <QString>

namespace zor::param {

class Param;

// The unit sources that the display-unit companions read and depend on. Each read opens a nested transaction.
namespace displayunits {

inline constexpr double mmPerInch = 25.4;
inline constexpr double inchPerMm = 0.03937007874015748;

// The "unitSystem" leaf of the "prefs" branch: the root's child, else the nearest relative named "prefs"; null
// when there is none.
Param* unitSystemLeaf(Param* from);
// Imperial when the unit-system leaf holds 1; a missing preferences branch reads as metric.
bool isImperial(const Param* from);

// The travel mode (0 "Full Path" .. 3 "Half Time") of the nearest "travelMode" leaf; raises zor::Exception when
// there is none of the right class.
int travelMode(Param* from);
Param* travelModeLeaf(Param* from);
// The nearest "velocity" leaf's value in mm/us; raises zor::Exception when there is none, or when it is not
// positive and finite (a conversion must never divide by it then).
double velocity(Param* from);
Param* velocityLeaf(Param* from);
// The nearest "dacUnits" and "dgsUnits" leaves of a scan; raise zor::Exception when there is none.
Param* dacUnitsLeaf(Param* from);
Param* dgsUnitsLeaf(Param* from);

} // namespace displayunits

} // namespace zor::param
