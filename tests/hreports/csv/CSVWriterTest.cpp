/*
 * Checks how CSVWriter escapes a cell, how its row calls turn into bytes, and that an abandoned
 * file leaves an older one alone. The writer works on a QSaveFile that the caller has opened and
 * passed to setFile. Its rows appear under the final name only once the caller commits, so the
 * bytes are read back after that.
 */
#include "hreports/csv/CSVWriter.h"

#include "hreports/csv/CSVTestKit.h"

#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using zor::config::CSVWriter;

namespace {

struct EscapeCase
{
    const char* text;
    const char* written;
};

} // namespace

TEST(CSVWriterTest, cellsHoldingSeparatorBackslashOrLineEndAreEnclosedInBackslashes)
{
    // Inside an enclosed cell each backslash is doubled, so the three characters of the second
    // case become six. Double quotes have no special meaning here, and an empty text stays empty
    // instead of being enclosed.
    const EscapeCase cases[] = {
        {"plain text", "plain text"},
        {"a\\b", "\\a\\\\b\\"},
        {"1,5", "\\1,5\\"},
        {"x (mm) \\ y (mm)", "\\x (mm) \\\\ y (mm)\\"},
        {"two\nlines", "\\two\nlines\\"},
        {"", ""},
        {"\"quoted\"", "\"quoted\""},
    };
    for (const EscapeCase& c : cases)
        EXPECT_EQ(CSVWriter::escaped(QString::fromUtf8(c.text)).toStdString(), c.written) << c.text;
}

// Golden bytes: keyed rows split their values at commas, keep blanks and empty pieces, and go out as UTF-8 without
// a byte-order mark, one line feed per row.
TEST(CSVWriterTest, rowsAreWrittenAsUtf8LinesWithTheirValuesSplitAtCommas)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QSaveFile file(dir.filePath(QStringLiteral("rows.csv")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    CSVWriter writer;
    writer.setFile(&file);
    writer.writeRow(QStringLiteral("#Frame"), QStringLiteral("3,of,10"));
    writer.writeRow(QStringLiteral("#Spec"), QStringLiteral("Buckets,512,FL, 64"));
    // A null value still gives the comma after the key.
    writer.writeRow(QStringLiteral("#Unit serial"), QString());
    // With a single argument the text is one cell, so its commas are enclosed and not split,
    // unlike the values above.
    writer.writeRow(QStringLiteral("Rows,,two empty"));
    writer.writeRow(QStringLiteral("Root Gap"), QStringLiteral("2"), QStringLiteral("mm"));
    writer.addCell(QStringLiteral("Name"));
    writer.addCell(QString::fromUtf8("Δ Scan"));
    writer.addCell(QStringLiteral("a, b"));
    writer.endRow();
    // No cell was added since the last endRow, so this writes just a line feed.
    writer.endRow();
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(zor::csv::test::fileBytes(dir.filePath(QStringLiteral("rows.csv"))),
              QByteArray("#Frame,3,of,10\n"
                         "#Spec,Buckets,512,FL, 64\n"
                         "#Unit serial,\n"
                         "\\Rows,,two empty\\\n"
                         "Root Gap,2,mm\n"
                         "Name,\xCE\x94 Scan,\\a, b\\\n"
                         "\n"));
}

TEST(CSVWriterTest, removingTheFileLeavesTheOlderFileAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.csv"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("older\n");
    }
    QSaveFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    CSVWriter writer;
    writer.setFile(&file);
    writer.writeRow(QStringLiteral("newer"));
    writer.removeFile();
    // Once the file was removed a later commit fails, so the new row cannot replace the old
    // content.
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(zor::csv::test::fileBytes(path), QByteArray("older\n"));
}
