#pragma once

#include "views/draw/curve/HCurveCursor.h"

#include <QLine>
#include <QList>
#include <QPointer>
#include <QTimer>

#include <array>

namespace zor::session {
class Cursor;
}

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
    // A drag of a point (part 11): its sample goes to the mouse at once, its gain walks toward it by 0.2 dB.
    void mouseMoveTo(const int& part, int x, int y, int pointIndex) override;
    zor::config::CurveList* curveList() override;
    // Manual mode, in calibration, live, with the curve on.
    bool isEditable() override;

    // Steps of 0.1 dB; samples along the time axis. Interpolated entries stay as they are.
    void shiftSelectedPointGain(int steps);
    void shiftSelectedPointSamples(int samples);

    // Sets a point at the gate's raw peak with the gain that brings the echo to the reference amplitude, trying up
    // to three gains one retry period apart. Nothing without a peak.
    void addPointFromGate(zor::session::Cursor* gate);
    // One more point behind the last, selected (-1 on a full curve); an empty curve first gets its start point.
    void appendPoint();
    // Removes every point while the curve is editable.
    void clearCurve();
    // Gives the focal law a curve of its own in place of a shared or interpolated one.
    void takeCurveForEdit();
    // Twice the frame time in ms plus 5, at least 200 ms.
    static int retryPeriodMs(double frameAcqDurationUs);
    bool isRetryPending() const { return mRetryTimer.isActive(); }
    int retryInterval() const { return mRetryTimer.interval(); }
    unsigned attempt() const { return mAttempt; }

    double gainHalfRange() const { return mGainHalfRange; }
    const QList<QLine>& referenceLines() const { return mReferenceLines; }
    // The polyline's points in pixels.
    const QVector<QPoint>& pointPixels() const { return mMarkerPoints; }

public Q_SLOTS:
    void rebuildMeasurementList() override;
    void paramChanged();
    void timerTryAddPoint();

private:
    void applyAttempt(int sample, double gain, unsigned attempt);
    // The gate's raw peak size in percent; -1 without a peak. Inside the caller's Transaction.
    static double peakSize(zor::session::Cursor& gate);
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
    QTimer mRetryTimer;
    unsigned mAttempt = 0;
    int mAttemptSample = 0;
    std::array<double, 4> mAttemptGain{};
    std::array<double, 4> mAttemptAmplitude{};
    QPointer<zor::session::Cursor> mReferenceGate;
};
