#pragma once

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
    double rowsPerPixel = 1.0;
    double columnsPerPixel = 1.0;
    double pixelsPerColumn = 1.0;
    double pixelsPerRow = 1.0;
    int scrollKind = 0;
    int stripeLength = 0;
    int stripeCount = 0;
    int stripeWidth = 0;
    int visiblePositions = 0;
    double pixelsPerSample = 1.0;
    int lineOffset = 0;
    int currentPosition = 0;
    int lastIndexLine = -1;
    int lastDrawnPosition = -1;
    int writePosition = 0;
    int scrollStep = 0;
    int windowLine = 0;
    int windowLastLine = 0;
    int windowFirstSample = 0;
    int windowLastSample = 0;
    QVector<qint16> accumulation;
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
};
