#pragma once

#include <QHash>
#include <QString>
#include <QtGlobal>

#include <array>

namespace zor::hcl {

// The acquisition settings of one scan given to setScanConfig(). Only the start, the firings per beam and the
// minimum beam period are read by the acquisition master; the rest is kept for the concrete device.
struct ScanAcqConfig
{
    quint32 start = 0; // first digitised sample
    QHash<QString, QString> namedSettings;
    quint32 word0 = 0;
    quint32 word1 = 0;
    quint32 firingsPerBeam = 1;
    quint32 word3 = 0;
    quint32 word4 = 0;
    std::array<quint8, 3> bytes{};
    std::array<quint32, 2> words{};
    double value = 0.0;
    double minimumBeamPeriod = 0.001; // seconds
    quint32 word5 = 0;
    std::array<quint8, 12> bytes2{};
    quint8 byte = 0;
    double value2 = 5000000.0;
};

} // namespace zor::hcl
