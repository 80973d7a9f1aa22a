// The sample probe's own markers, rendered by VTK on the test run's X server and checked on their pixels.
#include "config/ConfigEnvironment.h"
#include "i3d/I3dTestKit.h"
#include "i3d/display/RenderTestKit.h"

#include "config/Config.h"
#include "config/probe/Probe.h"
#include "config/probe/ProbeList.h"
#include "config/wedge/WedgePosition.h"
#include "param/Transaction.h"
#include "i3d/probe/ProbeVTK.h"
#include "i3d/scan/FocalLawsVTK.h"
#include "i3d/scan/FocusPointVTK.h"
#include "i3d/scan/ScanVTK.h"
#include "i3d/scan/ScanWindowVTK.h"
#include "i3d/SampleSetUp.h"

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkFollower.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkUnsignedCharArray.h>

#include <Eigen/Core>

#include <gtest/gtest.h>

#include <array>
#include <string>

using namespace zor::i3d;
using namespace zor::i3d::test;
using zor::math::Point3f;

namespace {

constexpr int Size = 400;
class ProbeAssemblyRender : public ::testing::Test, protected RenderShot
{
protected:
    ProbeAssemblyRender()
        : RenderShot(Size)
        , open(QStringLiteral("file1"), QString())
    {
        setUpSample(open.file->config());
        // Away from the datum, so that the two markers stand apart.
        {
            zor::param::Transaction guard;
            auto* probe = open.file->config().probes()[0u];
            probe->wedgePos->indexOffset.setValue(zor::datatype::Position(15));
            probe->wedgePos->scanOffset.setValue(zor::datatype::Position(-7));
            EXPECT_TRUE(guard.validateAndCommitOrCancel());
        }
        assembly = std::make_unique<ProbeVTK>(QStringLiteral("probe1"), QStringLiteral("file1"), false);
        assembly->prePaint();
        // Only the assembly's own markers: the translucent wedge would tint them.
        for (int i = 0; i < assembly->actorCount(); ++i) {
            vtkActor* actor = assembly->actorAt(i);
            renderer->AddActor(actor);
            if (auto* follower = vtkFollower::SafeDownCast(actor))
                follower->SetCamera(renderer->GetActiveCamera());
        }
    }

    // Whether some pixel within two of the point's passes the test.
    template <class Test>
    bool someAround(const Point3f& p, Test test)
    {
        const Eigen::Vector2i at = displayOf(p);
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const Eigen::Vector2i q(at.x() + dx, at.y() + dy);
                if (q.x() >= 0 && q.y() >= 0 && q.x() < Size && q.y() < Size && test(pixel(q)))
                    return true;
            }
        return false;
    }

    // A parallel view along -z onto the point.
    void lookAt(const Point3f& at, double halfHeight)
    {
        look(at, at + Point3f(0, 0, 500), Point3f(0, 1, 0), halfHeight);
    }

    // How many white pixels the square of that side in scene mm holds, from its lower-left corner.
    int whiteIn(const Point3f& lowerLeft, float side)
    {
        const Eigen::Vector2i a = displayOf(lowerLeft);
        const Eigen::Vector2i b = displayOf(lowerLeft + Point3f(side, side, 0));
        int count = 0;
        for (int y = std::max(0, a.y()); y <= std::min(Size - 1, b.y()); ++y)
            for (int x = std::max(0, a.x()); x <= std::min(Size - 1, b.x()); ++x) {
                const Rgb c = pixel({x, y});
                count += c[0] > 200 && c[1] > 200 && c[2] > 200;
            }
        return count;
    }

    const zor::config::test::OpenFile open;
    std::unique_ptr<ProbeVTK> assembly;
};

} // namespace

