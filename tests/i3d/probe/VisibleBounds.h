#pragma once

#include <QList>

#include <vtkActor.h>
#include <vtkSmartPointer.h>

#include <algorithm>

namespace zor::i3d::test {

// The bounds (x, y, z minimum and maximum) of the visible actors together; the minimum above the maximum when none
// is visible.
inline void visibleBounds(const QList<vtkSmartPointer<vtkActor>>& actors, double bounds[6])
{
    for (int i = 0; i < 3; ++i) {
        bounds[2 * i] = 1;
        bounds[2 * i + 1] = -1;
    }
    for (const auto& actor : actors)
        if (actor->GetVisibility()) {
            const double* b = actor->GetBounds();
            for (int i = 0; i < 3; ++i) {
                bounds[2 * i] = bounds[2 * i] > bounds[2 * i + 1] ? b[2 * i] : std::min(bounds[2 * i], b[2 * i]);
                bounds[2 * i + 1] = std::max(bounds[2 * i + 1], b[2 * i + 1]);
            }
        }
}

} // namespace zor::i3d::test
