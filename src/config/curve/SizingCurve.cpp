/*
 * Turns a curve's few points into an amplitude for every sample between them, then derives the 12
 * dB splits and the sub-level curves. Changes to the points made here end in resampleMainCurve(),
 * which resets the samples, fits them and places the splits; computeSubCurves() has to come after
 * it, as the reset wipes the sub-levels too. A sample of -1 means the curve has no value there.
 * The settings come from a shared SizingCurveData, and without it the fit writes nothing.
 */
#include "config/curve/SizingCurve.h"

#include "config/curve/CurveListNotifier.h"
#include "config/curve/SizingCurveData.h"

#include <algorithm>
#include <cmath>

namespace {

// y = a2 x^2 + a1 x + a0 through three points, in closed form; a flat line through the middle point when two
// samples coincide.
struct Parabola
{
    double a2 = 0.0;
    double a1 = 0.0;
    double a0 = 0.0;

    Parabola(double x0, double y0, double x1, double y1, double x2, double y2)
    {
        const double denom = (x0 - x1) * (x0 - x2) * (x1 - x2);
        if (denom == 0.0) {
            a0 = y1;
            return;
        }
        a2 = (x2 * (y1 - y0) + x1 * (y0 - y2) + x0 * (y2 - y1)) / denom;
        a1 = (x2 * x2 * (y0 - y1) + x1 * x1 * (y2 - y0) + x0 * x0 * (y1 - y2)) / denom;
        a0 = (x1 * x2 * (x1 - x2) * y0 + x2 * x0 * (x2 - x0) * y1 + x0 * x1 * (x0 - x1) * y2) / denom;
    }
    // Undoes logOf(), so the result is never negative however the parabola bends.
    double amplitude(double x) const { return std::exp((a2 * x + a1) * x + a0); }
};

// The logarithmic fit needs positive amplitudes; others count as a very small echo.
double logOf(double amplitude)
{
    return std::log(std::max(amplitude, 1e-9));
}

Parabola through(const QList<Curve::Point>& p, int i)
{
    return Parabola(p.at(i).sample, logOf(p.at(i).amplitude), p.at(i + 1).sample, logOf(p.at(i + 1).amplitude),
                    p.at(i + 2).sample, logOf(p.at(i + 2).amplitude));
}

// Every sample unset. Curves share it until they write a sample, and a reset shares it again: a list holds a curve
// per focal law and resamples on every change, and refilling 8192 samples a level each time costs more than the fit.
const QVector<double>& unsetSamples()
{
    static const QVector<double> unset(SizingCurve::sampleCapacity, -1.0);
    return unset;
}

} // namespace

struct SizingCurve::Private
{
    QSharedPointer<zor::SizingCurveData> data;
    quint8 subLevelCount = 0;
    QVector<double> mainSamples;
    QVector<QVector<double>> subSamples;
    QList<int> splits;
};

SizingCurve::SizingCurve(int focalLaw, const QSharedPointer<zor::CurveData>& data,
                         zor::config::CurveListNotifier* notifier)
    : Curve(focalLaw, data, notifier)
    , d(std::make_unique<Private>())
    , m_subPoints(maxLevels)
{
    d->data = data.staticCast<zor::SizingCurveData>();
    // The clamp keeps the levels valid as indexes into the three sub-level vectors and within a
    // quint8; null data gives no levels.
    d->subLevelCount = d->data ? quint8(std::clamp(d->data->subLevelCount(), 0, maxLevels)) : 0;
    d->mainSamples = unsetSamples();
    d->subSamples = QVector<QVector<double>>(maxLevels, unsetSamples());
}

SizingCurve::~SizingCurve()
{
    d->splits.clear();
    for (QVector<double>& level : d->subSamples)
        level.clear();
    d->subSamples.clear();
    d->data.reset();
}

void SizingCurve::removePoint(int index)
{
    Curve::removePoint(index);
    // Resampling wipes the sub-level samples, so it comes before computeSubCurves(); the notifier
    // is told last, when both are up to date.
    resampleMainCurve();
    computeSubCurves();
    if (notifier())
        notifier()->pointRemoved(focalLaw());
}

void SizingCurve::clearPoints()
{
    Curve::clearPoints();
    resampleMainCurve();
    computeSubCurves();
    if (notifier())
        notifier()->pointRemoved(focalLaw());
}

