/*
 * Turns a reflector size into a sizing curve by reading the DGS diagram at fractional rows (size
 * over probe diameter) and columns (distance in near fields). acceptReferenceEcho derives the
 * probe sensitivity from a reference echo and stores it in the scan, where buildCurve picks it up
 * to work out the gain. computeMainCurve and the ERS branch of computeSubCurve both go through
 * buildCurve, then convert its decibels to screen amplitudes and its paths to samples. Geometry is
 * read afresh from the scan, while the reference path is kept in the object between calls.
 */
#include "config/curve/DGSCurve.h"

#include "config/Config.h"
#include "config/curve/CurveListNotifier.h"
#include "config/curve/DgsCurveData.h"
#include "config/curve/DgsDiagram.h"
#include "config/part/Part.h"
#include "config/probe/Probe.h"
#include "config/scan/Scan.h"
#include "config/wedge/Wedge.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"
#include "ptwutils/lib/MessageQueue.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr int columns = 44;
constexpr int lastRow = 38;

void tell(int icon, const char* text)
{
    zor::gui::postMessage(icon, QCoreApplication::translate("DGSCurve", text), QString(), QString());
}

void critical(const char* text)
{
    tell(zor::gui::MessageQueue::Critical, text);
}

// A negative (refused) or unreadable index reaches the diagram out of range and reads 0.0.
unsigned index(double v)
{
    return v >= 0 && v < 1e6 ? unsigned(v) : unsigned(-1);
}

double cell(double row, double column)
{
    return zor::dgsDiagramGain(index(row), index(column));
}

// What the conversions need from the scan and its transmit probe, read once per operation.
struct Geometry
{
    double nearField = 0;
    double halfWedgePath = 0;
    double velocity = 0;
    double frequency = 0;

    // The wedge part is taken off: a near field of 25 and a half wedge path of 10 put distance 2
    // at path 40, and distanceOf(40) returns 2.
    double pathOf(double distance) const { return distance * nearField - halfWedgePath; }
    double distanceOf(double path) const { return nearField > 0 ? (path + halfWedgePath) / nearField : -1; }
};

// The bilinear interpolation of the diagram at a fractional row and column.
double gainAt(double d, double e)
{
    const double col = std::floor(e);
    const double g = std::floor(d);
    const double t = d - g;
    const double u = e - col;
    // Strictly between the outer rows, two rows are blended first, then two columns. Rows 0 and 38
    // are read as they stand, since row 38 has no successor; for the same reason column 43 is not
    // blended with a next one.
    if (0 < d && d < lastRow) {
        const double low = cell(g, col) + (cell(g + 1, col) - cell(g, col)) * t;
        if (e < columns - 1) {
            const double high = cell(g, col + 1) + (cell(g + 1, col + 1) - cell(g, col + 1)) * t;
            return low + (high - low) * u;
        }
        return low;
    }
    if (e < columns - 1)
        return cell(g, col) + (cell(g, col + 1) - cell(g, col)) * u;
    return cell(g, col);
}

double gainAtOneNearFieldOfRow(double g)
{
    const double k = std::floor(g);
    // Column 3 serves as the distance of one near field, the counterpart of pathOf(1) in
    // buildCurve.
    double v = cell(k, 3);
    if (0 < g && g < lastRow)
        v += (cell(k + 1, 3) - v) * (g - k);
    return v;
}

// Paths to samples with the scan's window read once.
struct Sampler
{
    explicit Sampler(const zor::CurveData& data)
        : start(data.startPath())
        , stop(data.stopPath())
        , samples(data.bucketsPerBeam())
    {}
    int operator()(double path) const { return zor::CurveData::sampleAtPath(path, start, stop, samples); }

    double start;
    double stop;
    int samples;
};

double amplitudeOfGain(double dB)
{
    // 0 dB lies at 90 % screen height and a larger value lies lower: 6 dB gives about 45, 20 dB
    // gives 9.
    return 90 * std::pow(10.0, -dB / 20);
}

} // namespace

struct DGSCurve::Private
{
    QSharedPointer<zor::DgsCurveData> dgsData;
    double referencePath = 0;

