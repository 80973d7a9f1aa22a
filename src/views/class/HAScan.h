#pragma once

#include "views/class/HView.h"

#include <QVector>

#include <mutex>

namespace zor::hcl {
class FrameData;
}

// One A-scan: the samples of the master cursor's beam (and, for recorded data, its frame) against the sound path,
// with the envelope, the reference trace, half-skip lines, the curve and IFT gate cursors the scan uses and the
// TOFD marks. The interface-following cursors ask for raw positions, which leave the interface shift out.
class HAScan : public HView
{
    Q_OBJECT

public:
    HAScan(const QString& fileKey, const QString& scanId, const QString& masterCursorName);
    ~HAScan() override;

    QList<zor::cursor::AxisDescriptor> linkableAxes() const override;
    bool isHorizontalAxisMirrored() const override { return mViewState.orientation == 1; }
    // Amplitudes grow upwards in the horizontal orientations.
    bool isVerticalAxisMirrored() const override
    {
        return mViewState.orientation == 0 || mViewState.orientation == 1 || mViewState.orientation == 3;
    }
    zor::cursor::Axis horizontalAxis() const override;
    zor::cursor::Axis verticalAxis() const override;
    void resize(int width, int height, QWidget* widget = nullptr) override;

    // The limits of the two directions; raw leaves the interface shift out.
    void horizontalLimits(float& start, float& end, bool raw) const;
    void verticalLimits(float& start, float& end, bool raw) const;
    void cursorPosToPixel(const zor::session::CursorPos* position, int& x, int& y, bool raw) override;
    // The pixel of a sample of that raw amplitude, by the orientation and its mirroring.
    QPoint dataToScreen(int amplitude, int sample, bool raw);
    // The half-skip leg along the sound path and the number of lines; false when a look-up fails.
    bool skipOverlayGeometry(double& leg, int& lines) const;
    void clearEnvelope();
    void clearReference();
    QString addFreeHandCursor(int layoutId) override { return addGateCursor(layoutId); }
    void subscribeToParamSys() override;
    // The sample of the interface trigger, as the last rendering found it.
    int iftTriggerSample() const;
    // Appends the samples of a beam of the frame's block of that scan; nothing when the frame does not hold that
    // block whole or the block has no such beam. Reads stay within the frame whatever its headers say.
    static void appendBeamSamples(const zor::hcl::FrameData& frame, quint32 scanIndex, int beam,
                                  QVector<signed short>& out);

    using HView::exportToCSV;
    using HView::getRefAScanData;
    using HView::saveEnvelopeToRefAScan;
    using HView::saveRefAScanToCSV;

public Q_SLOTS:
    void updateParamSysCritical() override;
    void updateParamSysMeasure() override;
    // The beam and frame of the master cursor, then the view's own cursors onto them.
    void updateViewThreadSettings() override;

    // The reference trace becomes a copy of the samples, of whatever length; the trace draws what both cover.
    void loadRefAScan(QVector<signed short> samples) override;
    // The upper (maximum) or lower envelope into out, which takes its length; out stays as it is without one.
    void saveEnvelopeToRefAScan(QVector<signed short>& out, bool maximum) override;
    // Appends the master cursor's beam of its frame, or of the session's last frame for a file without frames.
    void getRefAScanData(QVector<signed short>* out) override;
    // The master cursor's beam of its frame as raw samples (each one written also appended to samples), or in
    // percent of full screen height; the save dialog for an empty name.
    void saveRefAScanToCSV(QString fileName, QVector<signed short>* samples) override;
    void exportToCSV(QString fileName) override;
    QString saveRefAScanFile(const QString& fileName, QVector<signed short>* samples) override;

protected:
    void computeIndexScale() override;
    void clearBuffers() override;
    void horizontalLimits(float& start, float& end) const override { horizontalLimits(start, end, false); }
    void verticalLimits(float& start, float& end) const override { verticalLimits(start, end, false); }
    QPoint dataToPixel(const int& amplitude, const int& sample) override
    {
        return dataToScreen(amplitude, sample, false);
    }
    void createExtendedProperties() override;
    void fillReaderSettings(const zor::param::Transaction& transaction,
                            zor::datasource::ReaderSettings& settings) override;
    void fillExtractorSettings(const zor::param::Transaction& transaction,
                               zor::datasource::ExtractorSettings& settings) override;
    void prepareSlicesForCursors(const zor::datasource::SliceList& list) override;
    void addEnvelopeCallback() override;
    void addBackgroundCallback() override;
    void addReferenceCallback() override;
    void addLineCallback() override;
    void addOverlayCallback() override;
    void envelopeHook() override { clearEnvelope(); }
    void paintPartOverlay(QPainter* painter) override;
    // Hands the look-up tables as they stand to the conversions of other threads; the caller holds the data-feed
    // lock or is the thread that rebuilds them.
    void publishConversionTables();

private:
    // The look-up tables that the rendering thread rebuilds (every frame with IFT culling), as the conversions of
    // the other threads read them: one consistent copy, never tables half rebuilt.
    struct ConversionTables
    {
        int lastSample = 0;
        int syncShift = 0;
        int sampleMargin = 0;
        QVector<int> indexMap;
        QVector<int> pixelMap;
    };

    // Runs a conversion on the view's state in its rendering thread, else on the view's state with the published
    // tables.
    template <class Convert>
    auto convert(Convert&& conversion) const;
    void setSyncShift(int shift);

    // The TOFD marks of the record, or the neutral values for another scan; inside the caller's Transaction.
    void fillTofdMarks();
    // The view shows one beam of one frame, its master cursor's: its gates and point cursors measure there, whatever
    // place their default placement or a link gave them.
    void keepCursorsOnShownBeam();
    // The written A-scan: raw for the reference, else in percent.
    // False with the reason when no file was written.
    bool writeAScanCSV(const QString& fileName, QVector<signed short>* samples, bool raw, QString* why = nullptr);
    void createAScanExtendedProperties();
    bool isSixteenBits() const { return mDataDims.dataResolution == 1; }

    // Guards mConversionTables, taken for copies only; a standard mutex, which the thread sanitizer sees.
    mutable std::mutex mConversionMutex;
    ConversionTables mConversionTables;
};
