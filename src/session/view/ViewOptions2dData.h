/*
 * Declares the group of options that decides how a 2D view draws its data. Each option is a small
 * parameter class nested in the group and held by value as a public member; plain ones come from
 * macros, while those that must look at the rest of the view take a pointer back to the group.
 * Some leaves are derived: the ruler and grid choices sum up single switches, and the frame window
 * follows from the zoom. Because options reach their neighbours through the group, the order in
 * which the members are declared matters.
 */
#pragma once

#include "config/ParamTexts.h"
#include "param/enums/EnumsView.h"
#include "param/leaf/LeafInput.h"
#include "param/leaf/LeafOutput.h"
#include "param/leaf/LeafRTInput.h"
#include "param/leaf/LeafTEnum.h"
#include "session/view/ViewOptions.h"

#include <memory>

namespace zor::config {
// Forward declarations are enough here because both classes appear only as pointer results. Code
// that follows those pointers must include the full headers.
class Config;
class Scan;
} // namespace zor::config

namespace zor::session {

// The group holds its view and the thresholds by pointer, so these types can stay incomplete in
// this header.
class View2dData;
class AmplitudeThreshold;
class AmplitudeThresholdMeasurement;
class DepthThreshold;
class DepthThresholdMeasurement;

// Declares an option class that only names its texts and flags, and optionally its value members.
#define ZOR_VIEW_OPTION_BEGIN(Name, Base)                                                                              \
    class Name : public Base                                                                                           \
    {                                                                                                                  \
        using BaseClass = Base;                                                                                        \
        ZOR_PARAM_TYPE_NAMES(ViewOptions2dData::Name, BaseClass)                                                       \
                                                                                                                       \
    public:                                                                                                            \
        using BaseClass::BaseClass;                                                                                    \
        using BaseClass::setValue;                                                                                     \
        ~Name() override;                                                                                              \
        ZOR_PARAM_TEXTS_DECLARE

// Closes the class and supplies its semicolon, so a use of the option macros takes none after it.
#define ZOR_VIEW_OPTION_END                                                                                            \
    }                                                                                                                  \
    ;

// With nothing between begin and end, the class inherits its base's constructors.
// ZOR_VIEW_OPTION(TopRuler, Bool) therefore gives a TopRuler that is built with the same arguments
// as a Bool, and whose destructor and texts still need a definition in a source file.
#define ZOR_VIEW_OPTION(Name, Base) ZOR_VIEW_OPTION_BEGIN(Name, Base) ZOR_VIEW_OPTION_END

// For options whose start value differs from that of their base: it adds the declaration of
// defaultValue(), which must then be defined for each class made this way.
#define ZOR_VIEW_OPTION_DEFAULT(Name, Base)                                                                            \
    ZOR_VIEW_OPTION_BEGIN(Name, Base)                                                                                  \
    TType defaultValue() const override;                                                                               \
    ZOR_VIEW_OPTION_END

// Everything the user sets about how a 2D view draws its data. The view layer switches off the options that mean
// nothing for the view's kind.
class ViewOptions2dData : public ViewOptions
{
    ZOR_PARAM_TYPE_NAMES(ViewOptions2dData, ViewOptions)

public:
    using Bool = LeafOption<BaseType<bool>>;
    using Text = LeafOption<BaseType<QString>>;
    using Count = LeafOption<BaseType<unsigned int>>;
    using PercentOption = LeafOption<datatype::Percent>;
    using DoubleOption = LeafOption<datatype::Double>;
    using IndexOption = LeafOption<datatype::Index>;
    using DepthPathValue = param::EnumValueOf<enums::viewoptions::DepthPath>;
    using DepthAmplitudeValue = param::EnumValueOf<enums::viewoptions::DepthAmplitude>;
    using OrientationValue = param::EnumValueOf<enums::viewoptions::Orientation>;
    using ScrollingModeValue = param::EnumValueOf<enums::viewoptions::ScrollingMode>;
    using EncodedScrollingModeValue = param::EnumValueOf<enums::viewoptions::EncodedScrollingMode>;
    using LayoutPositionValue = param::EnumValueOf<enums::viewoptions::LayoutPosition>;
    using RulersValue = param::EnumValueOf<enums::viewoptions::Rulers>;
    using GridsValue = param::EnumValueOf<enums::viewoptions::Grids>;

