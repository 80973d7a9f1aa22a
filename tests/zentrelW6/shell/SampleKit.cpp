/*
 * Opens a sample file in the application's main window on a live X server and judges, from pixels
 * read back from that server, whether the views have drawn. Control runs from openSampleWindow,
 * which turns backing store on before the first show, to sampleViewsDrawn, which polls grabs until
 * fan, trace and band appear and then waits for them to rest. Smaller helpers find tree rows,
 * tags, cursors and beams in that window, or drag through it. The last functions compare the
 * amplitudes printed in a report with the samples recorded in the file. Trouble shows either as a
 * test failure or as a null, empty, -1 or NaN result that callers have to check.
 */
#include "zentrelW6/shell/SampleKit.h"

#include "config/file/File.h"
#include "config/file/FileList.h"
#include "config/scan/Scan.h"
#include "hcl/FrameData.h"
#include "param/leaf/Leaf.h"
#include "param/enums/EnumsView.h"
#include "param/Transaction.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "session/ViewAppearance.h"
#include "session/view/View2dData.h"
#include "storage/Storage.h"
#include "views/class/HAScan.h"
#include "views/class/HCScan.h"
#include "views/class/HView.h"
#include "views/class/HViewTag.h"
#include "views/class/HViewCursorManager.h"
#include "views/class/hslscan/HSLScan.h"
#include "views/class/hslscan/SectorialScanView.h"
#include "views/draw/HViewCursor.h"
#include "zentrelW6/ZentrelMainWindowContainer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDrag>
#include <QEvent>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

namespace zor::shelltest {

namespace {

// The test's own connection to the X server of DISPLAY, beside the platform's: it reads the windows as the server
// holds them.
xcb_connection_t* server()
{
    // Opened on the first call, shared by the later ones and closed at exit. xcb_connect returns
    // an object even when it fails, so failure can only be told by xcb_connection_has_error.
    static const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> connection(
        xcb_connect(nullptr, nullptr), xcb_disconnect);
    // Asked on each call, so a connection that breaks later also comes back as null. A broken one
    // is not opened again.
    return xcb_connection_has_error(connection.get()) ? nullptr : connection.get();
}

// Bits per pixel of the server's images of a depth.
int bitsPerPixel(xcb_connection_t* connection, quint8 depth)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_format_t* formats = xcb_setup_pixmap_formats(setup);
    for (int i = 0; i < xcb_setup_pixmap_formats_length(setup); ++i)
        if (formats[i].depth == depth)
            return formats[i].bits_per_pixel;
    // An unknown depth gives 0, which onScreen refuses because it accepts 32 only.
    return 0;
}

} // namespace

// Without a window manager a window that later windows cover loses what they cover; with backing store the server
// keeps the whole picture of the window, which is then read whatever lies above it.
void keepOnServer(QWidget* window)
{
    xcb_connection_t* connection = server();
    if (!connection) {
        ADD_FAILURE() << "no connection to the X server of DISPLAY";
        return;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen || screen->backing_stores == XCB_BACKING_STORE_NOT_USEFUL)
        ADD_FAILURE() << "the X server keeps no window contents (started with -bs?): the windows of tests running "
                         "at the same time would cover each other";
    // ALWAYS asks for the contents to be kept while the window is unmapped too, not only while it
    // is covered.
    const quint32 always = XCB_BACKING_STORE_ALWAYS;
    // winId() creates the native window if there is none yet. The checked request is followed by a
    // wait for the server's answer, so the attribute has been dealt with before the caller shows
    // or repaints the window. The answer is null or a malloc'ed error, and free takes both.
    const xcb_void_cookie_t cookie =
        xcb_change_window_attributes_checked(connection, xcb_window_t(window->winId()), XCB_CW_BACKING_STORE, &always);
    std::free(xcb_request_check(connection, cookie));
}

SampleCopy::SampleCopy()
{
    // QFile::copy does not overwrite: the sample lands at path() only if nothing is there yet.
    QFile::copy(samplePath(), path());
}

