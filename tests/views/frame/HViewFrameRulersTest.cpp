#include "views/class/HViewFrame.h"

#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "param/model/Prefs.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "support/ErrorLog.h"
#include "views/frame/HViewFrameTestKit.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

using namespace zor;
using zor::views::test::FrameFixture;

namespace {

class HViewFrameRulersTest : public FrameFixture
{
protected:
    config::Scan& firstScan() { return *static_cast<config::Scan*>(open.file->config().scans().children().first()); }

    void setTravelMode(int mode)
    {
        param::Transaction guard;
        firstScan().travelMode.setValue(param::EnumValueOf<enums::TravelMode>(enums::TravelMode::E(mode)));
    }

    static void setUnitSystem(int system)
    {
        param::Transaction guard;
        param::Prefs::instance()->unitSystem()->setValue(
            param::Prefs::UnitSystem::TType(enums::Prefs::UnitSystem::E(system)));
    }
};

} // namespace

TEST(HViewFrameUnitTest, longSpansTakeTheLargerUnit)
{
    struct Case
    {
        float start, stop;
        int unit;
        float wantStart, wantStop;
        double wantScale;
        int wantUnit;
    };
    const Case cases[] = {
        {0, 1500, 2, 0, 1.5f, 0.01, 7}, {0, 1000, 2, 0, 1000, 10, 2},         {0, 72, 8, 0, 6, 10.0 / 12.0, 12},
        {0, 60, 8, 0, 60, 10, 8},       {-800, 300, 2, -0.8f, 0.3f, 0.01, 7}, {0, 5000, 21, 0, 5000, 10, 21},
    };
    for (const Case& c : cases) {
        float start = c.start, stop = c.stop;
        double scale = 10;
        int unit = c.unit;
        HViewFrame::escalateRulerUnit(start, stop, scale, unit);
        EXPECT_FLOAT_EQ(start, c.wantStart) << c.stop;
        EXPECT_FLOAT_EQ(stop, c.wantStop) << c.stop;
        EXPECT_DOUBLE_EQ(scale, c.wantScale) << c.stop;
        EXPECT_EQ(unit, c.wantUnit) << c.stop;
    }
}

TEST(HViewFrameUnitTest, curvedDepthIsMeasuredFromTheOuterSurface)
{
    EXPECT_NEAR(curvedSurfaceDepth(5, 100, 0), 5.0, 1e-12);
    EXPECT_NEAR(curvedSurfaceDepth(0, 100, 0.7), 0.0, 1e-12);
    // Along a tangent the depth grows slowly.
    EXPECT_NEAR(curvedSurfaceDepth(10, 100, M_PI / 2), 100 - std::sqrt(10100.0), 1e-12);
}

TEST_F(HViewFrameRulersTest, equalLimitsGrowByOneAndReversedOnesSwapWithTheMirror)
{
    struct Case
    {
        float start, stop;
        double wantStart, wantStop;
        bool inverted;
    };
    // The view is not mirrored (orientation 0): swapped limits invert the rulers.
    const Case cases[] = {{10, 10, 10, 11, false}, {50, 20, 20, 50, true}, {0, 30, 0, 30, false}};
    for (const Case& c : cases) {
        vertical[0] = c.start;
        vertical[1] = c.stop;
        auto frame = load(7);
        ASSERT_NE(frame->view(), nullptr);
        frame->AdjustLeftRulers();
        for (Ruler* ruler : {frame->leftRuler(), frame->rightRuler()}) {
            EXPECT_DOUBLE_EQ(ruler->startValue(), c.wantStart) << c.start;
            EXPECT_DOUBLE_EQ(ruler->endValue(), c.wantStop) << c.start;
            EXPECT_EQ(ruler->isInverted(), c.inverted) << c.start;
        }
    }
}

