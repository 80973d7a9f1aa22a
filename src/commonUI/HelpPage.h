#pragma once

#include <QString>
#include <QVariant>

namespace zor::param {
class Param;
}

namespace zor::gui {

// What a help page tells of one settings row, as the row shows it.
struct HelpRow
{
    const param::Param* param = nullptr; // the parameter the row shows (a display companion shows the user's unit)
    QString name;                        // the row's label; the parameter's long name when empty
    QString category;                    // the settings page that shows the row
    QString owner;                       // what the row belongs to, as the window names it; looked up when empty
    QVariant traits;                     // the limits the row's editor keeps to; the parameter's own when invalid
    bool withValues = true;              // false: name and help text only, for a page that serves any file
};

// The help page of a settings row: its name and help text, what it belongs to, its unit, its range or choices and
// its default, and the settings page that shows it. Call inside a parameter transaction.
QString helpPageHtml(const HelpRow& row);
QString helpPageHtml(const param::Param* row, const QString& category);

// The name the window gives to what the parameter belongs to: a cursor's or gate's name, a view's title, the scan,
// probe or wedge as their lists title them, else the file as the window's title names it. Empty off a file.
// Call inside a parameter transaction.
QString ownerName(const param::Param* row);

// A limit as a user reads it: the minimum rounded up and the maximum rounded down to the decimals, so that the
// limit shown is itself allowed; an unbounded limit gives an empty text.
QString limitText(double bound, int decimals, bool upper);
// Whether a limit is no limit a user can be told about: a type's own bound, or the stand-in of a setting that has
// none (1e9).
bool isUnbounded(const QVariant& bound);
// Whether the row's limit at that traits entry (minimum or maximum) is none, in the row's unit or as stored.
// Call inside a parameter transaction.
bool hasNoLimit(const param::Param* row, int entry);

} // namespace zor::gui
