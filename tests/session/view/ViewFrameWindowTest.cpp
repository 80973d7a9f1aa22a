/*
 * Checks the options of a 2D view that decide which frames it shows and what is drawn around them.
 * The frame window follows from the number of frames and the zoom, which give its length and the
 * latest start that still fits. Four ruler switches and the grid switches are each summed up in
 * one value that can be read and also written back to the switches. The fixture's helpers each
 * open a Transaction of their own, so tests that already hold one work on the leaves directly.
 */
#include "config/inspection/EncodersConfig.h"
#include "config/inspection/Inspection.h"
#include "param/ParamDoc.h"
#include "param/Transaction.h"
#include "session/view/ViewModelFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zor::session {
namespace {

using param::Transaction;
using test::ViewModelFixture;
using RulersValue = ViewOptions2dData::RulersValue;
using GridsValue = ViewOptions2dData::GridsValue;

class ViewFrameWindowTest : public ViewModelFixture
{
protected:
    ViewFrameWindowTest()
        : view(addView(QStringLiteral("v"), enums::View2dType::B_SCAN))
        , options(view->options)
    {
        // The expected ranges, starts and zoom limits below are worked out from these 1000 frames,
        // unless a test sets another number.
        setFrames(1000);
    }

    void setFrames(unsigned frames)
    {
        Transaction guard;
        config.inspection().frameQty.setValue(BaseType<unsigned int>(frames));
        guard.validateAndCommitOrCancel();
    }
    void setZoom(double zoom)
    {
        Transaction guard;
        options.zoom.setValue(datatype::Percent(zoom));
        guard.validateAndCommitOrCancel();
    }
    unsigned range()
    {
        Transaction guard;
        return options.frameRange.get().value();
    }
    unsigned start()
    {
        Transaction guard;
        return options.frameStart.get().value();
    }
    // The options' element with one value changed.
    QDomElement documentWith(const QString& key, const QString& value)
    {
        // Written from the current options, so the other values load unchanged. The key must name
        // an existing child: setting an attribute on a null element does nothing, and the test
        // would load an unaltered document.
        const param::ParamDoc document(&options, param::ParamDoc::normal);
        QDomElement element = document.documentElement();
        element.firstChildElement(key).setAttribute(QStringLiteral("leafValue"), value);
        return element;
    }
    // Sets all four in one commit, so no mixture from an earlier call is left over.
    void setSwitches(bool left, bool right, bool top, bool bottom)
    {
        Transaction guard;
        options.leftRuler.setValue(BaseType<bool>(left));
        options.rightRuler.setValue(BaseType<bool>(right));
        options.topRuler.setValue(BaseType<bool>(top));
        options.bottomRuler.setValue(BaseType<bool>(bottom));
        guard.validateAndCommitOrCancel();
    }
    int rulers()
    {
        Transaction guard;
        return int(options.rulers.get().value());
    }
    int grids()
    {
        Transaction guard;
        return int(options.grids.get().value());
    }

