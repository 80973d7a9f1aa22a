/*
 * Pins the fixed answers of the scan parameter classes: type names and paths, texts, help pages,
 * widget flags, decimals and limits, and also the initial values and the creation order of the
 * TOFD settings. Small helpers compose the expected type paths, and a table of rows pairs each
 * parameter with its answers, which one function compares. An installed translator marks each
 * translated text with its context, so the comparison covers the translation context as well as
 * the wording. The fixture supplies one sectorial, one linear and one TOFD scan.
 */
#include "config/ConfigEnvironment.h"
#include "config/ContextTagger.h"
#include "config/ProbeTestKit.h"
#include "config/ScanTestKit.h"

#include "config/scan/LScan.h"
#include "config/scan/SScan.h"
#include "config/scan/TOFD.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <limits>
#include <utility>

using namespace zor::config;
using namespace zor::config::test;
using zor::param::Leaf;
using zor::param::Param;
using zor::param::Transaction;

namespace {

// Closes a template argument list the way the type names spell it, with a blank between two
// closing brackets. "datatype::Length" becomes "datatype::Length>", while "BaseType<bool>" becomes
// "BaseType<bool> >". Without the blank every path with a nested template would differ from the
// expected text.
QString closed(const QString& text)
{
    return text.endsWith(QLatin1Char('>')) ? text + QStringLiteral(" >") : text + QLatin1Char('>');
}

// Composes the path of the classes above a leaf, without the class itself. For "LeafInput" and
// "datatype::Length" it gives
// "[QObject][Param][param::Leaf][param::LeafT<datatype::Length>][param::LeafInput<datatype::Length>]".
// checkRow appends the last element.
QString leafPath(const char* role, const QString& value)
{
    return QStringLiteral("[QObject][Param][param::Leaf][param::LeafT<") + closed(value) + QStringLiteral("][param::") +
           QLatin1String(role) + QLatin1Char('<') + closed(value) + QLatin1Char(']');
}

// An adjustable input sits on top of the output role, so its path is the LeafOutput path with one
// more level. For "datatype::Lapse" that level is "[param::LeafInputAdj<datatype::Lapse>]".
QString adjustablePath(const QString& value)
{
    return leafPath("LeafOutput", value) + QStringLiteral("[param::LeafInputAdj<") + closed(value) + QLatin1Char(']');
}

// These outputs do not descend from Leaf, so their rows must not ask for decimals or limits. For
// "QList<datatype::Gain>" the last level reads "[param::Output<QList<datatype::Gain> >]".
QString outputPath(const char* value)
{
    return QStringLiteral("[QObject][Param][param::OutputBase][param::Output<") + closed(QLatin1String(value)) +
           QLatin1Char(']');
}

// Spells the type name of an enum value with its number of entries. The first arg() replaces all
// three %1 markers and the second one fills in the count. enumValue("LWPeakPolarity", 2) gives
// "Enum<enums::LWPeakPolarity::E, (enums::LWPeakPolarity::E)2, &enums::LWPeakPolarity::strings>".
QString enumValue(const char* name, int count)
{
    const QString e = QStringLiteral("enums::") + QLatin1String(name);
    return QStringLiteral("Enum<%1::E, (%1::E)%2, &%1::strings>").arg(e).arg(count);
}

// The largest finite double, which the rows use as the limit of values that have no practical
// bound.
const double largest = std::numeric_limits<double>::max();

// The expected answers of one parameter. The rows are initialised by position, so the order of the
// fields has to match the table, and a new field in the middle would shift every row written out
// by hand.
struct Row
{
    // Points into a scan of the fixture and does not own the parameter.
    const Param* param;
    const char* name;
    // The path of the base classes only. checkRow adds the class's own name in brackets, so the
    // name is written once per row.
    QString basePath;
    // Null where the class keeps the core's answer; a text without context is not translated.
    const char* shortName;
    const char* longName;
    const char* help;
    const char* page;
    // -1 where the class keeps the instance's flags, or the value type's decimals.
    int flags;
    int decimals;
    // Minimum, maximum, default, step; an empty list where the leaf has none to check.
    QList<double> traits;
};

// Converting to std::string makes a failed comparison print both sides as readable text.
std::string text(const QString& value)
{
    return value.toStdString();
}

// The context of a text as "context|text", or the text alone when it is not translated.
QString inContext(const char* context, const char* text)
{
    // The result has the form the translator gives to a translated text: the context
    // "Parameter::Angle" and the text "Angle" make "Parameter::Angle|Angle". With a null context
    // the text stays as it is.
    const QString source = QString::fromUtf8(text);
    if (!context)
        return source;
    return QString::fromUtf8(context) + QLatin1Char('|') + source;
}

// A class that keeps the core's texts and flags.
Row bare(const Param* param, const char* name, const QString& basePath, int decimals, QList<double> traits)
{
    // The null texts and the -1 for the flags make checkRow skip those comparisons. Such a row
    // therefore proves the name and the path, and the decimals and limits where they are given,
    // but says nothing about texts or flags.
    return {param, name, basePath, nullptr, nullptr, nullptr, nullptr, -1, decimals, std::move(traits)};
}

// Compares a parameter with its row. The name and the path are compared for every row, the other
// answers only where the row holds one. The trace puts the class name into the failure message,
// which is needed because all rows fail at the same places in this function. A failed ASSERT ends
// only the current row, and the caller goes on with the next.
void checkRow(const Row& row)
{
    SCOPED_TRACE(row.name);
    const QString name = QLatin1String(row.name);
    EXPECT_EQ(text(row.param->typeName()), text(name));
    EXPECT_EQ(text(row.param->typePath()), text(row.basePath + QLatin1Char('[') + name + QLatin1Char(']')));
    // The default translation context is built from the last part of the class name:
    // "config::ScanPA::FocalDistance" gives "Parameter::FocalDistance". For the plain
    // "param::LeafT<...>" rows the cut falls inside the template arguments, which does no harm
    // because those rows hold no texts.
    const QString context = QStringLiteral("Parameter::") + name.section(QStringLiteral("::"), -1);
    // Keeps the UTF-8 bytes in a named object, since the lambda below hands out a raw pointer into
    // them.
    const QByteArray own = context.toUtf8();
    const auto expected = [&](const char* text) {
        // "ctx|text" gives its own context, "-|text" no translation.
        const QString t = QString::fromUtf8(text);
        // This test has to come first. A text such as "-|Sensitivity Correction Table" also
        // contains the separator, and the next test would return it with its "-|" prefix still in
        // place.
        if (t.startsWith(QLatin1String("-|")))
            return t.mid(2);
        // A text that names its context, such as "LScan::Angle|L-Scan angle", is already in the
        // form the translator produces and is compared unchanged.
        if (t.contains(QLatin1Char('|')))
            return t;
        return inContext(own.constData(), text);
    };
    if (row.shortName)
        EXPECT_EQ(text(row.param->uiNameShort()), text(expected(row.shortName)));
    if (row.longName)
        EXPECT_EQ(text(row.param->uiNameLong()), text(expected(row.longName)));
    if (row.help)
        EXPECT_EQ(text(row.param->helpString()), text(expected(row.help)));
    // The name of the help page passes through translation like the other texts, so the expected
    // answer carries a context too, for instance
    // "Parameter::FocalDistance|help/en/scan_focal_distance.html".
    if (row.page)
        EXPECT_EQ(text(row.param->helpFile()), text(expected(row.page)));
    // Only a negative number means that there is nothing to check, so an expected value of 0 would
    // be compared like any other.
    if (row.flags >= 0)
        EXPECT_EQ(int(row.param->widgetProperties()), row.flags);
    // The cast gives null for parameters that are no leaves, such as the correction tables and the
    // curves. That is fine as long as their rows ask for neither decimals nor limits.
    const auto* leaf = dynamic_cast<const Leaf*>(row.param);
    if (row.decimals >= 0) {
        ASSERT_NE(leaf, nullptr);
        EXPECT_EQ(leaf->decimals(), row.decimals);
    }
    if (row.traits.isEmpty())
        return;
    // Needed a second time, because the check above runs only for rows that state their decimals,
    // and a row may give limits alone.
    ASSERT_NE(leaf, nullptr);
    // The limits are read through the untyped interface of the leaf, so one piece of code serves
    // lengths, angles, times and counts. The row must hold all four values in the order minimum,
    // maximum, default and step, since a shorter list would be read past its end. For the focal
    // distance they are 2, 1000, 30 and 0.5.
    const auto traits = leaf->traits(false).value<Leaf::Traits>();
    EXPECT_DOUBLE_EQ(traits.at(Leaf::Traits::Minimum).toDouble(), row.traits.at(0));
    EXPECT_DOUBLE_EQ(traits.at(Leaf::Traits::Maximum).toDouble(), row.traits.at(1));
    EXPECT_DOUBLE_EQ(traits.at(Leaf::Traits::Default).toDouble(), row.traits.at(2));
    EXPECT_DOUBLE_EQ(traits.at(Leaf::Traits::Step).toDouble(), row.traits.at(3));
}

class ScanKindConstantsTest : public ::testing::Test
{
protected:
    // Creates three probes and three scans at once. The unchecked casts below rely on the order of
    // the scan kinds in the last list, so a kind added in front would make them point to objects
    // of the wrong class.
    ScanKindConstantsTest()
        : open(QStringLiteral("constantsFile"), QStringLiteral("arvixplus"))
        , config(open.file->config())
    {
        setUp(config,
              {QStringLiteral("config::Probe1d"), QStringLiteral("config::ProbeMono"),
               QStringLiteral("config::ProbeMono")},
              {QStringLiteral("config::SScan"), QStringLiteral("config::LScan"), QStringLiteral("config::TOFD")});
        sectorial = static_cast<SScan*>(scanAt(config, 0));
        linear = static_cast<LScan*>(scanAt(config, 1));
        tofd = static_cast<TOFD*>(scanAt(config, 2));
    }

