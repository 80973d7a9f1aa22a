#pragma once

#include "config/scan/ScanPA.h"
#include "config/wizard/velocity/linear/Params.h"

namespace zor::config {

// The linear scan: the beams step along the probe's elements.
class LScan : public ScanPA
{
    ZOR_PARAM_TYPE_NAMES(LScan, ScanPA)

public:
    using BoolIn = param::LeafInput<BaseType<bool>>;

    class TandemModeToggle : public BoolIn
    {
        ZOR_PARAM_TYPE_NAMES(LScan::TandemModeToggle, BoolIn)

    public:
        TandemModeToggle(LScan* scan, const QString& name);
        ZOR_PARAM_TEXTS_DECLARE
        // Hidden; only a pitch-catch linear scan may use it.
        bool isShown() const override { return false; }
        bool isEnabled(const Param* child = nullptr) const override;
        // Any change of pitch-catch or of the user type clears it.
        void notifyDependencyAffected(const Param* dependency) override;
    };

    class TandemAutoFindAngle : public BoolIn
    {
        ZOR_PARAM_TYPE_NAMES(LScan::TandemAutoFindAngle, BoolIn)

    public:
        TandemAutoFindAngle(LScan* scan, const QString& name);
        ZOR_PARAM_TEXTS_DECLARE
        bool isShown() const override { return false; }
        bool isEnabled(const Param* child = nullptr) const override;
        // Any change of the tandem mode or of either probe clears it.
        void notifyDependencyAffected(const Param* dependency) override;
    };

    // The transmit focal distance; the focal distance unless tandem finds its own.
    class FocalDistanceTx : public param::LeafOutput<datatype::Length>
    {
        ZOR_PARAM_TYPE_NAMES(LScan::FocalDistanceTx, param::LeafOutput<datatype::Length>)

    public:
        FocalDistanceTx(LScan* scan, const QString& name);
        ZOR_PARAM_TEXTS_DECLARE
        bool recalculate() const override;
        TType defaultValue() const override { return TType(30); }
        TType min() const override { return TType(2); }
        TType max() const override { return TType(1000); }
        TType step() const override { return TType(0.5); }
        // Computed: a different value asks the session to follow, then is refused like any write of an output.
        bool setValue(const TType& value) override;
        using LeafOutput::setValue;

    private:
        LScan* m_scan;
    };

    class Angle : public param::LeafInput<datatype::Angle>
    {
        ZOR_PARAM_TYPE_NAMES(LScan::Angle, param::LeafInput<datatype::Angle>)

    public:
        Angle(LScan* scan, const QString& name);
        // The help tells why the angle is disabled.
        ZOR_PARAM_TEXTS_DECLARE
        TType defaultValue() const override { return TType(35); }
        TType min() const override { return TType(-89); }
        TType max() const override { return TType(89); }
        TType step() const override { return TType(0.5); }
        bool setValue(const TType& value) override;
        using LeafInput::setValue;
        // A single element cannot steer a beam.
        bool isEnabled(const Param* child = nullptr) const override;
        // Back to 0 when the elements drop to one.
        void notifyDependencyAffected(const Param* dependency) override;
    };

    class DoubleResolution : public BoolIn
    {
        ZOR_PARAM_TYPE_NAMES(LScan::DoubleResolution, BoolIn)

    public:
        DoubleResolution(LScan* scan, const QString& name);
        ZOR_PARAM_TEXTS_DECLARE
        bool setValue(const TType& value) override;
        using BoolIn::setValue;
        // Needs two elements or more.
        int validate(QString& reason) const override;
        bool isUiEnabled() const override;
        // Cleared when the elements drop to one.
        void notifyDependencyAffected(const Param* dependency) override;
    };

    LScan(param::Param* parent, const QString& name);
    ~LScan() override;

    int classType() const override;
    // The kind's angles and aperture.
    bool fillFlcStructs(flc::ScanSetup& setup, flc::ProbeSetup& txSetup, flc::ProbeSetup& rxSetup) const override;

    TandemModeToggle tandemModeToggle;
    TandemAutoFindAngle tandemAutoFindAngle;
    FocalDistanceTx focalDistanceTx;
    Angle angle;
    DoubleResolution doubleResolution;
    wizard::velocity::linear::Params* velocityWizardParams = nullptr;
};

} // namespace zor::config
