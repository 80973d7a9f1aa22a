/*
 * Checks the lookups that turn a parameter key into its display name, help string and help page.
 * One test spells out the expected table in full and compares its length with the real one, so
 * entries cannot come or go unnoticed. The others cover exact key matching, the help text shared
 * by the filter keys, and the path of non-ASCII texts from the table through a Param to the
 * strings it returns.
 */
#include "param/Param.h"
#include "param/model/UiTexts.h"

#include <gtest/gtest.h>

using namespace zor::param;

namespace {

// One expected row. A null pointer means that the lookup must give a null byte array, which is how
// an entry without that text is told from one whose text is empty.
struct Entry
{
    const char* key;
    const char* uiName;
    const char* helpString;
    const char* helpFile;
};

void expectText(const QByteArray& actual, const char* expected, const char* key, const char* field)
{
    // Null needs its own check, because QByteArray's comparison treats a null array and an empty
    // one as equal: QByteArray() == QByteArray("") is true. Key and field go into the message
    // since a single loop checks every row.
    if (expected)
        EXPECT_EQ(actual, QByteArray(expected)) << key << " " << field;
    else
        EXPECT_TRUE(actual.isNull()) << key << " " << field << " should be null, is \"" << actual.constData() << "\"";
}

} // namespace

TEST(UiTextsTest, everyEntryGivesItsThreeTexts)
{
    // Texts are compared exactly, spelling and punctuation included, so a changed wording in the
    // table has to be changed here as well.
    const Entry entries[] = {
        {"digitalFir", "Digital Filter",
         "Selects the bandpass filter range that maximizes the signal-to-noise ratio for the probe used.",
         "help/en/scan_filter.html"},
        {"filter", "Filters",
         "Selects the bandpass filter range that maximizes the signal-to-noise ratio for the probe used.",
         "help/en/scan_filter.html"},
        {"filterWidth", "Filter Width", nullptr, "help/en/filter_width.html"},
        {"digitalFirOverride", "Digital FIR",
         "Selects the bandpass filter range that maximizes the signal-to-noise ratio for the probe used.",
         "help/en/scan_filter.html"},
        {"Narrow", "Narrow",
         "Selects the bandpass filter range that maximizes the signal-to-noise ratio for the probe used.",
         "help/en/scan_filter.html"},
        {"Wide", "Wide",
         "Selects the bandpass filter range that maximizes the signal-to-noise ratio for the probe used.",
         "help/en/scan_filter.html"},
        {"bw", "Wide-Band",
         "Selects the bandpass filter range that maximizes the signal-to-noise ratio for the probe used.",
         "help/en/scan_filter.html"},
        {"auto", "Automatic",
         "Selects the bandpass filter range that maximizes the signal-to-noise ratio for the probe used.",
         "help/en/scan_filter.html"},
        {"dampFilter", "Pulse Damping Filter", nullptr, nullptr},
        {"monoDamping", "Mono Pulse Damping",
         "Decreases the ultrasonic wave amplitude to help isolate peak amplitudes.",
         "help/en/inspection_mono_pulse_damping.html"},
        {"analogFilter", "Analog Filter",
         "Selects the bandpass filter range that maximizes the signal-to-noise ratio for the probe used.",
         "help/en/scan_filter.html"},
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
         "Depth of the maximum amplitude in annotation area with regard to the part surface. The depth does not take "
         "into account the multiple half skips.",
         nullptr},
        {"defectTrueDepthPref", "True Depth",
         "Depth of the maximum amplitude in annotation area with regard to the part surface considering the number of "
         "half skips",
         nullptr},
        {"defectMaxDPref", "Max D", "Maximum depth in annotation area", nullptr},
        {"defectMinDPref", "Min D", "Minimum depth in annotation area", nullptr},
        {"defectStandardDevPref", "Standard Dev", "Standard deviation statistic of amplitudes in annotation area",
         nullptr},
        {"defectBondingPref", "Bonding",
         "Percentage of data under the bonding ratio reference specified in Measurements", nullptr},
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
    // The loop below can only find rows that are missing or different in the real table. This
    // count finds the opposite case, an entry added there without a row here.
    EXPECT_EQ(uiTextTable().size(), int(sizeof(entries) / sizeof(entries[0])));
    for (const Entry& e : entries) {
        // Decoded as UTF-8, the encoding in which the expected texts are compared as well.
        const QString key = QString::fromUtf8(e.key);
        expectText(trIndexUiName(key), e.uiName, e.key, "uiName");
        expectText(trIndexHelpString(key), e.helpString, e.key, "helpString");
        expectText(trIndexHelpFile(key), e.helpFile, e.key, "helpFile");
    }
}

