#include "config/curve/CurveData.h"

#include "config/Config.h"
#include "config/inspection/Inspection.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanPA.h"
#include "device/UT.h"
#include "hcl/Device.h"
#include "math/NumericUtilities.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zor {

CurveData::CurveData(config::Scan* scan)
    : m_scan(scan)
{}

CurveData::~CurveData() = default;

int CurveData::bucketsPerBeam() const
{
    param::Transaction guard;
    return int(std::min<unsigned>(m_scan->bucketsPerBeam.get().value(), unsigned(std::numeric_limits<int>::max())));
}

int CurveData::beamQty() const
{
    param::Transaction guard;
    return int(std::min<unsigned>(m_scan->beamQty.get().value(), unsigned(std::numeric_limits<int>::max())));
}

double CurveData::startPath() const
{
    param::Transaction guard;
    return m_scan->startPath.get().value();
}

double CurveData::stopPath() const
{
    param::Transaction guard;
    return m_scan->stopPath.get().value();
}

int CurveData::subSampling() const
{
    param::Transaction guard;
    const unsigned ratio = m_scan->subSampling.get().value();
    return ratio == 0 ? 1 : int(std::min<unsigned>(ratio, unsigned(std::numeric_limits<int>::max())));
}

int CurveData::sampleAtPath(double path) const
{
    param::Transaction guard;
    return sampleAtPath(path, startPath(), stopPath(), bucketsPerBeam());
}

double CurveData::pathAtSample(int sample) const
{
    param::Transaction guard;
    return pathAtSample(sample, startPath(), stopPath(), bucketsPerBeam());
}

int CurveData::sampleAtPath(double path, double startPath, double stopPath, int bucketsPerBeam)
{
    if (bucketsPerBeam <= 0 || !(stopPath != startPath))
        return 0;
    return math::truncatedInt(double(bucketsPerBeam - 1) * (path - startPath) / (stopPath - startPath) + 0.5);
}

double CurveData::pathAtSample(int sample, double startPath, double stopPath, int bucketsPerBeam)
{
    if (bucketsPerBeam <= 0)
        return startPath;
    return startPath + (stopPath - startPath) * double(sample) / double(bucketsPerBeam);
}

double CurveData::correctionTenths(double gain)
{
    if (!std::isfinite(gain))
        return 0.0;
    const double tenths = std::round(std::fabs(gain) * 10.0);
    return gain < 0 ? -tenths : tenths;
}

void CurveData::gainRange(unsigned focalLaw, double* minGain, double* maxGain) const
{
    if (!m_scan)
        return;
    param::Transaction guard;
    const double gainMax = m_scan->gain.max().value();
    const double gain = m_scan->gain.get().value();
    const double headroom = gainMax - gain;
    const bool pa = m_scan->isPA();
    // A scan outside a configuration is a misuse: that failure propagates.
    config::Config* config = config::Config::configOf(m_scan);
    double lo = -gain;
    double hi = headroom;
    try {
        const device::UT* description = config->inspection().device.item();
        hcl::Device* device = description ? description->lookup() : nullptr;
        if (!device)
            throw zor::Exception(QString(), 1);
        double tenths = std::trunc(gain * 10.0);
        if (const auto* paScan = pa ? dynamic_cast<const config::ScanPA*>(m_scan) : nullptr) {
            const QList<datatype::Gain>& table = paScan->sensitivityCorrection.get();
            if (focalLaw < unsigned(table.size()))
                tenths = std::trunc(tenths + correctionTenths(table.at(int(focalLaw)).value()));
        }
        int loTenths = 0;
        int hiTenths = 0;
        device->valueLimits(pa ? 1 : 0, math::truncatedInt(tenths), &loTenths, &hiTenths);
        lo = std::min(loTenths * 0.1, headroom);
        hi = std::min(hiTenths * 0.1, headroom);
    } catch (const zor::Exception&) {
        lo = -gain;
        hi = headroom;
    }
    if (minGain)
        *minGain = lo;
    if (maxGain)
        *maxGain = hi;
}

unsigned CurveData::tcgPointCorrection() const
{
    param::Transaction guard;
    try {
        const device::UT* description = config::Config::configOf(m_scan)->inspection().device.item();
        if (!description)
            return 0;
        const device::UT::SubCircuit* circuit =
            dynamic_cast<const config::ScanPA*>(m_scan) ? description->pa : description->ut;
        if (!circuit || !circuit->tcgcorrections)
            return 0;
        const double frequency = m_scan->acquisitionFreq.get().value();
        const int correction = circuit->tcgcorrections->pointCorrection(math::truncatedInt(std::round(frequency)));
        return correction > 0 ? unsigned(correction) : 0u;
    } catch (const param::ChildNotFoundException&) {
        return 0;
    }
}

} // namespace zor
