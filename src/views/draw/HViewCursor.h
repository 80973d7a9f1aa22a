#pragma once

#include "datasource/slice/SliceList.h"
#include "param/enums/EnumsView.h"
#include "session/MoveProperties.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QPolygon>
#include <QRgb>
#include <QString>
#include <QTimer>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <vector>

class HLabelDisplay;
class HView;
class QPainter;

namespace zor::param {
class Breaker;
class Param;
} // namespace zor::param

namespace zor::session {
class Cursor;
class CursorPos;
class Session;
} // namespace zor::session

// A screen area in which a press picks the cursor: the part code handed to mouseMoveTo (also the priority among
// the areas under the mouse) and the point it moves.
struct HitRegion
{
    int part = 0;
    QPolygon area;
    int pointIndex = 0;
};

// The last peak or flank a cursor found, waiting to be published in its session cursor.
struct PeakRecord
{
    bool found = false;
    // x, y, z hold physical coordinates; otherwise sample and focal law, and with onPath the sound path on that
    // law's beam.
    bool physical = false;
    bool onPath = false;
    double path = 0.0;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    int sample = 0;
    int focalLaw = 0;
    int indexFrame = 0;
    int scanFrame = 0;
    double amplitude = 0.0;
    double refAmplitude = 0.0;
};

// The on-screen side of one session cursor, drawn on one 2D view. It makes its session cursor when built and
// removes it when destroyed; it keeps no pointer to it and finds it by name inside a Transaction at every use.
// Lives in the GUI thread; only calculatePeaks and the record writers it calls run in the view's rendering thread.
class HViewCursor : public QObject
{
    Q_OBJECT

public:
    // sessionClass "Cursor", "Gate", "Box" or "AnnotationBox" chooses the session cursor's class; layoutId -1 asks
    // for the next free layout id.
    HViewCursor(int layoutId, HView* view, const zor::cursor::MoveProperties& moveProperties,
                const zor::enums::CursorType::E& type, int pointCount, bool annotation, const QString& sessionClass,
                bool selectable);
    ~HViewCursor() override;

    // The RGB of a colour value; 12 and 13 follow the interface palette, 15 is the highlight colour.
    static QRgb colorOf(int value);
    static constexpr QRgb highlightColor = 0x00B6DE;
    static constexpr int blinkIntervalMs = 700;
    static constexpr int publicationIntervalMs = 250;
    // The short-name prefix of a cursor type; empty above 16.
    static QString typePrefix(int type);
    // The largest number a cursor's name takes: far from the int's end, so that counting on from the highest never
    // overflows, whatever number a file gives back.
    static constexpr int largestNumber = 999999999;
    // The number a short name ends with; 0 when it ends with none or with one above largestNumber.
    static int numberOfName(const QString& shortName);
    // The long name the program gives a cursor of that type and number ("Annotation 7", "Gate 7").
    static QString defaultLongName(int type, bool annotation, int number);
    // Whether the session cursor's long name is one the user gave, not the one its kind and number give it: such a
    // name is kept through renumbering and beside the cursor's record.
    static bool hasGivenLongName(const zor::session::Cursor& cursor, bool annotation);

    int cursorType() const { return mCursorType; }
    HView* view() const { return mView; }
    const QString& name() const { return mName; }
    bool isAnnotation() const { return mIsAnnotation; }
    int pointCount() const { return mPointCount; }
    bool isCurrent() const { return mIsCurrent; }
    virtual void setCurrent(bool current) { mIsCurrent = current; }
    bool lastPointActive() const { return mLastPointActive; }
    bool isVisible() const { return mVisible; }
    bool isSelectable() const { return mSelectable; }
    bool isSingleLine() const { return mSingleLine; }
    QRgb color() const { return mColor; }
    QPoint position() const { return mPosition; }
    QPoint position2() const { return mPosition2; }
    QPoint position3() const { return mPosition3; }
    // The label displays of the current cursor; null where none is built.
    HLabelDisplay* horizontalDisplay() const { return mHorizontalDisplay; }
    HLabelDisplay* verticalDisplay() const { return mVerticalDisplay; }
    HLabelDisplay* peakDisplay() const { return mPeakDisplay; }
    bool isBlinkPhase() const { return mBlinkPhase; }
    bool isBlinkTimerActive() const { return mBlinkTimer && mBlinkTimer->isActive(); }
    QPointF grabOffset() const { return mGrabOffset; }
    // While set, a move to the pointer comes from a pointer passing with no button held: on a picture of several
    // index lines the point follows it across the lines without going onto them.
    void setPointerPassing(bool passing) { mPointerPassing = passing; }

