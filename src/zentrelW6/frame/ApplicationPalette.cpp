/*
 * Copies the brushes of the application's palette one by one onto a copy of it, so that the result
 * differs from the original in the roles marked as set rather than in its colours.
 */
#include "zentrelW6/frame/ApplicationPalette.h"

#include <QApplication>

namespace zor::gui {

QPalette applicationPaletteRoles()
{
    const QPalette application = QApplication::palette();
    QPalette roles = application;
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = QPalette::ColorGroup(group);
            const auto r = QPalette::ColorRole(role);
            // Setting a role marks it as the widget's own.
            roles.setBrush(g, r, application.brush(g, r));
        }
    }
    return roles;
}

} // namespace zor::gui
