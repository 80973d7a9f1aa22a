#pragma once

// A view's cursor as its picture shows it (SampleCursorLabelFrameTest, SampleTimeBasedBarTest): its label along
// the scan as drawn, and where its line across the scan stands against the view's ruler.
#include "param/Transaction.h"
#include "session/Cursor.h"
#include "session/Session.h"
#include "views/class/HView.h"
#include "views/class/HViewCursorManager.h"
#include "views/class/HViewFrame.h"
#include "views/class/Ruler.h"
#include "views/draw/HLabelDisplay.h"
#include "views/draw/HSinglePositionDisplay.h"
#include "views/draw/HViewCursor.h"
#include "zentrelW6/shell/RasterKit.h"
#include "zentrelW6/shell/SampleKit.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <functional>

namespace zor::shelltest::raster {

// The label display of a cursor that reads its place along the scan (scan position or frame), or null.
inline HSinglePositionDisplay* scanLabelOf(HViewCursor* cursor)
{
    for (HLabelDisplay* display : {cursor->horizontalDisplay(), cursor->verticalDisplay()})
        if (auto* single = dynamic_cast<HSinglePositionDisplay*>(display))
            if (single->kind() == enums::Axis::SCAN_ENCODER || single->kind() == enums::Axis::FRAME)
                return single;
    return nullptr;
}

// Whether the view shows the scan along one of its axes (its positions, or its frames on a time-based recording): a
// view of the frames; any other view shows one frame.
inline bool showsTheScan(HView* view)
{
    const auto alongScan = [](const cursor::Axis& axis) {
        return axis.type() == enums::Axis::SCAN_ENCODER || axis.type() == enums::Axis::FRAME;
    };
    return alongScan(view->horizontalAxis()) || alongScan(view->verticalAxis());
}

// A view's extraction cursor (the one other views are extracted from), when its labels read the scan.
struct Marked
{
    HView* view = nullptr;
    HViewCursor* cursor = nullptr;
};

// Every view of the window whose extraction cursor reads the scan in a label, that cursor made the view's current
// one (only the current cursor draws its labels along the axes).
inline QList<Marked> markedViews(QWidget* window)
{
    QList<Marked> found;
    for (HView* view : viewsOf<HView>(window)) {
        HViewCursorManager& cursors = view->cursorManager();
        for (int i = 0; i < cursors.count(); ++i) {
            HViewCursor* cursor = cursors.cursorAt(i);
            if (!cursor || cursor->cursorType() != enums::CursorType::CARTESIAN_EXTRACTOR)
                continue;
            if (cursors.currentCursor() != cursor)
                cursors.setCurrentCursor(i);
            if (scanLabelOf(cursor))
                found.append({view, cursor});
        }
    }
    return found;
}

// What the picture shows of the cursor: its label along the scan as drawn, and where its line stands.
struct DrawnCursor
{
    QString text;
    // Of the label's glyph pixels, those the screen shows black.
    int glyphs = 0;
    int black = 0;
    // The line's middle across the scan axis on the picture (-1 when no line of the cursor's colour is found), the
    // ruler's reading there, and the cursor's own pixel.
    double line = -1;
    double ruler = std::nan("");
    // What a pixel is worth on that ruler.
    double rulerPixel = 0;
    int pixel = -1;
};

// What the view's picture in the window shows now of its cursor, whose labels read the scan; the session's cursor
// of its name gives the label's text.
// The label read is the one along the scan unless another one of the cursor's is given.
inline DrawnCursor drawnCursorOf(QWidget* window, session::Session& session, HView* view, HViewCursor* cursor,
                                 HSinglePositionDisplay* label = nullptr)
{
    DrawnCursor read;
    if (!label)
        label = scanLabelOf(cursor);
    if (!label)
        return read;
    {
        param::Transaction guard;
        session::Cursor* own = session.cursorByName(cursor->name());
        if (!own)
            return read;
        read.text = label->text(*own);
    }
    const QImage screen = onScreen(view->widget());
    if (screen.isNull())
        return read;
    for (const HViewCursorManager::DrawnLabel& drawn : view->cursorManager().labelsOfLastPaint()) {
        if (drawn.text != read.text)
            continue;
        QImage alone(screen.size(), QImage::Format_ARGB32);
        alone.fill(Qt::transparent);
        {
            QPainter painter(&alone);
            HLabelDisplay::drawLabel(&painter, drawn.origin.x(), drawn.origin.y(), drawn.text);
        }
        for (int y = 0; y < alone.height(); ++y)
            for (int x = 0; x < alone.width(); ++x)
                if (alone.pixel(x, y) == 0xFF000000u) {
                    ++read.glyphs;
                    if ((screen.pixel(x, y) | 0xFF000000u) == 0xFF000000u)
                        ++read.black;
                }
        break;
    }
    // The lines across the scan axis: runs of rows (or columns) most of whose pixels carry the cursor's colour, a
    // run a gap of two apart at the most (the cursor draws its two coloured lines either side of its middle). The
    // line is the run's middle nearest the cursor's pixel.
    const bool scanAcross = label->direction() == 0;
    const QRgb colour = cursor->color() | 0xFF000000u;
    const int length = scanAcross ? screen.height() : screen.width();
    const int lines = scanAcross ? screen.width() : screen.height();
    const int pixel = scanAcross ? cursor->position().x() : cursor->position().y();
    int runFirst = -1;
    int runLast = -1;
    const auto endRun = [&] {
        if (runFirst < 0)
            return;
        const double middle = (runFirst + runLast) / 2.0;
        if (read.line < 0 || std::abs(middle - pixel) < std::abs(read.line - pixel))
            read.line = middle;
        runFirst = -1;
    };
    for (int i = 0; i < lines; ++i) {
        int coloured = 0;
        for (int j = 0; j < length; ++j)
            if ((screen.pixel(scanAcross ? i : j, scanAcross ? j : i) | 0xFF000000u) == colour)
                ++coloured;
        if (coloured * 2 <= length)
            continue;
        if (runFirst >= 0 && i - runLast > 2)
            endRun();
        if (runFirst < 0)
            runFirst = i;
        runLast = i;
    }
    endRun();
    read.pixel = pixel;
    HViewFrame* frame = frameOfView(window, view);
    if (frame && read.line >= 0) {
        Ruler* ruler = scanAcross ? (frame->topRuler()->isVisible() ? frame->topRuler() : frame->bottomRuler())
                                  : (frame->leftRuler()->isVisible() ? frame->leftRuler() : frame->rightRuler());
        if (ruler && ruler->isVisible()) {
            read.ruler = rulerAt(ruler, view->widget(), read.line, scanAcross);
            read.rulerPixel = std::abs(rulerAt(ruler, view->widget(), read.line + 1, scanAcross) - read.ruler);
        }
    }
    return read;
}

// Makes the view's cursor the file's current one, as a click on it makes it, which its view draws in its colour with
// its labels (again while waiting, should a click before have chosen another one late), and waits until the view,
// not drawing, shows it so: its label drawn whole, its line where the cursor stands, and what `holds` asks of them.
// What the picture showed last, after 15 s at the most.
inline DrawnCursor drawnAsCurrent(QWidget* window, session::Session& session, const Marked& one,
                                  const std::function<bool(const DrawnCursor&)>& holds,
                                  HSinglePositionDisplay* label = nullptr)
{
    HViewCursorManager& cursors = one.view->cursorManager();
    const auto makeCurrent = [&] { cursors.setCurrentCursor(cursors.indexOfCursor(one.cursor->name())); };
    const auto current = [&] {
        param::Transaction guard;
        session::Cursor* own = session.cursorByName(one.cursor->name());
        return own && own->isCurrent.get().value();
    };
    makeCurrent();
    DrawnCursor read;
    spin(
        [&] {
            QCoreApplication::processEvents();
            if (!current())
                makeCurrent();
            read = drawnCursorOf(window, session, one.view, one.cursor, label);
            return current() && !one.view->isRendering() && read.glyphs > 0 && read.black == read.glyphs &&
                   read.line >= 0 && std::abs(read.line - read.pixel) <= 1 && holds(read);
        },
        15000);
    return read;
}

} // namespace zor::shelltest::raster
