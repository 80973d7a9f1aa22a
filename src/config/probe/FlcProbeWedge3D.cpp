/*
 * Computes the 3D geometry of a probe on its wedge and keeps it as an output value. Recalculation
 * collects probe and wedge data into one setup, then lets the placement fill the geometry. A
 * failed placement is stored as empty geometry, which validation later recognizes by its empty
 * element list.
 */
#include "config/probe/FlcProbeWedge3D.h"

#include "config/probe/Probe.h"
#include "flc/Error.h"
#include "flc/ProbePlacement.h"
#include "flc/ProbeSetup.h"
#include "flc/Result.h"
#include "ptwutils/lib/HLogger.h"

#include <QCoreApplication>

FlcProbeWedge3D::FlcProbeWedge3D(zor::config::Probe* probe, const QString& name)
    : Output(probe, name)
    , m_probe(probe)
{}

FlcProbeWedge3D::~FlcProbeWedge3D() = default;

int FlcProbeWedge3D::validate(QString& reason) const
{
    const int answer = Output::validate(reason);
    if (answer == 0)
        return 0;
    if (!get().elements.isEmpty())
        return answer;
    // A null reason stays null; only a caller that passed a non-null string gets the text.
    if (!reason.isNull())
        reason = QCoreApplication::translate("Parameter::FlcProbeWedge3D", "Probe or Wedge is not valid.");
    return 0;
}

bool FlcProbeWedge3D::recalculate() const
{
    zor::flc::ProbeSetup setup;
    if (!m_probe->fillFlcProbe(setup))
        return false;
    try {
        // A missing wedge, reported by exception, ends like one that can't be filled: false, with
        // the stored value untouched.
        if (!m_probe->wedge()->fillFlcWedge(setup))
            return false;
    } catch (const zor::config::Wedge::WedgeNotFoundException&) {
        return false;
    }
    zor::flc::ProbeWedge3D geometry;
    try {
        zor::flc::ProbePlacement placement;
        placement.place(&setup, nullptr, true, &geometry);
    } catch (const zor::flc::Result& result) {
        HLogger::error(QStringLiteral("virtual bool FlcProbeWedge3D::recalculate() const") +
                       QStringLiteral("HFlcProbe ctor exception: ") + zor::flc::Error::text(result.code));
        // Drops whatever the placement wrote before it threw.
        geometry = zor::flc::ProbeWedge3D();
    }
    currentValue() = geometry;
    return true;
}