    // These four switches are separate leaves with a value of their own; Rulers below only sums
    // them up. Adding a switch here does not make it part of that choice, since maskOf() has a bit
    // for these four sides only.
    ZOR_VIEW_OPTION(TopRuler, Bool)
    ZOR_VIEW_OPTION(BottomRuler, Bool)
    ZOR_VIEW_OPTION(LeftRuler, Bool)
    ZOR_VIEW_OPTION(RightRuler, Bool)

    // The four ruler switches as one choice; setting it sets the switches.
    class Rulers : public param::LeafOutput<RulersValue>
    {
        ZOR_PARAM_TYPE_NAMES(ViewOptions2dData::Rulers, param::LeafOutput<RulersValue>)

    public:
        using LeafOutput::setValue;
        // Takes the group as well as the name, because the value is worked out from the four
        // sibling switches. A value that stands for left and bottom has the mask 1 + 8 = 9, and
        // one for all four sides 1 + 2 + 4 + 8 = 15.
        Rulers(ViewOptions2dData* options, const QString& name);
        ~Rulers() override;
        ZOR_PARAM_TEXTS_DECLARE
        bool isEnabled(const param::Param* child = nullptr) const override;
        bool isUiEnabled() const override;
        // The override carries a chosen value on to the switches. The using declaration above
        // keeps the base's other setValue() overloads visible, which this declaration would
        // otherwise hide.
        bool setValue(const TType& value) override;
        bool isInRange(const TType& value) const override;
        // The opposite direction to setValue(): here the choice is derived from the switches, so
        // that flipping a single switch is reflected in it.
        bool recalculate() const override;
        // The switches of a value: 1 left, 2 right, 4 top, 8 bottom.
        static int maskOf(int value);

    private:
        // Points back to the group that contains this option as a member. It is not owned, and
        // stays valid for as long as the option itself exists.
        ViewOptions2dData* m_options;
    };

    // Stands apart from the Rulers choice, whose mask has no bit for it.
    ZOR_VIEW_OPTION(CircularRuler, Bool)
    ZOR_VIEW_OPTION(VerticalGrid, Bool)
    ZOR_VIEW_OPTION(HorizontalGrid, Bool)
    ZOR_VIEW_OPTION(DotsGrid, Bool)

    // The three grid switches as one choice; setting it sets the switches.
    class Grids : public param::LeafOutput<GridsValue>
    {
        ZOR_PARAM_TYPE_NAMES(ViewOptions2dData::Grids, param::LeafOutput<GridsValue>)

    public:
        using LeafOutput::setValue;
        // Works like Rulers, but over verticalGrid, horizontalGrid and dots.
        Grids(ViewOptions2dData* options, const QString& name);
        ~Grids() override;
        ZOR_PARAM_TEXTS_DECLARE
        bool isEnabled(const param::Param* child = nullptr) const override;
        bool isUiEnabled() const override;
        // Writes through to the three grid switches; recalculate() reads them back. Both must
        // agree on which switches a choice stands for, or a value that was just set would turn
        // into another one.
        bool setValue(const TType& value) override;
        bool isInRange(const TType& value) const override;
        bool recalculate() const override;

    private:
        ViewOptions2dData* m_options;
    };

    ZOR_VIEW_OPTION(Envelope, Bool)

    // The reference A-scan drawn behind the signal, among the configuration's.
    ZOR_VIEW_OPTION_BEGIN(ReferenceAScan, Text)
    bool isEnumerable() const override;
    // The option holds plain text, not a pointer into the configuration, so the possible names
    // have to be supplied by this call whenever a list is needed.
    ChoiceList enumValues(bool onlyInRange) const override;
    ZOR_VIEW_OPTION_END

    ZOR_VIEW_OPTION(DepthPath, LeafOption<DepthPathValue>)

    // Forced on, and hidden, for an A-scan of a circumferential scan on a pipe in depth mode.
    class PartOverlay : public Bool
    {
        ZOR_PARAM_TYPE_NAMES(ViewOptions2dData::PartOverlay, Bool)

    public:
        using Bool::setValue;
        // Needs the group because the forcing rule depends on the view's kind, the scan and the
        // part, none of which this leaf holds itself.
        PartOverlay(ViewOptions2dData* options, const QString& name);
        ~PartOverlay() override;
        ZOR_PARAM_TEXTS_DECLARE
        void notifyDependencyAffected(const Param* dependency) override;
        // Hiding goes with forcing: while the value is imposed, the user has no switch to work
        // against it.
        bool isShown() const override;

    private:
        // The rule behind the forced state, kept in one private method so that showing the option
        // and setting its value need not each spell it out.
        bool isForced() const;
        ViewOptions2dData* m_options;
    };

