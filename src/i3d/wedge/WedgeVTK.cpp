/*
 * Gives the measuring base class the wedge's count of five labels.
 */
#include "i3d/wedge/WedgeVTK.h"

namespace zor::i3d {

WedgeVTK::WedgeVTK()
    : MultiObjMeasureVTK(measurementCount)
{}

WedgeVTK::~WedgeVTK() = default;

} // namespace zor::i3d
