// The sample recording in a main window with the layout "PA-A-3D": its live 3D cell, read off the cell's picture.
#include "zentrelW6/ZentrelMainWindow.h"

#include "i3d/box/InspectionBoxVTK.h"
#include "i3d/box/LegendBox.h"
#include "i3d/box/LegendDots.h"
#include "i3d/probe/ElementsVTK.h"
#include "i3d/probe/ProbeVTK.h"
#include "i3d/probe/VisibleBounds.h"
#include "layout/doc/HLayoutDoc.h"
#include "layout/items/LayoutItemModel3D.h"
#include "zentrelW6/sheet/MainTabWidget.h"
#include "zentrelW6/sheet/Sheet.h"
#include "zentrelW6/shell/SampleKit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>

#include <vtkActor.h>
#include <vtkRenderer.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using zor::shelltest::OpenedSample;

class Sample3dTest : public OpenedSample
{
protected:
    // The sheet of the window with the 3D layout loaded for the sample; its 3D cell.
    LayoutItemModel3D* load3dLayout()
    {
        Sheet* sheet = window->tabWidget()->sheet(window->tabWidget()->currentIndex());
        HLayoutDoc doc;
        doc.load(QStringLiteral(":/layouts/1pa/1PAV_1AH_3DVIEW.xml"));
        EXPECT_EQ(doc.name, QStringLiteral("PA-A-3D"));
        sheet->loadLayoutSheet(doc, 0);
        QElapsedTimer clock;
        clock.start();
        LayoutItemModel3D* item = nullptr;
        while (clock.elapsed() < 3000) {
            QCoreApplication::processEvents();
            const QList<LayoutItemModel3D*> items = window->findChildren<LayoutItemModel3D*>();
            if (items.size() == 1 && !items.first()->inspectionBox()->isHidden()) {
                item = items.first();
                break;
            }
        }
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
        return item;
    }
};

TEST_F(Sample3dTest, theLiveViewShowsTheProbeItsElementsAndGatesOnBlackWithTheLegendAndNoFan)
{
    LayoutItemModel3D* item = load3dLayout();
    ASSERT_NE(item, nullptr);
    zor::i3d::InspectionBoxVTK* box = item->inspectionBox();
    ASSERT_EQ(box->probeCount(), 1);
    const QImage picture = item->getPicture().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.pixel(picture.width() - 3, picture.height() - 3), qRgb(0, 0, 0)) << "the black background";

    QStringList lines;
    for (QLabel* label : box->legendBox()->textLabels())
        lines << label->text();
    EXPECT_EQ(lines, (QStringList{"3D View", "Part Datum", "Wedge Ref", "Grp Ref", "Units:mm"}));
    const zor::i3d::test::LegendDots dots =
        zor::i3d::test::legendDotsIn(picture, QRect(picture.width() - 130, 0, 130, 100));
    EXPECT_GT(dots.yellow, 10);
    EXPECT_GT(dots.red, 10);
    EXPECT_GT(dots.green, 10);

    // Scene points on the picture: the box's image sits centred in the item's.
    const QPoint offset((item->width() - box->width()) / 2, (item->height() - box->height()) / 2);
    auto at = [&](double x, double y, int dy = 0) {
        vtkRenderer* renderer = box->sceneRenderer();
        renderer->SetWorldPoint(x, y, 0, 1);
        renderer->WorldToDisplay();
        const double* d = renderer->GetDisplayPoint();
        return picture.pixel(offset + QPoint(int(d[0] + 0.5), box->height() - 1 - int(d[1] + 0.5) + dy));
    };
    auto lit = [](QRgb p) { return qRed(p) + qGreen(p) + qBlue(p) > 150; };
    // A line one pixel thin: within a pixel of the point.
    auto lineAt = [&](double x, double y) { return lit(at(x, y, -1)) || lit(at(x, y)) || lit(at(x, y, 1)); };
    EXPECT_TRUE(lineAt(40, 0)) << "the plate's surface line";
    EXPECT_TRUE(lineAt(40, -25)) << "its first layer";
    EXPECT_FALSE(lineAt(40, -12)) << "nothing between them: no fan";
    const QRgb wedge = at(-10, 10);
    EXPECT_GT(qBlue(wedge), 150) << std::hex << wedge;
    EXPECT_LT(qRed(wedge), 150) << std::hex << wedge;
    // The element row: red and blue elements within the projection of the elements' bounds.
    double bounds[6];
    zor::i3d::test::visibleBounds(box->probe(0)->elements()->actors(), bounds);
    ASSERT_LE(bounds[0], bounds[1]);
    auto pixelAt = [&](double x, double y) {
        vtkRenderer* renderer = box->sceneRenderer();
        renderer->SetWorldPoint(x, y, 0, 1);
        renderer->WorldToDisplay();
        const double* d = renderer->GetDisplayPoint();
        return offset + QPoint(int(d[0] + 0.5), box->height() - 1 - int(d[1] + 0.5));
    };
    const QRect row =
        QRect(pixelAt(bounds[0], bounds[3]), pixelAt(bounds[1], bounds[2])).normalized().adjusted(-2, -2, 2, 2);
    int redElements = 0, blueElements = 0;
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = row.left(); x <= row.right(); ++x) {
            const QRgb p = picture.pixel(x, y);
            redElements += qRed(p) > 150 && qGreen(p) < 80 && qBlue(p) < 80;
            blueElements += qBlue(p) > 150 && qRed(p) < 80 && qGreen(p) < 80;
        }
    EXPECT_GT(redElements, 5);
    EXPECT_GT(blueElements, 50);

    // The gates' yellow inside the plate, on their beams.
    int yellowInside = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            yellowInside += picture.pixel(x, y) == qRgb(255, 240, 0) && y > offset.y() + box->height() / 2;
    EXPECT_GT(yellowInside, 10);
}

} // namespace
