// An inspector's analysis of the sample recording in the real main window, through its own widgets: a standard
// layout dragged from the views tree into a new sheet, an annotation box drawn with the mouse round a hole's echo and
// its comment typed into the annotation table, G1 dragged onto the other hole on the A-scan, and all of it back
// after a save and a reopening.
#include "zentrelW6/ZentrelMainWindow.h"

#include "commonUI/ParamTreeView.h"
#include "config/Config.h"
#include "config/file/FileList.h"
#include "config/file/File.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "config/scan/SoundPath.h"
#include "hreports/csv/CSVDoc.h"
#include "param/leaf/Leaf.h"
#include "param/Transaction.h"
#include "sample/SampleMaker.h"
#include "session/AnnotationBox.h"
#include "session/Box.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "session/ViewAppearance.h"
#include "session/view/View2dData.h"
#include "support/ErrorLog.h"
#include "views/class/HAScan.h"
#include "views/class/HCScan.h"
#include "views/class/HView.h"
#include "views/class/HViewCursorManager.h"
#include "views/class/HViewFrame.h"
#include "views/class/hslscan/HSLScan.h"
#include "views/class/hslscan/SectorialScanView.h"
#include "views/draw/HViewCursor.h"
#include "views/draw/box/HSquareBox.h"
#include "views/process/ViewLookups.h"
#include "zentrelW6/actions/Actions.h"
#include "zentrelW6/docks/AnnotationTableView.h"
#include "zentrelW6/docks/AnnotationWidget.h"
#include "zentrelW6/docks/ConfigTreeItem.h"
#include "zentrelW6/docks/HInstrumentToolbar.h"
#include "zentrelW6/docks/HInstrumentToolbarWidget.h"
#include "zentrelW6/docks/ScanParamListView.h"
#include "zentrelW6/docks/ViewsAndExtractionsTreeView.h"
#include "zentrelW6/dialogs/ReportDialog.h"
#include "zentrelW6/sheet/MainTabWidget.h"
#include "zentrelW6/sheet/Sheet.h"
#include "zentrelW6/sheet/SheetReport.h"
#include "zentrelW6/sheet/UTChildSheet.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QAbstractItemModel>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidgetItem>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

namespace {

using zor::shelltest::childWhere;
using zor::shelltest::drag;
using zor::shelltest::inWindow;
using zor::shelltest::onScreen;
using zor::shelltest::spin;
using zor::view::HSLScan;

// The sample within a window's frame of drawing for a place along a beam.
int sampleAt(HSLScan* fan, double pathMm)
{
    zor::param::Transaction guard;
    return int(std::lround(zor::config::SoundPath::of(zor::view::viewScan(fan->viewDataDims())).bucketOfPath(pathMm)));
}

// The holes as the fan places them in the window.
QList<QPoint> holesInWindow(HSLScan* fan, QWidget* window)
{
    QList<QPoint> places;
    for (const zor::sample::SampleMaker::Hole& hole : zor::sample::SampleMaker::holes())
        places << inWindow(fan, window, hole.beam, sampleAt(fan, hole.pathMm));
    return places;
}

// Whether the picture shows a colour of the upper half of the palette within 3 pixels of the place.
bool strongEchoNear(const QImage& picture, const QPoint& place, const QHash<QRgb, int>& ranks)
{
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            const QPoint p = place + QPoint(dx, dy);
            if (!picture.rect().contains(p))
                continue;
            const auto found = ranks.constFind(picture.pixel(p) | 0xFF000000u);
            if (found != ranks.constEnd() && *found > zor::shelltest::paletteEntries / 2)
                return true;
        }
    return false;
}

// Runs `open`, which pops a menu up, and triggers the menu's entry for the action (as a click on it would).
// Returns whether the menu offered it. Without a window manager the X server may close a popup at once, when a
// late focus change of another window arrives: the menu is opened again then, as a user would, up to three times.
bool chooseFromMenu(const std::function<void()>& open, QAction* wanted)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        bool looked = false;
        bool shown = false;
        bool offered = false;
        // A timer of this scope: a look that comes after the menu closed finds the flags still alive.
        QTimer look;
        look.setSingleShot(true);
        QObject::connect(&look, &QTimer::timeout, [&] {
            looked = true;
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            shown = true;
            offered = menu->actions().contains(wanted) && wanted->isEnabled();
            menu->close();
            if (offered)
                wanted->trigger();
        });
        look.start(100);
        open();
        spin([&] { return looked; }, 5000);
        if (shown)
            return offered;
    }
    return false;
}

// A point inside a handle of the cursor for a point of it (the regions that move it, not its line), in its view
// widget's pixels; `near` picks the handle closest to a place. No point when it shows none.
std::optional<QPoint> handleOf(HViewCursor* cursor, const QPoint& near, int pointIndex = -1)
{
    std::optional<QPoint> best;
    for (const HitRegion& region : cursor->hitRegions()) {
        if (region.part <= 1 || (pointIndex >= 0 && region.pointIndex != pointIndex))
            continue;
        const QPoint centre = region.area.boundingRect().center();
        if (!region.area.containsPoint(centre, Qt::OddEvenFill))
            continue;
        if (!best || (centre - near).manhattanLength() < (*best - near).manhattanLength())
            best = centre;
    }
    return best;
}

zor::session::Session* sessionOf(const QString& fileId)
{
    zor::config::File* file = zor::shelltest::fileWithId(fileId);
    return file ? dynamic_cast<zor::session::Session*>(&file->session()) : nullptr;
}

// G1's peak on the A-scan's beam, in percent, once the gate found it; -1 when it did not within 10 s.
double g1Peak(QWidget* window)
{
    HCScan* cScan = zor::shelltest::viewOf<HCScan>(window);
    double peak = -1.0;
    spin(
        [&] {
            zor::param::Transaction guard;
            zor::session::Cursor* gate = cScan ? cScan->model()->masterCursor.tryItem() : nullptr;
            if (!gate || !gate->peakFound.get().value() || gate->peak.amplitude() <= 0)
                return false;
            peak = gate->peak.amplitude();
            return true;
        },
        10000);
    return peak;
}

// The maximum a box of the session has measured, in percent; -1 while it has none.
double boxMaximum(const QString& fileId, const QString& name)
{
    zor::param::Transaction guard;
    zor::session::Session* session = sessionOf(fileId);
    auto* box = session ? dynamic_cast<zor::session::Box*>(session->cursorByName(name)) : nullptr;
    return box && box->boxMaxValue.hasResult() ? box->boxMaxValue.get().value() : -1.0;
}

// The scan-plane places (index and depth axes) of a box's corners 0 and 3, as the session stores them.
QList<double> cornersOf(const QString& fileId, const QString& name)
{
    zor::param::Transaction guard;
    zor::session::Session* session = sessionOf(fileId);
    auto* box = session ? dynamic_cast<zor::session::Box*>(session->cursorByName(name)) : nullptr;
    if (!box || box->pointQty.get().value() < 4)
        return {};
    return {box->point[0u]->scanCoordinate(0), box->point[0u]->scanCoordinate(2), box->point[3u]->scanCoordinate(0),
            box->point[3u]->scanCoordinate(2)};
}

std::string listed(const QList<double>& values)
{
    QStringList texts;
    for (double v : values)
        texts << QString::number(v, 'f', 7);
    return texts.join(QLatin1Char(' ')).toStdString();
}

// The mean column of the picture's strong palette colours (above half of the table), or -1 for none.
double strongColumn(const QImage& picture, const QHash<QRgb, int>& ranks)
{
    double sum = 0;
    int n = 0;
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); ++x) {
            const auto found = ranks.constFind(picture.pixel(x, y) | 0xFF000000u);
            if (found != ranks.constEnd() && *found > zor::shelltest::paletteEntries / 2) {
                sum += x;
                ++n;
            }
        }
    return n > 0 ? sum / n : -1.0;
}

