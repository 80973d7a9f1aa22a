/*
 * Checks the thickness B-scan views: their identity, line colours, the gate settings they hand to
 * the extractor, and how a reference gate moves the origin of the depth axis. The plain view is
 * tested through ThicknessUnderTest, the encoded and scrolling ones through typed tests over a
 * similar wrapper. Both wrappers count critical updates, so the tests can tell one update from
 * none or two. Changes go through commit(), and on a shown view the test then waits with settle()
 * or settleCounting() before it reads limits or counts, because the view reacts through the event
 * loop.
 */
#include "views/class/thickness/HThicknessBScan.h"

#include "views/class/thickness/HThicknessBScanEnc.h"
#include "views/class/thickness/HThicknessBScanScrolling.h"

#include "config/scan/Scan.h"
#include "datasource/extractor/ExtractorSettings.h"
#include "datasource/slice/SliceList.h"
#include "param/model/Prefs.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Gate.h"
#include "session/Session.h"
#include "session/view/View2dData.h"
#include "views/ViewsTestKit.h"
#include "views/class/DataViewKit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

using namespace zor;
using namespace zor::views::test;
using param::Transaction;

namespace {

// Makes inherited members callable from the tests and counts the critical updates. The count rises
// before the base class does its work, so a test must compare it with a value taken earlier and
// not with an absolute number.
class ThicknessUnderTest : public HThicknessBScan
{
public:
    using HThicknessBScan::cursorPosToPixel;
    using HThicknessBScan::fillExtractorSettings;
    using HThicknessBScan::HThicknessBScan;
    using HThicknessBScan::verticalLimits;
    void updateParamSysCritical() override
    {
        ++criticalUpdates;
        HThicknessBScan::updateParamSysCritical();
    }
    // Stores the list from the first column on, so a slice's place in the list is its column index
    // in columnReferenceOffset().
    void storeColumns(const datasource::SliceList& list) { storeSliceList(list, 0, 0); }
    // Points into the live view state, in the order current, minimum, maximum, average. The values
    // change with the next fill of the extractor settings.
    const int* lineColours() const { return mViewState.thicknessLineColors; }
    int criticalUpdates = 0;
};

class HThicknessBScanTest : public ::testing::Test
{
protected:
    QString scanName() const
    {
        Transaction guard;
        return firstScan(*open.file).objectName();
    }
    session::Session& session() { return session::test::sessionOf(*open.file); }

    // A gate of the view: its points lie on the view's scan.
    QString addGate(HView& view, const QString& name, int start, int end, double level, int trigger, bool absolute)
    {
        return addTestGate(*open.file, name, start, end, level, trigger, absolute, view.viewDataDims().viewName);
    }
    // Runs the edit inside an open transaction and commits it; the guard is gone on return, so the
    // caller can open its own. A failed ASSERT leaves only this helper, and the test goes on with
    // its next statement.
    template <class Edit>
    void commit(Edit edit)
    {
        Transaction guard;
        edit();
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // Starts from default settings on each call, so a field the view leaves alone shows its
    // default and nothing from an earlier call. The call also refreshes the view's line colours,
    // which the colour test relies on.
    datasource::ExtractorSettings extractorSettingsOf(ThicknessUnderTest& view)
    {
        Transaction guard;
        datasource::ExtractorSettings settings;
        view.fillExtractorSettings(guard, settings);
        return settings;
    }
    static void settle()
    {
        // Several passes, since handling one event can post another that a single pass might miss.
        for (int i = 0; i < 6; ++i)
            QCoreApplication::processEvents();
    }
    // Events until the view's critical updates have stayed put for a while: what its thread hands back comes late
    // under a sanitizer, and a late one would be counted against the next step.
    template <class View>
    static void settleCounting(const View& view)
    {
        QElapsedTimer all;
        all.start();
        QElapsedTimer quiet;
        quiet.start();
        int last = view.criticalUpdates;
        // Ends after 400 ms without a change, or after 10 s in all. A change seen at 390 ms
        // restarts the quiet clock, so the wait then lasts until about 790 ms. Reaching the 10 s
        // limit is no failure here; the caller's comparison of the counts decides.
        while (all.elapsed() < 10000 && quiet.elapsed() < 400) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            // Gives the view's thread time to run between two looks at the counter.
            QThread::msleep(5);
            if (view.criticalUpdates != last) {
                last = view.criticalUpdates;
                quiet.restart();
            }
        }
    }
    // A stored column whose reference echo is at `reference` of 256 samples.
    static datasource::Slice column(int reference)
    {
        // The reference offset is the echo's share of the column: thicknessStart / samplesPerBeam,
        // so column(64) gives 64 / 256 = 0.25. noThickness must be cleared for the record to
        // count; a default Slice has no record, and its offset is NaN.
        datasource::Slice slice = datasource::Slice::owning(256, 0);
        slice.data().samplesPerBeam = 256;
        slice.data().thicknessStart = reference;
        slice.data().thickness = 64;
        slice.data().noThickness = false;
        return slice;
    }

