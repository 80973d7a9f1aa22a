#pragma once

#include "config/ParamTexts.h"
#include "config/probe/Probe.h"
#include "config/scan/Scan.h"
#include "param/enums/EnumsView.h"
#include "param/leaf/LeafTEnum.h"
#include "session/view/ViewOptions.h"

namespace zor::session {

// Declares a 3D option class that only names its texts and flags.
#define ZOR_VIEW3D_OPTION_BEGIN(Name, Base)                                                                            \
    class Name : public Base                                                                                           \
    {                                                                                                                  \
        using BaseClass = Base;                                                                                        \
        ZOR_PARAM_TYPE_NAMES(ViewOptions3dModel::Name, BaseClass)                                                      \
                                                                                                                       \
    public:                                                                                                            \
        using BaseClass::setValue;                                                                                     \
        Name(ViewOptions3dModel* options, const QString& name);                                                        \
        ~Name() override;                                                                                              \
        ZOR_PARAM_TEXTS_DECLARE

#define ZOR_VIEW3D_OPTION_END                                                                                          \
    }                                                                                                                  \
    ;

#define ZOR_VIEW3D_OPTION(Name, Base) ZOR_VIEW3D_OPTION_BEGIN(Name, Base) ZOR_VIEW3D_OPTION_END

// What the 3D view of a file shows: its mode and point of view, the objects of the scene, and the probe, scan and
// focal law it shows.
class ViewOptions3dModel : public ViewOptions
{
    ZOR_PARAM_TYPE_NAMES(ViewOptions3dModel, ViewOptions)

public:
    using Bool = LeafOption<BaseType<bool>>;
    using DisplayModeValue = param::EnumValueOf<enums::Model3D::DisplayMode>;
    using ViewOrientationValue = param::EnumValueOf<enums::Model3D::ViewOrientation>;
    using BeamDivergenceValue = param::EnumValueOf<enums::Model3D::BeamDivergenceCoefficient>;

    ZOR_VIEW3D_OPTION(DisplayMode, LeafOption<DisplayModeValue>)
    ZOR_VIEW3D_OPTION(ViewOrientation, LeafOption<ViewOrientationValue>)
    ZOR_VIEW3D_OPTION(PartDisplay, Bool)
    ZOR_VIEW3D_OPTION(HazDisplay, Bool)
    ZOR_VIEW3D_OPTION(WedgeDisplay, Bool)
    ZOR_VIEW3D_OPTION(ElementDisplay, Bool)
    ZOR_VIEW3D_OPTION(BeamDisplay, Bool)
    ZOR_VIEW3D_OPTION(DimensionDisplay, Bool)
    ZOR_VIEW3D_OPTION(BeamDivergence, LeafOption<BeamDivergenceValue>)

    // Usable only while the divergence option is off or set to a level.
    ZOR_VIEW3D_OPTION_BEGIN(ScanAreaDisplay, Bool)
    bool isUiEnabled() const override;

private:
    ViewOptions3dModel* m_options;
    ZOR_VIEW3D_OPTION_END

    ZOR_VIEW3D_OPTION_BEGIN(WireDisplay, Bool)
    TType defaultValue() const override;
    ZOR_VIEW3D_OPTION_END

    ZOR_VIEW3D_OPTION(AxisDisplay, Bool)
    ZOR_VIEW3D_OPTION(ScanAxisDisplay, Bool)

    // One half-skip count for the preference and every 3D view.
    ZOR_VIEW3D_OPTION_BEGIN(OverlayNbSkips, LeafOption<BaseType<unsigned int>>)
    bool setValue(const TType& value) override;
    void notifyDependencyAffected(const Param* dependency) override;
    TType defaultValue() const override;
    TType min() const override;
    TType max() const override;
    TType step() const override;
    ZOR_VIEW3D_OPTION_END

    ZOR_VIEW3D_OPTION(LegendDisplay, Bool)
    ZOR_VIEW3D_OPTION(PCSDisplay, Bool)

    // The probe the view shows; falls back on the first when its probe goes.
    ZOR_VIEW3D_OPTION_BEGIN(ProbeSelection, config::Probe::ItemSelection)
    bool isEnabled(const param::Param* child = nullptr) const override;
    void notifyDependencyAffected(const Param* dependency) override;

private:
    ViewOptions3dModel* m_options;
    ZOR_VIEW3D_OPTION_END

    // The scan the view shows in "Beam View"; falls back on the first when its scan goes.
    ZOR_VIEW3D_OPTION_BEGIN(ScanSelection, config::Scan::ItemSelection)
    bool isEnabled(const param::Param* child = nullptr) const override;
    void notifyDependencyAffected(const Param* dependency) override;

private:
    ViewOptions3dModel* m_options;
    ZOR_VIEW3D_OPTION_END

    // The focal law shown in "Beam View", within the selected scan's beams; out of them it goes back to 0.
    ZOR_VIEW3D_OPTION_BEGIN(BeamId, LeafOption<datatype::IntegerIndex>)
    bool isEnabled(const param::Param* child = nullptr) const override;
    void notifyDependencyAffected(const Param* dependency) override;
    TType max() const override;
    TType min() const override;
    TType defaultValue() const override;
    TType step() const override;

private:
    ViewOptions3dModel* m_options;
    ZOR_VIEW3D_OPTION_END

    ZOR_VIEW3D_OPTION_BEGIN(NearField, Bool)
    bool isUiEnabled() const override;

private:
    ViewOptions3dModel* m_options;
    ZOR_VIEW3D_OPTION_END

    ZOR_VIEW3D_OPTION(Delay, Bool)
    ZOR_VIEW3D_OPTION(StreamDirection, Bool)

    ViewOptions3dModel(param::Param* parent, const QString& name);
    ~ViewOptions3dModel() override;

    void fromElement(const QDomElement& element) override;
    unsigned elementVersion() const override;

    int displayModeValue() const;

    DisplayMode displayMode;
    ViewOrientation viewOrientation;
    PartDisplay part;
    HazDisplay haz;
    WedgeDisplay wedge;
    ElementDisplay element;
    BeamDisplay beam;
    DimensionDisplay dimension;
    BeamDivergence beamDivergence;
    ScanAreaDisplay scanArea;
    WireDisplay wireOnly;
    AxisDisplay axis;
    ScanAxisDisplay scanAxis;
    OverlayNbSkips nbSkips;
    LegendDisplay legend;
    PCSDisplay pcs;
    ProbeSelection probeItem;
    ScanSelection scanItem;
    BeamId beamIndex;
    NearField nearField;
    Delay delay;
    StreamDirection streamDirection;
};

#undef ZOR_VIEW3D_OPTION
#undef ZOR_VIEW3D_OPTION_END
#undef ZOR_VIEW3D_OPTION_BEGIN

} // namespace zor::session
