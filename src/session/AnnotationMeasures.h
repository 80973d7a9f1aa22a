#pragma once

#include "config/prefs/Prefs.h"

#include <QString>

#include <vector>

namespace zor::session {

class Box;

// One measurement column of the annotation table and of its CSV export: the preference that shows it and the text
// of an annotation's box.
struct AnnotationMeasure
{
    config::Prefs::AnnotationPrefsItem* pref;
    QString (*text)(const Box& box);
};

// The measurement columns in the table's order, all of them, shown or not.
std::vector<AnnotationMeasure> annotationMeasures(config::Prefs::AnnotationPrefs& prefs);

// The title of the box's owner view; empty when the view cannot be found. Under the caller's transaction.
QString annotationViewTitle(const Box& box);
// The display name of a cursor type ("Box"), a marked text for a number outside the list.
QString cursorTypeName(int type);

} // namespace zor::session
