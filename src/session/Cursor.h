#pragma once

#include "param/enums/EnumsScan.h"
#include "param/enums/EnumsView.h"
#include "param/leaf/LeafInput.h"
#include "param/leaf/LeafOutput.h"
#include "param/leaf/LeafRTInput.h"
#include "param/leaf/LeafTEnum.h"
#include "param/list/IndexedParamListT.h"
#include "param/list/ParamListLeafQty.h"
#include "param/list/ParamListT.h"
#include "param/list/PolymorphicParamGroup.h"
#include "session/CursorPos.h"
#include "session/MoveProperties.h"
#include "session/Peak.h"
#include "session/view/View.h"

#include <QObject>
#include <QPointer>
#include <QRgb>

namespace zor::config {
class Scan;
}

namespace zor::session {

using CursorClassValue = param::EnumValueOf<enums::Cursors::Type>;

// Declares a leaf class of a cursor that only names its role, value type and texts.
#define ZOR_CURSOR_LEAF(Owner, Name, Base)                                                                             \
    class Name : public Base                                                                                           \
    {                                                                                                                  \
        using BaseClass = Base;                                                                                        \
        ZOR_PARAM_TYPE_NAMES(Owner::Name, BaseClass)                                                                   \
                                                                                                                       \
    public:                                                                                                            \
        using BaseClass::BaseClass;                                                                                    \
        using BaseClass::setValue;                                                                                     \
        ~Name() override;                                                                                              \
        QString uiNameShort() const override;                                                                          \
        QString helpString() const override;                                                                           \
    };

// A session cursor, gate or box: the points a view cursor writes, the peak found between them and the settings of
// the cursor. Made by its owner view inside the session's "cursors" or "annotations" list; the family's class
// follows zor::enums::Cursors::Type (a cursor 0, a gate 1, a box 2), with no type leaf of its own.
class Cursor : public param::PolymorphicParamGroup<CursorClassValue>
{
    ZOR_PARAM_TYPE_NAMES(Cursor, param::PolymorphicParamGroup<CursorClassValue>)

public:
    using PointList = param::IndexedParamListT<CursorPos>;
    using BoolInput = param::LeafInput<BaseType<bool>>;
    using BoolRT = param::LeafRTInput<BaseType<bool>>;
    using TextRT = param::LeafRTInput<BaseType<QString>>;

    ZOR_CURSOR_LEAF(Cursor, CursorType, param::LeafInput<param::EnumValueOf<enums::CursorType>>)
    ZOR_CURSOR_LEAF(Cursor, LayoutId, param::LeafRTInput<BaseType<int>>)
    ZOR_CURSOR_LEAF(Cursor, ShortName, TextRT)
    ZOR_CURSOR_LEAF(Cursor, LongName, TextRT)
    ZOR_CURSOR_LEAF(Cursor, Color, param::LeafInput<param::EnumValueOf<enums::Color>>)
    ZOR_CURSOR_LEAF(Cursor, Locked, BoolInput)
    ZOR_CURSOR_LEAF(Cursor, FollowPeak, BoolInput)
    ZOR_CURSOR_LEAF(Cursor, AdaptFollowPeak, BoolRT)
    ZOR_CURSOR_LEAF(Cursor, LockOnEncoder, BoolRT)
    ZOR_CURSOR_LEAF(Cursor, IsCurrent, BoolRT)
    ZOR_CURSOR_LEAF(Cursor, IsBlinking, BoolRT)
    ZOR_CURSOR_LEAF(Cursor, CursorWidth, param::LeafInput<datatype::Length>)
    ZOR_CURSOR_LEAF(Cursor, IsDualPolarity, BoolInput)
    ZOR_CURSOR_LEAF(Cursor, PeakFound, BoolRT)
    ZOR_CURSOR_LEAF(Cursor, RawPeakFound, BoolRT)

    // Whether the cursor was placed by the user; links never set it.
    class WasPositioned : public BoolRT
    {
        ZOR_PARAM_TYPE_NAMES(Cursor::WasPositioned, BoolRT)

    public:
        using BoolRT::BoolRT;
        using BoolRT::setValue;
        ~WasPositioned() override;
        QString uiNameShort() const override;
        // Stores the value without its setter, with a new stamp and marked affected; nothing when locked or equal.
        void storeDirectly(bool positioned);
    };

    // Keeps the points inside the scan area; a change places every point again from its physical coordinates.
    class LockInScanArea : public BoolRT
    {
        ZOR_PARAM_TYPE_NAMES(Cursor::LockInScanArea, BoolRT)

    public:
        using BoolRT::BoolRT;
        using BoolRT::setValue;
        ~LockInScanArea() override;
        QString uiNameShort() const override;
        bool setValue(const TType& value) override;
    };

    // The view model that owns the cursor, by name, in the session's "views".
    class OwnerView : public param::ParamListT<View>::ItemSelection
    {
        ZOR_PARAM_TYPE_NAMES(Cursor::OwnerView, param::ParamListT<View>::ItemSelection)

