#pragma once

#include "zentrelW6/palette/PopupValue.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

class QPaintEvent;

// One stop of the ramp editor: a 20-pixel marker from the top of the editor down to the bottom of its bar, with a
// colour swatch, and the number above it. The number is a sibling widget, so that it can stand over the neighbours.
class PaletteColorSlider : public QWidget
{
    Q_OBJECT

public:
    PaletteColorSlider(QWidget* parent, double value, const QColor& color);
    ~PaletteColorSlider() override;

    void setValue(double value);
    double value() const { return m_value; }
    void setColor(const QColor& color) { m_color = color; }
    QColor color() const { return m_color; }
    PopupValue* popup() const { return m_popup; }

    void setSliderGeometry(const QRect& rect);

public Q_SLOTS:
    void showValue();
    void hideValue();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void placePopup();

    QColor m_color;
    double m_value = 0.0;
    // Owned here; the guard covers the editor's parent deleting its children first.
    QPointer<PopupValue> m_popup;
};
