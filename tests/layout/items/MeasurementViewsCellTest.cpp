// The measurement views of the built samples in 3D cells of two shapes, on the test run's X server: the whole
// wedge and every label inside the cell, no label crossed by a drawn edge, and the readings the set-ups give.
#include "config/ConfigEnvironment.h"
#include "i3d/SampleSetUp.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/probe/Probe.h"
#include "config/probe/ProbeList.h"
#include "config/wedge/Wedge.h"
#include "config/wedge/WedgePosition.h"
#include "i3d/box/Box3d.h"
#include "i3d/box/InspectionBoxVTK.h"
#include "i3d/box/MeasurementsBox.h"
#include "layout/core/StLayoutContext.h"
#include "layout/doc/StViewInfo.h"
#include "layout/items/LayoutItemModel3D.h"
#include "param/Transaction.h"
#include "param/model/Prefs.h"
#include "support/ZorTestUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLayout>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkProperty.h>
#include <vtkPoints.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>
#include <vtkVectorText.h>
#include <vtkMapper.h>

#include "i3d/label/MeasureGuideLineVTK.h"
#include "i3d/label/MeasurementsVTK.h"
#include "i3d/probe/ElementsVTK.h"
#include "i3d/probe/ProbeVTK.h"
#include "i3d/scan/ScanVTK.h"
#include "i3d/wedge/WedgeAngularVTK.h"
#include "i3d/wedge/WedgeVTK.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <functional>
#include <utility>
#include <string>
#include <vector>

using namespace zor;
using zor::enums::Model3D::DisplayMode;

namespace {

// One name serves both the opened file and the view info's configName, so the view asks for the
// configuration the test has filled.
const QString ShapedCellFile = QStringLiteral("cellSample");

// The cases below fill this by position, so the order of the fields matters; the last two may be
// left out and then mean metric units and a sample read from disk.
struct CellCase
{
    // With no setUp this is a file name under ZOR_SAMPLE_DIR. With one it is free text that
    // appears only in messages.
    const char* sample;
    // A DisplayMode value, handed on as the view info's subType.
    int mode;
    // The outer size of the layout item; the 3D box inside is smaller by the frame and the
    // layout's margins.
    QSize size;
    bool inches = false;
    // A set-up made on a new file instead of the sample's; the sample then only names it.
    void (*setUp)(config::Config&) = nullptr;
};

// Writes to the preferences' single instance, so the choice outlasts the call and the test that
// made it. Whoever turns inches on has to turn them off again, as TearDown does.
void useInches(bool on)
{
    // The transaction is open before the value is set and is committed at the end of the function,
    // so a view built afterwards reads the new units.
    param::Transaction guard;
    param::Prefs::instance()->unitSystem()->setValue(
        param::Prefs::UnitSystem::TType(on ? enums::Prefs::UnitSystem::IMPERIAL : enums::Prefs::UnitSystem::METRIC));
    guard.validateAndCommitOrCancel();
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CellCase. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const CellCase& c, std::ostream* out)
{
    *out << c.sample << " mode " << c.mode << " in " << c.size.width() << " x " << c.size.height()
         << (c.inches ? ", in inches" : "");
}

// This and labelsOf are declared ahead because SetUp, whose body stands inside the class, already
// calls them.
std::string describe(const CellCase& c);
// The labels of the view's texts that have something to read.
std::vector<vtkActor*> labelsOf(const std::vector<vtkRenderer*>& renderers);

// Each case gets its own file, window and item. SetUp returns once the box has its final size and
// at least one readable label, and the tests then compare pictures taken with some actors hidden.
// A test that hides actors shows them again before it goes on, because later shots in the same
// test rely on the full scene.
class MeasurementViewCell : public ::testing::TestWithParam<CellCase>
{
protected:
    void SetUp() override
    {
        // The units are chosen before the configuration is filled and the view is built, so that
        // the texts are made in them from the start.
        useInches(GetParam().inches);
        if (GetParam().setUp) {
            GetParam().setUp(open.file->config());
        } else {
            const QString path = QDir(QStringLiteral(ZOR_SAMPLE_DIR)).filePath(QLatin1String(GetParam().sample));
            // A fatal failure here leaves SetUp at once; GoogleTest then skips the test's body but
            // still runs TearDown, with item still null.
            ASSERT_TRUE(QFile::exists(path));
            open.file->load(path, true);
        }
        window.resize(GetParam().size);
        window.show();
        item = new LayoutItemModel3D(&window);
        item->resize(GetParam().size);
        item->show();
        StViewInfo info;
        info.subType = GetParam().mode;
        info.configName = ShapedCellFile;
        item->loadViewInfo(&info, StLayoutContext());
        // Laid out in the cell and painted with the view's texts.
        ASSERT_TRUE(test::waitFor([this] {
            // Each try paints the box itself, so the wait does not depend on a paint event from
            // the window system. Both conditions are needed: the size alone can be right before
            // any text exists, and texts can exist while the box still has its old size.
            shot();
            return box()->size() == innerSize() && !labelsOf(renderers()).empty();
        })) << describe(GetParam())
            << ": no texts on the view";
    }
    // The space the layout leaves for the box: the item's contents rectangle less the layout's
    // margins. With margins of 1 on each side and no frame, an item of 362 x 378 would leave 360 x
    // 376.
    QSize innerSize() const { return item->contentsRect().marginsRemoved(item->layout()->contentsMargins()).size(); }
    void TearDown() override
    {
        // Deleting the item takes it off its parent's list of children, so the window does not
        // delete it a second time. If SetUp stopped before making it, the pointer is null and
        // nothing happens.
        delete item;
        // Done for metric cases too, so that the next test starts in metric units whatever this
        // one used.
        useInches(false);
    }

