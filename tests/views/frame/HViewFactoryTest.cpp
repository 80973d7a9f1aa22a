/*
 * Covers how a stored view description becomes a live view in a frame and how the frame writes it
 * back. The factory's tables are checked first on their own: the mapping of a requested type to
 * the load context, the kind of each row and its title. The other cases fill a StViewInfo, or take
 * one from saveViewInfo(), load it into a frame and look at the view, its cursors, the session's
 * records and the log. Damaged descriptions are made by altering the XML of a good one, so that
 * one fault at a time meets the loader. Session values are read inside a param::Transaction.
 */
#include "views/class/HViewFactory.h"

#include "config/ConfigTestKit.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "param/ParamDoc.h"
#include "session/AnnotationBox.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "session/CursorList.h"
#include "session/Gate.h"
#include "views/draw/HViewCursor.h"
#include "views/draw/box/HSquareBox.h"
#include "support/ErrorLog.h"
#include "views/class/HAScan.h"
#include "views/class/HCScan.h"
#include "views/class/merged/HMergedCScan.h"
#include "views/class/merged/HMergedTopView.h"
#include "views/class/thickness/HThicknessBScan.h"
#include "views/class/thickness/HThicknessBScanEnc.h"
#include "views/class/thickness/HThicknessBScanScrolling.h"
#include "views/class/HEndView.h"
#include "views/class/HTopView.h"
#include "views/class/HViewInfoBar.h"
#include "views/class/HViewTag.h"
#include "views/class/HViewCursorManager.h"
#include "views/class/hslscan/HSLScan.h"
#include "views/class/scrolling/HScrollingBScan.h"
#include "views/class/scrolling/HScrollingCScan.h"
#include "views/frame/HViewFrameTestKit.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <functional>

using namespace zor;
using zor::test::ErrorLog;
using zor::views::test::FrameFixture;

namespace {

// The two values that choose a column of the type table. The encoder number counts in a live
// context only, and there 1 selects the encoded forms while 0 or a negative number selects those
// without encoders.
StLayoutContext contextOf(bool live, int encoders)
{
    StLayoutContext context;
    context.liveConfig = live;
    context.encoderSetup = encoders;
    return context;
}

// The labels are sorted, so the list does not depend on the order in which the bar creates its
// tags.
QStringList tagLabels(HViewFrame& frame)
{
    QStringList labels;
    for (HViewTag* tag : frame.infoBar()->findChildren<HViewTag*>())
        labels.append(tag->label());
    labels.sort();
    return labels;
}

// Builds descriptions by hand on top of the frame fixture, so a case can load cursors and
// annotations that no frame has saved.
class HViewFactoryTest : public FrameFixture
{
protected:
    // The stored description of a frame of that type on the open file.
    void describe(StViewInfo& info, int type) const
    {
        info.className = QStringLiteral("HViewFrame");
        info.subType = type;
        info.configName = open.file->objectName();
    }
    // The only session cursor of the frame's view, or null.
    session::Cursor* sessionCursorOf(const HViewFrame& frame) const
    {
        param::Transaction guard;
        auto& session = static_cast<session::Session&>(open.file->session());
        const QList<session::Cursor*> cursors = session.cursors.cursorsOfView(frame.view()->viewName());
        // Two or more cursors give null just as none does. A caller that gets a pointer therefore
        // also knows that the view has no second session cursor.
        return cursors.size() == 1 ? cursors.first() : nullptr;
    }
    // A stored cursor of that kind and layout id, appended to the description's cursors.
    static StCursorInfo* addCursor(StViewInfo& info, int type, int id)
    {
        // The list keeps this very pointer, so options set through the returned entry after the
        // call are part of the description.
        auto* entry = new StCursorInfo;
        entry->type = type;
        entry->id = id;
        info.cursors.append(entry);
        return entry;
    }
    // A saved annotation box of that layout id with its options, appended to the description's annotations.
    static void addAnnotation(StViewInfo& info, int id, const QDomDocument& options)
    {
        auto* entry = new StCursorInfo;
        entry->type = 6;
        entry->id = id;
        entry->options = options;
        info.annotations.append(entry);
    }
};

} // namespace

TEST(HViewFactoryTableTest, everyRequestedTypeMapsByTheLoadContext)
{
    // type: analysis, live, live with encoders.
    QMap<int, std::array<int, 3>> expected;
    // Each type first maps to itself, -1 and numbers without a view included. The families below
    // overwrite their members, so a type wrongly drawn into a family fails here.
    for (int type = -1; type <= 50; ++type)
        expected[type] = {type, type, type};
    // Any member of a family leads to the same three results. Type 22 saved live becomes 8 in
    // analysis, 22 live and 26 live with encoders, just as type 2 does.
    for (int type : {2, 3, 8, 18, 22, 24, 26})
        expected[type] = {8, 22, 26};
    for (int type : {4, 5, 6})
        expected[type] = {4, 6, 5};
    for (int type : {7, 19, 25})
        expected[type] = {7, 19, 25};
    for (int type : {14, 21, 28})
        expected[type] = {14, 21, 28};
    for (int type : {16, 20, 29})
        expected[type] = {16, 20, 29};
    for (int type : {23, 27, 31})
        expected[type] = {31, 23, 27};
    // This family has two forms instead of three: 36 serves both analysis and live without
    // encoders, 40 the encoded case.
    for (int type : {36, 40})
        expected[type] = {36, 36, 40};
    // The order matches the three columns of the table. The first context has 5 encoders although
    // it is not live, which shows that the number is ignored in analysis.
    const StLayoutContext contexts[] = {contextOf(false, 5), contextOf(true, 0), contextOf(true, 1)};
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(HViewFactory::mapViewTypeToContext(it.key(), contexts[c]), it.value()[c])
                << "type " << it.key() << " context " << c;
    }
    // A live context with a negative encoder set-up is the live one without encoders.
    EXPECT_EQ(HViewFactory::mapViewTypeToContext(2, contextOf(true, -1)), 22);
}

TEST(HViewFactoryTableTest, rowsNameEveryTypeAsBuiltNotImplementedOrUnsupported)
{
    // These rows mix built and not yet implemented types, so only the absence of Unsupported is
    // asked. The difference counts at load time, as the two kinds log different lines.
    for (int type : {10, 11, 12, 13, 15, 38, 39, 41, 42, 0, 1, 30, 46})
        EXPECT_NE(HViewFactory::rowKind(type), HViewFactory::Unsupported) << type;
    for (int type : {-1, 2, 3, 18, 24, 32, 33, 34, 35, 47, 100})
        EXPECT_EQ(HViewFactory::rowKind(type), HViewFactory::Unsupported) << type;
    // The second argument is the scan's type. For view type 0 it decides the title: 1 gives the
    // L-Scan, 0 the S-Scan.
    EXPECT_EQ(HViewFactory::titleSource(0, 0), "S-Scan View");
    EXPECT_EQ(HViewFactory::titleSource(0, 1), "L-Scan View");
    EXPECT_EQ(HViewFactory::titleSource(8, 0), "B-Scan View");
    EXPECT_EQ(HViewFactory::titleSource(26, 0), "Encoded D-Scan View");
}

