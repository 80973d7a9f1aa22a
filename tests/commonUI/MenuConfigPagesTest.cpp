/*
 * Checks the row lists that MenuBuilder gives for the report, inspection, probe, wedge and part
 * pages, and how a ParamTreeView shows some of them. A list is flat: an entry without ">" is a top
 * row, and the entries with ">" after it are its children. Building a list also creates the
 * categories it names under the file's misc node, so the tests check both the strings and the
 * categories left behind. Row positions are part of what is checked, so adding or moving a row
 * means updating the sizes and indexes here. Tests with a view run the pending events before they
 * read its model.
 */
#include "commonUI/menubuilder/MenuBuilder.h"

#include "commonUI/ParamRowsKit.h"
#include "commonUI/ParamTreeView.h"
#include "config/ConfigEnvironment.h"
#include "config/ConfigTestKit.h"
#include "config/file/File.h"
#include "config/part/Part.h"
#include "config/part/Weld.h"
#include "config/probe/Probe.h"
#include "param/leaf/MenuCategory.h"
#include "param/model/Model.h"
#include "param/ParamList.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"

#include <QMap>
#include <QSettings>

#include <gtest/gtest.h>

using zor::config::test::OpenFile;
using zor::param::Transaction;

namespace {

class MenuConfigPagesTest : public ::testing::Test
{
protected:
    // The file is opened in the initializer list and the stored page states are cleared in the
    // body, before a test builds its first menu. Pages then open or close by their defaults.
    MenuConfigPagesTest()
        : open(QStringLiteral("F"), QStringLiteral("arvixplus"))
    {
        QSettings().remove(QStringLiteral("menuStates"));
    }
    ~MenuConfigPagesTest() override { QSettings().remove(QStringLiteral("menuStates")); }

    // Names the MenuCategory children of misc in child order and skips its other children. New
    // categories come last, so the result also tells in which order the menus made them.
    QStringList categories()
    {
        Transaction guard;
        QStringList names;
        for (zor::param::Param* child : open.file->misc().children())
            if (dynamic_cast<zor::param::MenuCategory*>(child))
                names << child->objectName();
        return names;
    }

    // Sets up the configuration with one probe of the given class and returns the probe at index
    // 0. The file must stay open while the pointer is used.
    zor::config::Probe* onlyProbe(const QString& probeClass)
    {
        zor::config::test::setUp(open.file->config(), {probeClass}, {});
        Transaction guard;
        return open.file->config().probes()[0u];
    }

    OpenFile open;
};

} // namespace

TEST_F(MenuConfigPagesTest, inspectionHoldsTheReportPagesBetweenItsHardwareAndGpioPages)
{
    const QStringList report = MenuBuilder::menuReport("F");
    ASSERT_EQ(report.size(), 24);
    EXPECT_EQ(report.first(), "files/F/misc/inspection_reportinfo/@");
    EXPECT_EQ(report.at(7), "files/F/misc/inspection_reportsettings/@");
    EXPECT_EQ(report.at(9), ">prefs/reportType/@");
    EXPECT_EQ(report.last(), ">files/F/action/clearlogofile/@");
    EXPECT_EQ(categories(), (QStringList{"inspection_reportinfo", "inspection_reportsettings"}));

    // Seven rows come first, at 0 to 6, then the 24 report rows at 7 to 30, and the GPIO page
    // follows at 31. The ten rows from 31 to 40 make up the total of 41.
    const QStringList inspection = MenuBuilder::menuInspection("F");
    ASSERT_EQ(inspection.size(), 41);
    EXPECT_EQ(inspection.first(), "files/F/action/switchpaut/@");
    EXPECT_EQ(inspection.at(6), ">files/F/config/inspection/deviceFeaturesSelections/#2/@");
    EXPECT_EQ(inspection.mid(7, 24), report);
    EXPECT_EQ(inspection.at(31), "files/F/misc/inspection_gpio/@");
    EXPECT_EQ(inspection.at(35), ">files/F/config/inspection/gpioOutput/#2/item2/@");
    EXPECT_EQ(inspection.last(), ">files/F/config/inspection/shortMenu/@");
    // The two report pages lead only because menuReport ran first; menuInspection finds them and
    // adds its own three.
    EXPECT_EQ(categories(), (QStringList{"inspection_reportinfo", "inspection_reportsettings", "inspection_digitizer",
                                         "inspection_menus", "inspection_gpio"}));
    // Building the same menu again must reuse its pages, so the count stays at five.
    MenuBuilder::menuReport("F");
    EXPECT_EQ(categories().size(), 5);
}

