/*
 * Plain input data for one probe, from which ProbePlacement builds the element geometry.
 */
#pragma once

#include "flc/WedgeSetup.h"

namespace zor::flc {

// One probe handed to the focal-law computation; frequency in MHz.
struct ProbeSetup
{
    enum UserType : qint32 { PhasedArray1D = 0, PhasedArray2D = 1, MonoCircular = 2, MonoSquare = 3, DualCrystal = 4 };

    qint32 userType = PhasedArray1D;
    // Direction in which curvatureReference joins a pair: 0 adds the widths, 1 the lengths.
    qint32 pairingAxis = 0;
    // Must be non-zero and equal nbElementsDim1 * nbElementsDim2, or place throws.
    quint32 nbElements = 0;
    quint32 nbElementsDim1 = 0;
    quint32 nbElementsDim2 = 0;
    double gapDim1 = 0.0;
    double gapDim2 = 0.0;
    double elementSizeDim1 = 0.0;
    double elementSizeDim2 = 0.0;
    double elementOffsetDim1 = 0.0;
    double elementOffsetDim2 = 0.0;
    double frequency = 0.0;
    // 0 keeps row-by-row order; 1 to 7 select the reorderings in layoutSource.
    qint32 elementLayout = 0;
    WedgeSetup wedge;
    math::Point3d orientation = math::Point3d::Zero();
    math::Point3d position = math::Point3d::Zero();
};

} // namespace zor::flc
