#pragma once

#include "config/curve/Interpolator.h"
#include "session/Axis.h"

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QHash>
#include <QList>
#include <QPainter>
#include <QStaticText>
#include <QVector>

// The graduated strip along one side of a 2D view: big ticks with labels, sub-ticks and up to five indicator marks
// over a value map that turns a fraction of the ruler's length into a value.
class Ruler : public QFrame
{
    Q_OBJECT

public:
    enum Indicator : qint32 { CursorIndicator = 0, ThresholdIndicator = 4, NoIndicator = 5 };
    enum Shape { BoxShape = 0, RoundShape = 1, RangeShape = 2 };

    struct IndicatorMark
    {
        bool visible = false;
        QColor color;
        double position = 0.0;
        double extent = 0.0;
        double secondPosition = 100.0;
        double secondExtent = 0.0;
        bool movable = false;
        int shape = BoxShape;
    };

    explicit Ruler(QWidget* parent);
    Ruler(QWidget* parent, int side, const zor::cursor::Axis& axis);
    ~Ruler() override;

    void setAxis(const zor::cursor::Axis& axis);
    void setUnit(int unitCode);
    void setInterpolator(const zor::interpolation::Interpolator& valueMap);
    void setSide(int side);
    void setInverted(bool inverted);

    zor::cursor::Axis axis() const { return mAxis; }
    int unit() const { return mUnit; }
    const zor::interpolation::Interpolator& interpolator() const { return mValueMap; }
    int side() const { return mSide; }
    bool isInverted() const { return mInverted; }
    double startValue() const;
    double endValue() const;
    double valueSpan() const;
    QList<int> bigTickPositions();

    void showIndicator(Indicator i);
    void hideIndicator(Indicator i);
    void hideIndicators();
    void setIndicatorColor(Indicator i, const QColor& color);
    void setIndicatorShape(Indicator i, int shape);
    void setIndicatorMovable(Indicator i, bool movable);
    void setIndicatorPosition(Indicator i, double fraction);
    void setIndicatorSecondPosition(Indicator i, double fraction);
    void setIndicatorValue(Indicator i, double value);
    void setIndicatorSecondValue(Indicator i, double value);
    bool isIndicatorVisible(Indicator i) const;
    QColor indicatorColor(Indicator i) const;
    int indicatorShape(Indicator i) const;
    double indicatorFraction(Indicator i) const;
    double indicatorSecondFraction(Indicator i) const;
    double indicatorValue(Indicator i) const;
    double indicatorSecondValue(Indicator i) const;

    virtual void hideRuler();
    virtual void paintBackground(QPainter* painter);

    // The width of "-0000.0mm" in the font of the first ruler that asked, kept for the whole program.
    static int labelWidthUnit(const QFont& font);

signals:
    void signalIndicatorMoved(Ruler::Indicator indicator);
    void bigTicksChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

    // Index of the last pixel along and across the ruler.
    int length() const;
    int thickness() const;
    double pixelOf(double fraction) const;

    double stepFor(double value, int spacing) const;
    double tickStep(double value, int spacing, bool fit) const;
    QList<double> tickValues(double step, double start, double end, bool adapt) const;
    QList<double> bigTicks(double step, double start, double end);
    QList<double> bigTickPixels();

    // (slot, part) under a widget position; (NoIndicator, 3) for none.
    QPair<int, int> indicatorAt(int x, int y) const;
    void setDragCursor(int part);
    int labelUnit() const;
    // Draws the value's label at the pixel when its number is narrower than the room; the unit once per paint.
    void drawLabel(QPainter& painter, const QTransform& labelFrame, double value, int pixel, int room,
                   bool& unitDrawn) const;

    zor::cursor::Axis mAxis;
    int mUnit = 0;
    zor::interpolation::Interpolator mValueMap;
    QColor mNegativeLabelColor = Qt::white;
    QColor mPositiveLabelColor = Qt::white;
    QColor mLineColor = Qt::white;
    int mCompositionMode = QPainter::CompositionMode_SourceOver;
    int mSide = 1;
    bool mInverted = false;
    QList<double> mBigTicks;
    int mDragIndicator = NoIndicator;
    int mDragPart = 3;
    int mLastMouseX = 0;
    int mLastMouseY = 0;
    QVector<IndicatorMark> mIndicators;

private:
    // A label's width and its laid-out glyphs, kept across paints: shaping the same few numbers again on every
    // repaint was most of a ruler's paint.
    struct LabelText
    {
        int advance = 0;
        QStaticText text;
    };
    const LabelText& labelText(const QString& text) const;
    void setUp();
    void updateMinimumSize();
    bool validIndicator(int i) const { return i >= 0 && i < mIndicators.size(); }
    void drawTick(QPainter& painter, int pixel, int tickLength) const;
    void drawSubTick(QPainter& painter, double value, int pixel, int tickLength) const;
    void drawIndicators(QPainter& painter) const;
    void drawSubdivisions(QPainter& painter, const QList<double>& values, const QList<double>& pixels, double step,
                          double limit) const;
    void drawCurvedTicks(QPainter& painter, const QTransform& labelFrame, const QList<double>& values, double step,
                         double start, double end, bool& unitDrawn) const;
    QTransform tickFrame() const;
    QTransform labelFrame() const;

    mutable QHash<QString, LabelText> mLabelTexts;
    mutable QFont mLabelFont;
};

Q_DECLARE_METATYPE(Ruler::Indicator)
