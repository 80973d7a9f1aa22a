/*
 * Brings a part file into a known geometry and weld, and reads labels and cell ids back in
 * directly comparable form. The part setters hand a lambda to one commit routine, which runs it
 * inside a transaction and asserts that validation succeeds. The unit system lives in shared
 * preferences instead, so a scope object sets it and puts metric back at the end.
 */
#pragma once

#include "config/Config.h"
#include "config/ConfigEnvironment.h"
#include "config/part/Part.h"
#include "config/part/WeldAsymetricalDoubleU.h"
#include "config/part/WeldAsymetricalDoubleV.h"
#include "i3d/label/MeasurementsVTK.h"
#include "param/Transaction.h"
#include "param/model/Prefs.h"

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkSmartPointer.h>
#include <vtkVectorText.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zor::i3d::test {

// An open file "part1" whose part the solids read; every change is committed.
class PartFile
{
public:
    PartFile()
        : open(QStringLiteral("part1"), QString())
    {}

    static QString name() { return QStringLiteral("part1"); }
    config::Part& part() const { return open.file->config().part(); }

    // The transaction is opened before the change runs, so all values set by one lambda are
    // validated together. ASSERT_TRUE returns from this function only: after a refused commit the
    // test is marked failed, but the calling setter and the test body carry on.
    template <class Change>
    void commit(Change change)
    {
        param::Transaction guard;
        change(part());
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }

    // haz is written on each call, so leaving it out sets 3 again and does not keep an earlier
    // value.
    void setPlate(double thickness, double haz = 3)
    {
        commit([&](config::Part& p) {
            p.partGeometry.setValue(config::PartGeometryValue(enums::Part::Geometry::PLATE));
            p.thickness.setValue(datatype::Length(thickness));
            p.haz.setValue(datatype::Length(haz));
        });
    }

    void setPipe(enums::Part::Geometry::E geometry, double radius, double thickness)
    {
        commit([&](config::Part& p) {
            p.partGeometry.setValue(config::PartGeometryValue(geometry));
            // The part stores a diameter: a radius of 150 is written as 300.
            p.diameter.setValue(datatype::Length(2 * radius));
            p.thickness.setValue(datatype::Length(thickness));
        });
    }

    // The symmetric double V: gap, every width and angle the same.
    void setDoubleV(double gap, double width, double angle)
    {
        commit([&](config::Part& p) {
            p.weldHolder->replaceChild(p.weld(), QStringLiteral("config::WeldAsymetricalDoubleV"));
            // weld() is asked again after the replacement, so the cast sees the new child. A weld
            // of another class makes the reference cast throw std::bad_cast.
            auto& v = dynamic_cast<config::WeldAsymetricalDoubleV&>(*p.weld());
            v.rootGap.setValue(datatype::Length(gap));
            for (auto* b : {&v.topLeftBevel, &v.topRightBevel, &v.bottomLeftBevel, &v.bottomRightBevel}) {
                b->width.setValue(datatype::Length(width));
                b->angle.setValue(datatype::Angle(angle));
            }
        });
    }

    // A double U of that class with every bevel alike.
    void setDoubleU(const char* className, double gap, double width, double radius, double offset, double offsetX)
    {
        // className must name WeldAsymetricalDoubleU or a class derived from it, or the cast below
        // throws.
        commit([&](config::Part& p) {
            p.weldHolder->replaceChild(p.weld(), QLatin1String(className));
            auto& u = dynamic_cast<config::WeldAsymetricalDoubleU&>(*p.weld());
            u.rootGap.setValue(datatype::Length(gap));
            for (auto* b : {&u.topLeftBevel, &u.topRightBevel, &u.bottomLeftBevel, &u.bottomRightBevel}) {
                b->radius.setValue(datatype::Length(radius));
                b->offsetX.setValue(datatype::Length(offsetX));
                b->offset.setValue(datatype::Length(offset));
                b->width.setValue(datatype::Length(width));
            }
        });
    }

    void setNoWeld()
    {
        commit([&](config::Part& p) { p.weldHolder->replaceChild(p.weld(), QStringLiteral("config::Weld")); });
    }

    config::test::OpenFile open;
};

// The preferences' unit system for the scope (0 metric, 1 imperial).
class UnitSystem
{
public:
    explicit UnitSystem(int system) { set(system); }
    // Goes back to 0 whatever was set before, so when a nested scope ends, the outer one is left
    // in metric too.
    ~UnitSystem() { set(0); }
    // A copy would reset the units when it is destroyed, while the first object is still in scope.
    UnitSystem(const UnitSystem&) = delete;
    UnitSystem& operator=(const UnitSystem&) = delete;

    static void set(int system)
    {
        param::Transaction guard;
        auto* prefs = param::Prefs::instance();
        prefs->unitSystem()->setValue(decltype(prefs->unitSystem()->get())(enums::Prefs::UnitSystem::E(system)));
        guard.validateAndCommitOrCancel();
    }
};

inline std::string labelOf(MeasurementsVTK* m, int item)
{
    const char* text = m->textSource(item)->GetText();
    // Building a std::string from a null pointer is undefined, so a null text is returned as an
    // empty string.
    return text ? std::string(text) : std::string();
}

inline std::vector<vtkIdType> cellAt(vtkCellArray* cells, vtkIdType cell)
{
    auto ids = vtkSmartPointer<vtkIdList>::New();
    // The ids are copied into a list owned here, then into a vector that keeps their order and can
    // be compared with ==.
    cells->GetCellAtId(cell, ids);
    std::vector<vtkIdType> out;
    for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k)
        out.push_back(ids->GetId(k));
    return out;
}

} // namespace zor::i3d::test
