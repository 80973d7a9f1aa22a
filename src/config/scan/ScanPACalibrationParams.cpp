// The wedge-delay and sensitivity calibrations of a phased-array scan: reference settings, tolerances, measured
// curves, correction tables, and the beam geometry that tells where a reference echo ought to be.
#include "config/Config.h"
#include "config/file/File.h"
#include "config/part/Part.h"
#include "config/scan/ScanPA.h"
#include "flc/DelaySettings.h"
#include "math/GeometryTypes.h"
#include "math/GeometryUtilities.h"
#include "math/NumericUtilities.h"
#include "param/ParamDoc.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QDomElement>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zor::config {

namespace {

using Reference = enums::wizard::ReferenceType;
using Points = ScanPA::CurvePoints;
using P = param::Param;

// Shared by the sensitivity tolerance texts and by the widget properties of the wedge-delay
// reference and tolerance, so a change here affects all three settings.
constexpr int liveFlags = P::WP_PLAYMODE_ENABLED | P::WP_LIVE_UPDATED;

constexpr ParamTexts sensitivityCalStatusTexts{"Parameter::SensitivityCalStatus",
                                               "Sensitivity Cal Status",
                                               nullptr,
                                               "Calibration status of the Angular Corrected Gain.",
                                               nullptr,
                                               -1};
constexpr ParamTexts sensitivityReferenceTypeTexts{
    "Parameter::SensitivityReferenceType", "Ref Type", "Reference Type",
    "Sensitivity reference type.",         nullptr,    P::WP_PLAYMODE_ENABLED};
constexpr ParamTexts sensitivityAmplitudeToleranceTexts{
    "Parameter::SensitivityAmplitudeTolerance",
    "Amp Tolerance",
    "Amplitude Tolerance",
    "The acceptable tolerance around the desired reference amplitude.",
    nullptr,
    liveFlags};
constexpr ParamTexts wedgeDelayCalStatusTexts{"Parameter::WedgeDelayCalStatus",
                                              "Wedge Delay Cal Status",
                                              nullptr,
                                              "Calibration status of wedge delay.",
                                              nullptr,
                                              -1};
constexpr ParamTexts wedgeDelayReferenceTypeTexts{
    "Parameter::WedgeDelayReferenceType", "Ref Type", "Reference Type",
    "Wedge delay reference type.",        nullptr,    P::WP_PLAYMODE_ENABLED};

// A percentage of full screen height as a 16-bit amplitude code, halves upward.
int amplitudeCode(double percent)
{
    // 100 % maps to code 16376, and 80 % gives 13100.8, which becomes 13101. Codes of up to 200 %
    // (32752) fit in 16 bits.
    return qRound(percent * 32752 * 0.005);
}

double percentOfCode(double code)
{
    // Inverse scale of amplitudeCode without its rounding, so a round trip is only close: 80 %
    // becomes 13101, which reads back as about 80.001 %.
    return code * 200 / 32752;
}

// Truncation toward zero into 16 bits; what does not fit (NaN included) is bounded.
qint16 boundedAmplitude(double value)
{
    // Non-finite values are handled first because std::clamp lets NaN through and converting NaN
    // to an integer is undefined. Positive infinity gives 32767, negative infinity -32768 and NaN
    // 0.
    if (!std::isfinite(value))
        return value > 0 ? 32767 : (value < 0 ? -32768 : 0);
    return qint16(std::clamp(std::trunc(value), -32768.0, 32767.0));
}

math::Vector2d vec(const QPointF& p)
{
    return math::Vector2d(p.x(), p.y());
}

QPointF point(const math::Vector2d& v)
{
    return QPointF(v.x(), v.y());
}

// City-block length, used only to compare which segment end lies nearer to a crossing.
double manhattan(const QPointF& p)
{
    return std::abs(p.x()) + std::abs(p.y());
}

int referenceTypeOf(const param::LeafT<ReferenceTypeValue>& leaf)
{
    return int(leaf.get().value());
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Statuses

ScanPA::SensitivityCalStatus::~SensitivityCalStatus()
{
    // The scan must drop its references to this status before the object is gone. The cast yields
    // null when there is no parent or the parent is not a Scan, and then nothing is detached.
    if (auto* scan = dynamic_cast<Scan*>(parentParam()))
        scan->detachProbeItems(this);
}

ScanPA::WedgeDelayCalStatus::~WedgeDelayCalStatus()
{
    if (auto* scan = dynamic_cast<Scan*>(parentParam()))
        scan->detachProbeItems(this);
}

ZOR_PARAM_TEXTS_DEFINE(ScanPA::SensitivityCalStatus, CalibrationStatus, sensitivityCalStatusTexts)
ZOR_PARAM_TEXTS_DEFINE(ScanPA::SensitivityReferenceType, LeafInput, sensitivityReferenceTypeTexts)
ZOR_PARAM_TEXTS_DEFINE(ScanPA::SensitivityAmplitudeTolerance, LeafInput, sensitivityAmplitudeToleranceTexts)
ZOR_PARAM_TEXTS_DEFINE(ScanPA::WedgeDelayCalStatus, CalibrationStatus, wedgeDelayCalStatusTexts)
ZOR_PARAM_TEXTS_DEFINE(ScanPA::WedgeDelayReferenceType, LeafInput, wedgeDelayReferenceTypeTexts)

// ---------------------------------------------------------------------------------------------------------------
// Sensitivity settings

ScanPA::SensitivityReferenceType::SensitivityReferenceType(ScanPA* scan, const QString& name)
    : LeafInput(scan, name, TType(Reference::RADIUS))
{}

ScanPA::SensitivityAmplitudeTolerance::SensitivityAmplitudeTolerance(ScanPA* scan, const QString& name)
    : LeafInput(scan, name, TType(5), true)
{}

// One class serves both limits of the amplitude band, with the flag choosing the upper or lower
// one. Both inputs are registered here because recalculate reads exactly these two values.
ScanPA::SensitivityAmpToleranceAdj::SensitivityAmpToleranceAdj(ScanPA* scan, const QString& name, bool high)
    : LeafOutput(scan, name, true)
    , m_scan(scan)
    , m_high(high)
{
    param::Transaction guard;
    addInput(&scan->refAmplitude);
    addInput(&scan->sensitivityAmplitudeTolerance);
}

bool ScanPA::SensitivityAmpToleranceAdj::recalculate() const
{
    param::Transaction guard;
    const double reference = m_scan->refAmplitude.get().value();
    const double tolerance = m_scan->sensitivityAmplitudeTolerance.get().value();
    // The band is cut to 0..100 %. A reference of 80 with a tolerance of 5 gives 75 and 85, while
    // a reference of 98 gives an upper limit of 100, so the band need not be symmetric.
    storedValue() = TType(m_high ? std::min(reference + tolerance, 100.0) : std::max(reference - tolerance, 0.0));
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Curves

ScanPA::ACCurveParam::ACCurveParam(ScanPA* scan, const QString& name, CalibrationStatus* status)
    : Input(scan, name)
    , m_scan(scan)
    , m_status(status)
{
    param::Transaction guard;
    // The curve follows its calibration status: notifyDependencyAffected empties the curve when
    // the status becomes NONE.
    addDependency(status);
}

ScanPA::ACCurveParam::~ACCurveParam() = default;

// Writes the points as they are. The qualified call to Input::setValue matters, since the setValue
// of this class would merge them with the current curve instead of replacing it.
void ScanPA::ACCurveParam::store(const CurvePoints& points)
{
    Input::setValue(points);
}

// The first measurement is stored whole; later ones are taken as measured on top of the current
// correction and go through the virtual mergedPoints. An empty list over a filled curve is refused
// by the size check, so emptying a curve needs clear().
bool ScanPA::ACCurveParam::setValue(const CurvePoints& points)
{
    param::Transaction guard;
    if (get().isEmpty()) {
        if (points.isEmpty())
            return false;
        store(points);
        return true;
    }
    // The merges pair the points by focal law.
    if (points.size() != get().size())
        return false;
    store(mergedPoints(points));
    return true;
}

void ScanPA::ACCurveParam::clear()
{
    param::Transaction guard;
    store(CurvePoints());
}

// Sets the amplitudes of a range of laws to 0, the value that setPoints and the correction table
// treat as not measured. Angles, offsets and beam paths stay, so the curve keeps its size and its
// pairing with the laws.
void ScanPA::ACCurveParam::clearAmplitudes(int first, int count)
{
    param::Transaction guard;
    if (get().isEmpty())
        return;
    CurvePoints points = get();
    const int begin = std::max(first, 0);
    // The sum is formed in 64 bits so that a very large count cannot overflow. With 10 points,
    // first 8 and count 5 give the range 8..9; a first beyond the end gives an empty range.
    const int end = int(std::min<qint64>(qint64(begin) + std::max(count, 0), points.size()));
    for (int i = begin; i < end; ++i)
        points[i].amplitude = 0;
    store(points);
}

// Takes over a range of a new measurement. Into an empty curve the whole list is stored and the
// range is ignored. Otherwise the range is merged if it already holds a measurement, or copied if
// it holds none.
bool ScanPA::ACCurveParam::setPoints(const CurvePoints& points, int first, int count)
{
    param::Transaction guard;
    if (get().isEmpty()) {
        store(points);
        return true;
    }
    if (points.size() != get().size())
        return false;
    const int begin = std::max(first, 0);
    const int end = int(std::min<qint64>(qint64(begin) + std::max(count, 0), points.size()));
    CurvePoints current = get();
    // One non-zero amplitude in the range is enough to choose the merge. Laws in the range that
    // still hold 0 are then handled by the merge itself, which takes their new value directly.
    bool measured = false;
    for (int i = begin; i < end; ++i)
        measured = measured || current.at(i).amplitude != 0;
    if (measured) {
        store(mergedPointsInRange(points, first, count));
        return true;
    }
    // With nothing measured in the range, only the amplitudes are copied; angle, offset and beam
    // path remain those of the current curve. An empty range ends here too, and stores the curve
    // unchanged.
    for (int i = begin; i < end; ++i)
        current[i].amplitude = points.at(i).amplitude;
    store(current);
    return true;
}

QDomElement ScanPA::ACCurveParam::toElement(param::ParamDoc& document) const
{
    param::Transaction guard;
    QDomElement element = Param::toElement(document);
    if (element.isNull())
        return element;
    // The scan type is saved with the points because fromElement compares it and drops points that
    // were taken with another type.
    element.setAttribute(QStringLiteral("originalScanType"), m_scan->type.get().toString());
    for (const AngularCalibrationCurve::Point& p : get())
        element.appendChild(p.toElement(document));
    return element;
}

// Any early return leaves the curve empty: points are gathered in a local list and stored only
// once every child has been read, so a bad child also discards the good points before it.
void ScanPA::ACCurveParam::fromElement(const QDomElement& element)
{
    param::Transaction guard;
    if (element.isNull()) {
        HLogger::error(
            QStringLiteral("Error parsing sensivity curve XML element at line %1").arg(element.lineNumber()));
        clear();
        return;
    }
    clear();
    // The status is reset before the points are stored, because a status of NONE makes
    // notifyDependencyAffected empty the curve.
    m_status->setValue(CalibrationStatusValue(enums::CalibrationStatus::NONE));
    // Points measured on another scan kind do not apply.
    if (element.attribute(QStringLiteral("originalScanType")) != m_scan->type.get().toString())
        return;
    CurvePoints points;
    for (QDomNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        // Each child must be a point element, whatever the case of its tag. Comments and text
        // nodes count as errors as well.
        if (!node.isElement() || node.toElement().tagName().toLower() != QLatin1String("point")) {
            HLogger::error(
                QStringLiteral("Error parsing calibration curve XML element at line: %1").arg(node.lineNumber()));
            return;
        }
        AngularCalibrationCurve::Point p;
        p.readXml(node);
        if (!p.isNull())
            points.append(p);
    }
    if (!points.isEmpty())
        store(points);
}

void ScanPA::ACCurveParam::notifyDependencyAffected(const param::Param* dependency)
{
    param::Transaction guard;
    // Only the change to NONE empties the curve, and the base class is then not called. Every
    // other status, and every other dependency, takes the normal path.
    if (dependency == m_status && int(m_status->get().value()) == enums::CalibrationStatus::NONE) {
        clear();
        return;
    }
    Input::notifyDependencyAffected(dependency);
}

int ScanPA::ACCurveParam::validate(QString& reason) const
{
    param::Transaction guard;
    // A filled curve needs exactly one point per beam, since points and laws are matched by index
    // alone. An empty curve passes this check, as it means that there is no calibration.
    if (!get().isEmpty() && unsigned(get().size()) != m_scan->beamQty.get().value())
        return 0;
    return Input::validate(reason);
}

// Sensitivity

ScanPA::SensitivityCurve::SensitivityCurve(ScanPA* scan, const QString& name)
    : ACCurveParam(scan, name, scan->sensitivityCalStatus.get())
{
    param::Transaction guard;
    // The status is dereferenced here and in the initializer, so the scan must have created it
    // before it constructs this curve.
    scan->sensitivityCalStatus->watch(this);
}

// Limits the merge to the beams of the sensitivity zone. Beams outside it keep their angle and
// amplitude.
Points ScanPA::SensitivityCurve::mergedPoints(const CurvePoints& points) const
{
    int first = 0;
    int count = 0;
    scan()->zoneBeams(QStringLiteral("sensitivity"), get().size(), first, count);
    return mergedPointsInRange(points, first, count);
}

// Combines a measurement made with the current correction active with the curve behind that
// correction. The result is close to now * measured / reference in codes, so the gain still
// missing is added to the gain already applied.
Points ScanPA::SensitivityCurve::mergedPointsInRange(const CurvePoints& points, int first, int count) const
{
    param::Transaction guard;
    const CurvePoints& current = get();
    const double reference = scan()->refAmplitude.get().value();
    const double refCode = amplitudeCode(reference);
    const int n = std::min(current.size(), points.size());
    const qint64 begin = first;
    const qint64 end = begin + std::max(count, 0);
    CurvePoints merged;
    merged.reserve(current.size());
    for (int i = 0; i < current.size(); ++i) {
        // The result always has the size of the current curve. Each point is built anew from angle
        // and amplitude only, so its other fields hold their defaults.
        AngularCalibrationCurve::Point p;
        p.angle = current.at(i).angle;
        p.amplitude = current.at(i).amplitude;
        // A reference code of 0 would break the logarithms below, so in that case every amplitude
        // is kept. Laws without a counterpart in the new list are kept as well.
        if (i < n && i >= begin && i < end && refCode > 0) {
            const double now = current.at(i).amplitude;
            const double measured = points.at(i).amplitude;
            if (measured > 0 && now <= 0) {
                // Nothing to combine with: the new measurement stands.
                p.amplitude = points.at(i).amplitude;
            } else if (measured > 0) {
                // The gain in dB still missing after the current correction. Below 0.1 dB either
                // way the old amplitude is kept, so repeated measurements do not make the curve
                // drift by rounding.
                const double g = 20 * std::log10(refCode / measured);
                if (std::abs(g) >= 0.1) {
                    // Total gain as a factor. With a reference of 50 % (code 8188), a current
                    // amplitude of 4094 and a measured one of 4094, each is 6.02 dB short, so m is
                    // 4 and the new amplitude is about 2047. SensitivityCorrection turns that into
                    // about 12.04 dB.
                    const double m = std::pow(10.0, (20 * std::log10(refCode / now) + g) / 20);
                    p.amplitude = boundedAmplitude(reference * 0.01 / m * 16376);
                }
            }
        }
        merged.append(p);
    }
    return merged;
}

double ScanPA::SensitivityCurve::maxAmplitudeError(const CurvePoints& points) const
{
    return maxAmplitudeError(points, 0, points.size());
}

// Largest distance from the reference amplitude, in percent of screen height. A law with amplitude
// 0 counts with the full reference as its error, and an empty range gives 0.
double ScanPA::SensitivityCurve::maxAmplitudeError(const CurvePoints& points, int first, int count) const
{
    param::Transaction guard;
    const int refCode = amplitudeCode(scan()->refAmplitude.get().value());
    const int begin = std::max(first, 0);
    const int end = int(std::min<qint64>(qint64(begin) + std::max(count, 0), points.size()));
    double result = 0;
    for (int i = begin; i < end; ++i) {
        const int d = std::abs(int(points.at(i).amplitude) - refCode);
        // The best result so far is turned back into a code, so that the comparison is made
        // between rounded codes. For a reference of 80 % (13101), a point at 12282 differs by 819,
        // which is about 5 %.
        if (amplitudeCode(result) < d)
            result = percentOfCode(d);
    }
    return result;
}

bool ScanPA::SensitivityCurve::isWithinTolerance(const CurvePoints& points) const
{
    return isWithinTolerance(points, 0, points.size());
}

// The percent limits are compared as amplitude codes and both are inclusive: 75 % and 85 % accept
// 12282 to 13920. An empty range counts as within tolerance, unlike an empty list in the
// wedge-delay check.
bool ScanPA::SensitivityCurve::isWithinTolerance(const CurvePoints& points, int first, int count) const
{
    param::Transaction guard;
    const int low = amplitudeCode(scan()->sensitivityAmpToleranceAdjLow.get().value());
    const int high = amplitudeCode(scan()->sensitivityAmpToleranceAdjHi.get().value());
    const int begin = std::max(first, 0);
    const int end = int(std::min<qint64>(qint64(begin) + std::max(count, 0), points.size()));
    for (int i = begin; i < end; ++i) {
        const int a = points.at(i).amplitude;
        if (a < low || a > high)
            return false;
    }
    return true;
}

ScanPA::SensitivityCorrection::SensitivityCorrection(ScanPA* scan, const QString& name)
    : Output(scan, name)
    , m_scan(scan)
{
    param::Transaction guard;
    addInput(&scan->sensitivityCurve);
    addInput(&scan->refAmplitude);
}

QString ScanPA::SensitivityCorrection::uiNameShort() const
{
    return QStringLiteral("Sensitivity Correction Table");
}

// Builds one gain per curve point, in law order: the gain that would bring the stored amplitude to
// the reference. The table is emptied first so that a failed calculation leaves no old gains
// behind.
bool ScanPA::SensitivityCorrection::recalculate() const
{
    param::Transaction guard;
    QList<datatype::Gain>& table = currentValue();
    table.clear();
    if (!m_scan->sensitivityCurve.isValid() || !m_scan->refAmplitude.isValid())
        return false;
    // A reference of 0 % would give -inf dB for every law.
    const double reference = m_scan->refAmplitude.get().value();
    if (!(reference > 0) || !std::isfinite(reference))
        return false;
    for (const AngularCalibrationCurve::Point& p : m_scan->sensitivityCurve.get()) {
        // An unmeasured law gets 0 dB instead of being skipped, because a skipped entry would
        // shift the gains of all later laws. It also keeps the logarithm away from a division by
        // zero.
        if (p.amplitude <= 0) {
            table.append(datatype::Gain(0));
            continue;
        }
        // With a reference of 80 %, a stored code of 6550 is about 40 % and gives about 6.02 dB.
        // An amplitude above the reference gives a negative gain.
        table.append(datatype::Gain(20 * std::log10(reference / percentOfCode(p.amplitude))));
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Wedge-delay settings

ScanPA::WedgeDelayReferenceType::WedgeDelayReferenceType(ScanPA* scan, const QString& name)
    : LeafInput(scan, name, TType(Reference::RADIUS))
    , m_scan(scan)
{
    param::Transaction guard;
    // The permitted types depend on the part geometry, so a change of geometry has to trigger the
    // check in notifyDependencyAffected.
    addDependency(&Config::configOf(scan)->part().partGeometry);
}

bool ScanPA::WedgeDelayReferenceType::isInRange(const TType& value) const
{
    const int type = int(value.value());
    if (type < 0 || type >= Reference::_E_COUNT)
        return false;
    param::Transaction guard;
    // A THICKNESS reference is refused on a pipe; the other types do not depend on the geometry.
    return !(type == Reference::THICKNESS && Config::configOf(m_scan)->part().partGeometry.isPipe());
}

void ScanPA::WedgeDelayReferenceType::notifyDependencyAffected(const param::Param* dependency)
{
    param::Transaction guard;
    // When the part becomes a pipe while THICKNESS is selected, the type falls back to its default
    // before the base class handles the change.
    if (!isInRange(get()))
        setValue(defaultValue());
    LeafInput::notifyDependencyAffected(dependency);
}

// Accepts a stored type only if its text matches one that is permitted now. The check uses the
// part geometry at the time of the call, so the geometry has to be in place before this element is
// read.
void ScanPA::WedgeDelayReferenceType::fromElement(const QDomElement& element)
{
    param::Transaction guard;
    const QString key = QStringLiteral("leafValue");
    const QString stored = element.attribute(key);
    bool known = false;
    for (int k = 0; k < Reference::_E_COUNT && !known; ++k)
        known = TType(Reference::E(k)).toString() == stored && isInRange(TType(Reference::E(k)));
    if (known || !element.hasAttribute(key)) {
        LeafInput::fromElement(element);
        return;
    }
    // A QDomElement is a shared handle, so the attribute is replaced in a deep copy; writing to
    // the element itself would alter the caller's document.
    QDomElement copy = element.cloneNode(true).toElement();
    copy.setAttribute(key, defaultValue().toString());
    LeafInput::fromElement(copy);
}

ScanPA::WedgeDelayReference::WedgeDelayReference(ScanPA* scan, const QString& name)
    : LeafInput(scan, name, TType(0), true)
    , m_scan(scan)
{
    param::Transaction guard;
    // The label changes with the reference type between depth and path, although the stored number
    // stays the same.
    addDependency(&scan->wedgeDelayReferenceType);
}

QString ScanPA::WedgeDelayReference::uiNameShort() const
{
    param::Transaction guard;
    switch (referenceTypeOf(m_scan->wedgeDelayReferenceType)) {
    case Reference::THICKNESS:
    case Reference::DEPTH_SDH:
        return QCoreApplication::translate("ScanPA::WedgeDelayReference", "Reference Depth");
    case Reference::RADIUS:
        return QCoreApplication::translate("ScanPA::WedgeDelayReference", "Reference Path");
    default:
        return QString();
    }
}

QString ScanPA::WedgeDelayReference::helpString() const
{
    return QCoreApplication::translate("Parameter::WedgeDelayReference",
                                       "Depth or Path of the reference used to calibrate the Wedge Delay.");
}

ScanPA::WedgeDelayReference::WidgetProps ScanPA::WedgeDelayReference::widgetProperties() const
{
    return WidgetProps(liveFlags);
}

bool ScanPA::WedgeDelayReference::setValue(const TType& value)
{
    param::Transaction guard;
    // A change within the 1e-9 comparison tolerance is reported as no change and does not request
    // a session sync.
    if (math::fuzzyCompare(get().value(), value.value(), 1e-9))
        return false;
    File::requestSessionSync(this);
    return LeafInput::setValue(value);
}

ScanPA::WedgeDelayTolerance::WedgeDelayTolerance(ScanPA* scan, const QString& name)
    : LeafInput(scan, name, TType(1), true)
    , m_scan(scan)
{
    param::Transaction guard;
    addDependency(&scan->wedgeDelayReferenceType);
}

QString ScanPA::WedgeDelayTolerance::uiNameShort() const
{
    param::Transaction guard;
    switch (referenceTypeOf(m_scan->wedgeDelayReferenceType)) {
    case Reference::THICKNESS:
    case Reference::DEPTH_SDH:
        return QCoreApplication::translate("ScanPA::WedgeDelayTolerance", "Tolerance Depth");
    case Reference::RADIUS:
        return QCoreApplication::translate("ScanPA::WedgeDelayTolerance", "Tolerance Path");
    default:
        return QString();
    }
}

QString ScanPA::WedgeDelayTolerance::helpString() const
{
    return QCoreApplication::translate(
        "Parameter::WedgeDelayTolerance",
        "Sets the tolerance of the error in wedge delay, used in the delay correction wizard.");
}

ScanPA::WedgeDelayTolerance::WidgetProps ScanPA::WedgeDelayTolerance::widgetProperties() const
{
    return WidgetProps(liveFlags);
}

ScanPA::WedgeDelayToleranceAdj::WedgeDelayToleranceAdj(ScanPA* scan, const QString& name, bool high)
    : LeafOutput(scan, name, true)
    , m_scan(scan)
    , m_high(high)
{
    param::Transaction guard;
    addInput(&scan->wedgeDelayReference);
    addInput(&scan->wedgeDelayTolerance);
}

bool ScanPA::WedgeDelayToleranceAdj::recalculate() const
{
    param::Transaction guard;
    const double reference = m_scan->wedgeDelayReference.get().value();
    const double tolerance = m_scan->wedgeDelayTolerance.get().value();
    // The limits are held within this parameter's own minimum and maximum. A reference of 25 with
    // a tolerance of 1 gives 24 and 26 when both lie inside that range.
    storedValue() =
        TType(m_high ? std::min(reference + tolerance, max().value()) : std::max(reference - tolerance, min().value()));
    return true;
}

// Wedge-delay curve

ScanPA::WedgeDelayCurve::WedgeDelayCurve(ScanPA* scan, const QString& name)
    : ACCurveParam(scan, name, scan->wedgeDelayCalStatus.get())
{
    param::Transaction guard;
    scan->wedgeDelayCalStatus->watch(this);
}

Points ScanPA::WedgeDelayCurve::mergedPoints(const CurvePoints& points) const
{
    int first = 0;
    int count = 0;
    scan()->zoneBeams(QStringLiteral("wedgeDelay"), get().size(), first, count);
    return mergedPointsInRange(points, first, count);
}

// The range is ignored: every law is merged, so a call through setPoints with a partial range
// still updates the whole curve.
Points ScanPA::WedgeDelayCurve::mergedPointsInRange(const CurvePoints& points, int /*first*/, int /*count*/) const
{
    param::Transaction guard;
    const CurvePoints& current = get();
    // Computed from the beam paths of the current curve, not from those of the new points, because
    // the current shift is measured against them.
    const QList<int> expected = expectedSamples(scan()->wedgeDelayReference.get().value());
    CurvePoints merged = current;
    const int n = std::min(current.size(), points.size());
    for (int i = 0; i < current.size(); ++i) {
        // Without the current shift (a beam that misses the reference, or a reference not reached) the new offset
        // cannot be placed.
        if (i >= n || expected.size() != current.size() || expected.at(i) == -1) {
            merged[i].offset = noIntersection;
            continue;
        }
        // Adds the shift already corrected to the new reading. If the echo is expected at sample
        // 100, the curve holds 110 and the new reading is 103, the result is 113: a total shift of
        // 13 samples. Signed 64-bit arithmetic keeps a negative sum from wrapping before it is
        // clamped.
        const qint64 offset = qint64(points.at(i).offset) + qint64(current.at(i).offset) - expected.at(i);
        merged[i].offset = quint32(std::clamp<qint64>(offset, 0, qint64(noIntersection)));
    }
    return merged;
}

QList<int> ScanPA::WedgeDelayCurve::expectedSamples(double reference) const
{
    param::Transaction guard;
    return expectedSamples(reference, get());
}

// Tells for each beam at which sample the reference echo should appear. The beams become 2-D
// segments, the reference is intersected with them, and the distance from the segment start
// becomes a sample index. A beam without a usable intersection has -1, and an empty list means
// that no placement was possible.
QList<int> ScanPA::WedgeDelayCurve::expectedSamples(double reference, const CurvePoints& points) const
{
    if (points.isEmpty())
        return {};
    param::Transaction guard;
    const ScanPA* s = scan();
    const unsigned samples = s->wedgeDelayBucketsPerBeam.get().value();
    const double startPath = s->wedgeDelayStartPath.get().value();
    const QVector<QLineF> segments = segmentsOf(points);
    QVector<QPointF> intersections;
    switch (referenceTypeOf(s->wedgeDelayReferenceType)) {
    case Reference::RADIUS:
        intersections = s->pathIntersections(segments, startPath, reference);
        break;
    case Reference::THICKNESS:
    case Reference::DEPTH_SDH:
        intersections = s->isCircumferentialOnPipe() ? s->curvedDepthIntersections(segments, reference)
                                                     : s->depthIntersections(segments, reference);
        break;
    default:
        break;
    }
    // The depth functions leave out beams that miss the reference, so a shorter list can no longer
    // be matched to the beams by index. One missing beam therefore gives up the whole result.
    if (intersections.size() != segments.size())
        return {};
    return s->samplesFromIntersections(segments, intersections, samples);
}

// The limits are turned into samples along each beam, because the same depth tolerance covers a
// different number of samples at each angle. With beams 50 long starting at path 0 and 500
// samples, path limits of 24 and 26 accept samples 240 to 260. An empty list is not within
// tolerance.
bool ScanPA::WedgeDelayCurve::isWithinTolerance(const CurvePoints& points) const
{
    param::Transaction guard;
    const QList<int> low = expectedSamples(scan()->wedgeDelayToleranceAdjLow.get().value(), points);
    const QList<int> high = expectedSamples(scan()->wedgeDelayToleranceAdjHi.get().value(), points);
    if (low.isEmpty() || high.isEmpty() || low.size() != high.size())
        return false;
    for (int i = 0; i < points.size() && i < low.size(); ++i) {
        if (low.at(i) == -1 || high.at(i) == -1)
            return false;
        const quint32 offset = points.at(i).offset;
        if (offset < quint32(low.at(i)) || offset > quint32(high.at(i)))
            return false;
    }
    return true;
}

double ScanPA::WedgeDelayCurve::maxError(const CurvePoints& points) const
{
    param::Transaction guard;
    const QList<int> expected = expectedSamples(scan()->wedgeDelayReference.get().value(), points);
    if (expected.isEmpty())
        return 0;
    const double samples = scan()->wedgeDelayBucketsPerBeam.get().value();
    const bool radius = referenceTypeOf(scan()->wedgeDelayReferenceType) == Reference::RADIUS;
    const QVector<QLineF> segments = segmentsOf(points);
    double result = 0;
    for (int i = 0; i < segments.size() && i < expected.size(); ++i) {
        const QLineF& s = segments.at(i);
        const QPointF measured = s.pointAt(points.at(i).offset / samples);
        const QPointF wanted = s.pointAt(expected.at(i) / samples);
        // A path reference is compared along the beam, a depth reference only vertically. On a
        // beam from (0,0) to (30,40) with 500 samples, an offset of 10 samples is an error of 1.0
        // in path but 0.8 in depth.
        const double error = radius ? QLineF(measured, wanted).length() : std::abs(measured.y() - wanted.y());
        // Zero samples per beam would give infinite or NaN positions; these are left out so that
        // they cannot become the maximum.
        if (std::isfinite(error))
            result = std::max(result, error);
    }
    return result;
}

// Wedge-delay correction

ScanPA::WedgeDelayCorrection::WedgeDelayCorrection(ScanPA* scan, const QString& name)
    : Output(scan, name)
    , m_scan(scan)
{
    param::Transaction guard;
    // recalculate tests the validity of the same six parameters, so an input added here belongs in
    // that list too.
    for (param::Param* input : std::initializer_list<param::Param*>{
             &scan->wedgeDelayCurve, &scan->refAmplitude, &scan->wedgeDelayReference, &scan->velocity,
             &scan->wedgeDelayBucketsPerBeam, &scan->wedgeDelayRangePath})
        addInput(input);
}

QString ScanPA::WedgeDelayCorrection::uiNameShort() const
{
    return QStringLiteral("Wedge Delay Correction Table");
}

// Empties the table and records which focal law failed, counted from 1 for the user. It returns
// false so that recalculate can pass the result straight on.
bool ScanPA::WedgeDelayCorrection::fail(int lawIndex) const
{
    currentValue().clear();
    setFailureText(QCoreApplication::translate("ScanPA::WedgeDelayCorrection", "%1 of %2: FL %3 doesn't intersect")
                       .arg(uiNameShort(), m_scan->uiNameShort())
                       .arg(lawIndex + 1));
    return false;
}

// Turns the shift between measured and expected sample of each law into a time, then fits the
// times over the laws. An empty curve, zero samples or a window of zero length is a valid result
// with an empty table, which means no correction.
bool ScanPA::WedgeDelayCorrection::recalculate() const
{
    param::Transaction guard;
    QList<datatype::Lapse>& table = currentValue();
    table.clear();
    // Clears the text of an earlier failure, which would otherwise remain after a successful
    // calculation.
    setFailureText(QString());
    for (const param::Param* input : std::initializer_list<const param::Param*>{
             &m_scan->wedgeDelayCurve, &m_scan->refAmplitude, &m_scan->wedgeDelayReference, &m_scan->velocity,
             &m_scan->wedgeDelayBucketsPerBeam, &m_scan->wedgeDelayRangePath}) {
        if (!input->isValid())
            return false;
    }
    const double velocity = m_scan->velocity.get().value();
    const unsigned samples = m_scan->wedgeDelayBucketsPerBeam.get().value();
    const double range = m_scan->wedgeDelayRangePath.get().value();
    const CurvePoints& points = m_scan->wedgeDelayCurve.get();
    if (points.isEmpty() || samples == 0)
        return true;
    // A velocity of 0 would make every time infinite.
    if (!(velocity > 0) || !std::isfinite(velocity))
        return false;
    const double window = range / velocity;
    if (math::fuzzyCompare(window, 0, 1e-9))
        return true;
    // A non-empty result comes from this same curve and has one entry per point, so the loop below
    // may index both with i.
    const QList<int> expected = m_scan->wedgeDelayCurve.expectedSamples(m_scan->wedgeDelayReference.get().value());
    if (expected.isEmpty())
        return false;
    QVector<double> times;
    QVector<double> laws;
    times.reserve(points.size());
    laws.reserve(points.size());
    for (int i = 0; i < points.size(); ++i) {
        // An echo outside the window (the merge's marker too) has no time in it.
        if (expected.at(i) == -1 || points.at(i).offset >= samples)
            return fail(i);
        // Positive when the echo comes later than expected. With a range of 50 and a velocity of 5
        // the window is 10, so a shift of 10 out of 500 samples becomes a time of 0.2.
        const double shift = double(points.at(i).offset) - expected.at(i);
        times.append(shift / samples * window);
        laws.append(i);
    }
    // The table takes the fitted values rather than the single shifts. One non-finite value
    // rejects the whole table, so that no partial table remains.
    const QVector<double> fitted = math::quadraticFit(times, laws);
    for (double t : fitted) {
        if (!std::isfinite(t)) {
            table.clear();
            return false;
        }
        table.append(datatype::Lapse(t));
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Beam geometry of the calibrations

QVector<QLineF> ScanPA::segmentsOf(const CurvePoints& points)
{
    QVector<QLineF> segments;
    segments.reserve(points.size());
    // The beam is reduced to its x-z plane, with z stored as the y of the segment. That is why the
    // functions below treat y as depth, and p1 as the point where the sample window starts.
    for (const AngularCalibrationCurve::Point& p : points)
        segments.append(QLineF(p.startPath.x(), p.startPath.z(), p.stopPath.x(), p.stopPath.z()));
    return segments;
}

// Crosses each beam with a horizontal line at the given depth, made long enough to act as endless.
// Beams that do not reach it add nothing, so callers must compare the result size with the number
// of segments before using indices.
QVector<QPointF> ScanPA::depthIntersections(const QVector<QLineF>& segments, double depth) const
{
    QVector<QPointF> result;
    const math::Vector2d left(-1e11, depth);
    const math::Vector2d right(1e11, depth);
    for (const QLineF& s : segments) {
        if (const math::OptionalPoint2d p = math::segmentIntersection(vec(s.p1()), vec(s.p2()), left, right))
            result.append(point(*p));
    }
    return result;
}

QVector<QPointF> ScanPA::curvedDepthIntersections(const QVector<QLineF>& segments, double depth) const
{
    param::Transaction guard;
    const double radius = Config::configOf(this)->part().radius.get().value();
    QVector<QPointF> result;
    for (const QLineF& s : segments) {
        // The beam angle measured from the vertical: 0 is straight down, and a segment from (0,0)
        // to (30,40) gives about 36.9 degrees. On a curved wall the depth to cross depends on this
        // angle, so each beam gets its own line.
        const double angle = std::atan2(s.x2() - s.x1(), s.y2() - s.y1());
        const double d = math::pipeInnerWallDistance(depth, angle, radius);
        const math::Vector2d left(-1e11, d);
        const math::Vector2d right(1e11, d);
        if (const math::OptionalPoint2d p = math::segmentIntersection(vec(s.p1()), vec(s.p2()), left, right))
            result.append(point(*p));
    }
    return result;
}

// Unlike depthIntersections, this returns exactly one point per segment, so the result can be
// indexed like the input.
QVector<QPointF> ScanPA::depthIntersectionsOrNearestEnd(const QVector<QLineF>& segments, double depth) const
{
    QVector<QPointF> result;
    const math::Vector2d left(-1e11, depth);
    const math::Vector2d right(1e11, depth);
    for (const QLineF& s : segments) {
        if (const math::OptionalPoint2d p = math::segmentIntersection(vec(s.p1()), vec(s.p2()), left, right)) {
            result.append(point(*p));
            continue;
        }
        const math::OptionalPoint2d crossing = math::intersectLines(vec(s.p1()), vec(s.p2()), left, right);
        const QPointF x = crossing ? point(*crossing) : QPointF(0, 0);
        // The extended beam shows which end is nearer. For a beam from (0,0) to (30,40) and a
        // depth of 50 the crossing is (37.5, 50), which is 17.5 from p2 and 87.5 from p1, so p2 is
        // taken. A tie also gives p2, and a beam parallel to the line is compared with the origin.
        result.append(manhattan(x - s.p2()) > manhattan(x - s.p1()) ? s.p1() : s.p2());
    }
    return result;
}

QVector<QPointF> ScanPA::pathIntersections(const QVector<QLineF>& segments, double startPath, double path) const
{
    QVector<QPointF> result;
    if (segments.isEmpty())
        return result;
    // The fraction is taken from the first segment and applied to all, which relies on all beams
    // having the same path length. A start of 10, a path of 35 and a length of 50 give 0.5, the
    // middle of each beam.
    const double c = (path - startPath) / segments.first().length();
    // NaN (a first segment of length 0) is outside the window too.
    if (!(c >= 0 && c <= 1)) {
        // The origin marks a missing intersection. The list keeps its full size, so
        // samplesFromIntersections can return -1 for every beam.
        result.fill(QPointF(0, 0), segments.size());
        return result;
    }
    for (const QLineF& s : segments)
        result.append(s.pointAt(c));
    return result;
}

QList<int> ScanPA::samplesFromIntersections(const QVector<QLineF>& segments, const QVector<QPointF>& points,
                                            unsigned samples) const
{
    QList<int> result;
    for (int i = 0; i < segments.size(); ++i) {
        const QPointF p = i < points.size() ? points.at(i) : QPointF(0, 0);
        // An intersection exactly at the origin means none, so a beam cannot report a real hit
        // there. Beams beyond the end of the point list are treated the same way.
        if (p.x() == 0 && p.y() == 0) {
            result.append(-1);
            continue;
        }
        const QLineF& s = segments.at(i);
        const double fraction = QLineF(s.p1(), p).length() / s.length() * samples;
        // A segment of length 0 gives NaN or infinity here. The test has to come before the
        // rounding, because such a value cannot be converted to an integer.
        if (!std::isfinite(fraction) || fraction > double(std::numeric_limits<int>::max())) {
            result.append(-1);
            continue;
        }
        const qint64 sample = qRound64(fraction);
        // The end of the beam falls on the last sample: with 500 samples a fraction of 12.5 out of
        // 50 gives 125, and the full length gives 499 rather than 500.
        result.append(sample >= qint64(samples) ? int(samples) - 1 : int(sample));
    }
    return result;
}

// Selects the beams that a merge may change. An unknown zone name leaves the preset range, which
// covers the whole curve.
void ScanPA::zoneBeams(const QString& zone, int pointCount, int& first, int& count) const
{
    param::Transaction guard;
    first = 0;
    count = std::max(pointCount, 0);
    const CalibrationZoneBeamStart* start = nullptr;
    const CalibrationZoneBeamRange* range = nullptr;
    if (zone == QLatin1String("sensitivity")) {
        start = &sensitivityZoneBeamStart;
        range = &sensitivityZoneBeamRange;
    } else if (zone == QLatin1String("wedgeDelay")) {
        start = &wedgeDelayZoneBeamStart;
        range = &wedgeDelayZoneBeamRange;
    } else if (zone == QLatin1String("tcgWizard")) {
        start = &tcgWizardZoneBeamStart;
        range = &tcgWizardZoneBeamRange;
    } else {
        return;
    }
    // The zone as the scan shows it, kept inside the curve.
    first = int(std::min<qint64>(start->get().value(), count));
    count = int(std::min<qint64>(range->get().value(), count - first));
}

// ---------------------------------------------------------------------------------------------------------------
// The delays

bool ScanPA::fillDelayStructs(flc::DelaySettings& settings) const
{
    if (!Scan::fillDelayStructs(settings))
        return false;
    param::Transaction guard;
    // The list is emptied before any return below, so corrections left from an earlier call cannot
    // remain. An invalid correction is no error: the delays are then used without one.
    settings.wedgeDelayCorrections.clear();
    if (!wedgeDelayCorrection.isValid())
        return true;
    const QList<datatype::Lapse>& table = wedgeDelayCorrection.get();
    // The corrections are assigned to the focal laws by position, so a filled table must have one
    // entry per law. An empty table is accepted and adds nothing.
    if (!table.isEmpty() && table.size() != focalLawList.get().size())
        return false;
    for (const datatype::Lapse& t : table)
        settings.wedgeDelayCorrections.append(t.value());
    return true;
}

} // namespace zor::config