QString samplePath()
{
    // ZOR_SAMPLE_DIR has to be a string literal, since it is joined to the file name at compile
    // time.
    return QStringLiteral(ZOR_SAMPLE_DIR "/plate.duzozi");
}

QString sampleConfigurationPath()
{
    return QStringLiteral(ZOR_SAMPLE_DIR "/plate.zudav");
}

// Gives a window of a known place and size, so that grabs are comparable from run to run. If it is
// not exposed within 10 s the failure is recorded and the window is returned all the same.
ZentrelMainWindow* showSampleWindow()
{
    ZentrelMainWindow* window = ZentrelMainWindowContainer::instance()->createMainWindow();
    window->setGeometry(0, 0, 1280, 960);
    // The native window has to exist before keepOnServer, and keepOnServer has to come before the
    // show, so that the server keeps the contents from the first painting on.
    window->winId();
    keepOnServer(window);
    window->showNormal();
    // Set again in case showing changed the geometry given above.
    window->setGeometry(0, 0, 1280, 960);
    if (!QTest::qWaitForWindowExposed(window, 10000))
        ADD_FAILURE() << "the main window was not exposed on the X server";
    return window;
}

// For a window that exists already, where showSampleWindow creates its own. Backing store may come
// on after the window was painted, so the final repaint() draws everything again at once and gives
// the server a full picture to keep.
void placeOnServer(QWidget* window)
{
    keepOnServer(window);
    window->setGeometry(0, 0, 1280, 960);
    if (!QTest::qWaitForWindowExposed(window, 10000))
        ADD_FAILURE() << "the main window was not exposed on the X server";
    window->repaint();
}

// Null means that openFile refused the path. The window made for it stays open until something
// closes it, as OpenedSample::TearDown does.
ZentrelMainWindow* openSampleWindow(const QString& path)
{
    ZentrelMainWindow* window = showSampleWindow();
    return window->openFile(path) ? window : nullptr;
}

// Reads the widget's part of its top-level window from the server. A null image stands for every
// obstacle: no connection, no native window, a scaled display, nothing of the widget inside the
// window, or a pixel layout other than the one copied below.
QImage onScreen(QWidget* widget)
{
    xcb_connection_t* connection = server();
    QWidget* window = widget->window();
    // Widget coordinates are used as server pixels below, which holds only at a device pixel ratio
    // of 1.
    if (!connection || !window->windowHandle() || window->devicePixelRatioF() != 1.0)
        return QImage();
    // Clipped to the window because the server refuses a GetImage that reaches beyond it. The
    // picture can therefore be smaller than the widget.
    const QRect rect = QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()) & window->rect();
    if (rect.isEmpty())
        return QImage();
    xcb_generic_error_t* error = nullptr;
    const std::unique_ptr<xcb_get_image_reply_t, void (*)(void*)> reply(
        xcb_get_image_reply(connection,
                            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, xcb_window_t(window->winId()),
                                          qint16(rect.x()), qint16(rect.y()), quint16(rect.width()),
                                          quint16(rect.height()), ~0u),
                            &error),
        std::free);
    // Null after a success, which free accepts.
    std::free(error);
    const xcb_setup_t* setup = xcb_get_setup(connection);
    // 32-bit pixels with the least significant byte first have the memory layout of Format_RGB32
    // on a little-endian host, so whole rows can be copied without converting pixels.
    if (!reply || (reply->depth != 24 && reply->depth != 32) || bitsPerPixel(connection, reply->depth) != 32 ||
        setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return QImage();
    // Pixels of 32 bits leave no padding at the end of a row: a width of 1280 makes 5120 bytes.
    const int stride = rect.width() * 4;
    if (xcb_get_image_data_length(reply.get()) < stride * rect.height())
        return QImage();
    QImage picture(rect.size(), QImage::Format_RGB32);
    const uchar* data = xcb_get_image_data(reply.get());
    for (int y = 0; y < rect.height(); ++y)
        std::memcpy(picture.scanLine(y), data + y * stride, size_t(stride));
    return picture;
}

