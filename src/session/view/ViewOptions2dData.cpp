/*
 * Implements the option group of a 2D view: its switches, modes, zoom window, palette range and
 * line colours, held as child parameters of one group. The constructor ties the children together
 * with dependencies, so that a change of one is followed by those computed from it: ruler and grid
 * switches feed their summaries, and the zoom feeds the frame range, which in turn limits the
 * first frame. Setting a summary works the other way round and writes the switches. Options that
 * need the view kind, the scan or the number of frames ask the group, which looks them up in the
 * view and the file's configuration and copes with their absence. Reading a stored group first
 * brings older versions up to date and raises a flag that keeps the mode from replacing the
 * palette.
 */
#include "session/view/ViewOptions2dData.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/file/ReferenceAScanList.h"
#include "config/inspection/EncodersConfig.h"
#include "config/inspection/Inspection.h"
#include "config/prefs/Prefs.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "param/ParamDoc.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/view/AmplitudeThreshold.h"
#include "session/view/AmplitudeThresholdMeasurement.h"
#include "session/view/DepthThreshold.h"
#include "session/view/DepthThresholdMeasurement.h"
#include "session/view/PaletteMonitor.h"
#include "session/view/View2dData.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QDomNode>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zor::session {

using config::ParamTexts;

namespace {

// Widget property values, handed on as they stand: as the last field of a ParamTexts entry, or
// straight to WidgetProps by the leaves that write widgetProperties() themselves.
constexpr int options2dFlags87 = 87;
constexpr int options2dFlags95 = 95;
constexpr int options2dFlags118 = 118;
constexpr int options2dFlags127 = 127;

constexpr const char* rulerPage = "help/en/view_top_bottom_left_right_rulers.html";
constexpr const char* gridPage = "help/en/view_horizontal_vertical_grid.html";
constexpr const char* curvesPage = "help/en/view_show_dac_dgs_tcg.html";
constexpr const char* zoomPage = "help/en/view_zoom.html";
constexpr const char* framePage = "help/en/view_frame_start_range.html";
constexpr const char* scrollingPage = "help/en/view_scrolling_mode.html";

// The first string is the translation context and the English texts are the lookup keys. Changing
// either here without changing the catalogues makes the option fall back to its English text.
constexpr ParamTexts topRulerTexts{"Parameter::TopRuler",       "Top Ruler", "Top Ruler",
                                   "Enable top ruler display.", rulerPage,   options2dFlags87};
constexpr ParamTexts bottomRulerTexts{"Parameter::BottomRuler",       "Bottom Ruler", "Bottom Ruler",
                                      "Enable bottom ruler display.", rulerPage,      options2dFlags87};
constexpr ParamTexts leftRulerTexts{"Parameter::LeftRuler",       "Left Ruler", "Left Ruler",
                                    "Enable left ruler display.", rulerPage,    options2dFlags87};
constexpr ParamTexts rightRulerTexts{"Parameter::RightRuler",       "Right Ruler", "Right Ruler",
                                     "Enable right ruler display.", rulerPage,     options2dFlags87};
constexpr ParamTexts rulersTexts{"Parameter::Rulers",      "Rulers", "Rulers",
                                 "Enable rulers display.", gridPage, options2dFlags87};
constexpr ParamTexts circularRulerTexts{
    "Parameter::CircularRuler",
    "Circular Ruler",
    "Circular Ruler",
    "Enable circular ruler display. N.B.: In L-scan, this cursor selects a specific beam.",
    "help/en/view_circular_ruler.html",
    options2dFlags87};
constexpr ParamTexts verticalGridTexts{"Parameter::VerticalGrid",       "Vertical Grid", "Vertical Grid",
                                       "Enable vertical grid display.", gridPage,        options2dFlags87};
constexpr ParamTexts horizontalGridTexts{"Parameter::HorizontalGrid",       "Horizontal Grid", "Horizontal Grid",
                                         "Enable horizontal grid display.", gridPage,          options2dFlags87};
// The dots grid has no help page of its own, hence the null in the page field.
constexpr ParamTexts dotsGridTexts{"Parameter::DotsGrid",       "Dots Grid", "Dots Grid",
                                   "Enable Dots grid display.", nullptr,     options2dFlags87};
constexpr ParamTexts gridsTexts{"Parameter::Grids",      "Grids",  "Grids",
                                "Enable grids display.", gridPage, options2dFlags87};
constexpr ParamTexts envelopeTexts{"Parameter::Envelope",        "Envelope",      "Envelope", "Enable envelope mode.",
                                   "help/en/view_envelope.html", options2dFlags87};
constexpr ParamTexts referenceAScanTexts{"Parameter::ReferenceAScan",
                                         "Reference A-Scan",
                                         "Reference A-Scan",
                                         "Selects the Reference A-Scan to display in the view background.",
                                         "help/en/view_reference_a_scan.html",
                                         options2dFlags87};
constexpr ParamTexts depthPathTexts{"Parameter::DepthPath",
                                    "Depth/Path Mode",
                                    "Depth/Path Mode",
                                    "Toggles the display of depth or path based measures.",
                                    "help/en/view_depth_path_mode.html",
                                    options2dFlags95};
constexpr ParamTexts partOverlayTexts{
    "Parameter::PartOverlay",         "Part Overlay",  "Part Overlay", "Enable part overlay display.",
    "help/en/view_part_overlay.html", options2dFlags87};
constexpr ParamTexts antialiasingTexts{
    "Parameter::Antialiasing",   "Antialiasing",  "Antialiasing", "Enable antialiasing of the signal.",
    "help/en/antialiasing.html", options2dFlags87};
constexpr ParamTexts aspectRatioTexts{"Parameter::AspectRatioModeToggle",
                                      "Fixed aspect ratio",
                                      "Fixed aspect ratio",
                                      "Toggle between fixed aspect ratio and scaled aspect ratio.",
                                      "help/en/view_aspectratiomode.html",
                                      options2dFlags87};
constexpr ParamTexts paletteTexts{"Parameter::Palette",
                                  "View Palette",
                                  "View Palette",
                                  "Selects the color palette used to show the amplitude or depth in views.",
                                  "help/en/view_palette.html",
                                  options2dFlags95};
constexpr ParamTexts dacShowTexts{"Parameter::DacShow", "Show DAC",
                                  "Display DAC Curve",  "Shows or hides the DAC Curve in the A-Scan view.",
                                  curvesPage,           options2dFlags95};
constexpr ParamTexts dgsShowTexts{"Parameter::DGSShow", "Show DGS",
                                  "Display DGS Curve",  "Shows or hides the DGS Curve in the A-Scan.",
                                  curvesPage,           options2dFlags95};
constexpr ParamTexts tcgShowTexts{"Parameter::TCGShow", "Show TCG",
                                  "Display TCG Curve",  "Shows or hides the TCG Curve in the A-Scan.",
                                  curvesPage,           options2dFlags95};
constexpr ParamTexts depthAmplitudeTexts{"Parameter::DepthAmplitude",
                                         "Depth/Amp Mode",
                                         "Depth/Amplitude Mode",
                                         "Toggles the extraction mode for the view.",
                                         "help/en/view_depth_amp_mode.html",
                                         options2dFlags95};
constexpr ParamTexts viewTagTexts{"Parameter::ViewTag",
                                  "Show Measures",
                                  "Show Measures in View",
                                  "Enable the display of cursor measurement overlays in the view area.",
                                  "help/en/view_show_measures.html",
                                  options2dFlags87};
constexpr ParamTexts orientationTexts{
    "Parameter::Orientation",        "View Orientation", "View Orientation", "Choose the orientation of the view.",
    "help/en/view_orientation.html", options2dFlags87};
constexpr ParamTexts scrollingModeTexts{"Parameter::ScrollingMode",
                                        "View Scrolling Mode",
                                        "View Scrolling Mode",
                                        "Choose the scrolling mode of the view.",
                                        scrollingPage,
                                        options2dFlags87};
constexpr ParamTexts encodedScrollingModeTexts{
    "Parameter::EncodedScrollingMode",        "View Scrolling Mode", "View Scrolling Mode",
    "Choose the scrolling mode of the view.", scrollingPage,         options2dFlags87};
constexpr ParamTexts nbSkipsTexts{"Parameter::OverlayNbSkips",  "Half Skip",
                                  "Half Skip Overlays",         "Number of parts (half-skips) to display in 2D view.",
                                  "help/en/view_skip_qty.html", options2dFlags127};
constexpr ParamTexts iftCullingTexts{
    "Parameter::IFTCulling",         "IFT Culling",   "IFT Culling", "Keep only the samples past the IFT gate.",
    "help/en/view_ift_culling.html", options2dFlags87};
// The catalogues hold these texts under the mode's context.
constexpr ParamTexts palettePositionTexts{"Parameter::DepthAmplitude",
                                          "Palette Pos.",
                                          "Palette Position",
                                          "Determine where the color palette will be displayed in view.",
                                          "help/en/view_palette_position.html",
                                          options2dFlags95};
constexpr ParamTexts zoomTexts{"Parameter::ZoomView", "Zoom", "Zoom", "Zoom factor.", zoomPage, options2dFlags118};
constexpr ParamTexts frameRangeTexts{
    "Parameter::FrameRange", "Frame Range", "Frame Range", "Length of the zoomed area, in frame quantity.", framePage,
    options2dFlags118};
constexpr ParamTexts frameStartTexts{"Parameter::FrameStart",           "Frame Start", "Frame Start",
                                     "First frame of the zoomed area.", framePage,     options2dFlags118};
// The same words as zoomTexts under another context, so the percent zoom and the zoom factor can
// be translated separately.
constexpr ParamTexts zoom2Texts{"Parameter::ZoomView2", "Zoom", "Zoom", "Zoom factor.", zoomPage, options2dFlags118};
constexpr ParamTexts zoomAxisTexts{"Parameter::ZoomSmallestAxisSize", "Zoom Axis", "Zoom Axis",
                                   "Zoom Smallest Axis factor.",      zoomPage,    options2dFlags118};
constexpr ParamTexts scrollBarTexts{"Parameter::ScrollBar", "ScrollBar", "ScrollBar",
                                    "Scroll Bar.",          zoomPage,    options2dFlags118};
constexpr ParamTexts showBScanTexts{
    "Parameter::ShowBScan",         "Show B-Scan",   "Show B-Scan data", "Display or not the data of the B-Scan.",
    "help/en/view_show_bscan.html", options2dFlags87};

// A read of another parameter that must not fail the caller: the fallback when it throws.
template <class F, class R>
R options2dOr(F read, R fallback)
{
    // Only zor::Exception is turned into the fallback; anything else passes through to the caller.
    // The result type is taken from the fallback, so a null pointer has to be given with its full
    // type, as ZoomView::fromElement does, or the template would deduce nullptr_t.
    try {
        return read();
    } catch (const zor::Exception&) {
        return fallback;
    }
}

} // namespace

