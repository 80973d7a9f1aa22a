/*
 * Forwards the factory's static calls to one registry of container creators, which keeps the
 * names, the lock and the error texts.
 */
#include "layout/core/LayoutContainerFactory.h"

#include "layout/core/LayoutRegistry.h"

namespace {

LayoutRegistry<LayoutContainer>& containerRegistry()
{
    // Built on the first call, which the language makes thread-safe, so its use does not depend on
    // the order of static initialisation.
    static LayoutRegistry<LayoutContainer> registry(
        "LayoutContainerFactory", "LayoutContainerFactory::createLayoutContainer", "layout container factory");
    return registry;
}

} // namespace

void LayoutContainerFactory::Init()
{
    containerRegistry().init();
}

void LayoutContainerFactory::Deinit()
{
    containerRegistry().deinit();
}

void LayoutContainerFactory::registerCreator(const QString& name, Creator creator)
{
    containerRegistry().add(name, creator);
}

bool LayoutContainerFactory::isRegistered(const QString& name)
{
    return containerRegistry().contains(name);
}

LayoutContainer* LayoutContainerFactory::createLayoutContainer(const QString& name)
{
    return containerRegistry().create(name);
}
