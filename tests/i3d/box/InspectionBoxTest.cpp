// The inspection 3D view on the test run's X server: its scene and camera, the deferred re-application of the
// display options, the camera moves and what the sample looks like in it.
#include "config/ConfigEnvironment.h"
#include "i3d/SampleSetUp.h"
#include "i3d/box/LegendDots.h"
#include "support/ErrorLog.h"

#include "config/Config.h"
#include "config/inspection/EncodersConfig.h"
#include "config/part/Part.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "i3d/box/InspectionBoxVTK.h"
#include "i3d/box/LegendBox.h"
#include "i3d/object/PartVTK.h"
#include "i3d/plan/ScanPlanVTK.h"
#include "i3d/probe/ProbeVTK.h"
#include "i3d/scan/FocalLawsVTK.h"
#include "i3d/scan/ScanVTK.h"
#include "param/Transaction.h"
#include "session/Session.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QWheelEvent>

#include <vtkActor.h>
#include <vtkActor2D.h>
#include <vtkAxesActor.h>
#include <vtkCamera.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkMatrix4x4.h>
#include <vtkTransform.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace zor;
using namespace zor::i3d;

namespace {

// Shows the box in a real window and checks the VTK objects it holds, the flags that tell what
// still has to be redone, and the pixels it draws. Several setters only raise a flag and
// grabBoxImage carries out the pending work, so a test reads the flag between the two and the
// scene after the grab. The sample tests share a fixture that fills a config before the box
// exists, and call bind when they need probes and a part. The pipe test opens its own files and
// compares the drawn beam with the geometry of the wall.
const QString ViewFileId = QStringLiteral("file1");

// Gives the angle in degrees between the viewing direction and the view-up vector. The plain dot
// product is enough because VTK keeps both at unit length. A camera at (0, 0, 1000) looking at the
// origin with y up has d = (0, 0, -1) and u = (0, 1, 0), so the product is 0 and the angle 90.
double angleToUp(vtkCamera* camera)
{
    double d[3], u[3];
    camera->GetDirectionOfProjection(d);
    camera->GetViewUp(u);
    return std::acos(d[0] * u[0] + d[1] * u[1] + d[2] * u[2]) * 180.0 / M_PI;
}

// IsItemPresent answers with the item's place in the list counted from 1, and 0 when it is absent,
// so the test is against 0 and not against 1.
bool holds(vtkRenderer* renderer, vtkProp* prop)
{
    return renderer->GetViewProps()->IsItemPresent(prop) != 0;
}

// Opens the sample's file and shows an unbound box on it. A test that skips bind sees the state
// the constructor leaves.
class InspectionBoxOnSample : public ::testing::Test
{
protected:
    // The config is filled before the box is made, so a later bind finds the complete sample. Box
    // and window get the same 400 by 400 size, on which the pixel positions used in the image
    // tests depend.
    InspectionBoxOnSample()
        : open(ViewFileId, QString())
    {
        i3d::test::setUpSample(open.file->config());
        box = new InspectionBoxVTK(&window);
        box->resize(400, 400);
        window.resize(400, 400);
        window.show();
    }

    // Connecting alone leaves the building to the next paint. The grab runs that paint, so a test
    // starts with the probes and the part built and the dirty flags down.
    void bind()
    {
        box->connetToConfig(ViewFileId);
        box->grabBoxImage();
    }

    config::Config& config() const { return open.file->config(); }

