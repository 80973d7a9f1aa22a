/*
 * Drives a real, shown PaletteColor widget with synthetic mouse events and checks its geometry,
 * its painted pixels, its stop list and its signals. The fixture gives each case a fresh 600 by
 * 110 editor holding the green, yellow and red ramp, so a case can rely on fixed pixel positions.
 * Two coordinate systems run through the cases: a stop's position from 0 to 1 along the bar, and
 * its value on the scale, which starts at 0 or at -100. Cases that open a dialog prepare a
 * ModalAnswer before the double click and read its count afterwards.
 */
#include "zentrelW6/palette/PaletteColor.h"

#include "zentrelW6/palette/PaletteColorSlider.h"
#include "zentrelW6/palette/PaletteTestKit.h"
#include "zentrelW6/palette/PopupValue.h"

#include <QApplication>
#include <QColorDialog>
#include <QInputDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using zor::palettetest::grabbed;
using zor::palettetest::ModalAnswer;
using zor::palettetest::near;
using namespace zor::palettetest::mouse;

const QGradientStops defaultRamp{{0.0, Qt::green}, {0.5, Qt::yellow}, {1.0, Qt::red}};

class PaletteColorTest : public ::testing::Test
{
protected:
    // The fixed size makes the pixel numbers in the cases hold: the marker track is 580 pixels
    // long and starts 10 pixels in. Events are processed after show() so that layout and first
    // paint are done before a case measures or presses anything.
    PaletteColorTest()
        : editor(nullptr, 100, 0)
    {
        editor.resize(600, 110);
        editor.setRamp(defaultRamp, false);
        editor.show();
        QApplication::processEvents();
    }

    // Positions are fractions of the bar from 0 to 1, in the editor's own stop order, so comparing
    // the whole list checks order and count as well.
    std::vector<double> positions() const
    {
        std::vector<double> list;
        for (int i = 0; i < editor.count(); ++i)
            list.push_back(editor.stop(i).position);
        return list;
    }
    // Reads the sliders rather than the stops, since each slider holds its own scale value and
    // could drift from the position beside it.
    std::vector<double> values() const
    {
        std::vector<double> list;
        for (int i = 0; i < editor.count(); ++i)
            list.push_back(editor.stop(i).slider->value());
        return list;
    }
    // The centre line of the marker of a stop at p, on the bar's band.
    QPoint onBar(double p) const { return QPoint(int(std::floor(580 * p)) + 10, 55); }

    PaletteColor editor;
};

TEST_F(PaletteColorTest, theBarMarkersAndNumbersStandWhereTheGeometrySays)
{
    EXPECT_EQ(editor.minimumSize(), QSize(600, 110));
    // The corner points are inclusive, so the bar covers x 10 to 589, which is 580 columns, and y
    // 35 to 74, which is 40 rows.
    EXPECT_EQ(editor.barRect(), QRect(QPoint(10, 35), QPoint(589, 74)));
    // track = 599 - 19 = 580 pixels.
    for (int i = 0; i < 3; ++i) {
        // For the stop at 0.5 this gives x = 290: the marker covers columns 290 to 309, and its 50
        // pixel wide number starts at 275, so both are centred around x = 300.
        const int x = int(std::floor(580 * editor.stop(i).position));
        EXPECT_EQ(editor.stop(i).slider->geometry(), QRect(QPoint(x, 0), QPoint(x + 19, 74)));
        EXPECT_EQ(editor.stop(i).slider->popup()->geometry(), QRect(x - 15, 2, 50, 15));
        EXPECT_TRUE(editor.stop(i).slider->popup()->isVisible());
    }
    // Markers have to be placed again on a resize, because their pixel offsets depend on the width
    // while the positions stay as they are. At 800 pixels the track is 799 - 19 = 780.
    editor.resize(800, 110);
    QApplication::processEvents();
    EXPECT_EQ(editor.stop(1).slider->geometry().left(), 390); // floor(780 * 0.5)
}