TEST_F(MenuConfigPagesTest, probeRowsArePathsOfTheMembersDisplayLeavesWithTheTypeOnTop)
{
    zor::config::Probe* probe = onlyProbe("config::Probe1d");
    const QStringList entries = MenuBuilder::menuProbe(probe);
    // Three actions, the type at 3, the identifiers page at 4 with three rows, the settings page
    // at 8 with four, the advanced page at 13 with ten, and the save action at 24 make 25.
    ASSERT_EQ(entries.size(), 25);
    QString probePath;
    QString frequency;
    {
        Transaction guard;
        probePath = probe->path();
        // The expected path is read from the probe itself, so the check follows the member if its
        // display leaf is renamed.
        frequency = probe->frequency.uiLeaf()->path();
    }
    EXPECT_EQ(entries.mid(0, 3),
              (QStringList{"files/F/action/addprobe/@", "files/F/action/deleteprobe/@", "files/F/action/loadprobe/@"}));
    // Cutting off the last path segment must leave the probe's path, so the type row is a direct
    // child of the probe. The next check compares only the start of the name, as the display leaf
    // may add a suffix.
    EXPECT_EQ(entries.at(3).section('/', 0, -2), probePath);
    EXPECT_TRUE(entries.at(3).startsWith(probePath + "/userType")) << entries.at(3).toStdString();
    EXPECT_EQ(entries.at(4), "files/F/misc/probe_identifiers/@");
    EXPECT_EQ(entries.at(8), "files/F/misc/probe_settings/@");
    EXPECT_EQ(entries.at(9), ">" + frequency);
    EXPECT_EQ(entries.at(13), "files/F/misc/probe_advanced/@");
    EXPECT_EQ(entries.at(24), "files/F/action/saveprobe/@");
    // These are the rows taken from probe members; the gaps at 4, 8 and 13 are the pages. Such
    // rows hold a full leaf path without "@", and the type at row 3 is the only one that is not
    // below a page.
    for (int row : {3, 5, 6, 7, 9, 10, 11, 12, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}) {
        EXPECT_FALSE(entries.at(row).contains('@')) << row;
        EXPECT_TRUE(entries.at(row).contains(probePath + "/")) << row << entries.at(row).toStdString();
        EXPECT_EQ(entries.at(row).startsWith('>'), row != 3) << row;
    }
    EXPECT_EQ(categories(), (QStringList{"probe_identifiers", "probe_settings", "probe_advanced"}));
}

TEST_F(MenuConfigPagesTest, probePageShowsTheTypeBetweenTheActionsAndTheIdentifiers)
{
    zor::config::Probe* probe = onlyProbe("config::Probe1d");
    ParamTreeView view(nullptr, QStringLiteral("probeTree"));
    view.setRoot(zor::param::System::instance(), false);
    view.setFileId("F");
    view.setParams(MenuBuilder::menuProbe(probe));
    view.show();
    zor::commonui::test::processEvents();
    QStringList top;
    for (int r = 0; r < view.model()->rowCount(); ++r)
        top << view.model()->index(r, 0).data().toString();
    // No file action is defined, so the type leads.
    ASSERT_GE(top.size(), 4) << top.join(',').toStdString();
    // The type is at row 0, so the three pages follow at rows 1 to 3.
    EXPECT_EQ(top.mid(1, 3), (QStringList{"Identifiers", "Settings", "Adv. Settings"})) << top.join(',').toStdString();
    const QModelIndex type = view.model()->index(0, 0);
    Transaction guard;
    // Compares the parameter behind the row and not its text, so the check does not depend on how
    // the type is displayed.
    EXPECT_EQ(type.data(zor::param::Model::ParamRole).value<zor::param::Param*>(), probe->userType.uiLeaf());
}

TEST_F(MenuConfigPagesTest, wedgeRowsGoThroughTheFirstChildOfTheProbesWedgeHolder)
{
    zor::config::Probe* probe = onlyProbe("config::Probe1d");
    QString name;
    {
        Transaction guard;
        name = probe->objectName();
    }
    const QStringList entries = MenuBuilder::menuWedge(probe);
    ASSERT_EQ(entries.size(), 25);
    EXPECT_EQ(entries.at(0), "files/F/action/loadwedge/@");
    // Unlike the probe rows, these are written as patterns: the probe is found by its object name,
    // and "#0" stands for the first child of its wedge holder.
    EXPECT_EQ(entries.at(1), "files/F/config/probes/" + name + "/wedge/#0/type/@");
    EXPECT_EQ(entries.at(2), "files/F/misc/wedge_identifiers/@");
    EXPECT_EQ(entries.at(23), ">files/F/config/probes/" + name + "/wedge/#0/probeInset/@");
    EXPECT_EQ(entries.at(24), "files/F/action/savewedge/@");
    EXPECT_EQ(categories(), (QStringList{"wedge_identifiers", "wedge_settings", "wedge_advsettings"}));
}

