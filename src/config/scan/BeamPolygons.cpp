/*
 * Turns a scan's inter-exit points into one polygon per beam and reports the beam that cannot be
 * drawn. The constructor makes the inter-exit-point list an input, recalculate hands its records
 * to beamgeometry::fillPolygons, and isValid puts that list's validity before its own.
 */
#include "config/scan/BeamPolygons.h"

#include "config/scan/Scan.h"
#include "config/scan/ScanBeamGeometry.h"
#include "param/Transaction.h"

#include <QCoreApplication>

namespace zor::config {

BeamPolygons::BeamPolygons(Scan* scan, const QString& name)
    : Output(scan, name)
    , m_scan(scan)
{
    param::Transaction guard;
    addInput(&scan->interExitPointList);
}

BeamPolygons::~BeamPolygons()
{
    currentValue() = QVector<QPolygonF>();
}

bool BeamPolygons::recalculate() const
{
    param::Transaction guard;
    // Cleared first, so that a successful run after a failed one leaves no old text behind.
    setFailureText(QString());
    const QVector<Scan::InterExitPoint>& records = m_scan->interExitPointList.get();
    const bool sectorial = int(m_scan->type.get().value()) == enums::Scan::Type::SECTORIAL;
    int beam = -1;
    if (beamgeometry::fillPolygons(records, sectorial, currentValue(), &beam))
        return true;
    // The beam index counts from 0 and the text from 1, so index 0 is reported as "Beam 1".
    setFailureText(QCoreApplication::translate("Parameter::FocalLawPolygons",
                                               "Beam %1 cannot be drawn: one of its boundaries runs parallel to the "
                                               "line across it")
                       .arg(beam + 1));
    return false;
}

bool BeamPolygons::isValid(QString& reason) const
{
    param::Transaction guard;
    // When the list is invalid the second check is skipped, so the reason stays the one the list
    // gave.
    return m_scan->interExitPointList.isValid(reason) && Output::isValid(reason);
}

} // namespace zor::config
