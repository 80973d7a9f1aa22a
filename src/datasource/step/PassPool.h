#pragma once

#include <QThreadPool>

#include <atomic>

namespace zor::datasource {

// The threads that analysis passes spread their frames over: one pool for the whole program, made by the
// application before its first window and installed for every pipeline until it goes. Without one installed, a
// pass runs on the thread that asked for it.
class PassPool
{
public:
    // threads < 1: as many as the machine has cores.
    explicit PassPool(int threads = 0);
    // Uninstalls itself and waits for the tasks still running.
    ~PassPool();
    PassPool(const PassPool&) = delete;
    PassPool& operator=(const PassPool&) = delete;

    // The frame ranges of one pass: one per thread.
    int threadCount() const;
    void setThreadCount(int threads);
    QThreadPool& threads() { return m_threads; }
    // The passes that ran split over the pool's threads to their end.
    quint64 splitPasses() const { return m_splitPasses.load(std::memory_order_relaxed); }
    void countSplitPass() { m_splitPasses.fetch_add(1, std::memory_order_relaxed); }

    // The pool the pipelines use; null when none is installed.
    static PassPool* installed();
    // Makes pool (or none) the one the pipelines use.
    static void install(PassPool* pool);

private:
    QThreadPool m_threads;
    std::atomic<quint64> m_splitPasses{0};
};

} // namespace zor::datasource
