/*
 * Keeps the names, help texts and help pages of parameters whose descriptions are looked up by a
 * text key. A constant array holds the source texts, and the first call of uiTextTable turns it
 * into a hash that all later lookups share. The three trIndex functions each read one field from
 * that hash. Nothing here translates: the callers receive the source bytes and have to pass them
 * through translation themselves.
 */
#include "param/model/UiTexts.h"

namespace zor::param {

namespace {

// One row of the source array. The text pointers may be null, which means that the row gives no
// such text; the key may not, as it becomes the hash key.
struct Entry
{
    // Compared exactly as written, including case, spaces and punctuation: "Narrow" is found and
    // "narrow" is not. The key need not resemble the shown name, as with "bw" for "Wide-Band".
    const char* key;
    // Also the lookup text for translation, so changing even its spelling detaches it from the
    // existing catalogue entries.
    const char* uiName;
    // Source text for translation as well. Null where the row has no help, as for "filterWidth",
    // which still names a help page.
    const char* helpString;
    // Path of a help page, given independently of the help text: "generalViewPref" has a text and
    // no page.
    const char* helpFile;
};

// Shared by several filter rows, so an edit changes the help of all of them and needs a matching
// change in the catalogues.
const char* const filterHelp =
    "Selects the bandpass filter range that maximizes the signal-to-noise ratio for the probe used.";
const char* const filterPage = "help/en/scan_filter.html";

// In the order of entry; a later entry of the same key would replace an earlier one.
const Entry entries[] = {
    {"digitalFir", "Digital Filter", filterHelp, filterPage},
    {"filter", "Filters", filterHelp, filterPage},
    {"filterWidth", "Filter Width", nullptr, "help/en/filter_width.html"},
    {"digitalFirOverride", "Digital FIR", filterHelp, filterPage},
    {"Narrow", "Narrow", filterHelp, filterPage},
    {"Wide", "Wide", filterHelp, filterPage},
    {"bw", "Wide-Band", filterHelp, filterPage},
    {"auto", "Automatic", filterHelp, filterPage},
    {"dampFilter", "Pulse Damping Filter", nullptr, nullptr},
    {"monoDamping", "Mono Pulse Damping", "Decreases the ultrasonic wave amplitude to help isolate peak amplitudes.",
     "help/en/inspection_mono_pulse_damping.html"},
    {"analogFilter", "Analog Filter", filterHelp, filterPage},
    {"Low (0.24-7.3 MHz)", "Low (0.24-7.3 MHz)", nullptr, nullptr},
    {"Mid (2.1-9.1 MHz)", "Mid (2.1-9.1 MHz)", nullptr, nullptr},
    {"High (4.25-19.0 MHz)", "High (4.25-19.0 MHz)", nullptr, nullptr},
    {"Broad (0.2-20.0 MHz)", "Broad (0.2-20.0 MHz)", nullptr, nullptr},
    {"400 ohms", "400 ohms", nullptr, nullptr},
    {"50 ohms", "50 ohms", nullptr, nullptr},
    {"generalViewPref", "View", "Name of the view where the annotation was marked", nullptr},
    {"generalTypePref", "Type", "Type of annotation", nullptr},
    {"generalCommentPref1", "Comment", "User comment", nullptr},
    {"generalCommentPref2", "Comment2", "User comment 2", nullptr},
    {"generalCommentPref3", "Comment3", "User comment 3", nullptr},
    {"generalCommentPref4", "Comment4", "User comment 4", nullptr},
    {"generalCommentDefaultPref", "More Comment", "Additionnal User Comment", nullptr},
    {"cursorPosDeltaScanPref", "Δ Scan", "Length of the annotation in Scan axis", nullptr},
    {"cursorPosDeltaIndexPref", "Δ Index", "Length of the annotation in Index axis", nullptr},
    {"cursorPosDeltaDepthPref", "Δ Depth", "Length of the annotation in Depth axis", nullptr},
    {"cursorPosAreaPref", "Area", "Area occupied by the annotation", nullptr},
    {"cursorPosCenterScanPref", "Center Scan", "Center of the annotation in Scan axis", nullptr},
    {"cursorPosCenterIndexPref", "Center Index", "Center of the annotation in Index axis", nullptr},
    {"cursorPosCenterDepthPref", "Center Depth",
     "Center of the annotation in Depth axis, without taking into account the multiple half skips", nullptr},
    {"cursorPosCenterTrueDepthPref", "Center True Depth",
     "Center of the annotation in Depth axis, considering the number of half skips", nullptr},
    {"defectMaxPref", "Max", "Maximum amplitude in annotation area", nullptr},
    {"defectMaxRefDbPref", "Max dB REF", "Maximum amplitude in reference dB in annotation area", nullptr},
    {"defectMinPref", "Min", "Minimum amplitude in annotation area", nullptr},
    {"defectMeanPref", "Mean", "Mean amplitude in annotation area", nullptr},
    {"defectDepthPref", "Depth",
     "Depth of the maximum amplitude in annotation area with regard to the part surface. The depth does not take into "
     "account the multiple half skips.",
     nullptr},
    {"defectTrueDepthPref", "True Depth",
     "Depth of the maximum amplitude in annotation area with regard to the part surface considering the number of half "
     "skips",
     nullptr},
    {"defectMaxDPref", "Max D", "Maximum depth in annotation area", nullptr},
    {"defectMinDPref", "Min D", "Minimum depth in annotation area", nullptr},
    {"defectStandardDevPref", "Standard Dev", "Standard deviation statistic of amplitudes in annotation area", nullptr},
    {"defectBondingPref", "Bonding", "Percentage of data under the bonding ratio reference specified in Measurements",
     nullptr},
    {"defectZoneScan1Pref", "Scan 1", "Start position of the defect zone in Scan axis", nullptr},
    {"defectZoneScan2Pref", "Scan 2", "End position of the defect zone in Scan axis", nullptr},
    {"defectZoneDeltaScanPref", "Δ Scan", "Length of the defect zone in Scan axis", nullptr},
    {"defectZoneIndex1Pref", "Index 1", "Start position of the defect zone in Index axis", nullptr},
    {"defectZoneIndex2Pref", "Index 2", "End position of the defect zone in Index axis", nullptr},
    {"defectZoneDeltaIndexPref", "Δ Index", "Length of the defect zone in Index axis", nullptr},
    {"defectZoneDepth1Pref", "Depth 1", "Start position of the defect zone in Depth axis", nullptr},
    {"defectZoneDepth2Pref", "Depth 2", "End position of the defect zone in Depth axis", nullptr},
    {"defectZoneDeltaDepthPref", "Δ Depth", "Length of the defect zone in Depth axis", nullptr},
    {"defectZoneAreaPref", "Area", "Area occupied by samples of the defect", nullptr},
};

// Keeps an absent text apart from an empty one: a null pointer gives a byte string whose isNull()
// is true, while "" would give one that is empty but not null.
QByteArray bytes(const char* text)
{
    return text ? QByteArray(text) : QByteArray();
}

} // namespace

const UiTextTable& uiTextTable()
{
    // The static is filled by a lambda that runs once, and the language makes other threads wait
    // until it has finished. Afterwards the table is const, so concurrent lookups need no lock.
    static const UiTextTable table = [] {
        UiTextTable texts;
        // Sized from the array itself, so adding a row needs no other change and the hash does not
        // grow while it is filled.
        texts.reserve(int(sizeof(entries) / sizeof(entries[0])));
        // Keys and texts are UTF-8, as in "Δ Scan". The key is decoded to a QString for lookup,
        // while the texts stay as bytes, the form translation functions take as source.
        for (const Entry& e : entries)
            texts.insert(QString::fromUtf8(e.key), UiTexts{bytes(e.uiName), bytes(e.helpString), bytes(e.helpFile)});
        return texts;
    }();
    return table;
}

QByteArray trIndexUiName(const QString& key)
{
    // QHash::value answers a default-made UiTexts for an unknown key and inserts nothing, so the
    // result is then a null byte string. For "auto" it is "Automatic".
    return uiTextTable().value(key).uiName;
}

QByteArray trIndexHelpString(const QString& key)
{
    // Null has two causes here: an unknown key, or a row without help such as "dampFilter". A
    // caller who must tell them apart can look for the key in uiTextTable().
    return uiTextTable().value(key).helpString;
}

QByteArray trIndexHelpFile(const QString& key)
{
    // For "filterWidth" this gives "help/en/filter_width.html", although the same row has no help
    // text.
    return uiTextTable().value(key).helpFile;
}

} // namespace zor::param
