/*
 * Checks the list of entries that MenuBuilder::menuView returns for a view of an open file. The
 * fixture supplies the file and session, the tests add views of several types, and the returned
 * strings are compared with paths read from the live parameters, so order and length matter as
 * well as content. An entry is a path, and a leading ">" marks one that belongs under an entry
 * before it. The last test hands the list to a tree view and reads the rows that come out.
 */
#include "commonUI/menubuilder/MenuBuilder.h"

#include "commonUI/ParamRowsKit.h"
#include "commonUI/ParamTreeView.h"
#include "param/leaf/MenuCategory.h"
#include "param/model/Model.h"
#include "param/System.h"
#include "session/view/ViewModelFixture.h"
#include "support/ErrorLog.h"

#include <QSettings>

#include <gtest/gtest.h>

using zor::param::Transaction;
using zor::session::View2dData;
using View2dType = zor::enums::View2dType;

namespace {

class MenuViewTest : public zor::session::test::ViewModelFixture
{
protected:
    // QSettings outlives the process, so stored menu states are removed both before and after a
    // test. Otherwise a result could depend on what an earlier test or run had left behind.
    MenuViewTest() { QSettings().remove(QStringLiteral("menuStates")); }
    ~MenuViewTest() override { QSettings().remove(QStringLiteral("menuStates")); }

    QString fileId() const { return open.file->objectName(); }

    QStringList categories()
    {
        Transaction guard;
        QStringList names;
        // Other kinds of children are skipped. Names come in child order, so comparing with
        // allCategories also checks the order in which the categories were made.
        for (zor::param::Param* child : open.file->misc().children())
            if (dynamic_cast<zor::param::MenuCategory*>(child))
                names << child->objectName();
        return names;
    }

    static QString uiPath(zor::param::Param* owner, const QString& name)
    {
        Transaction guard;
        zor::param::Param* child = (*owner)[name];
        // A leaf can name another leaf to stand for it in the interface, and the menu holds the
        // path of that one. A child that is no leaf keeps its own path.
        if (auto* leaf = dynamic_cast<zor::param::Leaf*>(child))
            child = leaf->uiLeaf();
        return child->path();
    }

    static zor::param::Param* optionsOf(zor::param::Param* view)
    {
        Transaction guard;
        return (*view)[QStringLiteral("options")];
    }

    // The pages a list names, in its order.
    static QStringList pagesOf(const QStringList& entries)
    {
        QStringList pages;
        // Sections count from 0, so "files/x/misc/view_rulers" gives "view_rulers". A leading ">"
        // stays in section 0 and does not disturb this.
        for (const QString& entry : entries)
            if (entry.contains(QLatin1String("/misc/")))
                pages << entry.section('/', 3, 3);
        return pages;
    }
};

// Compared as a whole list, so the sequence counts too.
const QStringList allCategories{"view_data_extraction", "view_overlays",     "view_rulers",  "view_palette_properties",
                                "view_scroll_zoom",     "view_graph_option", "view_display", "view_beams",
                                "view_measurements",    "view_references"};

} // namespace

TEST_F(MenuViewTest, anEmptyViewNameGivesTheLayoutRowAndMakesEveryCategory)
{
    zor::test::ErrorLog log;
    EXPECT_EQ(MenuBuilder::menuView(fileId(), QString()), QStringList{"files/" + fileId() + "/action/enterlayout/@"});
    EXPECT_EQ(log.take(), "");
    EXPECT_EQ(categories(), allCategories);
}

TEST_F(MenuViewTest, anUnknownFileOrViewWarnsAndGivesTheLayoutRow)
{
    addView("C1");
    // Each pair has one wrong half: a view that exists under a file that does not, then the
    // reverse. That way the two lookups fail separately.
    for (const auto& [file, view] : {std::make_pair(QStringLiteral("nofile"), QStringLiteral("C1")),
                                     std::make_pair(fileId(), QStringLiteral("noview"))}) {
        zor::test::ErrorLog log;
        const QStringList entries = MenuBuilder::menuView(file, view);
        const QString text = QString::fromStdString(log.take());
        EXPECT_EQ(entries.size(), 1) << view.toStdString();
        EXPECT_EQ(text.count("WARN"), 1) << text.toStdString();
        EXPECT_TRUE(text.contains("MenuBuilder::menuView: ")) << text.toStdString();
    }
}

TEST_F(MenuViewTest, aViewOfNoTypeGivesTheLayoutRowWithoutALogLine)
{
    {
        // The block ends the transaction before menuView is called.
        Transaction guard;
        new zor::session::View(&session.views, QStringLiteral("plain"));
        guard.validateAndCommitOrCancel();
    }
    zor::test::ErrorLog log;
    EXPECT_EQ(MenuBuilder::menuView(fileId(), "plain").size(), 1);
    EXPECT_EQ(log.take(), "");
}

