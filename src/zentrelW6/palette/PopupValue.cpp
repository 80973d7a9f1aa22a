/*
 * Draws a rounded scale value centred in a widget that lets mouse events through to whatever lies
 * beneath.
 */
#include "zentrelW6/palette/PopupValue.h"

#include "zentrelW6/palette/PaletteColor.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

PopupValue::PopupValue(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PopupValue::setValue(double value)
{
    m_value = value;
    update();
}

QString PopupValue::text(double value)
{
    const double rounded = std::round(value);
    // Rounding -0.3 gives -0.0, which equals 0.0 and is replaced by it here.
    return QString::number(rounded == 0.0 ? 0.0 : rounded, 'f', 0);
}

void PopupValue::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setFont(PaletteColor::labelFont());
    painter.setPen(Qt::black);
    painter.drawText(rect(), Qt::AlignCenter, text(m_value));
}
