/*
 * Exercises the bar that ties a spin box, a slider and a play button to one parameter leaf, found
 * either by an absolute path or through a cursor axis of an open file. The path tests use a
 * fixture that hangs its own leaves under the global parameter root; the cursor tests open a file
 * and add a one-point cursor to its session. Data is checked in both directions: a leaf changed in
 * a committed transaction reaches the widgets once posted events are delivered, and a moved widget
 * must show up in the leaf. Both fixtures clean up shared state in their destructors, so one test
 * does not colour the next.
 */
#include "zentrelW6/analysis/AnalysisBar.h"

#include "config/ConfigEnvironment.h"
#include "config/EncodersTestKit.h"
#include "config/file/File.h"
#include "config/inspection/EncodersConfig.h"
#include "config/prefs/Prefs.h"
#include "param/ParamList.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "param/leaf/LeafInput.h"
#include "param/leaf/LeafT.h"
#include "session/Cursor.h"
#include "session/MoveProperties.h"
#include "session/Session.h"
#include "session/SessionTestKit.h"
#include "storage/Storage.h"
#include "support/ErrorLog.h"
#include "zentrelW6/analysis/AnalysisBarCursor.h"
#include "zentrelW6/analysis/AnalysisBarParam.h"
#include "zentrelW6/ZentrelTestKit.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QHash>
#include <QHBoxLayout>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimerEvent>

#include <gtest/gtest.h>

#include <limits>

namespace {

using zor::param::Transaction;
using zor::zentreltest::iconImage;
using zor::zentreltest::nearColour;

// An integer index leaf with limits the test chooses; counts the values written to it.
class TestIndexLeaf : public zor::param::LeafT<zor::datatype::IntegerIndex>
{
public:
    using LeafT::LeafT;
    using LeafT::setValue;
    // The limits are read on each call, so setLimits can move the range of a leaf that already
    // exists.
    TType min() const override { return TType(minimum); }
    TType max() const override { return TType(maximum); }
    // Counts before forwarding, so a write that the base class turns down or finds unchanged is
    // counted too. That makes the counter usable as proof that nobody else wrote.
    bool setValue(const TType& value) override
    {
        ++writes;
        return LeafT::setValue(value);
    }
    int minimum = 0;
    // The playing test relies on this default range of 0 to 63 for its wrap.
    int maximum = 63;
    int writes = 0;
};

// Its fixed range of 0 to 10 leaves room for the fractional start value 2.7 and for the 6 written
// later.
class TestDoubleLeaf : public zor::param::LeafT<zor::datatype::Double>
{
public:
    using LeafT::LeafT;
    using LeafT::setValue;
    TType min() const override { return TType(0.0); }
    TType max() const override { return TType(10.0); }
};

// Leaves of the test's own branch under the root, found by their absolute paths.
class AnalysisBarTest : public ::testing::Test
{
protected:
    AnalysisBarTest()
    {
        // Stays open until the constructor ends, so the transaction inside setRate nests in this
        // one.
        Transaction guard;
        // The leaves below take this branch as their parent, and the destructor deletes the branch
        // alone.
        branch = new zor::param::ParamList(zor::param::System::instance(), QStringLiteral("analysisBarTest"));
        index = new TestIndexLeaf(branch, QStringLiteral("focalLaw"), zor::datatype::IntegerIndex(5));
        number = new TestDoubleLeaf(branch, QStringLiteral("number"), zor::datatype::Double(2.7));
        plainInt = new zor::param::LeafT<zor::BaseType<int>>(branch, QStringLiteral("plainInt"));
        text = new zor::param::LeafT<zor::BaseType<QString>>(branch, QStringLiteral("text"));
        setRate(8.0);
    }
    ~AnalysisBarTest() override
    {
        // The preferences are a shared instance, so the rate goes back to 8 even when a test
        // stopped early on a failed ASSERT. Bars are locals of the test bodies and are gone by
        // now, so none still refers to the branch when it is deleted.
        setRate(8.0);
        Transaction guard;
        delete branch;
    }

