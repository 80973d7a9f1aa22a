#pragma once

#include "views/class/hslscan/WeldItem.h"

#include <QLineF>
#include <QObject>
#include <QPen>
#include <QRectF>
#include <QString>
#include <QVector>

namespace zor::config {
class File;
class Scan;
} // namespace zor::config
namespace zor::param {
class Breaker;
}

// The overlay's outline, pen and rectangle, its breaker over what the outline depends on, and the outline of a
// flat cross-section.
class WeldItem::WeldItemPrivate : public QObject
{
    Q_OBJECT

public:
    WeldItemPrivate();
    ~WeldItemPrivate() override;

    void subscribe();
    // Appends the flat outline; false hides the item. Inside the caller's Transaction.
    bool buildPlanarGeometry(zor::config::File* file, zor::config::Scan* scan);

    zor::param::Breaker* mBreaker = nullptr;
    QVector<WeldItem::Arc> mArcs;
    QVector<QLineF> mLines;
    double mWeldCenterX = 0.0;
    double mLegTop = 0.0;
    double mThickness = 0.0;
    bool mFlipped = false;
    bool mReflectedLeg = false;
    int mBevelLocation = 0;
    QPen mPen;
    QRectF mRect;
    QString mFileName;
    QString mScanName;
    QString mViewName;

public Q_SLOTS:
    void weldTypeChanged();

private:
    // Depth d below the surface of the bevel being built.
    double depth(double d) const;
    // The side sign of the bevel being built.
    double side() const;
    QPointF point(double x, double d) const;
    // A V bevel (width w, height h) from the surface to its root end; the root end is returned.
    QPointF vBevel(int location, double w, double h, double g);
    // A U bevel; its root end is returned.
    QPointF uBevel(int location, double w, double r, double o, double xo, double g);
};
