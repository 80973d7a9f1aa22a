/*
 * Builds the parameters that place one probe and computes those the user does not enter. The two
 * offsets pass unchanged through Translate outputs to X and Y, while Z and the rotations about X
 * and Y come out as 0. RotationZ works out its default from the part's geometry and the probe's
 * wedge holder at the time it is asked. Construction relies on the member order in the header,
 * since some members use earlier ones.
 */
#include "config/WedgePosition.h"

#include "config/Config.h"
#include "config/Part.h"
#include "config/ProbeList.h"
#include "param/Transaction.h"

namespace zor::config {

// The choices come from the list that holds the probe. If the probe's parent is not a ProbeList,
// the cast yields null and the base class receives that null.
WedgePosition::MasterProbeName::MasterProbeName(WedgePosition* position, const QString& name)
    : ItemSelection(position, name, dynamic_cast<ProbeList*>(position->probe()->parentParam()), 6, true)
{}

WedgePosition::MasterProbeName::~MasterProbeName() = default;
WedgePosition::SlavePositionMode::~SlavePositionMode() = default;
WedgePosition::ProbeCenterSpacing::~ProbeCenterSpacing() = default;
WedgePosition::IndexOffset::~IndexOffset() = default;
WedgePosition::ScanOffset::~ScanOffset() = default;

WedgePosition::Translate::Translate(WedgePosition* position, const QString& name,
                                    param::LeafT<datatype::Position>* source)
    : LeafOutput(position, name, true)
    , m_source(source)
{
    param::Transaction guard;
    if (m_source)
        addInput(m_source);
}

WedgePosition::Translate::~Translate() = default;

bool WedgePosition::Translate::recalculate() const
{
    // With a source at 12.5 the output is 12.5; with no source, as for translateZ, it is 0.
    storedValue() = m_source ? m_source->get() : TType(0);
    return true;
}

WedgePosition::Rotation::Rotation(WedgePosition* position, const QString& name)
    : LeafOutput(position, name, true)
{}

WedgePosition::Rotation::~Rotation() = default;

bool WedgePosition::Rotation::recalculate() const
{
    storedValue() = TType(0);
    return true;
}

WedgePosition::RotationZ::RotationZ(WedgePosition* position, const QString& name)
    : LeafInput(position, name, TType(0), true)
    , m_position(position)
{}

WedgePosition::RotationZ::~RotationZ() = default;

WedgePosition::RotationZ::TType WedgePosition::RotationZ::defaultValue() const
{
    param::Transaction guard;
    try {
        if (Config::configOf(this)->part().partGeometry.isPlate())
            return TType(90);
    } catch (const Config::NotOnConfigException&) {
        // A leaf that is not on a config has no part to ask, so it takes the same default as on a
        // plate.
        return TType(90);
    }
    // Reached only when the part is not a plate. An empty holder gives 0, one child or more gives
    // 90.
    if (m_position->probe()->wedgeHolder->children().isEmpty())
        return TType(0);
    return TType(90);
}

WedgePosition::WedgePosition(Probe* probe, const QString& name)
    : Param(probe, name)
    , m_probe(probe)
    , masterProbeName(this, QStringLiteral("masterProbeName"))
    , slavePositionMode(this, QStringLiteral("slavePositionMode"))
    , probeCenterSpacing(this, QStringLiteral("probeCenterSpacing"), datatype::Length(0))
    , indexOffset(this, QStringLiteral("indexOffset"), datatype::Position(0), true)
    , scanOffset(this, QStringLiteral("scanOffset"), datatype::Position(0), true)
    , translateX(this, QStringLiteral("translateX"), &indexOffset)
    , translateY(this, QStringLiteral("translateY"), &scanOffset)
    , translateZ(this, QStringLiteral("translateZ"), nullptr)
    , rotationX(this, QStringLiteral("rotationX"))
    , rotationZ(this, QStringLiteral("rotationZ"))
    , rotationY(this, QStringLiteral("rotationY"))
    , translate(this, QStringLiteral("translate"))
    , rotate(this, QStringLiteral("rotate"))
{
    param::Transaction guard;
    // Links the spacing to the transform directly, because the Translate outputs take only the
    // offsets as inputs.
    probeCenterSpacing.addDependency(&translate);
}

WedgePosition::~WedgePosition() = default;

unsigned WedgePosition::elementVersion() const
{
    return 2;
}

WedgePosition::TypeE WedgePosition::type() const
{
    return GROUP;
}

} // namespace zor::config
