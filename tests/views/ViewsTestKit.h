#pragma once

#include "support/ErrorLog.h"

#include <QColor>
#include <QImage>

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

} // namespace zor::views::test
