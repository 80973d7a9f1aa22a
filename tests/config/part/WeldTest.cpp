/*
 * Checks how a part's weld changes kind and what each kind does with its values: which class a
 * type value selects, what survives a change, which bevels are copied or derived, and what is
 * saved, loaded or refused. Setting the weld type replaces the whole weld object, including the
 * type parameter that was just set, so the tests fetch the weld again through weldAs after each
 * change. Most start from thickPart, because the constructed bevels do not fit every thickness.
 * Kinds that have no type value of their own are reached by class name or by loading a document.
 */
#include "config/ConfigEnvironment.h"

#include "config/ConfigTestKit.h"
#include "config/part/Part.h"
#include "config/PartTestKit.h"
#include "config/part/WeldAsymetricalDoubleV.h"
#include "config/part/WeldAsymetricalSingleU.h"
#include "config/part/WeldAsymetricalSingleV.h"
#include "config/part/WeldDoubleU.h"
#include "config/part/WeldDoubleV.h"
#include "config/part/WeldSingleV.h"
#include "param/Transaction.h"
#include "ptwutils/lib/VersionException.h"

#include <gtest/gtest.h>

using namespace zor::config;
using zor::config::test::CheckedFile;
using zor::config::test::documentOf;
using zor::config::test::keysOf;
using zor::config::test::setWeldClass;
using zor::datatype::Length;
using zor::param::ParamDoc;
using zor::param::Transaction;
using WeldType = zor::enums::Weld::Type;

namespace {

// A part thick enough for every weld kind's constructed bevels.
Part& thickPart(const CheckedFile& open)
{
    // The reference points into the configuration of the open file, so the CheckedFile must live
    // as long as the part is used.
    Part& part = open.file->config().part();
    Transaction guard;
    part.thickness.setValue(Length(30));
    EXPECT_TRUE(guard.validateAndCommitOrCancel());
    return part;
}

// Gives back what setValue reports: true when the weld was replaced, false when it already showed
// this type. After true, references to the old weld or its children must no longer be used.
bool setType(Part& part, WeldType::E type)
{
    Transaction guard;
    const bool replaced = part.weld()->weldType.setValue(WeldTypeValue(type));
    EXPECT_TRUE(guard.validateAndCommitOrCancel());
    return replaced;
}

template <class W>
W& weldAs(Part& part)
{
    // The cast is checked, unlike a static_cast, and a mismatch is reported with the class the
    // weld really has.
    auto* weld = dynamic_cast<W*>(part.weld());
    EXPECT_NE(weld, nullptr) << part.weld()->typeName().toStdString();
    return *weld;
}

} // namespace

