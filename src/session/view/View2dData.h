#pragma once

#include "config/curve/Interpolator.h"
#include "param/enums/EnumsView.h"
#include "param/leaf/LeafRTInput.h"
#include "param/leaf/LeafTEnum.h"
#include "param/list/ParamListT.h"
#include "session/Cursor.h"
#include "session/EncoderPos.h"
#include "session/view/View.h"
#include "session/view/ViewOptions2dData.h"

#include <QPointer>

namespace zor::session {

class Session;

// The model of one 2D view: its kind, the gates it extracts its data from and refers it to, its rendering
// statistics, its options and its own encoder position. The view object that draws it sets mView and mScan.
class View2dData : public View
{
    ZOR_PARAM_TYPE_NAMES(View2dData, View)

public:
    using View2dTypeValue = param::EnumValueOf<enums::View2dType>;
    // The selection of a gate among the session's cursors.
    class CursorSelection : public param::ParamListT<Cursor>::ItemSelection
    {
        ZOR_PARAM_TYPE_NAMES(View2dData::CursorSelection, param::ParamListT<Cursor>::ItemSelection)

    public:
        using ItemSelection::ItemSelection;
        using ItemSelection::setValue;
        ~CursorSelection() override;

        // The selected cursor, or null when the selection names none.
        Cursor* tryItem() const;
        // Whether the selection holds its default value (the first acceptable choice).
        bool isDefault() const;
        Cursor* itemUnlessDefault() const;
        // Cursors by the names the views draw beside them ("G1"), not by their object names.
        ChoiceList enumValues(bool onlyAccepted) const override;
        QString contentsString() const override;
    };

    class View2dType : public param::LeafRTInput<View2dTypeValue>
    {
        ZOR_PARAM_TYPE_NAMES(View2dData::View2dType, param::LeafRTInput<View2dTypeValue>)

    public:
        using LeafRTInput::LeafRTInput;
        using LeafRTInput::setValue;
        ~View2dType() override;
        QString uiNameShort() const override;
    };

    // The gate the view extracts its data from.
    class MasterCursor : public CursorSelection
    {
        ZOR_PARAM_TYPE_NAMES(View2dData::MasterCursor, CursorSelection)

    public:
        MasterCursor(View2dData* view, const QString& name);
        ~MasterCursor() override;
        QString uiNameShort() const override;
        QString helpString() const override;
        QString helpFile() const override;
        WidgetProps widgetProperties() const override;
        bool isShown() const override;
        bool acceptsItem(Cursor* item) const override;

    private:
        View2dData* m_view;
    };

    // The gate the view's data is measured from; empty for the absolute position or the interface.
    class ReferenceCursor : public CursorSelection
    {
        ZOR_PARAM_TYPE_NAMES(View2dData::ReferenceCursor, CursorSelection)

    public:
        ReferenceCursor(View2dData* view, const QString& name);
        ~ReferenceCursor() override;
        QString uiNameShort() const override;
        QString helpString() const override;
        QString helpFile() const override;
        WidgetProps widgetProperties() const override;
        bool isShown() const override;
        bool acceptsItem(Cursor* item) const override;
        ChoiceList enumValues(bool onlyAccepted) const override;
        TType defaultValue() const override;

    private:
        View2dData* m_view;
    };

    // Declares a statistics leaf: a plain text, no translation.
#define ZOR_VIEW2D_STAT_LEAF(Name, Base)                                                                               \
    class Name : public Base                                                                                           \
    {                                                                                                                  \
        using BaseClass = Base;                                                                                        \
        ZOR_PARAM_TYPE_NAMES(View2dData::Name, BaseClass)                                                              \
                                                                                                                       \
    public:                                                                                                            \
        using BaseClass::BaseClass;                                                                                    \
        using BaseClass::setValue;                                                                                     \
        ~Name() override;                                                                                              \
        QString uiNameShort() const override;                                                                          \
    };

