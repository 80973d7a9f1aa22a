// The Scan Frame bar on a recording counted in time moves the same cursors as on the recording encoded along one
// line, in every standard layout of a phased-array scan and of a TOFD scan: each cursor of each view that stands on
// the bar's frame on the encoded recording stands on it on the time-based one, where the views place the cursors by
// their frame. What the user sees follows: each view that shows one frame draws the picture it draws of that frame
// on the encoded recording (not the first frame's), and each view of the frames draws its cursor's line where the
// encoded one stands against its ruler, at the frame the bar and the cursor's label name. The report's measurement
// rows name the bar's frame where the encoded recording's name its position.
#include "config/Config.h"
#include "config/file/File.h"
#include "param/Transaction.h"
#include "param/enums/EnumsInspection.h"
#include "sample/SampleMaker.h"
#include "sample/TofdSample.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "zentrelW6/shell/CursorLineKit.h"
#include "zentrelW6/shell/CutRasterKit.h"

#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QPair>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <utility>

// Named, not anonymous: the file is built in one unit with others of its suite.
namespace timebasedbar {

using namespace zor;
using shelltest::spin;
namespace raster = shelltest::raster;
using Setup = enums::Encoder::Setup;

// The layouts are swept in slices, each a case of its own, to keep a case's time short on a loaded machine; a third
// of them in each of three suites, which keeps a suite's time short too.
constexpr int slices = 15;
// The frame the bar is set to, counted from 0: inside the recordings' 301 positions, away from either end.
constexpr quint64 barFrame = 100;

class SampleTimeBasedBarTest : public raster::Window<::testing::TestWithParam<int>>
{
protected:
    static void SetUpTestSuite()
    {
        folder = new QTemporaryDir;
        for (const Family& family : families()) {
            sample::SampleMaker maker(folder->path(), family.name, family.setup());
            try {
                maker.make();
            } catch (const zor::Exception& e) {
                failure = e.message();
                return;
            }
            recorded[{family.name, Setup::SCAN_AXIS_ONLY}] = maker.dataPath();
            recorded[{family.name, Setup::TIME_BASED}] = raster::timeBasedCopyOf(
                maker.dataPath(), folder->filePath(family.name + QStringLiteral("-timed.duzozi")), failure);
        }
    }
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
        recorded.clear();
    }

