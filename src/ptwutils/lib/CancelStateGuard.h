#pragma once

namespace zor::sync {

// Sets the calling thread's POSIX cancellation state for a scope and restores the previous one.
class CancelStateGuard
{
public:
    explicit CancelStateGuard(int state);
    ~CancelStateGuard();
    CancelStateGuard(const CancelStateGuard&) = delete;
    CancelStateGuard& operator=(const CancelStateGuard&) = delete;

    void restore();

private:
    int m_previous;
};

} // namespace zor::sync
