#pragma once

// A small tree with the leaves that the display-unit companions read: "prefs/unitSystem" under the root and a
// scan-like group with its travel mode and velocity.

#include "param/leaf/LeafTEnum.h"
#include "param/leaf/LeafUI.h"
#include "param/Transaction.h"

#include <gtest/gtest.h>

namespace zor::param::unitstest {

using UnitSystemLeaf = EnumLeafT<enums::Prefs::UnitSystem>;
using TravelModeLeaf = EnumLeafT<enums::TravelMode>;

class UnitsTree : public ::testing::Test
{
protected:
    UnitsTree()
    {
        Transaction guard;
        prefs = new Param(&root, QStringLiteral("prefs"));
        unitSystem = new UnitSystemLeaf(prefs, QStringLiteral("unitSystem"));
        scan = new Param(&root, QStringLiteral("scan"));
        travelMode = new TravelModeLeaf(scan, QStringLiteral("travelMode"));
        velocity = new LeafT<datatype::Velocity>(scan, QStringLiteral("velocity"), datatype::Velocity(5.92));
    }

    void setImperial(bool imperial)
    {
        Transaction guard;
        unitSystem->setValue(EnumValueOf<enums::Prefs::UnitSystem>(imperial ? enums::Prefs::UnitSystem::IMPERIAL
                                                                            : enums::Prefs::UnitSystem::METRIC));
    }

    void setTravelMode(int mode)
    {
        Transaction guard;
        travelMode->setValue(EnumValueOf<enums::TravelMode>(enums::TravelMode::E(mode)));
    }

    // A leaf of the scan group with its companion.
    template <class T>
    LeafT<T>* leaf(double value, const QString& name = QStringLiteral("x"))
    {
        Transaction guard;
        return new LeafT<T>(scan, name, T(value), true);
    }

    template <class T>
    static LeafUI<T>* ui(LeafT<T>* leaf)
    {
        return dynamic_cast<LeafUI<T>*>(leaf->uiLeaf());
    }

    Param root;
    Param* prefs = nullptr;
    UnitSystemLeaf* unitSystem = nullptr;
    Param* scan = nullptr;
    TravelModeLeaf* travelMode = nullptr;
    LeafT<datatype::Velocity>* velocity = nullptr;
};

} // namespace zor::param::unitstest
