/*
 * Exports the samples of a recording frame by frame and reads such a file back into a sample
 * vector. build settles the range of frames, then runSteps calls exportFrame for each step and
 * ends in finish, which checks again that no frame was lost. Steps are positions that idOfStep
 * turns into frame ids. The set of recorded ids separates a frame that was never recorded, which
 * is passed over, from a lost one, which gives up the whole export. On import the header lines set
 * the state by which the data rows are read.
 */
#include "hreports/csv/DataCSVDoc.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/inspection/EncodersConfig.h"
#include "hcl/FrameData.h"
#include "hcl/ScanBlock.h"
#include "hcl/StoredFrame.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"
#include "session/Frame.h"
#include "session/Session.h"
#include "storage/Storage.h"

#include <QDebug>
#include <QIODevice>
#include <QProgressDialog>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zor::session {

namespace {

// NaN becomes 0 and values outside the 16-bit range stop at its ends, since casting them directly
// would be undefined. The cast drops any fraction, so callers round beforehand.
qint16 clamped16(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 32767.0)
        return 32767;
    if (value <= -32768.0)
        return -32768;
    return qint16(value);
}

} // namespace

DataCSVDoc::DataCSVDoc(QWidget* parent)
    : CSVDoc(parent)
{
    scanIndex = -1;
}

// A first focal law beyond the int range is held at the largest int instead of turning negative;
// exportFrame then finds it past the last law and starts at law 0.
DataCSVDoc::DataCSVDoc(QWidget* parent, int scan, int firstFrame, int endFrame, unsigned firstFocalLaw, int endFocalLaw,
                       bool raw)
    : CSVDoc(parent)
    , m_firstFrame(firstFrame)
    , m_endFrame(endFrame)
    , m_firstFocalLaw(int(qMin(firstFocalLaw, unsigned(std::numeric_limits<int>::max()))))
    , m_endFocalLaw(endFocalLaw)
    , m_raw(raw)
{
    scanIndex = scan;
}

DataCSVDoc::~DataCSVDoc() = default;

// The inverse of the scaling in exportFrame, where 200 percent is 32752: 100 percent gives 16376,
// and 1 percent gives 163.76, rounded to 164.
qint16 DataCSVDoc::sampleOfPercent(double percent)
{
    return clamped16(std::floor(percent * 32752.0 * 0.005 + 0.5));
}

