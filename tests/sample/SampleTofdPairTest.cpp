// The TOFD recording the build made, as a user finds its set-up on opening it: a pair facing each other across the
// scan line, its spacing, pair centre and beam-intersection depth those of the two wedges' places.
#include "sample/TofdSample.h"

#include "config/Config.h"
#include "config/ConfigEnvironment.h"
#include "config/part/Part.h"
#include "config/probe/Probe.h"
#include "config/probe/ProbeList.h"
#include "config/scan/ScanList.h"
#include "config/scan/TOFD.h"
#include "config/wedge/Wedge.h"
#include "config/wedge/WedgePosition.h"
#include "param/Transaction.h"
#include "param/value/TransformStack.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace zor;
using param::Transaction;

namespace {

class SampleTofdPairTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString path = QDir(QStringLiteral(ZOR_SAMPLE_DIR))
                                 .filePath(QLatin1String(sample::TofdSample::baseName) + QStringLiteral(".duzozi"));
        open.file->load(path, true);
        Transaction guard;
        ASSERT_EQ(config().probes().children().size(), 2);
        ASSERT_EQ(config().scans().children().size(), 1);
    }

    config::Config& config() const { return open.file->config(); }
    config::Probe& probe(int i) const { return *static_cast<config::Probe*>(config().probes().children().at(i)); }
    config::TOFD& scan() const { return *dynamic_cast<config::TOFD*>(config().scans().children().at(0)); }

    const config::test::OpenFile open{QStringLiteral("tofdPair"), QString()};
};

template <class Leaf>
double valueOf(const Leaf& leaf)
{
    return leaf.get().value();
}

} // namespace

TEST_F(SampleTofdPairTest, theReceiverFollowsTheTransmitterFacingItAcrossTheScanLine)
{
    Transaction guard;
    config::WedgePosition& tx = *probe(0).wedgePos;
    config::WedgePosition& rx = *probe(1).wedgePos;
    EXPECT_EQ(scan().probeNameTx.get().value(), probe(0).objectName());
    EXPECT_EQ(scan().probeNameRx.get().value(), probe(1).objectName());
    EXPECT_FALSE(tx.hasMaster());
    EXPECT_NEAR(valueOf(tx.indexOffset), -30, 1e-9);
    EXPECT_NEAR(valueOf(tx.scanOffset), 0, 1e-9);
    EXPECT_NEAR(valueOf(tx.rotationZ), 90, 1e-9);
    ASSERT_TRUE(rx.hasMaster());
    EXPECT_EQ(rx.masterProbeName.get().value(), probe(0).objectName());
    EXPECT_EQ(int(rx.slavePositionMode.get().value()), int(enums::Probe::SlavePositionMode::FACING));
    EXPECT_NEAR(valueOf(rx.probeCenterSpacing), 60, 1e-4);
    EXPECT_NEAR(valueOf(rx.indexOffset), 30, 1e-9);
    EXPECT_NEAR(valueOf(rx.scanOffset), 0, 1e-9);
    EXPECT_NEAR(valueOf(rx.rotationZ), 270, 1e-9);
    // Both wedges on the plate's surface.
    EXPECT_NEAR(valueOf(tx.translateZ), 0, 1e-9);
    EXPECT_NEAR(valueOf(rx.translateZ), 0, 1e-9);
}

TEST_F(SampleTofdPairTest, theScansSpacingPairCentreAndIntersectionDepthAreThoseOfTheWedgesPlaces)
{
    Transaction guard;
    const config::WedgePosition& tx = *probe(0).wedgePos;
    const config::WedgePosition& rx = *probe(1).wedgePos;
    const double dx = valueOf(rx.translateX) - valueOf(tx.translateX);
    const double dy = valueOf(rx.translateY) - valueOf(tx.translateY);
    const double spacing = std::hypot(dx, dy);
    EXPECT_NEAR(valueOf(scan().probeCenterSpacing), spacing, 1e-4);
    EXPECT_NEAR(spacing, sample::TofdSample::probeCenterSpacingMm, 1e-9);
    // The pair's centre, held in the scan's own frame: on the part, midway between the wedges.
    const datatype::Point held = scan().probeCenter3d.get();
    const math::Point3d centre = scan().transform(0).map(math::Point3d(held.x, held.y, held.z));
    EXPECT_NEAR(centre.x(), (valueOf(rx.translateX) + valueOf(tx.translateX)) / 2, 1e-4);
    EXPECT_NEAR(centre.y(), (valueOf(rx.translateY) + valueOf(tx.translateY)) / 2, 1e-4);
    EXPECT_NEAR(centre.z(), 0, 1e-4);
    // Each beam leaves its wedge at the refracted angle toward the other: they cross under the pair's centre, half
    // the spacing over the angle's tangent down.
    const double angle = valueOf(probe(0).wedge()->refractedAngle);
    EXPECT_NEAR(valueOf(probe(1).wedge()->refractedAngle), angle, 1e-9);
    const double depth = spacing / 2 / std::tan(angle * M_PI / 180);
    EXPECT_NEAR(valueOf(scan().beamIntersectionDepth), depth, 1e-3);
    EXPECT_NEAR(valueOf(scan().beamIntersectionDepthPct), depth / valueOf(config().part().thickness) * 100, 1e-2);
    // The times the recording was made with: the lateral wave along the 60 mm between the probes.
    EXPECT_NEAR(valueOf(scan().theoreticalTimeLateralWave), 60 / valueOf(scan().velocity), 1e-6);
    EXPECT_NEAR(valueOf(scan().theoreticalTimeLateralWave), 10.19, 0.005);
}