    // A kind of scan: its folder of standard layouts in the program's resources and the recording it is made of.
    struct Family
    {
        QString name;
        std::function<sample::SampleMaker::Setup()> setup;
    };
    static QList<Family> families()
    {
        return {{QStringLiteral("1pa"), [] { return sample::SampleMaker::plateSetup(); }},
                {QStringLiteral("1tofd"), [] { return sample::TofdSample::setup(); }}};
    }
    // Every layout of every family, with its family's name.
    static QList<QPair<QString, QString>> layouts()
    {
        QList<QPair<QString, QString>> paths;
        for (const Family& family : families()) {
            const QDir dir(QStringLiteral(":/layouts/") + family.name);
            for (const QString& name : dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name))
                paths << qMakePair(family.name, dir.filePath(name));
        }
        return paths;
    }

    // Every cursor with a point of the open file's session, by the name the views show and its type (a prime for a
    // second of both): whether it stands on the frame.
    std::map<QString, bool> cursorsOnFrame(quint64 frame) const
    {
        param::Transaction guard;
        std::map<QString, bool> on;
        for (param::Param* child : static_cast<param::Param&>(session().cursors).children()) {
            auto* cursor = dynamic_cast<session::Cursor*>(child);
            if (!cursor || cursor->pointQty.get().value() == 0)
                continue;
            QString key = cursor->shortName.get().value() +
                          QStringLiteral(" (type %1)").arg(int(cursor->cursorType.get().value()));
            while (on.count(key))
                key += QLatin1Char('\'');
            on[key] = quint64(std::max(cursor->point[0u]->scanFrame(), 0)) == frame;
        }
        return on;
    }

    // The cursors on the frame once the moves the bar set off are done, some of them posted by the views (a C-scan's
    // own cursor follows the one it shows so): a few passes over the events that change none of them.
    std::map<QString, bool> settledOnFrame(quint64 frame) const
    {
        std::map<QString, bool> last = cursorsOnFrame(frame);
        int calm = 0;
        spin(
            [&] {
                QCoreApplication::sendPostedEvents();
                QCoreApplication::processEvents();
                std::map<QString, bool> now = cursorsOnFrame(frame);
                calm = now == last ? calm + 1 : 0;
                last = std::move(now);
                return calm >= 5;
            },
            10000);
        return last;
    }

    // The recording of that shape opened in the layout; false with `why` when the layout shows no Scan Frame bar.
    bool openIn(const QString& family, int shape, const QString& layout, QString& why)
    {
        shelltest::closeEveryWindowAndFile();
        shown.install();
        const QString path = copy.filePath(QStringLiteral("shape%1.duzozi").arg(shape));
        QFile::remove(path);
        if (!QFile::copy(recorded.at({family, shape}), path)) {
            why = QStringLiteral("cannot copy the recording");
            return false;
        }
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        window = shelltest::openSampleWindow(path);
        if (!window) {
            why = QStringLiteral("no window");
            return false;
        }
        window->restoreSheets(sample::SampleMaker::sessionLayoutOf(layout));
        const bool ready = spin(
            [&] {
                const QList<HView*> views = shelltest::viewsOf<HView>(window);
                return !views.isEmpty() &&
                       std::all_of(views.cbegin(), views.cend(), [](HView* view) { return view->widget(); });
            },
            15000);
        if (!ready || !raster::viewsAtTheirSize(shelltest::viewsOf<HView>(window), 15000)) {
            why = QStringLiteral("no view drawn at its size");
            return false;
        }
        bar = raster::barNamed(window, QStringLiteral("Scan Frame"));
        if (!bar) {
            why = QStringLiteral("no Scan Frame bar");
            return false;
        }
        return true;
    }

    // The views of the window that show one frame.
    QList<HView*> oneFrameViews() const
    {
        QList<HView*> views = shelltest::viewsOf<HView>(window);
        views.erase(std::remove_if(views.begin(), views.end(), &raster::showsTheScan), views.end());
        return views;
    }
    // A view's name in a failure: its class and its place among the window's views, which both shapes open alike.
    QString nameOf(HView* view) const
    {
        return QStringLiteral("%1 #%2")
            .arg(QLatin1String(view->metaObject()->className()))
            .arg(shelltest::viewsOf<HView>(window).indexOf(view));
    }
    // The picture of a view that shows one frame once it draws the frame's echoes and stands still, its cursors
    // hidden (lines over the A-scan's trace hide some of it).
    static QImage framePicture(HView* view)
    {
        shelltest::hideCursors(view);
        spin(
            [&] {
                QCoreApplication::processEvents();
                return raster::echoPixels(view, shelltest::onScreen(view->widget())) > 0;
            },
            15000);
        return raster::settled(view, false);
    }
    // The place along the scan of the frame (from 0) as the cursors' labels name it: its scan position on an encoded
    // recording, its number counted from 1 on a time-based one; and the step from one frame to the next.
    void placeOf(quint64 frame, double& place, double& step) const
    {
        param::Transaction guard;
        const config::EncodersConfig& encoders = file()->config().encoders();
        if (encoders.setup.get().value() == Setup::TIME_BASED) {
            place = double(frame + 1);
            step = 1.0;
            return;
        }
        step = encoders.scanAxis.step.get().value();
        place = encoders.scanAxis.firstFramePos.get().value() + double(frame) * step;
    }

    // Each view of the frames draws its extraction cursor's line on the frame, where the cursor stands, its label
    // drawn whole naming the frame's place, the view's ruler there reading the place within half a frame (or the
    // pixel the line is drawn on, where a pixel is worth more). The ruler's reading at the line, in frames past the
    // place, by view and cursor; failures for what is not drawn so.
    std::map<QString, double> linesOnFrame(quint64 frame, QStringList& failures)
    {
        double place = 0.0;
        double step = 1.0;
        placeOf(frame, place, step);
        const QList<raster::Marked> marked = raster::markedViews(window);
        for (HView* view : shelltest::viewsOf<HView>(window))
            if (raster::showsTheScan(view) &&
                std::none_of(marked.cbegin(), marked.cend(), [&](const raster::Marked& m) { return m.view == view; }))
                failures << nameOf(view) + QStringLiteral(" shows the scan without an extraction cursor reading it");
        std::map<QString, double> offsets;
        for (const raster::Marked& one : marked) {
            const QString name =
                nameOf(one.view) + QStringLiteral(" cursor %1").arg(one.view->cursorManager().indexOfCursor(one.cursor->name()));
            const auto standsOnFrame = [&] {
                param::Transaction guard;
                session::Cursor* own = session().cursorByName(one.cursor->name());
                return own && own->pointQty.get().value() > 0 && quint64(own->point[0u]->scanFrame()) == frame;
            };
            const raster::DrawnCursor read =
                raster::drawnAsCurrent(window, session(), one, [&](const raster::DrawnCursor& drawn) {
                    return standsOnFrame() && std::abs(raster::leadingNumber(drawn.text) - place) < 1e-6 &&
                           !std::isnan(drawn.ruler);
                });
            const QString where = QStringLiteral("%1 on frame %2: ").arg(name).arg(frame + 1);
            if (!standsOnFrame())
                failures << where + QStringLiteral("the cursor stands elsewhere");
            if (std::abs(raster::leadingNumber(read.text) - place) >= 1e-6 || read.glyphs == 0 ||
                read.black != read.glyphs)
                failures << where + QStringLiteral("its label reads \"%1\" (%2 of %3 glyph pixels drawn), not %4")
                                        .arg(read.text)
                                        .arg(read.black)
                                        .arg(read.glyphs)
                                        .arg(place);
            if (read.line < 0 || std::abs(read.line - read.pixel) > 1) {
                failures << where + QStringLiteral("its line is drawn at %1, the cursor at pixel %2")
                                        .arg(read.line)
                                        .arg(read.pixel);
                continue;
            }
            if (std::isnan(read.ruler) || std::abs(read.ruler - place) > std::max(step / 2, read.rulerPixel)) {
                failures << where + QStringLiteral("its line reads %1 on the ruler, the label %2").arg(read.ruler).arg(place);
                continue;
            }
            offsets[name] = (read.ruler - place) / step;
        }
        return offsets;
    }

    static inline QTemporaryDir* folder = nullptr;
    static inline std::map<std::pair<QString, int>, QString> recorded;
    static inline QString failure;
    QDoubleSpinBox* bar = nullptr;
};

