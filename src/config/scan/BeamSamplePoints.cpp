/*
 * Computes the sample positions along a scan's beams from its inter-exit points and its bucket
 * count. The constructor declares five of the scan's parameters as inputs; recalculate itself
 * reads two of them and fills the stored vector in place.
 */
#include "config/scan/BeamSamplePoints.h"

#include "config/scan/Scan.h"
#include "config/scan/ScanBeamGeometry.h"
#include "param/Transaction.h"

namespace zor::config {

BeamSamplePoints::BeamSamplePoints(Scan* scan, const QString& name)
    : Output(scan, name)
    , m_scan(scan)
{
    // All five members must already be constructed in the scan, the inter-exit-point list
    // included, because they are registered here by address.
    param::Transaction guard;
    addInput(&scan->focalLawList);
    addInput(&scan->rangePath);
    addInput(&scan->startPath);
    addInput(&scan->bucketsPerBeam);
    addInput(&scan->interExitPointList);
}

BeamSamplePoints::~BeamSamplePoints() = default;

bool BeamSamplePoints::recalculate() const
{
    param::Transaction guard;
    const unsigned buckets = unsigned(m_scan->bucketsPerBeam.get().value());
    beamgeometry::fillSamples(m_scan->interExitPointList.get(), buckets, currentValue());
    return true;
}

bool BeamSamplePoints::isValid(QString& reason) const
{
    param::Transaction guard;
    // Only the focal-law list is asked; neither the inter-exit points nor this output's own base
    // check takes part.
    return m_scan->focalLawList.isValid(reason);
}

} // namespace zor::config
