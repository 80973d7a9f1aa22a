/*
 * Declares the placement parameter as a set of user inputs, computed outputs and transforms that
 * share one parent, the WedgePosition. Data runs from indexOffset to translateX and from
 * scanOffset to translateY through the source pointer of Translate, while translateZ has no
 * source. The rotation about Z is an input with a default that depends on the part and the wedge;
 * those about X and Y are computed. Members are built in declaration order, and some constructors
 * use members declared above them, so reordering the fields can break construction.
 */
#pragma once

#include "config/Probe.h"
#include "param/LeafInput.h"
#include "param/LeafOutput.h"
#include "param/LeafRTInput.h"
#include "param/LeafTEnum.h"
#include "param/Transform.h"

namespace zor::config {

using SlavePositionModeValue = param::EnumValueOf<enums::Probe::SlavePositionMode>;

// The placement of one probe with its wedge on the part: the offsets and rotation the user gives, the translation
// and rotations computed from them, and the two transforms that carry the wedge into the part's frame.
class WedgePosition : public param::Param
{
    ZOR_PARAM_TYPE_NAMES(WedgePosition, param::Param)

public:
    // The probe this one follows; none by default.
    class MasterProbeName : public Probe::ItemSelection
    {
        ZOR_PARAM_TYPE_NAMES(WedgePosition::MasterProbeName, Probe::ItemSelection)

    public:
        MasterProbeName(WedgePosition* position, const QString& name);
        ~MasterProbeName() override;
    };

    class SlavePositionMode : public param::LeafInput<SlavePositionModeValue>
    {
        ZOR_PARAM_TYPE_NAMES(WedgePosition::SlavePositionMode, param::LeafInput<SlavePositionModeValue>)

    public:
        using LeafInput::LeafInput;
        ~SlavePositionMode() override;
    };

    class ProbeCenterSpacing : public param::LeafRTInput<datatype::Length>
    {
        ZOR_PARAM_TYPE_NAMES(WedgePosition::ProbeCenterSpacing, param::LeafRTInput<datatype::Length>)

    public:
        using LeafRTInput::LeafRTInput;
        ~ProbeCenterSpacing() override;
    };

    // Feeds translateX. It starts at 0, the middle of its range, so the offset can go either way.
    class IndexOffset : public param::LeafInput<datatype::Position>
    {
        ZOR_PARAM_TYPE_NAMES(WedgePosition::IndexOffset, param::LeafInput<datatype::Position>)

    public:
        using LeafInput::LeafInput;
        ~IndexOffset() override;

        TType min() const override { return TType(-1000); }
        TType max() const override { return TType(1000); }
        TType step() const override { return TType(0.5); }
    };

    // Feeds translateY. Its limits and step match those of IndexOffset but are written separately,
    // so a change to one does not carry over to the other.
    class ScanOffset : public param::LeafInput<datatype::Position>
    {
        ZOR_PARAM_TYPE_NAMES(WedgePosition::ScanOffset, param::LeafInput<datatype::Position>)

    public:
        using LeafInput::LeafInput;
        ~ScanOffset() override;

        TType min() const override { return TType(-1000); }
        TType max() const override { return TType(1000); }
        TType step() const override { return TType(0.5); }
    };

    // The computed placement; until the placement rules exist it follows the offsets on a flat part.
    class Translate : public param::LeafOutput<datatype::Position>
    {
        ZOR_PARAM_TYPE_NAMES(WedgePosition::Translate, param::LeafOutput<datatype::Position>)

    public:
        Translate(WedgePosition* position, const QString& name, param::LeafT<datatype::Position>* source);
        ~Translate() override;

        bool recalculate() const override;

    private:
        // Not owned, and null when the output should stay at 0. Otherwise it points to a sibling
        // leaf that must already be constructed, because the constructor registers it as an input.
        param::LeafT<datatype::Position>* m_source;
    };

    // Takes no inputs and yields 0 on every recalculation; it serves the X and Y axes, while Z has
    // its own input class.
    class Rotation : public param::LeafOutput<datatype::Angle>
    {
        ZOR_PARAM_TYPE_NAMES(WedgePosition::Rotation, param::LeafOutput<datatype::Angle>)

    public:
        Rotation(WedgePosition* position, const QString& name);
        ~Rotation() override;

        bool recalculate() const override;
    };

    // The probe's rotation about the part's depth axis.
    class RotationZ : public param::LeafInput<datatype::Angle>
    {
        ZOR_PARAM_TYPE_NAMES(WedgePosition::RotationZ, param::LeafInput<datatype::Angle>)

    public:
        RotationZ(WedgePosition* position, const QString& name);
        ~RotationZ() override;

        // 90 on a plate; on a pipe 0 without a wedge, else 90.
        TType defaultValue() const override;
        // The limits stop one degree short of a full turn each way, so 360 and -360, the same
        // orientation as 0, lie outside the range.
        TType min() const override { return TType(-359); }
        TType max() const override { return TType(359); }
        TType step() const override { return TType(0.5); }
        // One decimal is enough to show the 0.5 step, for example 89.5.
        int decimals() const override { return 1; }

    private:
        // Leads defaultValue to the probe, whose wedge holder decides the default on a part that
        // is not a plate.
        WedgePosition* m_position;
    };

    // The probe must not be null, since building masterProbeName already asks it for its parent.
    WedgePosition(Probe* probe, const QString& name);
    ~WedgePosition() override;

    unsigned elementVersion() const override;
    TypeE type() const override;

    Probe* probe() const { return m_probe; }

private:
    // Declared above the public members so that it is set before masterProbeName, whose
    // constructor calls probe(). Placed after it, that call would read an uninitialized pointer.
    Probe* m_probe;

public:
    MasterProbeName masterProbeName;
    SlavePositionMode slavePositionMode;
    ProbeCenterSpacing probeCenterSpacing;
    IndexOffset indexOffset;
    ScanOffset scanOffset;
    // Must stay below indexOffset and scanOffset, which the Translate constructors register as
    // inputs.
    Translate translateX;
    Translate translateY;
    Translate translateZ;
    Rotation rotationX;
    RotationZ rotationZ;
    Rotation rotationY;
    param::Transform translate;
    param::Transform rotate;
};

} // namespace zor::config
