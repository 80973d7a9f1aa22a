#pragma once

#include "datasource/cumulator/BucketStripe.h"

#include <QList>
#include <QPointF>
#include <QVector>
#include <QtGlobal>

namespace zor::view {

// One beam in the x-z plane, from its first sample to its last.
struct BeamLine
{
    QPointF first;
    QPointF last;
};

// A calibration zone as the wizards set it: a depth window (reference types 0 "Thickness" and 2 "Depth SDH") or a
// sound-path window from the start path (1 "Radius"), over the beams firstBeam to lastBeam. Kind 1 (the TCG zone)
// spans the depths at least one beam reaches, kind 0 only those every beam reaches.
struct CalibrationZone
{
    int referenceType = 2;
    double start = 0.0;
    double range = 0.0;
    unsigned firstBeam = 0;
    unsigned lastBeam = 0;
    int kind = 0;
    double startPath = 0.0;
    // A scan around a pipe with a curved wedge: kind 0 zone starts are depths to the bore along each beam.
    bool onPipe = false;
    double partRadius = 0.0;
};

// The buckets of every beam inside the zone, counted over all beams (beam x bucketsPerBeam + bucket), one stripe per
// beam in beam order; beams outside the beam range, or whose zone falls into one bucket, get an empty stripe. A beam
// without length gets none either. A kind 0 zone that some beam does not cross gives no stripes at all. Every index
// lies within its own beam.
QList<datasource::BucketStripe> calibrationZoneStripes(const QVector<BeamLine>& beams, quint32 bucketsPerBeam,
                                                       const CalibrationZone& zone);

} // namespace zor::view
