#pragma once

#include "config/curve/Curve.h"
#include "config/file/File.h"
#include "views/draw/curve/HCurveCursor.h"

#include <QList>

#include <array>
#include <atomic>
#include <functional>

class SizingCurve;

namespace zor::session {
class Gate;
}

// The base of the DAC and DGS cursors: the sizing curve of the data gate's focal law with up to three sub-levels,
// the echo strongest against the curve (the peak) and where it rose above the lowest level (the flank), and the
// amplitude of a sample in percent of the curve for the gates of the view.
class HCurveCursorSizing : public HCurveCursor
{
    Q_OBJECT

public:
    static constexpr QRgb red = 0xFF0000;
    static constexpr QRgb orange = 0xFFA000;
    static constexpr QRgb yellow = 0xFFFF00;

    ~HCurveCursorSizing() override;

    void draw(QPainter* painter) override;
    void setPosFromData() override;
    void calculatePeaks(const zor::datasource::SliceList& slices, const int& extractorType,
                        const int& cumulatorType) override;
    // Refused: the points of a sizing curve are not moved by steps.
    void moveByStep(int direction, int axis) override;
    bool isEditable() override;
    // The base readings, then the flank readings of the cursor's gate and its peak in dB of the reference.
    void rebuildMeasurementList() override;

    // The sample in percent of the curve at that sample; 0 without a curve, data or a positive curve value there.
    // Any thread.
    double amplitudeRelativeToCurve(const zor::datasource::Slice& slice, int sampleIndex, int dataOffset);
    // The curve to which a point is added; inside the caller's Transaction.
    QSharedPointer<Curve> editableCurve(int focalLaw);

    int subCurveCount() const { return mSubCurveCount; }
    QRgb subCurveColor(int level) const { return mSubColors[size_t(level)]; }
    const QVector<QPoint>& mainLine() const { return mMainLine; }
    const QVector<QPoint>& subCurveLine(int level) const { return mSubLines[size_t(level)]; }

protected:
    HCurveCursorSizing(int layoutId, HView* view, const zor::cursor::MoveProperties& moveProperties,
                       zor::enums::CursorType::E type);

    // The sizing curve of the data gate's beam, or null; inside the caller's Transaction.
    QSharedPointer<SizingCurve> shownCurve();
    int samplesPerBeam();
    double amplitudeScale();
    QVector<QPoint> pointsToScreen(const SizingCurve& curve, const QList<Curve::Point>& points, double scale);
    // The screen line of one level from its first point to its last or the beam's end; level -1 is the main curve.
    QVector<QPoint> curveLine(const SizingCurve& curve, const QList<Curve::Point>& points, int level, double scale,
                              int samples);
    void orderColors(const SizingCurve& curve, int count);
    void clearGeometry();
    // Publishes what add makes for the cursor's session gate, each leaf kept as a reading of this cursor; without
    // a gate, the WARN line in the name of who.
    using GateReadings = std::function<void(zor::config::File::MeasurementsPool&, zor::session::Gate&,
                                            const std::function<void(zor::param::Param*)>&)>;
    void publishGateReadings(const char* who, const GateReadings& add);

    std::atomic<int> mSubCurveCount{0};
    std::atomic<bool> mRefCorrect{false};
    QVector<QPoint> mMainLine;
    std::array<QVector<QPoint>, 3> mSubLines;
    std::array<QVector<QPoint>, 3> mSubMarkers;
    std::array<QRgb, 3> mSubColors{{red, orange, yellow}};
};
