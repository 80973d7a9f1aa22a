/*
 * Loads view frames, changes an option, a scan setting or a cursor, and reads the result back from
 * the frame's palette ruler, its tag bar or the stored model. Model changes are made under a
 * param::Transaction held in its own scope, which ends before the frame's slot or the event loop
 * runs. Some tests call the slot themselves, while others rely on processEvents() to let the frame
 * react to the change. The number given to load() selects the view type, such as 0 for a sectorial
 * view, 1 for an A-scan and 7 for a C-scan. The palette map is global, so the fixture copies it
 * before adding its own entry and puts the copy back afterwards.
 */
#include "views/class/HViewFrame.h"

#include "config/ConfigTestKit.h"
#include "config/prefs/Prefs.h"
#include "layout/palette/GlobalViewPalettes.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "param/model/Prefs.h"
#include "session/Gate.h"
#include "session/view/AmplitudeThreshold.h"
#include "support/ErrorLog.h"
#include "views/class/HViewInfoBar.h"
#include "views/class/HViewTag.h"
#include "views/class/PaletteRuler.h"
#include "views/draw/CursorTestKit.h"
#include "views/frame/HViewFrameTestKit.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QImage>

#include <algorithm>

using namespace zor;
using zor::test::ErrorLog;
using zor::views::test::FrameFixture;

namespace {

// Frames whose views colour through a green-to-blue palette named "Rainbow".
class HViewFrameOptionsTest : public FrameFixture
{
protected:
    // The copy is taken before the insert, so restoring it removes "Rainbow" again, or brings back
    // an entry of that name which the insert replaced. The two stops have no red at all, which the
    // pixel test depends on to tell palette pixels from grey ones.
    HViewFrameOptionsTest()
    {
        saved = globalViewPalettes();
        HColorPalette rainbow;
        rainbow.name = QStringLiteral("Rainbow");
        rainbow.stops = {{0.0, QColor(0, 255, 0)}, {1.0, QColor(0, 0, 255)}};
        globalViewPalettes().insert(rainbow.name, rainbow);
    }
    ~HViewFrameOptionsTest() override { globalViewPalettes() = saved; }

    // Only stores the palette's name in the view's options. The tests that need the bar to follow
    // call SlotPaletteValueChanged() afterwards, when the transaction has ended with this
    // function.
    void useRainbow(HViewFrame& frame)
    {
        param::Transaction guard;
        modelOf(frame).options.palette.setValue(BaseType<QString>(QStringLiteral("Rainbow")));
    }

    // Whole palette map as it was before the test, written back by the destructor.
    QMap<QString, HColorPalette> saved;

    // Grid cell of a widget packed into a QRect: x is the column, y the row, width and height the
    // spans. A bar in row 5, column 3 gives QRect(3, 5, 1, 1). A widget outside the layout gives a
    // null QRect, which equals no expected cell.
    static QRect cellOf(HViewFrame& frame, QWidget* widget)
    {
        const int index = frame.gridLayout()->indexOf(widget);
        if (index < 0)
            return QRect();
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        frame.gridLayout()->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        return QRect(column, row, columnSpan, rowSpan);
    }

    // The position is the raw enumerator value: 1 is left, 2 right, 3 top, 4 bottom, and 0 hides
    // the bar.
    void setPalettePos(HViewFrame& frame, int position)
    {
        param::Transaction guard;
        modelOf(frame).options.palettePos.setValue(
            session::ViewOptions2dData::LayoutPositionValue(enums::viewoptions::LayoutPosition::E(position)));
    }

    // Writes the rectification and both thresholds in one transaction, so they change together.
    // The rectification goes to the file's first scan, whichever scan the frame shows, so the
    // configuration must hold at least one and the view under test must use it.
    void setAmplitudeCase(HViewFrame& frame, int rectification, double low, double high)
    {
        param::Transaction guard;
        static_cast<config::Scan*>(open.file->config().scans().children().first())
            ->signalRectification.setValue(
                config::Scan::SignalRectificationValue(enums::Scan::SignalRectification::E(rectification)));
        session::ViewOptions2dData& options = modelOf(frame).options;
        options.lowThreshold.setValue(datatype::Percent(low));
        options.highThreshold.setValue(datatype::Percent(high));
    }