void DataCSVDoc::build(QSaveFile& file)
{
    CSVDoc::build(file);
    if (fileId().isEmpty())
        return;
    int end = m_endFrame;
    // The one frame asked for, named as the bars count it, when the recording holds no such frame.
    QString unrecorded;
    QString path;
    try {
        // Ends with the try block, so neither abandon nor runSteps below runs under it;
        // exportFrame opens its own for each frame.
        param::Transaction guard;
        config::File& open = openFile();
        m_recorded.clear();
        m_order.clear();
        // For a file not under analysis both containers stay empty: steps are then the frame ids
        // themselves, and the check in finish is skipped.
        if (open.isAnalysis()) {
            const QList<quint64> ids = open.storage().frameIds();
            m_recorded = QSet<quint64>(ids.cbegin(), ids.cend());
            if (m_countsRecorded) {
                m_order = QVector<quint64>(ids.cbegin(), ids.cend());
                // The search below needs ascending order, and askedIds takes the entries at both
                // ends of the range as its lowest and highest id.
                std::sort(m_order.begin(), m_order.end());
            }
        }
        if (m_frameId >= 0 && open.isAnalysis()) {
            // The one frame, by its place among the recorded frames.
            const auto at = std::lower_bound(m_order.cbegin(), m_order.cend(), quint64(m_frameId));
            // With the recorded ids 4, 7 and 9, id 7 is found at position 1 and gives the range 1
            // to 2, a single step. Id 8 lands on 9, does not match and is refused below.
            if (at == m_order.cend() || *at != quint64(m_frameId)) {
                unrecorded = open.storage().frameName(quint64(m_frameId));
                path = open.get().absoluteFilePath();
            } else {
                m_firstFrame = int(at - m_order.cbegin());
                end = m_firstFrame + 1;
            }
        } else if (!m_order.isEmpty()) {
            // The end is exclusive, -1 stands for all recorded frames, and a larger end is cut to
            // their count so that each step has an id in the list.
            end = end == -1 ? int(m_order.size()) : qMin(end, int(m_order.size()));
        } else if (end == -1) {
            // The frames the file holds: an encoded set-up may plan more positions than were recorded.
            end = open.storage().frameCount();
            // The smaller count wins: 500 frames in the file against 800 planned give 500, against
            // 300 planned give 300.
            const config::EncodersConfig& encoders = open.config().encoders();
            if (encoders.setup.isEncoded())
                end = int(qMin<qint64>(end, qint64(encoders.frameQty.get().value())));
        }
    } catch (const param::ChildNotFoundException& e) {
        HLogger::error(QStringLiteral("DataCSVDoc::build failed... ") + e.message());
        return;
    } catch (const Storage::Exception& e) {
        HLogger::error(QStringLiteral("DataCSVDoc::build failed... ") + e.message());
        return;
    }
    if (!unrecorded.isEmpty()) {
        // A file without rows would pass for the frame's data.
        abandon(tr("The CSV file was not written: %1 was not recorded in \"%2\".").arg(unrecorded, path));
        return;
    }
    writer.writeRow(QStringLiteral("#Data Type"),
                    m_raw ? QStringLiteral("Raw Amplitude Data") : QStringLiteral("Amplitude"));
    writer.writeRow(QStringLiteral("#The data section contains all data information about the scan"));
    endStep = end;
    step = m_firstFrame;
    // The maximum is kept from falling below the minimum when the range is empty.
    createProgressDialog(tr("Generating CSV Data File..."), tr("Cancel"), m_firstFrame, qMax(endStep, m_firstFrame),
                         tr("Export"), false);
    runSteps();
}

