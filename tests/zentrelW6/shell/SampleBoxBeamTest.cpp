// A double click on an annotation box takes the views to its peak with the peak's beam: the Focal Law bar names the
// beam the box found its Max on and the A-scan shows that echo, its G1 reading the box's Max where the view draws
// gate amplitudes (the C-scans, the merged top view's zone envelope). Over every view that offers a box in every
// layout that shows a raster merged, and the box layouts, on the kit's three-line raster. The top, end and merged top
// views' cursor on the box's peak reads the box's Max, as the picture draws it there. On the pictures: the A-scan's G1
// tag shows the box's Max as the annotation table prints it, the sectorial view's beam line passes through the peak,
// and the other views' cursor lines of the scan, the index and the beams stand on it.
#include "zentrelW6/ZentrelMainWindow.h"

#include "param/Transaction.h"
#include "session/Box.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/MoveProperties.h"
#include "session/Session.h"
#include "session/view/View2dData.h"
#include "views/class/HAScan.h"
#include "views/class/HCScan.h"
#include "views/class/HTopView.h"
#include "views/class/HView.h"
#include "views/class/HViewCursorManager.h"
#include "views/class/HViewTag.h"
#include "views/class/merged/HMergedCScan.h"
#include "views/class/hslscan/HSLScan.h"
#include "views/class/merged/HMergedTopView.h"
#include "views/draw/HViewCursor.h"
#include "views/draw/box/HBox.h"
#include "zentrelW6/analysis/AnalysisBarCursor.h"
#include "zentrelW6/shell/RasterKit.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QHash>
#include <QPainter>
#include <QTest>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