TEST_F(PaletteColorTest, theDefaultRampIsPaintedGreenYellowRedWithEachSwatchInItsStopsColour)
{
    const QImage image = grabbed(editor);
    // The samples at 13 and 586 sit three pixels inside the bar's ends, clear of its outline, and
    // 303 is three pixels beside the middle stop's centre line. From green to yellow one channel
    // climbs 255 levels over 290 pixels, so three pixels cost under 3 levels.
    EXPECT_TRUE(near(image.pixel(13, 55), Qt::green)) << std::hex << image.pixel(13, 55);
    EXPECT_TRUE(near(image.pixel(303, 55), Qt::yellow)) << std::hex << image.pixel(303, 55);
    EXPECT_TRUE(near(image.pixel(586, 55), Qt::red)) << std::hex << image.pixel(586, 55);
    // The bar's outline is black.
    EXPECT_TRUE(near(image.pixel(200, 35), Qt::black));
    // Row 74 is the bar's last row, because the bottom of the rectangle is inclusive.
    EXPECT_TRUE(near(image.pixel(200, 74), Qt::black));
    const QColor colours[] = {Qt::green, Qt::yellow, Qt::red};
    for (int i = 0; i < 3; ++i) {
        const int x = editor.stop(i).slider->geometry().left();
        int inColour = 0;
        for (int y = 18; y <= 24; ++y)
            for (int dx = 6; dx <= 13; ++dx)
                inColour += near(image.pixel(x + dx, y), colours[i]) ? 1 : 0;
        // The sampled patch is 7 rows by 8 columns, 56 pixels. More than 28 have to match, which
        // leaves room for pixels in the patch that are not plain swatch colour.
        EXPECT_GT(inColour, 7 * 8 / 2) << "stop " << i;
    }
}

// The columns holding dark pixels in the numbers' row around a tick.
int labelWidthAt(const QImage& image, int x)
{
    // -1 means that no dark column has been found yet. Columns are visited from left to right, so
    // the first hit fixes the left edge and later hits push the right edge on; gaps between digits
    // count as part of the width.
    int first = -1;
    int last = -1;
    // The window reaches 20 pixels to either side and is clipped to the image, which matters at
    // the tick at x = 10. Ticks are 58 pixels apart, so the window stops 38 pixels short of the
    // next one.
    for (int cx = std::max(0, x - 20); cx <= std::min(image.width() - 1, x + 20); ++cx)
        for (int y = 80; y < 110; ++y)
            if (qGray(image.pixel(cx, y)) < 100) {
                first = first < 0 ? cx : first;
                last = cx;
            }
    return first < 0 ? 0 : last - first + 1;
}

TEST_F(PaletteColorTest, elevenTicksCarryTheScaleNumbersOfEitherScale)
{
    QImage image = grabbed(editor);
    for (int i = 0; i <= 10; ++i) {
        // Ticks run from x = 10 over 300 for i = 5 to 590 for i = 10, which is one pixel past the
        // bar's last column.
        const int x = int(10 + i / 10.0 * 580);
        EXPECT_TRUE(near(image.pixel(x, 77), Qt::black)) << "tick " << i;
        EXPECT_GT(labelWidthAt(image, x), 0) << "number " << i;
    }
    const int zeroWidth = labelWidthAt(image, 10);
    const int hundredWidth = labelWidthAt(image, 590);
    QFont font = PaletteColor::labelFont();
    // QFont::family() returns the requested family, not the one the system substitutes, so this
    // holds on machines without Helvetica.
    EXPECT_EQ(font.family(), QStringLiteral("Helvetica"));
    EXPECT_TRUE(font.bold());
    EXPECT_EQ(font.pointSize(), 8);
    // Widths stand in for reading the digits: three digits must be more than twice as wide as a
    // single one.
    EXPECT_GT(hundredWidth, zeroWidth * 2);

    editor.setRamp(defaultRamp, true);
    EXPECT_EQ(editor.scaleMin(), -100.0);
    QApplication::processEvents();
    image = grabbed(editor);
    // "-100" at the left end, "0" in the middle.
    EXPECT_GT(labelWidthAt(image, 10), hundredWidth);
    // On the scale from 0 to 100 the middle tick would read "50"; from -100 to 100 it reads "0".
    EXPECT_LT(labelWidthAt(image, 300), hundredWidth);
}

