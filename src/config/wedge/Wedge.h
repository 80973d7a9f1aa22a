#pragma once

#include "config/wedge/CustomizeWedge.h"
#include "config/ParamTexts.h"
#include "config/wedge/ProbeBackDistance.h"
#include "config/wedge/ProbeCenterFromBack.h"
#include "math/GeometryTypes.h"
#include "param/FactoryT.h"
#include "param/leaf/LeafInput.h"
#include "param/leaf/LeafOutput.h"
#include "param/leaf/LeafRTInput.h"
#include "param/leaf/LeafRef.h"
#include "param/leaf/LeafTEnum.h"
#include "param/list/ParamListLeafIndex.h"
#include "param/list/PolymorphicParamGroup.h"
#include "param/value/Transform.h"
#include "param/value/TransformStack.h"
#include "ptwutils/lib/Exception.h"

class QDomElement;

namespace zor::flc {
struct ProbeSetup;
}

namespace zor::config {

class Probe;

using WedgeTypeValue = param::EnumValueOf<enums::Wedge::Type>;
using WedgeContactSurfaceValue = param::EnumValueOf<enums::Wedge::ContactSurface>;
using WaveModeValue = param::EnumValueOf<enums::WaveMode>;

// Constant limits of a numeric wedge leaf.
#define ZOR_WEDGE_LIMITS(def, lo, hi, st)                                                                              \
    TType defaultValue() const override                                                                                \
    {                                                                                                                  \
        return TType(def);                                                                                             \
    }                                                                                                                  \
    TType min() const override                                                                                         \
    {                                                                                                                  \
        return TType(lo);                                                                                              \
    }                                                                                                                  \
    TType max() const override                                                                                         \
    {                                                                                                                  \
        return TType(hi);                                                                                              \
    }                                                                                                                  \
    TType uiMin() const override                                                                                       \
    {                                                                                                                  \
        return min();                                                                                                  \
    }                                                                                                                  \
    TType uiMax() const override                                                                                       \
    {                                                                                                                  \
        return max();                                                                                                  \
    }                                                                                                                  \
    TType step() const override                                                                                        \
    {                                                                                                                  \
        return TType(st);                                                                                              \
    }

// The wedge of a probe, a polymorphic group over the wedge type; only its kinds are ever created, each as the one
// item of its probe's "wedge" holder.
class Wedge : public param::PolymorphicParamGroup<WedgeTypeValue>
{
    ZOR_PARAM_TYPE_NAMES(Wedge, param::PolymorphicParamGroup<WedgeTypeValue>)

public:
    // A wedge's own leaf: reaches its wedge and probe.
    template <class Base>
    class Child : public Base
    {
    public:
        using Base::Base;

        // The stored value, without the lock or a recalculation.
        typename Base::TType stored() const { return this->storedValue(); }

    protected:
        Wedge* wedge() const { return static_cast<Wedge*>(const_cast<Child*>(this)->parentParam()); }
        Probe* probe() const { return wedge()->probe(); }
    };

    class Type : public LeafType
    {
        ZOR_PARAM_TYPE_NAMES(Wedge::Type, LeafType)

    public:
        using LeafType::LeafType;
        using LeafType::setValue;
        ZOR_PARAM_TEXTS_DECLARE
        TType defaultValue() const override { return TType(enums::Wedge::Type::E(1)); }
        // The kinds the part takes on this probe; the wedge's own kind stays valid, so that a probe built with no
        // wedge keeps validating on any part.
        bool isInRange(const TType& value) const override;
        int validate(QString& reason) const override;
        // Whether the part and the probe take that kind.
        bool isOffered(const TType& value) const;
    };

    class Manufacturer : public Child<param::LeafInput<BaseType<QString>>>
    {
        ZOR_PARAM_TYPE_NAMES(Wedge::Manufacturer, param::LeafInput<BaseType<QString>>)

    public:
        using Child::Child;
        ZOR_PARAM_TEXTS_DECLARE
        TType defaultValue() const override { return TType(QStringLiteral("Dravik")); }
    };

