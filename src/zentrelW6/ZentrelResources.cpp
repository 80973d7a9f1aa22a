#include "zentrelW6/ZentrelResources.h"

#include "layout/LayoutResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static bool registerZentrelIcons()
{
    Q_INIT_RESOURCE(icons);
    return true;
}

static bool registerShellIcons()
{
    Q_INIT_RESOURCE(shell_icons);
    // Registered by their libraries on first use; the shell makes them available from the start.
    Q_INIT_RESOURCE(viewappearance);
    return true;
}

namespace zor::gui {

void initIconResources()
{
    static const bool registered = registerZentrelIcons();
    (void)registered;
}

void initShellResources()
{
    initIconResources();
    zor::layout::initLayoutResources();
    static const bool registered = registerShellIcons();
    (void)registered;
}

} // namespace zor::gui