    // Links, colour, measurement list and label displays; run once by the cursor manager.
    void initialize();
    // The session cursor's short and long names; number 0 takes the next free one of the type. A long name the user
    // gave stays.
    void assignNames(zor::enums::CursorType::E type, int number);
    void renumber(int number);
    // The number a saved record gives the cursor back (a reopened file builds its views in any order), unless another
    // cursor of its kind in its list holds it: false then, and the cursor keeps its own.
    bool restoreNumber(int number);
    void setVisible(bool visible);
    bool peakFound() const;
    bool peakAmplitudeReached(double amplitude) const;
    void removeMeasurementLeaves();
    // The readings between this gate and the other gates of its view, or this point cursor and the others.
    void addPairMeasurements();
    // One distance reading between two positions along an axis kind, unless the pool has one of its name.
    void addMeasurementDiff(const zor::enums::Axis::E& kind, zor::session::CursorPos* first,
                            zor::session::CursorPos* second);
    // The published leaves that are still there.
    QList<zor::param::Param*> measurementLeaves() const;

    // A copy of the hit regions; the caller holds cursorMutex (GUI thread only).
    QList<HitRegion> hitRegions() const;
    std::recursive_mutex& cursorMutex() { return mCursorMutex; }

    // The session cursor's move properties, or X and Z on a failure.
    zor::cursor::MoveProperties moveProperties() const;
    // In a raster recording, keeps the point's index position on the line of its index frame (within the
    // recorded lines).
    void adjustIndexEncoderPos(zor::session::CursorPos* point);
    // The index line (frame) of a raster recording at that index position, clamped to the recorded lines; -1
    // without an index axis.
    int indexLineAt(double index) const;
    int indexLineCount() const;
    // Puts the point onto the index line at that index position: in a recording its index frame and the line's
    // position, live the position only.
    void moveToIndexLine(zor::session::CursorPos& point, double index);
    // Takes the point's index offset out of a merged view's axis values.
    void adjustForMergedView(const zor::session::Cursor& cursor, double& horizontal, double& vertical) const;
    // A default place of point `index` along a coordinate of the plane (X or depth) that a cursor linked to it was
    // placed along takes that cursor's value: the two would otherwise stay apart, each on its own view's middle.
    void takePlacedPartners(zor::session::Cursor& cursor, unsigned index, double& horizontal, double& vertical) const;
    // A value of the view's frame axis (scan position or frame) put on the nearest frame the picture shows, where the
    // picture gives its first and last frame half a step beyond them.
    void keepOnShownFrames(const zor::cursor::Axis& axis, bool horizontal, double& value) const;
    // A scan position of a recording whose frames lie on a grid put on the place of the frame it names, within the
    // recorded frames: where the picture draws a point of it, the bars read and the one-frame views show. False,
    // leaving it, on another axis or file.
    bool placeOnRecordedFrame(const zor::cursor::Axis& axis, double& value) const;
    // A key step of a point along a recording's scan: from the place of the frame it stands on to that of another
    // one, a frame at least, in place of `amount`.
    double stepOnRecordedFrames(const zor::cursor::Axis& axis, zor::session::CursorPos& point, double amount) const;
    // A key step across the index of a merged C-scan: a pixel across its picture, onto the beam (and index line)
    // the picture shows there, as a step on the C-scan moves a pixel across its beams; a beam without a pixel of
    // its own is taken on the way, and past a line's last beam the step goes on to the next line's first. False
    // where it does not apply (another view, axis or cursor kind), for the ordinary step.
    bool stepAcrossMergedBeams(zor::session::Cursor& cursor, unsigned count, int direction, bool horizontal);
    // Puts the first points at these fractions of the view's two axes, where a cursor not yet placed stands (a
    // single point in the middle).
    void placePointsAtViewFractions(zor::session::Cursor& cursor, std::initializer_list<QPointF> fractions) const;
    // Writes the first point's pixel into x and y; false, leaving them, while the cursor is not placed or has no
    // session cursor.
    bool pixelOfPlacedFirstPoint(int& x, int& y);

