#pragma once

#include "config/Probe.h"
#include "param/FactoryT.h"
#include "param/LeafTEnum.h"
#include "param/ParamListLeafIndex.h"
#include "param/ParamListT.h"
#include "param/PolymorphicParamGroup.h"

namespace zor::config {

using ScanTypeValue = param::EnumValueOf<enums::Scan::Type>;

// One scan of a configuration, a polymorphic group over the scan kind; only the four kinds are ever created. The
// phased-array flag is given at construction and decides which probes the two probe selections offer.
class Scan : public param::PolymorphicParamGroup<ScanTypeValue>
{
    ZOR_PARAM_TYPE_NAMES(Scan, param::PolymorphicParamGroup<ScanTypeValue>)

public:
    using Type = LeafType;

    // A selection of a probe of the configuration's probe list: array probes for a phased-array scan, mono-element
    // probes otherwise.
    class ProbeNameAbstract : public param::ParamListT<Probe>::ItemSelection
    {
        ZOR_PARAM_TYPE_NAMES(Scan::ProbeNameAbstract, param::ParamListT<Probe>::ItemSelection)

    public:
        ProbeNameAbstract(Scan* scan, const QString& name);
        ~ProbeNameAbstract() override;

        bool acceptsItem(Probe* probe) const override;

    private:
        const bool m_phasedArray;
    };

    class ProbeNameTx : public ProbeNameAbstract
    {
        ZOR_PARAM_TYPE_NAMES(Scan::ProbeNameTx, ProbeNameAbstract)

    public:
        using ProbeNameAbstract::ProbeNameAbstract;
    };

    class ProbeNameRx : public ProbeNameAbstract
    {
        ZOR_PARAM_TYPE_NAMES(Scan::ProbeNameRx, ProbeNameAbstract)

    public:
        using ProbeNameAbstract::ProbeNameAbstract;
    };

    Scan(param::Param* parent, const QString& name, bool phasedArray);
    ~Scan() override;

    unsigned elementVersion() const override;

    bool isPA() const { return m_phasedArray; }
    bool isUT() const { return !m_phasedArray; }
    // Whether the transmitting, else the receiving, probe has that index in the probe list.
    bool usesProbe(int probeIndex) const;
    // On the outside of a pipe with the receiving probe's wedge placed circumferentially on a concave surface.
    bool isCircumferentialOnPipe() const;
    bool isCurvedPA() const;

    // The focalisation predicates: "Constant Resolution", "Constant Path", "Constant Depth", "Constant Offset",
    // "Natural".
    virtual bool isConstantResolutionFocalisation() const;
    virtual bool isConstantPathFocalisation() const;
    virtual bool isConstantDepthFocalisation() const;
    virtual bool isConstantOffsetFocalisation() const;
    virtual bool isNaturalFocalisation() const;

private:
    // First, since the probe selections read it while they are built.
    const bool m_phasedArray;

public:
    param::ParamList::LeafIndex index;
    Type type;
    ProbeNameTx probeNameTx;
    ProbeNameRx probeNameRx;
};

} // namespace zor::config

namespace zor::param {

// The family's own name is an alias of the sectorial scan that Config::Init registers.
template <>
struct FactoryRegistersBase<config::Scan> : std::false_type
{
};

} // namespace zor::param
