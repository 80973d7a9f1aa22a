#pragma once

#include "config/Scan.h"
#include "config/wizard/wedgeAngle/common/Params.h"
#include "param/LeafInput.h"

namespace zor::config {

using FocalisationValue = param::EnumValueOf<enums::Scan::Focalisation>;

// The phased-array scans, which focus their beams by a focalisation mode.
class ScanPA : public Scan
{
    ZOR_PARAM_TYPE_NAMES(ScanPA, Scan)

public:
    // The focal mode; its default and its allowed values follow the scan's kind and whether it is curved.
    class Focalisation : public param::LeafInput<FocalisationValue>
    {
        ZOR_PARAM_TYPE_NAMES(ScanPA::Focalisation, param::LeafInput<FocalisationValue>)

    public:
        Focalisation(ScanPA* scan, const QString& name);
        ~Focalisation() override;

        TType defaultValue() const override;
        bool isInRange(const TType& value) const override;
        // Compares, asks the file's session to follow, then stores.
        bool setValue(const TType& value) override;
        using LeafInput::setValue;
        // The surface-specific refusals before the leaf's own range check.
        int validate(QString& reason) const override;
        // A mode the new surface or kind no longer allows falls back to the default.
        void notifyDependencyAffected(const Param* dependency) override;
        bool isShown() const override;
        // An unknown or no longer allowed stored name loads as the default.
        void fromElement(const QDomElement& element) override;

    private:
        // Follows the part's geometry, the scan's kind and the transmit wedge without needing a probe yet.
        void followSurface();

        ScanPA* m_scan;
    };

    // The focal distance of the laws; shown for the focal modes that use it.
    class FocalDistance : public param::LeafInput<datatype::Length>
    {
        ZOR_PARAM_TYPE_NAMES(ScanPA::FocalDistance, param::LeafInput<datatype::Length>)

    public:
        FocalDistance(ScanPA* scan, const QString& name);
        ~FocalDistance() override;

        TType defaultValue() const override { return TType(30); }
        TType min() const override { return TType(2); }
        TType max() const override { return TType(1000); }
        TType step() const override { return TType(0.5); }
        bool setValue(const TType& value) override;
        using LeafInput::setValue;
        // Only the modes that focus at a distance use it.
        bool isShown() const override;

    private:
        ScanPA* m_scan;
    };

    ScanPA(param::Param* parent, const QString& name);
    ~ScanPA() override;

    // The focusing.
    bool fillFlcStructs(flc::ScanSetup& setup, flc::ProbeSetup& txSetup, flc::ProbeSetup& rxSetup) const override;
    // Array probes only on both sides.
    int validate(QString& reason) const override;

    bool isConstantResolutionFocalisation() const override;
    bool isConstantPathFocalisation() const override;
    bool isConstantDepthFocalisation() const override;
    bool isConstantOffsetFocalisation() const override;
    bool isNaturalFocalisation() const override;

    // Param
    void fromElement(const QDomElement& element) override;

    Focalisation focalisation;
    FocalDistance focalDistance;
    wizard::wedgeAngle::common::Params* wedgeAngleWizard = nullptr;

protected:
    // The TCG, DAC and DGS statuses watch those settings of the kind too, then take their pipe watches.
    void watchWithAmplitudeStatuses(std::initializer_list<param::Param*> inputs);

private:
    bool focalisationIs(enums::Scan::Focalisation::E mode) const;
    QList<CalibrationStatus*> amplitudeStatuses();
    void watchPhasedArrayCalibrationInputs();
};

} // namespace zor::config
