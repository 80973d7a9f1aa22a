/*
 * Paints a palette as the background of a ruler and lets the user change a range over it by
 * dragging, double click or menu. The marks live in the base class as pixels along the ruler, and
 * each path here that moves one emits signalIndicatorMoved and schedules a repaint. Hit testing
 * and the start and end of a drag stay with Ruler, while the move is replaced to keep the two ends
 * in order and to show a tooltip.
 */
#include "views/class/PaletteRuler.h"

#include "param/model/Units.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLinearGradient>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QToolTip>

#include <cmath>

// Q_INIT_RESOURCE must be used outside any namespace.
static void initPaletteRulerIcons()
{
    Q_INIT_RESOURCE(icons);
}

PaletteRuler::PaletteRuler(QWidget* parent)
    : Ruler(parent)
{
    setUpPalette();
}

PaletteRuler::PaletteRuler(QWidget* parent, int side, const zor::cursor::Axis& axis)
    : Ruler(parent, side, axis)
{
    setUpPalette();
}

void PaletteRuler::setUpPalette()
{
    // Resources linked from a static library have to be registered explicitly, and the context
    // menu loads its icons from them.
    initPaletteRulerIcons();
    mLineColor = QColor(170, 170, 170);
    mCompositionMode = QPainter::CompositionMode_Difference;
}

// This name hides QWidget::setPalette, so a QPalette can be set on this class only by naming the
// base class.
void PaletteRuler::setPalette(const QGradientStops& stops, bool halfGradient, double valueRange)
{
    mGradientStops = stops;
    mHalfGradient = halfGradient;
    mValueRange = valueRange;
    update();
}

void PaletteRuler::paintBackground(QPainter* painter)
{
    const int w = width();
    const int h = height();
    QLinearGradient gradient;
    // Vertical bars run from the bottom up. A half gradient starts one whole length outside the
    // widget, so only the upper half of the stops shows: with h = 100 it runs from 200 to 0, which
    // puts stop 0.5 at the bottom edge and stop 1 at the top.
    if (mSide == 2 || mSide == 3) {
        gradient.setStart(0, mHalfGradient ? 2 * h : h);
        gradient.setFinalStop(0, 0);
    } else {
        gradient.setStart(mHalfGradient ? -w : 0, 0);
        gradient.setFinalStop(w, 0);
    }
    gradient.setStops(mGradientStops);
    painter->fillRect(rect(), QBrush(gradient));
}

// Stretches the range over the whole ruler. With a length of 200 the ends become 0 and 200, or 200
// and 0 when inverted.
void PaletteRuler::resetIndicator()
{
    IndicatorMark& mark = mIndicators[ThresholdIndicator];
    const int l = length();
    mark.position = mInverted ? l : 0;
    mark.secondPosition = mInverted ? 0 : l;
    emit signalIndicatorMoved(ThresholdIndicator);
    update();
}

// A positive amount moves both ends outwards, a negative one inwards. Fractions are cut off first,
// and the callers pass whole amounts, so the ends stay on whole pixels.
void PaletteRuler::moveEnds(double amount)
{
    IndicatorMark& mark = mIndicators[ThresholdIndicator];
    mark.position = std::trunc(mark.position);
    mark.secondPosition = std::trunc(mark.secondPosition);
    if (mInverted) {
        mark.position += amount;
        mark.secondPosition -= amount;
    } else {
        mark.position -= amount;
        mark.secondPosition += amount;
    }
    emit signalIndicatorMoved(ThresholdIndicator);
    update();
}

void PaletteRuler::expandIndicator()
{
    // A tenth of the length, rounded up, goes to each end: a length of 255 moves both by 26
    // pixels.
    moveEnds(std::ceil(length() / 10.0));
}

void PaletteRuler::shrinkIndicator()
{
    moveEnds(-std::ceil(length() / 10.0));
}

void PaletteRuler::mousePressEvent(QMouseEvent* event)
{
    Ruler::mousePressEvent(event);
}

void PaletteRuler::mouseReleaseEvent(QMouseEvent* event)
{
    Ruler::mouseReleaseEvent(event);
}

void PaletteRuler::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPair<int, int> hit = indicatorAt(event->x(), event->y());
    // Part 2 is the stretch between the two ends; a double click on an end itself changes nothing.
    if (hit.first != NoIndicator && hit.second == 2)
        resetIndicator();
    mDragIndicator = NoIndicator;
    mDragPart = 3;
}

