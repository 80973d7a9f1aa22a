#pragma once

#include "ptwutils/lib/Exception.h"

#include <QString>

namespace zor {

// A file or parameter element written by another version of the program than this one. The severity tells the
// two cases apart: 4 or more for a newer version (always refused), below 4 for an older one refused under a
// strict VersionCheckScope.
class VersionException : public Exception
{
public:
    // Severity 0 becomes 4 when loading > current, else 3.
    VersionException(const QString& name, unsigned loading, unsigned current, Severity severity = 0);
    // Ready-made texts; severity 0 becomes 3.
    VersionException(const QString& message, const QString& userText, Severity severity = 0);
    ~VersionException() override;

    // A sentence for the user, saying whether the file is newer or older than the program.
    QString userText() const { return m_userText; }

    // Null until a handler fills it (the file loader puts the version that wrote the file here).
    void setDetail(const QString& detail) { m_detail = detail; }
    QString detail() const { return m_detail; }

    // Returns when the versions are equal, or when loading < current outside a strict scope; throws otherwise.
    static void check(const QString& name, unsigned loading, unsigned current, Severity severity = 0);

private:
    QString m_userText;
    QString m_detail;
};

} // namespace zor
