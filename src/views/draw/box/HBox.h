#pragma once

#include "views/draw/HViewCursor.h"

#include "config/scan/Scan.h"
#include "math/GeometryTypes.h"

#include <QHash>
#include <QPoint>
#include <QPointF>
#include <QVector>

#include <atomic>
#include <vector>

namespace zor::session {
class Box;
}

// What one box computation found; all zero at the start of each computation.
struct BoxStats
{
    int minSlice = 0;
    int minSample = 0;
    int maxSlice = 0;
    int maxSample = 0;
    double maxX = 0.0;
    double maxY = 0.0;
    double minValue = 0.0;
    double maxValue = 0.0;
    double mean = 0.0;
    double standardDeviation = 0.0;
    double bondingRatio = 0.0;
    int count = 0;
};

// The defect (drop) zone: its area and two opposite corners in the box's reported coordinates. A zone one law or
// one sample wide has equal corners along that side: whether any sample passed is told apart.
struct DefectStats
{
    double area = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    bool found = false;
};

// A rectangle grown point by point from empty (size -1, -1), as the box statistics need it: a single point gives
// size 0, unlike QRectF, which cannot tell a point from nothing.
struct GrownRect
{
    double left = 0.0;
    double top = 0.0;
    double width = -1.0;
    double height = -1.0;

    bool isEmpty() const { return width < 0.0 || height < 0.0; }
    double right() const { return left + width; }
    double bottom() const { return top + height; }
    void grow(double x, double y);
};

// A view cursor of four corners that measures the region it marks: statistics of the amplitudes inside, the bonding
// ratio and the drop zone, written into its session box. The box kinds supply the shape and its placing.
class HBox : public HViewCursor
{
    Q_OBJECT

public:
    HBox(int layoutId, HView* view, const zor::cursor::MoveProperties& moveProperties,
         const zor::enums::CursorType::E& type, bool annotation);
    ~HBox() override;

    // A raw sample whose magnitude exceeds this is a marker, not a measurement.
    static constexpr int markerLimit = 32752;
    // Percent of full screen height of one raw unit.
    static constexpr double amplitudeOfRaw = 200.0 / markerLimit;
    // Range tests allow half a display step: amplitudes show one decimal, depths two.
    static constexpr double amplitudeTolerance = 0.05;
    static constexpr double depthTolerance = 0.005;

    void updateGeometry() override {}
    // A drag of the box, its corners then on the frames of the scan axis they reach (see keepCornersOnFrames).
    void mouseMoveTo(const int& part, int x, int y, int pointIndex) override;
    // A key step; along an encoded scan axis each point it moves goes on to the next recorded frame that way.
    void moveByStep(int direction, int axis) override;
    void calculatePeaks(const zor::datasource::SliceList& slices, const int& extractorType,
                        const int& cumulatorType) override;
    // How many times the box has measured what its view drew (a merged view's once every frame came), whether it
    // found a value or none: its results are those of the last one.
    unsigned measureCount() const { return mMeasures.load(std::memory_order_acquire); }
    void Maximize(int, int) override {}

    bool isMergedView() const;
    bool isTofdView() const;
    bool isSectorialView() const;

    // The box in the view's drawing coordinates and in the coordinates the session box reports. With placedRect,
    // for the statistics of the frames the box holds: a corner past the recording's first or last frame reports that
    // frame, and placedRect gets the scan extent of the corners as placed. Inside a Transaction.
    void boxRects(zor::session::Cursor& cursor, GrownRect& viewRect, GrownRect& reportedRect,
                  GrownRect* placedRect = nullptr) const;
    // Whether the box, on a view along the scan, lies wholly before the recording's first or after its last frame,
    // holding none of its frames. Inside a Transaction.
    bool holdsNoRecordedFrame(zor::session::Cursor& cursor) const;
    // The view's whole data rectangle in the box's axis order; inside a Transaction.
    void viewDataRect(zor::session::Cursor& cursor, GrownRect& rect) const;