    static QString pathOf(const QString& name) { return QStringLiteral("analysisBarTest/") + name; }
    // Commits in an inner block so that the transaction has ended before the posted events go out.
    // On return a bar has already been told of the new rate, and the caller can check it without
    // running an event loop.
    static void setRate(double rate)
    {
        {
            Transaction guard;
            auto* prefs = dynamic_cast<zor::config::Prefs*>(zor::param::Prefs::instance());
            prefs->analysisReplayFrameRate.setValue(zor::datatype::Frequency(rate));
            guard.validateAndCommitOrCancel();
        }
        QCoreApplication::sendPostedEvents();
    }
    // Gives the index leaf a new range and value in one transaction, then delivers the resulting
    // events. The limits are assigned first, so the value is never paired with the old range.
    void setLimits(int minimum, int maximum, int value)
    {
        {
            Transaction guard;
            index->minimum = minimum;
            index->maximum = maximum;
            index->setValue(zor::datatype::IntegerIndex(value));
            // The limits are plain members whose change the parameter system cannot notice, so the
            // leaf is marked by hand; the value alone may be the same as before.
            index->markAffected();
            guard.validateAndCommitOrCancel();
        }
        QCoreApplication::sendPostedEvents();
    }
    // Opens its own transaction for the read, so a test can call it between widget actions without
    // holding one.
    int indexValue()
    {
        Transaction guard;
        return index->get().value();
    }

    // Never shown, which is why the tests ask isHidden() and not isVisible(): a child of an
    // unshown parent is invisible even when nothing hid it. As a fixture member it also outlives
    // the bars on the test's stack, so it never tries to delete them as its children.
    QWidget holder;
    zor::param::ParamList* branch = nullptr;
    TestIndexLeaf* index = nullptr;
    TestDoubleLeaf* number = nullptr;
    zor::param::LeafT<zor::BaseType<int>>* plainInt = nullptr;
    zor::param::LeafT<zor::BaseType<QString>>* text = nullptr;
};

TEST_F(AnalysisBarTest, aBarHoldsSpinBoxSliderAndButtonInOneRowWithBlackTexts)
{
    AnalysisBarParam bar(pathOf("focalLaw"), &holder, QStringLiteral("analbar_2"), true);
    EXPECT_EQ(bar.objectName(), QStringLiteral("analbar_2"));
    EXPECT_EQ(bar.minimumHeight(), 25);
    EXPECT_EQ(bar.maximumHeight(), 25);
    EXPECT_EQ(bar.focusPolicy(), Qt::ClickFocus);
    auto* box = qobject_cast<QHBoxLayout*>(bar.layout());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->spacing(), 3);
    EXPECT_EQ(box->contentsMargins(), QMargins(2, 2, 2, 2));
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(box->itemAt(0)->widget(), bar.spinBox());
    EXPECT_EQ(box->itemAt(1)->widget(), bar.slider());
    EXPECT_EQ(box->itemAt(2)->widget(), bar.playButton());
    EXPECT_EQ(bar.slider()->orientation(), Qt::Horizontal);
    for (QWidget* widget : {static_cast<QWidget*>(&bar), static_cast<QWidget*>(bar.spinBox()),
                            static_cast<QWidget*>(bar.slider()), static_cast<QWidget*>(bar.playButton())}) {
        // The disabled group is left out of the check.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            EXPECT_EQ(widget->palette().color(group, QPalette::Text), QColor(Qt::black));
            EXPECT_EQ(widget->palette().color(group, QPalette::WindowText), QColor(Qt::black));
            EXPECT_EQ(widget->palette().color(group, QPalette::ButtonText), QColor(Qt::black));
        }
    }
    // Icons are compared as rendered images because QIcon has no equality operator.
    EXPECT_EQ(iconImage(bar.playButton()->icon()), iconImage(QIcon(QString::fromLatin1(AnalysisBar::playIcon))));
    EXPECT_EQ(bar.spinBox()->prefix(), index->uiNameMedium() + QStringLiteral(" - "));
}

// One leaf range and whether a bar over it is expected to show.
struct VisibilityCase
{
    int minimum;
    int maximum;
    bool shown;
};

class AnalysisBarVisibilityTest : public AnalysisBarTest, public ::testing::WithParamInterface<VisibilityCase>
{
};

