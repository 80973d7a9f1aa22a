// The texts, flags and limits of the preference leaves.
#include "config/prefs/Prefs.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace zor::config {

namespace {

using P = param::Param;
// The number in each of these names is the value of the combination. This one carries no mode flag
// at all; of the texts below only the logo file uses it.
constexpr int flags3 = P::WP_UNLOCKED | P::WP_SHORTMENU_VISIBLE;
// The one explicit combination without WP_UNLOCKED. That flag is bit 1, as flags3 and flags85
// share no other bit, and 30 is even.
constexpr int flags30 = P::WP_SHORTMENU_VISIBLE | P::WP_ALL_LIVEMODES_ENABLED;
constexpr int flags81 = P::WP_UNLOCKED | P::WP_PAUSEMODE_ENABLED | P::WP_ANALYSISMODE_ENABLED;
// Adds play mode to flags81: 81 | 4 = 85.
constexpr int flags85 = P::WP_UNLOCKED | P::WP_PLAYMODE_ENABLED | P::WP_PAUSEMODE_ENABLED | P::WP_ANALYSISMODE_ENABLED;
// Adds the short menu to flags85: 85 | 2 = 87. Most of the report toggles use this set.
constexpr int flags87 = flags85 | P::WP_SHORTMENU_VISIBLE;
// Has every bit of flags87 and one more: 87 | 8 = 95. It does not contain the bit that
// WP_LIVE_UPDATED adds to flags119.
constexpr int flags95 = P::WP_ALWAYS_ENABLED;
// WP_LIVE_UPDATED contributes 32 here: 87 | 32 = 119.
constexpr int flags119 = flags87 | P::WP_LIVE_UPDATED;
// Ties the names to the values at compile time. If a flag in Param is renumbered, the build stops
// here instead of leaving names such as flags87 with another value.
static_assert(flags3 == 3 && flags30 == 30 && flags81 == 81 && flags85 == 85 && flags87 == 87 && flags95 == 95 &&
              flags119 == 119);

// The entries are positional: the leaf's key, short name, long name, description, help page and
// flags. An entry that is left out needs a nullptr in its place, or the ones after it would shift.
// This leaf has neither a long name nor a help page.
constexpr ParamTexts calibDistanceTexts{"Parameter::EncoderCalibDistance",
                                        "Calib Distance",
                                        nullptr,
                                        "How long the calibration distance should be",
                                        nullptr,
                                        flags30};
constexpr ParamTexts paletteTexts{
    "Parameter::DefaultPalette",         "Default Amp. Palette",
    "Default Amplitude Palette",         "The default palette used when initializing new amplitude views.",
    "help/en/pref_default_palette.html", flags85};
// Uses the same help page as the amplitude palette, so a change to that page concerns both leaves.
constexpr ParamTexts depthPaletteTexts{"Parameter::DefaultDepthPalette",
                                       "Default Depth Palette",
                                       "Default Depth Palette",
                                       "The default palette used when initializing new depth views.",
                                       "help/en/pref_default_palette.html",
                                       flags85};
// The description is two adjacent literals that the compiler joins into one entry. A comma between
// them would turn the second half into the help page and push the flags one place too far.
constexpr ParamTexts keepMeasBarTexts{
    "Parameter::KeepMeasurementBar",
    "Keep Meas. Bar",
    nullptr,
    "During live acquisition or analysis mode, always shows the measurement bar. Otherwise, it is shown only when "
    "focusing the views.",
    "help/en/pref_keep_measures.html",
    flags87};
// This leaf, the sort order and the menu hiding below are the users of flags95.
constexpr ParamTexts browserFilterTexts{
    "Parameter::BrowserFilter", "Filter", nullptr, "Only display files of the specified type.", nullptr, flags95};
constexpr ParamTexts browserOrderTexts{"Parameter::BrowserOrder", "Sort By", nullptr,
                                       "File sorting order",      nullptr,   flags95};
constexpr ParamTexts autoHideMenusTexts{"Parameter::AutoHideMenus",
                                        "Auto-Hide Menus",
                                        nullptr,
                                        "Hide the menu panel when ultrasonic views are shown.",
                                        "help/en/pref_auto_hide_menus.html",
                                        flags95};
// Long and short name are the same text here, yet both are given because each has its own entry.
constexpr ParamTexts nameGenerationTexts{"Parameter::NameGeneration",
                                         "Name Generation",
                                         "Name Generation",
                                         "Identifier appended to file name when saving new data files.",
                                         "help/en/pref_name_generation.html",
                                         flags87};
constexpr ParamTexts reportTypeTexts{
    "Parameter::ReportType",         "Report Type", "Report Type", "Either Shortened or Expanded.",
    "help/en/pref_report_type.html", flags87};
constexpr ParamTexts cursorsInfoTexts{
    "Parameter::CursorsInfo",         "Cursors Info", "Cursors Info", "Insert the position of cursors into the report.",
    "help/en/pref_cursors_info.html", flags87};
// Shares the help page of the cursors' toggle.
constexpr ParamTexts annotationsInfoTexts{"Parameter::AnnotationsInfo",
                                          "Annotations Info",
                                          "Annotations Info",
                                          "Insert the position of annotations into the report.",
                                          "help/en/pref_cursors_info.html",
                                          flags87};
constexpr ParamTexts inspectionInfoTexts{"Parameter::InspectionInfo",
                                         "Inspection Info",
                                         "Inspection Info",
                                         "Insert the inspection details into the report.",
                                         "help/en/pref_inspection_info.html",
                                         flags87};
constexpr ParamTexts probeInfoTexts{"Parameter::ProbeInfo",
                                    "Probe Info",
                                    "Probe Info",
                                    "Insert the probe configuration details into the report.",
                                    "help/en/pref_probe_info.html",
                                    flags87};
constexpr ParamTexts wedgeInfoTexts{"Parameter::WedgeInfo",
                                    "Wedge Info",
                                    "Wedge Info",
                                    "Insert the wedge configuration details into the report.",
                                    "help/en/pref_wedge_info.html",
                                    flags87};
constexpr ParamTexts scanInfoTexts{
    "Parameter::ScanInfo",         "Scan Info", "Scan Info", "Insert the scan configuration details into the report.",
    "help/en/pref_scan_info.html", flags87};
constexpr ParamTexts encoderInfoTexts{"Parameter::EncoderInfo",
                                      "Encoder Info",
                                      "Encoder Info",
                                      "Insert the encoder configuration details into the report.",
                                      "help/en/pref_encoder_info.html",
                                      flags87};
constexpr ParamTexts dacInfoTexts{"Parameter::DACInfo",
                                  "DAC Info",
                                  "DAC Info",
                                  "Insert the DAC (Distance Amplitude Curve) details into the report (if any).",
                                  "help/en/pref_dac_info.html",
                                  flags87};
constexpr ParamTexts dgsInfoTexts{
    "Parameter::DGSInfo",         "DGS Info", "DGS Info", "Insert the DGS details into the report (if any).",
    "help/en/pref_dgs_info.html", flags87};
constexpr ParamTexts view3DInfoTexts{
    "Parameter::View3DInfo",           "3D Views Info", "3D Views Info", "Insert 3D view images in report.",
    "help/en/pref_3d_views_info.html", flags87};
// Goes with isUiEnabled() returning false further down; the flags alone do not express that.
constexpr ParamTexts logoTexts{
    "Parameter::ReportLogoFile",           "Logo", "Logo File Path", "Logo file path to include in report.",
    "help/en/pref_logo_change_clear.html", flags3};
constexpr ParamTexts warningInfoTexts{
    "Parameter::WarningInfo",          "Warnings Info", "Warnings Info", "Insert the warnings details into the report.",
    "help/en/pref_warnings_info.html", flags87};
constexpr ParamTexts csvModeTexts{"Parameter::CsvExportMode",
                                  "CSV Export Mode",
                                  "CSV Export Mode",
                                  "Generate a CSV file of the Config or the Data.",
                                  nullptr,
                                  flags87};
// The description counts half-skips, so a value of 3 means three parts in the 3D view. The
// permitted range is set by min() and max() of the leaf.
constexpr ParamTexts halfSkipTexts{"Parameter::OverlayNbSkips",
                                   "Half Skip",
                                   "Half Skip Overlays",
                                   "Number of parts (half-skips) to display in 3D view.",
                                   nullptr,
                                   flags87};
constexpr ParamTexts nbBounceTexts{"Parameter::BounceNbSkips",
                                   "Nb Bounce Max",
                                   "Maximum Number of Bounce",
                                   "Maximum Number of Beam Reflexion in the part displayed in 3D view.",
                                   nullptr,
                                   flags87};
// One of the two users of flags119; the amplitude range below is the other.
constexpr ParamTexts replayRateTexts{"Parameter::AnalysisReplayFrameRate",
                                     "Replay Frame Rate",
                                     "Replay Frame Rate",
                                     "Frame rate used when replaying a DUZOZI file.",
                                     nullptr,
                                     flags119};
constexpr ParamTexts aScanRangeTexts{"Parameter::AScanDisplayRange",  "Ampl. Range",
                                     "Amplitude Display Range",       "Maximum Amplitude value displayed.",
                                     "help/en/pref_ascan_range.html", flags119};
// Only the key and the flags are filled in, since the leaf returns its names from its own methods
// instead of from this table.
constexpr ParamTexts lastCalibrationTexts{"Parameter::LastCalibration", nullptr, nullptr, nullptr, nullptr, flags81};

} // namespace

