/*
 * Checks what the preference leaves and groups answer about themselves: type names and paths,
 * texts, help pages, widget flags, limits, decimals, choices and translation contexts. A table
 * with one row per leaf drives the first test, which finds each leaf by its object name and
 * compares it field by field. The later tests address members directly, for range checks,
 * annotation items and groups, enabling under a parent, and the context in which a text is looked
 * up. Every test reads under an open Transaction, and most take their tree from ScratchPrefs, so
 * the application's own preferences are not touched.
 */
#include "config/PrefsTestKit.h"

#include "param/leaf/Leaf.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QMetaType>
#include <QTranslator>
#include <QVariant>

#include <gtest/gtest.h>

using namespace zor::config;
using namespace zor::config::test;
using zor::param::Leaf;
using zor::param::Param;
using zor::param::Transaction;

namespace {

using BasePath = const QString& (*)();

// Yields the address of the getter, not its result. The table below is initialised at namespace
// scope, so the path itself is asked for only when the test calls basePath().
template <class Base>
BasePath pathOf()
{
    return &Base::staticTypePath;
}

using LengthInput = zor::param::LeafInput<zor::datatype::Length>;
using FrequencyInput = zor::param::LeafInput<zor::datatype::Frequency>;
using TextInput = zor::param::LeafInput<zor::BaseType<QString>>;
using BoolInput = zor::param::LeafInput<zor::BaseType<bool>>;
using CountInput = zor::param::LeafInput<zor::BaseType<unsigned int>>;
// Takes the scope that holds the enum, not the enum itself. The display range does not use this
// alias: it is built on LeafRTInput, so its row expects a different base path from the other
// enums.
template <class Scope>
using EnumInput = zor::param::LeafInput<zor::param::EnumValueOf<Scope>>;
using RangeInput = zor::param::LeafRTInput<zor::param::EnumValueOf<zor::enums::Prefs::AScanDisplayRange>>;

// Limits as editors read them: enums by value, the rest as their plain text.
QString text(const QVariant& v)
{
    // The dash keeps a missing limit apart from an empty one. Text leaves have "" as minimum,
    // maximum and step in the table, which means a valid variant that converts to an empty string.
    if (!v.isValid())
        return QStringLiteral("-");
    // Enums are caught before the general conversions, so that a limit reads as its number, such
    // as "11" for the last browser filter. The raw read as int holds only for enums stored in an
    // int.
    if (QMetaType::typeFlags(v.userType()) & QMetaType::IsEnumeration)
        return QString::number(*static_cast<const int*>(v.constData()));
    // The default format keeps six significant digits and turns to an exponent for large numbers:
    // 150 gives "150", but the calibration distance's maximum gives "1e+09". The table has to be
    // written in that form.
    if (v.userType() == QMetaType::Double)
        return QString::number(v.toDouble());
    // Booleans arrive here as "true" or "false" and counts as plain digits, which is why even the
    // step of a toggle is written "true" in its row.
    return v.toString();
}

// What one leaf is expected to answer. Limits are kept as the strings text() produces, so that
// lengths, enums, counts, toggles and texts can share one row type. Leaves are found by key, so
// the order of the rows does not matter.
struct Row
{
    // Object name of the leaf in the tree. It also labels failures and picks out the one leaf with
    // a higher element version.
    const char* key;
    // Used twice: as the type name itself and, in brackets, as the last part of the type path.
    const char* typeName;
    BasePath basePath;
    const char* shortName;
    const char* longName;
    const char* help;
    const char* page;
    // All widget property bits as one number. The comparison is exact, so a bit set or cleared in
    // a class must be followed here.
    int flags;
    // The default of the class, which is not the value the tree is created with. The calibration
    // distance shows the difference: its default is 0, below its own minimum of 150, while a new
    // tree holds 300.
    const char* defaultValue;
    const char* min;
    const char* max;
    const char* step;
    // 2 for the calibration distance, 9999 for the text leaves and 0 for the others.
    int decimals;
};

// Every leaf class of the application's preferences, as Table 1 and 2 give them.
const Row rows[] = {
    {"encoderCalibDistance", "config::Prefs::EncoderCalibDistance", pathOf<LengthInput>(), "Calib Distance",
     "Calib Distance", "How long the calibration distance should be", "", 30, "0", "150", "1e+09", "1", 2},
    {"defaultPalette", "config::Prefs::DefaultPalette", pathOf<TextInput>(), "Default Amp. Palette",
     "Default Amplitude Palette", "The default palette used when initializing new amplitude views.",
     "help/en/pref_default_palette.html", 85, "Rainbow", "", "", "", 9999},
    {"defaultDepthPalette", "config::Prefs::DefaultDepthPalette", pathOf<TextInput>(), "Default Depth Palette",
     "Default Depth Palette", "The default palette used when initializing new depth views.",
     "help/en/pref_default_palette.html", 85, "Grayscale", "", "", "", 9999},
    {"lastCalibration", "config::Prefs::LastCalibration", pathOf<TextInput>(), "Last Calibration (obsolete)",
     "Last Calibration (obsolete)", "", "", 81, "", "", "", "", 9999},
    {"keepMeasBar", "config::Prefs::KeepMeasurementBar", pathOf<BoolInput>(), "Keep Meas. Bar", "Keep Meas. Bar",
     "During live acquisition or analysis mode, always shows the measurement bar. Otherwise, it is shown only when "
     "focusing the views.",
     "help/en/pref_keep_measures.html", 87, "true", "false", "true", "true", 0},
    {"browserFilter", "config::Prefs::BrowserFilter", pathOf<EnumInput<zor::enums::Prefs::BrowserFilter>>(), "Filter",
     "Filter", "Only display files of the specified type.", "", 95, "0", "0", "11", "1", 0},
    {"browserOrder", "config::Prefs::BrowserOrder", pathOf<EnumInput<zor::enums::Prefs::BrowserOrder>>(), "Sort By",
     "Sort By", "File sorting order", "", 95, "1", "0", "3", "1", 0},
    {"autoHideMenus", "config::Prefs::AutoHideMenus", pathOf<BoolInput>(), "Auto-Hide Menus", "Auto-Hide Menus",
     "Hide the menu panel when ultrasonic views are shown.", "help/en/pref_auto_hide_menus.html", 95, "false", "false",
     "true", "true", 0},
    {"nameGeneration", "config::Prefs::NameGeneration", pathOf<EnumInput<zor::enums::Prefs::NameGeneration>>(),
     "Name Generation", "Name Generation", "Identifier appended to file name when saving new data files.",
     "help/en/pref_name_generation.html", 87, "1", "0", "2", "1", 0},
    {"reportType", "config::Prefs::ReportType", pathOf<EnumInput<zor::enums::Prefs::ReportType>>(), "Report Type",
     "Report Type", "Either Shortened or Expanded.", "help/en/pref_report_type.html", 87, "0", "0", "1", "1", 0},
    {"cursorsInfo", "config::Prefs::CursorsInfo", pathOf<BoolInput>(), "Cursors Info", "Cursors Info",
     "Insert the position of cursors into the report.", "help/en/pref_cursors_info.html", 87, "true", "false", "true",
     "true", 0},
    {"annotationsInfo", "config::Prefs::AnnotationsInfo", pathOf<BoolInput>(), "Annotations Info", "Annotations Info",
     "Insert the position of annotations into the report.", "help/en/pref_cursors_info.html", 87, "true", "false",
     "true", "true", 0},
    {"inspectionInfo", "config::Prefs::InspectionInfo", pathOf<BoolInput>(), "Inspection Info", "Inspection Info",
     "Insert the inspection details into the report.", "help/en/pref_inspection_info.html", 87, "true", "false", "true",
     "true", 0},
    {"probeInfo", "config::Prefs::ProbeInfo", pathOf<BoolInput>(), "Probe Info", "Probe Info",
     "Insert the probe configuration details into the report.", "help/en/pref_probe_info.html", 87, "true", "false",
     "true", "true", 0},
    {"wedgeInfo", "config::Prefs::WedgeInfo", pathOf<BoolInput>(), "Wedge Info", "Wedge Info",
     "Insert the wedge configuration details into the report.", "help/en/pref_wedge_info.html", 87, "true", "false",
     "true", "true", 0},
    {"scanInfo", "config::Prefs::ScanInfo", pathOf<BoolInput>(), "Scan Info", "Scan Info",
     "Insert the scan configuration details into the report.", "help/en/pref_scan_info.html", 87, "true", "false",
     "true", "true", 0},
    {"encoderInfo", "config::Prefs::EncoderInfo", pathOf<BoolInput>(), "Encoder Info", "Encoder Info",
     "Insert the encoder configuration details into the report.", "help/en/pref_encoder_info.html", 87, "true", "false",
     "true", "true", 0},
    {"dacInfo", "config::Prefs::DACInfo", pathOf<BoolInput>(), "DAC Info", "DAC Info",
     "Insert the DAC (Distance Amplitude Curve) details into the report (if any).", "help/en/pref_dac_info.html", 87,
     "true", "false", "true", "true", 0},
    {"dgsInfo", "config::Prefs::DGSInfo", pathOf<BoolInput>(), "DGS Info", "DGS Info",
     "Insert the DGS details into the report (if any).", "help/en/pref_dgs_info.html", 87, "true", "false", "true",
     "true", 0},
    {"view3DInfo", "config::Prefs::View3DInfo", pathOf<BoolInput>(), "3D Views Info", "3D Views Info",
     "Insert 3D view images in report.", "help/en/pref_3d_views_info.html", 87, "true", "false", "true", "true", 0},
    {"logo", "config::Prefs::ReportLogoFile", pathOf<TextInput>(), "Logo", "Logo File Path",
     "Logo file path to include in report.", "help/en/pref_logo_change_clear.html", 3, "", "", "", "", 9999},
    {"warningInfo", "config::Prefs::WarningInfo", pathOf<BoolInput>(), "Warnings Info", "Warnings Info",
     "Insert the warnings details into the report.", "help/en/pref_warnings_info.html", 87, "true", "false", "true",
     "true", 0},
    {"csvMode", "config::Prefs::CsvExportMode", pathOf<EnumInput<zor::enums::Prefs::CsvExportMode>>(),
     "CSV Export Mode", "CSV Export Mode", "Generate a CSV file of the Config or the Data.", "", 87, "0", "0", "1", "1",
     0},
    {"halfSkip", "config::Prefs::OverlayNbSkips", pathOf<CountInput>(), "Half Skip", "Half Skip Overlays",
     "Number of parts (half-skips) to display in 3D view.", "", 87, "1", "1", "50", "1", 0},
    {"nbBounceMax", "config::Prefs::BounceNbSkips", pathOf<CountInput>(), "Nb Bounce Max", "Maximum Number of Bounce",
     "Maximum Number of Beam Reflexion in the part displayed in 3D view.", "", 87, "30", "1", "100", "1", 0},
    {"analysisReplayFrameRate", "config::Prefs::AnalysisReplayFrameRate", pathOf<FrequencyInput>(), "Replay Frame Rate",
     "Replay Frame Rate", "Frame rate used when replaying a DUZOZI file.", "", 119, "8", "1", "30", "1", 0},
    {"aScanDisplayRange", "config::Prefs::AScanDisplayRange", pathOf<RangeInput>(), "Ampl. Range",
     "Amplitude Display Range", "Maximum Amplitude value displayed.", "help/en/pref_ascan_range.html", 119, "0", "0",
     "2", "1", 0},
};

} // namespace

