#pragma once

// The smallest distance in curve samples between two TCG points: three hardware samples, and 1.5 % of the A-scan.
struct CurvePointSpacing
{
    // A sub-sampling of 0 counts as 1.
    static int minimumSpacing(const unsigned& subSampling, const unsigned& bucketsPerBeam);
};
