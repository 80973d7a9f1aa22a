#pragma once

#include "views/class/Ruler.h"

#include <QGradientStops>

// The colour bar beside a coloured view: a ruler over the view's palette with a movable threshold range in the
// threshold slot, and a menu to shrink, expand or reset it.
class PaletteRuler : public Ruler
{
    Q_OBJECT

public:
    explicit PaletteRuler(QWidget* parent);
    PaletteRuler(QWidget* parent, int side, const zor::cursor::Axis& axis);

    void setPalette(const QGradientStops& stops, bool halfGradient, double valueRange);

    void paintBackground(QPainter* painter) override;

public slots:
    void resetIndicator();
    void expandIndicator();
    void shrinkIndicator();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    // The tooltip of a drag of the part (0 first end, 1 second end, 2 middle) of the threshold range.
    QString rangeToolTip(int indicator, int part) const;

private:
    void setUpPalette();
    void moveEnds(double amount);
    void callMainWindow(const char* slot);

    QGradientStops mGradientStops;
    bool mHalfGradient = false;
    double mValueRange = 0.0;
};