TEST(PrefsClassesTest, everyLeafClassAnswersItsTextsFlagsAndLimits)
{
    ScratchPrefs scratch;
    // Declared after the tree, so it ends before the tree is destroyed.
    Transaction guard;
    for (const Row& r : rows) {
        // The same checks run for each row, so a failure needs the key to tell which leaf it is
        // about.
        SCOPED_TRACE(r.key);
        // The cast gives null both for a key that is not in the tree and for a child that is not a
        // leaf. The assertion below then ends the whole test, and the rows after it are not
        // checked.
        auto* leaf = dynamic_cast<Leaf*>(scratch.prefs->findChild(QString::fromLatin1(r.key)));
        ASSERT_NE(leaf, nullptr);
        EXPECT_EQ(leaf->typeName(), r.typeName);
        // For "probeInfo" this is the path of BoolInput followed by "[config::Prefs::ProbeInfo]".
        // Changing the base class of a leaf therefore changes its path, even if its name stays.
        EXPECT_EQ(leaf->typePath(), r.basePath() + "[" + r.typeName + "]");
        EXPECT_EQ(leaf->uiNameShort(), QString::fromUtf8(r.shortName));
        EXPECT_EQ(leaf->uiNameLong(), QString::fromUtf8(r.longName));
        EXPECT_EQ(leaf->helpString(), QString::fromUtf8(r.help));
        EXPECT_EQ(leaf->helpFile(), QString::fromUtf8(r.page));
        EXPECT_EQ(int(leaf->widgetProperties()), r.flags);
        // value() gives a default-made object when the variant holds another type. Asserting the
        // size first keeps the indexed reads below from running on such a result.
        const auto traits = leaf->traits(false).value<Leaf::Traits>();
        ASSERT_EQ(traits.size(), 5);
        EXPECT_EQ(text(traits.at(Leaf::Traits::Default)), r.defaultValue);
        EXPECT_EQ(text(traits.at(Leaf::Traits::Minimum)), r.min);
        EXPECT_EQ(text(traits.at(Leaf::Traits::Maximum)), r.max);
        EXPECT_EQ(text(traits.at(Leaf::Traits::Step)), r.step);
        EXPECT_EQ(leaf->decimals(), r.decimals);
        EXPECT_EQ(leaf->type(), Param::LEAF);
        // Only the report type is at version 2, because its stored names changed and older
        // documents need translating. The QByteArray makes this a comparison of characters; two
        // plain char pointers would be compared by address.
        EXPECT_EQ(leaf->elementVersion(), QByteArray(r.key) == "reportType" ? 2u : 1u);
    }
}