TEST(UiTextsTest, keysAreExactAndCaseSensitive)
{
    // Shows that the key exists, so the misses below are due to its spelling and not to a missing
    // entry.
    EXPECT_EQ(trIndexUiName(QStringLiteral("auto")), QByteArray("Automatic"));
    // The variants differ from real keys by a capital letter, a trailing blank or a small first
    // letter, so the lookup may neither trim nor fold case. A null and an empty string are no keys
    // either.
    for (const QString& key : {QStringLiteral("Auto"), QStringLiteral("auto "), QStringLiteral("low (0.24-7.3 MHz)"),
                               QString(), QStringLiteral("")}) {
        EXPECT_TRUE(trIndexUiName(key).isNull()) << key.toStdString();
        EXPECT_TRUE(trIndexHelpString(key).isNull()) << key.toStdString();
        EXPECT_TRUE(trIndexHelpFile(key).isNull()) << key.toStdString();
    }
}

TEST(UiTextsTest, eightFilterKeysShareOneHelpTextAndPage)
{
    // The first key serves as the reference for the rest. The table test fixes the wording; this
    // one fixes the rule that the eight stay the same, so rewording the help of one filter key
    // alone fails here even if its row above is adapted.
    const QByteArray help = trIndexHelpString(QStringLiteral("digitalFir"));
    for (const char* key :
         {"digitalFir", "filter", "digitalFirOverride", "Narrow", "Wide", "bw", "auto", "analogFilter"}) {
        EXPECT_EQ(trIndexHelpString(QLatin1String(key)), help) << key;
        // The keys are plain ASCII, so the Latin-1 view gives the same string as a UTF-8
        // conversion would.
        EXPECT_EQ(trIndexHelpFile(QLatin1String(key)), QByteArray("help/en/scan_filter.html")) << key;
    }
}

TEST(UiTextsTest, utf8TextsReachTheParameterIntact)
{
    // The Greek delta, U+0394, takes the two bytes CE 94 in UTF-8. Written as escapes, the
    // expectation does not depend on how this source is encoded. The blank also ends the escape; a
    // letter from A to F directly after it would be read as another hex digit.
    EXPECT_EQ(trIndexUiName(QStringLiteral("cursorPosDeltaScanPref")), QByteArray("\xCE\x94 Scan"));
    EXPECT_EQ(trIndexUiName(QStringLiteral("defectZoneDeltaScanPref")), QByteArray("\xCE\x94 Scan"));
    // Two keys may share a display name and still need their own help: one describes an
    // annotation, the other a defect zone.
    EXPECT_NE(trIndexHelpString(QStringLiteral("cursorPosDeltaScanPref")),
              trIndexHelpString(QStringLiteral("defectZoneDeltaScanPref")));

    Param p(nullptr, QStringLiteral("cursorPosDeltaDepthPref"));
    // The object name becomes the text key, and from here on the parameter supplies the texts
    // found under it.
    p.setUiTextKey(p.objectName());
    EXPECT_EQ(p.uiNameShort(), QString::fromUtf8("\xCE\x94 Depth"));
    // Delta, blank and the five letters of Depth make 7 characters. Had the bytes been decoded as
    // Latin-1, the delta would count as two and the length would be 8.
    EXPECT_EQ(p.uiNameShort().size(), 7);
    EXPECT_EQ(p.helpString(), QStringLiteral("Length of the annotation in Depth axis"));
    // The table has no page for this key, and the null array arrives at the parameter's caller as
    // an empty string.
    EXPECT_TRUE(p.helpFile().isEmpty());
}