// The popup's pixels against the text drawn alone, centred in bold 8-point "Helvetica".
bool popupReads(PopupValue* popup, const QString& text)
{
    // The expected picture is made with the same font, size and background and compared without
    // tolerance, so a different digit or a shifted text fails.
    QImage wanted(popup->size(), QImage::Format_RGB32);
    wanted.fill(popup->palette().window().color());
    {
        // The painter lives in its own block so that it has finished with the image before the
        // comparison.
        QPainter painter(&wanted);
        painter.setFont(PaletteColor::labelFont());
        painter.setPen(Qt::black);
        painter.drawText(wanted.rect(), Qt::AlignCenter, text);
    }
    return grabbed(*popup) == wanted;
}

TEST_F(PaletteColorTest, eachNumberShowsItsStopsScaleValueWithoutDecimals)
{
    editor.setRamp({{0.0, Qt::black}, {0.3, Qt::green}, {1.0, Qt::red}}, false);
    EXPECT_TRUE(popupReads(editor.stop(1).slider->popup(), QStringLiteral("30")));
    // A near miss shows that the pixel comparison can tell neighbouring numbers apart.
    EXPECT_FALSE(popupReads(editor.stop(1).slider->popup(), QStringLiteral("31")));
    EXPECT_TRUE(popupReads(editor.stop(2).slider->popup(), QStringLiteral("100")));
    editor.setScaleMode(1);
    // Switching the scale renumbers the stops. Index 1 is now the mirror image of the stop at 30,
    // index 2 is the former first stop moved to the middle, and index 0 is the mirror of the stop
    // at 100.
    EXPECT_TRUE(popupReads(editor.stop(1).slider->popup(), QStringLiteral("-30")));
    EXPECT_TRUE(popupReads(editor.stop(2).slider->popup(), QStringLiteral("0")));
    EXPECT_TRUE(popupReads(editor.stop(0).slider->popup(), QStringLiteral("-100")));
    EXPECT_EQ(PopupValue::text(42.1234), QStringLiteral("42"));
    // Plain rounding of -0.3 to no decimals would keep the sign and give "-0".
    EXPECT_EQ(PopupValue::text(-0.3), QStringLiteral("0"));
}

TEST_F(PaletteColorTest, setRampSpreadsTheStopsOverTheWholeBarAndIgnoresRampsWithoutSpan)
{
    QSignalSpy changed(&editor, &PaletteColor::rampChanged);
    // Positions are stretched by (p - first) / (last - first): 0.25, 0.5 and 0.75 become 0, 0.5
    // and 1.
    editor.setRamp({{0.25, Qt::red}, {0.5, Qt::white}, {0.75, Qt::blue}}, false);
    EXPECT_EQ(positions(), (std::vector<double>{0.0, 0.5, 1.0}));
    EXPECT_EQ(values(), (std::vector<double>{0.0, 50.0, 100.0}));
    EXPECT_EQ(changed.count(), 1);

    const QGradientStops before = editor.ramp();
    const QGradientStops ignored[] = {
        {{0.3, Qt::black}},
        {},
        // Two colours at one place would divide by zero.
        {{0.4, Qt::black}, {0.4, Qt::white}},
        {{std::nan(""), Qt::black}, {0.4, Qt::white}},
    };
    for (const QGradientStops& stops : ignored) {
        // The scale flag is passed as true on purpose: a ignored ramp must not switch the scale
        // either, so scaleMin() has to stay 0.
        editor.setRamp(stops, true);
        EXPECT_EQ(editor.ramp(), before);
        EXPECT_EQ(editor.scaleMin(), 0.0);
    }
    EXPECT_EQ(changed.count(), 1);
    for (int i = 0; i < editor.count(); ++i)
        EXPECT_FALSE(std::isnan(editor.stop(i).slider->geometry().left()));
}

