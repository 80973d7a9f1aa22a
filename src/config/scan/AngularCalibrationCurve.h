#pragma once

#include "math/GeometryTypes.h"

#include <QtGlobal>

class QDomDocument;
class QDomElement;
class QDomNode;

namespace zor::config {

// The per-focal-law measurements of a phased-array angular calibration (wedge delay, sensitivity, wedge angle).
class AngularCalibrationCurve
{
public:
    class Point;
};

// One focal law's measurement: its beam angle, the peak found and where its A-scan lies in space.
class AngularCalibrationCurve::Point
{
public:
    Point() = default;
    // The amplitude is truncated toward zero into the 16-bit sample scale.
    Point(double angle, double amplitude, unsigned offset, const math::Point3d& startPath,
          const math::Point3d& stopPath);

    // A focal law without a measurement; the angle does not count.
    bool isNull() const;
    bool operator==(const Point& other) const;
    bool operator!=(const Point& other) const { return !(*this == other); }

    // Never fails: what does not read gives 0, a missing path the origin.
    void readXml(const QDomNode& node);
    // The "point" element, for the curve parameter to append.
    QDomElement toElement(QDomDocument& doc) const;

    static const math::Point3d& origin();

    double angle = 0.0;
    qint16 amplitude = 0;
    quint32 offset = 0;
    math::Point3d startPath = math::Point3d::Zero();
    math::Point3d stopPath = math::Point3d::Zero();
};

} // namespace zor::config