void SizingCurve::setPoints(const QList<Point>& newPoints)
{
    Curve::setPoints(newPoints);
    resampleMainCurve();
    computeSubCurves();
}

void SizingCurve::rebuild()
{
    resampleMainCurve();
    computeSubCurves();
}

// Walks the samples and starts a split wherever the boosted amplitude drops below 20, each split
// raising the boost by 12 dB as far as the law's maximum gain allows. With a maximum of 30 dB, the
// first split falls where the curve goes below 20 and the second where it goes below about 5.02,
// since 3.98 * 5.02 is about 20; a third would need 36 dB.
void SizingCurve::computeSplits()
{
    d->splits.clear();
    if (!d->data || !d->data->splitEnabled())
        return;
    double minGain = 0.0;
    double maxGain = 0.0;
    d->data->gainRange(unsigned(std::max(focalLaw(), 0)), &minGain, &maxGain);
    // The loop tests the gain only after adding a split, so a maximum under 12 dB has to be turned
    // away here.
    if (maxGain < 12.0)
        return;
    double boost = 0.0;
    double factor = 1.0;
    const int n = writableSamples();
    for (int j = 0; j < n; ++j) {
        const double v = d->mainSamples.at(j);
        // Unset samples hold -1, which would otherwise count as below 20.
        if (v != -1.0 && factor * v < 20.0) {
            d->splits.append(j);
            factor *= splitStep;
            boost += 12.0;
            if (boost + 12.0 > maxGain)
                break;
        }
    }
}

const QList<int>& SizingCurve::splits() const
{
    return d->splits;
}

int SizingCurve::subLevelCount() const
{
    return d->subLevelCount;
}

void SizingCurve::setSubLevelCount(int count)
{
    count = std::clamp(count, 0, maxLevels);
    for (int level = count; level < int(d->subLevelCount); ++level)
        m_subPoints[level].clear();
    d->subLevelCount = quint8(count);
    for (int level = 0; level < count; ++level)
        computeSubCurve(level);
}

double SizingCurve::tolerance(int level) const
{
    return d->data ? d->data->tolerance(level) : 0.0;
}

QList<double> SizingCurve::tolerances() const
{
    QList<double> all;
    for (int level = 0; level < int(d->subLevelCount); ++level)
        all.append(tolerance(level));
    return all;
}

void SizingCurve::computeSubCurves()
{
    for (int level = 0; level < int(d->subLevelCount); ++level)
        computeSubCurve(level);
}

double SizingCurve::sampleValue(int sample) const
{
    return sample >= 0 && sample < sampleCapacity ? d->mainSamples.at(sample) : -1.0;
}

void SizingCurve::setSampleValue(double value, int sample)
{
    if (sample >= 0 && sample < sampleCapacity)
        d->mainSamples[sample] = value;
}

QVector<double> SizingCurve::sampledCurve() const
{
    return d->mainSamples;
}

double SizingCurve::subCurveValue(int level, int sample) const
{
    if (level < 0 || level >= maxLevels || sample < 0 || sample >= sampleCapacity)
        return -1.0;
    return d->subSamples.at(level).at(sample);
}

void SizingCurve::setSubCurveValue(double value, int level, int sample)
{
    if (level >= 0 && level < maxLevels && sample >= 0 && sample < sampleCapacity)
        d->subSamples[level][sample] = value;
}

QVector<double>& SizingCurve::subCurveSamples(int level)
{
    // Clamps where the value setter ignores a bad level, since a reference must refer to
    // something: level 5 yields level 2.
    return d->subSamples[std::clamp(level, 0, maxLevels - 1)];
}

QList<Curve::Point>& SizingCurve::subCurvePoints(int level)
{
    return m_subPoints[std::clamp(level, 0, maxLevels - 1)];
}

// A split counts from its own sample on: with splits at 100 and 250 the factor is 1 at sample 99,
// about 3.98 at 100 and about 15.85 from 250.
double SizingCurve::splitFactor(int sample) const
{
    int count = 0;
    for (int split : d->splits) {
        if (split <= sample)
            ++count;
    }
    return std::pow(splitStep, count);
}

void SizingCurve::applyGain(double dB)
{
    // Amplitude decibels: 6 dB is a factor of about 1.995, and -20 dB is 0.1.
    const double factor = std::pow(10.0, dB / 20.0);
    for (Point& point : points)
        point.amplitude *= factor;
    rebuild();
}

