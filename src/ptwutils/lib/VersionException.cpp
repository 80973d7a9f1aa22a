/*
 * Compares the version being loaded with the current one and, where the mismatch is refused,
 * throws an exception with two texts: a message naming both versions and a sentence for the user.
 */
#include "ptwutils/lib/VersionException.h"

#include "ptwutils/lib/VersionCheckScope.h"

#include <QCoreApplication>

namespace zor {

namespace {

const char* const context = "File Handling Error";

Exception::Severity versionSeverity(unsigned loading, unsigned current, Exception::Severity severity)
{
    // A severity given by the caller wins even against the order of the versions; the user text
    // still follows the versions.
    if (severity != 0)
        return severity;
    return loading > current ? Exception::NewerVersion : Exception::OlderVersion;
}

QString mismatchMessage(const QString& name, unsigned loading, unsigned current)
{
    // One arg() call: a name holding "%2" is not expanded again.
    return QCoreApplication::translate(context, "Version mismatch for %1 (loading: v%2, current: v%3)")
        .arg(name, QString::number(loading), QString::number(current));
}

QString versionUserText(unsigned loading, unsigned current)
{
    return loading > current
               ? QCoreApplication::translate(context, "File was created using a future version of the software.")
               : QCoreApplication::translate(context,
                                             "This file was created using an earlier version of the software.");
}

} // namespace

VersionException::VersionException(const QString& name, unsigned loading, unsigned current, Severity severity)
    : Exception(mismatchMessage(name, loading, current), versionSeverity(loading, current, severity))
    , m_userText(versionUserText(loading, current))
{}

// There are no versions to compare here, so severity 0 falls back to OlderVersion.
VersionException::VersionException(const QString& message, const QString& userText, Severity severity)
    : Exception(message, severity != 0 ? severity : OlderVersion)
    , m_userText(userText)
{}

VersionException::~VersionException() = default;

void VersionException::check(const QString& name, unsigned loading, unsigned current, Severity severity)
{
    if (loading == current)
        return;
    // With current 6, loading 7 is refused in any scope, while loading 5 is refused only if the
    // thread's innermost scope is strict.
    if (loading > current || VersionCheckScope::isStrict())
        throw VersionException(name, loading, current, severity);
}

} // namespace zor