QString PaletteRuler::rangeToolTip(int indicator, int part) const
{
    const IndicatorMark& mark = mIndicators[indicator];
    const bool vertical = mSide == 2 || mSide == 3;
    const double l = length();
    auto share = [&](double pixel) {
        if (l == 0.0)
            return 0.0;
        return vertical ? (l - pixel) / l : pixel / l;
    };
    QString first;
    QString second;
    if (mUnit == zor::datatype::PercentUnit) {
        // A full gradient spans minus to plus mValueRange. With a range of 100 and a length of
        // 200, pixel 150 reads 50% on a horizontal bar and -50% on a vertical one, where values
        // grow upwards.
        const double low = mHalfGradient ? 0.0 : -mValueRange;
        const double span = mValueRange - low;
        first = QString::number(low + span * share(mark.position), 'f', 0) +
                (vertical ? QStringLiteral("%") : QStringLiteral("% "));
        second = QString::number(low + span * share(mark.secondPosition), 'f', 0) + QStringLiteral("%");
    } else {
        const double end = endValue();
        const QString symbol = zor::datatype::unitSymbol(mUnit, false);
        auto text = [&](double pixel) {
            // Other units run from 0 to endValue(): with an end of 80 and a length of 200, pixel
            // 50 reads 20.0 horizontally and 60.0 vertically.
            const double fraction = l == 0.0 ? 0.0 : pixel / l;
            return QString::number(vertical ? end - end * fraction : end * fraction, 'f', 1) + symbol;
        };
        first = text(mark.position);
        second = text(mark.secondPosition);
    }
    if (part == 0)
        return first;
    if (part == 1)
        return second;
    return first + QStringLiteral(" ") + second;
}

void PaletteRuler::mouseMoveEvent(QMouseEvent* event)
{
    if (mDragIndicator == NoIndicator) {
        Ruler::mouseMoveEvent(event);
        return;
    }
    const bool vertical = mSide == 2 || mSide == 3;
    const int delta = vertical ? event->y() - mLastMouseY : event->x() - mLastMouseX;
    IndicatorMark& mark = mIndicators[mDragIndicator];
    if (mDragPart == 0) {
        const double moved = mark.position + delta;
        // The first end has to stay below the second on a vertical bar and left of it on a
        // horizontal one. A refused move returns before the last mouse position is stored, so the
        // distance adds up: with ends at 40 and 50, a drag from 40 to 52 is refused, and going
        // back to 45 then puts the end at 45.
        if (vertical ? !(moved > mark.secondPosition) : !(moved < mark.secondPosition))
            return;
        mark.position = std::trunc(moved);
    } else if (mDragPart == 1) {
        const double moved = mark.secondPosition + delta;
        if (vertical ? !(moved < mark.position) : !(moved > mark.position))
            return;
        mark.secondPosition = std::trunc(moved);
    } else if (mDragPart == 2) {
        mark.position = std::trunc(mark.position + delta);
        mark.secondPosition = std::trunc(mark.secondPosition + delta);
    }
    mLastMouseX = event->x();
    mLastMouseY = event->y();
    QToolTip::showText(event->globalPos(), rangeToolTip(mDragIndicator, mDragPart), this);
    update();
    emit signalIndicatorMoved(Indicator(mDragIndicator));
}

void PaletteRuler::callMainWindow(const char* slot)
{
    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto* window = qobject_cast<QMainWindow*>(ancestor)) {
            // The slot is looked up by name at run time, so renaming it in the window breaks the
            // menu entry without a compile error. The nearest main window gets the call; without
            // one nothing happens.
            QMetaObject::invokeMethod(window, slot);
            return;
        }
    }
}

void PaletteRuler::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    connect(menu.addAction(tr("&Shrink")), &QAction::triggered, this, &PaletteRuler::shrinkIndicator);
    connect(menu.addAction(tr("&Expand")), &QAction::triggered, this, &PaletteRuler::expandIndicator);
    connect(menu.addAction(tr("&Reset")), &QAction::triggered, this, &PaletteRuler::resetIndicator);
    connect(menu.addAction(QIcon(QStringLiteral(":/icons/menus/views/paletteeditor.png")), tr("&Palette Editor")),
            &QAction::triggered, this, [this] { callMainWindow("slotShowPalettesDialog"); });
    connect(menu.addAction(QIcon(QStringLiteral(":/icons/menus/edit.png")), tr("&Properties")), &QAction::triggered,
            this, [this] { callMainWindow("slotViewDisplayProperties"); });
    // Blocks until the menu closes, which is why the menu and its actions can live on the stack.
    menu.exec(event->globalPos());
    event->accept();
}
