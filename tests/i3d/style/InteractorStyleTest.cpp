// The mouse styles of the 3D boxes on a VTK window of the test run's X server: detents, the elevation band, the
// wheel zoom and the measurement views' panning.
#include "i3d/style/InteractorStyleMeasurement.h"
#include "i3d/style/InteractorStyleTerrain.h"

#include <vtkCamera.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace zor::i3d;

namespace {

// A 180 x 180 window: one pixel of drag is one degree.
template <class Style>
class Drag : public ::testing::Test
{
protected:
    Drag()
    {
        window->SetSize(180, 180);
        window->SetShowWindow(false);
        window->AddRenderer(renderer);
        interactor->SetRenderWindow(window);
        interactor->SetInteractorStyle(style);
        style->SetCurrentRenderer(renderer);
        style->AutoAdjustCameraClippingRangeOff();
        camera()->SetPosition(0, 0, 100);
        camera()->SetFocalPoint(0, 0, 0);
        camera()->SetViewUp(0, 1, 0);
        InteractorStyleTerrain::setAzimuthResidue(0.0);
    }

    vtkCamera* camera() { return renderer->GetActiveCamera(); }

    // A drag of (dx, dy) pixels as the base's mouse move reports it: last minus current.
    void rotate(int dx, int dy, bool shift = false)
    {
        interactor->SetShiftKey(shift ? 1 : 0);
        // Each event position becomes the last one at the next.
        interactor->SetEventPosition(90 + dx, 90 + dy);
        interactor->SetEventPosition(90, 90);
        style->Rotate();
    }

    double angleToUp()
    {
        double d[3], u[3];
        camera()->GetDirectionOfProjection(d);
        camera()->GetViewUp(u);
        return std::acos(d[0] * u[0] + d[1] * u[1] + d[2] * u[2]) * 180.0 / M_PI;
    }

    vtkSmartPointer<vtkRenderer> renderer = vtkSmartPointer<vtkRenderer>::New();
    vtkSmartPointer<vtkRenderWindow> window = vtkSmartPointer<vtkRenderWindow>::New();
    vtkSmartPointer<vtkRenderWindowInteractor> interactor = vtkSmartPointer<vtkRenderWindowInteractor>::New();
    vtkSmartPointer<Style> style = vtkSmartPointer<Style>::New();
};

using TerrainDrag = Drag<InteractorStyleTerrain>;
using MeasurementDrag = Drag<InteractorStyleMeasurement>;

TEST_F(TerrainDrag, aOneDegreeDragAtTheAzimuthDetentGathersInTheResidueAndTheNextJumpsOverIt)
{
    ASSERT_NEAR(camera()->GetOrientation()[1], 0.0, 1e-9);
    rotate(1, 0);
    EXPECT_NEAR(camera()->GetOrientation()[1], 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(InteractorStyleTerrain::azimuthResidue(), 1.0);
    rotate(1, 0);
    EXPECT_DOUBLE_EQ(InteractorStyleTerrain::azimuthResidue(), 0.0);
    EXPECT_NEAR(std::abs(camera()->GetOrientation()[1]), 1.5, 1e-6);
}

TEST_F(TerrainDrag, outsideTheDetentASmallStepIsReplacedByTheJumpOverIt)
{
    camera()->Azimuth(20.0);
    const double before = camera()->GetOrientation()[1];
    // |a - oy| < 1.5 only when the orientation is near the step: far from 0 the step is taken as it is.
    rotate(5, 0);
    EXPECT_NEAR(std::abs(camera()->GetOrientation()[1] - before), 5.0, 1e-6);
}

TEST_F(TerrainDrag, anElevationLeavingTheBandIsRefusedNotClamped)
{
    // Looking down at 170 degrees between the direction of projection and the view-up.
    camera()->Elevation(80.0);
    camera()->OrthogonalizeViewUp();
    camera()->SetViewUp(0, 1, 0);
    const double start = angleToUp();
    ASSERT_NEAR(start, 170.0, 1e-6);
    double position[3];
    camera()->GetPosition(position);
    rotate(0, 10);
    double after[3];
    camera()->GetPosition(after);
    EXPECT_NEAR(after[1], position[1], 1e-9) << "not clamped to 177";
    EXPECT_NEAR(angleToUp(), start, 1e-9);
    rotate(0, 5);
    EXPECT_NEAR(angleToUp(), 175.0, 1e-6) << "inside the band it moves";
}

TEST_F(TerrainDrag, shiftWithEqualStepsTurnsHorizontallyOnly)
{
    camera()->Azimuth(30.0);
    camera()->Elevation(20.0);
    camera()->SetViewUp(0, 1, 0);
    const double angle = angleToUp();
    const double azimuth = camera()->GetOrientation()[1];
    rotate(5, 5, true);
    EXPECT_NEAR(angleToUp(), angle, 1e-6);
    EXPECT_GT(std::abs(camera()->GetOrientation()[1] - azimuth), 4.0);
}

TEST_F(TerrainDrag, aWheelNotchDividesTheParallelScaleBy1_21AndDolliesInPerspective)
{
    camera()->ParallelProjectionOn();
    camera()->SetParallelScale(100.0);
    interactor->SetEventPosition(90, 90);
    style->OnMouseWheelForward();
    EXPECT_NEAR(camera()->GetParallelScale(), 100.0 / 1.21, 1e-9);
    style->OnMouseWheelBackward();
    EXPECT_NEAR(camera()->GetParallelScale(), 100.0, 1e-9);

    camera()->ParallelProjectionOff();
    style->OnMouseWheelForward();
    EXPECT_NEAR(camera()->GetDistance(), 100.0 / 1.21, 1e-6);
}

TEST_F(MeasurementDrag, aLeftDragPansWithoutTurning)
{
    interactor->SetEventPosition(90, 90);
    style->StartRotate();
    interactor->SetEventPosition(60, 90);
    style->OnMouseMove();
    style->EndRotate();
    double focal[3];
    camera()->GetFocalPoint(focal);
    EXPECT_GT(std::abs(focal[0]), 1.0) << "the view slid sideways";
    EXPECT_NEAR(camera()->GetOrientation()[1], 0.0, 1e-9) << "and did not turn";
    double up[3];
    camera()->GetViewUp(up);
    EXPECT_NEAR(up[1], 1.0, 1e-9);
}

} // namespace
