#include "views/draw/curve/HCurveCursorTcg.h"

#include "config/Config.h"
#include "config/curve/CurveProxy.h"
#include "config/curve/TCGCurveList.h"
#include "config/part/Part.h"
#include "config/scan/Scan.h"
#include "session/ViewAppearance.h"
#include "session/view/View2dData.h"
#include "views/ViewsTestKit.h"
#include "views/class/DataViewKit.h"
#include "views/class/HAScan.h"
#include "views/class/HViewCursorManager.h"
#include "views/draw/CursorTestKit.h"
#include "views/draw/curve/CurveCursorTestKit.h"

#include <QCoreApplication>
#include <QPainter>

#include <gtest/gtest.h>

using namespace zor;
using namespace zor::views::test;
using param::Transaction;
using Point = Curve::Point;
using Mode = enums::wizard::TcgWizardType;
using Params = config::wizard::tcg::common::Params;

namespace {

class HCurveCursorTcgTest : public CurveCursorTest
{
protected:
    HCurveCursorTcgTest()
    {
        commit([&] {
            scan().startPath.setValue(datatype::TravelLength(0));
            scan().rangePath.setValue(datatype::TravelLength(150));
            scan().tcg.active.setValue(BaseType<bool>(true));
        });
        setMode(Mode::MANUAL);
    }
    void setMode(Mode::E mode)
    {
        commit([&] { scan().tcg.wizardType.setValue(Params::WizardTypeValue(mode)); });
    }

    void setCurve(const QList<Point>& points)
    {
        commit([&] {
            config::TCGCurveList& list = scan().tcgCurveList;
            list.update();
            const QSharedPointer<CurveProxy> entry = list.curveForEdit(0);
            for (const Point& p : points)
                entry->curve->addPoint(p.path, p.sample, p.amplitude);
        });
    }

    QList<Point> points()
    {
        Transaction guard;
        config::TCGCurveList& list = scan().tcgCurveList;
        return list.hasCurve(0) ? list.sizingCurve(0)->points : QList<Point>();
    }

    HCurveCursorTcg* shownTcg()
    {
        shown.show(view, *open.file, 600, 200);
        const QString name = view.cursorManager().addTcgCursor();
        settle();
        return cursorNamed<HCurveCursorTcg>(name);
    }

    static int countOf(const QImage& image, QRgb colour, const QRect& area)
    {
        int n = 0;
        for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y)
            for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x)
                n += image.pixel(x, y) == (0xFF000000u | colour) ? 1 : 0;
        return n;
    }
};

} // namespace

TEST_F(HCurveCursorTcgTest, isAddedOnlyWhileTheTcgIsActive)
{
    commit([&] { scan().tcg.active.setValue(BaseType<bool>(false)); });
    {
        LogCapture log;
        EXPECT_EQ(shownTcg(), nullptr);
        const std::string text = log.take();
        const auto line = text.find("Adding TCG cursor cancelled, TCG not active.");
        ASSERT_NE(line, std::string::npos);
        EXPECT_EQ(text.rfind("INFO ", line), text.rfind('\n', line) + 1);
    }
    commit([&] { scan().tcg.active.setValue(BaseType<bool>(true)); });
    HCurveCursorTcg* tcg = shownTcg();
    ASSERT_NE(tcg, nullptr);
    EXPECT_EQ(tcg->cursorType(), int(enums::CursorType::TCG_CURSOR));
    EXPECT_TRUE(view.cursorManager().addTcgCursor().isEmpty());
}

TEST_F(HCurveCursorTcgTest, theCurveIsDrawnInCyanAndItsGainScaleWidensButNeverNarrows)
{
    setCurve({{0, 0, 0}, {10, 200, 2}, {20, 600, 3}});
    HCurveCursorTcg* tcg = shownTcg();
    ASSERT_NE(tcg, nullptr);
    ASSERT_GE(points().size(), 2);
    QImage image = drawn(tcg);
    EXPECT_DOUBLE_EQ(tcg->gainHalfRange(), 4.0);
    ASSERT_FALSE(tcg->pointPixels().isEmpty());
    const QPoint p = tcg->pointPixels().last();
    EXPECT_GT(countOf(image, HCurveCursorTcg::curveColor, QRect(p.x() - 1, p.y() - 1, 3, 3)), 0);
    // The gain axis maps -range to amplitude 0 and +range to full scale.
    const int y = int((points().last().amplitude + 4.0) * 16376 / 8.0);
    EXPECT_EQ(p.y(), view.dataToScreen(y, points().last().sample, false).y());
    const struct
    {
        double gain;
        double range;
    } cases[] = {{5.0, 8.0}, {13.0, 16.0}, {0.0, 16.0}};
    for (const auto& c : cases) {
        commit([&] { scan().tcgCurveList.curveForEdit(0)->curve->clearPoints(); });
        setCurve({{0, 0, c.gain}, {10, 200, c.gain}});
        settle();
        tcg->setPosFromData();
        EXPECT_DOUBLE_EQ(tcg->gainHalfRange(), c.range) << c.gain;
    }
}

