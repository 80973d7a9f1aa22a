#pragma once

namespace zor::gui {

// Registers the program's icon set (":/icons", ":/images") that the view library compiles in; a static library's
// resources are not registered by themselves. Safe to call any number of times.
void initIconResources();

} // namespace zor::gui

namespace zor::gui {

// Registers every resource collection compiled into the program's static libraries: icons, layouts, palettes,
// the window icons and the view appearance. Safe to call any number of times.
void initShellResources();

} // namespace zor::gui
