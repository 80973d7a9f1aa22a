// The annotation table's column preferences.
#include "config/prefs/Prefs.h"

#include "param/Transaction.h"

#include <QCoreApplication>

namespace zor::config {

namespace {

// The groups' long names are texts of the parameter base, not of a parameter class.
QString groupName(const char* text)
{
    // Looks the text up in the base class's translation context, so the key must match the English
    // source text there exactly. Qt returns the key itself when no translation is found, so a
    // group title falls back to English.
    return QCoreApplication::translate("zor::param::Param", text);
}

// How many comment columns the general group creates. Their names are numbered from 1, so 4 gives
// generalCommentPref1 to generalCommentPref4.
constexpr int commentCount = 4;

} // namespace

Prefs::AnnotationPrefsItem::AnnotationPrefsItem(param::Param* parent, const QString& name)
    : LeafInput(parent, name)
{
    // Opened before the first change to the item and held until the constructor ends, so both
    // setters below run inside it.
    param::Transaction guard;
    // Stores the same value that defaultValue() reports, so a new column starts switched on.
    setValue(TType(true));
    // The internal name doubles as the key of the displayed text, so renaming an item in one of
    // the groups below also changes the text it asks for.
    setUiTextKey(name);
}

Prefs::AnnotationPrefsItem::~AnnotationPrefsItem() = default;

param::Param::WidgetProps Prefs::AnnotationPrefsItem::widgetProperties() const
{
    // The same five flags that flags87 combines in PrefsLeaves.cpp.
    return WidgetProps(WP_UNLOCKED | WP_SHORTMENU_VISIBLE | WP_PLAYMODE_ENABLED | WP_PAUSEMODE_ENABLED |
                       WP_ANALYSISMODE_ENABLED);
}

bool Prefs::AnnotationPrefsItem::isEnabled(const Param* /*child*/) const
{
    return true;
}

Prefs::AnnotationPrefsItem::TType Prefs::AnnotationPrefsItem::defaultValue() const
{
    return TType(true);
}

Prefs::AnnotationGeneralPrefs::AnnotationGeneralPrefs(param::Param* parent, const QString& name)
    : Param(parent, name)
    , generalViewPref(this, QStringLiteral("generalViewPref"))
    , generalTypePref(this, QStringLiteral("generalTypePref"))
{
    // The comment items live on the heap in a list, unlike the two fixed columns, which are
    // members. The argument is evaluated before append() grows the list, so the first item sees
    // size 0 and becomes generalCommentPref1, the last sees 3 and becomes generalCommentPref4.
    for (int i = 0; i < commentCount; ++i)
        m_comments.append(
            new AnnotationPrefsItem(this, QStringLiteral("generalCommentPref%1").arg(m_comments.size() + 1)));
}

// The group owns the comment items. They are deleted in the body, before the members and the Param
// base are destroyed, so each item still has a complete parent while it goes.
Prefs::AnnotationGeneralPrefs::~AnnotationGeneralPrefs()
{
    param::Transaction guard;
    // takeLast() removes the pointer before the delete, so the list never holds a dangling item.
    // The items go in reverse order of creation, as members would.
    while (!m_comments.isEmpty())
        delete m_comments.takeLast();
}

param::Param::TypeE Prefs::AnnotationGeneralPrefs::type() const
{
    return GROUP;
}

QString Prefs::AnnotationGeneralPrefs::uiNameLong() const
{
    return groupName("General");
}

// Positions count from 0 while the names count from 1: position 3 gives generalCommentPref4. A
// position outside the list, such as -1 or 4 with four items, gives the first item rather than
// null, so a caller can't use the result to detect a bad position.
Prefs::AnnotationPrefsItem* Prefs::AnnotationGeneralPrefs::commentPref(int position) const
{
    // Must come first, because first() below may not be called on an empty list.
    if (m_comments.isEmpty())
        return nullptr;
    return position >= 0 && position < m_comments.size() ? m_comments.at(position) : m_comments.first();
}

int Prefs::AnnotationGeneralPrefs::commentPrefCount() const
{
    return m_comments.size();
}

// The Param base is built before the members, so they can already take this group as their parent.
// Each name string repeats its member's name, and through setUiTextKey() it also selects the
// column's text.
Prefs::AnnotationCursorPosPrefs::AnnotationCursorPosPrefs(param::Param* parent, const QString& name)
    : Param(parent, name)
    , cursorPosDeltaScanPref(this, QStringLiteral("cursorPosDeltaScanPref"))
    , cursorPosDeltaIndexPref(this, QStringLiteral("cursorPosDeltaIndexPref"))
    , cursorPosDeltaDepthPref(this, QStringLiteral("cursorPosDeltaDepthPref"))
    , cursorPosAreaPref(this, QStringLiteral("cursorPosAreaPref"))
    , cursorPosCenterScanPref(this, QStringLiteral("cursorPosCenterScanPref"))
    , cursorPosCenterIndexPref(this, QStringLiteral("cursorPosCenterIndexPref"))
    , cursorPosCenterDepthPref(this, QStringLiteral("cursorPosCenterDepthPref"))
    , cursorPosCenterTrueDepthPref(this, QStringLiteral("cursorPosCenterTrueDepthPref"))
{}

Prefs::AnnotationCursorPosPrefs::~AnnotationCursorPosPrefs() = default;

param::Param::TypeE Prefs::AnnotationCursorPosPrefs::type() const
{
    return GROUP;
}

QString Prefs::AnnotationCursorPosPrefs::uiNameLong() const
{
    return groupName("Cursor Position");
}

Prefs::AnnotationDefectPrefs::AnnotationDefectPrefs(param::Param* parent, const QString& name)
    : Param(parent, name)
    , defectMaxPref(this, QStringLiteral("defectMaxPref"))
    , defectMaxRefDbPref(this, QStringLiteral("defectMaxRefDbPref"))
    , defectMinPref(this, QStringLiteral("defectMinPref"))
    , defectMeanPref(this, QStringLiteral("defectMeanPref"))
    , defectDepthPref(this, QStringLiteral("defectDepthPref"))
    , defectTrueDepthPref(this, QStringLiteral("defectTrueDepthPref"))
    , defectMaxDPref(this, QStringLiteral("defectMaxDPref"))
    , defectMinDPref(this, QStringLiteral("defectMinDPref"))
    , defectStandardDevPref(this, QStringLiteral("defectStandardDevPref"))
    , defectBondingPref(this, QStringLiteral("defectBondingPref"))
{}

Prefs::AnnotationDefectPrefs::~AnnotationDefectPrefs() = default;

param::Param::TypeE Prefs::AnnotationDefectPrefs::type() const
{
    return GROUP;
}

// The title shown speaks of cursor measurements although the class is named after defects; the
// zone group below carries the defect title.
QString Prefs::AnnotationDefectPrefs::uiNameLong() const
{
    return groupName("Cursor Measurements");
}

Prefs::AnnotationdefectZonePrefs::AnnotationdefectZonePrefs(param::Param* parent, const QString& name)
    : Param(parent, name)
    , defectZoneScan1Pref(this, QStringLiteral("defectZoneScan1Pref"))
    , defectZoneScan2Pref(this, QStringLiteral("defectZoneScan2Pref"))
    , defectZoneDeltaScanPref(this, QStringLiteral("defectZoneDeltaScanPref"))
    , defectZoneIndex1Pref(this, QStringLiteral("defectZoneIndex1Pref"))
    , defectZoneIndex2Pref(this, QStringLiteral("defectZoneIndex2Pref"))
    , defectZoneDeltaIndexPref(this, QStringLiteral("defectZoneDeltaIndexPref"))
    , defectZoneDepth1Pref(this, QStringLiteral("defectZoneDepth1Pref"))
    , defectZoneDepth2Pref(this, QStringLiteral("defectZoneDepth2Pref"))
    , defectZoneDeltaDepthPref(this, QStringLiteral("defectZoneDeltaDepthPref"))
    , defectZoneAreaPref(this, QStringLiteral("defectZoneAreaPref"))
{}

Prefs::AnnotationdefectZonePrefs::~AnnotationdefectZonePrefs() = default;

param::Param::TypeE Prefs::AnnotationdefectZonePrefs::type() const
{
    return GROUP;
}

QString Prefs::AnnotationdefectZonePrefs::uiNameLong() const
{
    return groupName("Defect Measurements");
}

// Root of the annotation tree: four groups held by value, each with this object as parent. They
// are destroyed with it, and the general group then frees its comment items.
Prefs::AnnotationPrefs::AnnotationPrefs(param::Param* parent, const QString& name)
    : Param(parent, name)
    , generalPrefs(this, QStringLiteral("generalPrefs"))
    , cursorPosPrefs(this, QStringLiteral("cursorPosPrefs"))
    , cursorMeasPrefs(this, QStringLiteral("cursorMeasPrefs"))
    , defectZonePrefs(this, QStringLiteral("defectZonePrefs"))
{}

Prefs::AnnotationPrefs::~AnnotationPrefs() = default;

param::Param::TypeE Prefs::AnnotationPrefs::type() const
{
    return GROUP;
}

} // namespace zor::config