void SizingCurve::resampleMainCurve()
{
    resetSamples();
    if (points.size() >= 2)
        fitBlendedParabolas(d->data && d->data->linearEnabled());
    // Reads the fresh samples, so it runs last; with fewer than two points they are all unset and
    // no split results.
    computeSplits();
}

void SizingCurve::resetSamples()
{
    d->mainSamples = unsetSamples();
    for (QVector<double>& level : d->subSamples)
        level = unsetSamples();
}

void SizingCurve::fitBlendedParabolas(bool linear)
{
    fitBlendedParabolas(points, linear, d->mainSamples);
}

void SizingCurve::fitBlendedParabolas(const QList<Point>& fitted, bool linear, QVector<double>& target) const
{
    const int n = fitted.size();
    if (n < 2)
        return;
    const int limit = std::min(writableSamples(), int(target.size()));
    // data() detaches the vector from the shared unset samples, so writing through the pointer
    // leaves those untouched.
    double* out = target.data();
    // Loops run only over samples that are written: far-away points cost nothing.
    const auto fill = [&](int from, int to, const auto& valueAt) {
        // Negative starts are skipped, and a limit of 0 makes last -1, so nothing is written.
        for (int j = std::max(from, 0), last = std::min(to, limit - 1); j <= last; ++j)
            out[j] = valueAt(j);
    };
    if (linear || n == 2) {
        for (int i = 0; i + 1 < n; ++i) {
            const Point& a = fitted.at(i);
            const Point& b = fitted.at(i + 1);
            const double span = double(b.sample) - double(a.sample);
            const double slope = span != 0.0 ? (b.amplitude - a.amplitude) / span : 0.0;
            fill(a.sample, b.sample, [&](int j) { return a.amplitude + (double(j) - double(a.sample)) * slope; });
        }
        return;
    }
    Parabola p = through(fitted, 0);
    if (n == 3) {
        fill(fitted.at(0).sample, fitted.at(2).sample, [&](int j) { return p.amplitude(j); });
        return;
    }
    fill(fitted.at(0).sample, fitted.at(1).sample, [&](int j) { return p.amplitude(j); });
    // The interval from point i to i + 1 lies in two triples, and the weight moves linearly from
    // the earlier parabola to the later one. Between points at samples 100 and 200, sample 125
    // takes 0.75 of p and 0.25 of next. Point i itself was written with the previous interval,
    // hence the start one sample later.
    for (int i = 1; i <= n - 3; ++i) {
        const Parabola next = through(fitted, i);
        const double xi = fitted.at(i).sample;
        const double xj = fitted.at(i + 1).sample;
        if (xj > xi) {
            fill(fitted.at(i).sample + 1, fitted.at(i + 1).sample,
                 [&](int j) { return ((xj - j) * p.amplitude(j) + (j - xi) * next.amplitude(j)) / (xj - xi); });
        }
        p = next;
    }
    // p is now the parabola of the last three points, the only triple over the final interval.
    fill(fitted.at(n - 2).sample, fitted.at(n - 1).sample, [&](int j) { return p.amplitude(j); });
}

const QSharedPointer<zor::SizingCurveData>& SizingCurve::sizingData() const
{
    return d->data;
}

QVector<double>& SizingCurve::mainSamples()
{
    return d->mainSamples;
}

void SizingCurve::computeRatioSubCurve(int level)
{
    if (level < 0 || level >= maxLevels)
        return;
    QList<Point>& subPoints = subCurvePoints(level);
    subPoints.clear();
    if (points.isEmpty())
        return;
    // Percent to factor: a tolerance of 50 turns a point of amplitude 80 into 40.
    const double ratio = tolerance(level) * 0.01;
    for (const Point& p : qAsConst(points))
        subPoints.append(Point{p.path, p.sample, ratio * p.amplitude});
    const int end = std::min(writableSamples(), points.last().sample);
    for (int j = std::max(points.first().sample, 0); j < end; ++j) {
        const double v = sampleValue(j);
        // Unset samples stay unset in the sub-level; scaling them would turn the marker -1 into
        // some other negative number.
        if (v >= 0)
            setSubCurveValue(ratio * v, level, j);
    }
}

// Bounds the writes of the fit by the data's sample count and by the size of the sample vectors;
// null data gives 0, which leaves the curve unset.
int SizingCurve::writableSamples() const
{
    if (!d->data)
        return 0;
    return std::clamp(d->data->bucketsPerBeam(), 0, int(sampleCapacity));
}