    // Has to stay the first member, because config is bound through it during construction.
    const OpenFile open;
    Config& config;
    SScan* sectorial = nullptr;
    LScan* linear = nullptr;
    TOFD* tofd = nullptr;
};

} // namespace

TEST_F(ScanKindConstantsTest, everyClassAnswersItsIdentityTextsFlagsAndLimits)
{
    // Declared before anything reads a text. The translator has to live as long as it is
    // installed, and it is taken out again once the table has been checked.
    ContextTagger tagger;
    ASSERT_TRUE(QCoreApplication::installTranslator(&tagger));
    const int menu = Param::WP_SHORTMENU_VISIBLE;
    const int play = Param::WP_PLAYMODE_ENABLED;
    const QString length = QStringLiteral("datatype::Length");
    const QString angle = QStringLiteral("datatype::Angle");
    const QString boolean = QStringLiteral("BaseType<bool>");
    const QString lapse = QStringLiteral("datatype::Lapse");
    const QString amplitude = QStringLiteral("datatype::Amplitude");
    const QString position = QStringLiteral("datatype::Position");
    // Both calibration statuses, sensitivity and wedge delay, share the class
    // config::CalibrationStatus above their own, so the path gets one level more than a plain
    // input leaf.
    const QString status =
        leafPath("LeafInput", enumValue("CalibrationStatus", 4)) + QStringLiteral("[config::CalibrationStatus]");
    const QString referenceType = leafPath("LeafInput", enumValue("wizard::ReferenceType", 3));
    // Takes the base path of the curves from the class itself. The path is spelled out literally
    // in the test of the type paths, so a mistake in it would still be noticed there.
    const QString curveBase = ScanPA::ACCurveParam::staticTypePath();
    // Some parameters are plain LeafT objects without a role or a class of their own. Their path
    // ends at LeafT, so the base stops one level earlier than in leafPath.
    const QString leaf = QStringLiteral("[QObject][Param][param::Leaf]");
    const int live = play | Param::WP_LIVE_UPDATED;
    const QString percent = QStringLiteral("datatype::Percent");
    const QString point = QStringLiteral("datatype::Point");
    const int unlocked = Param::WP_UNLOCKED;
    // The flags of the TOFD measuring values, which can also be changed during analysis. The
    // position of the lateral wave adds the unlocked flag to them.
    const int analysed = menu | play | Param::WP_LIVE_UPDATED | Param::WP_ANALYSISMODE_ENABLED;
    // The flags of the TOFD on and off switches. Unlike the group above they hold the pause mode
    // flag in place of the live update flag.
    const int switched = unlocked | menu | play | Param::WP_PAUSEMODE_ENABLED | Param::WP_ANALYSISMODE_ENABLED;
    // Two rows use this text, the focal distance and the linear scan's focalDistanceTx. The
    // expected answers still differ, because checkRow puts the context of each class in front of
    // it.
    const char* focalHelp =
        "Focal distance, please refer to help for advice on setting focal distance for different inspections.";
    const char* focalPage = "help/en/scan_focal_distance.html";
    const char* fanPage = "help/en/scan_start_stop_angle.html";
    // The settings of the common base class are checked once, through the sectorial scan, and are
    // not repeated for the linear one.
    const ScanPA& pa = *sectorial;
    // The table only takes addresses and builds expected strings, so it needs no transaction. The
    // two calibration statuses are held through pointers, hence the get() in their rows. Values
    // that depend on the scan, such as the beam limits 69 and 71, belong to the configuration made
    // by the fixture and would change with its probe or its angles.
    const Row rows[] = {
        // The phased-array focalisation.
        {&pa.focalisation,
         "config::ScanPA::Focalisation",
         leafPath("LeafInput", enumValue("Scan::Focalisation", 6)),
         "Focal Mode",
         "Focal Mode",
         "The measurement used to define the focalisation pattern.",
         "help/en/scan_focalisation.html",
         menu | play,
         -1,
         {}},
        {&pa.focalDistance,
         "config::ScanPA::FocalDistance",
         leafPath("LeafInput", length),
         "Focal Dist",
         "Focal Distance",
         focalHelp,
         focalPage,
         menu | play,
         2,
         {2, 1000, 30, 0.5}},
        // The phased-array calibrations: sensitivity, then wedge delay.
        {pa.sensitivityCalStatus.get(),
         "config::ScanPA::SensitivityCalStatus",
         status,
         "Sensitivity Cal Status",
         "Sensitivity Cal Status",
         "Calibration status of the Angular Corrected Gain.",
         nullptr,
         -1,
         -1,
         {}},
        {&pa.sensitivityReferenceType,
         "config::ScanPA::SensitivityReferenceType",
         referenceType,
         "Ref Type",
         "Reference Type",
         "Sensitivity reference type.",
         nullptr,
         play,
         -1,
         {}},
        {&pa.sensitivityAmplitudeTolerance,
         "config::ScanPA::SensitivityAmplitudeTolerance",
         leafPath("LeafInput", amplitude),
         "Amp Tolerance",
         "Amplitude Tolerance",
         "The acceptable tolerance around the desired reference amplitude.",
         nullptr,
         live,
         2,
         {1, 200, 5, 1}},
        bare(&pa.sensitivityAmpToleranceAdjLow, "config::ScanPA::SensitivityAmpToleranceAdjLow",
             leafPath("LeafOutput", amplitude), -1, {0, 100, 5, 1}),
        bare(&pa.sensitivityAmpToleranceAdjHi, "config::ScanPA::SensitivityAmpToleranceAdjHi",
             leafPath("LeafOutput", amplitude), -1, {0, 100, 5, 1}),
        bare(&pa.sensitivityCurve, "config::ScanPA::SensitivityCurve", curveBase, -1, {}),
        {&pa.sensitivityCorrection,
         "config::ScanPA::SensitivityCorrection",
         outputPath("QList<datatype::Gain>"),
         "-|Sensitivity Correction Table",
         "-|Sensitivity Correction Table",
         nullptr,
         nullptr,
         -1,
         -1,
         {}},
        {pa.wedgeDelayCalStatus.get(),
         "config::ScanPA::WedgeDelayCalStatus",
         status,
         "Wedge Delay Cal Status",
         "Wedge Delay Cal Status",
         "Calibration status of wedge delay.",
         nullptr,
         -1,
         -1,
         {}},
        {&pa.wedgeDelayReferenceType,
         "config::ScanPA::WedgeDelayReferenceType",
         referenceType,
         "Ref Type",
         "Reference Type",
         "Wedge delay reference type.",
         nullptr,
         play,
         -1,
         {}},
        {&pa.wedgeDelayReference,
         "config::ScanPA::WedgeDelayReference",
         leafPath("LeafInput", length),
         "ScanPA::WedgeDelayReference|Reference Path",
         "ScanPA::WedgeDelayReference|Reference Path",
         "Depth or Path of the reference used to calibrate the Wedge Delay.",
         nullptr,
         live,
         2,
         {0, 32000, 15, 0.25}},
        {&pa.wedgeDelayTolerance,
         "config::ScanPA::WedgeDelayTolerance",
         leafPath("LeafInput", length),
         "ScanPA::WedgeDelayTolerance|Tolerance Path",
         "ScanPA::WedgeDelayTolerance|Tolerance Path",
         "Sets the tolerance of the error in wedge delay, used in the delay correction wizard.",
         nullptr,
         live,
         2,
         {0.1, 50, 1, 0.25}},
        bare(&pa.wedgeDelayToleranceAdjLow, "config::ScanPA::WedgeDelayToleranceAdjLow", leafPath("LeafOutput", length),
             2, {0, 32000, 1, 1}),
        bare(&pa.wedgeDelayToleranceAdjHi, "config::ScanPA::WedgeDelayToleranceAdjHi", leafPath("LeafOutput", length),
             2, {0, 32000, 5, 1}),
        bare(&pa.wedgeDelayBucketsPerBeam, "param::LeafT<BaseType<unsigned int> >", leaf, -1, {0, 4294967295.0, 0, 1}),
        bare(&pa.wedgeDelayStartPath, "param::LeafT<datatype::TravelLength>", leaf, -1, {0, 1e9, 0, 1}),
        bare(&pa.wedgeDelayRangePath, "param::LeafT<datatype::TravelLength>", leaf, -1, {0, 1e9, 0, 1}),
        bare(&pa.wedgeDelayCurve, "config::ScanPA::WedgeDelayCurve", curveBase, -1, {}),
        {&pa.wedgeDelayCorrection,
         "config::ScanPA::WedgeDelayCorrection",
         outputPath("QList<datatype::Lapse>"),
         "-|Wedge Delay Correction Table",
         "-|Wedge Delay Correction Table",
         nullptr,
         nullptr,
         -1,
         -1,
         {}},
        // The sensitivity zone (the wedge-delay and TCG wizard zones are the same classes) and its angles.
        bare(&pa.sensitivityZoneMin, "config::ScanPA::CalibrationZoneLimit", leafPath("LeafOutput", position), -1,
             {-1e9, 1e9, 0, 1}),
        {&pa.sensitivityZoneStart,
         "config::ScanPA::CalibrationZoneUserStart",
         adjustablePath(position),
         "ScanPA::CalibrationZoneUserStart|Box Start Path",
         "ScanPA::CalibrationZoneUserStart|Box Start Path",
         nullptr,
         nullptr,
         live,
         -1,
         {-1e9, 1e9, 0, 1}},
        {&pa.sensitivityZoneRange,
         "config::ScanPA::CalibrationZoneUserRange",
         adjustablePath(position),
         "ScanPA::CalibrationZoneUserRange|Box Range Path",
         "ScanPA::CalibrationZoneUserRange|Box Range Path",
         nullptr,
         nullptr,
         live,
         -1,
         {0.05, 1e9, 5, 1}},
        {&pa.sensitivityZoneBeamStart,
         "config::ScanPA::CalibrationZoneBeamStart",
         leafPath("LeafRTInput", QStringLiteral("datatype::Index")),
         "ScanPA::CalibrationZoneBeamStart|Zone Beam Start",
         "ScanPA::CalibrationZoneBeamStart|Zone Beam Start",
         nullptr,
         nullptr,
         live,
         -1,
         {0, 69, 0, 1}},
        {&pa.sensitivityZoneBeamRange,
         "config::ScanPA::CalibrationZoneBeamRange",
         adjustablePath(QStringLiteral("BaseType<unsigned int>")),
         "ScanPA::CalibrationZoneBeamRange|Zone Beam Range",
         "ScanPA::CalibrationZoneBeamRange|Zone Beam Range",
         nullptr,
         nullptr,
         live,
         -1,
         {1, 71, 1024, 1}},
        bare(&pa.sensitivityZonePoints, "config::ScanPA::CalibrationZonePoints", outputPath("QPolygonF"), -1, {}),
        {&sectorial->sensitivityZoneAngleStart,
         "config::SScan::CalibrationZoneAngleStart",
         leafPath("LeafOutput", angle),
         "SScan::CalibrationZoneAngleStart|Zone Angle Start",
         "SScan::CalibrationZoneAngleStart|Zone Angle Start",
         "SScan::CalibrationZoneAngleStart|Calibration zone starting angle.",
         nullptr,
         live,
         2,
         {}},
        {&sectorial->sensitivityZoneAngleRange,
         "config::SScan::CalibrationZoneAngleRange",
         leafPath("LeafOutput", angle),
         "SScan::CalibrationZoneAngleRange|Zone Angle Range",
         "SScan::CalibrationZoneAngleRange|Zone Angle Range",
         "SScan::CalibrationZoneAngleRange|Calibration zone angle range.",
         nullptr,
         live,
         2,
         {}},
        // The sectorial fan (the start and stop steps are the angular resolution on a plate).
        {&sectorial->focusOffset,
         "config::SScan::FocusOffset",
         leafPath("LeafInput", length),
         "Focal Offset",
         "Focal Offset",
         "Offset for the focus from observed zone.",
         "help/en/scan_focal_offset.html",
         menu | play,
         2,
         {0, 1000, 0, 0.5}},
        {&sectorial->angularResolution,
         "config::SScan::AngularResolution",
         leafPath("LeafInput", angle),
         "Resolution",
         "Resolution",
         "Angular resolution. Defines the step between each angle.",
         "help/en/scan_resolution.html",
         play,
         2,
         {0.05, 5, 0.5, 0.1}},
        {&sectorial->depthResolution,
         "config::SScan::DepthResolution",
         leafPath("LeafInput", length),
         "Resolution",
         "Resolution",
         "Depth resolution. Defines the step between each focus points.",
         "help/en/scan_depth_resolution.html",
         play,
         2,
         {0.1, 5, 2, 0.1}},
        {&sectorial->startAngle,
         "config::SScan::StartAngleUser",
         leafPath("LeafInput", angle),
         "Start Angle",
         "Start Angle",
         "Angle of the first beam.",
         fanPage,
         menu | play,
         2,
         {-89, 89, 35, 0.5}},
        {&sectorial->stopAngleUser,
         "config::SScan::StopAngleUser",
         leafPath("LeafInput", angle),
         "Stop Angle",
         "Stop Angle",
         "Angle of the last beam.",
         fanPage,
         menu | play,
         2,
         {35, 89, 35, 0.5}},
        // The linear scan.
        {&linear->tandemModeToggle,
         "config::LScan::TandemModeToggle",
         leafPath("LeafInput", boolean),
         "Tandem",
         "Tandem mode",
         "Use to make tandem scan",
         nullptr,
         menu | play,
         -1,
         {}},
        {&linear->tandemAutoFindAngle,
         "config::LScan::TandemAutoFindAngle",
         leafPath("LeafInput", boolean),
         "Auto Find Angle",
         "Auto Find Angle mode",
         "Use to find the optimized angle in tandem mode",
         nullptr,
         menu | play,
         -1,
         {}},
        {&linear->focalDistanceTx,
         "config::LScan::FocalDistanceTx",
         leafPath("LeafOutput", length),
         "Focal Dist TX",
         "Focal Distance",
         focalHelp,
         focalPage,
         -1,
         2,
         {2, 1000, 30, 0.5}},
        {&linear->angle,
         "config::LScan::Angle",
         leafPath("LeafInput", angle),
         "Angle",
         "Angle",
         "LScan::Angle|L-Scan angle",
         "help/en/scan_angle_lscan.html",
         menu | play,
         2,
         {-89, 89, 35, 0.5}},
        {&linear->doubleResolution,
         "config::LScan::DoubleResolution",
         leafPath("LeafInput", boolean),
         "Double Res",
         "Double Resolution",
         "Option to double the effective resolution of the array by applying alternate odd and even aperture sizes.",
         "help/en/scan_double_res.html",
         menu | play,
         -1,
         {}},
        // The TOFD window and probe-pair geometry.
        {&tofd->startTime,
         "config::TOFD::StartTime",
         leafPath("LeafOutput", lapse),
         "Start Time",
         "Start Time",
         "Start Time",
         nullptr,
         menu | play,
         2,
         {-largest, largest, 0, 1}},
        {&tofd->stopTime,
         "config::TOFD::StopTime",
         leafPath("LeafOutput", lapse),
         "Stop Time",
         "Stop Time",
         "Stop Time",
         nullptr,
         menu | play,
         2,
         {-largest, largest, 0, 1}},
        {&tofd->rangeTime,
         "config::TOFD::RangeTime",
         leafPath("LeafOutput", lapse),
         "Range Time",
         "Range Time",
         "Range Time",
         nullptr,
         menu | play,
         2,
         {-largest, largest, 0, 1}},
        {&tofd->probeCenterSpacing,
         "config::TOFD::ProbeCenterSpacing",
         leafPath("LeafOutput", length),
         "PCS",
         "Probe Center Spacing",
         "Distance between interface center of each probe used in this scan.",
         "help/en/scan_pcs.html",
         menu,
         2,
         {0, 1e9, 0, 1}},
        {&tofd->beamIntersectionDepth,
         "config::TOFD::BeamIntersectionDepth",
         leafPath("LeafOutput", length),
         "Paremeter::BeamIntersectionDepth|Beam Inter",
         "Paremeter::BeamIntersectionDepth|Beam Intersection",
         "Paremeter::BeamIntersectionDepth|Beam intersection depth.",
         nullptr,
         -1,
         2,
         {0, 1e9, 0, 1}},
        {&tofd->beamIntersectionDepthPct,
         "config::TOFD::BeamIntersectionDepthPct",
         leafPath("LeafOutput", percent),
         "Paremeter::BeamIntersectionDepthPct|Beam Inter Pct",
         "Paremeter::BeamIntersectionDepthPct|Beam Intersection Percentage",
         "Paremeter::BeamIntersectionDepthPct|Beam intersection depth percentage.",
         "Paremeter::BeamIntersectionDepthPct|help/en/scan_beam_inter_pct.html",
         -1,
         2,
         {-largest, largest, 0, 1}},
        {&tofd->probeCenter3d,
         "config::TOFD::ProbeCenter3d",
         leafPath("LeafOutput", point),
         "Probe Center (3D)",
         "Probe Center (3D)",
         nullptr,
         nullptr,
         -1,
         -1,
         {}},
        {&tofd->theoreticalTimeLateralWave,
         "config::TOFD::TheoreticalTimeLateralWave",
         leafPath("LeafOutput", lapse),
         "Theo. Time LW",
         "Theoretical Time Lateral Wave",
         "Time distance that represents the position of the lateral wave (theoretical).",
         "help/en/scan_theo_time_lw.html",
         menu | play,
         3,
         {-largest, largest, 0, 1}},
        {&tofd->theoreticalTimeBackwall,
         "config::TOFD::TheoreticalTimeBackwall",
         leafPath("LeafOutput", lapse),
         "Theo. Time BW",
         "Theoretical Time Backwall",
         "Time distance that represents the position of the backwall (theoretical).",
         "help/en/scan_theo_time_bw.html",
         menu | play,
         3,
         {-largest, largest, 0, 1}},
        // Its lateral-wave straightening and removal.
        {&tofd->lateralWavePosition,
         "config::TOFD::LateralWavePosition",
         adjustablePath(lapse),
         "Ruler LW Pos.",
         "Ruler Lateral Wave Position",
         "Measured position of the lateral wave.",
         "help/en/scan_ruler_lw_pos.html",
         unlocked | analysed,
         3,
         {-largest, largest, 0, 0.05}},
        {&tofd->activateStraightening,
         "config::TOFD::ActivateStraightening",
         leafPath("LeafInput", boolean),
         "Activate Straightening",
         "Activate Straightening",
         "Activate the straightening feature. The straightened data is shown in the TOFD view.",
         "help/en/scan_activate_straightening.html",
         switched,
         -1,
         {}},
        {&tofd->lateralWaveIFTTolerance,
         "config::TOFD::LateralWaveIFTTolerance",
         adjustablePath(lapse),
         "LW Trig. Tolerance",
         "Lateral Wave Trigger Tolerance",
         "The tolerance of the trigger used for signal straightening.",
         "help/en/scan_lw_trig_tolerance.html",
         analysed,
         3,
         {0.01, largest, 0.05, 0.01}},
        {&tofd->lateralWaveIFTPeakPolarity,
         "config::TOFD::LateralWaveIFTPeakPolarity",
         leafPath("LeafInput", enumValue("LWPeakPolarity", 2)),
         "LW Peak Polarity",
         "Lateral Wave Peak Polarity",
         "The peak polarity used for signal straightening.",
         "help/en/scan_lw_peak_polarity.html",
         analysed,
         -1,
         {}},
        {&tofd->showStraighteningIndicators,
         "config::TOFD::ShowStraighteningIndicators",
         leafPath("LeafInput", boolean),
         "Straight. Indicators",
         "Straightening Indicators",
         "Show the straightening indicators in the TOFD and A-Scan view.",
         "help/en/scan_straightening_indicator.html",
         switched,
         -1,
         {}},
        {&tofd->lwRemovalActive,
         "config::TOFD::LwRemovalActive",
         leafPath("LeafInput", boolean),
         "Activate LW Removal",
         "Activate Lateral Wave Removal",
         "Activate the LW removal feature. The result is shown in the TOFD view.",
         "help/en/scan_activate_lw_removal.html",
         switched,
         -1,
         {}},
        {&tofd->lWRemovalIndicators,
         "config::TOFD::LWRemovalIndicators",
         leafPath("LeafInput", boolean),
         "LW Removal Indicator",
         "LW Removal Indicator",
         "Show the lateral wave removal indicators in the TOFD and A-SCAN view.",
         "help/en/scan_lw_removal_indicator.html",
         switched,
         -1,
         {}},
        {&tofd->lwRemovalThreshold,
         "config::TOFD::LWRemovalThreshold",
         leafPath("LeafInput", percent),
         "LW Removal Factor",
         "Lateral Wave Removal Factor",
         "The factor used to remove the lateral wave.",
         "help/en/scan_lw_removal_factor.html",
         analysed,
         1,
         {0, 100, 90, 1}},
        {&tofd->lwRemovalZoneStart,
         "config::TOFD::LwRemovalZoneStart",
         leafPath("LeafInput", lapse),
         "LW Zone Start",
         "Lateral Wave Zone Start",
         "The start position of the zone where LW removal is applied.",
         "help/en/scan_lw_zone_start.html",
         analysed,
         3,
         {}},
        {&tofd->lwRemovalZoneRange,
         "config::TOFD::LwRemovalZoneRange",
         leafPath("LeafInput", lapse),
         "LW Zone Range",
         "Lateral Wave Zone Range",
         "The range of the zone where LW removal is applied.",
         "help/en/scan_lw_zone_range.html",
         analysed,
         3,
         {}},
    };
    // Opened after the table is complete and before the first parameter is asked, since the limits
    // read in checkRow belong to live parameters.
    Transaction guard;
    for (const Row& row : rows)
        checkRow(row);
    // The computed angles keep the core's texts and flags and the limits of an angle.
    const std::pair<const Param*, const char*> angles[] = {
        {&sectorial->stopAngleAdj, "config::SScan::StopAngleAdj"},
        {&sectorial->effectiveStartAngle, "config::SScan::EffectiveStartAngle"},
        {&sectorial->effectiveStopAngle, "config::SScan::EffectiveStopAngle"}};
    // The three angles share a base path, two decimals and the range from -360 to 360 with a step
    // of 1, so their rows are made on the fly from just the pointer and the name.
    for (const auto& [param, name] : angles)
        checkRow(bare(param, name, leafPath("LeafOutput", angle), 2, {-360, 360, 0, 1}));
    // A translator acts on the whole application. Left installed, it would put its context marks
    // into the texts that other tests read.
    QCoreApplication::removeTranslator(&tagger);
    // The stop angle answers two different lower limits: the table expects 35 as the minimum of
    // the leaf, while the user interface is given -89.
    EXPECT_DOUBLE_EQ(sectorial->stopAngleUser.uiMin().value(), -89);
}

