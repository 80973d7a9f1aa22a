#pragma once

#include "config/inspection/EncodersConfig.h"
#include "param/leaf/LeafLinkableAxis.h"
#include "param/leaf/LeafOutput.h"
#include "param/leaf/LeafRef.h"
#include "param/Param.h"

#include <functional>

namespace zor::config {
class Config;
class Scan;
} // namespace zor::config

namespace zor::session {

class Cursor;

// The declarations of the coordinate leaves nested in CursorPos.
#define ZOR_CURSOR_POS_AXIS(Name, Base)                                                                                \
    class Name : public Base                                                                                           \
    {                                                                                                                  \
        ZOR_PARAM_TYPE_NAMES(Name, Base)                                                                               \
                                                                                                                       \
    public:                                                                                                            \
        using TType = Base::TType;                                                                                     \
        using param::LeafT<TType>::setValue;                                                                           \
        Name(CursorPos* parent, const QString& name);                                                                  \
        ~Name() override;                                                                                              \
        bool recalculate() const override;                                                                             \
        bool setValue(const TType& value) override;                                                                    \
        int axisType() const override;                                                                                 \
        bool crossScanLinkAllowed() const override;                                                                    \
        QString uiNameShort() const override;                                                                          \
    };

#define ZOR_CURSOR_POS_SCAN_AXIS(Name)                                                                                 \
    class Name : public LinkablePosition                                                                               \
    {                                                                                                                  \
        ZOR_PARAM_TYPE_NAMES(Name, LinkablePosition)                                                                   \
                                                                                                                       \
    public:                                                                                                            \
        Name(param::Param* parent, const QString& name);                                                               \
        ~Name() override;                                                                                              \
        int axisType() const override;                                                                                 \
    };

// One point of a session cursor (or its peak or flank): its instrument coordinates (focal law, sample, frames,
// metal path, encoder positions, amplitude) and its physical ones in four coordinate systems. The linkable ones are
// axis leaves that read the position and write it; the others are computed from it. The cursor that owns the
// position supplies its layout id, point index, scan and positioned flag; a position without a cursor answers -1,
// -1, no scan and "positioned".
class CursorPos : public param::Param, public cursor::LinkableAxisOwner
{
    ZOR_PARAM_TYPE_NAMES(CursorPos, param::Param)

public:
    // clang-format off
    ZOR_CURSOR_POS_AXIS(FocalLaw, cursor::LeafLinkableAxis<datatype::IntegerIndex>)
    ZOR_CURSOR_POS_AXIS(Sample, cursor::LeafLinkableAxis<datatype::IntegerIndex>)
    ZOR_CURSOR_POS_AXIS(IndexFrame, cursor::LeafLinkableAxis<datatype::IntegerIndex>)
    ZOR_CURSOR_POS_AXIS(ScanFrame, cursor::LeafLinkableAxis<datatype::IntegerIndex>)
    ZOR_CURSOR_POS_AXIS(ScanEncoder, cursor::LeafLinkableAxis<datatype::Position>)
    ZOR_CURSOR_POS_AXIS(Amplitude, cursor::LeafLinkableAxis<datatype::Amplitude>)
    // clang-format on

    // The sound path; a path typed for an end of a gate that the gate cannot take is refused, with its reason told to
    // the user. The ends of a gate are named start and end in their rows.
    class MetalPath : public cursor::LeafLinkableAxis<datatype::TravelLength>
    {
        ZOR_PARAM_TYPE_NAMES(MetalPath, cursor::LeafLinkableAxis<datatype::TravelLength>)

    public:
        using TType = cursor::LeafLinkableAxis<datatype::TravelLength>::TType;
        using param::LeafT<TType>::setValue;
        MetalPath(CursorPos* parent, const QString& name);
        ~MetalPath() override;
        bool recalculate() const override;
        bool setValue(const TType& value) override;
        int axisType() const override;
        bool crossScanLinkAllowed() const override;
        QString uiNameShort() const override;
        QString uiNameLong() const override;
    };

