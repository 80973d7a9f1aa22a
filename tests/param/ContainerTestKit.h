#pragma once

// Items, lists and a small polymorphic family for the container tests. The scan and wedge families of zor::kit
// carry names that no class of the configuration has; the stand-in of a zor::session class exists only in this
// test executable, which links no session library.

#include "param/FactoryT.h"
#include "param/leaf/LeafT.h"
#include "param/leaf/LeafTEnum.h"
#include "param/Param.h"
#include "param/ParamList.h"
#include "param/list/PolymorphicParamGroup.h"
#include "param/Transaction.h"

#include <QObject>
#include <QString>

namespace zor::param::testkit {

// An item with one stored value.
class Item : public Param
{
    ZOR_PARAM_TYPE_NAMES(Item, Param)

public:
    Item(Param* parent, const QString& name)
        : Param(parent, name)
        , number(this, QStringLiteral("value"), BaseType<int>(0))
    {}

    LeafT<BaseType<int>> number;
};

// Counts the stack signals with their branch.
class StackSignalCounter : public QObject
{
    Q_OBJECT
public:
    int count = 0;
    Param* last = nullptr;
public Q_SLOTS:
    void transactionUndoStackChanged(zor::param::Param* branch)
    {
        ++count;
        last = branch;
    }
};

} // namespace zor::param::testkit

namespace zor::kit {

using ScanTypeValue = param::EnumValueOf<enums::Scan::Type>;

// The family base: stands for no value of its own.
class Scan : public param::PolymorphicParamGroup<ScanTypeValue>
{
    ZOR_PARAM_TYPE_NAMES(Scan, param::PolymorphicParamGroup<ScanTypeValue>)

public:
    Scan(param::Param* parent, const QString& name)
        : PolymorphicParamGroup(parent, name)
        , type(this, QStringLiteral("type"))
        , gain(this, QStringLiteral("gain"), zor::BaseType<int>(0))
    {}

    LeafType type;
    param::LeafT<zor::BaseType<int>> gain;
};

class SScan : public Scan
{
    ZOR_PARAM_TYPE_NAMES(SScan, Scan)

public:
    SScan(param::Param* parent, const QString& name)
        : Scan(parent, name)
        , startAngle(this, QStringLiteral("startAngle"), zor::BaseType<int>(-30))
    {}
    int classType() const override { return 0; }

    param::LeafT<zor::BaseType<int>> startAngle;
};

class LScan : public Scan
{
    ZOR_PARAM_TYPE_NAMES(LScan, Scan)

public:
    LScan(param::Param* parent, const QString& name)
        : Scan(parent, name)
        , aperture(this, QStringLiteral("aperture"), zor::BaseType<int>(16))
    {}
    int classType() const override { return 1; }

    param::LeafT<zor::BaseType<int>> aperture;
};

// A member that forgot its value: incomplete.
class Incomplete : public Scan
{
    ZOR_PARAM_TYPE_NAMES(Incomplete, Scan)

public:
    using Scan::Scan;
};

using WedgeTypeValue = param::EnumValueOf<enums::Wedge::Type>;

class Wedge : public param::PolymorphicParamGroup<WedgeTypeValue>
{
    ZOR_PARAM_TYPE_NAMES(Wedge, param::PolymorphicParamGroup<WedgeTypeValue>)

public:
    Wedge(param::Param* parent, const QString& name)
        : PolymorphicParamGroup(parent, name)
        , type(this, QStringLiteral("type"))
    {}

    LeafType type;
};

class WedgeNone : public Wedge
{
    ZOR_PARAM_TYPE_NAMES(WedgeNone, Wedge)

public:
    using Wedge::Wedge;
    int classType() const override { return 0; }
};

class WedgeFlat : public Wedge
{
    ZOR_PARAM_TYPE_NAMES(WedgeFlat, Wedge)

public:
    using Wedge::Wedge;
    int classType() const override { return 2; }
};

} // namespace zor::kit

namespace zor::session {

class CursorPos : public param::Param
{
    ZOR_PARAM_TYPE_NAMES(CursorPos, param::Param)

public:
    CursorPos(param::Param* parent, const QString& name)
        : Param(parent, name)
        , x(this, QStringLiteral("x"), zor::BaseType<int>(0))
    {}

    param::LeafT<zor::BaseType<int>> x;
};

} // namespace zor::session

namespace zor::param {

// The family bases are built only as bases; their creators know the member classes.
template <>
struct FactoryRegistersBase<kit::Scan> : std::false_type
{
};
template <>
struct FactoryRegistersBase<kit::Wedge> : std::false_type
{
};

} // namespace zor::param