    void expectEverythingInsideTheCell();
    void expectNoLineThroughALabel();
    // Tells which of the item's two boxes carries the view. isHidden looks at the box's own hidden
    // state, so the answer does not turn false merely because a parent is not on the screen;
    // isVisible would.
    bool measuring() const { return !item->measurementsBox()->isHidden(); }
    i3d::Box3d* box() const
    {
        // The two boxes are of different classes, and the conditional operator needs both sides
        // cast to their common base.
        return measuring() ? static_cast<i3d::Box3d*>(item->measurementsBox())
                           : static_cast<i3d::Box3d*>(item->inspectionBox());
    }
    std::vector<vtkRenderer*> renderers() const
    {
        // The scene's renderer comes first in both results. Callers rely on this when they take
        // front() to project the probe's solids or the wedge.
        if (measuring())
            return {item->measurementsBox()->activeRenderer()};
        return {item->inspectionBox()->sceneRenderer(), item->inspectionBox()->overlayRenderer()};
    }
    QImage shot() const
    {
        // Painting comes first, so that visibility changes made just before the call show in the
        // grabbed picture. RGB32 gives one 32-bit value per pixel, which changedArea needs to read
        // the rows as QRgb.
        box()->paint();
        return box()->grabBoxImage().convertToFormat(QImage::Format_RGB32);
    }

    // Members are destroyed in reverse order, so the file declared first stays open until the
    // window is gone.
    const config::test::OpenFile open{ShapedCellFile, QString()};
    QWidget window;
    LayoutItemModel3D* item = nullptr;
};

// A rectangle of the picture holding every pixel that differs between two shots; empty when none does.
QRect changedArea(const QImage& a, const QImage& b, int* count)
{
    // Starts as a null rectangle, which united() ignores, so the first differing pixel becomes the
    // whole area. Differences at (3, 5) and (7, 6) alone give a rectangle 5 wide and 2 high, with
    // a count of 2. Both pictures must have the same size, because the loops take their limits
    // from the first one.
    QRect area;
    *count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (p[x] != q[x]) {
                area = area.united(QRect(x, y, 1, 1));
                ++*count;
            }
    }
    return area;
}

