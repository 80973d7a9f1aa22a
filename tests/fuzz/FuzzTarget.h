#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace zor::fuzz {

using InputCheck = const char* (*)(const uint8_t* data, size_t size);

// What every target answers libFuzzer: a problem the check names stops the run, saying what was read.
inline int runInput(InputCheck check, const char* what, const uint8_t* data, size_t size)
{
    if (const char* problem = check(data, size)) {
        std::fprintf(stderr, "%s input: %s\n", what, problem);
        std::abort();
    }
    return 0;
}

} // namespace zor::fuzz
