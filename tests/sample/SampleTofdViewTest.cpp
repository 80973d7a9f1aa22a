// The TOFD view on the TOFD recording the build made of the sample's plate with the layout of an A-scan beside a
// TOFD view: the lateral wave, the hole's tip and the back wall where the scan's time law puts their depths.
#include "views/class/tofd/HTOFDView.h"

#include "config/ConfigEnvironment.h"
#include "config/curve/Interpolator.h"
#include "config/file/File.h"
#include "config/scan/ScanList.h"
#include "config/scan/TOFD.h"
#include "config/curve/TOFDInterpolant.h"
#include "views/class/tofd/TofdViewGeometry.h"
#include "views/process/ViewState.h"
#include "layout/doc/HLayoutDoc.h"
#include "layout/doc/StViewInfo.h"
#include "param/Transaction.h"
#include "sample/SampleViewKit.h"
#include "sample/TofdSample.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "session/SessionTestKit.h"
#include "session/view/View2dData.h"
#include "support/ErrorLog.h"
#include "views/class/DataViewKit.h"
#include "layout/palette/GlobalViewPalettes.h"
#include "views/class/HViewFrame.h"
#include "views/class/DatafeedMutexLocker.h"
#include "views/class/tofd/HTOFDViewEnc.h"
#include "datasource/extractor/ExtractorSettings.h"
#include "views/draw/Colouring16Bits.h"
#include "views/draw/HViewCursor.h"
#include "views/draw/HyperbolicCursor.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QThread>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

using namespace zor;

namespace {

QString samplePathOf(const QString& baseName)
{
    return QDir(QStringLiteral(ZOR_SAMPLE_DIR)).filePath(baseName + QStringLiteral(".duzozi"));
}

// The layout's record of its TOFD view, for the file.
StViewInfo* tofdViewRecord(HLayoutDoc& doc, const QString& fileKey)
{
    doc.load(QLatin1String(sample::TofdSample::layoutPath));
    if (doc.windows.isEmpty() || doc.windows[0].isEmpty())
        return nullptr;
    for (StViewInfo* record : doc.windows[0][0].views) {
        if (record->subType == 31) {
            record->configName = fileKey;
            return record;
        }
    }
    return nullptr;
}

// A frame of a layout record on a file that plays, drawing.
std::unique_ptr<HViewFrame> shownFrame(config::File& file, StViewInfo* record)
{
    auto frame = std::make_unique<HViewFrame>();
    frame->loadViewInfo(record, StLayoutContext());
    frame->resize(420, 520);
    frame->show();
    QCoreApplication::processEvents();
    HView* view = frame->view();
    if (!view)
        return frame;
    session::test::setUserState(file, enums::UserState::PLAY);
    view->resumeDrawing();
    view->updateParamSysState();
    QCoreApplication::processEvents();
    view->applyPendingResize();
    view->updatePalette();
    return frame;
}

QImage pictureOf(HView* view)
{
    return view->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

class SampleTofdViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(samplePathOf(QLatin1String(sample::TofdSample::baseName))));
        open.file->load(samplePathOf(QLatin1String(sample::TofdSample::baseName)), true);
        StViewInfo* record = tofdViewRecord(doc, open.file->objectName());
        ASSERT_NE(record, nullptr);
        frame = shownFrame(*open.file, record);
        view = dynamic_cast<HTOFDView*>(frame->view());
        ASSERT_NE(view, nullptr);
    }

    void hideCursors() { sampletest::hideCursors(*view); }
    // The picture once it shows what `expected` looks for, within 15 s; else the last one, for the checks to fail
    // on.
    QImage drawnAs(const std::function<bool(const QImage&)>& expected)
    {
        QDeadlineTimer deadline(15000);
        QImage now = pictureOf(view);
        while (!expected(now) && !deadline.hasExpired()) {
            QThread::msleep(20);
            QCoreApplication::processEvents();
            now = pictureOf(view);
        }
        return now;
    }
    // The columns of the lateral wave, the tip and the back wall in the picture's width.
    std::array<int, 3> echoColumns(int width) const
    {
        const double depths[] = {0.0, sample::TofdSample::tipDepthMm, sample::TofdSample::backWallDepthMm};
        std::array<int, 3> columns{};
        for (int i = 0; i < 3; ++i)
            columns[i] = int(fractionOfDepth(depths[i]) * width);
        return columns;
    }
    // The loudest strength within two columns of x on row y.
    int loudestNear(const QImage& image, int x, int y) const
    {
        int loudest = -1;
        for (int at = std::max(0, x - 2); at <= std::min(image.width() - 1, x + 2); ++at)
            loudest = std::max(loudest, strengthAt(image, at, y));
        return loudest;
    }
    // Whether the three echoes are drawn loud on the rows at a fifth, half and four fifths down, and what lies
    // between them quiet (a picture still being drawn is not).
    bool echoesDrawn(const QImage& image) const
    {
        const std::array<int, 3> columns = echoColumns(image.width());
        for (int y : {image.height() / 5, image.height() / 2, image.height() * 4 / 5}) {
            for (int x : columns)
                if (loudestNear(image, x, y) <= 800)
                    return false;
            for (int i = 0; i < 2; ++i)
                if (strengthAt(image, (columns[i] + columns[i + 1]) / 2, y) >= 400)
                    return false;
        }
        return true;
    }
    int strengthAt(const QImage& image, int x, int y) const
    {
        const QVector<QRgb>& table = view->viewState().colorTable;
        const QRgb p = image.pixel(x, y) | 0xFF000000u;
        for (int i = 0; i < nodataColorIndex; ++i)
            if ((table[i] | 0xFF000000u) == p)
                return std::abs(i - 4095);
        return -1;
    }
    // The time-window fraction of a depth through the scan's time law.
    double fractionOfDepth(double depth) const
    {
        interpolation::Interpolator law;
        law.setTOFD(open.file->objectName(), view->scanId(), false);
        return law.inverse(depth);
    }

    const config::test::OpenFile open{QStringLiteral("tofdSample"), QString()};
    const views::test::GreyFallbackPalette grey;
    HLayoutDoc doc;
    std::unique_ptr<HViewFrame> frame;
    HTOFDView* view = nullptr;
};

} // namespace

