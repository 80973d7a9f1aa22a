#pragma once

#include "config/part/Weld.h"
#include "param/leaf/LeafOutput.h"

namespace zor::config {

// A V groove on both sides with independent straight bevels ("Custom V/Bevel").
class WeldAsymetricalDoubleV : public Weld
{
    ZOR_PARAM_TYPE_NAMES(WeldAsymetricalDoubleV, Weld)

public:
    class RootGap : public param::LeafInput<datatype::Length>
    {
        ZOR_PARAM_TYPE_NAMES(WeldAsymetricalDoubleV::RootGap, param::LeafInput<datatype::Length>)

    public:
        RootGap(Weld* weld, const QString& name);
        ~RootGap() override;
        ZOR_PARAM_CLASS_TEXTS
        TType defaultValue() const override;
        TType max() const override;
        TType step() const override;
    };

    // One straight bevel face: from the edge of the root gap to the surface at Width from the centre line.
    class Bevel : public param::Param
    {
        ZOR_PARAM_TYPE_NAMES(WeldAsymetricalDoubleV::Bevel, param::Param)

    public:
        class Location : public param::LeafInput<BevelLocationValue>
        {
            ZOR_PARAM_TYPE_NAMES(WeldAsymetricalDoubleV::Bevel::Location, param::LeafInput<BevelLocationValue>)

        public:
            using LeafInput::LeafInput;
            ~Location() override;
            QString uiNameShort() const override;
            QString uiNameLong() const override;
            QString helpString() const override;
            bool isShown() const override;
        };

        class Width : public param::LeafInput<datatype::Length>
        {
            ZOR_PARAM_TYPE_NAMES(WeldAsymetricalDoubleV::Bevel::Width, param::LeafInput<datatype::Length>)

        public:
            Width(Bevel* bevel, const QString& name);
            ~Width() override;
            ZOR_PARAM_CLASS_TEXTS
            TType defaultValue() const override;
            // Half the root gap.
            TType min() const override;
            TType max() const override;
            TType step() const override;

        private:
            Bevel* m_bevel;
        };

        class Angle : public param::LeafInput<datatype::Angle>
        {
            ZOR_PARAM_TYPE_NAMES(WeldAsymetricalDoubleV::Bevel::Angle, param::LeafInput<datatype::Angle>)

        public:
            Angle(Bevel* bevel, const QString& name);
            ~Angle() override;
            ZOR_PARAM_CLASS_TEXTS
            TType defaultValue() const override;
            TType min() const override;
            TType max() const override;
            TType step() const override;

        private:
            Bevel* m_bevel;
        };

        class Height : public param::LeafOutput<datatype::Length>
        {
            ZOR_PARAM_TYPE_NAMES(WeldAsymetricalDoubleV::Bevel::Height, param::LeafOutput<datatype::Length>)

        public:
            Height(Bevel* bevel, const QString& name);
            ~Height() override;
            ZOR_PARAM_CLASS_TEXTS
            TType step() const override;
            bool recalculate() const override;

        private:
            Bevel* m_bevel;
        };

        Bevel(WeldAsymetricalDoubleV* weld, const QString& name, enums::Weld::BevelLocation::E location);
        ~Bevel() override;

        TypeE type() const override;
        WeldAsymetricalDoubleV& weld() const { return *m_weld; }
        // The translated name of the location, for the children's texts.
        QString locationName() const;

    private:
        WeldAsymetricalDoubleV* m_weld;

    public:
        Location location;
        Width width;
        Angle angle;
        Height height;
    };

    // What remains of the thickness between the top and the bottom bevel of one side.
    class RootFaceLeft : public param::LeafOutput<datatype::Length>
    {
        ZOR_PARAM_TYPE_NAMES(WeldAsymetricalDoubleV::RootFaceLeft, param::LeafOutput<datatype::Length>)

    public:
        RootFaceLeft(WeldAsymetricalDoubleV* weld, const QString& name);
        ~RootFaceLeft() override;
        ZOR_PARAM_CLASS_TEXTS
        TType step() const override;
        bool recalculate() const override;
        int validate(QString& reason) const override;

    private:
        WeldAsymetricalDoubleV* m_weld;
    };

    class RootFaceRight : public param::LeafOutput<datatype::Length>
    {
        ZOR_PARAM_TYPE_NAMES(WeldAsymetricalDoubleV::RootFaceRight, param::LeafOutput<datatype::Length>)

    public:
        RootFaceRight(WeldAsymetricalDoubleV* weld, const QString& name);
        ~RootFaceRight() override;
        ZOR_PARAM_CLASS_TEXTS
        TType step() const override;
        bool recalculate() const override;
        int validate(QString& reason) const override;

    private:
        WeldAsymetricalDoubleV* m_weld;
    };

    // The whole opening at the top surface, gap included.
    class TopBevelWidth : public param::LeafOutput<datatype::Length>
    {
        ZOR_PARAM_TYPE_NAMES(WeldAsymetricalDoubleV::TopBevelWidth, param::LeafOutput<datatype::Length>)

    public:
        TopBevelWidth(WeldAsymetricalDoubleV* weld, const QString& name);
        ~TopBevelWidth() override;
        ZOR_PARAM_CLASS_TEXTS
        TType step() const override;
        bool recalculate() const override;

    private:
        WeldAsymetricalDoubleV* m_weld;
    };

    class BottomBevelWidth : public param::LeafOutput<datatype::Length>
    {
        ZOR_PARAM_TYPE_NAMES(WeldAsymetricalDoubleV::BottomBevelWidth, param::LeafOutput<datatype::Length>)

    public:
        BottomBevelWidth(WeldAsymetricalDoubleV* weld, const QString& name);
        ~BottomBevelWidth() override;
        ZOR_PARAM_CLASS_TEXTS
        TType step() const override;
        bool recalculate() const override;

    private:
        WeldAsymetricalDoubleV* m_weld;
    };

    WeldAsymetricalDoubleV(param::Param* parent, const QString& name);
    ~WeldAsymetricalDoubleV() override;

    int classType() const override;

    RootGap rootGap;
    Bevel topLeftBevel;
    Bevel topRightBevel;
    Bevel bottomLeftBevel;
    Bevel bottomRightBevel;
    RootFaceRight faceRight;
    RootFaceLeft faceLeft;
    BottomBevelWidth bottomWidth;
    TopBevelWidth topWidth;
};

} // namespace zor::config