// The highest palette place the fan shows within 4 pixels of each hole, summed over the holes; 0 when none.
double holesRank(HSLScan* fan, QWidget* window, const QHash<QRgb, int>& ranks)
{
    const QImage picture = onScreen(window);
    double sum = 0;
    for (const QPoint& hole : holesInWindow(fan, window)) {
        int best = 0;
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx) {
                const QPoint p = hole + QPoint(dx, dy);
                const auto found =
                    picture.rect().contains(p) ? ranks.constFind(picture.pixel(p) | 0xFF000000u) : ranks.constEnd();
                if (found != ranks.constEnd())
                    best = std::max(best, *found);
            }
        sum += best;
    }
    return sum;
}

// How high the A-scan's trace reaches above its lowest drawn row, in pixels, on the screen.
int traceHeight(HAScan* aScan)
{
    const QImage picture = onScreen(aScan->widget());
    const QRgb line = QRgb(viewAppearance.aScanLineColor) | 0xFF000000u;
    int top = picture.height();
    int bottom = -1;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if ((picture.pixel(x, y) | 0xFF000000u) == line) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return bottom >= top ? bottom - top : 0;
}

// The texts of a tree's rows, depth first, with their values.
QStringList rowsOf(const QAbstractItemModel* model, const QModelIndex& parent = QModelIndex())
{
    QStringList rows;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        rows << index.data().toString() + QStringLiteral(" = ") + model->index(row, 1, parent).data().toString();
        rows << rowsOf(model, index);
    }
    return rows;
}

// A point of the view's widget that no cursor's hit region takes (a right click there gives the view's own menu).
std::optional<QPoint> pointOffTheCursors(HView* view)
{
    const QSize size = view->widget()->size();
    for (int y = size.height() / 3; y < size.height() * 2 / 3; y += 7)
        for (int x = size.width() / 5; x < size.width() * 4 / 5; x += 7) {
            bool taken = false;
            for (int i = 0; i < view->cursorManager().count() && !taken; ++i)
                for (const HitRegion& region : view->cursorManager().cursorAt(i)->hitRegions())
                    taken = taken || region.area.boundingRect().adjusted(-4, -4, 4, 4).contains(QPoint(x, y));
            if (!taken)
                return QPoint(x, y);
        }
    return std::nullopt;
}

QString csvAnswer;
QString answerCsvDialog(bool, QWidget*, const QString&, const QString&, const QString&)
{
    return csvAnswer;
}

QString reportAnswer;
QString answerJourneyReportDialog(QWidget*, const QString&, const QString&, const QString&)
{
    return reportAnswer;
}

int columnTitled(QAbstractItemModel* model, const QString& title)
{
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString() == title)
            return c;
    return -1;
}

QStringList columnTitles(QAbstractItemModel* model)
{
    QStringList titles;
    for (int c = 0; c < model->columnCount(); ++c)
        titles << model->headerData(c, Qt::Horizontal).toString();
    return titles;
}

// The lines of a log that give a warning or an error.
QStringList warningsIn(const std::string& log)
{
    QStringList lines;
    for (const QString& line : QString::fromStdString(log).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("WARN ")) || line.startsWith(QLatin1String("ERROR ")) ||
            line.startsWith(QLatin1String("FATAL ")))
            lines << line;
    return lines;
}

class SampleJourneyTest : public zor::shelltest::OpenedSample
{
protected:
    // The whole journey, the opening included, is logged: nothing the user did not cause warns or fails.
    void SetUp() override
    {
        log.emplace();
        OpenedSample::SetUp();
    }
    void TearDown() override
    {
        QCoreApplication::processEvents();
        QStringList warnings = warningsIn(log->take());
        log.reset();
        for (const QString& expected : causedByTheUser)
            warnings.erase(std::remove_if(warnings.begin(), warnings.end(),
                                          [&](const QString& line) { return line.contains(expected); }),
                           warnings.end());
        EXPECT_TRUE(warnings.isEmpty()) << qPrintable(warnings.join(QLatin1Char('\n')));
        OpenedSample::TearDown();
    }
    std::optional<zor::test::LogCapture> log;
    // Warnings that a step of the user's gives by design, by a part of their text.
    QStringList causedByTheUser;

    MainTabWidget* tabs() const { return window->tabWidget(); }
    // The window's command of that name (the registry is found from a widget inside the window).
    QAction* action(const char* name) const
    {
        return zor::gui::Actions::action(QString::fromLatin1(name), window->tabWidget());
    }

    // The views tree's entry of a standard layout under the sample's scan.
    QTreeWidgetItem* layoutEntry(ViewsAndExtractionsTreeView* tree, const QString& path) const
    {
        QString scanLabel;
        {
            zor::param::Transaction guard;
            scanLabel = zor::config::openFile(window->fileId()).config().scans().children().first()->uiNameShort();
        }
        QTreeWidgetItem* scan = childWhere(tree->invisibleRootItem(), 0, scanLabel);
        return scan ? childWhere(scan, ConfigTreeItem::PathColumn, path) : nullptr;
    }

    // The cell of the sheet that holds a view, or null.
    static UTChildSheet* cellOf(HView* view)
    {
        UTChildSheet* cell = nullptr;
        for (QWidget* w = view ? view->widget() : nullptr; w && !cell; w = w->parentWidget())
            cell = qobject_cast<UTChildSheet*>(w);
        return cell;
    }

    // The drag of the S-scan and A-scan layout from the views tree, or null.
    std::unique_ptr<QMimeData> sScanLayoutDrag() const
    {
        auto* dock = qobject_cast<HInstrumentToolbar*>(window->instrumentToolbarDock());
        ViewsAndExtractionsTreeView* tree = dock ? dock->toolBox()->viewsTree() : nullptr;
        QTreeWidgetItem* entry = tree ? layoutEntry(tree, QStringLiteral(":/layouts/1pa/1PAV_1AH.xml")) : nullptr;
        return std::unique_ptr<QMimeData>(entry ? tree->mimeData({entry}) : nullptr);
    }