    ZOR_VIEW2D_STAT_LEAF(StatQImageRendering, param::LeafRTInput<datatype::Lapse>)
    ZOR_VIEW2D_STAT_LEAF(StatQImagePerSec, param::LeafRTInput<datatype::Double>)
    ZOR_VIEW2D_STAT_LEAF(StatCalculatePeaks, param::LeafRTInput<datatype::Lapse>)
    ZOR_VIEW2D_STAT_LEAF(StatPaintEvent, param::LeafRTInput<datatype::Lapse>)
    ZOR_VIEW2D_STAT_LEAF(StatPaintEventPerSec, param::LeafRTInput<datatype::Double>)
#undef ZOR_VIEW2D_STAT_LEAF

    // One ruler of a 2D view, as a parameter document describes it.
    class Ruler : public param::Param
    {
        ZOR_PARAM_TYPE_NAMES(View2dData::Ruler, param::Param)

    public:
        using AxisValue = param::EnumValueOf<enums::Axis>;

        class Axis : public param::LeafRTInput<AxisValue>
        {
            ZOR_PARAM_TYPE_NAMES(View2dData::Ruler::Axis, param::LeafRTInput<AxisValue>)

        public:
            using LeafRTInput::LeafRTInput;
            using LeafRTInput::setValue;
            ~Axis() override;
            QString uiNameShort() const override;
            QString uiNameLong() const override;
            QString helpString() const override;
            WidgetProps widgetProperties() const override;

            const interpolation::Interpolator& interpolator() const { return m_interpolator; }
            void setInterpolator(const interpolation::Interpolator& interpolator) { m_interpolator = interpolator; }
            void clearInterpolator() { m_interpolator = interpolation::Interpolator(); }
            double map(double value) const { return m_interpolator.map(value); }

        private:
            interpolation::Interpolator m_interpolator;
        };

        class Display : public param::LeafRTInput<BaseType<bool>>
        {
            ZOR_PARAM_TYPE_NAMES(View2dData::Ruler::Display, param::LeafRTInput<BaseType<bool>>)

        public:
            using LeafRTInput::LeafRTInput;
            using LeafRTInput::setValue;
            ~Display() override;
            QString uiNameShort() const override;
            QString uiNameLong() const override;
            QString helpString() const override;
            WidgetProps widgetProperties() const override;
        };

        Ruler(param::Param* parent, const QString& name);
        ~Ruler() override;
        TypeE type() const override;

        Axis axis;
        Display display;
    };

    View2dData(param::Param* parent, const QString& name);
    ~View2dData() override;

    int classType() const override;
    bool isUpstreamOf(const View* other) const override;
    config::Scan* scan() const override;

    // Whether the view takes its gates, directly or through other views, from this one, mixing data and reference
    // gates along the way.
    bool isUpstreamOrSame(const QObject* view) const;

    bool isEncodedView() const;
    bool isScrollingView() const;
    bool isMergedCScanEncoded() const;
    // The kinds whose gate selections extract the data.
    bool isGateExtractionView() const;
    static bool isGateExtractionKind(int kind);
    int viewKind() const;

    // The session whose "views" list holds the model; null off a session.
    Session* session() const;

    // The view object that draws the model, the scan it shows; both clear themselves when their object dies.
    QObject* hview() const
    {
        return mView.data();
    }
    void setHView(QObject* view)
    {
        mView = view;
    }
    void setScan(config::Scan* scan);

    View2dType viewType;
    MasterCursor masterCursor;
    ReferenceCursor referenceCursor;
    StatQImageRendering statQImageRendering;
    StatQImagePerSec statQImagePerSec;
    StatCalculatePeaks statCalculatePeaks;
    StatPaintEvent statPaintEvent;
    StatPaintEventPerSec statPaintEventPerSec;
    ViewOptions2dData options;
    EncoderPos encoderPos;

private:
    QPointer<QObject> mView;
    QPointer<param::Param> mScan;
};

} // namespace zor::session