    // Declared before options because that reference is bound to a member of this view.
    View2dData* view;
    ViewOptions2dData& options;
};

// The range is frames times 100 divided by zoom, cut to whole frames: 1000 frames at 300 percent
// give 333.3, so 333, and at 160 percent 625.
TEST_F(ViewFrameWindowTest, theRangeIsTheZoomedShareOfTheFrames)
{
    const struct
    {
        double zoom;
        unsigned range;
    } cases[] = {{100, 1000}, {300, 333}, {400, 250}, {160, 625}};
    for (const auto& c : cases) {
        setZoom(c.zoom);
        EXPECT_EQ(range(), c.range) << c.zoom;
    }
    Transaction guard;
    EXPECT_EQ(options.zoom.defaultValue().value(), 100.0);
    EXPECT_EQ(options.zoom.min().value(), 100.0);
    EXPECT_EQ(options.zoom.step().value(), 5.0);
    EXPECT_EQ(options.zoom.decimals(), 0);
    EXPECT_EQ(int(options.zoom.widgetProperties()), 118);
    EXPECT_EQ(options.zoom.helpFile(), QStringLiteral("help/en/view_zoom.html"));
}

// Five frames would give 50 and none 0, but the maximum never falls below the minimum zoom of 100;
// 20000 frames would give 200000 and stop at 100000.
TEST_F(ViewFrameWindowTest, theZoomMaximumIsTenTimesTheFramesWithinItsBounds)
{
    const struct
    {
        unsigned frames;
        double maximum;
    } cases[] = {{5, 100}, {0, 100}, {1000, 10000}, {20000, 100000}};
    for (const auto& c : cases) {
        setFrames(c.frames);
        Transaction guard;
        EXPECT_EQ(options.zoom.max().value(), c.maximum) << c.frames;
    }
}

TEST_F(ViewFrameWindowTest, anEncodedSetUpCountsTheScanAxisFrames)
{
    Transaction guard;
    // Once encoders are set up, the count comes from the scan axis and no longer from the
    // inspection's own frame quantity, which the fixture has set.
    config.encoders().setup.setValue(config::EncoderSetupValue(enums::Encoder::Setup::E(1)));
    const unsigned frames = config.encoders().scanAxis.frameQty.get().value();
    EXPECT_EQ(options.frameQuantity(), int(frames));
    Transaction::cancel();
}

TEST_F(ViewFrameWindowTest, aWiderWindowPullsItsStartBackAndANarrowerOneKeepsIt)
{
    // At 1000 percent the window is 100 frames long, so 900 is the last start that fits.
    setZoom(1000);
    {
        Transaction guard;
        options.frameStart.setValue(datatype::Index(900));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    ASSERT_EQ(range(), 100u);
    // The window doubles to 200 frames; from 900 it would end at 1100, so the start moves back to
    // 800. Zooming in again leaves it there, since 800 plus 100 fits and the old start is not
    // remembered.
    setZoom(500);
    EXPECT_EQ(range(), 200u);
    EXPECT_EQ(start(), 800u);
    setZoom(1000);
    EXPECT_EQ(start(), 800u);
}

// The range stays usable while a bad zoom is still pending, with no division by zero or by a value
// that is not a number. The commit refuses the zoom itself, as its minimum is 100.
TEST_F(ViewFrameWindowTest, aZoomBelowOneHundredComputesAsOneHundred)
{
    for (double zoom : {0.0, -5.0, std::nan("")}) {
        Transaction guard;
        options.zoom.setValue(datatype::Percent(zoom));
        EXPECT_EQ(options.frameRange.get().value(), 1000u) << zoom;
        EXPECT_FALSE(guard.validateAndCommitOrCancel()) << zoom;
    }
    EXPECT_EQ(range(), 1000u);
}

TEST_F(ViewFrameWindowTest, aDocumentsFrameStartPastTheLastFrameLoadsAsZero)
{
    Transaction guard;
    // A start of 5000 is past the 1000 frames. It is replaced by 0, not moved to the nearest valid
    // start, and the result can be committed.
    options.fromElement(documentWith(QStringLiteral("frameStart"), QStringLiteral("5000")));
    EXPECT_EQ(options.frameStart.get().value(), 0u);
    EXPECT_TRUE(guard.validateAndCommitOrCancel());
}

TEST_F(ViewFrameWindowTest, aLiveFileStartsAtFullZoomAndAnAnalysedOneKeepsItsZoom)
{
    {
        Transaction guard;
        options.fromElement(documentWith(QStringLiteral("zoom"), QStringLiteral("400")));
        // The 400 percent in the document is passed over while the file is live; the same load
        // keeps it once the analysis flag is set.
        EXPECT_EQ(options.zoom.get().value(), 100.0);
        config.analysis().setValue(BaseType<bool>(true));
        options.fromElement(documentWith(QStringLiteral("zoom"), QStringLiteral("400")));
        EXPECT_EQ(options.zoom.get().value(), 400.0);
        Transaction::cancel();
    }
}

TEST_F(ViewFrameWindowTest, theRulerSummaryReadsAndSetsTheFourSwitches)
{
    setSwitches(true, true, false, false);
    // The summary combines the switches: left and right together read as 10, and the top one adds
    // 1 to make 11. On its own the top ruler reads as 1.
    EXPECT_EQ(rulers(), 10);
    setSwitches(true, true, true, false);
    EXPECT_EQ(rulers(), 11);
    setSwitches(false, false, true, false);
    EXPECT_EQ(rulers(), 1);
    {
        Transaction guard;
        // Writing the summary sets every switch, so ALL turns on the bottom ruler and NONE clears
        // them all, whatever they were before.
        options.rulers.setValue(RulersValue(enums::viewoptions::Rulers::ALL));
        EXPECT_TRUE(options.leftRuler.get().value() && options.rightRuler.get().value() &&
                    options.topRuler.get().value() && options.bottomRuler.get().value());
        options.rulers.setValue(RulersValue(enums::viewoptions::Rulers::NONE));
        EXPECT_FALSE(options.leftRuler.get().value() || options.rightRuler.get().value() ||
                     options.topRuler.get().value() || options.bottomRuler.get().value());
        guard.validateAndCommitOrCancel();
    }
    Transaction guard;
    // A disabled switch takes its own value out of the summary's range but leaves the others; only
    // when all four are disabled is the summary disabled too.
    options.bottomRuler.setEnabled(false);
    EXPECT_FALSE(options.rulers.isInRange(RulersValue(enums::viewoptions::Rulers::BOTTOM)));
    EXPECT_TRUE(options.rulers.isInRange(RulersValue(enums::viewoptions::Rulers::TOP)));
    options.leftRuler.setEnabled(false);
    options.rightRuler.setEnabled(false);
    options.topRuler.setEnabled(false);
    EXPECT_FALSE(options.rulers.isEnabled());
    EXPECT_FALSE(options.rulers.isUiEnabled());
    Transaction::cancel();
}

TEST_F(ViewFrameWindowTest, theGridSummaryKeepsItsValueForAMixtureWithDots)
{
    {
        Transaction guard;
        options.horizontalGrid.setValue(BaseType<bool>(true));
        guard.validateAndCommitOrCancel();
    }
    EXPECT_EQ(grids(), 1);
    {
        Transaction guard;
        // Horizontal lines together with dots match no summary value, so the summary keeps the
        // last one it had, 1.
        options.dots.setValue(BaseType<bool>(true));
        guard.validateAndCommitOrCancel();
    }
    EXPECT_EQ(grids(), 1);
    {
        Transaction guard;
        // Choosing dots replaces the lines: the grid switches are cleared, not added to.
        options.grids.setValue(GridsValue(enums::viewoptions::Grids::DOTS));
        EXPECT_FALSE(options.horizontalGrid.get().value());
        EXPECT_FALSE(options.verticalGrid.get().value());
        EXPECT_TRUE(options.dots.get().value());
        guard.validateAndCommitOrCancel();
    }
    EXPECT_EQ(grids(), 4);
    Transaction guard;
    options.horizontalGrid.setEnabled(false);
    EXPECT_FALSE(options.grids.isInRange(GridsValue(enums::viewoptions::Grids::HORIZONTAL)));
    // ALL needs the horizontal grid as well, so it goes out of range together with HORIZONTAL.
    EXPECT_FALSE(options.grids.isInRange(GridsValue(enums::viewoptions::Grids::ALL)));
    EXPECT_TRUE(options.grids.isInRange(GridsValue(enums::viewoptions::Grids::VERTICAL)));
    Transaction::cancel();
}

TEST_F(ViewFrameWindowTest, theOptionClassesCarryTheirTextsFlagsAndLimits)
{
    Transaction guard;
    EXPECT_EQ(options.palettePos.uiNameShort(), QStringLiteral("Palette Pos."));
    EXPECT_EQ(options.palettePos.uiNameLong(), QStringLiteral("Palette Position"));
    EXPECT_EQ(options.boundingBoxSize.uiNameShort(), QStringLiteral("BoundingBoxSize"));
    EXPECT_EQ(options.circularRuler.helpString(),
              QStringLiteral("Enable circular ruler display. N.B.: In L-scan, this cursor selects a specific beam."));
    EXPECT_TRUE(options.dots.helpFile().isEmpty());
    EXPECT_EQ(options.dacShow.uiNameLong(), QStringLiteral("Display DAC Curve"));
    EXPECT_EQ(options.topRuler.uiNameMedium(), QStringLiteral("Top Ruler"));
    EXPECT_EQ(options.topRuler.typeName(), QStringLiteral("session::ViewOptions2dData::TopRuler"));
    // The path is that of the base class followed by the class's own name in brackets. The
    // qualified call picks the base version, which a plain virtual call would not reach.
    EXPECT_EQ(options.curLineColor.typePath(), options.curLineColor.ViewOptions2dData::ThicknessBScanLine::typePath() +
                                                   QStringLiteral("[session::ViewOptions2dData::ColorCurLine]"));
    const struct
    {
        const param::Param* option;
        int flags;
    } flags[] = {{&options.topRuler, 87},    {&options.depthPath, 95},     {&options.palette, 95},
                 {&options.nbSkips, 127},    {&options.zoomFactor, 118},   {&options.frameStart, 118},
                 {&options.frameRange, 118}, {&options.avgLineColor, 127}, {&options.viewInCalibration, 0}};
    for (const auto& c : flags)
        EXPECT_EQ(int(c.option->widgetProperties()), c.flags) << c.option->objectName().toStdString();
    EXPECT_EQ(options.nbSkips.min().value(), 1u);
    EXPECT_EQ(options.nbSkips.max().value(), 50u);
    EXPECT_EQ(options.zoomFactor.min().value(), -1.0);
    EXPECT_EQ(options.zoomAxisFactor.defaultValue().value(), -1.0);
    EXPECT_TRUE(options.viewInCalibration.isEnabled());
    // The calibration option stays available while at least one of the three curves can be shown,
    // and goes only with the last of them.
    options.tcgShow.setEnabled(false);
    options.dacShow.setEnabled(false);
    EXPECT_TRUE(options.viewInCalibration.isEnabled());
    options.dgsShow.setEnabled(false);
    EXPECT_FALSE(options.viewInCalibration.isEnabled());
    Transaction::cancel();
}

} // namespace
} // namespace zor::session