// Where the corners of an actor's bounds fall on the picture of the renderer.
QRectF drawnBounds(vtkRenderer* renderer, vtkActor* actor, int pictureHeight)
{
    // VTK fills this as x min, x max, y min, y max, z min, z max, which the index arithmetic below
    // depends on.
    double b[6];
    actor->GetBounds(b);
    // The extremes start inverted, so the first projected corner replaces all four.
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of corner choose min or max for x, y and z. Corner 5, binary 101, takes
        // b[1], b[2] and b[5]: x max, y min, z max. All eight are needed because a turned camera
        // can bring any corner to the edge of the projection.
        renderer->SetWorldPoint(b[corner & 1], b[2 + ((corner >> 1) & 1)], b[4 + ((corner >> 2) & 1)], 1.0);
        renderer->WorldToDisplay();
        const double* d = renderer->GetDisplayPoint();
        left = std::min(left, d[0]);
        right = std::max(right, d[0]);
        // VTK counts display rows from the bottom and QImage from the top. In a picture 378 high,
        // display row 0 becomes row 377 and display row 377 becomes row 0.
        top = std::min(top, pictureHeight - 1 - d[1]);
        bottom = std::max(bottom, pictureHeight - 1 - d[1]);
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// Lines give rectangles without width or height: QRectF::contains refuses those.
bool inside(const QRectF& picture, const QRectF& drawn)
{
    // The comparisons include the border, so a shape that just touches the picture's edge still
    // counts as inside.
    return drawn.left() >= picture.left() && drawn.right() <= picture.right() && drawn.top() >= picture.top() &&
           drawn.bottom() <= picture.bottom();
}

// Reads the string back from the source that feeds the actor's mapper. An actor whose source is
// not a vtkVectorText, or one with no text set, gives an empty string, and labelsOf then leaves it
// out.
std::string textOf(vtkActor* label)
{
    auto* text = vtkVectorText::SafeDownCast(label->GetMapper()->GetInputAlgorithm());
    return text && text->GetText() ? std::string(text->GetText()) : std::string();
}

// The same wording as PrintTo, but as a string that the assertions can extend with the label
// concerned.
std::string describe(const CellCase& c)
{
    return std::string(c.sample) + " mode " + std::to_string(c.mode) + " in " + std::to_string(c.size.width()) + " x " +
           std::to_string(c.size.height()) + (c.inches ? ", in inches" : "");
}

// Labels are recognised by the tag kept in their property's specular power. Hidden actors are left
// out, so the list has to be taken before a test starts hiding labels; taken later, it would come
// back short or empty.
std::vector<vtkActor*> labelsOf(const std::vector<vtkRenderer*>& renderers)
{
    std::vector<vtkActor*> labels;
    for (vtkRenderer* r : renderers)
        i3d::forEachActor(r, [&labels](vtkActor* actor) {
            if (actor->GetVisibility() && actor->GetProperty()->GetSpecularPower() == i3d::actorTag::label &&
                !textOf(actor).empty())
                labels.push_back(actor);
        });
    return labels;
}

// Every label and the whole wedge (or probe face) lie inside the picture.
void MeasurementViewCell::expectEverythingInsideTheCell()
{
    // Two kinds of check follow: the solids by their projected bounds alone, the labels by their
    // bounds and by the pixels they really change.
    const std::string what = describe(GetParam());
    const std::vector<vtkRenderer*> scene = renderers();
    const std::vector<vtkActor*> labels = labelsOf(scene);
    ASSERT_GE(labels.size(), 1u) << what;
    const QImage full = shot();
    const int height = full.height();
    // The picture may fall short of the asked size by less than 20 pixels, which leaves room for
    // margins: a cell 362 wide must give a picture more than 342 wide. Without this, a view laid
    // out too small could pass the checks below against its own small picture.
    ASSERT_GT(full.width(), GetParam().size.width() - 20) << what;
    ASSERT_GT(height, GetParam().size.height() - 20) << what;
    const QRectF picture(0, 0, full.width(), height);

    const i3d::MeasurementsBox* box = item->measurementsBox();
    // The solids are checked only where the measurements box shows exactly one probe; in the other
    // views the labels alone have to fit.
    if (measuring() && box->probeCount() == 1) {
        std::vector<vtkActor*> solids;
        // The wedge's actors count only in view mode 0 and only if the probe has a wedge. The
        // visible element actors are added in every mode, so a probe without a wedge still has
        // something to check.
        if (box->viewMode() == 0 && box->probe(0)->wedge())
            for (int i = 0; i < 3; ++i)
                solids.push_back(box->probe(0)->wedge()->actorAt(i));
        for (const auto& actor : box->probe(0)->elements()->actors())
            if (actor->GetVisibility())
                solids.push_back(actor);
        ASSERT_FALSE(solids.empty()) << what;
        for (vtkActor* solid : solids) {
            const QRectF drawn = drawnBounds(scene.front(), solid, height);
            EXPECT_TRUE(inside(picture, drawn)) << what << ": the probe's solids drawn over " << drawn.left() << ", "
                                                << drawn.top() << " - " << drawn.right() << ", " << drawn.bottom();
        }
    }

    // With all labels hidden and then shown one at a time, each change of the picture belongs to a
    // single label, even where two would overlap.
    for (vtkActor* label : labels)
        label->VisibilityOff();
    const QImage bare = shot();
    for (vtkActor* label : labels) {
        label->VisibilityOn();
        const QImage alone = shot();
        label->VisibilityOff();
        const std::string text = what + ", label \"" + textOf(label) + "\"";
        int pixels = 0;
        changedArea(alone, bare, &pixels);
        // Bounds inside the picture do not prove that a text can be seen, since something in front
        // may cover it. At least one changed pixel does.
        EXPECT_GT(pixels, 0) << text << " is drawn";
        // A label may belong to the scene's or to the overlay's renderer, and each projects with
        // its own camera, so the bounds have to be projected by the renderer that holds the label.
        // If neither lists it directly, the scene's renderer is used.
        const auto holder =
            std::find_if(scene.begin(), scene.end(), [&](vtkRenderer* r) { return r->HasViewProp(label); });
        vtkRenderer* own = holder == scene.end() ? scene.front() : *holder;
        const QRectF drawn = drawnBounds(own, label, height);
        EXPECT_TRUE(inside(picture, drawn)) << text << " lies inside the cell: " << drawn.left() << ", " << drawn.top()
                                            << " - " << drawn.right() << ", " << drawn.bottom();
    }
    for (vtkActor* label : labels)
        label->VisibilityOn();
}

TEST_P(MeasurementViewCell, showsTheWholeWedgeAndEveryLabelInsideTheCell)
{
    expectEverythingInsideTheCell();
}

// The probes the view shows, with the owners of their labels.
std::vector<i3d::ProbeVTK*> probesOf(const LayoutItemModel3D& item, bool measuring)
{
    // The order follows the box's own indices. Only the box in use is asked, so the caller has to
    // pass which one that is.
    std::vector<i3d::ProbeVTK*> probes;
    if (measuring) {
        for (int i = 0; i < item.measurementsBox()->probeCount(); ++i)
            probes.push_back(item.measurementsBox()->probe(i));
    } else {
        for (int i = 0; i < item.inspectionBox()->probeCount(); ++i)
            probes.push_back(item.inspectionBox()->probe(i));
    }
    return probes;
}

// Collects the measurements of the probe itself, of its elements, of its wedge if it has one, and
// of each of its scans. A label kept by some other object would not be found through this list;
// the probes' number labels are such a case and are added separately where needed.
std::vector<i3d::MeasurementsVTK*> labelOwners(const std::vector<i3d::ProbeVTK*>& probes)
{
    std::vector<i3d::MeasurementsVTK*> owners;
    for (i3d::ProbeVTK* probe : probes) {
        owners.push_back(probe->measurements());
        owners.push_back(probe->elements()->measurements());
        if (probe->wedge())
            owners.push_back(probe->wedge()->measurements());
        for (int k = 0; k < probe->scanCount(); ++k)
            owners.push_back(probe->scan(k)->measurements());
    }
    return owners;
}

// No line drawn in the wedge, probe and geometry views runs through a label's text: neither a wedge's edges nor any
// dimension or guide line, its own dimension line included; only its own leaders reach it.
TEST_P(MeasurementViewCell, noLineRunsThroughALabel)
{
    expectNoLineThroughALabel();
}

// Each label is checked with three pictures taken while all labels are hidden: with the lines,
// without them, and without them but with this one label. The last two give the text's rectangle,
// and the first two tell which pixels the lines change inside it.
void MeasurementViewCell::expectNoLineThroughALabel()
{
    const std::string what = describe(GetParam());
    const std::vector<vtkRenderer*> scene = renderers();
    const std::vector<i3d::ProbeVTK*> probes = probesOf(*item, measuring());
    if (measuring())
        ASSERT_EQ(probes.size(), 1u) << what;
    ASSERT_FALSE(probes.empty()) << what;
    // Painted once before the visibility flags are read, so that the lists below describe a drawn
    // view.
    shot();
    std::vector<vtkActor*> lines;
    for (vtkRenderer* r : scene)
        i3d::forEachActor(r, [&lines](vtkActor* actor) {
            if (actor->GetVisibility() && actor->GetProperty()->GetSpecularPower() == i3d::actorTag::line)
                lines.push_back(actor);
        });
    const std::vector<vtkActor*> labels = labelsOf(scene);
    ASSERT_FALSE(labels.empty()) << what;
    // Each shown wedge's faces with their edges, and its outline.
    std::vector<std::pair<vtkActor*, vtkActor*>> wedges;
    for (i3d::ProbeVTK* probe : probes)
        if (probe->wedge() && probe->wedge()->isVisible())
            wedges.emplace_back(probe->wedge()->actorAt(0), probe->wedge()->actorAt(2));
    // Switches the tagged lines, the edges of the wedge's faces and its outline together. The
    // faces themselves stay shown in both states, so a text in front of a plain face does not
    // count as crossed.
    const auto showLines = [&](bool on) {
        for (vtkActor* line : lines)
            line->SetVisibility(on);
        for (const auto& [faces, outline] : wedges) {
            faces->GetProperty()->SetEdgeVisibility(on);
            outline->SetVisibility(on);
        }
    };
    for (vtkActor* label : labels)
        label->VisibilityOff();
    // Each text with its own leaders: a measurement's two, a probe's number none.
    std::vector<std::pair<vtkActor*, std::vector<vtkActor*>>> texts;
    for (i3d::MeasurementsVTK* owner : labelOwners(probes))
        for (int i = 0; i < owner->count(); ++i)
            texts.push_back({owner->labelActor(i), {owner->guideLine(i)->actorAt(0), owner->guideLine(i)->actorAt(1)}});
    for (i3d::ProbeVTK* probe : probes)
        texts.push_back({probe->numberLabel(), {}});
    int checked = 0;
    for (const auto& [label, leaders] : texts) {
        // Owners also hold labels that are hidden or blank in this view; those are not in the list
        // taken above and are skipped.
        if (std::find(labels.begin(), labels.end(), label) == labels.end())
            continue;
        const std::string text = what + ", label \"" + textOf(label) + "\"";
        // A leader may already have been hidden, so its state is noted and put back as it was
        // instead of simply being turned on.
        std::vector<int> leaderShown;
        for (vtkActor* leader : leaders) {
            leaderShown.push_back(leader->GetVisibility());
            leader->VisibilityOff();
        }
        const QImage withLines = shot();
        showLines(false);
        const QImage bare = shot();
        label->VisibilityOn();
        const QImage alone = shot();
        label->VisibilityOff();
        // This must come before the leaders are restored: a leader can be among the tagged lines,
        // and turning those on last would show one that had been hidden.
        showLines(true);
        for (std::size_t k = 0; k < leaders.size(); ++k)
            leaders[k]->SetVisibility(leaderShown[k]);
        int pixels = 0;
        const QRect area = changedArea(alone, bare, &pixels);
        ASSERT_GT(pixels, 0) << text << " is drawn";
        // Each differing pixel adds one. The whole rectangle round the text is searched, so a line
        // through the gap between two letters counts as well.
        int crossed = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                crossed += withLines.pixel(x, y) != bare.pixel(x, y);
        EXPECT_EQ(crossed, 0) << text << " has " << crossed << " pixels of lines inside its text";
        ++checked;
    }
    for (vtkActor* label : labels)
        label->VisibilityOn();
    // Fails if a readable label belongs to none of the owners or probes gathered above, which
    // would otherwise go unchecked without notice.
    EXPECT_EQ(checked, int(labels.size())) << what;
}

// Where each label's text is drawn: the rectangle of the pixels it alone changes, in the order of labelsOf.
std::vector<QRect> textAreas(const std::vector<vtkActor*>& labels, const std::function<QImage()>& shoot)
{
    // The labels must all be visible on entry, as those from labelsOf are, because they are all
    // shown again at the end. Entry i of the result belongs to labels[i] and is empty if that
    // label changes no pixel.
    for (vtkActor* label : labels)
        label->VisibilityOff();
    const QImage bare = shoot();
    std::vector<QRect> areas;
    for (vtkActor* label : labels) {
        label->VisibilityOn();
        const QImage alone = shoot();
        label->VisibilityOff();
        int pixels = 0;
        areas.push_back(changedArea(alone, bare, &pixels));
    }
    for (vtkActor* label : labels)
        label->VisibilityOn();
    return areas;
}

// A cell squeezed to a sliver and widened again, a few times, shows each text where the fresh view showed it.
TEST_P(MeasurementViewCell, keepsEachLabelWhereAFreshViewPutsItThroughResizes)
{
    const std::string what = describe(GetParam());
    // The same actors are measured before and after the resizes, so the view has to keep its label
    // actors rather than build new ones when its size changes.
    const std::vector<vtkActor*> labels = labelsOf(renderers());
    ASSERT_FALSE(labels.empty()) << what;
    const auto shoot = [this] { return shot(); };
    const std::vector<QRect> fresh = textAreas(labels, shoot);
    const QSize size = GetParam().size;
    // For a cell of 362 x 378 the steps are 15 x 378, 362 x 15, 181 x 378, 15 x 378 and then 362 x
    // 378 again. The last one has to be the starting size, or the two sets of positions could not
    // be compared.
    for (const QSize& squeezed : {QSize(15, size.height()), QSize(size.width(), 15),
                                  QSize(size.width() / 2, size.height()), QSize(15, size.height()), size}) {
        item->resize(squeezed);
        ASSERT_TRUE(test::waitFor([&] { return box()->size() == innerSize(); }))
            << what << ": the view takes " << innerSize().width() << " x " << innerSize().height();
        // Painting at each size makes the view lay out its labels there, so an error that builds
        // up from step to step would show at the end.
        shot();
    }
    const std::vector<QRect> after = textAreas(labels, shoot);
    ASSERT_EQ(after.size(), fresh.size());
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        ASSERT_FALSE(fresh[i].isEmpty()) << what << ", label \"" << textOf(labels[i]) << "\" is drawn";
        // The centres are compared, with a sum of both shifts of at most 1: a move by (1, 0)
        // passes and one by (1, 1) fails.
        const QPoint moved = after[i].center() - fresh[i].center();
        EXPECT_LE(moved.manhattanLength(), 1)
            << what << ", label \"" << textOf(labels[i]) << "\" moved by " << moved.x() << ", " << moved.y()
            << " px from where the fresh view drew it";
    }
}

