#pragma once

#include "layout/doc/HLayoutDoc.h"

#include <QFont>
#include <QWidget>

class QPainter;
class QPaintDevice;
class QPixmap;

namespace zor::config {
class Config;
}

// Draws a layout document as a small schematic: a 3:2 box divided along the splitter tree of its only sheet, each
// cell outlined and labelled with what it shows; one cell may be highlighted. Documents of more than one sheet draw
// as the bare box.
class HLayoutWidget : public QWidget
{
    Q_OBJECT

public:
    explicit HLayoutWidget(QWidget* parent = nullptr);
    ~HLayoutWidget() override;

    void clear();
    // Takes a copy, made binary and its scan ids matched to the configuration's scans; a null configuration skips
    // the matching.
    void setLayoutDoc(const HLayoutDoc& doc, zor::config::Config* config);
    HLayoutDoc layoutDoc() const;
    void setShowLabels(bool show);

    void paintLayout(QPaintDevice* device);
    // Fills the pixmap with the palette's Base colour, then draws; nothing for a null pointer.
    void paintOnPixmap(QPixmap* pixmap);

    // Draws the document into the pixmap at the pixmap's size, through a temporary widget of that palette.
    static void renderToPixmap(const HLayoutDoc& doc, zor::config::Config* config, QPixmap* pixmap,
                               const QPalette& palette, bool showLabels);

public slots:
    void setCurrentLayoutUUID(uint id);

signals:
    void clicked(HLayoutWidget* widget);
    void doubleClicked(HLayoutWidget* widget);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

    void drawNode(QPainter& painter, const HLayoutDoc::SplitterNode& node, const QRect& rect);

private:
    QString labelText(const StViewInfo& view) const;
    void drawLabel(QPainter& painter, const QString& text, const QRect& rect);

    HLayoutDoc m_layoutDoc;
    uint m_currentLayoutUUID = 0;
    QFont m_labelFont;
    bool m_showLabels = true;
    // Read once per paint: the highlight colour of the first open file's kind.
    QColor m_highlight;
};
