#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace zor::config {
class Config;
class File;
} // namespace zor::config

namespace zor::sample {

// The program's built-in sample: a sectorial scan over a weld-free 25 mm steel plate, recorded from the emulated
// instrument along a one-axis encoder, saved as a configuration file and a data file whose session layout is the
// standard sectorial, A-scan and C-scan layout. Needs the process's parameter tree with the session library
// registered; everything else it makes and removes itself.
class SampleMaker
{
public:
    static constexpr const char* standardLayoutPath = ":/layouts/1pa/1PAV_1AH_1CV.xml";
    static constexpr const char* defaultBaseName = "plate";

    // The files go into the folder, named after the base name.
    explicit SampleMaker(const QString& folder, const QString& baseName = QLatin1String(defaultBaseName));

    QString configPath() const;
    QString dataPath() const;

    // Builds the set-up, records one frame per encoder step and saves both files. Throws zor::Exception with the
    // reason; a failure leaves neither file behind.
    void make();

    // The sample's set-up in the configuration, in one committed transaction; throws with the refusal.
    static void configure(config::Config& config);
    // The standard layout's document as the bytes a file stores in its "sessionLayout".
    static QByteArray standardSessionLayout();

private:
    // Drives the emulated encoder over the scan axis while recording; `failed` tells of a problem posted meanwhile.
    void record(config::File& file, const std::function<bool()>& failed);

    QString m_folder;
    QString m_baseName;
};

} // namespace zor::sample