// Each of the three tests above runs for each of these twelve cases. The two that end in true
// repeat a case in inches, where the texts and so their widths differ.
INSTANTIATE_TEST_SUITE_P(
    Cells, MeasurementViewCell,
    ::testing::Values(CellCase{"plate.duzozi", DisplayMode::WEDGE_VIEW, QSize(362, 378)},
                      CellCase{"plate.duzozi", DisplayMode::WEDGE_VIEW, QSize(530, 1035)},
                      CellCase{"plate.duzozi", DisplayMode::PROBE_VIEW, QSize(362, 378)},
                      CellCase{"plate.duzozi", DisplayMode::PROBE_VIEW, QSize(530, 1035)},
                      CellCase{"tofdplate.duzozi", DisplayMode::WEDGE_VIEW, QSize(362, 378)},
                      CellCase{"tofdplate.duzozi", DisplayMode::WEDGE_VIEW, QSize(530, 1035)},
                      CellCase{"tofdplate.duzozi", DisplayMode::GEOMETRY_VIEW, QSize(362, 378)},
                      CellCase{"tofdplate.duzozi", DisplayMode::GEOMETRY_VIEW, QSize(530, 1035)},
                      CellCase{"tofdplate.duzozi", DisplayMode::PROBE_VIEW, QSize(362, 378)},
                      CellCase{"plate.duzozi", DisplayMode::GEOMETRY_VIEW, QSize(362, 378)},
                      CellCase{"tofdplate.duzozi", DisplayMode::GEOMETRY_VIEW, QSize(362, 378), true},
                      CellCase{"tofdplate.duzozi", DisplayMode::WEDGE_VIEW, QSize(362, 378), true}));

