/*
 * Checks how MenuBuilder makes the page categories under a file's misc node and fills numbered
 * placeholders in paths. A new category takes its open state from the "menuStates" settings group
 * if the page has an entry there, and otherwise from the default passed in. Opening or collapsing
 * a page writes back to that group, so pages of the same name in different files share one stored
 * state. The tests add categories to an open file, then compare the category with the settings.
 */
#include "commonUI/menubuilder/MenuBuilder.h"

#include "commonUI/ParamRowsKit.h"
#include "commonUI/ParamTreeView.h"
#include "config/ConfigEnvironment.h"
#include "config/file/File.h"
#include "param/leaf/MenuCategory.h"
#include "param/ParamList.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "support/ErrorLog.h"

#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include <sys/stat.h>

using zor::config::test::OpenFile;
using zor::param::MenuCategory;
using zor::param::Transaction;

namespace {

class MenuBuilderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The settings outlive a test, so the group is cleared before and after each one. A state
        // left by another test would beat the default that this one passes.
        QSettings().remove(QStringLiteral("menuStates"));
        open = std::make_unique<OpenFile>(QStringLiteral("F1"), QStringLiteral("lumet"));
    }
    void TearDown() override
    {
        open.reset();
        QSettings().remove(QStringLiteral("menuStates"));
    }

    static MenuCategory* categoryOf(zor::config::File* file, const QString& page)
    {
        // Parameters are read under a Transaction. The result is null if the page does not exist
        // or is not a MenuCategory, and the pointer is used after the guard has ended.
        Transaction guard;
        return dynamic_cast<MenuCategory*>(file->misc().findChild(page));
    }
    static bool isOpen(MenuCategory* category)
    {
        // Dereferences the category, so the page must exist.
        Transaction guard;
        return category->get().value();
    }
    static QVariant stored(const QString& page) { return QSettings().value(QStringLiteral("menuStates/") + page); }

    std::unique_ptr<OpenFile> open;
};

} // namespace

TEST_F(MenuBuilderTest, askingTwiceMakesOneCategoryAndKeepsTheFirstTitle)
{
    EXPECT_EQ(MenuBuilder::addCategory("F1", "probe_settings", "Settings", false), "probe_settings");
    // The second call differs in title and default state, yet neither may reach the existing
    // category: the title stays "Settings" and the page stays closed.
    EXPECT_EQ(MenuBuilder::addCategory("F1", "probe_settings", "Other", true), "probe_settings");
    MenuCategory* category = categoryOf(open->file, "probe_settings");
    ASSERT_NE(category, nullptr);
    Transaction guard;
    EXPECT_EQ(category->title(), "Settings");
    EXPECT_EQ(category->uiNameLong(), "Settings");
    EXPECT_EQ(category->path(), "/files/F1/misc/probe_settings");
    EXPECT_FALSE(category->get().value());
    int count = 0;
    for (zor::param::Param* child : open->file->misc().children())
        count += child->objectName() == "probe_settings";
    EXPECT_EQ(count, 1);
}

TEST_F(MenuBuilderTest, withoutStoredStateTheDefaultDecidesAndOnlyAnOpenPageIsStored)
{
    MenuBuilder::addCategory("F1", "scan_open", "Open", true);
    MenuBuilder::addCategory("F1", "scan_closed", "Closed", false);
    EXPECT_TRUE(isOpen(categoryOf(open->file, "scan_open")));
    EXPECT_EQ(stored("scan_open"), QVariant(true));
    EXPECT_FALSE(isOpen(categoryOf(open->file, "scan_closed")));
    // An invalid QVariant means the key is absent, which differs from a stored false.
    EXPECT_FALSE(stored("scan_closed").isValid());
}

TEST_F(MenuBuilderTest, storedStateBeatsTheDefaultBothWays)
{
    // Each stored value is the opposite of the default passed below, so the result shows which of
    // the two won.
    QSettings().setValue("menuStates/view_off", false);
    QSettings().setValue("menuStates/view_on", true);
    MenuBuilder::addCategory("F1", "view_off", "Off", true);
    MenuBuilder::addCategory("F1", "view_on", "On", false);
    EXPECT_FALSE(isOpen(categoryOf(open->file, "view_off")));
    EXPECT_TRUE(isOpen(categoryOf(open->file, "view_on")));
    EXPECT_EQ(stored("view_off"), QVariant(false));
}

