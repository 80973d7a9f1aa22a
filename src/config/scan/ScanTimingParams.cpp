// The window's figures: times of flight, frame size, cycle duration and depth extent; and the rectification.
#include "config/Config.h"
#include "config/file/File.h"
#include "config/inspection/Inspection.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanSamplingMath.h"
#include "param/Transaction.h"

#include <algorithm>
#include <cmath>

namespace zor::config {

bool Scan::SignalRectification::setValue(const TType& value)
{
    param::Transaction guard;
    if (int(get().value()) == int(value.value()))
        return false;
    File::requestSessionSync(this);
    return Child::setValue(value);
}

Scan::SignalRectification::WidgetProps Scan::SignalRectification::widgetProperties() const
{
    param::Transaction guard;
    const Inspection::EncoderTrigger* trigger = Config::configOf(scan())->inspection().encoderTrigger;
    if (trigger && int(trigger->get().value()) == enums::Encoder::Trigger::PRF)
        return WidgetProps();
    return WidgetProps(WP_PLAYMODE_ENABLED);
}

Scan::TimeFlightOneBeamInWedgeMax::TimeFlightOneBeamInWedgeMax(Scan* scan, const QString& name, bool withUi)
    : TimeFlight(scan, name, withUi)
{}

bool Scan::TimeFlightOneBeamInWedgeMax::recalculate() const
{
    storedValue() = TType(0);
    return true;
}

Scan::TimeFlightOneBeamInMaterial::TimeFlightOneBeamInMaterial(Scan* scan, const QString& name, bool withUi)
    : TimeFlight(scan, name, withUi)
{
    param::Transaction guard;
    addInput(&scan->stopPath);
}

bool Scan::TimeFlightOneBeamInMaterial::recalculate() const
{
    storedValue() = TType(2 * scan()->stopPath.get().value());
    return true;
}

Scan::TimeFlightOneBeamInAcquisition::TimeFlightOneBeamInAcquisition(Scan* scan, const QString& name, bool withUi)
    : TimeFlight(scan, name, withUi)
{
    param::Transaction guard;
    addInput(&scan->rangePath);
}

bool Scan::TimeFlightOneBeamInAcquisition::recalculate() const
{
    storedValue() = TType(2 * scan()->rangePath.get().value());
    return true;
}

Scan::TimeFlightOneBeamMax::TimeFlightOneBeamMax(Scan* scan, const QString& name, bool withUi)
    : TimeFlight(scan, name, withUi)
{
    param::Transaction guard;
    addInput(&scan->timeFlightOneBeamInWedgeMax);
    addInput(&scan->timeFlightOneBeamInMaterial);
}

bool Scan::TimeFlightOneBeamMax::recalculate() const
{
    storedValue() =
        TType(scan()->timeFlightOneBeamInWedgeMax.get().value() + scan()->timeFlightOneBeamInMaterial.get().value());
    return true;
}

Scan::DataSize::DataSize(Scan* scan, const QString& name)
    : Child(scan, name, true)
{
    param::Transaction guard;
    addInput(&scan->beamQty);
    addInput(&scan->bucketsPerBeam);
    addInput(&Config::configOf(scan)->inspection().dataRes);
}

bool Scan::DataSize::recalculate() const
{
    const Scan* s = scan();
    const int resolution = int(Config::configOf(s)->inspection().dataRes.get().value());
    storedValue() = TType(double(sampling::frameDataSize(unsigned(s->beamQty.get().value()),
                                                         unsigned(s->bucketsPerBeam.get().value()), resolution)));
    return true;
}

Scan::Duration::Duration(Scan* scan, const QString& name)
    : Child(scan, name, true)
{
    param::Transaction guard;
    addInput(&scan->beamQty);
    addInput(&scan->prf);
    addInput(&scan->signalReprocessingQty);
}

bool Scan::Duration::recalculate() const
{
    const Scan* s = scan();
    double duration = 0;
    // A rate of zero (nothing worked out yet) gives no cycle rather than an infinite one; the value stays.
    if (!sampling::cycleDuration(unsigned(s->signalReprocessingQty.get().value()), s->prf.get().value(),
                                 unsigned(s->beamQty.get().value()), duration))
        return false;
    storedValue() = TType(duration);
    return true;
}

namespace {

// The smallest depth of the window starts, or the largest of the window ends, over the beams.
bool depthExtent(const Scan* scan, bool deepest, double& depth)
{
    if (!scan->interExitPointList.isValid())
        return false;
    const QVector<Scan::InterExitPoint>& points = scan->interExitPointList.get();
    // No beam: the extent stays as it was.
    if (points.isEmpty())
        return false;
    depth = deepest ? points.first().stopPoint.z() : points.first().startPoint.z();
    for (const Scan::InterExitPoint& p : points)
        depth = deepest ? std::max(depth, p.stopPoint.z()) : std::min(depth, p.startPoint.z());
    return true;
}

} // namespace

Scan::MinimumDepthPosition::MinimumDepthPosition(Scan* scan, const QString& name, bool withUi)
    : DepthPosition(scan, name, withUi)
{
    param::Transaction guard;
    addInput(&scan->interExitPointList);
}

bool Scan::MinimumDepthPosition::recalculate() const
{
    double depth = 0;
    if (!depthExtent(scan(), false, depth))
        return false;
    storedValue() = TType(depth);
    return true;
}

Scan::MaximumDepthPosition::MaximumDepthPosition(Scan* scan, const QString& name, bool withUi)
    : DepthPosition(scan, name, withUi)
{
    param::Transaction guard;
    addInput(&scan->interExitPointList);
}

bool Scan::MaximumDepthPosition::recalculate() const
{
    double depth = 0;
    if (!depthExtent(scan(), true, depth))
        return false;
    storedValue() = TType(depth);
    return true;
}

Scan::MinimumRelativeDepthPosition::MinimumRelativeDepthPosition(Scan* scan, const QString& name, bool withUi)
    : DepthPosition(scan, name, withUi)
{}

bool Scan::MinimumRelativeDepthPosition::recalculate() const
{
    storedValue() = TType(0);
    return true;
}

Scan::MaximumRelativeDepthPosition::MaximumRelativeDepthPosition(Scan* scan, const QString& name, bool withUi)
    : DepthPosition(scan, name, withUi)
{
    param::Transaction guard;
    addInput(&scan->minimumRelativeDepthPosition);
    addInput(&scan->minimumDepthPosition);
    addInput(&scan->maximumDepthPosition);
}

bool Scan::MaximumRelativeDepthPosition::recalculate() const
{
    const Scan* s = scan();
    if (s->minimumRelativeDepthPosition.isValid() && s->minimumDepthPosition.isValid() &&
        s->maximumDepthPosition.isValid()) {
        storedValue() = TType(s->minimumRelativeDepthPosition.get().value() +
                              (s->maximumDepthPosition.get().value() - s->minimumDepthPosition.get().value()));
    }
    // Never settled: read again, it is worked out again.
    return false;
}

} // namespace zor::config
