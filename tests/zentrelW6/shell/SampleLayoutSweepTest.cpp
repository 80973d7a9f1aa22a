// Every standard layout the views tree offers for the sample, dropped into a new sheet of the real window, draws the
// recording in each of its views: palette colours on a 2D picture (the trace on an A-scan), the set-up in a 3D cell.
#include "zentrelW6/ZentrelMainWindow.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "i3d/box/InspectionBoxVTK.h"
#include "layout/items/LayoutItemModel3D.h"
#include "param/Transaction.h"
#include "session/ViewAppearance.h"
#include "views/class/HAScan.h"
#include "views/class/HView.h"
#include "views/class/hslscan/HSLScan.h"
#include "zentrelW6/docks/ConfigTreeItem.h"
#include "zentrelW6/docks/HInstrumentToolbar.h"
#include "zentrelW6/docks/HInstrumentToolbarWidget.h"
#include "zentrelW6/docks/ViewsAndExtractionsTreeView.h"
#include "zentrelW6/sheet/MainTabWidget.h"
#include "zentrelW6/sheet/Sheet.h"
#include "zentrelW6/sheet/UTChildSheet.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"
#include "support/ErrorLog.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <memory>

namespace {

using zor::shelltest::childWhere;
using zor::shelltest::onScreen;
using zor::shelltest::spin;
using zor::view::HSLScan;

// Pixels of the picture (every second row and column) that show one of the colours.
int pixelsInColours(const QImage& picture, const QSet<QRgb>& colours)
{
    int inked = 0;
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2)
            inked += colours.contains(picture.pixel(x, y) | 0xFF000000u);
    return inked;
}

// The layouts are swept in three slices, each a case of its own: one case for all of them took close to the time a
// case may take under the sanitizers on a loaded machine.
constexpr int sweepSlices = 3;

class SampleLayoutSweepTest : public zor::shelltest::OpenedSample, public ::testing::WithParamInterface<int>
{
protected:
    MainTabWidget* tabs() const { return window->tabWidget(); }

    // The standard layouts the views tree offers under the sample's scan, with the scan's entry.
    QStringList offeredLayouts(ViewsAndExtractionsTreeView* tree, QTreeWidgetItem*& scan) const
    {
        QString scanLabel;
        {
            zor::param::Transaction guard;
            scanLabel = zor::config::openFile(window->fileId()).config().scans().children().first()->uiNameShort();
        }
        scan = childWhere(tree->invisibleRootItem(), 0, scanLabel);
        QStringList layouts;
        for (int i = 0; scan && i < scan->childCount(); ++i)
            if (scan->child(i)->text(ConfigTreeItem::PathColumn).startsWith(QLatin1String(":/layouts/")))
                layouts << scan->child(i)->text(ConfigTreeItem::PathColumn);
        return layouts;
    }

    // What a view of the dropped layout failed to draw, empty when it drew the data.
    QString undrawn(HView* view) const
    {
        auto* fan = dynamic_cast<HSLScan*>(view);
        QWidget* picture = fan ? fan->graphicsView()->viewport() : view->widget();
        if (!picture)
            return QStringLiteral("no picture");
        const bool aScan = dynamic_cast<HAScan*>(view) != nullptr;
        const QSet<QRgb> colours = aScan ? QSet<QRgb>{QRgb(viewAppearance.aScanLineColor) | 0xFF000000u}
                                         : zor::shelltest::paletteColours(view);
        int inked = 0;
        const bool drawn = spin(
            [&] {
                const QImage image = onScreen(picture);
                inked = pixelsInColours(image, colours);
                // A trace crosses a quarter of the picture's width; a 2D picture shows its data on 1 % of it.
                return inked > (aScan ? image.width() / 8 : image.width() * image.height() / 400);
            },
            10000);
        return drawn ? QString() : QStringLiteral("%1 pixels of its colours").arg(inked);
    }
};