    zor::config::Scan* scan() const { return dgsData ? dgsData->scan() : nullptr; }

    // Empty when there is no scan or its transmit probe cannot be found.
    std::optional<Geometry> geometry() const
    {
        zor::param::Transaction guard;
        zor::config::Scan* s = scan();
        if (!s)
            return std::nullopt;
        Geometry g;
        g.velocity = s->velocity.get().value();
        zor::config::Probe* probe = nullptr;
        try {
            probe = s->probeNameTx.item();
            if (!probe)
                return std::nullopt;
            g.frequency = probe->frequency.get().value();
        } catch (const zor::param::ChildNotFoundException&) {
            return std::nullopt;
        }
        // Without a wedge, or with one of class type 0, the delay is converted with the scan's own
        // velocity; the two empty handlers below leave that default in place.
        double wedgeVelocity = g.velocity;
        try {
            zor::config::Wedge* wedge = probe->wedge();
            if (wedge && wedge->classType() != 0)
                wedgeVelocity = wedge->lwVelocity.get().value();
        } catch (const zor::param::ChildNotFoundException&) {
        } catch (const zor::config::Wedge::WedgeNotFoundException&) {
        }
        const double ped = s->dgsPED.get().value();
        // The squared diameter over four wavelengths: diameter 10, frequency 5e6 and velocity 5
        // give 100 * 5e6 / (4e6 * 5) = 25, which matches a wavelength of 1 mm.
        g.nearField = ped * ped * g.frequency / (4e6 * g.velocity);
        g.halfWedgePath = 0.5 * s->delayOffset.get().value() * wedgeVelocity;
        return g;
    }

    double row(double size) const
    {
        zor::param::Transaction guard;
        const double ped = scan() ? scan()->dgsPED.get().value() : 0.0;
        // Negated so that a NaN fails too. The diameter is checked before the size, so even a back
        // wall, size 0, needs a valid one.
        if (!(ped >= 0.01)) {
            critical("Probe Effective Diameter (PED) is too small (< 0.01)");
            return -1;
        }
        if (size == 0)
            return 0;
        const double r = size / ped;
        if (!(r >= 0.025 && r <= 0.95)) {
            critical("Reference reflector is out of range.");
            return -1;
        }
        // The accepted ratios map to rows 1 to 38: 0.025 gives 1, 0.3 gives 12 and 0.95 gives 38.
        // Row 0 is left to size 0.
        return r * lastRow / 0.95;
    }

    // Finds the two diagram distances that enclose the path and interpolates between them. The
    // report flag decides whether a refusal is shown to the user, so a caller that merely probes
    // can stay silent.
    double column(double path, bool report, const std::optional<Geometry>& g) const
    {
        zor::param::Transaction guard;
        zor::config::Scan* s = scan();
        if (!s || !(s->dgsPED.get().value() >= 0.01)) {
            if (report)
                critical("Probe Effective Diameter (PED) is too small (< 0.01).");
            return -1;
        }
        if (!(s->dgsNFL.get().value() >= 0.01)) {
            if (report)
                critical("Near Field (NFL) is too small (< 0.01).");
            return -1;
        }
        // Missing geometry becomes -1 and fails the range test below, so g can be dereferenced
        // after that test.
        const double x = g ? g->distanceOf(path) : -1;
        // Within 1e-9 of the limits: a path converted from a distance of 100 may come back a hair beyond.
        if (!(x >= zor::dgsDiagramDistance(0) - 1e-9 && x <= zor::dgsDiagramDistance(columns - 1) + 1e-9)) {
            if (report)
                critical("Reference echo is out of range (0.7 - 100 Nearfields).");
            return -1;
        }
        // Ends on the last column whose distance does not exceed x, or on 0 when x lies a hair
        // below the first.
        int c = columns - 1;
        while (c > 0 && zor::dgsDiagramDistance(unsigned(c)) > x)
            --c;
        const double p0 = g->pathOf(zor::dgsDiagramDistance(unsigned(c)));
        const double p1 = g->pathOf(zor::dgsDiagramDistance(unsigned(c + 1)));
        // A path halfway between columns 5 and 6 gives 5.5; the clamp pulls back a result that the
        // tolerance above let slip past either end.
        return std::clamp(c + (path - p0) / (p1 - p0), 0.0, double(columns - 1));
    }
};

