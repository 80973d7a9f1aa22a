/*
 * Loads part elements written by earlier versions and checks what they turn into: default
 * geometry, diameters from radii, renamed weld classes and stream directions given as angles.
 * Documents are built as XML strings, applied to the part of an open file as a whole, and the
 * result is read in a fresh Transaction. The version attribute decides whether an element is
 * converted or read as it stands. The last test covers the opposite case, where a document is
 * refused or holds an unknown text and the part must save exactly as before.
 */
#include "config/ConfigEnvironment.h"

#include "config/Config.h"
#include "config/part/Part.h"
#include "config/PartTestKit.h"
#include "config/part/WeldAsymetricalDoubleV.h"
#include "config/part/WeldDoubleV.h"
#include "config/part/WeldSingleV.h"
#include "param/LeafTestKit.h"
#include "param/Transaction.h"
#include "ptwutils/lib/VersionException.h"

#include <gtest/gtest.h>

using namespace zor::config;
using zor::config::test::CheckedFile;
using zor::config::test::documentOf;
using zor::datatype::Length;
using zor::param::ParamDoc;
using zor::param::Transaction;

namespace {

// Loads the part element into the file's part; false when the load is refused as a whole.
bool load(Part& part, const QString& xml, QString* reason = nullptr)
{
    // Not every refusal comes back as false: an unknown weld class makes this call throw. Tests
    // that feed such documents have to expect an exception as well.
    return documentOf(xml).applyWhole(&part, reason);
}

QString weldGroup(const QString& className, const QString& children)
{
    // The class attribute of the inner element selects the kind of weld. The arg call with two
    // strings fills both places in one pass, so a percent sign followed by a digit inside the
    // children is not taken for a place to fill.
    return QStringLiteral("<weld><weld_001 class=\"%1\">%2</weld_001></weld>").arg(className, children);
}

} // namespace

TEST(PartUpgradeTest, partWithoutVersionOrGeometryReadsAsAPlate)
{
    const CheckedFile open;
    zor::config::test::setUpForAnyGeometry(open.file->config());
    Part& part = open.file->config().part();
    {
        Transaction guard;
        // Starting from an inside pipe ensures that the plate found later results from the load
        // and is not just the initial value left in place.
        part.partGeometry.setValue(PartGeometryValue(zor::enums::Part::Geometry::INSIDE_PIPE));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    ASSERT_TRUE(load(part, QStringLiteral("<part><thickness leafValue=\"12\"/></part>")));
    {
        Transaction guard;
        EXPECT_TRUE(part.partGeometry.isPlate());
        EXPECT_DOUBLE_EQ(part.thickness.get().value(), 12);
    }
    // An unversioned part that does name its geometry keeps it; the plate is only the fallback for
    // a missing one.
    ASSERT_TRUE(load(part, QStringLiteral("<part><partGeometry leafValue=\"Outside Pipe\"/></part>")));
    {
        Transaction guard;
        EXPECT_TRUE(part.partGeometry.isOutsidePipe());
    }
    // A version that is no number is logged and read as the first.
    {
        zor::param::leaftest::ErrorLog log;
        // The part is an outside pipe at this point, so reading a plate afterwards shows that the
        // unreadable version was handled like a missing one. The load itself still succeeds.
        ASSERT_TRUE(load(part, QStringLiteral("<part ver=\"four\"><thickness leafValue=\"11\"/></part>")));
        EXPECT_NE(log.take().find("could not resolve version attribute of DOM element"), std::string::npos);
    }
    Transaction guard;
    EXPECT_TRUE(part.partGeometry.isPlate());
    EXPECT_DOUBLE_EQ(part.thickness.get().value(), 11);
}

TEST(PartUpgradeTest, storedRadiusOfVersionThreeBecomesTheDiameter)
{
    const CheckedFile open;
    Part& part = open.file->config().part();
    // The diameter is twice the radius, rounded to four decimals: 57.15 gives 114.3, and
    // 12.3456789 gives 24.6913578, which becomes 24.6914.
    const struct
    {
        const char* radius;
        double diameter;
    } cases[] = {{"leafValue=\"57.15\"", 114.3}, {"leafValue=\"12.3456789\"", 24.6914}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radius);
        ASSERT_TRUE(load(part, QStringLiteral("<part ver=\"3\"><radius %1/></part>").arg(QLatin1String(c.radius))));
        Transaction guard;
        EXPECT_DOUBLE_EQ(part.diameter.get().value(), c.diameter);
        // The radius is computed back from the rounded diameter, so the second case reads 12.3457
        // and not the digits that were stored.
        EXPECT_DOUBLE_EQ(part.radius.get().value(), c.diameter / 2);
    }
    // A radius that is empty or no number turns into a diameter of 0. That is below the diameter's
    // minimum of 1, so the message names the Outside Diameter although the document has only a
    // radius.
    for (const char* radius : {"<radius/>", "<radius leafValue=\"oops\"/>"}) {
        SCOPED_TRACE(radius);
        QString reason;
        EXPECT_FALSE(load(part, QStringLiteral("<part ver=\"3\">%1</part>").arg(QLatin1String(radius)), &reason));
        EXPECT_TRUE(reason.contains(QStringLiteral("Outside Diameter: 0.0 mm is out of range")))
            << reason.toStdString();
    }
    // A diameter given beside the radius wins: the result is 70 and not 2 * 10 = 20.
    ASSERT_TRUE(load(part, QStringLiteral("<part ver=\"3\"><radius leafValue=\"10\"/><diameter leafValue=\"70\"/>"
                                          "</part>")));
    Transaction guard;
    EXPECT_DOUBLE_EQ(part.diameter.get().value(), 70);
}