    // Declared before the window so that it is destroyed after it: the box goes down with the
    // window while the file it is bound to is still open.
    const config::test::OpenFile open;
    QWidget window;
    // Owned by the window as its Qt parent, which deletes it, so the fixture must not.
    InspectionBoxVTK* box = nullptr;
};

TEST_F(InspectionBoxOnSample, aNewViewLooksDownTheZAxisWithItsAxesAndLegendOverTheScene)
{
    vtkCamera* camera = box->camera();
    // With a parallel projection the distance of the camera does not change the size of what is
    // drawn. The zoom is the parallel scale, half the height of the view in scene units: 1 / 0.015
    // is about 66.7, so the 400 pixels cover about 133 mm.
    EXPECT_TRUE(camera->GetParallelProjection());
    EXPECT_DOUBLE_EQ(camera->GetPosition()[2], 1000.0);
    EXPECT_DOUBLE_EQ(camera->GetClippingRange()[0], 1.0);
    EXPECT_DOUBLE_EQ(camera->GetClippingRange()[1], 550000.0);
    EXPECT_NEAR(camera->GetParallelScale(), 1.0 / 0.015, 1e-9);
    // Both renderers use one camera object, so a move or zoom shifts the overlay together with the
    // scene. With two cameras the probes would drift off the part.
    EXPECT_EQ(box->sceneRenderer()->GetActiveCamera(), camera);
    EXPECT_EQ(box->overlayRenderer()->GetActiveCamera(), camera);
    EXPECT_DOUBLE_EQ(box->axes()->GetTotalLength()[0], 50.0);
    EXPECT_DOUBLE_EQ(box->axes()->GetXAxisTipProperty()->GetSpecularPower(), 5.0);
    EXPECT_DOUBLE_EQ(box->axes()->GetZAxisShaftProperty()->GetSpecularPower(), 5.0);
    EXPECT_TRUE(holds(box->sceneRenderer(), box->axes()));
    double bg[3];
    box->sceneRenderer()->GetBackground(bg);
    // A blue of 0.6 is 0.6 * 255 = 153 in a picture, the value the image test below reads back.
    EXPECT_DOUBLE_EQ(bg[2], 0.6);
    // VTK draws the layers in rising order, so what is in layer 1 covers the scene in layer 0
    // whatever its depth.
    EXPECT_EQ(box->sceneRenderer()->GetLayer(), 0);
    EXPECT_EQ(box->overlayRenderer()->GetLayer(), 1);
    EXPECT_TRUE(holds(box->overlayRenderer(), box->legendActor()));
    EXPECT_EQ(box->orientation(), 3);

    QStringList lines;
    for (QLabel* label : box->legendBox()->textLabels())
        lines << label->text();
    EXPECT_EQ(lines, (QStringList{"3D View", "Part Datum", "Wedge Ref", "Grp Ref", "Units:mm"}));
}

TEST_F(InspectionBoxOnSample, bindingBuildsOneAssemblyPerProbeInTheOverlayAndThePartInTheScene)
{
    bind();
    ASSERT_EQ(box->probeCount(), 1);
    EXPECT_EQ(box->probe(0)->probeName(), QStringLiteral("probe1"));
    for (const auto& actor : box->probe(0)->actors())
        EXPECT_TRUE(holds(box->overlayRenderer(), actor));
    ASSERT_FALSE(box->part()->actors().isEmpty());
    for (const auto& actor : box->part()->actors())
        EXPECT_TRUE(holds(box->sceneRenderer(), actor));
    // Building the probes and the part replaces actors, which then need the display options again.
    // One grab has to do both, or the first picture would show the new actors without the options.
    EXPECT_FALSE(box->optionsDirty()) << "re-applied in the same pass";
    EXPECT_FALSE(box->probesDirty());
    EXPECT_FALSE(box->partDirty());
}

// The scan axis ends at 0 + 300 = 300 and the index axis at 20 + 100 = 120, so the part must reach
// 300. The start is added to the distance, not ignored, and the larger end wins.
TEST_F(InspectionBoxOnSample, thePartIsAsLongAsTheFartherEncoderAxisEnd)
{
    {
        // The block ends the transaction before bind, so the box builds from the committed values.
        param::Transaction guard;
        config().part().partGeometry.setValue(config::PartGeometryValue(enums::Part::Geometry::OUTSIDE_PIPE));
        config().encoders().scanAxis.start.setValue(datatype::Position(0.0));
        config().encoders().scanAxis.distance.setValue(datatype::Length(300.0));
        config().encoders().indexAxis.start.setValue(datatype::Position(20.0));
        config().encoders().indexAxis.distance.setValue(datatype::Length(100.0));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    bind();
    EXPECT_DOUBLE_EQ(box->part()->dimensions().extentMax, 300.0);
}

// The display options recognise what an actor is by its specular power, which serves as a tag
// here: 5.8 stands for a translucent solid.
TEST_F(InspectionBoxOnSample, wireFrameMakesTranslucentSolidsInvisibleAndSurfaceGivesThemTheirLayersOpacity)
{
    bind();
    // Tag one actor of each renderer as a translucent solid.
    vtkActor* solid = box->part()->actors().first();
    vtkActor* overlaySolid = box->probe(0)->actors().first();
    solid->GetProperty()->SetSpecularPower(5.8);
    overlaySolid->GetProperty()->SetSpecularPower(5.8);
    // Taken from the other end of the list, so the probe needs at least two actors. With one, this
    // would be overlaySolid again and the 1.0 would wipe out its tag.
    vtkActor* plain = box->probe(0)->actors().last();
    plain->GetProperty()->SetSpecularPower(1.0);

    box->setWireFrame(true);
    // A translucent solid is hidden through its opacity instead of being drawn as lines, so its
    // representation stays a surface while the plain actor's changes.
    EXPECT_DOUBLE_EQ(solid->GetProperty()->GetOpacity(), 0.0);
    EXPECT_EQ(solid->GetProperty()->GetRepresentation(), VTK_SURFACE) << "keeps its representation";
    EXPECT_EQ(plain->GetProperty()->GetRepresentation(), VTK_WIREFRAME);
    box->setWireFrame(false);
    // Returning to surfaces has to set an opacity again, since the wire frame left it at 0. The
    // value depends on the renderer that holds the actor: 0.5 in the scene, 0.8 in the overlay.
    EXPECT_DOUBLE_EQ(solid->GetProperty()->GetOpacity(), 0.5);
    EXPECT_DOUBLE_EQ(overlaySolid->GetProperty()->GetOpacity(), 0.8);
    EXPECT_EQ(plain->GetProperty()->GetRepresentation(), VTK_SURFACE);
}

// Labels are found by their own specular power tag, 5.5. No grab follows the change of background,
// so the new label colour must be there as soon as setBackgroundColor returns, while the legend is
// merely marked for later.
TEST_F(InspectionBoxOnSample, rebuiltLabelsFaceTheCameraAtScale4_25AndFollowTheBackground)
{
    bind();
    int labels = 0;
    forEachActor(box->overlayRenderer(), [&](vtkActor* actor) {
        if (actor->GetProperty()->GetSpecularPower() != 5.5)
            return;
        ++labels;
        EXPECT_DOUBLE_EQ(actor->GetScale()[0], 4.25);
        EXPECT_DOUBLE_EQ(actor->GetProperty()->GetColor()[0], 1.0);
    });
    // Without a label the checks inside the loop would not run at all and the test would pass for
    // nothing.
    EXPECT_GT(labels, 0);
    box->setBackgroundColor(QColor(255, 0, 0), Qt::black);
    EXPECT_TRUE(box->isLightBackground()) << "a red of 255 is light whatever green and blue";
    forEachActor(box->overlayRenderer(), [&](vtkActor* actor) {
        if (actor->GetProperty()->GetSpecularPower() == 5.5)
            EXPECT_DOUBLE_EQ(actor->GetProperty()->GetColor()[0], 0.0);
    });
    EXPECT_TRUE(box->legendDirty());
    // Light or dark hangs on the red channel being exactly 255. This colour is nearly white, yet
    // it counts as dark because its red is 254.
    box->setBackgroundColor(QColor(254, 255, 255), Qt::black);
    EXPECT_FALSE(box->isLightBackground());
}

// A move that would leave the band is cut short at its edge instead of being refused. From 150,
// raising by 40 would give 190, so 29 is applied and the angle is 179. From 150 again, lowering by
// 70 would give 80, so 60 is applied and the angle is 90.
TEST_F(InspectionBoxOnSample, theElevationKeyStaysInTheBandFrom90To179)
{
    vtkCamera* camera = box->camera();
    // This pose has the viewing direction at right angles to view-up, an angle of 90, so the first
    // move of 60 must end at 150.
    camera->SetPosition(0, 0, 1000);
    camera->SetFocalPoint(0, 0, 0);
    camera->SetViewUp(0, 1, 0);
    box->moveCameraVertical(60, false);
    ASSERT_NEAR(angleToUp(camera), 150.0, 1e-6);
    box->moveCameraVertical(40, false);
    EXPECT_NEAR(angleToUp(camera), 179.0, 1e-6) << "raised by 29";
    camera->SetPosition(0, 0, 1000);
    camera->SetViewUp(0, 1, 0);
    box->moveCameraVertical(60, false);
    box->moveCameraVertical(-70, false);
    EXPECT_NEAR(angleToUp(camera), 90.0, 1e-6) << "lowered by 60";
}

// Both values of the second argument are tried in both directions, so each of the four moves, and
// the zoom, has to stop on a hidden view by itself.
TEST_F(InspectionBoxOnSample, aHiddenViewIgnoresZoomAndMoves)
{
    box->hide();
    vtkCamera* camera = box->camera();
    const double scale = camera->GetParallelScale();
    double position[3];
    camera->GetPosition(position);
    box->zoomCamera(2.0);
    box->moveCameraHorizontal(10, true);
    box->moveCameraHorizontal(10, false);
    box->moveCameraVertical(10, true);
    box->moveCameraVertical(10, false);
    EXPECT_DOUBLE_EQ(camera->GetParallelScale(), scale);
    EXPECT_DOUBLE_EQ(camera->GetPosition()[0], position[0]);
    EXPECT_DOUBLE_EQ(camera->GetPosition()[1], position[1]);
    EXPECT_DOUBLE_EQ(camera->GetPosition()[2], position[2]);
}

TEST_F(InspectionBoxOnSample, sidePlacesTheCameraLikeCustomAndTopLooksDown)
{
    vtkCamera* camera = box->camera();
    // Each row gives the position and view-up expected after a reset. Orientations 1 and 3 share
    // the same pose, so the camera alone cannot tell them apart.
    const struct
    {
        int orientation;
        double position[3];
        double up[3];
    } cases[] = {{0, {0, 1000, 0}, {0, 0, -1}},
                 {1, {0, 0, 1000}, {0, 1, 0}},
                 {2, {-1000, 0, 0}, {0, 1, 0}},
                 {3, {0, 0, 1000}, {0, 1, 0}}};
    for (const auto& c : cases) {
        // Going to another orientation first makes the next call a real change, since repeating
        // the current one asks for no reset. Case 3 goes through 1, the others through 3, and the
        // grab completes that reset so that the pending flag checked below comes from the case
        // itself.
        box->setViewOrientation(c.orientation == 3 ? 1 : 3);
        box->grabBoxImage();
        box->setViewOrientation(c.orientation);
        EXPECT_TRUE(box->cameraResetPending());
        box->grabBoxImage();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(camera->GetPosition()[i], c.position[i], 1e-9) << c.orientation;
            EXPECT_NEAR(camera->GetViewUp()[i], c.up[i], 1e-9) << c.orientation;
        }
        // A reset also sets the zoom, to a scale of 100 instead of the 66.7 of a new view.
        EXPECT_NEAR(camera->GetParallelScale(), 100.0, 1e-9);
    }
    // The same orientation again leaves a moved camera where the user put it.
    camera->SetPosition(5, 5, 900);
    // The last case left orientation 3 in force, so this call changes nothing. A reset here would
    // throw away the pose just set.
    box->setViewOrientation(3);
    EXPECT_FALSE(box->cameraResetPending());
}

TEST_F(InspectionBoxOnSample, anEqualValueMarksNothingWhileTheGeometryViewAlwaysMarks)
{
    bind();
    // These four calls repeat the values already in force. If one of them differed from the box's
    // start state, the check below would fail, so it also pins those defaults.
    box->setWedgeVisible(true);
    box->setGatesVisible(true);
    box->setDelayVisible(false);
    box->setScanItem(QString(), 0);
    EXPECT_FALSE(box->optionsDirty());
    // The flag was down just above, so this call alone has raised it.
    box->setGeometryView(false);
    EXPECT_TRUE(box->optionsDirty());
    // Lowers the flag, so that the next check speaks for the next setter only.
    box->grabBoxImage();
    box->setScanItem(QString(), 3);
    EXPECT_TRUE(box->optionsDirty()) << "a new focal law with the same scan";
    box->grabBoxImage();
    box->setGatesVisible(false);
    EXPECT_TRUE(box->optionsDirty());
    box->grabBoxImage();
    EXPECT_FALSE(box->optionsDirty());
}

// The selection takes effect without a grab. An unknown name gives index -1, which brings the part
// back and leaves the probe's assembly visible.
TEST_F(InspectionBoxOnSample, anUnknownProbeActsAsNoneAndAKnownOneHidesThePart)
{
    bind();
    box->selectProbe(QStringLiteral("probe1"));
    EXPECT_EQ(box->selectedProbe(), 0);
    EXPECT_FALSE(box->part()->isVisible());
    box->selectProbe(QStringLiteral("nobody"));
    EXPECT_EQ(box->selectedProbe(), -1);
    EXPECT_TRUE(box->part()->isVisible());
    EXPECT_TRUE(box->probe(0)->isAssemblyVisible());
}

TEST_F(InspectionBoxOnSample, oneSelectedScanHidesTheAssembliesWithoutIt)
{
    bind();
    // A scan name that no probe has is not treated like an unknown probe name: the selected probe
    // is -1 as well, but the assembly is hidden.
    box->setScanItem(QStringLiteral("other"), 0);
    box->grabBoxImage();
    EXPECT_EQ(box->selectedProbe(), -1);
    EXPECT_FALSE(box->probe(0)->isAssemblyVisible());
    // A known scan selects the probe that carries it. The change of visibility is applied in the
    // paint, so the grab has to come before the checks.
    box->setScanItem(QStringLiteral("scan1"), 0);
    box->grabBoxImage();
    EXPECT_EQ(box->selectedProbe(), 0);
    EXPECT_TRUE(box->probe(0)->isAssemblyVisible());
    EXPECT_TRUE(box->probe(0)->isScanSelected(0));
}

TEST_F(InspectionBoxOnSample, theHalfSkipsRebuildThePartOnlyWhenTheyChange)
{
    bind();
    // Zero is the number already in force, so the costly rebuild of the part is not asked for.
    box->setHalfSkips(0);
    EXPECT_FALSE(box->partDirty());
    box->setHalfSkips(2);
    EXPECT_TRUE(box->partDirty());
    box->grabBoxImage();
    EXPECT_EQ(box->part()->skipsBuilt(), 2);
}

// The display pixel (origin at the top left) of a scene point.
QPoint pixelOf(vtkRenderer* renderer, double x, double y, double z, int height)
{
    // VTK counts display rows from the bottom and QImage from the top, hence the flip: in a
    // picture 400 high, display row 0 is image row 399. The result holds for the camera as it is
    // now, so call this after the grab that made the picture.
    renderer->SetWorldPoint(x, y, z, 1.0);
    renderer->WorldToDisplay();
    const double* d = renderer->GetDisplayPoint();
    return QPoint(int(d[0] + 0.5), height - 1 - int(d[1] + 0.5));
}

TEST_F(InspectionBoxOnSample, theSampleShowsOnTheDarkBlueBackgroundWithTheLegendTopRight)
{
    bind();
    const QImage image = box->grabBoxImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.size(), QSize(400, 400));
    EXPECT_EQ(image.pixel(5, 395), qRgb(0, 0, 153)) << "the scene's background";
    // The legend's dots in the top-right corner.
    const i3d::test::LegendDots dots = i3d::test::legendDotsIn(image, QRect(250, 0, 150, 120));
    // The dots are counted by exact colour, so blended pixels at their edges are left out. More
    // than 10 matches each is enough to show that the dot is there.
    EXPECT_GT(dots.yellow, 10);
    EXPECT_GT(dots.red, 10);
    EXPECT_GT(dots.green, 10);
}

