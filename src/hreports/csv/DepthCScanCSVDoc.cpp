/*
 * Writes one row of depths per slice, computed from the distance between two gate positions.
 * build() reads the path values, the unit and the bucket count of the scan once, writes the
 * leading rows and starts the steps; exportFrame() then turns the slice at the current step into a
 * row. The row code never opens the file itself, so the values must be read before runSteps() is
 * called.
 */
#include "hreports/csv/DepthCScanCSVDoc.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"
#include "param/model/Units.h"
#include "ptwutils/lib/HLogger.h"

#include <QProgressDialog>

#include <cstdlib>

namespace zor::config {

DepthCScanCSVDoc::DepthCScanCSVDoc(QWidget* parent)
    : CSVDoc(parent)
{}

DepthCScanCSVDoc::DepthCScanCSVDoc(QWidget* parent, const datasource::SliceList& slices, bool addStartPath)
    : CSVDoc(parent)
    , m_slices(slices)
    , m_addStartPath(addStartPath)
{}

DepthCScanCSVDoc::~DepthCScanCSVDoc() = default;

void DepthCScanCSVDoc::build(QSaveFile& file)
{
    CSVDoc::build(file);
    if (fileId().isEmpty())
        return;
    // A view's rows cover the recording: part of it would pass for all of it.
    if (abandonOverLostFrames())
        return;
    QString unit;
    try {
        param::Transaction guard;
        auto* scan = dynamic_cast<Scan*>(openFile().config().scans()[scanName]);
        // A child that is not a Scan is reported like a missing one, so both cases end in the
        // handler below.
        if (!scan)
            throw param::ChildNotFoundException(&openFile().config().scans(), scanName);
        m_rangePath = scan->rangePath.get().value();
        m_startPath = scan->startPath.get().value();
        unit = datatype::unitSymbol(scan->rangePath.unit(), false);
        m_bucketsPerBeam = scan->bucketsPerBeam.get().value();
    } catch (const param::ChildNotFoundException& e) {
        // The export stops before this class has written a row or started a step.
        HLogger::error(QStringLiteral("DepthCScanCSVDoc::build failed to find file... ") + e.message());
        return;
    }
    writer.writeRow(QLatin1Char('#') + tr("Data Type"), tr("Depth"));
    writer.writeRow(QStringLiteral("#Unit System"), unit);
    writer.writeRow(QStringLiteral("#The data section contains all data information about the scan (Depth)"));
    step = 0;
    endStep = m_slices.slices.size();
    createProgressDialog(tr("Generating CSV Depth File..."), tr("Cancel"), 0, endStep, tr("Export"), true);
    runSteps();
}

void DepthCScanCSVDoc::exportFrame()
{
    const datasource::Slice& slice = m_slices.slices.at(step);
    const datasource::SliceData& data = slice.payload();
    writer.addPlainCell(QString::number(step));
    const quint32 count = slice.count();
    for (quint32 i = 0; i < count; ++i) {
        const int at = int(i);
        // A point without a usable depth gets an empty cell instead of being skipped, which keeps
        // the later points in their columns. The test also guards the division by the bucket count
        // and the two position lists, which may be shorter than the slice.
        if (slice.at(i) > fullScale || m_bucketsPerBeam == 0 || at >= data.referenceGatePositions.size() ||
            at >= data.dataGatePositions.size()) {
            writer.addPlainCell(QString());
            continue;
        }
        // Widened to 64 bits before subtracting, so that distant positions cannot overflow; the
        // order of the two gates does not matter.
        const double distance =
            double(std::llabs(qint64(data.dataGatePositions.at(at)) - qint64(data.referenceGatePositions.at(at))));
        // Positions 150 and 400 with 500 buckets per beam and a range path of 50 give 250 / 500 *
        // 50 = 25, or 35 with a start path of 10 added.
        double depth = distance / double(m_bucketsPerBeam) * m_rangePath;
        if (m_addStartPath)
            depth += m_startPath;
        writer.addPlainCell(number(depth));
    }
    writer.endRow();
    ++step;
    setProgress(step);
}

} // namespace zor::config
