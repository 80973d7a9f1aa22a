#pragma once

#include <QString>
#include <QStringList>

// The shell's fixed tables, built before main and destroyed after it, in their order of declaration.
namespace zor::gui {

// The preferences the preference dialog lists, in its order (paths below "prefs").
extern const QStringList preferenceDialogKeys;

// The icons of the configuration tree's items.
extern const QString measurementIcon;
extern const QString wedgeIcon;
extern const QString probeIcon;
extern const QString geometryIcon;
extern const QString codeIcon;
extern const QString deviceIcon;
extern const QString encoderIcon;
extern const QString scanIcon;
extern const QString model3dIcon;
extern const QString partIcon;

// Where the wedge and probe list views load and save their files, below the files folder.
extern const QString wedgeDatabaseFolder;
extern const QString probeDatabaseFolder;

} // namespace zor::gui