TEST_P(SampleTimeBasedBarTest, theScanFrameBarMovesTheCursorsAndPicturesItMovesOnAnEncodedRecording)
{
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    const QList<QPair<QString, QString>> all = layouts();
    ASSERT_GE(all.size(), 10) << "the program's phased-array and TOFD layouts";
    int swept = 0;
    int pictures = 0;
    int lines = 0;
    QStringList failures;
    for (int i = GetParam(); i < all.size(); i += slices) {
        const QString& family = all.at(i).first;
        const QString& layout = all.at(i).second;
        SCOPED_TRACE(layout.toStdString());
        std::map<int, std::map<QString, bool>> on;
        // On the encoded recording: the pictures of the views that show one frame, on the first frame and on the
        // bar's; where the lines of the views of the frames read on their rulers.
        std::map<int, QImage> firstFrame;
        std::map<int, QImage> barsFrame;
        std::map<int, std::map<QString, double>> offsets;
        QString why;
        for (int shape : {int(Setup::SCAN_AXIS_ONLY), int(Setup::TIME_BASED)}) {
            if (!openIn(family, shape, layout, why))
                break;
            {
                param::Transaction guard;
                ASSERT_EQ(int(file()->config().encoders().setup.get().value()), shape);
            }
            const QList<HView*> oneFrame = oneFrameViews();
            const QList<HView*> views = shelltest::viewsOf<HView>(window);
            if (shape == Setup::SCAN_AXIS_ONLY)
                for (HView* view : oneFrame)
                    firstFrame[views.indexOf(view)] = framePicture(view);
            bar->setValue(double(barFrame + 1));
            ASSERT_EQ(quint64(bar->value()), barFrame + 1);
            if (shape == Setup::SCAN_AXIS_ONLY)
                on[shape] = settledOnFrame(barFrame);
            else
                spin([&] { return (on[shape] = cursorsOnFrame(barFrame)) == on.at(Setup::SCAN_AXIS_ONLY); }, 10000);
            QStringList drawn;
            offsets[shape] = linesOnFrame(barFrame, drawn);
            for (const QString& f : drawn)
                failures << QStringLiteral("%1, %2: %3")
                                .arg(layout, shape == Setup::TIME_BASED ? QStringLiteral("time-based")
                                                                        : QStringLiteral("encoded"),
                                     f);
            for (HView* view : oneFrame) {
                const int at = views.indexOf(view);
                if (shape == Setup::SCAN_AXIS_ONLY) {
                    barsFrame[at] = framePicture(view);
                    if (barsFrame[at] == firstFrame[at])
                        failures << QStringLiteral("%1: %2 draws the same picture on frame %3 as on frame 1")
                                        .arg(layout, nameOf(view))
                                        .arg(barFrame + 1);
                    continue;
                }
                // The frame the encoded view drew, pixel for pixel.
                ++pictures;
                const auto found = barsFrame.find(at);
                if (found == barsFrame.cend()) {
                    failures << QStringLiteral("%1: %2 is not on the encoded recording").arg(layout, nameOf(view));
                    continue;
                }
                shelltest::hideCursors(view);
                QImage shownNow;
                spin(
                    [&] {
                        QCoreApplication::processEvents();
                        shownNow = shelltest::onScreen(view->widget());
                        return shownNow == found->second && !view->isRendering();
                    },
                    15000);
                if (shownNow != found->second)
                    failures << QStringLiteral("%1: %2 on the time-based recording at frame %3 draws %4 pixels "
                                               "otherwise than the encoded one there, %5 otherwise than on frame 1")
                                    .arg(layout, nameOf(view))
                                    .arg(barFrame + 1)
                                    .arg(shelltest::differingPixels(shownNow, found->second))
                                    .arg(shelltest::differingPixels(shownNow, firstFrame[at]));
            }
        }
        if (on.size() < 2) {
            // A layout without a Scan Frame bar on the encoded recording has none to follow.
            if (!on.empty() || why != QStringLiteral("no Scan Frame bar"))
                failures << layout + (on.empty() ? QStringLiteral(": ") : QStringLiteral(", time-based: ")) + why;
            continue;
        }
        ++swept;
        const std::map<QString, bool>& encoded = on.at(Setup::SCAN_AXIS_ONLY);
        const std::map<QString, bool>& timed = on.at(Setup::TIME_BASED);
        const auto following = std::count_if(encoded.cbegin(), encoded.cend(), [](const auto& c) { return c.second; });
        if (following == 0)
            failures << layout + QStringLiteral(": no cursor follows the bar on the encoded recording");
        for (const auto& [name, standing] : encoded) {
            const auto found = timed.find(name);
            if (found == timed.cend())
                failures << QStringLiteral("%1: %2 is missing on the time-based recording").arg(layout, name);
            else if (found->second != standing)
                failures << QStringLiteral("%1: %2 %3 frame %4 on the time-based recording")
                                .arg(layout, name, standing ? QStringLiteral("is not on") : QStringLiteral("is on"))
                                .arg(barFrame + 1);
        }
        // The line stands against the ruler where the encoded one stands, frame for frame: a ruler that counts the
        // frames otherwise than the label puts the line a frame off.
        for (const auto& [name, offset] : offsets.at(Setup::SCAN_AXIS_ONLY)) {
            ++lines;
            const auto found = offsets.at(Setup::TIME_BASED).find(name);
            if (found == offsets.at(Setup::TIME_BASED).cend())
                failures << QStringLiteral("%1: %2 draws no line on the time-based recording").arg(layout, name);
            else if (std::abs(found->second - offset) > 0.05)
                failures << QStringLiteral("%1: %2's line stands %3 frames past frame %4 on the time-based "
                                           "recording's ruler, %5 past it on the encoded one")
                                .arg(layout, name)
                                .arg(found->second, 0, 'f', 2)
                                .arg(barFrame + 1)
                                .arg(offset, 0, 'f', 2);
        }
    }
    EXPECT_GT(swept, 0) << "no layout of the slice has a Scan Frame bar";
    EXPECT_GT(pictures, 0) << "a view of one frame compared";
    EXPECT_GT(lines, 0) << "a view of the frames' line compared";
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " failures:\n" << qPrintable(failures.join(QLatin1Char('\n')));
}

