// A zone (the sectorial view's extraction box that the top, end and merged top views read) a user drags flat onto
// one column, one row or one point over an echo of a raster recording: each view that reads the zone shows that
// line's echoes over the positions its index line recorded, not the colour of "nothing recorded", and its cursor's
// reading is a number the recording holds on a cell the line crosses (on a view that reads the whole line, the
// greatest of them); the same once the file is saved and opened again and once a session is saved and loaded, the
// zone still flat.
#include "zentrelW6/ZentrelMainWindow.h"

#include "config/file/File.h"
#include "config/inspection/EncodersConfig.h"
#include "config/scan/Scan.h"
#include "datasource/slice/SampleSearch.h"
#include "hcl/FrameData.h"
#include "param/Transaction.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/MoveProperties.h"
#include "session/Session.h"
#include "views/class/HAScan.h"
#include "views/class/HView.h"
#include "views/class/HViewCursorManager.h"
#include "views/class/HViewFrame.h"
#include "views/class/Ruler.h"
#include "views/draw/Colouring16Bits.h"
#include "views/draw/HViewCursor.h"
#include "zentrelW6/shell/RasterKit.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QDomDocument>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

// Named, not anonymous: the file is built in one unit with others of its suite.
namespace zoneflatread {

using namespace zor;
using shelltest::spin;
using shelltest::viewsOf;
namespace raster = shelltest::raster;

// The one-probe layouts of the resources that between them hold every kind of view (its type and orientation) that
// reads a zone: a view naming a plain box ("squarebox") of another view as its data cursor. The layout with most
// kinds not yet taken first, names in order on a tie.
QStringList layoutsOfEveryZoneReader()
{
    std::vector<std::pair<QString, std::set<QString>>> kinds;
    for (const QString& path : raster::phasedArrayLayouts()) {
        std::set<QString> held;
        for (const QDomElement& view : raster::zoneReadersOf(raster::layoutDocument(path))) {
            const QString orientation = view.firstChildElement(QStringLiteral("options"))
                                            .firstChildElement(QStringLiteral("orientation"))
                                            .attribute(QStringLiteral("leafValue"));
            held.insert(view.attribute(QStringLiteral("type")) + QLatin1Char(' ') + orientation);
        }
        kinds.emplace_back(path, held);
    }
    return raster::layoutsCovering(kinds);
}

// Along which axes of the part the user leaves the zone flat: across (one column, X), down (one row, Z) or both (one
// point).
enum class Flat {
    Across,
    Down,
    Both,
};

const char* wordsOf(Flat flat)
{
    return flat == Flat::Across ? "flat across (one column)" : flat == Flat::Down ? "flat down (one row)" : "a point";
}

// The zone's place in the part: X and Z of corners 0 and 3.
struct ZonePlace
{
    double x0 = 0.0;
    double x3 = 0.0;
    double z0 = 0.0;
    double z3 = 0.0;
};

// A cursor's peak as the session holds it.
struct Peak
{
    double amplitude = 0.0;
    int indexFrame = -1;
    int scanFrame = -1;
    int law = -1;
    int sample = -1;
    double x = 0.0;
    double z = 0.0;
};

class SampleZoneFlatReadTest :
    public raster::BoxRulersWindow<SampleZoneFlatReadTest>,
    public ::testing::WithParamInterface<std::tuple<QString, Flat>>
{
protected:
    SampleZoneFlatReadTest()
        : BoxRulersWindow(QStringLiteral("zoneflat"))
    {}

    session::Cursor* zoneOf(HView* view) const { return raster::zoneOf(window, view); }
    QList<HView*> zoneViews() const { return raster::zoneViewsOf(window, true); }
    // The sectorial view the zone is drawn on.
    HView* sectorialOf(const QString& zone) const
    {
        for (HView* view : viewsOf<HView>(window))
            if (view->viewType() == 0 && view->widget() && cursorOf(view, zone))
                return view;
        return nullptr;
    }
    ZonePlace placeOf(const QString& zone) const
    {
        param::Transaction guard;
        session::Cursor* c = session().cursorByName(zone);
        ZonePlace p;
        if (!c)
            return p;
        p.x0 = c->point[0u]->scanCoordinate(0);
        p.x3 = c->point[3u]->scanCoordinate(0);
        p.z0 = c->point[0u]->scanCoordinate(2);
        p.z3 = c->point[3u]->scanCoordinate(2);
        return p;
    }
    static QPoint pixelOf(HViewCursor* shown, session::CursorPos* point)
    {
        int x = 0;
        int y = 0;
        shown->pixelOfPosition(point, x, y);
        return QPoint(x, y);
    }

    // The raster recorded with that layout opened at the middle frames, once the sectorial view placed the zone its
    // views read over the beams: the zone's name in `zone`.
    void openWithTheZonePlaced(const QString& layout, QString& zone)
    {
        ASSERT_NO_FATAL_FAILURE(openAtMiddleFrames(layout));
        QList<HView*> views;
        ASSERT_TRUE(spin(
            [&] {
                views = zoneViews();
                return !views.isEmpty();
            },
            15000))
            << "the views that read a zone";
        zone = zoneOf(views.first())->objectName();
        ASSERT_TRUE(spin(
            [&] {
                const ZonePlace p = placeOf(zone);
                return p.x3 > p.x0 && p.z3 > p.z0;
            },
            15000))
            << "the zone placed over the beams";
    }

    // The zone dragged flat as the user does it on the sectorial view, corner 0 then corner 3 onto the column
    // (across) or the row (down) of a loud echo inside it; both for a point. False with the reason in `why`.
    bool flatten(const QString& zone, Flat flat, QString& why)
    {
        HView* sectorial = sectorialOf(zone);
        if (!sectorial) {
            why = QStringLiteral("no sectorial view draws the zone");
            return false;
        }
        HViewCursor* shown = cursorOf(sectorial, zone);
        QPoint first;
        QPoint last;
        const auto corners = [&] {
            sectorial->cursorManager().refreshCursorsFromData();
            param::Transaction guard;
            session::Cursor* c = session().cursorByName(zone);
            first = pixelOf(shown, c->point[0u]);
            last = pixelOf(shown, c->point[3u]);
        };
        corners();
        // A loud pixel of the sectorial picture well inside the zone, the one nearest its middle.
        const QImage picture = raster::settled(sectorial);
        const QRect inside = QRect(first, last).normalized().adjusted(4, 4, -4, -4);
        const QPoint middle = inside.center();
        QPoint echo(-1, -1);
        int nearest = std::numeric_limits<int>::max();
        for (int y = std::max(inside.top(), 0); y <= std::min(inside.bottom(), picture.height() - 1); ++y)
            for (int x = std::max(inside.left(), 0); x <= std::min(inside.right(), picture.width() - 1); ++x)
                if (raster::loud(sectorial, picture.pixel(x, y)) &&
                    (QPoint(x, y) - middle).manhattanLength() < nearest) {
                    nearest = (QPoint(x, y) - middle).manhattanLength();
                    echo = QPoint(x, y);
                }
        if (echo.x() < 0) {
            why = QStringLiteral("no echo inside the zone on the sectorial picture");
            return false;
        }
        settle(sectorial);
        for (const bool across : {true, false}) {
            if ((across && flat == Flat::Down) || (!across && flat == Flat::Across))
                continue;
            corners();
            drag(sectorial, first, across ? QPoint(echo.x(), first.y()) : QPoint(first.x(), echo.y()));
            corners();
            drag(sectorial, last, across ? QPoint(echo.x(), last.y()) : QPoint(last.x(), echo.y()));
            settle(sectorial);
        }
        const ZonePlace p = placeOf(zone);
        const bool flatAcross = p.x0 == p.x3;
        const bool flatDown = p.z0 == p.z3;
        why = QStringLiteral("the zone after the drags: X %1..%2, Z %3..%4").arg(p.x0).arg(p.x3).arg(p.z0).arg(p.z3);
        return flatAcross == (flat != Flat::Down) && flatDown == (flat != Flat::Across);
    }

    // The amplitude the recording holds on that line's scan frame, beam and sample, in percent.
    double recordedAmplitude(int line, int scanFrame, int law, int sample)
    {
        param::Transaction guard;
        config::File* f = file();
        session::Cursor* zone = zoneView ? zoneOf(zoneView) : nullptr;
        config::Scan* scan = zone ? zone->scan() : nullptr;
        if (!f || !scan)
            return std::nan("");
        const quint64 n = quint64(f->config().encoders().scanAxis.frameQty.get().value());
        QVector<signed short> samples;
        try {
            const auto scanIndex = quint32(std::max((*scan)[QStringLiteral("index")]->value().toInt(), 0));
            HAScan::appendBeamSamples(
                hcl::FrameData(f->storage().readFrame(quint64(line) * n + quint64(scanFrame)).toByteArray()), scanIndex,
                law, samples);
        } catch (const Exception&) {
            return std::nan("");
        }
        if (sample < 0 || sample >= samples.size())
            return std::nan("");
        return samples.at(sample) * 200.0 / 32752.0;
    }

    // The cells (beam, bucket) of the zone's line: on each beam, the bucket whose stretch of the beam holds the place
    // where the beam crosses the line. Empty for a point.
    QVector<QPair<int, int>> cellsOfTheLine(const ZonePlace& p) const
    {
        QVector<QPair<int, int>> cells;
        param::Transaction guard;
        session::Cursor* zone = zoneView ? zoneOf(zoneView) : nullptr;
        const config::Scan* scan = zone ? zone->scan() : nullptr;
        if (!scan || (p.x0 == p.x3 && p.z0 == p.z3))
            return cells;
        const bool across = p.x0 == p.x3;
        const int n = int(scan->bucketsPerBeam.get().value());
        const QVector<config::Scan::InterExitPoint> exits = scan->interExitPointList.get();
        for (int i = 0; i < exits.size(); ++i) {
            const math::Point3d& s = exits.at(i).startPoint;
            const math::Point3d& e = exits.at(i).stopPoint;
            const double from = across ? s.x() : s.z();
            const double to = across ? e.x() : e.z();
            if (from == to)
                continue;
            const double t = ((across ? p.x0 : p.z0) - from) / (to - from);
            const double other = across ? s.z() + t * (e.z() - s.z()) : s.x() + t * (e.x() - s.x());
            const double low = across ? std::min(p.z0, p.z3) : std::min(p.x0, p.x3);
            const double high = across ? std::max(p.z0, p.z3) : std::max(p.x0, p.x3);
            if (t < 0.0 || t > 1.0 || other < low || other > high)
                continue;
            cells.append({i, std::min(int(std::floor(t * n)), n - 1)});
        }
        return cells;
    }

    // The scan frame (counted from 0) that the view's ruler along the scan reads at each of `along` pixels of its
    // picture's scan axis.
    void scanFramesAlong(HView* view, int along, QVector<int>& frames)
    {
        HViewFrame* frame = frameOf(view);
        ASSERT_TRUE(frame);
        const bool scanAcross = view->horizontalAxis().type() == enums::Axis::SCAN_ENCODER;
        ASSERT_TRUE(scanAcross || view->verticalAxis().type() == enums::Axis::SCAN_ENCODER) << "a scan axis";
        const Ruler* ruler = scanAcross ? (frame->topRuler()->isVisible() ? frame->topRuler() : frame->bottomRuler())
                                        : (frame->leftRuler()->isVisible() ? frame->leftRuler() : frame->rightRuler());
        double first = 0.0;
        double step = 1.0;
        {
            param::Transaction guard;
            const config::EncodersConfig& encoders = file()->config().encoders();
            first = encoders.scanAxis.firstFramePos.get().value();
            step = encoders.scanAxis.step.get().value();
        }
        frames.clear();
        for (int a = 0; a < along; ++a)
            frames.append(int(std::lround((raster::rulerAt(ruler, view->widget(), a, scanAcross) - first) / step)));
    }

    // The view's picture over the scan positions its line (every line, on a merged view) recorded: each line of
    // pixels across the scan axis there holds a colour other than "nothing recorded", and some of them are echoes.
    void expectEchoesOverTheRecordedPositions(HView* view, int line)
    {
        const QImage picture = raster::settled(view);
        ASSERT_FALSE(picture.isNull());
        const QRgb nodata = view->viewState().colorTable.value(nodataColorIndex) | 0xFF000000u;
        const bool scanAcross = view->horizontalAxis().type() == enums::Axis::SCAN_ENCODER;
        QVector<int> frames;
        ASSERT_NO_FATAL_FAILURE(scanFramesAlong(view, scanAcross ? picture.width() : picture.height(), frames));
        const QVector<QSet<int>> recorded = raster::recordedPositions(file(), raster().lines());
        const bool merged = view->viewType() == 37;
        const auto wasRecorded = [&](int f) {
            if (!merged)
                return recorded.value(line).contains(f);
            return std::any_of(recorded.begin(), recorded.end(), [f](const QSet<int>& s) { return s.contains(f); });
        };
        const int along = scanAcross ? picture.width() : picture.height();
        const int across = scanAcross ? picture.height() : picture.width();
        int looked = 0;
        QStringList empty;
        for (int a = 0; a < along; ++a) {
            const int f = frames.at(a);
            if (!wasRecorded(f - 1) || !wasRecorded(f) || !wasRecorded(f + 1))
                continue;
            ++looked;
            bool held = false;
            for (int b = 0; b < across && !held; ++b)
                held = (picture.pixel(scanAcross ? a : b, scanAcross ? b : a) | 0xFF000000u) != nodata;
            if (!held && empty.size() < 8)
                empty << QStringLiteral("%1 (scan frame %2)").arg(a).arg(f + 1);
        }
        EXPECT_GT(looked, 10) << "pixels over recorded positions";
        EXPECT_TRUE(empty.isEmpty()) << "all \"nothing recorded\" across the scan axis at pixels "
                                     << empty.join(QStringLiteral(", ")).toStdString();
        int echo = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb pixel = picture.pixel(x, y) | 0xFF000000u;
                echo += pixel != nodata && raster::loud(view, pixel) ? 1 : 0;
            }
        EXPECT_GT(echo, 0) << "echo colours on the picture";
    }