// Covers what the table cannot show. The palettes are text leaves and yet offer choices, and two
// other text leaves, the last calibration and the logo, are not open to editing.
TEST(PrefsClassesTest, choicesAndEditingFollowTheClass)
{
    ScratchPrefs scratch;
    Prefs& p = *scratch.prefs;
    Transaction guard;
    EXPECT_TRUE(p.defaultPalette.isEnumerable());
    EXPECT_TRUE(p.defaultDepthPalette.isEnumerable());
    EXPECT_TRUE(p.browserFilter.isEnumerable());
    EXPECT_TRUE(p.browserOrder.isEnumerable());
    EXPECT_FALSE(p.lastCalibration.isUiEnabled());
    EXPECT_FALSE(p.logo.isUiEnabled());
    EXPECT_TRUE(p.keepMeasBar.isUiEnabled());
    EXPECT_EQ(Prefs::staticTypeName(), "config::Prefs");
    // The base is spelled out in full because a plain Prefs here means the class in zor::config,
    // which would give the path of the class under test instead of its base's.
    EXPECT_EQ(p.typePath(), zor::param::Prefs::staticTypePath() + "[config::Prefs]");
}

// Both ends of a range belong to it, so each limit is tried together with a value just outside.
// Values are only offered to isInRange() and none is set.
TEST(PrefsClassesTest, limitsRefuseValuesOutsideTheirRange)
{
    ScratchPrefs scratch;
    Prefs& p = *scratch.prefs;
    Transaction guard;
    using Count = Prefs::CountValue;
    EXPECT_FALSE(p.nbBounceMax.isInRange(Count(0)));
    EXPECT_TRUE(p.nbBounceMax.isInRange(Count(1)));
    EXPECT_TRUE(p.nbBounceMax.isInRange(Count(100)));
    EXPECT_FALSE(p.nbBounceMax.isInRange(Count(101)));
    EXPECT_FALSE(p.halfSkip.isInRange(Count(0)));
    EXPECT_TRUE(p.halfSkip.isInRange(Count(1)));
    EXPECT_TRUE(p.halfSkip.isInRange(Count(50)));
    EXPECT_FALSE(p.halfSkip.isInRange(Count(51)));
    // The check works on the exact value, not on the shown one: with no decimals 30.01 would read
    // as 30, but it is above the maximum and refused.
    EXPECT_FALSE(p.analysisReplayFrameRate.isInRange(zor::datatype::Frequency(0.99)));
    EXPECT_TRUE(p.analysisReplayFrameRate.isInRange(zor::datatype::Frequency(30.0)));
    EXPECT_FALSE(p.analysisReplayFrameRate.isInRange(zor::datatype::Frequency(30.01)));
    EXPECT_FALSE(p.encoderCalibDistance->isInRange(zor::datatype::Length(149.9)));
    EXPECT_TRUE(p.encoderCalibDistance->isInRange(zor::datatype::Length(150.0)));
    // The cast makes a value one past the last filter, number 11. The enum type accepts it, so it
    // is the leaf's own limit that has to refuse it.
    EXPECT_FALSE(p.browserFilter.isInRange(Prefs::BrowserFilter::TType(zor::enums::Prefs::BrowserFilter::E(12))));
    EXPECT_TRUE(p.browserFilter.isInRange(Prefs::BrowserFilter::TType(zor::enums::Prefs::BrowserFilter::E(11))));
    // Created with "Incremental", while the class's default is "Date Stamped".
    EXPECT_EQ(int(p.nameGeneration.get().value()), 0);
    EXPECT_EQ(int(p.nameGeneration.defaultValue().value()), 1);
    Transaction::cancel();
}