// Defines the destructor together with the texts. Classes that have a constructor in this file,
// such as PartOverlay or ZoomView, define their destructor beside it and use
// ZOR_PARAM_TEXTS_DEFINE alone; putting them through this macro would define the destructor twice.
#define ZOR_VIEW_OPTION_DEFINE(Name, Base, texts)                                                                      \
    ViewOptions2dData::Name::~Name() = default;                                                                        \
    ZOR_PARAM_TEXTS_DEFINE(ViewOptions2dData::Name, Base, texts)

ZOR_VIEW_OPTION_DEFINE(TopRuler, Bool, topRulerTexts)
ZOR_VIEW_OPTION_DEFINE(BottomRuler, Bool, bottomRulerTexts)
ZOR_VIEW_OPTION_DEFINE(LeftRuler, Bool, leftRulerTexts)
ZOR_VIEW_OPTION_DEFINE(RightRuler, Bool, rightRulerTexts)
ZOR_VIEW_OPTION_DEFINE(CircularRuler, Bool, circularRulerTexts)
ZOR_VIEW_OPTION_DEFINE(VerticalGrid, Bool, verticalGridTexts)
ZOR_VIEW_OPTION_DEFINE(HorizontalGrid, Bool, horizontalGridTexts)
ZOR_VIEW_OPTION_DEFINE(DotsGrid, Bool, dotsGridTexts)
ZOR_VIEW_OPTION_DEFINE(Envelope, Bool, envelopeTexts)
ZOR_VIEW_OPTION_DEFINE(ReferenceAScan, Text, referenceAScanTexts)
ZOR_VIEW_OPTION_DEFINE(DepthPath, LeafOption<DepthPathValue>, depthPathTexts)
ZOR_VIEW_OPTION_DEFINE(AspectRatioModeToggle, Bool, aspectRatioTexts)
ZOR_VIEW_OPTION_DEFINE(Palette, Text, paletteTexts)
ZOR_VIEW_OPTION_DEFINE(DacShow, Bool, dacShowTexts)
ZOR_VIEW_OPTION_DEFINE(DGSShow, Bool, dgsShowTexts)
ZOR_VIEW_OPTION_DEFINE(TCGShow, Bool, tcgShowTexts)
ZOR_VIEW_OPTION_DEFINE(ViewTag, Bool, viewTagTexts)
ZOR_VIEW_OPTION_DEFINE(ScrollingMode, LeafOption<ScrollingModeValue>, scrollingModeTexts)
ZOR_VIEW_OPTION_DEFINE(EncodedScrollingMode, LeafOption<EncodedScrollingModeValue>, encodedScrollingModeTexts)
ZOR_VIEW_OPTION_DEFINE(OverlayNbSkips, Count, nbSkipsTexts)
ZOR_VIEW_OPTION_DEFINE(IFTCulling, Bool, iftCullingTexts)
ZOR_VIEW_OPTION_DEFINE(PalettePosition, LeafOption<LayoutPositionValue>, palettePositionTexts)
ZOR_VIEW_OPTION_DEFINE(ZoomView2, DoubleOption, zoom2Texts)
ZOR_VIEW_OPTION_DEFINE(ZoomSmallestAxisSize, DoubleOption, zoomAxisTexts)
ZOR_VIEW_OPTION_DEFINE(ScrollBar, DoubleOption, scrollBarTexts)
ZOR_VIEW_OPTION_DEFINE(ShowBScan, Bool, showBScanTexts)
#undef ZOR_VIEW_OPTION_DEFINE

ZOR_PARAM_TEXTS_DEFINE(ViewOptions2dData::Rulers, LeafOutput, rulersTexts)
ZOR_PARAM_TEXTS_DEFINE(ViewOptions2dData::Grids, LeafOutput, gridsTexts)
ZOR_PARAM_TEXTS_DEFINE(ViewOptions2dData::PartOverlay, Bool, partOverlayTexts)
ZOR_PARAM_TEXTS_DEFINE(ViewOptions2dData::Antialiasing, Bool, antialiasingTexts)
ZOR_PARAM_TEXTS_DEFINE(ViewOptions2dData::DepthAmplitude, LeafOption, depthAmplitudeTexts)
ZOR_PARAM_TEXTS_DEFINE(ViewOptions2dData::Orientation, LeafOption, orientationTexts)
ZOR_PARAM_TEXTS_DEFINE(ViewOptions2dData::ZoomView, PercentOption, zoomTexts)
ZOR_PARAM_TEXTS_DEFINE(ViewOptions2dData::FrameRange, LeafOutput, frameRangeTexts)
ZOR_PARAM_TEXTS_DEFINE(ViewOptions2dData::FrameStart, IndexOption, frameStartTexts)

