/*
 * Defines the constant strings that the shell shares: preference paths, icon paths and database
 * folders. The header's extern declarations give these constants external linkage; without that
 * include, const at namespace scope would make them private to this unit. Static objects in other
 * units cannot count on them being built first.
 */
#include "zentrelW6/ShellTables.h"

namespace zor::gui {

const QStringList preferenceDialogKeys = {QStringLiteral("language/@"),
                                          QStringLiteral("unitSystem/@"),
                                          QStringLiteral("defaultPalette/@"),
                                          QStringLiteral("defaultDepthPalette/@"),
                                          QStringLiteral("analysisReplayFrameRate/@"),
                                          QStringLiteral("dateFormat/@"),
                                          QStringLiteral("uiPalette/@"),
                                          QStringLiteral("annotationTrueDepthMode/@")};

// Resource paths, not all named after their constant: encoderIcon points to encode.png and
// model3dIcon to 3dcubes.png.
const QString measurementIcon = QStringLiteral(":/icons/tabs/measurement.png");
const QString wedgeIcon = QStringLiteral(":/icons/tabs/wedge.png");
const QString probeIcon = QStringLiteral(":/icons/tabs/probe.png");
const QString geometryIcon = QStringLiteral(":/icons/tabs/geometry.png");
const QString codeIcon = QStringLiteral(":/icons/tabs/code.png");
const QString deviceIcon = QStringLiteral(":/icons/tabs/device.png");
const QString encoderIcon = QStringLiteral(":/icons/tabs/encode.png");
const QString scanIcon = QStringLiteral(":/icons/tabs/scan.png");
const QString model3dIcon = QStringLiteral(":/icons/tabs/3dcubes.png");
const QString partIcon = QStringLiteral(":/icons/tabs/part.png");

// Both begin and end with a slash, so they fit between a folder path and a file name as they are.
const QString wedgeDatabaseFolder = QStringLiteral("/db/wedge/");
const QString probeDatabaseFolder = QStringLiteral("/db/probe/");

} // namespace zor::gui
