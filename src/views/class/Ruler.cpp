/*
 * Draws a ruler along one side of a view, with ticks, labels and marks that can be dragged. The
 * value map turns a fraction of the ruler into a value and back, and pixelOf turns a fraction into
 * a pixel. Painting picks a step, lists the tick values, places them in pixels and then draws,
 * with the list cached in mBigTicks. That cache ignores the arguments of later calls, so whatever
 * changes the map, unit, side or size has to clear it. Marks are stored as pixels and do not
 * follow such changes by themselves.
 */
#include "views/class/Ruler.h"

#include "param/model/Units.h"
#include "views/process/TickSteps.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>

#include <cmath>

namespace {

// Past this many turns without progress a folded list would only repeat itself.
constexpr int rulerStallLimit = 3;

bool rulerUsesImperialSteps(int unit)
{
    return unit == zor::datatype::Inch || unit == zor::datatype::Foot;
}

int rulerSubTickKind(double step, int unit)
{
    // The digits of the step choose the division, and 2 is tested before 1. A step of 20 or 0.125
    // is cut into 8, a step of 0.1 or 10 into 10, and a step of 50 gets kind 5.
    const QString text = QString::number(step, 'f', 10);
    if ((rulerUsesImperialSteps(unit) && step >= 1.0 / 64.0 && step < 5.0) || text.contains(QLatin1Char('2')))
        return 8;
    if (text.contains(QLatin1Char('1')))
        return 10;
    return 5;
}

} // namespace

Ruler::Ruler(QWidget* parent)
    : QFrame(parent)
    , mAxis(zor::enums::Axis::X)
{
    setUp();
}

Ruler::Ruler(QWidget* parent, int side, const zor::cursor::Axis& axis)
    : QFrame(parent)
    , mAxis(axis)
    , mSide(side)
{
    setUp();
}

Ruler::~Ruler() = default;

void Ruler::setUp()
{
    // Lets the enum travel through queued signal connections.
    qRegisterMetaType<Ruler::Indicator>("Ruler::Indicator");
    QFont rulerFont(QStringLiteral("Liberation Mono"), 8, QFont::Normal, false);
    setFont(rulerFont);
    // The slots must exist before a subclass indexes mIndicators directly, as PaletteRuler does.
    mIndicators.resize(5);
    // Needs the font set above, because the minimum size is measured with it.
    updateMinimumSize();
    // Without tracking, moves arrive only while a button is down, and the cursor could not change
    // over a mark.
    setMouseTracking(true);
}

void Ruler::updateMinimumSize()
{
    // Only the size across the ruler is bounded: a font height of 14 asks for 23 pixels. Along the
    // ruler it may shrink to 0.
    const int across = 2 * QFontMetrics(font()).height() - 5;
    if (mSide == 2 || mSide == 3)
        setMinimumSize(across, 0);
    else
        setMinimumSize(0, across);
}

int Ruler::labelWidthUnit(const QFont& font)
{
    // Measured once, with the font of the first call, and then shared by all rulers. It is the
    // spacing in pixels from which the tick step is chosen.
    static const int unit = QFontMetrics(font).horizontalAdvance(QStringLiteral("-0000.0mm"));
    return unit;
}

int Ruler::labelUnit() const
{
    return labelWidthUnit(font());
}

void Ruler::setAxis(const zor::cursor::Axis& axis)
{
    // Axes are compared by type alone, so one of the same type leaves the present axis in place.
    if (axis.type() == mAxis.type())
        return;
    mAxis = axis;
    mBigTicks.clear();
    update();
}

void Ruler::setUnit(int unitCode)
{
    if (unitCode == mUnit)
        return;
    mUnit = unitCode;
    mBigTicks.clear();
    update();
}

void Ruler::setInterpolator(const zor::interpolation::Interpolator& valueMap)
{
    if (valueMap == mValueMap)
        return;
    // The marks keep their pixels, so a mark that stands for a value has to be set again after a
    // new map.
    mValueMap = valueMap;
    mBigTicks.clear();
    update();
}

void Ruler::setSide(int side)
{
    if (side == mSide)
        return;
    mSide = side;
    mBigTicks.clear();
    updateMinimumSize();
    update();
}

