/*
 * Checks the palette thresholds of a 2D view. The view stores one range in percent, lowThreshold
 * and highThreshold, and the depth and amplitude thresholds convert it: reading one computes a
 * depth or amplitude from the percent, and writing one stores the percent back. The tests vary
 * what the conversion depends on, such as the mode, the selected cursor, the part and the signal
 * rectification, and check the limits that a commit enforces on the range. Several tests work
 * inside one open Transaction and cancel it, so that their changes to the part, scan or
 * preferences do not last.
 */
#include "config/ProbeTestKit.h"
#include "config/part/Part.h"
#include "config/prefs/Prefs.h"
#include "config/scan/Scan.h"
#include "config/wedge/WedgePosition.h"
#include "param/ParamDoc.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"
#include "session/Box.h"
#include "session/view/AmplitudeThreshold.h"
#include "session/view/AmplitudeThresholdMeasurement.h"
#include "session/view/DepthThreshold.h"
#include "session/view/DepthThresholdMeasurement.h"
#include "session/view/ViewModelFixture.h"

#include <QDomElement>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>

namespace zor::session {
namespace {

using param::Transaction;
using test::ViewModelFixture;
using DepthAmplitudeValue = ViewOptions2dData::DepthAmplitudeValue;

class PaletteThresholdTest : public ViewModelFixture
{
protected:
    PaletteThresholdTest()
        : view(addView(QStringLiteral("cscan"), enums::View2dType::C_SCAN))
        , options(view->options)
    {
        Transaction guard;
        // The value 30 returns as the upper depth limit in the top view test, where the limits
        // fall back to the part.
        config.part().thickness.setValue(datatype::Length(30));
        guard.validateAndCommitOrCancel();
    }

    // Commits on its own, so it is called while the test holds no Transaction; tests with one open
    // set the leaf directly.
    void setMode(enums::viewoptions::DepthAmplitude::E mode)
    {
        Transaction guard;
        options.depthPathMode.setValue(DepthAmplitudeValue(mode));
        guard.validateAndCommitOrCancel();
    }
    void setKind(View2dData* model, enums::View2dType::E kind)
    {
        Transaction guard;
        model->viewType.setValue(View2dData::View2dTypeValue(kind));
        guard.validateAndCommitOrCancel();
    }
    void setRectification(enums::Scan::SignalRectification::E value)
    {
        Transaction guard;
        scan->signalRectification.setValue(config::Scan::SignalRectificationValue(value));
        guard.validateAndCommitOrCancel();
    }
    config::Prefs& prefs() { return *dynamic_cast<config::Prefs*>(param::Prefs::instance()); }

