/*
 * Adds a comparable value to the condition variable: set() stores and broadcasts, and waitUntil()
 * sleeps until the stored value equals the expected one.
 */
#pragma once

#include "ptwutils/lib/CondVar.h"

namespace zor::sync {

// A condition variable carrying a value, 0 at construction.
template <typename T>
class CondVarT : public CondVar
{
public:
    explicit CondVarT(const char* name)
        : CondVar(name)
    {}

    void set(const T& value) { store(m_value, value); }

    T value() const
    {
        lock();
        const T copy = m_value;
        unlock();
        return copy;
    }

    void waitUntil(const T& expected) const
    {
        // Capturing by reference is enough, as the predicate runs only during this call.
        waitWhile([this, &expected] { return !(m_value == expected); });
    }

private:
    T m_value = T(0);
};

} // namespace zor::sync