    // The records, read together with their pending flags.
    PeakRecord peakRecord() const;
    PeakRecord flankRecord() const;
    bool isPeakPending() const;
    bool isFlankPending() const;

    // Reports a result in instrument or physical coordinates; a null target writes the cursor's own raw peak (or
    // its gate's raw flank) and keeps the strongest peak for the next publication.
    void setPeakUT(const bool& isFlank, const bool& found, zor::session::CursorPos* target, const int& sample,
                   const int& focalLaw, const int& indexFrame, const int& scanFrame, const double& amplitude,
                   const double& refAmplitude);
    void setPeakPhysical(const bool& isFlank, const bool& found, zor::session::CursorPos* target, const double& x,
                         const double& y, const double& z, const int& indexFrame, const int& scanFrame,
                         const double& amplitude, const double& refAmplitude);
    void setPeak(const bool& isFlank, zor::session::CursorPos* target, const PeakRecord& record);
    void updateRawPeak(const bool& isFlank, const bool& found, zor::session::CursorPos* target, const int& indexFrame,
                       const int& scanFrame, const double& amplitude, const double& refAmplitude);

    virtual void createDefaultLinks();
    virtual void draw(QPainter* painter);
    virtual void updateGeometry() {}
    virtual void setPosFromData() {}
    virtual void calculatePeaks(const zor::datasource::SliceList& slices, const int& extractorType,
                                const int& cumulatorType);
    virtual void setLastPointActive(bool active);
    virtual void setMoveProperties(const zor::cursor::MoveProperties& properties);
    virtual void moveByStep(int direction, int axis);
    virtual void stepAlongMoveAxis(bool forward);
    virtual void startMouseMove(int x, int y, int pointIndex);
    virtual void mouseMoveTo(const int& part, int x, int y, int pointIndex);
    virtual void updateColor();
    virtual void Maximize(int x, int y);
    virtual void Minimize() = 0;
    virtual void horizontalLimits(float& min, float& max) const;
    virtual void verticalLimits(float& min, float& max) const;
    virtual void pixelOfPosition(zor::session::CursorPos* position, int& x, int& y);
    virtual void offsetHorizontal(zor::session::Cursor* cursor, zor::session::CursorPos* point, double amount);
    virtual void offsetVertical(zor::session::Cursor* cursor, zor::session::CursorPos* point, double amount);

public Q_SLOTS:
    virtual void updateFromParamSys();
    void nbPointsChanged();
    void blinkTime();
    void updatePeakFlankPos();
    // The three label displays of a one-point cursor: its two axis values and its peak.
    virtual void rebuildPosWidgets();
    // Publishes the peak readings and the readings between this cursor and the others of its view in the file's
    // measurement pool, after removing what it published before.
    virtual void rebuildMeasurementList();

protected:
    // The session cursor of this view cursor; the tree's child-not-found exception when it is gone. Inside a
    // Transaction.
    zor::session::Cursor& sessionCursor() const;
    void setHitRegions(const QList<HitRegion>& regions);
    // The two lines through the position (one, as the view is turned, for a single-line cursor) and the target
    // around it, in the cursor's colour, twice as wide for the current cursor.
    void drawCrossAndTarget(QPainter* painter);
    // The session of the view's file; the tree's exception when it is gone. Inside a Transaction.
    zor::session::Session& cursorSessionOfView() const;
    // The signal rectification the view keeps (0 an unrectified signal).
    int viewRectification() const;
    // The view's pixel of a focal law (or amplitude) and a sample.
    QPoint beamSampleToPixel(int value, int sample) const;
    void notifyMasterView();
    static void clearFollowPeak(zor::session::Cursor& cursor);
    // A gate that finds nothing keeps its peak and flank on the beam it searched (at the sample it passes), so that
    // no reading of it comes from another beam.
    bool losesOnItsBeam() const
    {
        return mCursorType == zor::enums::CursorType::GATE || mCursorType == zor::enums::CursorType::IFT_GATE;
    }
    // One key step of the cursor along a screen axis (1 horizontal, else vertical) in its own axis's values: a
    // pixel where the screen shows that axis, else one unit, never less than the axis's smallest move. Inside a
    // Transaction.
    double stepAmount(zor::session::Cursor& cursor, int direction, int axis) const;
    // The screen direction that runs in time on a view whose rulers read depth (a TOFD view): 1 horizontal, 2
    // vertical, 0 none. The depth stands for every time before the lateral wave, so moves along it go by time.
    int timeDirection() const;
    // The cursor's points' sound paths, to be kept by the points a move does not take along the time. Inside a
    // Transaction.
    static std::vector<double> pathsOf(zor::session::Cursor& cursor, unsigned count);
    // Moves the point by one recorded sample a step along the time (a key on a TOFD view), within the window.
    void stepInTime(zor::session::CursorPos& point, int direction, int axis);
    // Puts back the kept sound path of every point that is not in moved and whose path the move changed.
    static void keepPaths(zor::session::Cursor& cursor, const std::vector<double>& paths,
                          const std::vector<bool>& moved);
    // A move by the user on a view with a size: the session cursor's points moved under one Transaction, the cursor
    // then placed and the master view told; what fails is logged under the method's name.
    void moveByUser(const char* method, const std::function<void(zor::session::Cursor&, unsigned)>& move);
    void deleteDisplays();
    // Replaces the label displays with those make builds for the session cursor, in one Transaction; a cursor
    // without points, or without its session cursor, is left with none.
    void rebuildDisplaysWith(const std::function<void(zor::session::Cursor&)>& make);
    // The extractor branches of calculatePeaks; each reports through the writers or answers false for not found.
    enum class PeakResult { Written, NotFound, Nothing };
    PeakResult peakOfBeamSample(const zor::datasource::Slice& slice, zor::session::Cursor& cursor, int extractorType);
    PeakResult peakOfZone(const zor::datasource::Slice& slice, zor::session::Cursor& cursor);
    PeakResult peakOfGatedZone(const zor::datasource::Slice& slice, zor::session::Cursor& cursor);

