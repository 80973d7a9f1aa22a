// The box base and its legend on the test run's X server: the binding to a file, the deferred rebuilds, the input
// filter, the legend's lines and their dots.
#include "config/ConfigEnvironment.h"
#include "i3d/SampleSetUp.h"
#include "support/ErrorLog.h"
#include "support/ZorTestUtil.h"

#include "config/Config.h"
#include "config/inspection/EncodersConfig.h"
#include "config/part/Part.h"
#include "config/part/Weld.h"
#include "config/file/File.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "i3d/box/Box3d.h"
#include "i3d/box/InspectionBoxVTK.h"
#include "i3d/box/LegendBox.h"
#include "i3d/box/MeasurementsBox.h"
#include "i3d/object/PartVTK.h"
#include "i3d/probe/ElementsVTK.h"
#include "i3d/probe/ProbeVTK.h"
#include "i3d/scan/ScanVTK.h"
#include "param/Transaction.h"
#include "param/model/Prefs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTranslator>

#include <cmath>

#include <vtkActor.h>
#include <vtkActor2D.h>
#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>
#include <vtkRenderWindowInteractor.h>

#include <gtest/gtest.h>

using namespace zor;
using namespace zor::i3d;

namespace {

// The fixtures open their file under this id, and a box finds the file again by the same id when
// it is told to bind.
const QString FileId = QStringLiteral("file1");

// The smallest derived box: counts what the paint pass rebuilds.
class CountingBox : public Box3d
{
    Q_OBJECT

public:
    using Box3d::Box3d;
    using Box3d::pinchStep;

    // Records the factor instead of moving the camera, so the pinch test can read back exactly
    // what a pinch step asked for.
    void zoomCamera(double factor) override { zooms << factor; }
    void moveCameraHorizontal(double, bool) override {}
    void moveCameraVertical(double, bool) override {}
    void refreshView() override { Box3d::refreshView(); }

    // The counters only grow. Most tests read them before and after an action and compare the
    // difference, which keeps earlier paints out of the result.
    int partRebuilds = 0;
    int probeRebuilds = 0;
    int paintRequests = 0;
    int paints = 0;
    QList<double> zooms;
    int legendRebuilds = 0;
    int scanPlanRefreshes = 0;

public Q_SLOTS:
    // No test calls this directly. The binding has to reach it when the encoders change, and the
    // first test counts those calls.
    void refreshScanPlan() { ++scanPlanRefreshes; }

protected:
    // The weld connection is renewed in the same pass as the part, so after a change of weld type
    // the list of watched weld parameters is up to date once the next paint is done.
    void doRefreshPart() override
    {
        Box3d::doRefreshPart();
        ++partRebuilds;
        refreshWeldConnection();
    }
    void doRefreshProbes() override
    {
        Box3d::doRefreshProbes();
        ++probeRebuilds;
    }
    // The legend is emptied before the base class adds its lines. Without this each rebuild would
    // append to the old lines instead of replacing them.
    void doRefreshLegend() override
    {
        ++legendRebuilds;
        legendBox()->clear();
        Box3d::doRefreshLegend();
    }
    void requestPaint() override
    {
        ++paintRequests;
        Box3d::requestPaint();
    }
    // Rebuilds only what is marked dirty, and does it before the base class paints, so the picture
    // shows the new state. Several marks set between two paints therefore cost one rebuild of each
    // kind.
    void doPaint() override
    {
        if (partDirty())
            doRefreshPart();
        if (probesDirty())
            doRefreshProbes();
        if (legendDirty())
            doRefreshLegend();
        ++paints;
        Box3d::doPaint();
    }
};

// Receives what the box passes on.
class Parent : public QWidget
{
public:
    // Qt hands a mouse or key event that a child ignores to its parent widget, so these counts
    // show which events the box let through.
    int mousePresses = 0;
    int keyPresses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++mousePresses; }
    void keyPressEvent(QKeyEvent*) override { ++keyPresses; }
};

// Each test gets a fresh sample file and a visible box that is not yet bound. A test that needs
// the binding calls connetToConfig itself, which leaves the binding open to be tested too.
class BoxOnSample : public ::testing::Test
{
protected:
    BoxOnSample()
        : open(FileId, QString())
    {
        i3d::test::setUpSample(open.file->config());
        box = new CountingBox(&parent);
        parent.resize(200, 200);
        box->resize(200, 200);
        parent.show();
    }
    // The preferences are one shared instance that outlives the fixture, so metric units are put
    // back for the tests that follow, even when a test stopped halfway.
    ~BoxOnSample() override { setImperial(false); }

    // Commits the unit system in a transaction of its own. The legend shows the change only after
    // settle() and another paint.
    static void setImperial(bool imperial)
    {
        param::Transaction guard;
        param::Prefs::instance()->unitSystem()->setValue(param::Prefs::UnitSystem::TType(
            imperial ? enums::Prefs::UnitSystem::IMPERIAL : enums::Prefs::UnitSystem::METRIC));
        guard.validateAndCommitOrCancel();
    }

