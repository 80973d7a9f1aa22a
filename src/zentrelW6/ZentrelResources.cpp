#include "zentrelW6/ZentrelResources.h"

#include "layout/LayoutResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static bool registerZentrelIcons()
{
    Q_INIT_RESOURCE(icons);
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
}

} // namespace zor::gui
