#pragma once

#include "support/ErrorLog.h"

#include <gtest/gtest.h>

#include <string>

namespace zor::layouttest {

using zor::test::ErrorLog;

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
