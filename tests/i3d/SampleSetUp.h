#pragma once

#include "config/Config.h"
#include "config/ConfigTestKit.h"
#include "config/ProbeTestKit.h"
#include "config/ScanTestKit.h"
#include "config/part/Part.h"
#include "config/part/Weld.h"
#include "config/prefs/Prefs.h"
#include "config/probe/Probe.h"
#include "config/probe/ProbeList.h"
#include "config/scan/SScan.h"
#include "config/scan/ScanList.h"
#include "config/wedge/Wedge.h"
#include "config/wedge/WedgePosition.h"
#include "param/System.h"
#include "param/Transaction.h"

#include <gtest/gtest.h>

namespace zor::i3d::test {

// The application's preferences (rebound count, half-skips shown).
inline config::Prefs& prefs()
{
    return *dynamic_cast<config::Prefs*>(param::System::instance()->findChild(QStringLiteral("prefs")));
}

// The built-in sample's set-up: a 25 mm steel plate, "probe1" of 64 elements 0.5 wide at a pitch of 0.6 and 5 MHz
// on an angle wedge, and "scan1", a sectorial scan from 40 to 70 degrees by 1 fired and received by it.
inline void setUpSample(config::Config& config)
{
    config::test::setUp(config, {}, {});
    param::Transaction guard;
    config::Part& part = config.part();
    part.partGeometry.setValue(config::PartGeometryValue(enums::Part::Geometry::PLATE));
    part.material.setValue(BaseType<QString>(QStringLiteral("Steel")));
    part.thickness.setValue(datatype::Length(25));
    auto* probe = static_cast<config::Probe*>(
        config.probes().addNamedChild(QStringLiteral("probe1"), QStringLiteral("config::Probe1d")));
    probe->nbElementsDim1->setValue(BaseType<unsigned int>(64u));
    probe->elementSizeDim1->setValue(datatype::Length(0.5));
    probe->elementPitchDim1->setValue(datatype::Length(0.6));
    probe->frequency.setValue(datatype::Frequency(5000000));
    probe->wedge()->type.setValue(config::WedgeTypeValue(enums::Wedge::Type::ANGULAR));
    ASSERT_TRUE(guard.validateAndCommitOrCancel());

    param::Transaction scanGuard;
    auto* scan = static_cast<config::SScan*>(
        config.scans().addNamedChild(QStringLiteral("scan1"), QStringLiteral("config::SScan")));
    scan->probeNameTx.setValue(probe->objectName());
    scan->startAngle.setValue(datatype::Angle(40));
    scan->stopAngleUser.setValue(datatype::Angle(70));
    scan->angularResolution.setValue(datatype::Angle(1));
    ASSERT_TRUE(scanGuard.validateAndCommitOrCancel());
}

// A TOFD pair on a 25 mm plate of 5.92 mm/us, the receiver 60 mm from the transmitter, both wedges cut for 60
// degrees; committed.
inline void setUpTofdPair(config::Config& config)
{
    config::test::setUp(config, {"config::ProbeMono", "config::ProbeMono"}, {"config::TOFD"});
    param::Transaction guard;
    config.part().thickness.setValue(datatype::Length(25));
    config.part().longWaveVelocity.setValue(datatype::Velocity(5.92));
    config.part().shearWaveVelocity.setValue(datatype::Velocity(5.92));
    config::test::pairForTofd(config::test::scanAt(config, 0), config::test::probeAt(config, 0),
                              config::test::probeAt(config, 1), 60);
    config::test::probeAt(config, 1)->wedgePos->scanOffset.setValue(datatype::Position(60));
    ASSERT_TRUE(guard.validateAndCommitOrCancel());
}

// A pipe, the contact face of the probe on it and the probe's turn on that face, one case of a table. The scan
// accepts a turn across the axis (-90, 90) on a circumferential or planar face and along it (0, 180) on an axial one.
struct PipeFace
{
    enums::Part::Geometry::E geometry;
    enums::Wedge::ContactSurface::E surface;
    const char* what;
    double rotation = 90;
};

// A single-element probe on an angle wedge (cut 10 degrees, 2.33 mm/us) with the given contact face, turned by the
// rotation (90: across the axis) on a 300 mm pipe 25 mm thick whose weld runs along it, with its conventional scan;
// committed, whether the scan accepts the turn or not.
inline void setUpMonoOnPipe(config::Config& config, enums::Part::Geometry::E geometry,
                            enums::Wedge::ContactSurface::E surface, double rotation = 90)
{
    config::test::setUp(config, {QStringLiteral("config::ProbeMono")}, {QStringLiteral("config::Conventional")});
    param::Transaction guard;
    config::Part& part = config.part();
    part.partGeometry.setValue(config::PartGeometryValue(geometry));
    part.diameter.setValue(datatype::Length(300));
    part.thickness.setValue(datatype::Length(25));
    part.weld()->direction.setValue(config::WeldDirectionValue(enums::Weld::Direction::AXIAL));
    config::Probe* probe = config.probes()[0u];
    probe->frequency.setValue(datatype::Frequency(5e6));
    probe->elementSizeDim1->setValue(datatype::Length(10));
    probe->shape.setValue(config::ProbeShapeValue(enums::Probe::Shape::CIRCULAR));
    probe->wedge()->type.setValue(config::WedgeTypeValue(enums::Wedge::Type::ANGULAR));
    ASSERT_TRUE(guard.validateAndCommitOrCancel());
    // The new type made a new wedge: its settings come after.
    param::Transaction wedgeGuard;
    probe->wedge()->lwVelocity.setValue(datatype::Velocity(2.33));
    probe->wedge()->cutAngle.setValue(datatype::Angle(10));
    probe->wedge()->contactSurface.setValue(config::WedgeContactSurfaceValue(surface));
    probe->wedgePos->rotationZ.setValue(datatype::Angle(rotation));
    config::Scan* scan = config.scans()[0u];
    scan->waveMode.setValue(config::Scan::WaveMode::TType(enums::WaveMode::LW_VELOCITY));
    scan->startPath.setValue(datatype::TravelLength(0));
    scan->rangePath.setValue(datatype::TravelLength(60));
    ASSERT_TRUE(wedgeGuard.validateAndCommitOrCancel());
}

} // namespace zor::i3d::test