// The free views that draw their texts over the part without clearing them of its lines: only whole inside the cell.
class FreeViewCell : public MeasurementViewCell
{
};

TEST_P(FreeViewCell, showsEveryLabelWholeInsideTheCell)
{
    expectEverythingInsideTheCell();
}

// Tests written for the base fixture are not run for a derived one, so these cases meet only the
// containment test and not the one about lines.
INSTANTIATE_TEST_SUITE_P(Cells, FreeViewCell,
                         ::testing::Values(CellCase{"tofdplate.duzozi", DisplayMode::BEAM_VIEW, QSize(530, 1035)},
                                           CellCase{"plate.duzozi", DisplayMode::BEAM_VIEW, QSize(530, 1035)},
                                           CellCase{"tofdplate.duzozi", DisplayMode::BEAM_VIEW, QSize(362, 378)}));

// A single-element probe on an axial face of a 300 mm pipe, turned back along the axis (or along it), as the scan
// accepts it.
void outsidePipeAxialConcave(config::Config& config)
{
    i3d::test::setUpMonoOnPipe(config, enums::Part::Geometry::OUTSIDE_PIPE, enums::Wedge::ContactSurface::AXIAL_CONCAVE,
                               180);
}

void outsidePipeAxialConcaveAlongTheAxis(config::Config& config)
{
    i3d::test::setUpMonoOnPipe(config, enums::Part::Geometry::OUTSIDE_PIPE, enums::Wedge::ContactSurface::AXIAL_CONCAVE,
                               0);
}