void Ruler::setInverted(bool inverted)
{
    if (inverted == mInverted)
        return;
    mInverted = inverted;
    mBigTicks.clear();
}

double Ruler::startValue() const
{
    return mValueMap.map(0.0);
}

double Ruler::endValue() const
{
    return mValueMap.map(1.0);
}

double Ruler::valueSpan() const
{
    return std::fabs(endValue() - startValue());
}

// Gives the last pixel index along the ruler, not the pixel count: a width of 201 gives 200, so
// fraction 1.0 still falls on a visible pixel. Sides 0 and 1 are horizontal, 2 and 3 vertical;
// another side gives 0.
int Ruler::length() const
{
    int size = 0;
    if (mSide == 0 || mSide == 1)
        size = width();
    else if (mSide == 2 || mSide == 3)
        size = height();
    return size > 0 ? size - 1 : size;
}

int Ruler::thickness() const
{
    int size = 0;
    if (mSide == 0 || mSide == 1)
        size = height();
    else if (mSide == 2 || mSide == 3)
        size = width();
    return size > 0 ? size - 1 : size;
}

// With a length of 200, fraction 0.25 lies at pixel 50, or at 150 when inverted.
double Ruler::pixelOf(double fraction) const
{
    return (mInverted ? 1.0 - fraction : fraction) * length();
}

void Ruler::showIndicator(Indicator i)
{
    if (!validIndicator(i) || mIndicators[i].visible)
        return;
    mIndicators[i].visible = true;
    update();
}

void Ruler::hideIndicator(Indicator i)
{
    if (!validIndicator(i) || !mIndicators[i].visible)
        return;
    mIndicators[i].visible = false;
    update();
}

void Ruler::hideIndicators()
{
    for (IndicatorMark& mark : mIndicators)
        mark.visible = false;
    update();
}

void Ruler::setIndicatorColor(Indicator i, const QColor& color)
{
    if (!validIndicator(i) || mIndicators[i].color == color)
        return;
    mIndicators[i].color = color;
    update();
}

void Ruler::setIndicatorShape(Indicator i, int shape)
{
    if (!validIndicator(i) || mIndicators[i].shape == shape)
        return;
    mIndicators[i].shape = shape;
    update();
}

void Ruler::setIndicatorMovable(Indicator i, bool movable)
{
    if (validIndicator(i))
        mIndicators[i].movable = movable;
}

void Ruler::setIndicatorPosition(Indicator i, double fraction)
{
    if (!validIndicator(i))
        return;
    mIndicators[i].position = qRound(pixelOf(fraction));
    // The extent is the depth of the mark's grab area, which indicatorAt reads. It is taken from
    // the present thickness and renewed only by setting the position again.
    mIndicators[i].extent = thickness() - 1;
    update();
}

void Ruler::setIndicatorSecondPosition(Indicator i, double fraction)
{
    if (!validIndicator(i))
        return;
    mIndicators[i].secondPosition = qRound(pixelOf(fraction));
    mIndicators[i].secondExtent = thickness() - 1;
    update();
}

void Ruler::setIndicatorValue(Indicator i, double value)
{
    setIndicatorPosition(i, mValueMap.inverse(value));
}

void Ruler::setIndicatorSecondValue(Indicator i, double value)
{
    setIndicatorSecondPosition(i, mValueMap.inverse(value));
}

bool Ruler::isIndicatorVisible(Indicator i) const
{
    return validIndicator(i) && mIndicators[i].visible;
}

QColor Ruler::indicatorColor(Indicator i) const
{
    return validIndicator(i) ? mIndicators[i].color : QColor();
}

int Ruler::indicatorShape(Indicator i) const
{
    return validIndicator(i) ? mIndicators[i].shape : BoxShape;
}

double Ruler::indicatorFraction(Indicator i) const
{
    // The length is 0 before the ruler has a size, and the fraction is then 0 instead of a
    // division by zero.
    const int l = length();
    return validIndicator(i) && l != 0 ? mIndicators[i].position / l : 0.0;
}

double Ruler::indicatorSecondFraction(Indicator i) const
{
    const int l = length();
    return validIndicator(i) && l != 0 ? mIndicators[i].secondPosition / l : 0.0;
}

