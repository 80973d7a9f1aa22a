/*
 * Feeds bytes to the reader of an angular calibration point in two ways, first as a whole XML
 * document and then as the text of each child of a point built here. Both results go through
 * checkRoundTrip, which writes the point, reads it back and compares. The first problem found is
 * returned as text, and null means that none was found.
 */
#include "fuzz/AngularPointInput.h"

#include "config/scan/AngularCalibrationCurve.h"

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QString>

#include <cmath>

namespace zor::fuzz {

namespace {

using Point = config::AngularCalibrationCurve::Point;

// NaN never equals itself, so comparing points makes sense only when these values are finite.
bool finite(const Point& p)
{
    return std::isfinite(p.angle) && p.startPath.allFinite() && p.stopPath.allFinite();
}

QByteArray written(const Point& p)
{
    QDomDocument doc;
    doc.appendChild(p.toElement(doc));
    // An indent of -1 adds no whitespace, which lets two writings be compared byte for byte.
    return doc.toByteArray(-1);
}

const char* checkRoundTrip(const Point& first)
{
    const QByteArray text = written(first);
    QDomDocument doc;
    if (!doc.setContent(text))
        return "a written point is no XML";
    Point second;
    second.readXml(doc.documentElement());
    // Six significant digits: a finite point comes back as what its text says, and that text is a fixed point.
    if (written(second) != text)
        return "a point read from its own writing writes other text";
    if (finite(first) && first.isNull() != second.isNull())
        return "a written point changed whether it is null";
    Point third;
    third.readXml(doc.documentElement());
    if (finite(second) && !(third == second))
        return "the same element read twice gives different points";
    return nullptr;
}

} // namespace

const char* angularPointInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QDomDocument doc;
    if (doc.setContent(bytes)) {
        Point point;
        point.readXml(doc.documentElement());
        if (const char* problem = checkRoundTrip(point))
            return problem;
    }
    // The same bytes as the text of every child.
    const QString text = QString::fromUtf8(bytes);
    // This part also runs after bytes that did parse as XML, so one input can exercise both
    // routes.
    QDomDocument built;
    QDomElement element = built.createElement(QStringLiteral("point"));
    for (const char* name : {"angle", "amplitude", "offset", "startpath", "stoppath"}) {
        QDomElement child = built.createElement(QString::fromLatin1(name));
        child.appendChild(built.createTextNode(text));
        element.appendChild(child);
    }
    Point point;
    point.readXml(element);
    return checkRoundTrip(point);
}

} // namespace zor::fuzz
