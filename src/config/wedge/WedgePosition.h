#pragma once

#include "config/ParamTexts.h"
#include "config/probe/Probe.h"
#include "param/leaf/LeafInput.h"
#include "param/leaf/LeafOutput.h"
#include "param/leaf/LeafRTInput.h"
#include "param/leaf/LeafTEnum.h"
#include "param/value/Transform.h"
#include "param/value/TransformStack.h"

namespace zor::config {

class Part;

using SlavePositionModeValue = param::EnumValueOf<enums::Probe::SlavePositionMode>;

// The placement of one probe with its wedge on the part: the offsets and rotation the user gives (or the spacing to
// a probe it follows), the translation and rotations computed from them on a plate or a pipe, and the two transforms
// that carry the wedge into the part's frame.
class WedgePosition : public param::Param
{
    ZOR_PARAM_TYPE_NAMES(WedgePosition, param::Param)

public:
    // A wedge position's own leaf: reaches its group.
    template <class Base>
    class Child : public Base
    {
    public:
        using Base::Base;

    protected:
        WedgePosition* position() const { return static_cast<WedgePosition*>(const_cast<Child*>(this)->parentParam()); }
    };

    // The probe this one follows; none by default. Following is one level deep: a master follows nobody and has
    // one follower at most.
    class MasterProbeName : public Probe::ItemSelection
    {
        ZOR_PARAM_TYPE_NAMES(WedgePosition::MasterProbeName, Probe::ItemSelection)

    public:
        MasterProbeName(WedgePosition* position, const QString& name);
        ~MasterProbeName() override;
        ZOR_PARAM_TEXTS_DECLARE

        bool isShown() const override;
        // Only the own probe is refused; any other name, offered or not, is kept.
        int validate(QString& reason) const override;
        // "None" first.
        ChoiceList enumValues(bool onlyAllowed) const override;
        bool acceptsItem(Probe* candidate) const override;

        // The selected probe; null when none is selected or it is gone.
        Probe* master() const;
        // The first other probe of the list that follows the candidate; null for none.
        Probe* followerOf(const Probe* candidate) const;

    private:
        WedgePosition* m_position;
    };

    class SlavePositionMode : public param::LeafInput<SlavePositionModeValue>
    {
        ZOR_PARAM_TYPE_NAMES(WedgePosition::SlavePositionMode, param::LeafInput<SlavePositionModeValue>)

    public:
        using LeafInput::LeafInput;
        ~SlavePositionMode() override;
        ZOR_PARAM_TEXTS_DECLARE
        bool isShown() const override { return false; }
    };

    // Setting it places a follower at that distance from its master; a move of the master moves the follower.
    class ProbeCenterSpacing : public Child<param::LeafRTInput<datatype::Length>>
    {
        ZOR_PARAM_TYPE_NAMES(WedgePosition::ProbeCenterSpacing, param::LeafRTInput<datatype::Length>)

    public:
        using LeafRTInput::setValue;
        ProbeCenterSpacing(WedgePosition* position, const QString& name);
        ~ProbeCenterSpacing() override;
        ZOR_PARAM_TEXTS_DECLARE

        bool isShown() const override;
        void notifyDependencyAffected(const Param* dependency) override;
        bool setValue(const TType& value) override;
        TType defaultValue() const override { return TType(0); }
        TType min() const override { return TType(0); }
        TType max() const override;
        TType step() const override { return TType(0.5); }

        // Where the follower stands at that spacing from the master, and how it turns.
        math::Vector2d slavePoint(const Probe& master, double spacing) const;
        double slaveRotation(const Probe& master) const;

    private:
        // Writes the follower's offsets and rotation; false when nothing could be written.
        bool place(const Probe& master, double spacing);

        // While set the spacing is placing the follower: the notifications that causes are ignored.
        bool m_placing = false;
    };

    class IndexOffset : public Child<param::LeafInput<datatype::Position>>
    {
        ZOR_PARAM_TYPE_NAMES(WedgePosition::IndexOffset, param::LeafInput<datatype::Position>)

