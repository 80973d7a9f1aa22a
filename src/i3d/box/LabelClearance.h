#pragma once

#include <QVector>

#include <vtkWeakPointer.h>

#include <array>
#include <map>
#include <vector>

class vtkActor;
class vtkCamera;
class vtkRenderer;

namespace zor::i3d {

class ProbeVTK;

// The picture's up in the scene: the camera's view-up made square to its direction of projection, of unit length;
// false when the two are parallel.
bool pictureUp(vtkCamera* camera, double up[3]);

// Keeps the probes' labels of a flat view off the lines drawn across it. Each clearing starts from the place the
// label's owner gave it, not from where an earlier clearing moved it, so that a view cleared again after a resize or
// a zoom shows its labels as a fresh one would.
class LabelClearance
{
public:
    // Moves each visible label of the probes shown by labelRenderer to the nearest place where no line drawn by
    // lineRenderers (its own leaders aside), nor a label placed before it, runs through its text. A dimension's
    // text may move up, down or along the picture, and only to where it lies nearer its own dimension line than any
    // other; a text that finds no such place, and every other text, moves straight up or down.
    void clear(vtkRenderer* labelRenderer, const std::vector<vtkRenderer*>& lineRenderers,
               const QVector<ProbeVTK*>& probes);
    // The same, only when the labels' picture changed since the last clearing: the camera, the picture's size or,
    // as the caller tells, the scene.
    void clearWhenChanged(vtkRenderer* labelRenderer, const std::vector<vtkRenderer*>& lineRenderers,
                          const QVector<ProbeVTK*>& probes, bool sceneChanged);

    // How far the last clearing moved the label from where its owner put it; zero when it did not, or when the owner
    // placed it anew since.
    std::array<double, 3> shiftOf(vtkActor* label) const;

private:
    struct Place
    {
        vtkWeakPointer<vtkActor> label;
        std::array<double, 3> home{};
        std::array<double, 3> placed{};
    };
    // Where each label stood before it was moved, and where the last clearing put it.
    std::map<vtkActor*, Place> m_places;
    // The camera (position, focal point, view-up, parallel scale) and the picture's size of the last clearing.
    std::array<double, 12> m_cleared{};
    bool m_everCleared = false;
};

} // namespace zor::i3d