TEST_F(SampleTofdViewTest, theRecordingIsATofdScanOfTheWholePlateWithItsLayout)
{
    param::Transaction guard;
    auto* scan = dynamic_cast<config::TOFD*>(open.file->config().scans()[0u]);
    ASSERT_NE(scan, nullptr);
    EXPECT_NEAR(scan->probeCenterSpacing.get().value(), sample::TofdSample::probeCenterSpacingMm, 1e-6);
    EXPECT_NEAR(scan->lateralWavePosition.get().value(), scan->theoreticalTimeLateralWave.get().value(), 0.01);
    EXPECT_EQ(view->viewDataDims().frameQty, 301);
    EXPECT_TRUE(view->hasTofdScan());
    session::View2dData* model = view->model();
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->title.get().value().endsWith(QStringLiteral(" | TOFD View")))
        << model->title.get().value().toStdString();
    EXPECT_EQ(model->options.palette.get().value(), QStringLiteral("TOFD"));
    EXPECT_EQ(view->orientation(), 2);
    // Depth 0 stands where the theory puts the lateral wave, moved by the measured one.
    const double start = scan->startTime.get().value();
    const double range = scan->rangeTime.get().value();
    const double zero = (scan->lateralWavePosition.get().value() +
                         scan->probeCenterSpacing.get().value() / scan->velocity.get().value() -
                         scan->theoreticalTimeLateralWave.get().value() - start) /
                        range;
    EXPECT_NEAR(fractionOfDepth(0.0), zero, 1e-9);
    // It links along the index encoder only.
    const QList<cursor::AxisDescriptor> axes = view->linkableAxes();
    ASSERT_EQ(axes.size(), 1);
    EXPECT_EQ(int(axes[0].axis), int(enums::Axis::INDEX_ENCODER));
}

// Orientation 2 ("Vertical Top"): the frames run down, time across. The lateral wave, the tip and the back wall are
// columns at truncate(inverse(depth) x width) in every frame; the plate between them is quiet.
TEST_F(SampleTofdViewTest, theWaveTheTipAndTheBackWallStandAtTheirDepthsInEveryFrame)
{
    hideCursors();
    view->updateViewThreadSettings();
    const QImage shown = drawnAs([&](const QImage& image) { return echoesDrawn(image); });
    const int w = shown.width();
    const double depths[] = {0.0, sample::TofdSample::tipDepthMm, sample::TofdSample::backWallDepthMm};
    const std::array<int, 3> columns = echoColumns(w);
    for (int i = 0; i < 3; ++i) {
        ASSERT_GT(columns[i], 2) << depths[i];
        ASSERT_LT(columns[i], w - 3) << depths[i];
    }
    for (int y : {shown.height() / 5, shown.height() / 2, shown.height() * 4 / 5}) {
        for (int i = 0; i < 3; ++i)
            EXPECT_GT(loudestNear(shown, columns[i], y), 800) << "depth " << depths[i] << " row " << y;
        for (int i = 0; i < 2; ++i) {
            const int between = (columns[i] + columns[i + 1]) / 2;
            EXPECT_LT(strengthAt(shown, between, y), 400) << "between " << depths[i] << " row " << y;
        }
    }
}

