#pragma once

#include "math/GeometryTypes.h"
#include "param/value/MeasuredTypes.h"

#include <QList>
#include <QString>

#include <memory>

namespace zor::math {
class Interpolant;
}

namespace zor::config {
class Scan;
}

namespace zor::interpolation {

// The axis mapping of a ruler or view: one interpolant, shared by the copies, with the ruler's fold settings.
class Interpolator
{
public:
    enum Kind { Linear = 0, TOFD = 1, CurvedDepth = 2, None = 3 };

    Interpolator() = default;
    Interpolator(const Interpolator& other) = default;
    Interpolator& operator=(const Interpolator& other) = default;

    // The same interpolant object, fold depth, folded flag and kind.
    bool operator==(const Interpolator& other) const;
    bool operator!=(const Interpolator& other) const { return !(*this == other); }

    // Each answers 0 without an interpolant.
    double map(double x) const;
    double inverse(double y) const;
    double derivative(double x) const;

    void setFoldDepth(double depth) { m_foldDepth = depth; }
    double foldDepth() const { return m_foldDepth; }
    void setFolded(bool folded) { m_folded = folded; }
    bool isFolded() const { return m_folded; }

    Kind kind() const { return m_kind; }
    bool isTOFD() const { return m_interpolant && m_kind == TOFD; }
    bool isCurvedDepth() const { return m_interpolant && m_kind == CurvedDepth; }
    bool isNull() const { return !m_interpolant; }

    // Takes ownership; the kind is None until a set-up call names it.
    void setInterpolant(math::Interpolant* interpolant);
    void setLinear(const math::Vector2d& p0, const math::Vector2d& p1);
    // The time-to-depth mapping of a TOFD scan of an open file; raises before changing anything when the file or
    // scan is missing or the scan is of another kind.
    void setTOFD(const QString& fileName, const QString& scanName, bool convertUnits);
    // The curved-depth mapping of one beam of a scan of an open file; raises before changing anything.
    void setCurvedDepth(const math::Vector2d& p0, const math::Vector2d& p1, const QString& fileName,
                        const QString& scanName, int beam);

    // The curved-depth interpolant's figures; 0 for another kind.
    datatype::Length curvedMaxDepth() const;
    double curvedStartPath() const;
    double curvedEndPath() const;
    // Where the ruler's proposed depths lie along the sound path; empty (with a warning) for another kind.
    QList<double> computeBigStickPos(const QList<double>& depths) const;

private:
    double m_foldDepth = 0.0;
    bool m_folded = false;
    Kind m_kind = None;
    std::shared_ptr<math::Interpolant> m_interpolant;
};

// The scan's start and stop path, given in the units of its travel mode, as one-way sound paths; the end is the path
// of the last sample.
void scanPathLimits(const config::Scan* scan, double& start, double& end);

} // namespace zor::interpolation