    // Only A-scans show it, and it always starts off.
    class Antialiasing : public Bool
    {
        ZOR_PARAM_TYPE_NAMES(ViewOptions2dData::Antialiasing, Bool)

    public:
        using Bool::setValue;
        Antialiasing(ViewOptions2dData* options, const QString& name);
        ~Antialiasing() override;
        ZOR_PARAM_TEXTS_DECLARE
        void fromElement(const QDomElement& element) override;
        // Depends on the kind of view, which is why the option keeps a pointer to the group.
        bool isShown() const override;

    private:
        ViewOptions2dData* m_options;
    };

    ZOR_VIEW_OPTION(AspectRatioModeToggle, Bool)

    ZOR_VIEW_OPTION_BEGIN(Palette, Text)
    bool isEnumerable() const override;
    // As with the reference A-scan, the palette is held by its text and the choices are listed on
    // request.
    ChoiceList enumValues(bool onlyInRange) const override;
    ZOR_VIEW_OPTION_END

    ZOR_VIEW_OPTION_DEFAULT(DacShow, Bool)
    ZOR_VIEW_OPTION_DEFAULT(DGSShow, Bool)
    ZOR_VIEW_OPTION_DEFAULT(TCGShow, Bool)

    // Whether the view shows a calibration; applies while one of the curve options does.
    class ViewInCalibration : public param::LeafRTInput<BaseType<bool>>
    {
        ZOR_PARAM_TYPE_NAMES(ViewOptions2dData::ViewInCalibration, param::LeafRTInput<BaseType<bool>>)

    public:
        using LeafRTInput::setValue;
        // Derives from LeafRTInput where most options here are a LeafOption, and declares no texts
        // of its own.
        ViewInCalibration(ViewOptions2dData* options, const QString& name);
        ~ViewInCalibration() override;
        // Follows the curve options dacShow, dgsShow and tcgShow of the group, so it has to ask
        // them through m_options.
        bool isEnabled(const param::Param* child = nullptr) const override;

    private:
        ViewOptions2dData* m_options;
    };

    // The extraction mode; a new mode brings the preferences' palette of that mode unless the same change set one.
    class DepthAmplitude : public LeafOption<DepthAmplitudeValue>
    {
        ZOR_PARAM_TYPE_NAMES(ViewOptions2dData::DepthAmplitude, LeafOption<DepthAmplitudeValue>)

    public:
        using LeafOption::setValue;
        // Uses the group to reach the palette option, which may have to change together with the
        // mode.
        DepthAmplitude(ViewOptions2dData* options, const QString& name);
        ~DepthAmplitude() override;
        ZOR_PARAM_TEXTS_DECLARE
        bool setValue(const TType& value) override;
        // Lets other options ask for the kind of mode without comparing enumeration values
        // themselves; AmplitudeReferenceScale, for one, has a different scale in depth mode.
        bool isAmplitude() const;
        bool isDepth() const;

    private:
        ViewOptions2dData* m_options;
    };

    // The amplitude full scale of the view; a node without value that follows the mode.
    class AmplitudeReferenceScale : public param::Param
    {
        ZOR_PARAM_TYPE_NAMES(ViewOptions2dData::AmplitudeReferenceScale, param::Param)

    public:
        // Has no value type, so there is nothing to set: scaleMax() works out the number when
        // asked. With a preference of 150 percent it gives 150 in an amplitude mode and 200 once
        // the view changes to depth.
        AmplitudeReferenceScale(ViewOptions2dData* options, const QString& name);
        ~AmplitudeReferenceScale() override;
        bool isShown() const override;
        bool isEnabled(const param::Param* child = nullptr) const override;
        // Reading and writing are both overridden, as this node has no leaf value to store. A
        // change in what toElement() writes has to be matched here.
        void fromElement(const QDomElement& element) override;
        QDomElement toElement(param::ParamDoc& document) const override;
        // 200 in depth mode, else the preferences' A-scan maximum.
        double scaleMax() const;
        // The preferences' A-scan maximum amplitude: 100, 150 or 200 percent.
        static double preferencesScaleMax();

    private:
        ViewOptions2dData* m_options;
    };

    ZOR_VIEW_OPTION_DEFAULT(ViewTag, Bool)

    // An S/L-scan can only lie horizontally.
    class Orientation : public LeafOption<OrientationValue>
    {
        ZOR_PARAM_TYPE_NAMES(ViewOptions2dData::Orientation, LeafOption<OrientationValue>)

