#pragma once

#include <QByteArray>
#include <QPair>
#include <QVector>
#include <QString>

namespace zor::report {

// One file of a report, written under a temporary name beside its target and renamed over it only when whole, so
// that a failed report leaves nothing at the target and an older file there as it was. The file takes the mode any
// new file gets (the user's umask), or the mode of the file it replaces. A link at the target is written through.
class ReportFile
{
public:
    explicit ReportFile(const QString& target);
    ~ReportFile();
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;

    // Whether the folder of path takes a file of its name (its name is within the file system's limit).
    static bool nameFits(const QString& path);

    // Makes the temporary file; false, with the reason, when the folder does not take it.
    bool create();
    // The temporary file, for a writer that opens it by name.
    const QString& partPath() const { return m_part; }
    const QString& target() const { return m_target; }

    bool write(const QByteArray& bytes);
    // Whether what a writer left in the temporary file is a whole PDF; when not, the reason is the one the file
    // system gives for writing more (a full disk, a size limit) where it gives one.
    bool checkWholePdf();
    // Names the document in a whole PDF's information (key and text, e.g. "Title", "Author"), behind what the
    // printer wrote; empty texts are left out.
    bool appendInfo(const QVector<QPair<QString, QString>>& entries);
    // Puts the file on the disk and renames it over the target; false, with the reason, when either fails.
    bool commit();
    // Removes the temporary file.
    void discard();

    // What failed and why, in the user's words, naming the target.
    const QString& errorString() const { return m_error; }

private:
    bool fail(const QString& reason);
    bool failFromErrno();

    QString m_target;
    // The file that is replaced: the target, or the file a link there points to.
    QString m_destination;
    QString m_part;
    int m_fd = -1;
    QString m_error;
};

// Whether the bytes hold a whole PDF: the end of file mark after a cross-reference table that each of its objects
// stands at, so that a file that lost any part of its bytes is refused.
bool isWholePdf(const QByteArray& bytes);

} // namespace zor::report
