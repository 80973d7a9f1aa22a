/*
 * Keeps a per-thread stack of the live scopes, pushed by the constructor and popped by the
 * destructor; the last entry alone decides the strictness.
 */
#include "ptwutils/lib/VersionCheckScope.h"

#include <vector>

namespace zor {

namespace {

std::vector<const VersionCheckScope*>& scopeStack()
{
    thread_local std::vector<const VersionCheckScope*> stack;
    return stack;
}

} // namespace

VersionCheckScope::VersionCheckScope(bool strict)
    : m_strict(strict)
{
    scopeStack().push_back(this);
}

VersionCheckScope::~VersionCheckScope()
{
    std::vector<const VersionCheckScope*>& stack = scopeStack();
    if (!stack.empty())
        stack.pop_back();
}

bool VersionCheckScope::isStrict()
{
    const std::vector<const VersionCheckScope*>& stack = scopeStack();
    // A non-strict inner scope thus hides a strict outer one.
    return !stack.empty() && stack.back()->strict();
}

} // namespace zor