    // The X, Y and Z coordinates in the scan: one class per axis over this base, linkable within one scan only.
    class LinkablePosition : public cursor::LeafLinkableAxis<datatype::Position>
    {
        ZOR_PARAM_TYPE_NAMES(LinkablePosition, cursor::LeafLinkableAxis<datatype::Position>)

    public:
        using param::LeafT<TType>::setValue;
        LinkablePosition(param::Param* parent, const QString& name);
        ~LinkablePosition() override;
        // Reads and writes the scan coordinate of index axisType() (0 X, 1 Y, 2 Z).
        bool recalculate() const override;
        bool setValue(const TType& value) override;
    };

    // clang-format off
    ZOR_CURSOR_POS_SCAN_AXIS(XScan)
    ZOR_CURSOR_POS_SCAN_AXIS(YScan)
    ZOR_CURSOR_POS_SCAN_AXIS(ZScan)
    // clang-format on

    // A computed value of the position, read through one of its accessors.
    template <class T>
    class Value : public param::LeafOutput<T>
    {
        ZOR_PARAM_TYPE_NAMES(CursorPos::Value<T>, param::LeafOutput<T>)

    public:
        using Getter = std::function<typename T::ValueType(const CursorPos&)>;
        Value(param::Param* parent, const QString& name, CursorPos* position, Getter getter, bool withUi);
        ~Value() override;
        bool recalculate() const override;
        // Marks the leaf stale when the position now answers another value.
        void refresh();

    private:
        CursorPos* m_position;
        Getter m_getter;
    };

    // The X, Y and Z of one coordinate system.
    class CoordinatePosition : public param::Param
    {
        ZOR_PARAM_TYPE_NAMES(CursorPos::CoordinatePosition, param::Param)

    public:
        CoordinatePosition(CursorPos* parent, const QString& name);
        ~CoordinatePosition() override;
        TypeE type() const override;
        virtual param::LeafT<datatype::Position>& coordinate(int axis) = 0;
        // The Z leaf as a linkable position; null where the system's coordinates cannot be linked.
        virtual LinkablePosition* linkableZ();
    };

    // The scan system: the linkable coordinates.
    class ScanPosition : public CoordinatePosition
    {
        ZOR_PARAM_TYPE_NAMES(CursorPos::ScanPosition, CoordinatePosition)

    public:
        ScanPosition(CursorPos* parent, const QString& name);
        ~ScanPosition() override;
        param::LeafT<datatype::Position>& coordinate(int axis) override;
        LinkablePosition* linkableZ() override;

        XScan xScan;
        YScan yScan;
        ZScan zScan;
    };

    // A system computed from the scan one (world, wedge reference).
    class ComputedPosition : public CoordinatePosition
    {
        ZOR_PARAM_TYPE_NAMES(CursorPos::ComputedPosition, CoordinatePosition)

    public:
        ComputedPosition(CursorPos* parent, const QString& name, const QString& suffix, int system);
        ~ComputedPosition() override;
        param::LeafT<datatype::Position>& coordinate(int axis) override;
        void refresh();

        Value<datatype::Position> x;
        Value<datatype::Position> y;
        Value<datatype::Position> z;
    };

    // A user coordinate: a reference to the world coordinate of its axis when the set-up is encoded, else to the
    // scan coordinate.
    class UserCoordinate : public param::LeafRef<datatype::Position>
    {
        ZOR_PARAM_TYPE_NAMES(CursorPos::UserCoordinate, param::LeafRef<datatype::Position>)

    public:
        UserCoordinate(param::Param* parent, const QString& name, CursorPos* position, int axis);
        ~UserCoordinate() override;
        void notifyDependencyAffected(const param::Param* dependency) override;
        // Points the reference at the system the set-up asks for.
        void retarget();

    private:
        CursorPos* m_position;
        int m_axis;
    };

    class XUser : public UserCoordinate
    {
        ZOR_PARAM_TYPE_NAMES(CursorPos::XUser, param::LeafRef<datatype::Position>)