TEST_F(PaletteColorTest, theRampIsSortedByPositionEachStopKeepingItsOwnHandle)
{
    editor.setRamp({{0.7, Qt::red}, {0.2, Qt::green}, {1.0, Qt::blue}, {0.0, Qt::black}}, false);
    const QGradientStops stops = editor.ramp();
    ASSERT_EQ(stops.size(), 4);
    EXPECT_EQ(stops[0], QGradientStop(0.0, QColor(Qt::black)));
    EXPECT_EQ(stops[1], QGradientStop(0.2, QColor(Qt::green)));
    EXPECT_EQ(stops[2], QGradientStop(0.7, QColor(Qt::red)));
    EXPECT_EQ(stops[3], QGradientStop(1.0, QColor(Qt::blue)));
    EXPECT_NEAR(editor.stop(2).slider->value(), 70.0, 1e-9);

    PaletteColorSlider a(nullptr, 0, Qt::red);
    PaletteColorSlider b(nullptr, 0, Qt::green);
    QList<PaletteColor::Stop> list{{0.7, &a}, {0.2, &b}};
    std::sort(list.begin(), list.end(), PaletteColor::stopLessThan);
    EXPECT_EQ(list[0].slider, &b);
    EXPECT_EQ(list[1].slider, &a);
    // Equal positions compare as not less, whichever slider they carry. std::sort needs such a
    // strict ordering.
    EXPECT_FALSE(PaletteColor::stopLessThan({0.2, &a}, {0.2, &b}));
}

TEST_F(PaletteColorTest, theBipolarScaleMirrorsTheRampAndTheUnipolarOneDropsTheMirror)
{
    editor.setRamp({{0.0, Qt::black}, {0.3, Qt::green}, {1.0, Qt::red}}, false);
    ASSERT_EQ(editor.stop(1).slider->value(), 30.0);
    QSignalSpy changed(&editor, &PaletteColor::rampChanged);

    // Each position p moves to 0.5 + p / 2 and gains a mirror at 0.5 - p / 2: 0.3 becomes 0.65 and
    // 0.35, 1 becomes 1 and 0. Three stops therefore make five.
    editor.setScaleMode(1);
    EXPECT_EQ(editor.scaleMin(), -100.0);
    // The stop at 0 goes to the middle without a mirror.
    EXPECT_EQ(positions(), (std::vector<double>{0.0, 0.35, 0.5, 0.65, 1.0}));
    EXPECT_NEAR(editor.stop(1).slider->value(), -30.0, 1e-9);
    EXPECT_EQ(editor.stop(1).slider->color(), QColor(Qt::green));
    EXPECT_EQ(editor.stop(2).slider->value(), 0.0);
    EXPECT_EQ(editor.stop(3).slider->value(), 30.0);
    EXPECT_EQ(editor.stop(3).slider->geometry().left(), int(std::floor(580 * 0.65)));
    EXPECT_EQ(editor.stop(0).slider->color(), QColor(Qt::red));
    // Setting the mode that is already active must not mirror the ramp a second time.
    editor.setScaleMode(1);
    EXPECT_EQ(editor.count(), 5);

    editor.setScaleMode(0);
    EXPECT_EQ(editor.scaleMin(), 0.0);
    const std::vector<double> back = positions();
    ASSERT_EQ(back.size(), 3u);
    EXPECT_DOUBLE_EQ(back[0], 0.0);
    // The way back is 2 * 0.65 - 1, which floating point does not return as exactly 0.3, hence the
    // tolerance.
    EXPECT_NEAR(back[1], 0.3, 1e-12);
    EXPECT_DOUBLE_EQ(back[2], 1.0);
    EXPECT_EQ(editor.stop(1).slider->value(), 30.0);
    // 580 * 0.3 is the whole number 174, where the smallest rounding error can move floor() by a
    // pixel, so the expectation uses the position actually stored.
    EXPECT_EQ(editor.stop(1).slider->geometry().left(), int(std::floor(580 * back[1])));
    // Changing the scale is not an edit: it neither emits rampChanged nor marks the ramp as
    // modified. The spy is created after setRamp, which does emit.
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(editor.isModified());
}