TEST_F(MenuConfigPagesTest, probeAndWedgeOfNoProbeThrowBeforeMakingACategory)
{
    EXPECT_THROW(MenuBuilder::menuProbe(nullptr), zor::Exception);
    EXPECT_THROW(MenuBuilder::menuWedge(nullptr), zor::Exception);
    // An empty list shows that the null check comes before the first addCategory call, so a failed
    // call leaves no pages behind.
    EXPECT_TRUE(categories().isEmpty());
}

TEST_F(MenuConfigPagesTest, partListIsFileRelativeWithTheFourBevelsBySixDimensions)
{
    const QStringList entries = MenuBuilder::menuPart("F");
    ASSERT_EQ(entries.size(), 48);
    // The entries lack the "files/F/" prefix of the other menus, because the view that shows them
    // has the file as its root.
    EXPECT_EQ(entries.at(0), "misc/part_properties/@");
    EXPECT_EQ(entries.at(13), ">config/part/weld/#0/weldtype/@");
    // The bevel rows start at 21 with six dimensions each, so a row is at 21 + 6 * bevel +
    // dimension. The last dimension of the fourth bevel is at 21 + 18 + 5 = 44, and the
    // calibration block page follows at 45.
    EXPECT_EQ(entries.at(21), ">config/part/weld/#0/topLeftBevel/width/@");
    EXPECT_EQ(entries.at(26), ">config/part/weld/#0/topLeftBevel/offsetX/@");
    EXPECT_EQ(entries.at(27), ">config/part/weld/#0/bottomLeftBevel/width/@");
    EXPECT_EQ(entries.at(44), ">config/part/weld/#0/bottomRightBevel/offsetX/@");
    EXPECT_EQ(entries.at(45), "misc/part_calblock/@");
    EXPECT_EQ(entries.at(47), ">config/part/calBlockSerial/@");
    EXPECT_EQ(categories(), (QStringList{"part_properties", "part_id", "part_weld", "part_calblock"}));

    // Shown in a view rooted at the file, as the tool box shows it.
    ParamTreeView view(nullptr, QStringLiteral("partTree"));
    view.setParams(entries);
    view.setRoot(open.file, true);
    view.show();
    zor::commonui::test::processEvents();
    QStringList top;
    for (int r = 0; r < view.model()->rowCount(); ++r)
        top << view.model()->index(r, 0).data().toString();
    ASSERT_FALSE(top.isEmpty());
    EXPECT_EQ(top.first(), "Properties") << top.join(',').toStdString();
    // The first page having children shows that the relative paths were resolved from the file.
    EXPECT_GT(view.model()->rowCount(view.model()->index(0, 0)), 0);
}