TEST_P(AnalysisBarVisibilityTest, theBarShowsOnlyALeafSpanningMoreThanOneStep)
{
    const VisibilityCase& c = GetParam();
    // The value is set to the new minimum so that it lies inside whatever range the case brings.
    setLimits(c.minimum, c.maximum, c.minimum);
    AnalysisBarParam bar(pathOf("focalLaw"), &holder, QStringLiteral("analbar_2"), true);
    EXPECT_EQ(!bar.isHidden(), c.shown);
    EXPECT_EQ(bar.slider()->minimum(), c.minimum);
    EXPECT_EQ(bar.slider()->maximum(), c.maximum);
    // A double holds any 32-bit integer exactly, so comparing for equality is sound even at the
    // extreme limits.
    EXPECT_EQ(bar.spinBox()->minimum(), double(c.minimum));
    EXPECT_EQ(bar.spinBox()->maximum(), double(c.maximum));
}

// A span of 1 (0 to 1) is still hidden, while 63 shows. The last case guards the subtraction: the
// full int range spans 4294967295, which does not fit an int, and a wrapped result of -1 would
// hide the bar.
INSTANTIATE_TEST_SUITE_P(Cases, AnalysisBarVisibilityTest,
                         ::testing::Values(VisibilityCase{0, 63, true}, VisibilityCase{0, 1, false},
                                           VisibilityCase{std::numeric_limits<int>::min(),
                                                          std::numeric_limits<int>::max(), true}));

TEST_F(AnalysisBarTest, aDoubleLeafShowsWholeNumbersTruncatedOnTheSliderAndRoundedInTheSpinBox)
{
    AnalysisBarParam bar(pathOf("number"), &holder, QStringLiteral("analbar_2"), true);
    // The two widgets disagree on purpose: 2.7 is cut to 2 for the slider, while the spin box with
    // no decimals rounds it to 3.
    EXPECT_EQ(bar.slider()->value(), 2);
    EXPECT_EQ(bar.spinBox()->decimals(), 0);
    EXPECT_EQ(bar.spinBox()->value(), 3.0);
    EXPECT_EQ(bar.spinBox()->text(), bar.spinBox()->prefix() + QStringLiteral("3"));

    // 6 differs from the shown 2, so the slider reports a change and the bar writes a whole number
    // into the double leaf.
    bar.slider()->setValue(6);
    Transaction guard;
    EXPECT_EQ(number->get().value(), 6.0);
}

TEST_F(AnalysisBarTest, aRefreshNeverWritesTheLeafBack)
{
    AnalysisBarParam bar(pathOf("focalLaw"), &holder, QStringLiteral("analbar_2"), true);
    EXPECT_EQ(bar.slider()->value(), 5);
    // Clears the count so that it covers just the change below.
    index->writes = 0;
    {
        Transaction guard;
        index->setValue(zor::datatype::IntegerIndex(9));
        guard.validateAndCommitOrCancel();
    }
    // The refresh travels as a posted event; without this line the widgets would still show 5.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(bar.slider()->value(), 9);
    EXPECT_EQ(bar.spinBox()->value(), 9.0);
    // The one write is the test's own. If setting the slider or spin box during the refresh were
    // taken for user input, the count would be higher.
    EXPECT_EQ(index->writes, 1);
}

TEST_F(AnalysisBarTest, theSliderAndTheSpinBoxWriteTheLeaf)
{
    AnalysisBarParam bar(pathOf("focalLaw"), &holder, QStringLiteral("analbar_2"), true);
    // The write reaches the leaf at once, with no event delivery in between.
    bar.slider()->setValue(12);
    EXPECT_EQ(indexValue(), 12);
    bar.spinBox()->setValue(20);
    EXPECT_EQ(indexValue(), 20);
    // The other widget follows through the leaf's refresh, so the slider is checked after the
    // posted events have run.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(bar.slider()->value(), 20);
}