    public:
        using LeafOption::setValue;
        // The range depends on the kind of view, so the option needs the group to judge a value.
        Orientation(ViewOptions2dData* options, const QString& name);
        ~Orientation() override;
        ZOR_PARAM_TEXTS_DECLARE
        bool isInRange(const TType& value) const override;
        // A stored orientation that this view cannot take is not read: a layout read while the file's checks are
        // off would otherwise carry it into the next save, whose reload then refuses it.
        void fromElement(const QDomElement& element) override;

    private:
        ViewOptions2dData* m_options;
    };

    // Two separate leaves with separate enumerations: a value for one says nothing about the
    // other.
    ZOR_VIEW_OPTION(ScrollingMode, LeafOption<ScrollingModeValue>)
    ZOR_VIEW_OPTION(EncodedScrollingMode, LeafOption<EncodedScrollingModeValue>)

    ZOR_VIEW_OPTION_BEGIN(OverlayNbSkips, Count)
    TType defaultValue() const override;
    // The bounds are virtual methods like those of the other options, so generic code can ask any
    // leaf for its range without knowing its class.
    TType min() const override;
    TType max() const override;
    ZOR_VIEW_OPTION_END

    ZOR_VIEW_OPTION(IFTCulling, Bool)
    ZOR_VIEW_OPTION(PalettePosition, LeafOption<LayoutPositionValue>)

    // The share of all frames on screen, in percent: 100 shows them all.
    class ZoomView : public PercentOption
    {
        ZOR_PARAM_TYPE_NAMES(ViewOptions2dData::ZoomView, PercentOption)

    public:
        using PercentOption::setValue;
        // First link of the frame window: the percentage here gives the count in FrameRange, which
        // in turn limits FrameStart. With 400 frames, 25 percent means a window of 100.
        ZoomView(ViewOptions2dData* options, const QString& name);
        ~ZoomView() override;
        ZOR_PARAM_TEXTS_DECLARE
        void fromElement(const QDomElement& element) override;
        TType defaultValue() const override;
        TType min() const override;
        TType max() const override;
        // step() and decimals() set how finely the percentage is edited and displayed, min() and
        // max() how far it can go.
        TType step() const override;
        int decimals() const override;

    private:
        ViewOptions2dData* m_options;
    };

    // The number of frames in the window.
    class FrameRange : public param::LeafOutput<BaseType<unsigned int>>
    {
        ZOR_PARAM_TYPE_NAMES(ViewOptions2dData::FrameRange, param::LeafOutput<BaseType<unsigned int>>)

    public:
        using LeafOutput::setValue;
        // An output derived from the zoom and the number of frames. Unlike Rulers and Grids it
        // declares no setValue() override, so this class adds no way back from a frame count to
        // the zoom.
        FrameRange(ViewOptions2dData* options, const QString& name);
        ~FrameRange() override;
        ZOR_PARAM_TEXTS_DECLARE
        TType min() const override;
        // The limits follow the frames that exist, which is why they are asked from the group
        // rather than fixed.
        TType max() const override;
        bool recalculate() const override;

    private:
        ViewOptions2dData* m_options;
    };

    // The first frame of the window; pulled back when a wider window would run past the last frame.
    class FrameStart : public IndexOption
    {
        ZOR_PARAM_TYPE_NAMES(ViewOptions2dData::FrameStart, IndexOption)

    public:
        using IndexOption::setValue;
        // Example: with 400 frames and a window of 100, a start at 350 would leave only about half
        // the window filled, so the start has to move back.
        FrameStart(ViewOptions2dData* options, const QString& name);
        ~FrameStart() override;
        ZOR_PARAM_TEXTS_DECLARE
        void fromElement(const QDomElement& element) override;
        // The place where a changed window is answered; without it a start that was in range
        // before zooming out would stay beyond the new limit.
        void notifyDependencyAffected(const Param* dependency) override;
        // Shrinks as the window grows, so it cannot be a constant. At a zoom of 100 percent the
        // window holds every frame and leaves no room to move.
        TType max() const override;

    private:
        ViewOptions2dData* m_options;
    };

    // A second zoom, held as a plain number and not as a share of frames. It sets a lower bound
    // but no upper one of its own.
    ZOR_VIEW_OPTION_BEGIN(ZoomView2, DoubleOption)
    TType defaultValue() const override;
    TType min() const override;
    ZOR_VIEW_OPTION_END

