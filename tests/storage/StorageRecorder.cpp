// A recorder for the killed-recorder test: writes deterministic frames into a container, flushes every few frames
// and reports each completed flush on standard output, until it is killed or has written its frames.
//
// Usage: storage_recorder <file> <frame size> <frames per flush> <frames> [append]
#include "storage/Storage.h"
#include "storage/RecordedFrame.h"

#include <QByteArray>
#include <QString>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc < 5)
        return 2;
    const QString file = QString::fromLocal8Bit(argv[1]);
    const int frameSize = std::atoi(argv[2]);
    const int perFlush = std::atoi(argv[3]);
    const int frames = std::atoi(argv[4]);
    const bool append = argc > 5 && std::strcmp(argv[5], "append") == 0;
    try {
        zor::Storage storage(file, append ? zor::Storage::ReadWrite : zor::Storage::ReadWriteTruncate);
        storage.setValue(QStringLiteral("frameVersion"), 7u);
        for (int n = 0; n < frames; ++n) {
            const quint64 id = quint64(storage.frameCount());
            storage.writeFrame(id, zor::test::recordedFrame(id, frameSize));
            if ((n + 1) % perFlush == 0) {
                storage.setValue(QStringLiteral("recorded"), quint64(storage.frameCount()));
                storage.flush();
                char line[32];
                const int length = std::snprintf(line, sizeof line, "flushed %d\n", storage.frameCount());
                if (::write(1, line, size_t(length)) != length)
                    return 3;
            }
        }
        storage.close(true);
    } catch (const zor::Exception& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
