#pragma once

#include <cstddef>
#include <cstdint>

namespace zor::fuzz {

// Reads the bytes as an XML document whose root is loaded as a curve list of a sectorial scan with interpolation on,
// as a configuration's element hands it over (bytes that are no XML: a null element): a "tcgCurveList" root as the
// TCG list, a "dgsCurveList" root as the DGS list, any other as the DAC list. Loading never fails; then every curve
// must lie on a focal law below 1024 with at most 44 points in sample order, only the scan's laws may be
// interpolated, TCG gains must lie in their law's gain range, a null element must change nothing, and what the list writes
// must load again.
// Answers null, or what went wrong.
const char* curveListInput(const uint8_t* data, size_t size);

} // namespace zor::fuzz