// The macro ties a leaf to its row of texts. Its second argument names the base class, and the
// texts must be defined above this point.
ZOR_PARAM_TEXTS_DEFINE(Prefs::EncoderCalibDistance, LeafInput, calibDistanceTexts)

Prefs::EncoderCalibDistance::TType Prefs::EncoderCalibDistance::min() const
{
    // Lower limit of the calibration distance: 150.0 is the smallest value in range, 149.9 is
    // already below it.
    return TType(150.0);
}

Prefs::DefaultPalette::~DefaultPalette() = default;
ZOR_PARAM_TEXTS_DEFINE(Prefs::DefaultPalette, LeafInput, paletteTexts)

Prefs::DefaultPalette::TType Prefs::DefaultPalette::defaultValue() const
{
    // The palette is stored by name, so this string has to match the name of an existing palette.
    // The depth palette starts with another one, which keeps new amplitude and depth views apart.
    return TType(QStringLiteral("Rainbow"));
}

bool Prefs::DefaultPalette::isEnumerable() const
{
    // Marks the leaf as a choice from a list, although its value is a string and not an enum.
    return true;
}

Prefs::DefaultDepthPalette::~DefaultDepthPalette() = default;
ZOR_PARAM_TEXTS_DEFINE(Prefs::DefaultDepthPalette, LeafInput, depthPaletteTexts)

