#pragma once

#include <QProxyStyle>

// The style of the annotation table's header: a section's title in the lower half, a group cell (section -1) in
// the upper half, both drawn by the application's style.
class ExtendedHeaderStyle : public QProxyStyle
{
public:
    ExtendedHeaderStyle();

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};