    class Model : public Child<param::LeafInput<BaseType<QString>>>
    {
        ZOR_PARAM_TYPE_NAMES(Wedge::Model, param::LeafInput<BaseType<QString>>)

    public:
        using Child::Child;
        ZOR_PARAM_TEXTS_DECLARE
    };

    class Serial : public Child<param::LeafInput<BaseType<QString>>>
    {
        ZOR_PARAM_TYPE_NAMES(Wedge::Serial, param::LeafInput<BaseType<QString>>)

    public:
        using Child::Child;
        ZOR_PARAM_TEXTS_DECLARE
    };

    class LWVelocity : public Child<param::LeafInput<datatype::Velocity>>
    {
        ZOR_PARAM_TYPE_NAMES(Wedge::LWVelocity, param::LeafInput<datatype::Velocity>)

    public:
        using Child::Child;
        ZOR_PARAM_TEXTS_DECLARE
        ZOR_WEDGE_LIMITS(2.33, 1, 7, 0.01)
        int decimals() const override { return 3; }
    };

    class WaveMode : public Child<param::LeafInput<WaveModeValue>>
    {
        ZOR_PARAM_TYPE_NAMES(Wedge::WaveMode, param::LeafInput<WaveModeValue>)

    public:
        using Child::Child;
        ZOR_PARAM_TEXTS_DECLARE
        // A wedge replaced by another kind keeps the new kind's own wave mode.
        QDomElement toElement(param::ParamDoc& document) const override;
        bool isEnabled(const Param* child = nullptr) const override;
        bool isShown() const override;
        bool isUiEnabled() const override;
        // Shear waves only through an angular wedge.
        TType defaultValue() const override;
        bool isInRange(const TType& value) const override;
    };

    // The incidence in the wedge beyond which no wave of that part velocity enters the part.
    class CriticalAngle : public Child<param::LeafOutput<datatype::Angle>>
    {
        ZOR_PARAM_TYPE_NAMES(Wedge::CriticalAngle, param::LeafOutput<datatype::Angle>)

    public:
        // partVelocity: the part's velocity leaf, null outside a configuration (the default material's then).
        CriticalAngle(Wedge* wedge, const QString& name, param::LeafT<datatype::Velocity>* partVelocity,
                      double fallbackVelocity);
        bool recalculate() const override;

    private:
        param::LeafT<datatype::Velocity>* m_partVelocity;
        double m_fallbackVelocity;
    };

    class ContactSurface : public Child<param::LeafInput<WedgeContactSurfaceValue>>
    {
        ZOR_PARAM_TYPE_NAMES(Wedge::ContactSurface, param::LeafInput<WedgeContactSurfaceValue>)

    public:
        using Child::Child;
        ZOR_PARAM_TEXTS_DECLARE

        bool isPlanar() const { return surface() == 0; }
        bool isConcave() const { return surface() == 1 || surface() == 2; }
        bool isConvex() const { return surface() == 3 || surface() == 4; }
        bool isAxial() const { return surface() == 1 || surface() == 3; }
        bool isCircumferential() const { return surface() == 2 || surface() == 4; }
        int surface() const { return int(stored().value()); }

        bool isUiEnabled() const override;
        // An array probe's wedge has the part's own face: planar on a plate, circumferential concave outside a pipe.
        bool isInRange(const TType& value) const override;
        int validate(QString& reason) const override;
    };

    class CutAngleInput : public Child<param::LeafInput<datatype::Angle>>
    {
        ZOR_PARAM_TYPE_NAMES(Wedge::CutAngleInput, param::LeafInput<datatype::Angle>)

    public:
        using Child::Child;
        ZOR_PARAM_TEXTS_DECLARE
        TType defaultValue() const override { return TType(35); }
        // A cut forced to 0 on a wedge without one stays in range.
        TType min() const override;
        TType uiMin() const override { return min(); }
        TType step() const override { return TType(0.1); }
        // Below the critical angle of the wave mode on a mono probe.
        TType max() const override;
        TType uiMax() const override { return max(); }
        bool isEnabled(const Param* child = nullptr) const override;
        bool isShown() const override;
    };

