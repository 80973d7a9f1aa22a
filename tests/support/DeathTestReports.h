// A death test's child whose deliberate fault the sanitizer's handler writes down too: while an object of this class
// lives, the children a "threadsafe" death test starts (which read their environment afresh) write the sanitizers'
// reports to their own stderr, which the death test reads and keeps, not to the run's report files (log_path, as
// scripts/tsan.sh sets it), where any report fails the run.
#pragma once

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace zor::test {

class DeathTestReportsToStderr
{
public:
    DeathTestReportsToStderr()
    {
        for (const char* name : {"TSAN_OPTIONS", "ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
            const char* value = std::getenv(name);
            if (!value)
                continue;
            m_saved.emplace_back(name, value);
            // The last setting of a flag is the one that counts.
            ::setenv(name, (std::string(value) + " log_path=stderr").c_str(), 1);
        }
    }
    ~DeathTestReportsToStderr()
    {
        for (const auto& [name, value] : m_saved)
            ::setenv(name.c_str(), value.c_str(), 1);
    }
    DeathTestReportsToStderr(const DeathTestReportsToStderr&) = delete;
    DeathTestReportsToStderr& operator=(const DeathTestReportsToStderr&) = delete;

private:
    std::vector<std::pair<std::string, std::string>> m_saved;
};

} // namespace zor::test
