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

// Every level on, and what the logger writes to standard output (up to INFO) and standard error, in that order.
class LogCapture
{
public:
    LogCapture()
    {
        HLogger::setRunTimeLevel(HLogger::Trace);
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
    }
    ~LogCapture()
    {
        if (!m_taken)
            take();
        HLogger::setRunTimeLevel(HLogger::notLoadedLevel);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string take()
    {
        if (m_taken)
            return m_text;
        m_taken = true;
        m_text = ::testing::internal::GetCapturedStdout();
        m_text += ::testing::internal::GetCapturedStderr();
        return m_text;
    }

private:
    bool m_taken = false;
    std::string m_text;
};

} // namespace zor::test
