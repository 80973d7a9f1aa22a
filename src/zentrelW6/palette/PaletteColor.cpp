/*
 * Draws and edits a colour ramp as a list of stops, each pairing a position from 0 to 1 with a
 * marker widget that holds the colour. Mouse events change that list, while the geometry helpers
 * turn pixels into positions, and positions into scale values and marker rectangles. Emitting
 * rampChanged() marks the gradient stale, and paintEvent() rebuilds the gradient and the labels
 * only when their flags ask for it. Code that keeps an index into the list has to mind
 * sortSliders() and removeSlider(), since both can move stops to other indices.
 */
#include "zentrelW6/palette/PaletteColor.h"

#include "zentrelW6/palette/PaletteColorSlider.h"

#include <QColorDialog>
#include <QFontMetrics>
#include <QImage>
#include <QInputDialog>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

PaletteColor::PaletteColor(QWidget* parent, double scaleMax, double scaleMin)
    : QWidget(parent)
    , m_colorDialog(new QColorDialog())
    , m_scaleMin(scaleMin)
    , m_scaleMax(scaleMax)
{
    setMinimumSize(600, 110);
    // Bar, markers and ticks are laid out from contentsRect(), but the gradient runs from x 10 to
    // width() - 10. The two agree because the margins are zero; a left margin would shift the bar
    // against its colours.
    setContentsMargins(0, 0, 0, 0);
    m_colorDialog->setOption(QColorDialog::DontUseNativeDialog);
    // Handlers that emit rampChanged() need not mark the gradient themselves: this connection does
    // it and asks for a repaint.
    connect(this, &PaletteColor::rampChanged, this, &PaletteColor::needtoUpdateRamp);
}

PaletteColor::~PaletteColor()
{
    // Each marker takes its number with it. The colour dialog was made without a parent, so it has
    // to be deleted here too.
    for (const Stop& stop : qAsConst(m_sliders))
        delete stop.slider;
    delete m_colorDialog;
}

bool PaletteColor::stopLessThan(const Stop& a, const Stop& b)
{
    return a.position < b.position;
}

QFont PaletteColor::labelFont()
{
    QFont font(QStringLiteral("Helvetica"), 8);
    font.setBold(true);
    return font;
}

// The pixels a marker's left edge can travel: the width less the marker's own 20, so 580 at the
// minimum width of 600.
int PaletteColor::track() const
{
    const QRect r = contentsRect();
    return r.right() - r.left() - 19;
}

QRect PaletteColor::barRect() const
{
    const QRect r = contentsRect();
    return QRect(QPoint(r.left() + 10, r.top() + 35), QPoint(r.right() - 10, r.bottom() - 35));
}

// The marker starts 10 pixels before the place it marks. At width 600, position 0.5 gives x = 580
// * 0.5 = 290, so the marker covers 290 to 309, around bar pixel 300.
QRect PaletteColor::markerRect(double position) const
{
    const QRect r = contentsRect();
    const int x = r.left() + int(std::floor(track() * position));
    return QRect(QPoint(x, r.top()), QPoint(x + 19, r.bottom() - 35));
}

// The way back from a pixel to a position: at width 600, x = 300 gives 290 / 580 = 0.5. The result
// is not clamped, because the mouse handlers use values outside the range to tell that the pointer
// left the bar.
double PaletteColor::relativePosition(int x) const
{
    return double(x - contentsRect().left() - 10) / track();
}

double PaletteColor::valueAt(double position) const
{
    return m_scaleMin + (m_scaleMax - m_scaleMin) * position;
}

// Appends at the end whatever the position, and neither sorts nor signals: that is left to the
// caller. The value is only the number shown, so it has to match the position on the current
// scale.
PaletteColorSlider* PaletteColor::addSlider(double position, double value, const QColor& color)
{
    auto* slider = new PaletteColorSlider(this, value, color);
    m_sliders.append(Stop{position, slider});
    slider->setSliderGeometry(markerRect(position));
    slider->show();
    return slider;
}

