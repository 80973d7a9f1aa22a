#pragma once

#include <QFont>
#include <QGradientStops>
#include <QLine>
#include <QLinearGradient>
#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>

class PaletteColorSlider;
class QColorDialog;
class QMouseEvent;
class QPaintEvent;
class QResizeEvent;

// One tick of the scale under the ramp editor's bar, with its number.
struct PaletteScaleLabel
{
    QLine tick;
    QPoint textPos;
    QString text;
};

// The colour-ramp editor: a gradient bar over a scale of 0..100 or -100..100 and one draggable marker per stop. A
// press on the bar adds a stop, an inner stop dragged off the bar is deleted, a double-click types a stop's place
// (on its number) or picks its colour (elsewhere on its marker). Positions run from 0 at the bar's left end to 1.
class PaletteColor : public QWidget
{
    Q_OBJECT

public:
    struct Stop
    {
        double position = 0.0;
        // Owned by the editor; carries the stop's colour.
        PaletteColorSlider* slider = nullptr;
    };

    PaletteColor(QWidget* parent, double scaleMax, double scaleMin);
    ~PaletteColor() override;

    // Replaces every stop, spread so that they span 0 to 1; fewer than two stops, or all at one place, change nothing.
    void setRamp(const QGradientStops& stops, bool bipolar);
    // The stops sorted by position, each with its marker's colour.
    QGradientStops ramp();
    // 1 shows "100-0-100" (the ramp on the right half and its mirror on the left), 0 "0-100" (the right half only).
    void setScaleMode(int mode);

    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

    double scaleMin() const { return m_scaleMin; }
    double scaleMax() const { return m_scaleMax; }
    int count() const { return m_sliders.size(); }
    // The stop at index in list order, which a drag does not re-sort.
    const Stop& stop(int index) const { return m_sliders.at(index); }
    QRect barRect() const;
    QColorDialog* colorDialog() const { return m_colorDialog; }

    static bool stopLessThan(const Stop& a, const Stop& b);
    // Bold 8-point "Helvetica", of the scale and of the markers' numbers.
    static QFont labelFont();

Q_SIGNALS:
    void rampChanged();
    void updateSliderColorRequest(int index);

public Q_SLOTS:
    void setSliderColor(int index, const QColor& color);
    void needtoUpdateRamp();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int track() const;
    QRect markerRect(double position) const;
    double relativePosition(int x) const;
    double valueAt(double position) const;
    PaletteColorSlider* addSlider(double position, double value, const QColor& color);
    void removeSlider(int index);
    void sortSliders();
    QColor rampColorAt(double position);
    void rebuildGradient();
    void rebuildLabels();

    QLinearGradient m_gradient;
    QList<Stop> m_sliders;
    QList<PaletteScaleLabel> m_scaleLabels;
    int m_selectedSlider = -1;
    QColorDialog* m_colorDialog = nullptr;
    double m_scaleMin = 0.0;
    double m_scaleMax = 100.0;
    bool m_rampDirty = true;
    bool m_labelsDirty = true;
    bool m_modified = false;
};