TEST_F(MenuBuilderTest, aPageOpenedAsTheSettingsHaveItLeavesTheSettingsFileAlone)
{
    QSettings().setValue("menuStates/scan_kept", true);
    // Flushes the new value to disk, so that a later write cannot be this one arriving late.
    QSettings().sync();
    const QString path = QSettings().fileName();
    const auto written = [&] {
        struct stat info = {};
        ::stat(QFile::encodeName(path).constData(), &info);
        // The inode changes when the file is replaced and the modification time when it is
        // rewritten in place. Seconds and nanoseconds are joined into one number: 2 s and 5 ns
        // give 2000000005.
        return std::make_pair(info.st_ino, info.st_mtim.tv_nsec + info.st_mtim.tv_sec * 1000000000LL);
    };
    const auto before = written();
    MenuBuilder::addCategory("F1", "scan_kept", "Kept", false);
    QSettings().sync();
    EXPECT_TRUE(isOpen(categoryOf(open->file, "scan_kept")));
    EXPECT_EQ(written(), before) << "the settings file was written again";
    EXPECT_EQ(stored("scan_kept"), QVariant(true));
}

TEST_F(MenuBuilderTest, lockedCategoryStaysClosedAndWritesNothing)
{
    {
        Transaction guard;
        // The lock is set on misc, the parent, before the category exists. The scope ends the
        // transaction before addCategory runs.
        open->file->misc().setLockState(zor::param::Param::LOCKED);
    }
    // The default asks for an open page, so a closed one shows that the lock kept the value from
    // being set.
    MenuBuilder::addCategory("F1", "part_weld", "Weld Geometry", true);
    MenuCategory* category = categoryOf(open->file, "part_weld");
    ASSERT_NE(category, nullptr);
    EXPECT_FALSE(isOpen(category));
    EXPECT_FALSE(stored("part_weld").isValid());
    Transaction guard;
    open->file->misc().setLockState(zor::param::Param::NOT_SET);
}

TEST_F(MenuBuilderTest, unknownFileMakesAndLogsNothing)
{
    zor::test::ErrorLog log;
    // The name comes back even though no category is made, so callers can build their path list
    // without checking the file first.
    EXPECT_EQ(MenuBuilder::addCategory("nofile", "probe_settings", "Settings", true), "probe_settings");
    EXPECT_EQ(log.take(), "");
    EXPECT_EQ(categoryOf(open->file, "probe_settings"), nullptr);
    EXPECT_FALSE(stored("probe_settings").isValid());
}

TEST_F(MenuBuilderTest, collapsingAPageInOneFileClosesItInFilesOpenedLaterOnly)
{
    OpenFile second(QStringLiteral("F2"), QStringLiteral("lumet"));
    MenuBuilder::addCategory("F1", "inspection_menus", "Menus", true);
    MenuBuilder::addCategory("F2", "inspection_menus", "Menus", true);
    ParamTreeView view(nullptr, QStringLiteral("tree"));
    view.setRoot(zor::param::System::instance(), false);
    view.setFileId("F1");
    // The entry starting with ">" becomes a row below the page before it, which gives the page
    // something to expand and collapse.
    view.setParams({"files/F1/misc/inspection_menus", ">files/F1/config/inspection/site"});
    view.show();
    zor::commonui::test::processEvents();
    const QModelIndex page = view.model()->index(0, 0);
    ASSERT_TRUE(view.isExpanded(page));
    // Collapsing in the view reaches both the F1 category and the stored state. The F2 category
    // already has its own value and keeps it.
    view.collapse(page);
    EXPECT_FALSE(isOpen(categoryOf(open->file, "inspection_menus")));
    EXPECT_EQ(stored("inspection_menus"), QVariant(false));
    EXPECT_TRUE(isOpen(categoryOf(second.file, "inspection_menus")));
    OpenFile third(QStringLiteral("F3"), QStringLiteral("lumet"));
    // Made after the collapse, so the stored false beats the default true.
    MenuBuilder::addCategory("F3", "inspection_menus", "Menus", true);
    EXPECT_FALSE(isOpen(categoryOf(third.file, "inspection_menus")));
}

TEST_F(MenuBuilderTest, placeholdersAreFilledByNumberInOnePass)
{
    EXPECT_EQ(MenuBuilder::filled(QStringLiteral("files/%1/config/probes/%2/wedge/#0/"), {"F1", "P2"}),
              "files/F1/config/probes/P2/wedge/#0/");
    // The first value is itself "%2". It must stay as inserted: "%2 then %1" gives "x then %2",
    // where filling one number after the other would also replace the inserted "%2".
    EXPECT_EQ(MenuBuilder::filled(QStringList{">files/%1/a", "prefs/logo/@", "%2 then %1"}, {"%2", "x"}),
              (QStringList{">files/%2/a", "prefs/logo/@", "x then %2"}));
    // With one value there is nothing for %3, so it stays in the text.
    EXPECT_EQ(MenuBuilder::filled(QStringLiteral("geometry_wedge%1 %3"), {"0"}), "geometry_wedge0 %3");
}
