/*
 * Checks what the scan view draws over its beams: the weld profile with its arcs, the labels of
 * the circular ruler, and the lines that join bounce points on a pipe. Most tests build a view
 * with make(), change parameters inside a committed Transaction, run the event loop through
 * settle() and then read the items back as plain lines, arcs or label texts. Depth is y and grows
 * downwards, so leg n of a part covers the depths from (n - 1) to n times the thickness. The last
 * two tests call the static WeldItem::bounceLines on hand-made beams and need no view.
 */
#include "views/class/hslscan/WeldItem.h"

#include "config/part/Part.h"
#include "config/ProbeTestKit.h"
#include "config/probe/Probe.h"
#include "config/wedge/Wedge.h"
#include "config/wedge/WedgePosition.h"
#include "config/part/Weld.h"
#include "config/part/WeldAsymetricalDoubleU.h"
#include "config/part/WeldAsymetricalDoubleV.h"
#include "config/scan/LScan.h"
#include "config/scan/SScan.h"
#include "views/class/hslscan/CenteredTextItem.h"
#include "views/class/hslscan/CircularRulerItem.h"
#include "views/class/hslscan/SLScanTestKit.h"

#include <QGraphicsScene>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

using namespace zor;
using namespace zor::views::test;
using param::Transaction;