void PaletteColor::removeSlider(int index)
{
    delete m_sliders.takeAt(index).slider;
}

void PaletteColor::sortSliders()
{
    // Stable, so that stops at the same position keep their order and do not swap colours when
    // sorted again.
    std::stable_sort(m_sliders.begin(), m_sliders.end(), stopLessThan);
}

void PaletteColor::setRamp(const QGradientStops& stops, bool bipolar)
{
    if (stops.size() < 2)
        return;
    // The stops may come in any order and over any range. Stops at 0.5, 0.75 and 1 have lowest 0.5
    // and span 0.5, and land at 0, 0.5 and 1.
    const auto [low, high] = std::minmax_element(stops.cbegin(), stops.cend(),
                                                 [](const auto& a, const auto& b) { return a.first < b.first; });
    const double lowest = low->first;
    const double span = high->first - lowest;
    // Stops all at one place (or not numbers) span nothing: there is no ramp to spread over the bar.
    if (!(span > 0.0) || !std::isfinite(span))
        return;
    while (!m_sliders.isEmpty())
        removeSlider(m_sliders.size() - 1);
    m_selectedSlider = -1;
    m_scaleMin = bipolar ? -100.0 : 0.0;
    m_scaleMax = 100.0;
    m_labelsDirty = true;
    const double range = m_scaleMax - m_scaleMin;
    for (const QGradientStop& stop : stops) {
        const double position = (stop.first - lowest) / span;
        // Position 0.25 reads 200 * (0.25 - 0.5) = -50 on the two-sided scale and 25 on the
        // one-sided one.
        addSlider(position, bipolar ? range * (position - 0.5) : range * position, stop.second);
    }
    sortSliders();
    m_rampDirty = true;
    // Cleared before the signal, because the dialog's title reads isModified() while the signal is
    // delivered.
    m_modified = false;
    Q_EMIT rampChanged();
    update();
}

// Sorts the list itself, not a copy: an index taken earlier may name another stop afterwards.
QGradientStops PaletteColor::ramp()
{
    sortSliders();
    QGradientStops stops;
    stops.reserve(m_sliders.size());
    for (const Stop& stop : qAsConst(m_sliders))
        stops.append(QGradientStop(stop.position, stop.slider->color()));
    return stops;
}

void PaletteColor::setScaleMode(int mode)
{
    if (mode == 1) {
        if (m_scaleMin == -100.0)
            return;
        m_scaleMin = -100.0;
        // Only the stops present now are walked: addSlider() appends the mirrors to the same list,
        // and they must not be mirrored in turn.
        const int present = m_sliders.size();
        for (int i = 0; i < present; ++i) {
            // Squeezes the ramp into the right half. A stop at 0.5 moves to 0.75 and still reads
            // 50 on the new scale, so its number stays; its mirror goes to 0.25 and reads -50.
            const double q = 0.5 + m_sliders[i].position / 2.0;
            m_sliders[i].position = q;
            m_sliders[i].slider->setSliderGeometry(markerRect(q));
            // The stop from position 0 lands on the centre and is its own mirror.
            if (q != 0.5)
                addSlider(1.0 - q, (m_scaleMax - m_scaleMin) * (1.0 - q - 0.5), m_sliders[i].slider->color());
        }
        sortSliders();
    } else if (mode == 0) {
        if (m_scaleMin == 0.0)
            return;
        // Backwards, so that a removal does not shift the indices still to be visited.
        for (int i = m_sliders.size() - 1; i >= 0; --i) {
            if (m_sliders[i].position < 0.5)
                removeSlider(i);
        }
        for (Stop& stop : m_sliders) {
            // Stretches the right half over the bar: 0.5 goes to 0, 0.75 to 0.5, and 1 stays. The
            // numbers shown still hold, as the scale loses its negative half.
            stop.position = (stop.position - 0.5) * 2.0;
            stop.slider->setSliderGeometry(markerRect(stop.position));
        }
        m_scaleMin = 0.0;
    } else {
        return;
    }
    m_selectedSlider = -1;
    m_rampDirty = true;
    m_labelsDirty = true;
    update();
}

