/*
 * Exercises the preferences as a live tree: the order and values of creation, rules that tie one
 * setting to another, storing and loading as XML, rounding on a unit change, and the order of
 * destruction. Changes are made through commit() and values are read under a Transaction.
 * documentOf() turns a tree into bytes and applyDocument() loads them into another, while
 * withElement() alters them in between to imitate other documents. The unit tests work on the
 * shared appPrefs(), so they must leave it in metric units with a distance of 300 mm for the next
 * one.
 */
#include "config/PrefsTestKit.h"

#include "device/Device.h"
#include "device/List.h"
#include "param/leaf/LeafInput.h"

#include <QDomDocument>
#include <QDomElement>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>

using namespace zor::config;
using namespace zor::config::test;
using zor::param::Param;
using zor::param::Transaction;
namespace E = zor::enums::Prefs;

namespace {

// Lists the direct children in child order. Creation, brightness and destruction are all checked
// against this order, so names are neither sorted nor merged.
QStringList keysOf(const Param& param)
{
    QStringList names;
    for (const Param* child : param.children()) {
        // Display companions are named after their leaf with "_ui" added. Leaving them out keeps
        // the list to the settings themselves.
        if (!child->objectName().endsWith(QLatin1String("_ui")))
            names << child->objectName();
    }
    return names;
}

// Wraps a plain number in the leaf's value type, so tests can loop over enumerators. The number is
// not checked here.
Prefs::BrowserOrder::TType order(int v)
{
    return Prefs::BrowserOrder::TType(E::BrowserOrder::E(v));
}

Prefs::BrowserFilter::TType filter(int v)
{
    return Prefs::BrowserFilter::TType(E::BrowserFilter::E(v));
}

// System 0 is metric and 1 is imperial. A failed assertion leaves only this helper, not the
// calling test, which then goes on in the old units.
void setUnits(Prefs& prefs, int system)
{
    ASSERT_TRUE(commit([&] { prefs.unitSystem()->setValue(Prefs::UnitSystem::TType(E::UnitSystem::E(system))); }));
}

// The result is in millimetres whatever unit is displayed. The function opens a Transaction of its
// own, so it sees what was committed before the call.
double calibDistance(Prefs& prefs)
{
    Transaction guard;
    return prefs.encoderCalibDistance->get().value();
}

// The one element of the document with that tag, below the root.
QDomElement elementOf(const QByteArray& bytes, const QString& tag)
{
    // If the bytes cannot be parsed or the tag is absent, the result is a null element whose
    // attributes read as empty. QDom nodes are shared by reference, so the element stays readable
    // after the document goes out of scope.
    QDomDocument doc;
    doc.setContent(bytes);
    return doc.documentElement().elementsByTagName(tag).item(0).toElement();
}

// Returns a copy of the document in which one setting has the given version and value. A null
// version takes the attribute away, while an empty but non-null string would write an empty one.
QByteArray withElement(const QByteArray& bytes, const QString& tag, const QString& version, const QString& value)
{
    QDomDocument doc;
    doc.setContent(bytes);
    // Looks only directly below the root, unlike elementOf(), which searches at every depth. A
    // setting inside an annotation group would not be found and would be added again at the top.
    QDomElement e = doc.documentElement().firstChildElement(tag);
    // Some settings are not saved at all, such as the display range. Adding the element makes it
    // possible to test how loading treats it.
    if (e.isNull()) {
        e = doc.createElement(tag);
        doc.documentElement().appendChild(e);
    }
    if (version.isNull())
        e.removeAttribute(QStringLiteral("ver"));
    else
        e.setAttribute(QStringLiteral("ver"), version);
    e.setAttribute(QStringLiteral("leafValue"), value);
    return doc.toByteArray(1);
}

} // namespace

