#pragma once

namespace zor {

// Asks for strict version checks in the calling thread for the life of the object: while the innermost live
// scope of the thread is strict, VersionException::check refuses older versions too. Scopes are stack objects
// and nest; other threads are not affected.
class VersionCheckScope
{
public:
    explicit VersionCheckScope(bool strict);
    ~VersionCheckScope();
    VersionCheckScope(const VersionCheckScope&) = delete;
    VersionCheckScope& operator=(const VersionCheckScope&) = delete;

    bool strict() const { return m_strict; }

    // True when the calling thread has a live scope and the innermost one is strict.
    static bool isStrict();

private:
    bool m_strict;
};

} // namespace zor
