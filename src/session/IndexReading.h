#pragma once

#include <QString>

namespace zor::config {
class Scan;
} // namespace zor::config

namespace zor::session {

class CursorPos;

// What a ruler across the index reads at x, a coordinate of the views (the scan's X with the encoders at rest), in
// the inspection's reference, seen from the point's encoders. `placedAtIndex`: the picture places every line at its
// own index position already (the merged views); otherwise the index position of the point's line is added. Inside
// a Transaction; raises the tree's child-not-found exception when the scan's probe has no wedge position.
double indexAxisReading(CursorPos& point, config::Scan& scan, double x, bool placedAtIndex);

// Where a picture that spreads each line's beams evenly over the exits' span (the merged C-scan) places the point's
// beam, as the ruler under it reads it: the line's index position plus the beam's place across the exits. False
// without a scan, its exits or its wedge's place. Inside a Transaction.
bool spreadBeamReading(CursorPos& point, double& reading);

// That reading as the point's X label writes it: the user's unit and decimals.
QString positionText(CursorPos& point, double reading);

} // namespace zor::session
