/*
 * Writes the samples of a view as percentages, one row per slice, below a heading that depends on
 * the kind of slice. build() looks at the first slice alone to choose between frame numbers and
 * the unit and depth rows, then starts the steps. exportFrame() writes the slice at the current
 * step, with amplitudeText() making each cell. step, endStep and the unit system must be set
 * before the heading is written, as its helpers read them.
 */
#include "hreports/csv/ViewDataCSVDoc.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "param/Transaction.h"

#include <QProgressDialog>

namespace zor::config {

ViewDataCSVDoc::ViewDataCSVDoc(QWidget* parent)
    : CSVDoc(parent)
{}

ViewDataCSVDoc::ViewDataCSVDoc(QWidget* parent, const datasource::SliceList& slices, bool withDepthAxis)
    : CSVDoc(parent)
    , m_slices(slices)
    , m_withDepthAxis(withDepthAxis)
{}

ViewDataCSVDoc::~ViewDataCSVDoc() = default;

QString ViewDataCSVDoc::amplitudeText(qint16 sample)
{
    // Only the upper bound is tested. A sample equal to fullScale still gets a text, 200, and half
    // of it gives 100.
    if (sample > fullScale)
        return QString();
    return number(double(float(sample) * 200.0f / float(fullScale)));
}

void ViewDataCSVDoc::build(QSaveFile& file)
{
    CSVDoc::build(file);
    if (fileId().isEmpty())
        return;
    // A view's rows cover the recording: part of it would pass for all of it.
    if (abandonOverLostFrames())
        return;
    writer.writeRow(QLatin1Char('#') + tr("Data Type"), tr("ViewData"));
    QString unitName;
    {
        param::Transaction guard;
        m_imperial = unitSystem(&unitName) == 1;
    }
    writer.writeRow(QStringLiteral("#The data section contains all data information about the scan (View Data)"));
    step = 0;
    endStep = m_slices.slices.size();
    createProgressDialog(tr("Generating CSV File..."), tr("Cancel"), 0, endStep, tr("Export"), true);
    // An empty list has no first slice to choose a heading by, so only the rows above are written.
    if (!m_slices.slices.isEmpty()) {
        if (!m_slices.slices.first().payload().indexSteps.isEmpty()) {
            writeFrameNumbers();
        } else {
            writer.writeRow(QStringLiteral("#Unit System"), unitName);
            if (m_withDepthAxis)
                writeDepthAxis();
            writer.writeRow(QStringLiteral("#Frame"), QStringLiteral("Ampl."));
        }
    }
    runSteps();
}

void ViewDataCSVDoc::writeFrameNumbers()
{
    writer.addCell(QStringLiteral("# Scan Frame // Index Frame ->"));
    const quint32 count = m_slices.slices.first().count();
    // The numbers are gathered from the first half of the slices, rounded down: five slices mean
    // slices 0 and 1. With fewer than two slices no number is looked up and the row holds zeros.
    const int halves = endStep > 1 ? endStep / 2 : 0;
    for (quint32 p = 0; p < count; ++p) {
        quint32 m = 0;
        for (int i = 0; i < halves; ++i) {
            const QVector<qint32>& frames = m_slices.slices.at(i).payload().indexSteps;
            // Slices may list fewer points than the first one holds; such a slice adds nothing to
            // the maximum at this point.
            if (p < quint32(frames.size()))
                m = qMax(m, quint32(frames.at(int(p))));
        }
        writer.addPlainCell(QString::number(m));
    }
    writer.endRow();
}

void ViewDataCSVDoc::writeDepthAxis()
{
    quint32 n = 0;
    double start = 0;
    double range = 0;
    {
        param::Transaction guard;
        Scan* scan = dynamic_cast<Scan*>(openFile().config().scans()[scanName]);
        // If the child is not a Scan, n stays 0 and the row holds its label alone, with no
        // division by zero.
        if (scan) {
            n = scan->bucketsPerBeam.get().value();
            start = scan->startPath.get().value();
            range = scan->rangePath.get().value();
        }
    }
    writer.addCell(m_imperial ? QStringLiteral("#Depth (in):") : QStringLiteral("#Depth (mm):"));
    for (quint32 i = 0; i < n; ++i) {
        // With a start of 10, a range of 50 and 500 buckets, bucket 100 lies at 20 and the last
        // one at 59.9; the end of the range is not itself a column.
        const double depth = start + double(i) / double(n) * range;
        writer.addPlainCell(number(m_imperial ? depth * inchPerMillimetre : depth));
    }
    writer.endRow();
}

void ViewDataCSVDoc::exportFrame()
{
    const datasource::Slice& slice = m_slices.slices.at(step);
    // The row is labelled with the position of the slice in the list, counted from 0, not with a
    // recorded frame number.
    writer.addPlainCell(QString::number(step));
    const quint32 count = slice.count();
    const qint16* samples = slice.samples();
    for (quint32 i = 0; i < count; ++i)
        writer.addPlainCell(amplitudeText(samples[i]));
    writer.endRow();
    ++step;
    setProgress(step);
}

} // namespace zor::config
