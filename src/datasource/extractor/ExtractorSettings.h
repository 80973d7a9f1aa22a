#pragma once

#include "datasource/cumulator/BucketStripe.h"
#include "datasource/extractor/ExtractorGate.h"
#include "datasource/step/AbstractStepSettings.h"

#include <QList>
#include <QMetaType>
#include <QtGlobal>

namespace zor::datasource {

struct ExtractorSettings : public AbstractStepSettings
{
    ExtractorSettings();

    // With the synchronisation gate on: a window in order and a reference inside it (or 0).
    bool isValid() const override;

    quint32 groupIndex = 0;
    quint32 beamIndex = 0;
    ExtractorGate syncGate;
    ExtractorGate referenceGate;
    ExtractorGate dataGate;
    bool reverseBeams = false;
    bool resample = false;
    quint32 resampleWidth = 0;
    bool copySamples = false;
    quint32 beamCount = 0; // beams per group the view expects
    quint32 dataSize = 0;  // samples per group the view expects
    double softGain = 0.0; // dB, applied after extraction
    bool depthMode = false;
    QList<BucketStripe> stripes;
    // A zone view's stripe that holds no cell of the frame (a place no beam reaches) reads as nothing recorded.
    bool noCellIsNoData = false;
};

} // namespace zor::datasource

Q_DECLARE_METATYPE(zor::datasource::ExtractorSettings)