// One class serves all annotation items, so their texts cannot come from the class. Each item uses
// its object name as the key into a table of texts, and the short and long names are the same
// text.
TEST(PrefsClassesTest, annotationItemsTakeTheirTextsFromTheDynamicTable)
{
    ScratchPrefs scratch;
    Prefs::AnnotationPrefs& a = scratch.prefs->annotationPrefs;
    Transaction guard;
    struct Case
    {
        const Prefs::AnnotationPrefsItem* item;
        const char* name;
        const char* help;
    };
    // At least one item from each of the four groups. Positions of comments count from 0 and their
    // texts from 1, so commentPref(1) is "Comment2".
    for (const Case& c :
         {Case{&a.generalPrefs.generalViewPref, "View", "Name of the view where the annotation was marked"},
          Case{a.generalPrefs.commentPref(1), "Comment2", "User comment 2"},
          Case{&a.cursorPosPrefs.cursorPosDeltaScanPref, "Δ Scan", "Length of the annotation in Scan axis"},
          Case{&a.cursorMeasPrefs.defectBondingPref, "Bonding",
               "Percentage of data under the bonding ratio reference specified in Measurements"},
          Case{&a.defectZonePrefs.defectZoneDeltaDepthPref, "Δ Depth", "Length of the defect zone in Depth axis"}}) {
        SCOPED_TRACE(qPrintable(c.item->objectName()));
        EXPECT_EQ(c.item->uiTextKey(), c.item->objectName());
        EXPECT_EQ(c.item->uiNameShort(), QString::fromUtf8(c.name));
        EXPECT_EQ(c.item->uiNameLong(), QString::fromUtf8(c.name));
        EXPECT_EQ(c.item->helpString(), QString::fromUtf8(c.help));
        EXPECT_TRUE(c.item->helpFile().isEmpty());
        EXPECT_EQ(int(c.item->widgetProperties()), 87);
        EXPECT_TRUE(c.item->defaultValue().value());
        EXPECT_EQ(c.item->typeName(), "config::Prefs::AnnotationPrefsItem");
        // The path ends in the shared class name, so items cannot be told apart by type path, only
        // by object name.
        EXPECT_EQ(c.item->typePath(), BoolInput::staticTypePath() + "[config::Prefs::AnnotationPrefsItem]");
    }
    // The six names with a delta, read back as UTF-8.
    EXPECT_EQ(a.cursorPosPrefs.cursorPosDeltaIndexPref.uiNameShort().at(0), QChar(0x0394));
    // CE 94 is the delta in UTF-8. The space after the escape matters: a hex digit directly behind
    // it, such as the D of "Depth", would be read as part of the escape.
    EXPECT_EQ(a.defectZonePrefs.defectZoneDeltaScanPref.uiNameShort().toUtf8(), QByteArray("\xCE\x94 Scan"));
}

