#pragma once

#include <QByteArray>
#include <QString>

// Leveled log lines on standard output (trace, debug, info) and standard error (warn, error, fatal).
// Nothing is written before the run-time level has been loaded from the settings.
class HLogger
{
public:
    enum Level { Trace = 0, Debug = 1, Info = 2, Warn = 3, Error = 4, Fatal = 5, NoLogs = 6 };

    // Text family: written when the run-time level is at most the call's own level.
    static void trace(const QString& message);
    static void debug(const QString& message);
    static void info(const QString& message);
    static void warn(const QString& message);
    static void error(const QString& message);
    static void fatal(const QString& message);

    // printf family: written when the run-time level is at most 3, whatever the level word.
    static void tracef(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void debugf(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void infof(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void warnf(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void errorf(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void fatalf(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // The calling thread's name as first seen; valid for the life of the thread.
    static const char* threadName();
    static QByteArray& lineBuffer();

    static void loadRunTimeLevel();
    static void setRunTimeLevel(int level);
    static int runTimeLevel();
    static void shutdown();

    static constexpr const char* settingsKey = "hlogger/runTimeLevel";
    static constexpr int notLoadedLevel = 9999;
};