double Ruler::indicatorValue(Indicator i) const
{
    return mValueMap.map(indicatorFraction(i));
}

double Ruler::indicatorSecondValue(Indicator i) const
{
    return mValueMap.map(indicatorSecondFraction(i));
}

void Ruler::hideRuler()
{
    hide();
    // Whoever follows the ticks is told although the cached list itself stays as it is.
    emit bigTicksChanged();
}

void Ruler::paintBackground(QPainter* painter)
{
    const QColor color = mAxis.color();
    // The full colour marks the focus; without it the colour is drawn at half brightness. Both
    // focus handlers schedule a repaint for this.
    painter->fillRect(rect(), hasFocus() ? color : color.darker(200));
}

// Finds the step that leaves about the given spacing in pixels between ticks near the value. A
// result of 0 means that no step fits, and callers then draw no ticks.
double Ruler::stepFor(double value, int spacing) const
{
    const int l = length();
    if (l <= 0)
        return 0.0;
    const TickStepPairs& table = rulerUsesImperialSteps(mUnit) ? fractionalTickSteps : decimalTickSteps;
    const double c = mValueMap.inverse(value);
    const double e = mValueMap.derivative(c + 0.01);
    const double g = mValueMap.derivative(c + double(spacing) / l);
    // Equal slopes at the two points mean the map is taken as linear here. A slope of 100 with a
    // spacing of 70 on a length of 500 gives 14; from a table pair of 10 and 20 the nearer one,
    // 10, is taken, and a tie goes to the larger.
    if (e == g) {
        const double s = ((e + g) * 0.5) * spacing / l;
        const int index = tickStepPairIndex(table, s);
        if (index < 0)
            return 0.0;
        const auto& pair = table[index];
        return s - pair.first < pair.second - s ? pair.first : pair.second;
    }
    const double start = mValueMap.map(0.0);
    const double end = mValueMap.map(1.0);
    // On a map that bends, the step comes from a fifth of the whole value range instead, and the
    // lower entry of the pair is used.
    const double t = (end - start) / ((mValueMap.inverse(end) - mValueMap.inverse(start)) * 5.0);
    const int index = tickStepPairIndex(table, t);
    return index < 0 ? 0.0 : table[index].first;
}

double Ruler::tickStep(double value, int spacing, bool fit) const
{
    double s = stepFor(value, spacing);
    if (!fit)
        return s;
    // A step larger than the fold depth would never land on a tick between two turns, so the
    // spacing is halved until the step fits. The loop also ends when the spacing reaches 0 or a
    // halving leaves the step unchanged.
    while (mValueMap.foldDepth() < s) {
        spacing >>= 1;
        if (spacing <= 0)
            break;
        const double next = stepFor(value, spacing);
        if (next == s)
            break;
        s = next;
    }
    return s;
}

// Lists the tick values from one step before the start to one past the end, so that the partly
// visible gaps at both edges get their small ticks too. Start 23, end 47 and a steady step of 10
// give 10, 20, 30, 40, 50.
QList<double> Ruler::tickValues(double step, double start, double end, bool adapt) const
{
    QList<double> values;
    if (step == 0.0)
        return values;
    // However the map behaves, never more values than the ruler has pixels.
    const int cap = qMax(length() + 1, 2);
    double x;
    // A map that is flat just before the start has nothing to show there, so the list begins at
    // the start itself.
    if (mValueMap.derivative(start - 0.000001) == 0.0)
        x = start;
    else if (std::fabs(step) > std::fabs(start) || mValueMap.isFolded())
        x = -step;
    else
        x = (start - std::fmod(start, step)) - step;
    double u = x;
    const int spacing = labelUnit();

    if (!mValueMap.isFolded()) {
        do {
            values.append(x);
            const double before = x;
            x += step;
            step = tickStep(x, spacing, false);
            // Stops when no step is found or when adding the step no longer raises the value,
            // which would otherwise repeat the same tick.
            if (step == 0.0 || x <= before)
                return values;
        } while (x <= end && values.size() < cap - 1);
        values.append(x);
        return values;
    }

    // On a folded map x is the depth, which swings between 0 and the fold, while u is the distance
    // travelled and decides when the end is reached. From 0 with a fold of 25 and a step of 10 the
    // values run 0, 10, 20, 20, 10, 0, 10.
    const double fold = mValueMap.foldDepth();
    bool goingUp = true;
    int stalled = 0;
    do {
        values.append(x);
        const double before = u;
        if (goingUp) {
            if (x + step <= fold) {
                x += step;
                u += step;
            } else {
                // Only the direction changes, so the same value is appended twice. The drawing
                // code recognises a turn at the fold by this repeated value.
                goingUp = false;
            }
        } else {
            const double d = x - step;
            if (d >= 0.0)
                u += step;
            // A remainder close to zero counts as the surface, so rounding errors cannot add a
            // tiny extra depth next to 0.
            if (d >= 0.000001) {
                x = d;
            } else {
                x = 0.0;
                goingUp = true;
            }
        }
        if (adapt)
            step = tickStep(x, spacing, true);
        if (step == 0.0)
            return values;
        // A step above the fold turns at 0 for ever without advancing along the path.
        stalled = u > before ? 0 : stalled + 1;
        if (stalled >= rulerStallLimit)
            return values;
    } while (u <= end && values.size() < cap - 1);
    values.append(x);
    return values;
}