    config::Config& config() const { return open.file->config(); }

    // What the queued connections of the last change did.
    void settle()
    {
        // A slot run in one round may queue more work, so the events are processed three times
        // before a test looks at the counters.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // The unit line is the last one the rebuild adds, so the tests read that one. An empty legend
    // gives a null string instead of an access past the end.
    QString lastLegendLine() const
    {
        const QList<QLabel*>& labels = box->legendBox()->textLabels();
        return labels.isEmpty() ? QString() : labels.last()->text();
    }

    // The order of these members matters: the parent is destroyed before the file and takes the
    // box, its child, with it, so the box does not outlive the config it is bound to.
    const config::test::OpenFile open;
    Parent parent;
    CountingBox* box = nullptr;
};

// Each case emits one parameter's affected() signal and compares the counters before and after.
// The thickness case expects one part rebuild, one probe rebuild and two paint requests. If a
// repeated binding connected the signals again, the requests would come out higher, while the
// dirty marks alone would hide it.
TEST_F(BoxOnSample, eachWatchedParameterMarksItsRebuildOnceEvenAfterASecondBinding)
{
    box->connetToConfig(FileId);
    ASSERT_TRUE(box->isConnected());
    EXPECT_EQ(box->fileId(), FileId);
    // A second binding, to the same or another file, changes nothing.
    box->connetToConfig(FileId);
    box->connetToConfig(QStringLiteral("other"));
    EXPECT_EQ(box->fileId(), FileId);

    param::Transaction guard;
    config::Part& part = config().part();
    config::EncodersConfig& encoders = config().encoders();
    struct Case
    {
        const char* name;
        param::Param* param;
        // The expected increase of each counter for one signal. The encoders themselves only
        // refresh the scan plan and ask for no paint, whereas the start and distance of their axes
        // rebuild the part.
        int part, probes, legend, scanPlan, requests;
    };
    const Case cases[] = {
        {"encoders", &encoders, 0, 0, 0, 1, 0},
        {"probes", &config().probes(), 0, 1, 0, 0, 1},
        {"scans", &config().scans(), 0, 1, 0, 0, 1},
        {"thickness", &part.thickness, 1, 1, 0, 0, 2},
        {"haz", &part.haz, 1, 0, 0, 0, 1},
        {"weld", (*static_cast<param::Param*>(&part))[QStringLiteral("weld")], 1, 0, 0, 0, 1},
        {"partGeometry", &part.partGeometry, 1, 0, 0, 0, 1},
        {"radius", &part.radius, 1, 0, 0, 0, 1},
        {"scan distance", &encoders.scanAxis.distance, 1, 0, 0, 0, 1},
        {"scan start", &encoders.scanAxis.start, 1, 0, 0, 0, 1},
        {"index distance", &encoders.indexAxis.distance, 1, 0, 0, 0, 1},
        {"index start", &encoders.indexAxis.start, 1, 0, 0, 0, 1},
        {"unitSystem", param::Prefs::instance()->unitSystem(), 0, 0, 1, 0, 1},
    };
    // The transaction is over before the first signal goes out, so the signals below are sent
    // outside it.
    guard.cancel();
    // This paint uses up whatever the binding marked dirty. Otherwise the first case would be
    // charged with those rebuilds.
    box->grabBoxImage();
    for (const Case& c : cases) {
        const int requests = box->paintRequests;
        const int parts = box->partRebuilds;
        const int probes = box->probeRebuilds;
        const int legends = box->legendRebuilds;
        const int plans = box->scanPlanRefreshes;
        // The signal is sent by hand and no value changes, so whatever the counters show comes
        // from the connections alone.
        Q_EMIT c.param->affected();
        settle();
        box->grabBoxImage();
        EXPECT_EQ(box->partRebuilds - parts, c.part) << c.name;
        EXPECT_EQ(box->probeRebuilds - probes, c.probes) << c.name;
        EXPECT_EQ(box->legendRebuilds - legends, c.legend) << c.name;
        EXPECT_EQ(box->scanPlanRefreshes - plans, c.scanPlan) << c.name;
        EXPECT_EQ(box->paintRequests - requests, c.requests) << c.name;
    }
}

// If painting asked for another paint, the box would redraw without end. Running the event loop
// for 300 ms gives such a request time to show up as a higher paint count.
TEST_F(BoxOnSample, aRenderAsksForNoFurtherPaint)
{
    box->grabBoxImage();
    const int paints = box->paints;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 300)
        QCoreApplication::processEvents();
    EXPECT_EQ(box->paints, paints);
}

