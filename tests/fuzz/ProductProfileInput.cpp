/*
 * Parses the same bytes twice into separate outcomes and compares them, so that a result depending
 * on anything but the input shows up. A format error counts as a valid outcome; its text is
 * compared like a map would be.
 */
#include "fuzz/ProductProfileInput.h"

#include "config/Products.h"
#include "ptwutils/lib/Exception.h"

#include <QByteArray>
#include <QString>

#include <exception>

namespace zor::fuzz {

namespace {

struct Outcome
{
    bool parsed = false;
    products::ProfileMap map;
    QString failure;
};

// Null when the outcome is one the parser may give.
const char* parseOnce(const QByteArray& bytes, Outcome& outcome)
{
    try {
        outcome.map = products::parse(bytes);
        outcome.parsed = true;
    } catch (const zor::Exception& e) {
        // The back-trace of a severe failure names the call site; the texts compare without it.
        outcome.failure = e.message().section(QStringLiteral("\nBacktrace:"), 0, 0);
        if (!outcome.failure.startsWith(QLatin1String("Missing = at line ")) &&
            !outcome.failure.startsWith(QLatin1String("Missing ] at line ")))
            return "the parser failed with a text that is not a format error";
        if (e.severity() != zor::Exception::Misuse)
            return "a format error is not of severity 5";
    } catch (const std::exception&) {
        return "the parser threw something else than its format errors";
    }
    return nullptr;
}

} // namespace

const char* productProfileInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    Outcome first;
    Outcome second;
    if (const char* problem = parseOnce(bytes, first))
        return problem;
    if (const char* problem = parseOnce(bytes, second))
        return problem;
    // After a failure the map is still empty, since the assignment was not reached, so two failed
    // parses are told apart by their texts, line number included.
    if (first.parsed != second.parsed || first.map != second.map || first.failure != second.failure)
        return "two parses of the same bytes differ";
    for (auto it = first.map.cbegin(); it != first.map.cend(); ++it) {
        if (it.key().contains(QLatin1Char('\n')) || it.value().toString().contains(QLatin1Char('\n')))
            return "a key or value holds a line break";
    }
    return nullptr;
}

} // namespace zor::fuzz
