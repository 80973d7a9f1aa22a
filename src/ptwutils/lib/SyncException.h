#pragma once

#include "ptwutils/lib/Exception.h"

#include <QString>

#include <cstdio>
#include <exception>

namespace zor::sync {

// A failed POSIX call of a named synchronisation object. Severity 5, so the message carries a back-trace.
class Exception : public zor::Exception
{
public:
    Exception(const char* objectName, const char* call, int errorNumber)
        : zor::Exception(text(objectName, call, errorNumber), Misuse)
    {}

    static QString text(const char* objectName, const char* call, int errorNumber)
    {
        return QStringLiteral("hsync object:\"%1\" %2 errno: (%3) %4")
            .arg(QString::fromLatin1(objectName ? objectName : ""), QString::fromLatin1(call),
                 QString::number(errorNumber), qt_error_string(errorNumber));
    }

    // A destructor cannot pass the failure on: report it and end the program.
    [[noreturn]] static void terminate(const char* objectName, const char* call, int errorNumber) noexcept
    {
        try {
            const Exception failure(objectName, call, errorNumber);
            std::fprintf(stderr, "%s\n", failure.what());
            std::fflush(stderr);
        } catch (...) {
            // Nothing more can be said; the program ends either way.
        }
        std::terminate();
    }
};

} // namespace zor::sync