TEST_F(AnalysisBarTest, playingStepsAtTheReplayRateAndWrapsAtTheMaximum)
{
    AnalysisBarParam bar(pathOf("focalLaw"), &holder, QStringLiteral("analbar_2"), true);
    const QImage stop = iconImage(QIcon(QString::fromLatin1(AnalysisBar::stopIcon)));
    const QImage play = iconImage(QIcon(QString::fromLatin1(AnalysisBar::playIcon)));
    // If both icons rendered alike, the icon checks below would prove nothing.
    ASSERT_NE(stop, play);
    QTest::mouseClick(bar.playButton(), Qt::LeftButton);
    ASSERT_TRUE(bar.isPlaying());
    // 1000 ms / 8 frames per second = 125 ms.
    EXPECT_EQ(bar.playInterval(), 125);
    EXPECT_EQ(iconImage(bar.playButton()->icon()), stop);

    // Steps are triggered by hand-made timer events carrying the bar's own timer id, which keeps
    // the test independent of real time.
    QTimerEvent step(bar.playTimerId());
    QCoreApplication::sendEvent(&bar, &step);
    // The fixture starts the leaf at 5, so one step gives 6.
    EXPECT_EQ(indexValue(), 6);
    // Jumps to the maximum while playing; the next step must go round to the minimum 0 instead of
    // 64.
    bar.slider()->setValue(63);
    QCoreApplication::sendEvent(&bar, &step);
    EXPECT_EQ(indexValue(), 0);

    // The interval is cut, not rounded: 1000 / 30 = 33.3 gives 33 and 1000 / 7 = 142.86 gives 142.
    // A new rate must take effect without ending the playback.
    for (auto [rate, interval] : {std::pair<double, int>{30.0, 33}, {7.0, 142}}) {
        setRate(rate);
        EXPECT_TRUE(bar.isPlaying());
        EXPECT_EQ(bar.playInterval(), interval) << rate;
        EXPECT_EQ(iconImage(bar.playButton()->icon()), stop);
    }
    // A timer of someone else is no step.
    QTimerEvent other(bar.playTimerId() + 1000);
    QCoreApplication::sendEvent(&bar, &other);
    EXPECT_EQ(indexValue(), 0);

    // The same button stops the playback and gets its play icon back.
    QTest::mouseClick(bar.playButton(), Qt::LeftButton);
    EXPECT_FALSE(bar.isPlaying());
    EXPECT_EQ(iconImage(bar.playButton()->icon()), play);
    // Stopped, a new rate starts nothing.
    setRate(8.0);
    EXPECT_FALSE(bar.isPlaying());
}

TEST_F(AnalysisBarTest, anUnsupportedLeafIsReportedAndOneOfAnotherClassIgnored)
{
    {
        // Created before the bar so that messages from the bar's construction are captured as
        // well.
        zor::test::ErrorLog log;
        AnalysisBarParam bar(pathOf("text"), &holder, QStringLiteral("analbar_2"), true);
        EXPECT_FALSE(bar.isHidden());
        bar.slider()->setValue(1);
        const std::string written = log.take();
        EXPECT_NE(written.find("ERROR"), std::string::npos);
        size_t count = 0;
        // Counts occurrences by resuming the search one character after the last hit. Two are
        // expected in total from building the bar and moving its slider once.
        for (size_t at = written.find("Unsupported DataType in Analysis Bar"); at != std::string::npos;
             at = written.find("Unsupported DataType in Analysis Bar", at + 1))
            ++count;
        EXPECT_EQ(count, 2u) << written;
    }
    zor::test::ErrorLog log;
    // This leaf holds an int but is not of the IntegerIndex class. Unlike the text leaf it causes
    // no message, and the slider move must leave its value at 0.
    AnalysisBarParam bar(pathOf("plainInt"), &holder, QStringLiteral("analbar_2"), true);
    EXPECT_FALSE(bar.isHidden());
    bar.slider()->setValue(1);
    EXPECT_EQ(log.take(), "");
    Transaction guard;
    EXPECT_EQ(plainInt->get().value(), 0);
}

TEST_F(AnalysisBarTest, aBarWithoutItsLeafStaysShownEmptyAndWritesNothing)
{
    AnalysisBarParam bar(pathOf("gone"), &holder, QStringLiteral("analbar_2"), true);
    EXPECT_EQ(bar.param(), nullptr);
    EXPECT_FALSE(bar.isHidden());
    EXPECT_EQ(bar.spinBox()->prefix(), QString());
    // No check follows: the test passes if the move gets through with no leaf to write to.
    bar.slider()->setValue(1);
}