TEST_F(ProbeAssemblyRender, theMarkerShowsRedWithItsWhiteNumberAboveIt)
{
    const Point3f marker = assembly->markerCentre();
    ASSERT_GT(marker.norm(), 10.0f);
    lookAt(marker + Point3f(0, 15, 0), 25);
    // Beside the guide that ends in the marker's centre.
    const Rgb centre = pixel(displayOf(marker + Point3f(-0.5f, 0, 0)));
    EXPECT_GT(centre[0], 120) << text(centre);
    EXPECT_LT(centre[1], 40) << text(centre);
    EXPECT_LT(centre[2], 40) << text(centre);
    // The "1" stands in the 4 mm square that starts 30 mm above the marker, none beside the marker.
    EXPECT_GT(whiteIn(marker + Point3f(0, 30, 0), 4.0f), 10);
    EXPECT_EQ(whiteIn(marker + Point3f(0, 1, 0), 4.0f), 0);
}

TEST_F(ProbeAssemblyRender, theDatumMarkerShowsGreenAtThePartOrigin)
{
    lookAt(Point3f::Zero(), 10);
    // Above the guide that starts in the datum.
    const Rgb datum = pixel(displayOf(Point3f(0, 0.6f, 0)));
    EXPECT_GT(datum[1], 60) << text(datum);
    EXPECT_LT(datum[0], 40) << text(datum);
    const Rgb away = pixel(displayOf(Point3f(-5, 5, 0)));
    EXPECT_LT(away[1], 20) << text(away);
}

TEST_F(ProbeAssemblyRender, theSelectedLawsRaysShowBlueAndItsFocusYellowInThePart)
{
    ScanVTK& beams = *assembly->scan(0);
    for (const auto& actor : beams.actors())
        renderer->AddActor(actor);
    const ScanVTK::FocalLawBeam& law = beams.focalLawBeam(beams.currentFocalLaw());
    const ScanVTK::ElementRecord& element = law.elements[std::size_t(law.middleShownElement)];
    ASSERT_GE(element.tracedRay.size(), 2);
    // The middle of the first leg in the part, and the law's focus, where the actors' transforms put them.
    vtkTransform* rays = beams.focalLaws()->transformAt(0);
    const Point3f inPart = movedBy(rays, (element.tracedRay.at(0).point + element.tracedRay.at(1).point) / 2.0f);
    const Point3f focus = movedBy(beams.focusPoints()->transformAt(0), law.tracedFocus);
    ASSERT_LT(inPart.y(), 0.0f);
    lookAt((inPart + focus) / 2.0f, 40);
    EXPECT_TRUE(someAround(inPart, [](const Rgb& c) { return c[2] > 100 && c[2] > c[0] + 60; }))
        << text(pixel(displayOf(inPart)));
    EXPECT_TRUE(someAround(focus, [](const Rgb& c) { return c[0] > 150 && c[1] > 150 && c[2] < 80; }))
        << text(pixel(displayOf(focus)));
    // Far from the beam, nothing.
    EXPECT_FALSE(someAround(inPart + Point3f(-30, 0, 0), [](const Rgb& c) { return c[2] > 60; }));
}

TEST_F(ProbeAssemblyRender, theScanWindowTintsThePartBetweenTheBeams)
{
    ScanVTK& beams = *assembly->scan(0);
    ScanWindowVTK& window = *beams.scanWindow();
    for (const auto& actor : window.actors())
        renderer->AddActor(actor);
    ASSERT_GT(window.ribbonPolygons()->GetNumberOfCells(), 0);
    Point3f middle = Point3f::Zero();
    for (vtkIdType k = 0; k < 4; ++k)
        middle += pointOf(window.ribbonPoints(), k) / 4.0f;
    const Point3f inside = movedBy(window.transformAt(0), middle);
    lookAt(inside, 40);
    // The ribbon's (0.2, 0.35, 0.39) at half its strength over black.
    const Rgb c = pixel(displayOf(inside));
    EXPECT_GT(c[2], 40) << text(c);
    EXPECT_GT(c[1], c[0]) << text(c);
    EXPECT_GT(c[2], c[0]) << text(c);
    // Below the 25 mm plate the beams never go: they rebound inside it.
    const Rgb below = pixel(displayOf(Point3f(inside.x(), -32, inside.z())));
    EXPECT_LT(below[2], 10) << text(below);
}
