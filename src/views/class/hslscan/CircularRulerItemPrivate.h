#pragma once

#include "views/class/hslscan/CircularRulerItem.h"

#include <QObject>
#include <QString>

namespace zor::param {
class Breaker;
}

// The ruler's breaker, names and scale, and the rebuild of its labels.
class CircularRulerItem::CircularRulerItemPrivate : public QObject
{
    Q_OBJECT

public:
    explicit CircularRulerItemPrivate(CircularRulerItem* owner);
    ~CircularRulerItemPrivate() override;

    void subscribe();
    // Deletes the old labels and builds the new ones; true shows the ruler.
    bool rebuildAngleLabels();

    zor::param::Breaker* mBreaker = nullptr;
    CircularRulerItem* const mOwner;
    QString mFileName;
    QString mScanName;
    QString mViewName;
    double mScale = 0.0;

public Q_SLOTS:
    void refreshAngleGeometry();
};
