#pragma once

#include "hreports/csv/CSVWriter.h"

#include <QString>
#include <QWidget>

#include <limits>

class QIODevice;
class QProgressDialog;
class QSaveFile;

namespace zor::config {

class File;

// The base of every CSV document: created on the caller's stack for one call of save, exportToFile, open or
// importFromFile. An export writes the common header, then the document's own rows; a stepped export counts its
// steps in a window-modal progress dialog, and a cancel there leaves the file on disk as it was (the rows go
// through a QSaveFile, committed only when complete). The caller names the open file (its id under "files"):
// nothing here reaches up to the window that shows it.
class CSVDoc : public QWidget
{
    Q_OBJECT

public:
    // Samples above full scale carry no amplitude; lengths in inches.
    static constexpr qint16 fullScale = 32752;
    static constexpr double inchPerMillimetre = 0.03937007874015748;

    explicit CSVDoc(QWidget* parent);
    ~CSVDoc() override;

    void setFileId(const QString& fileId) { m_fileId = fileId; }
    const QString& fileId() const { return m_fileId; }
    void setScanName(const QString& name) { scanName = name; }
    // The frames the view's rows were read from (one index line of a raster), when not the whole recording: a
    // damaged frame outside them is in none of its rows.
    void setFramesCovered(quint64 lowest, quint64 highest)
    {
        m_coveredLowest = lowest;
        m_coveredHighest = highest;
    }

    // Writes the document; false when the file cannot be opened or written, which the user is told with the
    // reason and which leaves no new file at the path and an older one there as it was. A cancelled export answers
    // true.
    bool exportToFile(const QString& path);
    // Why the last export failed: the file and the reason; empty after one that did not.
    const QString& errorString() const { return m_error; }
    // Whether a failed export tells the user itself (the default); a caller that tells the failure in its own
    // message turns it off, so that the user gets one box.
    void setTellsFailures(bool tells) { m_tellsFailures = tells; }
    bool importFromFile(const QString& path);
    // Reads an open device as importFromFile reads its file.
    bool importFromDevice(QIODevice& device) { return import(device); }
    // Asks for a file name proposed from the open file, the scan and the suffix, then writes; false on cancel.
    bool save(const QString& suffix);
    bool open();
    // The views' export: the save dialog with the suffix for an empty name, else that file.
    bool saveOrExport(const QString& fileName, const QString& suffix)
    {
        return fileName.isEmpty() ? save(suffix) : exportToFile(fileName);
    }

    // Stands in for the file dialogs (tests): answers the chosen name, empty for cancel.
    using FileDialog = QString (*)(bool forSaving, QWidget* parent, const QString& caption, const QString& start,
                                   const QString& filter);
    static void setFileDialog(FileDialog dialog);

protected:
    // Binds the writer to the file and writes the common header; fileId() is empty afterwards when the file is
    // not open, and the subclasses then write nothing more.
    virtual void build(QSaveFile& file);
    virtual bool import(QIODevice& device);
    virtual void exportFrame();
    // Closes the progress dialog and completes the file, or discards it when the user cancelled.
    virtual void finish();

    // The open file named fileId(); ChildNotFoundException when it is not open. Under the caller's transaction.
    File& openFile() const;
    // The preferences' unit system (0 metric, 1 imperial) and its name; under the caller's transaction.
    static int unitSystem(QString* name = nullptr);
    // The text of a number as the documents write it: 'g' with 6 significant digits.
    static QString number(double value) { return QString::number(value, 'g', 6); }
    void createProgressDialog(const QString& label, const QString& cancelText, int minimum, int maximum,
                              const QString& title, bool show);
    bool isCancelled() const;
    void setProgress(int value);
    // exportFrame while steps remain and the user has not cancelled, then finish.
    void runSteps();
    // Gives the export up whole: no file is left at the path (an older one stays as it was), the steps stop and
    // the user is told why (unless the caller tells failures itself); errorString() answers the words.
    void abandon(const QString& words);
    // The words of an export refused because the recording at path lost frame (named as the bars count it, see
    // Storage::frameName) while it was open.
    static QString lostFrameWords(const QString& frame, const QString& path);
    // The words of an export refused because the bytes of the recording's frame (named as the bars count it) at path
    // are not those of a recorded frame: another program wrote over them.
    static QString damagedFrameWords(const QString& frame, const QString& path);
    // A view's export over the open file's recording: given up whole (see abandon) when another program shortened
    // the recording or copied another file over it since it was opened, or wrote over the bytes of a frame among
    // those covered (see setFramesCovered), so that the rows of the frames it lost pass neither for data nor for gaps
    // no frame covered. Answers whether it was given up.
    bool abandonOverLostFrames();

    CSVWriter writer;
    int scanIndex = -1;
    QString scanName;
    int step = 0;
    int endStep = 0;
    QProgressDialog* progressDialog = nullptr;

private:
    bool commitOutput();
    void failed(const QSaveFile& file);

    QString m_fileId;
    QSaveFile* m_output = nullptr;
    bool m_committed = false;
    bool m_commitOk = false;
    bool m_discarded = false;
    bool m_abandoned = false;
    QString m_error;
    bool m_tellsFailures = true;
    quint64 m_coveredLowest = 0;
    quint64 m_coveredHighest = std::numeric_limits<quint64>::max();
};

} // namespace zor::config