TEST_F(PaletteColorTest, withTwoStopsAPressOnTheBarAddsAStopInTheColourDrawnThere)
{
    editor.setRamp({{0.0, Qt::black}, {1.0, Qt::white}}, false);
    QSignalSpy changed(&editor, &PaletteColor::rampChanged);
    // A press on the end marker's swatch drags nothing, and off the bar adds nothing.
    press(editor, QPoint(10, 20));
    release(editor, QPoint(300, 20));
    EXPECT_EQ(editor.count(), 2);
    EXPECT_FALSE(editor.isModified());
    // Right of the bar's end: relative position above 1.
    press(editor, QPoint(595, 55));
    EXPECT_EQ(editor.count(), 2);
    EXPECT_FALSE(editor.isModified());

    // Grabbed before the press, because afterwards the new stop belongs to the picture. The colour
    // taken must match what the user saw at that pixel.
    const QRgb drawn = grabbed(editor).pixel(300, 55);
    press(editor, QPoint(300, 55));
    ASSERT_EQ(editor.count(), 3);
    // A mouse x maps to (x - 10) / 580, so 300 gives 0.5.
    EXPECT_NEAR(editor.stop(1).position, 290.0 / 580, 1e-12);
    EXPECT_NEAR(editor.stop(1).slider->value(), 50.0, 1e-9);
    EXPECT_TRUE(near(editor.stop(1).slider->color().rgb(), QColor(drawn), 3))
        << std::hex << editor.stop(1).slider->color().rgb() << " " << drawn;
    EXPECT_TRUE(editor.isModified());
    EXPECT_GE(changed.count(), 1);
    // The new stop is not dragged by the same press.
    drag(editor, QPoint(400, 55));
    // Had the press also started a drag, the move to x = 400 would have put the stop at 390 / 580,
    // about 0.67.
    EXPECT_NEAR(editor.stop(1).position, 290.0 / 580, 1e-12);
    release(editor, QPoint(400, 55));

    editor.setRamp({{0.0, Qt::black}, {1.0, Qt::white}}, false);
    EXPECT_FALSE(editor.isModified());
}

TEST_F(PaletteColorTest, anInnerStopFollowsTheMouseAndIsDeletedAsItLeavesTheBar)
{
    const QPoint middle = onBar(0.5);
    // y = 30 hits the marker between its number, which ends at row 16, and the bar, which starts
    // at row 35.
    press(editor, QPoint(middle.x(), 30));
    drag(editor, QPoint(400, 30));
    EXPECT_NEAR(editor.stop(1).position, 390.0 / 580, 1e-12);
    EXPECT_NEAR(editor.stop(1).slider->value(), 100.0 * 390 / 580, 1e-9);
    // 580 * (390.0 / 580) may round to just below 390, so the expectation repeats the formula
    // instead of naming the pixel.
    EXPECT_EQ(editor.stop(1).slider->geometry().left(), int(std::floor(580 * (390.0 / 580))));
    EXPECT_TRUE(editor.isModified());
    // Still held: passing left of the bar's start deletes it at once.
    drag(editor, QPoint(5, 30));
    EXPECT_EQ(editor.count(), 2);
    // The deletion ends the drag: coming back over the bar neither restores the stop nor moves
    // another one.
    drag(editor, QPoint(200, 30));
    EXPECT_EQ(editor.count(), 2);
    release(editor, QPoint(200, 30));
    EXPECT_EQ(editor.ramp(), (QGradientStops{{0.0, Qt::green}, {1.0, Qt::red}}));
}

TEST_F(PaletteColorTest, aReleaseOffTheBarDeletesTheDraggedStop)
{
    press(editor, QPoint(onBar(0.5).x(), 30));
    // No drag comes in between, so the release has to check the position itself: (598 - 10) / 580
    // is above 1.
    release(editor, QPoint(598, 30));
    EXPECT_EQ(editor.count(), 2);
    EXPECT_TRUE(editor.isModified());
}

