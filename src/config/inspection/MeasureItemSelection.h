#pragma once

#include "param/list/ParamListT.h"

// The measurement layout item's choice of one measurement of a file's "measurementsPool".
class MeasureItemSelection : public zor::param::ParamListT<zor::param::Leaf>::ItemSelection
{
    ZOR_PARAM_TYPE_NAMES(MeasureItemSelection, zor::param::ParamListT<zor::param::Leaf>::ItemSelection)

public:
    // pool: the file's "measurementsPool". Starts empty: the cell adds nothing until a measurement is chosen.
    MeasureItemSelection(zor::param::Param* parent, const QString& name,
                         zor::param::ParamListT<zor::param::Leaf>* pool);
    ~MeasureItemSelection() override;

    QString uiNameShort() const override;
    WidgetProps widgetProperties() const override;
};
