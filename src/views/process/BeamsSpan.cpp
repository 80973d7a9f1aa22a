/*
 * Finds the lowest and highest X of a line of beams, from their exits or from the ends of their
 * sound paths.
 */
#include "views/process/BeamsSpan.h"

#include <algorithm>
#include <iterator>

namespace zor::view::merged {

void beamsSpan(const QVector<config::Scan::InterExitPoint>& points, bool paths, double& lo, double& hi)
{
    if (!paths) {
        lo = config::Scan::InterExitPointList::minExitX(points);
        hi = config::Scan::InterExitPointList::maxExitX(points);
        return;
    }
    // A path may lean either way, so all four ends compete: 10 to 4 and 30 to 42 span 4 to 42.
    const double xs[] = {points.first().startPoint.x(), points.first().stopPoint.x(), points.last().startPoint.x(),
                         points.last().stopPoint.x()};
    lo = *std::min_element(std::begin(xs), std::end(xs));
    hi = *std::max_element(std::begin(xs), std::end(xs));
}

} // namespace zor::view::merged