// ------------------------------------------------------------------------------------------------------------------
// Rulers and grids

ViewOptions2dData::Rulers::Rulers(ViewOptions2dData* options, const QString& name)
    : LeafOutput(options, name)
    , m_options(options)
{}

ViewOptions2dData::Rulers::~Rulers() = default;

// Translates a summary value into a set of rulers: bit 1 is left, 2 right, 4 top and 8 bottom.
// Value 5 gives mask 5, left and top; value 9 gives 12, top and bottom; value 11 gives all four.
// Anything outside 1 to 11 gives the empty set.
int ViewOptions2dData::Rulers::maskOf(int value)
{
    // The position in the table is the value of enums::viewoptions::Rulers, so the entries have to
    // follow the order of that enumeration.
    static const int masks[] = {0, 4, 8, 1, 2, 5, 6, 9, 10, 12, 3, 15};
    return value >= 1 && value <= 11 ? masks[value] : 0;
}

// The summary is available as soon as one of the four rulers is. This looks at the enabled
// switches, which tell whether an option applies to the view, not at whether a ruler is currently
// displayed.
bool ViewOptions2dData::Rulers::isEnabled(const param::Param* /*child*/) const
{
    return m_options->leftRuler.enabled || m_options->rightRuler.enabled || m_options->topRuler.enabled ||
           m_options->bottomRuler.enabled;
}

bool ViewOptions2dData::Rulers::isUiEnabled() const
{
    return isEnabled();
}

// Stores nothing itself: it writes the four switches, and the dependencies set up in the group's
// constructor make recalculate() derive the summary from them again. A value without a mask, such
// as 0, turns all four rulers off.
bool ViewOptions2dData::Rulers::setValue(const TType& value)
{
    // One transaction spans the four writes, so they belong to a single change.
    param::Transaction guard;
    const int mask = maskOf(int(value.value()));
    m_options->leftRuler.setValue(BaseType<bool>((mask & 1) != 0));
    m_options->rightRuler.setValue(BaseType<bool>((mask & 2) != 0));
    m_options->topRuler.setValue(BaseType<bool>((mask & 4) != 0));
    m_options->bottomRuler.setValue(BaseType<bool>((mask & 8) != 0));
    return true;
}

// Refuses a combination that would need a ruler the view does not offer. A switched-off ruler that
// already holds true is accepted, because choosing the combination would not change it.
bool ViewOptions2dData::Rulers::isInRange(const TType& value) const
{
    // Values outside 1 to 11 map to the empty mask, which needs no ruler, so there is nothing to
    // refuse.
    const int v = int(value.value());
    if (v < 1 || v > 11)
        return true;
    param::Transaction guard;
    const int mask = maskOf(v);
    // The order has to match the bits of maskOf(): position 0 is bit 1, position 3 is bit 8.
    const Bool* switches[] = {&m_options->leftRuler, &m_options->rightRuler, &m_options->topRuler,
                              &m_options->bottomRuler};
    for (int bit = 0; bit < 4; ++bit) {
        // With value 5 the mask is 5, so only left and top are looked at. If top is disabled and
        // off, the value is refused, whatever the state of right and bottom.
        if ((mask & (1 << bit)) && !switches[bit]->enabled && !switches[bit]->get().value())
            return false;
    }
    return true;
}

// The reverse of setValue(): collects the switches into a mask and searches for the value that
// stands for it. Left and bottom give 1 + 8 = 9, which is found at value 7.
bool ViewOptions2dData::Rulers::recalculate() const
{
    int mask = 0;
    mask |= m_options->leftRuler.get().value() ? 1 : 0;
    mask |= m_options->rightRuler.get().value() ? 2 : 0;
    mask |= m_options->topRuler.get().value() ? 4 : 0;
    mask |= m_options->bottomRuler.get().value() ? 8 : 0;
    // The start value also serves the masks that the table does not hold, which are those with
    // exactly three rulers. Left, right and top give 7, no entry matches, and the summary reads
    // 11.
    int value = 11;
    for (int v = 0; v <= 11; ++v) {
        if (maskOf(v) == mask) {
            value = v;
            break;
        }
    }
    // Written straight to the stored value. Going through setValue() would write the switches this
    // result has just been computed from.
    storedValue() = TType(enums::viewoptions::Rulers::E(value));
    return true;
}

ViewOptions2dData::Grids::Grids(ViewOptions2dData* options, const QString& name)
    : LeafOutput(options, name)
    , m_options(options)
{}

ViewOptions2dData::Grids::~Grids() = default;

// One usable grid is enough to make the summary available, whichever of the three it is.
bool ViewOptions2dData::Grids::isEnabled(const param::Param* /*child*/) const
{
    return m_options->horizontalGrid.enabled || m_options->verticalGrid.enabled || m_options->dots.enabled;
}

bool ViewOptions2dData::Grids::isUiEnabled() const
{
    return isEnabled();
}

// Like the ruler summary, it writes the switches and leaves its own value to recalculate(). The
// three grids are written together, so choosing the dots (4) clears both kinds of lines, and
// choosing lines clears the dots.
bool ViewOptions2dData::Grids::setValue(const TType& value)
{
    param::Transaction guard;
    const int v = int(value.value());
    // A value outside the five known ones leaves the switches as they are, yet counts as handled.
    if (v < 0 || v > 4)
        return true;
    const bool h = v == 1 || v == 3;
    const bool vertical = v == 2 || v == 3;
    const bool d = v == 4;
    m_options->horizontalGrid.setValue(BaseType<bool>(h));
    m_options->verticalGrid.setValue(BaseType<bool>(vertical));
    m_options->dots.setValue(BaseType<bool>(d));
    return true;
}

// Each value needs the grids it would turn on: 3 needs both the vertical and the horizontal one.
// Value 0 turns everything off and is therefore accepted in any view.
bool ViewOptions2dData::Grids::isInRange(const TType& value) const
{
    switch (int(value.value())) {
    case 0:
        return true;
    case 1:
        return m_options->horizontalGrid.enabled;
    case 2:
        return m_options->verticalGrid.enabled;
    case 3:
        return m_options->verticalGrid.enabled && m_options->horizontalGrid.enabled;
    case 4:
        return m_options->dots.enabled;
    default:
        return false;
    }
}

// Lines count as a sum, 1 for horizontal and 2 for vertical, so both together give 3. The dots
// stand alone as 4.
bool ViewOptions2dData::Grids::recalculate() const
{
    const bool h = m_options->horizontalGrid.get().value();
    const bool v = m_options->verticalGrid.get().value();
    const bool d = m_options->dots.get().value();
    // No value describes dots together with lines. The stored value is left untouched here, so
    // this return must stay ahead of the assignment at the end.
    if (d && (h || v))
        return true; // a mixture keeps the summary it had
    int value = 0;
    if (d)
        value = 4;
    else
        value = (h ? 1 : 0) + (v ? 2 : 0);
    storedValue() = TType(enums::viewoptions::Grids::E(value));
    return true;
}

// ------------------------------------------------------------------------------------------------------------------
// Reference A-scan, part overlay, antialiasing, palette

bool ViewOptions2dData::ReferenceAScan::isEnumerable() const
{
    return true;
}

// Lists "None" first, then the reference A-scans of the configuration. An entry shows its user
// interface name but is chosen by its object name, which is what the option stores.
param::Leaf::ChoiceList ViewOptions2dData::ReferenceAScan::enumValues(bool /*onlyInRange*/) const
{
    param::Transaction guard;
    ChoiceList choices;
    choices.append(
        Choice(QCoreApplication::translate("Parameter::ReferenceAScan", "None"), QVariant(QStringLiteral("None"))));
    // The group is reached through the parent parameter. When the parent is of another type, or
    // the group finds no configuration, the list ends after "None".
    const auto* options = dynamic_cast<const ViewOptions2dData*>(parentParam());
    config::Config* config = options ? options->config() : nullptr;
    if (!config)
        return choices;
    for (const param::Param* entry : config->referencesAScansList().children())
        choices.append(Choice(entry->uiNameShort(), QVariant(entry->objectName())));
    return choices;
}

