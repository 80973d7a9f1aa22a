#pragma once

#include "datasource/step/AbstractStepSettings.h"

#include <QMetaType>
#include <QtGlobal>

namespace zor::datasource {

struct TransformerSettings : public AbstractStepSettings
{
    double softGain = 0.0; // dB
    qint32 clampMax = 0;   // the range the soft gain touches and produces
    qint32 clampMin = 0;
    bool lwRemovalActive = false;
    bool lwRemovalIndicators = false;
    qint32 frameCount = 1; // slices per lateral-wave batch
    double startPath = 0.0;
    double rangePath = 0.0;
    double lwRemovalThreshold = 0.0; // percent
    double lwRemovalZoneStart = 0.0;
    double lwRemovalZoneRange = 0.0;
};

} // namespace zor::datasource

Q_DECLARE_METATYPE(zor::datasource::TransformerSettings)
