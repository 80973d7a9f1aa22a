#pragma once

#include <QString>
#include <QStringList>

class QSaveFile;

namespace zor::config {

// Turns cells into lines of a CSV file: cells joined by ",", a cell holding the separator, the quote or a line end
// enclosed in backslashes with its backslashes doubled; UTF-8 without byte-order mark, "\n" line ends. Rows go to
// the file one by one as they are ended.
class CSVWriter
{
public:
    CSVWriter();
    ~CSVWriter();
    CSVWriter(const CSVWriter&) = delete;
    CSVWriter& operator=(const CSVWriter&) = delete;

    void setFile(QSaveFile* file) { m_file = file; }
    QSaveFile* file() const { return m_file; }

    void addCell(const QString& text);
    // A cell known to need no escaping (a number): no scan of its text.
    void addPlainCell(const QString& text) { m_cells.append(text); }
    void endRow();
    void flush() { endRow(); }
    void writeRow(const QString& text);
    // The values are split at every comma, empty pieces kept: "3,of,10" gives three cells, "" one empty cell.
    void writeRow(const QString& key, const QString& values);
    void writeRow(const QString& key, const QString& values, const QString& unit);
    // Discards what was written: the file on disk stays as it was before the export.
    void removeFile();

    static QString escaped(const QString& text);

private:
    QStringList m_cells;
    QSaveFile* m_file = nullptr;
};

} // namespace zor::config