INSTANTIATE_TEST_SUITE_P(FirstSlices, SampleTimeBasedBarTest, ::testing::Range(0, slices / 3));
INSTANTIATE_TEST_SUITE_P(MiddleSlices, SampleTimeBasedBarTest, ::testing::Range(slices / 3, slices * 2 / 3));
INSTANTIATE_TEST_SUITE_P(LastSlices, SampleTimeBasedBarTest, ::testing::Range(slices * 2 / 3, slices));

// Whether two rows' names name one cursor: a name cut to its column ends in "...", cut where its cells leave room.
bool sameRow(const QString& a, const QString& b)
{
    const QString cut = QStringLiteral("...");
    if (!a.endsWith(cut) && !b.endsWith(cut))
        return a == b;
    const QString left = a.endsWith(cut) ? a.chopped(cut.size()) : a;
    const QString right = b.endsWith(cut) ? b.chopped(cut.size()) : b;
    return left.startsWith(right) || right.startsWith(left);
}

// The layouts of the views whose cursors' rows print where along the scan they stand: the C-scan, the top and end
// views, the merged C-scan and merged top view.
const char* const scanRowLayouts[] = {":/layouts/1pa/1PAV_1AH_1BH_1CH.xml",
                                      ":/layouts/1pa/1PAV_1AH_1BH_1TOPH_1ENDH.xml",
                                      ":/layouts/1pa/1PAV_1AH_1BH_1MCH_1MTOPH.xml"};