TEST_F(HViewFrameRulersTest, metalPathLimitsFollowTheTravelModeAndTheUnitSystem)
{
    verticalAxis = cursor::Axis(enums::Axis::METAL_PATH);
    auto frame = load(7);
    ASSERT_NE(frame->view(), nullptr);
    double velocity = 0;
    {
        param::Transaction guard;
        velocity = firstScan().velocity.value().toDouble();
    }
    ASSERT_GT(velocity, 0);
    struct Case
    {
        int travel;
        int units;
        double stop;
    };
    const double inch = 1 / 25.4;
    const Case cases[] = {
        {2, 0, 100 / velocity}, {3, 0, 50 / velocity}, {0, 0, 100},        {1, 0, 50},
        {1, 1, 50 * inch},      {3, 1, 50 / velocity}, {0, 1, 100 * inch},
    };
    for (const Case& c : cases) {
        setTravelMode(c.travel);
        setUnitSystem(c.units);
        float start = 0, stop = 50;
        bool swapped = false;
        frame->AdjustStartStop(enums::Axis::METAL_PATH, start, stop, swapped);
        EXPECT_FLOAT_EQ(start, 0) << c.travel << " " << c.units;
        EXPECT_NEAR(stop, c.stop, 1e-4 * c.stop) << c.travel << " " << c.units;
        EXPECT_FALSE(swapped);
    }
    setUnitSystem(0);
}

TEST_F(HViewFrameRulersTest, aSwitchedOffTopRulerHidesAndTheOptionsAreWrittenOnce)
{
    auto frame = load(7);
    ASSERT_NE(frame->view(), nullptr);
    frame->resize(400, 300);
    frame->show();
    frame->SetShowHideRulersGrid(0x0F);
    QCoreApplication::processEvents();
    ASSERT_TRUE(frame->topRuler()->isVisible());
    {
        param::Transaction guard;
        modelOf(*frame).options.topRuler.setValue(BaseType<bool>(false));
    }
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame->topRuler()->isVisible());
    EXPECT_TRUE(frame->bottomRuler()->isVisible());
    EXPECT_EQ(frame->rulerFlags(), 0x0E);
    // The options the frame wrote change nothing more.
    frame->SlotRulerOptionChanged();
    EXPECT_EQ(frame->rulerFlags(), 0x0E);
    param::Transaction guard;
    EXPECT_FALSE(modelOf(*frame).options.topRuler.get().value());
    EXPECT_TRUE(modelOf(*frame).options.bottomRuler.get().value());
}

TEST_F(HViewFrameRulersTest, hiddenVerticalRulersGiveTheGridNoVerticalTicks)
{
    auto frame = load(7);
    ASSERT_NE(frame->view(), nullptr);
    frame->resize(400, 300);
    frame->show();
    frame->SetShowHideRulersGrid(0x0F);
    QCoreApplication::processEvents();
    frame->slotRulerTicksChanged();
    EXPECT_FALSE(frame->view()->rulerTicks(false).isEmpty());
    frame->SetShowHideRulersGrid(HViewFrame::TopRulerBit);
    frame->slotRulerTicksChanged();
    EXPECT_TRUE(frame->view()->rulerTicks(false).isEmpty());
    EXPECT_FALSE(frame->view()->rulerTicks(true).isEmpty());
}

TEST_F(HViewFrameRulersTest, theIndicatorMarksTheWedgeOnAnXAxisAndHidesOnAnAmplitudeAxis)
{
    horizontalAxis = cursor::Axis(enums::Axis::X);
    verticalAxis = cursor::Axis(enums::Axis::AMPLITUDE);
    horizontal[0] = -20;
    horizontal[1] = 20;
    auto frame = load(7);
    ASSERT_NE(frame->view(), nullptr);
    frame->resize(400, 300);
    frame->show();
    frame->SetShowHideRulersGrid(0x0F);
    QCoreApplication::processEvents();
    frame->refreshRulerIndicator();
    Ruler* top = frame->topRuler();
    EXPECT_TRUE(top->isIndicatorVisible(Ruler::CursorIndicator));
    EXPECT_EQ(top->indicatorColor(Ruler::CursorIndicator), QColor(Qt::red));
    EXPECT_EQ(top->indicatorShape(Ruler::CursorIndicator), Ruler::RoundShape);
    EXPECT_NEAR(top->indicatorValue(Ruler::CursorIndicator), 0.0, 0.5);
    EXPECT_FALSE(frame->leftRuler()->isIndicatorVisible(Ruler::CursorIndicator));
}