// The groups have a long name of their own but no short one, so uiNameShort() answers with the
// object name. They derive from Param directly, which shows in their type path.
TEST(PrefsClassesTest, annotationGroupsAreNamedInTheParameterBaseContext)
{
    ScratchPrefs scratch;
    Prefs::AnnotationPrefs& a = scratch.prefs->annotationPrefs;
    Transaction guard;
    struct Case
    {
        const Param* group;
        const char* typeName;
        const char* longName;
    };
    // Type names do not always follow the member names: cursorMeasPrefs has the type name
    // AnnotationDefectPrefs. They are compared letter by letter, so a change of case in a class
    // name fails here.
    for (const Case& c :
         {Case{&a.generalPrefs, "config::Prefs::AnnotationGeneralPrefs", "General"},
          Case{&a.cursorPosPrefs, "config::Prefs::AnnotationCursorPosPrefs", "Cursor Position"},
          Case{&a.cursorMeasPrefs, "config::Prefs::AnnotationDefectPrefs", "Cursor Measurements"},
          Case{&a.defectZonePrefs, "config::Prefs::AnnotationdefectZonePrefs", "Defect Measurements"}}) {
        EXPECT_EQ(c.group->typeName(), c.typeName);
        EXPECT_EQ(c.group->typePath(), Param::staticTypePath() + "[" + c.typeName + "]");
        EXPECT_EQ(c.group->uiNameLong(), c.longName);
        EXPECT_EQ(c.group->uiNameShort(), c.group->objectName());
        EXPECT_TRUE(c.group->helpString().isEmpty());
        EXPECT_EQ(c.group->type(), Param::GROUP);
    }
    EXPECT_EQ(a.typeName(), "config::Prefs::AnnotationPrefs");
    EXPECT_EQ(a.type(), Param::GROUP);
}

