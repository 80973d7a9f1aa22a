#pragma once

#include "hreports/csv/CSVDoc.h"

#include <QSet>
#include <QVector>

#include <limits>

namespace zor::session {

// The recorded samples of a range of frames, scans and focal laws, as raw 16-bit values or in percent of full
// screen height; read back, a file of this form gives the samples of one column as a reference A-scan.
class DataCSVDoc : public config::CSVDoc
{
    Q_OBJECT

public:
    // The import refuses longer lines and more samples.
    static constexpr int maxLineBytes = 64 * 1024;
    static constexpr int maxSamples = 1 << 20;

    explicit DataCSVDoc(QWidget* parent);
    // Frames and focal laws from the first (0-based) to the end (exclusive; -1 for all).
    DataCSVDoc(QWidget* parent, int scanIndex, int firstFrame, int endFrame, unsigned firstFocalLaw, int endFocalLaw,
               bool raw);
    ~DataCSVDoc() override;

    // The frames from first to end count a recording's recorded frames in the order of their ids (the sheet's
    // dialog counts them so), not frame ids: a raster's ids leave gaps between its lines, and a scan started past
    // the axis's origin leaves one in front. A file being acquired counts by id still.
    void setCountsRecordedFrames(bool counts) { m_countsRecorded = counts; }
    // Exports the one frame of that id (a view's frame at its cursor), numbered among the recorded frames as the
    // sheet's dialog counts them; a recording that holds no frame of that id is refused in words rather than
    // written without rows. A file being acquired exports the frame of that number, the constructor's range.
    void setFrameId(quint64 id)
    {
        m_frameId = qint64(qMin(id, quint64(std::numeric_limits<qint64>::max())));
        m_countsRecorded = true;
    }

    // Every written sample is appended to the vector, which the import fills.
    void setAmplitudeVector(QVector<signed short>* samples) { m_samples = samples; }

    // A percent of full screen height as a sample, rounded half up and kept in 16 bits.
    static qint16 sampleOfPercent(double percent);

protected:
    void build(QSaveFile& file) override;
    bool import(QIODevice& device) override;
    void exportFrame() override;
    void finish() override;

private:
    // Gives the export up over a frame the file lost (asked: the frame being read), naming the first frame it lost
    // among those asked for.
    void refuseLost(const QString& path, qint64 asked);
    // Gives the export up over the recorded frame of that id whose bytes are not a frame's.
    void refuseDamaged(const QString& path, quint64 id);
    // The ids from the first frame asked for to the last one; false before the range is known.
    bool askedIds(quint64& lowest, quint64& highest) const;
    void readHeaderLine(const QStringList& cells);

    // False when the samples would grow past their bound.
    bool readDataRow(const QStringList& cells);

    int m_firstFrame = 0;
    int m_endFrame = -1;
    int m_firstFocalLaw = 0;
    int m_endFocalLaw = -1;
    bool m_raw = false;
    bool m_versionOk = false;
    QVector<signed short>* m_samples = nullptr;
    // The ids of a data file's recorded frames; empty for a file being acquired.
    QSet<quint64> m_recorded;
    bool m_countsRecorded = false;
    // With setFrameId, the one frame's id; -1 for the range.
    qint64 m_frameId = -1;
    // With m_countsRecorded, the recorded frames' ids in ascending order: a step's frame.
    QVector<quint64> m_order;
    // The id of the frame of a step.
    quint64 idOfStep(int step) const;
};

} // namespace zor::session
