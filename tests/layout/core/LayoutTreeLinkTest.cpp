/*
 * Checks that loading a sheet into a layout tree links the session cursors named by the document,
 * and that saving the tree writes those links out again. The fixture opens a file named "links"
 * with four cursors, while sheetOf and documentOf build the sheet and its link list. A link is
 * made when the cells of the sheet hold its cursors and the file to look in is known, either from
 * the views or from the context. Results are read from the parameter links, the amplitudes and the
 * captured log. Parameters are accessed inside a Transaction, which the helpers open themselves.
 */
#include "layout/core/LayoutTree.h"
#include "config/ConfigEnvironment.h"
#include "config/ConfigTestKit.h"
#include "config/ScanTestKit.h"
#include "layout/LayoutTestKit.h"
#include "layout/core/LayoutItemFactory.h"
#include "layout/doc/HLayoutDoc.h"
#include "layout/doc/StViewInfo.h"
#include "layout/style/UiPalettes.h"
#include "param/Transaction.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/MoveProperties.h"
#include "session/Session.h"
#include "session/view/View.h"
#include "session/view/OneScanView.h"

#include <gtest/gtest.h>

namespace {

using zor::param::Transaction;
using zor::session::Cursor;
using zor::session::CursorPos;
using Tree = LayoutTree<ChildSheet>;

// A view that keeps its record's file and cursor records, as the views of the session's cursors do.
class CursorRecordItem : public LayoutItem
{
public:
    explicit CursorRecordItem(QWidget* parent = nullptr)
        : LayoutItem(parent)
    {
        // Matches the name registered with the factory, by which a sheet's view asks for this
        // class.
        m_className = QStringLiteral("CursorRecordItem");
    }
    void loadViewInfo(StViewInfo* info, const StLayoutContext& context) override
    {
        LayoutItem::loadViewInfo(info, context);
        m_file = info->configName;
        // Cleared first, so that loading a second record replaces the ids and does not add to
        // them.
        m_cursorIds.clear();
        for (const StCursorInfo* record : info->cursors)
            m_cursorIds << record->id;
    }
    void saveViewInfo(StViewInfo* info) override
    {
        LayoutItem::saveViewInfo(info);
        info->configName = m_file;
        for (int id : qAsConst(m_cursorIds)) {
            auto* record = new StCursorInfo;
            // The same type that sheetOf gives its cursor records, so a saved record looks like
            // the one that was loaded.
            record->type = 5;
            record->id = id;
            info->cursors.append(record);
        }
    }

private:
    QString m_file;
    QList<int> m_cursorIds;
};

// One link as plain numbers: a layout id and a point index for either end, then the axis.
// documentOf copies the fields in this order into HLayoutDoc::CursorLink.
struct Link
{
    int cursorIdA, pointA, cursorIdB, pointB, axis;
};

// Session cursors 501 to 504 of the open file "links", each at its own amplitude, and sheets whose cells name the
// files and hold the cursor records the links are attributed by.
class LayoutTreeLinkTest : public ::testing::Test
{
protected:
    LayoutTreeLinkTest()
        : open(QStringLiteral("links"), QStringLiteral("arvixplus"))
    {
        zor::gui::initUiPalettes();
        // The tree creates its items by name through this factory, so the class used by the saving
        // test is registered before anything is loaded.
        LayoutItemFactory::Init();
        LayoutItemFactory::Register<CursorRecordItem>(QStringLiteral("CursorRecordItem"));
        zor::config::test::setUp(open.file->config(), {"config::Probe1d"}, {"config::SScan"});
        // Stays open to the end of the constructor, so the view and the four cursors are created
        // in one transaction.
        Transaction guard;
        session = &static_cast<zor::session::Session&>(open.file->session());
        view = new zor::session::test::OneScanView(&session->views, QStringLiteral("view1"),
                                                   zor::config::test::scanAt(open.file->config(), 0));
        for (int id = 501; id <= 504; ++id) {
            Cursor* cursor =
                new Cursor(&session->cursors, QStringLiteral("c%1").arg(id), id, zor::enums::CursorType::CARTESIAN,
                           zor::cursor::MoveProperties(), QStringLiteral("view1"));
            // Gives each cursor a level of its own, 11 for 501 up to 14 for 504, so an amplitude
            // tells which cursor it was taken from.
            cursor->point[0u]->setAmplitude(id - 490);
        }
    }
    ~LayoutTreeLinkTest() override
    {
        {
            Transaction guard;
            // Empties the list one cursor at a time, because a test may have added more than the
            // four made above. The view they refer to is deleted after them.
            while (!session->cursors.children().isEmpty())
                session->cursors.removeChild();
            delete view;
        }
        LayoutItemFactory::Deinit();
    }