TEST(PrefsTreeTest, creationBuildsTheGeneralSettingsThenTheTableInOrderWithItsValues)
{
    ScratchPrefs scratch;
    Prefs& p = *scratch.prefs;
    Transaction guard;
    // The order is part of the contract. The annotation groups come last, and brightness, which
    // would follow powerSaving, is missing because the device has no backlight entry here.
    EXPECT_EQ(keysOf(p), (QStringList{"uiPalette",
                                      "language",
                                      "unitSystem",
                                      "dateFormat",
                                      "powerSaving",
                                      "encoderCalibDistance",
                                      "defaultPalette",
                                      "defaultDepthPalette",
                                      "lastCalibration",
                                      "keepMeasBar",
                                      "browserFilter",
                                      "browserOrder",
                                      "autoHideMenus",
                                      "nameGeneration",
                                      "reportType",
                                      "cursorsInfo",
                                      "annotationsInfo",
                                      "inspectionInfo",
                                      "probeInfo",
                                      "wedgeInfo",
                                      "scanInfo",
                                      "encoderInfo",
                                      "dacInfo",
                                      "dgsInfo",
                                      "view3DInfo",
                                      "logo",
                                      "warningInfo",
                                      "csvMode",
                                      "halfSkip",
                                      "nbBounceMax",
                                      "analysisReplayFrameRate",
                                      "aScanDisplayRange",
                                      "annotationPrefs"}));
    EXPECT_DOUBLE_EQ(p.encoderCalibDistance->get().value(), 300.0);
    EXPECT_EQ(p.defaultPalette.get().value(), "Rainbow");
    EXPECT_EQ(p.defaultDepthPalette.get().value(), "Grayscale");
    EXPECT_TRUE(p.lastCalibration.get().value().isEmpty());
    EXPECT_TRUE(p.keepMeasBar.get().value());
    EXPECT_EQ(int(p.browserFilter.get().value()), E::BrowserFilter::ALL_FILES);
    EXPECT_EQ(int(p.browserOrder.get().value()), E::BrowserOrder::DATE_MODIFIED);
    EXPECT_FALSE(p.autoHideMenus.get().value());
    EXPECT_EQ(int(p.nameGeneration.get().value()), E::NameGeneration::INCREMENTAL);
    EXPECT_EQ(int(p.reportType.get().value()), E::ReportType::EXPANDED);
    // Each toggle has a class of its own, so the list needs the common base spelled out; the
    // compiler cannot deduce one pointer type from them.
    for (const auto* toggle : std::initializer_list<const zor::param::LeafT<zor::BaseType<bool>>*>{
             &p.cursorsInfo, &p.annotationsInfo, &p.inspectionInfo, &p.probeInfo, &p.wedgeInfo, &p.scanInfo,
             &p.encoderInfo, &p.dacInfo, &p.dgsInfo, &p.view3DInfo, &p.warningInfo})
        EXPECT_TRUE(toggle->get().value()) << qPrintable(toggle->objectName());
    EXPECT_TRUE(p.logo.get().value().isEmpty());
    EXPECT_EQ(int(p.csvMode.get().value()), E::CsvExportMode::CONFIG);
    EXPECT_EQ(p.halfSkip.get().value(), 1u);
    EXPECT_EQ(p.nbBounceMax.get().value(), 30u);
    EXPECT_DOUBLE_EQ(p.analysisReplayFrameRate.get().value(), 8.0);
    EXPECT_EQ(int(p.aScanDisplayRange.get().value()), E::AScanDisplayRange::PERCENT_100);
    // Created values are committed ones too.
    EXPECT_EQ(p.browserOrder.oldValueString(), p.browserOrder.toString());
    // These two leaves have a separate object for display. In imperial units, for instance, the
    // distance is entered in inches there and stored here in millimetres.
    EXPECT_NE(p.encoderCalibDistance->uiLeaf(), p.encoderCalibDistance);
    EXPECT_NE(p.analysisReplayFrameRate.uiLeaf(), &p.analysisReplayFrameRate);
    EXPECT_EQ(p.type(), Param::GROUP);
}

