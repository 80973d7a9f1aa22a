/*
 * Takes a CSV export from the file dialog to the finished file and holds the parts that concrete
 * documents share. save() proposes a name and calls exportToFile(), which opens a QSaveFile, runs
 * build() and settles the result. A stepwise export goes through runSteps(), which ends in
 * finish(). The flags for committed, discarded and abandoned are shared by these methods and
 * decide whether the target file is replaced and what the caller is told.
 */
#include "hreports/csv/CSVDoc.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "hcl/StoredFrame.h"
#include "param/ChildNotFoundException.h"
#include "param/enums/Enum.h"
#include "param/enums/EnumsPrefs.h"
#include "param/model/Prefs.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "ptwutils/lib/CommitWhole.h"
#include "ptwutils/lib/HLogger.h"
#include "ptwutils/lib/MessageQueue.h"
#include "storage/Storage.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>
#include <QSaveFile>
#include <QSettings>

#include <atomic>
#include <typeinfo>

namespace zor::config {

namespace {

// Null means the Qt dialogs; a function stored here answers both open and save requests in their
// place.
std::atomic<CSVDoc::FileDialog> fileDialogHook{nullptr};

const QString lastDirectoryKey = QStringLiteral("lastdirectorycsv");

QString askFileName(bool forSaving, QWidget* parent, const QString& caption, const QString& start,
                    const QString& filter)
{
    if (const CSVDoc::FileDialog hook = fileDialogHook.load())
        return hook(forSaving, parent, caption, start, filter);
    return forSaving ? QFileDialog::getSaveFileName(parent, caption, start, filter)
                     : QFileDialog::getOpenFileName(parent, caption, start, filter);
}

QString startDirectory(const QSettings& settings)
{
    // Without a remembered directory the application's MyFilesPath property is used, and without
    // an application object the result is empty.
    return settings.value(lastDirectoryKey, qApp ? qApp->property("MyFilesPath") : QVariant()).toString();
}

// A part of a proposed file name: a view kind named "S/L-scan" or a scan named with a slash would otherwise put the
// file into a folder that does not exist, and the dialog then offers the name's last part alone.
QString fileNamePart(QString part)
{
    for (const QChar c : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':'), QLatin1Char('*'), QLatin1Char('?'),
                          QLatin1Char('"'), QLatin1Char('<'), QLatin1Char('>'), QLatin1Char('|')})
        part.replace(c, QLatin1Char('-'));
    return part;
}

} // namespace

CSVDoc::CSVDoc(QWidget* parent)
    : QWidget(parent)
{}

CSVDoc::~CSVDoc() = default;

void CSVDoc::setFileDialog(FileDialog dialog)
{
    fileDialogHook.store(dialog);
}

File& CSVDoc::openFile() const
{
    return config::openFile(m_fileId);
}

int CSVDoc::unitSystem(QString* name)
{
    param::Param* prefsParam = param::System::instance()->findChild(QStringLiteral("prefs"));
    auto* prefs = dynamic_cast<param::Prefs*>(prefsParam);
    // Missing preferences or a missing unit system count as value 0.
    const int value = prefs && prefs->unitSystem() ? int(prefs->unitSystem()->get().value()) : 0;
    if (name) {
        // The value is checked against the list before it is used as an index; one outside it gets
        // a substitute text made from the enum type and the number.
        const QStringList& names = enums::Prefs::UnitSystem::strings;
        *name = value >= 0 && value < names.size()
                    ? names.at(value)
                    : detail::outOfRangeEnumText(typeid(enums::Prefs::UnitSystem::E).name(), value);
    }
    return value;
}

bool CSVDoc::exportToFile(const QString& path)
{
    m_error.clear();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        failed(file);
        return false;
    }
    // Set before build(), because finish() and abandon() reach the output through this pointer.
    m_output = &file;
    // The flags describe one export, so they are cleared for each run; a result left from the last
    // one would make commitOutput() skip the commit.
    m_committed = m_commitOk = m_discarded = m_abandoned = false;
    build(file);
    // An abandoned export fails. One the user cancelled counts as success although nothing is
    // committed. Otherwise commitOutput() commits now, or repeats the result if finish() has
    // already done so.
    const bool ok = !m_abandoned && (m_discarded || commitOutput());
    // The file is local to this call, so the writer and m_output must let go of it before it is
    // destroyed.
    writer.setFile(nullptr);
    m_output = nullptr;
    return ok;
}

void CSVDoc::failed(const QSaveFile& file)
{
    m_error = QFileInfo(file.fileName()).absoluteFilePath() + QStringLiteral(": ") + file.errorString();
    HLogger::error(QStringLiteral("CSVDoc::exportToFile failed... ") + m_error);
    // With m_tellsFailures off, the failure is found only in m_error and the log.
    if (m_tellsFailures)
        gui::postMessage(gui::MessageQueue::Critical, tr("Error writing CSV file.") + QLatin1Char('\n') + m_error);
}