// Named, not anonymous: the file is built in one unit with others of its suite.
namespace boxbeam {

using namespace zor;
using shelltest::spin;


struct Place
{
    int law = -1;
    int indexFrame = -1;
    int scanFrame = -1;
};
std::string text(const Place& p)
{
    return QStringLiteral("beam %1, Index Frame %2, Scan Frame %3")
        .arg(p.law + 1)
        .arg(p.indexFrame + 1)
        .arg(p.scanFrame + 1)
        .toStdString();
}

class SampleBoxBeamTest : public shelltest::raster::BoxViewsWindow<SampleBoxBeamTest, ::testing::TestWithParam<QString>>
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openWithBoxViews(
            recordedOnce(int(qHash(GetParam())), GetParam(), QStringLiteral("boxbeam%1").arg(made.size())),
            QStringLiteral("boxbeam.duzozi")));
        window->resize(1280, 960);
        // The places the test passes and clicks are the views' pixels at that size.
        ASSERT_TRUE(shelltest::raster::viewsAtTheirSize(shelltest::viewsOf<HView>(window)))
            << "the views drawn at their size";
    }

    static HViewCursor* cursorNamed(HView* view, const QString& name)
    {
        const int i = view->cursorManager().indexOfCursor(name);
        return i >= 0 ? view->cursorManager().cursorAt(i) : nullptr;
    }
    // The numbers the visible bars of that axis read (counted from 1).
    QList<double> barsOf(enums::Axis::E axis) const
    {
        QList<double> read;
        for (AnalysisBarCursor* bar : window->findChildren<AnalysisBarCursor*>())
            if (bar->descriptor().axis == axis && bar->isVisible())
                read.append(bar->spinBox()->value());
        return read;
    }
    bool barsRead(enums::Axis::E axis, int number) const
    {
        const QList<double> read = barsOf(axis);
        return !read.isEmpty() && std::all_of(read.begin(), read.end(), [&](double v) { return v == number; });
    }
    std::string barsText() const
    {
        QStringList t;
        for (const auto& [axis, name] :
             {std::pair{enums::Axis::FOCAL_LAW, "Focal Law"}, std::pair{enums::Axis::SCAN_ENCODER, "Scan Frame"},
              std::pair{enums::Axis::INDEX_ENCODER, "Index Frame"}}) {
            QStringList v;
            for (double d : barsOf(axis))
                v << QString::number(d);
            t << QStringLiteral("%1 %2").arg(QLatin1String(name), v.join(QLatin1Char('/')));
        }
        return t.join(QStringLiteral(", ")).toStdString();
    }

    // The box's peak once its view measured it on what it shows now: false for a box that measured nothing.
    bool peakOf(HView* view, const QString& name, Place& peak, double& max)
    {
        settle(view);
        auto* drawn = dynamic_cast<HBox*>(cursorNamed(view, name));
        if (!drawn)
            return false;
        // Measured again until it names a peak: a merged view measures once all its frames came.
        bool measured = false;
        spin(
            [&] {
                const unsigned before = drawn->measureCount();
                view->requestRender();
                if (!spin([&] { return drawn->measureCount() > before && !view->isRendering(); }, 10000))
                    return true;
                param::Transaction guard;
                auto* box = boxNamed(name);
                measured = box && box->boxMaxValue.hasResult() && box->maxDepthValue.isPositionValid();
                if (measured) {
                    peak = {box->maxDepthValue.focalLaw(), box->maxDepthValue.indexFrame(),
                            box->maxDepthValue.scanFrame()};
                    max = box->boxMaxValue.get().value();
                }
                return measured;
            },
            20000);
        return measured;
    }

    QPoint insideBox(HView* view, const QString& name) const
    {
        return shelltest::raster::insideBox(view, session(), name);
    }

    // The view's cursor that the bars move: the sectorial view's beam line, else the view's extractor.
    static HViewCursor* barsCursorOf(HView* view)
    {
        for (const int kind : {int(enums::CursorType::ANGULAR), int(enums::CursorType::CARTESIAN_EXTRACTOR)})
            for (int i = 0; i < view->cursorManager().count(); ++i)
                if (HViewCursor* c = view->cursorManager().cursorAt(i); c->cursorType() == kind && c->isVisible())
                    return c;
        return nullptr;
    }
    // Where the view draws the cursor the bars move against the pixel of the box's peak: `through` when each straight
    // line of it across or down the picture (a crosshair's) that marks a place of the scan, the index or the beams
    // stands within two pixels of it, or, where it draws no such line (a beam's slanting one), one of its pixels does;
    // false when the view draws no such cursor or line, or draws the peak off its picture. `seen` tells what it drew.
    bool cursorAgainstPeak(HView* view, const QString& boxName, bool& through, std::string& seen)
    {
        HViewCursor* master = barsCursorOf(view);
        if (!master)
            return false;
        QPoint peak;
        {
            param::Transaction guard;
            session::Box* box = boxNamed(boxName);
            if (!box || !box->maxDepthValue.isPositionValid())
                return false;
            int x = 0;
            int y = 0;
            master->pixelOfPosition(&box->maxDepthValue, x, y);
            peak = QPoint(x, y);
        }
        QWidget* widget = view->widget();
        if (!widget->rect().adjusted(2, 2, -2, -2).contains(peak))
            return false;
        std::vector<bool> visible;
        for (int i = 0; i < HViewCursorManager::maxCursors; ++i)
            visible.push_back(view->cursorManager().cursorAt(i) && view->cursorManager().cursorAt(i)->isVisible());
        bool drawn = false;
        spin(
            [&] {
                shelltest::hideCursors(view);
                widget->repaint();
                const QImage bare = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
                master->setVisible(true);
                widget->repaint();
                const QImage shown = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
                if (bare.size() != shown.size() || view->isRendering())
                    return false;
                const int w = bare.width();
                const int h = bare.height();
                QVector<int> columns(w, 0);
                QVector<int> rows(h, 0);
                bool near = false;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        if (bare.pixel(x, y) != shown.pixel(x, y)) {
                            ++columns[x];
                            ++rows[y];
                            near = near || (std::abs(x - peak.x()) <= 2 && std::abs(y - peak.y()) <= 2);
                        }
                // A line down the picture marks a place along the axis across it, and one across a place down;
                // the jump moves the places along the scan, the index and the beams, not a depth or a sound path.
                const auto jumpsAlong = [](enums::Axis::E axis) {
                    return axis == enums::Axis::X || axis == enums::Axis::Y || axis == enums::Axis::FOCAL_LAW ||
                           axis == enums::Axis::SCAN_ENCODER || axis == enums::Axis::INDEX_ENCODER;
                };
                const cursor::MoveProperties& axes = *view->cursorManager().axisFrame();
                QStringList lines;
                through = true;
                bool straight = false;
                bool checked = false;
                for (int x = 0; x < w; ++x)
                    if (columns[x] > h / 2) {
                        straight = true;
                        lines << QStringLiteral("down at x %1").arg(x);
                        if (jumpsAlong(axes.horizontal.type())) {
                            checked = true;
                            through = through && std::abs(x - peak.x()) <= 2;
                        }
                    }
                for (int y = 0; y < h; ++y)
                    if (rows[y] > w / 2) {
                        straight = true;
                        lines << QStringLiteral("across at y %1").arg(y);
                        if (jumpsAlong(axes.vertical.type())) {
                            checked = true;
                            through = through && std::abs(y - peak.y()) <= 2;
                        }
                    }
                if (!straight) {
                    through = near;
                    checked = true;
                }
                if (!checked)
                    return true;
                seen = QStringLiteral("the peak drawn at %1,%2; the cursor %3")
                           .arg(peak.x())
                           .arg(peak.y())
                           .arg(straight ? lines.join(QStringLiteral(", "))
                                         : near ? QStringLiteral("slanting through it")
                                                : QStringLiteral("slanting away from it"))
                           .toStdString();
                drawn = checked && std::any_of(columns.begin(), columns.end(), [](int n) { return n > 0; });
                // The view redraws its cursor once it has handled the jump.
                return drawn && through;
            },
            5000);
        for (int i = 0; i < HViewCursorManager::maxCursors; ++i)
            if (HViewCursor* cursor = view->cursorManager().cursorAt(i))
                cursor->setVisible(visible[size_t(i)]);
        widget->update();
        return drawn;
    }

    // How the tag's picture shows that text: the text drawn alone in the tag's font where the tag draws its own, its
    // glyphs' pixels against the tag's (`lit` those the tag inks too) and the tag's inked pixels away from every glyph
    // (`stray`, as another digit would ink them).
    struct TagRead
    {
        int glyphs = 0;
        int lit = 0;
        int stray = 0;
        bool drawn() const { return glyphs > 20 && lit >= glyphs - 2 && stray <= 2; }
    };
    static TagRead tagShows(HViewTag* tag, const QString& text)
    {
        TagRead read;
        const QImage shown = tag->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QImage alone(shown.size(), QImage::Format_ARGB32);
        alone.fill(Qt::transparent);
        {
            QPainter painter(&alone);
            painter.setFont(tag->font());
            painter.setPen(Qt::black);
            painter.drawText(QRect(QPoint(0, 0), QPoint(alone.width() - 1, alone.height() - 1)),
                             Qt::AlignLeft | Qt::AlignVCenter, text);
        }
        // The tag's ground: its commonest colour.
        QHash<QRgb, int> count;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                ++count[shown.pixel(x, y)];
        QRgb ground = 0;
        for (auto it = count.cbegin(); it != count.cend(); ++it)
            if (it.value() > count.value(ground))
                ground = it.key();
        const auto inked = [&](int x, int y) {
            const QRgb p = shown.pixel(x, y);
            return std::max({std::abs(qRed(p) - qRed(ground)), std::abs(qGreen(p) - qGreen(ground)),
                             std::abs(qBlue(p) - qBlue(ground))}) > 96;
        };
        const auto covered = [&](int x, int y) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (alone.rect().contains(x + dx, y + dy) && qAlpha(alone.pixel(x + dx, y + dy)) > 0)
                        return true;
            return false;
        };
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                if (qAlpha(alone.pixel(x, y)) >= 224) {
                    ++read.glyphs;
                    read.lit += inked(x, y) ? 1 : 0;
                } else if (!covered(x, y)) {
                    read.stray += inked(x, y) ? 1 : 0;
                }
            }
        return read;
    }

    // What the A-scan's G1 reads once its peak stands on the place; NaN when it reads none there.
    double g1At(const Place& at, std::string& where)
    {
        double read = std::nan("");
        spin(
            [&] {
                param::Transaction guard;
                session::Cursor* g1 = nullptr;
                for (param::Param* child : session().cursors.children())
                    if (auto* c = dynamic_cast<session::Cursor*>(child);
                        c && c->shortName.get().value() == QStringLiteral("G1"))
                        g1 = c;
                if (!g1 || aScan->isRendering())
                    return false;
                where = text({g1->peak.focalLaw(), g1->peak.indexFrame(), g1->peak.scanFrame()});
                if (!g1->peakFound.get().value() || g1->peak.focalLaw() != at.law ||
                    g1->peak.indexFrame() != at.indexFrame || g1->peak.scanFrame() != at.scanFrame)
                    return false;
                read = g1->peak.amplitude();
                return true;
            },
            5000);
        return read;
    }
};