TEST(WeldTest, typeValueGivesItsClass)
{
    const CheckedFile open;
    Part& part = thickPart(open);
    // The part starts with the plain weld, so NONE stands last. That way each row is a real change
    // and setType must answer true for it.
    const struct
    {
        WeldType::E type;
        const char* className;
        const char* shown;
    } cases[] = {
        {WeldType::SINGLE_V, "config::WeldSingleV", "Single V"},
        {WeldType::DOUBLE_V, "config::WeldDoubleV", "Double V"},
        {WeldType::CUSTOM_V_BEVEL, "config::WeldAsymetricalDoubleV", "Custom V/Bevel"},
        {WeldType::SINGLE_U, "config::WeldSingleU", "Single U"},
        {WeldType::DOUBLE_U, "config::WeldDoubleU", "Double U"},
        {WeldType::CUSTOM_U_J, "config::WeldCustomUJ", "Custom U/J"},
        {WeldType::NONE, "config::Weld", "None"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        EXPECT_TRUE(setType(part, c.type));
        Transaction guard;
        EXPECT_EQ(part.weld()->typeName(), QLatin1String(c.className));
        // This reads the type of the new weld, which has to show the value that was set on its
        // predecessor.
        EXPECT_EQ(part.weld()->weldType.get().toString(), QLatin1String(c.shown));
        EXPECT_EQ(part.weld()->objectName(), part.weldHolder->children().first()->objectName());
    }
    Transaction guard;
    // The last row left the plain weld, which has none of the bevels, gap and faces of the other
    // kinds.
    EXPECT_EQ(keysOf(*part.weld()), (QStringList{"weldtype", "direction"}));
}

TEST(WeldTest, storedAsymmetricSingleVLoadsAndShowsSingleV)
{
    const CheckedFile open;
    Part& part = thickPart(open);
    // The class attribute alone selects the kind. This class has no type value of its own, so a
    // document is one way to get it.
    const auto doc = documentOf(QStringLiteral("<part ver=\"4\"><weld><w class=\"config::WeldAsymetricalSingleV\">"
                                               "<rootGap leafValue=\"3\"/></w></weld></part>"));
    ASSERT_TRUE(doc.applyWhole(&part));
    {
        Transaction guard;
        EXPECT_EQ(part.weld()->typeName(), QStringLiteral("config::WeldAsymetricalSingleV"));
        EXPECT_EQ(part.weld()->weldType.get().toString(), QStringLiteral("Single V"));
    }
    // The weld already shows Single V, so setting that value changes nothing and the loaded class
    // stays. Another type does replace it, and the root gap of 3 moves over to the new weld.
    EXPECT_FALSE(setType(part, WeldType::SINGLE_V));
    EXPECT_TRUE(setType(part, WeldType::DOUBLE_V));
    Transaction guard;
    EXPECT_EQ(part.weld()->typeName(), QStringLiteral("config::WeldDoubleV"));
    EXPECT_DOUBLE_EQ(weldAs<WeldDoubleV>(part).rootGap.get().value(), 3);
}

TEST(WeldTest, changeOfKindKeepsTheSharedValuesOfEnabledChildren)
{
    const CheckedFile open;
    Part& part = thickPart(open);
    ASSERT_TRUE(setType(part, WeldType::SINGLE_V));
    {
        Transaction guard;
        auto& single = weldAs<WeldSingleV>(part);
        single.rootGap.setValue(Length(3));
        // Width 8 is set on the left alone; the right bevel of the double V later shows 8 because
        // it copies the left one.
        single.topLeftBevel.width.setValue(Length(8));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    ASSERT_TRUE(setType(part, WeldType::DOUBLE_V));
    Transaction guard;
    auto& weld = weldAs<WeldDoubleV>(part);
    EXPECT_DOUBLE_EQ(weld.rootGap.get().value(), 3);
    EXPECT_DOUBLE_EQ(weld.topLeftBevel.width.get().value(), 8);
    EXPECT_DOUBLE_EQ(weld.topRightBevel.width.get().value(), 8);
    // In the single V the bottom width followed the root gap, 3 / 2 = 1.5, and was no value of its
    // own. It is not carried over, so the new bottom bevels have their constructed 5 and 30.
    for (const auto* bevel : {&weld.bottomLeftBevel, &weld.bottomRightBevel}) {
        EXPECT_DOUBLE_EQ(bevel->width.get().value(), 5);
        EXPECT_DOUBLE_EQ(bevel->angle.get().value(), 30);
    }
    EXPECT_EQ(weld.direction.get().value(), zor::enums::Weld::Direction::AXIAL);
}

TEST(WeldTest, doubleVCopiesItsLeftBevelsAndNeitherSavesNorReadsTheRightOnes)
{
    const CheckedFile open;
    Part& part = thickPart(open);
    ASSERT_TRUE(setType(part, WeldType::DOUBLE_V));
    {
        Transaction guard;
        auto& weld = weldAs<WeldDoubleV>(part);
        // The right bevel follows within the same transaction, before any commit, and cannot be
        // edited itself.
        weld.topLeftBevel.angle.setValue(zor::datatype::Angle(45));
        EXPECT_DOUBLE_EQ(weld.topRightBevel.angle.get().value(), 45);
        EXPECT_FALSE(weld.topRightBevel.angle.isUiEnabled());
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    ParamDoc doc;
    const QDomElement saved = zor::config::test::savedElement(part, doc);
    const QDomElement group = saved.firstChildElement(QStringLiteral("weld")).firstChildElement();
    EXPECT_EQ(group.attribute(QStringLiteral("class")), QStringLiteral("config::WeldDoubleV"));
    // QDom answers an empty attribute for an absent element too, so these checks hold whether the
    // save omits the element or writes it without a value. The first check serves the plain
    // values, the second the bevels, whose values sit one level deeper.
    for (const char* key : {"topRightBevel", "bottomRightBevel", "faceRight", "bottomWidth"}) {
        SCOPED_TRACE(key);
        const QDomElement e = group.firstChildElement(QLatin1String(key));
        EXPECT_FALSE(doc.toString().isEmpty());
        EXPECT_EQ(e.attribute(QStringLiteral("leafValue")), QString());
        EXPECT_TRUE(e.firstChildElement(QStringLiteral("width")).attribute(QStringLiteral("leafValue")).isEmpty());
    }
    EXPECT_EQ(group.firstChildElement(QStringLiteral("topLeftBevel"))
                  .firstChildElement(QStringLiteral("angle"))
                  .attribute(QStringLiteral("leafValue")),
              QStringLiteral("45"));
    // The document gives values for a right bevel alone. They differ both from the constructed
    // ones and from the 45 set above, so the results show which source was used.
    const auto stored = documentOf(QStringLiteral("<part ver=\"4\"><weld><w class=\"config::WeldDoubleV\">"
                                                  "<topRightBevel><angle leafValue=\"60\"/><width leafValue=\"9\"/>"
                                                  "</topRightBevel></w></weld></part>"));
    ASSERT_TRUE(stored.applyWhole(&part));
    Transaction guard;
    // 30 and not 60: the stored right bevel is passed over, and the right side again equals a
    // constructed left one.
    EXPECT_DOUBLE_EQ(weldAs<WeldDoubleV>(part).topRightBevel.angle.get().value(), 30);
    EXPECT_DOUBLE_EQ(weldAs<WeldDoubleV>(part).topRightBevel.width.get().value(), 5);
}

TEST(WeldTest, singleKindsCollapseTheirBottomBevelsOntoTheRootGap)
{
    const CheckedFile open;
    Part& part = thickPart(open);
    ASSERT_TRUE(setType(part, WeldType::SINGLE_V));
    {
        Transaction guard;
        auto& weld = weldAs<WeldSingleV>(part);
        weld.rootGap.setValue(Length(3));
        // Each bottom bevel takes half of the root gap, 3 / 2 = 1.5. No width is left beyond the
        // gap, so its height is 0.
        EXPECT_DOUBLE_EQ(weld.bottomLeftBevel.width.get().value(), 1.5);
        EXPECT_DOUBLE_EQ(weld.bottomRightBevel.width.get().value(), 1.5);
        EXPECT_DOUBLE_EQ(weld.bottomLeftBevel.height.get().value(), 0);
        // A second value shows that the widths follow the gap and were not merely set once: 4 / 2
        // = 2.
        weld.rootGap.setValue(Length(4));
        EXPECT_DOUBLE_EQ(weld.bottomLeftBevel.width.get().value(), 2);
        EXPECT_DOUBLE_EQ(weld.bottomRightBevel.width.get().value(), 2);
        EXPECT_TRUE(guard.validateAndCommitOrCancel());
    }
    ASSERT_TRUE(setWeldClass(part, QStringLiteral("config::WeldAsymetricalSingleU")));
    {
        Transaction guard;
        auto& weld = weldAs<WeldAsymetricalSingleU>(part);
        // The gap of 4 has come over from the V kind to the U kind, so the shared value survives a
        // change between families as well.
        EXPECT_DOUBLE_EQ(weld.rootGap.get().value(), 4);
        weld.rootGap.setValue(Length(2));
        // For a curved bevel more than the width collapses: with a gap of 2 the width and the
        // radius become 1 and the X offset -1.
        for (const auto* bevel : {&weld.bottomLeftBevel, &weld.bottomRightBevel}) {
            EXPECT_DOUBLE_EQ(bevel->width.get().value(), 1);
            EXPECT_DOUBLE_EQ(bevel->radius.get().value(), 1);
            EXPECT_DOUBLE_EQ(bevel->offsetX.get().value(), -1);
        }
        EXPECT_TRUE(guard.validateAndCommitOrCancel());
    }
    ASSERT_TRUE(setType(part, WeldType::DOUBLE_U));
    Transaction guard;
    auto& weld = weldAs<WeldDoubleU>(part);
    // Top and bottom are tested with different values, so a right bevel that copied from the wrong
    // row would be noticed.
    weld.topLeftBevel.offsetX.setValue(Length(-2));
    EXPECT_DOUBLE_EQ(weld.topRightBevel.offsetX.get().value(), -2);
    weld.bottomLeftBevel.radius.setValue(Length(6));
    weld.bottomLeftBevel.width.setValue(Length(8));
    EXPECT_DOUBLE_EQ(weld.bottomRightBevel.radius.get().value(), 6);
    EXPECT_DOUBLE_EQ(weld.bottomRightBevel.width.get().value(), 8);
    EXPECT_TRUE(guard.validateAndCommitOrCancel());
}

TEST(WeldTest, directionIsAxialNeverShownAndEditableOnlyOnPipes)
{
    const CheckedFile open;
    // The pipe geometries are set further down in the same transaction, which has to commit at the
    // end.
    zor::config::test::setUpForAnyGeometry(open.file->config());
    Part& part = open.file->config().part();
    Transaction guard;
    // The reference stays valid through the test, because neither the geometry nor the lock state
    // replaces the weld.
    Weld::Direction& direction = part.weld()->direction;
    EXPECT_EQ(direction.get().value(), zor::enums::Weld::Direction::AXIAL);
    EXPECT_EQ(direction.defaultValue().value(), zor::enums::Weld::Direction::AXIAL);
    EXPECT_FALSE(direction.isShown());
    EXPECT_FALSE(direction.isUiEnabled());
    // Axial is the one value in range even before a pipe geometry is chosen; the other two are
    // refused although the enumeration has them.
    EXPECT_TRUE(direction.isInRange(WeldDirectionValue(zor::enums::Weld::Direction::AXIAL)));
    EXPECT_FALSE(direction.isInRange(WeldDirectionValue(zor::enums::Weld::Direction::NONE)));
    EXPECT_FALSE(direction.isInRange(WeldDirectionValue(zor::enums::Weld::Direction::CIRCUMFERENCE)));
    // A pipe makes the direction editable but still not shown, so the two answers must be asked
    // for separately.
    for (const auto g : {zor::enums::Part::Geometry::OUTSIDE_PIPE, zor::enums::Part::Geometry::INSIDE_PIPE}) {
        part.partGeometry.setValue(PartGeometryValue(g));
        EXPECT_TRUE(direction.isUiEnabled());
        EXPECT_FALSE(direction.isShown());
    }
    // Locking does not take away the enabled state, which here follows the geometry. The lock is
    // removed again before the commit.
    direction.setLockState(zor::param::Param::LOCKED);
    EXPECT_TRUE(direction.isUiEnabled());
    direction.setLockState(zor::param::Param::NOT_SET);
    EXPECT_EQ(direction.uiNameLong(), QStringLiteral("Weld Direction"));
    EXPECT_EQ(part.weld()->weldType.uiNameShort(), QStringLiteral("Weld"));
    EXPECT_EQ(part.weld()->weldType.uiNameLong(), QStringLiteral("Weld Type"));
    EXPECT_EQ(part.weld()->weldType.helpFile(), QStringLiteral("help/en/part_weld_type.html"));
    EXPECT_TRUE(guard.validateAndCommitOrCancel());
}

TEST(WeldTest, typeWithoutAClassThrowsNamingTheValue)
{
    // Caught by hand and not with EXPECT_THROW, because the message and the severity are checked
    // too. If nothing is thrown, the line after the call reports it.
    try {
        // The cast makes a value for which no class is defined. The expected text below is built
        // from the same value, so the test does not depend on how such a value is printed.
        Weld::classNameOf(WeldTypeValue(WeldType::E(7)));
        ADD_FAILURE() << "no exception";
    } catch (const zor::Exception& e) {
        // The first line is the failure; a back-trace may follow.
        const QString failure = e.message().section(QLatin1Char('\n'), 0, 0);
        EXPECT_TRUE(failure.endsWith(
            QStringLiteral("no class defined for enum value \"%1\"").arg(WeldTypeValue(WeldType::E(7)).toString())))
            << failure.toStdString();
        EXPECT_TRUE(failure.contains(QStringLiteral("classNameOf")));
        EXPECT_EQ(e.severity(), zor::Exception::Misuse);
    }
    EXPECT_EQ(Weld::classNameOf(WeldTypeValue(WeldType::CUSTOM_V_BEVEL)),
              QStringLiteral("config::WeldAsymetricalDoubleV"));
}

TEST(WeldTest, bevelChildrenAreNamedAfterTheirLocationAndKeepTheirLimits)
{
    const CheckedFile open;
    Part& part = thickPart(open);
    {
        Transaction guard;
        // An angle of 1 is accepted further down and makes the bevel about 229 high, far more than
        // the 30 set by thickPart. Without this the root face would be refused and not the angle
        // limit tested.
        part.thickness.setValue(Length(1000));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    ASSERT_TRUE(setType(part, WeldType::CUSTOM_V_BEVEL));
    {
        Transaction guard;
        auto& weld = weldAs<WeldAsymetricalDoubleV>(part);
        EXPECT_EQ(weld.bottomLeftBevel.width.uiNameShort(), QStringLiteral("Bottom Left Width"));
        EXPECT_EQ(weld.bottomLeftBevel.width.uiNameLong(), QStringLiteral("Bottom Left Bevel Width"));
        EXPECT_EQ(weld.topRightBevel.angle.uiNameShort(), QStringLiteral("Top Right Angle"));
        EXPECT_EQ(weld.topRightBevel.angle.uiNameLong(), QStringLiteral("Top Right Bevel Angle"));
        EXPECT_EQ(int(weld.topRightBevel.angle.widgetProperties()), 66);
        EXPECT_FALSE(weld.topRightBevel.location.isShown());
        EXPECT_DOUBLE_EQ(weld.topRightBevel.angle.step().value(), 0.25);
        EXPECT_EQ(weld.faceLeft.uiNameLong(), QStringLiteral("Root Face Left"));
    }
    // The limits are 1 and 89, both included. The accepted angles are committed one after the
    // other, and the refused ones leave the last accepted angle in place.
    const auto refusal = [&](double angle) {
        return zor::config::test::refusalOf(
            [&] { weldAs<WeldAsymetricalDoubleV>(part).topLeftBevel.angle.setValue(zor::datatype::Angle(angle)); });
    };
    EXPECT_TRUE(refusal(1).isNull());
    EXPECT_TRUE(refusal(89).isNull());
    EXPECT_TRUE(refusal(0.5).contains(QStringLiteral("Top Left Angle: ")));
    EXPECT_TRUE(refusal(89.5).contains(QStringLiteral("is out of range")));
    const auto gap = [&](double value) {
        return zor::config::test::refusalOf(
            [&] { weldAs<WeldAsymetricalDoubleV>(part).rootGap.setValue(Length(value)); });
    };
    // A gap of 0 is allowed, so the bevels may meet without any opening.
    EXPECT_TRUE(gap(0).isNull());
    EXPECT_TRUE(gap(12).contains(QStringLiteral("is out of range"))) << gap(12).toStdString();
    ASSERT_TRUE(setType(part, WeldType::CUSTOM_U_J));
    Transaction guard;
    // The custom U/J weld is read through its base class, which holds the bevels.
    auto& weld = static_cast<WeldAsymetricalDoubleU&>(*part.weld());
    EXPECT_EQ(weld.topLeftBevel.offset.uiNameShort(), QStringLiteral("Top Left Height Offset"));
    EXPECT_EQ(weld.topLeftBevel.offset.uiNameLong(), QStringLiteral("Top Left Bevel Height Offset"));
    EXPECT_DOUBLE_EQ(weld.topLeftBevel.offset.min().value(), -4000);
    EXPECT_DOUBLE_EQ(weld.topLeftBevel.offsetX.min().value(), -4000);
}

TEST(WeldTest, newerChildElementOfAWeldKindIsRefused)
{
    const CheckedFile open;
    Part& part = thickPart(open);
    // The root gap carries a version newer than the program knows, while the part and the weld
    // class are readable. One such child is enough to refuse the whole document.
    for (const char* className : {"config::WeldDoubleV", "config::WeldCustomUJ", "config::WeldAsymetricalDoubleV"}) {
        SCOPED_TRACE(className);
        const auto doc = documentOf(QStringLiteral("<part ver=\"4\"><weld><w class=\"%1\">"
                                                   "<rootGap ver=\"2\" leafValue=\"4\"/></w></weld></part>")
                                        .arg(QLatin1String(className)));
        EXPECT_THROW(doc.applyWhole(&part), zor::VersionException);
        Transaction guard;
        // The failed load must leave no half-built weld behind. This also means that each class in
        // the loop starts from the same plain weld.
        EXPECT_EQ(part.weld()->typeName(), QStringLiteral("config::Weld"));
    }
}