namespace {

// The TOFD view made while the palettes hold neither its "TOFD" palette nor the default one; the log is read from
// before the view is made.
class SampleTofdViewWithoutPalettesTest : public SampleTofdViewTest
{
protected:
    void SetUp() override
    {
        globalViewPalettes().remove(QStringLiteral("TOFD"));
        globalViewPalettes().remove(QStringLiteral("Rainbow"));
        log = std::make_unique<test::ErrorLog>();
        SampleTofdViewTest::SetUp();
    }
    std::unique_ptr<test::ErrorLog> log;
};

} // namespace

// Without its palette nor the default one the TOFD view draws at once in a grey ramp, its echoes where they stand,
// and says once that its palette is missing, however often its palette is asked for.
TEST_F(SampleTofdViewWithoutPalettesTest, theViewDrawsAtOnceInGreyAndSaysOnceThatItsPaletteIsMissing)
{
    hideCursors();
    for (int i = 0; i < 3; ++i)
        view->updatePalette();
    view->updateViewThreadSettings();
    const QImage shown = drawnAs([&](const QImage& image) { return echoesDrawn(image); });
    EXPECT_TRUE(echoesDrawn(shown));
    const QRgb lit = shown.pixel(echoColumns(shown.width())[2], shown.height() / 2);
    EXPECT_TRUE(qRed(lit) == qGreen(lit) && qGreen(lit) == qBlue(lit)) << std::hex << lit;
    const std::string logged = log->take();
    int told = 0;
    for (size_t at = logged.find("palette \"TOFD\" does not exist"); at != std::string::npos;
         at = logged.find("palette \"TOFD\" does not exist", at + 1))
        ++told;
    EXPECT_EQ(told, 1) << logged;
}

