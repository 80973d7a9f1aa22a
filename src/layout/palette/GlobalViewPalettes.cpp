/*
 * Holds the palette registry in a function-local static and hands the preferences a function that
 * lists its keys.
 */
#include "layout/palette/GlobalViewPalettes.h"

#include "config/prefs/Prefs.h"

#include <QStringList>

namespace {

QStringList registeredPaletteNames()
{
    return globalViewPalettes().keys();
}

} // namespace

QMap<QString, HColorPalette>& globalViewPalettes()
{
    static QMap<QString, HColorPalette> palettes;
    // registeredPaletteNames re-enters globalViewPalettes, so it must not be called until this
    // initialiser has finished.
    static const bool hooked = [] {
        zor::config::Prefs::DefaultPalette::setPaletteNames(&registeredPaletteNames);
        return true;
    }();
    (void)hooked;
    return palettes;
}
