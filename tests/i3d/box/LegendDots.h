#pragma once

#include <QImage>
#include <QRect>

namespace zor::i3d::test {

// How many pixels of a picture's region have the exact colours of the legend's three dots.
struct LegendDots
{
    int yellow = 0;
    int red = 0;
    int green = 0;
};

inline LegendDots legendDotsIn(const QImage& picture, const QRect& region)
{
    LegendDots dots;
    const QRect r = region.intersected(picture.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = picture.pixel(x, y) | 0xff000000u;
            dots.yellow += p == qRgb(255, 240, 0);
            dots.red += p == qRgb(255, 0, 0);
            dots.green += p == qRgb(0, 255, 0);
        }
    return dots;
}

} // namespace zor::i3d::test
