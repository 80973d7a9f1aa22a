// The 3D cell on the test run's X server: its view model, titles, view record, keys, picture and the options it
// pushes into its two boxes.
#include "config/ConfigEnvironment.h"
#include "i3d/SampleSetUp.h"

#include "config/Config.h"
#include "config/file/FileList.h"
#include "config/part/Part.h"
#include "config/part/Weld.h"
#include "i3d/box/InspectionBoxVTK.h"
#include "i3d/box/MeasurementsBox.h"
#include "i3d/object/PartVTK.h"
#include "i3d/probe/ProbeVTK.h"
#include "layout/core/StLayoutContext.h"
#include "layout/doc/StViewInfo.h"
#include "layout/items/LayoutItemModel3D.h"
#include "param/Transaction.h"
#include "param/model/Prefs.h"
#include "session/Session.h"
#include "session/view/View3dModel.h"

#include <QApplication>
#include <QDomDocument>
#include <QKeyEvent>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkRenderer.h>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>

using namespace zor;
using zor::enums::Model3D::DisplayMode;
using Options = zor::session::ViewOptions3dModel;

namespace {

// The name the fixture opens its file under. Records carry it as configName, which is how
// loadViewInfo() is pointed at that file.
const QString CellFile = QStringLiteral("file1");

// Lets the consequences of a commit or a resize reach the item before a test looks at it.
void settle()
{
    // Four passes instead of one, because a handler that runs in one pass may post work that only
    // gets its turn in the next.
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
}

// Gives each test its own open file with a sample set-up and a shown window, but no cell: the test
// makes that itself, by load() or by hand. Members are destroyed in reverse order, so the window
// goes before the file, and the destructor body deletes the item ahead of both.
class Model3DItem : public ::testing::Test
{
protected:
    // The set-up is chosen by a constructor argument because it has to be in the file before a
    // test body can load a cell from it.
    explicit Model3DItem(bool tofd = false)
        : open(std::make_unique<config::test::OpenFile>(CellFile, QString()))
    {
        if (tofd)
            i3d::test::setUpTofdPair(config());
        else
            i3d::test::setUpSample(config());
        // The same 600 x 400 that load() gives the item. The pixel positions in the picture tests
        // count on this size.
        window.resize(600, 400);
        window.show();
    }
    ~Model3DItem() override
    {
        // A test that deletes the item itself must set the pointer back to null, or this line
        // would delete it a second time. Deleting null does nothing, so tests without an item need
        // no care.
        delete item;
        // The palette sits in the process-wide preferences, so a value left at 1 would give later
        // tests a white background.
        setPalette(0);
    }

    // Goes through open, so neither this nor session() may be called once a test has reset it.
    config::Config& config() const { return open->file->config(); }
    session::Session& session() const { return static_cast<session::Session&>(open->file->session()); }

    // Commits the palette at once. If a cell is already showing, call settle() afterwards so that
    // its box can follow.
    static void setPalette(int palette)
    {
        param::Transaction guard;
        param::Prefs::instance()->uiPalette()->setValue(
            param::EnumValueOf<enums::Prefs::UIPalette>(enums::Prefs::UIPalette::E(palette)));
        guard.validateAndCommitOrCancel();
    }

    // A cell loaded from a record of that sub-type, its options settled.
    void load(int subType, const QString& probeName = QString(), const QString& scanName = QString())
    {
        // Overwrites the pointer without deleting what it held. A test that loads more than once
        // deletes the previous item first.
        item = new LayoutItemModel3D(&window);
        item->resize(600, 400);
        item->show();
        StViewInfo info;
        // Only the sub-type and the file name are filled in and the options are left alone, so the
        // mode the cell opens in comes from the sub-type.
        info.subType = subType;
        info.configName = CellFile;
        StLayoutContext context;
        context.probeName = probeName;
        context.scanName = scanName;
        item->loadViewInfo(&info, context);
        settle();
    }

    // The guard ends with this function while the reference lives on. Tests that read or set
    // single options therefore hold a transaction of their own, and this one then nests inside it.
    Options& options() const
    {
        param::Transaction guard;
        return item->viewModel()->options;
    }

    QString title() const
    {
        param::Transaction guard;
        return item->viewModel()->title.get().value();
    }

    // The boxes are only up to date after settle(), so tests close their own transaction before
    // calling this.
    void setMode(int mode)
    {
        item->setDisplayMode(unsigned(mode));
        settle();
    }

