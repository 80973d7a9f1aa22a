// What scripts/tsan.sh must see across Qt, which is not built with the sanitizer, under the suppressions it runs
// with: our values handed to another thread by Qt alone are reported, the same values handed over through zor::sync
// are not. Each case runs in a child process of its own, which the sanitizer ends at its first report; the cases run
// only in a sanitized build whose TSAN_OPTIONS name the suppressions.
#include "ptwutils/lib/QueuedCall.h"

#include <QCoreApplication>
#include <QMetaType>
#include <QObject>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZOR_UNDER_TSAN 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define ZOR_UNDER_TSAN 1
#endif
#ifdef ZOR_UNDER_TSAN
constexpr bool underTsan = true;
#else
constexpr bool underTsan = false;
#endif

namespace {

struct Probe
{
    Probe() = default;
    // Written out so that the copy is our instrumented code, as the settings' copies are.
    Probe(const Probe& other)
        : value(other.value)
    {}
    Probe& operator=(const Probe& other)
    {
        value = other.value;
        return *this;
    }
    int value = 0;
};

} // namespace

Q_DECLARE_METATYPE(Probe)

namespace {

class ProbeReceiver : public QObject
{
    Q_OBJECT

public:
    int taken = 0;

public Q_SLOTS:
    void take(Probe probe) { taken = probe.value; }
};

// Seen by the other thread without ordering anything: what it then reads is unordered unless something else orders
// it.
std::atomic<bool> posted{false};

void waitUnordered()
{
    while (!posted.load(std::memory_order_relaxed))
        std::this_thread::yield();
}

// Our copy constructor run by Qt for a queued call's argument, read by the receiver's thread.
void queuedArgumentCopiedByQt()
{
    qRegisterMetaType<Probe>();
    ProbeReceiver receiver;
    std::thread sender([&receiver] {
        Probe probe;
        probe.value = 7;
        QMetaObject::invokeMethod(&receiver, "take", Qt::QueuedConnection, Q_ARG(Probe, probe));
        posted.store(true, std::memory_order_relaxed);
    });
    waitUnordered();
    QCoreApplication::sendPostedEvents(&receiver, QEvent::MetaCall);
    sender.join();
    std::exit(receiver.taken == 7 ? 0 : 1);
}

// The same argument by value in the functor of a queued call of ours.
void argumentHandedOverByInvokeQueued()
{
    ProbeReceiver receiver;
    std::thread sender([&receiver] {
        Probe probe;
        probe.value = 7;
        zor::sync::invokeQueued(&receiver, [&receiver, probe] { receiver.take(probe); });
        posted.store(true, std::memory_order_relaxed);
    });
    waitUnordered();
    QCoreApplication::sendPostedEvents(&receiver, QEvent::MetaCall);
    sender.join();
    std::exit(receiver.taken == 7 ? 0 : 1);
}

// A pool task that reads what its starter wrote, handed over by the pool alone or through startPooled. The pool's
// one thread is busy with a first task when the second is queued, so that it takes the second from the queue under
// the pool's own mutex alone, without waiting on a condition whose mutex the sanitizer would see.
void pooledTask(bool throughStartPooled)
{
    QThreadPool pool;
    pool.setMaxThreadCount(1);
    std::atomic<bool> busy{false};
    pool.start([&busy] {
        busy.store(true, std::memory_order_relaxed);
        waitUnordered();
    });
    while (!busy.load(std::memory_order_relaxed))
        std::this_thread::yield();
    Probe probe;
    probe.value = 7;
    std::atomic<int> seen{0};
    auto task = [&probe, &seen] { seen.store(probe.value, std::memory_order_relaxed); };
    if (throughStartPooled)
        zor::sync::startPooled(pool, task);
    else
        pool.start(task);
    posted.store(true, std::memory_order_relaxed);
    pool.waitForDone();
    std::exit(seen.load() == 7 ? 0 : 1);
}

struct Case
{
    const char* name;
    void (*run)();
    // A pattern of the child's report, or null when the sanitizer must stay silent.
    const char* report;
};

} // namespace

TEST(SanitizerSeesTest, ourValuesHandedOverByQtAloneAreReportedAndThroughOurPrimitivesAreNot)
{
    if (!underTsan)
        GTEST_SKIP() << "not a sanitized build";
    const std::string options = qEnvironmentVariable("TSAN_OPTIONS").toStdString();
    if (options.find("suppressions=") == std::string::npos)
        GTEST_SKIP() << "TSAN_OPTIONS names no suppressions: scripts/tsan.sh runs this";
    // The child's report goes to its stderr, where the case reads it, not to the run's report files.
    qputenv("TSAN_OPTIONS", QByteArray::fromStdString(options + " log_path=stderr halt_on_error=1 exitcode=66"));
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    const Case cases[] = {
        {"Qt copies a queued call's argument of ours", queuedArgumentCopiedByQt,
         "ThreadSanitizer: data race.*ProbeReceiver::qt_static_metacall.*QMetaType::create"},
        {"an argument of ours by value through invokeQueued", argumentHandedOverByInvokeQueued, nullptr},
        {"a pool task started by the pool alone", [] { pooledTask(false); },
         "ThreadSanitizer: data race.*pooledTask"},
        {"a pool task started through startPooled", [] { pooledTask(true); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.report)
            EXPECT_EXIT(c.run(), ::testing::ExitedWithCode(66), c.report);
        else
            EXPECT_EXIT(c.run(), ::testing::ExitedWithCode(0), "");
    }
    qputenv("TSAN_OPTIONS", QByteArray::fromStdString(options));
}

#include "SanitizerSeesTest.moc"
