/*
 * Shows one stop as a painted marker and a number in a widget of its own, which shares the
 * marker's parent and so has to be moved, shown and deleted by the marker.
 */
#include "zentrelW6/palette/PaletteColorSlider.h"

#include "zentrelW6/palette/PopupValue.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPolygon>

namespace {

constexpr int popupWidth = 50;
constexpr int popupHeight = 15;

} // namespace

PaletteColorSlider::PaletteColorSlider(QWidget* parent, double value, const QColor& color)
    : QWidget(parent)
    , m_popup(new PopupValue(parent))
{
    // Presses, drags and double-clicks are the editor's: they reach it through the marker and its number.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_popup->resize(popupWidth, popupHeight);
    // Changing the window flags hides a widget, so this comes before setValue(), which shows the
    // number.
    m_popup->setWindowFlags(m_popup->windowFlags() | Qt::FramelessWindowHint);
    setValue(value);
    m_color = color;
}

PaletteColorSlider::~PaletteColorSlider()
{
    delete m_popup;
}

void PaletteColorSlider::setValue(double value)
{
    m_value = value;
    m_popup->setValue(value);
    m_popup->show();
    m_popup->raise();
    update();
}

void PaletteColorSlider::placePopup()
{
    // In the parent's coordinates. With a marker 20 wide and a number of 50 by 15, the offset is
    // 10 - 25 = -15 across and 17 - 15 = 2 down.
    m_popup->move(geometry().topLeft() + QPoint(width() / 2 - m_popup->width() / 2, 17 - m_popup->height()));
}

void PaletteColorSlider::setSliderGeometry(const QRect& rect)
{
    setGeometry(rect);
    placePopup();
    update();
}

void PaletteColorSlider::showValue()
{
    placePopup();
    m_popup->show();
    m_popup->raise();
}

void PaletteColorSlider::hideValue()
{
    // Lasts until showValue() or the next setValue(), which shows the number again.
    m_popup->hide();
}

void PaletteColorSlider::paintEvent(QPaintEvent* /*event*/)
{
    const int w = width() - 1;
    const int h = height() - 1;
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(QBrush(m_color, Qt::Dense2Pattern));
    painter.drawPolygon(QPolygon({QPoint(5, 17), QPoint(w - 5, 17), QPoint(w - 5, 25), QPoint(5, 25)}));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(QPolygon({QPoint(5, 25), QPoint(w - 5, 25), QPoint(width() / 2, 35)}));
    // From the triangle's tip at row 35, where the editor's bar begins, down across the bar.
    painter.drawLine(width() / 2, 35, width() / 2, h);
}