TEST_F(AnalysisBarTest, aClickOnTheBackgroundStaysInTheBar)
{
    // A plain QWidget ignores mouse events, and Qt then offers them to the parent. This parent
    // counts presses and releases together, so either one getting past the bar is noticed.
    struct PressCounter : QWidget
    {
        void mousePressEvent(QMouseEvent*) override { ++presses; }
        void mouseReleaseEvent(QMouseEvent*) override { ++presses; }
        int presses = 0;
    } parent;
    AnalysisBarParam bar(pathOf("focalLaw"), &parent, QStringLiteral("analbar_2"), true);
    parent.resize(300, 25);
    bar.resize(300, 25);
    // The point lies in the 2 pixel layout margin, which no child widget covers, so it belongs to
    // the bar's own background.
    QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    EXPECT_EQ(parent.presses, 0);
}

TEST_F(AnalysisBarTest, theBackgroundRunsFromWhiteToBlueWhenHighlightedAndToGrayWhenNot)
{
    // Built without a parent and grabbed directly, so nothing needs to be on a screen.
    AnalysisBarParam bar(pathOf("focalLaw"), nullptr, QStringLiteral("analbar_2"), true);
    bar.resize(300, 25);
    const QImage plain = bar.grab().toImage();
    // Both samples lie within the margin, clear of the child widgets: top right for the coloured
    // end of the gradient, bottom left for the white end, which highlighting leaves white.
    EXPECT_TRUE(nearColour(plain.pixel(298, 1), Qt::gray)) << std::hex << plain.pixel(298, 1);
    EXPECT_TRUE(nearColour(plain.pixel(1, 23), Qt::white)) << std::hex << plain.pixel(1, 23);
    bar.setHighlighted(true);
    EXPECT_TRUE(bar.isHighlighted());
    const QImage lit = bar.grab().toImage();
    EXPECT_TRUE(nearColour(lit.pixel(298, 1), Qt::blue)) << std::hex << lit.pixel(298, 1);
    EXPECT_TRUE(nearColour(lit.pixel(1, 23), Qt::white)) << std::hex << lit.pixel(1, 23);
}

TEST_F(AnalysisBarTest, focusChangesAreAnnounced)
{
    AnalysisBarParam bar(pathOf("focalLaw"), &holder, QStringLiteral("analbar_2"), true);
    int got = 0;
    int lost = 0;
    QObject::connect(&bar, &AnalysisBar::signalGotFocus, [&] { ++got; });
    QObject::connect(&bar, &AnalysisBar::signalLostFocus, [&] { ++lost; });
    // The events are sent directly, since a bar in a window that is never shown cannot receive
    // real focus.
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(&bar, &in);
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(&bar, &out);
    EXPECT_EQ(got, 1);
    EXPECT_EQ(lost, 1);
}

// A cartesian cursor of an open file, one point.
class AnalysisBarCursorTest : public ::testing::Test
{
protected:
    AnalysisBarCursorTest()
        : open(QStringLiteral("analysisCursorFile"), QStringLiteral("arvixplus"))
        , session(zor::session::test::sessionOf(*open.file))
    {
        Transaction guard;
        cursor = new zor::session::Cursor(&session.cursors, QStringLiteral("cart1"), -1,
                                          zor::enums::CursorType::CARTESIAN, zor::cursor::MoveProperties(), QString());
        guard.validateAndCommitOrCancel();
    }
    // Runs before the members are destroyed, so the file is still open while its session's cursors
    // are removed. Removal repeats until the list is empty, whatever number a test left there.
    ~AnalysisBarCursorTest() override
    {
        Transaction guard;
        while (!session.cursors.children().isEmpty())
            session.cursors.removeChild();
    }

    // Describes point 0 of the fixture's cursor by default; a test changes the name or index to
    // make the lookup miss.
    zor::cursor::AxisDescriptor axis(zor::enums::Axis::E kind, const QString& name = QStringLiteral("cart1"),
                                     int point = 0)
    {
        zor::cursor::AxisDescriptor descriptor;
        descriptor.axis = kind;
        descriptor.fileKey = open.file->objectName();
        descriptor.cursorName = name;
        descriptor.pointIndex = point;
        return descriptor;
    }

