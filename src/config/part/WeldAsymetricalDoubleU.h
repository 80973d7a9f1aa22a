/*
 * Declares a double U weld as a tree of parameters: a root gap, four curved bevels and four
 * outputs that sum up the whole groove. The weld owns its bevels and a bevel owns its leaves, all
 * as plain members, while pointers the other way lead from a leaf to its bevel and from a bevel to
 * its weld. A leaf uses that way up to reach the values its limits or its result depend on.
 * Because constructors already follow these pointers, the order in which members are declared is
 * part of the design.
 */
#pragma once

#include "config/part/Weld.h"
#include "param/leaf/LeafOutput.h"

namespace zor::config {

// A U groove on both sides with independent curved bevels; shows as "Double U".
class WeldAsymetricalDoubleU : public Weld
{
    ZOR_PARAM_TYPE_NAMES(WeldAsymetricalDoubleU, Weld)

public:
    // Takes a plain Weld, as it needs nothing of the concrete shape. It overrides the upper limit
    // but not min(), so its lower limit is the one of LeafInput.
    class RootGap : public param::LeafInput<datatype::Length>
    {
        ZOR_PARAM_TYPE_NAMES(WeldAsymetricalDoubleU::RootGap, param::LeafInput<datatype::Length>)

    public:
        RootGap(Weld* weld, const QString& name);
        ~RootGap() override;
        ZOR_PARAM_CLASS_TEXTS
        TType defaultValue() const override;
        TType max() const override;
        TType step() const override;
    };

    // One curved bevel face: an arc of Radius around a centre offset from the root.
    class CurveBevel : public param::Param
    {
        ZOR_PARAM_TYPE_NAMES(WeldAsymetricalDoubleU::CurveBevel, param::Param)

    public:
        // The inherited constructors let the bevel pass the corner in as the starting value. The
        // children's names are built from this leaf's value through locationName().
        class Location : public param::LeafInput<BevelLocationValue>
        {
            ZOR_PARAM_TYPE_NAMES(WeldAsymetricalDoubleU::CurveBevel::Location, param::LeafInput<BevelLocationValue>)

        public:
            using LeafInput::LeafInput;
            ~Location() override;
            QString uiNameShort() const override;
            QString uiNameLong() const override;
            QString helpString() const override;
            bool isShown() const override;
        };

// Declares one length leaf of the bevel. Base is LeafInput for a value the user enters and
// LeafOutput for a computed one, and the leaf's name also picks the ZOR_CURVE_BEVEL_EXTRA_ macro
// that adds its further overrides. Those macros may be defined below this one, since they are
// looked up where a leaf is declared; a new leaf needs one of its own, even an empty one.
#define ZOR_CURVE_BEVEL_LENGTH(Name, Base)                                                                             \
    class Name : public param::Base<datatype::Length>                                                                  \
    {                                                                                                                  \
        ZOR_PARAM_TYPE_NAMES(WeldAsymetricalDoubleU::CurveBevel::Name, param::Base<datatype::Length>)                  \
                                                                                                                       \
    public:                                                                                                            \
        Name(CurveBevel* bevel, const QString& name);                                                                  \
        ~Name() override;                                                                                              \
        ZOR_PARAM_CLASS_TEXTS                                                                                          \
        TType defaultValue() const override;                                                                           \
        TType min() const override;                                                                                    \
        TType max() const override;                                                                                    \
        TType step() const override;                                                                                   \
        ZOR_CURVE_BEVEL_EXTRA_##Name                                                                                   \
                                                                                                                       \
            private : CurveBevel* m_bevel;                                                                             \
    };

#define ZOR_CURVE_BEVEL_EXTRA_Radius
#define ZOR_CURVE_BEVEL_EXTRA_OffsetCenter
#define ZOR_CURVE_BEVEL_EXTRA_OffsetCenterX
// Only the computed leaf has a recalculate(); the entered ones keep the value they were given.
#define ZOR_CURVE_BEVEL_EXTRA_Height bool recalculate() const override;
// Expanded while the class is still in its public section, so both overrides are public.
#define ZOR_CURVE_BEVEL_EXTRA_Width                                                                                    \
    bool isUiEnabled() const override;                                                                                 \
    void notifyDependencyAffected(const Param* dependency) override;

        // Half the root gap at least.
        ZOR_CURVE_BEVEL_LENGTH(Radius, LeafInput)
        // At most the thickness less the radius.
        ZOR_CURVE_BEVEL_LENGTH(OffsetCenter, LeafInput)
        // At most the radius.
        ZOR_CURVE_BEVEL_LENGTH(OffsetCenterX, LeafInput)
        ZOR_CURVE_BEVEL_LENGTH(Height, LeafOutput)
        // At least the radius plus the X offset.
        ZOR_CURVE_BEVEL_LENGTH(Width, LeafInput)

#undef ZOR_CURVE_BEVEL_LENGTH
#undef ZOR_CURVE_BEVEL_EXTRA_Radius
#undef ZOR_CURVE_BEVEL_EXTRA_OffsetCenter
#undef ZOR_CURVE_BEVEL_EXTRA_OffsetCenterX
#undef ZOR_CURVE_BEVEL_EXTRA_Height
#undef ZOR_CURVE_BEVEL_EXTRA_Width

