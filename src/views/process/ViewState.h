#pragma once

#include <QColor>
#include <QPolygonF>
#include <QString>
#include <QVector>
#include <QtGlobal>
#include <QBrush>

#include "views/process/DrawCallback.h"

class H2dDrawer;
class HViewGrid;
struct ExtendedProperties;

// The drawing state of one view, shared by the view, its draw callbacks and its geometry routines. The rendering
// thread reads and writes it only under the view's data-feed lock.
struct ViewState
{
    int imageWidth = 0;
    int imageHeight = 0;
    int xOffset = 0;
    int yOffset = 0;
    double horizontalResolution = 1.0;
    double verticalResolution = 1.0;
    int firstBeam = 0;
    int lastBeam = 0;
    int firstSample = 0;
    int lastSample = 0;
    int amplitudeMin = 0;
    int amplitudeMax = 16376;
    // 0 "Horizontal Left", 1 "Horizontal Right", 2 "Vertical Top", 3 "Vertical Bottom".
    int orientation = 0;
    ExtendedProperties* extendedProperties = nullptr;
    QVector<int> indexMap;
    QVector<int> pixelMap;
    QVector<quint8> positionPending;
    QVector<int> stripeOfLine;
    H2dDrawer* drawer = nullptr;
    QString paletteName;
    QGradientStops paletteStops;
    // 8190 gradient colours, then "nodata", "noift" and "filtered".
    QVector<QRgb> colorTable;
    QVector<QRgb> colorLine;
    int colorLineLength = 0;
    int colorLineFill = 0;
    HViewGrid* grid = nullptr;
    // The rulers' tick pixels along the picture's width and height, for the grid.
    QVector<int> horizontalTicks;
    QVector<int> verticalTicks;
    bool antialiasedTrace = false;
    DrawCallback traceCallback = nullptr;
    DrawCallback referenceTraceCallback = nullptr;
    bool envelopeShown = false;
    bool envelopeKept = false;
    // A calibration zone is shown: the envelope is kept for it even while the envelope display is off.
    bool envelopeForZone = false;
    bool referenceShown = false;
    QVector<short> envelopeMax;
    QVector<short> envelopeMin;
    QVector<short> referenceTrace;
    QVector<int> heldPositions;
    double depthOrigin = 0.0;
    double depthScale = 1.0;
    int samplesPerLine = 0;
    QVector<QPolygonF> overlayPolygons;
    QVector<QColor> overlayColors;
    qint16 amplitudeThreshold = 0;
    // A negative colour hides its line.
    int thicknessLineColors[4] = {-1, -1, -1, -1};
    double bandRows = 0.0;
    bool paused = false;
    bool partOverlayShown = false;
    // The depth colouring refused this view's scan and logged it once.
    bool depthRefusalLogged = false;
};