    QWidget holder;
    // Must stay declared before the session: members are initialised in declaration order, and the
    // session reference is taken from the open file.
    const zor::config::test::OpenFile open;
    zor::session::Session& session;
    zor::session::Cursor* cursor = nullptr;
};

TEST_F(AnalysisBarCursorTest, eachAxisFindsItsLeafOfTheCursorPoint)
{
    // A null name marks an axis for which no leaf is expected. SCAN_ENCODER and FRAME both lead to
    // scanFrame.
    const std::pair<zor::enums::Axis::E, const char*> rows[] = {{zor::enums::Axis::FOCAL_LAW, "focalLaw"},
                                                                {zor::enums::Axis::AMPLITUDE, "amplitude"},
                                                                {zor::enums::Axis::SCAN_ENCODER, "scanFrame"},
                                                                {zor::enums::Axis::INDEX_ENCODER, "indexFrame"},
                                                                {zor::enums::Axis::FRAME, "scanFrame"},
                                                                {zor::enums::Axis::METAL_PATH, nullptr},
                                                                {zor::enums::Axis::X, nullptr}};
    for (const auto& [kind, leafName] : rows) {
        AnalysisBarCursor bar(axis(kind), &holder, QStringLiteral("analbar_1"), true);
        Transaction guard;
        zor::param::Leaf* found = bar.param();
        if (!leafName) {
            EXPECT_EQ(found, nullptr) << int(kind);
            continue;
        }
        ASSERT_NE(found, nullptr) << int(kind);
        EXPECT_EQ(found->objectName(), QLatin1String(leafName));
        // The name alone would also match a leaf elsewhere; the parent proves that it belongs to
        // the requested cursor point.
        EXPECT_EQ(found->parentParam(), cursor->points().at(0));
    }
}

TEST_F(AnalysisBarCursorTest, eachCursorBarIsPrefixedWithTheNameOfItsCoordinate)
{
    const std::pair<zor::enums::Axis::E, const char*> rows[] = {{zor::enums::Axis::FOCAL_LAW, "Focal Law - "},
                                                                // The point's drawn height, not a reading.
                                                                {zor::enums::Axis::AMPLITUDE, "Height - "},
                                                                {zor::enums::Axis::SCAN_ENCODER, "Scan Frame - "},
                                                                {zor::enums::Axis::INDEX_ENCODER, "Index Frame - "},
                                                                {zor::enums::Axis::FRAME, "Scan Frame - "}};
    for (const auto& [kind, prefix] : rows) {
        AnalysisBarCursor bar(axis(kind), &holder, QStringLiteral("analbar_1"), true);
        EXPECT_EQ(bar.spinBox()->prefix(), QLatin1String(prefix)) << int(kind);
    }
}

TEST_F(AnalysisBarCursorTest, anAmplitudeBarHasNoPlayButton)
{
    AnalysisBarCursor amplitude(axis(zor::enums::Axis::AMPLITUDE), &holder, QStringLiteral("analbar_1"), true);
    AnalysisBarCursor law(axis(zor::enums::Axis::FOCAL_LAW), &holder, QStringLiteral("analbar_1"), true);
    // The button still exists on an amplitude bar and is merely hidden, so playButton() can be
    // used there too.
    EXPECT_TRUE(amplitude.playButton()->isHidden());
    EXPECT_FALSE(law.playButton()->isHidden());
    EXPECT_FALSE(law.spinBox()->prefix().isEmpty());
}

