/*
 * Sets up a selection over the pool it is given and supplies its short name and widget flags.
 */
#include "config/inspection/MeasureItemSelection.h"

#include <QCoreApplication>

MeasureItemSelection::MeasureItemSelection(zor::param::Param* parent, const QString& name,
                                           zor::param::ParamListT<zor::param::Leaf>* pool)
    : ItemSelection(parent, name, pool, true)
{}

MeasureItemSelection::~MeasureItemSelection() = default;

QString MeasureItemSelection::uiNameShort() const
{
    return QCoreApplication::translate("Parameter::MeasureItemSelection", "Measurement Selection");
}

zor::param::Param::WidgetProps MeasureItemSelection::widgetProperties() const
{
    // This set is complete in itself: flags of the base selection are not merged in.
    return WidgetProps(WP_UNLOCKED | WP_SHORTMENU_VISIBLE | WP_ALL_LIVEMODES_ENABLED | WP_LIVE_UPDATED |
                       WP_ANALYSISMODE_ENABLED);
}
