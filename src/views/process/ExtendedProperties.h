#pragma once

#include "views/process/SliceDrawInfo.h"

#include <QList>
#include <QVector>
#include <QtGlobal>

#include <memory>

struct ViewDataDims;
struct ViewState;

// The layout record of one kind of view: how data columns and rows map to pixels, the stripe and scrolling state,
// and the overlay fields of the views that have them. The view creates it and owns it.
struct ExtendedProperties
{
    using FollowUp = void (*)(const ViewDataDims* dims, ViewState* state);

    virtual ~ExtendedProperties() = default;

    int firstColumn = 0;
    int columnQty = 0;
    int firstRow = 0;
    int rowQty = 0;
    // Samples per pixel along the sample axis, beams or frames per pixel along the column axis.
    float rowsPerPixel = 1.0f;
    float columnsPerPixel = 1.0f;
    double pixelsPerColumn = 1.0;
    float pixelsPerRow = 1.0f;
    int scrollKind = 0;
    int stripeLength = 0;
    int stripeCount = 0;
    // The width of one column in pixels.
    float stripeWidth = 1.0f;
    int visiblePositions = 0;
    double pixelsPerSample = 1.0;
    // Curve views and the A-scan: pixels per unit across and down.
    float horizontalRatio = 1.0f;
    float verticalRatio = 1.0f;
    // Wedge-delay curve view: pixels per beam, and its two pairs of axis limits chosen by its mode.
    double beamRatio = 1.0;
    int wedgeDelayMode = 0;
    double wedgeDelayLimits[4] = {0.0, 0.0, 0.0, 0.0};
    int lineOffset = 0;
    int currentPosition = 0;
    int lastIndexLine = -1;
    int lastDrawnPosition = -1;
    int writePosition = 0;
    int scrollStep = 0;
    // The window of the position last accumulated; -1 where not set.
    int windowLine = -1;
    int windowLastLine = -1;
    int windowFirstSample = -1;
    int windowLastSample = -1;
    QVector<qint16> accumulation;
    // One byte per scan position of the accumulation: non-zero once the position's samples came, so that a new
    // layout repaints what is held.
    QVector<quint8> acquiredPositions;
    // What came with each acquired position's slice (its gates' positions), for the colourings that need it when
    // the held positions are painted again; as long as acquiredPositions once a slice brought any.
    QVector<SliceDrawInfo> acquiredInfo;
    FollowUp followUpIndexMap = nullptr;
    int sampleMargin = 0;
    int syncShift = 0;
    bool overlaysShown = false;
    double markerPosition = 0.0;
    double secondMarkerPosition = 0.0;
    bool zoneShown = false;
    double zoneStart = 0.0;
    double zoneEnd = 0.0;
    bool zoneHighHalf = false;
    bool bandShown = false;
    double bandStart = 0.0;
    double bandEnd = 0.0;
    bool circularRulerShown = false;
    // Calibration-curve views: the reference level and its tolerance (level indexes), the reference amplitude,
    // three depths over one of two depth ranges (start, end, start, end; the selector 1 takes the first) and each
    // beam's sample window.
    int referenceLevel = 0;
    int toleranceLevels = 0;
    float referenceAmplitude = 0.0f;
    double depthValues[3] = {0.0, 0.0, 0.0};
    int depthRangeSelector = 0;
    double depthRanges[4] = {0.0, 0.0, 0.0, 0.0};
    QList<int> beamWindowStart;
    QList<int> beamWindowEnd;
    // Thickness B-scans: the depth extent in samples, the position (scrolling: line; -1 none) last drawn and the
    // pixel of each of its four lines there.
    double depthExtent = 0.0;
    int previousPosition = 0;
    int previousLinePixels[4] = {0, 0, 0, 0};
    // The encoded thickness B-scan: the four values (current, minimum, maximum, average) of each scan position,
    // four a position, read where the position is acquired, so that a new layout draws the lines again.
    QVector<qint32> positionThickness;
    // The position whose segment ends at previousPosition (-1 none): a slice at that position again paints its
    // column over the segment's end, which is then drawn again.
    int segmentStart = -1;
};
