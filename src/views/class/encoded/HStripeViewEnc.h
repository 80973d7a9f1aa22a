#pragma once

#include "views/class/encoded/HSinglePassEncodedView.h"

// The encoded views whose zone extractor reduces every slice to one line of samplesPerLine bucket stripes (the
// encoded top, end and C-scan views): each slice is accumulated at its scan position, coloured and painted as that
// position's band; the data gate's level is the colouring threshold. Every stripe view gives its own axis limits.
// The first axis is the scan encoder; neither construction flag is set.
class HStripeViewEnc : public HSinglePassEncodedView
{
    Q_OBJECT

public:
    HStripeViewEnc(int viewType, const QString& fileKey, const QString& scanId, const zor::cursor::Axis& secondAxis,
                   const QString& masterCursorName, const QList<zor::datasource::StepCreator*>& stepCreators);
    ~HStripeViewEnc() override;

    // The measure update follows the data gate's level.
    void subscribeToParamSys() override;
    int zoneResolution() const override { return mViewState.samplesPerLine; }

public Q_SLOTS:
    // Under the data-feed lock: the base's critical update, then the measure update.
    void updateParamSysCritical() override;
    // Under the data-feed lock: the line and buffer sizes, the beam and sample ranges, the threshold from the data
    // gate's level (kept when the gate has no point), then a render.
    void updateParamSysMeasure() override;

protected:
    void horizontalLimits(float& start, float& end) const override = 0;
    void verticalLimits(float& start, float& end) const override = 0;
    // The single-pass maps, then each position's first pixel and the line's stripe map; then every position
    // acquired is painted again from the samples held, so a resize or turn keeps the picture.
    void clearBuffers() override;
    void addPrepareCallback() override;
    void orientationChanged(int orientation) override;
    // The base's settings, then the measuring box cut into the view's stripes.
    void fillExtractorSettings(const zor::param::Transaction& transaction,
                               zor::datasource::ExtractorSettings& settings) override;
};
