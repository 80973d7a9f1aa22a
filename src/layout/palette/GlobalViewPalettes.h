#pragma once

#include "layout/palette/HColorPalette.h"

#include <QMap>
#include <QString>

// The registry of every loaded palette by name, in the order of QString's comparison; filled at start-up from the
// built-in and the user's folders, changed afterwards only by the palette editor. GUI thread only. Its first use
// also lets the default-palette preferences list its names.
QMap<QString, HColorPalette>& globalViewPalettes();
