#pragma once

#include "param/Output.h"

#include <QPointF>
#include <QVector>

namespace zor::config {

class Scan;

// Evenly spaced sample positions along every beam of a scan, bucket count per beam, in one
// contiguous store (a list would allocate every point on its own). The scan's class names it; it
// keeps no type names of its own.
class BeamSamplePoints : public param::Output<QVector<QPointF>>
{
public:
    // The scan's "focalLawList", "rangePath", "startPath" and "bucketsPerBeam" must exist when it is built.
    BeamSamplePoints(Scan* scan, const QString& name);
    ~BeamSamplePoints() override;

    bool recalculate() const override;
    // The focal-law list's validity.
    bool isValid(QString& reason) const override;

private:
    Scan* m_scan;
};

} // namespace zor::config
