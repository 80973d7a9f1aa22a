/*
 * Sorts a probe's wedge into a kind number and makes the solid for it. fromProbe takes a base of 1
 * or 7 and adds an offset for the contact face; createWedgeVTK then needs only that number.
 */
#include "i3d/object/WedgeVTKType.h"

#include "config/probe/Probe.h"
#include "config/wedge/Wedge.h"
#include "i3d/wedge/WedgeAngularVTK.h"
#include "i3d/wedge/WedgeCircularVTK.h"
#include "param/Transaction.h"

namespace zor::i3d {

void WedgeVTKType::fromProbe(const config::Probe& probe)
{
    try {
        param::Transaction guard;
        const config::Wedge* wedge = probe.wedge();
        const int type = int(wedge->type.get().value());
        const int surface = int(wedge->contactSurface.get().value());
        if (type == 0) {
            m_value = 0;
            return;
        }
        int value = 1;
        if (type == 2) {
            const bool circular = probe.isMono() && int(probe.shape.get().value()) == 1;
            value = circular && surface == 0 ? 4 : 7;
        }
        // Type 2 with surface 3 gives 7 + 1 = 8, type 1 with surface 2 gives 1 + 2 = 3; kind 4
        // takes no offset.
        if (value != 4) {
            if (surface == 1 || surface == 3)
                value += 1;
            else if (surface == 2 || surface == 4)
                value += 2;
        }
        m_value = value;
    } catch (const config::Wedge::WedgeNotFoundException&) {
    }
}

std::unique_ptr<WedgeVTK> createWedgeVTK(const WedgeVTKType& type)
{
    // Tested first, as 4 also lies in the range below.
    if (type.value() == 4)
        return std::make_unique<WedgeCircularVTK>();
    if (type.value() >= 0 && type.value() <= 9)
        return std::make_unique<WedgeAngularVTK>();
    return nullptr;
}

} // namespace zor::i3d