// A TOFD view on a sectorial scan: one error line naming the view and the scan, no settings, an empty picture,
// and the program goes on.
TEST(SampleTofdViewOnOtherScanTest, aTofdViewOnASectorialScanSaysSoOnceAndShowsNothing)
{
    ASSERT_TRUE(QFile::exists(samplePathOf(QStringLiteral("plate"))));
    const config::test::OpenFile open{QStringLiteral("notTofd"), QString()};
    open.file->load(samplePathOf(QStringLiteral("plate")), true);
    StViewInfo info;
    info.className = QStringLiteral("HViewFrame");
    info.subType = 31;
    info.scanId = 0;
    info.configName = open.file->objectName();
    test::ErrorLog log(HLogger::Error);
    std::unique_ptr<HViewFrame> frame = shownFrame(*open.file, &info);
    auto* view = dynamic_cast<HTOFDView*>(frame->view());
    ASSERT_NE(view, nullptr);
    sampletest::hideCursors(*view);
    view->updateViewThreadSettings();
    view->requestRender();
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 1500) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    const QImage shown = pictureOf(view);
    const std::string text = log.take();
    EXPECT_FALSE(view->hasTofdScan());
    std::size_t lines = 0;
    for (std::size_t at = text.find("is not a TOFD scan"); at != std::string::npos;
         at = text.find("is not a TOFD scan", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << text;
    EXPECT_NE(text.find(view->viewName().toStdString()), std::string::npos) << text;
    EXPECT_NE(text.find(view->scanId().toStdString()), std::string::npos) << text;
    // Nothing but the background.
    const QRgb background = shown.pixel(0, 0);
    int other = 0;
    for (int y = 0; y < shown.height(); y += 3)
        for (int x = 0; x < shown.width(); x += 3)
            other += shown.pixel(x, y) != background ? 1 : 0;
    EXPECT_EQ(other, 0);
}

namespace {

QList<HyperbolicCursor*> hyperbolicCursorsOf(HView* view)
{
    QList<HyperbolicCursor*> found;
    for (int i = 0; i < view->cursorManager().count(); ++i)
        if (auto* cursor = dynamic_cast<HyperbolicCursor*>(view->cursorManager().cursorAt(i)))
            found.append(cursor);
    return found;
}

} // namespace

// The layout's two "hyperbolic" entries: the first cursor at half of each axis, the second at two thirds, each
// drawing its arc through its point, symmetric about it and later (further along the time direction) on either side.
TEST_F(SampleTofdViewTest, theLayoutsTwoHyperbolicCursorsStandAtHalfAndTwoThirdsWithTheirArcs)
{
    hideCursors();
    const QList<HyperbolicCursor*> cursors = hyperbolicCursorsOf(view);
    ASSERT_EQ(cursors.size(), 2);
    view->updateViewThreadSettings();
    // The data drawn first, the cursors then over it.
    drawnAs([&](const QImage& image) { return echoesDrawn(image); });
    const int w = view->viewState().imageWidth;
    const int h = view->viewState().imageHeight;
    const double fractions[] = {0.5, 2.0 / 3.0};
    for (int c = 0; c < 2; ++c) {
        HyperbolicCursor* cursor = cursors[c];
        cursor->setVisible(true);
        cursor->setPosFromData();
        EXPECT_NEAR(cursor->position().x(), fractions[c] * w, 2.0) << c;
        EXPECT_NEAR(cursor->position().y(), fractions[c] * h, 2.0) << c;
        const QImage shown = pictureOf(view);
        cursor->setVisible(false);
        // Orientation 2: the scan runs down, time across; the arc's entry i lies at row y + i.
        const QVector<int>& arc = cursor->arcOffsets();
        ASSERT_EQ(arc.size(), 2 * HyperbolicCursor::halfWidth + 1);
        const int centre = arc[HyperbolicCursor::halfWidth];
        EXPECT_NEAR(centre, cursor->position().x(), 1.0) << c;
        for (int i : {10, 20, 30}) {
            ASSERT_LT(arc[HyperbolicCursor::halfWidth + i], w - 1) << i;
            EXPECT_EQ(arc[HyperbolicCursor::halfWidth + i], arc[HyperbolicCursor::halfWidth - i]) << i;
            EXPECT_GT(arc[HyperbolicCursor::halfWidth + i], centre) << i;
            const int y = cursor->position().y() + i;
            const QRgb colour = cursor->color() | 0xFF000000u;
            bool drawn = false;
            for (int x = arc[HyperbolicCursor::halfWidth + i] - 1; x <= arc[HyperbolicCursor::halfWidth + i] + 1; ++x)
                drawn = drawn || shown.pixel(x, y) == colour;
            EXPECT_TRUE(drawn) << "cursor " << c << " offset " << i;
        }
    }
}

namespace {

// Every stored coordinate of each point of the view's cursors of a kind, in the order its cursor manager holds them.
QList<std::array<double, 11>> pointsOfKind(HView* view, config::File& file, int kind)
{
    QList<std::array<double, 11>> points;
    param::Transaction guard;
    session::Session& session = session::test::sessionOf(file);
    for (int i = 0; i < view->cursorManager().count(); ++i) {
        HViewCursor* shown = view->cursorManager().cursorAt(i);
        session::Cursor* cursor = shown && shown->cursorType() == kind ? session.cursorByName(shown->name()) : nullptr;
        if (!cursor)
            continue;
        for (const session::CursorPos* p : cursor->points())
            points.append({double(p->focalLaw()), double(p->sample()), double(p->indexFrame()), double(p->scanFrame()),
                           p->indexEncoder(), p->scanEncoder(), p->scanCoordinate(0), p->scanCoordinate(1),
                           p->scanCoordinate(2), p->metalPath(), p->amplitude()});
    }
    return points;
}

} // namespace

// The TOFD view's hyperbolic cursors and a box, moved, saved with the frame and loaded into a new frame: every
// stored coordinate comes back.
TEST_F(SampleTofdViewTest, itsHyperbolicCursorsAndBoxesComeBackWithAFrameCoordinateByCoordinate)
{
    ASSERT_EQ(hyperbolicCursorsOf(view).size(), 2);
    ASSERT_FALSE(view->addSquareBox(-1, false).isEmpty());
    for (int i = 0; i < view->cursorManager().count(); ++i)
        view->cursorManager().cursorAt(i)->updateGeometry();
    for (int i = 0; i < view->cursorManager().count(); ++i) {
        HViewCursor* cursor = view->cursorManager().cursorAt(i);
        for (int step = 0; step < 7; ++step) {
            cursor->moveByStep(1, 1);
            cursor->moveByStep(step % 3 == 0 ? 1 : -1, 2);
        }
    }
    QCoreApplication::processEvents();
    const int kinds[] = {enums::CursorType::HYPERBOLIC, enums::CursorType::BOX};
    QList<std::array<double, 11>> before[2];
    for (int k = 0; k < 2; ++k)
        before[k] = pointsOfKind(view, *open.file, kinds[k]);
    ASSERT_EQ(before[0].size(), 2);
    ASSERT_EQ(before[1].size(), 4);
    StViewInfo record;
    frame->saveViewInfo(&record);
    frame.reset();
    view = nullptr;
    frame = shownFrame(*open.file, &record);
    HView* again = frame->view();
    ASSERT_NE(again, nullptr);
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(kinds[k]);
        const QList<std::array<double, 11>> after = pointsOfKind(again, *open.file, kinds[k]);
        ASSERT_EQ(after.size(), before[k].size());
        for (int p = 0; p < after.size(); ++p)
            for (int c = 0; c < 11; ++c)
                EXPECT_NEAR(after[p][c], before[k][p][c], 1e-6) << "point " << p << " coordinate " << c;
    }
}

