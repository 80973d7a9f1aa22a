/*
 * Hands out ids from an atomic counter, so concurrent callers get different numbers.
 */
#include "session/LayoutId.h"

#include <atomic>

namespace zor::session {

namespace {
std::atomic<int> layoutIdCounter{0};
} // namespace

int nextLayoutId()
{
    return ++layoutIdCounter;
}

} // namespace zor::session
