#pragma once

#include "hcl/BeamConfig.h"

#include <QVector>
#include <QtGlobal>

namespace zor::hcl {

// The base configuration of one scan given to addScan(). Fields without a documented use are kept for the
// concrete device.
struct ScanBaseConfig
{
    // Code of zor::enums::ClockFrequency::E: 0 50 MS/s, 1 62.5, 2 65, 3 100, 4 125, 5 200.
    qint32 clockFrequency = 0;
    quint8 option = 0;
    quint32 headerBits = 0; // low 2 bits go into the frame header
    quint8 decimation = 0;  // samples kept per beam = sampleCount / (decimation + 1)
    quint32 sampleCount = 0;
    float beamOffset = 0.0f; // the emulator's first beam row relative to the middle row of its sample file
    float beamParameter = 0.0f;
    QVector<BeamConfig> beams; // implicitly shared; its size is the beam count
    quint32 word = 0;

    int beamCount() const { return beams.size(); }

    // Seconds per sample of a clock-frequency code; 20 ns for an unknown code.
    static double samplePeriod(qint32 clockFrequency)
    {
        switch (clockFrequency) {
        case 1:
            return 16e-9;
        case 2:
            return 1e-6 / 65.0;
        case 3:
            return 10e-9;
        case 4:
            return 8e-9;
        case 5:
            return 5e-9;
        default:
            return 20e-9;
        }
    }
};

} // namespace zor::hcl