    // The view's cursor reading (its label "En: a%"), once the view drew it: a number, the one its peak holds, which
    // the recording holds on the cell its peak names on the view's line and scan frame, a cell of the zone's line;
    // on a view that reads the whole line at once, the greatest of the line's cells.
    void expectTheReadingOfTheLine(HView* view, const ZonePlace& p, bool wholeLine)
    {
        zoneView = view;
        QString label;
        QString name;
        Peak peak;
        bool found = false;
        const bool read = spin(
            [&] {
                view->cursorManager().refreshCursorsFromData();
                for (int i = 0; i < HViewCursorManager::maxCursors; ++i)
                    if (HViewCursor* c = view->cursorManager().cursorAt(i))
                        c->setVisible(true);
                view->widget()->repaint();
                param::Transaction guard;
                for (const HViewCursorManager::DrawnLabel& drawn : view->cursorManager().labelsOfLastPaint())
                    for (int i = 0; i < HViewCursorManager::maxCursors; ++i) {
                        HViewCursor* c = view->cursorManager().cursorAt(i);
                        session::Cursor* s = c ? session().cursorByName(c->name()) : nullptr;
                        if (!s || s->pointQty.get().value() != 1 ||
                            !drawn.text.startsWith(s->shortName.get().value() + QStringLiteral(": ")) ||
                            !drawn.text.endsWith(QLatin1Char('%')))
                            continue;
                        label = drawn.text;
                        name = s->objectName();
                        found = s->peakFound.get().value();
                        peak = {s->peak.amplitude(),      s->peak.indexFrame(), s->peak.scanFrame(),
                                s->peak.focalLaw(),       s->peak.sample(),     s->peak.scanCoordinate(0),
                                s->peak.scanCoordinate(2)};
                        return found && !view->isRendering();
                    }
                return false;
            },
            10000);
        SCOPED_TRACE(("the label \"" + label + "\" of " + name).toStdString());
        ASSERT_TRUE(read) << "a reading with a number";
        const double shown = raster::leadingNumber(label.mid(label.indexOf(QStringLiteral(": ")) + 2));
        ASSERT_FALSE(std::isnan(shown)) << "a number";
        EXPECT_NEAR(shown, peak.amplitude, 0.051) << "the reading of its peak";
        const int line = peak.indexFrame;
        const int frame = peak.scanFrame;
        const double held = recordedAmplitude(line, frame, peak.law, peak.sample);
        SCOPED_TRACE(QStringLiteral("its peak on line %1, scan frame %2, beam %3, sample %4")
                         .arg(line + 1)
                         .arg(frame + 1)
                         .arg(peak.law + 1)
                         .arg(peak.sample)
                         .toStdString());
        EXPECT_NEAR(shown, held, 0.051) << "the recording's amplitude there";
        const QVector<QPair<int, int>> cells = cellsOfTheLine(p);
        if (cells.isEmpty()) {
            // A point: its peak's cell lies at it, within a bucket's stretch and a beam's spacing.
            const double dx = peak.x - p.x0;
            const double dz = peak.z - p.z0;
            EXPECT_LT(std::hypot(dx, dz), 1.0) << "the peak's cell at the point";
            return;
        }
        EXPECT_TRUE(cells.contains({peak.law, peak.sample})) << "a cell the zone's line crosses";
        if (!wholeLine)
            return;
        double greatest = -1.0;
        for (const auto& [law, sample] : cells)
            greatest = std::max(greatest, recordedAmplitude(line, frame, law, sample));
        EXPECT_NEAR(shown, greatest, 0.051) << "the greatest amplitude of the line's " << cells.size() << " cells";
    }

