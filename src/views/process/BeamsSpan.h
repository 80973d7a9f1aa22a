#pragma once

#include "config/scan/Scan.h"

#include <QVector>

namespace zor::view::merged {

// The X the picture spreads a line over, from the first and last beams' records: their exits, or with `paths` (a view
// that spansBeamPaths) the points at the start and the end of their sound paths; the list must not be empty.
void beamsSpan(const QVector<zor::config::Scan::InterExitPoint>& points, bool paths, double& lo, double& hi);

} // namespace zor::view::merged