    // Finds the first point of a cursor by its layout id, such as 501. The id has to exist, since
    // the result of the search is used unchecked.
    CursorPos* point(int layoutId)
    {
        Transaction guard;
        return session->cursors.findByLayoutId(layoutId)->point[0u];
    }
    bool linked(int a, int b)
    {
        Transaction guard;
        // The check has a direction and covers amplitude alone: linked(501, 502) asks whether the
        // leaf of 501 points on to that of 502, not the reverse.
        return point(a)->amplitudeLeaf().next() == &point(b)->amplitudeLeaf();
    }
    double amplitude(int layoutId)
    {
        Transaction guard;
        return point(layoutId)->amplitude();
    }

    // Two cells of empty views, the left one of file `left` holding the cursor records `leftCursors`.
    static HLayoutDoc::Sheet sheetOf(const QString& left, const QList<int>& leftCursors, const QString& right,
                                     const QList<int>& rightCursors,
                                     const QString& className = QStringLiteral("LayoutItemDefault"))
    {
        HLayoutDoc::Sheet sheet;
        sheet.root.direction = HLayoutDoc::HORIZONTAL_DIR;
        sheet.root.children.append(HLayoutDoc::SplitterChild());
        sheet.root.children.append(HLayoutDoc::SplitterChild());
        const QString files[] = {left, right};
        const QList<int> cursors[] = {leftCursors, rightCursors};
        for (int i = 0; i < 2; ++i) {
            auto* view = new StViewInfo;
            // The shared node id is what ties a view to its cell in the splitter tree.
            view->id = sheet.root.children[i].node.id;
            view->className = className;
            view->configName = files[i];
            for (int id : cursors[i]) {
                auto* record = new StCursorInfo;
                record->type = 5;
                record->id = id;
                view->cursors.append(record);
            }
            // Views are appended left cell first, so views[1] is the right one.
            sheet.views.append(view);
        }
        return sheet;
    }

    static HLayoutDoc documentOf(const QList<Link>& links)
    {
        HLayoutDoc doc;
        for (const Link& link : links)
            doc.cursorLinks.append(
                new HLayoutDoc::CursorLink{link.cursorIdA, link.pointA, link.cursorIdB, link.pointB, link.axis});
        return doc;
    }