TEST_F(MenuViewTest, theDisplayTypeChoosesTheExportRowAndTheReferencePage)
{
    const struct
    {
        View2dType::E type;
        // The length of the complete list, pages and their sub-entries included. C_SCAN and B_SCAN
        // differ by the export row: 41 against 40.
        int count;
        bool exports;
        bool references;
    } cases[] = {{View2dType::A_SCAN, 48, true, true},
                 {View2dType::CONVENTIONAL, 48, true, true},
                 {View2dType::C_SCAN, 41, true, false},
                 {View2dType::B_SCAN, 40, false, false}};
    int n = 0;
    for (const auto& c : cases) {
        // The views stay in one session, so the cases need distinct names: v1 to v4.
        const QString name = QStringLiteral("v%1").arg(++n);
        View2dData* view = addView(name, c.type);
        const QStringList entries = MenuBuilder::menuView(fileId(), name);
        EXPECT_EQ(entries.size(), c.count) << int(c.type);
        // Stops the test here if the list is short, since at() must not be given an index past the
        // end.
        ASSERT_GE(entries.size(), 3);
        EXPECT_EQ(entries.at(1), uiPath(optionsOf(view), "orientation"));
        EXPECT_EQ(entries.at(2), "files/" + fileId() + "/action/cursoraddnew/@");
        EXPECT_EQ(entries.contains("files/" + fileId() + "/action/exportCSVFileAction/@"), c.exports);
        QStringList pages{"view_palette_properties", "view_data_extraction", "view_graph_option",
                          "view_overlays",           "view_rulers",          "view_scroll_zoom"};
        if (c.references)
            pages.prepend("view_references");
        EXPECT_EQ(pagesOf(entries), pages) << int(c.type);
        EXPECT_TRUE(entries.contains(">" + uiPath(view, "masterCursor")));
        EXPECT_EQ(entries.last(), ">" + uiPath(optionsOf(view), "AspectRatioModeToggle"));
    }
}

TEST_F(MenuViewTest, a3dViewListsItsThreeSettingsAndThreePages)
{
    zor::param::Param* view = nullptr;
    {
        Transaction guard;
        view = new zor::session::View3dModel(&session.views, QStringLiteral("3d"));
        guard.validateAndCommitOrCancel();
    }
    const QStringList entries = MenuBuilder::menuView(fileId(), "3d");
    ASSERT_EQ(entries.size(), 26);
    zor::param::Param* options = nullptr;
    {
        Transaction guard;
        options = (*view)[QStringLiteral("options")];
    }
    EXPECT_EQ(entries.at(1), uiPath(options, "displayMode"));
    EXPECT_EQ(entries.at(3), uiPath(options, "scanItem"));
    // Page order is part of the check: the same three names in another sequence would fail.
    EXPECT_EQ(pagesOf(entries), (QStringList{"view_display", "view_beams", "view_measurements"}));
    EXPECT_EQ(entries.at(5), ">" + uiPath(options, "probeItem"));
    EXPECT_EQ(entries.last(), ">" + uiPath(options, "legend"));
}

TEST_F(MenuViewTest, aCScanPageShowsThePaletteFirstInATreeView)
{
    addView("C1", View2dType::C_SCAN);
    ParamTreeView tree(nullptr, QStringLiteral("viewTree"));
    tree.setRoot(zor::param::System::instance(), false);
    tree.setFileId(fileId());
    tree.setParams(MenuBuilder::menuView(fileId(), "C1"));
    tree.show();
    // Lets pending events run, so that the rows read below are those the tree has settled on.
    zor::commonui::test::processEvents();
    QStringList top;
    for (int r = 0; r < tree.model()->rowCount(); ++r)
        top << tree.model()->index(r, 0).data().toString();
    // indexOf gives -1 for a missing title; the assertion after it keeps that from being used as a
    // row number.
    const int palette = top.indexOf("Palette Properties");
    ASSERT_GE(palette, 0) << top.join(',').toStdString();
    EXPECT_FALSE(top.contains("Reference A-Scan"));
    const QModelIndex page = tree.model()->index(palette, 0);
    ASSERT_GT(tree.model()->rowCount(page), 0);
    Transaction guard;
    // Keeps the part of the name before the first underscore, so whichever palette setting comes
    // first is accepted.
    EXPECT_EQ(tree.model()
                  ->index(0, 0, page)
                  .data(zor::param::Model::ParamRole)
                  .value<zor::param::Param*>()
                  ->objectName()
                  .section('_', 0, 0),
              "palette");
}