TEST(PrefsTreeTest, annotationGroupsHoldTheirItemsTrueWithExactlyFourComments)
{
    ScratchPrefs scratch;
    Prefs::AnnotationPrefs& a = scratch.prefs->annotationPrefs;
    Transaction guard;
    EXPECT_EQ(keysOf(a), (QStringList{"generalPrefs", "cursorPosPrefs", "cursorMeasPrefs", "defectZonePrefs"}));
    EXPECT_EQ(keysOf(a.generalPrefs),
              (QStringList{"generalViewPref", "generalTypePref", "generalCommentPref1", "generalCommentPref2",
                           "generalCommentPref3", "generalCommentPref4"}));
    EXPECT_EQ(a.cursorPosPrefs.children().size(), 8);
    EXPECT_EQ(a.cursorMeasPrefs.children().size(), 10);
    EXPECT_EQ(a.defectZonePrefs.children().size(), 10);
    // Walks both levels, so a child of another class or an item created as false is found in
    // whichever group it sits. The path in the message tells which.
    for (const Param* group : a.children()) {
        for (const Param* item : group->children()) {
            auto* leaf = dynamic_cast<const Prefs::AnnotationPrefsItem*>(item);
            ASSERT_NE(leaf, nullptr) << qPrintable(item->path());
            EXPECT_TRUE(leaf->get().value()) << qPrintable(item->path());
        }
    }
    EXPECT_EQ(a.generalPrefs.commentPrefCount(), 4);
    struct Case
    {
        int position;
        const char* key;
    };
    // A position outside 0 to 3 gives the first comment and not null, so callers need no check of
    // their own: -1 and 4 both lead to generalCommentPref1.
    for (const Case& c : {Case{-1, "generalCommentPref1"}, Case{0, "generalCommentPref1"},
                          Case{3, "generalCommentPref4"}, Case{4, "generalCommentPref1"}})
        EXPECT_EQ(a.generalPrefs.commentPref(c.position)->objectName(), c.key) << c.position;
}

// Both ways to reach the setting must agree: the accessor gives null and no child has that name.
// This relies on the local device having no backlight, so a test that adds one has to remove it.
TEST(PrefsTreeTest, brightnessIsAbsentWithoutABacklightEntry)
{
    Transaction guard;
    EXPECT_EQ(appPrefs().brightness(), nullptr);
    EXPECT_EQ(appPrefs().findChild(QStringLiteral("brightness")), nullptr);
}

TEST(PrefsTreeTest, brightnessFollowsTheFirstBacklightWithItsOwnLowerLimitsAndIsStored)
{
    auto& backlights = *zor::device::List::localDevice()->backlight;
    zor::param::LeafInput<zor::datatype::Percent>* backlight = nullptr;
    // The backlight is created and committed before the preferences tree, because the tree gets
    // its brightness setting only if an entry is there. It belongs to the device's shared list.
    ASSERT_TRUE(commit([&] {
        backlight = new zor::param::LeafInput<zor::datatype::Percent>(&backlights, QStringLiteral("main"),
                                                                      zor::datatype::Percent(50.0));
    }));
    {
        // The inner scope destroys both preference trees before the backlight is removed below, so
        // no brightness setting is left following an entry that is gone.
        ScratchPrefs scratch;
        Prefs::Brightness* brightness = scratch.prefs->brightness();
        ASSERT_NE(brightness, nullptr);
        {
            Transaction guard;
            EXPECT_EQ(keysOf(*scratch.prefs).at(5), "brightness");
            EXPECT_DOUBLE_EQ(brightness->min().value(), 3.0);
            EXPECT_DOUBLE_EQ(brightness->uiMin().value(), 3.0);
            EXPECT_DOUBLE_EQ(brightness->step().value(), 2.0);
            // The value is taken over from the backlight, which was created with 50.
            EXPECT_DOUBLE_EQ(brightness->get().value(), 50.0);
        }
        ASSERT_TRUE(commit([&] { brightness->setValue(zor::datatype::Percent(71.0)); }));
        const QByteArray saved = documentOf(*scratch.prefs);
        EXPECT_EQ(elementOf(saved, QStringLiteral("brightness")).attribute(QStringLiteral("leafValue")), "71");
        // Moves the backlight away from the saved value. Otherwise the 71 checked after loading
        // could be left over from the earlier change.
        ASSERT_TRUE(commit([&] { backlight->setValue(zor::datatype::Percent(40.0)); }));
        ScratchPrefs copy(QStringLiteral("copy"));
        ASSERT_TRUE(applyDocument(saved, *copy.prefs));
        Transaction guard;
        // The check is on the backlight and not on the copy: loading the document has to reach the
        // device through the brightness setting.
        EXPECT_DOUBLE_EQ(backlight->get().value(), 71.0);
    }
    ASSERT_TRUE(commit([&] { backlights.removeChild(backlight); }));
}