    // Amplitude at the top of the view's reference scale, the value that thresholds are divided by
    // to get a fraction of the bar. It opens its own transaction for the read.
    static double fullScale(HViewFrame& frame, session::View2dData& model)
    {
        Q_UNUSED(frame);
        param::Transaction guard;
        return model.options.amplitudeReferenceScale.scaleMax();
    }
};

} // namespace

// Walks the bar round the four sides and then hides it. The left and right bars are inverted, so
// their values grow upwards while pixels count downwards. The frame has to be shown first, since
// isVisible() is false for a child of a hidden window.
TEST_F(HViewFrameOptionsTest, thePaletteBarTakesTheSideItsOptionNames)
{
    auto frame = load(7);
    ASSERT_NE(frame->view(), nullptr);
    frame->resize(400, 300);
    frame->show();
    struct Case
    {
        int position;
        QRect cell;
        int side;
        bool inverted;
    };
    // Every case differs from the one before in cell, side and inversion, so a bar that ignored
    // the change would fail. Position 4, for instance, expects column 3, row 5, side 0.
    const Case cases[] = {{4, QRect(3, 5, 1, 1), 0, false},
                          {1, QRect(1, 3, 1, 1), 3, true},
                          {3, QRect(3, 1, 1, 1), 1, false},
                          {2, QRect(5, 3, 1, 1), 2, true}};
    PaletteRuler* bar = frame->paletteRuler();
    for (const Case& c : cases) {
        setPalettePos(*frame, c.position);
        QCoreApplication::processEvents();
        EXPECT_EQ(cellOf(*frame, bar), c.cell) << c.position;
        EXPECT_EQ(bar->side(), c.side) << c.position;
        EXPECT_EQ(bar->isInverted(), c.inverted) << c.position;
        EXPECT_TRUE(bar->isVisible()) << c.position;
    }
    setPalettePos(*frame, 0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(bar->isVisible());
}

// An unrectified signal spans -F to F and a rectified one 0 to F, F being the full scale. The
// handles sit at threshold / F in both cases, not at the threshold's place on the start-to-stop
// range: 0.5 F is expected at 0.5 of the bar even when it runs from -F to F.
TEST_F(HViewFrameOptionsTest, theBarSpreadsThePaletteOverTheThresholdsByTheSignalsRectification)
{
    auto frame = load(7);
    ASSERT_NE(frame->view(), nullptr);
    frame->resize(400, 300);
    frame->show();
    useRainbow(*frame);
    session::View2dData& model = modelOf(*frame);
    const double full = fullScale(*frame, model);
    ASSERT_GT(full, 0);
    struct Case
    {
        int rectification;
        double low, high;
        double start, stop;
    };
    const Case cases[] = {{0, 0.5 * full, full, -full, full}, {1, 0.2 * full, 0.8 * full, 0, full}};
    PaletteRuler* bar = frame->paletteRuler();
    for (const Case& c : cases) {
        setAmplitudeCase(*frame, c.rectification, c.low, c.high);
        frame->SlotPaletteValueChanged();
        EXPECT_EQ(bar->unit(), 26);
        EXPECT_NEAR(bar->startValue(), c.start, 1e-9) << c.rectification;
        EXPECT_NEAR(bar->endValue(), c.stop, 1e-9) << c.rectification;
        // Sides 0 and 1 are horizontal and measured along the width, the others along the height.
        // The last pixel has index size - 1, hence the subtraction.
        const int length = bar->side() < 2 ? bar->width() - 1 : bar->height() - 1;
        // Expected handle place after snapping to a whole pixel, mirrored first when the bar is
        // inverted. With a length of 299, 0.2 becomes 59.8, then pixel 60, so 60 / 299; inverted
        // it becomes 239.2, then 239 / 299.
        const auto pixel = [&](double fraction) {
            return qRound((bar->isInverted() ? 1.0 - fraction : fraction) * length) / double(length);
        };
        EXPECT_DOUBLE_EQ(bar->indicatorFraction(Ruler::ThresholdIndicator), pixel(c.low / full)) << c.rectification;
        EXPECT_DOUBLE_EQ(bar->indicatorSecondFraction(Ruler::ThresholdIndicator), pixel(c.high / full));
    }
}

// Brings the bar to a known state with a valid palette, then changes rectification, thresholds and
// palette name together. After the slot runs only the unit may have been rewritten; range and low
// handle must equal the values read before.
TEST_F(HViewFrameOptionsTest, anUnknownPaletteKeepsTheBarAndSetsItsUnitToPercent)
{
    auto frame = load(7);
    ASSERT_NE(frame->view(), nullptr);
    useRainbow(*frame);
    setAmplitudeCase(*frame, 1, 20, 80);
    frame->SlotPaletteValueChanged();
    PaletteRuler* bar = frame->paletteRuler();
    const double start = bar->startValue();
    const double stop = bar->endValue();
    const double low = bar->indicatorFraction(Ruler::ThresholdIndicator);
    // Moves the unit away from 26, so that finding 26 later proves the slot set it and did not
    // merely leave it.
    bar->setUnit(2);
    // An unrectified signal would widen the range, new thresholds would move the handles.
    setAmplitudeCase(*frame, 0, 40, 60);
    {
        param::Transaction guard;
        modelOf(*frame).options.palette.setValue(BaseType<QString>(QStringLiteral("NoSuchPalette")));
    }
    {
        param::Transaction guard;
        // Confirms that the option kept the unknown name; had it been replaced by a valid one, the
        // rest of the test would prove nothing.
        ASSERT_EQ(modelOf(*frame).options.palette.get().value(), "NoSuchPalette");
    }
    frame->SlotPaletteValueChanged();
    EXPECT_EQ(bar->unit(), 26);
    EXPECT_DOUBLE_EQ(bar->startValue(), start);
    EXPECT_DOUBLE_EQ(bar->endValue(), stop);
    EXPECT_DOUBLE_EQ(bar->indicatorFraction(Ruler::ThresholdIndicator), low);
}

// Round trip of a drag: handle position to pixel, pixel to stored threshold, threshold back to
// handle. The stored value has to come from the snapped pixel, or the handle could jump when the
// bar is refreshed.
TEST_F(HViewFrameOptionsTest, draggedHandlesOfALeftBarWriteTheThresholdsAndStayToThePixel)
{
    auto frame = load(7);
    ASSERT_NE(frame->view(), nullptr);
    frame->resize(400, 300);
    frame->show();
    useRainbow(*frame);
    setAmplitudeCase(*frame, 1, 10, 90);
    setPalettePos(*frame, 1);
    QCoreApplication::processEvents();
    PaletteRuler* bar = frame->paletteRuler();
    ASSERT_EQ(bar->side(), 3);
    const int length = bar->height() - 1;
    // Rules out a collapsed bar: length is a divisor below, and a few pixels would not keep the
    // two handles apart.
    ASSERT_GT(length, 10);
    // Dropped at 0.8 and 0.3 of the bar from the top.
    bar->setIndicatorPosition(Ruler::ThresholdIndicator, 0.2);
    // Positions are set in value direction but read back from the top, so 0.2 reads as about 0.8.
    // The half pixel allowed below is the most that rounding can shift it.
    bar->setIndicatorSecondPosition(Ruler::ThresholdIndicator, 0.7);
    const double lowPixel = bar->indicatorFraction(Ruler::ThresholdIndicator) * length;
    const double highPixel = bar->indicatorSecondFraction(Ruler::ThresholdIndicator) * length;
    EXPECT_NEAR(lowPixel, 0.8 * length, 0.5);
    frame->slotPaletteThresholdChanged(Ruler::ThresholdIndicator);
    session::View2dData& model = modelOf(*frame);
    const double full = fullScale(*frame, model);
    {
        param::Transaction guard;
        // With a length of 299 the low handle lands on pixel 239, so the stored value is F * (1 -
        // 239 / 299), about 0.2007 F. The tight tolerance rejects the unrounded 0.2 F.
        EXPECT_NEAR(model.options.lowThreshold.get().value(), full * (1.0 - lowPixel / length), 1e-9);
        EXPECT_NEAR(model.options.highThreshold.get().value(), full * (1.0 - highPixel / length), 1e-9);
    }
    QCoreApplication::processEvents();
    frame->SlotPaletteValueChanged();
    EXPECT_DOUBLE_EQ(bar->indicatorFraction(Ruler::ThresholdIndicator) * length, lowPixel);
    EXPECT_DOUBLE_EQ(bar->indicatorSecondFraction(Ruler::ThresholdIndicator) * length, highPixel);
}

// The exact count of one for "dB" also catches an update that adds a second gain group to the bar
// instead of replacing the first.
TEST_F(HViewFrameOptionsTest, aSectorialViewOwningItsMasterShowsOnlyTheGainGroup)
{
    auto frame = load(0);
    ASSERT_NE(frame->view(), nullptr);
    frame->UpdateViewTagsBar();
    QStringList labels;
    for (HViewTag* tag : frame->infoBar()->findChildren<HViewTag*>())
        labels.append(tag->label());
    // The gain group and the calibration indicators.
    EXPECT_EQ(labels.count("dB"), 1) << labels.join(",").toStdString();
    EXPECT_TRUE(labels.contains("Vel"));
}

// Hiding the bar must not empty it. findChildren() also returns children of hidden widgets, so the
// gain tag can still be counted after the bar has disappeared.
TEST_F(HViewFrameOptionsTest, showMeasuresOffHidesTheBarWhichIsStillRebuilt)
{
    auto frame = load(0);
    ASSERT_NE(frame->view(), nullptr);
    frame->resize(400, 300);
    frame->show();
    QCoreApplication::processEvents();
    // The bar has to be visible beforehand, otherwise its absence later could not be put down to
    // the option.
    ASSERT_TRUE(frame->infoBar()->isVisible());
    {
        param::Transaction guard;
        modelOf(*frame).options.viewTag.setValue(BaseType<bool>(false));
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame->showsTagsBar());
    EXPECT_FALSE(frame->infoBar()->isVisible());
    QStringList labels;
    for (HViewTag* tag : frame->infoBar()->findChildren<HViewTag*>())
        labels.append(tag->label());
    EXPECT_EQ(labels.count("dB"), 1);
}

TEST_F(HViewFrameOptionsTest, aBScanFrameLeavesItsBarAloneAndACScanFrameEmptiesIt)
{
    // The factory maps a requested B-scan away; a B-scan class reports its own type 2.
    HViewFactory::setCreatorOverride([](int type, const QString& file, const QString& scan, const QString& master) {
        // Only a request for type 8 is altered: its view reports type 2, any other reports the
        // type asked for. The assertion on viewType() below checks that the override took effect.
        return static_cast<HView*>(new zor::views::test::TestView(file, {}, false, type == 8 ? 2 : type, cursor::Axis(),
                                                                  cursor::Axis(), master, scan));
    });
    struct Case
    {
        int type;
        int ownType;
        bool kept;
    };
    for (const Case c : {Case{8, 2, true}, Case{7, 7, false}}) {
        auto frame = load(c.type);
        ASSERT_NE(frame->view(), nullptr) << c.type;
        ASSERT_EQ(frame->view()->viewType(), c.ownType);
        frame->infoBar()->clearTags();
        // A marker tag that no update creates. Still there after UpdateViewTagsBar(), it shows
        // that the bar was left alone; gone, that the bar was cleared. The gain tag must be
        // missing in both cases.
        frame->infoBar()->addTagGroup({new HViewTag(frame->infoBar(), QStringLiteral("left over"), nullptr, nullptr)});
        frame->UpdateViewTagsBar();
        QStringList labels;
        for (HViewTag* tag : frame->infoBar()->findChildren<HViewTag*>())
            labels.append(tag->label());
        EXPECT_EQ(labels.contains("left over"), c.kept) << c.type;
        EXPECT_FALSE(labels.contains("dB")) << c.type;
    }
}

// Compares the gate's four tags before and after its trigger reference changes. The first update
// is requested directly; the second has to come from the frame itself while events are processed.
TEST_F(HViewFrameOptionsTest, anAScanGateIsRetaggedWhenItsTriggerChanges)
{
    auto frame = load(1);
    ASSERT_NE(frame->view(), nullptr);
    auto* gate =
        new zor::views::test::TestCursor(frame->view(), enums::CursorType::GATE, true, 2, QStringLiteral("Gate"));
    ASSERT_FALSE(frame->view()->cursorManager().initCursor(gate).isEmpty());
    QCoreApplication::processEvents();
    // Double arrows pointing right, down and down to the right, used as tag labels.
    const QString right = QString(QChar(0x21D2));
    const QString down = QString(QChar(0x21D3));
    const QString path = QString(QChar(0x21D8));
    QString n;
    {
        param::Transaction guard;
        n = gate->session().shortName.get().value();
    }
    // Keeps the labels that belong to the gate's group, in the order findChildren() gives them,
    // and drops those of other groups. The down arrow is matched as a prefix because a suffix may
    // follow it. The short name must not be empty, since every string starts with an empty one.
    const auto groupLabels = [&] {
        QStringList labels;
        for (HViewTag* tag : frame->infoBar()->findChildren<HViewTag*>()) {
            const QString label = tag->label();
            if (label.startsWith(n) || label == right || label.startsWith(down) || label == path)
                labels.append(label);
        }
        return labels;
    };
    frame->UpdateViewTagsBar();
    EXPECT_EQ(groupLabels(), (QStringList{n + "^", right, down + QChar(0x22BB), path}));
    {
        param::Transaction guard;
        static_cast<session::Gate&>(gate->session())
            .triggeredBy.setValue(session::Gate::TriggeredBy::TType(enums::GateTriggerReferenceType::E(1)));
    }
    // The frame hears the gate's trigger and rebuilds the bar.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // The new trigger turns the name's suffix from "^" into "/" and removes the mark after the
    // down arrow; the other two tags stay as they were.
    EXPECT_EQ(groupLabels(), (QStringList{n + "/", right, down, path}));
}

// In depth mode the bar's unit follows the user's unit system: system 1 expects unit 8, system 0
// unit 2. With the mode disabled, the unit has to return to 26, the one used for amplitudes.
TEST_F(HViewFrameOptionsTest, depthColouringShowsTheDepthRangeInTheUsersUnit)
{
    auto frame = load(7);
    ASSERT_NE(frame->view(), nullptr);
    {
        // The depth mode brings the preferences' depth palette unless the same change names one.
        param::Transaction guard;
        modelOf(*frame).options.depthPathMode.setValue(
            session::ViewOptions2dData::DepthAmplitudeValue(enums::viewoptions::DepthAmplitude::E(1)));
        modelOf(*frame).options.palette.setValue(BaseType<QString>(QStringLiteral("Rainbow")));
    }
    PaletteRuler* bar = frame->paletteRuler();
    const struct
    {
        int system;
        int unit;
    } cases[] = {{1, 8}, {0, 2}};
    for (const auto& c : cases) {
        {
            param::Transaction guard;
            param::Prefs::instance()->unitSystem()->setValue(
                param::Prefs::UnitSystem::TType(enums::Prefs::UnitSystem::E(c.system)));
        }
        frame->SlotPaletteValueChanged();
        EXPECT_EQ(bar->unit(), c.unit) << c.system;
    }
    // Switched off for the view, the depth mode colours by amplitude.
    {
        param::Transaction guard;
        // Disables the parameter without writing another mode, so the frame has to look at the
        // enabled state as well as the value.
        modelOf(*frame).options.depthPathMode.setEnabled(false);
    }
    frame->SlotPaletteValueChanged();
    EXPECT_EQ(bar->unit(), 26);
}

// Maps amplitudes in -range..range onto thresholds in 0..range by (a + range) / 2. With a range of
// 100, an amplitude of -40 gives 30 and one of 60 gives 80.
TEST_F(HViewFrameOptionsTest, aNewDisplayRangeRecentresTheThresholdsOfAnUnrectifiedSignal)
{
    auto frame = load(7);
    ASSERT_NE(frame->view(), nullptr);
    useRainbow(*frame);
    setAmplitudeCase(*frame, 0, 30, 80);
    double c = 0, d = 0, range = 0;
    {
        param::Transaction guard;
        session::ViewOptions2dData& options = modelOf(*frame).options;
        // Both amplitude thresholds are held through pointers, so they are checked before being
        // dereferenced.
        ASSERT_TRUE(options.lowAmplitudeThreshold && options.highAmplitudeThreshold);
        c = options.lowAmplitudeThreshold->get().value();
        d = options.highAmplitudeThreshold->get().value();
        range = dynamic_cast<config::Prefs*>(param::Prefs::instance())->aScanDisplayRange.maxAmplitude();
    }
    // Equal amplitudes would give equal thresholds, and a mix-up of low and high would pass
    // unnoticed.
    ASSERT_NE(c, d);
    frame->SlotRefAmplitudeChanged();
    param::Transaction guard;
    session::ViewOptions2dData& options = modelOf(*frame).options;
    EXPECT_NEAR(options.lowThreshold.get().value(), (c + range) / 2, 1e-9);
    EXPECT_NEAR(options.highThreshold.get().value(), (d + range) / 2, 1e-9);
}

// Loads a sectorial view, then an A-scan told to use that view's master cursor, and checks that
// the A-scan shows only the beam tag. Saving the A-scan must give back the same cursor id, so that
// the link survives a reload.
TEST_F(HViewFrameOptionsTest, anAScanOnAnotherViewsMasterCursorShowsItsBeamTag)
{
    config::test::setUp(open.file->config(), {"config::Probe1d"}, {"config::SScan", "config::LScan"});
    struct Case
    {
        int scan;
        QStringList labels;
    };
    // A sectorial scan tags the beam's angle without a label, a linear one its focal law.
    for (const Case& c : {Case{0, {QString()}}, Case{1, {"# FL"}}}) {
        auto sectorial = load(0, StLayoutContext(), c.scan);
        ASSERT_NE(sectorial->view(), nullptr);
        int masterId = -1;
        {
            param::Transaction guard;
            masterId = sectorial->view()->masterCursor()->layoutId.get().value();
        }
        StViewInfo info;
        info.className = QStringLiteral("HViewFrame");
        info.subType = 1;
        info.scanId = c.scan;
        info.configName = open.file->objectName();
        // The two fields work together: noDataCursor must be false and dataCursor must carry the
        // layout id of the other view's cursor for the A-scan to follow it.
        info.noDataCursor = false;
        info.dataCursor = masterId;
        auto aScan = load(1, StLayoutContext(), -1, &info);
        ASSERT_NE(aScan->view(), nullptr);
        EXPECT_FALSE(aScan->view()->ownsMasterCursor());
        QStringList labels;
        for (HViewTag* tag : aScan->infoBar()->findChildren<HViewTag*>())
            labels.append(tag->label());
        // Neither the gain nor the calibration indicators: the view follows another one.
        EXPECT_EQ(labels, c.labels) << c.scan << " " << labels.join(",").toStdString();
        StViewInfo saved;
        aScan->saveViewInfo(&saved);
        EXPECT_FALSE(saved.noDataCursor);
        EXPECT_EQ(saved.dataCursor, masterId);
    }
}

// Checks the painted bar itself, not the values it reports. Colours below the low threshold stay
// at the palette's first stop, those above the high one at its last, and the blend lies between.
TEST_F(HViewFrameOptionsTest, theBarShowsThePaletteFromTheLowToTheHighThresholdOnItsPixels)
{
    auto frame = load(7);
    ASSERT_NE(frame->view(), nullptr);
    useRainbow(*frame);
    // colourAt() samples along the image's width, so the bar has to be a horizontal one.
    setPalettePos(*frame, 4);
    frame->resize(400, 300);
    frame->show();
    QCoreApplication::processEvents();
    session::View2dData& model = modelOf(*frame);
    const double full = fullScale(*frame, model);
    // The palette's colour at a fraction of the bar: the pixel of least red around it (ticks and labels are grey).
    const auto colourAt = [](const QImage& image, double fraction) {
        const int x0 = qRound(fraction * (image.width() - 1));
        QColor best(255, 255, 255);
        for (int y = 1; y < image.height() - 1; ++y)
            for (int x = std::max(0, x0 - 3); x <= std::min(image.width() - 1, x0 + 3); ++x)
                if (QColor(image.pixel(x, y)).red() < best.red())
                    best = QColor(image.pixel(x, y));
        return best;
    };
    const auto isGreen = [](const QColor& c) { return c.green() > 200 && c.blue() < 60; };
    const auto isBlue = [](const QColor& c) { return c.blue() > 200 && c.green() < 60; };
    const auto isBetween = [](const QColor& c) { return c.green() > 50 && c.blue() > 50; };
    struct Case
    {
        int rectification;
        double low, high;
        // Fractions of the bar in the first colour, between the two, in the last.
        double first, between, last;
    };
    // Unrectified: -F..F, the palette from the middle (0.5 F) to the end; rectified: 0..F, from 0.2 to 0.8.
    const Case cases[] = {{0, 0.5 * full, full, 0.3, 0.75, 0.99}, {1, 0.2 * full, 0.8 * full, 0.1, 0.5, 0.9}};
    for (const Case& c : cases) {
        setAmplitudeCase(*frame, c.rectification, c.low, c.high);
        frame->SlotPaletteValueChanged();
        const QImage image = frame->paletteRuler()->grab().toImage();
        EXPECT_TRUE(isGreen(colourAt(image, c.first))) << c.rectification;
        EXPECT_TRUE(isBetween(colourAt(image, c.between))) << c.rectification;
        EXPECT_TRUE(isBlue(colourAt(image, c.last))) << c.rectification;
    }
}