TEST_F(PaletteColorTest, aDoubleClickOnANumberTypesThePositionWithinTheScale)
{
    QSignalSpy changed(&editor, &PaletteColor::rampChanged);
    bool refused = false;
    {
        ModalAnswer<QInputDialog> answer([&](QInputDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Enter the position"));
            EXPECT_EQ(dialog.labelText(), QStringLiteral("Position:"));
            EXPECT_EQ(dialog.doubleDecimals(), 4);
            EXPECT_EQ(dialog.doubleValue(), 50.0);
            // The dialog's range is the scale from 0 to 100, so QInputDialog cuts 150 down to 100.
            // The result is kept in a variable, then the dialog is cancelled to show that nothing
            // was applied.
            dialog.setDoubleValue(150.0);
            refused = dialog.doubleValue() == 100.0;
            dialog.reject();
        });
        doubleClick(editor, QPoint(onBar(0.5).x(), 8));
        EXPECT_EQ(answer.count(), 1);
    }
    EXPECT_TRUE(refused);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(editor.isModified());
    EXPECT_EQ(editor.stop(1).position, 0.5);
    {
        ModalAnswer<QInputDialog> answer([](QInputDialog& dialog) {
            dialog.setDoubleValue(42.1234);
            dialog.accept();
        });
        doubleClick(editor, QPoint(onBar(0.5).x(), 8));
    }
    EXPECT_NEAR(editor.stop(1).position, 0.421234, 1e-12);
    EXPECT_NEAR(editor.stop(1).slider->value(), 42.1234, 1e-12);
    // 580 * 0.421234 is about 244.3, so the marker stands at 244 and its number at 229.
    EXPECT_EQ(editor.stop(1).slider->popup()->geometry().left(), int(std::floor(580 * 0.421234)) - 15);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(editor.isModified());
}

TEST_F(PaletteColorTest, aDoubleClickElsewhereOnAMarkerPicksItsColourInTheOwnColourDialog)
{
    QSignalSpy changed(&editor, &PaletteColor::rampChanged);
    QSignalSpy requested(&editor, &PaletteColor::updateSliderColorRequest);
    {
        ModalAnswer<QColorDialog> answer([](QColorDialog& dialog) {
            // Qt's own dialog is a widget whose colour and buttons can be driven from here; a
            // native one would not be.
            EXPECT_TRUE(dialog.testOption(QColorDialog::DontUseNativeDialog));
            EXPECT_EQ(dialog.currentColor(), QColor(Qt::red));
            dialog.setCurrentColor(Qt::blue);
            dialog.reject();
        });
        doubleClick(editor, QPoint(onBar(1.0).x(), 40));
        EXPECT_EQ(answer.count(), 1);
    }
    // The request signal carries the stop's index and is emitted even though the dialog was
    // cancelled; rampChanged is not.
    EXPECT_EQ(requested.count(), 1);
    EXPECT_EQ(requested.at(0).at(0).toInt(), 2);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(editor.isModified());
    EXPECT_EQ(editor.stop(2).slider->color(), QColor(Qt::red));
    {
        ModalAnswer<QColorDialog> answer([](QColorDialog& dialog) {
            dialog.setCurrentColor(Qt::blue);
            dialog.accept();
        });
        doubleClick(editor, QPoint(onBar(1.0).x(), 40));
    }
    EXPECT_EQ(editor.stop(2).slider->color(), QColor(Qt::blue));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(editor.isModified());
    QApplication::processEvents();
    EXPECT_TRUE(near(grabbed(editor).pixel(586, 55), Qt::blue));
    // Off every marker: nothing opens.
    ModalAnswer<QColorDialog> none([](QColorDialog& dialog) { dialog.reject(); });
    // Row 90 lies below the markers, which end at row 74.
    doubleClick(editor, QPoint(150, 90));
    EXPECT_EQ(none.count(), 0);
}

} // namespace