// Sorting by file type is dropped for the modification date once a filter picks a single type. The
// other orders stay as they are.
TEST(PrefsTreeTest, aFilterMovesTheOrderOffFileTypeOnly)
{
    ScratchPrefs scratch;
    Prefs& p = *scratch.prefs;
    ASSERT_TRUE(commit([&] { p.browserOrder.setValue(order(E::BrowserOrder::FILE_TYPE)); }));
    ASSERT_TRUE(commit([&] { p.browserFilter.setValue(filter(E::BrowserFilter::WEDGE)); }));
    {
        Transaction guard;
        EXPECT_EQ(int(p.browserOrder.get().value()), E::BrowserOrder::DATE_MODIFIED);
    }
    for (int kept : {E::BrowserOrder::FILE_NAME, E::BrowserOrder::FILE_PATH}) {
        // The kept order and a first filter are set together, and the filter is then changed
        // again. This covers the step from one filter to another, not only the one away from all
        // files.
        ASSERT_TRUE(commit([&] {
            p.browserOrder.setValue(order(kept));
            p.browserFilter.setValue(filter(E::BrowserFilter::CSV_FILE));
        }));
        ASSERT_TRUE(commit([&] { p.browserFilter.setValue(filter(E::BrowserFilter::REPORT)); }));
        Transaction guard;
        EXPECT_EQ(int(p.browserOrder.get().value()), kept);
    }
}

TEST(PrefsTreeTest, orderingByFileTypeIsRefusedWithAFileTypeFilter)
{
    ScratchPrefs scratch;
    Prefs& p = *scratch.prefs;
    {
        Transaction guard;
        p.browserFilter.setValue(filter(E::BrowserFilter::UT_PROBE));
        p.browserOrder.setValue(order(E::BrowserOrder::FILE_TYPE));
        QString reason(QLatin1String(""));
        // setValue() lets the pair through, and only the validation of the whole transaction
        // refuses it. Until then the two values may be in conflict.
        EXPECT_FALSE(Transaction::Validate(reason));
        // Drops the refused pair, so the commit below starts from the created values.
        Transaction::cancel();
    }
    EXPECT_TRUE(commit([&] {
        p.browserFilter.setValue(filter(E::BrowserFilter::ALL_FILES));
        p.browserOrder.setValue(order(E::BrowserOrder::FILE_TYPE));
    }));
}