    ZOR_VIEW_OPTION_BEGIN(ZoomSmallestAxisSize, DoubleOption)
    TType defaultValue() const override;
    TType min() const override;
    ZOR_VIEW_OPTION_END

    ZOR_VIEW_OPTION(ScrollBar, DoubleOption)

    class BoundingBoxSize : public param::LeafInput<datatype::Size2d>
    {
        ZOR_PARAM_TYPE_NAMES(ViewOptions2dData::BoundingBoxSize, param::LeafInput<datatype::Size2d>)

    public:
        using LeafInput::LeafInput;
        using LeafInput::setValue;
        ~BoundingBoxSize() override;
        // The texts are given by separate methods here, not through the texts macro that most
        // options use.
        QString uiNameShort() const override;
        QString uiNameLong() const override;
        QString helpString() const override;
    };

    // One end of the palette range, in percent of the palette scale; the two stay at least 1 apart.
    class ThresholdPalette : public PercentOption
    {
        ZOR_PARAM_TYPE_NAMES(ViewOptions2dData::ThresholdPalette, PercentOption)

    public:
        using PercentOption::setValue;
        // One class serves both ends of the range; isLow fixes at construction which end this is
        // and never changes after that.
        ThresholdPalette(ViewOptions2dData* options, const QString& name, bool isLow);
        ~ThresholdPalette() override;
        QString uiNameShort() const override;
        QString uiNameLong() const override;
        QString uiNameMedium() const override;
        WidgetProps widgetProperties() const override;
        TType defaultValue() const override;
        // The bounds of one end depend on the other, which keeps the gap of 1. With the low end at
        // 40 the high end can go down to 41; with the high end at 60 the low end can go up to 59.
        TType min() const override;
        TType max() const override;
        TType step() const override;
        int decimals() const override;
        bool isLow() const { return m_isLow; }

    private:
        // Gives each end access to its partner, lowThreshold or highThreshold.
        ViewOptions2dData* m_options;
        bool m_isLow;
    };

    ZOR_VIEW_OPTION_DEFAULT(ShowBScan, Bool)

    // A line of the thickness B-scan: "None" or a colour name, editable in those views only.
    class ThicknessBScanLine : public Text
    {
        ZOR_PARAM_TYPE_NAMES(ViewOptions2dData::ThicknessBScanLine, Text)

    public:
        using Text::setValue;
        // Base of the four line classes below, which share its choices, its help file and the rule
        // for when it can be edited.
        ThicknessBScanLine(ViewOptions2dData* options, const QString& name);
        ~ThicknessBScanLine() override;
        QString helpFile() const override;
        WidgetProps widgetProperties() const override;
        // Limits editing only: the stored colour remains even in views where it cannot be changed.
        bool isUiEnabled() const override;
        bool isEnumerable() const override;
        ChoiceList enumValues(bool onlyInRange) const override;
        // "None", then the colour names.
        static const ChoiceList& lineColorChoices();

    private:
        ViewOptions2dData* m_options;
    };

// Makes one class per line. Behaviour and constructors come from ThicknessBScanLine, and just the
// short name, the help text and the default colour differ, so each class needs those three
// definitions and a destructor.
#define ZOR_VIEW_LINE_COLOR(Name)                                                                                      \
    class Name : public ThicknessBScanLine                                                                             \
    {                                                                                                                  \
        ZOR_PARAM_TYPE_NAMES(ViewOptions2dData::Name, ThicknessBScanLine)                                              \
                                                                                                                       \
    public:                                                                                                            \
        using ThicknessBScanLine::ThicknessBScanLine;                                                                  \
        using ThicknessBScanLine::setValue;                                                                            \
        ~Name() override;                                                                                              \
        QString uiNameShort() const override;                                                                          \
        QString helpString() const override;                                                                           \
        TType defaultValue() const override;                                                                           \
    };

    // Current, minimum, maximum and average line each get their own type, so each can have its own
    // default while sharing the same list of colours.
    ZOR_VIEW_LINE_COLOR(ColorCurLine)
    ZOR_VIEW_LINE_COLOR(ColorMinLine)
    ZOR_VIEW_LINE_COLOR(ColorMaxLine)
    ZOR_VIEW_LINE_COLOR(ColorAvgLine)
#undef ZOR_VIEW_LINE_COLOR

    ViewOptions2dData(View2dData* parent, const QString& name);
    ~ViewOptions2dData() override;

    // Overridden at group level so that the whole reading can be marked; isApplyingDocument()
    // tells the options about it in the meantime.
    void fromElement(const QDomElement& element) override;
    // Version of the stored form of this group. Raise it when the meaning of stored values
    // changes, so that reading can tell old elements from new ones.
    unsigned elementVersion() const override;

