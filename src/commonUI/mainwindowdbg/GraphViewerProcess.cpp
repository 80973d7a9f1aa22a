/*
 * Writes graph lines to a temporary DOT file and runs the first viewer found on it. The
 * constructor does the whole job: it checks the shared viewer count, writes the file, looks for a
 * program and starts it. When the limit, the file or the search stops it, the object schedules its
 * own deletion. The destructor ends a viewer still running and gives its place back.
 */
#include "commonUI/mainwindowdbg/GraphViewerProcess.h"

#include "ptwutils/lib/HLogger.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

namespace zor::util {

namespace {
int viewerCount = 0;

// dotty is a shell script that splits the file's name where it holds a space: the name and its folder hold no
// character that a shell splits or expands.
QString graphFileTemplate()
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./+-]+$"));
    QString folder = QDir::tempPath();
    if (!plain.match(folder).hasMatch())
        folder = QStringLiteral("/tmp");
    return folder + QStringLiteral("/dependencyGraph-XXXXXX.dot");
}
} // namespace

QString GraphViewerProcess::noViewerText()
{
    return QStringLiteral("No graph viewer found: install Graphviz (Debian package \"graphviz\").");
}

GraphViewerProcess::GraphViewerProcess(const QStringList& lines)
    : QProcess(nullptr)
{
    if (viewerCount >= maxViewers) {
        // A constructor cannot delete its own object, so the event loop does it later; with 11
        // viewers counted the twelfth writes no file.
        deleteLater();
        return;
    }
    m_file.setFileTemplate(graphFileTemplate());
    if (!m_file.open()) {
        HLogger::warn(QStringLiteral("GraphViewerProcess: cannot write the graph file: ") + m_file.errorString());
        deleteLater();
        return;
    }
    m_file.write(lines.join(QLatin1Char('\n')).toLocal8Bit());
    // Closing flushes the text for the viewer to read; the file itself stays until m_file is
    // destroyed.
    m_file.close();

    QStringList arguments;
    const QString program = findViewer(m_file.fileName(), &arguments);
    if (program.isEmpty()) {
        HLogger::warn(noViewerText());
        deleteLater();
        return;
    }
    ++viewerCount;
    // Marks that this object raised the count, so that one which gave up earlier does not lower
    // it.
    m_counted = true;
    setProcessChannelMode(QProcess::ForwardedChannels);
    connect(this, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this, &QObject::deleteLater);
    // A viewer that cannot start never finishes: it gives its place back here.
    connect(this, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            deleteLater();
    });
    start(program, arguments, QIODevice::ReadWrite);
}

GraphViewerProcess::~GraphViewerProcess()
{
    // The viewer is ended first, since the file it shows goes away with this object; the wait is
    // at most one second.
    if (state() != QProcess::NotRunning) {
        kill();
        waitForFinished(1000);
    }
    if (m_counted)
        --viewerCount;
}

int GraphViewerProcess::count()
{
    return viewerCount;
}

QString GraphViewerProcess::findViewer(const QString& fileName, QStringList* arguments)
{
    struct Viewer
    {
        const char* program;
        bool fileOption;
    };
    // Tried in this order; zgrviewer takes the file after -f, the other two take the bare name.
    static const Viewer viewers[] = {{"zgrviewer", true}, {"kgraphviewer", false}, {"dotty", false}};
    for (const Viewer& viewer : viewers) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(viewer.program));
        if (path.isEmpty())
            continue;
        *arguments = viewer.fileOption ? QStringList{QStringLiteral("-f"), fileName} : QStringList{fileName};
        return path;
    }
    arguments->clear();
    return QString();
}

} // namespace zor::util