TEST(PartUpgradeTest, olderWeldClassesBecomeTheirPresentKindsWithTheirBevels)
{
    const CheckedFile open;
    Part& part = open.file->config().part();
    {
        Transaction guard;
        part.thickness.setValue(Length(40));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    const QString mirror = QStringLiteral("<part ver=\"2\"><thickness leafValue=\"40\"/>%1</part>")
                               .arg(weldGroup(QStringLiteral("config::WeldMirrorDoubleV"),
                                              QStringLiteral("<topLeftBevel><width leafValue=\"6.5\"/>"
                                                             "<angle leafValue=\"35\"/></topLeftBevel>")));
    const QDomDocument stored = documentOf(mirror);
    // The text is kept to show that the conversion does not alter the caller's document, which is
    // compared after the load.
    const QString before = stored.toString();
    ASSERT_TRUE(ParamDoc(stored, 0).applyWhole(&part));
    EXPECT_EQ(stored.toString(), before);
    {
        Transaction guard;
        // The class is itself under test, so the cast is checked and a wrong kind stops the test
        // before its bevels are read.
        auto* weld = dynamic_cast<WeldDoubleV*>(part.weld());
        ASSERT_NE(weld, nullptr);
        // The bevel stored as top left is found at the bottom left after the conversion. This weld
        // is symmetrical, so the one stored bevel also supplies the width on the right.
        EXPECT_DOUBLE_EQ(weld->bottomLeftBevel.width.get().value(), 6.5);
        EXPECT_DOUBLE_EQ(weld->bottomLeftBevel.angle.get().value(), 35);
        EXPECT_DOUBLE_EQ(weld->topRightBevel.width.get().value(), 6.5);
    }
    // In the asymmetrical kind both stored bevels move from top to bottom, each on its own side:
    // 6.5 at 35 degrees stays left and 7.25 at 40 degrees stays right.
    ASSERT_TRUE(load(part, QStringLiteral("<part ver=\"2\">%1</part>")
                               .arg(weldGroup(QStringLiteral("config::WeldAsymetricalMirrorDoubleV"),
                                              QStringLiteral("<topLeftBevel><width leafValue=\"6.5\"/>"
                                                             "<angle leafValue=\"35\"/></topLeftBevel>"
                                                             "<topRightBevel><width leafValue=\"7.25\"/>"
                                                             "<angle leafValue=\"40\"/></topRightBevel>")))));
    {
        Transaction guard;
        EXPECT_EQ(part.weld()->typeName(), QStringLiteral("config::WeldAsymetricalDoubleV"));
        auto* weld = static_cast<WeldAsymetricalDoubleV*>(part.weld());
        EXPECT_DOUBLE_EQ(weld->bottomLeftBevel.width.get().value(), 6.5);
        EXPECT_DOUBLE_EQ(weld->bottomLeftBevel.angle.get().value(), 35);
        EXPECT_DOUBLE_EQ(weld->bottomRightBevel.width.get().value(), 7.25);
        EXPECT_DOUBLE_EQ(weld->bottomRightBevel.angle.get().value(), 40);
    }
    // The asymmetrical single V is read as an asymmetrical double V. The document gives no bevels,
    // so the bottom ones come out as 1.5 wide at 45 degrees, while the stored root gap of 3 is
    // carried over.
    ASSERT_TRUE(load(part, QStringLiteral("<part ver=\"2\">%1</part>")
                               .arg(weldGroup(QStringLiteral("config::WeldAsymetricalSingleV"),
                                              QStringLiteral("<rootGap leafValue=\"3\"/>")))));
    {
        Transaction guard;
        EXPECT_EQ(part.weld()->typeName(), QStringLiteral("config::WeldAsymetricalDoubleV"));
        auto* weld = static_cast<WeldAsymetricalDoubleV*>(part.weld());
        for (const auto* bevel : {&weld->bottomLeftBevel, &weld->bottomRightBevel}) {
            EXPECT_DOUBLE_EQ(bevel->width.get().value(), 1.5);
            EXPECT_DOUBLE_EQ(bevel->angle.get().value(), 45);
        }
        EXPECT_DOUBLE_EQ(weld->rootGap.get().value(), 3);
    }
    // The plain single V keeps its class in a version 2 part and also gets a bottom bevel 1.5
    // wide.
    ASSERT_TRUE(load(part, QStringLiteral("<part ver=\"2\">%1</part>")
                               .arg(weldGroup(QStringLiteral("config::WeldSingleV"),
                                              QStringLiteral("<rootGap leafValue=\"3\"/>")))));
    {
        Transaction guard;
        EXPECT_EQ(part.weld()->typeName(), QStringLiteral("config::WeldSingleV"));
        EXPECT_DOUBLE_EQ(static_cast<WeldSingleV*>(part.weld())->bottomLeftBevel.width.get().value(), 1.5);
    }
    // The present version is read as it stands: the class factory knows no such class, and the load fails whole.
    const QString current =
        QStringLiteral("<part ver=\"4\">%1</part>").arg(weldGroup(QStringLiteral("config::WeldMirrorDoubleV"), {}));
    EXPECT_ANY_THROW(load(part, current));
    Transaction guard;
    // The single V from the previous load is still there, so the failed load did not leave the
    // part without its weld.
    EXPECT_EQ(part.weld()->typeName(), QStringLiteral("config::WeldSingleV"));
}

TEST(PartUpgradeTest, streamDirectionOfVersionOneReadsItsAngleAsUpStream)
{
    const CheckedFile open;
    Part& part = open.file->config().part();
    // A "Down Stream" row comes before each angle, so that "Up Stream" must come from converting
    // the angle and cannot be left over from an earlier row. The last row has a name but no
    // version and is still read by its name.
    const struct
    {
        const char* element;
        const char* expected;
    } cases[] = {
        {"<streamDirection leafValue=\"Down Stream\" ver=\"2\"/>", "Down Stream"},
        {"<streamDirection leafValue=\"90\"/>", "Up Stream"},
        {"<streamDirection leafValue=\"Down Stream\" ver=\"2\"/>", "Down Stream"},
        {"<streamDirection leafValue=\"270\"/>", "Up Stream"},
        {"<streamDirection leafValue=\"Down Stream\"/>", "Down Stream"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        // The part itself is at version 4 in each row, so the conversion depends on the version of
        // the stream direction element alone.
        ASSERT_TRUE(load(part, QStringLiteral("<part ver=\"4\">%1</part>").arg(QLatin1String(c.element))));
        Transaction guard;
        EXPECT_EQ(part.streamDirection.get().toString(), QLatin1String(c.expected));
    }
}

TEST(PartUpgradeTest, badStoredPartsAreRefusedAndLeaveThePartAsItWas)
{
    const CheckedFile open;
    Config& config = open.file->config();
    Part& part = config.part();
    ParamDoc before;
    // The saved text serves as the yardstick for "unchanged": it covers all that the part stores,
    // not just the leaf that a document tries to set.
    const QString saved = zor::config::test::savedElement(part, before).ownerDocument().toString();
    // Refused values, and texts that name no value (logged, the value kept).
    const struct
    {
        const char* xml;
        bool refused;
    } bad[] = {
        {"<part ver=\"4\"><thickness leafValue=\"nan\"/></part>", true},
        {"<part ver=\"4\"><thickness leafValue=\"inf\"/></part>", true},
        {"<part ver=\"4\"><thickness leafValue=\"1e999\"/></part>", true},
        {"<part ver=\"4\"><diameter leafValue=\"-1\"/><partGeometry leafValue=\"Outside Pipe\"/></part>", true},
        {"<part ver=\"4\"><weld/></part>", true},
        {"<part ver=\"4\"><weld><w class=\"\"/></weld></part>", true},
        {"<part ver=\"4\"><streamDirection leafValue=\"45\"/></part>", false},
        {"<part ver=\"4\"><partGeometry leafValue=\"Sphere\"/></part>", false},
    };
    // The numeric rows try values that no range can hold: 1e999 is too large for a double, and nan
    // and inf are not finite. The last two rows load successfully, yet must leave the saved text
    // as it was.
    for (const auto& c : bad) {
        SCOPED_TRACE(c.xml);
        // Starts as false so that a load which throws counts as refused, just like one that
        // returns false.
        bool accepted = false;
        try {
            accepted = load(part, QLatin1String(c.xml));
        } catch (const zor::Exception& e) {
            EXPECT_FALSE(e.message().isEmpty());
        }
        EXPECT_EQ(accepted, !c.refused);
        ParamDoc after;
        // Compared after each row, accepted ones included, so a row that leaves a trace is
        // reported under its own XML.
        EXPECT_EQ(zor::config::test::savedElement(part, after).ownerDocument().toString(), saved);
    }
    // The part claims version 5, one above the present 4. The document starts at the
    // configuration, so this also shows that a child that is too new stops the load of its parent
    // with a VersionException.
    const auto newer = documentOf(QStringLiteral("<config ver=\"2\"><part ver=\"5\"/></config>"));
    EXPECT_THROW(newer.applyWhole(&config), zor::VersionException);
    ParamDoc after;
    EXPECT_EQ(zor::config::test::savedElement(part, after).ownerDocument().toString(), saved);
}
