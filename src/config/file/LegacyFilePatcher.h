#pragma once

#include <QHash>
#include <QObject>

namespace zor {
class Storage;
}

namespace zor::config {

class Config;
class File;

// Rebuilds once the frame index of an encoded data file of configuration file version 4 or lower, so that every
// frame is found under the raster frame number of the encoder positions recorded in it.
class LegacyFilePatcher : public QObject
{
    Q_OBJECT

public:
    explicit LegacyFilePatcher(File* file);
    ~LegacyFilePatcher() override;

    // Writes the container's pending changes; a repair that holds in memory only is never written: the index the
    // file holds is written in its place, and the repair holds on afterwards.
    void flush(zor::Storage& storage) const;

public Q_SLOTS:
    void newConfigApplied(zor::Storage* storage, zor::config::Config* config);

private:
    // The index as the file holds it, while a repair holds in memory only.
    QHash<quint64, qint64> m_storedIndex;
    bool m_inMemoryOnly = false;
};

} // namespace zor::config
