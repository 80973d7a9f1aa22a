#pragma once

#include "ptwutils/lib/HLogger.h"

#include <QApplication>
#include <QHash>

namespace zor::fuzz {

// The widget application of a target whose input makes widgets: offscreen, silent, one hash order, kept for the
// whole process.
inline void startWidgetApplication(int* argc, char*** argv, const QString& name)
{
    qSetGlobalQHashSeed(0);
    HLogger::setRunTimeLevel(HLogger::NoLogs);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    QCoreApplication::setOrganizationName(QStringLiteral("ptw"));
    QCoreApplication::setApplicationName(name);
}

} // namespace zor::fuzz