TEST_F(HViewFactoryTest, theTitleIsTheNumberTheScanAndTheTypesTitle)
{
    auto first = load(0);
    ASSERT_NE(first->view(), nullptr);
    QString scanName;
    {
        param::Transaction guard;
        scanName = static_cast<config::Scan*>(open.file->config().scans().children().first())->uiNameShort();
    }
    // The title starts with the frame's own number, so it cannot be a fixed text. Frame 3 would be
    // titled "3: ", then the scan's short name, then " | S-Scan View".
    const QString expected = QString::number(first->number()) + ": " + scanName + " | S-Scan View";
    param::Transaction guard;
    EXPECT_EQ(modelOf(*first).title.get().value(), expected);
    EXPECT_EQ(first->subType(), 0);
}

TEST_F(HViewFactoryTest, aSectorialTypeOnALinearScanIsTitledAnLScan)
{
    // Two scans in a fixed order: index 0 is sectorial and index 1 linear. The loop asks for the
    // same view type 0 on both, so only the scan can cause the different titles.
    config::test::setUp(open.file->config(), {"config::Probe1d"}, {"config::SScan", "config::LScan"});
    struct Case
    {
        int scan;
        const char* title;
    };
    for (const Case c : {Case{0, " | S-Scan View"}, Case{1, " | L-Scan View"}}) {
        auto frame = load(0, StLayoutContext(), c.scan);
        ASSERT_NE(frame->view(), nullptr) << c.scan;
        param::Transaction guard;
        const QString shortName = open.file->config().scans()[c.scan]->uiNameShort();
        EXPECT_EQ(modelOf(*frame).title.get().value(),
                  QString::number(frame->number()) + ": " + shortName + QLatin1String(c.title));
    }
}

TEST_F(HViewFactoryTest, aMissingScanOrAnUnbuiltTypeLeavesTheFrameWithoutAView)
{
    int scans = 0;
    {
        param::Transaction guard;
        // The number of scans is the first index past the end. It is read from the open file so
        // that the case holds however many scans the file has.
        scans = open.file->config().scans().children().size();
    }
    struct Case
    {
        int type;
        int scanIndex;
        const char* line;
    };
    // Index -2 is refused like one past the end, while -1 stands for the first scan and is valid;
    // hence the rows about types use -1 and can only fail by their type. Unsupported types and
    // type 10, which is known but not implemented, must each log their own line.
    const Case cases[] = {
        {1, scans, "MAJOR ERROR IN HViewFrame::loadViewInfo: can't find requested scan ID to create the view, ABORT."},
        {1, -2, "MAJOR ERROR IN HViewFrame::loadViewInfo: can't find requested scan ID to create the view, ABORT."},
        {32, -1, "- Unsupported View"},
        {35, -1, "- Unsupported View"},
        {47, -1, "- Unsupported View"},
        {10, -1,
         "- ASSERT: view type not implemented yet in virtual void HViewFrame::loadViewInfo(StViewInfo*, "
         "const StLayoutContext&)"},
    };
    for (const Case& c : cases) {
        // The log is caught from before the load, as the lines are written while the frame reads
        // its description.
        ErrorLog log;
        auto frame = load(c.type, StLayoutContext(), c.scanIndex);
        const std::string text = log.take();
        EXPECT_EQ(frame->view(), nullptr) << c.type;
        EXPECT_NE(text.find(c.line), std::string::npos) << c.type << ": " << text;
        EXPECT_NE(frame->frameIndex(), -2);
    }
}

TEST_F(HViewFactoryTest, theFirstScanServesIndexMinusOne)
{
    auto frame = load(1, StLayoutContext(), -1);
    ASSERT_NE(frame->view(), nullptr);
    param::Transaction guard;
    // The view stores the scan by object name and not by index, so the name of the list's first
    // child is what -1 has to lead to.
    EXPECT_EQ(frame->view()->scanId(), open.file->config().scans().children().first()->objectName());
}

TEST_F(HViewFactoryTest, aViewWithoutDataCursorOwnsItsMasterAndShowsTheCalibrationIndicators)
{
    auto frame = load(1);
    ASSERT_NE(frame->view(), nullptr);
    EXPECT_TRUE(frame->view()->ownsMasterCursor());
    const QStringList labels = tagLabels(*frame);
    EXPECT_TRUE(labels.contains("Vel")) << labels.join(",").toStdString();
    EXPECT_TRUE(labels.contains("dB")) << labels.join(",").toStdString();
    // Which of the three labels appears depends on the sizing in use, so any one of them will do.
    EXPECT_TRUE(labels.contains("TCG") || labels.contains("DAC") || labels.contains("DGS"));
    StViewInfo saved;
    frame->saveViewInfo(&saved);
    // A view that made its own master saves that there is no data cursor, and -1 as its id. A
    // later load then does not look for a session cursor that belongs to another view.
    EXPECT_TRUE(saved.noDataCursor);
    EXPECT_EQ(saved.dataCursor, -1);
}

TEST_F(HViewFactoryTest, aDataOrReferenceCursorTheSessionDoesNotHoldIsLoggedAndTheViewStillLoads)
{
    StViewInfo record;
    describe(record, 1);
    record.scanId = -1;
    // With noDataCursor left true the id below would not be looked up at all. The two ids differ
    // from each other and belong to no cursor in the session, so both searches fail and each logs
    // its own line.
    record.noDataCursor = false;
    record.dataCursor = 987654;
    record.referenceCursor = 987655;
    ErrorLog log;
    auto frame = load(1, StLayoutContext(), -1, &record);
    const std::string text = log.take();
    ASSERT_NE(frame->view(), nullptr) << text;
    EXPECT_NE(text.find("ERROR"), std::string::npos) << text;
    EXPECT_NE(text.find("Error in HViewFrame::loadViewInfo, can't find master cursor!!!"), std::string::npos) << text;
    EXPECT_NE(text.find("Error in HViewFrame::loadViewInfo, can't find refCursor!!!"), std::string::npos) << text;
    // Without the cursor it follows, the view makes its own master cursor.
    EXPECT_TRUE(frame->view()->ownsMasterCursor());
}

