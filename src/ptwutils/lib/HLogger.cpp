/*
 * Builds log lines in a buffer kept per thread and writes them to a standard stream, flushing
 * after each. The text functions go through writeText() and the printf-style ones through
 * writeFormatted(), and the two filter by level differently. One atomic run-time level is shared
 * by all threads; it starts above every level, so lines are dropped until loadRunTimeLevel() or
 * setRunTimeLevel() changes it.
 */
#include "ptwutils/lib/HLogger.h"

#include "ptwutils/lib/CancelStateGuard.h"

#include <QSettings>
#include <QThread>

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace {

std::atomic<int> g_runTimeLevel{HLogger::notLoadedLevel};

struct ThreadLogState
{
    QByteArray buffer;
    QByteArray name;
    bool named = false;
};

ThreadLogState& threadState()
{
    thread_local ThreadLogState state;
    if (state.buffer.capacity() < 4096)
        state.buffer.reserve(4096);
    return state;
}

// Indexed by Level, so the order must follow the enum; NoLogs has no entry and must not be used as
// the level of a line.
const char* const levelWords[] = {"TRACE ", "DEBUG ", "INFO ", "WARN ", "ERROR ", "FATAL "};

std::ostream& streamOf(int level)
{
    return level <= HLogger::Info ? std::cout : std::cerr;
}

void writeText(int level, const QString& message)
{
    // At run-time level 3 an Info line is dropped, since 3 > 2, while Warn, Error and Fatal are
    // written.
    if (g_runTimeLevel.load(std::memory_order_relaxed) > level)
        return;
    try {
        // A cancellation request stays pending while this guard lives, so the thread is not ended
        // between filling the buffer and flushing the stream.
        zor::sync::CancelStateGuard noCancel(PTHREAD_CANCEL_DISABLE);
        // Both markers in one step: place markers inside the message stay as they are.
        const QString text =
            QStringLiteral("thread:\"%1\" - %2").arg(QString::fromLatin1(HLogger::threadName()), message);
        QByteArray& line = HLogger::lineBuffer();
        line = levelWords[level];
        line += text.toLocal8Bit();
        line += '\n';
        std::ostream& out = streamOf(level);
        out << line.constData();
        out.flush();
    } catch (...) {
        // Logging never fails its caller.
    }
}

void writeFormatted(int level, const char* format, va_list args)
{
    // The call's own level plays no part here: at run-time level 3 even tracef() writes, at 4 even
    // fatalf() is silent.
    if (g_runTimeLevel.load(std::memory_order_relaxed) > HLogger::Warn)
        return;
    zor::sync::CancelStateGuard noCancel(PTHREAD_CANCEL_DISABLE);
    QByteArray& line = HLogger::lineBuffer();
    const int wordLength = static_cast<int>(std::strlen(levelWords[level]));
    line = levelWords[level];
    // Room for the word, up to 4095 characters of text, the newline and the closing zero.
    line.resize(wordLength + 4097);
    const int written = std::vsnprintf(line.data() + wordLength, 4096, format, args);
    // vsnprintf() answers the length the whole text would have had, or a negative number on error.
    // A text of 5000 characters gives 4095 and an error gives 0, so the newline always lands right
    // behind the kept text.
    const int kept = std::clamp(written, 0, 4095);
    line[wordLength + kept] = '\n';
    line[wordLength + kept + 1] = '\0';
    std::ostream& out = streamOf(level);
    // Written as a C string, so output ends at the closing zero and the unused rest of the buffer
    // stays out.
    out << line.constData();
    out.flush();
}

} // namespace

void HLogger::trace(const QString& message) { writeText(Trace, message); }
void HLogger::debug(const QString& message) { writeText(Debug, message); }
void HLogger::info(const QString& message) { writeText(Info, message); }
void HLogger::warn(const QString& message) { writeText(Warn, message); }
void HLogger::error(const QString& message) { writeText(Error, message); }
void HLogger::fatal(const QString& message) { writeText(Fatal, message); }

// Each member needs its own variadic body, because va_start works only inside the function that
// takes the arguments.
#define ZOR_HLOGGER_FORMATTED(function, level)                                                                         \
    void HLogger::function(const char* format, ...)                                                                    \
    {                                                                                                                  \
        va_list args;                                                                                                  \
        va_start(args, format);                                                                                        \
        writeFormatted(level, format, args);                                                                           \
        va_end(args);                                                                                                  \
    }
ZOR_HLOGGER_FORMATTED(tracef, Trace)
ZOR_HLOGGER_FORMATTED(debugf, Debug)
ZOR_HLOGGER_FORMATTED(infof, Info)
ZOR_HLOGGER_FORMATTED(warnf, Warn)
ZOR_HLOGGER_FORMATTED(errorf, Error)
ZOR_HLOGGER_FORMATTED(fatalf, Fatal)
#undef ZOR_HLOGGER_FORMATTED

const char* HLogger::threadName()
{
    ThreadLogState& state = threadState();
    // Worked out once per thread, so an object name set after the first call is not picked up.
    if (!state.named) {
        // Without a Qt object name, the numeric thread id serves as the name.
        const QString objectName = QThread::currentThread() ? QThread::currentThread()->objectName() : QString();
        if (!objectName.isEmpty())
            state.name = objectName.toLocal8Bit();
        else
            state.name = QStringLiteral("%1")
                             .arg(static_cast<qint64>(reinterpret_cast<quintptr>(QThread::currentThreadId())))
                             .toLocal8Bit();
        // Set last: if a conversion throws, the next call tries again.
        state.named = true;
    }
    return state.name.constData();
}

QByteArray& HLogger::lineBuffer()
{
    return threadState().buffer;
}

void HLogger::loadRunTimeLevel()
{
    QSettings settings;
    // A missing setting gives 2, so the text functions write Info and above; a value that is not a
    // number converts to 0, which lets everything through.
    g_runTimeLevel.store(static_cast<int>(settings.value(QLatin1String(settingsKey), 2u).toUInt()));
}

void HLogger::setRunTimeLevel(int level)
{
    // Takes effect for all threads first; the stored setting is what a later loadRunTimeLevel()
    // reads.
    g_runTimeLevel.store(level);
    QSettings settings;
    settings.setValue(QLatin1String(settingsKey), level);
}

int HLogger::runTimeLevel()
{
    return g_runTimeLevel.load(std::memory_order_relaxed);
}

void HLogger::shutdown()
{
    // Every line is flushed when it is written.
}
