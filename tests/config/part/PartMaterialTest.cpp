/*
 * Checks how choosing a material fills in the longitudinal and shear velocities of a part, and
 * which names the material and calibration block lists offer. Each velocity has its own table,
 * looked up by the exact material name, and a name missing from a table leaves that velocity as it
 * was. The tests change the part through committed transactions or by applying a document, then
 * read the velocities in a new transaction. Several steps build on the values left by the step
 * before.
 */
#include "config/ConfigEnvironment.h"

#include "config/part/Part.h"
#include "config/PartTestKit.h"
#include "param/Transaction.h"

#include <gtest/gtest.h>

using namespace zor::config;
using zor::config::test::CheckedFile;
using zor::config::test::documentOf;
using zor::datatype::Velocity;
using zor::param::Leaf;
using zor::param::Transaction;

namespace {

void setMaterial(Part& part, const char* name)
{
    // The change is committed before the helper returns, so callers open a new transaction to read
    // the result. A failed ASSERT leaves just this helper; the calling test carries on.
    Transaction guard;
    part.material.setValue(name);
    ASSERT_TRUE(guard.validateAndCommitOrCancel());
}

QStringList namesOf(const Leaf::ChoiceList& choices)
{
    QStringList names;
    for (const Leaf::Choice& c : choices) {
        // Each choice pairs a shown name with a stored value, and the two must be the same text.
        EXPECT_EQ(c.second, QVariant(c.first));
        names << c.first;
    }
    return names;
}

} // namespace

TEST(PartMaterialTest, materialSetsTheVelocitiesItsTablesKnow)
{
    const CheckedFile open;
    Part& part = open.file->config().part();
    // The order matters, as all steps act on the same part. "Glycerine" has no shear entry, so
    // 3.13 stays from "Aluminum". "Glass" has no longitudinal entry, so 1.93 stays from
    // "Glycerine" while shear becomes 3.43. Lower-case "aluminum" matches neither table and
    // changes nothing.
    const struct
    {
        const char* material;
        double longitudinal;
        double shear;
    } steps[] = {
        {"Aluminum", 6.32, 3.13}, {"Glycerine", 1.93, 3.13},   {"Glass", 1.93, 3.43},
        {"aluminum", 1.93, 3.43}, {"Steel, 1020", 5.89, 3.24}, {"Copper", 4.66, 2.26},
    };
    for (const auto& s : steps) {
        // Names the material in each failure message, since all steps share the same expectations.
        SCOPED_TRACE(s.material);
        setMaterial(part, s.material);
        Transaction guard;
        EXPECT_DOUBLE_EQ(part.longWaveVelocity.get().value(), s.longitudinal);
        EXPECT_DOUBLE_EQ(part.shearWaveVelocity.get().value(), s.shear);
    }
}