bool CSVDoc::commitOutput()
{
    if (!m_committed && m_output) {
        // Marked before the attempt, so a failed commit is neither tried nor reported a second
        // time; later calls return the stored result.
        m_committed = true;
        m_commitOk = io::commitWhole(*m_output);
        if (!m_commitOk)
            failed(*m_output);
    }
    return m_commitOk;
}

bool CSVDoc::importFromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const bool ok = import(file);
    file.close();
    return ok;
}

bool CSVDoc::save(const QString& suffix)
{
    QString name;
    try {
        // The transaction covers only the making of the name and ends before the modal dialog
        // opens.
        param::Transaction guard;
        File& file = openFile();
        QString scanPart;
        if (!scanName.isEmpty())
            scanPart = fileNamePart(file.config().scans()[scanName]->uiNameLong()) + QLatin1Char('_');
        // A file with base name "plate", a scan shown as "S/L" and the suffix "Table" give
        // "plate_S-L_Table.csv".
        name =
            file.get().completeBaseName() + QLatin1Char('_') + scanPart + fileNamePart(suffix) + QStringLiteral(".csv");
    } catch (const param::ChildNotFoundException& e) {
        HLogger::error(QStringLiteral("CSVDoc::save failed... ") + e.message());
        return false;
    }
    QSettings settings(QStringLiteral("Dravik"), QStringLiteral("ZentrelW6"));
    const QString chosen = askFileName(true, this, tr("Save to CSV file"),
                                       startDirectory(settings) + QDir::separator() + name, QStringLiteral("*.csv"));
    if (chosen.isEmpty())
        return false;
    // Remembered before the export runs, so the directory is kept even if writing fails.
    settings.setValue(lastDirectoryKey, QFileInfo(chosen).absolutePath());
    return exportToFile(chosen);
}

bool CSVDoc::open()
{
    QSettings settings(QStringLiteral("Dravik"), QStringLiteral("ZentrelW6"));
    const QString chosen =
        askFileName(false, this, tr("Open CSV file"), startDirectory(settings), QStringLiteral("*.csv"));
    if (chosen.isEmpty())
        return false;
    settings.setValue(lastDirectoryKey, QFileInfo(chosen).absolutePath());
    return importFromFile(chosen);
}

// Attaches the writer and puts out the rows that identify the source file. A derived build() calls
// this first and then adds its own rows.
void CSVDoc::build(QSaveFile& output)
{
    writer.setFile(&output);
    QString fileName;
    QString unitSerial;
    QString version;
    try {
        param::Transaction guard;
        File& file = openFile();
        unitSerial = file.unitSerial().get().value();
        // A storage error costs only the version and the file name, which become N/A; the unit
        // serial read before it is kept and the export goes on.
        try {
            const Storage& storage = file.storage();
            version = QString::number(storage.value(QStringLiteral("dataFileVersion"), 1u).toUInt());
            // An analysis file adds its frame version: data version 3 with frame version 2 reads
            // "3.2".
            if (file.isAnalysis())
                version +=
                    QLatin1Char('.') + QString::number(storage.value(QStringLiteral("frameVersion"), 1u).toUInt());
            fileName = file.get().fileName();
        } catch (const Storage::Exception&) {
            version = fileName = QStringLiteral("N/A");
        }
    } catch (const param::ChildNotFoundException& e) {
        HLogger::error(QStringLiteral("CSVDoc::build failed... ") + e.message());
        // The empty id tells a derived build() that there is no file to export.
        m_fileId.clear();
        return;
    }
    writer.writeRow(QStringLiteral("#Data export from file"), fileName);
    writer.writeRow(QStringLiteral("#Zentrel version"), QCoreApplication::applicationVersion());
    writer.writeRow(QStringLiteral("#Unit serial"), unitSerial);
    writer.writeRow(QStringLiteral("#DUZoziFile"), version);
    writer.writeRow(QStringLiteral("#CSV File Version"), QStringLiteral("1.3"));
}

// A document without its own import refuses the file, and importFromFile() passes that on as
// false.
bool CSVDoc::import(QIODevice&)
{
    return false;
}

void CSVDoc::exportFrame()
{
    qDebug() << "CSVDoc::exportFrame step:" << step;
}

