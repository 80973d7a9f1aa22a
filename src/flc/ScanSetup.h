/*
 * Plain settings for one scan, read by the focalisators together with the probes; the meaning of
 * some lengths depends on the kind of scan.
 */
#pragma once

#include "flc/ElementMasks.h"

#include <QString>

namespace zor::flc {

// Scan settings handed to the focal-law computation. Angles in radians, lengths in mm, velocity in mm/us.
struct ScanSetup
{
    enum Kind : qint32 { Sectorial = 0, Linear = 1, Conventional = 2, Tofd = 3 };
    enum Focalisation : qint32 {
        None = 0,
        ConstantPath = 1,
        ConstantDepth = 2,
        ConstantOffset = 3,
        ConstantResolution = 4,
        Natural = 5
    };

    qint32 kind = 0;
    qint32 focalisation = 0;
    QString probeNameTx;
    QString probeNameRx;
    double startAngle = 0.0;
    double stopAngle = 0.0;
    double angleStep = 0.0;
    double depthResolution = 0.0;
    bool natural = false;
    // For a single-element probe this is the length along the beam, starting at the entry point on
    // a wedge; the time-of-flight focalisator reads it as the focus's x coordinate.
    double focalDistance = 0.0;
    bool tandem = false;
    bool curved = false;
    bool tandemAutoAngle = false;
    double focalDistanceTx = 0.0;
    // Added to the focus's y coordinate by the single-element wedge focalisators; the exit point
    // stays unshifted.
    double lateralOffset = 0.0;
    quint32 apertureSize = 0;
    bool doubleResolution = false;
    // Sound velocity in the part, set against the wedge velocity in Snell's law.
    double velocity = 0.0;
    quint32 firstElementTx = 0;
    quint32 lastElementTx = 0;
    quint32 firstElementRx = 0;
    quint32 lastElementRx = 0;
    qint32 resolutionDepthCount = 0;
    qint32 resolutionArcCount = 0;
    ElementMasks masks;
    double partRadius = 0.0;
    double partThickness = 0.0;
    double resolutionArcLength = 0.0;
    double resolutionProbeArc = 0.0;
    double focusOffset = 0.0;
};

} // namespace zor::flc