Prefs::DefaultDepthPalette::TType Prefs::DefaultDepthPalette::defaultValue() const
{
    // Stored by name like the amplitude palette, with the same need to match a palette that
    // exists.
    return TType(QStringLiteral("Grayscale"));
}

bool Prefs::DefaultDepthPalette::isEnumerable() const
{
    return true;
}

Prefs::LastCalibration::~LastCalibration() = default;

// The name of an obsolete setting is shown as it stands in every language.
QString Prefs::LastCalibration::uiNameShort() const
{
    return QStringLiteral("Last Calibration (obsolete)");
}

QString Prefs::LastCalibration::uiNameLong() const
{
    // Delegates to the short name, so the two cannot drift apart.
    return uiNameShort();
}

// Uses the help variant of the macro because both names are written by hand above; its row of
// texts has null in their places.
ZOR_PARAM_HELP_DEFINE(Prefs::LastCalibration, LeafInput, lastCalibrationTexts)

bool Prefs::LastCalibration::isUiEnabled() const
{
    // The leaf stays in the tree but is not enabled in the interface, whatever mode flags its
    // texts carry.
    return false;
}

// Writes the three definitions that an on/off leaf needs: destructor, texts and a default of true.
// The class must declare them in the header. A toggle that starts switched off, such as
// AutoHideMenus, can't use it and is written out in full.
#define ZOR_PREFS_TOGGLE_DEFINE(Class, texts)                                                                          \
    Prefs::Class::~Class() = default;                                                                                  \
    ZOR_PARAM_TEXTS_DEFINE(Prefs::Class, LeafInput, texts)                                                             \
    Prefs::Class::TType Prefs::Class::defaultValue() const                                                             \
    {                                                                                                                  \
        return TType(true);                                                                                            \
    }