    public:
        XUser(param::Param* parent, const QString& name, CursorPos* position);
    };
    class YUser : public UserCoordinate
    {
        ZOR_PARAM_TYPE_NAMES(CursorPos::YUser, param::LeafRef<datatype::Position>)

    public:
        YUser(param::Param* parent, const QString& name, CursorPos* position);
    };
    class ZUser : public UserCoordinate
    {
        ZOR_PARAM_TYPE_NAMES(CursorPos::ZUser, param::LeafRef<datatype::Position>)

    public:
        ZUser(param::Param* parent, const QString& name, CursorPos* position);
    };

    // Makes the references to a position's coordinates: to a coordinate of its scan or world system the user
    // coordinate of that axis ("xUser", "yUser", "zUser"), which then follows the set-up; to any other leaf a plain
    // read-only reference named "UnknownPos", removed with its target. Inside a transaction.
    class PositionRefFactory
    {
    public:
        static param::LeafRef<datatype::Position>* create(param::Param* parent, CursorPos* position,
                                                          param::LeafT<datatype::Position>* target);
    };

    class UserPosition : public CoordinatePosition
    {
        ZOR_PARAM_TYPE_NAMES(CursorPos::UserPosition, CoordinatePosition)

    public:
        UserPosition(CursorPos* parent, const QString& name);
        ~UserPosition() override;
        param::LeafT<datatype::Position>& coordinate(int axis) override;
        void retarget();

        XUser& xUser;
        YUser& yUser;
        ZUser& zUser;
    };

    // Whether the position lies inside the scan area: on the beams within half a beam spacing and inside the
    // acquired sound path (once computed), and inside the encoded area on an encoded set-up.
    class IsInScanArea : public param::LeafOutput<BaseType<bool>>
    {
        ZOR_PARAM_TYPE_NAMES(CursorPos::IsInScanArea, param::LeafOutput<BaseType<bool>>)

    public:
        IsInScanArea(CursorPos* parent, const QString& name);
        ~IsInScanArea() override;
        bool recalculate() const override;
    };

    // The true depth as its display text.
    class TrueDepthString : public param::LeafOutput<BaseType<QString>>
    {
        ZOR_PARAM_TYPE_NAMES(CursorPos::TrueDepthString, param::LeafOutput<BaseType<QString>>)

    public:
        TrueDepthString(CursorPos* parent, const QString& name);
        ~TrueDepthString() override;
        bool recalculate() const override;
    };

    // The translation by the position's encoder positions (index, scan, 0) in front of the encoding-area transform.
    class EncoderContextMatrix : public config::EncodersConfig::ContextMatrix
    {
        ZOR_PARAM_TYPE_NAMES(CursorPos::EncoderContextMatrix, config::EncodersConfig::ContextMatrix)

    public:
        EncoderContextMatrix(CursorPos* parent, const QString& name);
        ~EncoderContextMatrix() override;
        bool recalculate() const override;
        const config::Config* config() const override;

    private:
        CursorPos* m_position;
    };

    explicit CursorPos(param::Param* parent = nullptr, const QString& name = QString());
    ~CursorPos() override;

