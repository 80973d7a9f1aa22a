#pragma once

#include "views/draw/curve/HCurveCursor.h"

#include <QLine>
#include <QList>

// The scan's TCG gain profile for the beam shown on an A-scan: the gain points over the time axis with the selected
// point's gain, and in calibration the reference amplitude with its tolerance band. In the manual TCG mode of a
// calibration the selected point moves with the keys and is removed on delete.
class HCurveCursorTcg : public HCurveCursor
{
    Q_OBJECT

public:
    static constexpr QRgb curveColor = 0x00FFFF;
    static constexpr QRgb referenceColor = 0x00FF00;

    HCurveCursorTcg(int layoutId, HView* view, const zor::cursor::MoveProperties& moveProperties);
    ~HCurveCursorTcg() override;

    void draw(QPainter* painter) override;
    void setPosFromData() override;
    void moveByStep(int direction, int axis) override;
    zor::config::CurveList* curveList() override;
    // Manual mode, in calibration, live, with the curve on.
    bool isEditable() override;

    // Steps of 0.1 dB; samples along the time axis. Interpolated entries stay as they are.
    void shiftSelectedPointGain(int steps);
    void shiftSelectedPointSamples(int samples);

    double gainHalfRange() const { return mGainHalfRange; }
    const QList<QLine>& referenceLines() const { return mReferenceLines; }
    // The polyline's points in pixels.
    const QVector<QPoint>& pointPixels() const { return mMarkerPoints; }

public Q_SLOTS:
    void rebuildMeasurementList() override;
    void paramChanged();

private:
    void rebuildReferenceLines();
    int wizardType();
    // The focal law's curve entry made the list's own for an edit; null for an interpolated one.
    template <typename Edit>
    void editSelectedPoint(Edit edit);

    bool mHidden = false;
    QPoint mCurveStart;
    QPoint mCurveEnd;
    double mGainHalfRange = 4.0;
    bool mLinesDirty = true;
    double mRefAmplitude = 0.0;
    double mRefTolerance = 0.0;
    QList<QLine> mReferenceLines;
};
