/*
 * Checks how the bevels of double V and double U welds turn width, angle, radius and offsets into
 * heights, root faces and groove widths, and which values a part then refuses. Each test but the
 * last opens a checked file, makes the part thick enough, and then switches the weld class,
 * because a weld whose bevels do not fit is refused on commit. Changes run either under a
 * Transaction or through refusalOf, which gives a null string when the change was accepted and
 * otherwise the reason. An accepted change stays for the following steps, while a refused one
 * leaves the previous state. The last test builds welds with no part above them.
 */
#include "config/ConfigEnvironment.h"

#include "config/ConfigTestKit.h"
#include "config/part/Part.h"
#include "config/PartTestKit.h"
#include "config/part/WeldAsymetricalDoubleU.h"
#include "config/part/WeldAsymetricalDoubleV.h"
#include "param/LeafTestKit.h"
#include "param/Transaction.h"

#include <gtest/gtest.h>

using namespace zor::config;
using zor::config::test::CheckedFile;
using zor::config::test::refusalOf;
using zor::config::test::setWeldClass;
using zor::datatype::Angle;
using zor::datatype::Length;
using zor::param::Param;
using zor::param::Transaction;

namespace {

// Commits the thickness by itself, so that a later change of weld class is validated against it.
// The assertion ends this helper alone; the calling test runs on after a failure.
void setThickness(Part& part, double thickness)
{
    Transaction guard;
    part.thickness.setValue(Length(thickness));
    ASSERT_TRUE(guard.validateAndCommitOrCancel());
}

// The cast is unchecked, so the weld class must have been set to the double V kind before.
// Replacing the class destroys the old weld, so fetch the reference again after each change of
// class.
WeldAsymetricalDoubleV& vWeld(Part& part)
{
    return static_cast<WeldAsymetricalDoubleV&>(*part.weld());
}

// The same precondition as for vWeld, with the double U kind.
WeldAsymetricalDoubleU& uWeld(Part& part)
{
    return static_cast<WeldAsymetricalDoubleU&>(*part.weld());
}

// With equal bevels on both sides both faces fall below 0 together, so the tests accept either of
// the two texts as the reason.
const QString rootFaceLeftText = QStringLiteral(
    "Root face left cannot be smaller than 0. Increase Part Thickness or reduce Bottom/Top left bevel height.");
const QString rootFaceRightText = QStringLiteral(
    "Root face right cannot be smaller than 0. Increase Part Thickness or reduce Bottom/Top right bevel height.");

} // namespace