// An index outside the list is ignored. The gradient is not marked stale here; needtoUpdateRamp()
// does that.
void PaletteColor::setSliderColor(int index, const QColor& color)
{
    if (index >= 0 && index < m_sliders.size())
        m_sliders[index].slider->setColor(color);
}

void PaletteColor::needtoUpdateRamp()
{
    m_rampDirty = true;
    update();
}

QColor PaletteColor::rampColorAt(double position)
{
    if (m_rampDirty)
        rebuildGradient();
    const int width = contentsRect().width();
    QImage strip(width, 2, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    {
        // The inner block ends the painter before the strip's pixels are read.
        QPainter painter(&strip);
        painter.fillRect(strip.rect(), m_gradient);
    }
    // The column where the bar draws that position, so that a new stop takes the colour shown under the press.
    const int column = int(std::floor(10.0 + (width - 20) * position));
    return strip.pixelColor(std::clamp(column, 0, width - 1), 0);
}

void PaletteColor::rebuildGradient()
{
    // In widget pixels, so a resize makes it stale as well as a change of stops. Starting from a
    // new gradient drops the colours of removed stops.
    m_gradient = QLinearGradient(10, 0, width() - 10, 0);
    for (const Stop& stop : qAsConst(m_sliders))
        m_gradient.setColorAt(stop.position, stop.slider->color());
    m_rampDirty = false;
}

void PaletteColor::rebuildLabels()
{
    m_scaleLabels.clear();
    const QRect bar = barRect();
    const QFontMetrics metrics(labelFont());
    // Eleven ticks, a tenth of the scale apart: on -100 to 100, i = 5 gives 0, and at width 600 it
    // stands at x = 10 + 290 = 300, where a marker at 0.5 points.
    for (int i = 0; i <= 10; ++i) {
        const double v = m_scaleMin + i / 10.0 * (m_scaleMax - m_scaleMin);
        const int x = int(bar.left() + i / 10.0 * (bar.right() - bar.left() + 1));
        PaletteScaleLabel label;
        label.tick = QLine(x, bar.bottom() + 2, x, bar.bottom() + 5);
        label.text = QString::number(v, 'f', 0);
        const QRect box = metrics.boundingRect(label.text);
        label.textPos = QPoint(x - box.width() / 2, bar.bottom() + 33 + (box.top() - box.bottom()));
        m_scaleLabels.append(label);
    }
    m_labelsDirty = false;
}

void PaletteColor::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setPen(Qt::black);
    if (m_rampDirty)
        rebuildGradient();
    painter.setBrush(m_gradient);
    // The outline on the bar's own edges, not one pixel beyond its right and bottom ones.
    painter.drawRect(barRect().adjusted(0, 0, -1, -1));
    if (m_labelsDirty)
        rebuildLabels();
    painter.setFont(labelFont());
    for (const PaletteScaleLabel& label : qAsConst(m_scaleLabels)) {
        painter.drawLine(label.tick);
        painter.drawText(label.textPos, label.text);
    }
}

void PaletteColor::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (const Stop& stop : qAsConst(m_sliders))
        stop.slider->setSliderGeometry(markerRect(stop.position));
    m_rampDirty = true;
    m_labelsDirty = true;
}

