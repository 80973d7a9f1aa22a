#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace zor {

// Qt 5.15's AVX2 fill routine leaves the upper vector state dirty before its SSE blender runs. Where the CPU makes
// every such switch cost a transition (about 150 ns a painted span on some Xeons), every line, polygon and cursor
// Qt draws costs many times what it should, and the program runs with Qt's AVX2 paths off. Qt picks its drawing
// routines when its library loads, so the choice is made first thing in main() and, when it turns them off, the
// process starts again in place with QT_NO_CPU_FEATURE set.
class QtFillPath
{
public:
    // Cost of one SSE span after a 256-bit store, with the upper state left dirty and cleared.
    struct ProbeTimes
    {
        double dirtyNs = 0.0;
        double cleanNs = 0.0;
    };

    enum class Choice {
        UserSetting, // QT_NO_CPU_FEATURE was set by the user: left as it is
        NoAvx2,      // the CPU has no AVX2: nothing to choose
        Avx2Kept,    // no penalty measured
        Avx2Off,     // penalty measured: Qt's AVX2 paths are turned off
        TooLate      // a Qt application already exists: nothing changed
    };

    static constexpr const char* environmentVariable = "QT_NO_CPU_FEATURE";
    // Carries the decision across the restart, read and removed by the restarted process.
    static constexpr const char* restartVariable = "ZOR_QT_FILL_PATH_CHOICE";

    // Whether the measured extra cost of a dirty upper state is a penalty worth avoiding.
    static bool penalised(const ProbeTimes& times);

    // The choice for a user setting (empty when none), given whether the CPU has AVX2 and a probe to time it
    // (called only when its answer decides).
    static Choice decide(const QByteArray& userSetting, bool cpuHasAvx2, const std::function<ProbeTimes()>& probe,
                         ProbeTimes* measured = nullptr);

    // A short timed probe of the transition on this CPU (well under a millisecond); zero times without AVX2.
    static ProbeTimes probe();

    // Called first in main(), before the QApplication exists: decides, sets QT_NO_CPU_FEATURE=avx2 and restarts
    // the process in place when Qt's AVX2 paths pay the penalty. Returns TooLate, changing nothing, once an
    // application exists.
    static Choice choose(char** argv);

    // The choice this process took (NoAvx2 before any), and why in words, for the log.
    static Choice lastChoice();
    static QString describe();
    // Logs the choice at INFO, once the log's level is known (start-up calls it once, after loading the level).
    static void logChoice();
};

} // namespace zor
