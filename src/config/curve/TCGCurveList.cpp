/*
 * Builds the curves of constant dB mode and packs each focal law's curve into the table of gain
 * records. After the base class has refreshed, refresh replaces the curves by straight lines in
 * constant dB mode and otherwise leaves them alone. gainTable reads whatever curves the list
 * holds, spreads points that lie too close, and passes them to writeRecord, which limits the
 * fields to their widths. Both take the mode and the sampling figures from the curve data shared
 * with the base class.
 */
#include "config/curve/TCGCurveList.h"

#include "config/scan/CalibrationStatus.h"
#include "config/curve/CurveListObject.h"
#include "config/curve/GainTableRecord.h"
#include "config/curve/CurvePointSpacing.h"
#include "config/scan/Scan.h"
#include "config/curve/TcgCurveData.h"
#include "config/curve/TcgCurveFactory.h"
#include "param/Transaction.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace zor::config {

namespace {

constexpr int tcgRecordSize = 13;
constexpr int recordsPerLaw = 16;
constexpr qint64 positionMax = (qint64(1) << 21) - 1;
// The range of a signed 11-bit number, so a negative gain fits the field beside the 21-bit
// position.
constexpr int gainTenthsMin = -1024;
constexpr int gainTenthsMax = 1023;

} // namespace

struct TCGCurveList::Private
{
    double constantGainSlope = 0;
    QSharedPointer<zor::TcgCurveData> tcgData;
};

TCGCurveList::TCGCurveList(Scan* parent, const QString& name, CalibrationStatus* calibrationStatus)
    : CurveList(parent, name, calibrationStatus, QSharedPointer<zor::CurveData>(new zor::TcgCurveData(parent)),
                QSharedPointer<CurveFactory>(new TcgCurveFactory))
    , d(std::make_unique<Private>())
{
    param::Transaction guard;
    // refresh and gainTable use this pointer unchecked, which relies on the base class holding the
    // TcgCurveData created above.
    d->tcgData = data().dynamicCast<zor::TcgCurveData>();
    wizard::tcg::common::Params& tcg = parent->tcg;
    for (param::Param* input : std::initializer_list<param::Param*>{
             &tcg.calGain, &parent->refAmplitude, &tcg.refTolerance, &tcg.wizardType, &tcg.constantGainSlope,
             &parent->beamQty, &parent->subSampling, &tcg.interpolate})
        addDependency(input);
}

TCGCurveList::~TCGCurveList()
{
    d.reset();
}

void TCGCurveList::notifyDependencyAffected(const param::Param* dependency)
{
    CurveList::notifyDependencyAffected(dependency);
}

bool TCGCurveList::isCalibrated() const
{
    param::Transaction guard;
    return int(scan()->tcg.calStatus.get().value()) == enums::CalibrationStatus::ACCEPTED;
}

void TCGCurveList::gainRange(unsigned focalLaw, double* minGain, double* maxGain) const
{
    param::Transaction guard;
    scan();
    data()->gainRange(focalLaw, minGain, maxGain);
}

void TCGCurveList::refresh()
{
    param::Transaction guard;
    CurveList::refresh();
    d->constantGainSlope = scan()->tcg.constantGainSlope.get().value();
    if (!d->tcgData->isConstantDb())
        return;
    // Cleared before the slope test, so a slope near zero leaves constant dB mode with no curves
    // and is never a divisor.
    object().clear();
    if (std::fabs(d->constantGainSlope) <= 1e-9)
        return;
    const int s0 = data()->sampleAtPath(0.0);
    for (unsigned law = 0; law < tableLaws(); ++law) {
        double minGain = 0;
        double maxGain = 0;
        gainRange(law, &minGain, &maxGain);
        // The path at which the line reaches the law's maximum gain: a maximum of 40 with a slope
        // of 0.5 gives 80.
        const double path = maxGain / d->constantGainSlope;
        object().setCurve(law, {Curve::Point{0.0, s0, 0.0}, Curve::Point{path, data()->sampleAtPath(path), maxGain}});
    }
}

void TCGCurveList::writeRecord(uchar* record, qint64 position, double gain, double slope)
{
    const qint64 at = std::clamp<qint64>(position, 0, positionMax);
    const int tenths =
        int(std::clamp(zor::CurveData::correctionTenths(gain), double(gainTenthsMin), double(gainTenthsMax)));
    writeGainRecord(record, quint32(at), quint32(tenths), slope);
}

const uchar* TCGCurveList::gainTable()
{
    param::Transaction guard;
    CurveList::gainTable();
    uchar* table = gainTableData();
    const int n = data()->bucketsPerBeam();
    const int sub = data()->subSampling();
    const qint64 correction = data()->tcgPointCorrection();
    const int spacing = CurvePointSpacing::minimumSpacing(unsigned(sub), unsigned(std::max(n, 0)));
    const bool constantDb = d->tcgData->isConstantDb();
    const unsigned laws = tableLaws();
    for (unsigned law : object().focalLaws()) {
        // Leaving the loop here takes the focal laws to come in ascending order.
        if (law >= laws)
            break;
        const QSharedPointer<Curve> curve = object().curveOf(law);
        if (!curve)
            continue;
        QList<Curve::Point> l = curve->pointsBelow(n);
        if (l.isEmpty())
            continue;
        if (spacing > 1) {
            // A first point within one spacing moves onto sample 0 and so needs no leading record.
            // Later points are pushed on in turn: with a spacing of 4, samples 2, 3 and 5 become
            // 0, 4 and 8.
            if (l[0].sample < spacing)
                l[0].sample = 0;
            for (int i = 1; i < l.size(); ++i)
                if (qint64(l[i].sample) < qint64(l[i - 1].sample) + spacing)
                    l[i].sample = int(std::min<qint64>(qint64(l[i - 1].sample) + spacing, INT_MAX));
            // The push can carry points to n or beyond. Constant dB mode keeps them, as the record
            // before still takes its slope from them.
            if (!constantDb)
                l.erase(std::remove_if(l.begin(), l.end(), [n](const Curve::Point& p) { return p.sample >= n; }),
                        l.end());
            if (l.isEmpty())
                continue;
        }
        uchar* block = table + qint64(law) * blockSize;
        int record = 0;
        // Holds the first point's gain from position 0 up to that point, at the cost of one of the
        // 16 records.
        if (l[0].sample >= 1)
            writeRecord(block + tcgRecordSize * record++, 0, l[0].amplitude, 0.0);
        for (int i = 0; i < std::min(l.size(), recordsPerLaw) && record < recordsPerLaw; ++i) {
            const Curve::Point& p = l.at(i);
            if (qint64(p.sample) >= qint64(n) - 1)
                break;
            const qint64 position = std::max<qint64>(qint64(sub) * p.sample - correction, 0);
            double slope = 0;
            // Tenths of dB per acquisition sample: 6 dB to 12 dB from sample 10 to 40 with a
            // subsampling of 2 gives 60 / 60 = 1. The last point keeps slope 0.
            if (i + 1 < l.size() && l.at(i + 1).sample > p.sample)
                slope = 10.0 * (l.at(i + 1).amplitude - p.amplitude) /
                        (double(sub) * l.at(i + 1).sample - double(sub) * p.sample);
            writeRecord(block + tcgRecordSize * record++, position, p.amplitude, slope);
        }
    }
    return table;
}

} // namespace zor::config
