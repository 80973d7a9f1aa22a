#pragma once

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

public Q_SLOTS:
    void newConfigApplied(zor::Storage* storage, zor::config::Config* config);
};

} // namespace zor::config
