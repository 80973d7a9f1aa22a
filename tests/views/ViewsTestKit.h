#pragma once

#include "layout/palette/GlobalViewPalettes.h"
#include "support/ErrorLog.h"

#include <QColor>
#include <QImage>
#include <QMap>

#include <gtest/gtest.h>

#include <string>

namespace zor::views::test {

using zor::test::ErrorLog;

// The smallest rectangle holding every pixel that differs from the background; null when none does.
inline QRect litRect(const QImage& image, QRgb background)
{
    QRect rect;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background)
                rect |= QRect(x, y, 1, 1);
        }
    }
    return rect;
}

// While it lives, the views' only palette is "Rainbow", blue to green to red; the palettes before come back after.
class RampPalette
{
public:
    RampPalette()
        : m_saved(globalViewPalettes())
    {
        globalViewPalettes().clear();
        HColorPalette ramp;
        ramp.name = QStringLiteral("Rainbow");
        ramp.stops = {{0.0, QColor(0, 0, 255)}, {0.5, QColor(0, 255, 0)}, {1.0, QColor(255, 0, 0)}};
        globalViewPalettes().insert(ramp.name, ramp);
    }
    ~RampPalette() { globalViewPalettes() = m_saved; }
    RampPalette(const RampPalette&) = delete;
    RampPalette& operator=(const RampPalette&) = delete;

private:
    const QMap<QString, HColorPalette> m_saved;
};

} // namespace zor::views::test
