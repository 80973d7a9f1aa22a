#include "config/ConfigEnvironment.h"
#include "config/ConfigTestKit.h"
#include "config/part/Part.h"
#include "config/probe/Probe.h"
#include "config/scan/Scan.h"
#include "i3d/I3dTestKit.h"
#include "i3d/display/RenderTestKit.h"
#include "i3d/scan/NearFieldWindowVTK.h"
#include "i3d/scan/ScanVTK.h"
#include "i3d/scan/ScanWindowVTK.h"
#include "param/Transaction.h"

#include <vtkActor.h>

#include <gtest/gtest.h>

#include <memory>

using namespace zor;
using namespace zor::i3d;
using namespace zor::i3d::test;
using math::Point3f;

namespace {

constexpr int SpreadShotSize = 400;

// A 5 MHz contact probe on a 25 mm plate, its one beam spread at -6 dB, seen from the side.
class BeamSpreadRender : public ::testing::Test, protected RenderShot
{
protected:
    BeamSpreadRender()
        : RenderShot(SpreadShotSize)
        , open(QStringLiteral("file1"), QString())
    {
        config::test::setUp(open.file->config(), {QStringLiteral("config::ProbeMono")},
                            {QStringLiteral("config::Conventional")});
        param::Transaction guard;
        config::Probe* probe = open.file->config().probes()[0u];
        probe->frequency.setValue(datatype::Frequency(5e6));
        probe->elementSizeDim1->setValue(datatype::Length(size));
        open.file->config().part().thickness.setValue(datatype::Length(25));
        EXPECT_TRUE(guard.validateAndCommitOrCancel());
        probeName = probe->objectName();
        scanName = open.file->config().scans()[0u]->objectName();
    }
    void build()
    {
        beams = std::make_unique<ScanVTK>(probeName, scanName, QStringLiteral("file1"), false);
        beams->setDivergenceCoefficient(3);
        beams->refresh();
    }
    // Through the element's plane, along -z, its centre `depth` mm down.
    void lookFromTheSide(float depth)
    {
        const Point3f at = beams->focalLawBeam(0).origin + Point3f(0, -depth, 0);
        look(at, at + Point3f(0, 0, 500), Point3f(0, 1, 0), 40, 1000);
    }
    int brightness(const Rgb& c) const { return c[0] + c[1] + c[2]; }

    double size = 10;
    const config::test::OpenFile open;
    QString probeName;
    QString scanName;
    std::unique_ptr<ScanVTK> beams;
};

TEST_F(BeamSpreadRender, theFanShowsInsideItsOuterRaysAndNotBesideThem)
{
    build();
    ScanWindowVTK& fan = *beams->scanWindow();
    for (const auto& actor : fan.actors())
        renderer->AddActor(actor);
    ASSERT_GT(fan.ribbonPolygons()->GetNumberOfCells(), 0);
    ASSERT_EQ(beams->divergenceRayCount(), ScanVTK::DivergenceRayCount);
    // Between the two middle rays, 10 mm down; and as far beside the outer ray again.
    const ReboundRay& middle = beams->divergenceRay(4);
    const ReboundRay& outer = beams->divergenceRay(9);
    ASSERT_GE(middle.points.size(), 3);
    lookFromTheSide(10);
    const auto at = [&](const ReboundRay& ray, float depth) {
        // The ray's x at that depth on its first leg in the part.
        const Point3f a = ray.points.at(1).point, b = ray.points.at(2).point;
        const float t = (-depth - a.y()) / (b.y() - a.y());
        return movedBy(fan.transformAt(0), a + t * (b - a));
    };
    const Point3f inside = (at(middle, 10) + at(beams->divergenceRay(5), 10)) / 2.0f;
    const Point3f beside = at(outer, 10) + Point3f(8, 0, 0);
    const Rgb in = pixel(displayOf(inside));
    // The ribbon's (0.2, 0.35, 0.39) at half its strength over black: blue-green, never red.
    EXPECT_GT(in[2], 30) << text(in);
    EXPECT_GT(in[1], in[0]) << text(in);
    EXPECT_GT(in[2], in[0]) << text(in);
    const Rgb out = pixel(displayOf(beside));
    EXPECT_LT(brightness(out), 10) << text(out);
}

TEST_F(BeamSpreadRender, theNearFieldBandShowsYellowUpToItsLengthAndNotBeyond)
{
    build();
    NearFieldWindowVTK& band = *beams->nearFieldWindow();
    for (const auto& actor : band.actors())
        renderer->AddActor(actor);
    const ScanVTK::FocalLawBeam& law = beams->focalLawBeam(0);
    const double nearField = law.nearFieldLength;
    // A 10 mm element at 5 MHz: some 20 mm, of which the edges run all but the half element in the part.
    ASSERT_GT(nearField, size);
    ASSERT_GT(band.ribbonPolygons()->GetNumberOfCells(), 0);
    const float inPart = float(nearField - size / 2);
    lookFromTheSide(inPart / 2);
    const Point3f inside = movedBy(band.transformAt(0), law.origin + Point3f(0, -inPart / 2, 0));
    const Point3f beyond = movedBy(band.transformAt(0), law.origin + Point3f(0, -float(nearField) - 3, 0));
    const Rgb in = pixel(displayOf(inside));
    // Yellow at half strength: red and green, little blue.
    EXPECT_GT(in[0], 60) << text(in);
    EXPECT_GT(in[1], 60) << text(in);
    EXPECT_LT(in[2], in[0] / 2) << text(in);
    const Rgb out = pixel(displayOf(beyond));
    EXPECT_LT(brightness(out), 10) << text(out);
}

} // namespace
