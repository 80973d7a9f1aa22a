// Extracting a view from the sample's sectorial view onto another cell of the real main window, as the user does:
// an entry of the view's "Extract From" submenu, then a click on the cell.
#include "commonUI/BoxAnswerer.h"
#include "config/file/File.h"
#include "config/scan/Scan.h"
#include "param/Transaction.h"
#include "session/Cursor.h"
#include "session/MoveProperties.h"
#include "session/Session.h"
#include "session/ViewAppearance.h"
#include "views/class/HAScan.h"
#include "views/class/HCScan.h"
#include "views/class/HViewCursorManager.h"
#include "views/class/HViewFrame.h"
#include "views/class/hslscan/HSLScan.h"
#include "views/draw/HViewCursor.h"
#include "views/process/ViewLookups.h"
#include "zentrelW6/ZentrelMainWindow.h"
#include "zentrelW6/frame/LayoutContainerViewData2D.h"
#include "zentrelW6/sheet/UTChildSheet.h"
#include "zentrelW6/shell/AnnotatedBoxKit.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <array>
#include <limits>

#include <gtest/gtest.h>

namespace {

using zor::param::Transaction;
using zor::view::HSLScan;

// What an entry of the "Extract From" submenu makes: the A-scan of an angular cursor, or the top view of a box.
struct Extraction
{
    int view = 1;
    const char* layout = "1AH.xml";
    int cursorType = 3;
};

// Where the corners of the box of that short name lie in the part (X, Y, Z).
QList<std::array<double, 3>> cornersOf(const QString& fileId, const QString& box)
{
    Transaction guard;
    zor::config::File* file = zor::shelltest::fileWithId(fileId);
    auto* session = file ? dynamic_cast<zor::session::Session*>(&file->session()) : nullptr;
    QList<std::array<double, 3>> corners;
    if (!session)
        return corners;
    for (zor::param::Param* list :
         {static_cast<zor::param::Param*>(&session->cursors), static_cast<zor::param::Param*>(&session->annotations)})
        for (zor::param::Param* child : list->children())
            if (auto* cursor = dynamic_cast<zor::session::Cursor*>(child);
                cursor && cursor->shortName.get().value() == box)
                for (zor::session::CursorPos* point : cursor->points())
                    corners.append({point->scanCoordinate(0), point->scanCoordinate(1), point->scanCoordinate(2)});
    return corners;
}

// The lines of strong colours along the scan in a top view, as the pixel runs across X that they cover: each of the
// sample's holes runs along the whole scan. Strong is above the middle of the ranks the picture shows, as the view's
// amplitudes may start at the middle of its palette.
QList<QPair<int, int>> holeBandsOf(HView* view, const QImage& picture)
{
    const QHash<QRgb, int> ranks = zor::shelltest::paletteRanks(view->viewState().colorTable);
    const bool xAcross = view->horizontalAxis().type() == zor::enums::Axis::X;
    const int across = xAcross ? picture.width() : picture.height();
    const int along = xAcross ? picture.height() : picture.width();
    QVector<int> rankAt(across * along, -1);
    int lowest = std::numeric_limits<int>::max();
    int highest = -1;
    for (int at = 0; at < across; ++at)
        for (int t = 0; t < along; ++t) {
            const QRgb pixel = xAcross ? picture.pixel(at, t) : picture.pixel(t, at);
            const auto found = ranks.constFind(pixel | 0xFF000000u);
            if (found == ranks.constEnd())
                continue;
            rankAt[at * along + t] = *found;
            lowest = std::min(lowest, *found);
            highest = std::max(highest, *found);
        }
    QList<QPair<int, int>> bands;
    if (highest < 0)
        return bands;
    const int strongFrom = (lowest + highest) / 2;
    for (int at = 0; at < across; ++at) {
        int strong = 0;
        for (int t = 0; t < along; ++t)
            strong += rankAt.at(at * along + t) > strongFrom ? 1 : 0;
        if (strong <= along * 3 / 4)
            continue;
        if (!bands.isEmpty() && bands.last().second == at - 1)
            bands.last().second = at;
        else
            bands.append({at, at});
    }
    return bands;
}

// The top view's bands once its picture has settled: the same twice in a row, a moment apart.
QList<QPair<int, int>> settledBandsOf(HView* view)
{
    QList<QPair<int, int>> before;
    QList<QPair<int, int>> now;
    zor::shelltest::spin(
        [&] {
            QApplication::processEvents();
            before = now;
            now = holeBandsOf(view, zor::shelltest::onScreen(view->widget()));
            return now.size() >= 2 && now == before;
        },
        20000);
    return now;
}

class ExtractionWindowTest : public zor::shelltest::OpenedSample
{
protected:
    void SetUp() override
    {
        OpenedSample::SetUp();
        ASSERT_TRUE(window);
        sectorial = zor::shelltest::viewOf<HSLScan>(window);
        aScan = zor::shelltest::viewOf<HAScan>(window);
        ASSERT_TRUE(sectorial && aScan);
        for (auto* container : window->findChildren<LayoutContainerViewData2D*>()) {
            auto* frame = qobject_cast<HViewFrame*>(container->child());
            if (frame && frame->view() == sectorial)
                source = container;
        }
        ASSERT_TRUE(source);
        // An empty cell beside the C-scan.
        for (auto* frame : window->findChildren<HViewFrame*>()) {
            if (dynamic_cast<HCScan*>(frame->view())) {
                for (QWidget* at = frame->parentWidget(); at && !split; at = at->parentWidget())
                    split = qobject_cast<UTChildSheet*>(at);
            }
        }
        ASSERT_TRUE(split);
        split->split(Qt::Horizontal);
        target = qobject_cast<UTChildSheet*>(split->secondChild());
        ASSERT_TRUE(target && target->isLeaf());
        zor::shelltest::placeOnServer(window);
        ASSERT_TRUE(zor::shelltest::spin([&] {
            QApplication::processEvents();
            return target->isVisible() && target->width() > 50 && target->height() > 50;
        })) << "the new cell was not laid out: "
            << target->width() << "x" << target->height();
    }

