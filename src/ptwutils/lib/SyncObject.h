#pragma once

namespace zor::sync {

// Base of the named primitives. The name is a string literal of the owner, used only in error texts.
class Object
{
public:
    explicit Object(const char* name)
        : m_name(name)
    {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const char* name() const { return m_name; }

private:
    const char* m_name;
};

} // namespace zor::sync
