#pragma once

namespace zor::i3d {

// What a part solid read from its part, handed to its half-skip layers and their welds. Lengths in mm; the solid
// spans extentMin to extentMax along the weld (z).
struct PartDimensions
{
    double thickness = 0.0;
    double extentMax = 0.0;
    double extentMin = 0.0;
    double hazWidth = 0.0;
    // The outside radius of a pipe; 0 for a plate.
    double radius = 0.0;
    bool insidePipe = false;
    bool upStream = false;
    bool axialWeld = false;
};

} // namespace zor::i3d