TEST(PrefsTreeTest, reportTypeOfVersionOneTakesTheOldNamesAndIsSavedAsVersionTwo)
{
    ScratchPrefs scratch;
    const QByteArray base = documentOf(*scratch.prefs);
    struct Case
    {
        const char* version;
        const char* value;
        int expected;
    };
    // Version 1 knew the names "Short" and "Long". A missing version counts as version 1, and a
    // new name such as "Shortened" is accepted there too.
    for (const Case& c :
         {Case{"1", "Short", E::ReportType::SHORTENED}, Case{nullptr, "Short", E::ReportType::SHORTENED},
          Case{"1", "Long", E::ReportType::EXPANDED}, Case{"1", "Shortened", E::ReportType::SHORTENED}}) {
        ScratchPrefs target(QStringLiteral("target"));
        // Starts from the opposite value, as the two enumerators are 0 and 1. The expected value
        // can then only come from the document.
        ASSERT_TRUE(commit(
            [&] { target.prefs->reportType.setValue(Prefs::ReportType::TType(E::ReportType::E(1 - c.expected))); }));
        const QString version = c.version ? QString::fromLatin1(c.version) : QString();
        ASSERT_TRUE(applyDocument(
            withElement(base, QStringLiteral("reportType"), version, QString::fromLatin1(c.value)), *target.prefs));
        {
            Transaction guard;
            EXPECT_EQ(int(target.prefs->reportType.get().value()), c.expected) << c.value;
        }
        // Saving again writes the current version and the new name, so "Short" becomes "Shortened"
        // after one load and save.
        const QDomElement saved = elementOf(documentOf(*target.prefs), QStringLiteral("reportType"));
        EXPECT_EQ(saved.attribute(QStringLiteral("ver")), "2");
        EXPECT_EQ(saved.attribute(QStringLiteral("leafValue")), E::ReportType::strings.at(c.expected));
    }
}

TEST(PrefsTreeTest, reportTypeOfVersionTwoKeepsItsValueForAnOldName)
{
    ScratchPrefs scratch;
    const QByteArray doc = withElement(documentOf(*scratch.prefs), QStringLiteral("reportType"), QStringLiteral("2"),
                                       QStringLiteral("Short"));
    // Moves the value off the created one, so a load that put the created value back would be
    // noticed.
    ASSERT_TRUE(
        commit([&] { scratch.prefs->reportType.setValue(Prefs::ReportType::TType(E::ReportType::SHORTENED)); }));
    // The ordinary loading logs the unknown name and keeps the value.
    EXPECT_TRUE(applyDocument(doc, *scratch.prefs));
    Transaction guard;
    EXPECT_EQ(int(scratch.prefs->reportType.get().value()), E::ReportType::SHORTENED);
}

// Collects tags depth first, each parent before its children. It starts below the given element,
// so the root's own attribute is checked separately by the caller.
static void collectVersioned(const QDomElement& element, QStringList& tags)
{
    for (QDomElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.hasAttribute(QStringLiteral("ver")))
            tags << e.tagName();
        collectVersioned(e, tags);
    }
}

TEST(PrefsTreeTest, onlyTheReportTypeWritesAVersion)
{
    ScratchPrefs scratch;
    QDomDocument doc;
    doc.setContent(documentOf(*scratch.prefs));
    QStringList versioned;
    collectVersioned(doc.documentElement(), versioned);
    // Leaves at version 1 write no version, which fits the reading of a missing one as version 1.
    // A leaf raised to version 2 would appear in this list.
    EXPECT_EQ(versioned, QStringList{"reportType"});
    EXPECT_EQ(elementOf(documentOf(*scratch.prefs), QStringLiteral("reportType")).attribute(QStringLiteral("ver")),
              "2");
    EXPECT_FALSE(doc.documentElement().hasAttribute(QStringLiteral("ver")));
}

TEST(PrefsTreeTest, aScanDisplayRangeIsNeverStoredNorRead)
{
    ScratchPrefs scratch;
    Prefs& p = *scratch.prefs;
    ASSERT_TRUE(commit(
        [&] { p.aScanDisplayRange.setValue(Prefs::AScanDisplayRange::TType(E::AScanDisplayRange::PERCENT_200)); }));
    const QByteArray saved = documentOf(p);
    EXPECT_TRUE(elementOf(saved, QStringLiteral("aScanDisplayRange")).isNull());

    ScratchPrefs copy(QStringLiteral("copy"));
    // The saved document has no such element, so withElement() adds one. Loading succeeds but
    // leaves the range at its created 100 percent, so storing and reading are shown to be off
    // independently.
    ASSERT_TRUE(applyDocument(
        withElement(saved, QStringLiteral("aScanDisplayRange"), QString(), QStringLiteral("200%")), *copy.prefs));
    Transaction guard;
    EXPECT_EQ(int(copy.prefs->aScanDisplayRange.get().value()), E::AScanDisplayRange::PERCENT_100);
}

