/*
 * Fills the two layout factories with the classes they can make, each under a string key equal to
 * its class name. Items go to one factory and containers to the other, so a new class needs a line
 * in the group that matches its kind. The start-up calls both factories' Init() just before this.
 */
#include "zentrelW6/Layout.h"

#include "layout/core/LayoutContainer.h"
#include "layout/core/LayoutContainerFactory.h"
#include "layout/core/LayoutItemFactory.h"
#include "layout/items/LayoutItemSummary.h"
#include "layout/items/LayoutItemModel3D.h"
#include "views/class/HViewFrame.h"
#include "zentrelW6/frame/LayoutContainerView3D.h"
#include "zentrelW6/frame/LayoutContainerViewData2D.h"
#include "zentrelW6/frame/LayoutFrame.h"
#include "zentrelW6/frame/LayoutItemDefault.h"
#include "zentrelW6/frame/LayoutItemMeasurement.h"

void Layout::Init()
{
    // The key is a plain literal, not derived from the template argument, so renaming a class
    // leaves its key unchanged until the string is edited as well.
    LayoutItemFactory::Register<HViewFrame>(QStringLiteral("HViewFrame"));
    LayoutItemFactory::Register<LayoutItemDefault>(QStringLiteral("LayoutItemDefault"));
    LayoutItemFactory::Register<LayoutItemMeasurement>(QStringLiteral("LayoutItemMeasurement"));
    LayoutItemFactory::Register<LayoutItemSummary>(QStringLiteral("LayoutItemSummary"));
    LayoutItemFactory::Register<LayoutItemModel3D>(QStringLiteral("LayoutItemModel3D"));
    LayoutContainerFactory::Register<LayoutContainer>(QStringLiteral("LayoutContainer"));
    LayoutContainerFactory::Register<LayoutFrame>(QStringLiteral("LayoutFrame"));
    LayoutContainerFactory::Register<LayoutContainerView3D>(QStringLiteral("LayoutContainerView3D"));
    LayoutContainerFactory::Register<LayoutContainerViewData2D>(QStringLiteral("LayoutContainerViewData2D"));
}