    // Waits until the view, its cursor `own` drawn again, shows that cursor's label and `held` takes the label and
    // whether the cursor found a peak: false when that did not come. The label, whether a peak was found and the
    // peak, as the look that held saw them (else the last).
    bool waitForTheLabelOf(HView* view, HViewCursor* own, const std::function<bool(const QString&, bool)>& held,
                           QString& label, bool& found, Peak& peak)
    {
        // Answered by the look that held: a further look repaints, after which a merged view may draw again.
        bool seen = false;
        spin(
            [&] {
                if (seen)
                    return true;
                view->cursorManager().refreshCursorsFromData();
                own->setVisible(true);
                view->widget()->repaint();
                param::Transaction guard;
                session::Cursor* s = session().cursorByName(own->name());
                const QString prefix = s->shortName.get().value() + QStringLiteral(": ");
                label.clear();
                for (const HViewCursorManager::DrawnLabel& drawn : view->cursorManager().labelsOfLastPaint())
                    if (drawn.text.startsWith(prefix))
                        label = drawn.text;
                found = s->peakFound.get().value();
                peak = {s->peak.amplitude(), s->peak.indexFrame(),      s->peak.scanFrame(),      s->peak.focalLaw(),
                        s->peak.sample(),    s->peak.scanCoordinate(0), s->peak.scanCoordinate(2)};
                seen = !label.isEmpty() && !view->isRendering() && held(label, found);
                return seen;
            },
            30000);
        return seen;
    }

