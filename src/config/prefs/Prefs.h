#pragma once

#include "config/ParamTexts.h"
#include "param/leaf/LeafInput.h"
#include "param/leaf/LeafRTInput.h"
#include "param/leaf/LeafTEnum.h"
#include "param/value/MeasuredTypes.h"
#include "param/model/Prefs.h"

#include <QList>
#include <QStringList>

#include <memory>

namespace zor::config {

// The application's preferences: the parameter core's general settings followed by the application's own, in the
// order of the members below, which is also the order of the stored document.
class Prefs : public param::Prefs
{
    ZOR_PARAM_TYPE_NAMES(Prefs, param::Prefs)

public:
    using BoolValue = BaseType<bool>;
    using TextValue = BaseType<QString>;
    using CountValue = BaseType<unsigned int>;

    // The distance the encoder calibration travels; rounded to whole tens of millimetres or whole inches when the
    // unit system changes.
    class EncoderCalibDistance : public param::LeafInput<datatype::Length>
    {
        ZOR_PARAM_TYPE_NAMES(Prefs::EncoderCalibDistance, param::LeafInput<datatype::Length>)

    public:
        // Built with its display companion; the caller makes it depend on the unit system.
        EncoderCalibDistance(param::Param* parent, const QString& name);
        ~EncoderCalibDistance() override;

        ZOR_PARAM_TEXTS_DECLARE
        void notifyDependencyAffected(const Param* dependency) override;
        TType min() const override;

        // A shown distance rounded half away from zero to a multiple of step, in double: a huge stored distance
        // cannot overflow an integer on the way. A value that is not finite comes back unchanged.
        static double roundedToStep(double shown, double step);
    };

    // The palette of new amplitude views, chosen among the loaded palettes.
    class DefaultPalette : public param::LeafInput<TextValue>
    {
        ZOR_PARAM_TYPE_NAMES(Prefs::DefaultPalette, param::LeafInput<TextValue>)

    public:
        // The names of the loaded palettes; the palette registry installs it, above this library.
        using PaletteNames = QStringList (*)();
        static void setPaletteNames(PaletteNames hook);
        // (name, name) for every loaded palette in ascending order of the names; empty without a hook.
        static ChoiceList paletteChoices();

        using LeafInput::LeafInput;
        ~DefaultPalette() override;

        ZOR_PARAM_TEXTS_DECLARE
        TType defaultValue() const override;
        bool isEnumerable() const override;
        ChoiceList enumValues(bool onlyInRange) const override;
    };

    // The palette of new depth views; the same choices.
    class DefaultDepthPalette : public param::LeafInput<TextValue>
    {
        ZOR_PARAM_TYPE_NAMES(Prefs::DefaultDepthPalette, param::LeafInput<TextValue>)

    public:
        using LeafInput::LeafInput;
        ~DefaultDepthPalette() override;

        ZOR_PARAM_TEXTS_DECLARE
        TType defaultValue() const override;
        bool isEnumerable() const override;
        ChoiceList enumValues(bool onlyInRange) const override;
    };

    // Kept for older stored preferences only: its name is never translated and no editor changes it.
    class LastCalibration : public param::LeafInput<TextValue>
    {
        ZOR_PARAM_TYPE_NAMES(Prefs::LastCalibration, param::LeafInput<TextValue>)

    public:
        using LeafInput::LeafInput;
        ~LastCalibration() override;

        ZOR_PARAM_TEXTS_DECLARE
        bool isUiEnabled() const override;
    };

// A yes/no preference whose default is true, with its texts.
#define ZOR_PREFS_TOGGLE(Class)                                                                                        \
    class Class : public param::LeafInput<BoolValue>                                                                   \
    {                                                                                                                  \
        ZOR_PARAM_TYPE_NAMES(Prefs::Class, param::LeafInput<BoolValue>)                                                \
                                                                                                                       \
    public:                                                                                                            \
        using LeafInput::LeafInput;                                                                                    \
        ~Class() override;                                                                                             \
                                                                                                                       \
        ZOR_PARAM_TEXTS_DECLARE                                                                                        \
        TType defaultValue() const override;                                                                           \
    };

    ZOR_PREFS_TOGGLE(KeepMeasurementBar)

    // The file browser's filter by file type.
    class BrowserFilter : public param::LeafInput<param::EnumValueOf<enums::Prefs::BrowserFilter>>
    {
        ZOR_PARAM_TYPE_NAMES(Prefs::BrowserFilter, param::LeafInput<param::EnumValueOf<enums::Prefs::BrowserFilter>>)

