#pragma once

#include <QAbstractGraphicsShapeItem>
#include <QFont>
#include <QRectF>
#include <QString>

// A label centred on its own position that keeps its pixel size whatever the view's zoom or mirroring, and hides
// itself when it would overlap the last shown label before it in its chain.
class CenteredTextItem : public QAbstractGraphicsShapeItem
{
public:
    CenteredTextItem(QGraphicsItem* parent, CenteredTextItem* previous);
    CenteredTextItem(const QString& text, QGraphicsItem* parent, CenteredTextItem* previous);
    ~CenteredTextItem() override;

    void setText(const QString& text);
    QString text() const { return mText; }
    void setFont(const QFont& font);
    QFont font() const { return mFont; }
    // Whether the label was drawn at its last paint.
    bool isShown() const { return mShown; }
    // The text box in device pixels at the last paint.
    QRectF deviceRect() const { return mDeviceRect; }
    CenteredTextItem* previous() const { return mPrevious; }

    QRectF boundingRect() const override { return mTextRect; }
    QPainterPath shape() const override;
    bool contains(const QPointF& point) const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void updateTextRect();

    QString mText;
    QFont mFont;
    QRectF mTextRect{0, 0, 0, 0};
    QRectF mDeviceRect{0, 0, 0, 0};
    bool mShown = true;
    CenteredTextItem* const mPrevious;
};
