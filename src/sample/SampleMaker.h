#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QVector>

#include <functional>

namespace zor::config {
class Config;
class File;
class Scan;
} // namespace zor::config

namespace zor {
class Exception;
}
namespace zor::param {
class Transaction;
}

namespace zor::sample {

// Records a set-up from the emulated instrument along a one-axis encoder and saves it as a configuration file and a
// data file with a session layout. The program's built-in sample is the plate set-up: a sectorial scan over a
// weld-free 25 mm steel plate with the standard sectorial, A-scan and C-scan layout. Needs the process's parameter
// tree with the session library registered; everything else it makes and removes itself.
class SampleMaker
{
public:
    static constexpr const char* standardLayoutPath = ":/layouts/1pa/1PAV_1AH_1CV.xml";
    static constexpr const char* defaultBaseName = "plate";

    // What a recording is made of: the set-up (in one committed transaction, throwing with the refusal), the
    // emulator's A-scans for the set-up's first scan (the format of hcl::SampleFile) and the stored layout.
    // One index line of a raster recording: its index position and the scan positions recorded on it, from the
    // first one on, a scan step apart.
    struct Line
    {
        double indexMm;
        double scanStartMm;
        int positions;
    };
    struct Setup
    {
        std::function<void(config::Config&)> configure;
        std::function<QByteArray(const config::Scan&)> emulatorScans;
        QString layoutPath;
        // A raster recording's lines, in the order recorded; none: the scan axis's frames at the index origin.
        QVector<Line> lines = {};
    };
    // The built-in sample's.
    static Setup plateSetup();

    // The files go into the folder, named after the base name.
    explicit SampleMaker(const QString& folder, const QString& baseName = QLatin1String(defaultBaseName),
                         Setup setup = plateSetup());

    QString configPath() const;
    QString dataPath() const;

    // The emulator plays these A-scans (the format of hcl::SampleFile) instead of the holes of emulatorSampleFile.
    void setEmulatorScans(const QByteArray& scans) { m_emulatorScans = scans; }

    // Builds the set-up, records one frame per encoder step and saves both files. Throws zor::Exception with the
    // reason; a failure leaves neither file behind.
    void make();

    // The sample's set-up in the configuration, in one committed transaction; throws with the refusal.
    static void configure(config::Config& config);
    // The standard layout's document as the bytes a file stores in its "sessionLayout".
    static QByteArray standardSessionLayout();
    // A layout's document so, its sheets named as new ones are.
    static QByteArray sessionLayoutOf(const QString& layoutPath);

    // A side-drilled hole of the plate, along the scan axis over the whole scan: placed on a beam of the sectorial
    // scan at a sound path, which gives its place in the plate.
    struct Hole
    {
        int beam;
        double pathMm;
    };
    static QList<Hole> holes();
    // The echo of a hole on the beam through its centre, in percent of full screen height, before the noise.
    static constexpr double holeEchoPercent = 80.0;
    // The emulator's sample A-scans of the holes as the set-up's beams see them: one row per beam (from the middle
    // row on, where the emulator reads them), one sample per bucket, a few frames that differ in their noise only.
    // The file format of hcl::SampleFile; throws zor::Exception when the scan has no beam geometry.
    static QByteArray emulatorSampleFile(const config::Scan& scan);
    // The emulator's file of per-beam echo levels (beams x buckets, in shares of full screen height, the same in
    // every frame) with noise: rows from the middle one on carry the beams, bucket k lies at column startColumn + k.
    // A signed signal keeps the echoes' signs and takes noise of both signs.
    static QByteArray emulatorFileOf(const QVector<double>& echoes, int beams, int buckets, int startColumn,
                                     bool signedSignal);

    // Where the encoders stood for a frame: thousandths of a millimetre along the scan and the index axis.
    struct Counts
    {
        qint32 scan;
        qint32 index;
    };
    // Refuses a recorded data file that does not hold exactly one frame per expected frame id, each the frame the
    // instrument gave where the encoders stood for that id (its own scan and, for a raster, index counts).
    static void checkRecordedFrames(const QString& dataPath, const QMap<quint64, Counts>& expected, bool raster);

    // The maker's failure, and the commit of a step of a set-up that throws it with what refused the step.
    static zor::Exception error(const QString& text);
    static void commitOrThrow(param::Transaction& guard, const QString& what);

private:
    // Drives the emulated encoder over the scan axis while recording; `failed` tells of a problem posted meanwhile.
    // Returns where the encoders stood for each frame id the recording must hold.
    QMap<quint64, Counts> record(config::File& file, const std::function<bool()>& failed);

    QString m_folder;
    QString m_baseName;
    QByteArray m_emulatorScans;
    Setup m_setup;
};

} // namespace zor::sample
