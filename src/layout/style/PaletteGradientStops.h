#pragma once

#include <QGradientStops>

namespace zor::gui {

// The gradient stops on the 0..1 axis that show a palette's stops (ascending positions): one-sided, the first stop
// at a and the last at b, cut to the axis; symmetric, the palette laid out on both sides of the axis's middle.
// When nothing lands on the axis, or the first and last positions are equal, the axis takes one colour.
QGradientStops paletteGradientStops(const QGradientStops& stops, double a, double b, bool symmetric);

} // namespace zor::gui
