#pragma once

#include "param/leaf/LeafInput.h"
#include "param/list/ParamListLeafIndex.h"
#include "param/list/PolymorphicParamGroup.h"
#include "param/enums/EnumsView.h"
#include "param/leaf/LeafTEnum.h"

namespace zor::config {
class Scan;
}

namespace zor::session {

using ViewTypeValue = param::EnumValueOf<enums::ViewType>;

// The model of one view in a session's "views" list: the base of the 2D and 3D view models, chosen by its type
// leaf. A plain View is the "No Type" member.
class View : public param::PolymorphicParamGroup<ViewTypeValue>
{
    ZOR_PARAM_TYPE_NAMES(View, param::PolymorphicParamGroup<ViewTypeValue>)

public:
    class Type : public LeafType
    {
        ZOR_PARAM_TYPE_NAMES(View::Type, LeafType)

    public:
        using LeafType::LeafType;
        using LeafType::setValue;
        ~Type() override;

        QString uiNameShort() const override;
        WidgetProps widgetProperties() const override;
    };

    View(param::Param* parent, const QString& name);
    ~View() override;

    int classType() const override;
    // Whether this view feeds the other through its gates.
    virtual bool isUpstreamOf(const View* other) const;
    // The configuration scan the view shows; none for a view without data.
    virtual config::Scan* scan() const;

    Type type;
    param::LeafInput<BaseType<QString>> title;
    param::ParamList::LeafIndex index;
    param::LeafInput<BaseType<QString>> scanRefId;
};

} // namespace zor::session