    // The view's own cursor (the one that reads an amplitude) dragged by its line, along its scan position, onto the
    // echo pixel of the zone's line nearest to it.
    void dragTheCursorOntoTheLine(HView* view)
    {
        HViewCursor* own = cursorOf(view, view->cursorManager().currentCursorName());
        ASSERT_TRUE(own) << "the view's cursor";
        QPoint at;
        {
            param::Transaction guard;
            session::Cursor* s = session().cursorByName(own->name());
            ASSERT_TRUE(s && s->pointQty.get().value() == 1) << "a cursor of one point";
            at = pixelOf(own, s->point[0u]);
        }
        const QImage picture = raster::settled(view);
        const QRgb nodata = view->viewState().colorTable.value(nodataColorIndex) | 0xFF000000u;
        const bool scanAcross = view->horizontalAxis().type() == enums::Axis::SCAN_ENCODER;
        // Its line along the scan a few pixels off its crossing with the other, where its labels lie.
        const QPoint from = scanAcross ? QPoint(std::min(at.x() + 12, picture.width() - 1), at.y())
                                       : QPoint(at.x(), std::min(at.y() + 12, picture.height() - 1));
        QPoint to(-1, -1);
        const int across = scanAcross ? picture.height() : picture.width();
        for (int d = 0; d < across && to.x() < 0; ++d)
            for (const int b : {(scanAcross ? at.y() : at.x()) - d, (scanAcross ? at.y() : at.x()) + d}) {
                const QPoint q = scanAcross ? QPoint(from.x(), b) : QPoint(b, from.y());
                if (b < 0 || b >= across)
                    continue;
                const QRgb pixel = picture.pixel(q) | 0xFF000000u;
                if (pixel != nodata && raster::loud(view, pixel)) {
                    to = q;
                    break;
                }
            }
        ASSERT_GE(to.x(), 0) << "an echo pixel of the line across the index at the cursor's scan position";
        for (int i = 0; i < HViewCursorManager::maxCursors; ++i)
            if (HViewCursor* c = view->cursorManager().cursorAt(i))
                c->setVisible(true);
        view->widget()->repaint();
        // The line may be one pixel thin, and a drop puts the cursor up to a pixel beside it: as a user does, it is
        // dragged again a pixel further until it stands on the line's echo.
        QString tried;
        for (const int offset : {0, 1, -1, 2, -2}) {
            QPoint now;
            {
                param::Transaction guard;
                now = pixelOf(own, session().cursorByName(own->name())->point[0u]);
            }
            const QPoint grip = scanAcross ? QPoint(from.x(), now.y()) : QPoint(now.x(), from.y());
            const QPoint drop = scanAcross ? QPoint(to.x(), to.y() + offset) : QPoint(to.x() + offset, to.y());
            drag(view, grip, drop);
            settle(view);
            param::Transaction guard;
            now = pixelOf(own, session().cursorByName(own->name())->point[0u]);
            const QPoint under = scanAcross ? QPoint(from.x(), now.y()) : QPoint(now.x(), from.y());
            tried += QStringLiteral("dropped at %1,%2 stands at %3,%4; ")
                         .arg(drop.x())
                         .arg(drop.y())
                         .arg(now.x())
                         .arg(now.y());
            if (picture.rect().contains(under) && (picture.pixel(under) | 0xFF000000u) != nodata &&
                raster::loud(view, picture.pixel(under)))
                return;
        }
        ADD_FAILURE() << "the cursor on the line's echo at " << to.x() << "," << to.y() << ": " << tried.toStdString();
    }

