#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <exception>

namespace zor {

// Base of every failure the system raises. Severity 5 (misuse by the calling code) also captures
// a back-trace into the message.
class Exception : public std::exception
{
public:
    using Severity = int;
    static constexpr Severity MissingChild = 2;
    static constexpr Severity MissingParent = 3;
    static constexpr Severity OlderVersion = 3;
    static constexpr Severity StorageError = 4;
    static constexpr Severity NewerVersion = 4;
    static constexpr Severity Misuse = 5;

    Exception(const QString& message, Severity severity);
    ~Exception() override;

    const char* what() const noexcept override;
    virtual QString message() const;
    Severity severity() const { return m_severity; }

    // The calling thread's stack as text lines, at most maxFrames of them.
    static QStringList backtrace(int maxFrames);

private:
    mutable QByteArray m_whatText;
    QString m_messageText;
    Severity m_severity;
};

} // namespace zor
