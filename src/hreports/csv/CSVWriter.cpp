/*
 * Gathers cells into a pending row and, when the row ends, hands it as UTF-8 bytes to the attached
 * QSaveFile. Cells added before a writeRow call stay pending and become the leading cells of that
 * row, which is how callers put prefixes before it. Without a file an ended row is dropped.
 */
#include "hreports/csv/CSVWriter.h"

#include <QSaveFile>

namespace zor::config {

namespace {

const QChar separator = QLatin1Char(',');
const QChar quote = QLatin1Char('\\');
const QChar lineEnd = QLatin1Char('\n');

} // namespace

CSVWriter::CSVWriter() = default;

CSVWriter::~CSVWriter() = default;

QString CSVWriter::escaped(const QString& text)
{
    bool plain = true;
    for (const QChar c : text) {
        if (c == separator || c == quote || c == lineEnd) {
            plain = false;
            break;
        }
    }
    if (plain)
        return text;
    QString result;
    result.reserve(text.size() + 4);
    result.append(quote);
    for (const QChar c : text) {
        result.append(c);
        if (c == quote)
            result.append(quote);
    }
    result.append(quote);
    return result;
}

void CSVWriter::addCell(const QString& text)
{
    m_cells.append(escaped(text));
}

void CSVWriter::endRow()
{
    QString line = m_cells.join(separator);
    line.append(lineEnd);
    // Cleared with or without a file, so that no cell carries over into the next row.
    m_cells.clear();
    if (m_file)
        m_file->write(line.toUtf8());
}

void CSVWriter::writeRow(const QString& text)
{
    addCell(text);
    endRow();
}

void CSVWriter::writeRow(const QString& key, const QString& values)
{
    addCell(key);
    for (const QString& piece : values.split(separator))
        addCell(piece);
    endRow();
}

void CSVWriter::writeRow(const QString& key, const QString& values, const QString& unit)
{
    addCell(key);
    for (const QString& piece : values.split(separator))
        addCell(piece);
    addCell(unit);
    endRow();
}

void CSVWriter::removeFile()
{
    m_cells.clear();
    if (m_file)
        m_file->cancelWriting();
}

} // namespace zor::config