QList<double> Ruler::bigTicks(double step, double start, double end)
{
    // A filled cache is returned whatever the arguments are.
    if (!mBigTicks.isEmpty())
        return mBigTicks;
    if (mValueMap.isNull() || step == 0.0 || start > end)
        return mBigTicks;
    // The list is stored before the signal goes out, so a listener that asks for the ticks at once
    // gets the cache and does not start the calculation again.
    mBigTicks = tickValues(step, start, end, true);
    emit bigTicksChanged();
    return mBigTicks;
}

QList<double> Ruler::bigTickPixels()
{
    QList<double> pixels;
    const double start = mValueMap.map(0.0);
    const double end = mValueMap.map(1.0);
    // The same step as in paintEvent, so it does not matter which of the two fills the cache
    // first.
    const double step = tickStep(start, labelUnit(), mValueMap.isFolded());
    if (step == 0.0)
        return pixels;
    const QList<double> values = bigTicks(step, start, end);
    if (values.isEmpty())
        return pixels;
    const double f0 = mValueMap.inverse(values[0]);
    const double df = mValueMap.inverse(values[0] + step) - f0;
    const double foldFraction = mValueMap.inverse(mValueMap.foldDepth());
    double f = f0;
    for (int i = 0; i < values.size(); ++i) {
        // Here each value is placed through the map on its own, because equal steps need not lie
        // at equal distances.
        if (mValueMap.isTOFD())
            f = mValueMap.inverse(values[i]);
        else if (i == 0)
            f = f0;
        else if (values[i] != values[i - 1])
            f += df;
        else
            f += 2.0 * (foldFraction - mValueMap.inverse(values[i]));
        pixels.append(pixelOf(f));
    }
    return pixels;
}

QList<int> Ruler::bigTickPositions()
{
    QList<int> positions;
    for (double pixel : bigTickPixels())
        positions.append(qRound(pixel));
    return positions;
}

// Maps a common drawing space, x along the ruler and y across it with the ticks standing on y =
// thickness(), to the widget. That line ends up at the bottom for side 1, the top for side 0, the
// left for side 2 and the right for side 3. With a width of 30, the point (40, 29) lands at (1,
// 40) on side 2 and at (29, 40) on side 3.
QTransform Ruler::tickFrame() const
{
    QTransform frame;
    switch (mSide) {
    case 0:
        frame.translate(0, height());
        frame.scale(1, -1);
        break;
    case 2:
        frame.translate(width(), 0);
        frame.rotate(90);
        break;
    case 3:
        frame.translate(width(), 0);
        frame.rotate(90);
        frame.scale(1, -1);
        frame.translate(0, -width());
        break;
    default:
        break;
    }
    return frame;
}

