#pragma once

#include "config/curve/Curve.h"

#include <QDomElement>
#include <QList>
#include <QObject>
#include <QSharedPointer>

#include <memory>

class QDomNode;

namespace zor {
class CurveData;
class CurveProxy;
namespace param {
class ParamDoc;
}
} // namespace zor

namespace zor::config {

class CurveFactory;
class CurveListNotifier;

// The entries of one curve list, one per focal law: real curves (edited, stored) and interpolated ones computed from
// the nearest real curves on either side; and the list's XML.
class CurveListObject : public QObject
{
    Q_OBJECT

public:
    // The hardware tables hold this many focal laws; a stored law must lie below it.
    static constexpr unsigned maxFocalLaws = 1024;

    CurveListObject(const QSharedPointer<zor::CurveData>& data, const QSharedPointer<CurveFactory>& factory,
                    CurveListNotifier* notifier);
    ~CurveListObject() override;

    bool contains(unsigned focalLaw) const;
    QSharedPointer<zor::CurveProxy> curve(unsigned focalLaw) const;
    QSharedPointer<Curve> curveOf(unsigned focalLaw) const;
    // Ascending.
    QList<unsigned> focalLaws() const;
    int count() const;
    bool isEmpty() const;
    bool isInterpolating() const;
    void insert(unsigned focalLaw, const QSharedPointer<zor::CurveProxy>& entry);
    void remove(unsigned focalLaw);
    void clear();

    void setCurve(unsigned focalLaw, const QList<Curve::Point>& points);
    QSharedPointer<zor::CurveProxy> detachCurve(unsigned focalLaw);
    void removeCurve(unsigned focalLaw);
    void setInterpolation(bool on);
    void rebuildProxies();
    void interpolateAt(unsigned focalLaw);
    void interpolatePoint(unsigned focalLaw, int index);
    void computeSplits();
    void reinsertPoints();
    void recomputeSamples();

    QDomElement writeXml(param::ParamDoc& document, const QString& tagName) const;
    // Replaces the entries by the element's curves; what cannot be read is logged and skipped.
    void readXml(const QDomElement& element);

    static QList<Curve::Point> readCurveXml(const QSharedPointer<zor::CurveData>& data, const QDomNode& node);
    static Curve::Point readPointXml(const QSharedPointer<zor::CurveData>& data, const QDomNode& node);
    static QDomElement writeCurveXml(param::ParamDoc& document, const QList<Curve::Point>& points);
    static QDomElement writePointXml(param::ParamDoc& document, const Curve::Point& point);

private:
    unsigned proxyRunEnd(unsigned start, int step) const;
    void relinkProxies(unsigned low, unsigned center, unsigned high);
    void fillProxies(unsigned first, unsigned last, const QSharedPointer<zor::CurveProxy>& lower,
                     const QSharedPointer<zor::CurveProxy>& upper);
    QSharedPointer<Curve> createCurve(unsigned focalLaw) const;
    unsigned beamQty() const;

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace zor::config
