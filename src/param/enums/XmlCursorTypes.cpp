/*
 * Translates between the cursor keywords of the view layout XML and the numbers of CursorType.
 * Reading accepts several spellings and aliases through a hash, while writing uses one fixed
 * keyword per number, and each keyword written reads back as the same number.
 */
#include "param/enums/XmlCursorTypes.h"

#include "ptwutils/lib/HLogger.h"

#include <iterator>

namespace zor::enums {

// The table is built on the first call and then shared; the reference stays valid until the
// program ends its static objects.
const QHash<QString, short>& xmlCursorTypes()
{
    static const QHash<QString, short> table = [] {
        QHash<QString, short> keywords;
        // Room for the 23 keywords below, so that the hash need not grow while it is filled.
        keywords.reserve(23);
        keywords[QStringLiteral("master")] = 0;
        keywords[QStringLiteral("cartesian")] = 1;
        keywords[QStringLiteral("corrected")] = 2;
        keywords[QStringLiteral("angular")] = 3;
        keywords[QStringLiteral("freehand")] = 4;
        keywords[QStringLiteral("gate")] = 5;
        // Three spellings lead to BOX, 6; "box" is the one written.
        keywords[QStringLiteral("square")] = 6;
        keywords[QStringLiteral("squarebox")] = 6;
        keywords[QStringLiteral("box")] = 6;
        keywords[QStringLiteral("angularbox")] = 7;
        keywords[QStringLiteral("correctedbox")] = 8;
        // Four aliases share 9, so "tofd" is saved again as "hyper".
        keywords[QStringLiteral("tofd")] = 9;
        keywords[QStringLiteral("tofdcursor")] = 9;
        keywords[QStringLiteral("hyperbolic")] = 9;
        keywords[QStringLiteral("hyper")] = 9;
        keywords[QStringLiteral("frame")] = 10;
        keywords[QStringLiteral("frameextractor")] = 10;
        keywords[QStringLiteral("cartesianextractor")] = 11;
        keywords[QStringLiteral("tcgcursor")] = 12;
        keywords[QStringLiteral("daccursor")] = 13;
        keywords[QStringLiteral("dgscursor")] = 14;
        keywords[QStringLiteral("iftgate")] = 15;
        keywords[QStringLiteral("crosshair")] = 16;
        return keywords;
    }();
    return table;
}

// "Frame-Extractor" loses its dash, becomes "frameextractor" and gives 10. Underscores stay, so
// "frame_extractor" gives -1.
short readXmlCursorType(const QString& attribute)
{
    // Works on a copy because remove() edits in place and the log shows the original text.
    QString keyword = attribute;
    keyword.remove(QLatin1Char('-'));
    keyword.remove(QLatin1Char(' '));
    const short type = xmlCursorTypes().value(keyword.toLower(), -1);
    if (type == -1)
        HLogger::error(QStringLiteral("Unknown cursor type in View Layout XML: \"%1\"").arg(attribute));
    return type;
}

QString xmlCursorTypeKeyword(int cursorType)
{
    // A fixed table, not a reverse lookup of the hash: the keyword written must not depend on the hash order.
    static const char* const keywords[] = {
        "master",    "cartesian",  "corrected",    "angular", "freehand",       "gate",
        "box",       "angularbox", "correctedbox", "hyper",   "frameextractor", "cartesianextractor",
        "tcgcursor", "daccursor",  "dgscursor",    "iftgate", "crosshair",
    };
    // Accepts 0 to 16. The -1 of a failed read gives a null string, without a log entry.
    if (cursorType < 0 || cursorType >= int(std::size(keywords)))
        return QString();
    return QLatin1String(keywords[cursorType]);
}

} // namespace zor::enums