TEST_P(SampleLayoutSweepTest, everyOfferedStandardLayoutDroppedIntoASheetDrawsTheDataInEachOfItsViews)
{
    auto* dock = qobject_cast<HInstrumentToolbar*>(window->instrumentToolbarDock());
    ASSERT_NE(dock, nullptr);
    ViewsAndExtractionsTreeView* tree = dock->toolBox()->viewsTree();
    QTreeWidgetItem* scan = nullptr;
    const QStringList offered = offeredLayouts(tree, scan);
    ASSERT_GE(offered.size(), 5) << "the views tree offers the sample's standard layouts";
    QStringList layouts;
    for (int i = GetParam(); i < offered.size(); i += sweepSlices)
        layouts << offered.at(i);

    QStringList failures;
    int viewsChecked = 0;
    zor::test::ErrorLog log;
    for (const QString& path : layouts) {
        SCOPED_TRACE(path.toStdString());
        tabs()->slotAddTab();
        ASSERT_TRUE(spin([&] { return tabs()->count() == 2; }));
        tabs()->setCurrentIndex(1);
        Sheet* sheet = tabs()->sheet(1);
        UTChildSheet* cell = nullptr;
        for (UTChildSheet* leaf : sheet->findChildren<UTChildSheet*>())
            if (leaf->isLeaf())
                cell = leaf;
        ASSERT_NE(cell, nullptr);
        std::unique_ptr<QMimeData> data(tree->mimeData({childWhere(scan, ConfigTreeItem::PathColumn, path)}));
        const QPoint middle = cell->rect().center();
        QDragEnterEvent enter(middle, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(cell, &enter);
        if (!enter.isAccepted()) {
            failures << path + QStringLiteral(": the cell refuses the drag");
            tabs()->slotRemoveTab(1);
            continue;
        }
        QDropEvent drop(QPointF(middle), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(cell, &drop);

        QList<HView*> views;
        QList<LayoutItemModel3D*> scenes;
        spin(
            [&] {
                views = zor::shelltest::viewsOf<HView>(sheet);
                scenes = sheet->findChildren<LayoutItemModel3D*>();
                return !views.isEmpty() || !scenes.isEmpty();
            },
            5000);
        if (views.isEmpty() && scenes.isEmpty())
            failures << path + QStringLiteral(": no view");
        for (HView* view : views)
            zor::shelltest::hideCursors(view);
        for (HView* view : views) {
            ++viewsChecked;
            const QString missing = undrawn(view);
            if (!missing.isEmpty())
                failures << QStringLiteral("%1: view type %2: %3").arg(path).arg(view->viewType()).arg(missing);
        }
        for (LayoutItemModel3D* scene : scenes) {
            ++viewsChecked;
            // The set-up on the scene's black: the probe, its elements and the part's outline.
            int lit = 0;
            spin(
                [&] {
                    const QImage picture = scene->getPicture().toImage().convertToFormat(QImage::Format_RGB32);
                    lit = 0;
                    for (int y = 0; y < picture.height(); y += 2)
                        for (int x = 0; x < picture.width(); x += 2)
                            lit += (picture.pixel(x, y) & 0xFFFFFFu) != 0;
                    return !scene->inspectionBox()->isHidden() && lit > picture.width() * picture.height() / 400;
                },
                10000);
            if (scene->inspectionBox()->isHidden() || lit == 0)
                failures << QStringLiteral("%1: 3D cell: %2 lit pixels").arg(path).arg(lit);
        }
        tabs()->slotRemoveTab(1);
        ASSERT_TRUE(spin([&] { return tabs()->count() == 1; }));
    }
    // Each view found its master and its data: nothing went wrong on the way.
    QStringList complaints;
    for (const QString& line : QString::fromStdString(log.take()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("ERROR")) || line.startsWith(QLatin1String("WARN")))
            complaints << line;
    complaints.removeDuplicates();
    EXPECT_TRUE(complaints.isEmpty()) << qPrintable(complaints.mid(0, 20).join(QLatin1Char('\n')));
    EXPECT_GE(viewsChecked, layouts.size());
    EXPECT_TRUE(failures.isEmpty()) << qPrintable(failures.join(QLatin1Char('\n')));
}

INSTANTIATE_TEST_SUITE_P(Slices, SampleLayoutSweepTest, ::testing::Range(0, sweepSlices));

} // namespace
