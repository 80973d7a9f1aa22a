/*
 * Numbers the choices a user can make for language, units, dates, reports, file browsing and
 * display range. The values are plain positions from 0, not the quantities or patterns that the
 * enumerators spell out, and _E_COUNT closes each set as its size.
 */
#pragma once

#include "param/enums/EnumStrings.h"

#include <QMetaType>

// Enumerations of the application preferences.

namespace zor::enums::Prefs {

struct Language
{
    // The order is not alphabetical: RUSSIAN follows SPANISH at 9. Sorting the entries would
    // renumber the languages and break the match with the names list.
    enum E : int {
        ENGLISH,
        CHINESE,
        FRENCH,
        GERMAN,
        HUNGARIAN,
        ITALIAN,
        PORTUGUESE,
        SLOVAK,
        SPANISH,
        RUSSIAN,
        _E_COUNT
    };
    ZOR_ENUM_STRINGS(E, strings)
};

struct UIPalette
{
    enum E : int { NORMAL, HIGH_CONTRAST, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct UnitSystem
{
    enum E : int { METRIC, IMPERIAL, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct DateFormat
{
    enum E : int { YY_MM_DD, MM_DD_YY, DD_MM_YY, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct NameGeneration
{
    enum E : int { INCREMENTAL, DATE_STAMPED, ENCODER_STAMPED, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct ReportType
{
    enum E : int { EXPANDED, SHORTENED, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct CsvExportMode
{
    enum E : int { CONFIG, DATA, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct BrowserFilter
{
    // ALL_FILES and ALL_PROBE are single values, not masks that combine others: ALL_PROBE is 4,
    // next to UT_PROBE at 5 and PA_PROBE at 6.
    enum E : int {
        ALL_FILES,
        ZUDAV,
        DUZOZI,
        REPORT,
        ALL_PROBE,
        UT_PROBE,
        PA_PROBE,
        WEDGE,
        SCREENSHOT,
        IMAGE_FILES,
        REF_A_SCAN,
        CSV_FILE,
        _E_COUNT
    };
    ZOR_ENUM_STRINGS(E, strings)
};

struct BrowserOrder
{
    enum E : int { FILE_TYPE, DATE_MODIFIED, FILE_NAME, FILE_PATH, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct BrowserActionType
{
    enum E : int { COPY_TO, MOVE_TO, SAVE, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct AScanDisplayRange
{
    // The percentage follows from the position as 100 + 50 * value, so PERCENT_200, value 2, gives
    // 100 + 100 = 200. A new range has to keep that step or be converted by name.
    enum E : int { PERCENT_100, PERCENT_150, PERCENT_200, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

} // namespace zor::enums::Prefs

// Qt needs the complete enumeration here, which is why these lines come after the structs.
Q_DECLARE_METATYPE(zor::enums::Prefs::Language::E)
Q_DECLARE_METATYPE(zor::enums::Prefs::UIPalette::E)
Q_DECLARE_METATYPE(zor::enums::Prefs::UnitSystem::E)
Q_DECLARE_METATYPE(zor::enums::Prefs::DateFormat::E)
Q_DECLARE_METATYPE(zor::enums::Prefs::NameGeneration::E)
Q_DECLARE_METATYPE(zor::enums::Prefs::ReportType::E)
Q_DECLARE_METATYPE(zor::enums::Prefs::CsvExportMode::E)
Q_DECLARE_METATYPE(zor::enums::Prefs::BrowserFilter::E)
Q_DECLARE_METATYPE(zor::enums::Prefs::BrowserOrder::E)
Q_DECLARE_METATYPE(zor::enums::Prefs::BrowserActionType::E)
Q_DECLARE_METATYPE(zor::enums::Prefs::AScanDisplayRange::E)