    // The user's double click, the events straight to the view's picture: it brings the view's cursor there.
    static void doubleClick(HView* view, const QPoint& at)
    {
        const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
            QPoint local = at;
            QWidget* target = mouseTarget(view, local);
            QMouseEvent event(type, QPointF(local), target->mapToGlobal(local), Qt::LeftButton, buttons,
                              Qt::NoModifier);
            QApplication::sendEvent(target, &event);
        };
        send(QEvent::MouseButtonPress, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
        send(QEvent::MouseButtonDblClick, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
        QCoreApplication::processEvents();
    }

    // The view's own cursor brought by a double click onto an echo of the zone's line at the middle of the scan
    // positions the line recorded, where the echo's neighbours across are echoes too: wherever the cursor stood before
    // (off the zone, or on a depth the line has no cell at), it then reads the line there.
    void doubleClickTheCursorOntoTheLine(HView* view, int line)
    {
        HViewCursor* own = cursorOf(view, view->cursorManager().currentCursorName());
        ASSERT_TRUE(own) << "the view's cursor";
        const QImage picture = raster::settled(view);
        const QRgb nodata = view->viewState().colorTable.value(nodataColorIndex) | 0xFF000000u;
        const bool scanAcross = view->horizontalAxis().type() == enums::Axis::SCAN_ENCODER;
        QVector<int> frames;
        ASSERT_NO_FATAL_FAILURE(scanFramesAlong(view, scanAcross ? picture.width() : picture.height(), frames));
        const QSet<int> recorded = raster::recordedPositions(file(), raster().lines()).value(line);
        const int along = scanAcross ? picture.width() : picture.height();
        const int across = scanAcross ? picture.height() : picture.width();
        QVector<int> inside;
        for (int a = 0; a < along; ++a) {
            const int f = frames.at(a);
            if (recorded.contains(f - 1) && recorded.contains(f) && recorded.contains(f + 1))
                inside.append(a);
        }
        ASSERT_FALSE(inside.isEmpty()) << "pixels over the positions the line recorded";
        const auto echoAt = [&](const QPoint& q) {
            if (!picture.rect().contains(q))
                return false;
            const QRgb pixel = picture.pixel(q) | 0xFF000000u;
            return pixel != nodata && raster::loud(view, pixel);
        };
        // The echo pixels over the recorded positions, from the middle of the picture outwards.
        const QPoint middle(scanAcross ? inside.at(inside.size() / 2) : across / 2,
                            scanAcross ? across / 2 : inside.at(inside.size() / 2));
        QVector<QPoint> echoes;
        for (const int a : inside)
            for (int b = 0; b < across; ++b) {
                const QPoint q = scanAcross ? QPoint(a, b) : QPoint(b, a);
                if (echoAt(q))
                    echoes.append(q);
            }
        ASSERT_FALSE(echoes.isEmpty()) << "an echo of the line over its recorded positions";
        std::stable_sort(echoes.begin(), echoes.end(), [&](const QPoint& l, const QPoint& r) {
            return (l - middle).manhattanLength() < (r - middle).manhattanLength();
        });
        // The cursor stands on the scan position nearest to a click: as a user does, a click that puts it beside
        // the echo is followed by one on the next echo pixel until it stands on one.
        QString tried;
        for (int k = 0; k < std::min<int>(echoes.size(), 8); ++k) {
            doubleClick(view, echoes.at(k));
            settle(view);
            param::Transaction guard;
            session::Cursor* s = session().cursorByName(own->name());
            ASSERT_TRUE(s && s->pointQty.get().value() == 1) << "a cursor of one point";
            const QPoint now = pixelOf(own, s->point[0u]);
            tried += QStringLiteral("clicked %1,%2 stands at %3,%4; ")
                         .arg(echoes.at(k).x())
                         .arg(echoes.at(k).y())
                         .arg(now.x())
                         .arg(now.y());
            // Along the scan it stands on a frame's position; across, a view of a zone flat that way holds one
            // place, drawn over the whole picture: the echo is looked for at its scan position, across at the click.
            const QPoint under = scanAcross ? QPoint(now.x(), echoes.at(k).y()) : QPoint(echoes.at(k).x(), now.y());
            if (echoAt(under))
                return;
        }
        ADD_FAILURE() << "the cursor on an echo of the line: " << tried.toStdString();
    }

    // Every view reading the zone, once it drew the zone flat as it stands.
    void expectTheViewsReadTheLine(const QString& zone, const ZonePlace& p, Flat flat, const char* when)
    {
        SCOPED_TRACE(when);
        const int line = int(std::lround(indexBar()->value())) - 1;
        QList<HView*> views;
        ASSERT_TRUE(spin(
            [&] {
                views = zoneViews();
                return !views.isEmpty();
            },
            15000));
        for (HView* view : views) {
            SCOPED_TRACE(QStringLiteral("view type %1").arg(view->viewType()).toStdString());
            const ZonePlace now = placeOf(zone);
            ASSERT_EQ(now.x0 == now.x3, flat != Flat::Down) << "the zone as it was left";
            ASSERT_EQ(now.z0 == now.z3, flat != Flat::Across) << "the zone as it was left";
            expectEchoesOverTheRecordedPositions(view, line);
            // A view whose stripes run along the flat axis reads the whole line at each position.
            const int type = view->viewType();
            const bool stripesAcross = type == 14 || type == 37;
            const bool whole = flat == Flat::Both || (stripesAcross ? flat == Flat::Across : flat == Flat::Down);
            // On the merged top view the line is a row of cells across the index: its cursor goes there by its line.
            if (type == 37)
                ASSERT_NO_FATAL_FAILURE(dragTheCursorOntoTheLine(view));
            else
                ASSERT_NO_FATAL_FAILURE(doubleClickTheCursorOntoTheLine(view, line));
            expectTheReadingOfTheLine(view, p, whole && type != 37);
        }
    }

    HView* zoneView = nullptr;
};

// One case a layout and shape: each opens, saves and reopens the file and loads a session, which together take
// longer than one case may.
TEST_P(SampleZoneFlatReadTest, theViewsOfAZoneDraggedFlatOverAnEchoShowTheLinesEchoesAndReadItsAmplitude)
{
    const QString layout = std::get<0>(GetParam());
    const Flat flat = std::get<1>(GetParam());
    SCOPED_TRACE((layout + QStringLiteral(", the zone ") + wordsOf(flat)).toStdString());
    QString zone;
    ASSERT_NO_FATAL_FAILURE(openWithTheZonePlaced(layout, zone));
    QString why;
    ASSERT_TRUE(flatten(zone, flat, why)) << why.toStdString();
    const ZonePlace p = placeOf(zone);
    SCOPED_TRACE(why.toStdString());
    expectTheViewsReadTheLine(zone, p, flat, "the zone just dragged flat");

    QTemporaryDir folder;
    const QString saved = QFileInfo(folder.filePath(QStringLiteral("flat.duzozi"))).absoluteFilePath();
    ASSERT_TRUE(window->saveFileTo(QFileInfo(saved), window->fileId()));
    shelltest::closeEveryWindowAndFile();
    window = shelltest::openSampleWindow(saved);
    ASSERT_NE(window, nullptr);
    window->resize(1280, 1000);
    // The zone as the views of the window opened now name it, once it stands where it was left.
    const auto zoneAsLeft = [&](const char* when) {
        QString name;
        EXPECT_TRUE(spin(
            [&] {
                const QList<HView*> now = zoneViews();
                if (now.isEmpty())
                    return false;
                name = zoneOf(now.first())->objectName();
                const ZonePlace q = placeOf(name);
                return q.x0 == p.x0 && q.x3 == p.x3 && q.z0 == p.z0 && q.z3 == p.z3;
            },
            15000))
            << "the zone where it was left, " << when;
        return name;
    };
    const QString reopened = zoneAsLeft("the file opened again");
    ASSERT_FALSE(reopened.isEmpty());
    expectTheViewsReadTheLine(reopened, p, flat, "the file saved and opened again");

    const QString sessionPath = folder.filePath(QStringLiteral("flat.utsession"));
    window->saveSessionTo(sessionPath);
    ASSERT_TRUE(QFileInfo::exists(sessionPath));
    shelltest::closeEveryWindowAndFile();
    window = shelltest::showSampleWindow();
    window->resize(1280, 1000);
    window->loadSession(sessionPath);
    ASSERT_FALSE(window->fileId().isEmpty());
    const QString loaded = zoneAsLeft("the session loaded");
    ASSERT_FALSE(loaded.isEmpty());
    expectTheViewsReadTheLine(loaded, p, flat, "the session saved and loaded");
}

TEST(SampleZoneFlatReadLayoutsTest, theResourcesHoldLayoutsWithAViewThatReadsAZone)
{
    EXPECT_FALSE(layoutsOfEveryZoneReader().isEmpty());
}

// A zone flat across holds, at each depth, the cells its column crosses there; above the shallowest beam that
// reaches the column it holds none. The end view draws that depth as nothing recorded and its cursor there reads no
// amplitude, not "0.0%" named after a cell of another place.
TEST_F(SampleZoneFlatReadTest, theEndViewOfAZoneFlatAcrossReadsNoAmplitudeAboveTheBeamsThatReachTheColumn)
{
    int tried = 0;
    for (const QString& layout : layoutsOfEveryZoneReader()) {
        SCOPED_TRACE(layout.toStdString());
        QString zone;
        ASSERT_NO_FATAL_FAILURE(openWithTheZonePlaced(layout, zone));
        QString why;
        ASSERT_TRUE(flatten(zone, Flat::Across, why)) << why.toStdString();
        const ZonePlace p = placeOf(zone);
        for (HView* view : zoneViews()) {
            if (view->viewType() != 16)
                continue;
            ++tried;
            SCOPED_TRACE(why.toStdString());
            zoneView = view;
            // The shallowest depth a beam crosses the column at.
            double shallowest = std::numeric_limits<double>::infinity();
            {
                param::Transaction guard;
                const config::Scan* scan = zoneOf(view)->scan();
                ASSERT_TRUE(scan);
                const QVector<config::Scan::InterExitPoint> exits = scan->interExitPointList.get();
                for (const auto& [law, sample] : cellsOfTheLine(p)) {
                    const math::Point3d& a = exits.at(law).startPoint;
                    const math::Point3d& b = exits.at(law).stopPoint;
                    shallowest = std::min(shallowest, a.z() + (p.x0 - a.x()) / (b.x() - a.x()) * (b.z() - a.z()));
                }
            }
            ASSERT_TRUE(std::isfinite(shallowest)) << "beams that cross the column";
            const double top = std::min(p.z0, p.z3);
            ASSERT_GT(shallowest - top, 1.0) << "a depth of the zone above the beams that reach its column";
            // The cursor double clicked at the middle of the scan, on the picture's edge at the zone's top.
            HViewCursor* own = cursorOf(view, view->cursorManager().currentCursorName());
            ASSERT_TRUE(own);
            const QImage picture = raster::settled(view);
            const bool scanAcross = view->horizontalAxis().type() == enums::Axis::SCAN_ENCODER;
            double depth = std::nan("");
            QPoint at;
            for (const int edge : {1, (scanAcross ? picture.height() : picture.width()) - 2}) {
                const QPoint click =
                    scanAcross ? QPoint(picture.width() / 2, edge) : QPoint(edge, picture.height() / 2);
                doubleClick(view, click);
                settle(view);
                param::Transaction guard;
                session::Cursor* s = session().cursorByName(own->name());
                if (s->point[0u]->scanCoordinate(2) < top + 0.5) {
                    depth = s->point[0u]->scanCoordinate(2);
                    at = pixelOf(own, s->point[0u]);
                    break;
                }
            }
            ASSERT_FALSE(std::isnan(depth)) << "the cursor at the zone's top";
            SCOPED_TRACE(QStringLiteral("the cursor at depth %1, the shallowest beam at %2")
                             .arg(depth)
                             .arg(shallowest)
                             .toStdString());
            const QRgb nodata = view->viewState().colorTable.value(nodataColorIndex) | 0xFF000000u;
            const QImage shown = raster::settled(view);
            const QPoint under(std::clamp(at.x(), 0, shown.width() - 1), std::clamp(at.y(), 0, shown.height() - 1));
            EXPECT_EQ(shown.pixel(under) | 0xFF000000u, nodata) << "nothing recorded drawn under the cursor";
            QString label;
            bool found = false;
            Peak peak;
            const bool none = waitForTheLabelOf(
                view, own, [](const QString&, bool held) { return !held; }, label, found, peak);
            EXPECT_TRUE(none) << "no peak found; the label reads \"" << label.toStdString() << "\"";
            EXPECT_TRUE(label.endsWith(QStringLiteral("--"))) << label.toStdString();
        }
    }
    EXPECT_GT(tried, 0) << "an end view reading a zone";
}

// A zone narrowed to a strip 2.5 mm wide at the beams' left edge, from the surface to most of their depth: below
// the depth the beams leave the strip (where they cross its right side) no beam reaches it, and on the merged top
// view the cells between the lines' strips lie in no line's zone. Every view reading the zone draws such a place as
// nothing recorded and its cursor there reads no amplitude (not "0.0%" named after bucket 0, a cell of another
// place); where the beams reach, at the strip's edges between beams too, it reads a cell of the zone with the
// amplitude the recording holds there, and no recorded position draws as nothing recorded.
// One case a layout (the zone's shape is not a parameter here).
class SampleZoneReachTest : public SampleZoneFlatReadTest
{
};

TEST_P(SampleZoneReachTest, aZonePastTheBeamsReadsNothingThereAndACellOfTheZoneWhereTheyReach)
{
    int readNone = 0;
    int readCell = 0;
    {
        const QString layout = std::get<0>(GetParam());
        SCOPED_TRACE(layout.toStdString());
        QString zone;
        ASSERT_NO_FATAL_FAILURE(openWithTheZonePlaced(layout, zone));
        // The strip, and the depth the beams leave it at: the deepest crossing of its right side.
        ZonePlace strip;
        double reach = -std::numeric_limits<double>::infinity();
        {
            param::Transaction guard;
            session::Cursor* c = session().cursorByName(zone);
            ASSERT_TRUE(c && c->scan());
            const QVector<config::Scan::InterExitPoint> exits = c->scan()->interExitPointList.get();
            ASSERT_FALSE(exits.isEmpty());
            double left = std::numeric_limits<double>::infinity();
            double deepest = 0.0;
            for (const auto& e : exits) {
                left = std::min({left, e.startPoint.x(), e.stopPoint.x()});
                deepest = std::max({deepest, e.startPoint.z(), e.stopPoint.z()});
            }
            strip = {left, left + 2.5, 0.0, 0.8 * deepest};
            for (const auto& e : exits) {
                const double ax = e.startPoint.x();
                const double bx = e.stopPoint.x();
                if (ax == bx || (strip.x3 - ax) * (strip.x3 - bx) > 0.0)
                    continue;
                reach = std::max(reach,
                                 e.startPoint.z() + (strip.x3 - ax) / (bx - ax) * (e.stopPoint.z() - e.startPoint.z()));
            }
            ASSERT_TRUE(std::isfinite(reach)) << "beams that cross the strip's right side";
            ASSERT_GT(strip.z3 - reach, 2.0) << "depths of the strip below the beams";
            const double xs[] = {strip.x0, strip.x0, strip.x3, strip.x3};
            const double zs[] = {strip.z0, strip.z3, strip.z0, strip.z3};
            for (unsigned i = 0; i < 4; ++i) {
                c->point[i]->setScanCoordinate(0, xs[i]);
                c->point[i]->setScanCoordinate(2, zs[i]);
            }
            ASSERT_TRUE(guard.validateAndCommitOrCancel()) << "the zone narrowed";
        }
        SCOPED_TRACE(QStringLiteral("the zone X %1..%2, Z %3..%4, the beams leave it below Z %5")
                         .arg(strip.x0)
                         .arg(strip.x3)
                         .arg(strip.z0)
                         .arg(strip.z3)
                         .arg(reach)
                         .toStdString());
        for (HView* view : zoneViews()) {
            const int type = view->viewType();
            SCOPED_TRACE(QStringLiteral("view type %1").arg(type).toStdString());
            zoneView = view;
            const bool merged = type == 37;
            const bool depthAcross = type == 16;
            HViewCursor* own = cursorOf(view, view->cursorManager().currentCursorName());
            ASSERT_TRUE(own);
            const QImage picture = raster::settled(view);
            const QRgb nodata = view->viewState().colorTable.value(nodataColorIndex) | 0xFF000000u;
            HViewFrame* frame = frameOf(view);
            ASSERT_TRUE(frame);
            const bool scanAcross = view->horizontalAxis().type() == enums::Axis::SCAN_ENCODER;
            const Ruler* acrossRuler =
                scanAcross ? (frame->leftRuler()->isVisible() ? frame->leftRuler() : frame->rightRuler())
                           : (frame->topRuler()->isVisible() ? frame->topRuler() : frame->bottomRuler());
            const QSet<int> recorded = raster::recordedPositions(file(), raster().lines()).value(0);
            const int along = scanAcross ? picture.width() : picture.height();
            const int across = scanAcross ? picture.height() : picture.width();
            QVector<int> frames;
            ASSERT_NO_FATAL_FAILURE(scanFramesAlong(view, along, frames));
            QVector<int> inside;
            for (int a = 0; a < along; ++a) {
                const int f = frames.at(a);
                if (recorded.contains(f - 1) && recorded.contains(f) && recorded.contains(f + 1))
                    inside.append(a);
            }
            ASSERT_FALSE(inside.isEmpty()) << "pixels over the positions line 1 recorded";
            // The pixel across whose ruler value lies nearest to v.
            const auto acrossAt = [&](double v) {
                int best = 0;
                for (int b = 1; b < across; ++b)
                    if (std::fabs(raster::rulerAt(acrossRuler, view->widget(), b, !scanAcross) - v) <
                        std::fabs(raster::rulerAt(acrossRuler, view->widget(), best, !scanAcross) - v))
                        best = b;
                return best;
            };
            if (!merged && !depthAcross) {
                // The top view: the beams reach the whole strip near the surface.
                int lost = 0;
                for (const int a : inside)
                    for (int b = 0; b < across; ++b)
                        lost += (picture.pixel(scanAcross ? a : b, scanAcross ? b : a) | 0xFF000000u) == nodata ? 1 : 0;
                EXPECT_EQ(lost, 0) << "pixels over recorded positions drawn as nothing recorded";
            }
            // Places across to read at: past the beams (below them on the end view, between the lines' strips on the
            // merged top view: line 1 covers X up to the strip's right side, line 2 from 10 mm further), and where
            // they reach, at the strip's edges.
            struct Place
            {
                double across;
                bool reached;
            };
            QVector<Place> places;
            if (depthAcross)
                places = {{strip.z3 - 0.5, false}, {std::min(1.0, reach / 2), true}};
            else if (merged)
                places = {{strip.x3 + 3.0, false}, {(strip.x0 + strip.x3) / 2, true}};
            else
                places = {{strip.x0 + 0.2, true}, {strip.x3 - 0.2, true}};
            for (const Place& place : places) {
                const QPoint click = scanAcross ? QPoint(inside.at(inside.size() / 2), acrossAt(place.across))
                                                : QPoint(acrossAt(place.across), inside.at(inside.size() / 2));
                SCOPED_TRACE(QStringLiteral("double clicked at %1 across (pixel %2,%3)")
                                 .arg(place.across)
                                 .arg(click.x())
                                 .arg(click.y())
                                 .toStdString());
                doubleClick(view, click);
                settle(view);
                double at = std::nan("");
                QPoint under;
                {
                    param::Transaction guard;
                    session::Cursor* s = session().cursorByName(own->name());
                    ASSERT_TRUE(s && s->pointQty.get().value() == 1);
                    at = depthAcross ? s->point[0u]->scanCoordinate(2)
                                     : s->point[0u]->scanCoordinate(0) + (merged ? s->point[0u]->indexEncoder() : 0.0);
                    under = pixelOf(own, s->point[0u]);
                }
                SCOPED_TRACE(QStringLiteral("the cursor at %1 across").arg(at).toStdString());
                ASSERT_LT(std::fabs(at - place.across), 1.0) << "the cursor where it was clicked";
                const QImage shown = raster::settled(view, false);
                const QPoint pixel(std::clamp(under.x(), 0, shown.width() - 1),
                                   std::clamp(under.y(), 0, shown.height() - 1));
                QString label;
                Peak peak;
                bool found = false;
                const bool drawn = waitForTheLabelOf(
                    view, own,
                    [&](const QString& text, bool held) {
                        return held == place.reached && text.endsWith(place.reached ? "%" : "--");
                    },
                    label, found, peak);
                SCOPED_TRACE(("the label \"" + label + "\"").toStdString());
                EXPECT_TRUE(drawn) << (place.reached ? "a reading" : "no reading");
                if (!place.reached) {
                    ++readNone;
                    EXPECT_FALSE(found) << "no peak";
                    // The merged views draw a cell no line's data reached as their empty cell.
                    const QRgb none =
                        merged
                            ? view->viewState().colorTable.value(paletteIndex16Bits(datasource::SampleSearch::noData)) |
                                  0xFF000000u
                            : nodata;
                    EXPECT_EQ(shown.pixel(pixel) | 0xFF000000u, none) << "nothing recorded drawn under the cursor";
                    continue;
                }
                ++readCell;
                EXPECT_NE(shown.pixel(pixel) | 0xFF000000u, nodata) << "a recorded place drawn under the cursor";
                const double number = raster::leadingNumber(label.mid(label.indexOf(QStringLiteral(": ")) + 2));
                ASSERT_FALSE(std::isnan(number)) << "a number";
                EXPECT_NEAR(number, recordedAmplitude(peak.indexFrame, peak.scanFrame, peak.law, peak.sample), 0.051)
                    << "the recording's amplitude on its peak's cell, line " << peak.indexFrame + 1 << ", scan frame "
                    << peak.scanFrame + 1 << ", beam " << peak.law + 1 << ", sample " << peak.sample;
                // A cell of the zone: inside it, give or take a bucket's stretch.
                EXPECT_GT(peak.x, strip.x0 - 0.5);
                EXPECT_LT(peak.x, strip.x3 + 0.5);
                EXPECT_GT(peak.z, strip.z0 - 0.5);
                EXPECT_LT(peak.z, strip.z3 + 0.5);
            }
        }
    }
    EXPECT_GT(readNone, 0) << "places past the beams read";
    EXPECT_GT(readCell, 0) << "places the beams reach read";
}

// A zone left flat (one column, one row or a point) where no beam reaches: the column and the point above the
// beams near their far end, the row at a depth the beams cross well before its X. No bucket lies on it or between
// two beams there, so every view reading the zone draws nothing recorded and its cursor reads no amplitude, not the
// echo of the nearest bucket, millimetres away, drawn as if the zone held it.
class SampleZoneFlatPastTest : public SampleZoneFlatReadTest
{
};

TEST_P(SampleZoneFlatPastTest, aZoneLeftFlatWhereNoBeamReachesReadsNothingRecorded)
{
    const QString layout = std::get<0>(GetParam());
    const Flat flat = std::get<1>(GetParam());
    SCOPED_TRACE((layout + QStringLiteral(", the zone ") + wordsOf(flat)).toStdString());
    const QString source = recording(layout);
    ASSERT_FALSE(source.isEmpty());
    ASSERT_NO_FATAL_FAILURE(open(source));
    window->resize(1280, 1000);
    ASSERT_NO_FATAL_FAILURE(showMiddleFrameOfEveryLine());
    QList<HView*> views;
    ASSERT_TRUE(spin(
        [&] {
            views = zoneViews();
            return !views.isEmpty();
        },
        15000));
    const QString zone = zoneOf(views.first())->objectName();
    ASSERT_TRUE(spin(
        [&] {
            const ZonePlace p = placeOf(zone);
            return p.x3 > p.x0 && p.z3 > p.z0;
        },
        15000));
    ZonePlace place;
    {
        param::Transaction guard;
        session::Cursor* c = session().cursorByName(zone);
        ASSERT_TRUE(c && c->scan());
        const QVector<config::Scan::InterExitPoint> exits = c->scan()->interExitPointList.get();
        ASSERT_FALSE(exits.isEmpty());
        double right = -std::numeric_limits<double>::infinity();
        for (const auto& e : exits)
            right = std::max({right, e.startPoint.x(), e.stopPoint.x()});
        // Where beams cross a column (their depths) and a row (their X).
        const auto depthsAt = [&](double x) {
            QVector<double> depths;
            for (const auto& e : exits) {
                const double ax = e.startPoint.x();
                const double bx = e.stopPoint.x();
                if (ax != bx && (x - ax) * (x - bx) <= 0.0)
                    depths << e.startPoint.z() + (x - ax) / (bx - ax) * (e.stopPoint.z() - e.startPoint.z());
            }
            return depths;
        };
        const auto xsAt = [&](double z) {
            QVector<double> xs;
            for (const auto& e : exits) {
                const double az = e.startPoint.z();
                const double bz = e.stopPoint.z();
                if (az != bz && (z - az) * (z - bz) <= 0.0)
                    xs << e.startPoint.x() + (z - az) / (bz - az) * (e.stopPoint.x() - e.startPoint.x());
            }
            return xs;
        };
        const double column = right - 1.0;
        const QVector<double> depths = depthsAt(column);
        ASSERT_FALSE(depths.isEmpty()) << "beams crossing X " << column;
        const double shallowest = *std::min_element(depths.begin(), depths.end());
        ASSERT_GT(shallowest, 4.0) << "depths above the beams at X " << column;
        const double row = shallowest / 2;
        const QVector<double> xs = xsAt(row);
        ASSERT_FALSE(xs.isEmpty()) << "beams crossing Z " << row;
        const double farthest = *std::max_element(xs.begin(), xs.end());
        ASSERT_LT(farthest, column - 3.0) << "the beams at Z " << row << " well before X " << column;
        // Every beam's X to one side of the column: none passes beyond it, where a beam beside could reach it.
        for (const auto& e : exits)
            ASSERT_LE(std::max(e.startPoint.x(), e.stopPoint.x()), right);
        if (flat == Flat::Across)
            place = {column, column, 0.0, shallowest - 2.0};
        else if (flat == Flat::Down)
            place = {column - 1.0, column, row, row};
        else
            place = {column, column, row, row};
        const double xv[] = {place.x0, place.x0, place.x3, place.x3};
        const double zv[] = {place.z0, place.z3, place.z0, place.z3};
        for (unsigned i = 0; i < 4; ++i) {
            c->point[i]->setScanCoordinate(0, xv[i]);
            c->point[i]->setScanCoordinate(2, zv[i]);
        }
        ASSERT_TRUE(guard.validateAndCommitOrCancel()) << "the zone left flat";
    }
    SCOPED_TRACE(QStringLiteral("the zone X %1..%2, Z %3..%4")
                     .arg(place.x0)
                     .arg(place.x3)
                     .arg(place.z0)
                     .arg(place.z3)
                     .toStdString());
    int tried = 0;
    for (HView* view : zoneViews()) {
        const int type = view->viewType();
        SCOPED_TRACE(QStringLiteral("view type %1").arg(type).toStdString());
        ++tried;
        zoneView = view;
        HViewCursor* own = cursorOf(view, view->cursorManager().currentCursorName());
        ASSERT_TRUE(own);
        const QImage picture = raster::settled(view, false);
        ASSERT_FALSE(picture.isNull());
        const QRgb nodata = view->viewState().colorTable.value(nodataColorIndex) | 0xFF000000u;
        // The merged views draw a cell no line's data reached as their empty cell.
        const QRgb none =
            type == 37
                ? view->viewState().colorTable.value(paletteIndex16Bits(datasource::SampleSearch::noData)) | 0xFF000000u
                : nodata;
        HViewFrame* frame = frameOf(view);
        ASSERT_TRUE(frame);
        const bool scanAcross = view->horizontalAxis().type() == enums::Axis::SCAN_ENCODER;
        const Ruler* ruler = scanAcross ? (frame->topRuler()->isVisible() ? frame->topRuler() : frame->bottomRuler())
                                        : (frame->leftRuler()->isVisible() ? frame->leftRuler() : frame->rightRuler());
        double first = 0.0;
        double step = 1.0;
        {
            param::Transaction guard;
            const config::EncodersConfig& encoders = file()->config().encoders();
            first = encoders.scanAxis.firstFramePos.get().value();
            step = encoders.scanAxis.step.get().value();
        }
        const QSet<int> recorded = raster::recordedPositions(file(), raster().lines()).value(0);
        const int along = scanAcross ? picture.width() : picture.height();
        const int across = scanAcross ? picture.height() : picture.width();
        QVector<int> inside;
        for (int a = 0; a < along; ++a) {
            const int f = int(std::lround((raster::rulerAt(ruler, view->widget(), a, scanAcross) - first) / step));
            if (recorded.contains(f - 1) && recorded.contains(f) && recorded.contains(f + 1))
                inside.append(a);
        }
        ASSERT_GT(inside.size(), 10) << "pixels over the positions line 1 recorded";
        int drawn = 0;
        QString firstDrawn;
        for (const int a : inside)
            for (int b = 0; b < across; ++b) {
                const QPoint q = scanAcross ? QPoint(a, b) : QPoint(b, a);
                const QRgb pixel = picture.pixel(q) | 0xFF000000u;
                if (pixel != nodata && pixel != none && drawn++ == 0)
                    firstDrawn = QStringLiteral("%1,%2 #%3").arg(q.x()).arg(q.y()).arg(pixel, 8, 16, QLatin1Char('0'));
            }
        EXPECT_EQ(drawn, 0) << "pixels over recorded positions drawn as if the zone held an echo (first "
                            << firstDrawn.toStdString() << ")";
        const QPoint click = scanAcross ? QPoint(inside.at(inside.size() / 2), across / 2)
                                        : QPoint(across / 2, inside.at(inside.size() / 2));
        doubleClick(view, click);
        settle(view);
        QString label;
        bool found = true;
        const bool read = spin(
            [&] {
                view->cursorManager().refreshCursorsFromData();
                own->setVisible(true);
                view->widget()->repaint();
                param::Transaction guard;
                session::Cursor* s = session().cursorByName(own->name());
                const QString prefix = s->shortName.get().value() + QStringLiteral(": ");
                label.clear();
                for (const HViewCursorManager::DrawnLabel& d : view->cursorManager().labelsOfLastPaint())
                    if (d.text.startsWith(prefix))
                        label = d.text;
                found = s->peakFound.get().value();
                return !label.isEmpty() && !view->isRendering() && !found && label.endsWith(QStringLiteral("--"));
            },
            10000);
        EXPECT_TRUE(read) << "no reading after a double click at " << click.x() << "," << click.y() << "; the label \""
                          << label.toStdString() << "\", a peak " << (found ? "found" : "not found");
    }
    EXPECT_GT(tried, 0) << "views reading the zone";
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, SampleZoneFlatReadTest,
    ::testing::Combine(::testing::ValuesIn(layoutsOfEveryZoneReader()),
                       ::testing::Values(Flat::Across, Flat::Down, Flat::Both)),
    [](const ::testing::TestParamInfo<std::tuple<QString, Flat>>& info) {
        const Flat flat = std::get<1>(info.param);
        return std::get<0>(info.param).section(QLatin1Char('/'), -1).remove(QStringLiteral(".xml")).toStdString() +
               (flat == Flat::Across ? "_across"
                : flat == Flat::Down ? "_down"
                                     : "_point");
    });

INSTANTIATE_TEST_SUITE_P(
    Layouts, SampleZoneReachTest,
    ::testing::Combine(::testing::ValuesIn(layoutsOfEveryZoneReader()), ::testing::Values(Flat::Both)),
    [](const ::testing::TestParamInfo<std::tuple<QString, Flat>>& info) {
        return std::get<0>(info.param).section(QLatin1Char('/'), -1).remove(QStringLiteral(".xml")).toStdString();
    });

INSTANTIATE_TEST_SUITE_P(
    Layouts, SampleZoneFlatPastTest,
    ::testing::Combine(::testing::ValuesIn(layoutsOfEveryZoneReader()),
                       ::testing::Values(Flat::Across, Flat::Down, Flat::Both)),
    [](const ::testing::TestParamInfo<std::tuple<QString, Flat>>& info) {
        const Flat flat = std::get<1>(info.param);
        return std::get<0>(info.param).section(QLatin1Char('/'), -1).remove(QStringLiteral(".xml")).toStdString() +
               (flat == Flat::Across ? "_across"
                : flat == Flat::Down ? "_down"
                                     : "_point");
    });

} // namespace zoneflatread