namespace {

// The settings and layout records the TOFD views fill, read directly.
template <class View>
class Filled : public View
{
public:
    using View::View;
    datasource::ExtractorSettings extractor()
    {
        DatafeedMutexLocker locker(this);
        param::Transaction guard;
        datasource::ExtractorSettings settings;
        this->fillExtractorSettings(guard, settings);
        return settings;
    }
    ViewState& state() { return this->mViewState; }
};

class TofdSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(samplePathOf(QLatin1String(sample::TofdSample::baseName))));
        open.file->load(samplePathOf(QLatin1String(sample::TofdSample::baseName)), true);
        param::Transaction guard;
        scanName = open.file->config().scans()[0u]->objectName();
    }
    config::TOFD& scan() const { return *static_cast<config::TOFD*>(open.file->config().scans()[0u]); }
    template <class Set>
    void commit(Set set)
    {
        param::Transaction guard;
        set(scan());
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // Time to the fraction of the window and to its bucket, as the straightening reads them.
    double fraction(double time) const
    {
        param::Transaction guard;
        return (time - scan().startTime.get().value()) /
               (scan().stopTime.get().value() - scan().startTime.get().value());
    }
    unsigned buckets() const
    {
        param::Transaction guard;
        return unsigned(scan().bucketsPerBeam.get().value());
    }

    const config::test::OpenFile open{QStringLiteral("tofdSettings"), QString()};
    QString scanName;
};

} // namespace

// Straightening on: the window round the measured lateral wave within its tolerance, the reference at it, the
// polarity's sign; off: all 0 and no green band. The removal zone's band only with both of its flags.
TEST_F(TofdSettingsTest, theStraighteningGateAndTheBandsFollowTheScansSettings)
{
    Filled<HTOFDView> view(open.file->objectName(), scanName, QString());
    view.updateAll();
    view.state().imageWidth = 400;
    view.state().imageHeight = 300;
    struct Case
    {
        bool straighten;
        bool indicators;
        int polarity;
        bool removal;
        bool removalIndicators;
        int bands;
    };
    const Case cases[] = {
        {true, true, enums::LWPeakPolarity::POSITIVE, false, true, 1},
        {true, true, enums::LWPeakPolarity::NEGATIVE, true, true, 2},
        {true, false, enums::LWPeakPolarity::NEGATIVE, true, false, 0},
        {false, true, enums::LWPeakPolarity::POSITIVE, false, true, 0},
        {false, true, enums::LWPeakPolarity::POSITIVE, true, true, 1},
    };
    for (const Case& c : cases) {
        commit([&](config::TOFD& s) {
            s.activateStraightening.setValue(BaseType<bool>(c.straighten));
            s.showStraighteningIndicators.setValue(BaseType<bool>(c.indicators));
            s.lateralWaveIFTPeakPolarity.setValue(config::LWPeakPolarityValue(enums::LWPeakPolarity::E(c.polarity)));
            s.lwRemovalActive.setValue(BaseType<bool>(c.removal));
            s.lWRemovalIndicators.setValue(BaseType<bool>(c.removalIndicators));
            s.lwRemovalZoneRange.setValue(datatype::Lapse(0.5));
        });
        const datasource::ExtractorSettings settings = view.extractor();
        const datasource::ExtractorGate& gate = settings.syncGate;
        double p = 0;
        double t = 0;
        double zone = 0;
        {
            param::Transaction guard;
            p = scan().lateralWavePosition.get().value();
            t = scan().lateralWaveIFTTolerance.get().value();
            zone = scan().lwRemovalZoneStart.get().value();
        }
        const std::string name = std::to_string(c.straighten) + std::to_string(c.indicators) +
                                 std::to_string(c.polarity) + std::to_string(c.removal) +
                                 std::to_string(c.removalIndicators);
        EXPECT_EQ(gate.enabled, c.straighten) << name;
        EXPECT_EQ(gate.detection, 0u) << name;
        if (c.straighten) {
            EXPECT_EQ(gate.start, unsigned(fraction(p - t) * buckets())) << name;
            EXPECT_EQ(gate.end, unsigned(fraction(p + t) * buckets())) << name;
            EXPECT_EQ(gate.reference, unsigned(fraction(p) * buckets())) << name;
            EXPECT_EQ(gate.threshold, c.polarity == enums::LWPeakPolarity::POSITIVE ? 1 : -1) << name;
        } else {
            EXPECT_EQ(gate.start, 0u) << name;
            EXPECT_EQ(gate.end, 0u) << name;
            EXPECT_EQ(gate.reference, 0u) << name;
            EXPECT_EQ(gate.threshold, 0) << name;
        }
        const ViewState& state = view.state();
        ASSERT_EQ(state.overlayPolygons.size(), c.bands) << name;
        ASSERT_EQ(state.overlayColors.size(), c.bands) << name;
        int at = 0;
        if (c.straighten && c.indicators) {
            EXPECT_EQ(state.overlayColors[at], QColor(0, 128, 0, 64)) << name;
            // Orientation 0: across the image, from the window's fraction of P - T to that of P + T.
            const QPolygonF& band = state.overlayPolygons[at];
            ASSERT_EQ(band.size(), 5) << name;
            EXPECT_EQ(band.first(), band.last()) << name;
            EXPECT_NEAR(band[0].y(), fraction(p - t) * 300, 1e-6) << name;
            EXPECT_NEAR(band[2].y(), fraction(p + t) * 300, 1e-6) << name;
            EXPECT_EQ(band[1].x(), 400) << name;
            ++at;
        }
        if (c.removal && c.removalIndicators) {
            EXPECT_EQ(state.overlayColors[at], QColor(255, 165, 0, 80)) << name;
            EXPECT_NEAR(state.overlayPolygons[at][0].y(), fraction(zone) * 300, 1e-6) << name;
            EXPECT_NEAR(state.overlayPolygons[at][2].y(), fraction(zone + 0.5) * 300, 1e-6) << name;
        }
    }
}

