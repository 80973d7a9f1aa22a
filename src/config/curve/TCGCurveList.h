#pragma once

#include "config/curve/CurveList.h"

#include <memory>

namespace zor {
class TcgCurveData;
}

namespace zor::config {

// The TCG curves of a scan, one per focal law, computed from the constant gain slope in "Constant dB" mode; and the
// TCG table the hardware executes: per focal law up to 16 records of a position, a gain and the slope to the next.
class TCGCurveList : public CurveList
{
    ZOR_PARAM_TYPE_NAMES(TCGCurveList, CurveList)

public:
    TCGCurveList(Scan* parent, const QString& name, CalibrationStatus* calibrationStatus);
    ~TCGCurveList() override;

    void notifyDependencyAffected(const param::Param* dependency) override;
    const uchar* gainTable() override;
    void refresh() override;
    bool isCalibrated() const override;

    // The extra gain the focal law's TCG may add (the curve data's rule).
    void gainRange(unsigned focalLaw, double* minGain, double* maxGain) const;

    // One 13-byte record: position (samples, 21 bits) and gain (tenths of dB, 11 bits) in a little-endian word, the
    // used flag, the slope to the next record as a little-endian double. Both fields are clamped to their bits.
    static void writeRecord(uchar* record, qint64 position, double gain, double slope);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace zor::config
