// The sample's probe on its wedge, rendered by VTK on the test run's X server and checked on its pixels.
#include "config/ConfigEnvironment.h"
#include "i3d/I3dTestKit.h"
#include "i3d/display/RenderTestKit.h"

#include "config/Config.h"
#include "config/ConfigTestKit.h"
#include "config/probe/Probe.h"
#include "config/wedge/Wedge.h"
#include "param/Transaction.h"
#include "i3d/label/MeasurementsVTK.h"
#include "i3d/probe/ElementsVTK.h"
#include "i3d/wedge/WedgeAngularVTK.h"

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkFollower.h>
#include <vtkPoints.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkUnsignedCharArray.h>

#include <Eigen/Geometry>

#include <gtest/gtest.h>

#include <array>

using namespace zor::i3d;
using namespace zor::i3d::test;
using zor::math::Point3f;

namespace {

constexpr int Size = 640;
const QString FileId = QStringLiteral("file1");
const QString ProbeName = QStringLiteral("probe1");

// The built-in sample's probe: 64 elements 0.5 wide at a pitch of 0.6 on an angle wedge.
void useSampleProbe(zor::config::Config& config)
{
    zor::config::test::setUp(config, {}, {});
    zor::param::Transaction guard;
    auto* probe =
        static_cast<zor::config::Probe*>(config.probes().addNamedChild(ProbeName, QStringLiteral("config::Probe1d")));
    probe->nbElementsDim1->setValue(zor::BaseType<unsigned int>(64u));
    probe->elementSizeDim1->setValue(zor::datatype::Length(0.5));
    probe->elementPitchDim1->setValue(zor::datatype::Length(0.6));
    probe->wedge()->type.setValue(zor::config::WedgeTypeValue(zor::enums::Wedge::Type::ANGULAR));
    ASSERT_TRUE(guard.validateAndCommitOrCancel());
}

class ProbeRender : public ::testing::Test, protected RenderShot
{
protected:
    ProbeRender()
        : RenderShot(Size)
        , open(FileId, QString())
    {
        useSampleProbe(open.file->config());
        wedge.setViewMode(1);
        wedge.createFrom(ProbeName, FileId);
        elements.createFrom(ProbeName, FileId);
        // The first sixteen elements shown as the receiving aperture.
        elements.clearElementStates();
        elements.slotRefresh();
        elements.markElements(0, 15, true, {}, false);
        elements.rebuild();
        for (const auto& actor : wedge.actors() + elements.actors()) {
            renderer->AddActor(actor);
            if (auto* follower = vtkFollower::SafeDownCast(actor))
                follower->SetCamera(renderer->GetActiveCamera());
        }
    }

    Point3f centreOf(int element) const
    {
        const auto& c = elements.elements()[std::size_t(element)].corners;
        return (c[0] + c[1] + c[2] + c[3]) / 4.0f + 0.25f * elements.elementNormal();
    }

    zor::config::test::OpenFile open;
    WedgeAngularVTK wedge;
    ElementsVTK elements;
};

// The element colours as they show over the translucent wedge: red leads its channels, the aperture's blue stands
// far above its green, the others' light blue has nearly as much green as blue and no red of its own.
bool isRed(const Rgb& c)
{
    return c[0] > c[1] + 60 && c[0] > c[2] + 40;
}

bool isBlue(const Rgb& c)
{
    return c[2] > 200 && c[2] > c[1] + 100 && c[0] < c[1];
}

bool isLightBlue(const Rgb& c)
{
    return c[2] > 150 && c[2] < c[1] + 100 && c[1] > c[0] + 50;
}

bool isWhite(const Rgb& c)
{
    return c[0] > 220 && c[1] > 220 && c[2] > 220;
}

} // namespace

TEST_F(ProbeRender, seenOntoTheProbeFaceTheApertureIsRedThenBlueAndTheOtherElementsLightBlue)
{
    ASSERT_EQ(elements.elements().size(), 64u);
    const Point3f n = elements.elementNormal();
    const Point3f middle = (centreOf(0) + centreOf(63)) / 2.0f;
    const auto& c = elements.elements()[0].corners;
    const Point3f along = (c[3] - c[0]).normalized();
    look(middle, middle + 300.0f * n, along, 0.6 * (centreOf(63) - centreOf(0)).norm());
    for (int i = 0; i < 64; ++i) {
        const Eigen::Vector2i at = displayOf(centreOf(i));
        ASSERT_TRUE(at.x() >= 0 && at.x() < Size && at.y() >= 0 && at.y() < Size) << i;
        const Rgb colour = pixel(at);
        if (i == 0)
            EXPECT_TRUE(isRed(colour)) << i << " " << text(colour);
        else if (i < 16)
            EXPECT_TRUE(isBlue(colour)) << i << " " << text(colour);
        else
            EXPECT_TRUE(isLightBlue(colour)) << i << " " << text(colour);
    }
    // Beside the row no element colour.
    const Eigen::Vector2i beside = displayOf(middle + 0.45f * (c[3] - c[0]) + 2.0f * along);
    EXPECT_FALSE(isBlue(pixel(beside)) || isRed(pixel(beside))) << text(pixel(beside));
}

TEST_F(ProbeRender, fromTheSideTheSolidShowsWedgeBlueAndTheCutAngleLabelIsWhiteText)
{
    vtkPoints* p = wedge.points();
    ASSERT_EQ(p->GetNumberOfPoints(), 18);
    Point3f centre = Point3f::Zero();
    for (int i = 0; i < 10; ++i)
        centre += pointOf(p, i) / 10.0f;
    const float length = (pointOf(p, 0) - pointOf(p, 1)).norm();
    look(centre, centre + Point3f(0, 0, 300), {0, 1, 0}, 0.9 * length);

    const Rgb body = pixel(displayOf(centre));
    // The wedge's (0.2, 0.5, 0.78) through its translucent faces: blue over green over a red that no element has.
    EXPECT_GE(body[2], body[1]) << text(body);
    EXPECT_GT(body[1], body[0]) << text(body);
    EXPECT_GT(body[0], 40) << text(body);
    EXPECT_LT(body[0], body[2] / 2) << text(body);

    // The cut angle's text starts at its anchor and runs right and up from it.
    MeasurementsVTK& labels = *wedge.measurements();
    ASSERT_TRUE(QByteArray(labels.textSource(4)->GetText()).endsWith("deg")) << labels.textSource(4)->GetText();
    ASSERT_TRUE(labels.labelActor(4)->GetVisibility());
    const Point3f anchor = point(labels.labelActor(4)->GetPosition());
    const Eigen::Vector2i origin = displayOf(anchor);
    const Eigen::Vector2i far = displayOf(anchor + Point3f(12, 2, 0));
    int white = 0;
    for (int y = origin.y() + 1; y <= far.y(); ++y)
        for (int x = origin.x() + 2; x <= far.x(); ++x)
            if (x >= 0 && x < Size && y >= 0 && y < Size && isWhite(pixel({x, y})))
                ++white;
    EXPECT_GT(white, 20);
    // Above the text, away from any label, the background stays black.
    const Rgb empty = pixel(displayOf(anchor + Point3f(6, 8, 0)));
    EXPECT_EQ(empty, (Rgb{0, 0, 0})) << text(empty);
}
