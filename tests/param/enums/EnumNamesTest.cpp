/*
 * Checks the stored English names of the enumerations against their values: order, exact spelling,
 * number and uniqueness. The sweeping checks walk test::enumRows(), whose rows pair a type id with
 * its names list and the expected first and last name, while single spellings are looked up in the
 * lists directly. Names are read by position, so a name inserted, dropped or moved shifts the
 * meaning of those after it.
 */
#include "param/EnumTable.h"

#include "param/enums/Enum.h"
#include "param/enums/Enums.h"

#include <QMetaType>

#include <gtest/gtest.h>

using namespace zor;
using namespace zor::enums;

namespace {

std::string text(const QString& s)
{
    return s.toStdString();
}

} // namespace

TEST(EnumNamesTest, everyListHasItsNamesInValueOrder)
{
    ASSERT_EQ(test::enumRows().size(), 92u);
    for (const test::EnumRow& row : test::enumRows()) {
        SCOPED_TRACE(row.metaTypeName);
        // ASSERT leaves the test at a null or empty list, because the lines after it dereference
        // the pointer and call first() and last(), which need an element.
        ASSERT_NE(row.names, nullptr);
        EXPECT_EQ(row.names->size(), row.count);
        ASSERT_FALSE(row.names->isEmpty());
        EXPECT_EQ(text(row.names->first()), row.first);
        EXPECT_EQ(text(row.names->last()), row.last);
        EXPECT_STREQ(QMetaType::typeName(row.typeId), row.metaTypeName) << "registered under its full name";
    }
}

TEST(EnumNamesTest, namesKeepTheirExactLettersSpacesAndCase)
{
    // The small l of "left" in one name and the capital R of "Right" in the other are both
    // expected; evening them out would break a match by text.
    EXPECT_EQ(Probe::ElementLayout::strings.at(Probe::ElementLayout::TOP_LEFT_COLUMN),
              QStringLiteral("Top left Column"));
    EXPECT_EQ(Probe::ElementLayout::strings.at(Probe::ElementLayout::TOP_RIGHT_COLUMN),
              QStringLiteral("Top Right Column"));
    EXPECT_EQ(CursorType::strings.at(CursorType::CROSS_HAIR), QStringLiteral("Cross hair"));
    EXPECT_EQ(CursorType::strings.at(CursorType::TCG_CURSOR), QStringLiteral("TCG Cursor"));
    EXPECT_EQ(Encoder::AxisName::strings.at(Encoder::AxisName::U), QStringLiteral("u"));
    EXPECT_EQ(Encoder::AxisName::strings.at(Encoder::AxisName::V), QStringLiteral("v"));
    EXPECT_EQ(ScanSmoothing::strings.at(ScanSmoothing::PEAK_HOLD), QStringLiteral("PeakHold"));
    EXPECT_EQ(Scan::SignalRectification::strings.at(Scan::SignalRectification::UNIPOLAR_POS),
              QStringLiteral("Unipolar+"));
    EXPECT_EQ(Scan::SignalRectification::strings.at(Scan::SignalRectification::UNIPOLAR_NEG),
              QStringLiteral("Unipolar-"));
    EXPECT_EQ(Encoder::Setup::strings.at(2), QStringLiteral("Scan & Index Axes"));
    EXPECT_EQ(Scan::TypeFilter::strings.at(8), QStringLiteral("PA, Full Rectified"));
    EXPECT_EQ(Prefs::AScanDisplayRange::strings.at(0), QStringLiteral("100%"));
    EXPECT_EQ(Inspection::OperatorQualification::strings.at(0), QStringLiteral(""));
    EXPECT_EQ(Model3D::BeamDivergenceCoefficient::strings.at(1), QStringLiteral("-1.5 dB"));
}

