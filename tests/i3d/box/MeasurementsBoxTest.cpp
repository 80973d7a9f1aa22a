// The measurements box on the test run's X server: its four views, their titles, the camera fit and the moves.
#include "config/ConfigEnvironment.h"
#include "i3d/PartTestKit.h"
#include "i3d/SampleSetUp.h"

#include "config/Config.h"
#include "i3d/box/LegendBox.h"
#include "i3d/box/MeasurementsBox.h"
#include "i3d/probe/ProbeVTK.h"

#include <QLabel>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkCubeSource.h>
#include <vtkPolyDataMapper.h>
#include <vtkRenderer.h>

#include <gtest/gtest.h>

using namespace zor;
using namespace zor::i3d;

namespace {

const QString MeasuredFile = QStringLiteral("file1");

class MeasurementsBoxOnSample : public ::testing::Test
{
protected:
    MeasurementsBoxOnSample()
        : open(MeasuredFile, QString())
    {
        i3d::test::setUpSample(open.file->config());
        box = new MeasurementsBox(&window);
        box->resize(300, 300);
        window.resize(300, 300);
        window.show();
    }

    void bind()
    {
        box->connetToConfig(MeasuredFile);
        box->grabBoxImage();
    }

    QStringList legend() const
    {
        QStringList lines;
        for (QLabel* label : box->legendBox()->textLabels())
            lines << label->text();
        return lines;
    }

