// The part solids as a user sees them: rendered by VTK on the test run's X server, checked on their pixels.
#include "config/ConfigEnvironment.h"
#include "i3d/I3dTestKit.h"
#include "i3d/display/RenderTestKit.h"

#include "config/Config.h"
#include "config/part/Part.h"
#include "config/part/WeldAsymetricalDoubleV.h"
#include "i3d/SampleSetUp.h"
#include "i3d/object/PartVTK.h"
#include "i3d/object/PartVTKType.h"
#include "param/Transaction.h"

#include <vtkActor.h>
#include <vtkFollower.h>
#include <vtkRenderer.h>

#include <gtest/gtest.h>

#include <memory>

using namespace zor;
using namespace zor::i3d;
using namespace zor::i3d::test;
using math::Point3f;

namespace {

constexpr int PartShotSize = 400;

bool isBlackPixel(const Rgb& c)
{
    return c[0] < 20 && c[1] < 20 && c[2] < 20;
}

// The grey body seen through its red envelope: green and blue as strong as each other.
bool isGreyPixel(const Rgb& c)
{
    return c[1] > 50 && std::abs(c[1] - c[2]) < 25 && c[0] >= c[1];
}

bool isDarkRedPixel(const Rgb& c)
{
    return c[0] > 60 && c[1] < 20 && c[2] < 20;
}

bool isBluePixel(const Rgb& c)
{
    return c[2] > 60 && c[0] < 20 && c[1] < 20;
}

bool isLightPixel(const Rgb& c)
{
    return c[0] > 80 && c[1] > 80 && c[2] > 80;
}

class PartRender : public ::testing::Test, protected RenderShot
{
protected:
    PartRender()
        : RenderShot(PartShotSize)
        , open(QStringLiteral("file1"), QString())
    {
        setUpSample(open.file->config());
    }

    // A V weld whose top bevels open wide and whose bottom ones stay narrow, so that a turned layer shows.
    void giveTheSampleAnOpenTopVWeld()
    {
        param::Transaction guard;
        config::Part& part = open.file->config().part();
        part.haz.setValue(datatype::Length(2));
        part.weldHolder->replaceChild(part.weld(), QStringLiteral("config::WeldAsymetricalDoubleV"));
        auto& v = dynamic_cast<config::WeldAsymetricalDoubleV&>(*part.weld());
        v.rootGap.setValue(datatype::Length(2));
        for (auto* top : {&v.topLeftBevel, &v.topRightBevel}) {
            top->width.setValue(datatype::Length(8));
            top->angle.setValue(datatype::Angle(30));
        }
        for (auto* bottom : {&v.bottomLeftBevel, &v.bottomRightBevel}) {
            bottom->width.setValue(datatype::Length(3));
            bottom->angle.setValue(datatype::Angle(45));
        }
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }

    void show(int layers)
    {
        {
            param::Transaction guard;
            kind.fromPart(open.file->config().part());
        }
        part = createPartVTK(kind);
        part->setSkipCount(layers);
        part->createFrom(QStringLiteral("file1"), 100);
        part->createSkips(QStringLiteral("file1"));
        part->setVisible(true);
        for (const auto& actor : part->actors()) {
            renderer->AddActor(actor);
            if (auto* follower = vtkFollower::SafeDownCast(actor))
                follower->SetCamera(renderer->GetActiveCamera());
        }
    }

    // Seen along -z through the whole length, as the 3D view shows it: its solids do not count for the camera.
    void lookAlongTheWeld(const Point3f& at, double halfHeight)
    {
        look(at, at + Point3f(0, 0, 500), {0, 1, 0}, halfHeight, 1000);
    }

    Rgb at(float x, float y) { return pixel(displayOf({x, y, 0})); }

    // A thin line: some pixel within two rows of the point.
    bool lightAround(float x, float y)
    {
        const Eigen::Vector2i p = displayOf({x, y, 0});
        for (int dy = -2; dy <= 2; ++dy)
            if (isLightPixel(pixel({p.x(), p.y() + dy})))
                return true;
        return false;
    }

    std::string where(float x, float y)
    {
        return text(at(x, y)) + " at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }

    config::test::OpenFile open;
    PartVTKType kind;
    std::unique_ptr<PartVTK> part;
};

TEST_F(PartRender, twoPlateLayersShowTheWeldAndItsMirrorBetweenTheLayerEdges)
{
    giveTheSampleAnOpenTopVWeld();
    show(2);
    lookAlongTheWeld({0, -25, 0}, 30);
    // The body in the root gap at the middle of each layer.
    EXPECT_TRUE(isGreyPixel(at(0, -12.5f))) << where(0, -12.5f);
    EXPECT_TRUE(isGreyPixel(at(0, -37.5f))) << where(0, -37.5f);
    // The envelope's root face edges beside the body (1 + 2/2 from the gap's centre).
    EXPECT_TRUE(isDarkRedPixel(at(-2, -12.5f))) << where(-2, -12.5f);
    EXPECT_TRUE(isDarkRedPixel(at(2, -12.5f))) << where(2, -12.5f);
    // The scanning surface and both layers' planes, seen edge on, with nothing between.
    for (float y : {0.0f, -25.0f, -50.0f})
        EXPECT_TRUE(lightAround(-25, y)) << where(-25, y);
    for (float y : {-6.0f, -19.0f, -31.0f, -44.0f})
        EXPECT_TRUE(isBlackPixel(at(-25, y))) << where(-25, y);
    // Wide near the scanning surface in layer 1, wide near the bottom of layer 2: the mirror image.
    EXPECT_FALSE(isBlackPixel(at(-6, -2))) << where(-6, -2);
    EXPECT_FALSE(isBlackPixel(at(-6, -48))) << where(-6, -48);
    EXPECT_TRUE(isBlackPixel(at(-6, -23))) << where(-6, -23);
    EXPECT_TRUE(isBlackPixel(at(-6, -27))) << where(-6, -27);
}

TEST_F(PartRender, anOutsidePipeShowsItsWallAroundTheAxisWithTheWeldInTheWall)
{
    {
        param::Transaction guard;
        config::Part& p = open.file->config().part();
        p.partGeometry.setValue(config::PartGeometryValue(enums::Part::Geometry::OUTSIDE_PIPE));
        p.diameter.setValue(datatype::Length(200));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    giveTheSampleAnOpenTopVWeld();
    show(1);
    // An axial weld: the pipe's axis runs along z, through (0, -100). Seen along it, the walls stand edge on and
    // the stream arrow fills the bore up to the wall.
    lookAlongTheWeld({0, -100, 0}, 110);
    EXPECT_TRUE(isBluePixel(at(0, -100))) << where(0, -100);
    EXPECT_TRUE(isBluePixel(at(0, -30))) << where(0, -30);
    EXPECT_TRUE(isBluePixel(at(50, -100))) << where(50, -100);
    EXPECT_TRUE(isBlackPixel(at(80, -100))) << where(80, -100);
    EXPECT_TRUE(isBlackPixel(at(0, -180))) << where(0, -180);
    // The weld stands in the wall under the datum, above the bore.
    EXPECT_TRUE(isGreyPixel(at(0, -12.5f))) << where(0, -12.5f);
    EXPECT_TRUE(isDarkRedPixel(at(-2, -12.5f))) << where(-2, -12.5f);
    EXPECT_TRUE(isBlackPixel(at(30, -12.5f))) << where(30, -12.5f);
}

} // namespace