DGSCurve::DGSCurve(int focalLaw, const QSharedPointer<zor::CurveData>& data, zor::config::CurveListNotifier* notifier)
    : SizingCurve(focalLaw, data, notifier)
    , d(std::make_unique<Private>())
{
    // Data of another kind leaves this null; there is then no scan, and the conversions and builds
    // refuse.
    d->dgsData = data.dynamicCast<zor::DgsCurveData>();
}

DGSCurve::~DGSCurve() = default;

double DGSCurve::referencePath() const
{
    return d->referencePath;
}

int DGSCurve::referencePointIndex() const
{
    int nearest = -1;
    for (int i = 0; i < points.size(); ++i) {
        // The strict comparison keeps the earlier point on a tie.
        if (nearest < 0 ||
            std::fabs(points.at(i).path - d->referencePath) < std::fabs(points.at(nearest).path - d->referencePath))
            nearest = i;
    }
    return nearest;
}

const QSharedPointer<zor::DgsCurveData>& DGSCurve::dgsData() const
{
    return d->dgsData;
}

double DGSCurve::pathOfDistance(double distance) const
{
    const std::optional<Geometry> g = d->geometry();
    return g ? g->pathOf(distance) : -1;
}

double DGSCurve::distanceOfPath(double path) const
{
    const std::optional<Geometry> g = d->geometry();
    return g ? g->distanceOf(path) : -1;
}

double DGSCurve::diagramRow(double size) const
{
    return d->row(size);
}

double DGSCurve::gainAtOneNearField(double size) const
{
    return gainAtOneNearFieldOfRow(d->row(size));
}

double DGSCurve::diagramColumn(double path, bool report) const
{
    return d->column(path, report, d->geometry());
}

// A refused row or column gives 0.0; a caller that must tell a refusal from a gain asks diagramRow
// and diagramColumn for their -1.
double DGSCurve::diagramGain(double path, double size, bool report) const
{
    const double row = d->row(size);
    const double column = diagramColumn(path, report);
    return gainAt(row, column);
}

// Takes a whole row and blends between columns alone, without messages; a path outside the diagram
// gives 0.0.
double DGSCurve::rowGain(double path, int row) const
{
    const double e = diagramColumn(path, false);
    const double col = std::floor(e);
    const double v = cell(row, col);
    if (col <= columns - 2)
        return v + (cell(row, col + 1) - v) * (e - col);
    return v;
}

// The diameter of the disk whose echo equals that of the reference reflector: 0 stands for a back
// wall, -1 for no answer. Holes drilled from the side and spheres are judged at the reference
// path, so that must be set before the call.
double DGSCurve::referenceDsr() const
{
    zor::param::Transaction guard;
    zor::config::Scan* s = d->scan();
    if (!s)
        return -1;
    const double size = s->dgsRefSize.get().value();
    const int type = int(s->dgsRefType.get().value());
    if (type == zor::enums::Scan::DGSRefType::BACK_WALL)
        return 0;
    if (type == zor::enums::Scan::DGSRefType::FLAT_BOTTOM_HOLE)
        return size;
    const std::optional<Geometry> g = d->geometry();
    if (!g || !(g->frequency > 0))
        return -1;
    const double distance = g->distanceOf(d->referencePath);
    if (type == zor::enums::Scan::DGSRefType::SIDE_DRILLED_HOLE) {
        // In metres, for a velocity in mm/us and a frequency in Hz: 5 and 5e6 give 0.001.
        const double lambda = 1000 * g->velocity / g->frequency;
        if (!(distance > 1))
            return -1;
        // Back in millimetres: at a wavelength of 1 mm the hole must be wider than 1.5 mm, and a
        // size within 1e-9 of that limit counts as equal to it and is refused.
        const double limit = 1.5 * lambda * 1000;
        if (!(size > limit) || std::fabs(size - limit) <= 1e-9)
            return -1;
        // Size and path go in as metres and the result comes back in millimetres: a wavelength of
        // 1 mm, a hole of 3 and a path of 100 give about 2.79.
        const double b = 0.6709382669654139 * std::sqrt(lambda * std::sqrt((size / 1000) * (d->referencePath / 1000)));
        return b > 0 ? 1000 * b : -1;
    }
    // A sphere's far-field echo equals that of the disk of diameter sqrt(lambda * D / pi).
    if (!(distance > 1.5))
        return -1;
    const double lambdaMm = g->velocity * 1e6 / g->frequency;
    // A wavelength of 1 mm and a sphere of 3 give sqrt(3 / pi), about 0.98.
    const double dsr = std::sqrt(lambdaMm * size / M_PI);
    return dsr > 0 ? dsr : -1;
}