    public:
        using LeafInput::LeafInput;
        ~BrowserFilter() override;

        ZOR_PARAM_TEXTS_DECLARE
        bool isEnumerable() const override;
    };

    // The file browser's order; ordering by file type makes no sense once one type is filtered.
    class BrowserOrder : public param::LeafInput<param::EnumValueOf<enums::Prefs::BrowserOrder>>
    {
        ZOR_PARAM_TYPE_NAMES(Prefs::BrowserOrder, param::LeafInput<param::EnumValueOf<enums::Prefs::BrowserOrder>>)

    public:
        using LeafInput::LeafInput;
        ~BrowserOrder() override;

        ZOR_PARAM_TEXTS_DECLARE
        // A filter chosen while ordering by file type moves the order to "Date modified".
        void notifyDependencyAffected(const Param* dependency) override;
        bool isEnumerable() const override;
        TType defaultValue() const override;
        bool isInRange(const TType& value) const override;
    };

    class AutoHideMenus : public param::LeafInput<BoolValue>
    {
        ZOR_PARAM_TYPE_NAMES(Prefs::AutoHideMenus, param::LeafInput<BoolValue>)

    public:
        using LeafInput::LeafInput;
        ~AutoHideMenus() override;

        ZOR_PARAM_TEXTS_DECLARE
        TType defaultValue() const override;
    };

    class NameGeneration : public param::LeafInput<param::EnumValueOf<enums::Prefs::NameGeneration>>
    {
        ZOR_PARAM_TYPE_NAMES(Prefs::NameGeneration, param::LeafInput<param::EnumValueOf<enums::Prefs::NameGeneration>>)

    public:
        using LeafInput::LeafInput;
        ~NameGeneration() override;

        ZOR_PARAM_TEXTS_DECLARE
        TType defaultValue() const override;
    };

    // Stored as version 2; version 1 named the values "Long" and "Short".
    class ReportType : public param::LeafInput<param::EnumValueOf<enums::Prefs::ReportType>>
    {
        ZOR_PARAM_TYPE_NAMES(Prefs::ReportType, param::LeafInput<param::EnumValueOf<enums::Prefs::ReportType>>)

    public:
        using LeafInput::LeafInput;
        ~ReportType() override;

        ZOR_PARAM_TEXTS_DECLARE
        void fromElement(const QDomElement& element) override;
        unsigned elementVersion() const override;
    };

    ZOR_PREFS_TOGGLE(CursorsInfo)

    // Stays enabled whatever its parent says.
    class AnnotationsInfo : public param::LeafInput<BoolValue>
    {
        ZOR_PARAM_TYPE_NAMES(Prefs::AnnotationsInfo, param::LeafInput<BoolValue>)

    public:
        using LeafInput::LeafInput;
        ~AnnotationsInfo() override;

        ZOR_PARAM_TEXTS_DECLARE
        bool isEnabled(const Param* child = nullptr) const override;
        TType defaultValue() const override;
    };

    ZOR_PREFS_TOGGLE(InspectionInfo)
    ZOR_PREFS_TOGGLE(ProbeInfo)
    ZOR_PREFS_TOGGLE(WedgeInfo)
    ZOR_PREFS_TOGGLE(ScanInfo)
    ZOR_PREFS_TOGGLE(EncoderInfo)
    ZOR_PREFS_TOGGLE(DACInfo)
    ZOR_PREFS_TOGGLE(DGSInfo)
    ZOR_PREFS_TOGGLE(View3DInfo)

    // Set and cleared by the report dialog only.
    class ReportLogoFile : public param::LeafInput<TextValue>
    {
        ZOR_PARAM_TYPE_NAMES(Prefs::ReportLogoFile, param::LeafInput<TextValue>)

    public:
        using LeafInput::LeafInput;
        ~ReportLogoFile() override;

        ZOR_PARAM_TEXTS_DECLARE
        bool isUiEnabled() const override;

        // The per-user folder of report logos, ending in "/"; made when missing.
        static QString folder();
        // The logo named `name` in the folder; empty unless the name is a bare file name (no directory part), so
        // that no value of the preference reaches a file outside the folder.
        static QString checkedPath(const QString& name);
    };

    ZOR_PREFS_TOGGLE(WarningInfo)

#undef ZOR_PREFS_TOGGLE

    class CsvExportMode : public param::LeafInput<param::EnumValueOf<enums::Prefs::CsvExportMode>>
    {
        ZOR_PARAM_TYPE_NAMES(Prefs::CsvExportMode, param::LeafInput<param::EnumValueOf<enums::Prefs::CsvExportMode>>)