    // Picks an entry carrying the description, then releases the mouse over the widget's centre.
    void extractOnto(QWidget* where, const QString& cursorId, int cursorLayoutId, const Extraction& what = {})
    {
        QAction entry;
        QHash<QString, QVariant> description;
        description.insert(QStringLiteral("extract"), what.view);
        description.insert(QStringLiteral("cursorId"), cursorId);
        description.insert(QStringLiteral("layoutfile"),
                           QStringLiteral(":/default_view_layouts/") + QLatin1String(what.layout));
        description.insert(QStringLiteral("cursorType"), what.cursorType);
        description.insert(QStringLiteral("cursorLayoutId"), cursorLayoutId);
        description.insert(QStringLiteral("pixmap"), QStringLiteral(":/icons/menus/scans/A_scan.png"));
        entry.setData(QVariant::fromValue(description));
        QObject::connect(&entry, &QAction::triggered, source, &LayoutContainerViewData2D::slotCreateExtractedView);
        entry.trigger();
        ASSERT_FALSE(source->pendingExtraction().isEmpty());
        // The click must land on the widget: this test runs alone on the display (no other test's window lies
        // over this one).
        const QPoint global = where->mapToGlobal(where->rect().center());
        ASSERT_TRUE(zor::shelltest::spin(
            [&] {
                window->raise();
                QApplication::processEvents();
                QWidget* under = QApplication::widgetAt(global);
                return under && (under == where || where->isAncestorOf(under));
            },
            5000))
            << "the window stays covered: " <<
            [&] {
                QWidget* under = QApplication::widgetAt(global);
                return under ? (QString::fromLatin1(under->metaObject()->className()) + QLatin1Char(' ') +
                                under->window()->metaObject()->className() +
                                (under->window() == window ? QStringLiteral(" ours") : QStringLiteral(" other")))
                                   .toStdString()
                             : std::string("none");
            }()
            << " at " << global.x() << "," << global.y();
        QMouseEvent release(QEvent::MouseButtonRelease, source->mapFromGlobal(global), global, Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(source, &release);
        EXPECT_TRUE(source->pendingExtraction().isEmpty());
        QApplication::processEvents();
    }

    // The A-scans of the window other than the sample's own.
    QList<HAScan*> extractedAScans() const
    {
        QList<HAScan*> views = zor::shelltest::viewsOf<HAScan>(window);
        views.removeAll(aScan);
        return views;
    }

public:
    // A view of that kind drawn from a new cursor of the sectorial view, in the empty cell.
    void extract(const Extraction& what) { extractOnto(target, QStringLiteral("New"), -1, what); }
    UTChildSheet* targetCell() const { return target; }

protected:
    static int layoutIdOf(const zor::session::Cursor* cursor)
    {
        Transaction guard;
        return cursor->layoutIdValue();
    }

    HSLScan* sectorial = nullptr;
    HAScan* aScan = nullptr;
    LayoutContainerViewData2D* source = nullptr;
    UTChildSheet* split = nullptr;
    UTChildSheet* target = nullptr;
};

TEST_F(ExtractionWindowTest, anAScanFromTheAngularCursorDrawsTheBeamUnderIt)
{
    zor::session::Cursor* angular = aScan->masterCursor();
    ASSERT_TRUE(angular);
    const int cursors = sectorial->cursorManager().count();
    extractOnto(target, angular->objectName(), layoutIdOf(angular));
    const QList<HAScan*> extracted = extractedAScans();
    ASSERT_EQ(extracted.size(), 1);
    HAScan* shown = extracted.first();
    EXPECT_EQ(shown->masterCursor(), angular);
    EXPECT_EQ(sectorial->cursorManager().count(), cursors) << "the current cursor serves as it is";
    // Both A-scans draw the same beam: the trace in the line colour, in the new cell too.
    QImage picture;
    EXPECT_TRUE(zor::shelltest::spin(
        [&] {
            QApplication::processEvents();
            picture = shown->widget()->grab().toImage();
            return zor::shelltest::countColour(picture, QRgb(viewAppearance.aScanLineColor)) > picture.width() / 2;
        },
        15000))
        << zor::shelltest::countColour(picture, QRgb(viewAppearance.aScanLineColor)) << " trace pixels";
    Transaction guard;
    EXPECT_EQ(shown->masterCursor()->point[0u]->focalLaw(), aScan->masterCursor()->point[0u]->focalLaw());
}

TEST_F(ExtractionWindowTest, aNewCursorIsAddedToTheSectorialViewAndTheAScanFollowsIt)
{
    const int cursors = sectorial->cursorManager().count();
    extractOnto(target, QStringLiteral("New"), -1);
    ASSERT_EQ(sectorial->cursorManager().count(), cursors + 1);
    HViewCursor* added = sectorial->cursorManager().cursorAt(cursors);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->cursorType(), zor::enums::CursorType::ANGULAR);
    const QList<HAScan*> extracted = extractedAScans();
    ASSERT_EQ(extracted.size(), 1);
    ASSERT_TRUE(extracted.first()->masterCursor());
    EXPECT_EQ(extracted.first()->masterCursor()->objectName(), added->name());
    EXPECT_NE(extracted.first()->masterCursor(), aScan->masterCursor());
}

TEST_F(ExtractionWindowTest, aReleaseOnTheSourceCellOrOnASplitCellCreatesNothing)
{
    const int cursors = sectorial->cursorManager().count();
    extractOnto(source, QStringLiteral("New"), -1);
    extractOnto(split, QStringLiteral("New"), -1);
    EXPECT_EQ(sectorial->cursorManager().count(), cursors);
    EXPECT_TRUE(extractedAScans().isEmpty());
    EXPECT_TRUE(target->isLeaf());
}

TEST_F(ExtractionWindowTest, aRefusedDropDeletesTheCursorAddedForIt)
{
    // The sample's C-scan is extracted from the A-scan's gate: replacing the A-scan asks first, and No keeps it.
    HViewFrame* aScanFrame = nullptr;
    for (auto* frame : window->findChildren<HViewFrame*>())
        if (frame->view() == aScan)
            aScanFrame = frame;
    ASSERT_TRUE(aScanFrame);
    const int cursors = sectorial->cursorManager().count();
    zor::commonui::test::BoxAnswerer answerer;
    answerer.answer = QMessageBox::No;
    extractOnto(aScanFrame, QStringLiteral("New"), -1);
    ASSERT_EQ(answerer.seen.size(), 1u);
    EXPECT_EQ(answerer.seen.front().title, QStringLiteral("Closing view"));
    EXPECT_EQ(sectorial->cursorManager().count(), cursors);
    EXPECT_EQ(zor::shelltest::viewOf<HAScan>(window), aScan);
}

// The default "Add Annotation" box, whose corners lie outside the fan, and a top view extracted from a new box: saved
// and opened again, each box is where it was, corner by corner, and the top view shows both holes where it
// showed them.
TEST_F(ExtractionWindowTest, anAnnotationAndATopViewsBoxComeBackWithBothHolesAfterASaveAndReopen)
{
    const QString annotation = sectorial->addSquareBox(-1, true);
    ASSERT_FALSE(annotation.isEmpty());
    extractOnto(target, QStringLiteral("New"), -1, Extraction{14, "1TOPH.xml", 6});
    for (int i = 0; i < sectorial->cursorManager().count(); ++i)
        sectorial->cursorManager().cursorAt(i)->updateGeometry();
    auto* frame = target->findChild<HViewFrame*>();
    ASSERT_TRUE(frame && frame->view()) << "a view in the new cell";
    HView* top = frame->view();
    const int topType = top->viewType();
    ASSERT_TRUE(top->masterCursor());
    QStringList boxes;
    {
        Transaction guard;
        auto& session = dynamic_cast<zor::session::Session&>(zor::shelltest::fileWithId(window->fileId())->session());
        zor::session::Cursor* box = session.cursorByName(annotation);
        ASSERT_TRUE(box);
        boxes << box->shortName.get().value() << top->masterCursor()->shortName.get().value();
    }
    zor::shelltest::hideCursors(top);
    const QList<QPair<int, int>> bands = settledBandsOf(top);
    ASSERT_EQ(bands.size(), 2) << "both holes along the scan";
    QList<QList<std::array<double, 3>>> corners;
    for (const QString& box : boxes) {
        corners << cornersOf(window->fileId(), box);
        ASSERT_EQ(corners.last().size(), 4);
    }

    QTemporaryDir folder;
    const QString copy = QFileInfo(folder.filePath(QStringLiteral("annotated.duzozi"))).absoluteFilePath();
    ASSERT_TRUE(window->saveFileTo(QFileInfo(copy), window->fileId()));
    zor::shelltest::closeEveryWindowAndFile();
    window = zor::shelltest::openSampleWindow(copy);
    ASSERT_TRUE(window);

    HView* again = nullptr;
    for (auto* shown : window->findChildren<HViewFrame*>())
        if (shown->view() && shown->view()->viewType() == topType)
            again = shown->view();
    ASSERT_TRUE(again) << "the top view is back";
    ASSERT_TRUE(again->masterCursor());
    {
        Transaction guard;
        EXPECT_EQ(again->masterCursor()->shortName.get().value().toStdString(), boxes.last().toStdString())
            << "on its own box";
    }
    for (int b = 0; b < boxes.size(); ++b) {
        const QList<std::array<double, 3>> back = cornersOf(window->fileId(), boxes.at(b));
        ASSERT_EQ(back.size(), corners.at(b).size()) << (b == 0 ? "the annotation" : "the top view's box");
        for (int i = 0; i < back.size(); ++i)
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_NEAR(back.at(i)[axis], corners.at(b).at(i)[axis], 1e-6)
                    << (b == 0 ? "the annotation" : "the top view's box") << ", corner " << i << ", axis " << axis;
    }
    zor::shelltest::hideCursors(again);
    EXPECT_EQ(settledBandsOf(again), bands) << "the holes where they were";
}

} // namespace

