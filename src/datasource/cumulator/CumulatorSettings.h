#pragma once

#include "datasource/step/AbstractStepSettings.h"

#include <QMetaType>
#include <QtGlobal>

namespace zor {
class Storage;
}

namespace zor::datasource {

struct CumulatorSettings : public AbstractStepSettings
{
    qint32 trimMode = 0; // time-based: 1 drops the oldest slice, 2 the older half
    qint32 reserved = 0;
    qint32 skipCount = 0;
    qint32 sliceCount = 1;
    qint32 scanPositions = 0; // position-based: the last (overflow) column and the progress period
    double scanOrigin = 0.0;
    double scanStep = 0.0;
    double indexPoints = 0.0; // samples per column, truncated
    double indexOrigin = 0.0;
    double indexStep = 0.0;
    double exitSpan = 0.0;
    double indexLength = 0.0;
    bool earliestDataGate = false;
    bool refreshOnProgress = true;
    // Position-based, when set: slice n is frame n of this recording, scanPositions frames to an index line. A slice
    // without data of a frame it indexes (one the file lost) marks the cells its frame covers as no data; those of a
    // position it never recorded stay empty.
    const Storage* recording = nullptr;
};

} // namespace zor::datasource

Q_DECLARE_METATYPE(zor::datasource::CumulatorSettings)