// Maps a gate's short name to the (sample, metal path) pairs of its points, in the order the
// session holds them. An unknown file id or a file without a session gives an empty map.
GatePositions gatePositionsOf(const QString& fileId)
{
    GatePositions gates;
    zor::param::Transaction guard;
    auto* file = dynamic_cast<zor::config::File*>(zor::config::FileList::instance()->findChild(fileId));
    auto* session = file ? dynamic_cast<zor::session::Session*>(&file->session()) : nullptr;
    if (!session)
        return gates;
    for (zor::param::Param* child : session->cursors.children()) {
        auto* cursor = dynamic_cast<zor::session::Cursor*>(child);
        if (!cursor || cursor->cursorType.get().value() != zor::enums::CursorType::GATE)
            continue;
        // The entry is made here, so a gate without points still appears, with an empty list.
        // Gates that share a short name add to the same list.
        QList<QPair<int, double>>& points = gates[cursor->shortName.get().value()];
        for (zor::param::Param* point : cursor->point.children())
            if (auto* position = dynamic_cast<zor::session::CursorPos*>(point))
                points.append({position->sample(), position->metalPath()});
    }
    return gates;
}

// Ranks a colour by its index in the table, up to paletteEntries. Alpha is forced to opaque, as in
// the lookups. A colour that occurs twice keeps its last index: at 3 and 7 it ranks 7.
QHash<QRgb, int> paletteRanks(const QVector<QRgb>& table)
{
    QHash<QRgb, int> rank;
    for (int i = 0; i < std::min(paletteEntries, int(table.size())); ++i)
        rank[table.at(i) | 0xFF000000u] = i;
    return rank;
}

// Takes the whole colour table, where paletteRanks stops at paletteEntries.
QSet<QRgb> paletteColours(HView* view)
{
    QSet<QRgb> palette;
    for (QRgb colour : view->viewState().colorTable)
        palette.insert(colour | 0xFF000000u);
    return palette;
}

// Compares without alpha. A null picture has no pixels and counts 0.
int countColour(const QImage& picture, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            n += (picture.pixel(x, y) | 0xFF000000u) == (colour | 0xFF000000u) ? 1 : 0;
    return n;
}

Band bandOf(const QImage& picture, const QHash<QRgb, int>& ranks)
{
    Band band;
    // Looks at the middle 80 % of the height, every fourth row and every second column, which
    // leaves the top and bottom edges out. A height of 400 gives rows 40 to 356, 80 in all.
    for (int y = picture.height() / 10; y < picture.height() * 9 / 10; y += 4) {
        bool seen = false;
        for (int x = 0; x < picture.width(); x += 2) {
            ++band.all;
            const auto found = ranks.constFind(picture.pixel(x, y) | 0xFF000000u);
            // Strong means ranked in the upper half of the palette. Colours outside the palette,
            // such as lines or text, are not strong but still count in band.all.
            const bool strong = found != ranks.constEnd() && *found > paletteEntries / 2;
            band.strongPixels += strong ? 1 : 0;
            seen = seen || strong;
        }
        ++band.rows;
        band.rowsWithTheHole += seen ? 1 : 0;
    }
    return band;
}

// Takes the viewport's pixel of a sample to window coordinates, the ones a grab of the whole
// window is indexed by.
QPoint inWindow(zor::view::HSLScan* view, QWidget* window, int beam, int sample)
{
    return view->graphicsView()->viewport()->mapTo(window, view->pixelOfSample(beam, sample));
}

// The beam on which the first point of the A-scan's master cursor stands, or -1 without an A-scan,
// a master cursor or a point. No beam index equals -1, so lookAtTheFan then skips nothing.
int extractedBeam(QWidget* window)
{
    HAScan* aScan = viewOf<HAScan>(window);
    if (!aScan)
        return -1;
    zor::param::Transaction guard;
    zor::session::Cursor* master = aScan->masterCursor();
    return master && master->pointQty.get().value() > 0 ? master->point[0u]->focalLaw() : -1;
}