    const int mCursorType;
    HView* const mView;
    const int mPointCount;
    HLabelDisplay* mHorizontalDisplay = nullptr;
    HLabelDisplay* mVerticalDisplay = nullptr;
    HLabelDisplay* mPeakDisplay = nullptr;
    QString mName;
    const bool mIsAnnotation;
    bool mIsCurrent = false;
    bool mLastPointActive = false;
    bool mSingleLine = false;
    // Where the last key step across a merged picture left the point: a beam covers several pixels, and the point
    // is drawn at its middle, so the next step goes on from this pixel while the point kept that beam and line.
    int mMergedStepPixel = -1;
    int mMergedStepBeam = -1;
    double mMergedStepIndex = 0.0;
    QList<QPointer<zor::param::Param>> mMeasurementLeaves;
    int mTargetHalfSize = 5;
    QPoint mPosition;
    QPoint mPosition2;
    QPoint mPosition3;
    QRgb mColor = 0;
    zor::param::Breaker* mPointsPosBreaker = nullptr;
    QTimer* mBlinkTimer = nullptr;
    bool mBlinkPhase = false;
    QTimer mPeakFlankTimer;
    QPointF mGrabOffset;
    bool mPointerPassing = false;
    // Set while the pointer moves the cursor: it goes to the step nearest the pointer, not one step at least.
    bool mPointerMoving = false;
    // Set while a passing pointer left the point on another line than its frame's: the peak is read there, under
    // the pointer, not taken back onto the frame's line (read by the view's rendering thread).
    std::atomic<bool> mApartFromLine{false};
    bool mVisible = true;
    const bool mSelectable;

private:
    // What both kinds of result do: the raw position placed (or cleared when not found), the record kept for the
    // next publication when there is no target, then the raw peak's readings.
    template <typename Place, typename Fill>
    void setPeakWith(bool isFlank, bool found, zor::session::CursorPos* target, int indexFrame, int scanFrame,
                     double amplitude, double refAmplitude, Place place, Fill fill);

    QList<HitRegion> mHitRegions;
    mutable std::recursive_mutex mCursorMutex;
    // Guards the two records with their pending flags: written by the rendering thread, published by the GUI
    // thread. Taken after the parameter lock, around nothing else. A standard mutex, which thread checkers see.
    mutable std::mutex mPeakMutex;
    bool mPeakPending = false;
    bool mFlankPending = false;
    PeakRecord mPeak;
    PeakRecord mFlank;
};
