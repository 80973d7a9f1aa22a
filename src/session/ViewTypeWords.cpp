/*
 * Holds three fixed lookup tables: words to 2D view kinds, words to 3D display modes, and 2D view
 * kinds to short labels. Each table is a function-local static, filled by a lambda on the first
 * call and returned by const reference, so callers share one copy. The view kind number ties the
 * first and third together: the value found for a word is the index of its label.
 */
#include "session/ViewTypeWords.h"

#include <utility>

namespace zor::session {

// Keys are lower-case and the lookup is exact, so a caller has to fold the case of its word first.
// An unknown word needs contains() or find(): value() would give 0, which is also the kind of "s".
const QHash<QString, short>& viewFrameTypeWords()
{
    static const QHash<QString, short> table = [] {
        static const std::pair<const char*, short> words[] = {
            {"s", 0},
            {"sscan", 0},
            {"l", 0},
            {"lscan", 0},
            {"slscan", 0},
            {"a", 1},
            {"ascan", 1},
            {"b", 2},
            {"bscan", 2},
            {"thicknessbscan", 4},
            {"thicknessbscanenc", 5},
            // Entered twice: the second entry is the one that stays.
            {"thicknessbscanenc", 6},
            {"bscanc", 3},
            {"bcorrected", 3},
            {"bscancorrected", 3},
            {"correctedbscan", 3},
            {"c", 7},
            {"cscan", 7},
            {"d", 8},
            {"dscan", 8},
            {"top", 14},
            {"topview", 14},
            {"mergedcscan", 36},
            {"mergedtopview", 37},
            {"side", 15},
            {"sideview", 15},
            {"end", 16},
            {"endview", 16},
            {"ncs", 17},
            {"ncsscan", 17},
            {"notcorrectedsscan", 17},
            {"noncorrectedsscan", 17},
            {"mono", 30},
            {"monoelement", 30},
            {"conventional", 30},
            {"conventionalview", 30},
            {"tofd", 31},
            {"tofdview", 31},
            {"timeofflightdiffraction", 31},
            {"scrdscan", 22},
            {"scrollingdscan", 22},
            {"scrtop", 19},
            {"scrollingtop", 19},
            {"acgcurveview", 43},
            {"tcgcalibcurveview", 44},
            {"wedgedelaycurveview", 45},
            {"wedgeanglecurveview", 46},
        };
        QHash<QString, short> hash;
        hash.reserve(44);
        // insert() replaces an existing key, so the order of the entries matters.
        for (const auto& word : words)
            hash.insert(QString::fromLatin1(word.first), word.second);
        return hash;
    }();
    return table;
}

// Words may share a mode, as probe and element do with 1. Here too 0 is a real value (wedge), not
// the sign of an unknown word.
const QHash<QString, short>& model3dTypeWords()
{
    static const QHash<QString, short> table = [] {
        QHash<QString, short> hash;
        hash.reserve(9);
        hash.insert(QStringLiteral("wedge"), 0);
        hash.insert(QStringLiteral("probe"), 1);
        hash.insert(QStringLiteral("element"), 1);
        hash.insert(QStringLiteral("top"), 2);
        hash.insert(QStringLiteral("beam"), 3);
        hash.insert(QStringLiteral("part"), 4);
        hash.insert(QStringLiteral("geometry"), 5);
        hash.insert(QStringLiteral("overall"), 6);
        hash.insert(QStringLiteral("live"), 7);
        return hash;
    }();
    return table;
}

const QVector<QString>& view2dTypeShortLabels()
{
    static const QVector<QString> labels = [] {
        // Position is the key: entry 15 is SIDE, 31 is T and 36 is MC. The four empty texts hold
        // places 32 to 35, so dropping one would shift the labels after it.
        static const char* const texts[] = {
            "S/L", "A",    "B",    "B",     "BLog", "BLog", "BLog", "C",   "D",   "S/L", "CF", "CCF",
            "CFL", "CSL",  "TOP",  "SIDE",  "END",  "NCSL", "B",    "C",   "END", "TOP", "D",  "T",
            "B",   "C",    "D",    "T",     "TOP",  "END",  "A",    "T",   "",    "",    "",   "",
            "MC",  "MTOP", "MEND", "MSIDE", "MC",   "MTOP", "MEND", "ACG", "TCG", "WD",  "WA",
        };
        QVector<QString> all;
        for (const char* text : texts)
            all.append(QString::fromLatin1(text));
        return all;
    }();
    return labels;
}

} // namespace zor::session