// Puts the origin on the text baseline at the edge opposite the ticks. It is separate from
// tickFrame because that one mirrors some sides, which would mirror the letters as well.
QTransform Ruler::labelFrame() const
{
    const QFontMetrics metrics(font());
    QTransform frame;
    switch (mSide) {
    case 1:
        frame.translate(0, metrics.ascent());
        break;
    case 0:
        frame.translate(0, height() - metrics.descent());
        break;
    case 2:
        frame.translate(width(), 0);
        frame.rotate(90);
        frame.translate(0, metrics.ascent());
        break;
    case 3:
        frame.translate(width(), 0);
        frame.rotate(90);
        frame.translate(0, width() - metrics.descent());
        break;
    default:
        break;
    }
    return frame;
}

void Ruler::drawTick(QPainter& painter, int pixel, int tickLength) const
{
    const int t = thickness();
    painter.drawLine(pixel, t - tickLength, pixel, t);
}

void Ruler::drawSubTick(QPainter& painter, double value, int pixel, int tickLength) const
{
    // The evenly divided pixel from the caller does not hold on such a map, so the value is placed
    // anew.
    if (mValueMap.isTOFD())
        pixel = qRound(pixelOf(mValueMap.inverse(value)));
    drawTick(painter, pixel, tickLength);
}

const Ruler::LabelText& Ruler::labelText(const QString& text) const
{
    // A new font lays every label out anew; a bounded number of labels are kept.
    if (mLabelFont != font() || mLabelTexts.size() > 512) {
        mLabelTexts.clear();
        mLabelFont = font();
    }
    auto found = mLabelTexts.find(text);
    if (found == mLabelTexts.end()) {
        LabelText label;
        label.advance = QFontMetrics(mLabelFont).horizontalAdvance(text);
        label.text.setText(text);
        // Plain text keeps Qt from examining the label for markup.
        label.text.setTextFormat(Qt::PlainText);
        label.text.prepare(QTransform(), mLabelFont);
        found = mLabelTexts.insert(text, label);
    }
    return found.value();
}

void Ruler::drawLabel(QPainter& painter, const QTransform& frame, double value, int pixel, int room,
                      bool& unitDrawn) const
{
    // Rounding leftovers around zero would otherwise be printed as a tiny number or take the
    // colour for negative values.
    if (std::fabs(value) < 0.000001)
        value = 0.0;
    if (!mAxis.hasLabels())
        return;
    const QString number = QString::number(value, 'g', 4);
    const LabelText& numberText = labelText(number);
    // The room is the gap to the next tick; a number that would reach it is left out, and its tick
    // stands alone.
    if (numberText.advance >= room)
        return;
    const QTransform kept = painter.transform();
    painter.setTransform(frame);
    // Under a composition mode the label has to blend like the lines, so the colours for the sign
    // of the value are not used.
    if (mCompositionMode != QPainter::CompositionMode_SourceOver)
        painter.setPen(mLineColor);
    else
        painter.setPen(value < 0.0 ? mNegativeLabelColor : mPositiveLabelColor);
    const QString full = unitDrawn ? QString() : number + zor::datatype::unitSymbol(mUnit, false);
    const LabelText* drawn = &numberText;
    if (!unitDrawn) {
        const LabelText& fullText = labelText(full);
        // The unit appears once per paint, on the first drawn label that fits on the ruler
        // together with it. The list starts one step early, so its first label often begins at a
        // negative pixel and must not use up the unit.
        if (pixel + 1 >= 0 && pixel + 1 + fullText.advance <= length()) {
            drawn = &fullText;
            unitDrawn = true;
        }
    }
    // The static text's place is its top left; the label's baseline lies on the frame's origin.
    painter.setFont(mLabelFont);
    painter.drawStaticText(QPointF(pixel + 1, -QFontMetricsF(mLabelFont).ascent()), drawn->text);
    painter.setTransform(kept);
    painter.setPen(mLineColor);
}