TEST(PrefsTreeTest, maxAmplitudeFollowsTheRange)
{
    ScratchPrefs scratch;
    Prefs::AScanDisplayRange& range = scratch.prefs->aScanDisplayRange;
    // The three ranges are numbered 0 to 2 and answer 100, 150 and 200. maxAmplitude() is called
    // after the commit, without an open Transaction.
    for (auto [value, amplitude] : {std::pair{0, 100.0}, std::pair{1, 150.0}, std::pair{2, 200.0}}) {
        const auto type = Prefs::AScanDisplayRange::TType(E::AScanDisplayRange::E(value));
        ASSERT_TRUE(commit([&] { range.setValue(type); }));
        EXPECT_DOUBLE_EQ(range.maxAmplitude(), amplitude) << value;
    }
}

TEST(PrefsTreeTest, unitChangeRoundsTheCalibrationDistanceToTensOfMillimetresOrWholeInches)
{
    Prefs& p = appPrefs();
    struct Case
    {
        double stored;
        int from;
        double afterChange;
        double afterReturn;
    };
    // 150 mm is 5.91 in, rounds to 6 in and is stored as 152.4 mm; back in metric that becomes
    // 150. 155 mm takes the same way and also returns as 150, so a round trip can lose the
    // original. From imperial, 300 mm stays 300 and returns as 12 in, or 304.8 mm.
    for (const Case& c : {Case{150.0, 0, 152.4, 150.0}, Case{155.0, 0, 152.4, 150.0}, Case{300.0, 1, 300.0, 304.8}}) {
        // The starting unit is set before the distance, because the change of unit would itself
        // round a distance stored earlier.
        setUnits(p, c.from);
        ASSERT_TRUE(commit([&] { p.encoderCalibDistance->setValue(zor::datatype::Length(c.stored)); }));
        setUnits(p, 1 - c.from);
        EXPECT_NEAR(calibDistance(p), c.afterChange, 1e-9) << c.stored;
        setUnits(p, c.from);
        EXPECT_NEAR(calibDistance(p), c.afterReturn, 1e-9) << c.stored;
    }
    // Puts the shared preferences back for the other tests. The unit goes first, since changing it
    // after the distance would round that again.
    setUnits(p, 0);
    ASSERT_TRUE(commit([&] { p.encoderCalibDistance->setValue(zor::datatype::Length(300.0)); }));
}

TEST(PrefsTreeTest, aDistanceEnteredInInchesIsKeptAsEntered)
{
    Prefs& p = appPrefs();
    setUnits(p, 1);
    // The companion takes inches, so 7.3 is stored as 185.42 mm. Entering a value does not round
    // it; only the change to metric below does, from 18.542 tens to 19, which is 190 mm.
    ASSERT_TRUE(commit([&] { p.encoderCalibDistance->uiLeaf()->setValue(zor::datatype::Length(7.3)); }));
    EXPECT_NEAR(calibDistance(p), 7.3 * 25.4, 1e-9);
    setUnits(p, 0);
    EXPECT_NEAR(calibDistance(p), 190.0, 1e-9);
    ASSERT_TRUE(commit([&] { p.encoderCalibDistance->setValue(zor::datatype::Length(300.0)); }));
}

TEST(PrefsTreeTest, unitChangeRoundsADistanceBelowTheMinimumToo)
{
    // 5 in lies below the 150 mm limit: rounded in the change's transaction, then refused with it.
    Prefs& p = appPrefs();
    setUnits(p, 1);
    {
        Transaction guard;
        // The value is below the minimum, but setValue() takes it within the transaction. The unit
        // change then rounds 12.7 tens to 13, giving 130 mm, still without regard to the limit.
        p.encoderCalibDistance->setValue(zor::datatype::Length(127.0));
        p.unitSystem()->setValue(Prefs::UnitSystem::TType(E::UnitSystem::METRIC));
        EXPECT_NEAR(p.encoderCalibDistance->get().value(), 130.0, 1e-9);
        Transaction::cancel();
    }
    // The first switch to imperial had committed 12 in, 304.8 mm. This switch back rounds it to
    // 300 again, which the last check relies on.
    setUnits(p, 0);
    EXPECT_DOUBLE_EQ(calibDistance(p), 300.0);
}