TEST_F(HViewFrameRulersTest, aPlateAScanShowsDepthAsThePathAlongItsBeamAngle)
{
    verticalAxis = cursor::Axis(enums::Axis::Z);
    auto frame = load(1);
    ASSERT_NE(frame->view(), nullptr);
    double angle = 0;
    {
        param::Transaction guard;
        config::Scan& scan = firstScan();
        ASSERT_FALSE(scan.isCircumferentialOnPipe());
        const int law = std::max(0, scan.focalLawIndexFromAngle(60.0, 0));
        session::CursorPos* point = frame->view()->masterCursor()->points().first();
        point->calculateFromUTPos(0, law);
        angle = point->angleValue();
    }
    ASSERT_GT(angle, 1.0);
    float start = 0, stop = 100;
    bool swapped = false;
    frame->AdjustStartStop(enums::Axis::Z, start, stop, swapped);
    EXPECT_FLOAT_EQ(start, 0.0f);
    EXPECT_NEAR(stop, 100 * std::cos(float(angle * M_PI / 180.0)), 1e-3) << angle;
    // The sectorial view draws true depths already: no conversion.
    testTypes = {0};
    auto sectorial = load(0);
    ASSERT_NE(sectorial->view(), nullptr);
    start = 0;
    stop = 100;
    sectorial->AdjustStartStop(enums::Axis::Z, start, stop, swapped);
    EXPECT_FLOAT_EQ(stop, 100.0f);
}

TEST_F(HViewFrameRulersTest, theRulersReadTheModelAndScanTheirNamesFindNow)
{
    verticalAxis = cursor::Axis(enums::Axis::Z);
    vertical[1] = 30;
    auto frame = load(7);
    ASSERT_NE(frame->view(), nullptr);
    session::View2dData* model = &modelOf(*frame);
    const QString modelName = model->objectName();
    const auto setOverlay = [&](bool on) {
        param::Transaction guard;
        model->options.partOverlay.setValue(BaseType<bool>(on));
    };
    const auto rename = [](QObject* param, const QString& name) {
        param::Transaction guard;
        param->setObjectName(name);
    };
    setOverlay(true);
    frame->AdjustRulers();
    EXPECT_TRUE(frame->leftRuler()->interpolator().isFolded());
    {
        zor::test::ErrorLog log;
        rename(model, QStringLiteral("elsewhere"));
        frame->AdjustRulers();
        EXPECT_NE(log.take().find("HViewFrame::AdjustLeftRulers: NO VIEW?!?"), std::string::npos);
    }
    rename(model, modelName);
    setOverlay(false);
    frame->AdjustRulers();
    EXPECT_FALSE(frame->leftRuler()->interpolator().isFolded());
    {
        zor::test::ErrorLog log;
        rename(&firstScan(), QStringLiteral("elsewhere"));
        frame->AdjustRulers();
        rename(&firstScan(), frame->view()->scanId());
        EXPECT_NE(log.take().find("Exception received in HViewFrame::AdjustStartStop"), std::string::npos);
    }
    {
        zor::test::ErrorLog log;
        frame->AdjustRulers();
        EXPECT_EQ(log.take().find("Exception received"), std::string::npos);
    }
    // A removed model is not read, neither while it waits for the commit nor after it is gone.
    {
        zor::test::ErrorLog log;
        {
            param::Transaction guard;
            static_cast<session::Session&>(open.file->session()).views.removeChild(model);
            frame->AdjustRulers();
        }
        frame->AdjustRulers();
        const std::string lines = log.take();
        const std::string fatal = "HViewFrame::AdjustLeftRulers: NO VIEW?!?";
        const auto first = lines.find(fatal);
        ASSERT_NE(first, std::string::npos);
        EXPECT_NE(lines.find(fatal, first + 1), std::string::npos);
    }
}