void hideCursors(HView* view)
{
    // Runs over all the slots up to maxCursors and skips the empty ones.
    for (int i = 0; i < HViewCursorManager::maxCursors; ++i)
        if (HViewCursor* cursor = view->cursorManager().cursorAt(i))
            cursor->setVisible(false);
}

// Probes a 9 by 9 grid at tenths of the beams and samples, so the outermost ones are left out. It
// needs a picture of the whole window, because inWindow gives window coordinates.
FanLook lookAtTheFan(zor::view::HSLScan* view, QWidget* window, const QImage& picture, const QSet<QRgb>& palette)
{
    FanLook look;
    const int beams = view->viewDataDims().beamCount;
    const int samples = int(view->viewDataDims().samplesPerBeam);
    const int cursorBeam = extractedBeam(window);
    for (int i = 1; i < 10; ++i)
        for (int j = 1; j < 10; ++j) {
            // The column of the extracted beam is left out, as a cursor line there could hide the
            // data. With 64 beams, i = 5 probes beam 32; if that is the extracted one, 72 of the
            // 81 points remain, still above the 60 that sampleViewsDrawn asks for.
            if (beams * i / 10 == cursorBeam)
                continue;
            const QPoint p = inWindow(view, window, beams * i / 10, samples * j / 10);
            if (!picture.rect().contains(p))
                continue;
            ++look.inside;
            look.insideInPalette += palette.contains(picture.pixel(p) | 0xFF000000u) ? 1 : 0;
        }
    return look;
}

// On success views.missing stays unset and the three pictures are those of the last look. On a
// timeout of ms it names what was not drawn, with the numbers of the last look.
SampleViews sampleViewsDrawn(QWidget* window, int ms)
{
    SampleViews views;
    auto* fan = viewOf<zor::view::HSLScan>(window);
    HAScan* aScan = viewOf<HAScan>(window);
    HCScan* cScan = viewOf<HCScan>(window);
    if (!fan || !aScan || !cScan || !aScan->widget() || !cScan->widget()) {
        views.missing = QStringLiteral("the sheet does not hold one view of each kind");
        return views;
    }
    // The cursors are drawn over the pictures in the colour of the view that is current, which the window's
    // activation changes: hidden, the pictures show the data alone.
    HView* const three[] = {fan, aScan, cScan};
    for (HView* view : three)
        hideCursors(view);
    const QRgb line = QRgb(viewAppearance.aScanLineColor);
    FanLook look;
    int trace = 0;
    Band band;
    // One look: it overwrites views, look, trace and band, so the messages below describe the
    // latest attempt. A failed grab cannot pass, since a null picture gives no points inside, no
    // trace pixels and no band rows.
    const auto draws = [&] {
        const QImage picture = onScreen(window);
        look = lookAtTheFan(fan, window, picture, paletteColours(fan));
        views.fan = onScreen(fan->graphicsView()->viewport());
        views.aScan = onScreen(aScan->widget());
        views.cScan = onScreen(cScan->widget());
        trace = countColour(views.aScan, line);
        band = bandOf(views.cScan, paletteRanks(cScan->viewState().colorTable));
        // Each probed point has to be in a palette colour, as a single one outside means the fan
        // is partly undrawn or covered. The trace has to have more pixels than half the picture's
        // width.
        return look.inside >= 60 && look.insideInPalette == look.inside && trace > views.aScan.width() / 2 &&
               band.shown();
    };
    if (!spin(draws, ms)) {
        QStringList missing;
        if (look.inside < 60 || look.insideInPalette < look.inside)
            missing << QStringLiteral("the fan (%1 of %2 points in palette colours)")
                           .arg(look.insideInPalette)
                           .arg(look.inside);
        if (trace <= views.aScan.width() / 2)
            missing << QStringLiteral("the A-scan's trace (%1 pixels)").arg(trace);
        if (!band.shown())
            missing << QStringLiteral("the C-scan's band (in %1 of %2 rows, %3 of %4 pixels)")
                           .arg(band.rowsWithTheHole)
                           .arg(band.rows)
                           .arg(band.strongPixels)
                           .arg(band.all);
        views.missing = missing.join(QStringLiteral(", "));
        return views;
    }
    // The views settle their cursors and tags after the first pictures: the same three pictures twice in a row, the
    // views idle before both looks. Idle is asked before the look handles the events the views posted and grabs, as
    // RestingPicture does: asked after, a view may have gone idle over a picture it had just replaced.
    const auto idle = [&] {
        return std::none_of(std::begin(three), std::end(three),
                            [](HView* view) { return view->isRendering() || view->isPipelineBusy(); });
    };
    // The first pictures were grabbed before anyone asked.
    bool wasIdle = false;
    // Held once seen, the pictures kept: spin looks once more after the look that held.
    bool rest = false;
    // Takes two passes at least, because wasIdle starts false. The result of spin is not used:
    // views that do not rest within 5 s are returned with their last pictures.
    spin(
        [&] {
            if (rest)
                return true;
            // Copied before draws() replaces the pictures in views.
            const SampleViews before = views;
            QTest::qWait(150);
            const bool idleNow = idle();
            handlePostedEvents();
            draws();
            rest = wasIdle && idleNow && views.fan == before.fan && views.aScan == before.aScan &&
                   views.cScan == before.cScan;
            wasIdle = idleNow;
            return rest;
        },
        5000);
    return views;
}