    // Must be declared before options, which is bound to a member of this view: members are
    // initialised in the order of their declaration, whatever the initialiser list says.
    View2dData* view;
    ViewOptions2dData& options;
};

TEST_F(PaletteThresholdTest, theThresholdsCarryTheirTextsFlagsAndPrefix)
{
    Transaction guard;
    const struct
    {
        const param::Leaf* threshold;
        const char* shortName;
        const char* page;
    } cases[] = {{options.lowDepthThreshold, "Palette Depth Low", "help/en/view_palette_depth.html"},
                 {options.highDepthThreshold, "Palette Depth High", "help/en/view_palette_depth.html"},
                 {options.lowAmplitudeThreshold, "Palette Ampl. Low", "help/en/view_palette_ampl.html"},
                 {options.highAmplitudeThreshold, "Palette Ampl. High", "help/en/view_palette_ampl.html"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shortName);
        EXPECT_EQ(c.threshold->uiNameShort(), QLatin1String(c.shortName));
        EXPECT_EQ(c.threshold->helpFile(), QLatin1String(c.page));
        EXPECT_EQ(int(c.threshold->widgetProperties()), 119);
        EXPECT_TRUE(c.threshold->contentsPrefix().startsWith(QStringLiteral("ConvertedPaletteThreshold:")));
    }
    EXPECT_EQ(options.lowDepthThreshold->helpString(), QStringLiteral("Depth of the lowest color of the palette."));
    EXPECT_EQ(options.highAmplitudeThreshold->helpString(),
              QStringLiteral("Amplitude of the highest color of the palette."));
    EXPECT_EQ(options.lowDepthThreshold->typeName(), QStringLiteral("session::DepthThreshold"));
    // The measurement reports the same type name as the threshold it belongs to, so the name
    // cannot tell the two apart.
    EXPECT_EQ(options.lowDepthThresholdMeasurement->typeName(), QStringLiteral("session::DepthThreshold"));
    EXPECT_TRUE(options.lowThreshold.isLow());
    EXPECT_EQ(options.lowThreshold.uiNameShort(), QStringLiteral("Threshold Low"));
    EXPECT_EQ(options.highThreshold.uiNameMedium(), QStringLiteral("Threshold High"));
}

// The low end may go up to one percent below the high end, and the high end down to one above the
// low. With the starting range of 0 to 100 this gives a low maximum of 99 and a high minimum of 1;
// the outer bounds are -300 and 300.
TEST_F(PaletteThresholdTest, theRangeLimitsKeepTheTwoEndsApart)
{
    Transaction guard;
    EXPECT_EQ(options.lowThreshold.min().value(), -300.0);
    EXPECT_EQ(options.lowThreshold.max().value(), 99.0);
    EXPECT_EQ(options.highThreshold.min().value(), 1.0);
    EXPECT_EQ(options.highThreshold.max().value(), 300.0);
    EXPECT_EQ(options.lowThreshold.decimals(), 2);
    options.highThreshold.setValue(datatype::Percent(50));
    EXPECT_EQ(options.lowThreshold.max().value(), 49.0);
    // Setting the value does not refuse it. With the high end at 50 the low maximum is 49, so 50
    // is caught by the commit.
    options.lowThreshold.setValue(datatype::Percent(50));
    EXPECT_FALSE(guard.validateAndCommitOrCancel());
}

// A stopped file checks nothing else, so the range is checked on its own: a view document whose range is out of its
// limits is refused whole, and a stored range within them loads, whatever the file's checks.
TEST_F(PaletteThresholdTest, aDocumentWithTheRangeOutOfItsLimitsIsRefusedAlsoInAStoppedFile)
{
    const QString key = QStringLiteral("leafValue");
    const struct
    {
        // A version 1 group in depth mode holds half the present percentages, which loading
        // doubles: 20 and 60 become 40 and 120, and -150 and 150 just reach the bounds. Version 2
        // values are taken as they stand.
        const char* version;
        const char* mode;
        const char* low; // null: the element has no value
        const char* high;
        // The ends must lie at least one percent apart, so 50 and 50.5 are refused while 49 and 50
        // pass. The text 1e400 is beyond the range of a double and is refused as well.
        bool accepted;
        // What the model holds afterwards. For a refused document that is the range from before, 0
        // to 100, since nothing of it may be applied.
        double loadedLow;
        double loadedHigh;
    } cases[] = {
        // An older depth group doubles a missing value's 0 too: 40 over 0.
        {"1", "Depth Mode", "20", nullptr, false, 0, 100},       {"1", "Depth Mode", "60", "55", false, 0, 100},
        {"1", "Depth Mode", "-150", "150", true, -300, 300},     {"1", "Depth Mode", "20", "60", true, 40, 120},
        {"2", "Amplitude Mode", "40", "0", false, 0, 100},       {"2", "Amplitude Mode", "50", "50", false, 0, 100},
        {"2", "Amplitude Mode", "50", "50.5", false, 0, 100},    {"2", "Amplitude Mode", "-301", "100", false, 0, 100},
        {"2", "Amplitude Mode", "0", "300.5", false, 0, 100},    {"2", "Amplitude Mode", "0", "1e400", false, 0, 100},
        {"2", "Amplitude Mode", "-300", "300", true, -300, 300}, {"2", "Amplitude Mode", "150", "200", true, 150, 200},
        {"2", "Amplitude Mode", "49", "50", true, 49, 50},
    };
    for (const bool checks : {false, true}) {
        config::test::setChecks(*open.file, checks);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(checks ? "checked " : "stopped ") + c.version + " " + c.mode + " " + c.low + " " +
                         (c.high ? c.high : "none"));
            // The document is written from the current model, so apart from the version, the mode
            // and the two ends it matches what is loaded already.
            param::ParamDoc document(view);
            QDomElement group = document.documentElement().firstChildElement(QStringLiteral("options"));
            group.setAttribute(QStringLiteral("ver"), QLatin1String(c.version));
            group.firstChildElement(QStringLiteral("depthPathMode")).setAttribute(key, QLatin1String(c.mode));
            group.firstChildElement(QStringLiteral("lowThreshold")).setAttribute(key, QLatin1String(c.low));
            QDomElement high = group.firstChildElement(QStringLiteral("highThreshold"));
            if (c.high)
                high.setAttribute(key, QLatin1String(c.high));
            else
                high.removeAttribute(key);
            QString reason = QStringLiteral("");
            EXPECT_EQ(document.applyWhole(view, &reason), c.accepted);
            // The range leaf or one of the thresholds that convert it, whichever the transaction asks first.
            if (!c.accepted)
                EXPECT_TRUE(reason.contains(QRegularExpression(QStringLiteral("^ ?(Threshold|Palette) "))))
                    << reason.toStdString();
            Transaction guard;
            EXPECT_EQ(options.lowThreshold.get().value(), c.loadedLow);
            EXPECT_EQ(options.highThreshold.get().value(), c.loadedHigh);
            // Puts the model back to the state that the next case expects. After the range of 150
            // to 200 the high end is for a moment below the low one; this is allowed because the
            // limits are checked only at the commit.
            options.depthPathMode.setValue(DepthAmplitudeValue(enums::viewoptions::DepthAmplitude::AMPLITUDE_MODE));
            options.highThreshold.setValue(datatype::Percent(100));
            options.lowThreshold.setValue(datatype::Percent(0));
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
    }
}

TEST_F(PaletteThresholdTest, anEditThatCrossesTheRangeIsRefusedAlsoInAStoppedFile)
{
    config::test::setChecks(*open.file, false);
    {
        Transaction guard;
        // The high end is at 100, so a low end of 120 crosses it.
        options.lowThreshold.setValue(datatype::Percent(120));
        EXPECT_FALSE(guard.validateAndCommitOrCancel());
    }
    {
        Transaction guard;
        // Writing through the converted threshold succeeds and moves the stored high end to 0; the
        // commit then refuses it because it is no longer above the low end.
        EXPECT_TRUE(options.highAmplitudeThreshold->setValue(datatype::Percent(0)));
        EXPECT_FALSE(guard.validateAndCommitOrCancel());
    }
    Transaction guard;
    // Both refused commits have rolled their change back, so the starting range is still there.
    EXPECT_EQ(options.lowThreshold.get().value(), 0.0);
    EXPECT_EQ(options.highThreshold.get().value(), 100.0);
}

// For depths, 0 to 200 percent covers the span between the two limits, so the starting range of 0
// to 100 ends halfway down. With limits of 0 and 30, for example, 100 percent reads as 15, and
// writing 30 stores 200 percent.
TEST_F(PaletteThresholdTest, aCScanSpansItsScanDepthsAndWritesBackIntoTheRange)
{
    setMode(enums::viewoptions::DepthAmplitude::DEPTH_MODE);
    addCursor(QStringLiteral("gate"), QStringLiteral("cscan"));
    select(view->masterCursor, QStringLiteral("gate"));
    double low = 0;
    double high = 0;
    {
        Transaction guard;
        low = scan->minimumDepthPosition.get().value();
        high = scan->maximumDepthPosition.get().value();
        // With equal limits every percentage would convert to the same depth and the checks below
        // would prove nothing.
        ASSERT_NE(low, high);
        EXPECT_DOUBLE_EQ(options.lowDepthThreshold->lowDepthLimit(), low);
        EXPECT_DOUBLE_EQ(options.lowDepthThreshold->highDepthLimit(), high);
        EXPECT_DOUBLE_EQ(options.lowDepthThreshold->get().value(), low);
        EXPECT_DOUBLE_EQ(options.highDepthThreshold->get().value(), low + (high - low) / 2);
        EXPECT_TRUE(options.highDepthThreshold->setValue(datatype::Length(high)));
        EXPECT_TRUE(guard.validateAndCommitOrCancel());
    }
    Transaction guard;
    // The percentage is computed back from a depth, so a small rounding error is allowed for.
    EXPECT_NEAR(options.highThreshold.get().value(), 200.0, 1e-9);
    EXPECT_DOUBLE_EQ(options.highDepthThreshold->get().value(), high);
}

TEST_F(PaletteThresholdTest, aTopViewSpansTheDepthsOfTheFirstAndLastPointsOfItsBox)
{
    View2dData* top = addView(QStringLiteral("top"), enums::View2dType::TOP);
    {
        Transaction guard;
        top->options.depthPathMode.setValue(DepthAmplitudeValue(enums::viewoptions::DepthAmplitude::DEPTH_MODE));
        auto* box = new Box(&session.cursors, QStringLiteral("box"), -1, enums::CursorType::BOX,
                            cursor::MoveProperties(), QStringLiteral("top"));
        // Points 0 and 3 are the two that supply the limits; they are placed at different
        // positions so that their depths differ.
        box->point[0u]->calculateFromUTPos(10, 0);
        box->point[3u]->calculateFromUTPos(200, 0);
        guard.validateAndCommitOrCancel();
    }
    select(top->masterCursor, QStringLiteral("box"));
    addCursor(QStringLiteral("twoPoints"), QStringLiteral("top"));
    Transaction guard;
    // Fetched again by name, as the pointer from the block above has gone out of scope.
    auto* box = dynamic_cast<Box*>(session.cursors[QStringLiteral("box")]);
    const double z0 = box->point[0u]->userPos.zUser.get().value();
    const double z3 = box->point[3u]->userPos.zUser.get().value();
    ASSERT_LT(z0, z3);
    DepthThreshold* low = top->options.lowDepthThreshold;
    // The sources are compared by address: they have to be the depth leaves of the box's own
    // points, not others that happen to hold equal values.
    EXPECT_EQ(low->lowDepthSource(), &box->point[0u]->userPos.zUser);
    EXPECT_EQ(low->highDepthSource(), &box->point[3u]->userPos.zUser);
    EXPECT_DOUBLE_EQ(low->get().value(), z0);
    // As in a C-scan, the starting high end of 100 percent lies midway between the limits.
    EXPECT_DOUBLE_EQ(top->options.highDepthThreshold->get().value(), z0 + (z3 - z0) / 2);
    // A gate has no fourth point: the limits fall back to the part.
    top->masterCursor.setValue(QStringLiteral("twoPoints"));
    EXPECT_EQ(low->lowDepthLimit(), 0.0);
    EXPECT_EQ(low->highDepthLimit(), 30.0);
    Transaction::cancel();
}

// The gate selection is the one of the C-scan test, where the limits are the scan's depths. The
// part, wedge and rotation set below switch the same view to the wall of the pipe.
TEST_F(PaletteThresholdTest, aPipeCircumferenceSpansZeroToThePartThickness)
{
    addCursor(QStringLiteral("gate"), QStringLiteral("cscan"));
    select(view->masterCursor, QStringLiteral("gate"));
    Transaction guard;
    config::Probe* probe = config::test::probeAt(config, 0);
    config.part().partGeometry.setValue(config::PartGeometryValue(enums::Part::Geometry::E(1)));
    probe->wedge()->type.setValue(config::WedgeTypeValue(enums::Wedge::Type::E(2)));
    probe->wedge()->contactSurface.setValue(config::WedgeContactSurfaceValue(enums::Wedge::ContactSurface::E(2)));
    probe->wedgePos->rotationZ.setValue(datatype::Angle(90));
    // Differs from the 30 set by the fixture, so the limit must come from the current thickness.
    config.part().thickness.setValue(datatype::Length(12));
    // Without this combination of settings the limits would follow another rule, so there is no
    // point in going on if it is not recognised.
    ASSERT_TRUE(options.lowDepthThreshold->scanFollowsPipeCircumference());
    EXPECT_EQ(options.lowDepthThreshold->lowDepthLimit(), 0.0);
    EXPECT_EQ(options.lowDepthThreshold->highDepthLimit(), 12.0);
    Transaction::cancel();
}

// Without rectification the signal has both signs, so the stored 0 to 100 percent reads as -100 to
// 100. With full rectification the stored percentage is the amplitude itself, and writing 40
// stores 40.
TEST_F(PaletteThresholdTest, anUnrectifiedSignalSpreadsTheRangeOverBothSigns)
{
    using Range = param::EnumValueOf<enums::Prefs::AScanDisplayRange>;
    Transaction guard;
    prefs().aScanDisplayRange.setValue(Range(enums::Prefs::AScanDisplayRange::PERCENT_100));
    scan->signalRectification.setValue(config::Scan::SignalRectificationValue(enums::Scan::SignalRectification::NONE));
    EXPECT_EQ(options.lowAmplitudeThreshold->get().value(), -100.0);
    EXPECT_EQ(options.highAmplitudeThreshold->get().value(), 100.0);
    scan->signalRectification.setValue(config::Scan::SignalRectificationValue(enums::Scan::SignalRectification::FULL));
    EXPECT_EQ(options.lowAmplitudeThreshold->get().value(), 0.0);
    EXPECT_EQ(options.highAmplitudeThreshold->get().value(), 100.0);
    EXPECT_TRUE(options.highAmplitudeThreshold->setValue(datatype::Percent(40)));
    EXPECT_EQ(options.highThreshold.get().value(), 40.0);
    // The preferences are shared with other tests, so the display range set above must not be
    // committed.
    Transaction::cancel();
}

TEST_F(PaletteThresholdTest, theModeDecidesWhichThresholdsApply)
{
    Transaction guard;
    // A new view of this fixture is in amplitude mode, so only the amplitude thresholds apply at
    // first.
    EXPECT_TRUE(options.lowAmplitudeThreshold->isEnabled());
    EXPECT_FALSE(options.lowDepthThreshold->isEnabled());
    options.depthPathMode.setValue(DepthAmplitudeValue(enums::viewoptions::DepthAmplitude::DEPTH_MODE));
    EXPECT_FALSE(options.highAmplitudeThreshold->isEnabled());
    EXPECT_FALSE(options.highAmplitudeThreshold->isUiEnabled());
    EXPECT_TRUE(options.highDepthThreshold->isEnabled());
    QString reason = QStringLiteral("");
    EXPECT_EQ(options.highAmplitudeThreshold->validate(reason), 2);
    // The mode still holds the depth value but no longer counts once it is disabled: the amplitude
    // thresholds apply again.
    options.depthPathMode.setEnabled(false);
    EXPECT_TRUE(options.highAmplitudeThreshold->isEnabled());
    EXPECT_FALSE(options.highDepthThreshold->isEnabled());
    // Without a palette position no threshold applies, not even those of the amplitude mode in
    // force here.
    options.palettePos.setEnabled(false);
    EXPECT_FALSE(options.highAmplitudeThreshold->isEnabled());
    options.depthPathMode.setEnabled(true);
    options.palettePos.setEnabled(true);
    Transaction::cancel();
}

TEST_F(PaletteThresholdTest, measurementNamesBeginWithTheViewsTitle)
{
    Transaction guard;
    // The part after the bar comes first, with its runs of spaces reduced to one, followed by the
    // word before the colon; "weld 1" between them is dropped. That makes "Top side Data" the
    // start of the name.
    view->title.setValue(BaseType<QString>(QStringLiteral("Data: weld 1 |  Top   side ")));
    EXPECT_EQ(options.lowDepthThresholdMeasurement->uiNameShort(), QStringLiteral("Top side Data Palette Depth Low"));
    EXPECT_EQ(options.highAmplitudeThresholdMeasurement->uiNameShort(),
              QStringLiteral("Top side Data Palette Ampl. High"));
    view->viewType.setValue(View2dData::View2dTypeValue(enums::View2dType::A_SCAN));
    // An A-scan contributes no title text, but the separating space stays in front of the name.
    EXPECT_EQ(options.lowDepthThresholdMeasurement->uiNameShort(), QStringLiteral(" Palette Depth Low"));
    Transaction::cancel();
}

TEST_F(PaletteThresholdTest, aMeasurementReferenceIsPublishedInTheFilesPool)
{
    {
        Transaction guard;
        options.lowDepthThreshold->createMeasurementReference(3);
        guard.validateAndCommitOrCancel();
    }
    Transaction guard;
    auto& pool = open.file->measurementsPool();
    // The name is made up of "viewPalette", the number passed in and the name of the threshold, so
    // different numbers give separate references for views that have the same thresholds.
    param::Param* made = pool.findChild(QStringLiteral("viewPalette3lowDepthThreshold"));
    ASSERT_NE(made, nullptr);
    auto* reference = dynamic_cast<param::LeafRef<datatype::Length>*>(made);
    ASSERT_NE(reference, nullptr);
    // The reference points to the leaf shown in the user interface, which the threshold hands out
    // through uiLeaf().
    EXPECT_EQ(reference->target(), options.lowDepthThreshold->uiLeaf());
    // The pool belongs to the file and not to the view, so the reference is removed and the
    // removal committed.
    pool.removeChild(made);
    guard.validateAndCommitOrCancel();
}

TEST_F(PaletteThresholdTest, aThresholdOutsideAFileOnlyLogs)
{
    Transaction guard;
    // The holder has no parent, so no file, and thus no measurement pool, can be found upwards
    // from the view.
    param::Param holder(nullptr, QStringLiteral("holder"));
    param::ParamListT<View> views(&holder, QStringLiteral("views"));
    auto* loose = new View2dData(&views, QStringLiteral("loose"));
    // The level has to let the message through before the call, and the capture has to be running
    // by then; the level is put back before the check so that a failure does not leave it changed.
    HLogger::setRunTimeLevel(HLogger::Info);
    ::testing::internal::CaptureStderr();
    loose->options.lowAmplitudeThreshold->createMeasurementReference(1);
    const std::string log = ::testing::internal::GetCapturedStderr();
    HLogger::setRunTimeLevel(HLogger::notLoadedLevel);
    EXPECT_NE(log.find("Can't create palette threshold measures: "), std::string::npos) << log;
}

} // namespace
} // namespace zor::session