// A failed attempt does not count as the first binding: the box remembers the id it was asked for
// but has no file id, and a later call with a good id still succeeds. After a successful binding,
// by contrast, further calls are ignored.
TEST_F(BoxOnSample, aFailedBindingLeavesTheBoxUnboundAndALaterOneMayBindIt)
{
    {
        zor::test::ErrorLog log;
        box->connetToConfig(QStringLiteral("missing"));
        EXPECT_NE(log.take().find("Box3d::connetToConfig failed... "), std::string::npos);
    }
    EXPECT_FALSE(box->isConnected());
    EXPECT_TRUE(box->fileId().isNull());
    EXPECT_EQ(box->requestedFileId(), QStringLiteral("missing"));
    box->connetToConfig(FileId);
    EXPECT_EQ(box->fileId(), FileId);
}

// refreshPart() only marks the part as dirty. The first paint covers all the marks with one
// rebuild and leaves the part clean, so the second paint finds nothing to rebuild.
TEST_F(BoxOnSample, threePartRefreshesBeforeAPaintCostOneRebuild)
{
    box->connetToConfig(FileId);
    box->refreshPart();
    box->refreshPart();
    box->refreshPart();
    EXPECT_EQ(box->partRebuilds, 0) << "nothing is rebuilt outside the paint pass";
    box->grabBoxImage();
    EXPECT_EQ(box->partRebuilds, 1);
    EXPECT_FALSE(box->partDirty());
    box->grabBoxImage();
    EXPECT_EQ(box->partRebuilds, 1);
}

TEST_F(BoxOnSample, theRightButtonGoesToTheParentAndAPinchSwallowsTheOthers)
{
    parent.show();
    int vtkPresses = 0;
    auto counter = vtkSmartPointer<vtkCallbackCommand>::New();
    counter->SetClientData(&vtkPresses);
    counter->SetCallback([](vtkObject*, unsigned long, void* data, void*) { ++*static_cast<int*>(data); });
    // The observers sit on the interactor, behind the box's input filter, so they count only
    // presses that got through to VTK. Both buttons share one counter.
    box->interactor()->AddObserver(vtkCommand::RightButtonPressEvent, counter);
    box->interactor()->AddObserver(vtkCommand::LeftButtonPressEvent, counter);

    // Sends the release as well, so no button stays pressed in VTK and each call starts from the
    // same state.
    auto press = [&](Qt::MouseButton button) {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(50, 50), button, button, Qt::NoModifier);
        QApplication::sendEvent(box, &event);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(50, 50), button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(box, &release);
    };
    press(Qt::RightButton);
    EXPECT_EQ(vtkPresses, 0);
    EXPECT_EQ(parent.mousePresses, 1);

    press(Qt::LeftButton);
    EXPECT_EQ(vtkPresses, 1);
    EXPECT_EQ(parent.mousePresses, 1) << "the camera keeps the left button from the cell around the box";

    // The first step starts the pinch and passes its factor 1.25 to zoomCamera. The step with true
    // as its last argument ends it, and only after that does a left press reach VTK again, which
    // takes the counter from 1 to 2.
    box->pinchStep(true, 1.25, false);
    EXPECT_TRUE(box->isPinching());
    EXPECT_EQ(box->zooms, QList<double>{1.25});
    press(Qt::LeftButton);
    EXPECT_EQ(vtkPresses, 1) << "dropped during the pinch";
    box->pinchStep(false, 1.0, true);
    press(Qt::LeftButton);
    EXPECT_EQ(vtkPresses, 2) << "passed on after the pinch";
}

// The box has the VTK interactor as well as a parent, so this checks that an arrow key is not used
// up on the way: the parent's count rises only if the box leaves the event unaccepted.
TEST_F(BoxOnSample, keysReachTheParent)
{
    parent.show();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Up, Qt::KeypadModifier);
    QApplication::sendEvent(box, &key);
    EXPECT_EQ(parent.keyPresses, 1);
}

// Switches to inches and back, so the line must follow the preference in both directions and not
// just differ from its first text.
TEST_F(BoxOnSample, theLastLegendLineNamesTheUnitSystemAtTheNextPaint)
{
    box->connetToConfig(FileId);
    box->refreshLegend();
    box->grabBoxImage();
    EXPECT_EQ(lastLegendLine(), QStringLiteral("Units:mm"));
    setImperial(true);
    settle();
    box->grabBoxImage();
    EXPECT_EQ(lastLegendLine(), QStringLiteral("Units:in"));
    setImperial(false);
    settle();
    box->grabBoxImage();
    EXPECT_EQ(lastLegendLine(), QStringLiteral("Units:mm"));
}