    // The beam's angle in the part; setting it sets the cut by Snell's law, and on a mono probe it follows the cut.
    class RefractedAngle : public Child<param::LeafRTInput<datatype::Angle>>
    {
        ZOR_PARAM_TYPE_NAMES(Wedge::RefractedAngle, param::LeafRTInput<datatype::Angle>)

    public:
        using Child::Child;
        ZOR_PARAM_TEXTS_DECLARE
        ZOR_WEDGE_LIMITS(45, 0, 89, 0.1)
        bool setValue(const TType& value) override;
        void notifyDependencyAffected(const Param* dependency) override;
        int validate(QString& reason) const override;
        bool isEnabled(const Param* child = nullptr) const override;

    private:
        bool m_updating = false;
    };

    class Diameter : public Child<param::LeafInput<datatype::Length>>
    {
        ZOR_PARAM_TYPE_NAMES(Wedge::Diameter, param::LeafInput<datatype::Length>)

    public:
        using Child::Child;
        ZOR_PARAM_TEXTS_DECLARE
        TType defaultValue() const override { return TType(100); }
        TType step() const override { return TType(0.1); }
        // Near the part's own curvature on a pipe, the default alone on a plate.
        TType min() const override;
        TType max() const override;
        TType uiMin() const override { return min(); }
        TType uiMax() const override { return max(); }
        int validate(QString& reason) const override;
        bool isUiEnabled() const override;
        bool isShown() const override;
        void notifyDependencyAffected(const Param* dependency) override;

    private:
        // The part's radius, less its thickness under a convex face.
        double partRadius() const;
    };

    // Half the diameter.
    class Radius : public Child<param::LeafOutput<datatype::Length>>
    {
        ZOR_PARAM_TYPE_NAMES(Wedge::Radius, param::LeafOutput<datatype::Length>)

    public:
        using Child::Child;
        bool recalculate() const override;
        bool isShown() const override { return false; }
    };

    class Width : public Child<param::LeafInput<datatype::Length>>
    {
        ZOR_PARAM_TYPE_NAMES(Wedge::Width, param::LeafInput<datatype::Length>)

    public:
        using Child::Child;
        ZOR_PARAM_TEXTS_DECLARE
        ZOR_WEDGE_LIMITS(29.2, 0, 500, 0.1)
        bool isUiEnabled() const override;
        bool isShown() const override;
    };

    class Length : public Child<param::LeafInput<datatype::Length>>
    {
        ZOR_PARAM_TYPE_NAMES(Wedge::Length, param::LeafInput<datatype::Length>)

    public:
        using Child::Child;
        ZOR_PARAM_TEXTS_DECLARE
        TType defaultValue() const override { return TType(52.3); }
        TType step() const override { return TType(0.1); }
        // A curved circumferential face spans at most its diameter; a flat-cut mono wedge at least its element.
        TType min() const override;
        TType max() const override;
        TType uiMin() const override { return min(); }
        TType uiMax() const override { return max(); }
        bool isShown() const override;
    };

    // The sagitta of the curved contact face across the chord the wedge spans.
    class HeightOffset : public Child<param::LeafOutput<datatype::Position>>
    {
        ZOR_PARAM_TYPE_NAMES(Wedge::HeightOffset, param::LeafOutput<datatype::Position>)

    public:
        using Child::Child;
        bool recalculate() const override;
        bool isEnabled(const Param* /*child*/ = nullptr) const override { return false; }
    };

    class Height : public Child<param::LeafInput<datatype::Length>>
    {
        ZOR_PARAM_TYPE_NAMES(Wedge::Height, param::LeafInput<datatype::Length>)

    public:
        using Child::Child;
        ZOR_PARAM_TEXTS_DECLARE
        ZOR_WEDGE_LIMITS(26, 0, 500, 0.1)
        // Every wedge but none.
        bool isEnabled(const Param* child = nullptr) const override;
        bool isUiEnabled() const override;
        bool isShown() const override;
    };

