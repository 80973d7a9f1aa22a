/*
 * Makes a sample recording without a real instrument: it configures a new file, computes A-scans
 * with echoes of holes, lets the emulator play them and records one frame per encoder position.
 * make() runs the whole path: set-up, saving the configuration, record(), saving the data,
 * checkRecordedFrames(), then the move of both files into place. Small scope objects change state
 * outside the maker (message presenter, recording medium, emulator folder and pacing) and reset it
 * when they end, so their nesting and lifetimes matter.
 */
#include "sample/SampleMaker.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "config/inspection/EncodersConfig.h"
#include "config/inspection/Inspection.h"
#include "config/part/Part.h"
#include "config/probe/Probe.h"
#include "config/probe/ProbeList.h"
#include "config/scan/SScan.h"
#include "config/scan/Scan.h"
#include "config/scan/SoundPath.h"
#include "config/scan/ScanList.h"
#include "config/wedge/Wedge.h"
#include "device/Device.h"
#include "device/List.h"
#include "device/Storage.h"
#include "hcl/Device.h"
#include "hcl/Emu.h"
#include "hcl/FrameData.h"
#include "hcl/SampleFile.h"
#include "hcl/ScanHeader.h"
#include "i3d/geometry/ReboundRay.h"
#include "param/value/TransformStack.h"
#include "layout/doc/HLayoutDoc.h"
#include "math/GeometryTypes.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/MessagePresenter.h"
#include "ptwutils/lib/MessageQueue.h"
#include "session/Frame.h"
#include "session/Recorder.h"
#include "session/Session.h"
#include "storage/Storage.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <cmath>
#include <cstdio>
#include <limits>
#include <functional>
#include <random>