    public:
        using LeafInput::LeafInput;
        ~CsvExportMode() override;

        ZOR_PARAM_TEXTS_DECLARE
    };

    // How many half skips the overlays draw.
    class OverlayNbSkips : public param::LeafInput<CountValue>
    {
        ZOR_PARAM_TYPE_NAMES(Prefs::OverlayNbSkips, param::LeafInput<CountValue>)

    public:
        using LeafInput::LeafInput;
        ~OverlayNbSkips() override;

        ZOR_PARAM_TEXTS_DECLARE
        TType defaultValue() const override;
        TType max() const override;
        TType min() const override;
    };

    // The largest number of bounces followed.
    class BounceNbSkips : public param::LeafInput<CountValue>
    {
        ZOR_PARAM_TYPE_NAMES(Prefs::BounceNbSkips, param::LeafInput<CountValue>)

    public:
        using LeafInput::LeafInput;
        ~BounceNbSkips() override;

        ZOR_PARAM_TEXTS_DECLARE
        TType defaultValue() const override;
        TType max() const override;
        TType min() const override;
    };

    class AnalysisReplayFrameRate : public param::LeafInput<datatype::Frequency>
    {
        ZOR_PARAM_TYPE_NAMES(Prefs::AnalysisReplayFrameRate, param::LeafInput<datatype::Frequency>)

    public:
        using LeafInput::LeafInput;
        ~AnalysisReplayFrameRate() override;

        ZOR_PARAM_TEXTS_DECLARE
        int decimals() const override;
        TType defaultValue() const override;
        TType max() const override;
        TType min() const override;
    };

    // The amplitude range of the A-scan display; run-time only, and a stored element never sets it.
    class AScanDisplayRange : public param::LeafRTInput<param::EnumValueOf<enums::Prefs::AScanDisplayRange>>
    {
        ZOR_PARAM_TYPE_NAMES(Prefs::AScanDisplayRange,
                             param::LeafRTInput<param::EnumValueOf<enums::Prefs::AScanDisplayRange>>)

    public:
        using LeafRTInput::LeafRTInput;
        ~AScanDisplayRange() override;

        ZOR_PARAM_TEXTS_DECLARE
        void fromElement(const QDomElement& element) override;

        // The largest amplitude shown, in percent of full screen height: 100, 150 or 200.
        virtual double maxAmplitude() const;
    };

    // Whether the annotation table shows one column; its texts come from the dynamic text table under its key.
    class AnnotationPrefsItem : public param::LeafInput<BoolValue>
    {
        ZOR_PARAM_TYPE_NAMES(Prefs::AnnotationPrefsItem, param::LeafInput<BoolValue>)

    public:
        AnnotationPrefsItem(param::Param* parent, const QString& name);
        ~AnnotationPrefsItem() override;

        WidgetProps widgetProperties() const override;
        bool isEnabled(const Param* child = nullptr) const override;
        TType defaultValue() const override;
    };

    class AnnotationGeneralPrefs : public param::Param
    {
        ZOR_PARAM_TYPE_NAMES(Prefs::AnnotationGeneralPrefs, param::Param)

    public:
        AnnotationGeneralPrefs(param::Param* parent, const QString& name);
        ~AnnotationGeneralPrefs() override;

        TypeE type() const override;
        QString uiNameLong() const override;

        // The comment item at the position; the first one for a position out of the list.
        AnnotationPrefsItem* commentPref(int position) const;
        int commentPrefCount() const;

        AnnotationPrefsItem generalViewPref;
        AnnotationPrefsItem generalTypePref;

    private:
        QList<AnnotationPrefsItem*> m_comments;
    };

    class AnnotationCursorPosPrefs : public param::Param
    {
        ZOR_PARAM_TYPE_NAMES(Prefs::AnnotationCursorPosPrefs, param::Param)

    public:
        AnnotationCursorPosPrefs(param::Param* parent, const QString& name);
        ~AnnotationCursorPosPrefs() override;

        TypeE type() const override;
        QString uiNameLong() const override;

        AnnotationPrefsItem cursorPosDeltaScanPref;
        AnnotationPrefsItem cursorPosDeltaIndexPref;
        AnnotationPrefsItem cursorPosDeltaDepthPref;
        AnnotationPrefsItem cursorPosAreaPref;
        AnnotationPrefsItem cursorPosCenterScanPref;
        AnnotationPrefsItem cursorPosCenterIndexPref;
        AnnotationPrefsItem cursorPosCenterDepthPref;
        AnnotationPrefsItem cursorPosCenterTrueDepthPref;
    };