TEST_F(InspectionBoxOnSample, aChangeOfBackgroundAndZoomShowsAtTheNextPaint)
{
    bind();
    box->setBackgroundColor(Qt::black, Qt::white);
    box->zoomCamera(2);
    box->refreshView();
    const QImage image = box->grabBoxImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(image.pixel(395, 395), qRgb(0, 0, 0));
    // The wedge in front of the part, left of the probe's exit point above the surface.
    const QPoint wedge = pixelOf(box->sceneRenderer(), -26, 13, 0, image.height());
    // Guards the read below, as QImage has no valid pixel outside its rectangle.
    ASSERT_TRUE(image.rect().contains(wedge));
    const QRgb p = image.pixel(wedge);
    // Much blue and little red tells the wedge from the black background, whose blue is 0, and
    // from anything white or grey.
    EXPECT_GT(qBlue(p), 100) << std::hex << p;
    EXPECT_LT(qRed(p), 100) << std::hex << p;
}

// Pixels that differ by more than a rounding in any channel.
int differing(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            // A channel may differ by up to 24 before the pixel counts, which absorbs small
            // shading differences. Both pictures must have the same size, because b is read at the
            // coordinates of a.
            if (std::abs(qRed(p) - qRed(q)) > 24 || std::abs(qGreen(p) - qGreen(q)) > 24 ||
                std::abs(qBlue(p) - qBlue(q)) > 24)
                ++count;
        }
    return count;
}

