#pragma once

namespace zor::gui {

// Registers the program's icon set (":/icons", ":/images") that the view library compiles in; a static library's
// resources are not registered by themselves. Safe to call any number of times.
void initIconResources();

} // namespace zor::gui
