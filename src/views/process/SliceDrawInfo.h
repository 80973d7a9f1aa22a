#pragma once

#include "datasource/slice/Slice.h"

#include <QVector>
#include <QtGlobal>

// The header of the slice being drawn, built on the rendering thread's stack; the vectors share the slice's.
struct SliceDrawInfo
{
    SliceDrawInfo() = default;
    explicit SliceDrawInfo(const zor::datasource::Slice& slice);

    quint32 sampleCount = 0;
    qint32 byteSize = 0;
    QVector<qint32> sourceBuckets;
    QVector<qint32> referenceGatePositions;
    QVector<qint32> dataGatePositions;
    qint32 minThickness = 0;
    qint32 maxThickness = 0;
    qint32 meanThickness = 0;
    qint32 thickness = 0;
    qint32 thicknessStart = 0;
    qint32 samplesPerBeam = 0;
    bool noThickness = true;
};
