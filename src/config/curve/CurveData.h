#pragma once

namespace zor::config {
class Scan;
}

namespace zor {

// A curve list's window on its scan, shared by the list and every curve it makes: sample and path conversions, the
// scan's beam count and sub-sampling, the gain headroom and the device's TCG point correction. Nothing is cached:
// every answer reads the scan at the moment of the call, under the parameter lock.
class CurveData
{
public:
    explicit CurveData(config::Scan* scan);
    virtual ~CurveData();
    CurveData(const CurveData&) = delete;
    CurveData& operator=(const CurveData&) = delete;

    virtual bool interpolationEnabled() const = 0;

    int bucketsPerBeam() const;
    int beamQty() const;
    double startPath() const;
    double stopPath() const;
    // Never below 1: a ratio of 0 counts as 1.
    int subSampling() const;

    int sampleAtPath(double path) const;
    double pathAtSample(int sample) const;
    // Sample 0 is at the start path, sample N - 1 at the stop path. An empty range or no sample gives sample 0 and
    // the start path; results are clamped to int.
    static int sampleAtPath(double path, double startPath, double stopPath, int bucketsPerBeam);
    static double pathAtSample(int sample, double startPath, double stopPath, int bucketsPerBeam);

    // The extra gain (dB) a curve point may still ask of the hardware at that focal law; both untouched without a
    // scan.
    void gainRange(unsigned focalLaw, double* minGain, double* maxGain) const;
    unsigned tcgPointCorrection() const;

    // A gain correction in whole tenths of dB, |v| * 10 rounded half away from zero, with the sign of v.
    static double correctionTenths(double gain);

    config::Scan* scan() const { return m_scan; }

private:
    config::Scan* const m_scan;
};

} // namespace zor