TEST(PrefsClassesTest, annotationTogglesStayEnabledUnderADisabledParent)
{
    // A parent that disables its children: the report toggle and the column items answer for themselves.
    class Disabling : public Param
    {
    public:
        using Param::Param;
        // A null child asks about the parent itself. This parent is therefore enabled, while every
        // child that asks about itself is told no.
        bool isEnabled(const Param* child) const override { return child == nullptr; }
    };
    Transaction guard;
    // Declared before the three leaves, so it is destroyed after them and they never outlive their
    // parent.
    Disabling parent(nullptr, QStringLiteral("disabling"));
    Prefs::AnnotationsInfo info(&parent, QStringLiteral("annotationsInfo"));
    Prefs::AnnotationPrefsItem item(&parent, QStringLiteral("defectMaxPref"));
    Prefs::CursorsInfo cursors(&parent, QStringLiteral("cursorsInfo"));
    EXPECT_TRUE(info.isEnabled(nullptr));
    EXPECT_TRUE(item.isEnabled(nullptr));
    // The control case: another report toggle that does follow its parent. Without it the two
    // checks above would also pass if the parent disabled nothing.
    EXPECT_FALSE(cursors.isEnabled(nullptr));
    Transaction::cancel();
}

TEST(PrefsClassesTest, textsAreTranslatedInTheirClassContextAndTheObsoleteNameNever)
{
    // Answers every text with its context, so that a test sees where each text is looked up.
    class ContextTranslator : public QTranslator
    {
    public:
        // A QTranslator without a loaded file calls itself empty. This one has no file but does
        // have answers, so it must say otherwise.
        bool isEmpty() const override { return false; }
        // Answers for any text, even an unknown one, so a result without a "context|" prefix was
        // never looked up. The disambiguation and the plural number are ignored.
        QString translate(const char* context, const char* source, const char*, int) const override
        {
            return QString::fromLatin1(context) + QLatin1Char('|') + QString::fromUtf8(source);
        }
    };
    ScratchPrefs scratch;
    Prefs& p = *scratch.prefs;
    ContextTranslator translator;
    // Installed after the tree is built, so the checks also show that texts are looked up when
    // asked for. A text fetched during construction would come back without its context.
    QCoreApplication::installTranslator(&translator);
    Transaction guard;
    EXPECT_EQ(p.lastCalibration.uiNameShort(), "Last Calibration (obsolete)");
    EXPECT_EQ(p.lastCalibration.uiNameLong(), "Last Calibration (obsolete)");
    // The context begins with "Parameter::", not with the "config::Prefs::" of the type name. The
    // two are separate strings, and translations are found by the context alone.
    EXPECT_EQ(p.defaultPalette.uiNameLong(), "Parameter::DefaultPalette|Default Amplitude Palette");
    // The help page goes through translation as well, so a language can name a page of its own.
    EXPECT_EQ(p.reportType.helpFile(), "Parameter::ReportType|help/en/pref_report_type.html");
    EXPECT_EQ(p.annotationPrefs.defectZonePrefs.uiNameLong(), "zor::param::Param|Defect Measurements");
    EXPECT_EQ(p.annotationPrefs.cursorMeasPrefs.defectMaxPref.uiNameShort(), "zor::param::Param|Max");
    // The translator is local to this test and must not answer for later ones. The checks above do
    // not return on failure, so this line is still reached.
    QCoreApplication::removeTranslator(&translator);
}
