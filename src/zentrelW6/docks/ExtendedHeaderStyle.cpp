/*
 * Halves the rectangle of each header option by its section number and passes the copy to the
 * application's style.
 */
#include "zentrelW6/docks/ExtendedHeaderStyle.h"

#include <QApplication>
#include <QStyleOptionHeader>

ExtendedHeaderStyle::ExtendedHeaderStyle() = default;

void ExtendedHeaderStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                      const QWidget* widget) const
{
    if (!option)
        return;
    if (const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option)) {
        QStyleOptionHeader split(*header);
        // The middle row belongs to both halves: a header 49 high from top 0 has bottom 48 and
        // middle 24, so groups get rows 0 to 24 and titles 24 to 48.
        const int middle = split.rect.top() + (split.rect.bottom() - split.rect.top()) / 2;
        if (split.section < 0)
            split.rect.setBottom(middle);
        else
            split.rect.setTop(middle);
        QApplication::style()->drawControl(element, &split, painter, widget);
        return;
    }
    // The area past the last section, whole.
    QApplication::style()->drawControl(element, option, painter, widget);
}
