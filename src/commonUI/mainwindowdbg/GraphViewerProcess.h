#pragma once

#include <QProcess>
#include <QStringList>
#include <QTemporaryFile>

namespace zor::util {

// Shows a DOT graph in an external viewer: the lines go to a temporary file that lives as long as the object, and
// the object deletes itself when the viewer ends or cannot start. Created with new and no parent; nobody keeps it.
class GraphViewerProcess : public QProcess
{
    Q_OBJECT

public:
    static constexpr int maxViewers = 11;

    explicit GraphViewerProcess(const QStringList& lines);
    ~GraphViewerProcess() override;

    // Viewers that wrote their file and started, not yet ended.
    static int count();

    // The first viewer on the search path with its arguments for that file; an empty program when there is none.
    static QString findViewer(const QString& fileName, QStringList* arguments);
    // What the user reads when no viewer is installed.
    static QString noViewerText();

private:
    QTemporaryFile m_file;
    bool m_counted = false;
};

} // namespace zor::util