void Ruler::drawIndicators(QPainter& painter) const
{
    const int l = length();
    const int t = thickness();
    // Pushes a box at an edge fully onto the ruler: with a length of 200, a mark at 0 moves from
    // -2 to 0 and one at 200 from 198 to 196.
    auto inside = [l](QRect box) {
        if (box.left() < 0)
            box.moveLeft(0);
        else if (box.left() + box.width() > l)
            box.moveLeft(l - box.width());
        return box;
    };
    for (const IndicatorMark& mark : mIndicators) {
        if (!mark.visible)
            continue;
        painter.setPen(QPen(Qt::black));
        painter.setBrush(QBrush(mark.color, Qt::SolidPattern));
        const bool onRuler = mark.position >= 0.0 && mark.position <= l;
        if (mark.shape == RoundShape) {
            if (!onRuler)
                continue;
            const QRect box(qRound(mark.position - 4.5), 11, 9, 9);
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.drawEllipse(box);
            painter.setRenderHint(QPainter::Antialiasing, false);
            continue;
        }
        const QRect box(qRound(mark.position - 2.0), 0, 4, t);
        if (mark.shape == RangeShape) {
            // The two ends are judged separately, so one end beyond the ruler does not hide the
            // other.
            painter.drawRect(onRuler ? inside(box) : box);
            const QRect second(qRound(mark.secondPosition - 2.0), 0, 4, t);
            const bool secondOnRuler = mark.secondPosition >= 0.0 && mark.secondPosition <= l;
            painter.drawRect(secondOnRuler ? inside(second) : second);
        } else if (onRuler) {
            painter.drawRect(inside(box));
        }
    }
    painter.setBrush(Qt::NoBrush);
}

void Ruler::drawSubdivisions(QPainter& painter, const QList<double>& values, const QList<double>& pixels, double step,
                             double limit) const
{
    const int medium = qRound(0.5 * thickness());
    const int small = qRound(0.25 * thickness());
    const int kind = rulerSubTickKind(step, mUnit);
    const int parts = kind == 8 ? 8 : 10;
    const double q = step / parts;
    // Kind 5 also has ten parts, but every second one is medium: a step of 50 gets medium ticks at
    // 10, 20, 30 and 40 and small ones at the odd multiples of 5.
    auto tickLength = [&](int j) {
        if (kind == 8)
            return j == 4 ? medium : small;
        if (kind == 10)
            return j == 5 ? medium : small;
        return j % 2 == 0 ? medium : small;
    };
    for (int i = 0; i + 1 < values.size() && i + 1 < pixels.size(); ++i) {
        const double r = values[i];
        const double u = values[i + 1];
        const double a = pixels[i];
        const double b = pixels[i + 1];
        const bool up = r <= u;
        const double dir = r > u ? -1.0 : 1.0;
        const double n = (b - a) / parts;
        double x = r;
        for (int j = 1; j < parts; ++j) {
            // No tick may pass the limit, which is the fold depth on a folded map and the end
            // value otherwise.
            if ((up && limit < x + q) || (!up && limit < x - q))
                break;
            x += dir * q;
            drawSubTick(painter, x, qRound(a + j * n), tickLength(j));
        }
        // Equal neighbours enclose a turn at the fold. With both at 20, a step of 10 and a fold of
        // 25, the loop above draws 21 to 25 from the left and this one 21 to 24 from the right, so
        // the fold's own tick is drawn once.
        if (r == u) {
            for (int k = 1; k < parts; ++k) {
                const double value = u + k * q;
                if (value >= limit)
                    break;
                drawSubTick(painter, value, qRound(b - k * n), tickLength(k));
            }
        }
    }
}

