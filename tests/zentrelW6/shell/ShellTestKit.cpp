#include "zentrelW6/shell/ShellTestKit.h"

namespace zor::shelltest {

QStringList stepLines(const std::string& log, const char* threadName)
{
    const QString prefix = QStringLiteral("thread:\"%1\" - ").arg(QString::fromLatin1(threadName));
    QStringList steps;
    for (QString line : QString::fromStdString(log).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("INFO ")))
            line = line.mid(5);
        if (line.startsWith(prefix))
            steps.append(line.mid(prefix.size()));
    }
    return steps;
}

} // namespace zor::shelltest