    public:
        using Child::Child;
        ~IndexOffset() override;
        ZOR_PARAM_TEXTS_DECLARE

        bool isShown() const override;
        void notifyDependencyAffected(const Param* dependency) override;
        TType defaultValue() const override { return TType(0); }
        TType min() const override;
        TType max() const override;
        TType step() const override { return TType(0.5); }
    };

    class ScanOffset : public Child<param::LeafInput<datatype::Position>>
    {
        ZOR_PARAM_TYPE_NAMES(WedgePosition::ScanOffset, param::LeafInput<datatype::Position>)

    public:
        using Child::Child;
        ~ScanOffset() override;
        ZOR_PARAM_TEXTS_DECLARE

        bool isShown() const override;
        void notifyDependencyAffected(const Param* dependency) override;
        TType defaultValue() const override { return TType(0); }
        TType min() const override;
        TType max() const override;
        TType step() const override { return TType(0.5); }
    };

    // The computed translations: -1000 to 1000.
    class Translation : public Child<param::LeafOutput<datatype::Position>>
    {
    public:
        using Child::Child;
        TType defaultValue() const override { return TType(0); }
        TType min() const override { return TType(-1000); }
        TType max() const override { return TType(1000); }
        TType step() const override { return TType(0.5); }
    };

    class TranslateX : public Translation
    {
        ZOR_PARAM_TYPE_NAMES(WedgePosition::TranslateX, param::LeafOutput<datatype::Position>)

    public:
        using Translation::Translation;
        ~TranslateX() override;
        ZOR_PARAM_TEXTS_DECLARE
        bool recalculate() const override;
        void notifyDependencyAffected(const Param* dependency) override;
    };

    class TranslateY : public Translation
    {
        ZOR_PARAM_TYPE_NAMES(WedgePosition::TranslateY, param::LeafOutput<datatype::Position>)

    public:
        using Translation::Translation;
        ~TranslateY() override;
        ZOR_PARAM_TEXTS_DECLARE
        bool recalculate() const override;
        void notifyDependencyAffected(const Param* dependency) override;
    };

    // The depth of the contact point.
    class TranslateZ : public Translation
    {
        ZOR_PARAM_TYPE_NAMES(WedgePosition::TranslateZ, param::LeafOutput<datatype::Position>)

    public:
        using Translation::Translation;
        ~TranslateZ() override;
        ZOR_PARAM_TEXTS_DECLARE
        bool recalculate() const override;
    };

    class RotationX : public Child<param::LeafOutput<datatype::Angle>>
    {
        ZOR_PARAM_TYPE_NAMES(WedgePosition::RotationX, param::LeafOutput<datatype::Angle>)

    public:
        using Child::Child;
        ~RotationX() override;
        ZOR_PARAM_TEXTS_DECLARE
        bool recalculate() const override;
        void notifyDependencyAffected(const Param* dependency) override;
    };

    // The tilt that keeps the probe normal to the pipe around its axis.
    class RotationY : public Child<param::LeafOutput<datatype::Angle>>
    {
        ZOR_PARAM_TYPE_NAMES(WedgePosition::RotationY, param::LeafOutput<datatype::Angle>)

    public:
        using Child::Child;
        ~RotationY() override;
        ZOR_PARAM_TEXTS_DECLARE
        bool recalculate() const override;
        void notifyDependencyAffected(const Param* dependency) override;
    };

    // The probe's rotation about the part's depth axis; 90 keeps the probe's axes on the part's.
    class RotationZ : public Child<param::LeafInput<datatype::Angle>>
    {
        ZOR_PARAM_TYPE_NAMES(WedgePosition::RotationZ, param::LeafInput<datatype::Angle>)

    public:
        using Child::Child;
        ~RotationZ() override;
        ZOR_PARAM_TEXTS_DECLARE

        bool isShown() const override;
        int validate(QString& reason) const override;
        bool isInRange(const TType& value) const override;
        // 90 on a plate; on a pipe 0 without a wedge or with an axially curved one, else 90.
        TType defaultValue() const override;
        TType min() const override;
        TType max() const override;
        TType step() const override;
        int decimals() const override { return 1; }