namespace zor::sample {

namespace {

using param::Transaction;

// The angles from 40 to 70 by 1 make 31 when both ends count, within the 64 beams emulatorFileOf()
// accepts. holes() names beams by index, so fewer angles can leave a hole without its beam.
constexpr unsigned sampleElements = 64;
constexpr double samplePitchMm = 0.6;
constexpr double sampleElementWidthMm = 0.5;
constexpr double sampleFrequencyHz = 5000000;
constexpr double sampleStartAngle = 40;
constexpr double sampleStopAngle = 70;
constexpr double sampleAngleStep = 1;
constexpr unsigned sampleSamplesPerBeam = 1024;
constexpr double sampleScanLengthMm = 300;
constexpr double sampleScanStepMm = 1;
constexpr double samplePlateMm = 25;
// The emulator delivers encoded frames now and then; far more than a step needs on a loaded machine.
constexpr int sampleWaitMs = 20000;

// Runs the event loop until the condition holds; false when the time is up.
bool sampleWaitFor(const std::function<bool()>& condition, int timeoutMs = sampleWaitMs)
{
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // timeout of 0, and one that turns true late is seen once more before giving up.
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

// Keeps the warnings the program's code posts for a user: there is none to show them to.
class SampleMessages : public gui::MessagePresenter
{
public:
    SampleMessages() { gui::MessageQueue::setPresenter(this); }
    ~SampleMessages() override { gui::MessageQueue::setPresenter(nullptr); }
    SampleMessages(const SampleMessages&) = delete;
    SampleMessages& operator=(const SampleMessages&) = delete;

    QObject* activeModalDialog() const override { return nullptr; }
    int present(int icon, const QString& text, const QString& /*title*/, const QString& details) override
    {
        // Lower levels are dropped. make() takes a non-empty list as failure, so a single warning
        // ends the recording; the immediate Ok keeps the posting code from waiting for a user.
        if (icon == gui::MessageQueue::Warning || icon == gui::MessageQueue::Critical)
            problems.append(details.isEmpty() ? text : text + QLatin1Char(' ') + details);
        return gui::MessageQueue::Ok;
    }

    QStringList problems;
};

// Points the local device's internal medium, where recordings start, at a folder while it lives.
class SampleRecordingMedium
{
public:
    explicit SampleRecordingMedium(const QString& folder)
    {
        // When the constructor throws, the destructor does not run and nothing is put back, so the
        // mount point is the only change made here and its commit comes last.
        Transaction guard;
        m_storage = device::List::localDevice()->storage->internal();
        if (!m_storage)
            throw SampleMaker::error(QStringLiteral("The local device has no internal medium to record on"));
        m_previous = m_storage->mountPoint->get().value();
        m_storage->mountPoint->setValue(BaseType<QString>(folder));
        SampleMaker::commitOrThrow(guard, QStringLiteral("recording medium"));
    }
    ~SampleRecordingMedium()
    {
        // commitOrThrow() is not used here: an exception leaving a destructor ends the program, so
        // a refusal is dropped.
        Transaction guard;
        m_storage->mountPoint->setValue(BaseType<QString>(m_previous));
        guard.validateAndCommitOrCancel();
    }
    SampleRecordingMedium(const SampleRecordingMedium&) = delete;
    SampleRecordingMedium& operator=(const SampleRecordingMedium&) = delete;

private:
    device::Storage* m_storage = nullptr;
    QString m_previous;
};

// An open file under "files", closed when the scope ends.
class SampleOpenFile
{
public:
    SampleOpenFile()
    {
        Transaction guard;
        file = new config::File(config::FileList::instance(), QStringLiteral("sample"));
    }
    ~SampleOpenFile()
    {
        Transaction guard;
        config::FileList::instance()->removeChild(file);
    }
    SampleOpenFile(const SampleOpenFile&) = delete;
    SampleOpenFile& operator=(const SampleOpenFile&) = delete;

    config::File* file = nullptr;
};

// Sets the user state in a transaction of its own; the refusal's reason, or a null text once committed.
QString setSampleUserState(config::File& file, enums::UserState::E state)
{
    // Validate() is asked first because it gives the reason, while validateAndCommitOrCancel()
    // tells just yes or no. A refusal without a text still returns "refused", since callers test
    // isNull() and take a null text for success.
    Transaction guard;
    file.config().userState().setValue(config::UserStateValue(state));
    QString reason(QLatin1String(""));
    if (!Transaction::Validate(reason)) {
        Transaction::cancel();
        return reason.isEmpty() ? QStringLiteral("refused") : reason;
    }
    return guard.validateAndCommitOrCancel() ? QString() : QStringLiteral("refused");
}

session::Session& sessionOf(config::File& file)
{
    Transaction guard;
    return static_cast<session::Session&>(file.session());
}

// Points the emulator at the sample A-scans of a folder while it lives.
class SampleEmulatorScans
{
public:
    explicit SampleEmulatorScans(const QString& folder)
        : m_previous(hcl::SampleFile::searchFolders())
    {
        hcl::SampleFile::setSearchFolders({QDir(folder).absolutePath() + QLatin1Char('/')});
    }
    ~SampleEmulatorScans() { hcl::SampleFile::setSearchFolders(m_previous); }
    SampleEmulatorScans(const SampleEmulatorScans&) = delete;
    SampleEmulatorScans& operator=(const SampleEmulatorScans&) = delete;

private:
    QStringList m_previous;
};

// The emulated instrument gives a frame as soon as its encoder moves while it lives, as an encoder-triggered
// instrument does, instead of its sporadic frames a few a second: the recording takes seconds, not minutes.
class EncoderTriggeredEmulator
{
public:
    EncoderTriggeredEmulator()
        : m_was(hcl::Emu::isUnpaced())
    {
        hcl::Emu::setUnpaced(true);
    }
    ~EncoderTriggeredEmulator() { hcl::Emu::setUnpaced(m_was); }
    EncoderTriggeredEmulator(const EncoderTriggeredEmulator&) = delete;
    EncoderTriggeredEmulator& operator=(const EncoderTriggeredEmulator&) = delete;

private:
    bool m_was;
};

// The emulator's sample file: rows from the middle one on carry the beams; a few frames differ in their noise.
constexpr qint32 sampleFileRows = 2 * 64;
constexpr qint32 sampleFileFrames = 4;
// Echo of a hole on the beam that passes through it, as a share of full screen height (16376 at 100 %).
constexpr double holeEchoLevel = SampleMaker::holeEchoPercent / 100.0;
constexpr double fullScreen = 16376;
// How far from a hole a beam still sees it (the standard deviation of the echo over the miss distance, mm).
constexpr double holeSeenWithinMm = 0.6;
// The length of an echo along the beam (standard deviation, mm of sound path).
constexpr double echoLengthMm = 0.15;
constexpr double noiseLevel = 0.015;

// A point of a beam in the scan's coordinates (mm): the ray's point at that sound path in the receiving wedge's
// frame, as the session's cursor positions place it.
math::Point3d beamPoint(const config::Scan& scan, const param::TransformStack& wedgeFrame, int beam, double path)
{
    // The ray needs at least one point, which emulatorSampleFile() checks beforehand. Paths are
    // held within the ray: with the last point at 60 mm, a bucket at 75 mm lands on that end
    // point. A ray point (1, 2, 3) becomes (1, -3, -2) before the wedge's frame is applied.
    const i3d::ReboundRay& ray = scan.bouncePointListRx.get().at(beam);
    const math::Point3f p = ray.pointAt(std::clamp(path, 0.0, ray.points.last().path));
    // The scene's axes (x, -z, -y) to the wedge's.
    return wedgeFrame.map(math::Point3d(double(p.x()), -double(p.z()), -double(p.y())));
}

} // namespace

zor::Exception SampleMaker::error(const QString& text)
{
    return zor::Exception(text, zor::Exception::StorageError);
}

void SampleMaker::commitOrThrow(Transaction& guard, const QString& what)
{
    QString reason(QLatin1String(""));
    if (!Transaction::Validate(reason)) {
        Transaction::cancel();
        throw error(QStringLiteral("The sample's %1 was refused: %2").arg(what, reason));
    }
    if (!guard.validateAndCommitOrCancel())
        throw error(QStringLiteral("The sample's %1 was refused").arg(what));
}

// Each entry is a beam index and a sound path in mm on that beam. Placing {20, 8.0} needs a scan
// with rays for at least 21 beams.
QList<SampleMaker::Hole> SampleMaker::holes()
{
    // One hole near the surface, inside gate G1's default range, and one deeper, inside G2's.
    return {{20, 8.0}, {6, 14.0}};
}

// Turns the holes into points in space first, then finds for every beam how close it passes to
// each point. A hole thus shows on neighbouring beams too, weaker and at the depth where they come
// nearest to it.
QByteArray SampleMaker::emulatorSampleFile(const config::Scan& scan)
{
    Transaction guard;
    const int beams = scan.focalLawList.get().size();
    const int buckets = int(scan.bucketsPerBeam.get().value());
    const config::SoundPath soundPath = config::SoundPath::of(scan);
    // The emulator hands out the columns from the device's start sample on: bucket k is column start + k.
    const int startColumn = int(std::min<quint32>(soundPath.startSample(), 1u << 20));
    const auto* probe = dynamic_cast<const config::Probe*>(scan.probeNameRx.item());
    // The code below indexes and dereferences all of this unchecked. dynamic_cast gives null when
    // the item is no Probe, and more than 64 beams would not fit the upper half of the file's 128
    // rows.
    if (beams <= 0 || beams > sampleFileRows / 2 || buckets <= 0 || !soundPath.isValid() || !probe || !probe->wedge() ||
        scan.bouncePointListRx.get().size() < beams)
        throw SampleMaker::error(QStringLiteral("The sample's scan has no beam geometry to place its holes on"));
    // beamPoint() takes the last point of the ray, which an empty list does not have.
    for (int b = 0; b < beams; ++b)
        if (scan.bouncePointListRx.get().at(b).points.isEmpty())
            throw SampleMaker::error(QStringLiteral("The sample's scan has no path for beam %1").arg(b));
    const param::TransformStack wedgeFrame = probe->wedge()->transform(0);

    QList<math::Point3d> places;
    for (const Hole& hole : holes())
        places.append(beamPoint(scan, wedgeFrame, hole.beam, hole.pathMm));

    // Per beam and bucket the hole echoes, the same in every frame.
    QVector<double> echoes(beams * buckets, 0.0);
    for (int b = 0; b < beams; ++b) {
        for (const math::Point3d& place : places) {
            // The bucket where the beam passes closest to the hole, and how far it passes.
            int nearest = 0;
            double miss = std::numeric_limits<double>::max();
            for (int k = 0; k < buckets; ++k) {
                const math::Point3d p = beamPoint(scan, wedgeFrame, b, soundPath.pathOfBucket(k));
                const double d = (p - place).norm();
                if (d < miss) {
                    miss = d;
                    nearest = k;
                }
            }
            // Falls off with the miss distance as a Gaussian: at 0 mm the level is holeEchoLevel,
            // at 0.6 mm exp(-0.5) = 61 % of it, at 1.2 mm exp(-2) = 14 %.
            const double level = holeEchoLevel * std::exp(-miss * miss / (2 * holeSeenWithinMm * holeSeenWithinMm));
            for (int k = 0; k < buckets; ++k) {
                const double along = (k - nearest) * soundPath.perBucket();
                // Echoes add up, and emulatorFileOf() clamps a sum above full screen. A bucket
                // 0.15 mm along the beam from the nearest one, such as 3 buckets of 0.05 mm, gets
                // 61 % of the level.
                echoes[b * buckets + k] += level * std::exp(-along * along / (2 * echoLengthMm * echoLengthMm));
            }
        }
    }

    return emulatorFileOf(echoes, beams, buckets, startColumn, false);
}

// Writes three 32-bit counts (rows, columns, frames) and then 16-bit samples, little-endian, the
// column running fastest and the frame slowest. With startColumn 0 and 1024 buckets that is 12 +
// 128 x 1024 x 4 x 2 = 1048588 bytes.
QByteArray SampleMaker::emulatorFileOf(const QVector<double>& echoes, int beams, int buckets, int startColumn,
                                       bool signedSignal)
{
    if (beams <= 0 || beams > sampleFileRows / 2 || buckets <= 0 || startColumn < 0 ||
        echoes.size() != qint64(beams) * buckets)
        throw SampleMaker::error(
            QStringLiteral("The emulator's sample A-scans need %1 x %2 echo levels").arg(beams).arg(buckets));
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << qint32(sampleFileRows) << qint32(startColumn + buckets) << qint32(sampleFileFrames);
    // The fixed seed makes the bytes repeatable: the same echoes give the same file on each call.
    std::mt19937 random(20261219u);
    std::normal_distribution<double> noise(0.0, noiseLevel);
    const double lowest = signedSignal ? -fullScreen : 0.0;
    for (qint32 f = 0; f < sampleFileFrames; ++f) {
        for (qint32 r = 0; r < sampleFileRows; ++r) {
            // Rows 0 to 63 give a negative b and hold noise alone; with 31 beams, rows 64 to 94
            // carry beams 0 to 30 and the rest is noise again. Columns before startColumn are
            // noise as well.
            const int b = r - sampleFileRows / 2;
            for (int c = 0; c < startColumn + buckets; ++c) {
                const int k = c - startColumn;
                const double echo = b >= 0 && b < beams && k >= 0 ? echoes[b * buckets + k] : 0.0;
                const double n = noise(random);
                // With echo 0.8 and noise -0.02 the rectified value is 0.82 x 16376 = 13428 and
                // the signed one 0.78 x 16376 = 12773.
                const double value =
                    std::clamp((echo + (signedSignal ? n : std::fabs(n))) * fullScreen, lowest, fullScreen);
                out << qint16(std::lround(value));
            }
        }
    }
    return bytes;
}

SampleMaker::Setup SampleMaker::plateSetup()
{
    return {&SampleMaker::configure, &SampleMaker::emulatorSampleFile, QLatin1String(standardLayoutPath)};
}

SampleMaker::SampleMaker(const QString& folder, const QString& baseName, Setup setup)
    : m_folder(folder)
    , m_baseName(baseName)
    , m_setup(std::move(setup))
{}

QString SampleMaker::configPath() const
{
    return QDir(m_folder).absoluteFilePath(m_baseName + QStringLiteral(".zudav"));
}

QString SampleMaker::dataPath() const
{
    return QDir(m_folder).absoluteFilePath(m_baseName + QStringLiteral(".duzozi"));
}

// Works in four transactions: part and probe, scan, range, encoder. A refusal throws from its own
// step and leaves the earlier ones committed; make() then drops the whole file with its
// SampleOpenFile.
void SampleMaker::configure(config::Config& config)
{
    Transaction guard;
    while (!config.scans().children().isEmpty())
        config.scans().removeChild();
    while (!config.probes().children().isEmpty())
        config.probes().removeChild();

    config::Part& part = config.part();
    part.partGeometry.setValue(config::PartGeometryValue(enums::Part::Geometry::PLATE));
    part.material.setValue(BaseType<QString>(QStringLiteral("Steel")));
    part.thickness.setValue(datatype::Length(samplePlateMm));

    auto* probe = static_cast<config::Probe*>(
        config.probes().addNamedChild(QStringLiteral("probe1"), QStringLiteral("config::Probe1d")));
    probe->nbElementsDim1->setValue(BaseType<unsigned int>(sampleElements));
    // The pitch is bounded below by the element's width.
    probe->elementSizeDim1->setValue(datatype::Length(sampleElementWidthMm));
    probe->elementPitchDim1->setValue(datatype::Length(samplePitchMm));
    probe->frequency.setValue(datatype::Frequency(sampleFrequencyHz));
    probe->wedge()->type.setValue(config::WedgeTypeValue(enums::Wedge::Type::ANGULAR));
    SampleMaker::commitOrThrow(guard, QStringLiteral("probe"));

    Transaction scanGuard;
    auto* scan = static_cast<config::SScan*>(
        config.scans().addNamedChild(QStringLiteral("scan1"), QStringLiteral("config::SScan")));
    scan->probeNameTx.setValue(probe->objectName());
    scan->startAngle.setValue(datatype::Angle(sampleStartAngle));
    scan->stopAngleUser.setValue(datatype::Angle(sampleStopAngle));
    scan->angularResolution.setValue(datatype::Angle(sampleAngleStep));
    SampleMaker::commitOrThrow(scanGuard, QStringLiteral("sectorial scan"));

    // The samples follow the range through the digitiser's rounding: the first range that gives them is taken.
    Transaction rangeGuard;
    const double velocity = scan->velocity.get().value();
    const double frequency = scan->acquisitionFreq.get().value();
    // One sample covers velocity x 1000000 / (2 x frequency) of path, the 2 standing for the way
    // there and back. The search starts at 1024 such lengths and moves by a quarter of one: if the
    // start gives 1025 samples, the next try is 1023.75 lengths. The 64 tries stay within 16
    // lengths of the start.
    double range = double(sampleSamplesPerBeam) * velocity * 1000000.0 / (2.0 * frequency);
    const double step = velocity * 1000000.0 / (2.0 * frequency) / 4.0;
    for (int attempt = 0; attempt < 64; ++attempt) {
        scan->rangePath.setValue(datatype::TravelLength(range));
        // Read back inside the open transaction: the count already follows the range just set,
        // while nothing is committed until a range fits.
        const unsigned samples = scan->samplesPerBeam.get().value();
        if (samples == sampleSamplesPerBeam)
            break;
        range += samples > sampleSamplesPerBeam ? -step : step;
    }
    if (unsigned(scan->samplesPerBeam.get().value()) != sampleSamplesPerBeam) {
        Transaction::cancel();
        throw SampleMaker::error(
            QStringLiteral("No range of the sample's scan gives %1 samples per beam").arg(sampleSamplesPerBeam));
    }
    SampleMaker::commitOrThrow(rangeGuard, QStringLiteral("sampling"));

    Transaction encoderGuard;
    config::EncodersConfig& encoders = config.encoders();
    encoders.setup.setValue(config::EncoderSetupValue(enums::Encoder::Setup::SCAN_AXIS_ONLY));
    encoders.scanAxis.start.setValue(datatype::Position(0));
    encoders.scanAxis.step.setValue(datatype::Length(sampleScanStepMm));
    encoders.scanAxis.distance.setValue(datatype::Length(sampleScanLengthMm));
    SampleMaker::commitOrThrow(encoderGuard, QStringLiteral("encoder"));
}

QByteArray SampleMaker::standardSessionLayout()
{
    return sessionLayoutOf(QLatin1String(standardLayoutPath));
}

QByteArray SampleMaker::sessionLayoutOf(const QString& layoutPath)
{
    HLayoutDoc doc;
    doc.load(layoutPath);
    // The standard layouts leave their sheets unnamed; a stored sheet shows its name on its tab, as a new one would.
    for (HLayoutDoc::Window& window : doc.windows) {
        // The number is the sheet's place in its own window, and named sheets count too: an
        // unnamed sheet after a named first one becomes "Sheet 2".
        for (int i = 0; i < window.size(); ++i) {
            if (window[i].name.isEmpty())
                window[i].name = QCoreApplication::translate("MainTabWidget", "Sheet %1").arg(i + 1);
        }
    }
    return doc.toByteArray();
}

// No target is touched until recording and reading back have succeeded. A failure before that
// throws, and the work folder removes itself with its contents, so files of an earlier run stay as
// they were.
void SampleMaker::make()
{
    const QFileInfo folder(m_folder);
    if (!folder.exists())
        throw SampleMaker::error(QStringLiteral("The sample's folder %1 does not exist").arg(m_folder));
    if (!folder.isDir())
        throw SampleMaker::error(QStringLiteral("The sample's folder %1 is a file").arg(m_folder));
    // Both files are made in a folder of their own beside the targets and take their places only once complete.
    QTemporaryDir work(QDir(m_folder).absoluteFilePath(QStringLiteral(".") + m_baseName + QStringLiteral("-XXXXXX")));
    if (!work.isValid())
        throw SampleMaker::error(
            QStringLiteral("Cannot write into the sample's folder %1: %2").arg(m_folder, work.errorString()));
    const SampleMaker inWork(work.path(), m_baseName);
    if (!m_setup.configure || !m_setup.emulatorScans)
        throw SampleMaker::error(QStringLiteral("The sample has no set-up to record"));
    const QByteArray sessionLayout = sessionLayoutOf(m_setup.layoutPath);
    {
        // These objects end in reverse order: the file is closed while the medium still points at
        // the work folder, then the mount point goes back, and the presenter goes last so that
        // warnings from closing still find it. All this happens before the files are moved.
        SampleMessages messages;
        const SampleRecordingMedium medium(work.path());
        const SampleOpenFile open;
        m_setup.configure(open.file->config());
        // Saved before the recording, so this file gets the set-up without the frames and without
        // the session layout set further down.
        open.file->saveAs(inWork.configPath(), true);
        // The emulator reads its A-scans from a file of the holes as this set-up's beams see them.
        QByteArray scans = m_emulatorScans;
        // Scans already held by the maker win over the set-up's function. That function gets the
        // first scan, so configure must leave at least one.
        if (scans.isEmpty()) {
            Transaction guard;
            scans = m_setup.emulatorScans(*static_cast<const config::Scan*>(open.file->config().scans()[0]));
        }
        QFile scansFile(QDir(work.path()).absoluteFilePath(QLatin1String(hcl::SampleFile::fileName)));
        if (!scansFile.open(QIODevice::WriteOnly) || scansFile.write(scans) != scans.size() || !scansFile.flush())
            throw SampleMaker::error(
                QStringLiteral("Cannot write the emulator's sample A-scans into %1").arg(work.path()));
        scansFile.close();
        const SampleEmulatorScans emulatorScans(work.path());
        QMap<quint64, Counts> expected;
        try {
            // The callback lets record() give up as soon as a warning is posted instead of waiting
            // out its 20 seconds.
            expected = record(*open.file, [&messages] { return !messages.problems.isEmpty(); });
        } catch (const zor::Exception& e) {
            if (messages.problems.isEmpty())
                throw;
            throw SampleMaker::error(e.message() + QStringLiteral(": ") + messages.problems.join(QLatin1Char(' ')));
        }
        // record() can return normally although a warning came after its last look at the
        // callback.
        if (!messages.problems.isEmpty())
            throw SampleMaker::error(QStringLiteral("The sample's recording failed: ") +
                                     messages.problems.join(QLatin1Char(' ')));
        {
            Transaction guard;
            open.file->sessionLayout().setValue(sessionLayout);
        }
        open.file->saveAs(inWork.dataPath(), true);
        checkRecordedFrames(inWork.dataPath(), expected, !m_setup.lines.isEmpty());
    }
    for (const auto& [from, to] :
         {std::make_pair(inWork.configPath(), configPath()), std::make_pair(inWork.dataPath(), dataPath())}) {
        // The work folder lies inside the target folder, so this is a rename within one file
        // system, not a copy. std::rename replaces an existing target on POSIX systems, where
        // QFile::rename would refuse.
        if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
            throw SampleMaker::error(QStringLiteral("Cannot move the sample into place as %1").arg(to));
    }
}

// Compares both ways: first no stored id may be unexpected, then every expected id must have a
// frame whose header carries the encoder counts it was taken at. One pass alone would miss either
// a stray frame or an absent one.
void SampleMaker::checkRecordedFrames(const QString& dataPath, const QMap<quint64, Counts>& expected, bool raster)
{
    const auto at = [](const Counts& counts) {
        return QStringLiteral("%1 mm, index %2 mm").arg(counts.scan / 1000.0).arg(counts.index / 1000.0);
    };
    try {
        const zor::Storage container(dataPath, zor::Storage::ReadOnly);
        const QList<quint64> ids = container.frameIds();
        for (const quint64 id : ids) {
            if (!expected.contains(id))
                throw error(QStringLiteral("The sample's recording holds a frame under id %1, where no position of "
                                           "the scan lies")
                                .arg(id));
        }
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            const zor::Storage::Frame frame = container.readFrame(it.key());
            if (frame.isNull())
                throw error(QStringLiteral("The sample's recording holds no frame for position %1 (%2)")
                                .arg(it.key())
                                .arg(at(it.value())));
            // The header is built on a bare pointer without a length, so the size has to be
            // checked first.
            if (frame.size() < hcl::ScanHeader::size)
                throw error(QStringLiteral("The sample's recording holds a frame of %1 bytes for position %2")
                                .arg(frame.size())
                                .arg(it.key()));
            const QByteArray bytes = frame.bytes();
            const hcl::ScanHeader header(reinterpret_cast<const uchar*>(bytes.constData()));
            // Without a raster, record() passes no index position to the device, so the stored
            // index is not judged: the expected one is put in and the comparison rests on the scan
            // axis.
            const Counts held{header.scanEncoder(), raster ? header.indexEncoder() : it.value().index};
            if (held.scan != it.value().scan || held.index != it.value().index)
                throw error(QStringLiteral("The sample's recording holds the frame taken at %1 for position %2 (%3)")
                                .arg(at(held))
                                .arg(it.key())
                                .arg(at(it.value())));
        }
    } catch (const zor::Storage::Exception& e) {
        throw error(QStringLiteral("The sample's recording cannot be read back: ") + e.message());
    }
}

// Steps the emulated encoder through the lines and returns, per frame id, the counts expected
// there, which checkRecordedFrames() later holds against the saved file. Each step waits for its
// own frame before the encoder moves on, so that no position is skipped.
QMap<quint64, SampleMaker::Counts> SampleMaker::record(config::File& file, const std::function<bool()>& failed)
{
    session::Session& session = sessionOf(file);
    double start = 0;
    double step = 1;
    int steps = 0;
    {
        // The values are copied out so that this transaction has ended before the waits below run
        // the event loop.
        Transaction guard;
        const config::EncodersConfig& encoders = file.config().encoders();
        start = encoders.scanAxis.start.get().value();
        step = encoders.scanAxis.step.get().value();
        steps = int(encoders.scanAxis.frameQty.get().value());
    }
    const EncoderTriggeredEmulator encoderTriggered;
    // A raster's encoders are preset to the first line's start before the recording begins, as the user sets them
    // before a scan: the instrument's first frame is then one of the line's, not one where the encoders stood.
    if (!m_setup.lines.isEmpty()) {
        Transaction guard;
        config::EncodersConfig& encoders = file.config().encoders();
        const Line& first = m_setup.lines.first();
        for (const auto& [encoder, position] : {std::make_pair(&encoders.scanAxis, first.scanStartMm),
                                                std::make_pair(&encoders.indexAxis, first.indexMm)}) {
            encoder->resetPositionTo.setValue(datatype::Position(position));
            encoder->resetPosition.setValue(BaseType<bool>(true));
        }
        commitOrThrow(guard, QStringLiteral("the encoders' preset"));
    }
    const QString refusal = setSampleUserState(file, enums::UserState::RECORD);
    if (!refusal.isNull())
        throw SampleMaker::error(QStringLiteral("The sample's recording could not start: ") + refusal);
    // A posted warning also ends the wait with true, so failed() is asked again to tell it from
    // success. The result of the STOP request is ignored because the error to report is already
    // known.
    if (!sampleWaitFor([&] { return failed() || (session.device() && session.recorder().isBusy()); }) || failed()) {
        setSampleUserState(file, enums::UserState::STOP);
        throw SampleMaker::error(QStringLiteral("The emulated instrument did not start recording"));
    }
    // The emulated encoder moves one step at a time; the step is done once a frame at its position is delivered.
    const QVector<Line> lines = m_setup.lines.isEmpty() ? QVector<Line>{{0.0, start, steps}} : m_setup.lines;
    QMap<quint64, Counts> expected;
    // Without set-up lines this runs once, at index 0 from the configured start. The step is the
    // scan axis's for every line; a line brings its own start, index and number of positions.
    for (const Line& line : lines) {
        const int index = int(std::lround(line.indexMm * 1000.0));
        for (int i = 0; i < line.positions; ++i) {
            // Rounded, not cut off, so a product just below a whole count does not lose one. A
            // line start of 10 mm, step 1 and i = 2 give 12000.
            const int counts = int(std::lround((line.scanStartMm + i * step) * 1000.0));
            hcl::Device* device = session.device();
            if (!device)
                throw SampleMaker::error(
                    QStringLiteral("The emulated instrument stopped at %1 mm").arg(counts / 1000.0));
            int id = -1;
            {
                Transaction guard;
                id = file.config().encoders().frameIndexAt(counts / 1000.0, index / 1000.0);
            }
            // A negative id means the position has no frame. A repeated id means two positions
            // share one, and the later would replace the earlier in the map, leaving one of them
            // unchecked.
            if (id < 0 || expected.contains(quint64(id))) {
                setSampleUserState(file, enums::UserState::STOP);
                throw SampleMaker::error(
                    QStringLiteral("The sample's scan position %1 mm has no frame of its own").arg(counts / 1000.0));
            }
            expected.insert(quint64(id), Counts{counts, index});
            device->setEncoderPositions(&counts, m_setup.lines.isEmpty() ? nullptr : &index);
            const bool reached = sampleWaitFor([&] {
                if (failed())
                    return true;
                const session::Frame last = session.lastFrame();
                // Until the new frame comes, lastFrame() can still give the one of the previous
                // position; the match of the counts tells them apart. It can be exact because both
                // sides are whole numbers.
                return !last.isNull() && last.id() != 0 && last.rawFrame()->scanEncoder() == counts &&
                       (m_setup.lines.isEmpty() || last.rawFrame()->indexEncoder() == index);
            });
            if (!reached || failed()) {
                setSampleUserState(file, enums::UserState::STOP);
                throw SampleMaker::error(
                    QStringLiteral("The emulated instrument delivered no frame at %1 mm").arg(counts / 1000.0));
            }
        }
    }
    const QString stopRefusal = setSampleUserState(file, enums::UserState::STOP);
    if (!stopRefusal.isNull())
        throw SampleMaker::error(QStringLiteral("The sample's recording could not stop: ") + stopRefusal);
    // The recorder may still be busy after the state has changed. make() saves the file right
    // after this, so returning early could save an unfinished recording.
    if (!sampleWaitFor([&] { return !session.recorder().isBusy() && session.deviceIsFree(); }))
        throw SampleMaker::error(QStringLiteral("The sample's recording did not end"));
    return expected;
}

} // namespace zor::sample