void Ruler::drawCurvedTicks(QPainter& painter, const QTransform& frame, const QList<double>& values, double step,
                            double start, double end, bool& unitDrawn) const
{
    if (values.isEmpty())
        return;
    // Positions along a curved map are path lengths, scaled here to a fraction between the start
    // and end paths. A path without length puts every tick at fraction 0.
    const double first = mValueMap.curvedStartPath();
    const double span = mValueMap.curvedEndPath() - first;
    auto pixelsOf = [&](const QList<double>& depths) {
        QList<double> pixels;
        for (double path : mValueMap.computeBigStickPos(depths))
            pixels.append(pixelOf(span != 0.0 ? (path - first) / span : 0.0));
        return pixels;
    };
    const int big = qRound(0.75 * thickness());
    const int medium = qRound(0.5 * thickness());
    const int small = qRound(0.25 * thickness());
    const QList<double> bigPixels = pixelsOf(values);
    for (int i = 0; i + 1 < values.size() && i + 1 < bigPixels.size(); ++i) {
        drawTick(painter, qRound(bigPixels[i]), big);
        drawLabel(painter, frame, values[i], qRound(bigPixels[i]), qRound(std::fabs(bigPixels[i + 1] - bigPixels[i])),
                  unitDrawn);
    }
    const double fold = mValueMap.foldDepth();
    // A tenth of the step, but not below a floor that depends on the unit: outside inches a step
    // of 20 gives 2, while a step of 2 gives 0.5 and not 0.2.
    const double smallStep = qMax(step / 10.0, mUnit == zor::datatype::Inch ? 0.02 : 0.5);
    if (fold < smallStep)
        return;
    const QList<double> subValues = tickValues(smallStep, start, end, false);
    const QList<double> subPixels = pixelsOf(subValues);
    const QString foldText = QString::number(fold, 'g', 4);
    const int foldWidth = QFontMetrics(font()).horizontalAdvance(foldText);
    int count = 1;
    for (int i = 1; i + 1 < subValues.size() && i + 1 < subPixels.size(); ++i) {
        // A big tick already stands here. Resetting the count makes the next tick a small one, and
        // medium and small then alternate.
        if (values.contains(subValues[i])) {
            count = 0;
            continue;
        }
        const int pixel = int(subPixels[i]);
        if (subValues[i] != subValues[i + 1]) {
            drawTick(painter, pixel, count % 2 == 1 ? medium : small);
            ++count;
            continue;
        }
        // The next value is the same, so the path turns at the fold within this gap. If the gap is
        // wide enough for the fold depth's text, a big tick goes to its middle with that depth as
        // label.
        drawTick(painter, pixel, count % 2 == 1 ? medium : small);
        const int room = qRound(std::fabs(subPixels[i + 1] - subPixels[i]));
        if (room >= foldWidth) {
            const int middle = qRound((subPixels[i] + subPixels[i + 1]) / 2.0);
            drawTick(painter, middle, big);
            drawLabel(painter, frame, fold, middle, room, unitDrawn);
        }
    }
}

void Ruler::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (mValueMap.isNull()) {
        paintBackground(&painter);
        return;
    }
    const double start = mValueMap.map(0.0);
    const double end = mValueMap.map(1.0);
    const bool folded = mValueMap.isFolded();
    const double limit = folded ? mValueMap.foldDepth() : end;
    const double step = tickStep(start, labelUnit(), folded);
    // Without a step there are no ticks, yet the background still has to be filled.
    if (step == 0.0) {
        paintBackground(&painter);
        return;
    }
    const QList<double> values = bigTicks(step, start, end);
    const bool curved = mValueMap.isCurvedDepth() && folded;
    // A curved map places its ticks by path length in drawCurvedTicks, so the linear pixels are
    // not needed.
    const QList<double> pixels = curved ? QList<double>() : bigTickPixels();

    // Comes before the frame is set, because the background is filled in the widget's own
    // coordinates.
    paintBackground(&painter);
    const QTransform labels = labelFrame();
    painter.setTransform(tickFrame());
    // Only ticks and labels take the composition mode: the marks keep their own colour over a palette.
    drawIndicators(painter);
    painter.setCompositionMode(QPainter::CompositionMode(mCompositionMode));
    painter.setPen(mLineColor);
    bool unitDrawn = false;
    if (curved) {
        drawCurvedTicks(painter, labels, values, step, start, end, unitDrawn);
        return;
    }
    const int big = qRound(0.75 * thickness());
    // The last entry only closes the last gap, giving it its width for the label and the small
    // ticks.
    for (int i = 0; i + 1 < values.size() && i + 1 < pixels.size(); ++i) {
        const int a = qRound(pixels[i]);
        drawTick(painter, a, big);
        drawLabel(painter, labels, values[i], a, qRound(std::fabs(pixels[i + 1] - pixels[i])), unitDrawn);
    }
    drawSubdivisions(painter, values, pixels, step, limit);
}

void Ruler::resizeEvent(QResizeEvent* event)
{
    // The step depends on the length in pixels, so the ticks are listed again at the next paint.
    mBigTicks.clear();
    QFrame::resizeEvent(event);
}

void Ruler::focusInEvent(QFocusEvent* event)
{
    QFrame::focusInEvent(event);
    update();
}

void Ruler::focusOutEvent(QFocusEvent* event)
{
    QFrame::focusOutEvent(event);
    update();
}

