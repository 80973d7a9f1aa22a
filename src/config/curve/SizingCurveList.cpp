/*
 * Keeps the sizing curves of a scan in step with its gain, split and sub-level settings and
 * encodes their splits for the hardware. A dependency notice recomputes the sub-curves at once but
 * only flags a gain change; refresh() later brings the splits and the sub-level count up to date.
 * gainTable() runs the one of CurveList first and then writes the split records into the blocks of
 * the laws whose curves have splits.
 */
#include "config/curve/SizingCurveList.h"

#include "config/curve/CurveListObject.h"
#include "config/curve/GainTableRecord.h"
#include "config/scan/Scan.h"
#include "config/curve/SizingCurve.h"
#include "config/curve/SizingCurveData.h"
#include "param/Transaction.h"

#include <algorithm>

namespace zor::config {

namespace {

constexpr int recordSize = 13;
constexpr int recordsPerBlock = 16;

} // namespace

struct SizingCurveList::Private
{
    QSharedPointer<zor::SizingCurveData> sizingData;
    int subLevelCount = 0;
    bool gainChanged = false;
    bool splitState = false;
};

SizingCurveList::SizingCurveList(Scan* parent, const QString& name, CalibrationStatus* calibrationStatus,
                                 const QSharedPointer<zor::CurveData>& data,
                                 const QSharedPointer<CurveFactory>& factory)
    : CurveList(parent, name, calibrationStatus, data, factory)
    , d(std::make_unique<Private>())
{
    param::Transaction guard;
    d->sizingData = data.staticCast<zor::SizingCurveData>();
    // Remembered so that refresh() passes the count on to the curves only when it has changed.
    d->subLevelCount = d->sizingData ? d->sizingData->subLevelCount() : 0;
    ensureDependency(&parent->gain);
}

SizingCurveList::~SizingCurveList() = default;

const QSharedPointer<zor::SizingCurveData>& SizingCurveList::sizingData() const
{
    return d->sizingData;
}

void SizingCurveList::notifyDependencyAffected(const param::Param* dependency)
{
    param::Transaction guard;
    for (const QSharedPointer<Curve>& c : entryCurves())
        static_cast<SizingCurve*>(c.data())->computeSubCurves();
    if (dependency == &scan()->gain)
        d->gainChanged = true;
    CurveList::notifyDependencyAffected(dependency);
}

void SizingCurveList::refresh()
{
    param::Transaction guard;
    CurveList::refresh();
    if (!d->sizingData)
        return;
    const bool split = d->sizingData->splitEnabled();
    if (split != d->splitState) {
        d->splitState = split;
        object().computeSplits();
    }
    if (d->gainChanged) {
        // The flag is used up even with splits off; switching them on later recomputes them
        // through the state change above.
        d->gainChanged = false;
        if (split)
            object().computeSplits();
    }
    setSubLevelCount(d->sizingData->subLevelCount());
}

void SizingCurveList::setSubLevelCount(int count)
{
    if (count == d->subLevelCount)
        return;
    d->subLevelCount = count;
    for (const QSharedPointer<Curve>& c : entryCurves())
        static_cast<SizingCurve*>(c.data())->setSubLevelCount(count);
}

void SizingCurveList::scaleAllByDb(double dB)
{
    param::Transaction guard;
    for (const QSharedPointer<Curve>& c : entryCurves())
        static_cast<SizingCurve*>(c.data())->applyGain(dB);
    markModified();
}

void SizingCurveList::recomputeAll()
{
    param::Transaction guard;
    recomputeSamples();
    for (const QSharedPointer<Curve>& c : entryCurves())
        static_cast<SizingCurve*>(c.data())->computeSubCurves();
}

const uchar* SizingCurveList::gainTable()
{
    param::Transaction guard;
    CurveList::gainTable();
    uchar* table = gainTableData();
    if (!d->sizingData || !d->sizingData->splitEnabled())
        return table;
    // Laws from 1024 on have no block.
    const unsigned laws = tableLaws();
    for (unsigned f = 0; f < laws; ++f) {
        if (const QSharedPointer<Curve> c = object().curveOf(f))
            encodeSplits(*c, table + f * blockSize);
    }
    return table;
}

void SizingCurveList::encodeSplits(const Curve& curve, uchar* block) const
{
    const QList<int>& splits = curve.splits();
    if (splits.isEmpty())
        return;
    encodeSplitRecords(splits, data()->subSampling(), data()->tcgPointCorrection(), block);
}

// Writes one record per split, each adding 12 dB to the one before. Splits at samples 100 and 250
// with a sub-sampling of 2 and a correction of 10 give (0, 0), (190, 120) and (490, 240) as
// position and gain in tenths of dB. The leading record of gain 0 is left out when the first split
// is at sample 0, whose own record takes that place.
void SizingCurveList::encodeSplitRecords(const QList<int>& splits, int subSampling, unsigned pointCorrection,
                                         uchar* block)
{
    if (splits.isEmpty())
        return;
    int records = 0;
    if (splits.first() != 0)
        writeGainRecord(block + recordSize * records++, 0, 0);
    // Sixteen records at most, the leading one included, so the writes stay within 16 * 13 = 208
    // bytes and the gain code peaks at 120 * 16 = 1920, below 2048.
    for (int i = 0; i < splits.size() && records < recordsPerBlock; ++i) {
        // Computed in signed 64 bits and held at 0, so a correction larger than the scaled sample
        // cannot wrap around to a huge unsigned position.
        const qint64 position = std::max<qint64>(qint64(splits.at(i)) * subSampling - qint64(pointCorrection), 0);
        writeGainRecord(block + recordSize * records++, quint32(position), quint32((120 * (i + 1)) % 2048));
    }
}

} // namespace zor::config