// In a recording the frame bars span the frames it holds along their axis, counted from 1; a bar of one frame is
// hidden. A live file keeps the leaf's range.
TEST_F(AnalysisBarCursorTest, aRecordingsFrameBarsSpanTheFramesItHoldsAlongTheirAxis)
{
    using Setup = zor::enums::Encoder::Setup;
    using zor::enums::Axis;
    // Expected last frames follow from the setup below. The grids give 9 / 1 = 9 scan frames and
    // 12 / 2 = 6 index frames; an axis the setup does not use counts as one frame; a time-based
    // recording has as many as were stored, here 5.
    const struct Case
    {
        bool recording;
        Setup::E setup;
        Axis::E axis;
        int last; // 0: the leaf's own range
    } cases[] = {
        {true, Setup::SCAN_AND_INDEX_AXES, Axis::INDEX_ENCODER, 6},
        {true, Setup::SCAN_AND_INDEX_AXES, Axis::SCAN_ENCODER, 9},
        {true, Setup::SCAN_AXIS_ONLY, Axis::INDEX_ENCODER, 1},
        {true, Setup::SCAN_AXIS_ONLY, Axis::SCAN_ENCODER, 9},
        {true, Setup::TIME_BASED, Axis::INDEX_ENCODER, 1},
        {true, Setup::TIME_BASED, Axis::SCAN_ENCODER, 5},
        {true, Setup::TIME_BASED, Axis::FRAME, 5},
        {false, Setup::SCAN_AND_INDEX_AXES, Axis::INDEX_ENCODER, 0},
        {false, Setup::SCAN_AND_INDEX_AXES, Axis::SCAN_ENCODER, 0},
    };
    // Five frames recorded one after the other.
    QHash<quint64, qint64>& index = open.file->storage().lockFrameIndex();
    // Five entries with distinct ids and positions, 64 bytes apart after the header; the
    // time-based cases get their 5 from these.
    for (quint64 id = 0; id < 5; ++id)
        index.insert(id, zor::Storage::headerSize + qint64(id) * 64);
    // The reference to the index is used only between lock and unlock.
    open.file->storage().unlockFrameIndex(false);
    for (const Case& c : cases) {
        {
            Transaction guard;
            zor::config::EncodersConfig& encoders = open.file->config().encoders();
            zor::config::test::setSetup(encoders, c.setup);
            zor::config::test::setGrid(encoders.scanAxis, 0, 1, 9, zor::enums::Encoder::Coverage::SPAN);
            zor::config::test::setGrid(encoders.indexAxis, 0, 2, 12, zor::enums::Encoder::Coverage::SPAN);
            open.file->config().analysis().setValue(BaseType<bool>(c.recording));
            // A rejected commit would leave the previous case's setup in force and make the checks
            // below meaningless, so the test stops here.
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        // Built after the commit, so it starts from this case's configuration.
        AnalysisBarCursor bar(axis(c.axis), &holder, QStringLiteral("analbar_1"), true);
        const std::string what = std::to_string(int(c.setup)) + " " + std::to_string(int(c.axis));
        if (c.last == 0) {
            // A loose lower bound: it is enough to tell the leaf's own wide range from the small
            // frame counts of a recording.
            EXPECT_GT(bar.slider()->maximum(), 1000000) << what;
            EXPECT_FALSE(bar.isHidden()) << what;
            continue;
        }
        EXPECT_EQ(bar.slider()->minimum(), 1) << what;
        EXPECT_EQ(bar.slider()->maximum(), c.last) << what;
        EXPECT_EQ(bar.spinBox()->minimum(), 1.0) << what;
        EXPECT_EQ(bar.spinBox()->maximum(), double(c.last)) << what;
        // Of the expected counts 1, 5, 6 and 9, only the single frame hides the bar.
        EXPECT_EQ(bar.isHidden(), c.last == 1) << what;
    }
}

TEST_F(AnalysisBarCursorTest, aMissingFileCursorOrPointGivesNoLeaf)
{
    // Each descriptor breaks one link of the lookup: the file, the cursor name, then the point
    // index beyond the only point (5) and below zero (-1). All end like a path without a leaf: no
    // parameter, no prefix, and a bar that stays shown.
    zor::cursor::AxisDescriptor noFile = axis(zor::enums::Axis::FOCAL_LAW);
    noFile.fileKey = QStringLiteral("noSuchFile");
    for (const zor::cursor::AxisDescriptor& descriptor :
         {noFile, axis(zor::enums::Axis::FOCAL_LAW, QStringLiteral("nobody")),
          axis(zor::enums::Axis::FOCAL_LAW, QStringLiteral("cart1"), 5),
          axis(zor::enums::Axis::FOCAL_LAW, QStringLiteral("cart1"), -1)}) {
        AnalysisBarCursor bar(descriptor, &holder, QStringLiteral("analbar_1"), true);
        EXPECT_EQ(bar.param(), nullptr);
        EXPECT_EQ(bar.spinBox()->prefix(), QString());
        EXPECT_FALSE(bar.isHidden());
    }
}

} // namespace
