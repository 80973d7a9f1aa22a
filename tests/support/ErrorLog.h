#pragma once

#include "ptwutils/lib/HLogger.h"

#include <gtest/gtest.h>

#include <string>

namespace zor::test {

// Turns the logger's levels on for the lifetime of the object and collects what it writes to standard error.
class ErrorLog
{
public:
    explicit ErrorLog(HLogger::Level level = HLogger::Trace)
    {
        HLogger::setRunTimeLevel(level);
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

} // namespace zor::test