    const config::test::OpenFile open{QStringLiteral("thicknessFile"), QString()};
};

} // namespace

TEST_F(HThicknessBScanTest, isTypeFourOfTheThicknessExtractorShowingDepthWithFocalLawAndIndexLinks)
{
    ThicknessUnderTest view(QStringLiteral("thicknessFile"), scanName(), QString());
    EXPECT_EQ(view.viewType(), 4);
    EXPECT_EQ(view.extractorKind(), 2);
    EXPECT_EQ(view.cumulatorKind(), 3);
    EXPECT_EQ(view.viewTypeName(), QStringLiteral("Thickness B-Scan"));
    QList<enums::Axis::E> links;
    for (const cursor::AxisDescriptor& descriptor : view.linkableAxes())
        links.append(descriptor.axis);
    EXPECT_EQ(links, QList<enums::Axis::E>({enums::Axis::FOCAL_LAW, enums::Axis::INDEX_ENCODER}));
    EXPECT_EQ(view.verticalAxis().type(), enums::Axis::Z);
    // False as long as there is no reference gate; the rebasing test sees the flag turn true once
    // one is selected.
    EXPECT_FALSE(view.verticalAxis().secondFlag());
    EXPECT_TRUE(view.showBScan());
}

// A known name gives its 24-bit colour and an unknown or empty one gives black. "None" gives -1,
// which no 24-bit colour can equal, so a line that is switched off stays distinct from a black
// one.
TEST_F(HThicknessBScanTest, theLineOptionsGiveTheirColoursAndTheUiPaletteAtTheNextFill)
{
    const struct
    {
        const char* name;
        int colour;
    } cases[] = {{"Red", 0xFF3333}, {"Blue", 0x0007D0}, {"White", 0xFFFFFF}, {"Pink", 0xFF28FF},
                 {"None", -1},      {"Teal", 0x000000}, {"", 0x000000}};
    for (const auto& c : cases)
        EXPECT_EQ(ThicknessLines::lineColour(QString::fromLatin1(c.name)), c.colour) << c.name;

    ThicknessUnderTest view(QStringLiteral("thicknessFile"), scanName(), QString());
    commit([&] {
        view.model()->options.curLineColor.setValue(BaseType<QString>(QStringLiteral("Red")));
        view.model()->options.minLineColor.setValue(BaseType<QString>(QStringLiteral("Foreground")));
        view.model()->options.maxLineColor.setValue(BaseType<QString>(QStringLiteral("Background")));
        view.model()->options.avgLineColor.setValue(BaseType<QString>(QStringLiteral("None")));
    });
    // "Foreground" and "Background" are looked up at fill time, so the same options must give
    // other colours after the palette changes. The preferences are a shared instance, and the
    // normal palette is what this test leaves behind.
    for (auto palette : {enums::Prefs::UIPalette::HIGH_CONTRAST, enums::Prefs::UIPalette::NORMAL}) {
        commit([&] {
            param::Prefs::instance()->uiPalette()->setValue(param::EnumValueOf<enums::Prefs::UIPalette>(palette));
        });
        // Called for its side effect only: filling the settings is what rewrites the line colours.
        extractorSettingsOf(view);
        EXPECT_EQ(view.lineColours()[0], 0xFF3333);
        // The palette colour carries alpha in its top byte; the mask removes it, as the stored
        // line colours hold only red, green and blue.
        EXPECT_EQ(view.lineColours()[1], int(param::Prefs::uiPaletteForeground() & 0xFFFFFFu)) << palette;
        EXPECT_EQ(view.lineColours()[2], int(param::Prefs::uiPaletteBackground() & 0xFFFFFFu)) << palette;
        EXPECT_EQ(view.lineColours()[3], -1);
    }
}

