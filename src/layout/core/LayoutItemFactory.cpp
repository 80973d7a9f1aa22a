/*
 * Serves the item factory's static interface from a single registry, so that createLayoutItem
 * finds what registerCreator stored.
 */
#include "layout/core/LayoutItemFactory.h"

#include "layout/core/LayoutRegistry.h"

namespace {

LayoutRegistry<LayoutItem>& itemRegistry()
{
    // Construction only stores the texts: until Init has run, registerCreator throws and
    // isRegistered answers false.
    static LayoutRegistry<LayoutItem> registry("LayoutItemFactory", "LayoutItemFactory::createLayoutItem",
                                               "layout item factory");
    return registry;
}

} // namespace

void LayoutItemFactory::Init()
{
    itemRegistry().init();
}

void LayoutItemFactory::Deinit()
{
    itemRegistry().deinit();
}

void LayoutItemFactory::registerCreator(const QString& name, Creator creator)
{
    itemRegistry().add(name, creator);
}

bool LayoutItemFactory::isRegistered(const QString& name)
{
    return itemRegistry().contains(name);
}

LayoutItem* LayoutItemFactory::createLayoutItem(const QString& name)
{
    return itemRegistry().create(name);
}