    public:
        OwnerView(Cursor* cursor, const QString& name);
        ~OwnerView() override;
        QString uiNameShort() const override;
    };

    // Whether a view is extracted from this cursor's position: the extractor kinds, and any cursor that another
    // view takes as its master cursor.
    class IsExtractor : public param::LeafOutput<BaseType<bool>>
    {
        ZOR_PARAM_TYPE_NAMES(Cursor::IsExtractor, param::LeafOutput<BaseType<bool>>)

    public:
        IsExtractor(Cursor* cursor, const QString& name);
        ~IsExtractor() override;
        QString uiNameShort() const override;
        bool recalculate() const override;
    };

    // The sound velocity of the cursor's scan.
    class Velocity : public param::LeafOutput<datatype::Velocity>
    {
        ZOR_PARAM_TYPE_NAMES(Cursor::Velocity, param::LeafOutput<datatype::Velocity>)

    public:
        Velocity(Cursor* cursor, const QString& name);
        ~Velocity() override;
        QString uiNameShort() const override;
        bool recalculate() const override;
    };

    // The travel mode of the cursor's scan, which the display companions of its paths read as they read a scan's.
    class TravelMode : public param::LeafOutput<param::EnumValueOf<enums::TravelMode>>
    {
        ZOR_PARAM_TYPE_NAMES(Cursor::TravelMode, param::LeafOutput<param::EnumValueOf<enums::TravelMode>>)

    public:
        TravelMode(Cursor* cursor, const QString& name);
        ~TravelMode() override;
        QString uiNameShort() const override;
        bool recalculate() const override;
    };

    // The distance between the world positions of the first two points.
    class Abs3dLength : public param::LeafOutput<datatype::Length>
    {
        ZOR_PARAM_TYPE_NAMES(Cursor::Abs3dLength, param::LeafOutput<datatype::Length>)

    public:
        Abs3dLength(Cursor* cursor, const QString& name);
        ~Abs3dLength() override;
        QString uiNameShort() const override;
        QString helpString() const override;
        bool recalculate() const override;
        // Watches the world coordinates of the first two points.
        void watchPoints();
    };

    // layoutId -1 takes the next layout id of the run. parent: the session's "cursors" or "annotations".
    Cursor(param::ParamList* parent, const QString& name, int layoutId, enums::CursorType::E type,
           const cursor::MoveProperties& moveProperties, const QString& ownerView);
    ~Cursor() override;

    int classType() const override;

    // The configuration scan of the owner view; zor::Exception "Scan used by this Position was not found" when
    // there is no such view or it has no scan.
    config::Scan* scan() const;

    int layoutIdValue() const;
    // The points in order.
    QList<CursorPos*> points() const;
    // The opaque colour (0xRRGGBB) that a `color` value stands for; Foreground and Background follow the UI
    // palette; black for any other value.
    static QRgb rgbOf(int colour);
    const cursor::MoveProperties& moveProperties() const { return m_moveProperties; }
    cursor::MoveProperties& moveProperties() { return m_moveProperties; }
    void setMoveProperties(const cursor::MoveProperties& properties) { m_moveProperties = properties; }

    // A point's sound path changed; the gates keep their width from it. Nothing by default.
    virtual void pointPathChanged(const CursorPos& point);

    // The view that draws the cursor, for the depth axis's slice values; none by default.
    void setView(QObject* view) { m_view = view; }
    QObject* view() const { return m_view; }
    const cursor::SliceValueSource* sliceValueSource() const;

    CursorType cursorType;
    LayoutId layoutId;
    OwnerView ownerView;
    ShortName shortName;
    LongName longName;
    Color color;
    Locked locked;
    WasPositioned wasPositioned;
    FollowPeak followPeak;
    AdaptFollowPeak adaptFollowPeak;
    LockInScanArea lockInScanArea;
    LockOnEncoder lockOnEncoder;
    IsCurrent isCurrent;
    IsBlinking isBlinking;
    CursorWidth cursorWidth;
    IsDualPolarity isAbsoluteTriggered;
    Velocity velocity;
    TravelMode travelMode;
    IsExtractor isExtractor;
    PointList point;
    param::ParamList::LeafQty pointQty;
    PeakFound peakFound;
    Peak peak;
    RawPeakFound rawPeakFound;
    Peak rawPeak;
    Abs3dLength abs3dLength;

protected:
    // The kinds give their point count and whether their points stay in the scan area.
    Cursor(param::ParamList* parent, const QString& name, int layoutId, enums::CursorType::E type,
           const cursor::MoveProperties& moveProperties, const QString& ownerView, int pointCount,
           bool lockedInScanArea);

private:
    cursor::MoveProperties m_moveProperties;
    QPointer<QObject> m_view;
};

} // namespace zor::session