// The encoded TOFD view: three pixels a position, the focal-law and index axes to link, and straightening on the
// lateral wave's theoretical arrival (depth 0) rather than its measured place.
TEST_F(TofdSettingsTest, theEncodedViewStraightensOnTheTheoreticalLateralWave)
{
    commit([](config::TOFD& s) { s.activateStraightening.setValue(BaseType<bool>(true)); });
    Filled<HTOFDViewEnc> view(open.file->objectName(), scanName, QString());
    view.updateAll();
    ASSERT_NE(view.state().extendedProperties, nullptr);
    EXPECT_EQ(view.state().extendedProperties->columnsPerPixel, 0.33333334f);
    EXPECT_EQ(view.state().extendedProperties->stripeWidth, 3.0f);
    const QList<cursor::AxisDescriptor> axes = view.linkableAxes();
    ASSERT_EQ(axes.size(), 2);
    EXPECT_EQ(int(axes[0].axis), int(enums::Axis::FOCAL_LAW));
    EXPECT_EQ(int(axes[1].axis), int(enums::Axis::INDEX_ENCODER));
    const datasource::ExtractorSettings settings = view.extractor();
    interpolation::Interpolator law;
    law.setTOFD(open.file->objectName(), scanName, false);
    EXPECT_TRUE(settings.syncGate.enabled);
    EXPECT_EQ(settings.syncGate.reference, unsigned(std::floor(law.inverse(0.0) * buckets() + 0.5)));
}

