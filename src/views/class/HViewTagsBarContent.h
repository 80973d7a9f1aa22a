#pragma once

#include <QList>
#include <QString>

class HViewTag;
class QWidget;

namespace zor::param {
class Param;
}
namespace zor::session {
class Cursor;
}

// What a view frame's tags bar shows: the gain group and, per view type and cursor kind, the group of one cursor's
// measurements. Every tag shows the display leaf of its parameter, highlighted by the cursor's "isCurrent".
class HViewTagsBarContent
{
public:
    // The label characters.
    static const QString horizontal; // U+21D2
    static const QString depth;      // U+21D3
    static const QString soundPath;  // U+21D8
    static const QString peakDepth;  // U+22BB, after the depth mark

    // The one tag of the scan's gain text, labelled "dB".
    static QList<HViewTag*> gainGroup(QWidget* parent, zor::param::Param& scan);
    // Whether the view type shows cursor groups at all (0, 1, 4, 5, 6).
    static bool hasCursorGroups(int viewType);
    // The tags of one cursor, in order; empty for a kind without rules. Inside the caller's Transaction; a missing
    // leaf raises zor::param::ChildNotFoundException after deleting the tags made so far.
    static QList<HViewTag*> cursorGroup(QWidget* parent, int viewType, int cursorKind, zor::session::Cursor& cursor,
                                        zor::param::Param& scan, zor::param::Param* measurementsPool);
};