// The inside pipe takes a convex face where the outside pipe takes a concave one, so that the face
// follows the wall it lies on.
void insidePipeAxialConvexAlongTheAxis(config::Config& config)
{
    i3d::test::setUpMonoOnPipe(config, enums::Part::Geometry::INSIDE_PIPE, enums::Wedge::ContactSurface::AXIAL_CONVEX,
                               0);
}

void insidePipeAxialConvex(config::Config& config)
{
    i3d::test::setUpMonoOnPipe(config, enums::Part::Geometry::INSIDE_PIPE, enums::Wedge::ContactSurface::AXIAL_CONVEX,
                               180);
}

// The Beam View of a pipe set-up, whose texts sit close round the probe: each text apart from the others, and no
// line through any of them (a text label's guide draws its leader alone, whatever it drew before).
class PipeBeamViewCell : public MeasurementViewCell
{
};

TEST_P(PipeBeamViewCell, drawsEachTextApartFromTheOthers)
{
    const std::string what = describe(GetParam());
    const std::vector<vtkActor*> labels = labelsOf(renderers());
    // With fewer than two labels there would be no pair to compare and the test would pass empty.
    ASSERT_GE(labels.size(), 2u) << what;
    const std::vector<QRect> areas = textAreas(labels, [this] { return shot(); });
    for (std::size_t i = 0; i < labels.size(); ++i) {
        ASSERT_FALSE(areas[i].isEmpty()) << what << ", label \"" << textOf(labels[i]) << "\" is drawn";
        // Starting at i + 1 compares each pair once: three labels give three comparisons.
        // Rectangles that lie side by side without sharing a pixel do not intersect.
        for (std::size_t k = i + 1; k < labels.size(); ++k)
            EXPECT_FALSE(areas[i].intersects(areas[k]))
                << what << ": \"" << textOf(labels[i]) << "\" drawn over " << areas[i].left() << ", " << areas[i].top()
                << " - " << areas[i].right() << ", " << areas[i].bottom() << " and \"" << textOf(labels[k])
                << "\" over " << areas[k].left() << ", " << areas[k].top() << " - " << areas[k].right() << ", "
                << areas[k].bottom();
    }
}

// No guide or dimension line of another label runs through a text (a dimension's text sits on its own line in this
// view), and none at all through the sound path's text, whose guide is its leader alone.
TEST_P(PipeBeamViewCell, noOtherLabelsLineRunsThroughAText)
{
    const std::string what = describe(GetParam());
    const std::vector<vtkRenderer*> scene = renderers();
    // The Beam View is drawn by the inspection box, hence the fixed false.
    const std::vector<i3d::ProbeVTK*> probes = probesOf(*item, false);
    ASSERT_FALSE(probes.empty()) << what;
    shot();
    std::vector<vtkActor*> lines;
    for (vtkRenderer* r : scene)
        i3d::forEachActor(r, [&lines](vtkActor* actor) {
            if (actor->GetVisibility() && actor->GetProperty()->GetSpecularPower() == i3d::actorTag::line)
                lines.push_back(actor);
        });
    const std::vector<vtkActor*> labels = labelsOf(scene);
    ASSERT_GE(labels.size(), 2u) << what;
    for (vtkActor* label : labels)
        label->VisibilityOff();
    int checked = 0;
    // Set once any checked text contains "PL:", so the test cannot pass in a view that has lost
    // the sound path's text.
    bool soundPath = false;
    for (i3d::MeasurementsVTK* owner : labelOwners(probes))
        for (int i = 0; i < owner->count(); ++i) {
            vtkActor* label = owner->labelActor(i);
            if (std::find(labels.begin(), labels.end(), label) == labels.end())
                continue;
            const std::string text = what + ", label \"" + textOf(label) + "\"";
            soundPath = soundPath || textOf(label).find("PL:") != std::string::npos;
            // All actors of the label's own guide stay shown in each of the pictures, so they
            // cancel out in the comparison and only other labels' lines can count.
            const QList<vtkSmartPointer<vtkActor>> own = owner->guideLine(i)->actors();
            std::vector<vtkActor*> others;
            for (vtkActor* line : lines)
                if (!own.contains(line))
                    others.push_back(line);
            const QImage withLines = shot();
            for (vtkActor* line : others)
                line->VisibilityOff();
            const QImage bare = shot();
            label->VisibilityOn();
            const QImage alone = shot();
            label->VisibilityOff();
            // Only lines that were visible went into the list, so turning them all on restores the
            // earlier state without noting it first.
            for (vtkActor* line : others)
                line->VisibilityOn();
            int pixels = 0;
            const QRect area = changedArea(alone, bare, &pixels);
            ASSERT_GT(pixels, 0) << text << " is drawn";
            int crossed = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    crossed += withLines.pixel(x, y) != bare.pixel(x, y);
            EXPECT_EQ(crossed, 0) << text << " has " << crossed << " pixels of other labels' lines inside its text";
            ++checked;
        }
    for (vtkActor* label : labels)
        label->VisibilityOn();
    EXPECT_TRUE(soundPath) << what << ": the sound path's text is shown";
    // A lower bound instead of the exact number of labels, because labels that are not held by a
    // measurement owner, such as a probe's number, are not visited by this loop.
    EXPECT_GE(checked, 2) << what;
}