// No semicolon follows these lines, as each expands to complete definitions. For a new toggle that
// starts switched on, add a row of texts above and one line here.
ZOR_PREFS_TOGGLE_DEFINE(KeepMeasurementBar, keepMeasBarTexts)
ZOR_PREFS_TOGGLE_DEFINE(CursorsInfo, cursorsInfoTexts)
ZOR_PREFS_TOGGLE_DEFINE(InspectionInfo, inspectionInfoTexts)
ZOR_PREFS_TOGGLE_DEFINE(ProbeInfo, probeInfoTexts)
ZOR_PREFS_TOGGLE_DEFINE(WedgeInfo, wedgeInfoTexts)
ZOR_PREFS_TOGGLE_DEFINE(ScanInfo, scanInfoTexts)
ZOR_PREFS_TOGGLE_DEFINE(EncoderInfo, encoderInfoTexts)
ZOR_PREFS_TOGGLE_DEFINE(DACInfo, dacInfoTexts)
ZOR_PREFS_TOGGLE_DEFINE(DGSInfo, dgsInfoTexts)
ZOR_PREFS_TOGGLE_DEFINE(View3DInfo, view3DInfoTexts)
ZOR_PREFS_TOGGLE_DEFINE(WarningInfo, warningInfoTexts)

#undef ZOR_PREFS_TOGGLE_DEFINE

Prefs::BrowserFilter::~BrowserFilter() = default;
ZOR_PARAM_TEXTS_DEFINE(Prefs::BrowserFilter, LeafInput, browserFilterTexts)

bool Prefs::BrowserFilter::isEnumerable() const
{
    // The filter is picked from a list of file types, not typed in.
    return true;
}

Prefs::BrowserOrder::~BrowserOrder() = default;
ZOR_PARAM_TEXTS_DEFINE(Prefs::BrowserOrder, LeafInput, browserOrderTexts)

bool Prefs::BrowserOrder::isEnumerable() const
{
    return true;
}

Prefs::BrowserOrder::TType Prefs::BrowserOrder::defaultValue() const
{
    // The enums prefix is needed: inside this method a plain BrowserOrder names the leaf class
    // itself, not the enum of the same name.
    return TType(enums::Prefs::BrowserOrder::DATE_MODIFIED);
}

Prefs::AutoHideMenus::~AutoHideMenus() = default;
ZOR_PARAM_TEXTS_DEFINE(Prefs::AutoHideMenus, LeafInput, autoHideMenusTexts)

Prefs::AutoHideMenus::TType Prefs::AutoHideMenus::defaultValue() const
{
    // Off by default, unlike the toggles defined by the macro, so the menu panel stays in view
    // until the user asks otherwise.
    return TType(false);
}

Prefs::NameGeneration::~NameGeneration() = default;
ZOR_PARAM_TEXTS_DEFINE(Prefs::NameGeneration, LeafInput, nameGenerationTexts)

Prefs::NameGeneration::TType Prefs::NameGeneration::defaultValue() const
{
    // Qualified with enums for the same reason as the sort order: the leaf and its enum share a
    // name.
    return TType(enums::Prefs::NameGeneration::DATE_STAMPED);
}

Prefs::ReportType::~ReportType() = default;
ZOR_PARAM_TEXTS_DEFINE(Prefs::ReportType, LeafInput, reportTypeTexts)

Prefs::AnnotationsInfo::~AnnotationsInfo() = default;
ZOR_PARAM_TEXTS_DEFINE(Prefs::AnnotationsInfo, LeafInput, annotationsInfoTexts)

bool Prefs::AnnotationsInfo::isEnabled(const Param* /*child*/) const
{
    // Answers true without looking at the child or at any mode. This override is what sets the
    // leaf apart from the macro's toggles, whose default it shares.
    return true;
}

Prefs::AnnotationsInfo::TType Prefs::AnnotationsInfo::defaultValue() const
{
    return TType(true);
}

Prefs::ReportLogoFile::~ReportLogoFile() = default;
ZOR_PARAM_TEXTS_DEFINE(Prefs::ReportLogoFile, LeafInput, logoTexts)

