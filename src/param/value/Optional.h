#pragma once

#include <stdexcept>

namespace zor {

// A value that may be absent (the intersection of two parallel lines, say).
template <class T>
class Optional
{
public:
    Optional() = default;
    Optional(const T& value)
        : m_defined(true)
        , m_value(value)
    {}

    bool isDefined() const { return m_defined; }
    // Throws std::runtime_error when the value is absent.
    const T& value() const
    {
        if (!m_defined)
            throw std::runtime_error("Optional value not defined");
        return m_value;
    }

private:
    bool m_defined = false;
    T m_value{};
};

} // namespace zor