TEST_F(HViewFactoryTest, savingThenLoadingIntoANewFrameGivesTheSameOptionsAndCursorsInTheSamePlaces)
{
    auto frame = load(7);
    ASSERT_NE(frame->view(), nullptr);
    session::Cursor* saved = sessionCursorOf(*frame);
    ASSERT_NE(saved, nullptr);
    {
        param::Transaction guard;
        // Both options are changed before saving. A load that ignored the record and kept the
        // defaults could otherwise produce the same options document.
        modelOf(*frame).options.palettePos.setValue(
            session::ViewOptions2dData::LayoutPositionValue(enums::viewoptions::LayoutPosition::E(4)));
        modelOf(*frame).options.topRuler.setValue(BaseType<bool>(false));
        // The cursor away from any default place, and a setting of its own changed.
        session::CursorPos& point = *saved->points().first();
        // Each value is different and unlikely as a default, so a swapped or dropped field shows
        // up: frames 2 and 3, coordinates 12.5 and 7.25, and the path 17.75.
        point.setIndexFrame(2);
        point.setScanFrame(3);
        point.setScanCoordinate(0, 12.5);
        point.setScanCoordinate(2, 7.25);
        point.setMetalPath(17.75);
        saved->color.setValue(session::Cursor::Color::TType(enums::Color::E(3)));
        // Marks the cursor as already placed. The restored one must carry the mark too, since a
        // view places a cursor without it anew and the stored position would be lost.
        saved->wasPositioned.storeDirectly(true);
    }
    StViewInfo first;
    frame->saveViewInfo(&first);
    EXPECT_EQ(first.subType, 7);
    EXPECT_EQ(first.className, "HViewFrame");
    ASSERT_EQ(first.cursors.size(), 1);
    // Both frames alive: each record holds only its own view's cursors.
    auto again = load(0, StLayoutContext(), -1, &first);
    ASSERT_NE(again->view(), nullptr);
    StViewInfo second;
    again->saveViewInfo(&second);
    // The second load was called with type 0 but was given the record, so the 7 found here shows
    // that the record's type is the one used.
    EXPECT_EQ(second.subType, first.subType);
    EXPECT_EQ(second.scanId, first.scanId);
    EXPECT_EQ(second.configName, first.configName);
    EXPECT_EQ(second.noDataCursor, first.noDataCursor);
    EXPECT_EQ(second.dataCursor, first.dataCursor) << first.noDataCursor;
    EXPECT_EQ(second.referenceCursor, first.referenceCursor);
    EXPECT_EQ(second.options.toString().toStdString(), first.options.toString().toStdString());
    ASSERT_EQ(second.cursors.size(), first.cursors.size());
    EXPECT_EQ(second.cursors.at(0)->type, first.cursors.at(0)->type);

    session::Cursor* restored = sessionCursorOf(*again);
    ASSERT_NE(restored, nullptr);
    // Both frames are still open, so the restored cursor must be a session object of its own. Were
    // it the saved one, each comparison below would compare a value with itself.
    ASSERT_NE(restored, saved);
    param::Transaction guard;
    EXPECT_TRUE(restored->wasPositioned.get().value()) << "put back, not placed anew";
    EXPECT_EQ(restored->color.get().value(), saved->color.get().value());
    ASSERT_EQ(restored->points().size(), saved->points().size());
    const session::CursorPos& was = *saved->points().first();
    const session::CursorPos& is = *restored->points().first();
    // Law and sample were left as the view set them, so they are compared with the original. The
    // fields set above are checked against their numbers.
    EXPECT_EQ(is.focalLaw(), was.focalLaw());
    EXPECT_EQ(is.sample(), was.sample());
    EXPECT_EQ(is.indexFrame(), 2);
    EXPECT_EQ(is.scanFrame(), 3);
    EXPECT_DOUBLE_EQ(is.scanCoordinate(0), 12.5);
    EXPECT_DOUBLE_EQ(is.scanCoordinate(2), 7.25);
    EXPECT_DOUBLE_EQ(is.metalPath(), 17.75);
}

// Stored cursor places that do not read whole: the view loads, the cursor stays where its view places it, and the
// log says which cursor and why.
TEST_F(HViewFactoryTest, storedCursorPlacesThatDoNotReadWholeLeaveTheCursorToItsViewAndAreLogged)
{
    auto frame = load(7);
    ASSERT_NE(frame->view(), nullptr);
    {
        param::Transaction guard;
        session::Cursor* cursor = sessionCursorOf(*frame);
        ASSERT_NE(cursor, nullptr);
        // Frame 3 is what a successful restore would bring back. The cases below expect 0 instead,
        // so a half restored cursor can be told from an untouched one.
        cursor->points().first()->setScanFrame(3);
        cursor->wasPositioned.storeDirectly(true);
    }
    StViewInfo saved;
    frame->saveViewInfo(&saved);
    ASSERT_EQ(saved.cursors.size(), 1);
    const QString good = saved.cursors.at(0)->options.toString();
    ASSERT_TRUE(good.contains(QStringLiteral("<storedPoints>"))) << qPrintable(good);
    // Only the saved description is needed from here on. Closing the frame takes its view away
    // before the altered copies are loaded.
    frame.reset();

    // The rows go from a wrong number of points to single bad values. A sample of 2.5 is a number
    // but not a whole one, and 1e300 reads as a double but fits no int. The last row leaves out y
    // and also gives z as inf.
    const struct
    {
        const char* name;
        // The stored points element as it is replaced, and the log line's words.
        const char* points;
        const char* line;
    } cases[] = {
        {"no point", "<storedPoints/>", "keeps 0 points of cursor"},
        {"two points for one",
         "<storedPoints><point focalLaw=\"1\" sample=\"2\" indexFrame=\"0\" scanFrame=\"0\" indexEncoder=\"0\" "
         "scanEncoder=\"0\" x=\"0\" y=\"0\" z=\"0\" metalPath=\"1\" amplitude=\"0\"/><point focalLaw=\"1\" "
         "sample=\"2\" indexFrame=\"0\" scanFrame=\"0\" indexEncoder=\"0\" scanEncoder=\"0\" x=\"0\" y=\"0\" "
         "z=\"0\" metalPath=\"1\" amplitude=\"0\"/></storedPoints>",
         "keeps 2 points of cursor"},
        {"a beam that is no number",
         "<storedPoints><point focalLaw=\"x\" sample=\"2\" indexFrame=\"0\" scanFrame=\"0\" indexEncoder=\"0\" "
         "scanEncoder=\"0\" x=\"0\" y=\"0\" z=\"0\" metalPath=\"1\" amplitude=\"0\"/></storedPoints>",
         "do not read as numbers"},
        {"a sample between two",
         "<storedPoints><point focalLaw=\"1\" sample=\"2.5\" indexFrame=\"0\" scanFrame=\"0\" indexEncoder=\"0\" "
         "scanEncoder=\"0\" x=\"0\" y=\"0\" z=\"0\" metalPath=\"1\" amplitude=\"0\"/></storedPoints>",
         "do not read as numbers"},
        {"a frame beyond any int",
         "<storedPoints><point focalLaw=\"1\" sample=\"2\" indexFrame=\"1e300\" scanFrame=\"0\" "
         "indexEncoder=\"0\" scanEncoder=\"0\" x=\"0\" y=\"0\" z=\"0\" metalPath=\"1\" amplitude=\"0\"/>"
         "</storedPoints>",
         "do not read as numbers"},
        {"a coordinate missing",
         "<storedPoints><point focalLaw=\"1\" sample=\"2\" indexFrame=\"0\" scanFrame=\"0\" indexEncoder=\"0\" "
         "scanEncoder=\"0\" x=\"0\" z=\"inf\" metalPath=\"1\" amplitude=\"0\"/></storedPoints>",
         "do not read as numbers"},
    };
    // The dot has to match line breaks as well, because toString() spreads the element and its
    // points over several lines.
    const QRegularExpression stored(QStringLiteral("<storedPoints>.*</storedPoints>"),
                                    QRegularExpression::DotMatchesEverythingOption);
    for (const auto& c : cases) {
        // Starts from the good text each time, so that a row differs from a loadable record in its
        // stored points alone and the faults do not add up.
        QString text = good;
        text.replace(stored, QLatin1String(c.points));
        StViewInfo record;
        describe(record, 7);
        StCursorInfo* entry = addCursor(record, saved.cursors.at(0)->type, saved.cursors.at(0)->id);
        // The altered text must still be well-formed XML. Otherwise the options would be empty and
        // the load would not reach the reading of the points.
        ASSERT_TRUE(entry->options.setContent(text)) << c.name;
        ErrorLog log;
        auto again = load(0, StLayoutContext(), -1, &record);
        const std::string lines = log.take();
        ASSERT_NE(again->view(), nullptr) << c.name << " the view loads";
        session::Cursor* cursor = sessionCursorOf(*again);
        ASSERT_NE(cursor, nullptr) << c.name;
        param::Transaction guard;
        EXPECT_FALSE(cursor->wasPositioned.get().value()) << c.name << ": left to its view";
        // One bad value discards the whole point. The rows with a bad law, sample or coordinate
        // also hold readable values, and none of those may be applied.
        EXPECT_EQ(cursor->points().first()->scanFrame(), 0) << c.name << ": nothing half restored";
        EXPECT_NE(lines.find("WARN"), std::string::npos) << c.name << lines;
        EXPECT_NE(lines.find(c.line), std::string::npos) << c.name << lines;
    }
}