TEST_F(HCurveCursorTcgTest, inCalibrationTheReferenceBandIsDrawnInGreenWithItsNegativesWhenUnrectified)
{
    setCurve({{0, 0, 0}, {10, 200, 2}});
    commit([&] {
        scan().refAmplitude.setValue(datatype::Amplitude(60.0));
        scan().tcg.refTolerance.setValue(scan().tcg.refTolerance.get());
    });
    HCurveCursorTcg* tcg = shownTcg();
    ASSERT_NE(tcg, nullptr);
    const struct
    {
        enums::Scan::SignalRectification::E rectification;
        int lines;
    } cases[] = {{enums::Scan::SignalRectification::NONE, 6}, {enums::Scan::SignalRectification::FULL, 3}};
    for (const auto& c : cases) {
        commit([&] { scan().signalRectification.setValue(config::Scan::SignalRectificationValue(c.rectification)); });
        settle();
        tcg->setPosFromData();
        EXPECT_EQ(tcg->referenceLines().size(), c.lines);
    }
    // Outside calibration no band is drawn.
    QImage image = drawn(tcg);
    const QLine r = tcg->referenceLines().first();
    const QRect band(0, r.y1() - 1, image.width(), 3);
    EXPECT_EQ(countOf(image, HCurveCursorTcg::referenceColor, band), 0);
    setInCalibration(true);
    image = drawn(tcg);
    EXPECT_EQ(r.y1(), view.dataToScreen(int(60.0 / 100.0 * 16376), 0, false).y());
    EXPECT_GT(countOf(image, HCurveCursorTcg::referenceColor, band), image.width() / 4);
    // Dashed: the reference line has gaps.
    EXPECT_LT(countOf(image, HCurveCursorTcg::referenceColor, QRect(0, r.y1(), image.width(), 1)), image.width() - 10);
}

TEST_F(HCurveCursorTcgTest, hiddenItShowsOnlyItsNameAtTheTopRight)
{
    commit([&] { scan().tcg.hidden.setValue(BaseType<bool>(true)); });
    HCurveCursorTcg* tcg = shownTcg();
    ASSERT_NE(tcg, nullptr);
    const QImage image = drawn(tcg);
    const int w = image.width();
    const QRect name(w - 45, 25, 45, 16);
    EXPECT_GT(countOf(image, HCurveCursorTcg::curveColor, name), 0);
    EXPECT_EQ(countOf(image, HCurveCursorTcg::curveColor, image.rect()),
              countOf(image, HCurveCursorTcg::curveColor, name));
}

TEST_F(HCurveCursorTcgTest, keysMoveTheSelectedPointOnlyInManualModeInCalibration)
{
    setCurve({{0, 0, 0}, {10, 200, 2}, {20, 600, 3}});
    HCurveCursorTcg* tcg = shownTcg();
    ASSERT_NE(tcg, nullptr);
    tcg->setPosFromData();
    const QList<Point> before = points();
    ASSERT_EQ(before.size(), 3);
    tcg->setCurrentPoint(2);
    tcg->moveByStep(1, 2);
    EXPECT_DOUBLE_EQ(points().at(2).amplitude, before.at(2).amplitude) << "outside calibration";
    setInCalibration(true);
    tcg->setCurrentPoint(2);
    tcg->moveByStep(1, 2);
    EXPECT_NEAR(points().at(2).amplitude, before.at(2).amplitude - 0.1, 1e-9);
    tcg->moveByStep(-10, 1);
    EXPECT_LT(points().at(2).sample, before.at(2).sample);
    // The other modes take nothing from the keys; a change of mode may rebuild the curve, which is given again.
    for (Mode::E mode : {Mode::AUTOMATED, Mode::CONSTANT_DB}) {
        setMode(mode);
        if (points().size() < 3)
            setCurve({{0, 0, 0}, {10, 200, 2}, {20, 600, 3}});
        settle();
        tcg->setPosFromData();
        const QList<Point> now = points();
        ASSERT_GE(now.size(), 3) << mode;
        tcg->setCurrentPoint(2);
        tcg->moveByStep(1, 2);
        tcg->moveByStep(5, 1);
        const QList<Point> after = points();
        ASSERT_EQ(after.size(), now.size()) << mode;
        for (int i = 0; i < now.size(); ++i) {
            EXPECT_DOUBLE_EQ(after.at(i).amplitude, now.at(i).amplitude) << mode << " " << i;
            EXPECT_EQ(after.at(i).sample, now.at(i).sample) << mode << " " << i;
        }
    }
}

TEST_F(HCurveCursorTcgTest, deleteRemovesTheSelectedPointAndSelectsTheOneBefore)
{
    setCurve({{0, 0, 0}, {10, 200, 2}, {20, 400, 3}, {30, 600, 4}});
    HCurveCursorTcg* tcg = shownTcg();
    ASSERT_NE(tcg, nullptr);
    setInCalibration(true);
    tcg->setPosFromData();
    ASSERT_EQ(points().size(), 4);
    tcg->setCurrentPoint(2);
    view.cursorManager().deleteCurrentCursor();
    EXPECT_EQ(points().size(), 3);
    EXPECT_EQ(tcg->currentPoint(), 1);
    EXPECT_EQ(view.cursorManager().currentCursor(), tcg);
    // The start point stays, as the curve keeps it; the selection wraps to the last point.
    tcg->setCurrentPoint(0);
    tcg->removeCurrentPoint();
    EXPECT_EQ(points().size(), 3);
    EXPECT_EQ(tcg->currentPoint(), tcg->pointPixels().size() - 1);
}