    // The drag entering the middle of a cell and dropped there, as the mouse does it.
    static void dropOn(UTChildSheet* cell, QMimeData* data)
    {
        const QPoint middle = cell->rect().center();
        QDragEnterEvent enter(middle, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(cell, &enter);
        ASSERT_TRUE(enter.isAccepted()) << "the cell takes the layout's drag";
        QDropEvent drop(QPointF(middle), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(cell, &drop);
        EXPECT_TRUE(drop.isAccepted());
    }

    // What the user made of hole 1: the box's name, its outline in the window and maximum, the table's columns.
    struct Annotated
    {
        QString name;
        QRect outline;
        double maximum = -1.0;
        int nameColumn = -1;
        int commentColumn = -1;
    };

    // The annotation of hole 1 as the user makes it: the beam cursor dragged onto the hole's beam, a box drawn round
    // its echo on the S-scan that reads G1's peak there within 1 dB, and a comment typed into its row.
    void annotateHoleOne(Annotated& done)
    {
        const zor::shelltest::SampleViews views = zor::shelltest::sampleViewsDrawn(window);
        ASSERT_TRUE(views.missing.isEmpty()) << qPrintable(views.missing);
        HSLScan* fan = zor::shelltest::viewOf<HSLScan>(window);
        ASSERT_NE(fan, nullptr);
        const zor::sample::SampleMaker::Hole hole = zor::sample::SampleMaker::holes().first();
        // The user drags the S-scan's beam cursor onto the hole's beam: the A-scan follows.
        ASSERT_TRUE(dragBeamCursor(fan, hole.beam)) << "the S-scan's beam cursor has a handle";
        EXPECT_TRUE(spin([&] { return zor::shelltest::extractedBeam(window) == hole.beam; }, 5000))
            << "the A-scan shows beam " << zor::shelltest::extractedBeam(window);
        const double peak = g1Peak(window);
        ASSERT_GT(peak, zor::sample::SampleMaker::holeEchoPercent / 2) << "G1 reads hole 1's echo";

        const QPoint holePixel = inWindow(fan, window, hole.beam, sampleAt(fan, hole.pathMm));
        const QRect target(holePixel - QPoint(10, 10), QSize(21, 21));
        done.name = drawAnnotationBox(fan, target);
        const QString& name = done.name;
        ASSERT_FALSE(name.isEmpty()) << "a box was added";

        // The box lies where it was dragged, round the hole.
        auto* box = dynamic_cast<HSquareBox*>(fan->cursorManager().cursorAt(fan->cursorManager().indexOfCursor(name)));
        ASSERT_NE(box, nullptr);
        QWidget* viewport = fan->graphicsView()->viewport();
        done.outline =
            QRect(viewport->mapTo(window, box->corner(0)), viewport->mapTo(window, box->corner(3))).normalized();
        EXPECT_LE((done.outline.topLeft() - target.topLeft()).manhattanLength(), 4)
            << done.outline.left() << "," << done.outline.top() << " for " << target.left() << "," << target.top();
        EXPECT_LE((done.outline.bottomRight() - target.bottomRight()).manhattanLength(), 4)
            << done.outline.right() << "," << done.outline.bottom() << " for " << target.right() << ","
            << target.bottom();
        EXPECT_TRUE(done.outline.adjusted(2, 2, -2, -2).contains(holePixel));

        // The annotation table's row: AN1, and its maximum within 1 dB of G1's peak.
        AnnotationWidget* dock = window->annotationDock();
        ASSERT_NE(dock, nullptr);
        dock->show();
        AnnotationTableView* table = dock->table();
        QAbstractItemModel* model = table->model();
        ASSERT_TRUE(spin([&] { return model->rowCount() == 1; }, 5000)) << model->rowCount() << " rows";
        done.nameColumn = columnTitled(model, QStringLiteral("Name"));
        ASSERT_GE(done.nameColumn, 0) << qPrintable(columnTitles(model).join(QLatin1Char('|')));
        EXPECT_EQ(model->index(0, done.nameColumn).data().toString(), QStringLiteral("AN1"));
        ASSERT_TRUE(spin(
            [&] {
                done.maximum = boxMaximum(window->fileId(), name);
                return done.maximum > 0;
            },
            10000))
            << "the box measured its area";
        EXPECT_NEAR(20.0 * std::log10(done.maximum / peak), 0.0, 1.0)
            << done.maximum << " % in the box, G1 " << peak << " %";

        // The comment, typed into its cell after a double click on it.
        for (int c = 0; c < model->columnCount() && done.commentColumn < 0; ++c)
            if (model->headerData(c, Qt::Horizontal).toString().contains(QStringLiteral("Comment")))
                done.commentColumn = c;
        ASSERT_GE(done.commentColumn, 0) << qPrintable(columnTitles(model).join(QLatin1Char('|')));
        const QModelIndex comment = model->index(0, done.commentColumn);
        table->scrollTo(comment);
        QApplication::processEvents();
        const QRect cellRect = table->visualRect(comment);
        ASSERT_TRUE(table->viewport()->rect().intersects(cellRect));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cellRect.center());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cellRect.center());
        // The editor the double click opened, typed into (the window need not hold the focus of the X server, which
        // the windows of tests running beside this one take in turns).
        QLineEdit* editor = nullptr;
        ASSERT_TRUE(spin([&] {
            editor = nullptr;
            for (QLineEdit* line : table->viewport()->findChildren<QLineEdit*>())
                if (line->isVisible())
                    editor = line;
            return editor != nullptr;
        })) << "an editor opens on the cell";
        QTest::keyClicks(editor, QStringLiteral("hole 1, side-drilled"));
        QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_TRUE(
            spin([&] { return model->index(0, done.commentColumn).data().toString() == "hole 1, side-drilled"; }));
    }

    // Drags the S-scan's cursor of the A-scan's beam by a handle onto another beam, at the same sample.
    bool dragBeamCursor(HSLScan* fan, int beam)
    {
        const int from = zor::shelltest::extractedBeam(window);
        HViewCursor* cursor = nullptr;
        for (int i = 0; i < fan->cursorManager().count(); ++i)
            if (HViewCursor* c = fan->cursorManager().cursorAt(i); c && handleOf(c, QPoint()))
                for (const HitRegion& region : c->hitRegions())
                    if (region.part > 1)
                        cursor = cursor ? cursor : c;
        if (!cursor || from < 0)
            return false;
        const int samples = int(fan->viewDataDims().samplesPerBeam);
        const std::optional<QPoint> handle = handleOf(cursor, fan->pixelOfSample(from, samples / 2));
        if (!handle)
            return false;
        int sample = 0;
        for (int k = 0; k < samples; ++k)
            if ((fan->pixelOfSample(from, k) - *handle).manhattanLength() <
                (fan->pixelOfSample(from, sample) - *handle).manhattanLength())
                sample = k;
        QWidget* viewport = fan->graphicsView()->viewport();
        return drag(
            window, viewport->mapTo(window, *handle),
            viewport->mapTo(window, *handle + fan->pixelOfSample(beam, sample) - fan->pixelOfSample(from, sample)));
    }

    // Draws an annotation box as the user does: the S-scan's context menu adds it, then its two corners are dragged
    // to the opposite corners of `target` (window pixels). Returns the box's name, empty when none was added.
    QString drawAnnotationBox(HSLScan* fan, const QRect& target)
    {
        QWidget* viewport = fan->graphicsView()->viewport();
        HViewCursorManager& cursors = fan->cursorManager();
        QStringList before;
        for (int i = 0; i < cursors.count(); ++i)
            before << cursors.cursorAt(i)->name();
        // Right-clicked outside the fan (its top corner is the part's surface line only), away from any cursor.
        const QPoint outside = viewport->mapTo(window, QPoint(8, viewport->height() - 8));
        const bool offered =
            chooseFromMenu([&] { QTest::mouseClick(window->windowHandle(), Qt::RightButton, Qt::NoModifier, outside); },
                           action("annotation_rectbox"));
        EXPECT_TRUE(offered) << "the S-scan's context menu offers a new annotation box";
        HSquareBox* box = nullptr;
        spin(
            [&] {
                QApplication::processEvents();
                for (int i = 0; i < cursors.count(); ++i)
                    if (auto* found = dynamic_cast<HSquareBox*>(cursors.cursorAt(i));
                        found && !before.contains(found->name()))
                        box = found;
                return box != nullptr;
            },
            3000);
        if (!box)
            return QString();
        box->updateGeometry();
        QApplication::processEvents();
        // Corner 0 goes to the target's corner on its side of corner 3, then corner 3 to the opposite one.
        const QPoint c0 = viewport->mapTo(window, box->corner(0));
        const QPoint c3 = viewport->mapTo(window, box->corner(3));
        const QPoint to0(c0.x() <= c3.x() ? target.left() : target.right(),
                         c0.y() <= c3.y() ? target.top() : target.bottom());
        const QPoint to3(c0.x() <= c3.x() ? target.right() : target.left(),
                         c0.y() <= c3.y() ? target.bottom() : target.top());
        // Only a press on a handle moves the box: elsewhere it would start dragging the whole cell away.
        const std::optional<QPoint> h0 = handleOf(box, box->corner(0));
        if (!h0 || (*h0 - box->corner(0)).manhattanLength() > 6) {
            ADD_FAILURE() << "no handle at the box's corner";
            return QString();
        }
        if (!drag(window, viewport->mapTo(window, *h0), to0 + (viewport->mapTo(window, *h0) - c0))) {
            ADD_FAILURE() << "the press on the box's corner moved the cell";
            return QString();
        }
        box->updateGeometry();
        const std::optional<QPoint> h3 = handleOf(box, box->corner(3));
        if (!h3 || (*h3 - box->corner(3)).manhattanLength() > 6) {
            ADD_FAILURE() << "no handle at the box's opposite corner";
            return QString();
        }
        const QPoint at3 = viewport->mapTo(window, box->corner(3));
        if (!drag(window, viewport->mapTo(window, *h3), to3 + (viewport->mapTo(window, *h3) - at3))) {
            ADD_FAILURE() << "the press on the box's opposite corner moved the cell";
            return QString();
        }
        return box->name();
    }
};

} // namespace

