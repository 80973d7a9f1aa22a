#pragma once

#include "ptwutils/lib/CondVar.h"

namespace zor::sync {

// A condition variable carrying a flag, false at construction.
class CondVarBool : public CondVar
{
public:
    explicit CondVarBool(const char* name)
        : CondVar(name)
    {}

    void set(bool value) { store(m_value, value); }

    bool value() const
    {
        lock();
        const bool copy = m_value;
        unlock();
        return copy;
    }

    void waitUntil(bool expected) const
    {
        waitWhile([this, expected] { return m_value != expected; });
    }

private:
    bool m_value = false;
};

} // namespace zor::sync