// Returns the slot and the part under the point: 0 for the first end, 1 for the second, 2 for the
// stretch between them, or NoIndicator with part 3. Marks that are hidden or not movable are
// passed over.
QPair<int, int> Ruler::indicatorAt(int x, int y) const
{
    const bool vertical = mSide == 2 || mSide == 3;
    // Marks are kept along and across the ruler, so a vertical one swaps the mouse coordinates.
    const QPoint point = vertical ? QPoint(y, x) : QPoint(x, y);
    auto handle = [](double position, double extent) {
        // The grab area is ten pixels wide, more than the four drawn for a bar: position 50 can be
        // caught from 45 to 54.
        const int x0 = int(position - 5.0);
        return QRect(QPoint(x0, 0), QPoint(x0 + 9, int(extent) - 1));
    };
    QPair<int, int> found(NoIndicator, 3);
    // Where marks overlap, the higher shape value wins and the earlier slot wins a tie. An end
    // replaces a stretch found before it, so a handle lying inside another range can still be
    // caught.
    auto better = [&](int slot) {
        return found.first == NoIndicator || mIndicators[found.first].shape < mIndicators[slot].shape ||
               found.second == 2;
    };
    for (int slot = 0; slot < mIndicators.size(); ++slot) {
        const IndicatorMark& mark = mIndicators[slot];
        if (!mark.visible || !mark.movable)
            continue;
        if (handle(mark.position, mark.extent).contains(point)) {
            if (better(slot))
                found = qMakePair(slot, 0);
        } else if (mark.shape == RangeShape) {
            if (handle(mark.secondPosition, mark.secondExtent).contains(point)) {
                if (better(slot))
                    found = qMakePair(slot, 1);
            } else {
                // For ends at 50 and 150 this covers 50 to 140. The handles were tested first, so
                // the overlap with the first one does no harm.
                const QRect middle(QPoint(int(mark.position - 5.0) + 5, 0),
                                   QPoint(int(mark.secondPosition - 5.0) - 5, int(mark.secondExtent)));
                if (found.first == NoIndicator && middle.contains(point))
                    found = qMakePair(slot, 2);
            }
        }
    }
    return found;
}

void Ruler::setDragCursor(int part)
{
    if (part == 2)
        setCursor(Qt::SizeAllCursor);
    else if (mSide == 2 || mSide == 3)
        setCursor(Qt::SizeVerCursor);
    else
        setCursor(Qt::SizeHorCursor);
}

void Ruler::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const QPair<int, int> hit = indicatorAt(event->x(), event->y());
        // A press beside the marks stores NoIndicator, which makes the following moves plain
        // hovering.
        mDragIndicator = hit.first;
        mDragPart = hit.second;
        if (hit.first != NoIndicator) {
            mLastMouseX = event->x();
            mLastMouseY = event->y();
            setDragCursor(hit.second);
        }
    }
    event->accept();
}

void Ruler::mouseMoveEvent(QMouseEvent* event)
{
    if (mDragIndicator == NoIndicator) {
        const QPair<int, int> hit = indicatorAt(event->x(), event->y());
        if (hit.first != NoIndicator)
            setDragCursor(hit.second);
        else
            unsetCursor();
        return;
    }
    // The distance is counted from the previous move and not from the press, so the last position
    // has to be renewed each time.
    const int delta = (mSide == 2 || mSide == 3) ? event->y() - mLastMouseY : event->x() - mLastMouseX;
    IndicatorMark& mark = mIndicators[mDragIndicator];
    if (mDragPart == 0 || mDragPart == 2)
        mark.position += delta;
    if (mDragPart == 1 || mDragPart == 2)
        mark.secondPosition += delta;
    mLastMouseX = event->x();
    mLastMouseY = event->y();
    mBigTicks.clear();
    update();
    emit signalIndicatorMoved(Indicator(mDragIndicator));
}

void Ruler::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        mDragIndicator = NoIndicator;
        // Part 3 is the value indicatorAt gives for no hit.
        mDragPart = 3;
        unsetCursor();
    }
}

// The QWidget default would call mousePressEvent; the empty body keeps the second click of a
// double click from starting a drag.
void Ruler::mouseDoubleClickEvent(QMouseEvent*) {}