void DataCSVDoc::exportFrame()
{
    // The stored frame read in place, held while its rows are written.
    Storage::Frame stored;
    // Both buffers are declared ahead of the transaction and outlive it, because the rows are
    // written from them after it has ended.
    QByteArray bytes;
    QString path;
    bool lost = false;
    bool damaged = false;
    try {
        param::Transaction guard;
        config::File& open = openFile();
        path = open.get().absoluteFilePath();
        // A failed read is only logged and leaves the stored frame empty; the checks below then
        // decide whether it is damaged, lost or was never recorded.
        try {
            stored = open.storage().readFrame(idOfStep(step));
        } catch (const Storage::Exception& e) {
            HLogger::error(QStringLiteral("DataCSVDoc::exportFrame failed... ") + e.message());
        }
        // As the open, the views and their exports judge it: a recorded frame whose bytes were written over, or that
        // the index places where the file holds no whole frame (refuseDamaged tells one the file lost since).
        const quint64 id = idOfStep(step);
        damaged = (!stored.isEmpty() || m_recorded.contains(id)) &&
                  hcl::storedFrameForm(open.storage(), id, stored.constData(), stored.size()) ==
                      hcl::StoredFrameForm::Damaged;
        // A recorded frame that no longer reads was lost: another program shortened or changed the file.
        lost = !damaged && stored.isEmpty() && m_recorded.contains(id);
        if (stored.isEmpty() && !lost && m_recorded.isEmpty()) {
            // A file being acquired: the last frame its session delivered.
            if (auto* session = dynamic_cast<Session*>(&open.session())) {
                // The frame is kept in a local so that the record it points to stays valid until
                // its bytes are copied.
                const Frame last = session->lastFrame();
                if (const hcl::FrameData* record = last.rawFrame())
                    bytes = QByteArray(reinterpret_cast<const char*>(record->data()), int(record->size()));
            }
        }
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("DataCSVDoc::exportFrame failed... ") + e.message());
    }
    if (lost) {
        refuseLost(path, qint64(idOfStep(step)));
        return;
    }
    const hcl::FrameData frame =
        stored.isEmpty() ? hcl::FrameData(bytes)
                         : hcl::FrameData(reinterpret_cast<const uchar*>(stored.constData()), stored.size());
    // Each return below leaves the step on the next frame, as runSteps would otherwise repeat this
    // one; the copy keeps the number for the id and the heading.
    const int frameStep = step;
    ++step;
    // A damaged frame: the file would lack it, or hold only its header, without a word.
    if (damaged) {
        refuseDamaged(path, idOfStep(frameStep));
        return;
    }
    // A frame that was never recorded ends here: it is neither lost nor damaged, writes no rows
    // and only moves the progress on.
    if (!frame.isValid()) {
        setProgress(step);
        return;
    }
    const int first = scanIndex == -1 ? 0 : scanIndex;
    const int last = scanIndex == -1 ? int(frame.scanCount()) - 1 : scanIndex;
    // The blocks are gathered before the first row is written, so a missing scan leaves out the
    // frame as a whole and never half of it.
    QVector<hcl::ScanBlock> blocks;
    for (int s = first; s <= last; ++s) {
        const hcl::ScanBlock block = s >= 0 ? frame.scan(quint32(s)) : hcl::ScanBlock();
        // A frame that lacks a wanted scan writes no rows rather than another scan's data.
        if (block.isNull()) {
            setProgress(step);
            return;
        }
        blocks.append(block);
    }
    // The text splits into three cells after the key; readHeaderLine takes the number and the
    // total back from cells 1 and 3.
    writer.writeRow(QStringLiteral("#Frame"), QStringLiteral("%1,of,%2").arg(frameStep + 1).arg(endStep));
    for (int b = 0; b < blocks.size(); ++b) {
        const hcl::ScanBlock& block = blocks.at(b);
        // All of three scans are headed 1,of,3 to 3,of,3, but scan index 1 alone is headed 2,of,2:
        // the total is the last index plus one, not the scan count of the frame.
        writer.writeRow(QStringLiteral("#Scan"), QStringLiteral("%1,of,%2").arg(first + b + 1).arg(last + 1));
        const int beams = int(block.beamCount());
        const quint32 buckets = block.samplesPerBeam();
        // The end is exclusive and -1 means every beam. With 32 beams, first 8 and end 16 write
        // the columns #FL9 to #FL16; a first law at or past the end falls back to 0.
        const int lastLaw = m_endFocalLaw == -1 ? beams : qMin(m_endFocalLaw, beams);
        const int firstLaw = m_firstFocalLaw < lastLaw ? m_firstFocalLaw : 0;
        writer.writeRow(QStringLiteral("#Spec"),
                        QStringLiteral("Buckets,%1,FL, %2").arg(buckets).arg(qMax(0, lastLaw - firstLaw)));
        for (int j = firstLaw; j < lastLaw; ++j)
            writer.addPlainCell(QStringLiteral("#FL") + QString::number(j + 1));
        writer.endRow();
        // One row per sample position, one column per focal law.
        for (quint32 s = 0; s < buckets; ++s) {
            for (int j = firstLaw; j < lastLaw; ++j) {
                const qint16 sample = block.sample(quint32(j), s);
                // Sample 16376 is written as 100 in percent. Six significant digits leave an error
                // of at most 0.0005 percent, under a tenth of a sample, so sampleOfPercent gets
                // the same sample back.
                writer.addPlainCell(m_raw ? QString::number(sample) : number(double(sample) * 200.0 / 32752.0));
                // The vector takes the unscaled sample in either form of the export.
                if (m_samples)
                    m_samples->append(sample);
            }
            writer.endRow();
        }
    }
    setProgress(step);
}