// The sample's first sheet stands as the file stored it; the user adds a sheet with the tab bar's button and drags
// the S-scan and A-scan layout onto its empty cell. A layout with a C-scan is not offered for a sectorial scan: the
// C-scan comes in the stored sheet, which the later steps use.
TEST_F(SampleJourneyTest, aStandardLayoutDroppedFromTheViewsTreeIntoANewSheetDrawsTheHolesEchoesAndTheTrace)
{
    auto* dock = qobject_cast<HInstrumentToolbar*>(window->instrumentToolbarDock());
    ASSERT_NE(dock, nullptr);
    ViewsAndExtractionsTreeView* tree = dock->toolBox()->viewsTree();
    const QString path = QStringLiteral(":/layouts/1pa/1PAV_1AH.xml");
    QTreeWidgetItem* entry = layoutEntry(tree, path);
    ASSERT_NE(entry, nullptr) << "the views tree offers the S-scan and A-scan layout under the sample's scan";

    auto* corner = qobject_cast<QToolBar*>(tabs()->cornerWidget(Qt::TopRightCorner));
    ASSERT_NE(corner, nullptr);
    QWidget* addButton = corner->widgetForAction(action("layout_addTabSheet"));
    ASSERT_NE(addButton, nullptr);
    const int sheets = tabs()->count();
    QTest::mouseClick(addButton, Qt::LeftButton);
    ASSERT_TRUE(spin([&] { return tabs()->count() == sheets + 1; }));
    Sheet* sheet = tabs()->sheet(tabs()->currentIndex());
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(tabs()->currentIndex(), sheets) << "the new sheet is in front";
    QList<UTChildSheet*> cells;
    for (UTChildSheet* cell : sheet->findChildren<UTChildSheet*>())
        if (cell->isLeaf())
            cells << cell;
    ASSERT_EQ(cells.size(), 1) << "a new sheet is one empty cell";
    UTChildSheet* cell = cells.first();

    // What the drag from the tree carries, entering and dropped on the cell's middle.
    std::unique_ptr<QMimeData> data(tree->mimeData({entry}));
    ASSERT_NE(data, nullptr);
    const QPoint middle = cell->rect().center();
    QDragEnterEvent enter(middle, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(cell, &enter);
    ASSERT_TRUE(enter.isAccepted()) << "the cell takes the layout's drag";
    QDropEvent drop(QPointF(middle), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(cell, &drop);
    EXPECT_TRUE(drop.isAccepted());

    HSLScan* fan = nullptr;
    HAScan* aScan = nullptr;
    ASSERT_TRUE(spin(
        [&] {
            const QList<HSLScan*> fans = zor::shelltest::viewsOf<HSLScan>(sheet);
            const QList<HAScan*> aScans = zor::shelltest::viewsOf<HAScan>(sheet);
            fan = fans.size() == 1 ? fans.first() : nullptr;
            aScan = aScans.size() == 1 ? aScans.first() : nullptr;
            return fan && aScan && aScan->widget();
        },
        10000))
        << "the new sheet holds one S-scan and one A-scan";
    zor::shelltest::hideCursors(fan);
    zor::shelltest::hideCursors(aScan);

    // Both holes' echoes in the strongest colours of the fan's palette, and the A-scan's trace in its line colour.
    const QHash<QRgb, int> ranks = zor::shelltest::paletteRanks(fan->viewState().colorTable);
    QList<QPoint> holes;
    int seen = 0;
    int trace = 0;
    QImage aPicture;
    const bool drawn = spin(
        [&] {
            const QImage picture = onScreen(window);
            holes = holesInWindow(fan, window);
            seen = 0;
            for (const QPoint& hole : holes)
                seen += strongEchoNear(picture, hole, ranks) ? 1 : 0;
            aPicture = onScreen(aScan->widget());
            trace = zor::shelltest::countColour(aPicture, QRgb(viewAppearance.aScanLineColor));
            return seen == holes.size() && trace > aPicture.width() / 2;
        },
        20000);
    EXPECT_TRUE(drawn) << seen << " of " << holes.size() << " holes' echoes, " << trace << " trace pixels";
    EXPECT_EQ(holes.size(), 2);
    // The first sheet, with its C-scan, is still there behind the new one.
    EXPECT_EQ(zor::shelltest::viewsOf<HCScan>(tabs()->sheet(0)).size(), 1);
}

// A layout dragged onto the cell of the S-scan that holds an annotation: the question names the annotation the view
// takes with it and the views drawn from it, Cancel leaves view and annotation as they were, Yes replaces the view
// and closes the views drawn from it.
TEST_F(SampleJourneyTest,
       aLayoutDroppedOnAnAnnotatedViewNamesTheAnnotationAndThePaletteItResetsAndCancelKeepsViewAndAnnotation)
{
    ASSERT_TRUE(zor::shelltest::sampleViewsDrawn(window).missing.isEmpty());
    HSLScan* fan = zor::shelltest::viewOf<HSLScan>(window);
    ASSERT_NE(fan, nullptr);
    const QString name = fan->addSquareBox(-1, true);
    ASSERT_FALSE(name.isEmpty());
    const auto annotations = [&] {
        zor::param::Transaction guard;
        zor::session::Session* session = sessionOf(window->fileId());
        return session ? session->annotations.children().size() : -1;
    };
    ASSERT_EQ(annotations(), 1);
    UTChildSheet* cell = cellOf(fan);
    ASSERT_NE(cell, nullptr) << "the S-scan's cell";
    const std::unique_ptr<QMimeData> data = sScanLayoutDrag();
    ASSERT_NE(data, nullptr);
    const auto dropOnCell = [&] { dropOn(cell, data.get()); };
    {
        zor::shelltest::Answers cancel({QMessageBox::Cancel});
        dropOnCell();
        QApplication::processEvents();
        ASSERT_EQ(cancel.texts.size(), 1) << "one question";
        EXPECT_EQ(cancel.titles.first(), QStringLiteral("Closing view"));
        // The annotation by its name; the gates stand where the file put them, so none is named.
        EXPECT_EQ(cancel.texts.first(),
                  QStringLiteral("1 annotation(s) marked on this view will be deleted with it: AN1. The dropped layout "
                                 "resets the view's palette. 2 views is/are extracted from this view. The extracted "
                                 "view(s) will be closed at the same time. Do you want to continue?"));
    }
    EXPECT_EQ(zor::shelltest::viewOf<HSLScan>(window), fan) << "the S-scan stays";
    EXPECT_EQ(annotations(), 1) << "and its annotation";
    EXPECT_GE(fan->cursorManager().indexOfCursor(name), 0);

    // The question says that the dropped layout brings its own palette: a palette chosen on the view is gone after
    // the drop. A gate moved on the A-scan goes with that A-scan, which is drawn from the S-scan: the dropped layout's
    // A-scan brings its gates where the sheet's gates first stood.
    const zor::shelltest::GatePositions gates = zor::shelltest::gatePositionsOf(window->fileId());
    ASSERT_TRUE(gates.contains(QStringLiteral("G1")));
    const auto paletteOfTheSScan = [&] {
        HSLScan* shown = zor::shelltest::viewOf<HSLScan>(window);
        zor::param::Transaction guard;
        return shown && shown->model() ? shown->model()->options.palette.get().value() : QString();
    };
    const QString palette = paletteOfTheSScan();
    QString chosen;
    {
        // Asked whether the other views take it too: no.
        zor::shelltest::Answers no({QMessageBox::No});
        {
            zor::param::Transaction guard;
            for (const auto& choice : fan->model()->options.palette.enumValues(false))
                if (chosen.isEmpty() && choice.first != palette)
                    chosen = choice.first;
            ASSERT_FALSE(chosen.isEmpty());
            fan->model()->options.palette.setValue(zor::BaseType<QString>(chosen));
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        ASSERT_TRUE(spin([&] { return no.texts.size() == 1; }, 10000));
    }
    {
        zor::param::Transaction guard;
        zor::session::Cursor* g1 = nullptr;
        for (zor::param::Param* child : sessionOf(window->fileId())->cursors.children())
            if (auto* cursor = dynamic_cast<zor::session::Cursor*>(child);
                cursor && cursor->shortName.get().value() == QStringLiteral("G1"))
                g1 = cursor;
        ASSERT_NE(g1, nullptr);
        g1->point[0u]->moveToSample(g1->point[0u]->sample() + 20);
        g1->point[0u]->amplitudeLeaf().setValue(zor::datatype::Amplitude(13.5));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    ASSERT_EQ(paletteOfTheSScan(), chosen);
    const QList<QPair<int, double>> moved =
        zor::shelltest::gatePositionsOf(window->fileId()).value(QStringLiteral("G1"));
    ASSERT_NE(moved, gates.value(QStringLiteral("G1")));
    // The sheet's A-scan follows the S-scan's cursor and its C-scan the A-scan's: both are drawn from the S-scan.
    const auto viewModels = [&] {
        QStringList names;
        zor::param::Transaction guard;
        if (zor::session::Session* session = sessionOf(window->fileId()))
            for (zor::param::Param* view : session->views.children())
                names.append(view->objectName());
        return names;
    };
    const QStringList before = viewModels();
    ASSERT_EQ(before.size(), 3);
    ASSERT_EQ(zor::shelltest::viewsOf<HAScan>(window).size(), 1);
    ASSERT_EQ(zor::shelltest::viewsOf<HCScan>(window).size(), 1);
    {
        zor::shelltest::Answers yes({QMessageBox::Yes});
        dropOnCell();
        // The layout loads first, beside the old A-scan; the views drawn from the S-scan close after it.
        const auto replaced = [&] {
            const QStringList now = viewModels();
            return annotations() == 0 && now.size() == 2 &&
                   std::none_of(now.begin(), now.end(), [&](const QString& name) { return before.contains(name); });
        };
        ASSERT_TRUE(spin(replaced, 10000))
            << annotations() << " annotations, views " << qPrintable(viewModels().join(QLatin1Char(' ')));
        ASSERT_EQ(yes.texts.size(), 1);
        EXPECT_EQ(yes.texts.first(),
                  QStringLiteral("1 annotation(s) marked on this view will be deleted with it: AN1. The dropped layout "
                                 "resets the view's palette. The dropped layout replaces the gate(s) G1, whose place "
                                 "or level was changed, by its own. 2 views is/are extracted from this view. The "
                                 "extracted view(s) will be closed at the same time. Do you want to continue?"));
    }
    // What stays is the dropped layout: its S-scan, and its A-scan on that S-scan's cursor.
    HSLScan* dropped = zor::shelltest::viewOf<HSLScan>(window);
    ASSERT_NE(dropped, nullptr);
    EXPECT_FALSE(before.contains(dropped->viewName()));
    const QList<HAScan*> ascans = zor::shelltest::viewsOf<HAScan>(window);
    ASSERT_EQ(ascans.size(), 1);
    EXPECT_TRUE(zor::shelltest::viewsOf<HCScan>(window).isEmpty());
    {
        zor::param::Transaction guard;
        zor::session::Cursor* master = ascans.first()->masterCursor();
        ASSERT_NE(master, nullptr);
        EXPECT_EQ(master->ownerView.get().value(), dropped->viewName());
    }
    EXPECT_EQ(paletteOfTheSScan(), palette);
    const auto sortedPositions = [](const zor::shelltest::GatePositions& of) {
        QList<QList<QPair<int, double>>> positions = of.values();
        std::sort(positions.begin(), positions.end());
        return positions;
    };
    // The new A-scan places its gates as it draws.
    zor::shelltest::GatePositions after;
    spin(
        [&] {
            after = zor::shelltest::gatePositionsOf(window->fileId());
            return sortedPositions(after) == sortedPositions(gates);
        },
        10000);
    // Named as the view's first gates: the replaced A-scan's gates went before the layout's came.
    EXPECT_EQ(after.keys(), gates.keys());
    EXPECT_EQ(sortedPositions(after), sortedPositions(gates));
    EXPECT_FALSE(after.values().contains(moved));
}

// The box drawn round hole 1 on the S-scan reads that echo's maximum, which G1 on the A-scan's beam through the same
// hole reads as its peak, and takes the comment typed into its row.
TEST_F(SampleJourneyTest, anAnnotationBoxDrawnRoundHoleOneReadsG1sPeakAndTakesATypedComment)
{
    Annotated done;
    annotateHoleOne(done);
}

// The box, its comment and its reading come back after File > Save, File > Close and the file opened again.
TEST_F(SampleJourneyTest, theAnnotationBoxComesBackWithItsPlaceReadingAndCommentAfterASaveAndAReopening)
{
    Annotated done;
    annotateHoleOne(done);
    ASSERT_FALSE(HasFatalFailure());
    const QString& name = done.name;
    const QRect& outline = done.outline;
    const double maximum = done.maximum;
    const int nameColumn = done.nameColumn;
    const int commentColumn = done.commentColumn;
    const QList<double> corners = cornersOf(window->fileId(), name);
    ASSERT_EQ(corners.size(), 4);

    // File > Save, File > Close, and the file opened again.
    const QString path = QFileInfo(sample.path()).absoluteFilePath();
    const QByteArray before = zor::shelltest::bytesOf(path);
    action("file_saveFile")->trigger();
    ASSERT_TRUE(spin([&] { return zor::shelltest::bytesOf(path) != before; }, 10000)) << "the file is written";
    {
        // Saved just now: nothing is unsaved, and the close asks the ordinary confirmation.
        zor::shelltest::Answers close({QMessageBox::Close});
        action("file_closeFile")->trigger();
        ASSERT_TRUE(spin([&] { return window->fileId().isEmpty(); }, 5000)) << "the file closes";
        EXPECT_EQ(close.titles, QStringList{"Close File"});
        EXPECT_EQ(close.texts, QStringList{"Are you sure you want to close file \"plate.duzozi\"?"});
    }
    zor::shelltest::closeEveryWindowAndFile();

    window = zor::shelltest::openSampleWindow(path);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(zor::shelltest::sampleViewsDrawn(window).missing.isEmpty());
    HSLScan* fan = zor::shelltest::viewOf<HSLScan>(window);
    ASSERT_NE(fan, nullptr);
    // The reopened views number their cursors afresh: the box is the session's one annotation.
    QString reopened;
    {
        zor::param::Transaction guard;
        zor::session::Session* session = sessionOf(window->fileId());
        ASSERT_TRUE(session);
        ASSERT_EQ(session->annotations.children().size(), 1);
        reopened = session->annotations.children().first()->objectName();
    }
    // Back where it was drawn, to the stored precision.
    const QList<double> cornersAgain = cornersOf(window->fileId(), reopened);
    ASSERT_EQ(cornersAgain.size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(cornersAgain.at(i), corners.at(i), 1e-6) << listed(cornersAgain) << " for " << listed(corners);
    const int index = fan->cursorManager().indexOfCursor(reopened);
    ASSERT_GE(index, 0) << "the box is back on the S-scan";
    auto* box = dynamic_cast<HSquareBox*>(fan->cursorManager().cursorAt(index));
    ASSERT_NE(box, nullptr);
    box->updateGeometry();
    QWidget* viewport = fan->graphicsView()->viewport();
    const QRect again =
        QRect(viewport->mapTo(window, box->corner(0)), viewport->mapTo(window, box->corner(3))).normalized();
    EXPECT_LE((again.topLeft() - outline.topLeft()).manhattanLength(), 2);
    EXPECT_LE((again.bottomRight() - outline.bottomRight()).manhattanLength(), 2);
    double reread = -1.0;
    EXPECT_TRUE(spin(
        [&] {
            reread = boxMaximum(window->fileId(), reopened);
            return reread > 0;
        },
        10000));
    EXPECT_DOUBLE_EQ(reread, maximum) << "the same samples as before";
    window->annotationDock()->show();
    QAbstractItemModel* model = window->annotationDock()->table()->model();
    ASSERT_TRUE(spin([&] { return model->rowCount() == 1; }, 5000));
    EXPECT_EQ(model->index(0, nameColumn).data().toString(), QStringLiteral("AN1"));
    EXPECT_EQ(model->index(0, commentColumn).data().toString(), QStringLiteral("hole 1, side-drilled"));
    {
        zor::param::Transaction guard;
        zor::session::Session* session = sessionOf(window->fileId());
        ASSERT_TRUE(session && session->annotations.hasChild(reopened));
        auto* annotation = dynamic_cast<zor::session::AnnotationBox*>(session->annotations[reopened]);
        ASSERT_NE(annotation, nullptr);
        EXPECT_EQ(annotation->annotationText(0) + annotation->annotationText(1), "hole 1, side-drilled");
    }
}

// G1 dragged on the A-scan of hole 2's beam onto that hole's echo, by its two ends: the C-scan draws the second
// hole's band, its CSV export has it in those beams' columns, G1's readings are that echo's, and the gate comes back
// where it was after a save and a reopening.
TEST_F(SampleJourneyTest, gateG1DraggedOntoHoleTwoShowsItsBandOnTheCScanAndInItsCsvExportAndReadsItsEchoAfterAReopening)
{
    ASSERT_TRUE(zor::shelltest::sampleViewsDrawn(window).missing.isEmpty());
    HSLScan* fan = zor::shelltest::viewOf<HSLScan>(window);
    HAScan* aScan = zor::shelltest::viewOf<HAScan>(window);
    HCScan* cScan = zor::shelltest::viewOf<HCScan>(window);
    ASSERT_TRUE(fan && aScan && cScan);
    const zor::sample::SampleMaker::Hole hole = zor::sample::SampleMaker::holes().at(1);
    const QHash<QRgb, int> ranks = zor::shelltest::paletteRanks(cScan->viewState().colorTable);
    const double holeOneColumn = strongColumn(onScreen(cScan->widget()), ranks);
    ASSERT_GE(holeOneColumn, 0.0) << "the C-scan shows hole 1's band in G1";

    ASSERT_TRUE(dragBeamCursor(fan, hole.beam)) << "the S-scan's beam cursor has a handle";
    ASSERT_TRUE(spin([&] { return zor::shelltest::extractedBeam(window) == hole.beam; }, 5000))
        << "the A-scan shows beam " << zor::shelltest::extractedBeam(window);

    HViewCursor* g1 = zor::shelltest::g1CursorOf(aScan, cScan);
    ASSERT_TRUE(g1) << "the C-scan shows G1";
    ASSERT_TRUE(spin([&] { return g1->position2().x() < g1->position3().x() - 4; }, 10000)) << "G1 has its pixels";
    const auto ends = [&] { return zor::shelltest::gateEndsOf(cScan); };
    const QPair<double, double> before = ends();
    ASSERT_LT(before.second, hole.pathMm) << "G1 starts short of hole 2";
    // The stop first, beyond the hole, then the start just before it, each by its end on the trace.
    const double wantedStart = hole.pathMm - 1.5;
    const double wantedStop = hole.pathMm + 1.5;
    QWidget* widget = aScan->widget();
    const auto pixelOf = [&](double path) {
        const double perMm = (g1->position3().x() - g1->position2().x()) / (ends().second - ends().first);
        return QPoint(g1->position2().x() + int(std::lround((path - ends().first) * perMm)), g1->position2().y());
    };
    const double perMm = (g1->position3().x() - g1->position2().x()) / (before.second - before.first);
    ASSERT_TRUE(drag(window, widget->mapTo(window, g1->position3()), widget->mapTo(window, pixelOf(wantedStop))))
        << "the press on G1's stop moved the cell";
    ASSERT_TRUE(drag(window, widget->mapTo(window, g1->position2()), widget->mapTo(window, pixelOf(wantedStart))))
        << "the press on G1's start moved the cell";
    const QPair<double, double> moved = ends();
    EXPECT_NEAR(moved.first, wantedStart, 3.0 / perMm) << "within a few pixels of the mouse";
    EXPECT_NEAR(moved.second, wantedStop, 3.0 / perMm);

    // G1's readings, those its tags show: hole 2's echo, its depth and its sound path.
    const auto readings = [&] {
        QMap<QString, double> values;
        zor::param::Transaction guard;
        auto& pool = zor::view::viewFile(cScan->viewDataDims()).measurementsPool();
        for (const char* name : {"G1peakAmp", "G1peakDepthNonCorr", "G1peakMP"})
            if (auto* leaf = dynamic_cast<zor::param::Leaf*>(pool.findChild(QString::fromLatin1(name)));
                leaf && leaf->isValid())
                values[QString::fromLatin1(name)] = leaf->value().toDouble();
        return values;
    };
    QMap<QString, double> read;
    EXPECT_TRUE(spin(
        [&] {
            read = readings();
            return read.size() == 3 && read.value("G1peakAmp") > zor::sample::SampleMaker::holeEchoPercent / 2 &&
                   std::abs(read.value("G1peakMP") - hole.pathMm) < 1.0;
        },
        10000))
        << read.value("G1peakAmp") << " %, " << read.value("G1peakMP") << " mm of " << read.size() << " readings";
    EXPECT_GT(read.value("G1peakDepthNonCorr"), 1.0) << "below the surface";
    EXPECT_LT(read.value("G1peakDepthNonCorr"), hole.pathMm);

    // The C-scan's band moves to the beams that see hole 2.
    double holeTwoColumn = -1.0;
    zor::shelltest::Band band;
    EXPECT_TRUE(spin(
        [&] {
            const QImage picture = onScreen(cScan->widget());
            band = zor::shelltest::bandOf(picture, ranks);
            holeTwoColumn = strongColumn(picture, ranks);
            return band.shown() && std::abs(holeTwoColumn - holeOneColumn) > picture.width() / 10;
        },
        15000))
        << "band in " << band.rowsWithTheHole << " of " << band.rows << " rows, at column " << holeTwoColumn
        << " (hole 1's at " << holeOneColumn << ")";

    // File > Export of the C-scan from its context menu: one row per encoder position after the header, and on each
    // the strongest value in the columns of the beams that see hole 2.
    const QString csv = QFileInfo(sample.dir.filePath(QStringLiteral("journey-cscan.csv"))).absoluteFilePath();
    csvAnswer = csv;
    zor::config::CSVDoc::setFileDialog(&answerCsvDialog);
    const std::optional<QPoint> free = pointOffTheCursors(cScan);
    ASSERT_TRUE(free) << "a place on the C-scan that no cursor takes";
    const bool exported = chooseFromMenu(
        [&] {
            QTest::mouseClick(window->windowHandle(), Qt::RightButton, Qt::NoModifier,
                              cScan->widget()->mapTo(window, *free));
        },
        action("view_exportToCSV"));
    zor::config::CSVDoc::setFileDialog(nullptr);
    EXPECT_TRUE(exported) << "the C-scan's context menu offers the export";
    const QList<QByteArray> lines = zor::shelltest::bytesOf(csv).split('\n');
    const int header = int(lines.indexOf("#CSV File Version,1.3"));
    ASSERT_GE(header, 0) << "the CSV header";
    QList<QList<double>> rows;
    for (int i = header + 1; i < lines.size(); ++i) {
        if (lines.at(i).isEmpty() || lines.at(i).startsWith('#'))
            continue;
        QList<double> values;
        for (const QByteArray& field : lines.at(i).split(',').mid(1))
            values << (field.isEmpty() ? -1.0 : field.toDouble());
        rows << values;
    }
    EXPECT_EQ(rows.size(), 301) << "one row per encoder position";
    int onHoleTwo = 0;
    for (const QList<double>& row : rows) {
        const int strongest = int(std::max_element(row.begin(), row.end()) - row.begin());
        onHoleTwo += std::abs(strongest - hole.beam) <= 3 && row.at(strongest) > 40.0 ? 1 : 0;
    }
    EXPECT_EQ(onHoleTwo, rows.size()) << "rows whose strongest column is a beam through hole 2";

    // Saved, closed and opened again: G1 where it was moved, reading the same echo.
    const QString path = QFileInfo(sample.path()).absoluteFilePath();
    const QByteArray bytes = zor::shelltest::bytesOf(path);
    const zor::shelltest::GatePositions gates = zor::shelltest::gatePositionsOf(window->fileId());
    action("file_saveFile")->trigger();
    ASSERT_TRUE(spin([&] { return zor::shelltest::bytesOf(path) != bytes; }, 10000)) << "the file is written";
    {
        zor::shelltest::Answers close({QMessageBox::Close});
        action("file_closeFile")->trigger();
        ASSERT_TRUE(spin([&] { return window->fileId().isEmpty(); }, 5000)) << "the file closes";
        EXPECT_EQ(close.texts, QStringList{"Are you sure you want to close file \"plate.duzozi\"?"}) << "saved";
    }
    zor::shelltest::closeEveryWindowAndFile();
    window = zor::shelltest::openSampleWindow(path);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(zor::shelltest::sampleViewsDrawn(window).missing.isEmpty()) << "hole 2's band in G1 again";
    cScan = zor::shelltest::viewOf<HCScan>(window);
    const zor::shelltest::GatePositions again = zor::shelltest::gatePositionsOf(window->fileId());
    ASSERT_EQ(again.value("G1").size(), 2);
    EXPECT_NEAR(again.value("G1").at(0).second, gates.value("G1").at(0).second, 1e-6);
    EXPECT_NEAR(again.value("G1").at(1).second, gates.value("G1").at(1).second, 1e-6);
    EXPECT_EQ(zor::shelltest::extractedBeam(window), hole.beam) << "the A-scan on hole 2's beam";
    QMap<QString, double> reread;
    EXPECT_TRUE(spin(
        [&] {
            reread = readings();
            return reread.size() == 3 && std::abs(reread.value("G1peakAmp") - read.value("G1peakAmp")) < 0.5;
        },
        10000))
        << reread.value("G1peakAmp") << " % for " << read.value("G1peakAmp") << " %";
    EXPECT_NEAR(reread.value("G1peakMP"), read.value("G1peakMP"), 0.05);
}

// The analysis gain raised by 6 dB on the tool box's Scan page, typed into its row as a user does: the S-scan and
// the A-scan redraw brighter and G1 reads about twice the echo; typed back to 0 dB, they read as before.
TEST_F(SampleJourneyTest, sixDecibelsOfSoftwareGainTypedOnTheScanPageDoubleG1sReadingAndBrightenTheViews)
{
    ASSERT_TRUE(zor::shelltest::sampleViewsDrawn(window).missing.isEmpty());
    HSLScan* fan = zor::shelltest::viewOf<HSLScan>(window);
    HAScan* aScan = zor::shelltest::viewOf<HAScan>(window);
    ASSERT_TRUE(fan && aScan);
    const double before = g1Peak(window);
    ASSERT_GT(before, 5.0);
    ASSERT_LT(before, 45.0) << "room for twice the echo below full screen height on the A-scan's beam";
    const QHash<QRgb, int> ranks = zor::shelltest::paletteRanks(fan->viewState().colorTable);
    const double fanBefore = holesRank(fan, window, ranks);
    const int traceBefore = traceHeight(aScan);
    ASSERT_GT(fanBefore, 0.0);

    auto* dock = qobject_cast<HInstrumentToolbar*>(window->instrumentToolbarDock());
    ASSERT_NE(dock, nullptr);
    HInstrumentToolbarWidget* box = dock->toolBox();
    ParamTreeView* tree = box->scanView()->tree();
    box->setCurrentWidget(box->scanView());
    ASSERT_TRUE(spin([&] { return tree->isVisible(); }));
    const auto typeGain = [&](const QString& text) {
        const QAbstractItemModel* model = tree->model();
        const QModelIndexList found = model->match(model->index(0, 0), Qt::DisplayRole, QStringLiteral("Software Gain"),
                                                   1, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << "the Scan page lists the software gain:\n"
                                   << qPrintable(rowsOf(model).join('\n'));
        const QModelIndex value = found.first().siblingAtColumn(1);
        tree->scrollTo(value);
        QApplication::processEvents();
        const QRect cell = tree->visualRect(value);
        ASSERT_FALSE(cell.isEmpty());
        // A click on a value opens its editor.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QWidget* editor = nullptr;
        ASSERT_TRUE(spin([&] {
            editor = nullptr;
            for (QWidget* child : tree->viewport()->findChildren<QWidget*>())
                if (child->isVisible() && qobject_cast<QAbstractSpinBox*>(child))
                    editor = child;
            return editor != nullptr;
        })) << "an editor opens on the gain";
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    };
    const auto gain = [&] {
        zor::param::Transaction guard;
        return zor::view::viewScan(fan->viewDataDims()).softwareGain.get().value();
    };

    typeGain(QStringLiteral("6"));
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(spin([&] { return std::abs(gain() - 6.0) < 1e-9; })) << gain() << " dB";
    double after = -1.0;
    EXPECT_TRUE(spin(
        [&] {
            after = g1Peak(window);
            return std::abs(after / before - 2.0) < 0.1;
        },
        10000))
        << after << " % for " << before << " %";
    double fanAfter = 0;
    int traceAfter = 0;
    EXPECT_TRUE(spin(
        [&] {
            fanAfter = holesRank(fan, window, ranks);
            traceAfter = traceHeight(aScan);
            return fanAfter > fanBefore * 1.15 && traceAfter > traceBefore * 3 / 2;
        },
        10000))
        << "the holes' palette places " << fanAfter << " for " << fanBefore << ", trace " << traceAfter
        << " pixels high for " << traceBefore;

    typeGain(QStringLiteral("0"));
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(spin([&] { return std::abs(gain()) < 1e-9; })) << gain() << " dB";
    double back = -1.0;
    EXPECT_TRUE(spin(
        [&] {
            back = g1Peak(window);
            return std::abs(back - before) < 0.05;
        },
        10000))
        << back << " % for " << before << " %";
    EXPECT_TRUE(spin([&] { return std::abs(holesRank(fan, window, ranks) - fanBefore) < fanBefore * 0.02; }, 10000));
}

// Report > Create Report... after the annotation of hole 1, the report dialog accepted: the PDF holds, in this order,
// the title, the set-up tables, the views' captions, G1's row with the value its readings show and AN1 with its
// comment; the page with the sheet's picture shows the S-scan's palette colours.
TEST_F(SampleJourneyTest, theReportFromTheMenuHoldsTheSetUpTheViewsG1sRowAndTheAnnotationWithItsComment)
{
    // The report warns that the sample's hardware has no damping setting to list.
    causedByTheUser << QStringLiteral("deviceFeaturesSelections.operator[\"damping\"] item not found");
    Annotated done;
    annotateHoleOne(done);
    ASSERT_FALSE(HasFatalFailure());
    HSLScan* fan = zor::shelltest::viewOf<HSLScan>(window);
    ASSERT_NE(fan, nullptr);
    const QSet<QRgb> palette = zor::shelltest::paletteColours(fan);
    QString g1Amplitude;
    {
        zor::param::Transaction guard;
        auto& pool = zor::view::viewFile(fan->viewDataDims()).measurementsPool();
        auto* leaf = dynamic_cast<zor::param::Leaf*>(pool.findChild(QStringLiteral("G1peakAmp")));
        ASSERT_TRUE(leaf && leaf->isValid());
        g1Amplitude = leaf->uiLeaf()->contentsString();
    }
    ASSERT_FALSE(g1Amplitude.isEmpty());

    const QString pdf = QFileInfo(sample.dir.filePath(QStringLiteral("journey.pdf"))).absoluteFilePath();
    reportAnswer = pdf;
    SheetReport::setFileDialog(&answerJourneyReportDialog);
    QTimer accept;
    QObject::connect(&accept, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<ReportDialog*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    accept.start(20);
    action("report_createreport")->trigger();
    const bool written = spin([&] { return QFileInfo(pdf).size() > 0; }, 30000);
    accept.stop();
    SheetReport::setFileDialog(nullptr);
    ASSERT_TRUE(written) << "the report is written";

    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString all = QString::fromUtf8(text.readAllStandardOutput());
    // The views' captions open their rows of the cursor table; G1's row is the A-scan's.
    const QStringList inOrder{
        QStringLiteral("Inspection Report"), QStringLiteral("Probe 1"),       QStringLiteral("Wedge 1"),
        QStringLiteral("Part Info"),         QStringLiteral("1: S1 S-Scan/"), QStringLiteral("2: S1 A-Scan/G1 "),
        QStringLiteral("3: S1 C-Scan/"),     QStringLiteral("AN1"),           QStringLiteral("hole 1, side-drilled")};
    int at = 0;
    for (const QString& expected : inOrder) {
        const int found = all.indexOf(expected, at);
        ASSERT_GE(found, 0) << "\"" << qPrintable(expected) << "\" after place " << at << " in\n" << qPrintable(all);
        at = found + expected.size();
    }
    const int g1 = all.indexOf(QStringLiteral("2: S1 A-Scan/G1 "));
    EXPECT_TRUE(all.mid(g1, all.indexOf(QLatin1Char('\n'), g1) - g1).contains(g1Amplitude))
        << "G1's row shows " << qPrintable(g1Amplitude);

    // The first page carries the sheet's picture: the S-scan's colours stand on it.
    QTemporaryDir pictures;
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                              QStringLiteral("1"), QStringLiteral("-r"), QStringLiteral("100"),
                                              QStringLiteral("-png"), pdf, pictures.filePath(QStringLiteral("page"))});
    ASSERT_TRUE(render.waitForFinished(30000));
    const QStringList pages = QDir(pictures.path()).entryList({QStringLiteral("page*.png")});
    ASSERT_EQ(pages.size(), 1);
    const QImage page(pictures.filePath(pages.first()));
    ASSERT_FALSE(page.isNull());
    QSet<QRgb> seen;
    for (int y = 0; y < page.height(); y += 2)
        for (int x = 0; x < page.width(); x += 2) {
            const QRgb pixel = page.pixel(x, y) | 0xFF000000u;
            if (palette.contains(pixel) && qRed(pixel) != qGreen(pixel))
                seen.insert(pixel);
        }
    EXPECT_GT(seen.size(), 20) << "colours of the S-scan's palette on the first page";
}

// G1's level lowered to 17.3 %, the file saved and opened again: a layout dropped on the S-scan names G1 as a gate the
// user changed, as it does in the session that changed it, and after Yes the layout's G1 stands at its own level.
TEST_F(SampleJourneyTest, aLayoutDroppedAfterAReopeningNamesTheGateMovedBeforeTheSave)
{
    ASSERT_TRUE(zor::shelltest::sampleViewsDrawn(window).missing.isEmpty());
    const auto level = [&](const QString& shortName) {
        zor::param::Transaction guard;
        zor::session::Session* session = sessionOf(window->fileId());
        for (zor::param::Param* child : session ? session->cursors.children() : QList<zor::param::Param*>())
            if (auto* cursor = dynamic_cast<zor::session::Cursor*>(child);
                cursor && cursor->shortName.get().value() == shortName && cursor->pointQty.get().value() > 0)
                return cursor->point[0u]->amplitude();
        return -1.0;
    };
    ASSERT_DOUBLE_EQ(level(QStringLiteral("G1")), 25.0) << "G1 where the A-scan put it";
    {
        zor::param::Transaction guard;
        for (zor::param::Param* child : sessionOf(window->fileId())->cursors.children())
            if (auto* cursor = dynamic_cast<zor::session::Cursor*>(child);
                cursor && cursor->shortName.get().value() == QStringLiteral("G1"))
                cursor->point[0u]->amplitudeLeaf().setValue(zor::datatype::Amplitude(17.3));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    ASSERT_DOUBLE_EQ(level(QStringLiteral("G1")), 17.3);

    QTemporaryDir folder;
    const QString copy = QFileInfo(folder.filePath(QStringLiteral("moved-gate.duzozi"))).absoluteFilePath();
    ASSERT_TRUE(window->saveFileTo(QFileInfo(copy), window->fileId()));
    zor::shelltest::closeEveryWindowAndFile();
    window = zor::shelltest::openSampleWindow(copy);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(zor::shelltest::sampleViewsDrawn(window).missing.isEmpty());
    EXPECT_DOUBLE_EQ(level(QStringLiteral("G1")), 17.3) << "G1 reopened where it was saved";
    EXPECT_DOUBLE_EQ(level(QStringLiteral("G2")), 25.0);

    HSLScan* fan = zor::shelltest::viewOf<HSLScan>(window);
    ASSERT_NE(fan, nullptr);
    UTChildSheet* cell = cellOf(fan);
    ASSERT_NE(cell, nullptr) << "the S-scan's cell";
    const std::unique_ptr<QMimeData> data = sScanLayoutDrag();
    ASSERT_NE(data, nullptr);
    const QString shown = fan->viewName();
    {
        zor::shelltest::Answers yes({QMessageBox::Yes});
        dropOn(cell, data.get());
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(spin(
            [&] {
                HSLScan* now = zor::shelltest::viewOf<HSLScan>(window);
                return now && now->viewName() != shown && level(QStringLiteral("G1")) >= 0;
            },
            10000))
            << "the layout replaces the S-scan";
        ASSERT_EQ(yes.texts.size(), 1);
        EXPECT_EQ(yes.texts.first().toStdString(),
                  "The dropped layout replaces the gate(s) G1, whose place or level was changed, by its own. 2 views "
                  "is/are extracted from this view. The extracted view(s) will be closed at the same time. Do you "
                  "want to continue?");
    }
    // The layout's A-scan places its gates as it draws.
    EXPECT_TRUE(spin([&] { return level(QStringLiteral("G1")) == 25.0; }, 10000)) << level(QStringLiteral("G1"));
}