TEST_F(MenuConfigPagesTest, aSingleVWeldShowsItsBevelRowsInTheSameListInItsOrder)
{
    using WeldType = zor::enums::Weld::Type;
    zor::config::Part& part = open.file->config().part();
    // Sets thickness and weld type in one transaction, so they are validated together. The result
    // tells whether the change was committed, and the callers assert it, since the rows mean
    // nothing after a cancelled change.
    const auto setType = [&part](WeldType::E type) {
        Transaction guard;
        part.thickness.setValue(zor::datatype::Length(30));
        part.weld()->weldType.setValue(zor::config::WeldTypeValue(type));
        return guard.validateAndCommitOrCancel();
    };
    // Starts without a weld so that the bevel rows have to appear later in a view that is already
    // showing.
    ASSERT_TRUE(setType(WeldType::NONE));
    ParamTreeView view(nullptr, QStringLiteral("weldTree"));
    view.setParams(MenuBuilder::menuPart("F"));
    view.setRoot(open.file, true);
    view.show();
    zor::commonui::test::processEvents();
    // Each row by its owner and name: "topLeftBevel/angle", "part/thickness".
    const auto weldRows = [&view] {
        QStringList rows;
        for (int r = 0; r < view.model()->rowCount(); ++r) {
            const QModelIndex page = view.model()->index(r, 0);
            if (page.data().toString() != "Weld Geometry")
                continue;
            Transaction guard;
            for (int c = 0; c < view.model()->rowCount(page); ++c) {
                auto* param =
                    view.model()->index(c, 0, page).data(zor::param::Model::ParamRole).value<zor::param::Param*>();
                // A display companion is a child of the leaf it shows.
                QString path = param->path();
                // A path ending in "topLeftBevel/angle/angle_ui" first loses its last segment, and
                // the last two of the rest give "topLeftBevel/angle". Without this step the row
                // would read "angle/angle_ui" and match no entry of the list.
                if (path.endsWith("_ui"))
                    path = path.section('/', 0, -2);
                rows << path.section('/', -2);
            }
        }
        return rows;
    };
    const QStringList none = weldRows();
    for (const QString& row : none)
        EXPECT_FALSE(row.contains("Bevel/")) << row.toStdString();
    // The view keeps its parameter list; only the weld type changes, and the events run next let
    // the rows follow it.
    ASSERT_TRUE(setType(WeldType::SINGLE_V));
    zor::commonui::test::processEvents();
    const QStringList singleV = weldRows();
    QStringList bevels;
    for (const QString& row : singleV)
        if (row.contains("Bevel/"))
            bevels << row;
    // Without a bevel row the loop below would check nothing and still pass.
    ASSERT_FALSE(bevels.isEmpty()) << singleV.join(',').toStdString();
    // The list's order: the bevels top left, bottom left, top right, bottom right, each by its dimensions.
    const QStringList order = MenuBuilder::menuPart("F");
    // indexOf gives -1 for a row that is not in the list. Starting at -1 and asking for a greater
    // index therefore catches a missing row as well as one out of order.
    int last = -1;
    for (const QString& row : bevels) {
        // "/offset" does not match a name ending in "offsetX", so both are named.
        EXPECT_FALSE(row.endsWith("/radius") || row.endsWith("/offset") || row.endsWith("/offsetX"))
            << row.toStdString();
        const int at = order.indexOf(">config/part/weld/#0/" + row + "/@");
        EXPECT_GT(at, last) << row.toStdString();
        last = at;
    }
}

TEST_F(MenuConfigPagesTest, aSingleElementProbeHidesTheArrayRowsAndKeepsTheRest)
{
    // Builds the probe and a new view for each class and collects the row names by page title. The
    // view is gone when the lambda returns, before the next call sets up another probe. Top rows
    // without children, such as the type, add no entry.
    const auto pageRows = [this](const QString& probeClass) {
        zor::config::Probe* probe = onlyProbe(probeClass);
        ParamTreeView view(nullptr, QStringLiteral("probeTree"));
        view.setRoot(zor::param::System::instance(), false);
        view.setFileId("F");
        view.setParams(MenuBuilder::menuProbe(probe));
        view.show();
        zor::commonui::test::processEvents();
        QMap<QString, QStringList> rows;
        Transaction guard;
        for (int r = 0; r < view.model()->rowCount(); ++r) {
            const QModelIndex page = view.model()->index(r, 0);
            for (int c = 0; c < view.model()->rowCount(page); ++c) {
                QString name = view.model()
                                   ->index(c, 0, page)
                                   .data(zor::param::Model::ParamRole)
                                   .value<zor::param::Param*>()
                                   ->objectName();
                // Display leaves carry the suffix "_ui"; dropping its three characters turns
                // "model_ui" into "model", so the names compare equal whichever leaf is shown.
                if (name.endsWith("_ui"))
                    name.chop(3);
                rows[page.data().toString()] << name;
            }
        }
        return rows;
    };
    const QMap<QString, QStringList> array = pageRows("config::Probe1d");
    const QMap<QString, QStringList> mono = pageRows("config::ProbeMono");
    EXPECT_EQ(mono.value("Identifiers"), (QStringList{"manufacturer", "model", "serial"}));
    EXPECT_EQ(array.value("Identifiers"), mono.value("Identifiers"));
    // Finding the row for the array probe first proves that the name is right, so its absence for
    // the single element probe means that it is hidden.
    EXPECT_TRUE(array.value("Adv. Settings").contains("nbElementsDim1"))
        << array.value("Adv. Settings").join(',').toStdString();
    EXPECT_FALSE(mono.value("Adv. Settings").contains("nbElementsDim1"))
        << mono.value("Adv. Settings").join(',').toStdString();
    EXPECT_FALSE(mono.value("Adv. Settings").contains("elementPitchDim1"));
}