// The largest grey difference between the background, taken as the most frequent colour, and any
// other colour. With 900 pixels of grey 240 and 100 of grey 30 the result is 210. A plain picture
// gives 0, a null one -1, so the two can be told apart.
int contrastWithBackground(const QImage& picture)
{
    if (picture.isNull())
        return -1;
    QHash<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ++counts[picture.pixel(x, y)];
    QRgb background = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    int contrast = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        contrast = std::max(contrast, std::abs(qGray(it.key()) - qGray(background)));
    return contrast;
}

// Polls until the contrast reaches bound and returns the last value measured, also after a
// timeout, so that the caller can report how far it got.
int contrastOnScreen(QWidget* widget, int bound, int ms)
{
    int contrast = -1;
    spin(
        [&] {
            contrast = contrastWithBackground(onScreen(widget));
            return contrast >= bound;
        },
        ms);
    return contrast;
}

void OpenedSample::SetUp()
{
    window = openSampleWindow(sample.path());
    ASSERT_NE(window, nullptr) << "the sample opens";
}

void OpenedSample::TearDown()
{
    // Lets events still waiting run first, so that a message they raise is in shown.messages
    // before the loop reads it.
    QCoreApplication::processEvents();
    for (const Shown& message : shown.messages)
        ADD_FAILURE() << "unexpected message: " << qPrintable(message.text);
    zor::shelltest::closeEveryWindowAndFile();
}

// The index is persistent, so it follows its row when rows are inserted or removed and turns
// invalid when its row goes. No match gives an invalid index; of several rows with the label the
// first found is taken.
QPersistentModelIndex rowLabelled(const QAbstractItemView* tree, const QString& label, int column)
{
    const QAbstractItemModel* model = tree->model();
    // The search runs in column 0 through all levels of the tree. The column asked for is applied
    // only afterwards, as a sibling of the row found.
    const QModelIndex found =
        model->match(model->index(0, 0), Qt::DisplayRole, label, 1, Qt::MatchExactly | Qt::MatchRecursive).value(0);
    return QPersistentModelIndex(found.sibling(found.row(), column));
}

// Returns the centre of the cell in viewport coordinates. The row is looked up again in each
// round, as the model may fill or be rebuilt meanwhile.
QPoint placeOfRow(QAbstractItemView* tree, const QString& label, int column)
{
    QRect cell;
    spin(
        [&] {
            const QPersistentModelIndex index = rowLabelled(tree, label, column);
            if (!index.isValid())
                return false;
            tree->scrollTo(index);
            const QRect before = tree->visualRect(index);
            // Scrolling and layout may still move the row while events are handled. The place
            // counts only if it is the same before and after, and inside the viewport.
            QApplication::processEvents();
            // The events may have removed the row, so the index is checked again.
            cell = index.isValid() ? tree->visualRect(index) : QRect();
            return cell == before && tree->viewport()->rect().contains(cell.center());
        },
        10000);
    return cell.center();
}

