#pragma once

#include "config/curve/CurveList.h"

class Curve;

namespace zor {
class SizingCurveData;
}

namespace zor::config {

// The curve lists that size reflectors (DAC and DGS): sub-levels, splits and sub-curves kept in step with the scan,
// and the split table.
class SizingCurveList : public CurveList
{
    ZOR_PARAM_TYPE_NAMES(SizingCurveList, CurveList)

public:
    SizingCurveList(Scan* parent, const QString& name, CalibrationStatus* calibrationStatus,
                    const QSharedPointer<zor::CurveData>& data, const QSharedPointer<CurveFactory>& factory);
    ~SizingCurveList() override;

    void notifyDependencyAffected(const param::Param* dependency) override;
    const uchar* gainTable() override;
    void refresh() override;

    virtual void recomputeAll();
    virtual int maxSubLevelCount() const = 0;
    virtual param::Param* subLevelTolerance(int level) const = 0;

    void setSubLevelCount(int count);
    // Every curve's amplitudes follow a change of the scan's gain by that many dB.
    void scaleAllByDb(double dB);
    // At most 16 records, never outside the block.
    void encodeSplits(const Curve& curve, uchar* block) const;
    // The records of those splits: a leading (0, 0) record unless the first is at sample 0, then one per split at
    // its acquisition sample less the point correction, each 12 dB above the one before.
    static void encodeSplitRecords(const QList<int>& splits, int subSampling, unsigned pointCorrection, uchar* block);

protected:
    const QSharedPointer<zor::SizingCurveData>& sizingData() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace zor::config
