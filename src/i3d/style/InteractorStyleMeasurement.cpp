/*
 * Treats a rotate drag as a pan and gives a dolly drag a neutral factor, so dragging only shifts
 * the view; in other states the move is ignored and no interaction event is sent.
 */
#include "i3d/style/InteractorStyleMeasurement.h"

#include <vtkCommand.h>
#include <vtkObjectFactory.h>
#include <vtkRenderWindowInteractor.h>

namespace zor::i3d {

vtkStandardNewMacro(InteractorStyleMeasurement);

void InteractorStyleMeasurement::OnMouseMove()
{
    const int x = Interactor->GetEventPosition()[0];
    const int y = Interactor->GetEventPosition()[1];
    switch (State) {
    case VTKIS_ROTATE:
    case VTKIS_PAN:
        FindPokedRenderer(x, y);
        Pan();
        break;
    case VTKIS_DOLLY:
        FindPokedRenderer(x, y);
        // Factor 1.0 keeps the zoom but still renders.
        Dolly(1.0);
        break;
    default:
        return;
    }
    InvokeEvent(vtkCommand::InteractionEvent, nullptr);
}

} // namespace zor::i3d
