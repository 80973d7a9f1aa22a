/*
 * Maps positions along one axis to another through a replaceable interpolant, and builds that
 * interpolant from two points or from the parameters of a scan in an open file. The set-up methods
 * gather their inputs first, install the new interpolant through setInterpolant() and name the
 * kind last. map(), inverse() and derivative() then forward to it, while the curved-depth queries
 * look at its actual type. Copies share one interpolant, so setting up one copy leaves the others
 * on the old one.
 */
#include "config/curve/Interpolator.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/part/Part.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "config/scan/TOFD.h"
#include "config/curve/TOFDInterpolant.h"
#include "math/CurvedDepthInterpolant.h"
#include "math/LinearInterpolant.h"
#include "param/ChildNotFoundException.h"
#include "param/enums/EnumsScan.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"

#include <QtGlobal>

#include <typeinfo>

namespace zor::interpolation {

namespace {

// The scan scanName of the open file fileName; raises ChildNotFoundException for either missing.
config::Scan& scanOf(const QString& fileName, const QString& scanName, config::File** fileFound = nullptr)
{
    param::System* root = param::System::instance();
    if (!root)
        throw zor::Exception(QStringLiteral("there is no param::System instance!!"), zor::Exception::Misuse);
    auto* file = dynamic_cast<config::File*>((*(*root)[QStringLiteral("files")])[fileName]);
    if (!file)
        throw param::ChildNotFoundException(root, fileName);
    auto* scan = dynamic_cast<config::Scan*>(file->config().scans()[scanName]);
    if (!scan)
        throw param::ChildNotFoundException(&file->config().scans(), scanName);
    // Written only once both lookups have succeeded, so an exception leaves the caller's pointer
    // as it was.
    if (fileFound)
        *fileFound = file;
    return *scan;
}

const char* badCastText()
{
    // Static, so the text that what() points to outlives the call.
    static const std::bad_cast failure;
    return failure.what();
}

} // namespace

bool Interpolator::operator==(const Interpolator& other) const
{
    // Pointers are compared, not mappings: two objects set up with the same two points differ,
    // while a copy stays equal until either side is changed.
    return m_interpolant == other.m_interpolant && m_foldDepth == other.m_foldDepth && m_folded == other.m_folded &&
           m_kind == other.m_kind;
}

double Interpolator::map(double x) const
{
    return m_interpolant ? m_interpolant->at(x) : 0.0;
}

double Interpolator::inverse(double y) const
{
    return m_interpolant ? m_interpolant->inverseAt(y) : 0.0;
}

double Interpolator::derivative(double x) const
{
    return m_interpolant ? m_interpolant->slopeAt(x) : 0.0;
}

void Interpolator::setInterpolant(math::Interpolant* interpolant)
{
    if (m_interpolant)
        qWarning("Interpolant already set!");
    // Gives up only this object's share; copies made earlier keep the former interpolant alive.
    m_interpolant.reset(interpolant);
    // Clears the former kind, so the set-up methods have to assign theirs after this call, not
    // before.
    m_kind = None;
}

void Interpolator::setLinear(const math::Vector2d& p0, const math::Vector2d& p1)
{
    setInterpolant(new math::LinearInterpolant(p0, p1));
    m_kind = Linear;
}

void Interpolator::setTOFD(const QString& fileName, const QString& scanName, bool convertUnits)
{
    param::Transaction guard;
    config::Scan& scan = scanOf(fileName, scanName);
    // Qualified because inside this class plain TOFD is the enumerator of Kind.
    auto* tofd = dynamic_cast<config::TOFD*>(&scan);
    if (!tofd)
        throw zor::Exception(scan.path() + QStringLiteral(" is not a TOFD scan"), zor::Exception::Misuse);
    const double range = tofd->rangeTime.get().value();
    const double start = tofd->startTime.get().value();
    const double lateralWave = tofd->lateralWavePosition.get().value();
    const double theoreticalLateralWave = tofd->theoreticalTimeLateralWave.get().value();
    const double spacing = tofd->probeCenterSpacing.get().value();
    const double velocity = scan.velocity.get().value();
    setInterpolant(
        new math::TOFDInterpolant(range, start, lateralWave, theoreticalLateralWave, spacing, velocity, convertUnits));
    m_kind = TOFD;
}

void Interpolator::setCurvedDepth(const math::Vector2d& p0, const math::Vector2d& p1, const QString& fileName,
                                  const QString& scanName, int beam)
{
    param::Transaction guard;
    config::File* file = nullptr;
    config::Scan& scan = scanOf(fileName, scanName, &file);
    const auto& laws = scan.focalLawList.get();
    // Checked before the index is used: with three laws, beams 0 to 2 pass.
    if (beam < 0 || beam >= laws.size())
        throw zor::Exception(scan.path() + QStringLiteral(" has no beam %1").arg(beam), zor::Exception::Misuse);
    const double angle = laws[beam].tx.refractedAngle;
    double start = scan.startPath.get().value();
    double end = scan.stopPath.get().value();
    // Converts both limits in place, so it has to run before the interpolant takes them.
    scanPathLimits(&scan, start, end);
    const config::Part& part = file->config().part();
    const double thickness = part.thickness.get().value();
    const double radius = part.radius.get().value();
    setInterpolant(new math::CurvedDepthInterpolant(thickness, radius, angle, start, end, p0, p1));
    m_kind = CurvedDepth;
}

datatype::Length Interpolator::curvedMaxDepth() const
{
    // Tests the object's type and not m_kind, so a curved interpolant handed straight to
    // setInterpolant() answers too, although its kind is None. A null interpolant fails the cast
    // and gives 0.
    const auto* curved = dynamic_cast<const math::CurvedDepthInterpolant*>(m_interpolant.get());
    return datatype::Length(curved ? curved->maxDepth() : 0.0);
}

double Interpolator::curvedStartPath() const
{
    const auto* curved = dynamic_cast<const math::CurvedDepthInterpolant*>(m_interpolant.get());
    return curved ? curved->startPath() : 0.0;
}

double Interpolator::curvedEndPath() const
{
    const auto* curved = dynamic_cast<const math::CurvedDepthInterpolant*>(m_interpolant.get());
    return curved ? curved->endPath() : 0.0;
}

QList<double> Interpolator::computeBigStickPos(const QList<double>& depths) const
{
    const auto* curved = dynamic_cast<const math::CurvedDepthInterpolant*>(m_interpolant.get());
    if (!curved) {
        qWarning("QList<double> zor::interpolation::Interpolator::computeBigStickPos(const QList<double>&) const %s",
                 badCastText());
        return {};
    }
    QList<double> positions = curved->pathsOfDepths(depths);
    // Works in place on the paths just computed, so it has to follow pathsOfDepths().
    curved->unfoldSkips(positions);
    return positions;
}

// The time modes multiply by the velocity and the full modes halve, so FULL_TIME does both, and
// modes other than the three named here pass through unscaled. With FULL_TIME, velocity 6, limits
// 10 and 20 and 100 samples, the limits become 60 and 120, then 30 and 60, and the end moves to 99
// * 0.6 = 59.4.
void scanPathLimits(const config::Scan* scan, double& start, double& end)
{
    param::Transaction guard;
    const int mode = int(scan->travelMode.get().value());
    if (mode == enums::TravelMode::FULL_TIME || mode == enums::TravelMode::HALF_TIME) {
        const double velocity = scan->velocity.get().value();
        start *= velocity;
        end *= velocity;
    }
    if (mode == enums::TravelMode::FULL_PATH || mode == enums::TravelMode::FULL_TIME) {
        start *= 0.5;
        end *= 0.5;
    }
    // Without samples there is no last one: the end stays the window's end rather than becoming NaN.
    const double samples = scan->bucketsPerBeam.get().value();
    if (samples > 0.0)
        end = (samples - 1.0) * (end / samples);
}

} // namespace zor::interpolation