// With the recorded ids 4, 7 and 9, step 1 is id 7. Without a list, or outside it, the step number
// itself is the id.
quint64 DataCSVDoc::idOfStep(int step) const
{
    return step >= 0 && step < int(m_order.size()) ? m_order.at(step) : quint64(step);
}

// Gives the lowest and highest id of the exported range, whose last step is one before the
// exclusive end. For an empty range, or one reaching past the list, it answers false and leaves
// both arguments untouched, which refuseLost relies on.
bool DataCSVDoc::askedIds(quint64& lowest, quint64& highest) const
{
    const int last = endStep - 1;
    if (m_firstFrame < 0 || last < m_firstFrame)
        return false;
    if (m_order.isEmpty()) {
        lowest = quint64(m_firstFrame);
        highest = quint64(last);
        return true;
    }
    if (last >= int(m_order.size()))
        return false;
    lowest = m_order.at(m_firstFrame);
    highest = m_order.at(last);
    return true;
}

void DataCSVDoc::refuseLost(const QString& path, qint64 asked)
{
    // The first frame the file lost among those asked for, as the scan bar counts frames; the one being read when
    // the container cannot say.
    QString frame = tr("frame %1").arg(asked + 1);
    try {
        param::Transaction guard;
        const Storage& storage = openFile().storage();
        quint64 lowest = quint64(asked);
        quint64 highest = quint64(asked);
        // The answer can be ignored: on false both bounds still hold the frame being read.
        askedIds(lowest, highest);
        const qint64 first = storage.firstLostFrame(lowest, highest);
        frame = storage.frameName(quint64(first >= 0 ? first : asked));
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("DataCSVDoc::refuseLost... ") + e.message());
    }
    // Part of the frames would pass for all of them: the export is refused whole.
    abandon(lostFrameWords(frame, path));
}

void DataCSVDoc::refuseDamaged(const QString& path, quint64 id)
{
    QString frame = tr("frame %1").arg(id + 1);
    bool lost = false;
    try {
        param::Transaction guard;
        const Storage& storage = openFile().storage();
        frame = storage.frameName(id);
        // A mapped page the file lost reads as zeros: that frame was cut away, not written over.
        lost = storage.firstLostFrame(id, id) >= 0;
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("DataCSVDoc::refuseDamaged... ") + e.message());
    }
    // When the storage throws before it can tell, the flag is still false and the frame is
    // reported as damaged.
    if (lost)
        refuseLost(path, qint64(id));
    else
        abandon(damagedFrameWords(frame, path));
}

void DataCSVDoc::finish()
{
    // A frame read in place whose pages the file lost meanwhile reads as zeros: what was written is checked once
    // more before it is kept.
    if (!m_recorded.isEmpty()) {
        QString path;
        qint64 first = -1;
        // Among the frames written: by id, or among the recorded frames the steps counted.
        quint64 lowest = 0;
        quint64 highest = 0;
        if (askedIds(lowest, highest)) {
            try {
                param::Transaction guard;
                config::File& open = openFile();
                path = open.get().absoluteFilePath();
                first = open.storage().firstLostFrame(lowest, highest);
            } catch (const Exception& e) {
                HLogger::error(QStringLiteral("DataCSVDoc::finish... ") + e.message());
            }
        }
        if (first >= 0)
            refuseLost(path, first);
    }
    // Reached after a refusal as well, so the base completes its own closing work on either path.
    CSVDoc::finish();
}