    class BackHeight : public Child<param::LeafInput<datatype::Length>>
    {
        ZOR_PARAM_TYPE_NAMES(Wedge::BackHeight, param::LeafInput<datatype::Length>)

    public:
        using Child::Child;
        ZOR_PARAM_TEXTS_DECLARE
        ZOR_WEDGE_LIMITS(4, 0, 500, 0.1)
        // Only an angular wedge has it.
        bool isEnabled(const Param* child = nullptr) const override;
        bool isUiEnabled() const override;
        bool isShown() const override;
    };

    class RoofAngle : public Child<param::LeafInput<datatype::Angle>>
    {
        ZOR_PARAM_TYPE_NAMES(Wedge::RoofAngle, param::LeafInput<datatype::Angle>)

    public:
        using Child::Child;
        ZOR_PARAM_TEXTS_DECLARE
        ZOR_WEDGE_LIMITS(0, -45, 45, 0.1)
        // Only an angular wedge has it.
        bool isEnabled(const Param* child = nullptr) const override;
        bool isUiEnabled() const override;
        bool isShown() const override;
    };

    class ProbeSideDistance : public Child<param::LeafInput<datatype::Length>>
    {
        ZOR_PARAM_TYPE_NAMES(Wedge::ProbeSideDistance, param::LeafInput<datatype::Length>)

    public:
        using Child::Child;
        ZOR_PARAM_TEXTS_DECLARE
        ZOR_WEDGE_LIMITS(0, -500, 500, 0.1)
        bool isUiEnabled() const override;
        bool isShown() const override;
        // Centres the element row across the wedge unless the user gives the full geometry.
        void notifyDependencyAffected(const Param* dependency) override;
    };

    class XOffset : public Child<param::LeafRTInput<datatype::Length>>
    {
        ZOR_PARAM_TYPE_NAMES(Wedge::XOffset, param::LeafRTInput<datatype::Length>)

    public:
        using Child::Child;
        ZOR_PARAM_TEXTS_DECLARE
        TType defaultValue() const override { return TType(10); }
        TType step() const override { return TType(0.1); }
        TType min() const override;
        TType max() const override;
        TType uiMin() const override { return min(); }
        TType uiMax() const override { return max(); }
        // On a mono probe the exit point sizes the wedge around the probe.
        bool setValue(const TType& value) override;
        void notifyDependencyAffected(const Param* dependency) override;
        bool isEnabled(const Param* child = nullptr) const override;

    private:
        // Whether the exit point drives the wedge: a mono probe on a wedge that has one.
        bool drives() const;
        bool m_updating = false;
    };

    // The exit-point offset as an arc length along a concave circumferential face of a mono probe's wedge.
    class XOffsetCorrected : public Child<param::LeafOutput<datatype::Length>>
    {
        ZOR_PARAM_TYPE_NAMES(Wedge::XOffsetCorrected, param::LeafOutput<datatype::Length>)

    public:
        using Child::Child;
        bool recalculate() const override;
    };

    class ProbeInset : public Child<param::LeafInput<datatype::Length>>
    {
        ZOR_PARAM_TYPE_NAMES(Wedge::ProbeInset, param::LeafInput<datatype::Length>)

    public:
        using Child::Child;
        ZOR_PARAM_TEXTS_DECLARE
        ZOR_WEDGE_LIMITS(0, 0, 100, 0.1)
        bool isUiEnabled() const override;
        bool isShown() const override;
    };

    // The wedge's reference centre, lifted onto the curved face.
    class Center : public Child<param::LeafOutput<datatype::Point>>
    {
        ZOR_PARAM_TYPE_NAMES(Wedge::Center, param::LeafOutput<datatype::Point>)

    public:
        using Child::Child;
        bool recalculate() const override;
    };

    // Places the wedge's reference centre at the origin of the wedge position's frame.
    class Matrix : public param::Transform
    {
        ZOR_PARAM_TYPE_NAMES(Wedge::Matrix, param::Transform)