TEST_P(PipeBeamViewCell, showsEveryLabelWholeInsideTheCell)
{
    expectEverythingInsideTheCell();
}

// These names match no file: each case has a set-up function, so SetUp never looks for a sample.
INSTANTIATE_TEST_SUITE_P(Cells, PipeBeamViewCell,
                         ::testing::Values(CellCase{"outside pipe, axial-concave face", DisplayMode::BEAM_VIEW,
                                                    QSize(530, 1035), false, &outsidePipeAxialConcave},
                                           CellCase{"inside pipe, axial-convex face", DisplayMode::BEAM_VIEW,
                                                    QSize(530, 1035), false, &insidePipeAxialConvex},
                                           CellCase{"outside pipe, axial-concave face", DisplayMode::BEAM_VIEW,
                                                    QSize(362, 378), false, &outsidePipeAxialConcave},
                                           CellCase{"inside pipe, axial-convex face", DisplayMode::BEAM_VIEW,
                                                    QSize(362, 378), false, &insidePipeAxialConvex},
                                           CellCase{"outside pipe, axial-concave face, turned 0",
                                                    DisplayMode::BEAM_VIEW, QSize(530, 1035), false,
                                                    &outsidePipeAxialConcaveAlongTheAxis},
                                           CellCase{"inside pipe, axial-convex face, turned 0", DisplayMode::BEAM_VIEW,
                                                    QSize(530, 1035), false, &insidePipeAxialConvexAlongTheAxis}));

// The single-element probe on an outside pipe of 250 mm, its angle wedge given in full with a concave face of the
// pipe's diameter along the axis, 52.3 mm long and 29.2 wide.
void curvedWedgeOnPipe(config::Config& config)
{
    i3d::test::setUpMonoOnPipe(config, enums::Part::Geometry::OUTSIDE_PIPE, enums::Wedge::ContactSurface::AXIAL_CONCAVE,
                               180);
    // The pipe and the wedge are changed in one transaction and checked together at the commit,
    // after the helper has made the probe and its wedge.
    param::Transaction guard;
    // The wedge's diameter below gets the same 250, so the curve of its face matches the pipe.
    config.part().diameter.setValue(datatype::Length(250));
    config::Wedge& wedge = *config.probes()[0u]->wedge();
    wedge.customizeWedge.setValue(BaseType<bool>(true));
    wedge.diameter.setValue(datatype::Length(250));
    wedge.length.setValue(datatype::Length(52.3));
    wedge.width.setValue(datatype::Length(29.2));
    ASSERT_TRUE(guard.validateAndCommitOrCancel());
}

// A wedge with a curved contact face drawn at its size in the views that draw it alone or from above: its picture
// inside the box of its corners, where the face's curve stays within a small sagitta, and texts to read.
class CurvedWedgeCell : public MeasurementViewCell
{
};