int DGSCurve::acceptReferenceEcho(int sample, double amplitude)
{
    zor::param::Transaction guard;
    if (!(amplitude >= 87 && amplitude <= 93))
        return 0;
    zor::config::Scan* s = d->scan();
    if (!s)
        return -1;
    // Set before the checks because referenceDsr reads it.
    d->referencePath = data()->pathAtSample(sample);
    const std::optional<Geometry> g = d->geometry();
    if (!g || g->pathOf(0.7) > d->referencePath || g->pathOf(100) < d->referencePath) {
        critical("Reference echo is outside the range of the DGS Curve.");
        return -1;
    }
    const double dsr = referenceDsr();
    // The exact comparison works because a refusal returns the literal -1; 0 is a valid answer,
    // the back wall.
    if (dsr == -1) {
        critical("Unable to calculate DSR from reference; check the calibration, reference type and size.");
        return -1;
    }
    const double q = d->referencePath + 0.5 * s->delayOffset.get().value() * s->velocity.get().value();
    // A refused row or column stops here: a sensitivity from empty diagram cells would size every echo wrongly.
    const double row = d->row(dsr);
    const double column = d->column(q, true, g);
    if (row == -1 || column == -1)
        return -1;
    // What remains of the gain once the diagram value and the block's attenuation there and back
    // are taken off: gain 40, diagram 20, path 50 and attenuation 0.01 leave 40 - 20 - 1 = 19. A
    // back wall adds its own correction in between.
    double sensitivity = s->gain.get().value() - gainAt(row, column);
    if (int(s->dgsRefType.get().value()) == zor::enums::Scan::DGSRefType::BACK_WALL)
        sensitivity += s->dgsDVK.get().value();
    sensitivity -= 2 * d->referencePath * s->dgsTbAtt.get().value();
    s->dgsProbeSensitivity.setValue(zor::datatype::Double(sensitivity));
    tell(zor::gui::MessageQueue::Information, "The DGS reference echo accepted.");
    return 1;
}

bool DGSCurve::buildCurve(Curve& out, double* referenceGain, double size, bool commit)
{
    zor::param::Transaction guard;
    zor::config::Scan* s = d->scan();
    zor::config::Config* config = s ? zor::config::Config::configOf(s) : nullptr;
    if (!config)
        return false;
    const double materialAttenuation = config->part().dgsMatAtt.get().value();
    const double sensitivity = s->dgsProbeSensitivity.get().value();
    const double blockAttenuation = s->dgsTbAtt.get().value();
    const double row = d->row(size);
    const std::optional<Geometry> g = d->geometry();
    if (row == -1 || !g)
        return false;
    const double g1 = gainAtOneNearFieldOfRow(row);
    const double p1 = g->pathOf(1);
    // The gain this reflector needs at one near field: diagram value, material loss there and
    // back, and probe sensitivity. With 20, path 25, attenuation 0.02 and sensitivity 19 it is 20
    // + 1 + 19 = 40.
    const double gain = g1 + 2 * p1 * materialAttenuation + sensitivity;
    if (referenceGain)
        *referenceGain = gain;
    if (commit) {
        s->dgsRefGain.setValue(zor::datatype::Gain(gain));
        // The curve's own reference gain must not reset the calibration it comes from.
        s->dgsCalStatus.unwatch(&s->gainRef);
        s->gain.setValue(zor::datatype::Gain(gain));
        s->gainRef.setValue(zor::datatype::Gain(gain));
        s->dgsCalStatus.watch(&s->gainRef);
    }
    // The zero level of the curve: with equal attenuations, a point at path p1 whose cell equals
    // g1 comes out at 0 dB, which amplitudeOfGain puts at 90 %.
    const double base = g1 + 2 * p1 * blockAttenuation;
    // On row 38 the next row lies outside the diagram, but t is 0 there, so the blend adds
    // nothing.
    const bool interpolate = row != 0 && row < lastRow + 1;
    const double r0 = std::floor(row);
    const double t = row - r0;
    for (int i = 0; i < columns; ++i) {
        const double path = g->pathOf(zor::dgsDiagramDistance(unsigned(i)));
        double v = cell(r0, i);
        if (interpolate)
            v += (cell(r0 + 1, i) - cell(r0, i)) * t;
        // The column number stands in for the sample; the callers here work out the real one from
        // the path. The amplitude is in dB, not yet in screen height.
        out.addPoint(path, i, v - base + 2 * path * materialAttenuation);
    }
    return true;
}

