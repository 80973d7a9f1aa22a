#pragma once

#include <QtGlobal>

#include <atomic>
#include <limits>

namespace zor {

// A read-only shared mapping of a span of a file that another program may shorten while it is mapped. A page the
// file no longer holds would kill the process (SIGBUS) when touched; the process's handler puts a page of zeros in
// its place instead (and in place of every page behind it, which the file lost too) and marks the mapping, so that
// its owner refuses what the file lost and tells the user. A fault outside every guarded mapping goes on to the
// handler that was there before, or kills the process as it would have.
class GuardedMapping
{
public:
    // Maps [offset, offset + length) of the descriptor; isValid() is false when the system refused (errno kept) or
    // when too many mappings are guarded at once.
    GuardedMapping(int fd, qint64 offset, qint64 length);
    ~GuardedMapping();
    GuardedMapping(const GuardedMapping&) = delete;
    GuardedMapping& operator=(const GuardedMapping&) = delete;

    bool isValid() const { return m_data != nullptr; }
    // The byte at the mapped offset.
    const char* data() const { return m_data; }
    qint64 length() const { return m_length; }

    // A page was lost: the file was shortened under the mapping.
    bool isLost() const { return m_lostFrom.load(std::memory_order_acquire) != noLoss; }
    // The file offset from which pages read as zeros; past the end when none was lost.
    qint64 lostFrom() const { return m_lostFrom.load(std::memory_order_acquire); }

    // Called from the signal handler only.
    void markLost(qint64 fileOffset);

private:
    static constexpr qint64 noLoss = std::numeric_limits<qint64>::max();

    char* m_base = nullptr; // the page-aligned start of the mapping
    qint64 m_baseLength = 0;
    const char* m_data = nullptr;
    qint64 m_offset = 0;
    qint64 m_length = 0;
    int m_slot = -1;
    std::atomic<qint64> m_lostFrom{noLoss};
};

} // namespace zor
