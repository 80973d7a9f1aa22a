#pragma once

#include "sample/SampleMaker.h"

#include <QByteArray>

namespace zor::config {
class Config;
class Scan;
} // namespace zor::config

namespace zor::sample {

// A TOFD recording of the built-in sample's plate: a pair of single-element probes on 60 degree wedges facing each
// other a fixed spacing apart, one on either side of the scan line, over the same 25 mm steel plate and 300 mm
// encoder, the emulator playing the lateral wave at its theoretical time, the tip echo of a side-drilled hole along
// the whole scan and the back wall, each at the time the TOFD time law gives its depth. Its layout is the A-scan beside
// the TOFD view with two hyperbolic cursors.
class TofdSample
{
public:
    static constexpr const char* layoutPath = ":/layouts/1tofd/1AH_1TOFDV.xml";
    static constexpr const char* baseName = "tofdplate";
    static constexpr double probeCenterSpacingMm = 60;
    static constexpr double tipDepthMm = 12;
    static constexpr double backWallDepthMm = 25;
    // Each echo's peak, in percent of full screen height, before the noise.
    static constexpr double lateralWavePercent = 50;
    static constexpr double tipPercent = 60;
    static constexpr double backWallPercent = 90;

    static SampleMaker::Setup setup();
    // The set-up, in committed transactions; throws with the refusal.
    static void configure(config::Config& config);
    // The emulator's A-scans of the scan (a TOFD scan of such a set-up); throws zor::Exception otherwise.
    static QByteArray emulatorSampleFile(const config::Scan& scan);
    // The time of flight between the probes by way of a point at a depth, µs.
    static double timeOfFlight(double depthMm, double spacingMm, double velocity);
};

} // namespace zor::sample