TEST(WeldBevelTest, straightBevelHeightUsesASinglePrecisionTangent)
{
    const CheckedFile open;
    Part& part = open.file->config().part();
    // An angle of 1 gives a top bevel about 229 high, which must fit for the commit in the loop to
    // succeed.
    setThickness(part, 500);
    ASSERT_TRUE(setWeldClass(part, QStringLiteral("config::WeldAsymetricalDoubleV")));
    // The expected heights follow (width - 1) * tan(90 - angle). Width 5 at 30 degrees gives 4 *
    // 1.7320509 = 6.9282036, at 45 degrees 4 * 1 = 4, and width 1 gives 0 whatever the angle.
    const struct
    {
        double width;
        double angle;
        double height;
    } cases[] = {{5, 30, 4.0 * double(1.7320509f)}, {5, 45, 4}, {5, 1, 229.16015625}, {1, 30, 0}, {1, 70, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        Transaction guard;
        auto& bevel = vWeld(part).topLeftBevel;
        bevel.width.setValue(Length(c.width));
        bevel.angle.setValue(Angle(c.angle));
        EXPECT_DOUBLE_EQ(bevel.height.get().value(), c.height);
        EXPECT_TRUE(guard.validateAndCommitOrCancel());
    }
    Transaction guard;
    vWeld(part).topLeftBevel.width.setValue(Length(5));
    vWeld(part).topLeftBevel.angle.setValue(Angle(30));
    EXPECT_NEAR(vWeld(part).topLeftBevel.height.get().value(), 6.9282036, 1e-7);
    // In double precision the product would be 6.9282032. The float tangent lies about 4e-7 above
    // that, so this line fails if the calculation is moved to double, even though the difference
    // has no practical size.
    EXPECT_GT(std::abs(vWeld(part).topLeftBevel.height.get().value() - 6.9282032), 2e-7);
}

TEST(WeldBevelTest, rootFacesMustFitIntoTheThickness)
{
    const CheckedFile open;
    Part& part = open.file->config().part();
    const QString reason = refusalOf([&] {
        // The class is replaced inside the change, so the new weld and its negative faces can be
        // read before validation refuses them. A face is the thickness less the top and bottom
        // bevel heights of its side: 10 - 6.9282036 - 6.9282036 = -3.8564072.
        part.weldHolder->replaceChild(part.weld(), QStringLiteral("config::WeldAsymetricalDoubleV"));
        EXPECT_NEAR(vWeld(part).faceLeft.get().value(), 10 - 2 * 6.9282036, 1e-6);
        EXPECT_NEAR(vWeld(part).faceRight.get().value(), -3.8564072, 1e-6);
    });
    EXPECT_TRUE(reason == rootFaceLeftText || reason == rootFaceRightText) << reason.toStdString();
    {
        Transaction guard;
        // The refusal also undid the replacement, so the part has its plain weld again.
        EXPECT_EQ(part.weld()->typeName(), QStringLiteral("config::Weld"));
    }
    setThickness(part, 30);
    ASSERT_TRUE(setWeldClass(part, QStringLiteral("config::WeldAsymetricalDoubleV")));
    EXPECT_TRUE(refusalOf([&] {
                    // Width 1 takes the bottom bevels down to height 0. From here on a face is the
                    // thickness less the top bevel alone.
                    vWeld(part).bottomLeftBevel.width.setValue(Length(1));
                    vWeld(part).bottomRightBevel.width.setValue(Length(1));
                }).isNull());
    // 6 - 6.9282036 is below 0 and is refused, whereas 10 leaves 3.0717964. The accepted 10 stays
    // committed and is what the next block reads.
    const QString thin = refusalOf([&] { part.thickness.setValue(Length(6)); });
    EXPECT_TRUE(thin == rootFaceLeftText || thin == rootFaceRightText) << thin.toStdString();
    EXPECT_TRUE(refusalOf([&] { part.thickness.setValue(Length(10)); }).isNull());
    {
        Transaction guard;
        EXPECT_NEAR(vWeld(part).faceLeft.get().value(), 3.0717964, 1e-6);
        EXPECT_NEAR(vWeld(part).faceRight.get().value(), 3.0717964, 1e-6);
    }
    // Within the tolerance below zero still fits.
    double top = 0;
    {
        Transaction guard;
        // Taken from the weld instead of a literal, because the next step works at a distance of
        // 1e-10, finer than the digits written in this test.
        top = vWeld(part).topLeftBevel.height.get().value();
    }
    EXPECT_TRUE(refusalOf([&] { part.thickness.setValue(Length(top - 1e-10)); }).isNull());
    // 1e-3 below the bevel height is beyond the tolerance, so the same kind of change is now
    // refused.
    const QString below = refusalOf([&] { part.thickness.setValue(Length(top - 1e-3)); });
    EXPECT_TRUE(below == rootFaceLeftText || below == rootFaceRightText) << below.toStdString();
}

TEST(WeldBevelTest, curvedBevelHeightAndLimitsFollowRadiusAndOffsets)
{
    const CheckedFile open;
    Part& part = open.file->config().part();
    setThickness(part, 30);
    ASSERT_TRUE(setWeldClass(part, QStringLiteral("config::WeldAsymetricalDoubleU")));
    {
        Transaction guard;
        auto& bevel = uWeld(part).topLeftBevel;
        // The height is 5 less the offset at the constructed radius: offset 0 gives 5 and offset
        // -3 gives 8. A negative offset therefore makes the bevel higher.
        EXPECT_DOUBLE_EQ(bevel.height.get().value(), 5);
        bevel.offset.setValue(Length(-3));
        EXPECT_DOUBLE_EQ(bevel.height.get().value(), 8);
        // The upper limit moves with the part: 30 - 5 = 25 here, 11 - 5 = 6 and 20 - 5 = 15
        // further down. The offset of -3 set above does not enter into it.
        EXPECT_DOUBLE_EQ(bevel.offset.max().value(), 25);
        EXPECT_DOUBLE_EQ(bevel.offsetX.max().value(), 5);
        EXPECT_TRUE(guard.validateAndCommitOrCancel());
    }
    // The weld is looked up inside the change, so each call works on the one the part holds at
    // that moment.
    const auto refusal = [&](auto change) { return refusalOf([&] { change(uWeld(part).topLeftBevel); }); };
    using Bevel = WeldAsymetricalDoubleU::CurveBevel;
    // In a part of 11, offset 6 lies just within its own limits, but the height it leaves is below 0.
    const QString below = refusalOf([&] {
        // The thickness has to change in the same step as the offset, since the limit of 6 comes
        // from it. The height is then 5 - 6 = -1, and the refusal names the height, not the
        // offset.
        part.thickness.setValue(Length(11));
        auto& bevel = uWeld(part).topLeftBevel;
        bevel.offset.setValue(Length(6));
        EXPECT_TRUE(bevel.offset.isInRange(Length(6)));
        EXPECT_FALSE(bevel.offset.isInRange(Length(6.5)));
        EXPECT_DOUBLE_EQ(bevel.height.get().value(), -1);
    });
    EXPECT_TRUE(below.startsWith(QStringLiteral("Top Left Height: "))) << below.toStdString();
    setThickness(part, 20);
    EXPECT_TRUE(
        refusal([](Bevel& b) { b.offset.setValue(Length(6)); }).startsWith(QStringLiteral("Top Left Height: ")));
    {
        Transaction guard;
        // Both ends of the range belong to it: 15 and -4000 are accepted, and half a unit beyond
        // either is not.
        EXPECT_TRUE(uWeld(part).topLeftBevel.offset.isInRange(Length(15)));
        EXPECT_FALSE(uWeld(part).topLeftBevel.offset.isInRange(Length(15.5)));
        EXPECT_TRUE(uWeld(part).topLeftBevel.offset.isInRange(Length(-4000)));
        EXPECT_FALSE(uWeld(part).topLeftBevel.offset.isInRange(Length(-4000.5)));
    }
    // The width must reach at least the X offset plus 5. With an X offset of 2 that is 7, so 6.5
    // is refused and 7 is accepted.
    EXPECT_TRUE(refusal([](Bevel& b) {
                    b.offsetX.setValue(Length(2));
                    b.width.setValue(Length(6.5));
                }).startsWith(QStringLiteral("Top Left Width: ")));
    EXPECT_TRUE(refusal([](Bevel& b) {
                    b.offsetX.setValue(Length(2));
                    b.width.setValue(Length(7));
                }).isNull());
    // The X offset goes back first. With 2 still in place, the width of 5 in the next step would
    // be below its limit of 7.
    EXPECT_TRUE(refusal([](Bevel& b) { b.offsetX.setValue(Length(0)); }).isNull());
    EXPECT_TRUE(refusal([](Bevel& b) { b.width.setValue(Length(5)); }).isNull());
    // The width of 20 is more than enough for an X offset of 6, so the refusal can come from
    // nothing but the X offset's own limit of 5.
    EXPECT_TRUE(refusal([](Bevel& b) {
                    b.offsetX.setValue(Length(6));
                    b.width.setValue(Length(20));
                }).startsWith(QStringLiteral("Top Left X Offset: ")));
    EXPECT_TRUE(
        refusal([](Bevel& b) { b.radius.setValue(Length(0.5)); }).startsWith(QStringLiteral("Top Left Radius: ")));
}

TEST(WeldBevelTest, widthsAcrossTheGrooveAddTheirSides)
{
    const CheckedFile open;
    Part& part = open.file->config().part();
    setThickness(part, 30);
    ASSERT_TRUE(setWeldClass(part, QStringLiteral("config::WeldAsymetricalDoubleV")));
    Transaction guard;
    auto& weld = vWeld(part);
    weld.topRightBevel.width.setValue(Length(7));
    weld.rootGap.setValue(Length(1));
    // 5 + 7 = 12. The root gap was changed just before and adds nothing to the sum.
    EXPECT_DOUBLE_EQ(weld.topWidth.get().value(), 12);
    EXPECT_DOUBLE_EQ(weld.bottomWidth.get().value(), 10);
    weld.bottomLeftBevel.width.setValue(Length(6));
    EXPECT_DOUBLE_EQ(weld.topWidth.get().value(), 12);
    EXPECT_DOUBLE_EQ(weld.bottomWidth.get().value(), 11);
    // Reading recalculates a value and clears its dirty mark. Without these two reads the faces
    // would still be dirty from the width and gap changes above, and the checks below would prove
    // nothing.
    weld.faceLeft.get();
    weld.faceRight.get();
    weld.topLeftBevel.angle.setValue(Angle(40));
    // An angle reaches the height of its own bevel and the face on the same side. The right face
    // and the top width do not depend on it and must stay clean.
    EXPECT_TRUE(weld.topLeftBevel.height.isDirty());
    EXPECT_TRUE(weld.faceLeft.isDirty());
    EXPECT_FALSE(weld.faceRight.isDirty());
    EXPECT_FALSE(weld.topWidth.isDirty());
    EXPECT_TRUE(guard.validateAndCommitOrCancel());
}

TEST(WeldBevelTest, weldOutsideAPartLogsTheMissingPartAndFallsBack)
{
    // Must exist before the welds, because some of the expected messages are logged by their
    // constructors.
    zor::param::leaftest::ErrorLog log;
    Param scratch(nullptr, QStringLiteral("scratch"));
    {
        WeldAsymetricalDoubleV v(&scratch, QStringLiteral("v"));
        WeldAsymetricalDoubleU u(&scratch, QStringLiteral("u"));
        Transaction guard;
        // No thickness to subtract from: the face stays as it was and is tried again at its next read.
        EXPECT_FALSE(v.faceLeft.recalculate());
        // The read gives the unchanged 0 and leaves the mark set, unlike a successful
        // recalculation.
        EXPECT_DOUBLE_EQ(v.faceRight.get().value(), 0);
        EXPECT_TRUE(v.faceRight.isDirty());
        EXPECT_DOUBLE_EQ(u.topLeftBevel.offset.max().value(), 0);
        // What needs no part still works.
        EXPECT_NEAR(v.topLeftBevel.height.get().value(), 6.9282036, 1e-6);
        EXPECT_DOUBLE_EQ(u.topWidth.get().value(), 10);
    }
    const std::string text = log.take();
    // Looks for each message anywhere in the log, so neither their order nor further messages
    // matter.
    for (const char* line :
         {"Can't get values from parent in WeldAsymetricalDoubleV::RootFaceLeft::ctor : ",
          "Can't get values from parent in WeldAsymetricalDoubleV::RootFaceRight::ctor : ",
          "Can't get values from parent in WeldAsymetricalDoubleV::RootFaceLeft::recalculate : ",
          "Can't get values from parent in WeldAsymetricalDoubleV::RootFaceRight::recalculate : ",
          "Can't get values from parent in WeldAsymetricalDoubleU::RootFaceLeft::ctor : ",
          "Can't get values from parent in WeldAsymetricalDoubleU::CurveBevel::OffsetCenter::max : "})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}
