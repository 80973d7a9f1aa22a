/*
 * Holds one measured point of an angular calibration and converts it to and from XML. The
 * constructor takes computed values and fits the amplitude into 16 bits, while readXml fills an
 * existing point from child elements found by name. toElement writes the same five child elements,
 * with paths as comma-separated text that readPath can split again.
 */
#include "config/scan/AngularCalibrationCurve.h"

#include "math/NumericUtilities.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>

#include <algorithm>
#include <cmath>
#include <locale>
#include <sstream>
#include <string>

namespace zor::config {

namespace {

// Six significant digits are kept, so 45.1234567 is written as 45.1235. The decimal sign is a dot
// in any locale, which leaves the comma free to separate coordinates.
QString numberText(double value)
{
    return QString::number(value, 'g', 6);
}

// The point (1.5, 0, -2) becomes "1.5,0,-2".
QString pathText(const math::Point3d& p)
{
    return QStringLiteral("%1,%2,%3").arg(numberText(p.x()), numberText(p.y()), numberText(p.z()));
}

// Three doubles, each pair split by any one non-blank character; the first item that does not read and all after it
// are 0 (an overflowing number included, which the stream would store as a bound).
math::Point3d readPath(const QString& text)
{
    // For "1.5,2,x" the third number does not read and the result is (1.5, 2, 0). A blank is
    // skipped and is no separator: in "1 2 3" the 2 is taken as the separator, which gives (1, 3,
    // 0).
    std::istringstream in(std::string(text.toLatin1().constData()));
    // The classic locale fixes the dot as decimal sign, matching numberText whatever the program's
    // global locale is.
    in.imbue(std::locale::classic());
    double coordinates[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < 3; ++i) {
        char separator = 0;
        if (i > 0 && !(in >> separator))
            break;
        double value = 0.0;
        if (!(in >> value))
            break;
        coordinates[i] = value;
    }
    return math::Point3d(coordinates[0], coordinates[1], coordinates[2]);
}

// Truncation toward zero; a value beyond the 16-bit scale (or NaN) would be undefined, so it is bounded.
qint16 amplitudeOf(double value)
{
    // Only NaN differs from itself; it has to be caught here because std::clamp would pass it on
    // to the cast.
    if (!(value == value))
        return 0;
    return qint16(std::clamp(std::trunc(value), -32768.0, 32767.0));
}

void appendChild(QDomDocument& doc, QDomElement& parent, const QString& name, const QString& text)
{
    QDomElement child = doc.createElement(name);
    child.appendChild(doc.createTextNode(text));
    parent.appendChild(child);
}

} // namespace

AngularCalibrationCurve::Point::Point(double angle, double amplitude, unsigned offset, const math::Point3d& startPath,
                                      const math::Point3d& stopPath)
    : angle(angle)
    , amplitude(amplitudeOf(amplitude))
    , offset(offset)
    , startPath(startPath)
    , stopPath(stopPath)
{}

const math::Point3d& AngularCalibrationCurve::Point::origin()
{
    static const math::Point3d zero = math::Point3d::Zero();
    return zero;
}

// The test sees the stored amplitude, after truncation: a measured 0.9 is held as 0, so with a
// zero offset and both paths at the origin such a point is null.
bool AngularCalibrationCurve::Point::isNull() const
{
    return amplitude == 0 && offset == 0 && startPath == origin() && stopPath == origin();
}

// Only the angle is compared with a tolerance; amplitude, offset and all path coordinates must
// match exactly. Two null points at different angles are therefore not equal.
bool AngularCalibrationCurve::Point::operator==(const Point& other) const
{
    return math::fuzzyCompare(angle, other.angle, 1e-9) && amplitude == other.amplitude && offset == other.offset &&
           startPath.x() == other.startPath.x() && startPath.y() == other.startPath.y() &&
           startPath.z() == other.startPath.z() && stopPath.x() == other.stopPath.x() &&
           stopPath.y() == other.stopPath.y() && stopPath.z() == other.stopPath.z();
}

void AngularCalibrationCurve::Point::readXml(const QDomNode& node)
{
    // Reset first, so that a point read a second time keeps no old angle or path when the element
    // is missing.
    angle = 0.0;
    startPath = origin();
    stopPath = origin();

    const QDomElement angleElement = node.firstChildElement(QStringLiteral("angle"));
    if (!angleElement.isNull()) {
        bool ok = false;
        const double value = angleElement.text().toDouble(&ok);
        angle = ok ? value : 0.0;
    }

    const QDomElement amplitudeElement = node.firstChildElement(QStringLiteral("amplitude"));
    // Text that is not a whole number within 16 bits gives 0, so "40000" and "12.5" both read as
    // 0. The constructor treats the same values differently, giving 32767 and 12.
    amplitude = amplitudeElement.isNull() ? 0 : amplitudeElement.text().toShort();

    const QDomElement offsetElement = node.firstChildElement(QStringLiteral("offset"));
    offset = offsetElement.isNull() ? 0 : offsetElement.text().toUInt();

    const QDomElement start = node.firstChildElement(QStringLiteral("startpath"));
    if (!start.isNull())
        startPath = readPath(start.text());
    const QDomElement stop = node.firstChildElement(QStringLiteral("stoppath"));
    if (!stop.isNull())
        stopPath = readPath(stop.text());
}

// The document only creates the element; it has no parent until the caller appends it.
QDomElement AngularCalibrationCurve::Point::toElement(QDomDocument& doc) const
{
    QDomElement element = doc.createElement(QStringLiteral("point"));
    appendChild(doc, element, QStringLiteral("angle"), numberText(angle));
    appendChild(doc, element, QStringLiteral("amplitude"), QString::number(amplitude));
    appendChild(doc, element, QStringLiteral("offset"), QString::number(offset));
    appendChild(doc, element, QStringLiteral("startpath"), pathText(startPath));
    appendChild(doc, element, QStringLiteral("stoppath"), pathText(stopPath));
    return element;
}

} // namespace zor::config
