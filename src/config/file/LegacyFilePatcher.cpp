/*
 * Re-keys the frame index of an old encoded data file when its configuration is applied, working
 * from the positions stored in the frames themselves. The slot newConfigApplied either writes the
 * repaired index to the container or keeps it in memory beside a copy of the stored one. In the
 * second case flush relies on that copy, so the container must be written through flush here and
 * not directly.
 */
#include "config/file/LegacyFilePatcher.h"

#include "config/Config.h"
#include "config/inspection/EncodersConfig.h"
#include "config/file/File.h"
#include "ptwutils/lib/HLogger.h"
#include "ptwutils/lib/VersionCheckScope.h"
#include "storage/Storage.h"

#include <QHash>
#include <QVector>
#include <QtEndian>

#include <algorithm>
#include <utility>

namespace zor::config {

LegacyFilePatcher::LegacyFilePatcher(File* file)
    : QObject(file)
{
    // A direct connection runs the repair inside the emit, so the index is already re-keyed when
    // the signal returns to its sender.
    connect(file, &File::newConfigApplied, this, &LegacyFilePatcher::newConfigApplied, Qt::DirectConnection);
}

LegacyFilePatcher::~LegacyFilePatcher() = default;

void LegacyFilePatcher::flush(zor::Storage& storage) const
{
    if (!m_inMemoryOnly) {
        storage.flush();
        return;
    }
    // Puts the given index in place and hands back the one it replaced, so the same call serves
    // both to swap and to restore.
    const auto swapIndex = [&storage](const QHash<quint64, qint64>& in) {
        QHash<quint64, qint64>& index = storage.lockFrameIndex();
        QHash<quint64, qint64> out = index;
        index = in;
        storage.unlockFrameIndex(false);
        return out;
    };
    const QHash<quint64, qint64> repaired = swapIndex(m_storedIndex);
    try {
        storage.flush();
    } catch (...) {
        // A failed write must also bring the repaired index back, or frames would be looked up
        // under their old numbers from here on.
        swapIndex(repaired);
        throw;
    }
    swapIndex(repaired);
}

void LegacyFilePatcher::newConfigApplied(zor::Storage* storage, zor::config::Config* config)
{
    // Forgets the state of the container opened before; otherwise flush would write that
    // container's index into this one.
    m_inMemoryOnly = false;
    m_storedIndex.clear();
    if (!storage || !config || storage->frameCount() == 0 || !config->parentParam() ||
        !config->parentParam()->parentParam())
        return;
    bool ok = false;
    // A container without the key counts as version 1 and is therefore a candidate for repair.
    const quint64 version = storage->value(QStringLiteral("configFileVersion"), 1).toULongLong(&ok);
    if (!ok || version > 4)
        return;
    if (storage->value(QStringLiteral("FrameIdHashFixed"), false).toBool())
        return;
    if (!config->encoders().setup.isEncoded())
        return;

    QHash<quint64, qint64>& index = storage->lockFrameIndex();
    // By ascending offset, so that of two frames at one raster number the later recorded one wins in every
    // process (the index's own order is a hash order).
    QVector<std::pair<qint64, quint64>> entries;
    entries.reserve(index.size());
    for (auto it = index.cbegin(); it != index.cend(); ++it)
        entries.append({it.value(), it.key()});
    std::sort(entries.begin(), entries.end());

    QHash<quint64, qint64> rebuilt;
    rebuilt.reserve(entries.size());
    bool lossless = true;
    // Frames are re-keyed into a separate hash, so giving up half-way leaves the index as it was.
    for (const auto& [offset, id] : entries) {
        Storage::Frame frame;
        try {
            frame = storage->readFrame(id);
        } catch (const zor::Exception&) {
            frame = Storage::Frame();
        }
        if (frame.isEmpty()) {
            lossless = false;
            continue;
        }
        const auto* bytes = reinterpret_cast<const uchar*>(frame.constData());
        // A frame that reads but is too short for the header fields, or has a kind outside 1 to 8,
        // ends the whole repair; an unreadable one is only skipped.
        if (frame.size() < 16) {
            storage->unlockFrameIndex(false);
            return;
        }
        const quint32 kind = qFromLittleEndian<quint32>(bytes + 4);
        if (kind < 1 || kind > 8) {
            storage->unlockFrameIndex(false);
            return;
        }
        // Positions are stored as signed thousandths: 12500 becomes 12.5.
        const double scan = qFromLittleEndian<qint32>(bytes + 8) / 1000.0;
        const double indexPosition = qFromLittleEndian<qint32>(bytes + 12) / 1000.0;
        const quint64 newId = quint64(qint64(config->encoders().frameIndexAt(scan, indexPosition)));
        if (rebuilt.contains(newId))
            lossless = false;
        // Insert replaces an equal key: offsets 100 and 900 that both map to 7 leave 7 at 900, and
        // the repair counts as lossy.
        rebuilt.insert(newId, offset);
    }
    if (rebuilt == index) {
        storage->unlockFrameIndex(false);
        return;
    }
    HLogger::warn(QStringLiteral("\n\nPATCHING LEGACY ENCODED FILE '%1'\n\n").arg(storage->filePath()));
    // Copied before the index is overwritten, because flush needs it when the repair stays in
    // memory.
    const QHash<quint64, qint64> stored = index;
    index = rebuilt;
    // A trial load (strict versions) and a read-only file repair this opening only; so does a repair that lost
    // frames (unreadable, or two at one raster number), which must never replace the stored index for good.
    if (storage->isWritable() && !VersionCheckScope::isStrict() && lossless) {
        storage->unlockFrameIndex(true);
        // The mark is set before the flush, so that later openings skip the repair.
        storage->setValue(QStringLiteral("FrameIdHashFixed"), true);
        storage->flush();
        return;
    }
    m_storedIndex = stored;
    m_inMemoryOnly = true;
    storage->unlockFrameIndex(false);
    if (!lossless) {
        HLogger::warn(QStringLiteral("Legacy encoded file '%1' repaired in memory only: frames were unreadable or "
                                     "shared a raster frame number")
                          .arg(storage->filePath()));
    }
}

} // namespace zor::config