    // Held by pointer so that a test can close the file in the middle of its run while the item
    // lives on.
    std::unique_ptr<config::test::OpenFile> open;
    QWidget window;
    LayoutItemModel3D* item = nullptr;
};

TEST_F(Model3DItem, aNewItemShowsTheMeasurementsBoxAndHasNoViewModel)
{
    // Built by hand and not by load(), so that no record has been bound to it yet.
    item = new LayoutItemModel3D(&window);
    EXPECT_FALSE(item->measurementsBox()->isHidden());
    EXPECT_TRUE(item->inspectionBox()->isHidden());
    EXPECT_TRUE(item->viewId().isEmpty());
    // Must be harmless on an item that has no view model whose options it could push.
    item->refreshOptions();
    EXPECT_EQ(item->className(), QStringLiteral("LayoutItemModel3D"));
    EXPECT_EQ(item->containerClassName(), QStringLiteral("LayoutContainerView3D"));
    param::Transaction guard;
    // View models are children of the session's views, so zero here means that constructing an
    // item adds none.
    EXPECT_EQ(session().views.children().size(), 0);
}

TEST_F(Model3DItem, aGeometryRecordGetsItsModeItsTitleAndTheMainView)
{
    load(DisplayMode::GEOMETRY_VIEW);
    ASSERT_NE(item->viewModel(), nullptr);
    EXPECT_EQ(options().displayModeValue(), DisplayMode::GEOMETRY_VIEW);
    EXPECT_EQ(title(), QStringLiteral("Geometry View"));
    EXPECT_FALSE(item->inspectionBox()->isHidden());
    EXPECT_TRUE(item->measurementsBox()->isHidden());
    EXPECT_TRUE(item->inspectionBox()->isConnected());
}

TEST_F(Model3DItem, aProbeRecordIsTitledAfterItsProbe)
{
    load(DisplayMode::PROBE_VIEW, QStringLiteral("probe1"));
    // Copied out inside its own transaction so that the guard is closed again before title() opens
    // another.
    QString shortName;
    {
        param::Transaction guard;
        shortName = config().probes()[QStringLiteral("probe1")]->uiNameShort();
    }
    EXPECT_EQ(title(), shortName + QStringLiteral(" | Probe View"));
    EXPECT_FALSE(item->measurementsBox()->isHidden());
    // One box serves several modes: the probe view puts it in view mode 1, the part view further
    // down in 3.
    EXPECT_EQ(item->measurementsBox()->viewMode(), 1);
}

TEST_F(Model3DItem, badSubTypesFallBackToTheFirstModesTitle)
{
    // One value below the range of modes and two above it.
    for (int subType : {-1, 8, INT_MAX}) {
        load(subType);
        EXPECT_EQ(title(), QStringLiteral("Wedge View")) << subType;
        delete item;
        item = nullptr;
    }
}

TEST_F(Model3DItem, theRecordKeepsScanZeroAndTheModeAndTheViewModelGoesWithTheItem)
{
    load(DisplayMode::LIVE_VIEW);
    StViewInfo info;
    item->saveViewInfo(&info);
    // No scan was named when the cell was loaded, and the record still gets a definite 0.
    EXPECT_EQ(info.scanId, 0);
    EXPECT_EQ(info.subType, int(DisplayMode::LIVE_VIEW));
    EXPECT_EQ(info.configName, CellFile);
    EXPECT_EQ(info.className, QStringLiteral("LayoutItemModel3D"));
    EXPECT_FALSE(info.options.isNull());
    {
        param::Transaction guard;
        // One view model while the item lives and none after its deletion, so the item has to take
        // its own out of the session.
        EXPECT_EQ(session().views.children().size(), 1);
    }
    delete item;
    item = nullptr;
    param::Transaction guard;
    EXPECT_EQ(session().views.children().size(), 0);
}

TEST_F(Model3DItem, aClosedFileKeepsThePictureAndClearsTheIds)
{
    load(DisplayMode::LIVE_VIEW);
    const QPixmap before = item->getPicture();
    // The file goes away under a living item. The picture taken before gives the size that the
    // later one has to keep.
    open.reset();
    settle();
    EXPECT_TRUE(item->fileId().isEmpty());
    EXPECT_TRUE(item->viewId().isEmpty());
    EXPECT_FALSE(item->getPicture().isNull());
    EXPECT_EQ(item->getPicture().size(), before.size());
}

TEST_F(Model3DItem, keysMoveTheShownCameraAndAHeldKeypadUpZoomsOutGently)
{
    load(DisplayMode::LIVE_VIEW);
    vtkCamera* camera = item->inspectionBox()->camera();
    // sendEvent() delivers at once, so the camera can be read straight after a press. The last
    // argument marks the event as an auto-repeat, which is what a held key sends.
    auto press = [&](int key, Qt::KeyboardModifiers modifiers, bool repeat) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, QString(), repeat);
        QApplication::sendEvent(item, &event);
        return event.isAccepted();
    };
    // The parallel scale is half the height of the visible world, so a larger value means zoomed
    // out. Starting from 30, the single Up gives 30 / (2/3) = 45, the repeated Up 45 * 1.1 = 49.5,
    // and the repeated Down 49.5 / 1.1 = 45 again.
    double scale = camera->GetParallelScale();
    EXPECT_TRUE(press(Qt::Key_Up, Qt::KeypadModifier, false));
    EXPECT_NEAR(camera->GetParallelScale(), scale * 1.5, 1e-9) << "zoomed by 2/3";
    scale = camera->GetParallelScale();
    press(Qt::Key_Up, Qt::KeypadModifier, true);
    EXPECT_NEAR(camera->GetParallelScale(), scale * 1.1, 1e-9) << "a repeat undoes a held Down";
    scale = camera->GetParallelScale();
    press(Qt::Key_Down, Qt::KeypadModifier, true);
    EXPECT_NEAR(camera->GetParallelScale(), scale / 1.1, 1e-9);

    EXPECT_FALSE(item->panMode());
    // Return switches the arrow keys to panning. The Left press that follows carries no keypad
    // modifier, unlike the zooming presses above.
    press(Qt::Key_Return, Qt::NoModifier, false);
    EXPECT_TRUE(item->panMode());
    double focal[3];
    camera->GetFocalPoint(focal);
    press(Qt::Key_Left, Qt::NoModifier, false);
    double after[3];
    camera->GetFocalPoint(after);
    // Only the distance of 5 along x is pinned; the absolute value leaves the direction open.
    EXPECT_NEAR(std::abs(after[0] - focal[0]), 5.0, 1e-6) << "pan mode slides the view";
    // A key the item has no use for stays unaccepted, so Qt can offer it to the parent widget.
    EXPECT_FALSE(press(Qt::Key_A, Qt::NoModifier, false));
}