TEST_F(ScanKindConstantsTest, scanKindsAndTheCurveBaseAnswerTheirTypePaths)
{
    // The path of the phased-array base, which the sectorial and linear paths extend by one
    // element each. The number in it is the count of scan types, so a new type would change this
    // text.
    const QString scanPath =
        QStringLiteral("[QObject][Param][param::PolymorphicParamGroup<Enum<enums::Scan::Type::E, "
                       "(enums::Scan::Type::E)4, &enums::Scan::Type::strings> >][config::Scan][config::ScanPA]");
    // The static answers need no object, so they are compared before a transaction is opened.
    EXPECT_EQ(ScanPA::staticTypeName(), QStringLiteral("config::ScanPA"));
    EXPECT_EQ(ScanPA::staticTypePath(), scanPath);
    Transaction guard;
    EXPECT_EQ(sectorial->typePath(), scanPath + QStringLiteral("[config::SScan]"));
    EXPECT_EQ(linear->typePath(), scanPath + QStringLiteral("[config::LScan]"));
    // The class type is the number of the scan kind: 0 for sectorial, 1 for linear and 3 for TOFD.
    EXPECT_EQ(sectorial->classType(), 0);
    EXPECT_EQ(linear->classType(), 1);
    // The TOFD path goes through config::ScanMono and not through the phased-array base, so it is
    // written out in full.
    EXPECT_EQ(tofd->typePath(),
              QStringLiteral("[QObject][Param][param::PolymorphicParamGroup<Enum<enums::Scan::Type::E, "
                             "(enums::Scan::Type::E)4, &enums::Scan::Type::strings> >][config::Scan]"
                             "[config::ScanMono][config::TOFD]"));
    EXPECT_EQ(tofd->classType(), 3);
    // The text already includes the blank and the bracket that close the surrounding template. It
    // can thus follow both "param::ParamT<" and "param::Input<" directly.
    const QString points = QStringLiteral("QList<config::AngularCalibrationCurve::Point> >");
    EXPECT_EQ(ScanPA::ACCurveParam::staticTypeName(), QStringLiteral("config::ScanPA::ACCurveParam"));
    EXPECT_EQ(ScanPA::ACCurveParam::staticTypePath(), QStringLiteral("[QObject][Param][param::ParamT<") + points +
                                                          QStringLiteral("][param::Input<") + points +
                                                          QStringLiteral("][config::ScanPA::ACCurveParam]"));
    // Only the end of the path is compared, because the part before it is the static path checked
    // just above.
    EXPECT_TRUE(sectorial->wedgeDelayCurve.typePath().endsWith(
        QStringLiteral("[config::ScanPA::ACCurveParam][config::ScanPA::WedgeDelayCurve]")));
}