// Collects the tags of a gate in groups of four. It depends on the order of the frame's children:
// the tag labelled with the short name and "^" comes first and the next three belong to it. "G1^"
// found at 5 gives tags 5 to 8.
QList<HViewTag*> gateTags(HAScan* aScan, const QString& shortName)
{
    QList<HViewTag*> tags;
    QWidget* frame = aScan->widget()->parentWidget();
    // The tags are searched from the enclosing HViewFrame, not from the A-scan's own widget.
    while (frame && !qobject_cast<HViewFrame*>(frame))
        frame = frame->parentWidget();
    if (!frame)
        return tags;
    const QList<HViewTag*> all = frame->findChildren<HViewTag*>();
    for (int i = 0; i < all.size(); ++i) {
        if (all.at(i)->label() != shortName + QStringLiteral("^") || i + 4 > all.size())
            continue;
        for (int k = 0; k < 4; ++k)
            tags.append(all.at(i + k));
    }
    return tags;
}

// Compares a picture with labels to the same one without them and counts the pixels that boxes of
// half-transparent white have lightened. Pictures of different sizes give -1 for both counts.
LabelPixels pixelsUnderLabels(const QImage& with, const QImage& without)
{
    if (with.size() != without.size())
        return {-1, -1};
    // 0 not under a box, 1 lightened once, 2 twice. A box's edge is lightened twice by its own outline: only a
    // pixel lightened twice with its four neighbours counts as under two boxes.
    const int w = with.width();
    const int h = with.height();
    std::vector<quint8> times(size_t(w) * size_t(h), 0);
    LabelPixels counted;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb shown = with.pixel(x, y);
            const QRgb under = without.pixel(x, y);
            bool lightenedOnce = true;
            bool lightenedTwice = true;
            for (const int shift : {16, 8, 0}) {
                const int b = int((under >> shift) & 0xFFu);
                // Half white moves a channel halfway to 255: 55 becomes 155 under one box and 205
                // under two.
                const int once = (b + 255) / 2;
                const int two = (once + 255) / 2;
                const int s = int((shown >> shift) & 0xFFu);
                // All three channels have to agree, within 2 for rounding. On a bright background
                // one and two boxes look alike: 235 gives 245 and 250, less than 6 apart, and such
                // a pixel is not counted. The gap of 6 also keeps both flags from holding at once.
                lightenedOnce = lightenedOnce && two - once >= 6 && std::abs(s - once) <= 2;
                lightenedTwice = lightenedTwice && two - once >= 6 && std::abs(s - two) <= 2;
            }
            times[size_t(y) * size_t(w) + size_t(x)] = lightenedTwice ? 2 : (lightenedOnce ? 1 : 0);
            counted.once += lightenedOnce ? 1 : 0;
        }
    // Places outside the picture are not twice lightened, so a pixel on the picture's border never
    // counts as under two boxes.
    const auto twice = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && times[size_t(y) * size_t(w) + size_t(x)] == 2;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (twice(x, y) && twice(x - 1, y) && twice(x + 1, y) && twice(x, y - 1) && twice(x, y + 1))
                ++counted.twice;
    return counted;
}

// The picture of a tag with the same label and size but null for its last two arguments, to
// compare a real tag with. grab() paints it without showing it, and it leaves its parent when it
// is destroyed at the end of the function.
QImage dashesOf(HViewTag* tag)
{
    HViewTag none(tag->parentWidget(), tag->label(), nullptr, nullptr);
    none.setFixedSize(tag->size());
    return none.grab().toImage();
}

