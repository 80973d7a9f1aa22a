#pragma once

#include <QPalette>

namespace zor::gui {

// The fixed widget colours of the program: the light and dark frame palettes of the layout cells with a focused
// variant of each (the focused one differs in its active window text only), and the blue and green palettes whose
// base colours fill the cells of layout thumbnails. Empty until initUiPalettes fills them.
QPalette& lightPalette();
QPalette& lightFocusPalette();
QPalette& darkPalette();
QPalette& darkFocusPalette();
QPalette& bluePalette();
QPalette& greenPalette();

// Fills the six palettes; start-up calls it once, with the application object made.
void initUiPalettes();

} // namespace zor::gui
