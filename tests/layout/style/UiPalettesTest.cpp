/*
 * Checks the colours that initUiPalettes puts into the shared light, dark, focus, blue and green
 * palettes. The tests call it first and then read the palettes through their accessor functions,
 * so they can run alone, in any order or repeatedly in one process. A table of roles and colours
 * is compared for the three colour groups by a common helper, while roles whose colour depends on
 * the group are checked separately in the tests.
 */
#include "layout/style/UiPalettes.h"

#include <QColor>
#include <QPalette>

#include <gtest/gtest.h>

#include <vector>

namespace {

using zor::gui::initUiPalettes;

struct RoleColour
{
    QPalette::ColorRole role;
    QColor colour;
};

// Disabled text roles are skipped because their colour differs from the one in the table; a caller
// that cares about them has to check them itself, as the tests below do with grey or dark grey.
// Roles missing from the table are not looked at.
void expectInEveryGroup(const QPalette& palette, const std::vector<RoleColour>& roles, const char* which)
{
    for (const RoleColour& r : roles) {
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            if (group == QPalette::Disabled && (r.role == QPalette::WindowText || r.role == QPalette::Text ||
                                                r.role == QPalette::ButtonText || r.role == QPalette::BrightText))
                continue;
            // A non-fatal check, so one run reports all wrong roles. The numbers printed are the
            // QPalette enum values of role and group.
            EXPECT_EQ(palette.color(group, r.role), r.colour)
                << which << " role " << int(r.role) << " group " << int(group);
        }
    }
}

const QColor white(255, 255, 255);
const QColor black(0, 0, 0);
const QColor grey(120, 120, 120);
const QColor darkGrey(90, 90, 90);
const QColor accentBlue(0, 182, 222);
const QColor accentGreen(36, 168, 52);

TEST(UiPalettesTest, lightAndDarkFramePalettesHaveTheirRoles)
{
    initUiPalettes();
    expectInEveryGroup(zor::gui::lightPalette(),
                       {{QPalette::WindowText, black},
                        {QPalette::Button, white},
                        {QPalette::Light, QColor(60, 60, 60)},
                        {QPalette::Dark, white},
                        {QPalette::Mid, white},
                        {QPalette::Text, black},
                        {QPalette::ButtonText, black},
                        {QPalette::Base, white},
                        {QPalette::Window, white}},
                       "light");
    expectInEveryGroup(zor::gui::darkPalette(),
                       {{QPalette::WindowText, white},
                        {QPalette::Button, black},
                        {QPalette::Light, white},
                        {QPalette::Dark, grey},
                        {QPalette::Mid, black},
                        {QPalette::Text, white},
                        {QPalette::ButtonText, white},
                        {QPalette::Base, black},
                        {QPalette::Window, black}},
                       "dark");
    // The accessors return references, so the loop can hold pointers to the shared palettes
    // instead of copies. These are the three text roles the helper left out for the Disabled
    // group.
    for (const QPalette* p : {&zor::gui::lightPalette(), &zor::gui::darkPalette()}) {
        EXPECT_EQ(p->color(QPalette::Disabled, QPalette::WindowText), grey);
        EXPECT_EQ(p->color(QPalette::Disabled, QPalette::Text), grey);
        EXPECT_EQ(p->color(QPalette::Disabled, QPalette::ButtonText), grey);
    }
}

TEST(UiPalettesTest, focusedVariantsDifferOnlyInActiveWindowText)
{
    initUiPalettes();
    const std::pair<const QPalette*, const QPalette*> pairs[] = {
        {&zor::gui::lightPalette(), &zor::gui::lightFocusPalette()},
        {&zor::gui::darkPalette(), &zor::gui::darkFocusPalette()}};
    for (const auto& pair : pairs) {
        // NColorGroups and NColorRoles are the enum's own counts, so a role added by a newer Qt is
        // compared as well. The group count stops before the pseudo groups Current and All.
        for (int g = 0; g < QPalette::NColorGroups; ++g) {
            for (int r = 0; r < QPalette::NColorRoles; ++r) {
                const auto group = QPalette::ColorGroup(g);
                const auto role = QPalette::ColorRole(r);
                // The one cell of the table where a focused palette may differ: it takes the
                // accent blue in both the light and the dark variant. A focus colour that leaked
                // into the Inactive group would fail the comparison in the other branch.
                if (group == QPalette::Active && role == QPalette::WindowText)
                    EXPECT_EQ(pair.second->color(group, role), accentBlue);
                else
                    EXPECT_EQ(pair.second->color(group, role), pair.first->color(group, role))
                        << "group " << g << " role " << r;
            }
        }
    }
}

TEST(UiPalettesTest, blueAndGreenPalettesFillWithTheirAccent)
{
    initUiPalettes();
    const std::pair<const QPalette*, QColor> fills[] = {{&zor::gui::bluePalette(), accentBlue},
                                                        {&zor::gui::greenPalette(), accentGreen}};
    for (const auto& fill : fills) {
        const QPalette& p = *fill.first;
        const QColor f = fill.second;
        // Both palettes share one table in which f stands for the accent. Text roles stay black on
        // the fill, and Midlight is the one background role listed that keeps white.
        expectInEveryGroup(p,
                           {{QPalette::WindowText, black},
                            {QPalette::Button, f},
                            {QPalette::Light, f},
                            {QPalette::Midlight, white},
                            {QPalette::Dark, f},
                            {QPalette::Mid, f},
                            {QPalette::Text, black},
                            {QPalette::BrightText, black},
                            {QPalette::ButtonText, black},
                            {QPalette::Base, f},
                            {QPalette::Window, f},
                            {QPalette::Shadow, f},
                            {QPalette::ToolTipBase, f},
                            {QPalette::ToolTipText, black}},
                           "fill");
        for (QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::BrightText, QPalette::ButtonText})
            EXPECT_EQ(p.color(QPalette::Disabled, role), darkGrey);
        // Highlight has a different colour in each group, so it cannot go through the helper,
        // which expects one colour for all three.
        EXPECT_EQ(p.color(QPalette::Active, QPalette::Highlight), f);
        EXPECT_EQ(p.color(QPalette::Inactive, QPalette::Highlight), QColor(255, 240, 0));
        EXPECT_EQ(p.color(QPalette::Disabled, QPalette::Highlight), black);
    }
}

} // namespace