// A press on an inner marker starts a drag; one elsewhere on the bar adds a stop. The added stop
// is not selected, so moving on with the same press does not drag it.
void PaletteColor::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_selectedSlider = -1;
    const QPoint point = event->pos();
    if (m_sliders.size() > 2) {
        // The end stops hold the ramp's ends: they are never dragged.
        for (int i = 1; i < m_sliders.size() - 1; ++i) {
            if (m_sliders[i].slider->geometry().contains(point, true)) {
                m_selectedSlider = i;
                return;
            }
        }
    }
    const QRect r = contentsRect();
    if (point.y() <= r.top() + 35 || point.y() >= r.bottom() - 35)
        return;
    const double p = relativePosition(point.x());
    if (!(p > 0.0 && p <= 1.0))
        return;
    // The colour is worked out before addSlider() runs, hence from the ramp without the new stop.
    addSlider(p, valueAt(p), rampColorAt(p));
    sortSliders();
    m_modified = true;
    Q_EMIT rampChanged();
}

void PaletteColor::mouseMoveEvent(QMouseEvent* event)
{
    if (m_selectedSlider < 0 || m_selectedSlider >= m_sliders.size())
        return;
    const double p = relativePosition(event->pos().x());
    // Only the horizontal place counts. At width 600, x = 10 gives 0 and x = 591 gives 581 / 580,
    // and either deletes the stop.
    if (p <= 0.0 || p > 1.0) {
        removeSlider(m_selectedSlider);
        m_selectedSlider = -1;
    } else {
        Stop& stop = m_sliders[m_selectedSlider];
        // The list is not sorted during the drag: m_selectedSlider is an index and has to keep
        // naming the dragged stop, even when it passes a neighbour.
        stop.position = p;
        stop.slider->setSliderGeometry(markerRect(p));
        stop.slider->setValue(valueAt(p));
    }
    m_modified = true;
    Q_EMIT rampChanged();
}

void PaletteColor::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_selectedSlider >= 0 && m_selectedSlider < m_sliders.size()) {
        const double p = relativePosition(event->pos().x());
        if (p <= 0.0 || p > 1.0) {
            removeSlider(m_selectedSlider);
            m_selectedSlider = -1;
            m_modified = true;
        }
    }
    Q_EMIT rampChanged();
}

void PaletteColor::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_sliders.isEmpty())
        return;
    const QPoint point = event->pos();
    int index = -1;
    // The end stops are included, so they can be edited here though not dragged. Where markers
    // overlap, the first in the list wins.
    for (int i = 0; i < m_sliders.size(); ++i) {
        if (m_sliders[i].slider->geometry().contains(point, true)) {
            index = i;
            break;
        }
    }
    if (index < 0)
        return;
    // The dialogs run their own loops: a drag must not go on under them.
    m_selectedSlider = -1;
    PaletteColorSlider* slider = m_sliders[index].slider;
    if (point.y() > 0 && point.y() < 17) {
        bool ok = false;
        const double value =
            QInputDialog::getDouble(this, tr("Enter the position"), tr("Position:"), valueAt(m_sliders[index].position),
                                    m_scaleMin, m_scaleMax, 4, &ok);
        // The list may have changed while the dialog ran, so the stop is used only if the same
        // marker still stands at this index.
        if (!ok || index >= m_sliders.size() || m_sliders[index].slider != slider)
            return;
        slider->setValue(value);
        // The reverse of valueAt(): 50 on the scale -100 to 100 gives 150 / 200 = 0.75.
        m_sliders[index].position = (value - m_scaleMin) / (m_scaleMax - m_scaleMin);
        slider->setSliderGeometry(markerRect(m_sliders[index].position));
        m_modified = true;
        Q_EMIT rampChanged();
        return;
    }
    // Sent before the colour is read, so that a directly connected listener can set it through
    // setSliderColor() and the dialog opens with it.
    Q_EMIT updateSliderColorRequest(index);
    m_colorDialog->setCurrentColor(slider->color());
    if (m_colorDialog->exec() != QDialog::Accepted || index >= m_sliders.size() || m_sliders[index].slider != slider)
        return;
    slider->setColor(m_colorDialog->selectedColor());
    Q_EMIT rampChanged();
    m_modified = true;
}