TEST_F(Model3DItem, thePictureCentresTheBoxImageOnABorderOfTheBackground)
{
    setPalette(1);
    load(DisplayMode::LIVE_VIEW);
    // Four pixels smaller than the cell each way, so centring leaves (600 - 596) / 2 = 2 pixels of
    // border on each side. The box then covers columns 2 to 597 and rows 2 to 397.
    item->inspectionBox()->setFixedSize(596, 396);
    settle();
    ASSERT_EQ(item->inspectionBox()->size(), QSize(596, 396));
    EXPECT_TRUE(item->inspectionBox()->isLightBackground());
    // RGB32 pixels read back with full alpha, as qRgb() builds them, so the two can be compared
    // directly.
    const QImage picture = item->getPicture().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(picture.size(), QSize(600, 400));
    // This point and the next two lie on the border, outside the box: corner, left edge and bottom
    // right.
    EXPECT_EQ(picture.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(picture.pixel(1, 200), qRgb(255, 255, 255));
    EXPECT_EQ(picture.pixel(598, 398), qRgb(255, 255, 255));
    // The box's image from (2, 2): its own white background, then the legend's black labels top right.
    EXPECT_EQ(picture.pixel(3, 396), qRgb(255, 255, 255));
    // Counts dark pixels in the top right corner of the box. A lower bound is enough, as the exact
    // number depends on how the font is drawn.
    int dark = 0;
    for (int y = 2; y < 40; ++y)
        for (int x = 500; x < 598; ++x)
            dark += qRed(picture.pixel(x, y)) < 60 && qGreen(picture.pixel(x, y)) < 60;
    EXPECT_GT(dark, 20) << "black legend labels on the light background";
}

// The counterpart of the TOFD test at the end, where the divergence is enabled and the delay is
// not.
TEST_F(Model3DItem, aPhasedArrayPlateDisablesTheDivergenceAndTheStreamDirection)
{
    load(DisplayMode::LIVE_VIEW);
    Options& o = options();
    param::Transaction guard;
    EXPECT_FALSE(o.beamDivergence.optionEnabled());
    EXPECT_FALSE(o.streamDirection.optionEnabled());
    EXPECT_TRUE(o.delay.optionEnabled());
    // Live View's presets: no fan.
    EXPECT_FALSE(o.beam.get().value());
    EXPECT_FALSE(o.scanArea.get().value());
    EXPECT_TRUE(o.scanAxis.get().value());
}

TEST_F(Model3DItem, modeThreeOnAPlateSetsTwoHalfSkipsOnce)
{
    // Starts in another mode so that the call below is a real change of mode, which is when the
    // preset is written.
    load(DisplayMode::OVERALL_VIEW);
    setMode(DisplayMode::BEAM_VIEW);
    {
        param::Transaction guard;
        EXPECT_EQ(options().nbSkips.get().value(), 2u);
        // Stands for a user's choice that differs from the preset of 2.
        options().nbSkips.setValue(BaseType<unsigned int>(3u));
        guard.validateAndCommitOrCancel();
    }
    // Gives the item its chance to react to the commit. If it wrote the preset on every refresh,
    // the 3 would be back at 2 after this.
    settle();
    param::Transaction guard;
    EXPECT_EQ(options().nbSkips.get().value(), 3u) << "the preset is written once per change of mode";
}

TEST_F(Model3DItem, highContrastGivesAWhiteBackground)
{
    setPalette(1);
    load(DisplayMode::PLAN_VIEW);
    EXPECT_TRUE(item->measurementsBox()->isLightBackground());
    // Switching back while the cell is showing proves that the box follows the preference and does
    // not just read it when loading.
    setPalette(0);
    settle();
    EXPECT_FALSE(item->measurementsBox()->isLightBackground());
}

TEST_F(Model3DItem, reportPicturesAre400SquareOnWhiteWithoutGates)
{
    // One mode for each box: the plan view is drawn by the measurements box, the overall view by
    // the inspection box. The palette is not switched to 1, so the white has to come from the
    // report rendering itself.
    for (int mode : {DisplayMode::PLAN_VIEW, DisplayMode::OVERALL_VIEW}) {
        const QImage picture = LayoutItemModel3D::renderReportPicture(CellFile, QString(), mode, &window)
                                   .toImage()
                                   .convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(picture.size(), QSize(400, 400)) << mode;
        EXPECT_EQ(picture.pixel(0, 0), qRgb(255, 255, 255)) << mode;
        EXPECT_EQ(picture.pixel(399, 399), qRgb(255, 255, 255)) << mode;
        if (mode == DisplayMode::OVERALL_VIEW) {
            EXPECT_EQ(picture.pixel(3, 396), qRgb(255, 255, 255)) << "the white scene background";
        }
    }
    param::Transaction guard;
    EXPECT_EQ(session().views.children().size(), 0) << "the picture's item leaves no view model";
    // A name under which no file is open gives a null pixmap, not a blank picture.
    EXPECT_TRUE(LayoutItemModel3D::renderReportPicture(QStringLiteral("closed"), QString(), 6, &window).isNull());
}

// Replaces every text or attribute value of the tree equal to `from`.
void replaceValues(QDomNode node, const QString& from, const QString& to)
{
    // Walks the node and its later siblings and recurses into the children, so starting at a first
    // child covers the whole level. A null node ends the recursion.
    for (; !node.isNull(); node = node.nextSibling()) {
        if (node.isText() && node.nodeValue() == from)
            node.setNodeValue(to);
        if (node.isElement()) {
            QDomNamedNodeMap attributes = node.attributes();
            // QDom nodes are handles onto the shared tree, so setting a value through the map
            // changes the document itself.
            for (int i = 0; i < attributes.count(); ++i)
                if (attributes.item(i).nodeValue() == from)
                    attributes.item(i).setNodeValue(to);
        }
        replaceValues(node.firstChild(), from, to);
    }
}

TEST_F(Model3DItem, aRecordWithForeignOrUnknownOptionsStillBindsAndTakesItsModesTitle)
{
    load(DisplayMode::LIVE_VIEW);
    StViewInfo saved;
    item->saveViewInfo(&saved);
    delete item;
    item = nullptr;
    ASSERT_FALSE(saved.options.isNull());

    // Deep clones, because copies of a QDomDocument share one tree and an edit to one would show
    // up in the others.
    QDomDocument unknownMode = saved.options.cloneNode(true).toDocument();
    replaceValues(unknownMode.firstChild(), QStringLiteral("Live View"), QStringLiteral("Sideways View"));
    QDomDocument foreign = saved.options.cloneNode(true).toDocument();
    // Renames the first element under the root, so the record appears to hold the options of
    // another kind of view.
    foreign.documentElement().firstChildElement().setTagName(QStringLiteral("ViewOptions2dData"));
    for (const QDomDocument& options : {unknownMode, foreign}) {
        item = new LayoutItemModel3D(&window);
        StViewInfo info;
        // Differs from the mode the options were saved in, so the title "Overall View" can only
        // come from the sub-type and not from the options.
        info.subType = DisplayMode::OVERALL_VIEW;
        info.configName = CellFile;
        info.options = options;
        item->loadViewInfo(&info, StLayoutContext());
        settle();
        ASSERT_NE(item->viewModel(), nullptr);
        EXPECT_EQ(title(), QStringLiteral("Overall View"));
        EXPECT_FALSE(item->inspectionBox()->isHidden());
        delete item;
        item = nullptr;
    }
}

TEST_F(Model3DItem, theBeamViewShowsTheChosenLawInsideItsFanAndTheFociOverTwoLayers)
{
    load(DisplayMode::BEAM_VIEW, QString(), QStringLiteral("scan1"));
    {
        param::Transaction guard;
        // Law 15 is committed and settled before any pixel is read, so the fan in the picture is
        // drawn with it.
        options().beamIndex.setValue(datatype::IntegerIndex(15));
        guard.validateAndCommitOrCancel();
    }
    settle();
    i3d::InspectionBoxVTK* box = item->inspectionBox();
    ASSERT_FALSE(box->isHidden());
    EXPECT_EQ(box->scanItem(), QStringLiteral("scan1"));
    EXPECT_EQ(box->beamIndex(), 15);
    // Matches the preset of two half skips that the beam view writes on a plate.
    EXPECT_EQ(box->part()->skipsBuilt(), 2) << "two half-skip layers";
    const QImage picture = item->getPicture().toImage().convertToFormat(QImage::Format_RGB32);
    // The picture holds the box centred, so positions inside the box need this offset to become
    // positions in the picture.
    const QPoint offset((item->width() - box->width()) / 2, (item->height() - box->height()) / 2);
    // Projects a world point to the picture's pixel. VTK counts display rows from the bottom and
    // images from the top, hence the flip: row 0 of the display becomes row height - 1 of the box.
    // Adding 0.5 rounds to the nearest pixel, and dy picks a neighbouring row.
    auto at = [&](double x, double y, int dy = 0) {
        vtkRenderer* renderer = box->sceneRenderer();
        renderer->SetWorldPoint(x, y, 0, 1);
        renderer->WorldToDisplay();
        const double* d = renderer->GetDisplayPoint();
        return picture.pixel(offset + QPoint(int(d[0] + 0.5), box->height() - 1 - int(d[1] + 0.5) + dy));
    };
    auto lit = [](QRgb p) { return qRed(p) + qGreen(p) + qBlue(p) > 150; };
    // The fan opens to the right of the probe, 40 to 70 degrees: left of the wedge the plate shows the background.
    EXPECT_EQ(at(-70, -12), qRgb(0, 0, 0));
    // Tries the row above and the row below as well, since rounding can miss a thin line by one
    // pixel.
    EXPECT_TRUE(lit(at(40, -25, -1)) || lit(at(40, -25)) || lit(at(40, -25, 1))) << "the first layer";
    int foci = 0, ribbon = 0;
    // Starts just below the middle of the box, so nothing drawn in the upper half is counted.
    for (int y = offset.y() + box->height() / 2 + 2; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            // Each comparison adds 0 or 1. Yellow needs strong red and green with hardly any blue;
            // the ribbon is the light blue of weak red and strong blue.
            foci += qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) < 60;
            ribbon += qRed(p) < 100 && qGreen(p) > 120 && qBlue(p) > 200;
        }
    EXPECT_GT(foci, 20) << "the yellow foci inside the plate";
    EXPECT_GT(ribbon, 100) << "the chosen law's ribbon inside the plate";
}

