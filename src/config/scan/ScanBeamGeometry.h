#pragma once

#include "config/scan/Scan.h"

#include <QPointF>
#include <QPolygonF>
#include <QVector>

namespace zor::config {

// The drawn beam geometry of a scan, computed from its inter-exit-point records (x and z of the beams' plane).
namespace beamgeometry {

// How far a beam's polygon reaches beyond its two boundary rays, so that neighbouring polygons overlap.
constexpr double polygonOffset = 0.0035;

// Replaces the samples by `buckets` evenly spaced points from each record's start to its stop point, beam after
// beam; one bucket gives the start point. The points already in the vector are written over, not reallocated.
void fillSamples(const QVector<Scan::InterExitPoint>& records, unsigned buckets, QVector<QPointF>& samples);

// Replaces the polygons by one quadrilateral per record between its start and stop paths and its two boundary
// rays, the first two corners on the side the beams start from, each side pushed out by polygonOffset (across the
// beam when `sectorial`, else along x). False, with no polygon, when a boundary ray runs parallel to the line
// across its beam; `failedBeam` then tells which record.
bool fillPolygons(const QVector<Scan::InterExitPoint>& records, bool sectorial, QVector<QPolygonF>& polygons,
                  int* failedBeam = nullptr);

} // namespace beamgeometry

} // namespace zor::config