// Which weld parameters matter depends on the weld type, so the box has to watch a new set after
// each change of type. The sample's weld starts with the direction alone.
TEST_F(BoxOnSample, theWatchedWeldParametersFollowTheWeldType)
{
    box->connetToConfig(FileId);
    box->refreshPart();
    box->grabBoxImage();
    EXPECT_EQ(box->watchedWeldParameters(), QStringList{QStringLiteral("direction")});

    // The paint at the end is needed because the watched list is renewed in the paint pass;
    // reading it straight after the commit could still give the list of the old type.
    auto setType = [&](enums::Weld::Type::E type) {
        param::Transaction guard;
        config().part().weld()->weldType.setValue(config::WeldTypeValue(type));
        EXPECT_TRUE(guard.validateAndCommitOrCancel());
        settle();
        box->grabBoxImage();
    };
    setType(enums::Weld::Type::DOUBLE_U);
    const QStringList u = box->watchedWeldParameters();
    // For the double U these are 17 paths of the weld's shape plus the direction, which comes
    // last. The single V below has 10 in all, and none of its paths ends in an angle.
    EXPECT_EQ(u.size(), 18);
    EXPECT_TRUE(u.contains(QStringLiteral("topLeftBevel/offsetX")));
    EXPECT_EQ(u.last(), QStringLiteral("direction"));

    setType(enums::Weld::Type::SINGLE_V);
    const QStringList v = box->watchedWeldParameters();
    EXPECT_EQ(v.size(), 10);
    EXPECT_TRUE(v.contains(QStringLiteral("bottomRightBevel/height")));
    for (const QString& path : v)
        EXPECT_FALSE(path.endsWith(QLatin1String("angle"))) << qPrintable(path);

    // A watched bevel leaf rebuilds the part.
    const int before = box->partRebuilds;
    // Checks that the signals are really connected for the new type and not merely listed. The
    // count was taken after the paints of the type changes, so exactly one more rebuild is due to
    // this signal.
    Q_EMIT(*(*config().part().weld())[QStringLiteral("rootGap")]).affected();
    settle();
    box->grabBoxImage();
    EXPECT_EQ(box->partRebuilds, before + 1);
}

// Answers every legend text of the 3D boxes in capitals.
class Capitals : public QTranslator
{
public:
    // A null string tells Qt that this translator has no answer, so texts of other contexts keep
    // their usual translation.
    QString translate(const char* context, const char* source, const char* = nullptr, int = -1) const override
    {
        return QLatin1String(context) == QLatin1String("InspectionBox") ? QString::fromLatin1(source).toUpper()
                                                                        : QString();
    }
    // A translator without loaded messages reports itself as empty, and Qt then does not treat it
    // as properly installed. Answering false makes it count.
    bool isEmpty() const override { return false; }
};

TEST_F(BoxOnSample, aLanguageChangeRetranslatesTheLegendAtOnce)
{
    box->legendBox()->addItem(QStringLiteral("Part Datum"), QStringLiteral("yellow"));
    Capitals capitals;
    QCoreApplication::installTranslator(&capitals);
    QEvent change(QEvent::LanguageChange);
    // Sent directly to the box, so the handler has finished when the call returns. The text is
    // read with no paint in between: unlike a change of units, a change of language does not wait
    // for the next one.
    QApplication::sendEvent(box, &change);
    EXPECT_EQ(box->legendBox()->textLabels().first()->text(), QStringLiteral("PART DATUM"));
    QCoreApplication::removeTranslator(&capitals);
}

// Column 0 of the grid holds the dot and column 1 the text. A line without a colour still gets a
// dot label, with a null pixmap, so both columns stay filled in each row.
TEST(LegendBoxTest, anEmptyColourGivesAnEmptyDotCellAndClearStartsAtRowZero)
{
    LegendBox legend;
    legend.addItem(QStringLiteral("3D View"), QString());
    legend.addItem(QStringLiteral("Part Datum"), QStringLiteral("yellow"));
    auto dotAt = [&](int row) { return static_cast<QLabel*>(legend.grid()->itemAtPosition(row, 0)->widget()); };
    EXPECT_TRUE(dotAt(0)->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_EQ(dotAt(1)->pixmap(Qt::ReturnByValue).size(), QSize(12, 12));
    EXPECT_EQ(legend.grid()->itemAtPosition(0, 1)->widget(), legend.textLabels().at(0));
    EXPECT_EQ(legend.textLabels().at(0)->text(), QStringLiteral("3D View"));

    // The labels must be gone when clear() returns, as no event loop runs here to carry out a
    // deferred deletion. A QGridLayout does not shrink its row count when items go, so the next
    // line has to be placed by the legend's own count to land in row 0 again.
    legend.clear();
    EXPECT_EQ(legend.lineCount(), 0);
    EXPECT_TRUE(legend.findChildren<QLabel*>().isEmpty());
    legend.addItem(QStringLiteral("Grp Ref"), QStringLiteral("green"));
    EXPECT_EQ(legend.grid()->itemAtPosition(0, 1)->widget(), legend.textLabels().at(0));
    // The line already exists at this point, so the switch must restyle present labels and not
    // only those added later.
    legend.setDarkLabels(true);
    EXPECT_EQ(legend.textLabels().at(0)->styleSheet(), QStringLiteral("QLabel { color : black; }"));
}

TEST(LegendBoxTest, theThreeDotsHaveTheirColoursAtTheCentreAndAreTransparentOutside)
{
    LegendBox legend; // registers the dots
    const struct
    {
        const char* word;
        QRgb rgb;
    } dots[] = {{"green", qRgb(0, 255, 0)}, {"yellow", qRgb(255, 240, 0)}, {"red", qRgb(255, 0, 0)}};
    for (const auto& dot : dots) {
        // Converted to ARGB32 so that colour and alpha can be read the same way whatever pixel
        // format the file is stored in.
        const QImage image = QImage(QStringLiteral(":/icons/3dview/circle_") + QLatin1String(dot.word) + ".png")
                                 .convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(12, 12)) << dot.word;
        // In a 12 by 12 image the pixel (6, 6) touches the centre. The mask drops the alpha byte,
        // so only the colour is compared; transparency is checked at the corner.
        EXPECT_EQ(image.pixel(6, 6) & 0xffffff, dot.rgb & 0xffffff) << dot.word;
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << dot.word;
    }
}