    // The coordinates; a setter that changes one notifies its leaf, which hands the value along its links.
    int focalLaw() const { return m_focalLaw; }
    int sample() const { return m_sample; }
    int indexFrame() const { return m_indexFrame; }
    int scanFrame() const { return m_scanFrame; }
    double metalPath() const { return m_metalPath; }
    double scanEncoder() const { return m_scanEncoder; }
    double indexEncoder() const { return m_indexEncoder; }
    double scanCoordinate(int axis) const;
    double amplitude() const { return m_amplitude; }
    double angleValue() const { return m_angle; }
    double trueDepth() const { return m_trueDepth; }
    int scanSampleIndexValue() const { return m_scanSampleIndex; }
    // system 0 world, 1 wedge reference.
    double computedCoordinate(int system, int axis) const;
    void setFocalLaw(int value);
    void setSample(int value);
    void setIndexFrame(int value);
    void setScanFrame(int value);
    void setMetalPath(double value);
    // The moves of the axis leaves: each recomputes the whole point on its scan's beams (without a usable scan it
    // stores the one coordinate). A path or a focal law keeps the point's other one; a depth moves a point on its
    // beam along that beam; an X (or Y), or a depth of a point placed off its beam, keeps the place asked and reads
    // the nearest beam point.
    void setMetalPathAndSample(double value);
    void moveToFocalLaw(int value);
    void moveToSample(int value);
    void moveAlongScanAxis(int axis, double value);
    // A place in the scan's frame (a drag on a view of X and Z): the point stays there and reads the nearest beam
    // point (its law, sample, path and true depth).
    void moveToPlace(double x, double y, double z);
    // Whether the point is recomputing itself (its links then hand it nothing).
    bool isMoving() const { return m_moving; }
    // Whether it keeps a place of the plane it was given off its beam point (an X or a place asked): its law, sample
    // and path are then the nearest beam point's, not where it stands.
    bool standsOffItsBeam() const { return m_free; }
    void setScanEncoder(double value);
    // The moves of the scan frame and scan encoder leaves: in a recording the frame and the scan position are one
    // place on the scan axis's grid, so each also moves the other (a position outside the recording takes its nearest
    // frame).
    void moveToScanFrame(int value);
    // The same for the index frame of a raster recording: the line and its index position.
    void moveToIndexFrame(int value);
    void moveToScanEncoder(double value);
    void setScanCoordinate(int axis, double value);
    void setAmplitude(double value);
    // Both encoder positions, each clamped to its leaf's range; only the leaves whose value changed notify.
    void setEncoderPosition(double index, double scan);

    // Sets the point from a sample and a focal law (both clamped to the scan's), computes the physical coordinates
    // and marks the point valid; a failure is logged and leaves the point invalid.
    void calculateFromUTPos(int sample, int focalLaw);
    // Sets the point from scan coordinates: the nearest point on the beams of all focal laws (the lower law on
    // ties) gives its law and sample. Refuses coordinates that are not finite, and a scan without law or sample:
    // logged, the old values kept, the point invalid.
    void calculateFromPhysPos(double x, double y, double z);
    // Sets the point at a sound path on a focal law's beam (the law clamped to the scan's): the place another point
    // of the beam stands at, which a TOFD point's depth does not give before the lateral wave. A failure is logged
    // and leaves the point invalid.
    void calculateFromPath(int focalLaw, double soundPath);
    // Puts a stored point back as it was: its law, sample and path at its stored place, off the beams too. It
    // passes through no other place on the way, which its links would hand to the points linked with it. Without a
    // usable scan the values are stored as they stand.
    void restoreAt(int focalLaw, int sample, double path, double x, double y, double z);
    // The point's values no longer describe a computed position, until the next calculation.
    void invalidate();
    bool isPositionValid() const { return m_valid; }

    FocalLaw& focalLawLeaf() { return *m_focalLawLeaf; }
    Sample& sampleLeaf() { return *m_sampleLeaf; }
    IndexFrame& indexFrameLeaf() { return *m_indexFrameLeaf; }
    ScanFrame& scanFrameLeaf() { return *m_scanFrameLeaf; }
    MetalPath& metalPathLeaf() { return *m_metalPathLeaf; }
    ScanEncoder& scanEncoderLeaf() { return *m_scanEncoderLeaf; }
    LinkablePosition& scanCoordinateLeaf(int axis);
    UserCoordinate& userCoordinateLeaf(int axis);
    Amplitude& amplitudeLeaf() { return *m_amplitudeLeaf; }

    // Takes every axis leaf out of its chain.
    void unlinkAll();
    // The links of the linkable leaves to other cursors, in the order a saved layout keeps them: amplitude, metal
    // path, focal law, index frame, scan encoder, the scan system's X, Y and Z, sample.
    void appendLinks(QList<cursor::StCursorLink>& links) const;

