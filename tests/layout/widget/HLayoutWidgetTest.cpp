/*
 * Renders small layout documents with HLayoutWidget and checks the result pixel by pixel. Helpers
 * build a document of one or two cells, render it with a fixed black-on-white palette and count
 * the pixels that are not paper. The tests then cover the 3:2 box, the position of split lines,
 * cell labels, the fill of the current cell and null pixmaps. Positions follow from the box being
 * one pixel smaller than the device, 149 x 99 on 150 x 100, and from shares being truncated. The
 * last test joins the parts with a built-in layout and an open configuration.
 */
#include "layout/widget/HLayoutWidget.h"

#include "config/ConfigEnvironment.h"
#include "config/ConfigTestKit.h"
#include "layout/doc/LayoutTables.h"
#include "param/Transaction.h"
#include "param/enums/EnumsScan.h"

#include <QDomDocument>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using zor::config::test::OpenFile;

// Fixed colours keep the pixel checks independent of the desktop theme. setColor without a group
// sets the role for the active, inactive and disabled groups alike.
QPalette plainPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Window, Qt::white);
    return palette;
}

// qRgb sets alpha to 255, which is also what pixel() returns for the Format_RGB32 images made by
// render, so the values can be compared directly.
const QRgb ink = qRgb(0, 0, 0);
const QRgb paper = qRgb(255, 255, 255);

// A single-sheet document of one cell showing a view of that class and sub-type.
struct OneCell
{
    explicit OneCell(const QString& className, int subType = -1, int scanId = -1)
    {
        doc.configFiles.append(HLayoutDoc::ConfigFile());
        HLayoutDoc::Sheet sheet;
        auto* view = new StViewInfo;
        // A view belongs to the cell whose node id it carries; here the root itself is the cell,
        // as it has no children.
        view->id = sheet.root.id;
        view->className = className;
        view->subType = subType;
        view->scanId = scanId;
        sheet.views.append(view);
        doc.windows.append(HLayoutDoc::Window{sheet});
    }
    // Goes through the document instead of keeping the constructor's pointer, so it does not
    // depend on what copying the sheet into the window does with its views.
    StViewInfo& view() { return *doc.windows[0][0].views[0]; }
    // Replaces the view's whole options document with one that holds just this setting, as
    // <options><depthPathMode leafValue="..."/></options>. Options set before the call are lost.
    void setDepthPathMode(const QString& mode)
    {
        QDomDocument options;
        QDomElement root = options.createElement(QStringLiteral("options"));
        options.appendChild(root);
        QDomElement element = options.createElement(QStringLiteral("depthPathMode"));
        element.setAttribute(QStringLiteral("leafValue"), mode);
        root.appendChild(element);
        view().options = options;
    }
    HLayoutDoc doc;
};

// A sheet of two cells split along the direction with these sizes.
HLayoutDoc twoCells(int direction, int first, int second)
{
    HLayoutDoc doc;
    doc.configFiles.append(HLayoutDoc::ConfigFile());
    HLayoutDoc::Sheet sheet;
    sheet.root.direction = direction;
    HLayoutDoc::SplitterChild a;
    // The sizes are shares of the total and not pixels: 1 and 3 split a box like 25 and 75.
    a.size = first;
    HLayoutDoc::SplitterChild b;
    b.size = second;
    sheet.root.children = {a, b};
    doc.windows.append(HLayoutDoc::Window{sheet});
    return doc;
}

QImage render(const HLayoutDoc& doc, QSize size, bool labels = true, zor::config::Config* config = nullptr)
{
    // A QPixmap made from a size has undefined content, so the paper checks also depend on
    // renderToPixmap painting the whole ground.
    QPixmap pixmap(size);
    HLayoutWidget::renderToPixmap(doc, config, &pixmap, plainPalette(), labels);
    return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}

// Counts everything that is not pure paper, including the grey edge pixels of smoothed text.
// QRect::right() and bottom() are the last pixels inside, hence the <= in both loops.
int inkedPixels(const QImage& image, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixel(x, y) != paper ? 1 : 0;
    return n;
}