ViewOptions2dData::PartOverlay::PartOverlay(ViewOptions2dData* options, const QString& name)
    : Bool(options, name)
    , m_options(options)
{}

ViewOptions2dData::PartOverlay::~PartOverlay() = default;

// The overlay is imposed when four conditions meet: the view names a scan that can be found, that
// scan is circumferential on a pipe, the view is an A-scan, and the depth/path option stands on
// depth. A scan that throws when asked counts as not circumferential.
bool ViewOptions2dData::PartOverlay::isForced() const
{
    param::Transaction guard;
    config::Scan* scan = m_options->namedScan();
    return scan && options2dOr([scan] { return scan->isCircumferentialOnPipe(); }, false) &&
           m_options->viewKind() == enums::View2dType::A_SCAN &&
           int(m_options->depthPath.get().value()) == enums::viewoptions::DepthPath::DEPTH_MODE;
}

// The group's constructor makes depthPath a dependency of this option, which is what brings the
// call here. Switching to depth mode turns the overlay on when it is forced; switching back to
// path mode only ends the forcing, and the overlay keeps its value until something else changes
// it.
void ViewOptions2dData::PartOverlay::notifyDependencyAffected(const Param* dependency)
{
    if (dependency == &m_options->depthPath && isForced())
        setValue(BaseType<bool>(true));
    // Passed on in both cases, so that the base class still does its own handling of the change.
    Bool::notifyDependencyAffected(dependency);
}

bool ViewOptions2dData::PartOverlay::isShown() const
{
    // While the overlay is forced, a choice offered to the user would have no meaning, so the
    // option disappears from the interface.
    return !isForced() && Bool::isShown();
}

ViewOptions2dData::Antialiasing::Antialiasing(ViewOptions2dData* options, const QString& name)
    : Bool(options, name)
    , m_options(options)
{}

ViewOptions2dData::Antialiasing::~Antialiasing() = default;

// The stored value is deliberately not read: applying a document puts the option back to its
// default, whatever the element says.
void ViewOptions2dData::Antialiasing::fromElement(const QDomElement& /*element*/)
{
    param::Transaction guard;
    setValue(defaultValue());
}

// Hidden in all kinds but the A-scan, and there the base class still has its say.
bool ViewOptions2dData::Antialiasing::isShown() const
{
    return m_options->viewKind() == enums::View2dType::A_SCAN && Bool::isShown();
}

bool ViewOptions2dData::Palette::isEnumerable() const
{
    return true;
}

// The choices are those of the default palette preference, so a palette offered there can also be
// picked for a single view.
param::Leaf::ChoiceList ViewOptions2dData::Palette::enumValues(bool /*onlyInRange*/) const
{
    param::Transaction guard;
    return config::Prefs::DefaultPalette::paletteChoices();
}

#define ZOR_VIEW_OPTION_DEFAULT_VALUE(Name, value)                                                                     \
    ViewOptions2dData::Name::TType ViewOptions2dData::Name::defaultValue() const                                       \
    {                                                                                                                  \
        return TType(value);                                                                                           \
    }

// The group's constructor gives its members these same values as start values. Change both places
// together, or a new view would begin with options that differ from their defaults.
ZOR_VIEW_OPTION_DEFAULT_VALUE(DacShow, true)
ZOR_VIEW_OPTION_DEFAULT_VALUE(DGSShow, true)
ZOR_VIEW_OPTION_DEFAULT_VALUE(TCGShow, true)
ZOR_VIEW_OPTION_DEFAULT_VALUE(ViewTag, true)
ZOR_VIEW_OPTION_DEFAULT_VALUE(ShowBScan, true)
ZOR_VIEW_OPTION_DEFAULT_VALUE(OverlayNbSkips, 3u)
ZOR_VIEW_OPTION_DEFAULT_VALUE(ZoomView2, -1.0)
ZOR_VIEW_OPTION_DEFAULT_VALUE(ZoomSmallestAxisSize, -1.0)
#undef ZOR_VIEW_OPTION_DEFAULT_VALUE

ViewOptions2dData::OverlayNbSkips::TType ViewOptions2dData::OverlayNbSkips::min() const
{
    // Together with max() this keeps the number of half-skips from 1 to 50; the default of 3 lies
    // inside.
    return TType(1u);
}

ViewOptions2dData::OverlayNbSkips::TType ViewOptions2dData::OverlayNbSkips::max() const
{
    return TType(50u);
}

ViewOptions2dData::ZoomView2::TType ViewOptions2dData::ZoomView2::min() const
{
    // The default is -1 as well, and documents of an older version are read with this value, so
    // the lower limit must not rise above it.
    return TType(-1.0);
}

ViewOptions2dData::ZoomSmallestAxisSize::TType ViewOptions2dData::ZoomSmallestAxisSize::min() const
{
    // Equal to the default for the same reason: a higher limit would put an untouched option out
    // of range.
    return TType(-1.0);
}

// ------------------------------------------------------------------------------------------------------------------
// Curves, mode, scale, orientation

ViewOptions2dData::ViewInCalibration::ViewInCalibration(ViewOptions2dData* options, const QString& name)
    : LeafRTInput(options, name)
    , m_options(options)
{}

ViewOptions2dData::ViewInCalibration::~ViewInCalibration() = default;

// Available where at least one of the curve options applies to the view. It does not matter
// whether the curve is shown: a DAC option that is enabled but set to false still counts.
bool ViewOptions2dData::ViewInCalibration::isEnabled(const param::Param* /*child*/) const
{
    return m_options->tcgShow.enabled || m_options->dacShow.enabled || m_options->dgsShow.enabled;
}

ViewOptions2dData::DepthAmplitude::DepthAmplitude(ViewOptions2dData* options, const QString& name)
    : LeafOption(options, name)
    , m_options(options)
{}

ViewOptions2dData::DepthAmplitude::~DepthAmplitude() = default;

bool ViewOptions2dData::DepthAmplitude::isAmplitude() const
{
    return int(get().value()) == enums::viewoptions::DepthAmplitude::AMPLITUDE_MODE;
}

bool ViewOptions2dData::DepthAmplitude::isDepth() const
{
    return int(get().value()) == enums::viewoptions::DepthAmplitude::DEPTH_MODE;
}

// Changing the mode by hand also changes the palette, because amplitudes and depths have separate
// default palettes in the preferences. The result is false when the option is locked, already has
// the value, or is refused by the base class; the palette is not touched in those cases.
bool ViewOptions2dData::DepthAmplitude::setValue(const TType& value)
{
    param::Transaction guard;
    // Setting the current mode again stops here, so a palette the user has picked since is not
    // replaced by the default.
    if (isLocked() || int(get().value()) == int(value.value()))
        return false;
    if (!LeafOption::setValue(value))
        return false;
    // A document brings its own palette, and its transaction must stay whole until it is judged.
    if (m_options->isApplyingDocument() || m_options->palette.isInAffectedList())
        return true;
    auto* prefs = dynamic_cast<config::Prefs*>(param::Prefs::instance());
    View2dData* view = m_options->view();
    // The monitor is disconnected before the palette is written and connected again after the
    // transaction has been closed. An early return added between the two calls would leave the
    // view disconnected.
    PaletteMonitor::instance()->disconnectOptions(view);
    // Without preferences of the expected type there is no default to take, and the palette stays
    // as it is while the mode still changes.
    if (prefs) {
        const QString name = int(value.value()) == enums::viewoptions::DepthAmplitude::AMPLITUDE_MODE
                                 ? QString(prefs->defaultPalette.get())
                                 : QString(prefs->defaultDepthPalette.get());
        m_options->palette.setValue(BaseType<QString>(name));
    }
    // Closed explicitly rather than by the guard's destructor, which would run only after the
    // monitor has been connected again.
    guard.validateAndCommitOrCancel();
    PaletteMonitor::instance()->connectOptions(view);
    return true;
}