        CurveBevel(WeldAsymetricalDoubleU* weld, const QString& name, enums::Weld::BevelLocation::E location);
        ~CurveBevel() override;

        TypeE type() const override;
        // Gives a non-const weld even from a const bevel, which lets the leaves read the weld and
        // register its root gap. There is no check for null, so a bevel cannot be made without a
        // weld.
        WeldAsymetricalDoubleU& weld() const
        {
            return *m_weld;
        }
        // The translated name of the location, for the children's texts.
        QString locationName() const;

    private:
        // Not owned: the weld contains this bevel and outlives it. Declared ahead of the leaves
        // because their constructors already call weld(); moved below them, it would be read
        // before it is set.
        WeldAsymetricalDoubleU* m_weld;

    public:
        // First of the leaves, so that the corner's name can be had as soon as one of the others
        // is asked for its texts.
        Location location;
        // Stands before the offsets, the height and the width, which all register it in their
        // constructors. The same holds for the two offsets, which the width registers after them.
        Radius radius;
        OffsetCenter offset;
        OffsetCenterX offsetX;
        Height height;
        Width width;
    };

    // What remains of the thickness between the top and the bottom bevel of one side.
    class RootFaceLeft : public param::LeafOutput<datatype::Length>
    {
        ZOR_PARAM_TYPE_NAMES(WeldAsymetricalDoubleU::RootFaceLeft, param::LeafOutput<datatype::Length>)

    public:
        RootFaceLeft(WeldAsymetricalDoubleU* weld, const QString& name);
        ~RootFaceLeft() override;
        ZOR_PARAM_CLASS_TEXTS
        TType step() const override;
        // Const like the other recalculations: it refreshes the stored result and changes nothing
        // the user has entered.
        bool recalculate() const override;
        int validate(QString& reason) const override;

    private:
        WeldAsymetricalDoubleU* m_weld;
    };

    // The same for the right side. The two sides are separate outputs because their bevels are set
    // independently, so what is left between top and bottom can differ from left to right.
    class RootFaceRight : public param::LeafOutput<datatype::Length>
    {
        ZOR_PARAM_TYPE_NAMES(WeldAsymetricalDoubleU::RootFaceRight, param::LeafOutput<datatype::Length>)

    public:
        RootFaceRight(WeldAsymetricalDoubleU* weld, const QString& name);
        ~RootFaceRight() override;
        ZOR_PARAM_CLASS_TEXTS
        TType step() const override;
        bool recalculate() const override;
        int validate(QString& reason) const override;

    private:
        WeldAsymetricalDoubleU* m_weld;
    };

    // The whole opening at the top surface, gap included.
    class TopBevelWidth : public param::LeafOutput<datatype::Length>
    {
        ZOR_PARAM_TYPE_NAMES(WeldAsymetricalDoubleU::TopBevelWidth, param::LeafOutput<datatype::Length>)

    public:
        TopBevelWidth(WeldAsymetricalDoubleU* weld, const QString& name);
        ~TopBevelWidth() override;
        ZOR_PARAM_CLASS_TEXTS
        TType step() const override;
        bool recalculate() const override;

    private:
        WeldAsymetricalDoubleU* m_weld;
    };

    // The counterpart at the bottom surface, kept apart from the top since the two pairs of bevels
    // need not match.
    class BottomBevelWidth : public param::LeafOutput<datatype::Length>
    {
        ZOR_PARAM_TYPE_NAMES(WeldAsymetricalDoubleU::BottomBevelWidth, param::LeafOutput<datatype::Length>)

    public:
        BottomBevelWidth(WeldAsymetricalDoubleU* weld, const QString& name);
        ~BottomBevelWidth() override;
        ZOR_PARAM_CLASS_TEXTS
        TType step() const override;
        bool recalculate() const override;

    private:
        WeldAsymetricalDoubleU* m_weld;
    };

    // The name becomes the object name, by which loadChildren() would look up an element for a
    // parameter; the names of the members are given in the constructor.
    WeldAsymetricalDoubleU(param::Param* parent, const QString& name);
    ~WeldAsymetricalDoubleU() override;

    int classType() const override;

    // Has to come before the bevels: the constructors of their radius, height and width register
    // this leaf, and Radius::min() reads its value. Members are built in the order declared here,
    // whatever the order in an initializer list.
    RootGap rootGap;
    CurveBevel topLeftBevel;
    CurveBevel topRightBevel;
    CurveBevel bottomLeftBevel;
    CurveBevel bottomRightBevel;
    // The outputs follow the root gap and the bevels, so all the values entered exist before them
    // and, with destruction running backwards, are still there when the outputs go.
    RootFaceRight faceRight;
    RootFaceLeft faceLeft;
    BottomBevelWidth bottomWidth;
    TopBevelWidth topWidth;
};

} // namespace zor::config