TEST_F(HViewFactoryTest, aLiveLayoutKeepsTheRequestedTypeAndMapsTheView)
{
    testTypes = {31};
    // Type 23 maps to 31 in this analysis context. The view is built as 31, yet the frame saves
    // the 23 that was asked for, so loading the layout in another context still starts from the
    // original request.
    auto frame = load(23, contextOf(false, 0));
    ASSERT_NE(frame->view(), nullptr);
    EXPECT_EQ(frame->view()->viewType(), 31);
    StViewInfo saved;
    frame->saveViewInfo(&saved);
    EXPECT_EQ(saved.subType, 23);
}

TEST_F(HViewFactoryTest, aTofdViewGetsTheTofdPaletteAndTheOptionOffUnlessItIsLocked)
{
    auto frame = load(31);
    ASSERT_NE(frame->view(), nullptr);
    param::Transaction guard;
    const session::ViewOptions2dData& options = modelOf(*frame).options;
    // The value and the option are separate: get() still returns the palette the view chose while
    // optionEnabled() is false.
    EXPECT_EQ(options.palette.get().value(), "TOFD");
    EXPECT_FALSE(options.palette.optionEnabled());
    EXPECT_FALSE(options.horizontalGrid.optionEnabled());
}

TEST_F(HViewFactoryTest, aBadOptionsDocumentLeavesTheStoredOptionsWhole)
{
    auto frame = load(7);
    ASSERT_NE(frame->view(), nullptr);
    StViewInfo record;
    frame->saveViewInfo(&record);
    bool storedTop = false;
    {
        param::Transaction guard;
        // The stored value is read first and inverted in the document below. If options were taken
        // over one by one, the top ruler would have changed by the time the bottom ruler's version
        // is refused.
        storedTop = modelOf(*frame).options.topRuler.get().value();
    }
    // The first option changes, a later one is of a version no reader takes.
    QDomElement root = record.options.documentElement();
    QDomElement top = root.firstChildElement("topRuler");
    QDomElement bottom = root.firstChildElement("bottomRuler");
    ASSERT_FALSE(top.isNull() || bottom.isNull()) << record.options.toString().toStdString();
    top.setAttribute("leafValue", storedTop ? "false" : "true");
    bottom.setAttribute("ver", "999999");
    frame.reset();
    ErrorLog log;
    auto again = load(0, StLayoutContext(), -1, &record);
    const std::string text = log.take();
    ASSERT_NE(again->view(), nullptr);
    const size_t line = text.find("Exception received in HViewFrame::loadViewInfo : ");
    ASSERT_NE(line, std::string::npos) << text;
    // The refusal is a warning and not an error: the level word must open the line that holds the
    // message, and the view is there all the same.
    EXPECT_EQ(text.rfind("WARN", line), text.rfind('\n', line) + 1) << text;
    param::Transaction guard;
    EXPECT_EQ(modelOf(*again).options.topRuler.get().value(), storedTop);
}

TEST_F(HViewFactoryTest, theLandedRowsBuildTheirViewClasses)
{
    testTypes.clear();
    // The requested type and the type the view reports can differ: 30 is built as type 1, 9 as
    // type 0, and 4 as 5 or 6 in a live context. A null title means that the scan decides it.
    struct Case
    {
        int type;
        int ownType;
        const char* title;
        std::function<bool(HView*)> isClass;
        StLayoutContext context = StLayoutContext();
    };
    // The checks use dynamic_cast, so a class derived from the named one passes as well. The
    // reported type, compared separately, tells such forms apart.
    const Case cases[] = {
        {1, 1, "A-Scan View", [](HView* v) { return dynamic_cast<HAScan*>(v) != nullptr; }},
        {30, 1, "A-Scan View", [](HView* v) { return dynamic_cast<HAScan*>(v) != nullptr; }},
        {7, 7, "C-Scan View", [](HView* v) { return dynamic_cast<HCScan*>(v) != nullptr; }},
        {14, 14, "Top View", [](HView* v) { return dynamic_cast<HTopView*>(v) != nullptr; }},
        {16, 16, "End View", [](HView* v) { return dynamic_cast<HEndView*>(v) != nullptr; }},
        {0, 0, nullptr, [](HView* v) { return dynamic_cast<zor::view::HSLScan*>(v) != nullptr; }},
        {9, 0, "L-Scan View", [](HView* v) { return dynamic_cast<zor::view::HSLScan*>(v) != nullptr; }},
        {4, 4, "Thickness B-Scan View", [](HView* v) { return dynamic_cast<HThicknessBScan*>(v) != nullptr; }},
        // The live forms: encoded, and without encoders.
        {4, 5, "Thickness B-Scan View", [](HView* v) { return dynamic_cast<HThicknessBScanEnc*>(v) != nullptr; },
         contextOf(true, 1)},
        {4, 6, "Thickness B-Scan View", [](HView* v) { return dynamic_cast<HThicknessBScanScrolling*>(v) != nullptr; },
         contextOf(true, 0)},
        {36, 36, "Merged C-Scan View", [](HView* v) { return dynamic_cast<HMergedCScan*>(v) != nullptr; }},
        {37, 37, "Merged Top View", [](HView* v) { return dynamic_cast<HMergedTopView*>(v) != nullptr; }},
    };
    int scanType = 0;
    {
        param::Transaction guard;
        scanType = int(static_cast<config::Scan*>(open.file->config().scans().children().first())->type.get().value());
    }
    for (const Case& c : cases) {
        EXPECT_EQ(HViewFactory::rowKind(c.ownType), HViewFactory::Implemented) << c.type;
        auto frame = load(c.type, c.context);
        ASSERT_NE(frame->view(), nullptr) << c.type;
        EXPECT_TRUE(c.isClass(frame->view())) << c.type;
        EXPECT_EQ(frame->view()->viewType(), c.ownType) << c.type;
        // Only the row of type 0 has no title of its own. For it the first scan's type decides,
        // where 1 means linear.
        const QString title = c.title ? QString(c.title) : scanType == 1 ? "L-Scan View" : "S-Scan View";
        param::Transaction guard;
        EXPECT_TRUE(modelOf(*frame).title.get().value().endsWith(" | " + title))
            << c.type << " " << modelOf(*frame).title.get().value().toStdString();
    }
}