TEST_P(CurvedWedgeCell, drawsTheWedgeAtItsSizeWithTextsToRead)
{
    const std::string what = describe(GetParam());
    ASSERT_EQ(item->measurementsBox()->probeCount(), 1) << what;
    i3d::ProbeVTK& probe = *item->measurementsBox()->probe(0);
    // The cast gives null for any other kind of wedge, and the assertion then stops the test
    // before the corner points are read.
    auto* wedge = dynamic_cast<i3d::WedgeAngularVTK*>(probe.wedge());
    ASSERT_TRUE(wedge) << what;
    vtkRenderer* renderer = renderers().front();
    const QImage full = shot();
    // The corners, where the wedge's transform puts them, on the picture.
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    // The loop reads the first ten of the wedge's points. They are stored in the wedge's own
    // coordinates, so p is turned into the world position q before it is projected.
    for (vtkIdType i = 0; i < 10; ++i) {
        double p[3], q[3];
        wedge->points()->GetPoint(i, p);
        wedge->transformAt(0)->TransformPoint(p, q);
        renderer->SetWorldPoint(q[0], q[1], q[2], 1.0);
        renderer->WorldToDisplay();
        const double* d = renderer->GetDisplayPoint();
        left = std::min(left, d[0]);
        right = std::max(right, d[0]);
        top = std::min(top, full.height() - 1 - d[1]);
        bottom = std::max(bottom, full.height() - 1 - d[1]);
    }
    const QRectF corners(QPointF(left, top), QPointF(right, bottom));
    // In a smaller picture the fixed margin of 3 pixels would be too large a share of the wedge
    // for the comparison to mean much.
    ASSERT_GT(corners.width(), 20) << what << ": the wedge is drawn large enough to measure";
    // The wedge's own pixels: what its three entries change on the picture.
    const auto showWedge = [&](bool on) {
        for (int i = 0; i < wedge->actorCount(); ++i)
            wedge->actorAt(i)->SetVisibility(on);
    };
    showWedge(false);
    // Only the wedge's visibility differs between this picture and the next, so the changed pixels
    // are the wedge's own, less any that something else covers.
    const QImage bare = shot();
    showWedge(true);
    int pixels = 0;
    const QRect drawn = changedArea(shot(), bare, &pixels);
    ASSERT_GT(pixels, 0) << what << ": the wedge is drawn";
    // Together with the two lower bounds below this brackets the drawn size. Corners 200 pixels
    // apart allow a wedge up to 206 wide and demand more than 160, so one drawn at the wrong scale
    // fails either way.
    const QRectF allowed = corners.adjusted(-3, -3, 3, 3);
    EXPECT_TRUE(allowed.contains(QRectF(drawn)))
        << what << ": the wedge drawn over " << drawn.left() << ", " << drawn.top() << " - " << drawn.right() << ", "
        << drawn.bottom() << ", its corners over " << corners.left() << ", " << corners.top() << " - "
        << corners.right() << ", " << corners.bottom();
    EXPECT_GT(drawn.width(), 0.8 * corners.width()) << what;
    EXPECT_GT(drawn.height(), 0.8 * corners.height()) << what;
    // Texts a user reads, not specks.
    const std::vector<vtkActor*> labels = labelsOf(renderers());
    ASSERT_FALSE(labels.empty()) << what;
    const std::vector<QRect> areas = textAreas(labels, [this] { return shot(); });
    for (std::size_t i = 0; i < labels.size(); ++i)
        EXPECT_GE(areas[i].height(), 7) << what << ", label \"" << textOf(labels[i]) << "\" is " << areas[i].height()
                                        << " px high";
}

INSTANTIATE_TEST_SUITE_P(
    Cells, CurvedWedgeCell,
    ::testing::Values(
        CellCase{"curved wedge on a pipe", DisplayMode::WEDGE_VIEW, QSize(530, 515), false, &curvedWedgeOnPipe},
        CellCase{"curved wedge on a pipe", DisplayMode::WEDGE_VIEW, QSize(362, 378), false, &curvedWedgeOnPipe},
        CellCase{"curved wedge on a pipe", DisplayMode::PLAN_VIEW, QSize(530, 515), false, &curvedWedgeOnPipe},
        CellCase{"curved wedge on a pipe", DisplayMode::PLAN_VIEW, QSize(362, 378), false, &curvedWedgeOnPipe}));

} // namespace

namespace {

// A cell made tall and narrow after it showed its view fits the new shape, unless the user zoomed meanwhile.
TEST(MeasurementViewResizedCell, aWedgeViewMadeNarrowFitsItsWidthUntilTheUserZooms)
{
    // Built by hand instead of with the fixture, since the item has to start in another shape. The
    // order of the locals matters: the item goes first on leaving, then the window, then the file.
    const config::test::OpenFile open{ShapedCellFile, QString()};
    const QString path = QDir(QStringLiteral(ZOR_SAMPLE_DIR)).filePath(QStringLiteral("plate.duzozi"));
    ASSERT_TRUE(QFile::exists(path));
    open.file->load(path, true);
    QWidget window;
    window.resize(530, 1035);
    window.show();
    LayoutItemModel3D item(&window);
    // Wider than high to begin with, so that the later resize really changes the limiting side
    // from height to width.
    item.resize(600, 400);
    item.show();
    StViewInfo info;
    info.subType = DisplayMode::WEDGE_VIEW;
    info.configName = ShapedCellFile;
    item.loadViewInfo(&info, StLayoutContext());
    // Several rounds, because handling one event can queue another, such as a layout request
    // followed by a resize.
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
    i3d::MeasurementsBox& box = *item.measurementsBox();
    box.paint();
    vtkCamera* camera = box.activeRenderer()->GetActiveCamera();
    // VTK's parallel scale is half the height of the view in world units, so a larger value shows
    // more and draws it smaller.
    const double wide = camera->GetParallelScale();
    const auto narrowTo = [&](const QSize& size) {
        item.resize(size);
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
        box.paint();
        return double(box.width()) / box.height();
    };
    const double aspect = narrowTo(QSize(530, 1035));
    ASSERT_LT(aspect, 1.0);
    // The visible width is twice the scale times the aspect. If the scale was 10 and the new
    // aspect is 0.5, it must become 20: the width then shows 2 x 20 x 0.5 = 20 units, as much as
    // the height showed before.
    EXPECT_NEAR(camera->GetParallelScale(), wide / aspect, 1e-9) << "as wide as before";
    box.zoomCamera(2.0);
    const double zoomed = camera->GetParallelScale();
    // Narrower still, so a view that fitted itself again would have to change its scale, and an
    // unchanged scale shows that the zoom has ended the fitting.
    narrowTo(QSize(400, 1035));
    EXPECT_DOUBLE_EQ(camera->GetParallelScale(), zoomed) << "the user's zoom kept";
}

} // namespace
