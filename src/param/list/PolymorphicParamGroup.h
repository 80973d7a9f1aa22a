#pragma once

#include "param/leaf/LeafOutput.h"
#include "param/Param.h"

#include <QString>

class QDomElement;

namespace zor::param {

class ParamDoc;

// The base of a family of group classes chosen by one value of the enum value type EClass (Enum<E, N, &strings>):
// each member class stands for one value (classType). Its type leaf (LeafType) reads the kind and, written,
// replaces the whole group inside its holder list by a new object of the class of the written value, carrying over
// the values both classes share. The element of a group always carries its class.
//
// The members are defined in PolymorphicParamGroupImpl.h; a family defines familyClassName for its enum value type
// and instantiates the template in its own unit (the computed leaf of EClass comes with the library).
template <class EClass>
class PolymorphicParamGroup : public Param
{
    ZOR_PARAM_TYPE_NAMES(PolymorphicParamGroup<EClass>, Param)

public:
    using EnumValue = EClass;
    static constexpr int valueCount = int(EClass::count);

    class LeafType;

    PolymorphicParamGroup(Param* parent, const QString& name);
    ~PolymorphicParamGroup() override;

    QDomElement toElement(ParamDoc& document) const override;
    TypeE type() const override;
    QString contentsPrefix() const override;

    // The value this class stands for; valueCount marks a class that is not a member a value can select.
    virtual int classType() const;

    // The type name of the class that stands for the value; throws for a value without one.
    static const QString& classNameOf(const EClass& value);
    // Supplied by each family: the type name of the class of that value, a null text when there is none.
    static QString familyClassName(int value);
};

// The kind of its group, computed from the group's class; writing it replaces the group.
template <class EClass>
class PolymorphicParamGroup<EClass>::LeafType : public LeafOutput<EClass>
{
    ZOR_PARAM_TYPE_NAMES(typename PolymorphicParamGroup<EClass>::LeafType, LeafOutput<EClass>)

public:
    using TType = EClass;
    using LeafOutput<EClass>::setValue;

    LeafType(Param* parent, const QString& name);
    ~LeafType() override;

    QString uiNameShort() const override;
    bool isUiEnabled() const override;
    // True when the group was replaced. The group and this leaf may be gone when it returns.
    bool setValue(const TType& value) override;
    bool recalculate() const override;
};

} // namespace zor::param
