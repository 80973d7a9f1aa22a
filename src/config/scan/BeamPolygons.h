#pragma once

#include "param/Output.h"

#include <QPolygonF>
#include <QVector>

namespace zor::config {

class Scan;

// One quadrilateral per beam of a scan, between its start and stop paths and its boundaries with its neighbours.
// The scan's class names it; it keeps no type names of its own.
class BeamPolygons : public param::Output<QVector<QPolygonF>>
{
public:
    // The scan's "interExitPointList" must exist when it is built.
    BeamPolygons(Scan* scan, const QString& name);
    ~BeamPolygons() override;

    // Fails, with no polygon, when a boundary runs parallel to the line across its beam.
    bool recalculate() const override;
    // The inter-exit-point list's validity, then its own.
    bool isValid(QString& reason) const override;

private:
    Scan* m_scan;
};

} // namespace zor::config