class SampleTimeBasedReportTest : public SampleTimeBasedBarTest
{
protected:
    void TearDown() override
    {
        SheetReport::setFileDialog(nullptr);
        SampleTimeBasedBarTest::TearDown();
    }
};

// With the bar on a frame, each row of the report's measurement table that prints the scan axis's position on the
// encoded recording prints the bar's frame on the time-based one, which has no position along the scan: the frame
// the views' tables print for those cursors.
TEST_P(SampleTimeBasedReportTest, theMeasurementRowsNameTheBarsFrameWhereTheEncodedOnesNameItsPosition)
{
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    const QString layout = QString::fromLatin1(scanRowLayouts[GetParam()]);
    SCOPED_TRACE(layout.toStdString());
    std::map<int, std::map<QString, QString>> rows;
    double first = 0.0;
    double step = 0.0;
    for (int shape : {int(Setup::SCAN_AXIS_ONLY), int(Setup::TIME_BASED)}) {
        QString why;
        ASSERT_TRUE(openIn(QStringLiteral("1pa"), shape, layout, why)) << why.toStdString();
        if (shape == Setup::SCAN_AXIS_ONLY) {
            param::Transaction guard;
            const config::EncodersConfig& encoders = file()->config().encoders();
            first = encoders.scanAxis.firstFramePos.get().value();
            step = encoders.scanAxis.step.get().value();
        }
        bar->setValue(double(barFrame + 1));
        ASSERT_EQ(quint64(bar->value()), barFrame + 1);
        settledOnFrame(barFrame);
        for (HView* view : shelltest::viewsOf<HView>(window))
            raster::stillPicture(view);
        const QString report = raster::reportText(window, copy.filePath(QStringLiteral("report%1").arg(shape)));
        rows[shape] = raster::measurementRows(report);
        ASSERT_FALSE(rows[shape].empty()) << qPrintable(report);
    }
    // A row's cells are cut to their column: "Scan Axis 100.00 ..." where the unit does not fit.
    const QRegularExpression alongScan(QStringLiteral("Scan Axis (-?[0-9]+\\.[0-9]+)"));
    int scanRows = 0;
    int onBar = 0;
    for (const auto& row : rows.at(Setup::SCAN_AXIS_ONLY)) {
        const QString& name = row.first;
        const QString& cells = row.second;
        const QRegularExpressionMatch at = alongScan.match(cells);
        if (!at.hasMatch())
            continue;
        ++scanRows;
        const long frame = std::lround((at.captured(1).toDouble() - first) / step);
        onBar += frame == long(barFrame) ? 1 : 0;
        const std::map<QString, QString>& timedRows = rows.at(Setup::TIME_BASED);
        const auto timed = std::find_if(timedRows.cbegin(), timedRows.cend(),
                                        [&](const auto& other) { return sameRow(other.first, name); });
        ASSERT_TRUE(timed != timedRows.cend()) << qPrintable(name) << " on the time-based recording";
        const QString words = QStringLiteral("Scan Frame %1").arg(frame + 1);
        EXPECT_TRUE(QRegularExpression(QRegularExpression::escape(words) + QStringLiteral("\\b"))
                        .match(timed->second)
                        .hasMatch() &&
                    !timed->second.contains(QStringLiteral("Scan Axis")))
            << qPrintable(name + QStringLiteral(" reads \"") + cells +
                          QStringLiteral("\" on the encoded recording, \"") + timed->second +
                          QStringLiteral("\" on the time-based one, not ") + words);
    }
    EXPECT_GT(onBar, 0) << "a row on the bar's frame";
    EXPECT_GE(scanRows, 2) << "the rows of the layout's cursors along the scan";
}

INSTANTIATE_TEST_SUITE_P(Layouts, SampleTimeBasedReportTest, ::testing::Range(0, int(std::size(scanRowLayouts))));

} // namespace timebasedbar
