#include "session/TofdLaw.h"

#include "config/curve/TOFDInterpolant.h"
#include "config/scan/TOFD.h"
#include "param/Transaction.h"

#include <cmath>

namespace zor::session {

std::optional<TofdLaw> TofdLaw::of(const config::Scan& scan)
{
    const auto* tofd = dynamic_cast<const config::TOFD*>(&scan);
    if (!tofd)
        return std::nullopt;
    param::Transaction guard;
    TofdLaw law;
    law.m_velocity = tofd->velocity.get().value();
    law.m_start = tofd->startTime.get().value();
    law.m_range = tofd->rangeTime.get().value();
    if (!(law.m_velocity > 0.0) || !std::isfinite(law.m_velocity) || !(law.m_range > 0.0) ||
        !std::isfinite(law.m_range) || !std::isfinite(law.m_start))
        return std::nullopt;
    // The same interpolant as the views' depth axis, so that a point reads the depth it is drawn at.
    law.m_law = std::make_shared<math::TOFDInterpolant>(
        law.m_range, law.m_start, tofd->lateralWavePosition.get().value(),
        tofd->theoreticalTimeLateralWave.get().value(), tofd->probeCenterSpacing.get().value(), law.m_velocity, false);
    // On the part, as every other reading: the world companion of the centre, which the leaf holds in the frame
    // of the scan's own transform.
    const datatype::Point held = tofd->probeCenter3d.get();
    law.m_centre = tofd->probeCenter3d.transform(0).map(math::Point3d(held.x, held.y, held.z));
    return law;
}

double TofdLaw::depthAtTime(double time) const
{
    return m_law->at((time - m_start) / m_range);
}

double TofdLaw::timeAtDepth(double depth) const
{
    return m_law->inverseAt(depth) * m_range + m_start;
}

double TofdLaw::depthAtPath(double path) const
{
    return depthAtTime(timeOfPath(path));
}

double TofdLaw::pathAtDepth(double depth) const
{
    return pathOfTime(timeAtDepth(depth));
}

} // namespace zor::session