namespace {

// The axis of the box's move properties that is of that kind, or null.
const zor::cursor::Axis* moveAxisOf(zor::session::Cursor& box, zor::enums::Axis::E kind)
{
    const zor::cursor::MoveProperties& moves = box.moveProperties();
    if (moves.horizontal.type() == kind)
        return &moves.horizontal;
    return moves.vertical.type() == kind ? &moves.vertical : nullptr;
}

// What an annotation on an extracted view spans across the scan: the axis of its move properties and the two
// points of the view's own box whose coordinates bound the view's width.
// A view of sound paths spans the scan's path range instead.
struct Across
{
    zor::enums::Axis::E kind;
    int axis;
    unsigned first;
    unsigned second;
    bool paths = false;
};

// An annotation on a view drawn from a box (a top or an end view) dragged from scan 120 mm back to the scan's start
// and stretched over the view's width measures the frames from 0 to 180 mm, every sample of them, as the view's
// slices hold them here; it reads the same after the file is saved and opened again and after a session.
void expectAnAnnotationMeasuresTheFramesItSpans(ExtractionWindowTest& test, ZentrelMainWindow*& window,
                                                const Extraction& what, int viewType, const Across& across)
{
    using namespace zor::shelltest::annotated;
    test.extract(what);
    auto* frame = test.targetCell()->findChild<HViewFrame*>();
    ASSERT_TRUE(frame && frame->view()) << "a view in the new cell";
    HView* view = frame->view();
    ASSERT_EQ(view->viewType(), viewType);
    ASSERT_TRUE(view->masterCursor());
    const QString name = view->addSquareBox(-1, true);
    ASSERT_FALSE(name.isEmpty());
    HViewCursor* shown = view->cursorManager().cursorAt(view->cursorManager().indexOfCursor(name));
    ASSERT_TRUE(shown);
    shown->updateGeometry();
    {
        Transaction guard;
        auto& session = dynamic_cast<zor::session::Session&>(zor::shelltest::fileWithId(window->fileId())->session());
        zor::session::Cursor* box = session.cursorByName(name);
        ASSERT_TRUE(box);
        const zor::cursor::Axis* scan = moveAxisOf(*box, zor::enums::Axis::SCAN_ENCODER);
        const zor::cursor::Axis* width = moveAxisOf(*box, across.kind);
        ASSERT_TRUE(scan && width);
        ASSERT_NEAR(scan->value(box->point[0u]), 120.0, 0.5) << "a new annotation spans the middle fifth";
        ASSERT_NEAR(scan->value(box->point[3u]), 180.0, 0.5);
        // Across: the coordinates of the view's own box, which the view spans.
        zor::session::Cursor* master = view->masterCursor();
        const zor::config::Scan& scanOfView = zor::view::viewScan(view->viewDataDims());
        const double a = across.paths ? scanOfView.startPath.get().value()
                                      : master->point[across.first]->scanCoordinate(across.axis);
        const double b = across.paths ? scanOfView.stopPath.get().value()
                                      : master->point[across.second]->scanCoordinate(across.axis);
        ASSERT_NE(a, b);
        scan->setValue(box->point[0u], 0.0);
        width->setValue(box->point[0u], std::min(a, b));
        width->setValue(box->point[3u], std::max(a, b));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    shown->setPosFromData();
    view->requestRender();
    Measured m = measured(window);
    EXPECT_EQ(m.firstFrame, 0);
    EXPECT_EQ(m.lastFrame, 180);

    zor::datasource::SliceList slices;
    zor::shelltest::spin(
        [&] {
            slices = view->storedSliceList().list;
            return slices.slices.size() == 301;
        },
        15000);
    ASSERT_EQ(slices.slices.size(), 301);
    int maximum = 0;
    double sum = 0.0;
    int count = 0;
    for (int k = m.firstFrame; k <= m.lastFrame; ++k) {
        const zor::datasource::Slice& slice = slices.slices.at(k);
        for (quint32 i = 0; i < slice.count(); ++i) {
            const int raw = std::abs(int(slice.at(i)));
            if (raw > 32752)
                continue;
            maximum = std::max(maximum, raw);
            sum += raw * 200.0 / 32752;
            ++count;
        }
    }
    ASSERT_GT(count, 181);
    // The view measures in its own thread once it drew: until then the box holds what it measured before the move.
    const double dataMaximum = maximum * 200.0 / 32752;
    zor::shelltest::spin(
        [&] {
            Transaction guard;
            zor::session::AnnotationBox* box = onlyAnnotation(window->fileId());
            return box && box->boxMaxValue.hasResult() && box->boxMaxValue.get().value() == dataMaximum;
        },
        15000);
    const Readings readings = measuredReadings(window->fileId());
    ASSERT_FALSE(readings.max.isEmpty()) << "the view measures its annotation";
    m = measured(window);
    EXPECT_DOUBLE_EQ(m.max, dataMaximum);
    EXPECT_NEAR(m.mean, sum / count, 1e-9);
    // The holes run along the whole scan: the drop zone spans the box's frames.
    EXPECT_NEAR(m.dropScan1, 0.0, 0.5);
    EXPECT_NEAR(m.dropScan2, 180.0, 0.5);

    expectSameAfterSaveAndReopenAndSessionLoad(window, readings, m);
}

} // namespace

TEST_F(ExtractionWindowTest, aTopViewsAnnotationMeasuresTheFramesItSpansAndKeepsItThroughASaveAndASession)
{
    expectAnAnnotationMeasuresTheFramesItSpans(*this, window, Extraction{14, "1TOPH.xml", 6}, 14,
                                               Across{zor::enums::Axis::X, 0, 0u, 2u});
}

TEST_F(ExtractionWindowTest, anEndViewsAnnotationMeasuresTheFramesItSpansAndKeepsItThroughASaveAndASession)
{
    expectAnAnnotationMeasuresTheFramesItSpans(*this, window, Extraction{16, "1ENDH.xml", 6}, 16,
                                               Across{zor::enums::Axis::Z, 2, 0u, 1u});
}

// The B-scan drawn from the sectorial view's angular cursor is its beam along the scan: a D-scan of sound paths.
TEST_F(ExtractionWindowTest, aDScansAnnotationMeasuresTheFramesItSpansAndKeepsItThroughASaveAndASession)
{
    expectAnAnnotationMeasuresTheFramesItSpans(*this, window, Extraction{2, "1BV.xml", 3}, 8,
                                               Across{zor::enums::Axis::METAL_PATH, 0, 0u, 0u, true});
}