// The value a new scan starts with and the value a reset gives are two separate answers. Taking
// one for the other would change either the new scans or the result of a reset.
TEST_F(ScanKindConstantsTest, newScansStartFromValuesOtherThanTheirResetDefaults)
{
    Transaction guard;
    // A new sectorial scan stops at 70 degrees, but a reset of the stop angle would give 35. The
    // linear angle likewise starts at 0 and resets to 35.
    EXPECT_DOUBLE_EQ(sectorial->stopAngleUser.get().value(), 70);
    EXPECT_DOUBLE_EQ(sectorial->stopAngleUser.defaultValue().value(), 35);
    EXPECT_DOUBLE_EQ(linear->angle.get().value(), 0);
    EXPECT_DOUBLE_EQ(linear->angle.defaultValue().value(), 35);
    EXPECT_EQ(int(sectorial->focalisation.get().value()), int(zor::enums::Scan::Focalisation::CONSTANT_PATH));
    EXPECT_EQ(int(linear->focalisation.get().value()), int(zor::enums::Scan::Focalisation::CONSTANT_DEPTH));
    EXPECT_DOUBLE_EQ(sectorial->focalDistance.get().value(), 30);
    // The five questions are asked on one scan, and for CONSTANT_DEPTH exactly one of them may
    // answer yes.
    EXPECT_FALSE(linear->isConstantResolutionFocalisation());
    EXPECT_FALSE(linear->isConstantPathFocalisation());
    EXPECT_TRUE(linear->isConstantDepthFocalisation());
    EXPECT_FALSE(linear->isConstantOffsetFocalisation());
    EXPECT_FALSE(linear->isNaturalFocalisation());
    // The calibrations: a radius reference at 0 mm within 1 mm, an amplitude within 5 %.
    EXPECT_EQ(int(sectorial->wedgeDelayReferenceType.get().value()), int(zor::enums::wizard::ReferenceType::RADIUS));
    // The reference starts at 0, although the table above lists 15 as its default, so this is
    // another value that a reset would change.
    EXPECT_DOUBLE_EQ(sectorial->wedgeDelayReference.get().value(), 0);
    EXPECT_DOUBLE_EQ(sectorial->wedgeDelayTolerance.get().value(), 1);
    // With a reference of 0 and a tolerance of 1 the upper limit reads 1, but the lower one reads
    // 0 and not -1, in keeping with the minimum of 0 that the table gives for it.
    EXPECT_DOUBLE_EQ(sectorial->wedgeDelayToleranceAdjLow.get().value(), 0);
    EXPECT_DOUBLE_EQ(sectorial->wedgeDelayToleranceAdjHi.get().value(), 1);
    EXPECT_EQ(int(sectorial->sensitivityReferenceType.get().value()), int(zor::enums::wizard::ReferenceType::RADIUS));
    EXPECT_DOUBLE_EQ(sectorial->sensitivityAmplitudeTolerance.get().value(), 5);
}