void CSVDoc::createProgressDialog(const QString& label, const QString& cancelText, int minimum, int maximum,
                                  const QString& title, bool show)
{
    // Replaces a dialog left from an earlier run, so there is one at a time.
    delete progressDialog;
    progressDialog = new QProgressDialog(label, cancelText, minimum, maximum, this);
    progressDialog->setWindowModality(Qt::WindowModal);
    progressDialog->setWindowTitle(title);
    // Shown once the export looks long enough to need it: a shown modal dialog runs the event loop at every step,
    // which cost a short export several times its writing while the sheet was busy.
    if (show)
        progressDialog->setMinimumDuration(400);
    // Starts the clock against which the dialog measures its minimum duration.
    progressDialog->setValue(0);
}

bool CSVDoc::isCancelled() const
{
    // Without a dialog there is nothing to cancel, so the answer is false.
    return progressDialog && progressDialog->wasCanceled();
}

void CSVDoc::setProgress(int value)
{
    if (progressDialog)
        progressDialog->setValue(value);
}

void CSVDoc::runSteps()
{
    // The loop does not advance step itself: exportFrame() must do so, or the loop ends only by
    // cancelling or abandoning. Both are tested before each step, so a step that has begun runs to
    // its end.
    while (step < endStep && !isCancelled() && !m_abandoned)
        exportFrame();
    finish();
}

QString CSVDoc::lostFrameWords(const QString& frame, const QString& path)
{
    return tr("The CSV file was not written: %1 of \"%2\" cannot be read any more. Another program "
              "shortened or changed the file while it was open; close it and open it again.")
        .arg(frame, path);
}

QString CSVDoc::damagedFrameWords(const QString& frame, const QString& path)
{
    return tr("The CSV file was not written: %1 of \"%2\" is damaged: its bytes do not have the form of a recorded "
              "frame.")
        .arg(frame, path);
}

// Returns true when the export was given up. Lost frames are looked for first, and the damage
// check runs only if there are none, over the range m_coveredLowest to m_coveredHighest.
bool CSVDoc::abandonOverLostFrames()
{
    // Declared outside the try block so that a finding survives an exception: if naming the frame
    // throws, the export is still abandoned, with an empty frame name. An exception before any
    // finding is only logged, and the result is false.
    qint64 first = -1;
    qint64 damaged = -1;
    QString path;
    QString frame;
    try {
        param::Transaction guard;
        File& file = openFile();
        path = file.get().absoluteFilePath();
        const Storage& storage = file.storage();
        if (storage.isOpen()) {
            first = storage.firstLostFrame();
            if (first < 0 && file.isAnalysis()) {
                // A frame whose bytes another program wrote over reads as no frame: its row would pass for a place
                // the scan did not record.
                damaged = hcl::firstDamagedFrame(storage, m_coveredLowest, m_coveredHighest);
            }
        }
        if (first >= 0 || damaged >= 0)
            frame = storage.frameName(quint64(first >= 0 ? first : damaged));
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("CSVDoc::abandonOverLostFrames... ") + e.message());
    }
    // The message is given after the transaction has closed.
    if (first >= 0)
        abandon(lostFrameWords(frame, path));
    else if (damaged >= 0)
        abandon(damagedFrameWords(frame, path));
    return first >= 0 || damaged >= 0;
}

void CSVDoc::abandon(const QString& words)
{
    // The first reason stands; later calls change nothing and post no second message.
    if (m_abandoned)
        return;
    m_abandoned = true;
    // Claiming the commit as done and failed keeps a later commitOutput() from committing the
    // file.
    m_committed = true;
    m_commitOk = false;
    if (m_output)
        m_output->cancelWriting();
    m_error = words;
    HLogger::error(QStringLiteral("CSVDoc::exportToFile failed... ") + m_error);
    if (m_tellsFailures)
        gui::postMessage(gui::MessageQueue::Critical, tr("Error writing CSV file.") + QLatin1Char('\n') + m_error);
}

// Ends the export and settles the output if a progress dialog was in use. Without one it only
// closes the last row and leaves the commit to exportToFile().
void CSVDoc::finish()
{
    if (!progressDialog) {
        writer.endRow();
        return;
    }
    // Read before the last value: reaching the maximum resets the dialog.
    const bool cancelled = progressDialog->wasCanceled();
    progressDialog->setValue(progressDialog->maximum());
    if (cancelled || m_abandoned) {
        writer.removeFile();
        // Only a user's cancel counts as discarded. If the export was also abandoned,
        // exportToFile() tests that first and reports a failure.
        m_discarded = cancelled;
    } else {
        writer.endRow();
        // Committed while the dialog still exists; exportToFile() later gets the same result
        // without a second commit.
        commitOutput();
    }
    delete progressDialog;
    // Cleared because isCancelled(), setProgress() and a further finish() test this pointer.
    progressDialog = nullptr;
}

} // namespace zor::config