// Selecting a gate as master cursor fills the data gate, and selecting one as reference cursor
// fills the reference gate. The beam index follows the master cursor's first point.
TEST_F(HThicknessBScanTest, theGatesGiveTheExtractorTheirWindowsLevelsTriggersAndTheCurrentBeam)
{
    ThicknessUnderTest view(QStringLiteral("thicknessFile"), scanName(), QString());
    // The view's own cursor is no gate: the gates keep their defaults (a data gate ending at 0 measures nothing).
    const datasource::ExtractorSettings none = extractorSettingsOf(view);
    EXPECT_EQ(none.dataGate.end, 0u);
    EXPECT_EQ(none.dataGate.threshold, 0);
    EXPECT_FALSE(none.referenceGate.enabled);

    // The threshold is linear in the level, with 100 percent at 16376: 50 gives 8188, and 200
    // gives 32752 without being clamped to full scale.
    const struct
    {
        double level;
        int threshold;
    } levels[] = {{100.0, 16376}, {50.0, 8188}, {200.0, 32752}, {0.0, 0}};
    int n = 0;
    for (const auto& c : levels) {
        // A new gate per level, with its own start and with trigger and absolute alternating: n =
        // 1 gives start 101, trigger 1 and absolute false. Settings left over from the previous
        // gate would therefore show.
        const QString name = addGate(view, QStringLiteral("g%1").arg(n), 100 + n, 200, c.level, n % 2, n % 2 == 0);
        commit([&] { view.model()->masterCursor.setValue(name); });
        const datasource::ExtractorSettings settings = extractorSettingsOf(view);
        EXPECT_TRUE(settings.dataGate.enabled) << c.level;
        EXPECT_EQ(settings.dataGate.start, quint32(100 + n));
        EXPECT_EQ(settings.dataGate.end, 200u);
        EXPECT_EQ(settings.dataGate.threshold, c.threshold) << c.level;
        EXPECT_EQ(settings.dataGate.detection, quint32(n % 2)) << "a leading flank detects the flank";
        EXPECT_EQ(settings.dataGate.absolute, n % 2 == 0);
        EXPECT_FALSE(settings.referenceGate.enabled);
        ++n;
    }
    commit([&] {
        session::CursorPos* point = view.model()->masterCursor.tryItem()->point[0u];
        // Puts the gate's first point on beam 3, the second argument, which must come back as the
        // beam index.
        point->calculateFromUTPos(120, 3);
    });
    EXPECT_EQ(extractorSettingsOf(view).beamIndex, 3u);

    addGate(view, QStringLiteral("reference"), 10, 40, 100.0, 1, false);
    commit([&] { view.model()->referenceCursor.setValue(QStringLiteral("reference")); });
    const datasource::ExtractorSettings both = extractorSettingsOf(view);
    EXPECT_TRUE(both.referenceGate.enabled);
    EXPECT_EQ(both.referenceGate.start, 10u);
    EXPECT_EQ(both.referenceGate.end, 40u);
    EXPECT_EQ(both.referenceGate.threshold, 16376);
    EXPECT_EQ(both.referenceGate.detection, 1u);
}

