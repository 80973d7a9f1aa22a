#pragma once

namespace zor {

// The general DGS diagram, compiled in: 44 distances in near-field lengths (0.7 to 100) and 39 rows of gains (dB),
// row 0 the back wall and row k a disk of 0.025 * k effective probe diameters. Indexes beyond the tables give 0.0.
double dgsDiagramDistance(unsigned column);
double dgsDiagramGain(unsigned row, unsigned column);

} // namespace zor