// Finds the cursor drawn on the A-scan for the C-scan's master gate, matching the drawn cursor's
// name to the gate's object name. Null if the master is unset, is not G1 or is not drawn there.
HViewCursor* g1CursorOf(HAScan* aScan, HCScan* cScan)
{
    zor::param::Transaction guard;
    zor::session::Cursor* gate = cScan->model()->masterCursor.tryItem();
    if (!gate || gate->shortName.get().value() != QLatin1String("G1"))
        return nullptr;
    for (int i = 0; i < aScan->cursorManager().count(); ++i)
        if (HViewCursor* cursor = aScan->cursorManager().cursorAt(i); cursor->name() == gate->objectName())
            return cursor;
    return nullptr;
}

// Metal paths of the gate's first two points, which have to exist. Without a master cursor both
// ends are 0.
QPair<double, double> gateEndsOf(HCScan* cScan)
{
    zor::param::Transaction guard;
    zor::session::Cursor* gate = cScan->model()->masterCursor.tryItem();
    return gate ? QPair<double, double>(gate->point[0u]->metalPath(), gate->point[1u]->metalPath())
                : QPair<double, double>(0, 0);
}

// A left-button drag through the window from one point to another, in steps, as the mouse makes it. A press that
// misses what it aims at starts dragging the cell itself, which runs until the drop: cancelled, the drag fails.
bool drag(QWidget* window, const QPoint& from, const QPoint& to)
{
    bool cellDragged = false;
    // A cell drag runs an event loop of its own inside a mouse call below, which would not return
    // until the drop. The timer still fires in that loop and ends it.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!window->findChildren<QDrag*>().isEmpty()) {
            cellDragged = true;
            QDrag::cancel();
        }
    });
    watch.start(200);
    // The events go to the native window, so Qt itself picks the widget under the mouse. Both
    // points are in window coordinates.
    QWindow* screen = window->windowHandle();
    QTest::mouseMove(screen, from);
    QTest::mousePress(screen, Qt::LeftButton, Qt::NoModifier, from);
    const int steps = 8;
    // The multiplication comes before the division, so the last step, k = 8, lands exactly on the
    // target.
    for (int k = 1; k <= steps; ++k)
        QTest::mouseMove(screen, from + (to - from) * k / steps);
    QTest::mouseRelease(screen, Qt::LeftButton, Qt::NoModifier, to);
    // The view moves the cursor's leaves and draws it there from the event loop.
    QTest::qWait(200);
    return !cellDragged;
}

// The amplitude stored in the file at the point's frame, beam and sample, in percent of screen
// height: a stored 16376 gives 100. NaN stands for an unknown file, no scan, a frame that cannot
// be read or a sample outside the beam. NaN fails EXPECT_NEAR, so such a point cannot pass for a
// match.
double recordedAmplitudeAt(const QString& fileId, session::CursorPos& point)
{
    param::Transaction guard;
    const double none = std::numeric_limits<double>::quiet_NaN();
    config::File* file = (*config::FileList::instance())[fileId];
    config::Scan* scan = point.scanOrNull();
    if (!file || !scan)
        return none;
    QVector<signed short> samples;
    try {
        const auto scanIndex = quint32(std::max((*scan)[QStringLiteral("index")]->value().toInt(), 0));
        HAScan::appendBeamSamples(hcl::FrameData(file->storage().readFrame(quint64(point.scanFrame())).toByteArray()),
                                  scanIndex, point.focalLaw(), samples);
    } catch (const Exception&) {
        return none;
    }
    if (point.sample() < 0 || point.sample() >= samples.size())
        return none;
    // 16-bit samples: 32752 is 200 % of full screen height.
    return samples.at(point.sample()) * 200.0 / 32752.0;
}