// On each view that offers a box, a box where a new one lands, measured on the views' place after the open: a
// double click inside it takes the Index Frame, Scan Frame and Focal Law bars to the box's peak, the A-scan's cursor
// onto the peak's beam, and on the views that draw gate amplitudes the A-scan's G1 reads the box's Max there.
TEST_P(SampleBoxBeamTest, aDoubleClickOnABoxTakesTheFocalLawBarAndTheAScanToItsPeaksBeam)
{
    SCOPED_TRACE(boxViewsTrace());
    int jumped = 0;
    for (HView* view : boxViews()) {
        SCOPED_TRACE(QStringLiteral("view type %1").arg(view->viewType()).toStdString());
        const QString name = view->addSquareBox(-1, true);
        view->cursorManager().refreshCursorsFromData();
        ASSERT_FALSE(name.isEmpty());
        Place peak;
        double max = std::nan("");
        if (!peakOf(view, name, peak, max)) {
            // The raster's top and end views may draw no data at their zone's height (SampleBoxPeakTest).
            EXPECT_TRUE(view->viewType() == 14 || view->viewType() == 16) << "a box that measured nothing";
            view->cursorManager().deleteCursorByName(name);
            continue;
        }
        SCOPED_TRACE(QStringLiteral("Max %1 %% on %2").arg(max).arg(QString::fromStdString(text(peak))).toStdString());
        ASSERT_GE(peak.law, 0) << "the peak's beam";
        const QPoint at = insideBox(view, name);
        ASSERT_GE(at.x(), 0) << "a place inside the box where a press takes it";
        QTest::mouseDClick(view->widget(), Qt::LeftButton, Qt::NoModifier, at);
        ++jumped;
        EXPECT_TRUE(spin(
            [&] {
                return barsRead(enums::Axis::FOCAL_LAW, peak.law + 1) &&
                       barsRead(enums::Axis::SCAN_ENCODER, peak.scanFrame + 1) &&
                       barsRead(enums::Axis::INDEX_ENCODER, peak.indexFrame + 1);
            },
            5000))
            << barsText() << " for the peak on " << text(peak);
        // On the views' pictures the cursors the bars move stand on the peak: the sectorial view's beam line, and
        // the lines of the scan, the index and the beams. The top and end views' cursor stays where it reads unless
        // the box is on that view.
        bool beamLine = false;
        for (HView* other : shelltest::viewsOf<HView>(window)) {
            bool through = false;
            std::string seen;
            const bool ownCursor = qobject_cast<HTopView*>(other) || qobject_cast<HMergedTopView*>(other);
            if (other == aScan || (ownCursor && other != view) || !cursorAgainstPeak(other, name, through, seen))
                continue;
            beamLine = beamLine || dynamic_cast<view::HSLScan*>(other);
            EXPECT_TRUE(through) << "view type " << other->viewType() << ": " << seen;
        }
        EXPECT_TRUE(beamLine) << "the sectorial view's beam line on its picture";
        const int type = view->viewType();
        if (qobject_cast<HCScan*>(view) || qobject_cast<HMergedCScan*>(view) || qobject_cast<HMergedTopView*>(view)) {
            std::string where;
            const double read = g1At(peak, where);
            EXPECT_NEAR(read, max, 1e-9) << "G1 on the A-scan, its peak on " << where << ", view type " << type;
            // The A-scan's G1 tag shows the box's Max as the annotation table prints it.
            QString maxText;
            {
                param::Transaction guard;
                std::map<QString, QString> columns;
                ASSERT_TRUE(shelltest::raster::boxTableTexts(boxNamed(name), columns));
                maxText = columns[QStringLiteral("Max")];
            }
            HViewTag* tag = shelltest::gateTags(aScan, QStringLiteral("G1")).value(0);
            ASSERT_NE(tag, nullptr) << "the A-scan's G1 tag";
            const QString text = tag->label() + QStringLiteral(": ") + QString(maxText).remove(QLatin1Char(' '));
            TagRead shown;
            EXPECT_TRUE(spin(
                [&] {
                    shown = tagShows(tag, text);
                    return shown.drawn();
                },
                5000))
                << "the tag shows \"" << qPrintable(text) << "\": glyphs " << shown.glyphs << ", lit " << shown.lit
                << ", stray " << shown.stray;
        }
        // The top and end views' cursor on the peak reads the cell the box found its Max in: an envelope over the beams
        // at that X reads no less than the echo the box found there.
        if (HView* top = qobject_cast<HMergedTopView*>(view) || qobject_cast<HTopView*>(view) ? view : nullptr) {
            HViewCursor* extractor = top->cursorManager().cursorOfKind(enums::CursorType::CARTESIAN_EXTRACTOR);
            ASSERT_NE(extractor, nullptr);
            double read = std::nan("");
            EXPECT_TRUE(spin(
                [&] {
                    top->requestRender();
                    QCoreApplication::processEvents();
                    param::Transaction guard;
                    session::Cursor* e = session().cursorByName(extractor->name());
                    if (!e || !e->peakFound.get().value() || e->point[0u]->indexFrame() != peak.indexFrame ||
                        e->point[0u]->scanFrame() != peak.scanFrame)
                        return false;
                    read = e->peak.amplitude();
                    return std::abs(read - max) < 0.05;
                },
                10000))
                << extractor->name().toStdString() << " on the peak reads " << read << " %";
        }
        // The next view's box is measured where this one left the bars.
        view->cursorManager().deleteCursorByName(name);
    }
    EXPECT_GT(jumped, 0) << "no box measured a peak";
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, SampleBoxBeamTest, ::testing::ValuesIn(shelltest::raster::mergedAndBoxLayouts()),
    [](const ::testing::TestParamInfo<QString>& info) {
        return info.param.section(QLatin1Char('/'), -1).remove(QStringLiteral(".xml")).toStdString();
    });

