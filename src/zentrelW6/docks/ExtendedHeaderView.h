#pragma once

#include <QHeaderView>

#include <memory>

class ExtendedHeaderStyle;
class QPainter;

// A horizontal header of two rows: the column titles below and, above them, one cell over each run of adjacent
// columns of the same group (the model's header data in Qt::UserRole).
class ExtendedHeaderView : public QHeaderView
{
public:
    explicit ExtendedHeaderView(QWidget* parent);
    ~ExtendedHeaderView() override;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintGroup(QPainter* painter, const QRect& rect, const QString& text, int lastVisual) const;

    std::unique_ptr<ExtendedHeaderStyle> m_style;
};
