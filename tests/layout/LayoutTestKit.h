#pragma once

#include "ptwutils/lib/HLogger.h"

#include <gtest/gtest.h>

#include <string>

namespace zor::layouttest {

// Turns every level of the logger on for the lifetime of the object and collects what it writes to standard error
// (the WARN, ERROR and FATAL lines).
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

// How often the text occurs in the log.
inline int occurrences(const std::string& log, const std::string& text)
{
    int count = 0;
    for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size()))
        ++count;
    return count;
}

// Whether the log holds a line of the level ("ERROR") with exactly this text after the thread marker.
inline bool hasLine(const std::string& log, const std::string& level, const std::string& text)
{
    size_t start = 0;
    while (start < log.size()) {
        size_t end = log.find('\n', start);
        if (end == std::string::npos)
            end = log.size();
        const std::string line = log.substr(start, end - start);
        const auto marker = line.find("\" - ");
        if (line.rfind(level + " ", 0) == 0 && marker != std::string::npos && line.substr(marker + 4) == text)
            return true;
        start = end + 1;
    }
    return false;
}

} // namespace zor::layouttest