ViewOptions2dData::AmplitudeReferenceScale::AmplitudeReferenceScale(ViewOptions2dData* options, const QString& name)
    : Param(options, name)
    , m_options(options)
{}

ViewOptions2dData::AmplitudeReferenceScale::~AmplitudeReferenceScale() = default;

// Neither shown nor enabled in any view: the parameter serves code that asks for the scale, not
// the user.
bool ViewOptions2dData::AmplitudeReferenceScale::isShown() const
{
    return false;
}

bool ViewOptions2dData::AmplitudeReferenceScale::isEnabled(const param::Param* /*child*/) const
{
    return false;
}

// Whatever a document holds for the scale is ignored, since scaleMax() works it out from the mode
// and the preferences.
void ViewOptions2dData::AmplitudeReferenceScale::fromElement(const QDomElement& /*element*/) {}

// Documents whose role is numbered 0 to 2 receive a null element; only higher roles get the real
// one.
QDomElement ViewOptions2dData::AmplitudeReferenceScale::toElement(param::ParamDoc& document) const
{
    if (int(document.role()) > 2)
        return Param::toElement(document);
    return QDomElement();
}

// The top of the scale is a fixed 200 in depth mode. In every other mode it follows the A-scan
// display range of the preferences.
double ViewOptions2dData::AmplitudeReferenceScale::scaleMax() const
{
    param::Transaction guard;
    if (m_options->depthPathMode.isDepth())
        return 200.0;
    return preferencesScaleMax();
}

// Falls back to 100 when there are no preferences of the expected type.
double ViewOptions2dData::AmplitudeReferenceScale::preferencesScaleMax()
{
    param::Transaction guard;
    const auto* prefs = dynamic_cast<const config::Prefs*>(param::Prefs::instance());
    return prefs ? prefs->aScanDisplayRange.maxAmplitude() : 100.0;
}

ViewOptions2dData::Orientation::Orientation(ViewOptions2dData* options, const QString& name)
    : LeafOption(options, name)
    , m_options(options)
{}

ViewOptions2dData::Orientation::~Orientation() = default;

// An SL-scan accepts only the orientations 0 and 1; the other kinds take whatever the base class
// allows.
bool ViewOptions2dData::Orientation::isInRange(const TType& value) const
{
    if (!LeafOption::isInRange(value))
        return false;
    return m_options->viewKind() != enums::View2dType::SL_SCAN || int(value.value()) < 2;
}

// The base class reads the element without knowing the limits of the view kind, so the result is
// checked afterwards and undone if needed. An SL-scan that stands on 1 and reads 2 goes back to 1.
// The check uses the kind the view has at this moment, so the view's type has to be set before its
// options are read.
void ViewOptions2dData::Orientation::fromElement(const QDomElement& element)
{
    param::Transaction guard;
    // A copy taken before the read, which overwrites the stored value.
    const TType before = get();
    LeafOption::fromElement(element);
    const TType read = get();
    if (isInRange(read))
        return;
    HLogger::warn(QStringLiteral("%1: \"%2\" is out of range for this view, \"%3\" kept")
                      .arg(path(), read.toString(), before.toString()));
    setValue(before);
}

// ------------------------------------------------------------------------------------------------------------------
// Zoom and frame window

ViewOptions2dData::ZoomView::ZoomView(ViewOptions2dData* options, const QString& name)
    : PercentOption(options, name)
    , m_options(options)
{}

ViewOptions2dData::ZoomView::~ZoomView() = default;

// Takes the stored zoom only for a file opened for analysis. Other files get 100 percent, and so
// does a view whose file cannot be found. If the option is switched off, or the element carries no
// value, the current zoom stays.
void ViewOptions2dData::ZoomView::fromElement(const QDomElement& element)
{
    param::Transaction guard;
    const QString key = QStringLiteral("leafValue");
    if (!enabled || !element.hasAttribute(key))
        return;
    // A live configuration's view always starts showing every frame.
    const config::File* file =
        options2dOr([this] { return config::File::fileOf(static_cast<const param::Param*>(this)); },
                    static_cast<const config::File*>(nullptr));
    const bool analysis = file && file->isAnalysis();
    // Both cases go through fromString(), so the constant is given as text like a stored value.
    fromString(analysis ? element.attribute(key) : QStringLiteral("100"));
}

ViewOptions2dData::ZoomView::TType ViewOptions2dData::ZoomView::defaultValue() const
{
    return TType(100.0);
}

ViewOptions2dData::ZoomView::TType ViewOptions2dData::ZoomView::min() const
{
    return TType(100.0);
}

// Lets the user zoom in until about ten frames are left: 500 frames allow 5000 percent, and 100 /
// 5000 of 500 is 10. The lower bound keeps the maximum from falling below min(): 5 frames would
// give 50 and are lifted to 100. The upper bound takes over above 10000 frames, so 20000 frames
// stop at 100000 percent, which still shows 20.
ViewOptions2dData::ZoomView::TType ViewOptions2dData::ZoomView::max() const
{
    const double frames = m_options->frameQuantity();
    return TType(std::clamp(10.0 * frames, 100.0, 100000.0));
}

ViewOptions2dData::ZoomView::TType ViewOptions2dData::ZoomView::step() const
{
    return TType(5.0);
}

int ViewOptions2dData::ZoomView::decimals() const
{
    return 0;
}

ViewOptions2dData::FrameRange::FrameRange(ViewOptions2dData* options, const QString& name)
    : LeafOutput(options, name)
    , m_options(options)
{}

ViewOptions2dData::FrameRange::~FrameRange() = default;

ViewOptions2dData::FrameRange::TType ViewOptions2dData::FrameRange::min() const
{
    return TType(0u);
}

// The frames left from the first visible one to the end: with 1000 frames and a start at 300 it is
// 700.
ViewOptions2dData::FrameRange::TType ViewOptions2dData::FrameRange::max() const
{
    param::Transaction guard;
    // Signed 64-bit values, so that a start beyond the last frame gives a negative difference,
    // which becomes 0. In unsigned arithmetic it would wrap to a huge range.
    const qint64 frames = m_options->frameQuantity();
    const qint64 start = unsigned(m_options->frameStart.get().value());
    return TType(unsigned(std::max<qint64>(0, frames - start)));
}

// Turns the zoom into a number of frames: 1000 frames at 250 percent give 400. It reads the zoom
// and the frame quantity but not the first frame, which itself depends on this value; reading it
// here would close a circle.
bool ViewOptions2dData::FrameRange::recalculate() const
{
    // The value is checked before use. Besides zooms below 100, the test replaces NaN and
    // infinity, which a plain comparison with 100 would let through into the division and the
    // conversion to an integer.
    double zoom = m_options->zoom.get().value();
    // A zoom is stored before it is validated (a menu edit, a document): one below 100 computes as 100.
    if (!std::isfinite(zoom) || zoom < 100.0)
        zoom = 100.0;
    // Not below zero, because it is the upper bound of the clamp further down, whose bounds must
    // not be reversed.
    const qint64 frames = std::max(0, m_options->frameQuantity());
    // Rounds to the nearest frame: 1000 frames at 300 percent give 333.33 and thus 333, while 600
    // percent give 166.67 and thus 167. Without any frames the range is 0.
    qint64 range = qint64(std::floor(100.0 / zoom * double(frames) + 0.5));
    range = std::clamp<qint64>(range, 0, frames);
    storedValue() = TType(unsigned(range));
    return true;
}

