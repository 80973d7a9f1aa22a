/*
 * Pins the fixed tables that layouts are read with: the option keys, the labels of items that are
 * not views, the numbers behind view type names, and the focal law error texts. Sizes are checked
 * along with single entries, so an entry added to or dropped from a table shows up here.
 */
#include "layout/doc/LayoutTables.h"

#include "flc/Error.h"

#include <gtest/gtest.h>

namespace {

TEST(LayoutTablesTest, twelveOptionKeys)
{
    // The list is compared as a whole, so the order of the keys counts as well.
    EXPECT_EQ(viewOptionKeys(),
              (QStringList{"orientation", "depthPathMode", "zoom", "zoomFactor", "zoomAxisFactor", "frameRange",
                           "frameStart", "topRuler", "bottomRuler", "leftRuler", "rightRuler", "options"}));
}

TEST(LayoutTablesTest, itemLabelsKeyNonViewItemsOnly)
{
    const QHash<QString, QString>& labels = layoutItemLabels();
    EXPECT_EQ(labels.size(), 5);
    EXPECT_EQ(labels.value(QStringLiteral("LayoutItemModel3D")), QStringLiteral("3D"));
    EXPECT_EQ(labels.value(QStringLiteral("LayoutItemSummary")), QStringLiteral("Cfg"));
    EXPECT_EQ(labels.value(QStringLiteral("LayoutItemHelpBrowser")), QStringLiteral("Help"));
    EXPECT_EQ(labels.value(QStringLiteral("LayoutItemMeasurement")), QStringLiteral("Meas"));
    // value() gives an empty string for a missing key too, so the check below would mean nothing
    // without this one.
    ASSERT_TRUE(labels.contains(QStringLiteral("LayoutItemDefault")));
    EXPECT_EQ(labels.value(QStringLiteral("LayoutItemDefault")), QStringLiteral(""));
    EXPECT_FALSE(labels.contains(QStringLiteral("HViewFrame")));
    EXPECT_EQ(depthModeMark, QChar(0x21D3));
}

TEST(LayoutTablesTest, viewTypeTablesOfTheTwoViewClasses)
{
    const auto& tables = viewTypeNameTables();
    EXPECT_EQ(tables.size(), 2);
    // The table is dereferenced at once, so the class name has to be a key of the outer table.
    const QHash<QString, short>& frame = *tables.value(QStringLiteral("HViewFrame"));
    const QHash<QString, short>& model3d = *tables.value(QStringLiteral("LayoutItemModel3D"));
    EXPECT_EQ(frame.value(QStringLiteral("ascan")), 1);
    EXPECT_EQ(frame.value(QStringLiteral("cscan")), 7);
    EXPECT_EQ(frame.value(QStringLiteral("conventional")), 30);
    // Entered twice, the later value holds.
    EXPECT_EQ(frame.value(QStringLiteral("thicknessbscanenc")), 6);
    EXPECT_EQ(frame.size(), 46);
    EXPECT_EQ(model3d.size(), 9);
    EXPECT_EQ(model3d.value(QStringLiteral("probe")), 1);
    // "probe" and "element" share the number 1, so a number can't be turned back into a single
    // name.
    EXPECT_EQ(model3d.value(QStringLiteral("element")), 1);
    EXPECT_EQ(model3d.value(QStringLiteral("live")), 7);
}

TEST(LayoutTablesTest, focalLawErrorTexts)
{
    EXPECT_EQ(zor::flc::Error::text(0), QStringLiteral("OK"));
    EXPECT_EQ(zor::flc::Error::text(28), QStringLiteral("Beam reflected back into part."));
    // 28 is the last code tested with a text of its own; for 29 the result ends with the number
    // instead.
    EXPECT_TRUE(zor::flc::Error::text(29).endsWith(QLatin1String("::29(BAD)")));
}

} // namespace