// The view types whose extraction cursor reads a cell of the picture by its place: the top, end and merged top views.
std::set<int> cellReadingTypes()
{
    std::set<int> types;
    for (const char* word : {"top", "end", "mergedtopview"})
        types.insert(session::viewFrameTypeWords().value(QLatin1String(word)));
    return types;
}

// The layouts that open two views or more of one of those types, and the A-scan the box kit opens them with.
QStringList layoutsOfTwinBoxViews()
{
    const std::set<int> reading = cellReadingTypes();
    const int aScan = session::viewFrameTypeWords().value(QStringLiteral("ascan"));
    QStringList twins;
    for (const QString& path : shelltest::raster::phasedArrayLayouts()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        std::map<int, int> count;
        QXmlStreamReader xml(&file);
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("view")) {
                const QString word = xml.attributes().value(QStringLiteral("type")).toString().toLower();
                if (session::viewFrameTypeWords().contains(word))
                    ++count[session::viewFrameTypeWords().value(word)];
            }
        for (const auto& [type, n] : count)
            if (n > 1 && count.count(aScan) && reading.count(type) && shelltest::raster::offersBox(type) &&
                !twins.contains(path))
                twins << path;
    }
    return twins;
}

class SampleBoxTwinViewsTest : public SampleBoxBeamTest
{
};