    private:
        // On a pipe with a curved wedge: whether the rotation must be across the part's x axis (else along it).
        // The wedge lookup may throw.
        bool mustBeAcross() const;
    };

    class MatrixTranslate : public param::Transform
    {
        ZOR_PARAM_TYPE_NAMES(WedgePosition::MatrixTranslate, param::Transform)

    public:
        MatrixTranslate(WedgePosition* position, const QString& name);
        ~MatrixTranslate() override;

        bool recalculate() const override;
        // The encoders' transform.
        param::Transform* parentTransform(param::Context context) const override;

    private:
        WedgePosition* m_position;
        param::Param* m_encoders;
    };

    class MatrixRot : public param::Transform
    {
        ZOR_PARAM_TYPE_NAMES(WedgePosition::MatrixRot, param::Transform)

    public:
        MatrixRot(WedgePosition* position, const QString& name);
        ~MatrixRot() override;

        bool recalculate() const override;
        // The translation, whatever the context.
        param::Transform* parentTransform(param::Context context) const override;

    private:
        WedgePosition* m_position;
    };

    WedgePosition(Probe* probe, const QString& name);
    ~WedgePosition() override;

    // Param
    unsigned elementVersion() const override;
    TypeE type() const override;
    // Version 1 stored the translations as inputs; their x and y become the offsets.
    void fromElement(const QDomElement& element) override;
    // Headed by the rotation, then the translation and the encoders.
    param::TransformStack transform(param::Context context) const override;

    Probe* probe() const { return m_probe; }
    bool hasMaster() const;
    // The probe followed; null when there is none.
    Probe* master() const;

    bool isRotationPlus90() const;
    bool isRotationMinus90() const;
    bool isRotationZero() const;
    bool isRotation180() const;
    bool isRotationAcross() const;
    bool isRotationAlong() const;
    // A wedge of concave circumferential face turned across; the missing-wedge failure propagates.
    bool isCircumferentialConcaveAt90() const;

    // Makes the leaves that follow the geometry watch what it needs now; the probe calls it once its wedge exists.
    void rewire();

    // The limit of the index offset set by a curved constant-resolution scan of the probe.
    double curvedArrayLimit() const;

private:
    // What the placement reads of the part and its weld, at one moment.
    struct Geometry
    {
        Part* part = nullptr;
        param::Param* direction = nullptr;
        bool pipe = false;
        bool outside = false;
        bool axialWeld = false;
        double radius = 0;
        double thickness = 0;
    };

    Geometry geometry() const;
    // R - thickness for a convex wedge, else R; false without a wedge or for a radius that is not positive.
    bool contactRadius(const Geometry& g, double& radius) const;
    static double contactRadius(const Geometry& g, const Wedge& wedge);
    // The probe's wedge, null (with a warning) when it has none.
    Wedge* wedgeOrWarn() const;
    bool rotationIs(std::initializer_list<double> values) const;
    void indexOffsetLimits(double& lo, double& hi) const;
    double scanOffsetLimit() const;
    QString numbered(const char* context, const char* text) const;

    void rewireTranslateX();
    void rewireTranslateY();
    void rewireRotationX();
    void rewireRotationY();
    void rewireIndexOffset();
    void rewireScanOffset();
    void rewireSpacing();
    // The outputs' curved-surface inputs: radius, the wedge's face, the thickness for a convex wedge.
    void watchCurvedSurface(param::Param& watcher, const Geometry& g);
    void unwatchCurvedSurface(param::Param& watcher, const Geometry& g);
    void unwatchRadius(param::Param& watcher, const Geometry& g);

    Probe* m_probe;

public:
    MasterProbeName masterProbeName;
    SlavePositionMode slavePositionMode;
    ProbeCenterSpacing probeCenterSpacing;
    IndexOffset indexOffset;
    ScanOffset scanOffset;
    TranslateX translateX;
    TranslateY translateY;
    TranslateZ translateZ;
    RotationX rotationX;
    RotationZ rotationZ;
    RotationY rotationY;
    MatrixTranslate translate;
    MatrixRot rotate;
};

} // namespace zor::config
