#include "sample/TofdSample.h"

#include "config/Config.h"
#include "config/inspection/EncodersConfig.h"
#include "config/part/Part.h"
#include "config/probe/Probe.h"
#include "config/probe/ProbeList.h"
#include "config/scan/ScanList.h"
#include "config/scan/SoundPath.h"
#include "config/scan/TOFD.h"
#include "config/wedge/Wedge.h"
#include "config/wedge/WedgePosition.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"

#include <cmath>

namespace zor::sample {

namespace {

using param::Transaction;

constexpr double tofdFrequencyHz = 5000000;
// At this angle the two beams, 60 mm apart, cross at about two thirds of the plate's 25 mm, where a TOFD pair is set
// to look; at 45 degrees they would cross under the back wall.
constexpr double tofdRefractedAngle = 60;
constexpr double tofdScanLengthMm = 300;
constexpr double tofdScanStepMm = 1;
// The window opens this long before the lateral wave and closes this long after the back wall, µs.
constexpr double tofdLeadUs = 1.0;
constexpr double tofdTailUs = 1.5;
// The length of an echo along the time axis (standard deviation, µs).
constexpr double tofdEchoLengthUs = 0.04;

} // namespace

SampleMaker::Setup TofdSample::setup()
{
    return {&TofdSample::configure, &TofdSample::emulatorSampleFile, QLatin1String(layoutPath)};
}

double TofdSample::timeOfFlight(double depthMm, double spacingMm, double velocity)
{
    return 2.0 * std::sqrt(spacingMm * spacingMm / 4.0 + depthMm * depthMm) / velocity;
}

void TofdSample::configure(config::Config& config)
{
    using Connector = enums::Probe::Connector;
    Transaction guard;
    while (!config.scans().children().isEmpty())
        config.scans().removeChild();
    while (!config.probes().children().isEmpty())
        config.probes().removeChild();
    config::Part& part = config.part();
    part.partGeometry.setValue(config::PartGeometryValue(enums::Part::Geometry::PLATE));
    part.material.setValue(BaseType<QString>(QStringLiteral("Steel")));
    part.thickness.setValue(datatype::Length(backWallDepthMm));
    config::Probe* pair[2] = {};
    for (int i = 0; i < 2; ++i) {
        pair[i] = static_cast<config::Probe*>(
            config.probes().addNamedChild(QStringLiteral("probe%1").arg(i + 1), QStringLiteral("config::ProbeMono")));
        pair[i]->frequency.setValue(datatype::Frequency(tofdFrequencyHz));
    }
    pair[0]->connector.setValue(config::ProbeConnectorValue(Connector::CH_A_TX_RX));
    pair[1]->connector.setValue(config::ProbeConnectorValue(Connector::CH_A_RX));
    for (config::Probe* probe : pair)
        probe->wedge()->type.setValue(config::WedgeTypeValue(enums::Wedge::Type::ANGULAR));
    SampleMaker::commitOrThrow(guard, QStringLiteral("probes"));

    Transaction wedgeGuard;
    // A new wedge type replaces the wedge: each is read again. The pair works in longitudinal waves.
    for (config::Probe* probe : pair) {
        probe->wedge()->waveMode.setValue(config::WaveModeValue(enums::WaveMode::LW_VELOCITY));
        probe->wedge()->refractedAngle.setValue(datatype::Angle(tofdRefractedAngle));
    }
    // The pair straddles the scan line across it: the transmitter's beam runs toward +x, and the receiver follows
    // it facing, so that it stands on that beam line and looks back at the transmitter.
    pair[0]->wedgePos->indexOffset.setValue(datatype::Position(-probeCenterSpacingMm / 2));
    pair[1]->wedgePos->masterProbeName.setValue(pair[0]->objectName());
    pair[1]->wedgePos->slavePositionMode.setValue(
        config::SlavePositionModeValue(enums::Probe::SlavePositionMode::FACING));
    SampleMaker::commitOrThrow(wedgeGuard, QStringLiteral("wedges"));

    Transaction followGuard;
    pair[1]->wedgePos->probeCenterSpacing.setValue(datatype::Length(probeCenterSpacingMm));
    SampleMaker::commitOrThrow(followGuard, QStringLiteral("probe following"));

    Transaction scanGuard;
    auto* scan = static_cast<config::TOFD*>(
        config.scans().addNamedChild(QStringLiteral("scan1"), QStringLiteral("config::TOFD")));
    scan->probeNameTx.setValue(pair[0]->objectName());
    scan->probeNameRx.setValue(pair[1]->objectName());
    scan->waveMode.setValue(config::WaveModeValue(enums::WaveMode::LW_VELOCITY));
    SampleMaker::commitOrThrow(scanGuard, QStringLiteral("TOFD scan"));

    // The window from before the lateral wave to after the back wall; its times are twice the paths over the
    // velocity.
    Transaction windowGuard;
    const double velocity = scan->velocity.get().value();
    const double spacing = scan->probeCenterSpacing.get().value();
    if (!(velocity > 0.0) || !(spacing > 0.0)) {
        Transaction::cancel();
        throw SampleMaker::error(QStringLiteral("The TOFD sample's pair has no spacing or velocity"));
    }
    const double start = timeOfFlight(0.0, spacing, velocity) - tofdLeadUs;
    const double stop = timeOfFlight(backWallDepthMm, spacing, velocity) + tofdTailUs;
    scan->startPath.setValue(datatype::TravelLength(start * velocity / 2.0));
    scan->rangePath.setValue(datatype::TravelLength((stop - start) * velocity / 2.0));
    SampleMaker::commitOrThrow(windowGuard, QStringLiteral("window"));

    // The measured lateral wave where the theory puts it, so that depth 0 is its arrival.
    Transaction waveGuard;
    scan->lateralWavePosition.setValue(datatype::Lapse(scan->theoreticalTimeLateralWave.get().value()));
    SampleMaker::commitOrThrow(waveGuard, QStringLiteral("lateral wave"));

    Transaction encoderGuard;
    config::EncodersConfig& encoders = config.encoders();
    encoders.setup.setValue(config::EncoderSetupValue(enums::Encoder::Setup::SCAN_AXIS_ONLY));
    encoders.scanAxis.start.setValue(datatype::Position(0));
    encoders.scanAxis.step.setValue(datatype::Length(tofdScanStepMm));
    encoders.scanAxis.distance.setValue(datatype::Length(tofdScanLengthMm));
    SampleMaker::commitOrThrow(encoderGuard, QStringLiteral("encoder"));
}

QByteArray TofdSample::emulatorSampleFile(const config::Scan& scan)
{
    Transaction guard;
    const auto* tofd = dynamic_cast<const config::TOFD*>(&scan);
    if (!tofd)
        throw SampleMaker::error(QStringLiteral("The TOFD sample's scan is not a TOFD scan"));
    const int buckets = int(scan.bucketsPerBeam.get().value());
    const config::SoundPath soundPath = config::SoundPath::of(scan);
    const double velocity = scan.velocity.get().value();
    const double spacing = tofd->probeCenterSpacing.get().value();
    if (buckets <= 0 || !soundPath.isValid() || !(velocity > 0.0))
        throw SampleMaker::error(QStringLiteral("The TOFD sample's scan has no window to place its echoes in"));
    const int startColumn = int(std::min<quint32>(soundPath.startSample(), 1u << 20));
    struct Echo
    {
        double timeUs;
        double level;
    };
    const Echo echoes[] = {{tofd->theoreticalTimeLateralWave.get().value(), lateralWavePercent / 100.0},
                           {timeOfFlight(tipDepthMm, spacing, velocity), tipPercent / 100.0},
                           {timeOfFlight(backWallDepthMm, spacing, velocity), backWallPercent / 100.0}};
    // Bucket k holds the time of twice its path over the velocity.
    const double usPerBucket = 2.0 * soundPath.perBucket() / velocity;
    QVector<double> levels(buckets, 0.0);
    for (const Echo& echo : echoes) {
        const double at = soundPath.bucketOfPath(echo.timeUs * velocity / 2.0);
        for (int k = 0; k < buckets; ++k) {
            const double along = (k - at) * usPerBucket;
            levels[k] += echo.level * std::exp(-along * along / (2 * tofdEchoLengthUs * tofdEchoLengthUs));
        }
    }
    return SampleMaker::emulatorFileOf(levels, 1, buckets, startColumn, true);
}

} // namespace zor::sample