int DGSCurve::computeMainCurve()
{
    zor::param::Transaction guard;
    zor::config::Scan* s = d->scan();
    if (!s)
        return -1;
    // A scratch curve without a notifier, so that filling it does not tell the list.
    Curve diagram(0, data(), nullptr);
    double gain = 0;
    if (!buildCurve(diagram, &gain, s->dgsRegLevel.get().value(), true))
        return -1;
    points.clear();
    // All points, then one fit: adding them one by one resets the samples at the first point and refits a span
    // that the last fit covers whole, so the result is the same for one fit in place of 44.
    const Sampler sampleAt(*data());
    for (const Point& p : qAsConst(diagram.points))
        insertPoint(Point{p.path, sampleAt(p.path), amplitudeOfGain(p.amplitude)});
    resetSamples();
    refreshSamples();
    // The sub-curves come after the main fit and the list hears last, when the curve is complete.
    computeSubCurves();
    if (notifier())
        notifier()->pointAdded(focalLaw());
    return points.size();
}

int DGSCurve::addPoint(double path, int sample, double amplitude)
{
    Curve::addPoint(path, sample, amplitude);
    refreshSamples();
    computeSubCurves();
    if (notifier())
        notifier()->pointAdded(focalLaw());
    return points.size() - 1;
}

void DGSCurve::refreshSamples()
{
    // Three points or fewer are too few for the fit, so the samples are merely reset.
    if (points.size() > 3)
        fitBlendedParabolas(points, false, mainSamples());
    else
        resetSamples();
}

void DGSCurve::computeSubCurve(int level)
{
    if (level < 0 || level >= maxLevels)
        return;
    zor::param::Transaction guard;
    QList<Point>& subPoints = subCurvePoints(level);
    // Cleared ahead of the returns below, so that a level that cannot be built ends up empty
    // instead of keeping an outdated curve.
    subPoints.clear();
    zor::config::Scan* s = d->scan();
    if (points.isEmpty() || !s)
        return;
    if (int(s->dgsUnits.get().value()) != zor::enums::ScanDGSUnits::ERS) {
        computeRatioSubCurve(level);
        return;
    }
    Curve diagram(0, data(), nullptr);
    double gain = 0;
    // The tolerance is read as a reflector size here, and commit is false so that the scan's gains
    // stay those of the main curve.
    if (!buildCurve(diagram, &gain, tolerance(level), false))
        return;
    const double referenceGain = s->gainRef.get().value();
    const Sampler sampleAt(*data());
    // Shifts the sub-curve to the gain set for the main one: with a reference gain of 40 and 46
    // needed for this size, a 0 dB point becomes 6 dB and is drawn at about 45 %.
    for (const Point& p : qAsConst(diagram.points))
        subPoints.append(Point{p.path, sampleAt(p.path), amplitudeOfGain(p.amplitude - (referenceGain - gain))});
    fitBlendedParabolas(subPoints, false, subCurveSamples(level));
}
