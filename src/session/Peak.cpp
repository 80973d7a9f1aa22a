/*
 * Works out the derived values of a cursor's peak: its reference amplitude in dB, the equivalent
 * reflector size found on the DGS diagram and four AWS ratings. The computed leaves name their
 * inputs in their constructors and find their value in recalculate(). A missing value is stored as
 * a non-finite number by the dB leaves and flagged by m_valid in the size leaf; validate() and
 * contentsString() turn both into an invalid leaf that reads "--". The scan's levels reach the
 * ratings through Peak::scanLevels(), which also ties the ratings to them.
 */
#include "session/Peak.h"

#include "config/curve/DGSCurve.h"
#include "config/scan/Scan.h"
#include "param/Transaction.h"
#include "session/Cursor.h"

#include <QCoreApplication>

#include <cmath>
#include <limits>

namespace zor::session {

namespace {

// 20 log10(|ratio|); infinite for a zero or non-finite ratio, so that the value reads as invalid.
double peakDecibels(double ratio)
{
    const double magnitude = std::abs(ratio);
    // Written as a negated comparison so that NaN, for which every comparison is false, is caught
    // along with zero.
    if (!(magnitude > 0.0) || !std::isfinite(magnitude))
        return std::numeric_limits<double>::infinity();
    // A ratio of 1 gives 0 dB, 0.5 about -6.02 dB and 10 gives 20 dB.
    return 20.0 * std::log10(magnitude);
}

const QString& noPeakValueText()
{
    static const QString text = QStringLiteral("--");
    return text;
}

} // namespace

Peak::GainValue::GainValue(param::Param* parent, const QString& name, Peak* peak)
    : LeafOutput(parent, name)
    , m_peak(peak)
{}

Peak::GainValue::~GainValue() = default;

// The result is true for infinity as well, so a caller cannot tell from it that the value is
// missing; validate() and contentsString() test the stored number instead.
bool Peak::GainValue::store(double value) const
{
    storedValue() = TType(value);
    return true;
}

int Peak::GainValue::validate(QString& reason) const
{
    if (!std::isfinite(get().value())) {
        reason = path() + QStringLiteral(" has no value");
        return 0;
    }
    return LeafOutput::validate(reason);
}

QString Peak::GainValue::contentsString() const
{
    return std::isfinite(get().value()) ? LeafOutput::contentsString() : noPeakValueText();
}

Peak::RefAmplitude::~RefAmplitude() = default;

QString Peak::RefAmplitude::uiNameShort() const
{
    return QCoreApplication::translate("Parameter::RefAmplitude", "Ref Amplitude");
}

Peak::RefDb::RefDb(Peak* peak, const QString& name)
    : GainValue(peak, name, peak)
{
    param::Transaction guard;
    addInput(&peak->refAmplitude);
}

Peak::RefDb::~RefDb() = default;

QString Peak::RefDb::uiNameShort() const
{
    return QCoreApplication::translate("Parameter::RefDb", "Ref dB");
}

bool Peak::RefDb::recalculate() const
{
    // The factor 0.01 turns percent into a ratio: 50 % gives about -6.02 dB, 100 % gives 0 dB and
    // 0 % has no value.
    return store(peakDecibels(peak()->refAmplitude.get().value() * 0.01));
}

Peak::Ers::Ers(Peak* peak, const QString& name)
    : LeafOutput(peak, name, true)
    , m_peak(peak)
{
    param::Transaction guard;
    addInput(&peak->refDb);
    addInput(&peak->focalLawLeaf());
    addInput(&peak->metalPathLeaf());
}

Peak::Ers::~Ers() = default;

QString Peak::Ers::uiNameShort() const
{
    return QCoreApplication::translate("Parameter::ERS", "ERS");
}

int Peak::Ers::validate(QString& reason) const
{
    get();
    // m_valid is written by recalculate(), so get() has to come before this test; otherwise it
    // would judge an older result.
    if (!m_valid) {
        reason = path() + QStringLiteral(" has no DGS curve");
        return 0;
    }
    return LeafOutput::validate(reason);
}

QString Peak::Ers::contentsString() const
{
    get();
    return m_valid ? LeafOutput::contentsString() : noPeakValueText();
}

bool Peak::Ers::recalculate() const
{
    // The leaf starts out invalid with size 0, and the early returns below leave it so. m_valid is
    // set as the last step, after the search has succeeded.
    m_valid = false;
    storedValue() = TType(0.0);
    try {
        config::Scan* scan = m_peak->scan();
        const double level = m_peak->refDb.get().value();
        if (!scan || !std::isfinite(level) || !scan->dgsActive.get().value())
            return true;
        const int law = m_peak->focalLaw();
        // Tested before the cast to unsigned below, which would turn -1 into a huge index.
        if (law < 0)
            return true;
        const QSharedPointer<Curve> curve = scan->dgsCurveList.sizingCurve(unsigned(law));
        const auto* dgs = dynamic_cast<const DGSCurve*>(curve.data());
        if (!dgs)
            return true;
        const double path = m_peak->metalPath();
        // The level is the echo's above the curve, which is drawn for the registration size: the equivalent
        // reflector is the one whose diagram gain at this path is that much smaller.
        const double target = dgs->diagramGain(path, scan->dgsRegLevel.get().value(), false) - level;
        if (!std::isfinite(target))
            return true;
        // The reflector sizes the diagram holds, from 0.025 to 0.95 effective diameters: a size outside it would
        // be refused with a message to the user at every peak.
        const double ped = scan->dgsPED.get().value();
        // The negated form refuses NaN too.
        if (!(ped >= 0.01))
            return true;
        // The tiny factors pull both ends just inside the limits, so that rounding cannot push a
        // size out of them. A diameter of 10 is searched from 0.25 to 9.5.
        double low = 0.025 * ped * (1 + 1e-12);
        double high = 0.95 * ped * (1 - 1e-12);
        const double atLow = dgs->diagramGain(path, low, false) - target;
        const double atHigh = dgs->diagramGain(path, high, false) - target;
        // Bisection needs the target between the gains at the two ends. Equal signs mean that it
        // is not bracketed, and the search would run into one end.
        if (!std::isfinite(atLow) || !std::isfinite(atHigh) || (atLow > 0.0) == (atHigh > 0.0))
            return true;
        const bool rising = atHigh > atLow;
        // Sixty halvings shrink the interval below what a double can resolve, so a fixed count
        // ends the loop and no tolerance is needed.
        for (int i = 0; i < 60; ++i) {
            const double mid = 0.5 * (low + high);
            const double atMid = dgs->diagramGain(path, mid, false) - target;
            if (!std::isfinite(atMid))
                return true;
            // On a rising curve a gain below the target means that the size is too small, so the
            // lower end moves up; on a falling curve the same sign moves the upper end down.
            if ((atMid < 0.0) == rising)
                low = mid;
            else
                high = mid;
        }
        storedValue() = TType(0.5 * (low + high));
        m_valid = true;
        return true;
    } catch (const zor::Exception&) {
        return true;
    }
}

Peak::AwsValue::AwsValue(param::Param* parent, const QString& name, Peak* peak, char which)
    : GainValue(parent, name, peak)
    , m_which(which)
{
    param::Transaction guard;
    addInput(&peak->amplitudeLeaf());
    addInput(&peak->metalPathLeaf());
    addInput(&peak->refAmplitude);
}

Peak::AwsValue::~AwsValue() = default;

QString Peak::AwsValue::uiNameShort() const
{
    switch (m_which) {
    case 'a':
        return QCoreApplication::translate("Parameter::AWS", "Indication Level");
    case 'b':
        return QCoreApplication::translate("Parameter::AWS", "Reference Level");
    case 'c':
        return QCoreApplication::translate("Parameter::AWS", "Attenuation Factor");
    default:
        return QCoreApplication::translate("Parameter::AWS", "Indication Rating");
    }
}

bool Peak::AwsValue::recalculate() const
{
    ScanLevels levels;
    const bool hasScan = peak()->scanLevels(levels);
    // With gain 40, reference amplitude 80 and amplitude 40 this is 40 + 6.02 = 46.02. A zero
    // amplitude makes the ratio infinite or NaN, which peakDecibels() turns into infinity.
    const double a = hasScan ? levels.gain + peakDecibels(levels.refAmplitude / peak()->amplitude())
                             : std::numeric_limits<double>::infinity();
    const double b = hasScan ? levels.gainRef : std::numeric_limits<double>::infinity();
    // The sound path in inches less one, doubled, rounded with halves away from zero.
    const double c = std::round(2.0 * (peak()->metalPath() * 0.03937007874015748 - 1.0));
    switch (m_which) {
    case 'a':
        return store(a);
    case 'b':
        return store(b);
    case 'c':
        return store(c);
    default:
        // For a = 46.02, b = 36 and a path of 100 mm, where c = round(2 * 2.937) = 6, the rating
        // is 4.02. Without a scan, infinity less infinity is NaN, which also counts as no value.
        return store(a - b - c);
    }
}

Peak::Aws::Aws(Peak* peak, const QString& name)
    : Param(peak, name)
    , a(this, QStringLiteral("a"), peak, 'a')
    , b(this, QStringLiteral("b"), peak, 'b')
    , c(this, QStringLiteral("c"), peak, 'c')
    , d(this, QStringLiteral("d"), peak, 'd')
{}

Peak::Aws::~Aws() = default;

param::Param::TypeE Peak::Aws::type() const
{
    return GROUP;
}

// The members are built in their order of declaration, which matters: refDb takes refAmplitude as
// an input, ers takes refDb, and the ratings take refAmplitude.
Peak::Peak(param::Param* parent, const QString& name)
    : CursorPos(parent, name)
    , refAmplitude(this, QStringLiteral("refAmplitude"))
    , refDb(this, QStringLiteral("refDb"))
    , ers(this, QStringLiteral("ers"))
    , aws(this, QStringLiteral("aws"))
{}

Peak::~Peak()
{
    param::Transaction guard;
}

// Also has a side effect, hence the const_casts: it makes a, b and d depend on the scan's levels;
// c uses none of them. On false, `levels` may be partly filled.
bool Peak::scanLevels(ScanLevels& levels) const
{
    param::Transaction guard;
    try {
        config::Scan* scan = this->scan();
        if (!scan)
            return false;
        levels.gain = scan->gain.get().value();
        levels.gainRef = scan->gainRef.get().value();
        levels.refAmplitude = scan->refAmplitude.get().value();
        // Later changes of the scan's levels reach the ratings.
        for (param::Param* rating : {static_cast<param::Param*>(const_cast<AwsValue*>(&aws.a)),
                                     static_cast<param::Param*>(const_cast<AwsValue*>(&aws.b)),
                                     static_cast<param::Param*>(const_cast<AwsValue*>(&aws.d))}) {
            rating->ensureDependency(&scan->gain);
            rating->ensureDependency(&scan->gainRef);
            rating->ensureDependency(&scan->refAmplitude);
        }
        return true;
    } catch (const zor::Exception&) {
        return false;
    }
}

} // namespace zor::session