// The picture a box shows now.
QImage pictureOf(Box3d& box)
{
    // Painting first carries out the pending rebuilds, so the grabbed image shows the current
    // state. The RGB32 format has no alpha, which leaves colour as the only thing two pictures can
    // differ in.
    box.paint();
    return box.grabBoxImage().convertToFormat(QImage::Format_RGB32);
}

// The pixels that differ between two pictures, and the rectangle holding them.
int differing(const QImage& a, const QImage& b, QRect* area)
{
    // Only the area common to both pictures is compared. If just the pixels (8, 280) and (391,
    // 290) differ, the count is 2 and the rectangle is 384 wide and 11 high. Equal pictures give 0
    // and a null rectangle.
    int count = 0;
    *area = QRect();
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                ++count;
                *area = area->united(QRect(x, y, 1, 1));
            }
    return count;
}

// A visible actor may still have no geometry, and VTK then reports bounds whose minimum lies above
// the maximum. Asking for a real extent in x rules such actors out.
bool elementDrawn(const ProbeVTK& probe)
{
    for (const auto& actor : probe.elements()->actors()) {
        const double* b = actor->GetVisibility() ? actor->GetBounds() : nullptr;
        if (b && b[1] > b[0])
            return true;
    }
    return false;
}

// A probe turned across the axis on an axial face of a pipe: the scan refuses the set-up and no view draws the probe.
// Each 3D view says why on its picture, in the status bar's words, across the bottom of it; once the turn is mended
// the words go and the probe is drawn.
TEST(Box3dNotice, aViewOfARefusedSetUpSaysWhyOnItsPictureUntilTheSetUpIsMended)
{
    const struct
    {
        const char* what;
        int measurementMode; // -1: the inspection view
    } views[] = {{"inspection view", -1}, {"wedge view", 0}, {"probe view", 1}};
    for (const auto& view : views) {
        const config::test::OpenFile open(FileId, QString());
        i3d::test::setUpMonoOnPipe(open.file->config(), enums::Part::Geometry::OUTSIDE_PIPE,
                                   enums::Wedge::ContactSurface::AXIAL_CONCAVE, 90);
        // Declared after the file, so at the end of each round the window and the box inside it
        // are destroyed while the file is still open.
        QWidget window;
        window.resize(400, 300);
        window.show();
        InspectionBoxVTK* inspection = nullptr;
        MeasurementsBox* measurements = nullptr;
        Box3d* box = nullptr;
        if (view.measurementMode < 0)
            box = inspection = new InspectionBoxVTK(&window);
        else
            box = measurements = new MeasurementsBox(&window);
        box->resize(400, 300);
        box->show();
        box->connetToConfig(FileId);
        if (measurements) {
            // A measurements box needs a view mode and a selected probe before it has something to
            // show; the inspection view takes its probes from the file by itself.
            measurements->setViewMode(view.measurementMode);
            measurements->selectProbe(open.file->config().probes()[0u]->objectName());
        }
        const QImage refused = pictureOf(*box);
        EXPECT_TRUE(box->notice().contains(QStringLiteral("Rotation must be 0°, -180° or 180°")))
            << view.what << ": " << box->notice().toStdString();
        EXPECT_TRUE(box->notice().startsWith(QStringLiteral("90°")))
            << view.what << ": " << box->notice().toStdString();
        // What the words put on the picture: a line of text along its bottom, from its left margin.
        box->noticeActor()->VisibilityOff();
        // The same scene without the words. Since nothing else changed, the pixels that differ
        // from the first picture are the words themselves.
        const QImage bare = pictureOf(*box);
        box->noticeActor()->VisibilityOn();
        QRect words;
        const int pixels = differing(refused, bare, &words);
        EXPECT_GT(pixels, 200) << view.what;
        EXPECT_GE(words.left(), 8) << view.what;
        EXPECT_LT(words.left(), 16) << view.what;
        EXPECT_GT(words.width(), refused.width() / 2) << view.what << ": a sentence across the picture";
        // On a picture 300 pixels high the lowest pixel of the words must lie in rows 284 to 291,
        // that is 8 to 15 pixels above the last row, 299. The left edge is held to columns 8 to 15
        // in the same way.
        EXPECT_LE(words.bottom(), refused.height() - 1 - 8) << view.what;
        EXPECT_GT(words.bottom(), refused.height() - 1 - 16) << view.what;
        EXPECT_LT(words.width(), refused.width() - 8) << view.what << ": wrapped inside the picture";

        {
            param::Transaction guard;
            open.file->config().probes()[0u]->wedgePos->rotationZ.setValue(datatype::Angle(0));
            ASSERT_TRUE(guard.validateAndCommitOrCancel()) << view.what;
        }
        // Each attempt paints the box before it reads the notice, because the change of the turn
        // takes effect through the paint pass. Waiting without painting might not see the words
        // go.
        ASSERT_TRUE(zor::test::waitFor([&] {
            pictureOf(*box);
            return box->notice().isEmpty();
        })) << view.what
            << ": still says " << box->notice().toStdString();
        EXPECT_FALSE(box->noticeActor()->GetVisibility()) << view.what << ": the words are off the picture";
        // The count is checked first, so a view without probes gives a null pointer and fails the
        // assertion below instead of asking for a probe that does not exist.
        ProbeVTK* probe = inspection ? (inspection->probeCount() ? inspection->probe(0) : nullptr)
                                     : (measurements->probeCount() ? measurements->probe(0) : nullptr);
        ASSERT_NE(probe, nullptr) << view.what;
        EXPECT_TRUE(elementDrawn(*probe)) << view.what << ": the mended set-up's element is drawn";
    }
}