    View2dData* view() const
    {
        // The same object that was given to the constructor as parent, kept with its full type so
        // that callers need no cast.
        return m_view;
    }
    // The configuration of the file that holds the view; null off a file.
    config::Config* config() const;
    // The configuration scan the view names; null when there is none.
    config::Scan* namedScan() const;
    // Many options are shown, enabled or limited by the kind of view, and this is the common place
    // to ask for it.
    int viewKind() const;
    // The frames a view of the file can show: the scan axis's when the set-up is encoded, else the inspection's.
    int frameQuantity() const;
    // True while the group applies a document.
    bool isApplyingDocument() const
    {
        return m_applyingDocument;
    }

private:
    // Declared ahead of the options on purpose or not, this order counts: members are built in the
    // order of declaration, so both private fields are set before the first option's constructor
    // receives the group.
    View2dData* m_view;
    // Lets an option tell a value that arrives from a document from one set by the user, where a
    // side effect on other options would overwrite what the document holds.
    bool m_applyingDocument = false;

public:
    // Options are constructed from here downwards and destroyed in reverse. One whose constructor
    // touches a sibling must come after it, so keep rulers behind its four switches, grids behind
    // its three, and frameStart behind zoom and frameRange.
    TopRuler topRuler;
    BottomRuler bottomRuler;
    LeftRuler leftRuler;
    RightRuler rightRuler;
    Rulers rulers;
    CircularRuler circularRuler;
    VerticalGrid verticalGrid;
    HorizontalGrid horizontalGrid;
    DotsGrid dots;
    Grids grids;
    Envelope envelopeMode;
    ReferenceAScan referenceAScan;
    DepthPath depthPath;
    PartOverlay partOverlay;
    Antialiasing antialiasing;
    AspectRatioModeToggle aspectRatioModeToggle;
    Palette palette;
    DacShow dacShow;
    DGSShow dgsShow;
    TCGShow tcgShow;
    ViewInCalibration viewInCalibration;
    // Easy to confuse with depthPath above: this one holds the extraction mode, that one the depth
    // path.
    DepthAmplitude depthPathMode;
    AmplitudeReferenceScale amplitudeReferenceScale;
    ViewTag viewTag;
    Orientation orientation;
    ScrollingMode scrollingMode;
    EncodedScrollingMode encodedScrollingMode;
    OverlayNbSkips nbSkips;
    IFTCulling iftCulling;
    PalettePosition palettePos;
    ZoomView zoom;
    // Zoom, range and start form a chain and are declared in the order in which each depends on
    // the one before.
    FrameRange frameRange;
    FrameStart frameStart;
    // Independent of zoom, despite the similar name: this is the ZoomView2 number, not the
    // percentage of frames.
    ZoomView2 zoomFactor;
    ZoomSmallestAxisSize zoomAxisFactor;
    // The two bars share one class, so only the name given at construction tells them apart.
    ScrollBar hScrollBar;
    ScrollBar vScrollBar;
    BoundingBoxSize boundingBoxSize;
    // Both ends are the same type; the flag passed to the constructor makes one the low end and
    // the other the high end.
    ThresholdPalette lowThreshold;
    ThresholdPalette highThreshold;

    // These eight pointers start as null and are not built with the group like the options around
    // them, so check them before use.
    AmplitudeThreshold* lowAmplitudeThreshold = nullptr;
    AmplitudeThreshold* highAmplitudeThreshold = nullptr;
    DepthThreshold* lowDepthThreshold = nullptr;
    DepthThreshold* highDepthThreshold = nullptr;
    AmplitudeThresholdMeasurement* lowAmplitudeThresholdMeasurement = nullptr;
    AmplitudeThresholdMeasurement* highAmplitudeThresholdMeasurement = nullptr;
    DepthThresholdMeasurement* lowDepthThresholdMeasurement = nullptr;
    DepthThresholdMeasurement* highDepthThresholdMeasurement = nullptr;

    ShowBScan showBScan;
    ColorCurLine curLineColor;
    ColorMinLine minLineColor;
    ColorMaxLine maxLineColor;
    ColorAvgLine avgLineColor;
};

#undef ZOR_VIEW_OPTION_DEFAULT
#undef ZOR_VIEW_OPTION
#undef ZOR_VIEW_OPTION_END
#undef ZOR_VIEW_OPTION_BEGIN

} // namespace zor::session