    public:
        using Transform::Transform;
        bool recalculate() const override;
        Transform* parentTransform(param::Context context) const override;
    };

    // Places the probe's elements on the wedge: seat height, cut, roof, then the seat position.
    class ProbeMatrix : public param::Transform
    {
        ZOR_PARAM_TYPE_NAMES(Wedge::ProbeMatrix, param::Transform)

    public:
        using Transform::Transform;
        bool recalculate() const override;
        // The wedge's own frame.
        Transform* parentTransform(param::Context context) const override;
    };

    class ProbeCenter : public Child<param::LeafOutput<datatype::Point>>
    {
        ZOR_PARAM_TYPE_NAMES(Wedge::ProbeCenter, param::LeafOutput<datatype::Point>)

    public:
        using Child::Child;
        bool recalculate() const override;
    };

    // A probe whose holder has no wedge (level 4).
    class WedgeNotFoundException : public zor::Exception
    {
    public:
        explicit WedgeNotFoundException(const QString& probeName);
        ~WedgeNotFoundException() override;
    };

    Wedge(param::Param* parent, const QString& name, int kind = 0);
    ~Wedge() override;

    QString uiNameShort() const override;
    void fromElement(const QDomElement& element) override;
    int validate(QString& reason) const override;
    unsigned elementVersion() const override;
    // Headed by "matrix".
    param::TransformStack transform(param::Context context) const override;

    // The wedge's reference centre; the group has none.
    virtual bool computeCenter(math::Point3d& center) const;
    // Writes the wedge block of the focal-law record; false when the wedge cannot describe itself. The probe's
    // block is written before.
    virtual bool fillFlcWedge(flc::ProbeSetup& setup) const;
    virtual bool isCurrentVersion(unsigned version) const { return version == elementVersion(); }
    // The frame of the probe mounted on this wedge, headed by "matrixProbeTranslate".
    virtual param::TransformStack probeTransform(param::Context context) const;

    Probe* probe() const { return m_probe; }
    bool isMonoProbe() const;
    // The cut that refracts into the part at that angle, kept finite (89 without a real arcsine).
    double cutAngleFor(double refracted) const;
    static double cutAngleFor(double refracted, double wedgeVelocity, double partVelocity);
    // The part velocity the wedge couples to in that wave mode (1 shear, else longitudinal).
    double partVelocity(int waveMode) const;
    // The cut's critical angle in the stored wave mode.
    double criticalAngle() const;

private:
    Probe* m_probe;

public:
    param::ParamList::LeafIndex index;
    Type type;
    Manufacturer manufacturer;
    Model model;
    Serial serial;
    ::CustomizeWedge customizeWedge;
    LWVelocity lwVelocity;
    WaveMode waveMode;
    CriticalAngle criticalAngleLw;
    CriticalAngle criticalAngleSw;
    ContactSurface contactSurface;
    CutAngleInput cutAngle;
    RefractedAngle refractedAngle;
    Diameter diameter;
    Radius radius;
    Width width;
    Length length;
    HeightOffset heightOffset;
    Height height;
    BackHeight backHeight;
    RoofAngle roofAngle;
    ::ProbeCenterFromBack probeCenterFromBack;
    ::ProbeBackDistance probeBackDistance;
    ProbeSideDistance probeSideDistance;
    XOffset xOffset;
    XOffsetCorrected xOffsetCorrected;
    ProbeInset probeInset;
    Center centerPrivate;
    Matrix matrix;
    param::LeafRef<datatype::Point> center;
    ProbeMatrix matrixProbeTranslate;
    ProbeCenter probeCenter;

protected:
    // Writes 0 without a range check unless the leaf is locked or already 0.
    static void forceZero(Child<param::LeafInput<datatype::Angle>>& leaf);
    void invalidateType();
};

} // namespace zor::config

namespace zor::param {

// The family's own name is an alias that Config::Init registers.
template <>
struct FactoryRegistersBase<config::Wedge> : std::false_type
{
};

} // namespace zor::param