TEST(PartMaterialTest, typedVelocityStaysUntilAKnownMaterialIsChosen)
{
    const CheckedFile open;
    Part& part = open.file->config().part();
    setMaterial(part, "Steel, 1020");
    {
        Transaction guard;
        // Replaces the 5.89 that the material has just set. The unknown material chosen next must
        // leave this 5.92 alone.
        part.longWaveVelocity.setValue(Velocity(5.92));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    setMaterial(part, "Unobtainium");
    {
        Transaction guard;
        EXPECT_DOUBLE_EQ(part.longWaveVelocity.get().value(), 5.92);
    }
    setMaterial(part, "Iron");
    Transaction guard;
    // A known material overwrites the typed value. This 5.89 equals that of "Steel, 1020", so it
    // is the shear velocity, 3.23 against 3.24, that shows the new material's own entry.
    EXPECT_DOUBLE_EQ(part.longWaveVelocity.get().value(), 5.89);
    EXPECT_DOUBLE_EQ(part.shearWaveVelocity.get().value(), 3.23);
}

TEST(PartMaterialTest, storedVelocitiesWinOverTheirMaterial)
{
    const CheckedFile open;
    Part& part = open.file->config().part();
    {
        // The document gives both a material and a longitudinal velocity, and the stored 5.95 must
        // not be replaced by the table's value for the material.
        const auto doc = documentOf(QStringLiteral("<part ver=\"4\"><material leafValue=\"Steel\"/>"
                                                   "<longWaveVelocity leafValue=\"5.95\"/></part>"));
        ASSERT_TRUE(doc.applyWhole(&part));
        Transaction guard;
        EXPECT_DOUBLE_EQ(part.longWaveVelocity.get().value(), 5.95);
    }
    // Applied to the same part, this document names just a material. The 5.95 from before must not
    // linger, so both velocities come from the tables.
    const auto doc = documentOf(QStringLiteral("<part ver=\"4\"><material leafValue=\"Copper\"/></part>"));
    ASSERT_TRUE(doc.applyWhole(&part));
    Transaction guard;
    EXPECT_DOUBLE_EQ(part.longWaveVelocity.get().value(), 4.66);
    EXPECT_DOUBLE_EQ(part.shearWaveVelocity.get().value(), 2.26);
}

TEST(PartMaterialTest, listsOfferTheirNamesInOrder)
{
    const CheckedFile open;
    Part& part = open.file->config().part();
    Transaction guard;
    const QStringList materials{
        "Air",      "Aluminum", "AL 1100-0",  "AL 2014",        "AL 2024-T4", "AL 2117-T4",    "Berylium",
        "Brass",    "Bronze",   "Cadmium",    "Graphite/Epoxy", "Copper",     "Glass (plate)", "Glycerine",
        "Gold",     "Inconel",  "Iron",       "Iron, cast",     "Lead",       "Magnesium",     "Nickel",
        "Silver",   "Steel",    "Steel, 302", "Steel, 347",     "Steel, 410", "Steel, 1020",   "Steel, 1095",
        "Titanium", "Zinc",     "Zirconium"};
    // List equality covers the order as well as the names, so moving an entry fails the test. Both
    // arguments of enumValues must give the same list.
    EXPECT_EQ(namesOf(part.material.enumValues(true)), materials);
    EXPECT_EQ(namesOf(part.material.enumValues(false)), materials);
    const QStringList blocks{"IIW A2",
                             "IIW-Type 1",
                             "IIW-Type 2",
                             "Mini IIW-2",
                             "DC",
                             "SC",
                             "DS",
                             "DSC",
                             "4-Step",
                             "5-Step",
                             "10-Step",
                             "Tipsy Step",
                             "IOW Beam Profile",
                             "AWS Resolution",
                             "Type MAB Mini Angle Beam",
                             "Navships Test",
                             "Mini Resolution",
                             "V1/5 (A2) Calibration",
                             "V2 (A4) Calibration",
                             "30 FBH Resolution Block",
                             "ASTM E317, Hori & Verti. Lin.",
                             "ASTM E317, Resolution",
                             "K1 EN12223",
                             "K2 EN 27963/ISO 7963",
                             "VW"};
    EXPECT_EQ(namesOf(part.calBlockType.enumValues(false)), blocks);
    EXPECT_EQ(namesOf(part.calBlockType.enumValues(true)), blocks);
    // Neither leaf counts as enumerable although both offer choices; the tests above also set
    // materials that are not in the list.
    EXPECT_FALSE(part.material.isEnumerable());
    EXPECT_FALSE(part.calBlockType.isEnumerable());
    EXPECT_EQ(part.calBlockType.defaultValue().value(), QString());
    // Every listed material has its longitudinal velocity; the shear table lacks two and adds "Glass".
    EXPECT_EQ(Part::longWaveVelocities()->size(), 31);
    // 31 listed materials, less "Air" and "Glycerine", plus "Glass", make 30.
    EXPECT_EQ(Part::shearWaveVelocities()->size(), 30);
    // Together with the size of 31 this shows that the longitudinal table holds exactly the listed
    // names.
    for (const QString& m : materials)
        EXPECT_TRUE(Part::longWaveVelocities()->contains(m)) << m.toStdString();
    EXPECT_FALSE(Part::shearWaveVelocities()->contains(QStringLiteral("Air")));
    EXPECT_FALSE(Part::shearWaveVelocities()->contains(QStringLiteral("Glycerine")));
}