// The picture of one 150 x 100 cell carrying this label drawn by hand: the outline, the text centred at 12 points
// of the label font (smaller while it does not fit).
QImage expectedCell(const QString& text)
{
    QPixmap pixmap(150, 100);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // drawRect with a pen of 1 px covers one pixel more than the rectangle's size, so 149 x 99
    // reaches the last column and row of the pixmap.
    painter.drawRect(QRect(0, 0, 149, 99));
    QFont font(QStringLiteral("Square721 bdex bt"));
    font.setPointSize(12);
    painter.setFont(font);
    const QFontMetrics metrics = painter.fontMetrics();
    // drawText takes the baseline, so the ascent is added to the top of the centred line. Integer
    // division matters for an exact match: an advance of 20 gives x = (149 - 20) / 2 = 64.
    painter.drawText((149 - metrics.horizontalAdvance(text)) / 2, (99 - metrics.height()) / 2 + metrics.ascent(), text);
    painter.end();
    return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(HLayoutWidgetBoxTest, boxKeepsThreeByTwoCentredOnTheDevice)
{
    HLayoutDoc workspace;
    workspace.type = HLayoutDoc::WorkspaceLayout;
    const QImage wide = render(workspace, QSize(150, 100));
    // The outline runs along the four borders of a 150 x 100 device.
    for (const QPoint at : {QPoint(0, 50), QPoint(149, 50), QPoint(75, 0), QPoint(75, 99)})
        EXPECT_EQ(wide.pixel(at), ink) << at.x() << "," << at.y();
    EXPECT_EQ(inkedPixels(wide, QRect(1, 1, 148, 98)), 0);

    // On a square device the box is as wide, from -25 to 124: both side edges fall outside, top and bottom cross.
    const QImage square = render(workspace, QSize(100, 100));
    // With the side edges outside the device, the rows between top and bottom line must be blank
    // over the full width.
    EXPECT_EQ(inkedPixels(square, QRect(0, 1, 100, 98)), 0);
    EXPECT_EQ(inkedPixels(square, QRect(0, 0, 100, 1)), 100);
    EXPECT_EQ(inkedPixels(square, QRect(0, 99, 100, 1)), 100);
    // A two-column sheet shows where -25 lies: its split at -25 + trunc(149 / 2) = 49.
    const QImage split = render(twoCells(HLayoutDoc::HORIZONTAL_DIR, 50, 50), QSize(100, 100));
    EXPECT_EQ(split.pixel(49, 50), ink);
    EXPECT_EQ(inkedPixels(split, QRect(0, 1, 49, 98)), 0);
}

TEST(HLayoutWidgetBoxTest, documentsOfMoreThanOneSheetDrawOnlyTheBox)
{
    HLayoutDoc twoSheets = twoCells(HLayoutDoc::HORIZONTAL_DIR, 50, 50);
    twoSheets.windows[0].append(twoSheets.windows[0][0]);
    // One sheet, but two configuration entries: this too is drawn as the bare box.
    HLayoutDoc twoEntries = twoCells(HLayoutDoc::HORIZONTAL_DIR, 50, 50);
    twoEntries.configFiles.append(HLayoutDoc::ConfigFile());
    for (const HLayoutDoc& doc : {twoSheets, twoEntries}) {
        const QImage image = render(doc, QSize(150, 100));
        EXPECT_EQ(inkedPixels(image, QRect(1, 1, 148, 98)), 0) << "no split line inside";
        EXPECT_EQ(image.pixel(0, 50), ink);
    }
    // The counter-check: the same sheet on its own does show its split at x = 74, so the blank
    // insides above come from the extra sheet or entry.
    const QImage single = render(twoCells(HLayoutDoc::HORIZONTAL_DIR, 50, 50), QSize(150, 100));
    EXPECT_EQ(single.pixel(74, 50), ink) << "the one sheet's split at trunc(149 * 50 / 100)";
}

TEST(HLayoutWidgetSplitTest, splitsTruncateTheFirstShareAndTileTheBox)
{
    // 99 px high: the first row trunc(99 * 30 / 100) = 29 px, the split line at y = 29.
    const QImage vertical = render(twoCells(HLayoutDoc::VERTICAL_DIR, 30, 70), QSize(150, 100), false);
    EXPECT_EQ(vertical.pixel(75, 29), ink);
    EXPECT_EQ(vertical.pixel(75, 28), paper);
    EXPECT_EQ(vertical.pixel(75, 30), paper);
    // The two areas cover the inside above and below the line without touching the outline, so a
    // second or thicker line would be found.
    EXPECT_EQ(inkedPixels(vertical, QRect(1, 30, 148, 69)), 0);
    EXPECT_EQ(inkedPixels(vertical, QRect(1, 1, 148, 28)), 0);

    const QImage horizontal = render(twoCells(HLayoutDoc::HORIZONTAL_DIR, 1, 3), QSize(150, 100), false);
    EXPECT_EQ(horizontal.pixel(37, 50), ink) << "trunc(149 * 1 / 4)";
    EXPECT_EQ(horizontal.pixel(36, 50), paper);

    // Sizes of no total split in halves.
    const QImage none = render(twoCells(HLayoutDoc::VERTICAL_DIR, 0, 0), QSize(150, 100), false);
    // With a total of 0 there is no share to compute, and the line falls at trunc(99 / 2) = 49.
    EXPECT_EQ(none.pixel(75, 49), ink);
}

TEST(HLayoutWidgetSplitTest, threeChildrenDrawAsTwoNestedSplits)
{
    HLayoutDoc doc = twoCells(HLayoutDoc::HORIZONTAL_DIR, 1, 1);
    HLayoutDoc::SplitterChild third;
    third.size = 1;
    doc.windows[0][0].root.children.append(third);
    const QImage image = render(doc, QSize(150, 100), false);
    // Grouped from the front: (1 + 1) then 1, so the first split at trunc(149 * 2 / 3) = 99, the inner at 49.
    EXPECT_EQ(image.pixel(99, 50), ink);
    EXPECT_EQ(image.pixel(49, 50), ink);
    EXPECT_EQ(inkedPixels(image, QRect(50, 1, 49, 98)), 0);
    EXPECT_EQ(inkedPixels(image, QRect(100, 1, 49, 98)), 0);
}

// One row of the label table. A null depthMode leaves the view's options unset, and an empty
// expected text means that the cell must stay blank. The layoutType goes into the document's type
// as it is; in the HViewFrame rows with 1 the label ends in a 1.
struct LabelCase
{
    const char* className;
    int subType;
    int scanType; // -1: no scan type known
    const char* depthMode;
    int layoutType;
    QString expected;
};

class HLayoutWidgetLabelTest : public ::testing::TestWithParam<LabelCase>
{
};

TEST_P(HLayoutWidgetLabelTest, cellShowsItsLabelCentred)
{
    const LabelCase& c = GetParam();
    // The view gets scan id 0, the same key under which the scan type is stored below. With
    // scanType -1 the entry is left out, so the lookup has nothing to find.
    OneCell cell(QString::fromLatin1(c.className), c.subType, 0);
    cell.doc.type = c.layoutType;
    if (c.scanType >= 0)
        cell.doc.configFiles[0].scanTypes.insert(0, c.scanType);
    if (c.depthMode)
        cell.setDepthPathMode(QString::fromLatin1(c.depthMode));
    const QImage image = render(cell.doc, QSize(150, 100));
    if (c.expected.isEmpty()) {
        EXPECT_EQ(inkedPixels(image, QRect(1, 1, 148, 98)), 0) << "no label";
        return;
    }
    // The count shows that glyphs were really drawn. Without it, a font that draws nothing would
    // make both pictures blank and equal.
    EXPECT_GT(inkedPixels(image, QRect(1, 1, 148, 98)), 10);
    EXPECT_TRUE(image == expectedCell(c.expected)) << c.expected.toStdString();
}

// The rows pair up to show one influence at a time: scan type for sub-type 0, a percent sign for
// Amplitude Mode against a downward arrow for Depth Mode on sub-type 7, and the trailing number by
// layout type. Labels of the other classes, such as Plan, 3D and Cfg, carry no number although
// their layout type is 1.
INSTANTIATE_TEST_SUITE_P(
    Labels, HLayoutWidgetLabelTest,
    ::testing::Values(LabelCase{"HViewFrame", 0, zor::enums::Scan::Type::SECTORIAL, nullptr, 0, QStringLiteral("S")},
                      LabelCase{"HViewFrame", 0, zor::enums::Scan::Type::LINEAR, nullptr, 0, QStringLiteral("L")},
                      LabelCase{"HViewFrame", 0, zor::enums::Scan::Type::CONVENTIONAL, nullptr, 0, QString()},
                      LabelCase{"HViewFrame", 0, zor::enums::Scan::Type::CONVENTIONAL, nullptr, 1, QStringLiteral("1")},
                      LabelCase{"HViewFrame", 0, -1, nullptr, 0, QString()},
                      LabelCase{"HViewFrame", 1, -1, nullptr, 0, QStringLiteral("A")},
                      LabelCase{"HViewFrame", 7, -1, "Amplitude Mode", 0, QStringLiteral("C%")},
                      LabelCase{"HViewFrame", 7, -1, "Depth Mode", 0, QStringLiteral("C") + QChar(0x21D3)},
                      LabelCase{"HViewFrame", 7, -1, "Amplitude Mode", 1, QStringLiteral("C%1")},
                      LabelCase{"HViewFrame", 0, zor::enums::Scan::Type::SECTORIAL, "Depth Mode", 0,
                                QStringLiteral("S") + QChar(0x21D3)},
                      LabelCase{"HViewFrame", -1, -1, nullptr, 0, QString()},
                      LabelCase{"LayoutItemModel3D", 2, -1, nullptr, 1, QStringLiteral("Plan")},
                      LabelCase{"LayoutItemModel3D", 0, -1, nullptr, 1, QStringLiteral("3D")},
                      LabelCase{"LayoutItemSummary", -1, -1, nullptr, 1, QStringLiteral("Cfg")},
                      LabelCase{"LayoutItemDefault", -1, -1, nullptr, 1, QString()}));

TEST(HLayoutWidgetLabelSizeTest, labelsShrinkToTheCellAndVanishWhenTheyCannot)
{
    OneCell cell(QStringLiteral("LayoutItemSummary"));
    // The cell is the whole box: 16 x 10 px gives 14 x 9; a label that does not fit at 2 points is not drawn.
    const QImage tiny = render(cell.doc, QSize(16, 10));
    // A document without windows draws the bare box, which makes it the reference for a cell whose
    // label was dropped.
    const QImage bare = render(HLayoutDoc(), QSize(16, 10));
    QFont font(QStringLiteral("Square721 bdex bt"));
    font.setPointSize(2);
    const bool fitsAtTwo =
        QFontMetrics(font).horizontalAdvance(QStringLiteral("Cfg")) <= 15 && QFontMetrics(font).height() <= 9;
    // The metrics depend on the fonts installed, so the expectation is computed and works both
    // ways: a label that fits at 2 points must change the picture, one that does not must leave it
    // equal to the bare box.
    EXPECT_EQ(tiny == bare, !fitsAtTwo);

    // A 0 px wide cell gets nothing.
    const QImage empty = render(cell.doc, QSize(1, 1));
    EXPECT_EQ(empty.size(), QSize(1, 1));

    // Labels off: outline only.
    const QImage off = render(cell.doc, QSize(150, 100), false);
    EXPECT_EQ(inkedPixels(off, QRect(1, 1, 148, 98)), 0);
}

TEST(HLayoutWidgetLabelSizeTest, aTallCellWritesItsLabelDownwards)
{
    HLayoutDoc doc = twoCells(HLayoutDoc::HORIZONTAL_DIR, 1, 9);
    auto* view = new StViewInfo;
    // Ties the view to the narrow first cell; the second cell gets no view and stays empty.
    view->id = doc.windows[0][0].root.children[0].node.id;
    view->className = QStringLiteral("LayoutItemSummary");
    doc.windows[0][0].views.append(view);
    const QImage image = render(doc, QSize(300, 200));
    // The first cell is 29 x 199: its three letters stand one above the other, within its width.
    const QRect cell(1, 1, 27, 197);
    EXPECT_GT(inkedPixels(image, cell), 10);
    int top = -1, bottom = -1;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        if (inkedPixels(image, QRect(cell.left(), y, cell.width(), 1)) > 0) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    // Both start outside the cell. If no ink were found, the final comparison would hold, 0 > 2 *
    // (-1 - 300), so it is the pixel count above that catches a missing label.
    int left = 300, right = -1;
    for (int x = cell.left(); x <= cell.right(); ++x)
        if (inkedPixels(image, QRect(x, cell.top(), 1, cell.height())) > 0) {
            left = std::min(left, x);
            right = std::max(right, x);
        }
    EXPECT_GT(bottom - top, 2 * (right - left)) << "a column, not a line";
}

class HLayoutWidgetHighlightTest : public ::testing::Test
{
protected:
    // Builds a fresh widget for each picture, so no highlight carries over from an earlier call.
    // grab() renders the widget without showing it. The widget gets a null configuration, which
    // means the fill colour has to come from elsewhere.
    QImage grabWithCurrent(uint id)
    {
        HLayoutWidget widget;
        widget.setPalette(plainPalette());
        widget.resize(150, 100);
        widget.setLayoutDoc(doc, nullptr);
        widget.setCurrentLayoutUUID(id);
        return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    HLayoutDoc doc = twoCells(HLayoutDoc::HORIZONTAL_DIR, 50, 50);
    uint secondId() const { return uint(doc.windows[0][0].root.children[1].node.id); }
};

TEST_F(HLayoutWidgetHighlightTest, currentCellFillsWithTheColourOfTheFirstFilesKind)
{
    // No file open: the phased-array colour.
    QImage image = grabWithCurrent(secondId());
    // The split lies at x = 74, so 110 is inside the second cell and 30 inside the first. Both
    // points are on the middle row, and neither cell has a view whose label could cover them.
    EXPECT_EQ(image.pixel(110, 50), qRgb(0, 182, 222));
    EXPECT_EQ(image.pixel(30, 50), paper);
    EXPECT_EQ(grabWithCurrent(0).pixel(110, 50), paper) << "0 highlights nothing";

    // Must stay in scope until the second picture is taken: the widget itself has no
    // configuration, and the colour follows the file that is open.
    OpenFile open(QStringLiteral("ut"), QString());
    zor::config::test::setUp(open.file->config(), {QStringLiteral("config::ProbeMono")},
                             {QStringLiteral("config::Conventional")});
    {
        zor::param::Transaction transaction;
        // Stops here if the set-up did not give a UT configuration, as the colour check below
        // would then say nothing.
        ASSERT_EQ(open.file->config().paut().get().value(), zor::enums::PAUT::UT);
    }
    image = grabWithCurrent(secondId());
    EXPECT_EQ(image.pixel(110, 50), qRgb(36, 168, 52));
    EXPECT_EQ(image.pixel(74, 50), ink) << "the outline over the fill";
}

TEST(HLayoutWidgetSignalsTest, nullPixmapIsLeftAlone)
{
    HLayoutWidget widget;
    widget.paintOnPixmap(nullptr);
    // A default-made QPixmap has no size and no buffer, which a QPainter cannot open. Both calls
    // have to return without painting.
    QPixmap null;
    widget.paintOnPixmap(&null);
    EXPECT_TRUE(null.isNull());
}

TEST(HLayoutWidgetFileTest, builtInLayoutShowsItsCellsAgainstTheConfiguration)
{
    HLayoutDoc doc;
    doc.load(QStringLiteral(":/layouts/1pa/1PAV_1AH.xml"));
    // A document that is not a single sheet would be drawn as a bare box, so the checks on its
    // cells depend on this.
    ASSERT_TRUE(doc.isSingleSheet());
    OpenFile open(QStringLiteral("pa"), QString());
    zor::config::test::setUp(open.file->config(), {QStringLiteral("config::Probe1d")},
                             {QStringLiteral("config::SScan")});
    const QImage image = render(doc, QSize(150, 100), true, &open.file->config());
    // Two columns of 50: the split at 74, "S" in the left cell, "A" in the right.
    EXPECT_EQ(image.pixel(74, 50), ink);
    // The two areas lie on either side of the split and leave out the outline. The low threshold
    // asks for some ink only, since the shape of a letter depends on the fonts installed.
    EXPECT_GT(inkedPixels(image, QRect(1, 1, 72, 98)), 5);
    EXPECT_GT(inkedPixels(image, QRect(76, 1, 72, 98)), 5);
    const QImage unlabelled = render(doc, QSize(150, 100), false, &open.file->config());
    EXPECT_EQ(inkedPixels(unlabelled, QRect(1, 1, 72, 98)), 0);
}

} // namespace
