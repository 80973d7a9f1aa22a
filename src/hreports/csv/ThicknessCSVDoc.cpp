/*
 * Writes a grid of interpolated depths, with slices as rows and beams as columns. build() writes
 * the leading rows and the row of x positions, then starts the steps; exportFrame() writes one
 * slice per step. Both get the beam records from beamGeometry() and find the beam of a source
 * bucket by dividing it by the buckets per beam. The unit system is read once in build(), so the
 * rows of an export agree on it.
 */
#include "hreports/csv/ThicknessCSVDoc.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/scan/ScanList.h"
#include "config/scan/ScanPA.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"

#include <QProgressDialog>

namespace zor::config {

namespace {

// As built, it stands for a scan that is not phased-array. The flag tells that case from a
// phased-array scan whose list of points is empty.
struct BeamGeometry
{
    bool phasedArray = false;
    quint32 buckets = 0;
    QVector<Scan::InterExitPoint> points;
};

// The scan's beam records and samples per beam, under the caller's transaction.
BeamGeometry beamGeometry(File& file, const QString& scanName)
{
    BeamGeometry geometry;
    // The lookup may throw ChildNotFoundException, which both callers catch; a scan of another
    // type is no error and gives the default geometry.
    auto* scan = dynamic_cast<ScanPA*>(file.config().scans()[scanName]);
    if (!scan)
        return geometry;
    geometry.phasedArray = true;
    geometry.points = scan->interExitPointList.get();
    geometry.buckets = scan->bucketsPerBeam.get().value();
    return geometry;
}

} // namespace

ThicknessCSVDoc::ThicknessCSVDoc(QWidget* parent)
    : CSVDoc(parent)
{}

ThicknessCSVDoc::ThicknessCSVDoc(QWidget* parent, const datasource::SliceList& slices, double, double)
    : CSVDoc(parent)
    , m_slices(slices)
{}

ThicknessCSVDoc::~ThicknessCSVDoc() = default;

void ThicknessCSVDoc::build(QSaveFile& file)
{
    CSVDoc::build(file);
    if (fileId().isEmpty())
        return;
    // A view's rows cover the recording: part of it would pass for all of it.
    if (abandonOverLostFrames())
        return;
    {
        param::Transaction guard;
        m_imperial = unitSystem() == 1;
    }
    writer.writeRow(QLatin1Char('#') + tr("Data Type"), tr("Thickness"));
    writer.writeRow(QStringLiteral("#The data section contains all data information about the scan (Thickness)"));
    step = 0;
    endStep = m_slices.slices.size();
    createProgressDialog(tr("Generating CSV Depth File..."), tr("Cancel"), 0, endStep, tr("Export"), true);
    BeamGeometry geometry;
    try {
        param::Transaction guard;
        geometry = beamGeometry(openFile(), scanName);
    } catch (const param::ChildNotFoundException& e) {
        HLogger::error(QStringLiteral("ThicknessCSVDoc::build()... ") + e.message());
        return;
    }
    // Without beam records (not a phased-array scan) or without slices there is no grid to write.
    if (!geometry.phasedArray || m_slices.slices.isEmpty()) {
        // Closes the range at the current step, so that finish() runs with no rows left to write;
        // runSteps() is not called on this path.
        endStep = step;
        finish();
        return;
    }
    writer.addCell(QStringLiteral("x (mm) \\ y (mm)"));
    const quint32 b = geometry.buckets;
    for (const qint32 v : m_slices.slices.first().payload().sourceBuckets) {
        // Source buckets count on through the beams: with 500 per beam, bucket 1300 lies in beam 2
        // (counted from 0). A negative bucket or a bucket count of zero gives -1, and the column
        // keeps its place with an empty heading.
        const qint64 k = b > 0 && v >= 0 ? qint64(v) / b : -1;
        writer.addPlainCell(k >= 0 && k < geometry.points.size() ? number(geometry.points.at(int(k)).startPoint.x())
                                                                 : QString());
    }
    writer.endRow();
    runSteps();
}

void ThicknessCSVDoc::exportFrame()
{
    // Read again at each step under a transaction of its own, so none is held from one row to the
    // next.
    BeamGeometry geometry;
    try {
        param::Transaction guard;
        geometry = beamGeometry(openFile(), scanName);
    } catch (const param::ChildNotFoundException& e) {
        HLogger::error(QStringLiteral("ThicknessCSVDoc::perform() failed... ") + e.message());
        // The row is given up before a cell of it is written, and step stays where it is.
        progressDialog->cancel();
        return;
    }
    const datasource::Slice& slice = m_slices.slices.at(step);
    const datasource::SliceData& data = slice.payload();
    // Dividing by a floating-point number keeps the fraction: 12500 becomes 12.5. A null slice is
    // placed at 0.
    writer.addPlainCell(number(slice.isNull() ? 0.0 : data.scanEncoder / 1000.0));
    const quint32 b = geometry.buckets;
    for (int i = 0; i < data.sourceBuckets.size(); ++i) {
        const qint32 v = data.sourceBuckets.at(i);
        // The index is checked before the sample is read, since the slice may hold fewer samples
        // than there are source buckets.
        const bool shown = quint32(i) < slice.count() && slice.at(quint32(i)) <= fullScale;
        const qint64 k = b > 0 && v >= 0 ? qint64(v) / b : -1;
        if (!shown || k < 0 || k >= geometry.points.size()) {
            writer.addPlainCell(QString());
            continue;
        }
        const qint64 s = qint64(v) - k * b;
        const Scan::InterExitPoint& point = geometry.points.at(int(k));
        const double z0 = point.startPoint.z();
        const double z1 = point.stopPoint.z();
        // Linear between the start and stop points of the beam. Bucket 1300 at 500 per beam leaves
        // an offset of 300; with z from 5 to 45 the depth is 5 + 40 * 300 / 500 = 29. The offset
        // stays below the bucket count, so the stop point itself is not reached.
        const double depth = z0 + (z1 - z0) * double(s) / double(b);
        writer.addPlainCell(number(m_imperial ? depth * inchPerMillimetre : depth));
    }
    writer.endRow();
    ++step;
    setProgress(step);
}

} // namespace zor::config