    const config::test::OpenFile open;
    QWidget window;
    MeasurementsBox* box = nullptr;
};

TEST_F(MeasurementsBoxOnSample, eachViewHasItsTitleAndAnUnboundBoxShowsNone)
{
    EXPECT_EQ(box->viewMode(), -1);
    EXPECT_EQ(box->activeRenderer(), nullptr);
    EXPECT_EQ(legend(), (QStringList{"PLAN View", "Units:mm"}));
    box->zoomCamera(2.0); // no view: nothing to zoom
    bind();
    EXPECT_EQ(box->viewMode(), 0);
    EXPECT_EQ(box->activeRenderer(), box->viewRenderer(0));
    EXPECT_EQ(legend().first(), QStringLiteral("WEDGE View"));
    const struct
    {
        int mode;
        const char* title;
    } cases[] = {{1, "PROBE View"}, {3, "PART View"}, {4, "PLAN View"}, {0, "WEDGE View"}};
    for (const auto& c : cases) {
        box->setViewMode(c.mode);
        box->grabBoxImage();
        EXPECT_EQ(legend().first(), QLatin1String(c.title));
        EXPECT_EQ(box->activeRenderer(), box->viewRenderer(c.mode));
    }
}

TEST_F(MeasurementsBoxOnSample, thePartViewOfAPipeGivesItsOuterDiameterInTheDisplayUnit)
{
    bind();
    box->setViewMode(3);
    box->setPipeRadius(true, 50);
    box->grabBoxImage();
    EXPECT_EQ(legend(), (QStringList{"PART View", "OD: 100", "Units:mm"}));
    {
        const i3d::test::UnitSystem imperial(1);
        box->refreshLegend();
        box->grabBoxImage();
        EXPECT_EQ(legend(), (QStringList{"PART View", "OD: 3.93701", "Units:in"}));
    }
}

TEST_F(MeasurementsBoxOnSample, thePlanViewShowsEveryProbeAndAnUnknownProbeLeavesTheWedgeViewEmpty)
{
    bind();
    box->selectProbe(QStringLiteral("probe1"));
    box->grabBoxImage();
    EXPECT_EQ(box->probeCount(), 1);
    box->selectProbe(QStringLiteral("nobody"));
    EXPECT_EQ(box->probeName(), QString());
    box->grabBoxImage();
    EXPECT_EQ(box->probeCount(), 0);
    box->setViewMode(1);
    box->grabBoxImage();
    EXPECT_EQ(box->probeCount(), 0);
    box->setViewMode(4);
    box->grabBoxImage();
    EXPECT_EQ(box->probeCount(), 1);
}

TEST_F(MeasurementsBoxOnSample, aZoomAfterTheProbesWereBuiltSurvivesTheNextPaint)
{
    bind();
    box->selectProbe(QStringLiteral("probe1"));
    box->grabBoxImage();
    ASSERT_EQ(box->probeCount(), 1);
    vtkCamera* camera = box->activeRenderer()->GetActiveCamera();
    box->zoomCamera(2.0);
    const double zoomed = camera->GetParallelScale();
    box->refreshView();
    box->grabBoxImage();
    EXPECT_DOUBLE_EQ(camera->GetParallelScale(), zoomed)
        << "the new assembly is not built again, nor the view refitted";
}

TEST_F(MeasurementsBoxOnSample, aPropBeyond1000IsLeftOutOfEveryLaterFit)
{
    auto renderer = vtkSmartPointer<vtkRenderer>::New();
    auto camera = vtkSmartPointer<vtkCamera>::New();
    camera->ParallelProjectionOn();
    camera->SetPosition(0, 0, 1000);
    auto cube = [&](double size) {
        auto source = vtkSmartPointer<vtkCubeSource>::New();
        source->SetXLength(size);
        source->SetYLength(size);
        source->SetZLength(size);
        auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
        mapper->SetInputConnection(source->GetOutputPort());
        auto actor = vtkSmartPointer<vtkActor>::New();
        actor->SetMapper(mapper);
        renderer->AddActor(actor);
        return std::make_pair(source, actor);
    };
    auto small = cube(20);
    auto big = cube(3000);
    MeasurementsBox::fitCamera(camera, renderer);
    EXPECT_NEAR(camera->GetParallelScale(), std::sqrt(3.0) * 10, 1e-9);
    EXPECT_FALSE(big.second->GetUseBounds());
    big.first->SetXLength(40);
    big.first->SetYLength(40);
    big.first->SetZLength(40);
    MeasurementsBox::fitCamera(camera, renderer);
    EXPECT_NEAR(camera->GetParallelScale(), std::sqrt(3.0) * 10, 1e-9) << "still left out after shrinking";
}

TEST_F(MeasurementsBoxOnSample, theLabelScaleGrowsWithTheViewUpTo4)
{
    bind();
    vtkCamera* camera = box->activeRenderer()->GetActiveCamera();
    camera->SetParallelScale(35);
    EXPECT_DOUBLE_EQ(box->labelScale(), 35.0 / 70 * 4 + 1);
    camera->SetParallelScale(700);
    EXPECT_DOUBLE_EQ(box->labelScale(), 4.0);
}

TEST_F(MeasurementsBoxOnSample, verticalMovesChangeZInTheProbeAndPlanViewsAndYInThePartView)
{
    bind();
    for (int mode : {1, 4, 3, 0}) {
        box->setViewMode(mode);
        box->grabBoxImage();
        vtkCamera* camera = box->activeRenderer()->GetActiveCamera();
        double before[3], after[3];
        camera->GetPosition(before);
        box->moveCameraVertical(10, false);
        camera->GetPosition(after);
        if (mode == 1 || mode == 4) {
            EXPECT_NEAR(after[2], before[2] - 10, 1e-9) << mode;
            EXPECT_NEAR(after[1], before[1], 1e-9) << mode;
        } else {
            EXPECT_NEAR(after[1], before[1] + 10, 1e-9) << mode;
            EXPECT_NEAR(after[2], before[2], 1e-9) << mode;
        }
        box->moveCameraHorizontal(5, false);
        double sideways[3];
        camera->GetPosition(sideways);
        EXPECT_NEAR(sideways[0], after[0] + 5, 1e-9) << mode;
    }
}

TEST_F(MeasurementsBoxOnSample, onlyARedOf255IsLightAndTwoDarkColoursResetNothing)
{
    bind();
    box->grabBoxImage();
    box->setBackgroundColor(QColor(10, 10, 10));
    EXPECT_FALSE(box->viewResetPending());
    box->setBackgroundColor(QColor(254, 255, 255));
    EXPECT_FALSE(box->isLightBackground());
    EXPECT_FALSE(box->viewResetPending());
    box->setBackgroundColor(QColor(255, 0, 0));
    EXPECT_TRUE(box->isLightBackground());
    EXPECT_TRUE(box->viewResetPending());
    EXPECT_TRUE(box->legendDirty());
}

} // namespace

namespace {

TEST(MeasurementsBoxOnAPair, aPaintRunsThePendingRefreshOfEveryProbeOfThePlanView)
{
    const config::test::OpenFile open(MeasuredFile, QString());
    i3d::test::setUpTofdPair(open.file->config());
    QWidget window;
    auto* box = new MeasurementsBox(&window);
    box->resize(300, 300);
    window.resize(300, 300);
    window.show();
    box->connetToConfig(MeasuredFile);
    box->setViewMode(4);
    box->grabBoxImage();
    ASSERT_EQ(box->probeCount(), 2);
    for (int i = 0; i < 2; ++i)
        box->probe(i)->slotRefresh();
    box->grabBoxImage();
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(box->probe(i)->prePaint()) << "probe " << i << " was rebuilt in the paint";
}

} // namespace
