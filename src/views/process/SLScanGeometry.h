#pragma once

#include "config/scan/Scan.h"
#include "views/process/ExtendedProperties.h"

#include <QPointF>

#include <vector>

struct ViewDataDims;
struct ViewState;

// One beam's exit geometry scaled to pixels (s pixels per unit length); the Y coordinates are not kept.
struct ScaledExitPoint
{
    double startX = 0.0;
    double startZ = 0.0;
    double endX = 0.0;
    double endZ = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
    double startCos = 0.0;
    double startSin = 0.0;
    double endCos = 0.0;
    double endSin = 0.0;
    double nearX = 0.0;
    double nearZ = 0.0;
    double farX = 0.0;
    double farZ = 0.0;
    double angleCos = 0.0;
    double angleSin = 0.0;
};

// The scale record of a sectorial or linear scan laid out in a pixel raster.
struct StSLScanScale : ExtendedProperties
{
    float pathStartPx = 0.0f;
    float pathEndPx = 0.0f;
    // Set by the owner: the wide 55-pixel margins whatever the fan.
    bool wideMargins = false;
    int exitSpanPx = 0;
    std::vector<ScaledExitPoint> scaledExits;
};

// Fits the region the shown beams and samples cover into the image: scale, centring offsets and resolutions. The
// state's extended properties must be an StSLScanScale. Inside a Transaction.
void CalculateRatioSLScan(const ViewDataDims& dims, ViewState& state);
// The layout CalculateRatioSLScan makes from the scan's exit records (one per beam, in beam order), without reading
// any parameter.
void LayOutSLScan(const ViewDataDims& dims, ViewState& state, const QVector<zor::config::Scan::InterExitPoint>& exits);
// The pixel of one sample of one beam; (0, 0) outside the beams.
QPointF FindXYForSLScan(const ViewDataDims& dims, const ViewState& state, const int& beam, const int& sample);
void FindHLimitsForSLScan(const ViewDataDims& dims, const ViewState& state, float& lo, float& hi);
void FindHLimitsForSLScanAtIndex(const ViewDataDims& dims, const ViewState& state, float& lo, float& hi);
void FindHLimitsForSLScanInTime(const ViewDataDims& dims, const ViewState& state, float& lo, float& hi);
void FindVLimitsForSLScan(const ViewDataDims& dims, const ViewState& state, float& lo, float& hi);