TEST(PrefsTreeTest, aHugeCalibrationDistanceRoundsWithoutOverflow)
{
    Prefs& p = appPrefs();
    {
        Transaction guard;
        // Far more than an integer can hold, so the rounding has to stay in floating point
        // throughout. It is also above the maximum of 1e+09, so the change is cancelled and never
        // committed.
        p.encoderCalibDistance->setValue(zor::datatype::Length(1e300));
        p.unitSystem()->setValue(Prefs::UnitSystem::TType(E::UnitSystem::IMPERIAL));
        const double rounded = p.encoderCalibDistance->get().value();
        EXPECT_TRUE(std::isfinite(rounded));
        // Compared as a ratio, because at this size the gap between neighbouring doubles is itself
        // enormous and an absolute tolerance would mean nothing.
        EXPECT_NEAR(rounded / 1e300, 1.0, 1e-12);
        Transaction::cancel();
    }
    EXPECT_DOUBLE_EQ(calibDistance(p), 300.0);
}

TEST(PrefsTreeTest, roundingToAStepHalvesAwayFromZeroAndKeepsWhatIsNotFinite)
{
    struct Case
    {
        double shown;
        double step;
        double rounded;
    };
    // The number is divided by the step, rounded and multiplied back. 15 with step 10 gives 1.5,
    // then 2, then 20, and -15 gives -20 in the same way, while 14.99 stays below the half and
    // gives 10.
    for (const Case& c : {Case{5.905, 1, 6}, Case{15.0, 10, 20}, Case{14.99, 10, 10}, Case{-15.0, 10, -20},
                          Case{-0.4, 1, -0.0}, Case{1e300, 10, 1e300}}) {
        EXPECT_DOUBLE_EQ(Prefs::EncoderCalibDistance::roundedToStep(c.shown, c.step), c.rounded) << c.shown;
    }
    // NaN is not equal to anything, itself included, so it cannot be checked by comparison as the
    // cases above are.
    EXPECT_TRUE(std::isnan(Prefs::EncoderCalibDistance::roundedToStep(std::nan(""), 10)));
    EXPECT_TRUE(std::isinf(Prefs::EncoderCalibDistance::roundedToStep(HUGE_VAL, 10)));
}

TEST(PrefsTreeTest, paletteChoicesAreTheRegisteredNamesInAscendingOrder)
{
    ScratchPrefs scratch;
    Prefs& p = *scratch.prefs;
    // Without a registered function the list of choices is empty for both palette leaves.
    Prefs::DefaultPalette::setPaletteNames(nullptr);
    {
        Transaction guard;
        EXPECT_TRUE(p.defaultPalette.enumValues(false).isEmpty());
        EXPECT_TRUE(p.defaultDepthPalette.enumValues(true).isEmpty());
    }
    // Registered in descending order on purpose, so that the ascending result shows the sorting.
    // One registration serves both palettes, although it is made through DefaultPalette.
    Prefs::DefaultPalette::setPaletteNames([] { return QStringList{"Rainbow", "Grayscale"}; });
    const zor::param::Leaf::ChoiceList expected{{"Grayscale", QVariant(QStringLiteral("Grayscale"))},
                                                {"Rainbow", QVariant(QStringLiteral("Rainbow"))}};
    {
        Transaction guard;
        EXPECT_EQ(p.defaultPalette.enumValues(false), expected);
        EXPECT_EQ(p.defaultDepthPalette.enumValues(false), expected);
    }
    // The registration is shared by all trees and would otherwise stay in force for later tests.
    Prefs::DefaultPalette::setPaletteNames(nullptr);
}

