#pragma once

#include <QPalette>

namespace zor::gui {

// The application's palette with every role of every group set, so that a widget given it shows those colours.
// In Qt 5 a widget given QApplication::palette() as it stands takes nothing of it: the palette carries no role
// the widget would not inherit, and the widget goes on showing its parent's (the dark views' frames).
QPalette applicationPaletteRoles();

} // namespace zor::gui
