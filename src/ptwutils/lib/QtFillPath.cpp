/*
 * Decides once, before Qt's application object exists, whether this CPU makes Qt's AVX2 drawing
 * too costly, and if so starts the process again without it. choose() drives the work: decide()
 * weighs the user's setting, the CPU and the probe's times, and the outcome goes into g_choice and
 * g_description, which the queries and the log line read later. An environment variable carries
 * the description across the restart, so the new process adopts the decision instead of probing
 * again.
 */
#include "ptwutils/lib/QtFillPath.h"

#include "ptwutils/lib/HLogger.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace zor {

namespace {

// A span costs Qt's blender some tens of nanoseconds; a transition of this size multiplies it.
constexpr double penaltyNs = 25.0;
// Both limits must hold: the fixed one ignores differences too small to matter, the ratio ignores
// CPUs that are slow either way.
constexpr double penaltyRatio = 4.0;

QString g_description;
QtFillPath::Choice g_choice = QtFillPath::Choice::NoAvx2;

#if defined(__x86_64__)
// One round is what Qt does per span on the penalised path: a 256-bit store, then SSE work on 128-bit registers.
double timeRounds(bool clearUpper, int rounds)
{
    // The 256-bit store fills the first 32 bytes; the SSE part then reads bytes 0 to 15 and writes
    // 16 to 31, so it depends on that store as a blender would.
    alignas(32) unsigned buffer[16] = {};
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < rounds; ++round) {
        asm volatile("vpcmpeqd %%ymm0, %%ymm0, %%ymm0\n\tvmovdqu %%ymm0, (%0)" : : "r"(buffer) : "xmm0", "memory");
        // The only difference between the two kinds of round, so the gap between their times is
        // the cost of the dirty upper state.
        if (clearUpper)
            asm volatile("vzeroupper" ::: "memory");
        asm volatile("movdqu (%0), %%xmm1\n\t"
                     "paddd %%xmm1, %%xmm1\n\t"
                     "pmullw %%xmm1, %%xmm1\n\t"
                     "movdqu %%xmm1, 16(%0)\n\t"
                     :
                     : "r"(buffer)
                     : "xmm1", "memory");
    }
    // Dirty rounds would otherwise hand the penalty on to whatever SSE code the caller runs next.
    asm volatile("vzeroupper" ::: "memory");
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(end - start).count() / rounds;
}
#endif

bool cpuHasAvx2()
{
#if defined(__x86_64__)
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

QString describeTimes(const QtFillPath::ProbeTimes& times)
{
    return QStringLiteral("a span after a 256-bit store costs %1 ns, %2 ns with the upper state cleared")
        .arg(times.dirtyNs, 0, 'f', 1)
        .arg(times.cleanNs, 0, 'f', 1);
}

} // namespace

bool QtFillPath::penalised(const ProbeTimes& times)
{
    // With 150 ns dirty and 10 ns clean, the extra is 140 and 150 exceeds 4 * 10: penalised. With
    // 60 and 30 the extra 30 passes, but 60 is below 120: not penalised. Zero times from a skipped
    // probe never pass the first test.
    const double extra = times.dirtyNs - times.cleanNs;
    return extra >= penaltyNs && times.dirtyNs >= penaltyRatio * std::max(times.cleanNs, 0.0);
}

QtFillPath::Choice QtFillPath::decide(const QByteArray& userSetting, bool hasAvx2,
                                      const std::function<ProbeTimes()>& probeCpu, ProbeTimes* measured)
{
    // A user's setting wins even where the probe would disagree. Here and without AVX2, measured
    // is left untouched, so its times mean something only for Avx2Kept and Avx2Off.
    if (!userSetting.isEmpty())
        return Choice::UserSetting;
    if (!hasAvx2)
        return Choice::NoAvx2;
    const ProbeTimes times = probeCpu();
    if (measured)
        *measured = times;
    return penalised(times) ? Choice::Avx2Off : Choice::Avx2Kept;
}

QtFillPath::ProbeTimes QtFillPath::probe()
{
    // Far above any real time, so the first trial replaces both values.
    ProbeTimes best{1e12, 1e12};
#if defined(__x86_64__)
    // The timing loop executes AVX2 instructions, which would kill the process on a CPU lacking
    // them.
    if (!cpuHasAvx2())
        return {};
    // Interleaved trials, the fastest of each kind: another program's load only ever slows a trial down.
    for (int trial = 0; trial < 5; ++trial) {
        best.dirtyNs = std::min(best.dirtyNs, timeRounds(false, 200));
        best.cleanNs = std::min(best.cleanNs, timeRounds(true, 200));
    }
    return best;
#else
    return {};
#endif
}

QtFillPath::Choice QtFillPath::choose(char** argv)
{
    // Too late: Qt's routines are fixed and the earlier choice, if any, stands.
    if (QCoreApplication::instance())
        return Choice::TooLate;
    const QByteArray restarted = qgetenv(restartVariable);
    // Tested before decide(), because QT_NO_CPU_FEATURE is set by now and would be mistaken for
    // the user's own setting.
    if (!restarted.isEmpty()) {
        // The restarted process: the choice is made, and children decide for themselves.
        qunsetenv(restartVariable);
        g_description = QString::fromUtf8(restarted);
        g_choice = Choice::Avx2Off;
        return g_choice;
    }
    ProbeTimes times;
    const Choice choice = decide(qgetenv(environmentVariable), cpuHasAvx2(), &QtFillPath::probe, &times);
    switch (choice) {
    case Choice::UserSetting:
        g_description = QStringLiteral("Qt's drawing paths as the user set them: QT_NO_CPU_FEATURE=%1")
                            .arg(QString::fromLocal8Bit(qgetenv(environmentVariable)));
        break;
    case Choice::NoAvx2:
        g_description = QStringLiteral("Qt's drawing paths kept: the CPU has no AVX2");
        break;
    case Choice::Avx2Kept:
        g_description = QStringLiteral("Qt's AVX2 drawing paths kept: ") + describeTimes(times);
        break;
    case Choice::Avx2Off: {
        g_description = QStringLiteral("Qt's AVX2 drawing paths turned off: ") + describeTimes(times);
        // Both variables must be set before execv, which passes the current environment to the new
        // image.
        qputenv(environmentVariable, "avx2");
        qputenv(restartVariable, g_description.toUtf8());
        // Text still in the stdio buffers would be lost when execv replaces the process image.
        std::fflush(stdout);
        std::fflush(stderr);
        if (argv && argv[0])
            ::execv("/proc/self/exe", argv);
        // Could not start again: Qt keeps the routines it chose when it loaded.
        qunsetenv(restartVariable);
        // Removing it loses no user setting: this case is reached only when the variable was
        // empty.
        qunsetenv(environmentVariable);
        g_description = QStringLiteral("Qt's AVX2 drawing paths kept, the restart without them failed (%1): ")
                            .arg(QString::fromLocal8Bit(std::strerror(errno))) +
                        describeTimes(times);
        // Records what is in effect, not what the probe advised.
        g_choice = Choice::Avx2Kept;
        return g_choice;
    }
    // decide() never returns this; the case only completes the switch.
    case Choice::TooLate:
        break;
    }
    g_choice = choice;
    return choice;
}

QtFillPath::Choice QtFillPath::lastChoice()
{
    return g_choice;
}

QString QtFillPath::describe()
{
    return g_description;
}

void QtFillPath::logChoice()
{
    // Empty until choose() has decided something, so nothing is logged before that.
    if (!g_description.isEmpty())
        HLogger::info(g_description);
}

} // namespace zor