namespace {

// Each setter opens and commits its own Transaction. The ASSERT in a setter ends only that setter,
// not the test that called it, so a rejected change is reported and the test still runs on with
// the old values.
class SLScanOverlayTest : public SLScanFixture
{
protected:
    void setPart(double thickness, enums::Weld::Type::E type)
    {
        Transaction guard;
        config::Part& part = open.file->config().part();
        part.thickness.setValue(datatype::Length(thickness));
        // The type is written only when it differs, so a part that already has the wanted weld
        // keeps it untouched.
        if (int(part.weld()->weldType.get().value()) != type)
            part.weld()->weldType.setValue(config::WeldTypeValue(type));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    void setSkips(int skips, bool overlay = true)
    {
        Transaction guard;
        // decltype takes the value type from the parameter itself, so this line does not have to
        // name it.
        view->model()->options.nbSkips.setValue(decltype(view->model()->options.nbSkips.get())(skips));
        view->model()->options.partOverlay.setValue(BaseType<bool>(overlay));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    void setRuler(bool on)
    {
        Transaction guard;
        view->model()->options.circularRuler.setValue(BaseType<bool>(on));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // Lets the queued breaker notifications run.
    void settle()
    {
        // Several rounds, because a handler run in one round may queue further events.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    QVector<QLineF> weldLines() { return view->weldItem()->lines(); }
    // The lines that run level across the whole item: the part's surfaces.
    QVector<double> surfaceDepths()
    {
        QVector<double> depths;
        const QRectF r = view->weldItem()->boundingRect();
        for (const QLineF& l : weldLines()) {
            if (l.y1() == l.y2() && std::abs(l.dx() - r.width()) < 1e-9)
                depths.append(l.y1());
        }
        return depths;
    }
    // The lines inside one leg [top, top + thickness], not the surfaces nor the centre line.
    QVector<QLineF> profileIn(double top, double thickness)
    {
        QVector<QLineF> lines;
        const QRectF r = view->weldItem()->boundingRect();
        for (const QLineF& l : weldLines()) {
            const bool surface = l.y1() == l.y2() && std::abs(l.dx() - r.width()) < 1e-9;
            // The centre line is recognised by its full height, so a vertical root face, which is
            // much shorter, stays in the profile.
            const bool centre = l.x1() == l.x2() && std::abs(l.dy() - r.height()) < 1e-9;
            if (surface || centre)
                continue;
            if (std::min(l.y1(), l.y2()) >= top - 1e-9 && std::max(l.y1(), l.y2()) <= top + thickness + 1e-9)
                lines.append(l);
        }
        return lines;
    }
    QStringList labelTexts()
    {
        QStringList texts;
        // The cast drops any child that is not a text label. A label with an empty text is kept
        // and gives an empty string.
        for (QGraphicsItem* child : view->circularRuler()->childItems()) {
            if (auto* label = dynamic_cast<CenteredTextItem*>(child))
                texts.append(label->text());
        }
        return texts;
    }
};

QLineF mirroredAbout(const QLineF& l, double y)
{
    // Reflection about a level line: with y = 10, a point at depth 3 goes to 2 * 10 - 3 = 17, and
    // its x stays.
    return QLineF(l.x1(), 2 * y - l.y1(), l.x2(), 2 * y - l.y2());
}

// Direction does not count: a line equals the same line drawn from its other end. Mirroring or
// another build order may swap the ends, and the picture is the same.
bool sameLine(const QLineF& a, const QLineF& b)
{
    const auto near = [](QPointF p, QPointF q) {
        return std::abs(p.x() - q.x()) < 1e-4 && std::abs(p.y() - q.y()) < 1e-4;
    };
    return (near(a.p1(), b.p1()) && near(a.p2(), b.p2())) || (near(a.p1(), b.p2()) && near(a.p2(), b.p1()));
}

bool holdsLine(const QVector<QLineF>& lines, const QLineF& line)
{
    return std::any_of(lines.begin(), lines.end(), [&](const QLineF& l) { return sameLine(l, line); });
}

} // namespace

// ---- Weld overlay

TEST_F(SLScanOverlayTest, withoutAWeldTheOverlayIsTheSurfacesOfEveryLegAndACentreLineAtZero)
{
    make();
    setPart(10, enums::Weld::Type::NONE);
    setSkips(3);
    settle();
    ASSERT_TRUE(view->weldItem()->isVisible());
    // Three skips of thickness 10 give four surfaces, since neighbouring legs share one.
    EXPECT_EQ(surfaceDepths(), (QVector<double>{0, 10, 20, 30}));
    const QRectF r = view->weldItem()->boundingRect();
    EXPECT_TRUE(holdsLine(weldLines(), QLineF(0, r.top(), 0, r.bottom())));
    // Four surfaces and the centre line, so no profile line may be left when there is no weld.
    EXPECT_EQ(weldLines().size(), 5);
    const QRectF scene = view->appliedSceneRect();
    // The item reaches one whole scene rectangle beyond the applied one on each side, hence the
    // factor 3.
    EXPECT_EQ(r, QRectF(scene.x() - scene.width(), scene.y() - scene.height(), 3 * scene.width(), 3 * scene.height()));
}

TEST_F(SLScanOverlayTest, aVWeldIsSeenFromTheTopInOddLegsAndMirroredInEvenOnes)
{
    make();
    setPart(10, enums::Weld::Type::SINGLE_V);
    setSkips(3);
    settle();
    ASSERT_TRUE(view->weldItem()->isVisible());
    EXPECT_EQ(surfaceDepths(), (QVector<double>{0, 10, 20, 30}));
    const QVector<QLineF> first = profileIn(0, 10);
    const QVector<QLineF> all = profileIn(0, 30);
    // Four bevel lines and two root faces in the first leg at least.
    ASSERT_GE(first.size(), 6);
    for (const QLineF& l : first) {
        // The second leg is the first one folded about depth 10, and the third is the first one
        // moved down by two thicknesses. A point at depth 3 must show up again at 17 and at 23.
        EXPECT_TRUE(holdsLine(all, mirroredAbout(l, 10))) << l.x1() << "," << l.y1() << " " << l.x2() << "," << l.y2();
        EXPECT_TRUE(holdsLine(all, l.translated(0, 20)));
    }
    // The V opens towards the top surface of the first leg: its widest lines start there.
    const auto widthAt = [&](double y) {
        double lo = 1e300;
        double hi = -1e300;
        for (const QLineF& l : all) {
            for (const QPointF& p : {l.p1(), l.p2()}) {
                if (std::abs(p.y() - y) < 1e-6) {
                    lo = std::min(lo, p.x());
                    hi = std::max(hi, p.x());
                }
            }
        }
        return hi - lo;
    };
    EXPECT_GT(widthAt(0), widthAt(10));
    // Depth 20 is the top surface again, reached after the second leg, so the V is wide there as
    // at 0 and narrow at 10 between them.
    EXPECT_GT(widthAt(20), widthAt(10));
}

TEST_F(SLScanOverlayTest, aUBevelWithoutOffsetHasAQuarterArcAndASingleUHasNoBottomBevels)
{
    make();
    setPart(20, enums::Weld::Type::SINGLE_U);
    double g = 0;
    {
        Transaction guard;
        // A single U is held by the class that has both top and bottom bevels, which is why the
        // bottom ones can be read below.
        auto* weld = dynamic_cast<config::WeldAsymetricalDoubleU*>(open.file->config().part().weld());
        ASSERT_NE(weld, nullptr);
        // With no offset the arc's centre sits on the top surface and the arc covers a full
        // quarter. The other checks of this test rely on that.
        weld->topLeftBevel.offset.setValue(datatype::Length(0));
        weld->topRightBevel.offset.setValue(datatype::Length(0));
        guard.validateAndCommitOrCancel();
        // The root gap is split evenly about the centre line. A bottom bevel exactly half a gap
        // wide adds no slope of its own, so the root face runs straight down.
        g = weld->rootGap.get().value() / 2.0;
        EXPECT_EQ(weld->bottomLeftBevel.width.get().value(), g);
    }
    setSkips(1);
    settle();
    ASSERT_TRUE(view->weldItem()->isVisible());
    const QVector<WeldItem::Arc> arcs = view->weldItem()->arcs();
    ASSERT_EQ(arcs.size(), 2);
    for (const WeldItem::Arc& arc : arcs)
        EXPECT_EQ(std::abs(arc.span), 1440);
    // Two walls, two U bottoms and two root faces that run down to the bottom surface.
    const QVector<QLineF> profile = profileIn(0, 20);
    EXPECT_EQ(profile.size(), 6);
    int toBottom = 0;
    for (const QLineF& l : profile)
        toBottom += std::max(l.y1(), l.y2()) == 20.0;
    EXPECT_EQ(toBottom, 2);
}

TEST_F(SLScanOverlayTest, aUWeldsArcsAreSeenFromTheTopInOddLegsAndMirroredInTheSecond)
{
    make();
    setPart(20, enums::Weld::Type::SINGLE_U);
    {
        Transaction guard;
        auto* weld = dynamic_cast<config::WeldAsymetricalDoubleU*>(open.file->config().part().weld());
        ASSERT_NE(weld, nullptr);
        // Zero offsets put the arc centres on the surface, which gives the round depths 0 and 40
        // expected below.
        weld->topLeftBevel.offset.setValue(datatype::Length(0));
        weld->topRightBevel.offset.setValue(datatype::Length(0));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    setSkips(3);
    settle();
    ASSERT_TRUE(view->weldItem()->isVisible());
    EXPECT_EQ(surfaceDepths(), (QVector<double>{0, 20, 40, 60}));
    // Two top bevels per leg, built leg by leg.
    const QVector<WeldItem::Arc> arcs = view->weldItem()->arcs();
    ASSERT_EQ(arcs.size(), 6);
    for (int i = 0; i < 2; ++i) {
        const WeldItem::Arc& first = arcs.at(i);
        // Arcs are compared by position in the list: two per leg, so bevel i of leg k (from 0)
        // stands at 2 * k + i.
        const WeldItem::Arc& second = arcs.at(2 + i);
        const WeldItem::Arc& third = arcs.at(4 + i);
        SCOPED_TRACE(testing::Message() << "bevel " << i);
        // The first leg's U opens upwards: its arcs run below their centres, on the surface.
        EXPECT_NEAR(first.rect.center().y(), 0.0, 1e-9);
        // start + span / 2 is the middle of the arc, and adding 5760 (a full turn) keeps the
        // remainder positive. Qt angles run anticlockwise from three o'clock, so more than 2880,
        // half a turn, means below the centre.
        EXPECT_GT((first.start + first.span / 2 + 5760) % 5760, 2880);
        // The second leg mirrors it about the depth 20 between them: centre at 40, turning the other way.
        EXPECT_NEAR(second.rect.center().y(), 40.0, 1e-9);
        EXPECT_NEAR(second.rect.center().x(), first.rect.center().x(), 1e-9);
        EXPECT_EQ(second.rect.size(), first.rect.size());
        // Mirroring top to bottom negates an angle. A start of 4320 (270 degrees) becomes 1440 (90
        // degrees), and a start of 0 stays 0 thanks to the outer remainder.
        EXPECT_EQ((second.start + 5760) % 5760, (5760 - first.start) % 5760);
        EXPECT_EQ(second.span, -first.span);
        // The third leg is the first one again, one double leg down.
        EXPECT_EQ(third.rect, first.rect.translated(0, 40));
        EXPECT_EQ(third.start, first.start);
        EXPECT_EQ(third.span, first.span);
    }
    // The U's walls and bottoms of the second leg mirror those of the first.
    const QVector<QLineF> first = profileIn(0, 20);
    // The second leg starts at depth 20 and is 20 thick; the surfaces at 20 and 40 are filtered
    // out by profileIn.
    const QVector<QLineF> second = profileIn(20, 20);
    ASSERT_EQ(first.size(), 6);
    for (const QLineF& l : first)
        EXPECT_TRUE(holdsLine(second, mirroredAbout(l, 20)))
            << l.x1() << "," << l.y1() << " " << l.x2() << "," << l.y2();
}

TEST_F(SLScanOverlayTest, aPartSeenFromTheOtherSideMirrorsTheProfileAboutTheCentreLine)
{
    make();
    setPart(10, enums::Weld::Type::CUSTOM_V_BEVEL);
    {
        // An asymmetric V: the left bevel wider than the right one, both within the thickness.
        Transaction guard;
        auto* weld = dynamic_cast<config::WeldAsymetricalDoubleV*>(open.file->config().part().weld());
        ASSERT_NE(weld, nullptr);
        // The left width is derived from the right one, so the profile is lopsided whatever the
        // default width is.
        weld->topLeftBevel.width.setValue(datatype::Length(weld->topRightBevel.width.get().value() + 1.0));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    setSkips(1);
    settle();
    ASSERT_TRUE(view->weldItem()->isVisible());
    // Finds the x of the centre line as the only anchor for comparing both pictures. A lambda that
    // returns a value cannot use ASSERT, so a missing line is recorded as a failure and 0 is
    // returned.
    const auto centreX = [&] {
        const QRectF r = view->weldItem()->boundingRect();
        for (const QLineF& l : weldLines()) {
            if (l.x1() == l.x2() && std::abs(l.dy() - r.height()) < 1e-9)
                return l.x1();
        }
        ADD_FAILURE() << "no centre line";
        return 0.0;
    };
    const double centre = centreX();
    const QVector<QLineF> facing = profileIn(0, 10);
    ASSERT_EQ(facing.size(), 6);
    {
        // The probe turned round: its beams look along the part's x axis the other way.
        Transaction guard;
        config::test::probeAt(open.file->config(), 0)->wedgePos->rotationZ.setValue(datatype::Angle(-90));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    settle();
    // Asks for the new geometry directly, so the lines read next belong to the turned probe.
    view->weldItem()->refreshWeldGeometry();
    ASSERT_TRUE(view->weldItem()->isVisible());
    // The centre line may lie at another x after the turn, so each picture is measured from its
    // own centre.
    const double turnedCentre = centreX();
    const QVector<QLineF> turned = profileIn(0, 10);
    ASSERT_EQ(turned.size(), 6);
    const auto mirrored = [&](const QLineF& l) {
        // Simplifies to turnedCentre - (x - centre): the distance from the centre keeps its size
        // and changes side. With centre 5 and turnedCentre 2, an x of 8 goes to -1.
        return QLineF(2 * turnedCentre - (l.x1() - centre + turnedCentre), l.y1(),
                      2 * turnedCentre - (l.x2() - centre + turnedCentre), l.y2());
    };
    bool symmetric = true;
    for (const QLineF& l : facing) {
        EXPECT_TRUE(holdsLine(turned, mirrored(l))) << l.x1() << "," << l.y1() << " " << l.x2() << "," << l.y2();
        // Tests whether the untouched profile is already its own mirror image. If it were, the
        // check above would also pass for a profile that was never mirrored.
        symmetric = symmetric && holdsLine(facing, QLineF(2 * centre - l.x1(), l.y1(), 2 * centre - l.x2(), l.y2()));
    }
    // The weld's own asymmetry makes the mirror visible: the wide bevel moved to the other side.
    EXPECT_FALSE(symmetric);
}

TEST_F(SLScanOverlayTest, thePartOverlayOptionHidesTheOverlay)
{
    make();
    setPart(10, enums::Weld::Type::SINGLE_V);
    // The skip count is the same as in the later call, so the option alone decides between hidden
    // and shown.
    setSkips(2, false);
    settle();
    EXPECT_FALSE(view->weldItem()->isVisible());
    setSkips(2, true);
    settle();
    EXPECT_TRUE(view->weldItem()->isVisible());
    // Drawn dashed in (0, 128, 255) over the beams.
    const QImage picture = grab();
    bool found = false;
    // Both loops stop at the first pixel of exactly this colour. A blended pixel does not count,
    // so at least one dash has to be drawn at full strength.
    for (int y = 0; y < picture.height() && !found; ++y)
        for (int x = 0; x < picture.width() && !found; ++x)
            found = picture.pixel(x, y) == qRgb(0, 128, 255);
    EXPECT_TRUE(found);
}

// ---- Circular ruler

TEST_F(SLScanOverlayTest, aSectorialRulerLabelsEveryFiveDegreesBetweenTheEffectiveAngles)
{
    struct Case
    {
        double start;
        double stop;
        QStringList labels;
    };
    const auto degrees = [](std::initializer_list<int> values) {
        QStringList texts;
        for (int v : values)
            texts.append(QString::number(v) + QChar(0x00B0));
        return texts;
    };
    make();
    setRuler(true);
    // Labels are the multiples of five inside the range. From -32.3 to 47 the first is -30 and the
    // last 45; from 30 to 60 both ends are multiples themselves and are labelled too.
    for (const Case& c : {Case{-32.3, 47, degrees({-30, -25, -20, -15, -10, -5, 0, 5, 10, 15, 20, 25, 30, 35, 40, 45})},
                          Case{30, 60, degrees({30, 35, 40, 45, 50, 55, 60})}}) {
        {
            Transaction guard;
            auto* scan = dynamic_cast<config::SScan*>(config::test::scanAt(open.file->config(), 0));
            ASSERT_NE(scan, nullptr);
            scan->startAngle.setValue(datatype::Angle(c.start));
            scan->stopAngleUser.setValue(datatype::Angle(c.stop));
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
            // The stop angle lands on the resolution's grid from the start (47.2 here): no label moves.
            EXPECT_NEAR(scan->effectiveStartAngle.get().value(), c.start, 1e-6);
            EXPECT_NEAR(scan->effectiveStopAngle.get().value(), c.stop, 0.5);
        }
        settle();
        // The view has to take over the new angles and be laid out again before its labels are
        // read; the second settle() runs what that queued.
        view->updateParamSysCritical();
        layOut();
        settle();
        EXPECT_TRUE(view->circularRuler()->isVisible());
        // Joined standard strings make a failure print both label lists as readable text.
        EXPECT_EQ(labelTexts().join(' ').toStdString(), c.labels.join(' ').toStdString());
    }
}

TEST_F(SLScanOverlayTest, theRulerIsHiddenAndEmptyWithTheOptionOffOrScaleZero)
{
    make();
    setRuler(true);
    settle();
    ASSERT_TRUE(view->circularRuler()->isVisible());
    ASSERT_FALSE(labelTexts().isEmpty());
    setRuler(false);
    settle();
    EXPECT_FALSE(view->circularRuler()->isVisible());
    EXPECT_TRUE(labelTexts().isEmpty());
    setRuler(true);
    settle();
    EXPECT_FALSE(labelTexts().isEmpty());

    // The view always gives its ruler a scale; on its own, a ruler without one stays hidden and empty.
    QGraphicsScene scene;
    auto* ruler = new CircularRulerItem;
    // The scene takes ownership of the ruler and deletes it at the end of the test.
    scene.addItem(ruler);
    ruler->setSource(QStringLiteral("slScanFile"), scanName, view->viewName());
    EXPECT_FALSE(ruler->isVisible());
    EXPECT_TRUE(ruler->childItems().isEmpty());
    EXPECT_TRUE(ruler->boundingRect().isEmpty());
    ruler->setPixelScale(0.2);
    EXPECT_TRUE(ruler->isVisible());
    // Given the same scan and view as the view's own ruler, the lone one must build as many
    // labels, whatever its scale.
    EXPECT_EQ(ruler->childItems().size(), labelTexts().size());
    double left = 1e300;
    double top = 1e300;
    double right = -1e300;
    double bottom = -1e300;
    for (QGraphicsItem* label : ruler->childItems()) {
        left = std::min(left, label->pos().x());
        right = std::max(right, label->pos().x());
        top = std::min(top, label->pos().y());
        bottom = std::max(bottom, label->pos().y());
    }
    // The rectangle spans the label positions only, not the extent of their texts.
    EXPECT_EQ(ruler->boundingRect(), QRectF(QPointF(left, top), QPointF(right, bottom)));
    ruler->setPixelScale(0);
    EXPECT_FALSE(ruler->isVisible());
    EXPECT_TRUE(ruler->childItems().isEmpty());
}

TEST_F(SLScanOverlayTest, afterAZoomTheLabelsStayTwelvePixelsBeyondTheBeamEnds)
{
    make();
    setRuler(true);
    settle();
    // Returns the distance in screen pixels between the first label and the far end of its beam.
    // Without a label it returns -1, which also fails the caller's check.
    const auto gap = [&] {
        QGraphicsItem* label = view->circularRuler()->childItems().value(0);
        EXPECT_NE(label, nullptr);
        if (!label)
            return -1.0;
        config::Scan::InterExitPoint e;
        const int beam = [&] {
            Transaction guard;
            auto* scan = config::test::scanAt(open.file->config(), 0);
            const auto exits = scan->interExitPointList.get();
            // The beam whose label lies nearest to its far end's continuation.
            int best = 0;
            double bestDistance = 1e300;
            for (int i = 0; i < exits.size(); ++i) {
                const QPointF far(exits.at(i).stopPoint.x(), exits.at(i).stopPoint.z());
                const QPointF near(exits.at(i).startPoint.x(), exits.at(i).startPoint.z());
                const QPointF d = label->pos() - far;
                const QPointF u = (far - near) / QLineF(near, far).length();
                // The cross product with the unit vector u is the label's distance from the line
                // through the beam. It is 0 for a label exactly on the beam's continuation,
                // however far out that label lies.
                const double off = std::abs(d.x() * u.y() - d.y() * u.x());
                if (off < bestDistance) {
                    bestDistance = off;
                    best = i;
                }
            }
            e = exits.at(best);
            return best;
        }();
        (void)beam;
        // Mapping to the view rounds to whole pixels, which is one reason for the tolerance of 3
        // around 12.
        const QPoint far = view->graphicsView()->mapFromScene(QPointF(e.stopPoint.x(), e.stopPoint.z()));
        const QPoint at = view->graphicsView()->mapFromScene(label->pos());
        return QLineF(far, at).length();
    };
    const double before = gap();
    EXPECT_NEAR(before, 12.0, 3.0);
    view->graphicsView()->zoomBy(2.0);
    view->refreshBoundingRect(true);
    const QRectF r = view->appliedSceneRect();
    // The scale is scene units per pixel. The larger ratio is the one that limits a fitted
    // picture, and zooming by 2 halves it: 100 units across 500 pixels give 0.2, then 0.1, so 12
    // pixels become 1.2 units.
    view->circularRuler()->setPixelScale(
        std::max(r.width() / view->graphicsView()->width(), r.height() / view->graphicsView()->height()) / 2.0);
    EXPECT_NEAR(gap(), 12.0, 3.0);
}

TEST_F(SLScanOverlayTest, aLinearRulerLabelsEveryFifthBeam)
{
    make("config::LScan");
    setRuler(true);
    settle();
    int beams = 0;
    {
        Transaction guard;
        beams = int(config::test::scanAt(open.file->config(), 0)->beamQty.get().value());
    }
    QStringList expected;
    // Beams are indexed from 0 and labelled from 1, so index 4 reads "5". Twelve beams give "5"
    // and "10".
    for (int i = 4; i <= beams - 1; i += 5)
        expected.append(QString::number(i + 1));
    // With fewer than five beams no number fits, and the ruler holds a single label with an empty
    // text.
    if (beams <= 4)
        expected = QStringList{QString()};
    EXPECT_TRUE(view->circularRuler()->isVisible());
    EXPECT_EQ(labelTexts(), expected);
}

TEST_F(SLScanOverlayTest, aLinearRulerOf64BeamsLabelsFiveToSixtyAndOneOfFiveBeamsLabelsFive)
{
    make("config::LScan");
    setRuler(true);
    struct Case
    {
        unsigned aperture;
        unsigned used;
        unsigned beams;
        QStringList labels;
    };
    QStringList fives;
    for (int b = 5; b <= 60; b += 5)
        fives.append(QString::number(b));
    // A probe of 64 elements: the beam count is the elements used minus the aperture, plus one.
    for (const Case& c : {Case{1, 64, 64, fives}, Case{8, 12, 5, {"5"}}, Case{8, 10, 3, {QString()}}}) {
        SCOPED_TRACE(testing::Message() << c.beams << " beams");
        {
            Transaction guard;
            config::Scan* scan = config::test::scanAt(open.file->config(), 0);
            config::test::probeAt(open.file->config(), 0)->nbElementsDim1->setValue(BaseType<unsigned int>(64));
            // Transmit and receive get the same last element, counted from the first transmitting
            // one: first + used - 1 makes the range hold exactly "used" elements.
            for (auto* last : {&scan->lastActiveElementTx, &scan->lastActiveElementRx})
                last->setValue(
                    std::decay_t<decltype(last->get())>(scan->firstActiveElementTx.get().value() + c.used - 1));
            scan->activatedElements.setValue(BaseType<unsigned int>(c.aperture));
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
            // Confirms the beam count first, so that a wrong label list cannot come from a
            // configuration other than the one intended.
            ASSERT_EQ(scan->beamQty.get().value(), c.beams);
        }
        settle();
        view->circularRuler()->setPixelScale(0.1);
        EXPECT_TRUE(view->circularRuler()->isVisible());
        // Three beams get one label without text.
        EXPECT_EQ(labelTexts().size(), c.labels.size());
        // Joining gives the same empty string for no label and for one empty label; the size check
        // before it tells the two apart.
        EXPECT_EQ(labelTexts().join(QLatin1Char(',')).toStdString(), c.labels.join(QLatin1Char(',')).toStdString());
    }
}

TEST_F(SLScanOverlayTest, aConventionalScanShowsTheRulerWithoutLabels)
{
    make("config::Conventional");
    setRuler(true);
    settle();
    view->circularRuler()->setPixelScale(0.1);
    bool exits = false;
    {
        Transaction guard;
        exits = !config::test::scanAt(open.file->config(), 0)->interExitPointList.get().isEmpty();
    }
    // The ruler is visible exactly when the scan has exit points, so the expectation is read from
    // the scan itself.
    EXPECT_EQ(view->circularRuler()->isVisible(), exits);
    EXPECT_TRUE(labelTexts().isEmpty());
}

TEST_F(SLScanOverlayTest, onACircumferentialPipeScanTheOverlayJoinsTheBouncePointsOnTheBeams)
{
    make();
    {
        config::Probe* probe = config::test::probeAt(open.file->config(), 0);
        Transaction guard;
        probe->wedge()->type.setValue(config::WedgeTypeValue(enums::Wedge::Type::E(2)));
        probe->wedge()->contactSurface.setValue(config::WedgeContactSurfaceValue(enums::Wedge::ContactSurface::E(2)));
        probe->wedgePos->rotationZ.setValue(datatype::Angle(90));
        open.file->config().part().partGeometry.setValue(config::PartGeometryValue(enums::Part::Geometry::E(1)));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
        // The commit alone does not prove that the settings form a circumferential pipe scan, so
        // this is asked of the scan before the overlay is checked.
        Transaction check;
        ASSERT_TRUE(config::test::scanAt(open.file->config(), 0)->isCircumferentialOnPipe());
    }
    setSkips(2);
    view->weldItem()->refreshWeldGeometry();
    ASSERT_TRUE(view->weldItem()->isVisible());
    QVector<config::Scan::InterExitPoint> exits;
    {
        Transaction guard;
        exits = config::test::scanAt(open.file->config(), 0)->interExitPointList.get();
    }
    const QVector<QLineF> lines = weldLines();
    ASSERT_FALSE(lines.isEmpty());
    // Every end lies within the sound-path window of some beam, and no arc is drawn.
    const auto onABeam = [&](QPointF p) {
        for (const config::Scan::InterExitPoint& e : exits) {
            const QPointF a(e.startPoint.x(), e.startPoint.z());
            const QPointF b(e.stopPoint.x(), e.stopPoint.z());
            const QPointF d = b - a;
            const double len2 = d.x() * d.x() + d.y() * d.y();
            const double t = ((p - a).x() * d.x() + (p - a).y() * d.y()) / len2;
            const QPointF foot = a + t * d;
            if (t >= -1e-9 && t < 1.0 && QLineF(foot, p).length() < 1e-6)
                return true;
        }
        return false;
    };
    for (const QLineF& l : lines) {
        EXPECT_TRUE(onABeam(l.p1()));
        EXPECT_TRUE(onABeam(l.p2()));
    }
    // Arcs belong to the weld profile; on a circumferential pipe scan only straight joins are
    // expected.
    EXPECT_TRUE(view->weldItem()->arcs().isEmpty());
}

// ---- Bounce lines of a circumferential pipe scan

namespace {

// Beam i runs straight down from (10 i, 0) to (10 i, 100); a path p of a window starting at 0 and 100 long lies
// at depth p.
QVector<QLineF> downwardBeams(int count)
{
    QVector<QLineF> beams;
    for (int i = 0; i < count; ++i)
        beams.append(QLineF(10.0 * i, 0.0, 10.0 * i, 100.0));
    return beams;
}

// The joined points of every line, as "x,y-x,y", in order.
QStringList joined(const QVector<QLineF>& lines)
{
    QStringList out;
    for (const QLineF& l : lines)
        out.append(QStringLiteral("%1,%2-%3,%4").arg(l.x1()).arg(l.y1()).arg(l.x2()).arg(l.y2()));
    return out;
}

} // namespace

TEST(WeldItemBounceLinesTest, eachShownSkipJoinsTheBouncesInsideTheWindowWhenThreeBeamsOrMoreReachIt)
{
    // A pipe of radius 100 and thickness 10: every beam at 0.1 rad meets the inner wall (limit asin(0.9)).
    struct Case
    {
        const char* what;
        int beams;
        int skips;
        double startPath;
        QVector<QVector<double>> paths; // empty: every beam bounces at 20 and 60
        QStringList expected;
    };
    const QStringList skip0{"0,20-10,20", "10,20-20,20", "20,20-30,20"};
    const QStringList skip1{"0,60-10,60", "10,60-20,60", "20,60-30,60"};
    // Skip n uses the bounce at index n of each beam, and a count of s shows skips 0 to s. In the
    // window case beam 1 drops out, so beam 0 is joined straight to beam 2. Depth is path minus
    // start: 50 - 10 = 40.
    const QVector<Case> cases{
        {"one half skip shows skips 0 and 1", 4, 1, 0.0, {}, skip0 + skip1},
        {"no half skip joins skip 0 only", 4, 0, 0.0, {}, skip0},
        {"three beams are enough", 3, 0, 0.0, {}, {"0,20-10,20", "10,20-20,20"}},
        {"two beams draw nothing", 2, 1, 0.0, {}, {}},
        // The window is [10, 109): a bounce at 109 is left out, one at 10 lies on its beam's first sample.
        {"the window's last path is out, its first in",
         4,
         0,
         10.0,
         {{10.0}, {109.0}, {50.0}, {60.0}},
         {"0,0-20,40", "20,40-30,50"}},
        {"a skip that only two beams reach draws nothing", 4, 1, 0.0, {{20, 60}, {20, 60}, {20}, {20}}, skip0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QVector<QVector<double>> paths = c.paths;
        // Fills in the default bounces: 20 for skip 0 and 60 for skip 1 on each beam.
        if (paths.isEmpty())
            paths = QVector<QVector<double>>(c.beams, QVector<double>{20.0, 60.0});
        const QVector<double> angles(c.beams, 0.1);
        // The two values of 100 are the window length and the pipe radius, and 10 is the
        // thickness.
        EXPECT_EQ(joined(WeldItem::bounceLines(angles, paths, downwardBeams(c.beams), c.skips, c.startPath, 100.0,
                                               100.0, 10.0))
                      .join(QLatin1Char(' '))
                      .toStdString(),
                  c.expected.join(QLatin1Char(' ')).toStdString());
    }
}

TEST(WeldItemBounceLinesTest, aFocalLawAtTheLimitAngleIsJoinedWithTheLawsThatMissTheInnerWall)
{
    // The sine of the limit is inner radius over outer radius, here 90 / 100. It uses the same
    // radius and thickness as the call below, so that law 3 sits on the boundary itself.
    const double limit = std::asin((100.0 - 10.0) / 100.0);
    // Laws 0 to 2 meet the inner wall, law 3 lies exactly at the limit, 4 and 5 beyond it.
    const QVector<double> angles{0.1, 0.2, 0.3, limit, limit + 0.05, limit + 0.1};
    // Equal bounces on all six beams leave the angle as the only thing that can separate the
    // groups.
    const QVector<QVector<double>> paths(6, QVector<double>{20.0, 60.0});
    const QStringList lines =
        joined(WeldItem::bounceLines(angles, paths, downwardBeams(6), 1, 0.0, 100.0, 100.0, 10.0));
    // Each group joins its own beams, the wall-meeting group first; no line crosses from law 2 to law 3.
    EXPECT_EQ(lines.join(QLatin1Char(' ')).toStdString(),
              "0,20-10,20 10,20-20,20 0,60-10,60 10,60-20,60 30,20-40,20 40,20-50,20 30,60-40,60 40,60-50,60");
}