    // The cursor that owns the position: the cursor above its point list, or its parent for a peak or flank.
    Cursor* myCursor() const;
    // The configuration scan of the position's cursor; null without a cursor. The cursor's look-up failures pass.
    config::Scan* scan() const;
    // The same, null where the look-up fails.
    config::Scan* scanOrNull() const;
    // The configuration of the file above; null off a file.
    const config::Config* config() const;
    // The scan as the link checks compare it (by object name).
    virtual const param::Param* scanOfCursor() const;
    // The display name of the cursor's type; empty without a cursor.
    virtual QString cursorTypeName() const;

    // LinkableAxisOwner
    int cursorLayoutId() const override;
    int pointIndex() const override;
    bool cursorWasPositioned() const override;
    void setCursorWasPositioned(bool positioned) override;
    bool cursorWasPositionedAlong(int axisType) const override;
    bool checkIfSameScan(const LinkableAxisOwner& other) const override;
    QString coordinateHelp(const QString& name) const override;

private:
    // Recomputes the scan-dependent values of (sample, law) of a scan; throws on a failure.
    void computeFromUT(const config::Scan& scan, int sample, int focalLaw);
    // The same at a sound path, with the sample of that path (or the one given, when not negative).
    // miss: how far the place asked lies from that beam point (mm), which judges the scan area.
    // place: scan coordinates that the point keeps (null: the beam point's).
    void computeAt(const config::Scan& scan, int focalLaw, double path, int sample, double miss,
                   const double* place = nullptr);
    // The point at a place, reading the nearest beam point; throws without beams.
    bool placeAt(const config::Scan& scan, const double where[3]);
    // Whether a place asked of the point goes onto the nearest beam point inside the scan area.
    bool standsOnABeamInTheScanArea() const;
    // Recomputes the point at (law, path) of its scan; false, the point unchanged, without a usable scan.
    bool moveOnBeam(int focalLaw, double path, double miss = 0.0);
    void refreshComputed();

    int m_focalLaw = 0;
    int m_sample = 0;
    int m_indexFrame = 0;
    int m_scanFrame = 0;
    double m_metalPath = 0.0;
    double m_scanEncoder = 0.0;
    double m_indexEncoder = 0.0;
    double m_scan[3] = {0.0, 0.0, 0.0};
    double m_world[3] = {0.0, 0.0, 0.0};
    double m_wedgeRef[3] = {0.0, 0.0, 0.0};
    double m_amplitude = 0.0;
    double m_angle = 0.0;
    double m_trueDepth = 0.0;
    int m_scanSampleIndex = 0;
    bool m_valid = false;
    bool m_built = false;
    bool m_moving = false;
    bool m_onBeams = true;
    // Placed at a place of the plane that it keeps, not on its beam point.
    bool m_free = false;

    FocalLaw* m_focalLawLeaf;
    Sample* m_sampleLeaf;
    IndexFrame* m_indexFrameLeaf;
    ScanFrame* m_scanFrameLeaf;
    MetalPath* m_metalPathLeaf;
    ScanEncoder* m_scanEncoderLeaf;
    Amplitude* m_amplitudeLeaf;

public:
    ScanPosition& scanPos;
    UserPosition& userPos;
    ComputedPosition& worldPos;
    ComputedPosition& wedgeRefPos;
    Value<datatype::Angle>& angle;
    Value<datatype::Position>& indexEncoderLeaf;
    Value<datatype::Position>& scanEncoderUser;
    Value<datatype::Position>& indexEncoderUser;
    IsInScanArea& isInScanArea;
    Value<datatype::IntegerIndex>& scanSampleIndex;
    Value<datatype::Length>& trueDepthValue;
    TrueDepthString& trueDepthString;
    EncoderContextMatrix& encoderContextMatrix;
};

#undef ZOR_CURSOR_POS_AXIS
#undef ZOR_CURSOR_POS_SCAN_AXIS

} // namespace zor::session