bool Prefs::ReportLogoFile::isUiEnabled() const
{
    // Not enabled in the interface as an ordinary input, even though its texts give it WP_UNLOCKED
    // and a place in the short menu.
    return false;
}

// Returns the logo directory under the application's data location, which Qt derives from the
// organization and application names. Those must be set before the first call, or the path will
// differ.
QString Prefs::ReportLogoFile::folder()
{
    // The trailing slash matters: checkedPath() appends the file name directly.
    const QString path =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/logofile/");
    // Runs on each call, so the directory comes back if it was deleted in the meantime. It changes
    // nothing when the directory is already there.
    QDir().mkpath(path);
    return path;
}

// Turns a stored logo name into a path inside folder(). The name must be a bare file name:
// logo.png yields the folder followed by logo.png, while sub/logo.png and .. yield a null string.
// Callers have to test for an empty result. Whether the file exists is not checked here.
QString Prefs::ReportLogoFile::checkedPath(const QString& name)
{
    // Both kinds of slash are refused on every platform, so a name stored on one system is judged
    // the same on another. The dot names need their own tests because they contain no slash.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || QDir::isAbsolutePath(name))
        return QString();
    // Reached only with an accepted name, so a refused one does not create the directory.
    return folder() + name;
}

Prefs::CsvExportMode::~CsvExportMode() = default;
ZOR_PARAM_TEXTS_DEFINE(Prefs::CsvExportMode, LeafInput, csvModeTexts)

Prefs::OverlayNbSkips::~OverlayNbSkips() = default;
ZOR_PARAM_TEXTS_DEFINE(Prefs::OverlayNbSkips, LeafInput, halfSkipTexts)

Prefs::OverlayNbSkips::TType Prefs::OverlayNbSkips::defaultValue() const
{
    // Equal to min(), so a new configuration shows a single half-skip. Keep the default between
    // min() and max() when changing any of the three.
    return TType(1);
}

Prefs::OverlayNbSkips::TType Prefs::OverlayNbSkips::max() const
{
    return TType(50);
}

Prefs::OverlayNbSkips::TType Prefs::OverlayNbSkips::min() const
{
    return TType(1);
}

Prefs::BounceNbSkips::~BounceNbSkips() = default;
ZOR_PARAM_TEXTS_DEFINE(Prefs::BounceNbSkips, LeafInput, nbBounceTexts)

Prefs::BounceNbSkips::TType Prefs::BounceNbSkips::defaultValue() const
{
    // Lies inside the range of 1 to 100 given by the two methods below.
    return TType(30);
}

Prefs::BounceNbSkips::TType Prefs::BounceNbSkips::max() const
{
    return TType(100);
}

Prefs::BounceNbSkips::TType Prefs::BounceNbSkips::min() const
{
    return TType(1);
}

Prefs::AnalysisReplayFrameRate::~AnalysisReplayFrameRate() = default;
ZOR_PARAM_TEXTS_DEFINE(Prefs::AnalysisReplayFrameRate, LeafInput, replayRateTexts)

int Prefs::AnalysisReplayFrameRate::decimals() const
{
    // No decimals, so the rate is handled as a whole number although its value type holds a
    // double: 8.0 appears as 8.
    return 0;
}

Prefs::AnalysisReplayFrameRate::TType Prefs::AnalysisReplayFrameRate::defaultValue() const
{
    // Within the limits of 1.0 and 30.0 set below.
    return TType(8.0);
}

Prefs::AnalysisReplayFrameRate::TType Prefs::AnalysisReplayFrameRate::max() const
{
    return TType(30.0);
}

Prefs::AnalysisReplayFrameRate::TType Prefs::AnalysisReplayFrameRate::min() const
{
    // The lower limit keeps the rate above zero, so an interval computed as 1 / rate stays finite:
    // at most one second at 1.0.
    return TType(1.0);
}

Prefs::AScanDisplayRange::~AScanDisplayRange() = default;
// The only leaf here built on LeafRTInput; the others name LeafInput as their base.
ZOR_PARAM_TEXTS_DEFINE(Prefs::AScanDisplayRange, LeafRTInput, aScanRangeTexts)

} // namespace zor::config