TEST(EnumNamesTest, aNameMeansSomethingOnlyInItsOwnEnumeration)
{
    EXPECT_EQ(viewoptions::DepthAmplitude::strings.indexOf(QStringLiteral("Depth Mode")), 1);
    EXPECT_EQ(viewoptions::DepthPath::strings.indexOf(QStringLiteral("Depth Mode")), 1);
    EXPECT_EQ(viewoptions::PaletteAdjust::strings.indexOf(QStringLiteral("Manual")), 1);
    EXPECT_EQ(Scan::PRFControl::strings.indexOf(QStringLiteral("Manual")), 1);
    // "Manual" is at 1 in the other three lists checked here and at 2 in this one, so a name can
    // be turned into a value only when its enumeration is known.
    EXPECT_EQ(Encoder::Type::strings.indexOf(QStringLiteral("Manual")), 2);
    EXPECT_EQ(wizard::TcgWizardType::strings.indexOf(QStringLiteral("Manual")), 1);
    EXPECT_EQ(ScanDACUnits::strings, (QStringList{QStringLiteral("dB"), QStringLiteral("Percent")}));
    EXPECT_EQ(ScanDGSUnits::strings,
              (QStringList{QStringLiteral("dB"), QStringLiteral("Percent"), QStringLiteral("ERS")}));

    int listsWithNone = 0;
    for (const test::EnumRow& row : test::enumRows()) {
        const int at = row.names->indexOf(QStringLiteral("None"));
        if (at >= 0) {
            ++listsWithNone;
            EXPECT_EQ(at, 0) << row.metaTypeName;
        }
    }
    EXPECT_EQ(listsWithNone, 11) << "nine display-name lists, the user signals and the scan smoothing";
}

TEST(EnumNamesTest, namesAreDistinctWithinAListButForTheTwoThicknessBScans)
{
    for (const test::EnumRow& row : test::enumRows()) {
        // Removing duplicates detaches this copy and leaves the shared list alone. View2dType has
        // 46 names of which two are equal, so 45 remain.
        QStringList names = *row.names;
        names.removeDuplicates();
        const int expected = row.typeId == qMetaTypeId<View2dType::E>() ? row.count - 1 : row.count;
        EXPECT_EQ(names.size(), expected) << row.metaTypeName;
    }
    // indexOf() can find only the first of these two values, so this name does not lead back to a
    // unique value.
    EXPECT_EQ(View2dType::strings.at(View2dType::THICKNESS_B_SCAN), QStringLiteral("Thickness B-Scan"));
    EXPECT_EQ(View2dType::strings.at(View2dType::ENCODED_THICKNESS_B_SCAN), QStringLiteral("Thickness B-Scan"));
}

TEST(EnumNamesTest, listsHoldOneNamePerValueExceptTheTwoKnownOnes)
{
    struct Case
    {
        int values;
        int names;
    };
    const Case cases[] = {
        {ClockFrequency::_E_COUNT, ClockFrequency::strings.size()},
        {CursorType::_E_COUNT, CursorType::strings.size()},
        {viewoptions::Rulers::_E_COUNT, viewoptions::Rulers::strings.size()},
        {Encoder::AxisName::_E_COUNT, Encoder::AxisName::strings.size()},
        {Scan::SubSampling::_E_COUNT, Scan::SubSampling::strings.size()},
        {param::Param::_E_COUNT, param::Param::typeNames.size()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.values, c.names);
    // Value 46 of View2dType has no name, and name 4 of UserState has no value. Code that indexes
    // a list must therefore check the list's size, not only _E_COUNT.
    EXPECT_EQ(int(View2dType::_E_COUNT), 47);
    EXPECT_EQ(View2dType::strings.size(), 46);
    EXPECT_EQ(int(UserState::_E_COUNT), 4);
    EXPECT_EQ(UserState::strings.size(), 5);
    EXPECT_EQ(UserState::strings.at(4), QStringLiteral("Analysis"));
}

TEST(EnumNamesTest, aListIsBuiltOnceAndSharedByEveryReader)
{
    const QStringList& first = TravelMode::strings;
    const QStringList& again = TravelMode::strings.list();
    // Equal addresses show that both ways of reading reach one list object. The copy below is a
    // separate QStringList that still shares its data until one of them is changed.
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(&*TravelMode::strings.begin(), &first.at(0));
    QStringList copy = TravelMode::strings;
    EXPECT_TRUE(copy.isSharedWith(first));
}