    // Members are destroyed after the destructor body has run, so the file is still open while the
    // cursors and the view are being removed.
    const zor::config::test::OpenFile open;
    zor::session::Session* session = nullptr;
    zor::session::test::OneScanView* view = nullptr;
};

TEST_F(LayoutTreeLinkTest, linksOfOneLoadAreMadeAndCommittedInOneTransaction)
{
    // Two separate links on four different cursors, so a shared serial cannot come from both links
    // touching the same leaf.
    const HLayoutDoc doc =
        documentOf({{501, 0, 502, 0, zor::enums::Axis::AMPLITUDE}, {503, 0, 504, 0, zor::enums::Axis::AMPLITUDE}});
    const HLayoutDoc::Sheet sheet = sheetOf(QStringLiteral("links"), {501, 503}, QStringLiteral("links"), {502, 504});
    // The serial of the transaction that commits each linked leaf's new value.
    QList<quint64> serials;
    // Declared after the list, so it is destroyed first; that cuts the connections before the list
    // they write to is gone.
    QObject receiver;
    // The leaves of 501 and 503 are watched because the first point of a link is the one that
    // takes a new value.
    for (int id : {501, 503}) {
        QObject::connect(
            &point(id)->amplitudeLeaf(), &zor::param::Param::affected, &receiver,
            [&serials] { serials << Transaction::serial(); }, Qt::DirectConnection);
    }
    Tree tree(nullptr);
    zor::layouttest::ErrorLog log;
    EXPECT_TRUE(tree.load(doc, sheet, StLayoutContext()));
    EXPECT_EQ(zor::layouttest::occurrences(log.take(), "ERROR "), 0);
    EXPECT_TRUE(linked(501, 502));
    EXPECT_TRUE(linked(503, 504));
    // The first point takes the second's value.
    EXPECT_EQ(amplitude(501), 12);
    EXPECT_EQ(amplitude(503), 14);
    // One entry per leaf, so neither value was changed twice.
    ASSERT_EQ(serials.size(), 2);
    // Two zeros would pass the comparison below as well, so that case is ruled out first.
    EXPECT_NE(serials.at(0), 0u);
    EXPECT_EQ(serials.at(0), serials.at(1));
}

TEST_F(LayoutTreeLinkTest, aLinkThatCannotBeMadeIsLoggedAndTheNextIsMade)
{
    struct Case
    {
        const char* name;
        Link link;
        // The one ERROR line, its whole text when `exact`; none for a null text.
        const char* line;
        bool exact;
    };
    const Case cases[] = {
        {"missing cursor",
         {77, 0, 502, 0, zor::enums::Axis::AMPLITUDE},
         "Error creating links between cursors: LayoutID 77 not found in CursorList",
         true},
        {"missing point", {501, 3, 502, 0, zor::enums::Axis::AMPLITUDE}, "out of bounds", false},
        {"negative point", {501, 0, 502, -1, zor::enums::Axis::AMPLITUDE}, "out of bounds", false},
        {"axis Y",
         {501, 0, 502, 0, zor::enums::Axis::Y},
         "Error creating links between cursors: axis 1 cannot be linked",
         true},
        {"axis other",
         {501, 0, 502, 0, zor::enums::Axis::OTHER},
         "Error creating links between cursors: axis 9 cannot be linked",
         true},
        {"unknown axis", {501, 0, 502, 0, 42}, "Error creating links between cursors: axis 42 cannot be linked", true},
        // A cursor of no view of the sheet: which file to look in is unknown (logged as a warning).
        {"unattributed cursor", {88, 0, 502, 0, zor::enums::Axis::AMPLITUDE}, nullptr, false},
    };
    for (const Case& c : cases) {
        // The failing link comes first and a good one second, so the good one is made only if
        // loading carries on after the failure.
        const HLayoutDoc doc = documentOf({c.link, {503, 0, 504, 0, zor::enums::Axis::AMPLITUDE}});
        const HLayoutDoc::Sheet sheet =
            sheetOf(QStringLiteral("links"), {501, 503, 77}, QStringLiteral("links"), {502, 504});
        Tree tree(nullptr);
        zor::layouttest::ErrorLog log;
        EXPECT_TRUE(tree.load(doc, sheet, StLayoutContext())) << c.name;
        const std::string text = log.take();
        if (!c.line) {
            EXPECT_EQ(zor::layouttest::occurrences(text, "ERROR "), 0) << c.name << text;
        } else {
            EXPECT_EQ(zor::layouttest::occurrences(text, "ERROR "), 1) << c.name << text;
            if (c.exact) {
                EXPECT_TRUE(zor::layouttest::hasLine(text, "ERROR", c.line)) << c.name << text;
            } else {
                // For these cases the prefix and the fragment are searched for separately, which
                // leaves the wording around them open.
                EXPECT_NE(text.find("Error creating links between cursors: "), std::string::npos) << c.name << text;
                EXPECT_NE(text.find(c.line), std::string::npos) << c.name << text;
            }
        }
        EXPECT_FALSE(linked(501, 502)) << c.name;
        EXPECT_TRUE(linked(503, 504)) << c.name;
        Transaction guard;
        // The session lives on through the loop, so without this a link left from one case would
        // satisfy the check of the next.
        point(503)->unlinkAll();
    }
}

TEST_F(LayoutTreeLinkTest, aLinkThroughAViewsAnnotationIsMadeAndOneToACursorOfNoViewIsLoggedAsLeftOut)
{
    {
        Transaction guard;
        // Annotations are Cursor objects too, but kept in a list of their own. The level 20
        // differs from that of 501, so a change is visible.
        auto* box = new Cursor(&session->annotations, QStringLiteral("box505"), 505, zor::enums::CursorType::BOX,
                               zor::cursor::MoveProperties(), QStringLiteral("view1"));
        box->point[0u]->setAmplitude(20);
    }
    const HLayoutDoc doc =
        documentOf({{505, 0, 501, 0, zor::enums::Axis::AMPLITUDE}, {88, 0, 502, 0, zor::enums::Axis::AMPLITUDE}});
    // The annotation's view holds no other cursor.
    HLayoutDoc::Sheet sheet = sheetOf(QStringLiteral("links"), {501}, QStringLiteral("links"), {502});
    auto* annotation = new StCursorInfo;
    annotation->type = 6;
    annotation->id = 505;
    // Puts the box in the right cell's annotation records and not among its cursors, so the link
    // can be attributed through annotations alone.
    sheet.views[1]->annotations.append(annotation);
    Tree tree(nullptr);
    zor::layouttest::ErrorLog log;
    EXPECT_TRUE(tree.load(doc, sheet, StLayoutContext()));
    const std::string text = log.take();
    EXPECT_EQ(zor::layouttest::occurrences(text, "ERROR "), 0) << text;
    // Cursor 502 is held by a view and 88 is not; the message names the one that is held first.
    EXPECT_TRUE(zor::layouttest::hasLine(
        text, "WARN",
        "The layout links cursor 502 to cursor 88, which no view of the sheet holds: the link is left out"))
        << text;
    Transaction guard;
    CursorPos* boxPoint = session->annotations.findByLayoutId(505)->point[0u];
    EXPECT_EQ(boxPoint->amplitudeLeaf().next(), &point(501)->amplitudeLeaf()) << "the box follows the cursor";
    // The box is the first end of the link, so it gives up its 20 for the level of 501, which is
    // 501 - 490 = 11.
    EXPECT_EQ(boxPoint->amplitude(), 11.0) << "and took its level";
    EXPECT_EQ(point(502)->amplitudeLeaf().next(), nullptr);
    // The fixture's destructor empties the cursor list but not the annotations, so the box is
    // unlinked and removed here.
    boxPoint->unlinkAll();
    session->annotations.removeChild();
}

TEST_F(LayoutTreeLinkTest, viewsOfTwoFilesLinkNothingUnlessTheContextNamesTheFile)
{
    const HLayoutDoc doc = documentOf({{501, 0, 502, 0, zor::enums::Axis::AMPLITUDE}});
    // The two cells disagree about the file, so with an empty context there is no single file to
    // search.
    const HLayoutDoc::Sheet sheet = sheetOf(QStringLiteral("elsewhere"), {501}, QStringLiteral("links"), {502});
    {
        Tree tree(nullptr);
        zor::layouttest::ErrorLog log;
        tree.load(doc, sheet, StLayoutContext());
        const std::string text = log.take();
        EXPECT_EQ(zor::layouttest::occurrences(text, "ERROR "), 1) << text;
        EXPECT_TRUE(zor::layouttest::hasLine(text, "ERROR", "configs are not the same when trying to link cursors?"))
            << text;
        EXPECT_FALSE(linked(501, 502));
    }
    StLayoutContext context;
    // The same document and sheet load without an error once the context supplies the file.
    context.configName = QStringLiteral("links");
    Tree tree(nullptr);
    zor::layouttest::ErrorLog log;
    tree.load(doc, sheet, context);
    EXPECT_EQ(zor::layouttest::occurrences(log.take(), "ERROR "), 0);
    EXPECT_TRUE(linked(501, 502));

    // The context's file is the one looked in, whatever the views name.
    const HLayoutDoc::Sheet same = sheetOf(QStringLiteral("links"), {503}, QStringLiteral("links"), {504});
    const HLayoutDoc other = documentOf({{503, 0, 504, 0, zor::enums::Axis::AMPLITUDE}});
    // Both views agree on "links", yet the context names a file that is not open. The error shows
    // that the context takes precedence over the views.
    context.configName = QStringLiteral("notOpen");
    zor::layouttest::ErrorLog missingLog;
    Tree second(nullptr);
    second.load(other, same, context);
    const std::string text = missingLog.take();
    EXPECT_EQ(zor::layouttest::occurrences(text, "ERROR "), 1) << text;
    EXPECT_NE(text.find("Error creating links between cursors: "), std::string::npos) << text;
    EXPECT_FALSE(linked(503, 504));
}

TEST_F(LayoutTreeLinkTest, eachSheetOfADocumentOfSeveralSheetsMakesItsOwnLinksWithoutAnError)
{
    // A window's sheets loaded one after the other for its file (a session or a data file's stored sheets): the
    // document holds the links of every sheet; the cursors of a later sheet are made only when its views load.
    const HLayoutDoc doc =
        documentOf({{501, 0, 502, 0, zor::enums::Axis::AMPLITUDE}, {505, 0, 506, 0, zor::enums::Axis::AMPLITUDE}});
    const HLayoutDoc::Sheet first = sheetOf(QStringLiteral("links"), {501}, QStringLiteral("links"), {502});
    const HLayoutDoc::Sheet second = sheetOf(QStringLiteral("links"), {505}, QStringLiteral("links"), {506});
    StLayoutContext context;
    context.configName = QStringLiteral("links");
    {
        Tree tree(nullptr);
        zor::layouttest::ErrorLog log;
        tree.load(doc, first, context);
        const std::string text = log.take();
        EXPECT_EQ(zor::layouttest::occurrences(text, "ERROR "), 0) << text;
        // Neither end of the second link is on this sheet, so it is passed over in silence. The
        // warning in the annotation test arises when one end is held and the other is not.
        EXPECT_EQ(zor::layouttest::occurrences(text, "WARN "), 0) << text;
        EXPECT_TRUE(linked(501, 502));
    }
    {
        // The block ends this transaction before the second sheet is loaded.
        Transaction guard;
        for (int id : {505, 506}) {
            Cursor* cursor =
                new Cursor(&session->cursors, QStringLiteral("c%1").arg(id), id, zor::enums::CursorType::CARTESIAN,
                           zor::cursor::MoveProperties(), QStringLiteral("view1"));
            cursor->point[0u]->setAmplitude(id - 490);
        }
    }
    Tree tree(nullptr);
    zor::layouttest::ErrorLog log;
    tree.load(doc, second, context);
    const std::string text = log.take();
    EXPECT_EQ(zor::layouttest::occurrences(text, "ERROR "), 0) << text;
    EXPECT_TRUE(linked(505, 506));
    // Cursor 506 was given 506 - 490 = 16, which replaces the 15 that 505 started with.
    EXPECT_EQ(amplitude(505), 16) << "the first point takes the second's value";
    Transaction guard;
    // Undoes the links of both sheets before the fixture removes the cursors.
    point(501)->unlinkAll();
    point(505)->unlinkAll();
}

TEST_F(LayoutTreeLinkTest, theOneSheetDocumentHoldsTheLinksOfItsViewsCursors)
{
    // The links use different axes, so the check at the end also shows that the axis survives
    // loading and saving.
    const HLayoutDoc doc =
        documentOf({{501, 0, 502, 0, zor::enums::Axis::AMPLITUDE}, {503, 0, 504, 0, zor::enums::Axis::FOCAL_LAW}});
    // This view class writes its file and cursor ids back into the record when saved, so the saved
    // sheet still says which cursors its views hold.
    const HLayoutDoc::Sheet sheet = sheetOf(QStringLiteral("links"), {501, 503}, QStringLiteral("links"), {502, 504},
                                            QStringLiteral("CursorRecordItem"));
    Tree tree(nullptr);
    ASSERT_TRUE(tree.load(doc, sheet, StLayoutContext()));

    zor::layouttest::ErrorLog log;
    // The links are rebuilt from the loaded state, so their ends may come back in another order:
    // the link read as 501 to 502 is saved as 502 to 501.
    const HLayoutDoc saved = tree.toLayoutDoc();
    EXPECT_EQ(zor::layouttest::occurrences(log.take(), "ERROR "), 0);
    // Each link is kept by the point that was linked to, which names the other one second.
    const Link expected[] = {{502, 0, 501, 0, zor::enums::Axis::AMPLITUDE},
                             {504, 0, 503, 0, zor::enums::Axis::FOCAL_LAW}};
    // Asserted, not just expected, because the loop below indexes both entries.
    ASSERT_EQ(saved.cursorLinks.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const HLayoutDoc::CursorLink& link = *saved.cursorLinks.at(i);
        EXPECT_EQ(link.cursorIdA, expected[i].cursorIdA) << i;
        EXPECT_EQ(link.pointA, expected[i].pointA) << i;
        EXPECT_EQ(link.cursorIdB, expected[i].cursorIdB) << i;
        EXPECT_EQ(link.pointB, expected[i].pointB) << i;
        EXPECT_EQ(link.axis, expected[i].axis) << i;
    }
}

} // namespace
