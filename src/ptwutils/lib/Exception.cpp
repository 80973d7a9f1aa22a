/*
 * Carries a message and a severity through std::exception, and for Misuse appends a demangled
 * stack trace to the text. The constructor gets the trace from backtrace(), which passes each
 * symbol line through demangleFrame(); what() converts message() anew on each call.
 */
#include "ptwutils/lib/Exception.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace zor {

namespace {

// "module(mangled+0x1f) [0x...]" -> "module(demangled+0x1f) [0x...]"
QString demangleFrame(const char* symbol)
{
    QString line = QString::fromLocal8Bit(symbol);
    const int open = line.indexOf('(');
    const int plus = line.indexOf('+', open + 1);
    // With nothing between the parenthesis and the plus, as in "module(+0x1f)", open is 6 and plus
    // is 7, so the line is returned unchanged.
    if (open < 0 || plus <= open + 1)
        return line;
    const QByteArray mangled = line.mid(open + 1, plus - open - 1).toLatin1();
    int status = 0;
    // __cxa_demangle() allocates its result with malloc, hence free() as the deleter.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled.constData(), nullptr, nullptr, &status), &std::free);
    if (status != 0 || !demangled)
        return line;
    return line.left(open + 1) + QString::fromLatin1(demangled.get()) + line.mid(plus);
}

} // namespace

Exception::Exception(const QString& message, Severity severity) : m_messageText(message), m_severity(severity)
{
    if (severity == Misuse)
        m_messageText += QStringLiteral("\nBacktrace:\n") + backtrace(10).join(QLatin1Char('\n'));
}

Exception::~Exception() = default;

const char* Exception::what() const noexcept
{
    try {
        // Held in a member so that the returned pointer outlives the call; the next what()
        // replaces the bytes.
        m_whatText = message().toLocal8Bit();
    } catch (...) {
        return "zor::Exception";
    }
    return m_whatText.constData();
}

QString Exception::message() const
{
    return m_messageText;
}

QStringList Exception::backtrace(int maxFrames)
{
    if (maxFrames <= 0)
        return {};
    // One more frame than asked for: the first is this function itself.
    std::vector<void*> frames(static_cast<size_t>(maxFrames) + 1);
    const int count = ::backtrace(frames.data(), static_cast<int>(frames.size()));
    // All lines share one malloc block, so freeing the array releases them too.
    std::unique_ptr<char*, decltype(&std::free)> symbols(::backtrace_symbols(frames.data(), count), &std::free);
    QStringList lines;
    if (!symbols)
        return lines;
    for (int i = 1; i < count; ++i)
        lines << demangleFrame(symbols.get()[i]);
    return lines;
}

} // namespace zor