bool DataCSVDoc::import(QIODevice& device)
{
    if (!m_samples)
        return false;
    // The maximum of 1 holds only until a "#Frame" line brings the real total.
    createProgressDialog(tr("Loading CSV Data File..."), tr("Cancel"), 0, 1, tr("Import"), false);
    m_samples->clear();
    // Stays false until a version line is accepted; data rows before that are passed over, and a
    // file without such a line fails.
    m_versionOk = false;
    bool refused = false;
    while (!device.atEnd() && !isCancelled() && !refused) {
        // Two bytes above the limit are enough to tell the cases apart. With a limit of 10, ten
        // bytes and a line end make 11 and pass, while 11 bytes without a line end, or 12 of any
        // kind, are refused.
        QByteArray line = device.readLine(maxLineBytes + 2);
        if (line.size() > maxLineBytes + 1 || (line.size() > maxLineBytes && !line.endsWith('\n'))) {
            HLogger::error(
                QStringLiteral("DataCSVDoc::import refused... a line is longer than %1 bytes").arg(maxLineBytes));
            refused = true;
            break;
        }
        // Anything from the first zero byte on is cut off, the line end included.
        const int zero = line.indexOf('\0');
        if (zero >= 0)
            line.truncate(zero);
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const QStringList cells = QString::fromLatin1(line).split(QLatin1Char(','));
        // readHeaderLine refuses a file by cancelling the dialog, which ends the loop through
        // isCancelled; a data row refuses it through the flag.
        if (line.startsWith('#'))
            readHeaderLine(cells);
        else if (m_versionOk && !readDataRow(cells))
            refused = true;
    }
    // Settled while the dialog still exists, because a cancel counts as failure.
    const bool ok = !refused && !isCancelled() && m_versionOk;
    setProgress(endStep);
    delete progressDialog;
    progressDialog = nullptr;
    return ok;
}

void DataCSVDoc::readHeaderLine(const QStringList& cells)
{
    const QString& key = cells.first();
    if (key == QLatin1String("#CSV File Version")) {
        // A missing or unreadable version cell reads as 0 and is refused like an old version.
        const double version = cells.value(1).toDouble();
        if (version < 1.3) {
            progressDialog->cancel();
            HLogger::error(QStringLiteral("File version too old to be imported correctly"));
        } else {
            m_versionOk = true;
        }
    } else if (key == QLatin1String("#Data Type")) {
        const QString type = cells.value(1);
        // The type named in the file replaces the setting of the document and decides how
        // readDataRow converts the cells after it.
        m_raw = type == QLatin1String("Raw Amplitude Data");
        if (!m_raw && type != QLatin1String("Amplitude")) {
            progressDialog->cancel();
            HLogger::error(QStringLiteral("File not in a know data format, can't be imported correctly"));
        }
    } else if (key == QLatin1String("#Frame")) {
        // The cells 3,of,10 give step 2 and end 10. Missing cells read as 0, hence the lower bound
        // on the maximum.
        step = cells.value(1).toInt() - 1;
        endStep = cells.value(3).toInt();
        progressDialog->setMaximum(qMax(endStep, progressDialog->minimum()));
        progressDialog->setValue(step);
    } else if (key == QLatin1String("#Scan")) {
        scanIndex = cells.value(1).toInt() - 1;
    }
}

// Takes at most one sample from a row. Only a full sample vector answers false and stops the
// import; a row that does not start with a number, or is too short, is skipped with true.
bool DataCSVDoc::readDataRow(const QStringList& cells)
{
    bool number = false;
    cells.first().toDouble(&number);
    if (!number) {
        qDebug() << "Data row is not a number !! This row will be ignored:" << cells;
        return true;
    }
    // The first focal law serves as the column index here, so the other columns of the row are not
    // imported.
    if (m_firstFocalLaw >= cells.size())
        return true;
    if (m_samples->size() >= maxSamples) {
        HLogger::error(QStringLiteral("DataCSVDoc::import refused... more than %1 samples").arg(maxSamples));
        return false;
    }
    const QString& cell = cells.at(m_firstFocalLaw);
    qint16 sample = 0;
    // Raw cells are cut to whole numbers and clamped: 12.9 gives 12 and 40000 gives 32767. An
    // unreadable cell gives 0 in both forms, so the row still counts as a sample.
    if (m_raw) {
        bool ok = false;
        const double value = cell.toDouble(&ok);
        sample = ok ? clamped16(std::trunc(value)) : 0;
    } else {
        sample = sampleOfPercent(cell.toDouble());
    }
    m_samples->append(sample);
    return true;
}

} // namespace zor::session