    class AnnotationDefectPrefs : public param::Param
    {
        ZOR_PARAM_TYPE_NAMES(Prefs::AnnotationDefectPrefs, param::Param)

    public:
        AnnotationDefectPrefs(param::Param* parent, const QString& name);
        ~AnnotationDefectPrefs() override;

        TypeE type() const override;
        QString uiNameLong() const override;

        AnnotationPrefsItem defectMaxPref;
        AnnotationPrefsItem defectMaxRefDbPref;
        AnnotationPrefsItem defectMinPref;
        AnnotationPrefsItem defectMeanPref;
        AnnotationPrefsItem defectDepthPref;
        AnnotationPrefsItem defectTrueDepthPref;
        AnnotationPrefsItem defectMaxDPref;
        AnnotationPrefsItem defectMinDPref;
        AnnotationPrefsItem defectStandardDevPref;
        AnnotationPrefsItem defectBondingPref;
    };

    // The lower-case "d" is the stored class name's.
    class AnnotationdefectZonePrefs : public param::Param
    {
        ZOR_PARAM_TYPE_NAMES(Prefs::AnnotationdefectZonePrefs, param::Param)

    public:
        AnnotationdefectZonePrefs(param::Param* parent, const QString& name);
        ~AnnotationdefectZonePrefs() override;

        TypeE type() const override;
        QString uiNameLong() const override;

        AnnotationPrefsItem defectZoneScan1Pref;
        AnnotationPrefsItem defectZoneScan2Pref;
        AnnotationPrefsItem defectZoneDeltaScanPref;
        AnnotationPrefsItem defectZoneIndex1Pref;
        AnnotationPrefsItem defectZoneIndex2Pref;
        AnnotationPrefsItem defectZoneDeltaIndexPref;
        AnnotationPrefsItem defectZoneDepth1Pref;
        AnnotationPrefsItem defectZoneDepth2Pref;
        AnnotationPrefsItem defectZoneDeltaDepthPref;
        AnnotationPrefsItem defectZoneAreaPref;
    };

    // The columns of the annotation table, by group.
    class AnnotationPrefs : public param::Param
    {
        ZOR_PARAM_TYPE_NAMES(Prefs::AnnotationPrefs, param::Param)

    public:
        AnnotationPrefs(param::Param* parent, const QString& name);
        ~AnnotationPrefs() override;

        TypeE type() const override;

        AnnotationGeneralPrefs generalPrefs;
        AnnotationCursorPosPrefs cursorPosPrefs;
        AnnotationDefectPrefs cursorMeasPrefs;
        AnnotationdefectZonePrefs defectZonePrefs;
    };

    Prefs(param::Param* parent, const QString& name);
    ~Prefs() override;

    // Builds the preferences inside a transaction and records them as the process-wide instance.
    static Prefs* create(param::Param* parent, const QString& name);
    static Prefs* createInstance(param::Param* parent, const QString& name)
    {
        return create(parent, name);
    }

private:
    // Built before the embedded members and destroyed after them, as if it were the first of them.
    std::unique_ptr<EncoderCalibDistance> m_encoderCalibDistance;

public:
    EncoderCalibDistance* const encoderCalibDistance;
    DefaultPalette defaultPalette;
    DefaultDepthPalette defaultDepthPalette;
    LastCalibration lastCalibration;
    KeepMeasurementBar keepMeasBar;
    BrowserFilter browserFilter;
    BrowserOrder browserOrder;
    AutoHideMenus autoHideMenus;
    NameGeneration nameGeneration;
    ReportType reportType;
    CursorsInfo cursorsInfo;
    AnnotationsInfo annotationsInfo;
    InspectionInfo inspectionInfo;
    ProbeInfo probeInfo;
    WedgeInfo wedgeInfo;
    ScanInfo scanInfo;
    EncoderInfo encoderInfo;
    DACInfo dacInfo;
    DGSInfo dgsInfo;
    View3DInfo view3DInfo;
    ReportLogoFile logo;
    WarningInfo warningInfo;
    CsvExportMode csvMode;
    OverlayNbSkips halfSkip;
    BounceNbSkips nbBounceMax;
    AnalysisReplayFrameRate analysisReplayFrameRate;
    AScanDisplayRange aScanDisplayRange;
    AnnotationPrefs annotationPrefs;
};

} // namespace zor::config