TEST(PrefsTreeTest, theWholeBranchRoundTripsThroughItsStoredDocument)
{
    ScratchPrefs scratch;
    Prefs& p = *scratch.prefs;
    // Values of each kind, all different from the created ones and inside their limits, with a
    // path beyond ASCII and two toggles deep in the annotation groups. Position 2 is
    // generalCommentPref3.
    ASSERT_TRUE(commit([&] {
        p.defaultPalette.setValue(Prefs::TextValue(QStringLiteral("Copper")));
        p.logo.setValue(Prefs::TextValue(QStringLiteral("/logos/ünï.png")));
        p.keepMeasBar.setValue(Prefs::BoolValue(false));
        p.browserFilter.setValue(filter(E::BrowserFilter::DUZOZI));
        p.nameGeneration.setValue(Prefs::NameGeneration::TType(E::NameGeneration::ENCODER_STAMPED));
        p.reportType.setValue(Prefs::ReportType::TType(E::ReportType::SHORTENED));
        p.halfSkip.setValue(Prefs::CountValue(7));
        p.nbBounceMax.setValue(Prefs::CountValue(99));
        p.analysisReplayFrameRate.setValue(zor::datatype::Frequency(25.0));
        p.encoderCalibDistance->setValue(zor::datatype::Length(420.0));
        p.annotationPrefs.defectZonePrefs.defectZoneAreaPref.setValue(Prefs::BoolValue(false));
        p.annotationPrefs.generalPrefs.commentPref(2)->setValue(Prefs::BoolValue(false));
    }));
    const QByteArray saved = documentOf(p);
    ScratchPrefs copy(QStringLiteral("copy"));
    // Makes sure that the documents differ before loading. If they were equal already, the
    // comparison at the end would prove nothing.
    ASSERT_NE(documentOf(*copy.prefs), saved);
    ASSERT_TRUE(applyDocument(saved, *copy.prefs));
    // Compares the whole bytes, so order, versions and formatting count as well as values. The
    // trees have different names, which therefore must not appear in the document.
    EXPECT_EQ(documentOf(*copy.prefs), saved);
}

TEST(PrefsTreeTest, membersDieInReverseOrderOfConstructionEachAfterItsDisplayCompanion)
{
    // Made on the heap so that the test decides when it dies, while the list that records the
    // destruction is still alive.
    auto* scratch = new ScratchPrefs;
    QStringList order;
    auto record = [&order](Param* p) {
        // The name is copied at connection time. When destroyed() is emitted the object is already
        // down to its QObject part and must not be asked as a Param any more.
        QObject::connect(p, &QObject::destroyed, [&order, name = p->objectName()] { order << name; });
    };
    {
        Transaction guard;
        for (Param* child : scratch->prefs->children())
            record(child);
        record(scratch->prefs->encoderCalibDistance->uiLeaf());
        record(scratch->prefs->analysisReplayFrameRate.uiLeaf());
    }
    // Taken before the delete, since the children cannot be listed afterwards.
    const QStringList built = keysOf(*scratch->prefs);
    delete scratch;
    QStringList members = order;
    members.removeAll(QStringLiteral("encoderCalibDistance_ui"));
    members.removeAll(QStringLiteral("analysisReplayFrameRate_ui"));
    // With the companions taken out, the recorded names must be the creation order read backwards,
    // from annotationPrefs down to uiPalette.
    EXPECT_EQ(members, QStringList(built.crbegin(), built.crend()));
    for (const char* key : {"encoderCalibDistance", "analysisReplayFrameRate"}) {
        const int companion = order.indexOf(QStringLiteral("%1_ui").arg(QLatin1String(key)));
        // A missing companion gives -1, and adding 1 would then make 0, a real position. The
        // assertion rules that out before the comparison.
        ASSERT_GE(companion, 0) << key;
        // The companion has to go directly before its leaf, with no other member destroyed in
        // between.
        EXPECT_EQ(companion + 1, order.indexOf(QLatin1String(key))) << key;
    }
}
