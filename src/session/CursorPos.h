#pragma once

#include "param/leaf/LeafLinkableAxis.h"
#include "param/Param.h"

namespace zor::session {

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
    };

#define ZOR_CURSOR_POS_SCAN_AXIS(Name)                                                                                 \
    class Name : public LinkablePosition                                                                               \
    {                                                                                                                  \
        ZOR_PARAM_TYPE_NAMES(Name, LinkablePosition)                                                                   \
                                                                                                                       \
    public:                                                                                                            \
        Name(CursorPos* parent, const QString& name);                                                                  \
        ~Name() override;                                                                                              \
        int axisType() const override;                                                                                 \
    };

// One point of a session cursor: its coordinates (focal law, sample, frames, metal path, scan-encoder position,
// X/Y/Z in the scan, amplitude), each shown as a linkable axis leaf that reads the position and writes it.
// The cursor that owns the position supplies its layout id, point index, scan and positioned flag through the
// virtual accessors; a position without a cursor answers -1, -1, no scan and "positioned".
class CursorPos : public param::Param, public cursor::LinkableAxisOwner
{
    ZOR_PARAM_TYPE_NAMES(CursorPos, param::Param)

public:
    // clang-format off
    ZOR_CURSOR_POS_AXIS(FocalLaw, cursor::LeafLinkableAxis<datatype::IntegerIndex>)
    ZOR_CURSOR_POS_AXIS(Sample, cursor::LeafLinkableAxis<datatype::IntegerIndex>)
    ZOR_CURSOR_POS_AXIS(IndexFrame, cursor::LeafLinkableAxis<datatype::IntegerIndex>)
    ZOR_CURSOR_POS_AXIS(ScanFrame, cursor::LeafLinkableAxis<datatype::IntegerIndex>)
    ZOR_CURSOR_POS_AXIS(MetalPath, cursor::LeafLinkableAxis<datatype::TravelLength>)
    ZOR_CURSOR_POS_AXIS(ScanEncoder, cursor::LeafLinkableAxis<datatype::Position>)
    ZOR_CURSOR_POS_AXIS(Amplitude, cursor::LeafLinkableAxis<datatype::Amplitude>)
    // clang-format on

    // The X, Y and Z coordinates in the scan: one class per axis over this base, linkable within one scan only.
    class LinkablePosition : public cursor::LeafLinkableAxis<datatype::Position>
    {
        ZOR_PARAM_TYPE_NAMES(LinkablePosition, cursor::LeafLinkableAxis<datatype::Position>)

    public:
        using param::LeafT<TType>::setValue;
        LinkablePosition(CursorPos* parent, const QString& name);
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

    explicit CursorPos(param::Param* parent = nullptr, const QString& name = QString());
    ~CursorPos() override;

    // The coordinates; a setter that changes one notifies its leaf, which hands the value along its links.
    int focalLaw() const { return m_focalLaw; }
    int sample() const { return m_sample; }
    int indexFrame() const { return m_indexFrame; }
    int scanFrame() const { return m_scanFrame; }
    double metalPath() const { return m_metalPath; }
    double scanEncoder() const { return m_scanEncoder; }
    double scanCoordinate(int axis) const;
    double amplitude() const { return m_amplitude; }
    void setFocalLaw(int value);
    void setSample(int value);
    void setIndexFrame(int value);
    void setScanFrame(int value);
    void setMetalPath(double value);
    void setScanEncoder(double value);
    void setScanCoordinate(int axis, double value);
    void setAmplitude(double value);

    FocalLaw& focalLawLeaf() { return *m_focalLawLeaf; }
    Sample& sampleLeaf() { return *m_sampleLeaf; }
    IndexFrame& indexFrameLeaf() { return *m_indexFrameLeaf; }
    ScanFrame& scanFrameLeaf() { return *m_scanFrameLeaf; }
    MetalPath& metalPathLeaf() { return *m_metalPathLeaf; }
    ScanEncoder& scanEncoderLeaf() { return *m_scanEncoderLeaf; }
    LinkablePosition& scanCoordinateLeaf(int axis);
    Amplitude& amplitudeLeaf() { return *m_amplitudeLeaf; }

    // Takes every axis leaf out of its chain.
    void unlinkAll();

    // The scan that the position's cursor uses; null without a cursor.
    virtual const param::Param* scan() const;
    // The display name of the cursor's type; empty without a cursor.
    virtual QString cursorTypeName() const;

    // LinkableAxisOwner
    int cursorLayoutId() const override;
    int pointIndex() const override;
    bool cursorWasPositioned() const override;
    void setCursorWasPositioned(bool positioned) override;
    bool checkIfSameScan(const LinkableAxisOwner& other) const override;
    QString coordinateHelp(const QString& name) const override;

private:
    int m_focalLaw = 0;
    int m_sample = 0;
    int m_indexFrame = 0;
    int m_scanFrame = 0;
    double m_metalPath = 0.0;
    double m_scanEncoder = 0.0;
    double m_scan[3] = {0.0, 0.0, 0.0};
    double m_amplitude = 0.0;

    FocalLaw* m_focalLawLeaf;
    Sample* m_sampleLeaf;
    IndexFrame* m_indexFrameLeaf;
    ScanFrame* m_scanFrameLeaf;
    MetalPath* m_metalPathLeaf;
    ScanEncoder* m_scanEncoderLeaf;
    LinkablePosition* m_scanLeaves[3];
    Amplitude* m_amplitudeLeaf;
};

#undef ZOR_CURSOR_POS_AXIS
#undef ZOR_CURSOR_POS_SCAN_AXIS

} // namespace zor::session