ViewOptions2dData::FrameStart::FrameStart(ViewOptions2dData* options, const QString& name)
    : IndexOption(options, name)
    , m_options(options)
{}

ViewOptions2dData::FrameStart::~FrameStart() = default;

// The last start at which the whole window still fits: with 1000 frames and a range of 400 it is
// 600, showing frames 600 to 999. At 100 percent the range takes in all frames and 0 is left as
// the only start.
ViewOptions2dData::FrameStart::TType ViewOptions2dData::FrameStart::max() const
{
    param::Transaction guard;
    const qint64 frames = m_options->frameQuantity();
    const qint64 range = unsigned(m_options->frameRange.get().value());
    return TType(unsigned(std::max<qint64>(0, frames - range)));
}

// A stored start that does not fit the present window goes back to the default, not to the nearest
// limit. The limit comes from the zoom in force now; if the zoom changes later,
// notifyDependencyAffected() corrects the start again.
void ViewOptions2dData::FrameStart::fromElement(const QDomElement& element)
{
    param::Transaction guard;
    IndexOption::fromElement(element);
    const unsigned start = get().value();
    if (start < min().value() || start > max().value())
        setValue(defaultValue());
}

// Called when the frame range has changed, by a new zoom or a new number of frames. With 1000
// frames, going from 500 to 200 percent widens the range from 200 to 500 and lowers the highest
// start from 800 to 500, so a start of 700 is moved to 500.
void ViewOptions2dData::FrameStart::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    const unsigned start = get().value();
    const unsigned highest = max().value();
    // The start still fits: it keeps its value, and the base class handles the change as usual.
    // When the start has to move, the base class is called only if the setter refuses the new
    // value.
    if (start >= min().value() && start <= highest) {
        IndexOption::notifyDependencyAffected(dependency);
        return;
    }
    // The window would run past the last frame: it moves back.
    if (!setValue(TType(highest)))
        IndexOption::notifyDependencyAffected(dependency);
}

// ------------------------------------------------------------------------------------------------------------------
// Bounding box, palette range, line colours

ViewOptions2dData::BoundingBoxSize::~BoundingBoxSize() = default;

// Names and help of this option are fixed English texts that bypass the translation catalogues.
QString ViewOptions2dData::BoundingBoxSize::uiNameShort() const
{
    return QStringLiteral("BoundingBoxSize");
}

QString ViewOptions2dData::BoundingBoxSize::uiNameLong() const
{
    return QStringLiteral("BoundingBoxSize");
}

QString ViewOptions2dData::BoundingBoxSize::helpString() const
{
    return QStringLiteral("The size of a bounding box.");
}

// One class serves both ends of the palette range, told apart by isLow. The low end starts at 0
// and the high end at 100.
ViewOptions2dData::ThresholdPalette::ThresholdPalette(ViewOptions2dData* options, const QString& name, bool isLow)
    : PercentOption(options, name, datatype::Percent(isLow ? 0.0 : 100.0))
    , m_options(options)
    , m_isLow(isLow)
{
    // Checked even while the file's checks are off (stopped): a stored or edited range whose ends cross or leave
    // their limits would turn the palette inside out.
    setCheckState(1);
}

ViewOptions2dData::ThresholdPalette::~ThresholdPalette() = default;

QString ViewOptions2dData::ThresholdPalette::uiNameShort() const
{
    // The word is translated first and then put into the translated pattern, so a language can
    // place it where its grammar wants it.
    const QString word = m_isLow ? QCoreApplication::translate("Parameter::ThresholdPalette", "Low")
                                 : QCoreApplication::translate("Parameter::ThresholdPalette", "High");
    return QCoreApplication::translate("Parameter::ThresholdPalette", "Threshold %1").arg(word);
}

QString ViewOptions2dData::ThresholdPalette::uiNameLong() const
{
    return uiNameShort();
}

QString ViewOptions2dData::ThresholdPalette::uiNameMedium() const
{
    return uiNameShort();
}

param::Param::WidgetProps ViewOptions2dData::ThresholdPalette::widgetProperties() const
{
    return WidgetProps(options2dFlags118);
}

ViewOptions2dData::ThresholdPalette::TType ViewOptions2dData::ThresholdPalette::defaultValue() const
{
    return TType(m_isLow ? 0.0 : 100.0);
}

// The low end may go down to -300. The high end has to stay at least 1 above the low one: with low
// at 20, it starts at 21.
ViewOptions2dData::ThresholdPalette::TType ViewOptions2dData::ThresholdPalette::min() const
{
    if (m_isLow)
        return TType(-300.0);
    param::Transaction guard;
    // Reads the value of the other end, not its limits. Asking for the other end's max() here
    // would make the two methods call each other without end.
    return TType(m_options->lowThreshold.get().value() + 1.0);
}

// The counterpart of min(): the high end may rise to 300, and the low end stops 1 below it, at 99
// when high is 100. The gap of 1 keeps the palette range from becoming empty.
ViewOptions2dData::ThresholdPalette::TType ViewOptions2dData::ThresholdPalette::max() const
{
    if (!m_isLow)
        return TType(300.0);
    param::Transaction guard;
    return TType(m_options->highThreshold.get().value() - 1.0);
}

ViewOptions2dData::ThresholdPalette::TType ViewOptions2dData::ThresholdPalette::step() const
{
    return TType(1.0);
}

int ViewOptions2dData::ThresholdPalette::decimals() const
{
    return 2;
}

ViewOptions2dData::ThicknessBScanLine::ThicknessBScanLine(ViewOptions2dData* options, const QString& name)
    : Text(options, name)
    , m_options(options)
{}

ViewOptions2dData::ThicknessBScanLine::~ThicknessBScanLine() = default;

QString ViewOptions2dData::ThicknessBScanLine::helpFile() const
{
    return QCoreApplication::translate("Parameter::ThicknessBScanLine", "help/en/view_line_colors.html");
}

param::Param::WidgetProps ViewOptions2dData::ThicknessBScanLine::widgetProperties() const
{
    return WidgetProps(options2dFlags127);
}

// The line colours can be edited only in the three kinds of thickness B-scan. In other views they
// keep their values but cannot be changed from the interface.
bool ViewOptions2dData::ThicknessBScanLine::isUiEnabled() const
{
    const int kind = m_options->viewKind();
    return kind == enums::View2dType::THICKNESS_B_SCAN || kind == enums::View2dType::ENCODED_THICKNESS_B_SCAN ||
           kind == enums::View2dType::SCROLLING_THICKNESS_B_SCAN;
}

bool ViewOptions2dData::ThicknessBScanLine::isEnumerable() const
{
    return true;
}

// One list shared by the four line colours and built on the first call, at the latest when the
// first group sets its start colours. The callers get a reference to this static object, which
// lives until the program ends.
const param::Leaf::ChoiceList& ViewOptions2dData::ThicknessBScanLine::lineColorChoices()
{
    static const ChoiceList choices = [] {
        ChoiceList all;
        all.append(Choice(QStringLiteral("None"), QVariant(QStringLiteral("None"))));
        // Follows the order of enums::Color, which puts colour i at entry i + 1. The default
        // colours pick their entry by position, so a colour inserted into the enumeration shifts
        // them.
        for (int i = 0; i < int(enums::Color::_E_COUNT); ++i) {
            // The name serves both as label and as stored value, so renaming a colour also changes
            // what documents have to contain.
            const QString name = param::EnumValueOf<enums::Color>(enums::Color::E(i)).toString();
            all.append(Choice(name, QVariant(name)));
        }
        return all;
    }();
    return choices;
}

param::Leaf::ChoiceList ViewOptions2dData::ThicknessBScanLine::enumValues(bool /*onlyInRange*/) const
{
    return lineColorChoices();
}