// First builds from the session the row texts a report can hold, then looks for them in each line
// and checks the number printed there. The file has to be open, and stay open, as the rows keep
// pointers to its cursor points. result.rows counts each row found in a line, result.checked only
// those that were compared.
ReportAmplitudes checkReportAmplitudes(const QString& fileId, const QString& text)
{
    ReportAmplitudes result;
    // A row: its text in the first page's table ("A-Scan/E2 ", anywhere in its line) or at the start of a line of
    // the cursor list ("Cartesian Extractor 2 (E2) ").
    struct Row
    {
        QString text;
        bool anywhere;
        session::CursorPos* point;
        // Never read: the row says so, with no number.
        bool missing;
    };
    QList<Row> rows;
    {
        // Held only while the rows are gathered; recordedAmplitudeAt opens its own for each point.
        param::Transaction guard;
        config::File* file = (*config::FileList::instance())[fileId];
        auto& session = static_cast<session::Session&>(file->session());
        for (param::Param* child : session.cursors.children()) {
            auto* cursor = static_cast<session::Cursor*>(child);
            const auto* view = dynamic_cast<const session::View2dData*>(cursor->ownerView.item());
            if (!view || cursor->points().isEmpty())
                continue;
            const int type = int(view->viewType.get().value());
            const QString caption = type == enums::View2dType::A_SCAN || type == enums::View2dType::CONVENTIONAL
                                        ? QStringLiteral("A-Scan")
                                    : type == enums::View2dType::SL_SCAN ? QStringLiteral("S-Scan")
                                    : type == enums::View2dType::TOFD    ? QStringLiteral("TOFD")
                                                                         : QString();
            // Views of other types get no caption, and their cursors are not checked.
            if (caption.isEmpty())
                continue;
            const int kind = int(cursor->cursorType.get().value());
            const bool gate = kind == enums::CursorType::GATE || kind == enums::CursorType::IFT_GATE;
            // A gate reads its echo, found or not; any other cursor the signal at its point.
            if (gate && !cursor->peakFound.get().value())
                continue;
            session::CursorPos* at = gate ? &cursor->peak : cursor->point[0u];
            // Gates without a peak were passed over above, so this can only be true for other
            // cursors.
            const bool missing = !cursor->peakFound.get().value();
            const QString shortName = cursor->shortName.get().value();
            const QString longName = cursor->longName.get().value();
            if (shortName.isEmpty())
                continue;
            // The first page's table reads an amplitude on the A-scan only.
            if (caption == QLatin1String("A-Scan"))
                rows.append({caption + QLatin1Char('/') + shortName + QLatin1Char(' '), true, at, missing});
            rows.append({longName + QStringLiteral(" (") + shortName + QStringLiteral(") "), false, at, missing});
            if (gate)
                rows.append({longName + QStringLiteral(" (Peak) "), false, at, missing});
        }
    }
    // Captures the number and, apart, its decimals: "-12.5 %" gives "-12.5" and "5". A percentage
    // without a decimal point does not match.
    static const QRegularExpression percent(QStringLiteral("(-?[0-9]+\\.([0-9]+)) ?%"));
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        for (const Row& row : rows) {
            const int at = line.indexOf(row.text);
            if (at < 0 || (!row.anywhere && at != 0))
                continue;
            QRegularExpressionMatch last;
            // The last percentage after the row's text is taken as the amplitude, so other
            // percentages before it in the line do no harm.
            for (QRegularExpressionMatchIterator it = percent.globalMatch(line.mid(at)); it.hasNext();)
                last = it.next();
            ++result.rows;
            if (row.missing) {
                EXPECT_FALSE(last.hasMatch()) << "a reading never made, in " << qPrintable(line);
                EXPECT_TRUE(line.contains(QStringLiteral(" N/A"))) << qPrintable(line);
                result.checked << line;
                continue;
            }
            const double expected = recordedAmplitudeAt(fileId, *row.point);
            if (!last.hasMatch()) {
                ADD_FAILURE() << "no amplitude in \"" << qPrintable(line) << "\"; the frame holds " << expected;
                continue;
            }
            const double printed = last.captured(1).toDouble();
            // Half a unit of the last printed digit is the most that rounding can change: 45.3 may
            // differ by 0.05. The 1e-9 allows for floating-point error at exactly half.
            const double half = 0.5 * std::pow(10.0, -int(last.captured(2).size())) + 1e-9;
            EXPECT_NEAR(printed, expected, half) << qPrintable(line);
            result.checked << line;
        }
    }
    return result;
}

} // namespace zor::shelltest