namespace {

// A TOFD view of the TOFD sample drawn into a widget of its own size, and its hyperbolic cursors drawn alone.
class HyperbolicCursorTest : public TofdSettingsTest
{
protected:
    void show(int orientation, int width, int height)
    {
        view = std::make_unique<HTOFDView>(open.file->objectName(), scanName, QString());
        {
            param::Transaction guard;
            view->model()->options.orientation.setValue(
                session::ViewOptions2dData::OrientationValue(enums::viewoptions::Orientation::E(orientation)));
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        view->updateAll();
        shown.show(*view, *open.file, width, height);
        ASSERT_EQ(view->orientation(), orientation);
        ASSERT_EQ(view->viewState().imageWidth, width);
    }
    HyperbolicCursor* add()
    {
        const QString name = view->addHyperbolicCursor(-1);
        for (int i = 0; i < view->cursorManager().count(); ++i)
            if (auto* cursor = dynamic_cast<HyperbolicCursor*>(view->cursorManager().cursorAt(i)))
                if (cursor->name() == name)
                    return cursor;
        return nullptr;
    }
    void place(HyperbolicCursor* cursor, double scanEncoder, double depth)
    {
        {
            param::Transaction guard;
            auto& session = static_cast<session::Session&>(open.file->session());
            session::Cursor* placed = session.cursorByName(cursor->name());
            ASSERT_NE(placed, nullptr);
            placed->point[0u]->setEncoderPosition(placed->point[0u]->indexEncoder(), scanEncoder);
            placed->point[0u]->setScanCoordinate(2, depth);
            placed->wasPositioned.storeDirectly(true);
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        cursor->setPosFromData();
    }
    QImage drawn(HyperbolicCursor* cursor) const
    {
        QImage image(view->viewState().imageWidth, view->viewState().imageHeight, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        cursor->draw(&painter);
        return image;
    }
    int timePixel(double depth, int extent) const { return int(fractionOfDepth(depth) * extent); }
    double fractionOfDepth(double depth) const
    {
        interpolation::Interpolator law;
        law.setTOFD(open.file->objectName(), scanName, false);
        return law.inverse(depth);
    }

    std::unique_ptr<HTOFDView> view;
    views::test::DataViewShow shown;
};

} // namespace

// 602 pixels over the 301 mm of the scan axis: 0.5 mm a pixel. A cursor at depth 0 draws the times of the depths
// |i| x 0.5 mm, the same on both sides of its column.
TEST_F(HyperbolicCursorTest, atDepthZeroTheArcIsTheTimesOfTheScanOffsetsSymmetricAboutThePoint)
{
    show(0, 602, 400);
    HyperbolicCursor* cursor = add();
    ASSERT_NE(cursor, nullptr);
    place(cursor, 150, 0.0);
    drawn(cursor);
    const QVector<int>& arc = cursor->arcOffsets();
    ASSERT_EQ(arc.size(), 121);
    for (int i = -60; i <= 60; ++i)
        EXPECT_EQ(arc[i + 60], timePixel(std::abs(i) * 0.5, 400)) << i;
}

// 10 pixels from the left edge: nothing is drawn left of column 0. Left of the point each column carries its
// segment towards its left neighbour, so column 0 carries none and column 1 the one from column 1 to column 0.
TEST_F(HyperbolicCursorTest, nearTheLeftEdgeNoSegmentReachesPastColumnZero)
{
    show(0, 602, 400);
    HyperbolicCursor* cursor = add();
    ASSERT_NE(cursor, nullptr);
    // Two pixels a frame, the frame's centre: x = truncate(2 f + 1.5).
    place(cursor, 4.25, 12.0);
    ASSERT_EQ(cursor->position().x(), 10);
    cursor->setCurrent(false);
    const QImage image = drawn(cursor);
    const QVector<int>& arc = cursor->arcOffsets();
    const QRgb colour = cursor->color() | 0xFF000000u;
    int inColumnZero = 0;
    for (int y = 0; y < image.height(); ++y)
        inColumnZero += image.pixel(0, y) == colour ? 1 : 0;
    EXPECT_EQ(inColumnZero, 0);
    EXPECT_EQ(image.pixel(1, arc[51]), colour);
    EXPECT_EQ(image.pixel(1, arc[50]), colour);
}

// Orientation 2: the time line runs across through the point and every arc segment lies along a row.
TEST_F(HyperbolicCursorTest, turnedTheTimeLineAndTheArcSegmentsLieAlongTheRows)
{
    show(2, 400, 602);
    HyperbolicCursor* cursor = add();
    ASSERT_NE(cursor, nullptr);
    place(cursor, 150, 12.0);
    cursor->setCurrent(false);
    const QImage image = drawn(cursor);
    const QRgb colour = cursor->color() | 0xFF000000u;
    const int y = cursor->position().y();
    EXPECT_EQ(image.pixel(0, y), colour);
    EXPECT_EQ(image.pixel(image.width() - 1, y), colour);
    const QVector<int>& arc = cursor->arcOffsets();
    for (int i : {15, 30, 45}) {
        // The row of offset i holds its segment from entry i to entry i + 1, and nothing far before it.
        EXPECT_EQ(image.pixel(arc[60 + i], y + i), colour) << i;
        EXPECT_EQ(image.pixel(arc[60 + i], y - i), colour) << i;
        EXPECT_NE(image.pixel(arc[60] - 3, y + i), colour) << i;
    }
}

// Only the current cursor shows its labels; otherwise the line, the target and the arc alone, in its colour.
TEST_F(HyperbolicCursorTest, aCursorThatIsNotCurrentDrawsNoLabels)
{
    show(0, 602, 400);
    HyperbolicCursor* cursor = add();
    ASSERT_NE(cursor, nullptr);
    place(cursor, 150, 12.0);
    cursor->setCurrent(false);
    const QImage plain = drawn(cursor);
    const QRgb colour = cursor->color() | 0xFF000000u;
    int other = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            other += plain.pixel(x, y) != colour && plain.pixel(x, y) != 0xFF000000u ? 1 : 0;
    EXPECT_EQ(other, 0);
    cursor->setCurrent(true);
    EXPECT_NE(drawn(cursor), plain);
}

// What a file may hold: a window without length (rangeTime 0), a depth law without a real root (radicand at or
// below 0), a lateral wave outside the window. No pixel takes a number that is not finite, no band leaves the image
// by more than its size.
TEST(TofdViewGeometryTest, windowsWithoutLengthAndWavesOutsideTheWindowGiveFinitePixels)
{
    // No range: every position of the window is the start time.
    const math::TOFDInterpolant noRange(0.0, 8.0, 9.0, 10.0, 60.0, 5.9, false);
    EXPECT_FALSE(std::isfinite(noRange.inverseAt(12.0)));
    EXPECT_EQ(tofdFractionPixel(noRange.inverseAt(12.0), 400), 0);
    EXPECT_EQ(tofdFractionPixel(std::nan(""), 400), 0);
    EXPECT_EQ(tofdFractionPixel(-std::numeric_limits<double>::infinity(), 400), 0);
    // Times before the lateral wave read depth 0, not the root of a negative number.
    const math::TOFDInterpolant wide(10.0, 0.0, 9.0, 10.0, 60.0, 5.9, false);
    EXPECT_EQ(wide.at(0.0), 0.0);
    EXPECT_TRUE(std::isfinite(wide.at(0.05)));

    ViewState state;
    state.imageWidth = 400;
    state.imageHeight = 300;
    EXPECT_TRUE(tofdBand(state, std::nan(""), 0.5).isEmpty());
    EXPECT_TRUE(tofdBand(state, 0.1, std::numeric_limits<double>::infinity()).isEmpty());
    // A lateral wave far outside the window: the band stays within an image's size of it.
    const QPolygonF far = tofdBand(state, 1e9, 2e9);
    ASSERT_EQ(far.size(), 5);
    for (const QPointF& p : far) {
        EXPECT_LE(p.y(), 2.0 * 300);
        EXPECT_GE(p.y(), -300.0);
    }
    state.orientation = 4;
    EXPECT_TRUE(tofdBand(state, 0.1, 0.2).isEmpty());
}

// "Fit" shows the whole scan axis; "Scroll" a window of three pixels a position that starts at the axis's start
// while the newest position stays within three quarters of it.
TEST_F(TofdSettingsTest, theEncodedViewFitsTheWholeScanAxisOrScrollsAWindowOfThreePixelsAPosition)
{
    Filled<HTOFDViewEnc> view(open.file->objectName(), scanName, QString());
    view.updateAll();
    views::test::DataViewShow shown;
    shown.show(view, *open.file, 600, 300);
    float start = 0;
    float end = 0;
    const auto modeTo = [&](enums::viewoptions::EncodedScrollingMode::E mode) {
        {
            param::Transaction guard;
            view.model()->options.encodedScrollingMode.setEnabled(true);
            view.model()->options.encodedScrollingMode.setValue(
                session::ViewOptions2dData::EncodedScrollingModeValue(mode));
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        view.updateParamSysCritical();
        QCoreApplication::processEvents();
        ASSERT_EQ(view.isEncodedScrollStacking(), mode == enums::viewoptions::EncodedScrollingMode::SCROLL);
    };
    modeTo(enums::viewoptions::EncodedScrollingMode::FIT);
    view.axisLimits(true, start, end);
    EXPECT_FLOAT_EQ(start, -0.5f);
    EXPECT_FLOAT_EQ(end, 300.5f);
    modeTo(enums::viewoptions::EncodedScrollingMode::SCROLL);
    view.axisLimits(true, start, end);
    // 600 pixels of three a position: 200 positions of 1 mm.
    EXPECT_FLOAT_EQ(start, -0.5f);
    EXPECT_FLOAT_EQ(end, 199.5f);
}

// Straightening with its indicators: the window round the lateral wave is tinted green over the grey picture, and
// nothing else is.
TEST_F(SampleTofdViewTest, theStraighteningWindowIsAGreenBandRoundTheLateralWave)
{
    hideCursors();
    double from = 0;
    double to = 0;
    {
        param::Transaction guard;
        auto* scan = static_cast<config::TOFD*>(open.file->config().scans()[0u]);
        scan->activateStraightening.setValue(BaseType<bool>(true));
        scan->showStraighteningIndicators.setValue(BaseType<bool>(true));
        const double p = scan->lateralWavePosition.get().value();
        const double t = scan->lateralWaveIFTTolerance.get().value();
        const double start = scan->startTime.get().value();
        const double range = scan->stopTime.get().value() - start;
        from = (p - t - start) / range;
        to = (p + t - start) / range;
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    view->updateViewThreadSettings();
    const auto greenOverRed = [](const QImage& image, int x, int y) {
        return qGreen(image.pixel(x, y)) - qRed(image.pixel(x, y));
    };
    const auto rows = [](const QImage& image) {
        return std::array<int, 3>{image.height() / 4, image.height() / 2, image.height() * 3 / 4};
    };
    const QImage shown = drawnAs([&](const QImage& image) {
        const int middle = int((from + to) / 2 * image.width());
        for (int y : rows(image))
            if (greenOverRed(image, middle, y) < 20)
                return false;
        return true;
    });
    const int w = shown.width();
    const int inside = int((from + to) / 2 * w);
    const int outside = int(fractionOfDepth(sample::TofdSample::tipDepthMm) * w);
    ASSERT_LT(int(to * w) + 2, outside);
    for (int y : rows(shown)) {
        EXPECT_GE(greenOverRed(shown, inside, y), 20) << "row " << y;
        EXPECT_LE(std::abs(greenOverRed(shown, outside, y)), 3) << "row " << y;
    }
}
