#include "layout/LayoutResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static bool registerLayoutResources()
{
    Q_INIT_RESOURCE(palettes);
    Q_INIT_RESOURCE(default_view_layouts);
    Q_INIT_RESOURCE(layouts);
    return true;
}

namespace zor::layout {

void initLayoutResources()
{
    static const bool registered = registerLayoutResources();
    (void)registered;
}

} // namespace zor::layout
