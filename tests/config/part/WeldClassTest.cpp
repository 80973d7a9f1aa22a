/*
 * Checks the structure of the weld classes: their type paths, the order of their children and the
 * order in which those are destroyed. The first test needs static names alone. The other two open
 * a checked file and commit a thickness of 30 before they switch the class, since the constructed
 * bevels must fit into the part for the switch to be accepted.
 */
#include "config/ConfigEnvironment.h"

#include "config/part/Part.h"
#include "config/PartTestKit.h"
#include "config/part/WeldAsymetricalDoubleV.h"
#include "config/part/WeldCustomUJ.h"
#include "config/part/WeldSingleU.h"
#include "param/Transaction.h"

#include <gtest/gtest.h>

using namespace zor::config;
using zor::config::test::CheckedFile;
using zor::config::test::setWeldClass;
using zor::datatype::Length;
using zor::param::Param;
using zor::param::Transaction;

TEST(WeldClassTest, typePathOfASingleUHoldsEveryLevelInOrder)
{
    const QString path = WeldSingleU::staticTypePath();
    int from = 0;
    // Each search starts one past the previous hit, so a level that is present but out of order
    // fails just as a missing one does.
    for (const char* level : {"[config::Weld]", "[config::WeldAsymetricalDoubleU]", "[config::WeldAsymetricalSingleU]",
                              "[config::WeldSingleU]"}) {
        const int at = path.indexOf(QLatin1String(level), from);
        EXPECT_GE(at, from) << level;
        from = at + 1;
    }
    EXPECT_EQ(WeldAsymetricalDoubleV::Bevel::Width::staticTypeName(),
              QStringLiteral("config::WeldAsymetricalDoubleV::Bevel::Width"));
    EXPECT_EQ(WeldAsymetricalDoubleU::CurveBevel::OffsetCenter::staticTypeName(),
              QStringLiteral("config::WeldAsymetricalDoubleU::CurveBevel::OffsetCenter"));
}

TEST(WeldClassTest, bevelsCarryTheLocationsInTheirOrder)
{
    const CheckedFile open;
    Part& part = open.file->config().part();
    {
        Transaction guard;
        part.thickness.setValue(Length(30));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    ASSERT_TRUE(setWeldClass(part, QStringLiteral("config::WeldAsymetricalDoubleV")));
    Transaction guard;
    auto& weld = static_cast<WeldAsymetricalDoubleV&>(*part.weld());
    // The keys come in the order of the children, in which the right face precedes the left one
    // and the bottom width the top one.
    EXPECT_EQ(zor::config::test::keysOf(weld),
              (QStringList{"weldtype", "direction", "rootGap", "topLeftBevel", "topRightBevel", "bottomLeftBevel",
                           "bottomRightBevel", "faceRight", "faceLeft", "bottomWidth", "topWidth"}));
    // The location values must count 0 to 3 in the order top left, top right, bottom left, bottom
    // right.
    int expected = 0;
    for (const auto* bevel : {&weld.topLeftBevel, &weld.topRightBevel, &weld.bottomLeftBevel, &weld.bottomRightBevel})
        EXPECT_EQ(int(bevel->location.get().value()), expected++);
    EXPECT_EQ(weld.bottomRightBevel.location.get().toString(), QStringLiteral("Bottom Right"));
}

TEST(WeldClassTest, customUJDestroysTheDoubleUMembersInReverseOrder)
{
    const CheckedFile open;
    Part& part = open.file->config().part();
    {
        Transaction guard;
        part.thickness.setValue(Length(30));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    ASSERT_TRUE(setWeldClass(part, QStringLiteral("config::WeldCustomUJ")));
    QStringList destroyed;
    QStringList built;
    {
        // Only the children of the present weld are connected; those of the weld that replaces it
        // add nothing to the list.
        Transaction guard;
        for (Param* child : part.weld()->children()) {
            // The name is copied before the connection because QObject emits destroyed from its
            // own destructor, when the derived parts of the child are already gone. The list is
            // captured by reference and must outlive the children.
            const QString name = child->objectName();
            built << name;
            QObject::connect(child, &QObject::destroyed, [&destroyed, name] { destroyed << name; });
        }
    }
    // Going back to the plain class destroys the old weld, and its children report themselves
    // here.
    ASSERT_TRUE(setWeldClass(part, QStringLiteral("config::Weld")));
    std::reverse(built.begin(), built.end());
    EXPECT_EQ(destroyed, built);
    EXPECT_TRUE(built.contains(QStringLiteral("topLeftBevel")));
    // The first child built is the last one to go, so the weld type outlives the members added by
    // the derived kinds.
    EXPECT_EQ(destroyed.last(), QStringLiteral("weldtype"));
}