TEST_F(ScanKindConstantsTest, tofdCreatesItsNineteenSettingsInTheirOrder)
{
    // The expected names in the order of creation. They are compared with the object names, so
    // upper and lower case count: "lwRemovalActive" and "lWRemovalIndicators" are spelled
    // differently.
    const QStringList keys{"startTime",
                           "stopTime",
                           "rangeTime",
                           "lateralWavePosition",
                           "probeCenterSpacing",
                           "beamIntersectionDepth",
                           "beamIntersectionDepthPct",
                           "probeCenter3d",
                           "theoreticalTimeLateralWave",
                           "theoreticalTimeBackwall",
                           "activateStraightening",
                           "lateralWaveIFTTolerance",
                           "lateralWaveIFTPeakPolarity",
                           "showStraighteningIndicators",
                           "lwRemovalActive",
                           "lWRemovalIndicators",
                           "lwRemovalThreshold",
                           "lwRemovalZoneStart",
                           "lwRemovalZoneRange"};
    Transaction guard;
    QStringList found;
    // The scan has more children than these, among them the settings of its base classes. The
    // filter drops them and keeps the order in which the children are listed.
    for (const Param* child : tofd->children())
        if (keys.contains(child->objectName()))
            found << child->objectName();
    // Comparing whole lists checks the order, and at the same time finds a setting that is missing
    // or appears twice.
    EXPECT_EQ(found, keys);
    // The polarity is another setting whose start differs from its reset: a new scan has POSITIVE,
    // while the default is NEGATIVE.
    EXPECT_EQ(int(tofd->lateralWaveIFTPeakPolarity.get().value()), int(zor::enums::LWPeakPolarity::POSITIVE));
    EXPECT_EQ(int(tofd->lateralWaveIFTPeakPolarity.defaultValue().value()), int(zor::enums::LWPeakPolarity::NEGATIVE));
}