// Two top or end views show the same picture, and their extraction cursors are linked: a double click on a box of
// one takes the other's cursor to the same beam point. Each reads the box's Max there, as it reads again after a
// session restores it (the other one read the cell drawn beside the peak until a session was saved and loaded).
TEST_P(SampleBoxTwinViewsTest, aDoubleClickOnABoxReadsItsMaxOnEveryViewOfItsType)
{
    SCOPED_TRACE(boxViewsTrace());
    int compared = 0;
    for (HView* view : boxViews()) {
        QList<HView*> twins;
        for (HView* other : shelltest::viewsOf<HView>(window))
            if (other->viewType() == view->viewType())
                twins << other;
        if (twins.size() < 2 || !cellReadingTypes().count(view->viewType()))
            continue;
        SCOPED_TRACE(QStringLiteral("view type %1").arg(view->viewType()).toStdString());
        const QString name = view->addSquareBox(-1, true);
        view->cursorManager().refreshCursorsFromData();
        ASSERT_FALSE(name.isEmpty());
        Place peak;
        double max = std::nan("");
        if (!peakOf(view, name, peak, max)) {
            view->cursorManager().deleteCursorByName(name);
            continue;
        }
        SCOPED_TRACE(QStringLiteral("Max %1 %% on %2").arg(max).arg(QString::fromStdString(text(peak))).toStdString());
        const QPoint at = insideBox(view, name);
        ASSERT_GE(at.x(), 0) << "a place inside the box where a press takes it";
        QTest::mouseDClick(view->widget(), Qt::LeftButton, Qt::NoModifier, at);
        for (HView* twin : twins) {
            HViewCursor* extractor = twin->cursorManager().cursorOfKind(enums::CursorType::CARTESIAN_EXTRACTOR);
            ASSERT_NE(extractor, nullptr);
            double read = std::nan("");
            EXPECT_TRUE(spin(
                [&] {
                    twin->requestRender();
                    QCoreApplication::processEvents();
                    param::Transaction guard;
                    session::Cursor* e = session().cursorByName(extractor->name());
                    if (!e || !e->peakFound.get().value() || e->point[0u]->indexFrame() != peak.indexFrame ||
                        e->point[0u]->scanFrame() != peak.scanFrame)
                        return false;
                    read = e->peak.amplitude();
                    return std::abs(read - max) < 0.05;
                },
                10000))
                << extractor->name().toStdString() << (twin == view ? " (the box's view)" : " (its twin)")
                << " reads " << read << " %";
            ++compared;
        }
        view->cursorManager().deleteCursorByName(name);
    }
    EXPECT_GT(compared, 0) << "no box on a view with a twin measured a peak";
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, SampleBoxTwinViewsTest, ::testing::ValuesIn(layoutsOfTwinBoxViews()),
    [](const ::testing::TestParamInfo<QString>& info) {
        return info.param.section(QLatin1Char('/'), -1).remove(QStringLiteral(".xml")).toStdString();
    });

} // namespace boxbeam

// The layout's file name in a failure's line, not its characters one by one.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << s.toStdString();
}
QT_END_NAMESPACE
