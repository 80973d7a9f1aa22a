#include "param/xml/XmlInputGuard.h"

#include <QXmlStreamReader>

#include <algorithm>

namespace zor::param {

namespace {

bool isNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || uchar(c) >= 0x80;
}

bool isCarriable(uint c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c < 0xD800) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

struct Uncarriable
{
    int code = -1;  // -1: none
    int offset = 0; // of the byte, or of the reference's '&'
};

// The first character XML cannot carry that the text holds as itself (a control byte) or by a character reference
// ("&#8;", "&#x1F;").
Uncarriable firstUncarriableCharacter(const QByteArray& bytes)
{
    const char* const begin = bytes.constData();
    const char* const end = begin + bytes.size();
    for (const char* p = begin; p < end; ++p) {
        const auto c = uchar(*p);
        if (c < 0x20 && !isCarriable(c))
            return {c, int(p - begin)};
        if (c != '&' || end - p < 4 || p[1] != '#')
            continue;
        const bool hex = p[2] == 'x';
        const char* q = p + (hex ? 3 : 2);
        uint value = 0;
        bool digits = false;
        for (; q < end && value <= 0x10FFFF; ++q) {
            const char d = *q;
            const int digit = (d >= '0' && d <= '9')        ? d - '0'
                              : hex && d >= 'a' && d <= 'f' ? d - 'a' + 10
                              : hex && d >= 'A' && d <= 'F' ? d - 'A' + 10
                                                            : -1;
            if (digit < 0)
                break;
            value = value * (hex ? 16 : 10) + uint(digit);
            digits = true;
        }
        if (digits && q < end && *q == ';' && !isCarriable(value))
            return {int(std::min<uint>(value, 0x7FFFFFFF)), int(p - begin)};
    }
    return {};
}

// Where an editor shows the byte at offset: line and column from 1, a return and line feed pair or a lone return
// ending a line as XML reads them, a column counting characters, not the bytes of their UTF-8.
void lineAndColumn(const QByteArray& bytes, int offset, int& line, int& column)
{
    line = 1;
    column = 1;
    for (int i = 0; i < offset; ++i) {
        const char c = bytes.at(i);
        if (c == '\n' || (c == '\r' && (i + 1 >= bytes.size() || bytes.at(i + 1) != '\n'))) {
            ++line;
            column = 1;
        } else if (c != '\r' && (uchar(c) & 0xC0) != 0x80) {
            ++column;
        }
    }
}

// The deepest nesting that the tags of a text that is not well-formed could give to a lenient parser: counts every
// start tag and end tag, skipping comments, CDATA, processing instructions, declarations and quoted attribute
// values. It errs upwards, never downwards.
int deepestTags(const QByteArray& bytes)
{
    const char* p = bytes.constData();
    const char* const end = p + bytes.size();
    auto skipPast = [&](const char* text) {
        const int length = int(qstrlen(text));
        while (p < end && (end - p < length || qstrncmp(p, text, uint(length)) != 0))
            ++p;
        p = p < end ? p + length : end;
    };
    int depth = 0;
    int deepest = 0;
    while (p < end) {
        if (*p != '<') {
            ++p;
            continue;
        }
        ++p;
        if (p >= end)
            break;
        if (*p == '!') {
            if (end - p >= 3 && p[1] == '-' && p[2] == '-')
                skipPast("-->");
            else if (end - p >= 8 && qstrncmp(p, "![CDATA[", 8) == 0)
                skipPast("]]>");
            else
                ++p; // declarations hold no tags; the ones inside a DTD are stepped over one by one
            continue;
        }
        if (*p == '?') {
            skipPast("?>");
            continue;
        }
        const bool closing = *p == '/';
        if (!closing && !isNameStart(*p))
            continue;
        char quote = 0;
        bool empty = false;
        for (; p < end; ++p) {
            if (quote) {
                if (*p == quote)
                    quote = 0;
            } else if (*p == '"' || *p == '\'') {
                quote = *p;
            } else if (*p == '>') {
                empty = p[-1] == '/';
                ++p;
                break;
            }
        }
        if (closing) {
            depth = depth > 0 ? depth - 1 : 0;
        } else if (!empty) {
            deepest = std::max(deepest, ++depth);
        }
    }
    return std::max(deepest, depth);
}

} // namespace

bool XmlInputGuard::check(const QByteArray& bytes, Problem* problem)
{
    // A reader that keeps its open elements in a list of its own, not on the stack.
    QXmlStreamReader reader(bytes);
    reader.setNamespaceProcessing(false);
    int depth = 0;
    auto refuse = [&](const QString& message) {
        problem->message = message;
        problem->line = int(reader.lineNumber());
        problem->column = int(reader.columnNumber());
        return false;
    };
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > maxDepth)
                return refuse(QStringLiteral("elements nested deeper than %1 levels").arg(maxDepth));
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::DTD:
            // Before any entity is expanded.
            if (!reader.entityDeclarations().isEmpty() || reader.text().contains(QLatin1String("<!ENTITY")))
                return refuse(QStringLiteral("the document declares entities, which parameter XML does not use"));
            break;
        default:
            break;
        }
    }
    if (reader.hasError()) {
        // Not well-formed: the DOM parser will refuse it with its own message, unless it is more lenient than
        // this reader. Hand it over only when no part of it could nest too deep or declare an entity.
        if (bytes.contains('\0'))
            return refuse(reader.errorString());
        // A control character the DOM parser would take into a value, which no document can write back: the
        // file would save otherwise than it was read.
        // It is named where it lies: the reader stops after a reference, or on an earlier fault.
        const Uncarriable control = firstUncarriableCharacter(bytes);
        if (control.code >= 0) {
            refuse(QStringLiteral("the document holds a character XML cannot carry (U+%1)")
                       .arg(QString::number(control.code, 16).toUpper().rightJustified(4, QLatin1Char('0'))));
            lineAndColumn(bytes, control.offset, problem->line, problem->column);
            return false;
        }
        if (bytes.contains("<!ENTITY"))
            return refuse(QStringLiteral("the document declares entities, which parameter XML does not use"));
        if (deepestTags(bytes) > maxDepth)
            return refuse(QStringLiteral("elements nested deeper than %1 levels").arg(maxDepth));
    }
    return true;
}

} // namespace zor::param