// Compares the depth limits, the cursor's pixel and the count of critical updates in three states:
// without a reference gate, with one, and after its removal. The removal is tried in two ways, by
// selecting a cursor that is no gate and by going back to the default.
TEST_F(HThicknessBScanTest, aReferenceGateRebasesTheDepthAndShiftsTheCursorAndItsRemovalRestoresBoth)
{
    ThicknessUnderTest view(QStringLiteral("thicknessFile"), scanName(), QString());
    const QString own = view.masterCursorName();
    session::CursorPos* point = nullptr;
    {
        Transaction guard;
        // Fetched while the view's own cursor is still the master; further down the data gate
        // takes that place, and masterCursor() would no longer lead to this point.
        point = view.masterCursor()->point[0u];
    }
    DataViewShow shown;
    shown.show(view, *open.file, 301, 200);
    addGate(view, QStringLiteral("data"), 100, 200, 50.0, 0, false);
    commit([&] { view.model()->masterCursor.setValue(QStringLiteral("data")); });
    settle();
    float start = 0.0f;
    float end = 0.0f;
    view.verticalLimits(start, end);
    ASSERT_LT(start, end);
    EXPECT_FALSE(view.hasReferenceGate());
    double startShare = 0.0;
    {
        Transaction guard;
        // Puts the cursor on column 0, whose stored echo is at 64, so that its shift is known.
        point->setScanFrame(0);
        const config::Scan& scan = firstScan(*open.file);
        startShare = scan.startPath.get().value() / scan.rangePath.get().value();
    }
    datasource::SliceList list;
    // Column 0 has its echo at 64, column 1 has no record and column 2 has its echo at 32. Without
    // a reference gate the offset still has to be 0, whatever the column holds.
    list.slices = {column(64), datasource::Slice(), column(32)};
    view.storeColumns(list);
    int x0 = 0;
    int y0 = 0;
    view.cursorPosToPixel(point, x0, y0);
    EXPECT_EQ(view.columnReferenceOffset(0), 0.0) << "no reference gate";

    // Taken after settling, so that updates from the data gate are not counted as the reference's.
    const int critical = view.criticalUpdates;
    addGate(view, QStringLiteral("reference"), 10, 40, 100.0, 0, false);
    commit([&] { view.model()->referenceCursor.setValue(QStringLiteral("reference")); });
    settle();
    EXPECT_TRUE(view.hasReferenceGate());
    EXPECT_EQ(view.criticalUpdates, critical + 1);
    EXPECT_TRUE(view.verticalAxis().secondFlag());
    float rebasedStart = 1.0f;
    float rebasedEnd = 0.0f;
    view.verticalLimits(rebasedStart, rebasedEnd);
    EXPECT_EQ(rebasedStart, 0.0f);
    // The axis now starts at 0 and keeps its length: limits of 10 and 60 would become 0 and 50.
    EXPECT_FLOAT_EQ(rebasedEnd, end - start);
    EXPECT_DOUBLE_EQ(view.columnReferenceOffset(0), 0.25);
    EXPECT_TRUE(std::isnan(view.columnReferenceOffset(1))) << "a column without a record";
    EXPECT_EQ(view.columnReferenceOffset(3), 0.0) << "beyond the columns";
    EXPECT_EQ(view.columnReferenceOffset(-1), 0.0);
    // The cursor's depth counts from its column's reference echo: up by the start path's share and the echo's.
    double depthShare = 0.0;
    {
        Transaction guard;
        depthShare = point->scanCoordinate(2) / firstScan(*open.file).rangePath.get().value();
    }
    int x1 = 0;
    int y1 = 0;
    view.cursorPosToPixel(point, x1, y1);
    // Rebasing moves the cursor only in depth, so its column's pixel stays.
    EXPECT_EQ(x1, x0);
    // Both terms are cut to whole pixels before the subtraction. On the 200 pixel height, a depth
    // share of 0.75 and a start share of 0.125 give 150 - trunc(200 * 0.375) = 75. Cutting the
    // difference instead can be one pixel off: 10 - 3 is 7 for 10.2 and 3.5, but their difference
    // 6.7 gives 6.
    EXPECT_EQ(y1, int(std::trunc(200 * depthShare)) - int(std::trunc(200 * (startShare + 0.25))));

    // A reference that is no gate, and the selection's default, remove it: each once.
    commit([&] { view.model()->referenceCursor.setValue(own); });
    settle();
    EXPECT_FALSE(view.hasReferenceGate());
    EXPECT_EQ(view.criticalUpdates, critical + 2);
    float restoredStart = 0.0f;
    float restoredEnd = 0.0f;
    view.verticalLimits(restoredStart, restoredEnd);
    // Compared exactly and not within a tolerance, so rounding left behind by shifting the limits
    // back and forth would fail.
    EXPECT_EQ(restoredStart, start);
    EXPECT_EQ(restoredEnd, end);
    int x2 = 0;
    int y2 = 0;
    view.cursorPosToPixel(point, x2, y2);
    EXPECT_EQ(y2, y0);
    EXPECT_EQ(view.columnReferenceOffset(0), 0.0);

    commit([&] { view.model()->referenceCursor.setValue(QStringLiteral("reference")); });
    settle();
    ASSERT_TRUE(view.hasReferenceGate());
    commit([&] { view.model()->referenceCursor.setValue(QString(view.model()->referenceCursor.defaultValue())); });
    settle();
    EXPECT_FALSE(view.hasReferenceGate());
    // Two more than after the first removal: one for selecting the reference again and one for
    // going back to the default.
    EXPECT_EQ(view.criticalUpdates, critical + 4);
}

namespace {

// The encoded and the scrolling member share the gates, the lines and the reference rebasing of the depth.
template <class View>
class LiveThicknessUnderTest : public View
{
public:
    using View::verticalLimits;
    using View::View;
    // Same counting as in ThicknessUnderTest, written once for both live views; settleCounting()
    // reads the counter by its name.
    void updateParamSysCritical() override
    {
        ++criticalUpdates;
        View::updateParamSysCritical();
    }
    int criticalUpdates = 0;
};

// Adds nothing of its own but the type parameter. As the base then depends on that parameter, the
// typed tests must reach the fixture's members through this->.
template <class View>
class HThicknessLiveMembersTest : public HThicknessBScanTest
{
};

using LiveMembers =
    ::testing::Types<LiveThicknessUnderTest<HThicknessBScanEnc>, LiveThicknessUnderTest<HThicknessBScanScrolling>>;
// Runs the typed tests below once for each of the two views.
TYPED_TEST_SUITE(HThicknessLiveMembersTest, LiveMembers);

} // namespace