// The words of a refused set-up, wrapped to several lines in a narrow cell, keep off every label of the view where the
// cell has room for both: the block of the words holds no pixel of a label.
TEST(Box3dNotice, theWordsOfARefusalKeepClearOfTheLabels)
{
    const struct
    {
        const char* what;
        int measurementMode; // -1: the inspection view
    } views[] = {{"inspection view", -1}, {"wedge view", 0}, {"probe view", 1}};
    // Counts the views that had labels at all. With none, the check for covered pixels would
    // succeed without having tested anything.
    int withLabels = 0;
    // The narrow cells force the sentence onto several lines, which makes its block taller and
    // more likely to meet a label than in the wide cell.
    for (const QSize cell : {QSize(530, 515), QSize(200, 515), QSize(150, 300), QSize(150, 290), QSize(140, 290)})
        for (const auto& view : views) {
            const std::string what =
                std::string(view.what) + " in " + std::to_string(cell.width()) + " x " + std::to_string(cell.height());
            const config::test::OpenFile open(FileId, QString());
            i3d::test::setUpMonoOnPipe(open.file->config(), enums::Part::Geometry::OUTSIDE_PIPE,
                                       enums::Wedge::ContactSurface::AXIAL_CONCAVE, 90);
            QWidget window;
            window.resize(cell);
            window.show();
            Box3d* box = nullptr;
            MeasurementsBox* measurements = nullptr;
            if (view.measurementMode < 0)
                box = new InspectionBoxVTK(&window);
            else
                box = measurements = new MeasurementsBox(&window);
            box->resize(cell);
            box->show();
            box->connetToConfig(FileId);
            if (measurements) {
                measurements->setViewMode(view.measurementMode);
                measurements->selectProbe(open.file->config().probes()[0u]->objectName());
            }
            const QImage all = pictureOf(*box);
            ASSERT_FALSE(box->notice().isEmpty()) << what;
            std::vector<vtkActor*> labels;
            vtkRendererCollection* renderers = box->renderWindow()->GetRenderers();
            renderers->InitTraversal();
            while (vtkRenderer* r = renderers->GetNextItem())
                forEachActor(r, [&labels](vtkActor* actor) {
                    // Labels carry no type of their own: they are recognised by a tag value stored
                    // as the specular power of the actor's property. Hidden ones are left out, so
                    // they are not switched on again further down.
                    if (actor->GetVisibility() && actor->GetProperty()->GetSpecularPower() == actorTag::label)
                        labels.push_back(actor);
                });
            // Three pictures separate the layers: one with words and labels, one with labels only,
            // one with neither. The first two give the place of the words, the last two give the
            // pixels of the labels.
            box->noticeActor()->VisibilityOff();
            const QImage noWords = pictureOf(*box);
            for (vtkActor* label : labels)
                label->VisibilityOff();
            const QImage bare = pictureOf(*box);
            for (vtkActor* label : labels)
                label->VisibilityOn();
            box->noticeActor()->VisibilityOn();
            // The block of the words (where they change the picture) holds no pixel of a label: a word drawn over
            // a label's white would change nothing there, the block shows it all the same.
            QRect block;
            // If the words changed nothing, the block stays null, the loops below do not run and
            // covered stays 0. The minimum of 100 word pixels keeps that from passing as success.
            const int words = differing(all, noWords, &block);
            int covered = 0;
            for (int y = block.top(); y <= block.bottom(); ++y)
                for (int x = block.left(); x <= block.right(); ++x)
                    covered += noWords.pixel(x, y) != bare.pixel(x, y);
            EXPECT_GT(words, 100) << what << ": the words are on the picture";
            withLabels += !labels.empty();
            EXPECT_EQ(covered, 0) << what << ": the words lie over " << covered << " pixels of labels";
        }
    EXPECT_GT(withLabels, 0) << "no view had a label to keep clear of";
}

