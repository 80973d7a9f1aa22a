/*
 * Adds a row of group cells to a horizontal header. sizeHint makes room for it, the base class
 * paints the titles, then paintEvent merges neighbouring sections of equal group text and has
 * paintGroup draw each run. Both passes go through the view's own ExtendedHeaderStyle, which keeps
 * titles low and group cells high.
 */
#include "zentrelW6/docks/ExtendedHeaderView.h"

#include "zentrelW6/docks/ExtendedHeaderStyle.h"

#include <QPainter>
#include <QStyleOptionHeader>

namespace {
constexpr int groupRowHeight = 25;
}

ExtendedHeaderView::ExtendedHeaderView(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
    , m_style(std::make_unique<ExtendedHeaderStyle>())
{
    setStyle(m_style.get());
}

ExtendedHeaderView::~ExtendedHeaderView()
{
    // Members are destroyed before the QHeaderView base, so the style is let go here while it
    // still exists.
    setStyle(nullptr);
}

QSize ExtendedHeaderView::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    size.setHeight(size.height() + groupRowHeight);
    return size;
}

void ExtendedHeaderView::paintEvent(QPaintEvent* event)
{
    // The base class goes first; the group cells are then drawn over its result.
    QHeaderView::paintEvent(event);
    const int sections = count();
    if (sections == 0 || !model())
        return;
    QPainter painter(viewport());
    const bool horizontal = orientation() == Qt::Horizontal;
    // Takes visual positions, so the runs follow the columns as they stand on screen, even after
    // some were moved.
    auto groupOf = [this](int visual) {
        return model()->headerData(logicalIndex(visual), orientation(), Qt::UserRole).toString();
    };
    for (int visual = 0; visual < sections; ++visual) {
        const int logical = logicalIndex(visual);
        if (isSectionHidden(logical))
            continue;
        painter.save();
        const int start = sectionViewportPosition(logical);
        int length = sectionSize(logical);
        const QString text = groupOf(visual);
        // Sections 80, 60 and 40 wide with groups A, A and B give a cell of 140 at 0 and one of 40
        // at 140. A hidden section inside a run adds 0 to the length.
        while (visual + 1 < sections && groupOf(visual + 1) == text) {
            ++visual;
            length += sectionSize(logicalIndex(visual));
        }
        // The cell spans the full height here; the style cuts it to the upper half.
        const QRect rect =
            horizontal ? QRect(start, 0, length, viewport()->height()) : QRect(0, start, viewport()->width(), length);
        paintGroup(&painter, rect, text, visual);
        painter.restore();
    }
}

void ExtendedHeaderView::paintGroup(QPainter* painter, const QRect& rect, const QString& text, int lastVisual) const
{
    if (rect.isEmpty())
        return;
    QStyleOptionHeader option;
    initStyleOption(&option);
    if (isEnabled())
        option.state |= QStyle::State_Enabled;
    if (window()->isActiveWindow())
        option.state |= QStyle::State_Active;
    option.rect = rect;
    option.textAlignment = defaultAlignment();
    option.iconAlignment = Qt::AlignVCenter;
    option.text = textElideMode() == Qt::ElideNone
                      ? text
                      : option.fontMetrics.elidedText(text, textElideMode(), rect.width() - 4);
    const int sections = count();
    if (sections == 1)
        option.position = QStyleOptionHeader::OnlyOneSection;
    else if (lastVisual == 0)
        option.position = QStyleOptionHeader::Beginning;
    else if (lastVisual == sections - 1)
        option.position = QStyleOptionHeader::End;
    else
        option.position = QStyleOptionHeader::Middle;
    option.orientation = orientation();
    // The mark by which ExtendedHeaderStyle knows a group cell; real sections count from 0.
    option.section = -1;
    const QPointF origin = painter->brushOrigin();
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
    painter->setBrushOrigin(origin);
}
