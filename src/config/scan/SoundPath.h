#pragma once

#include <QtGlobal>

namespace zor::config {

class Scan;

// The sound path of a scan's digitiser: a digitised sample spans half of what the sound travels in one clock period
// (velocity / clock / 2), a stored sample (bucket) one sub-sampling ratio of them. The device starts digitising at
// the sample of the start path; bucket k lies at the start path plus k buckets. The cursors, the device set-up, the
// emulator's sample and the sample maker all map through this, so that a path reads where its echo was recorded.
class SoundPath
{
public:
    SoundPath() = default;
    // velocity in mm/µs, clock in Hz.
    SoundPath(double velocity, double clock, unsigned subSampling, double startPath);
    // The scan's velocity, digitising frequency, sub-sampling ratio and start path, inside a transaction.
    static SoundPath of(const Scan& scan);

    // A positive finite path per sample and a finite start path.
    bool isValid() const { return m_valid; }
    // Half path per digitised sample and per bucket, in mm; 0 when invalid.
    double perDigitisedSample() const { return m_perSample; }
    double perBucket() const { return m_perBucket; }
    double startPath() const { return m_startPath; }
    // The digitised sample of the start path, rounded half up; 0 below 0 or when invalid.
    quint32 startSample() const;
    // The path of a bucket, and the bucket of a path (not rounded).
    double pathOfBucket(double bucket) const { return m_startPath + bucket * m_perBucket; }
    double bucketOfPath(double path) const;

private:
    double m_perSample = 0.0;
    double m_perBucket = 0.0;
    double m_startPath = 0.0;
    bool m_valid = false;
};

} // namespace zor::config
