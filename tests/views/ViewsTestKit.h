#pragma once

#include "ptwutils/lib/HLogger.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <string>

namespace zor::views::test {

// Takes what the logger writes on standard error while it lives.
class ErrorLog
{
public:
    ErrorLog()
    {
        HLogger::setRunTimeLevel(HLogger::Trace);
        ::testing::internal::CaptureStderr();
    }
    ~ErrorLog()
    {
        if (!m_taken)
            ::testing::internal::GetCapturedStderr();
        HLogger::setRunTimeLevel(HLogger::notLoadedLevel);
    }
    ErrorLog(const ErrorLog&) = delete;
    ErrorLog& operator=(const ErrorLog&) = delete;

    std::string take()
    {
        m_taken = true;
        return ::testing::internal::GetCapturedStderr();
    }

private:
    bool m_taken = false;
};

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
