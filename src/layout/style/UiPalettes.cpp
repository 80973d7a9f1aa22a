/*
 * Builds the six shared widget palettes from a handful of fixed colours. Each accessor owns one
 * static palette, and initUiPalettes assigns them all through the returned references: two helpers
 * produce the frame and the fill kind, and a third derives the focused variants by copying. A
 * caller that copies a palette before that call keeps the unfilled one, while a held reference
 * sees the new colours.
 */
#include "layout/style/UiPalettes.h"

#include <QColor>

namespace zor::gui {

namespace {

const QColor white(255, 255, 255);
const QColor black(0, 0, 0);
const QColor yellow(255, 240, 0);
const QColor grey(120, 120, 120);
const QColor darkGrey(90, 90, 90);
const QColor charcoal(60, 60, 60);
const QColor accentBlue(0, 182, 222);
const QColor accentGreen(36, 168, 52);

void setAll(QPalette& palette, QPalette::ColorRole role, const QColor& color)
{
    // All covers the active, inactive and disabled groups at once, so any colour meant for a
    // single group must be set after this call.
    palette.setColor(QPalette::All, role, color);
}

void setDisabledTexts(QPalette& palette, const QColor& color, bool brightText)
{
    palette.setColor(QPalette::Disabled, QPalette::WindowText, color);
    palette.setColor(QPalette::Disabled, QPalette::Text, color);
    if (brightText)
        palette.setColor(QPalette::Disabled, QPalette::BrightText, color);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, color);
}

// The base colour also serves as the window colour. Roles not set here, Highlight and BrightText
// among them, stay as a default-constructed QPalette has them.
QPalette framePalette(const QColor& text, const QColor& button, const QColor& light, const QColor& dark,
                      const QColor& mid, const QColor& base)
{
    QPalette palette;
    setAll(palette, QPalette::WindowText, text);
    setAll(palette, QPalette::Button, button);
    setAll(palette, QPalette::Light, light);
    setAll(palette, QPalette::Dark, dark);
    setAll(palette, QPalette::Mid, mid);
    setAll(palette, QPalette::Text, text);
    setAll(palette, QPalette::ButtonText, text);
    setAll(palette, QPalette::Base, base);
    setAll(palette, QPalette::Window, base);
    // Must follow the setAll calls, which would otherwise overwrite the disabled group with the
    // normal text colour.
    setDisabledTexts(palette, grey, false);
    return palette;
}

// Works on a copy, so the source palette keeps its text colour. Only the active group changes: in
// an inactive window a focused cell looks like any other.
QPalette focused(QPalette palette)
{
    palette.setColor(QPalette::Active, QPalette::WindowText, accentBlue);
    return palette;
}

QPalette fillPalette(const QColor& fill)
{
    QPalette palette;
    setAll(palette, QPalette::WindowText, black);
    setAll(palette, QPalette::Button, fill);
    setAll(palette, QPalette::Light, fill);
    setAll(palette, QPalette::Midlight, white);
    setAll(palette, QPalette::Dark, fill);
    setAll(palette, QPalette::Mid, fill);
    setAll(palette, QPalette::Text, black);
    setAll(palette, QPalette::BrightText, black);
    setAll(palette, QPalette::ButtonText, black);
    setAll(palette, QPalette::Base, fill);
    setAll(palette, QPalette::Window, fill);
    setAll(palette, QPalette::Shadow, fill);
    setAll(palette, QPalette::ToolTipBase, fill);
    setAll(palette, QPalette::ToolTipText, black);
    setDisabledTexts(palette, darkGrey, true);
    // Highlight is the one role given a different colour in each group; every other role shares
    // one colour, apart from the disabled texts.
    palette.setColor(QPalette::Active, QPalette::Highlight, fill);
    palette.setColor(QPalette::Inactive, QPalette::Highlight, yellow);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, black);
    return palette;
}

} // namespace

QPalette& lightPalette()
{
    // Being local, the palette is constructed at the first call and not during static
    // initialisation, when no application object exists yet. The other accessors work the same
    // way.
    static QPalette palette;
    return palette;
}

QPalette& lightFocusPalette()
{
    static QPalette palette;
    return palette;
}

QPalette& darkPalette()
{
    static QPalette palette;
    return palette;
}

QPalette& darkFocusPalette()
{
    static QPalette palette;
    return palette;
}

QPalette& bluePalette()
{
    static QPalette palette;
    return palette;
}

QPalette& greenPalette()
{
    static QPalette palette;
    return palette;
}

void initUiPalettes()
{
    // The arguments are text, button, light, dark, mid and base, all of one type, so a swap would
    // compile unnoticed. Here Light is the dark charcoal tone and the remaining frame roles are
    // white.
    lightPalette() = framePalette(black, white, charcoal, white, white, white);
    // Copies the palette as it is now, so the plain one has to be filled first and later changes
    // to it do not carry over.
    lightFocusPalette() = focused(lightPalette());
    darkPalette() = framePalette(white, black, white, grey, black, black);
    darkFocusPalette() = focused(darkPalette());
    bluePalette() = fillPalette(accentBlue);
    greenPalette() = fillPalette(accentGreen);
}

} // namespace zor::gui
