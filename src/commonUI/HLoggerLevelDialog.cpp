/*
 * Asks for a log level and applies it to HLogger, with a name's position in levelNames() serving
 * as the level number in both directions.
 */
#include "commonUI/HLoggerLevelDialog.h"

#include "ptwutils/lib/HLogger.h"

#include <QInputDialog>

void HLoggerLevelDialog::show(QWidget* parent)
{
    const int current = HLogger::runTimeLevel();
    bool accepted = false;
    const QString text = QInputDialog::getItem(parent, QStringLiteral("Minimum log level"), QStringLiteral("new level"),
                                               levelNames(), current, true, &accepted);
    if (!accepted || text.isEmpty())
        return;
    const int level = levelNames().indexOf(text);
    if (level != current)
        HLogger::setRunTimeLevel(level);
}

const QStringList& HLoggerLevelDialog::levelNames()
{
    // The order is the mapping: "warn" at index 3 is set as level 3, so inserting or moving a name
    // changes what the other choices set.
    static const QStringList names{QStringLiteral("trace"),  QStringLiteral("debug"), QStringLiteral("info"),
                                   QStringLiteral("warn"),   QStringLiteral("error"), QStringLiteral("fatal"),
                                   QStringLiteral("no logs")};
    return names;
}