    void calculateCartesianStats(const zor::datasource::SliceList& slices, BoxStats& stats, DefectStats& defect,
                                 int extractorType);
    // Sectorial and linear scan views: the samples on each beam's centre line inside the box.
    void calculateSectorialStats(const zor::datasource::SliceList& slices, BoxStats& stats, DefectStats& defect);
    // The area of the cell of a sample of a fan or band of beams (n samples each): the sample step along its beam
    // times the distance across to its neighbouring beams' samples, half way on each side.
    static double cellArea(const QVector<zor::config::Scan::InterExitPoint>& exits, int beams, unsigned n, int beam,
                           int sample);
    // TOFD views: the zone spanned by the TOFD cursors inside the box, written into the session box.
    void calculateTofdZone();
    // The view's TOFD cursors whose first point (scan, depth) lies in the rectangle.
    QHash<QString, QPointF> tofdCursorsInBox(const GrownRect& rect) const;
    // The first sample of a beam of n samples from start to end that lies in the box, and how many follow (sample k
    // k steps of (end - start) / n past the start); 0 and 0 when the beam misses it, has no length or no samples.
    static void beamSpanInBox(const zor::math::Vector2d& start, const zor::math::Vector2d& end, unsigned n,
                              const GrownRect& box, int& first, int& count);
    // The convex hull counter-clockwise, closed by its first vertex again.
    static QVector<QPointF> convexHull(QVector<QPointF> points);
    void updateSessionBox(const zor::datasource::SliceList& slices, int extractorType, const BoxStats& stats,
                          const DefectStats& defect, bool merged, unsigned int bucketsPerBeam);

    // The reference dB of a raw maximum; false where it has none (a zero quotient or reference).
    static bool maxRefDb(double maxValue, double refAmplitude, double gainOffset, double& db);
    // The scan frame of a slice of the list: the view's first frame onward, wrapped on an encoded scan axis.
    int frameOfSlice(int slice) const;

    // The index line (index frame) of a sample: in merged views the line that gave it, else the line the view
    // shows.
    static int beamOfSample(const zor::datasource::SliceData& data, int sample, bool merged, int shownLine = 0);
    // The index line the view shows: its master cursor's.
    int shownLine() const;
    // The peak records of one sample of a zone extractor's slice, as the box publishes them; a sample without
    // the positions the record needs throws zor::Exception.
    // From the absolute bucket of the sample: focal law and sample within it, n samples per beam.
    static PeakRecord peakRecordFromBucket(const zor::datasource::Slice& slice, int sample, int scanFrame, double value,
                                           bool merged, int n, int shownLine = 0);
    // From the gated positions of the sample: the beam, and the peak's distance from the start bucket.
    static PeakRecord peakRecordFromGateBuckets(const zor::datasource::Slice& slice, int sample, int scanFrame,
                                                double value, bool merged, int shownLine = 0);
    // The same sample placed physically: the exit point of its focal law, at the depth of its gated distance
    // along the beam; inside a Transaction.
    static PeakRecord peakRecordPhysical(const zor::datasource::Slice& slice, int sample, int scanFrame, double value,
                                         bool merged, int n, const zor::config::Scan& scan, int shownLine = 0);

public Q_SLOTS:
    void rebuildMeasurementList() override;

protected:
    // The session box of this cursor, or null; inside a Transaction.
    zor::session::Box* sessionBox() const;
    // Along a scan axis of the box's moves, each corner onto the recorded frame it stands on: the views draw a point
    // on its frame's column and the statistics take whole frames, so a corner between two frames' places would read
    // in the annotation table up to half a frame away from where it is drawn. Inside a Transaction.
    static void keepCornersOnFrames(zor::session::Cursor& cursor);
    // After a key step along an encoded scan axis: each point the step moved along the scan goes onto the recorded
    // frame nearest to where it went, and at least onto the next frame past where it was, so that a step of less
    // than half a frame is not undone and the table reads the frame the point is drawn on. Inside a Transaction.
    static void stepPointsOntoFrames(zor::session::Cursor& cursor, const std::vector<double>& before);

    // The samples of one beam that the sectorial statistics walk.
    struct SampleSpan
    {
        int first = 0;
        int count = 0;
    };
    // Per beam, the samples inside the box: by default those whose centres lie in the view rectangle; inside a
    // Transaction.
    virtual void sectorialSpans(const zor::session::Box& box, const QVector<zor::config::Scan::InterExitPoint>& exits,
                                int beams, unsigned n, const GrownRect& viewRect, QVector<SampleSpan>& spans) const;

    QPoint mCorners[4];

private:
    std::atomic<unsigned> mMeasures{0};
};