TEST_F(HViewFactoryTest, anAnalysisLayoutGivesEveryViewACartesianExtractorAndACrosshairAndALiveOneNeither)
{
    {
        param::Transaction guard;
        // Set in the file's configuration for both frames below. They then differ only in their
        // context, which shows that a live context gets no analysis cursors even on such a file.
        open.file->config().analysis().setValue(BaseType<bool>(true));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // An A-scan is an A-scan in every context.
    auto analysed = load(1, contextOf(false, 0));
    auto live = load(1, contextOf(true, 0));
    ASSERT_NE(analysed->view(), nullptr);
    ASSERT_NE(live->view(), nullptr);
    // Both kinds are looked for in both views, so neither a missing cursor in analysis nor a
    // surplus one in the live view goes unnoticed.
    for (const int kind : {enums::CursorType::CROSS_HAIR, enums::CursorType::CARTESIAN_EXTRACTOR}) {
        EXPECT_TRUE(analysed->view()->cursorManager().hasCursorOfKind(kind)) << kind;
        EXPECT_FALSE(live->view()->cursorManager().hasCursorOfKind(kind)) << kind;
    }
    // The item's cursor id follows the view's current cursor.
    EXPECT_EQ(analysed->cursorId(), analysed->view()->cursorManager().currentCursorName());
}

TEST_F(HViewFactoryTest, theAnalysisBarItemsAreTheLinkableAxesOfTheHostedView)
{
    // A frame that has loaded nothing has no view to ask and must give an empty list.
    EXPECT_TRUE(HViewFrame().analysisBarItems().isEmpty());
    testTypes.clear();
    struct Case
    {
        int type;
        QList<enums::Axis::E> axes;
    };
    const Case cases[] = {
        // An A-scan offers its beam and both encoder positions, a C-scan its index position.
        {1, {enums::Axis::FOCAL_LAW, enums::Axis::SCAN_ENCODER, enums::Axis::INDEX_ENCODER}},
        {7, {enums::Axis::INDEX_ENCODER}},
    };
    for (const Case& c : cases) {
        auto frame = load(c.type);
        ASSERT_NE(frame->view(), nullptr) << c.type;
        const QList<cursor::AxisDescriptor> items = frame->analysisBarItems();
        QList<enums::Axis::E> axes;
        for (const cursor::AxisDescriptor& item : items) {
            axes.append(item.axis);
            EXPECT_EQ(item.fileKey, open.file->objectName()) << c.type;
            // Each item names the view's master cursor and the file by its key; together these say
            // which cursor an axis link belongs to.
            EXPECT_EQ(item.cursorName, frame->view()->masterCursorName()) << c.type;
            EXPECT_FALSE(item.skip);
        }
        // Lists are compared with their order, so the bar must offer the axes in the sequence
        // given above and not merely the same set.
        EXPECT_EQ(axes, c.axes) << c.type;
    }
}

TEST_F(HViewFactoryTest, cursorEntriesThatFitNothingAreSkippedAndTheRestLoads)
{
    auto& session = static_cast<session::Session&>(open.file->session());
    int before = 0;
    {
        param::Transaction guard;
        before = session.cursors.children().size();
    }
    // What a view holds besides its view cursors (its master cursor's session side).
    int ownCursors = 0;
    {
        // This frame exists only to be measured and is gone at the end of the block. The session
        // cursors it added, less its view cursors, are what a view brings of its own: with 3 added
        // and 1 view cursor, ownCursors is 2.
        auto plain = load(1);
        ASSERT_NE(plain->view(), nullptr);
        param::Transaction guard;
        ownCursors = session.cursors.children().size() - before - plain->view()->cursorManager().count();
    }
    StViewInfo info;
    describe(info, 1);
    // Kinds 99 and -3 exist nowhere. Their layout ids 40 and 41 and the 42 of the gate with the
    // unusable document share the range 40 to 49, which is searched below without meeting the
    // later gates.
    addCursor(info, 99, 40);
    addCursor(info, -3, 41);
    // A document for no parameter of a gate, then more gates than a view holds.
    addCursor(info, enums::CursorType::GATE, 42)
        ->options.setContent(QStringLiteral("<nothing><of version=\"9999\"/></nothing>"));
    // Thirty more gates exceed what a view may hold, so the later ones are refused and the view
    // ends with exactly maxCursors.
    for (int id = 50; id < 80; ++id)
        addCursor(info, enums::CursorType::GATE, id);
    std::string lines;
    std::unique_ptr<HViewFrame> frame;
    {
        ErrorLog log;
        frame = load(1, StLayoutContext(), -1, &info);
        lines = log.take();
    }
    ASSERT_NE(frame->view(), nullptr);
    EXPECT_EQ(frame->view()->cursorManager().count(), HViewCursorManager::maxCursors);
    EXPECT_NE(lines.find("Too many cursors"), std::string::npos);
    {
        param::Transaction guard;
        // No session cursor is left for a view cursor that was refused.
        EXPECT_EQ(session.cursors.children().size() - before - ownCursors, frame->view()->cursorManager().count());
        int gates = 0;
        for (param::Param* child : session.cursors.children()) {
            auto* cursor = dynamic_cast<session::Cursor*>(child);
            // In this range only 42 may turn up. An unreadable document costs the gate its
            // settings but not its existence, while an unknown kind makes no cursor at all.
            if (cursor && cursor->layoutId.get().value() >= 40 && cursor->layoutId.get().value() < 50)
                EXPECT_EQ(cursor->layoutId.get().value(), 42) << "an unknown kind made a cursor";
            if (cursor && int(cursor->cursorType.get().value()) == enums::CursorType::GATE)
                ++gates;
        }
        // Makes sure the count was reached with gates from the description and that the loader did
        // not stop at the first bad entry.
        EXPECT_GT(gates, 1);
    }
    // The frame goes first and pending events are run next, so that the session is counted after
    // the view's clean-up. The count must return to its starting value, the refused cursors
    // included.
    frame.reset();
    QCoreApplication::processEvents();
    param::Transaction guard;
    EXPECT_EQ(session.cursors.children().size(), before);
}

TEST_F(HViewFactoryTest, aCursorDocumentThatFailsHalfWayLeavesTheCursorAsItWasBuilt)
{
    StViewInfo record;
    {
        StViewInfo info;
        describe(info, 1);
        addCursor(info, enums::CursorType::GATE, 42);
        auto frame = load(1, StLayoutContext(), -1, &info);
        ASSERT_NE(frame->view(), nullptr);
        // The record is taken from a frame that loaded the gate, so its options are a complete
        // document the frame wrote itself. Only then does a single altered leaf decide the
        // outcome.
        frame->saveViewInfo(&record);
    }
    QCoreApplication::processEvents();
    StCursorInfo* gate = nullptr;
    // The view may have saved other cursors too, so the gate is found by its layout id. qAsConst
    // keeps the loop from detaching the list.
    for (StCursorInfo* entry : qAsConst(record.cursors)) {
        if (entry->id == 42)
            gate = entry;
    }
    ASSERT_NE(gate, nullptr);
    // The colour changes, a later leaf is of a version no reader takes.
    QDomElement root = gate->options.documentElement();
    QDomElement color = root.firstChildElement("color");
    QDomElement trigger = root.firstChildElement("triggeredBy");
    ASSERT_FALSE(color.isNull() || trigger.isNull()) << gate->options.toString().toStdString();
    const QString builtColor = color.attribute("leafValue");
    // The new colour must differ from the built one, whichever that is, or a half applied document
    // could not be seen.
    color.setAttribute("leafValue", builtColor == "Red" ? "Blue" : "Red");
    trigger.setAttribute("ver", "999999");
    ErrorLog log;
    auto again = load(1, StLayoutContext(), -1, &record);
    const std::string lines = log.take();
    ASSERT_NE(again->view(), nullptr);
    EXPECT_NE(lines.find("Can't load the settings of cursor"), std::string::npos) << lines;
    param::Transaction guard;
    session::Cursor* restored = nullptr;
    for (param::Param* child : static_cast<session::Session&>(open.file->session()).cursors.children()) {
        auto* cursor = dynamic_cast<session::Cursor*>(child);
        if (cursor && cursor->layoutId.get().value() == 42)
            restored = cursor;
    }
    ASSERT_NE(restored, nullptr) << "the cursor itself loads";
    // Comparing with the built colour shows that the settings are taken over as a whole or not at
    // all: the colour could be read, the later leaf could not.
    EXPECT_EQ(restored->color.toString(), builtColor);
}

TEST_F(HViewFactoryTest, anAnnotationDocumentThatFailsHalfWayLeavesTheBoxAsItWas)
{
    auto& session = static_cast<session::Session&>(open.file->session());
    session::Cursor* box = nullptr;
    QDomDocument document;
    {
        param::Transaction guard;
        // The record is created under the session's annotations and committed, so the session
        // already holds an annotation with id 42 when the frame loads the layout.
        box = new session::Cursor(&session.annotations, QStringLiteral("box42"), 42, enums::CursorType::BOX,
                                  cursor::MoveProperties(), QString());
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    QString builtColor;
    {
        param::Transaction guard;
        builtColor = box->color.toString();
        document = param::ParamDoc(box, param::ParamDoc::normal);
    }
    // The colour changes, a later leaf is of a version no reader takes.
    QDomElement root = document.documentElement();
    QDomElement color = root.firstChildElement("color");
    // The last element is used whatever its name, since it only has to come after the colour. The
    // check below makes sure it exists and is not the colour itself.
    QDomElement later = root.lastChildElement();
    ASSERT_FALSE(color.isNull() || later.isNull() || later == color) << document.toString().toStdString();
    color.setAttribute("leafValue", builtColor == "Red" ? "Blue" : "Red");
    later.setAttribute("ver", "999999");
    StViewInfo info;
    describe(info, 1);
    addAnnotation(info, 42, document);
    ErrorLog log;
    auto frame = load(1, StLayoutContext(), -1, &info);
    const std::string lines = log.take();
    ASSERT_NE(frame->view(), nullptr);
    EXPECT_NE(lines.find("Exception received in HViewFrame::loadViewInfo : "), std::string::npos) << lines;
    // The session's record became the view's box: one record of id 42, in the colour it was built with.
    param::Transaction guard;
    QList<session::Cursor*> records;
    // The session is searched by layout id rather than by name, so a second record made under
    // another name would be counted too.
    for (param::Param* child : session.annotations.children())
        if (auto* record = dynamic_cast<session::Cursor*>(child); record && record->layoutId.get().value() == 42)
            records.append(record);
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records.first()->color.toString(), builtColor);
}

TEST_F(HViewFactoryTest, aSavedAnnotationComesBackAsABoxDrawnOnItsViewWithItsOptions)
{
    auto& session = static_cast<session::Session&>(open.file->session());
    QDomDocument document;
    QString savedColor;
    {
        // The annotation as a saved layout holds it; the reopened file has no record of it.
        param::Transaction guard;
        // Created only to obtain a document of the right form. It is removed in the same
        // transaction, so after the commit the session holds no annotation.
        auto* saved = new session::AnnotationBox(&session.annotations, QStringLiteral("saved42"), 42,
                                                 enums::CursorType::BOX, cursor::MoveProperties(), QString());
        // Chosen to differ from the colour a new box gets: Blue if that is Red, Red otherwise.
        // Finding it later means that it came from the document.
        savedColor = saved->color.toString() == "Red" ? "Blue" : "Red";
        document = param::ParamDoc(saved, param::ParamDoc::normal);
        session.annotations.removeChild();
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    QDomElement color = document.documentElement().firstChildElement("color");
    ASSERT_FALSE(color.isNull());
    color.setAttribute("leafValue", savedColor);
    StViewInfo info;
    describe(info, 7);
    addAnnotation(info, 42, document);
    auto frame = load(7, StLayoutContext(), -1, &info);
    ASSERT_NE(frame->view(), nullptr);
    auto* box = dynamic_cast<HSquareBox*>(frame->view()->cursorManager().cursorOfKind(enums::CursorType::BOX));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isAnnotation());
    param::Transaction guard;
    // The drawn box and the session's record share a name, and through it the case gets from the
    // view to the stored values.
    auto* restored = dynamic_cast<session::AnnotationBox*>(session.annotations.findChild(box->name()));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->layoutId.get().value(), 42);
    EXPECT_EQ(restored->color.toString(), savedColor);
    EXPECT_EQ(session.annotations.children().size(), 1);
}