TYPED_TEST(HThicknessLiveMembersTest, areTheThicknessExtractorOfOneSliceShowingDepthWithFocalLawAndIndexLinks)
{
    TypeParam view(QStringLiteral("thicknessFile"), this->scanName(), QString());
    // The tested type is a wrapper derived from the view, so base-of recognises it where a
    // comparison for the same type would not.
    const int type = std::is_base_of_v<HThicknessBScanEnc, TypeParam> ? 5 : 6;
    EXPECT_EQ(view.viewType(), type);
    EXPECT_EQ(view.extractorKind(), 2);
    EXPECT_EQ(view.cumulatorKind(), 2) << "a single slice at a time";
    EXPECT_EQ(view.viewTypeName().toStdString(), type == 5 ? "Thickness B-Scan" : "Scrolling Thickness B-Scan");
    QList<enums::Axis::E> links;
    for (const cursor::AxisDescriptor& descriptor : view.linkableAxes())
        links.append(descriptor.axis);
    EXPECT_EQ(links, QList<enums::Axis::E>({enums::Axis::FOCAL_LAW, enums::Axis::INDEX_ENCODER}));
    EXPECT_EQ(view.verticalAxis().type(), enums::Axis::Z);
    EXPECT_TRUE(view.showBScan());
}

// The live views must rebase like the plain one, with one critical update for selecting the
// reference and one for removing it.
TYPED_TEST(HThicknessLiveMembersTest, aReferenceGateRebasesTheDepthOnceAndItsRemovalRestoresIt)
{
    // The sampled range starts below the surface, so that the rebasing shows.
    this->commit([&] { firstScan(*this->open.file).startPath.setValue(datatype::TravelLength(15)); });
    TypeParam view(QStringLiteral("thicknessFile"), this->scanName(), QString());
    const QString own = view.masterCursorName();
    DataViewShow shown;
    shown.show(view, *this->open.file, 301, 200);
    this->addGate(view, QStringLiteral("data"), 100, 200, 50.0, 0, false);
    this->commit([&] { view.model()->masterCursor.setValue(QStringLiteral("data")); });
    this->settleCounting(view);
    float start = 0.0f;
    float end = 0.0f;
    view.verticalLimits(start, end);
    ASSERT_LT(start, end);
    // Were the start 0, end - start would equal end, and the rebased limits could not be told from
    // the original ones.
    ASSERT_GT(start, 0.0f);
    EXPECT_FALSE(view.hasReferenceGate());

    const int critical = view.criticalUpdates;
    this->addGate(view, QStringLiteral("reference"), 10, 40, 100.0, 0, false);
    this->commit([&] { view.model()->referenceCursor.setValue(QStringLiteral("reference")); });
    this->settleCounting(view);
    EXPECT_TRUE(view.hasReferenceGate());
    EXPECT_EQ(view.criticalUpdates, critical + 1);
    float rebasedStart = 1.0f;
    float rebasedEnd = 0.0f;
    view.verticalLimits(rebasedStart, rebasedEnd);
    EXPECT_EQ(rebasedStart, 0.0f);
    EXPECT_FLOAT_EQ(rebasedEnd, end - start);
    // The reference's window is watched: moving it asks for settings, not for another critical update.
    this->commit([&] { view.model()->referenceCursor.tryItem()->point[1u]->setSample(50); });
    this->settleCounting(view);
    EXPECT_EQ(view.criticalUpdates, critical + 1);

    this->commit([&] { view.model()->referenceCursor.setValue(own); });
    this->settleCounting(view);
    EXPECT_FALSE(view.hasReferenceGate());
    // Selecting and removing the gate account for both updates, so this also catches one that
    // moving the window might have caused late.
    EXPECT_EQ(view.criticalUpdates, critical + 2);
    float restoredStart = 0.0f;
    float restoredEnd = 0.0f;
    view.verticalLimits(restoredStart, restoredEnd);
    EXPECT_EQ(restoredStart, start);
    EXPECT_EQ(restoredEnd, end);
}
