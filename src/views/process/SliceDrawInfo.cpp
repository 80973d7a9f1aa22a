/*
 * Copies a slice's count, byte size and payload header fields into one flat record, so that
 * drawing code can read bucket, gate and thickness values without going through the slice again.
 */
#include "views/process/SliceDrawInfo.h"

SliceDrawInfo::SliceDrawInfo(const zor::datasource::Slice& slice)
{
    const zor::datasource::SliceData& d = slice.payload();
    sampleCount = slice.count();
    byteSize = slice.byteSize();
    sourceBuckets = d.sourceBuckets;
    referenceGatePositions = d.referenceGatePositions;
    dataGatePositions = d.dataGatePositions;
    minThickness = d.minThickness;
    maxThickness = d.maxThickness;
    meanThickness = d.meanThickness;
    thickness = d.thickness;
    thicknessStart = d.thicknessStart;
    samplesPerBeam = d.samplesPerBeam;
    noThickness = d.noThickness;
}