TEST_F(Model3DItem, thePartViewShowsADoubleVWeldsBodyAndEnvelopeWithItsDimensions)
{
    {
        param::Transaction guard;
        config::Part& part = config().part();
        part.haz.setValue(datatype::Length(2));
        part.weld()->weldType.setValue(config::WeldTypeValue(enums::Weld::Type::DOUBLE_V));
        // Has to succeed before the cell is loaded, or the picture would show the old weld and the
        // later checks would mislead.
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    load(DisplayMode::PART_VIEW);
    i3d::MeasurementsBox* box = item->measurementsBox();
    ASSERT_FALSE(box->isHidden());
    EXPECT_EQ(box->viewMode(), 3);
    auto shot = [&] { return item->getPicture().toImage().convertToFormat(QImage::Format_RGB32); };
    // What the middle of the picture holds (the legend stays out, top right).
    auto count = [](const QImage& picture, auto&& is) {
        int n = 0;
        // Rows 100 to 299 and columns 150 to 449, so 60000 pixels of the 600 x 400 picture.
        for (int y = 100; y < 300; ++y)
            for (int x = 150; x < 450; ++x)
                n += is(picture.pixel(x, y)) ? 1 : 0;
        return n;
    };
    const QImage dark = shot();
    const QPoint offset((item->width() - box->width()) / 2, (item->height() - box->height()) / 2);
    vtkRenderer* renderer = box->activeRenderer();
    // A point on the weld's centre line, turned into a pixel with the same flip of rows as in the
    // beam view test.
    renderer->SetWorldPoint(0, -12.5, 0, 1);
    renderer->WorldToDisplay();
    const double* d = renderer->GetDisplayPoint();
    const QRgb body = dark.pixel(offset + QPoint(int(d[0] + 0.5), box->height() - 1 - int(d[1] + 0.5)));
    EXPECT_GT(qGreen(body), 50) << std::hex << body;
    // Green and blue close together, with green above 50, tells the grey body from the dark-red
    // envelope, whose green stays below 20.
    EXPECT_LT(std::abs(qGreen(body) - qBlue(body)), 25) << "the grey body " << std::hex << body;
    EXPECT_GT(count(dark, [](QRgb p) { return qRed(p) > 60 && qGreen(p) < 20 && qBlue(p) < 20; }), 20)
        << "the dark-red envelope";
    auto white = [](QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200; };
    auto black = [](QRgb p) { return qRed(p) < 40 && qGreen(p) < 40 && qBlue(p) < 40; };
    EXPECT_GT(count(dark, white), 150) << "white dimension texts on the dark background";

    setPalette(1);
    // Without this the next picture could still be taken on the dark background.
    settle();
    const QImage light = shot();
    EXPECT_EQ(light.pixel(20, 380), qRgb(255, 255, 255));
    EXPECT_GT(count(light, black), 150) << "black dimension texts on the white background";
}

// TEST_F builds its fixture with the default constructor, so the TOFD set-up needs a class of its
// own to pass the flag.
class TofdModel3DItem : public Model3DItem
{
protected:
    TofdModel3DItem()
        : Model3DItem(true)
    {}
};

TEST_F(TofdModel3DItem, aTofdOnlySetUpHasNoDelayNorFocalLawAndItsBeamViewDiverges)
{
    load(DisplayMode::OVERALL_VIEW);
    {
        // Closed before the mode changes, so that the preset is not written inside this reading
        // transaction.
        param::Transaction guard;
        Options& o = options();
        EXPECT_FALSE(o.delay.get().value());
        EXPECT_FALSE(o.delay.optionEnabled());
        EXPECT_EQ(int(o.beamIndex.get().value()), 0);
        EXPECT_FALSE(o.beamIndex.optionEnabled());
        EXPECT_TRUE(o.beamDivergence.optionEnabled());
        EXPECT_EQ(int(o.beamDivergence.get().value()), 0);
    }
    setMode(DisplayMode::BEAM_VIEW);
    {
        param::Transaction guard;
        EXPECT_EQ(options().beamDivergence.get().toString(), QStringLiteral("-6 dB"));
    }
    // Going back shows that the divergence follows the mode both ways: 0 dB, then -6 dB in the
    // beam view, then 0 dB again.
    setMode(DisplayMode::OVERALL_VIEW);
    param::Transaction guard;
    EXPECT_EQ(options().beamDivergence.get().toString(), QStringLiteral("0 dB"));
}

} // namespace