// What the scans of the file give as the reason they draw no beam; empty when every scan computes.
QString scansRefusal(config::Config& config)
{
    // Only there for the questions put to the scans; it is not committed, so asking leaves the
    // file as it was.
    param::Transaction guard;
    for (param::Param* child : config.scans().children()) {
        auto* scan = dynamic_cast<config::Scan*>(child);
        QString reason(QLatin1String(""));
        // The first scan that refuses decides the answer. A refusal without a reason becomes a
        // question mark, because an empty result would tell the caller that the scans compute.
        if (scan && !scan->isValid(reason))
            return reason.isEmpty() ? QStringLiteral("?") : reason;
    }
    return QString();
}

// One visible scan with at least one focal law is enough; scans that are hidden or have no laws do
// not count as drawn.
bool beamsDrawn(const ProbeVTK& probe)
{
    for (int k = 0; k < probe.scanCount(); ++k)
        if (probe.scan(k)->focalLawCount() > 0 && probe.scan(k)->isVisible())
            return true;
    return false;
}

// A new file made an outside pipe of 100 mm by 10 mm, its probe left at the turn the set-up takes by default: each
// 3D view draws the probe's elements and beams, or says on its picture, in the scans' own words, why it draws no
// beam, and the part view's pipe has its bore. The same after the file is saved and opened again.
TEST(Box3dNotice, aNewOutsidePipeDrawsItsBeamsOrSaysWhyAlsoAfterASaveAndReopen)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("pipe.zudav"));
    const QString reopenedId = QStringLiteral("reopened");
    {
        const config::test::OpenFile open(FileId, QString());
        config::Config& config = open.file->config();
        {
            // The geometry is committed on its own before the dimensions, so the new diameter and
            // thickness are set on a part that is already a pipe.
            param::Transaction guard;
            config.part().partGeometry.setValue(config::PartGeometryValue(enums::Part::Geometry::OUTSIDE_PIPE));
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        {
            param::Transaction guard;
            config.part().diameter.setValue(datatype::Length(100));
            config.part().thickness.setValue(datatype::Length(10));
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        // The copy is written while the file is open. The block then closes the file, which frees
        // its id for the first round of the loop below.
        open.file->saveCopy(path);
    }
    const struct
    {
        const char* what;
        int measurementMode; // -1: the inspection view
    } views[] = {{"inspection view", -1}, {"wedge view", 0}, {"probe view", 1}, {"plan view", 4}};
    for (const bool reopened : {false, true}) {
        // The second round opens a file under another id and loads the saved copy into it, so the
        // pipe's dimensions can only come from what was saved.
        const config::test::OpenFile open(reopened ? reopenedId : FileId, QString());
        if (reopened) {
            open.file->load(path);
        } else {
            param::Transaction guard;
            open.file->config().part().partGeometry.setValue(
                config::PartGeometryValue(enums::Part::Geometry::OUTSIDE_PIPE));
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
            param::Transaction dims;
            open.file->config().part().diameter.setValue(datatype::Length(100));
            open.file->config().part().thickness.setValue(datatype::Length(10));
            ASSERT_TRUE(dims.validateAndCommitOrCancel());
        }
        const QString id = open.file->objectName();
        // Asked once for each file. Whether the default turn is accepted is left open: the answer
        // only selects which of the two sets of checks the views must meet.
        const QString refusal = scansRefusal(open.file->config());
        for (const auto& view : views) {
            const std::string what = std::string(view.what) + (reopened ? " after a reopen" : "");
            QWidget window;
            window.resize(530, 515);
            window.show();
            InspectionBoxVTK* inspection = nullptr;
            MeasurementsBox* measurements = nullptr;
            Box3d* box = nullptr;
            if (view.measurementMode < 0)
                box = inspection = new InspectionBoxVTK(&window);
            else
                box = measurements = new MeasurementsBox(&window);
            box->resize(530, 515);
            box->show();
            box->connetToConfig(id);
            if (measurements) {
                measurements->setViewMode(view.measurementMode);
                param::Transaction guard;
                measurements->selectProbe(open.file->config().probes()[0u]->objectName());
            }
            const QImage shown = pictureOf(*box);
            ProbeVTK* probe = inspection ? (inspection->probeCount() ? inspection->probe(0) : nullptr)
                                         : (measurements->probeCount() ? measurements->probe(0) : nullptr);
            ASSERT_NE(probe, nullptr) << what;
            // With the scans computing, the views must show the elements and no notice. Beams are
            // asked for in the inspection view alone, and the rest of the loop body deals only
            // with a refusal.
            if (refusal.isEmpty()) {
                EXPECT_TRUE(elementDrawn(*probe)) << what;
                if (inspection)
                    EXPECT_TRUE(beamsDrawn(*probe)) << what;
                EXPECT_TRUE(box->notice().isEmpty()) << what << ": " << box->notice().toStdString();
                continue;
            }
            // No beam: the words say why, on the picture.
            EXPECT_EQ(box->notice(), refusal) << what;
            box->noticeActor()->VisibilityOff();
            const QImage bare = pictureOf(*box);
            box->noticeActor()->VisibilityOn();
            QRect words;
            EXPECT_GT(differing(shown, bare, &words), 200) << what << ": no words on the picture";
            if (inspection) {
                // The pipe's bore: the inner wall 10 mm inside the outer one.
                const double* outer = inspection->part()->actorAt(1)->GetBounds();
                const double* inner = inspection->part()->actorAt(2)->GetBounds();
                EXPECT_NEAR(outer[1] - outer[0], 100.0, 1e-9) << what;
                // The wall is taken off on both sides: 100 - 2 * 10 = 80 mm across the bore.
                EXPECT_NEAR(inner[1] - inner[0], 80.0, 1e-9) << what;
            }
        }
    }
}

// A new outside pipe of 100 mm by 10 mm seen along its axis, as the overall view shows it with its wire frame: the
// bore's wall is drawn 10 mm inside the outer one with one half-skip layer as with several, not only the outer wall.
TEST(Box3dPipe, aNewOutsidePipeSeenAlongItsAxisDrawsItsInnerWallWithAnyNumberOfLayers)
{
    const config::test::OpenFile open(FileId, QString());
    {
        param::Transaction guard;
        open.file->config().part().partGeometry.setValue(
            config::PartGeometryValue(enums::Part::Geometry::OUTSIDE_PIPE));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    {
        param::Transaction guard;
        open.file->config().part().diameter.setValue(datatype::Length(100));
        open.file->config().part().thickness.setValue(datatype::Length(10));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // Each count of layers gets its own window and box, so nothing drawn for one layer is left
    // over when two are tested.
    for (const int layers : {1, 2}) {
        QWidget window;
        window.resize(530, 515);
        window.show();
        auto* box = new InspectionBoxVTK(&window);
        box->resize(530, 515);
        box->show();
        box->connetToConfig(open.file->objectName());
        // The overall view's options: black, the wire frame, no axes and no stream arrow.
        box->setBackgroundColor(Qt::black, Qt::white);
        box->setAxesVisible(false);
        box->setStreamDirectionVisible(false);
        box->setHalfSkips(layers);
        box->setWireFrame(true);
        const QImage shown = pictureOf(*box);
        // The circles computed below hold only if the view looks along the pipe, so any other
        // orientation stops the test here.
        ASSERT_TRUE(box->part()->dimensions().axialWeld) << "the new pipe's axis is expected along the view";
        // Where a point of the scene shows on the picture.
        vtkRenderer* scene = box->sceneRenderer();
        // VTK counts display rows from the bottom and QImage from the top, so y is turned over: on
        // a picture 515 pixels high, display row 0 becomes image row 514.
        const auto onPicture = [&](double x, double y) {
            scene->SetWorldPoint(x, y, 0.0, 1.0);
            scene->WorldToDisplay();
            const double* d = scene->GetDisplayPoint();
            return QPoint(int(std::lround(d[0])), shown.height() - 1 - int(std::lround(d[1])));
        };
        // Something drawn within two pixels of the place, on the black background.
        const auto drawnNear = [&](const QPoint& at) {
            // Looks at the 25 pixels around the place, which allows for rounding and thin lines.
            // One channel above 30 counts as drawn, and places outside the picture count as empty.
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    const QPoint p = at + QPoint(dx, dy);
                    if (!shown.rect().contains(p))
                        continue;
                    const QRgb c = shown.pixel(p);
                    if (qRed(c) > 30 || qGreen(c) > 30 || qBlue(c) > 30)
                        return true;
                }
            return false;
        };
        // The axis lies one outer radius below the datum; the walls are seen edge on, as circles.
        for (const double radius : {50.0, 40.0})
            for (const double degrees : {0.0, 45.0, 135.0, 180.0}) {
                const double a = degrees * M_PI / 180.0;
                // The centre is (0, -50). Radius 50 at 0 degrees gives (50, -50), and radius 40 at
                // 135 degrees gives about (-28.3, -21.7).
                const QPoint at = onPicture(radius * std::cos(a), -50.0 + radius * std::sin(a));
                EXPECT_TRUE(drawnNear(at)) << layers << " layer(s): no wall of radius " << radius << " drawn at ("
                                           << at.x() << ", " << at.y() << ")";
            }
        // Between the walls, and in the bore, nothing.
        EXPECT_FALSE(drawnNear(onPicture(45.0, -50.0))) << layers << " layer(s): inside the wall";
        EXPECT_FALSE(drawnNear(onPicture(20.0, -50.0))) << layers << " layer(s): in the bore";
    }
}

} // namespace

#include "Box3dTest.moc"
