#pragma once

#include "config/ParamClassTexts.h"
#include "param/leaf/LeafInput.h"
#include "param/leaf/LeafTEnum.h"
#include "param/list/PolymorphicParamGroup.h"

#include <QStringList>

namespace zor::config {

class Part;

using WeldTypeValue = param::EnumValueOf<enums::Weld::Type>;
using WeldDirectionValue = param::EnumValueOf<enums::Weld::Direction>;
using BevelLocationValue = param::EnumValueOf<enums::Weld::BevelLocation>;

// The weld of a part, a polymorphic group over the weld type; this class stands for "None". Its registry holds it
// from start-up on and gets the shapes at Config::Init.
class Weld : public param::PolymorphicParamGroup<WeldTypeValue>
{
    ZOR_PARAM_TYPE_NAMES(Weld, param::PolymorphicParamGroup<WeldTypeValue>)

public:
    class Type : public LeafType
    {
        ZOR_PARAM_TYPE_NAMES(Weld::Type, LeafType)

    public:
        using LeafType::LeafType;
        ~Type() override;
        ZOR_PARAM_CLASS_TEXTS
    };

    // Only an axial weld is accepted; never shown, editable only on a pipe.
    class Direction : public param::LeafInput<WeldDirectionValue>
    {
        ZOR_PARAM_TYPE_NAMES(Weld::Direction, param::LeafInput<WeldDirectionValue>)

    public:
        Direction(Weld* weld, const QString& name);
        ~Direction() override;
        ZOR_PARAM_CLASS_TEXTS
        TType defaultValue() const override;
        bool isInRange(const TType& value) const override;
        bool isShown() const override;
        bool isUiEnabled() const override;

    private:
        Weld* m_weld;
    };

    Weld(param::Param* parent, const QString& name);
    ~Weld() override;

    int classType() const override;

    // The part whose weld holder holds this weld; null for a weld outside a part.
    Part* part() const;

    Type weldType;
    Direction direction;

protected:
    // The type leaf reads the most derived class's value again, and the weld's dependents hear of it.
    void refreshKind();
    // The kinds' loading: the children in their order, each from the first element of its name unless skipped,
    // each after the check of its element's version; the weld's own attributes are not applied.
    void loadChildren(const QDomElement& element, const QStringList& skipped);
};

} // namespace zor::config
