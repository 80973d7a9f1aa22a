#pragma once

#include "param/list/ParamListItemSelection.h"

// The chosen setting of one feature of the inspection's hardware; a change asks the session to follow it.
class InspectionFeatSettingSel : public zor::param::ParamList::ItemSelection
{
    ZOR_PARAM_TYPE_NAMES(InspectionFeatSettingSel, zor::param::ParamList::ItemSelection)

public:
    InspectionFeatSettingSel(zor::param::Param* parent, const QString& name);
    ~InspectionFeatSettingSel() override;

    using ItemSelection::setValue;
    bool setValue(const TType& name) override;
    WidgetProps widgetProperties() const override;
    QDomElement toElement(zor::param::ParamDoc& document) const override;

    // Whether the selection chooses among the settings of a volatile feature (one every session sets again, whose
    // choice is not stored).
    static bool choosesVolatileFeature(const zor::param::ParamList::ItemSelection& selection);

    // Makes the class known to the selections' factory; once per process, whoever asks first.
    static void registerClass();
};
