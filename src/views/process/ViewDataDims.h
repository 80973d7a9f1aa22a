#pragma once

#include <QString>
#include <QVector>
#include <QtGlobal>

// A view's copy of its scan's dimensions and of the frame and encoder window it shows.
struct ViewDataDims
{
    // One encoder axis: its range, its step and where the last frame put it.
    struct EncoderAxis
    {
        double start = 0.0;
        double stop = 0.0;
        double resolution = 1.0;
        double position = 0.0;
    };

    QVector<float> beamAnglesRad;
    QVector<float> beamAnglesDeg;
    float pathStart = 0.0f;
    float pathEnd = 0.0f;
    int beamCount = 0;
    unsigned samplesPerBeam = 0;
    int positionCount[2] = {0, 0};
    bool rectifiedSignal = false;
    int dataResolution = 1;
    int scanType = 0;
    double velocity = 0.0;
    int valueLevels = 16377;
    // 0 no encoder, 1 scan axis encoded, 2 scan and index axes encoded.
    int encodingMode = 0;
    qint16 useScanAxis = -1;
    int firstFrame = 0;
    int frameQty = 0;
    int frameStep = 1;
    double scanStart = 0.0;
    double scanEnd = 0.0;
    double scanStep = 1.0;
    double indexStart = 0.0;
    double indexEnd = 0.0;
    double indexStep = 1.0;
    // 0 scan, 1 index.
    EncoderAxis encoderAxes[2];
    double outerRadius = 0.0;
    QString fileKey;
    QString scanId;
    QString viewName;
    bool thicknessGateSet = false;
    // A merged view that spreads each line across the X of its beams' near and far points (the merged top view, whose
    // stripes hold the samples by their X), where the merged C-scans spread it across the beams' exits.
    bool spansBeamPaths = false;
};
