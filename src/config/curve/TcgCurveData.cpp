/*
 * Answers the TCG curves' questions about the scan's settings and the hardware's limits,
 * converting limits to curve samples. The instance getters open a transaction first and keep no
 * result, so a later call follows changed settings. A slope of 0 means there is none.
 */
#include "config/curve/TcgCurveData.h"

#include "config/Config.h"
#include "config/inspection/Inspection.h"
#include "config/scan/Scan.h"
#include "device/UT.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"

#include <algorithm>
#include <cmath>

namespace zor {

TcgCurveData::TcgCurveData(config::Scan* scan)
    : CurveData(scan)
{}

TcgCurveData::~TcgCurveData() = default;

bool TcgCurveData::interpolationEnabled() const
{
    param::Transaction guard;
    return bool(scan()->tcg.interpolate.get());
}

bool TcgCurveData::isConstantDb() const
{
    param::Transaction guard;
    return int(scan()->tcg.wizardType.get().value()) == enums::wizard::TcgWizardType::CONSTANT_DB;
}

double TcgCurveData::tcgGainSlopeMax() const
{
    param::Transaction guard;
    config::Scan* s = scan();
    const int kind = int(s->type.get().value());
    const bool mono = kind == enums::Scan::Type::CONVENTIONAL || kind == enums::Scan::Type::TOFD;
    double perLapse = 0;
    try {
        const device::UT* description = config::Config::configOf(s)->inspection().device.item();
        const device::UT::SubCircuit* circuit = description ? (mono ? description->ut : description->pa) : nullptr;
        // A missing description, circuit or limit gives 0 without a log line, unlike the exception
        // below.
        if (!circuit || !circuit->tcgGainSlopeMax)
            return 0;
        perLapse = circuit->tcgGainSlopeMax->get().value();
    } catch (const param::ChildNotFoundException& e) {
        HLogger::error(QStringLiteral("Not able to gather tcgGainSlopeMax %1").arg(e.message()));
        return 0;
    }
    // A limit of 20 with 10 samples per mm and velocity 4 gives 20 / (0.5 * 10 * 4) = 1; a zero
    // divisor gives infinity or NaN, returned as 0.
    const double slope = perLapse / (0.5 * s->samplesPerMm.get().value() * s->velocity.get().value());
    return std::isfinite(slope) ? slope : 0.0;
}

double TcgCurveData::gainStep() const
{
    param::Transaction guard;
    return 0.1;
}

int TcgCurveData::firstReachableSample() const
{
    param::Transaction guard;
    return firstReachableSample(tcgPointCorrection(), subSampling());
}

int TcgCurveData::firstReachableSample(unsigned correction, int subSampling)
{
    // Correction 10 at sub-sampling 4 gives 2.5, hence sample 3; a sub-sampling below 1 counts as
    // 1, which avoids dividing by zero.
    return int(std::ceil(double(correction) / double(std::max(subSampling, 1))));
}

} // namespace zor