TEST_F(HViewFactoryTest, anAnnotationTheSessionStillHoldsIsRestoredAsItsBoxWithoutASecondRecord)
{
    auto& session = static_cast<session::Session&>(open.file->session());
    QDomDocument document;
    QString layoutColor;
    QString sessionColor;
    {
        // The session holds the annotation (drawn by no view) and the layout a record of it in another colour.
        param::Transaction guard;
        auto* held = new session::AnnotationBox(&session.annotations, QStringLiteral("held43"), 43,
                                                enums::CursorType::BOX, cursor::MoveProperties(), QString());
        // Three different colours keep the sources apart. If a new box is Red, the session's
        // becomes Blue and the layout's Yellow; otherwise they are Red and Green. The result then
        // tells which source was used.
        sessionColor = held->color.toString() == "Red" ? "Blue" : "Red";
        layoutColor = sessionColor == "Red" ? "Green" : "Yellow";
        held->color.fromString(sessionColor);
        // Written after the session colour is set, so everything in the document but the colour
        // changed below agrees with the session's record.
        document = param::ParamDoc(held, param::ParamDoc::normal);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    QDomElement color = document.documentElement().firstChildElement("color");
    ASSERT_FALSE(color.isNull());
    color.setAttribute("leafValue", layoutColor);
    StViewInfo info;
    describe(info, 7);
    addAnnotation(info, 43, document);
    auto frame = load(7, StLayoutContext(), -1, &info);
    ASSERT_NE(frame->view(), nullptr);
    auto* box = dynamic_cast<HSquareBox*>(frame->view()->cursorManager().cursorOfKind(enums::CursorType::BOX));
    ASSERT_NE(box, nullptr);
    param::Transaction guard;
    int records = 0;
    for (param::Param* child : session.annotations.children()) {
        auto* record = dynamic_cast<session::Cursor*>(child);
        // Adds 1 for each matching record: the condition is a bool, and a child that is no cursor
        // counts as 0.
        records += record && record->layoutId.get().value() == 43;
    }
    EXPECT_EQ(records, 1);
    auto* restored = dynamic_cast<session::AnnotationBox*>(session.annotations.findChild(box->name()));
    ASSERT_NE(restored, nullptr);
    // The session's own record is the newer state of the finding: it wins over the layout's copy.
    EXPECT_EQ(restored->color.toString(), sessionColor);
    EXPECT_EQ(restored->layoutId.get().value(), 43);
}

TEST_F(HViewFactoryTest, aSmallFrameThatGrowsForItsTagsShowsEachTagOnce)
{
    // A gate's tags ask a small frame for more room while the bar places them; the frame's resize rebuilds the
    // tags at once. Before the mend the pass that was running went on with the deleted tags.
    testTypes.clear();
    StViewInfo info;
    describe(info, 1);
    addCursor(info, enums::CursorType::GATE, 0);
    // The frame is made directly instead of through load(), because it must have its small size
    // before the description is loaded.
    auto frame = std::make_unique<HViewFrame>();
    frame->resize(160, 120);
    frame->loadViewInfo(&info, StLayoutContext());
    ASSERT_NE(frame->view(), nullptr);
    frame->show();
    QCoreApplication::processEvents();
    // processEvents() can leave objects handed to deleteLater() alive. Their deletion is sent
    // explicitly, or replaced tags could still be found as children of the bar and be counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QStringList labels;
    for (HViewTag* tag : frame->infoBar()->findChildren<HViewTag*>())
        labels.append(tag->label());
    // A gate's tag is recognised by the character U+21D2 in its label. One gate was described, so
    // a second match would be a leftover from the rebuild.
    const QStringList gateLabels = labels.filter(QString(QChar(0x21D2)));
    EXPECT_EQ(gateLabels.size(), 1) << labels.join(",").toStdString();
}

namespace {

// Returns the first match, or null if no session cursor has that id. It opens its own transaction
// and is also called from within a caller's, as the gate case further down does.
session::Cursor* cursorWithLayoutId(session::Session& session, int layoutId)
{
    param::Transaction guard;
    for (param::Param* child : session.cursors.children()) {
        auto* cursor = dynamic_cast<session::Cursor*>(child);
        if (cursor && cursor->layoutId.get().value() == layoutId)
            return cursor;
    }
    return nullptr;
}

// A null cursor gives -1, so a search that found nothing shows up as a failed comparison and not
// as a crash.
int cursorTypeOf(session::Cursor* cursor)
{
    param::Transaction guard;
    return cursor ? int(cursor->cursorType.get().value()) : -1;
}

} // namespace

TEST_F(HViewFactoryTest, aStoredCrosshairKeepsItsLayoutIdSoThatTheLinksThroughItComeBack)
{
    {
        param::Transaction guard;
        open.file->config().analysis().setValue(BaseType<bool>(true));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    StViewInfo record;
    describe(record, 1);
    // The id is one the frame would not hand out by chance. Finding it on a crosshair later means
    // that the stored entry was used and not replaced by a new cursor.
    addCursor(record, enums::CursorType::CROSS_HAIR, 987001);
    auto frame = load(1, contextOf(false, 0), -1, &record);
    ASSERT_NE(frame->view(), nullptr);
    auto& session = static_cast<session::Session&>(open.file->session());
    EXPECT_EQ(cursorTypeOf(cursorWithLayoutId(session, 987001)), int(enums::CursorType::CROSS_HAIR));
    // Still the view's one crosshair: the one the frame adds for analysis is that one.
    int crosshairs = 0;
    // The analysis context asks for a crosshair of its own after the stored ones are loaded.
    // Adding it a second time would make this count 2.
    for (int i = 0; i < frame->view()->cursorManager().count(); ++i)
        crosshairs += frame->view()->cursorManager().cursorAt(i)->cursorType() == enums::CursorType::CROSS_HAIR;
    EXPECT_EQ(crosshairs, 1);
}

TEST_F(HViewFactoryTest, aViewShowingAGateStoresItByNameAndItsOwnMastersRecordLeavesTheGateAlone)
{
    StViewInfo ascan;
    describe(ascan, 1);
    addCursor(ascan, enums::CursorType::GATE, 987101);
    // This frame stays open to the end of the case, so the gate is still in the session when the
    // C-scan looks for it by name.
    auto gates = load(1, StLayoutContext(), -1, &ascan);
    ASSERT_NE(gates->view(), nullptr);
    auto& session = static_cast<session::Session&>(open.file->session());
    QString shortName;
    {
        param::Transaction guard;
        session::Cursor* built = cursorWithLayoutId(session, 987101);
        ASSERT_NE(built, nullptr);
        shortName = built->shortName.get().value();
    }

    StViewInfo cscan;
    describe(cscan, 7);
    // Only the data gate is named, by its short name. The reference gate is left out on purpose,
    // since the saved document is expected to give it as "Absolute".
    cscan.options.setContent(QStringLiteral("<options><dataGate leafValue=\"%1\"/></options>").arg(shortName));
    addCursor(cscan, enums::CursorType::MASTER, 987102);
    auto frame = load(7, StLayoutContext(), -1, &cscan);
    ASSERT_NE(frame->view(), nullptr);
    ASSERT_TRUE(frame->view()->ownsMasterCursor());
    // The record is the view's own master cursor's; the gate it shows keeps its id and kind.
    EXPECT_EQ(cursorTypeOf(cursorWithLayoutId(session, 987101)), int(enums::CursorType::GATE));
    EXPECT_EQ(cursorTypeOf(cursorWithLayoutId(session, 987102)), int(enums::CursorType::MASTER));

    StViewInfo saved;
    frame->saveViewInfo(&saved);
    const QDomElement options = saved.options.documentElement();
    EXPECT_EQ(options.firstChildElement(QStringLiteral("dataGate")).attribute(QStringLiteral("leafValue")), shortName);
    EXPECT_EQ(options.firstChildElement(QStringLiteral("refGate")).attribute(QStringLiteral("leafValue")),
              QStringLiteral("Absolute"));
}

// A gate whose level the user changed, saved and loaded into a new frame, still counts as changed from the place its
// view gave it: the place its record notes, or, in a record written before places were noted, its view's own
// default place. A gate left where its view put it does not count.
TEST_F(HViewFactoryTest, aRestoredGateTellsTheUsersChangeFromThePlaceItsViewGaveIt)
{
    StViewInfo ascan;
    describe(ascan, 1);
    // Two gates: the first is moved by hand, the second stays where the view put it and serves as
    // the counterpart in each check.
    addCursor(ascan, enums::CursorType::GATE, 987201);
    addCursor(ascan, enums::CursorType::GATE, 987202);
    auto frame = load(1, StLayoutContext(), -1, &ascan);
    ASSERT_NE(frame->view(), nullptr);
    // The view places its gates as it draws; here at once.
    HViewCursorManager& cursors = frame->view()->cursorManager();
    for (int i = 0; i < cursors.count(); ++i)
        cursors.cursorAt(i)->updateGeometry();
    auto& session = static_cast<session::Session&>(open.file->session());
    // Looks the gate up afresh on each call, because every load makes new session objects. A
    // cursor that is no gate gives null.
    const auto gate = [&](int id) { return dynamic_cast<session::Gate*>(cursorWithLayoutId(session, id)); };
    {
        param::Transaction guard;
        ASSERT_NE(gate(987201), nullptr);
        ASSERT_NE(gate(987202), nullptr);
        ASSERT_FALSE(gate(987201)->movedSincePlaced());
        // Committed before it is checked, so the change is in the stored state when the frame is
        // saved.
        gate(987201)->point[0u]->amplitudeLeaf().setValue(datatype::Amplitude(17.3));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
        ASSERT_TRUE(gate(987201)->movedSincePlaced());
        ASSERT_FALSE(gate(987202)->movedSincePlaced());
    }
    StViewInfo saved;
    frame->saveViewInfo(&saved);
    frame.reset();

    // Matches the attribute together with the blank in front of it, so taking it out leaves valid
    // XML.
    const QRegularExpression placed(QStringLiteral(" placed=\"[^\"]*\""));
    for (bool noted : {true, false}) {
        SCOPED_TRACE(noted ? "the record notes the place" : "a record written before places were noted");
        StViewInfo record;
        describe(record, 1);
        int gates = 0;
        for (const StCursorInfo* entry : qAsConst(saved.cursors)) {
            // Only the two gates go into the new record. Other cursors the view saved are left for
            // the view to make itself.
            if (entry->type != enums::CursorType::GATE)
                continue;
            ++gates;
            QString text = entry->options.toString();
            // The text comes from the saved entry in both passes, so the attribute must be there
            // each time; the second pass then removes it to imitate an older record.
            ASSERT_EQ(text.contains(placed), true) << qPrintable(text);
            if (!noted)
                text.remove(placed);
            ASSERT_TRUE(addCursor(record, entry->type, entry->id)->options.setContent(text));
        }
        ASSERT_EQ(gates, 2);
        auto again = load(1, StLayoutContext(), -1, &record);
        ASSERT_NE(again->view(), nullptr);
        param::Transaction guard;
        ASSERT_NE(gate(987201), nullptr);
        ASSERT_NE(gate(987202), nullptr);
        EXPECT_DOUBLE_EQ(gate(987201)->point[0u]->amplitude(), 17.3);
        EXPECT_TRUE(gate(987201)->movedSincePlaced());
        // The untouched gate must not count as moved merely because it was restored, even when its
        // record does not say where the view had placed it.
        EXPECT_FALSE(gate(987202)->movedSincePlaced());
    }
}

TEST_F(HViewFactoryTest, aLiveContextWithoutEncodersDropsTheBAndCScanAsTheirScrollingViews)
{
    {
        // A sound path the D-scan can show as depth.
        param::Transaction guard;
        auto* scan = static_cast<config::Scan*>(open.file->config().scans().children().first());
        // The depth option of the D-scan depends on the travel mode, so it is set before the views
        // are loaded and does not rely on the file's own value.
        scan->travelMode.setValue(param::EnumValueOf<enums::TravelMode>(enums::TravelMode::HALF_PATH));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    const StLayoutContext live = contextOf(true, 0);
    auto bScan = load(2, live);
    // Type 2 becomes 22 and type 7 becomes 19, the middle column of the mapping table: live,
    // without encoders.
    ASSERT_NE(dynamic_cast<HScrollingBScan*>(bScan->view()), nullptr);
    EXPECT_EQ(bScan->view()->viewType(), 22);
    auto cScan = load(7, live);
    ASSERT_NE(dynamic_cast<HScrollingCScan*>(cScan->view()), nullptr);
    EXPECT_EQ(cScan->view()->viewType(), 19);
    param::Transaction guard;
    // The title follows the mapped type: type 8 is titled B-Scan, while the scrolling form built
    // here is called D-Scan.
    EXPECT_TRUE(modelOf(*bScan).title.get().value().endsWith(QLatin1String(" | D-Scan View")));
    EXPECT_TRUE(modelOf(*cScan).title.get().value().endsWith(QLatin1String(" | C-Scan View")));
    EXPECT_TRUE(modelOf(*bScan).options.scrollingMode.isEnabled());
    EXPECT_TRUE(modelOf(*bScan).options.depthPath.isEnabled());
    EXPECT_TRUE(modelOf(*cScan).options.scrollingMode.isEnabled());
    // Both scrolling views offer the scrolling mode, but only the D-scan can show depth, so the
    // option is off here although the travel mode would allow it.
    EXPECT_FALSE(modelOf(*cScan).options.depthPath.isEnabled());
}
