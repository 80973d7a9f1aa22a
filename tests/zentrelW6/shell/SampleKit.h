#pragma once

#include "config/file/FileList.h"
#include "param/Transaction.h"
#include "zentrelW6/ZentrelMainWindow.h"
#include "zentrelW6/ZentrelMainWindowContainer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace zor::shelltest {

// A copy of the build's sample recording in a folder of its own, so that a test may save over it.
struct SampleCopy
{
    SampleCopy() { QFile::copy(QStringLiteral(ZOR_SAMPLE_DIR "/plate.duzozi"), path()); }
    QString path() const { return dir.filePath(QStringLiteral("plate.duzozi")); }
    QTemporaryDir dir;
};

// Closes every window and file a sample test opened.
inline void closeSampleWindows()
{
    for (ZentrelMainWindow* window : ZentrelMainWindowContainer::instance()->windows())
        delete window;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    zor::param::Transaction guard;
    while (!zor::config::FileList::instance()->children().isEmpty())
        zor::config::FileList::instance()->removeChild();
}

} // namespace zor::shelltest