// Compares two ways to the same picture: shifting the assembly as built, and building it anew at
// the encoder's position. If they disagreed, the probe would jump at the next rebuild.
TEST_F(InspectionBoxOnSample, aProbeMovedByTheEncoderShowsWhereARebuildAtThatPositionDrawsIt)
{
    bind();
    const auto picture = [&] {
        box->refreshView();
        return box->grabBoxImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage before = picture();
    {
        param::Transaction guard;
        static_cast<session::Session&>(open.file->session()).encoderPos.setActualPositions(0, 15);
    }
    // Lets the event loop run after the transaction has ended, so that the box can take up the
    // encoder change before its next picture.
    QCoreApplication::processEvents();
    ASSERT_EQ(box->probeCount(), 1);
    const QImage moved = picture();
    // Moved by the shift, its geometry as built.
    double shift[3];
    box->probe(0)->shift()->GetPosition(shift);
    EXPECT_NEAR(shift[0], 15.0, 1e-6);
    box->refreshProbes();
    const QImage rebuilt = picture();
    // Shows that the move is visible at all. Without it the comparison below would also hold for a
    // probe that stayed where it was.
    EXPECT_GT(differing(before, moved), 400) << "the probe moved across the view";
    EXPECT_LT(differing(moved, rebuilt), 40);
}

// What a user does with the mouse on the box reaches VTK's mouse style, and the picture the box blits follows
// without any other request.
TEST_F(InspectionBoxOnSample, aDragOrAWheelNotchOnTheWidgetMovesTheCameraAndTheBlittedPictureFollows)
{
    // The cases run on one box in turn, so each measures its change against the camera the gesture
    // before it left.
    enum class Gesture { dragRight, wheelForward, wheelBackward };
    struct Case
    {
        const char* name;
        Gesture gesture;
        // In degrees. The wheel cases ask for 0, which any angle meets, so they are judged by the
        // scale alone.
        double minAzimuthChange;
        double scaleRatioLow, scaleRatioHigh; // new parallel scale over the old one
    };
    const Case cases[] = {
        {"a left drag turns the camera", Gesture::dragRight, 5.0, 0.999, 1.001},
        {"a wheel notch forward zooms in", Gesture::wheelForward, 0.0, 0.5, 0.99},
        {"a wheel notch backward zooms out", Gesture::wheelBackward, 0.0, 1.01, 2.0},
    };
    bind();
    for (const Case& c : cases) {
        // QWidget::grab goes through the widget's own paint event, unlike grabBoxImage in the
        // other tests. The gesture itself therefore has to have asked for the new render.
        const QImage before = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(before.size(), QSize(400, 400)) << c.name;
        const double scale = box->camera()->GetParallelScale();
        double direction[3];
        box->camera()->GetDirectionOfProjection(direction);
        const QPointF at(200, 200);
        if (c.gesture == Gesture::dragRight) {
            QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(box, &press);
            for (int step = 1; step <= 4; ++step) {
                // Qt reports a move with no button as its cause and the held one among the pressed
                // buttons. The four steps of 15 pixels end at 60, where the release follows.
                QMouseEvent move(QEvent::MouseMove, at + QPointF(15 * step, 0), Qt::NoButton, Qt::LeftButton,
                                 Qt::NoModifier);
                QApplication::sendEvent(box, &move);
            }
            QMouseEvent release(QEvent::MouseButtonRelease, at + QPointF(60, 0), Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            QApplication::sendEvent(box, &release);
        } else {
            // Qt gives wheel angles in eighths of a degree, and a usual notch is 15 degrees: 15 *
            // 8 = 120.
            const int notch = c.gesture == Gesture::wheelForward ? 120 : -120;
            QWheelEvent wheel(at, box->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, notch), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(box, &wheel);
        }
        double now[3];
        box->camera()->GetDirectionOfProjection(now);
        // Rounding can push the product of two equal directions just above 1, where acos gives NaN
        // and the comparison below would fail. The min keeps it in range.
        const double turned =
            std::acos(std::min(1.0, direction[0] * now[0] + direction[1] * now[1] + direction[2] * now[2])) * 180.0 /
            M_PI;
        EXPECT_GE(turned, c.minAzimuthChange) << c.name;
        // A smaller parallel scale shows less of the scene, so a ratio below 1 is a zoom in.
        const double ratio = box->camera()->GetParallelScale() / scale;
        EXPECT_GE(ratio, c.scaleRatioLow) << c.name;
        EXPECT_LE(ratio, c.scaleRatioHigh) << c.name;
        // The widget's own paint, as the window composes it: the gesture asked for the render.
        const QImage after = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_GT(differing(before, after), 400) << c.name;
        EXPECT_EQ(after, box->frame().convertToFormat(QImage::Format_RGB32)) << c.name << ": the blit is the frame";
    }
}

} // namespace

namespace {

// Where the inspection view draws the points of the probe's single beam, in the scene.
std::vector<math::Point3f> drawnBeam(const ProbeVTK& probe)
{
    // Stays empty when the probe has no scan or no beam, so the caller's check of the size fails
    // instead of an index going out of range.
    std::vector<math::Point3f> points;
    if (probe.scanCount() < 1 || probe.scan(0)->virtualBeamCount() < 1)
        return points;
    FocalLawsVTK& rays = *probe.scan(0)->focalLaws();
    for (const ReboundPoint& p : probe.scan(0)->virtualBeam(0).points) {
        const double in[3] = {double(p.point.x()), double(p.point.y()), double(p.point.z())};
        // TransformPoint fills the first three numbers. The fourth stays 1, which MultiplyPoint
        // needs to apply the translation of the actor's matrix.
        double own[4] = {0.0, 0.0, 0.0, 1.0};
        rays.transformAt(0)->TransformPoint(in, own);
        double w[4];
        // The second of two steps: the ray's own transform comes first, then the matrix that
        // places the actor in the scene. Leaving one out would give points that are not where the
        // beam is drawn.
        rays.actorAt(0)->GetMatrix()->MultiplyPoint(own, w);
        points.emplace_back(float(w[0]), float(w[1]), float(w[2]));
    }
    return points;
}

// A single beam through the wall of a 300 mm pipe 25 mm thick, with the encoding area turned every quarter turn: each
// of its rebounds, as drawn, lies on the bore (125 mm from the axis) or on the outer face (150 mm), the faces in
// turn, wherever the turn puts the beam's plane.
TEST(InspectionBoxOnAPipe, theBeamsReboundsLieOnThePipesFacesInEveryTurnOfTheEncodingArea)
{
    using Geometry = enums::Part::Geometry;
    using Surface = enums::Wedge::ContactSurface;
    const i3d::test::PipeFace cases[] = {
        {Geometry::OUTSIDE_PIPE, Surface::PLANAR, "outside pipe, planar face"},
        {Geometry::OUTSIDE_PIPE, Surface::CIRCUMFERENCE_CONCAVE, "outside pipe, circumference-concave face"},
        {Geometry::INSIDE_PIPE, Surface::PLANAR, "inside pipe, planar face (on the outer face)"},
        {Geometry::OUTSIDE_PIPE, Surface::AXIAL_CONCAVE, "outside pipe, axial-concave face, along the axis", 0},
        {Geometry::OUTSIDE_PIPE, Surface::AXIAL_CONCAVE, "outside pipe, axial-concave face, turned back", 180},
        {Geometry::INSIDE_PIPE, Surface::AXIAL_CONVEX, "inside pipe, axial-convex face (in the bore)", 0},
    };
    const double outer = 150, bore = 125;
    for (const auto& c : cases) {
        const config::test::OpenFile open(ViewFileId, QString());
        i3d::test::setUpMonoOnPipe(open.file->config(), c.geometry, c.surface, c.rotation);
        // The height of the pipe's axis with the datum at y = 0. On an outside pipe it lies 150
        // below, so a point at y = -25 under the datum is 125 from it, on the bore. On an inside
        // pipe the datum is on the bore and the axis 125 above.
        const double axisY = c.geometry == Geometry::INSIDE_PIPE ? bore : -outer;
        for (double turn : {0.0, 90.0, 180.0, 270.0}) {
            {
                param::Transaction guard;
                // A path of 200 is long against the 25 mm wall, which leaves room for the rebounds
                // required below.
                open.file->config().scans()[0u]->rangePath.setValue(datatype::TravelLength(200));
                open.file->config().encoders().encodingAreaRotation.setValue(datatype::Angle(turn));
                ASSERT_TRUE(guard.validateAndCommitOrCancel()) << c.what;
            }
            QWidget window;
            auto* box = new InspectionBoxVTK(&window);
            box->resize(400, 400);
            window.resize(400, 400);
            window.show();
            box->connetToConfig(ViewFileId);
            box->grabBoxImage();
            ASSERT_EQ(box->probeCount(), 1) << c.what;
            const std::vector<math::Point3f> beam = drawnBeam(*box->probe(0));
            const std::string what = std::string(c.what) + ", turned " + std::to_string(int(turn));
            // The entry, two rebounds and the end of the path make four points.
            ASSERT_GE(beam.size(), 4u) << what << ": at least two rebounds";
            const auto fromAxis = [&](const math::Point3f& p) {
                // The pipe runs along z, so the distance from its axis is taken in x and y alone.
                return std::hypot(double(p.x()), double(p.y()) - axisY);
            };
            // Entering where the probe stands; then from face to face.
            const double entry = fromAxis(beam.front());
            ASSERT_TRUE(std::abs(entry - outer) < 0.01 || std::abs(entry - bore) < 0.01) << what << ": " << entry;
            // The entry face is measured, not assumed, since it depends on the wedge's face as
            // well as on the kind of pipe.
            bool onOuter = std::abs(entry - outer) < 0.01;
            // The last point is skipped because the path may end inside the wall. With five points
            // k runs from 1 to 3, and a beam that enters at the outer face must be on the bore,
            // the outer face and the bore again.
            for (std::size_t k = 1; k + 1 < beam.size(); ++k) {
                onOuter = !onOuter;
                EXPECT_NEAR(fromAxis(beam[k]), onOuter ? outer : bore, 0.01) << what << ", rebound " << k;
            }
        }
    }
}

} // namespace