// The entry is a position in lineColorChoices(), and the default is the stored value found there.
// The translation context is built from the class name, so renaming a class detaches its texts
// from the catalogues.
#define ZOR_VIEW_LINE_COLOR_DEFINE(Name, shortName, help, entry)                                                       \
    ViewOptions2dData::Name::~Name() = default;                                                                        \
    QString ViewOptions2dData::Name::uiNameShort() const                                                               \
    {                                                                                                                  \
        return QCoreApplication::translate("Parameter::" #Name, shortName);                                            \
    }                                                                                                                  \
    QString ViewOptions2dData::Name::helpString() const                                                                \
    {                                                                                                                  \
        return QCoreApplication::translate("Parameter::" #Name, help);                                                 \
    }                                                                                                                  \
    ViewOptions2dData::Name::TType ViewOptions2dData::Name::defaultValue() const                                       \
    {                                                                                                                  \
        return TType(lineColorChoices().at(entry).second.toString());                                                  \
    }

// Entry 0 is "None", entry n + 1 the colour n.
ZOR_VIEW_LINE_COLOR_DEFINE(ColorCurLine, "Cur Line Color", "The color of the current depth line.", 0)
ZOR_VIEW_LINE_COLOR_DEFINE(ColorMinLine, "Min Line Color", "The color of the minimum depth line.", 1 + 2)
ZOR_VIEW_LINE_COLOR_DEFINE(ColorMaxLine, "Max Line Color", "The color of the maximum depth line.", 0)
ZOR_VIEW_LINE_COLOR_DEFINE(ColorAvgLine, "Avg Line Color", "The color of the Average depth Line.", 1 + 10)
#undef ZOR_VIEW_LINE_COLOR_DEFINE

// ------------------------------------------------------------------------------------------------------------------
// The group

namespace {

// Creates a threshold as a child of the group. The group keeps the bare pointer and owns the
// object, so each one made here needs its delete in the group's destructor.
template <class T>
T* options2dThreshold(ViewOptions2dData* options, const char* name, bool isLow)
{
    return new T(options, QLatin1String(name), isLow);
}

// Applies a group element with the group's flag raised, whatever happens.
class Options2dApplying
{
public:
    // Remembers the earlier state instead of assuming false, so that applying a group inside
    // another one does not lower the flag too early.
    explicit Options2dApplying(bool& flag)
        : m_flag(flag)
        , m_before(flag)
    {
        m_flag = true;
    }
    // Runs on a normal return as well as when reading the element throws, so the flag cannot stay
    // raised. The flag has to outlive this object, which holds only a reference to it.
    ~Options2dApplying() { m_flag = m_before; }
    // Not copyable: a copy would put the flag back a second time, at a moment of its own.
    Options2dApplying(const Options2dApplying&) = delete;
    Options2dApplying& operator=(const Options2dApplying&) = delete;

private:
    bool& m_flag;
    bool m_before;
};

} // namespace

// Members are constructed in the order the header declares them, whatever the order of this list.
// The children and thresholds receive the group while later members do not exist yet, so their
// constructors may keep the pointer but must not use the options that follow.
ViewOptions2dData::ViewOptions2dData(View2dData* parent, const QString& name)
    : ViewOptions(parent, name)
    , m_view(parent)
    , topRuler(this, QStringLiteral("topRuler"))
    , bottomRuler(this, QStringLiteral("bottomRuler"))
    , leftRuler(this, QStringLiteral("leftRuler"))
    , rightRuler(this, QStringLiteral("rightRuler"))
    , rulers(this, QStringLiteral("rulers"))
    , circularRuler(this, QStringLiteral("circularRuler"))
    , verticalGrid(this, QStringLiteral("verticalGrid"))
    , horizontalGrid(this, QStringLiteral("horizontalGrid"))
    , dots(this, QStringLiteral("dots"))
    , grids(this, QStringLiteral("grids"))
    , envelopeMode(this, QStringLiteral("envelopeMode"))
    , referenceAScan(this, QStringLiteral("referenceAScan"),
                     BaseType<QString>(QCoreApplication::translate("Parameter::ReferenceAScan", "None")))
    , depthPath(this, QStringLiteral("depthPath"))
    , partOverlay(this, QStringLiteral("partOverlay"))
    , antialiasing(this, QStringLiteral("antialiasing"))
    , aspectRatioModeToggle(this, QStringLiteral("AspectRatioModeToggle"))
    , palette(this, QStringLiteral("palette"))
    , dacShow(this, QStringLiteral("dacShow"))
    , dgsShow(this, QStringLiteral("dgsShow"))
    , tcgShow(this, QStringLiteral("tcgShow"))
    , viewInCalibration(this, QStringLiteral("viewInCalibration"))
    , depthPathMode(this, QStringLiteral("depthPathMode"))
    , amplitudeReferenceScale(this, QStringLiteral("amplitudeReferenceScale"))
    , viewTag(this, QStringLiteral("viewTag"))
    , orientation(this, QStringLiteral("orientation"))
    , scrollingMode(this, QStringLiteral("scrollingMode"))
    , encodedScrollingMode(this, QStringLiteral("encodedScrollingMode"))
    , nbSkips(this, QStringLiteral("nbSkips"))
    , iftCulling(this, QStringLiteral("iftCulling"))
    , palettePos(this, QStringLiteral("palettePos"))
    , zoom(this, QStringLiteral("zoom"))
    , frameRange(this, QStringLiteral("frameRange"))
    , frameStart(this, QStringLiteral("frameStart"))
    , zoomFactor(this, QStringLiteral("zoomFactor"))
    , zoomAxisFactor(this, QStringLiteral("zoomAxisFactor"))
    , hScrollBar(this, QStringLiteral("hScrollBar"))
    , vScrollBar(this, QStringLiteral("vScrollBar"))
    , boundingBoxSize(this, QStringLiteral("boundingBoxSize"))
    , lowThreshold(this, QStringLiteral("lowThreshold"), true)
    , highThreshold(this, QStringLiteral("highThreshold"), false)
    // The thresholds come between the range and the B-scan switch, as the group's children.
    , lowAmplitudeThreshold(options2dThreshold<AmplitudeThreshold>(this, "lowAmplitudeThreshold", true))
    , highAmplitudeThreshold(options2dThreshold<AmplitudeThreshold>(this, "highAmplitudeThreshold", false))
    , lowDepthThreshold(options2dThreshold<DepthThreshold>(this, "lowDepthThreshold", true))
    , highDepthThreshold(options2dThreshold<DepthThreshold>(this, "highDepthThreshold", false))
    , lowAmplitudeThresholdMeasurement(
          options2dThreshold<AmplitudeThresholdMeasurement>(this, "lowAmplitudeThresholdMeasurement", true))
    , highAmplitudeThresholdMeasurement(
          options2dThreshold<AmplitudeThresholdMeasurement>(this, "highAmplitudeThresholdMeasurement", false))
    , lowDepthThresholdMeasurement(
          options2dThreshold<DepthThresholdMeasurement>(this, "lowDepthThresholdMeasurement", true))
    , highDepthThresholdMeasurement(
          options2dThreshold<DepthThresholdMeasurement>(this, "highDepthThresholdMeasurement", false))
    , showBScan(this, QStringLiteral("showBScan"))
    , curLineColor(this, QStringLiteral("curLineColor"))
    , minLineColor(this, QStringLiteral("minLineColor"))
    , maxLineColor(this, QStringLiteral("maxLineColor"))
    , avgLineColor(this, QStringLiteral("avgLineColor"))
{
    // Covers the dependencies and the start values below, so the group is set up as one change.
    param::Transaction guard;
    // The four switches drive Rulers::recalculate(). A ruler left out here could change without
    // the summary noticing. The grids below work the same way.
    rulers.addDependency(&leftRuler);
    rulers.addDependency(&rightRuler);
    rulers.addDependency(&topRuler);
    rulers.addDependency(&bottomRuler);
    grids.addDependency(&horizontalGrid);
    grids.addDependency(&verticalGrid);
    grids.addDependency(&dots);
    // Looked up once, at construction. A group built where no configuration can be found gets none
    // of these links, so its frame range follows the zoom alone.
    if (config::Config* configuration = config()) {
        referenceAScan.addDependency(&configuration->referencesAScansList());
        // The window follows the frames of the inspection or, encoded, of the scan axis.
        config::EncodersConfig& encoders = configuration->encoders();
        // All three are needed because frameQuantity() chooses between the two quantities by the
        // encoder setup: switching the setup changes the number of frames even if neither quantity
        // does.
        frameRange.addDependency(&configuration->inspection().frameQty);
        frameRange.addDependency(&encoders.setup);
        frameRange.addDependency(&encoders.scanAxis.frameQty);
    }
    // Gives PartOverlay::notifyDependencyAffected() its call when the depth/path mode changes.
    partOverlay.addDependency(&depthPath);
    amplitudeReferenceScale.addDependency(&depthPathMode);
    // First half of the chain from zoom to frame range to first frame. The next line adds the
    // second half, through which FrameStart moves a window that no longer fits.
    frameRange.addDependency(&zoom);
    frameStart.addDependency(&frameRange);
    // One direction only. The low end also has a limit that comes from the high one, but a link
    // back would make the two depend on each other in a circle.
    highThreshold.addDependency(&lowThreshold);

    // Start values other than the type's zero go through the setters, stamped and marked.
    dacShow.setValue(BaseType<bool>(true));
    dgsShow.setValue(BaseType<bool>(true));
    tcgShow.setValue(BaseType<bool>(true));
    viewTag.setValue(BaseType<bool>(true));
    nbSkips.setValue(BaseType<unsigned int>(3u));
    // The percent type starts at zero, which lies below the minimum of 100; this is the zoom that
    // shows every frame.
    zoom.setValue(datatype::Percent(100.0));
    zoomFactor.setValue(datatype::Double(-1.0));
    zoomAxisFactor.setValue(datatype::Double(-1.0));
    showBScan.setValue(BaseType<bool>(true));
    // The colours take their start values from defaultValue(), so for them the macro lines above
    // are the one place to change.
    curLineColor.setValue(curLineColor.defaultValue());
    minLineColor.setValue(minLineColor.defaultValue());
    maxLineColor.setValue(maxLineColor.defaultValue());
    avgLineColor.setValue(avgLineColor.defaultValue());
}

// Deletes the eight thresholds in the reverse order of their creation. The body runs before the
// destructors of the members, so the group's other options still exist while the thresholds go.
ViewOptions2dData::~ViewOptions2dData()
{
    param::Transaction guard;
    delete highDepthThresholdMeasurement;
    delete lowDepthThresholdMeasurement;
    delete highAmplitudeThresholdMeasurement;
    delete lowAmplitudeThresholdMeasurement;
    delete highDepthThreshold;
    delete lowDepthThreshold;
    delete highAmplitudeThreshold;
    delete lowAmplitudeThreshold;
}

// The counterpart of the test in fromElement(), which converts groups of version 1 or lower. A
// further change of the stored format needs a higher number here and a matching step there.
unsigned ViewOptions2dData::elementVersion() const
{
    return 2;
}

// Gives null both when the group belongs to no file and when the lookup throws, so callers have a
// single case to test. The const_cast is there because a const parameter leads to a const file,
// while the callers need a configuration they can add dependencies to.
config::Config* ViewOptions2dData::config() const
{
    try {
        // The options sit in the session, beside the file's configuration.
        const config::File* file = config::File::fileOf(static_cast<const param::Param*>(this));
        return file ? &const_cast<config::File*>(file)->config() : nullptr;
    } catch (const zor::Exception&) {
        return nullptr;
    }
}

// Finds the scan by the reference the view stores. A missing configuration and a lookup that
// throws both give null, so the caller has to test the result before using it.
config::Scan* ViewOptions2dData::namedScan() const
{
    param::Transaction guard;
    config::Config* configuration = config();
    if (!configuration)
        return nullptr;
    try {
        return configuration->scans()[QString(m_view->scanRefId.get())];
    } catch (const zor::Exception&) {
        return nullptr;
    }
}

int ViewOptions2dData::viewKind() const
{
    return m_view->viewKind();
}

// The number of frames behind the zoom limits and the frame window: that of the scan axis when the
// setup is encoded, otherwise that of the inspection. Without a configuration it is 0, which makes
// the window empty.
int ViewOptions2dData::frameQuantity() const
{
    param::Transaction guard;
    config::Config* configuration = config();
    if (!configuration)
        return 0;
    config::EncodersConfig& encoders = configuration->encoders();
    const unsigned frames = encoders.setup.isEncoded() ? unsigned(encoders.scanAxis.frameQty.get().value())
                                                       : unsigned(configuration->inspection().frameQty.get().value());
    // Capped before the conversion, because an unsigned quantity above the largest int would come
    // out negative.
    return int(std::min<unsigned>(frames, unsigned(std::numeric_limits<int>::max())));
}

namespace {

// Takes the first child of that name out and puts it back behind its siblings, keeping its
// attributes. A missing child changes nothing. Called for several names in turn, it leaves them at
// the end in the order of the calls.
void options2dMoveToEnd(QDomElement& parent, const QString& name)
{
    QDomElement child = parent.firstChildElement(name);
    if (child.isNull())
        return;
    parent.removeChild(child);
    parent.appendChild(child);
}

} // namespace

void ViewOptions2dData::fromElement(const QDomElement& element)
{
    param::Transaction guard;
    // Raised for both paths below. DepthAmplitude::setValue() asks for it and then leaves the
    // palette alone, so the palette stored in the document is not replaced by a default from the
    // preferences.
    Options2dApplying applying(m_applyingDocument);
    const QString key = QStringLiteral("leafValue");
    // Groups from version 2 on already use the present meaning of the values and are read as they
    // are.
    if (versionAttribute(element) > 1) {
        ViewOptions::fromElement(element);
        return;
    }
    // Older groups held depth thresholds on half the scale, and a zoom factor of another meaning.
    QDomElement copy = element.cloneNode(true).toElement();
    const QDomElement mode = copy.firstChildElement(QStringLiteral("depthPathMode"));
    // Only a group stored in depth mode has its thresholds converted. In amplitude mode, or when
    // the mode is missing, they are read unchanged.
    if (!mode.isNull() && mode.hasAttribute(key) && mode.attribute(key) == QLatin1String("Depth Mode")) {
        for (const QString name : {QStringLiteral("lowThreshold"), QStringLiteral("highThreshold")}) {
            QDomElement threshold = copy.firstChildElement(name);
            // An absent threshold is not created, so the option receives nothing from the
            // document.
            if (threshold.isNull())
                continue;
            bool ok = false;
            double value = threshold.attribute(key).toDouble(&ok);
            // A value that is missing or not a number counts as 0, and doubling leaves it at 0.
            if (!ok)
                value = 0.0;
            // A stored 40 becomes 80. Seventeen significant digits are enough to read back exactly
            // the same double.
            threshold.setAttribute(key, QString::number(value * 2.0, 'g', 17));
            // Moves the converted threshold behind the mode it belongs to; the high one follows
            // the low one.
            options2dMoveToEnd(copy, name);
        }
    }
    QDomElement zoomFactorElement = copy.firstChildElement(QStringLiteral("zoomFactor"));
    if (!zoomFactorElement.isNull()) {
        // An older factor cannot be carried over, so it is replaced by -1, the default of the
        // option.
        zoomFactorElement.setAttribute(key, QStringLiteral("-1"));
        options2dMoveToEnd(copy, QStringLiteral("zoomFactor"));
    }
    // From here on the converted copy is read like a group of the present version.
    ViewOptions::fromElement(copy);
}

} // namespace zor::session
