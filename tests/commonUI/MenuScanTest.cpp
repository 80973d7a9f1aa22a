/*
 * Checks the entry list that MenuBuilder::menuScan makes for a scan, and what a ParamTreeView then
 * shows of it. The list itself is the same for the scan kinds tested, with the scan's path filled
 * in; which rows and pages appear is settled in the view. The fixture therefore sets up a
 * configuration with one scan, and show() builds the list and puts it in a view whose model the
 * helpers read back as names and titles. Further tests cover the categories made along the way,
 * their stored open states, a scan replaced while shown, and an edit with its undo.
 */
#include "commonUI/menubuilder/MenuBuilder.h"

#include "commonUI/ParamRowsKit.h"
#include "commonUI/ParamTreeView.h"
#include "config/ConfigEnvironment.h"
#include "config/ConfigTestKit.h"
#include "config/file/File.h"
#include "config/scan/Scan.h"
#include "config/ScanTestKit.h"
#include "param/leaf/MenuCategory.h"
#include "param/model/Model.h"
#include "param/Action.h"
#include "param/ActionList.h"
#include "param/ParamList.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"

#include <QDoubleSpinBox>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using zor::config::test::OpenFile;
using zor::config::test::scanAt;
using zor::param::Transaction;

namespace {

// The setting a row shows, by its name in the scan.
QString nameOf(const QModelIndex& index)
{
    // The row's parameter may be the display counterpart of a setting. Its suffix is cut so that
    // tests can use the plain name: "gain_ui" becomes "gain", while "userType" stays as it is.
    QString name = index.data(zor::param::Model::ParamRole).value<zor::param::Param*>()->objectName();
    if (name.endsWith(QLatin1String("_ui")))
        name.chop(3);
    return name;
}

// What a tree view shows: each top-level row's name, its children's names indented below it.
QStringList shownRows(const QAbstractItemModel* model, const QModelIndex& parent = {}, const QString& indent = {})
{
    QStringList rows;
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const QModelIndex index = model->index(r, 0, parent);
        rows << indent + index.data().toString() + " = " + nameOf(index);
        // Each level passes a longer indent down, so the joined text reads as a tree in a failure
        // message.
        rows << shownRows(model, index, indent + QStringLiteral("  "));
    }
    return rows;
}

QStringList topRows(const QAbstractItemModel* model)
{
    QStringList rows;
    for (int r = 0; r < model->rowCount(); ++r)
        rows << model->index(r, 0).data().toString();
    return rows;
}

// Returns the setting names under the first top-level row with the given title. If there is none,
// the result is a single "no page ..." entry, so a failed comparison prints the reason.
QStringList childRows(const QAbstractItemModel* model, const QString& page)
{
    for (int r = 0; r < model->rowCount(); ++r) {
        const QModelIndex index = model->index(r, 0);
        if (index.data().toString() != page)
            continue;
        QStringList rows;
        for (int c = 0; c < model->rowCount(index); ++c)
            rows << nameOf(model->index(c, 0, index));
        return rows;
    }
    return {QStringLiteral("no page ") + page};
}

// The pages in the order a scan's list gives them; the product and the scan hide some of them.
const QStringList pageOrder{
    "Type", "Gain", "Acquisition Area", "Focusing",    "TOFD",          "Straightening", "LW Removal",
    "TX",   "RX",   "DGS Options",      "DAC Options", "Probe Connect", "Elements",      "Statistics"};

// Accepts pages in strictly rising position, with gaps allowed. Type, Gain, TX gives 0, 1, 7 and
// passes; TX, Gain gives 7, 1 and fails. A repeated title fails because its position is not
// greater than the last. An unknown title gives -1, which fails even in first place because last
// also starts at -1.
bool inPageOrder(const QStringList& top)
{
    int last = -1;
    for (const QString& page : top) {
        const int at = pageOrder.indexOf(page);
        if (at <= last)
            return false;
        last = at;
    }
    return true;
}

class MenuScanTest : public ::testing::Test
{
protected:
    // Opens the file "S1" for the product "arvixplus" and clears the stored page states, so that
    // pages start from their defaults unless a test stores something first.
    MenuScanTest()
        : open(QStringLiteral("S1"), QStringLiteral("arvixplus"))
    {
        QSettings().remove(QStringLiteral("menuStates"));
    }
    ~MenuScanTest() override { QSettings().remove(QStringLiteral("menuStates")); }

    // Sets the configuration up with the given probes and a single scan of the given class, so
    // index 0 is that scan.
    zor::config::Scan* onlyScan(const QStringList& probes, const QString& scanClass)
    {
        zor::config::test::setUp(open.file->config(), probes, {scanClass});
        return scanAt(open.file->config(), 0);
    }

    // The scan's page list in a tree view rooted at the parameter root, as the scan list view shows it.
    void show(zor::config::Scan* scan)
    {
        view = std::make_unique<ParamTreeView>(nullptr, QStringLiteral("scanTree"));
        view->setRoot(zor::param::System::instance(), false);
        view->setFileId(QStringLiteral("S1"));
        view->setParams(MenuBuilder::menuScan(scan));
        view->resize(400, 900);
        view->show();
        // The event loop runs once here so that the rows are in place before a test reads the
        // model.
        zor::commonui::test::processEvents();
    }

    // Members are destroyed in reverse order, so the view goes first, while the file that show()
    // displayed in it is still open.
    OpenFile open;
    std::unique_ptr<ParamTreeView> view;
};

} // namespace

TEST_F(MenuScanTest, everyKindGetsTheSame101EntriesInPageOrder)
{
    const struct
    {
        const char* probe;
        const char* scan;
    } kinds[] = {{"config::Probe1d", "config::SScan"},
                 {"config::Probe1d", "config::LScan"},
                 {"config::ProbeMono", "config::Conventional"},
                 {"config::ProbeMono", "config::TOFD"}};
    QStringList first;
    for (const auto& kind : kinds) {
        zor::config::Scan* scan = onlyScan({QLatin1String(kind.probe)}, QLatin1String(kind.scan));
        QString scanPath;
        {
            // The path is read in a short transaction that has ended before menuScan is called.
            Transaction guard;
            scanPath = scan->path();
        }
        const QStringList entries = MenuBuilder::menuScan(scan);
        // An ASSERT is used because the fixed positions read below, up to 100, need the full
        // length.
        ASSERT_EQ(entries.size(), 101) << kind.scan;
        EXPECT_EQ(entries.at(0), "files/S1/action/addscan/@");
        EXPECT_EQ(entries.at(1), "files/S1/action/deletescan/@");
        EXPECT_EQ(entries.at(2), scanPath + "/userType/@");
        EXPECT_EQ(entries.at(3), "files/S1/misc/scan_gain/@");
        EXPECT_EQ(entries.at(4), ">" + scanPath + "/gain/@");
        EXPECT_EQ(entries.at(6), ">files/S1/action/setrefgain/@");
        EXPECT_EQ(entries.at(100), ">" + scanPath + "/samplesPerMm/@");
        QStringList pages;
        for (const QString& entry : entries)
            if (entry.startsWith(QLatin1String("files/S1/misc/")))
                pages << entry.mid(14).chopped(2);
        EXPECT_EQ(pages, (QStringList{"scan_gain", "scan_acqarea", "scan_focusing", "scan_tofd", "scan_straightening",
                                      "scan_lwremoval", "scan_tx", "scan_rx", "scan_dgsoptions", "scan_dacoptions",
                                      "scan_probeconnect", "scan_elements", "scan_stats"}));
        QStringList generic = entries;
        // The scan's own path is part of its entries, so it is replaced by a marker before lists
        // of different scans are compared. The first kind's list becomes the reference for the
        // others.
        generic.replaceInStrings(scanPath, QStringLiteral("<scan>"));
        if (first.isEmpty())
            first = generic;
        EXPECT_EQ(generic, first) << kind.scan;
    }
    EXPECT_TRUE(first.contains(">files/S1/action/autogainadjust/@"));
    EXPECT_TRUE(first.contains("><scan>/filtersSelections/#5/@"));
    EXPECT_TRUE(first.contains("><scan>/dacTolerance/#2/tol/@"));
}

TEST_F(MenuScanTest, categoriesAreMadeOnceInCreationOrderWithTheirDefaultStates)
{
    zor::config::Scan* scan = onlyScan({"config::Probe1d"}, "config::SScan");
    MenuBuilder::menuScan(scan);
    QStringList made;
    QStringList opened;
    {
        Transaction guard;
        for (zor::param::Param* child : open.file->misc().children())
            if (auto* category = dynamic_cast<zor::param::MenuCategory*>(child)) {
                made << category->objectName();
                // The category's value is its open state, so this gathers the pages that are open
                // by default.
                if (category->get().value())
                    opened << category->objectName();
            }
    }
    // This is the order of the children in misc, not the order of the pages in the menu. The TOFD
    // category, for instance, is made after the statistics one but listed right after focusing.
    EXPECT_EQ(made, (QStringList{"scan_gain", "scan_acqarea", "scan_focusing", "scan_tx", "scan_rx",
                                 "scan_probeconnect", "scan_elements", "scan_stats", "scan_tofd", "scan_straightening",
                                 "scan_lwremoval", "scan_dgsoptions", "scan_dacoptions"}));
    EXPECT_EQ(opened, (QStringList{"scan_gain", "scan_acqarea", "scan_tx", "scan_rx", "scan_tofd"}));
    MenuBuilder::menuScan(scan);
    Transaction guard;
    int count = 0;
    // Each category adds 1 and any other child 0. The count must still be 13 after the second
    // build, so existing categories are used again instead of being made twice.
    for (zor::param::Param* child : open.file->misc().children())
        count += dynamic_cast<zor::param::MenuCategory*>(child) != nullptr;
    EXPECT_EQ(count, 13);
}

TEST_F(MenuScanTest, aNullScanThrowsBeforeMakingAnyCategory)
{
    EXPECT_THROW(MenuBuilder::menuScan(nullptr), zor::Exception);
    Transaction guard;
    // The file was just opened and no other menu was built on it, so a category found here could
    // only come from the failed call.
    for (zor::param::Param* child : open.file->misc().children())
        EXPECT_EQ(dynamic_cast<zor::param::MenuCategory*>(child), nullptr) << child->objectName().toStdString();
}

TEST_F(MenuScanTest, sectorialScanShowsItsAnglesAndOnlyTheTransmittingProbe)
{
    show(onlyScan({"config::Probe1d"}, "config::SScan"));
    const QStringList top = topRows(view->model());
    EXPECT_TRUE(inPageOrder(top)) << shownRows(view->model()).join('\n').toStdString();
    for (const char* page : {"Type", "Gain", "Acquisition Area", "Focusing", "TX", "RX", "Probe Connect", "Elements"})
        EXPECT_TRUE(top.contains(page)) << page;
    for (const char* page : {"TOFD", "Straightening", "LW Removal"})
        EXPECT_FALSE(top.contains(page)) << page;
    const QStringList area = childRows(view->model(), "Acquisition Area");
    // The size is asserted first, so that a short list stops the test with a clear message before
    // its first three rows are compared.
    ASSERT_GE(area.size(), 3);
    EXPECT_EQ(area.mid(0, 3), (QStringList{"angularResolution", "startAngle", "stopAngleUser"}));
    // The single "angle" row belongs to a linear scan, as the test of a changed scan type shows. A
    // sectorial scan has start, stop and resolution in its place.
    EXPECT_FALSE(area.contains("angle"));
    const QStringList focusing = childRows(view->model(), "Focusing");
    for (const char* name : {"focalisation", "focalDistance"})
        EXPECT_TRUE(focusing.contains(name)) << name << " in " << focusing.join(',').toStdString();
    EXPECT_FALSE(focusing.contains("doubleResolution"));
    EXPECT_FALSE(focusing.contains("tandemModeToggle"));
    EXPECT_EQ(childRows(view->model(), "Probe Connect"), (QStringList{"probeNameTx"}));
}

TEST_F(MenuScanTest, conventionalScanShowsSixAcquisitionRowsAndNoTofdPages)
{
    show(onlyScan({"config::ProbeMono"}, "config::Conventional"));
    // The whole page is compared, so an additional angle row would fail as well as a missing path
    // row.
    EXPECT_EQ(childRows(view->model(), "Acquisition Area"),
              (QStringList{"startPath", "rangePath", "stopPath", "delayOffset", "waveMode", "travelMode"}));
    const QStringList top = topRows(view->model());
    EXPECT_FALSE(top.contains("TOFD"));
    EXPECT_FALSE(top.contains("Straightening"));
    EXPECT_FALSE(top.contains("LW Removal"));
}

TEST_F(MenuScanTest, tofdScanShowsItsTofdPageWholeAndBothProbes)
{
    zor::config::Config& config = open.file->config();
    zor::config::test::setUp(config, {"config::ProbeMono", "config::ProbeMono"}, {"config::TOFD"});
    zor::config::Scan* scan = scanAt(config, 0);
    zor::config::Probe *tx = nullptr, *rx = nullptr;
    {
        Transaction guard;
        tx = config.probes()[0u];
        rx = config.probes()[1u];
    }
    // Probe 0 goes in as transmitter and probe 1 as receiver. This comes before show(), so the
    // view is built from the paired scan.
    zor::config::test::pairForTofd(scan, tx, rx);
    show(scan);
    const QStringList top = topRows(view->model());
    EXPECT_TRUE(inPageOrder(top)) << top.join(',').toStdString();
    EXPECT_FALSE(childRows(view->model(), "Acquisition Area").contains("startAngle"));
    EXPECT_EQ(childRows(view->model(), "TOFD"),
              (QStringList{"lateralWavePosition", "theoreticalTimeLateralWave", "theoreticalTimeBackwall",
                           "probeCenterSpacing", "beamIntersectionDepthPct"}));
    // Pitch-catch: both probes.
    EXPECT_EQ(childRows(view->model(), "Probe Connect"), (QStringList{"probeNameTx", "probeNameRx"}));
    const QStringList area = childRows(view->model(), "Acquisition Area");
    EXPECT_EQ(area.mid(0, 4), (QStringList{"startPath", "rangePath", "stopPath", "delayOffset"}));
}

TEST_F(MenuScanTest, pagesOpenFromTheirStoredStatesOrDefaults)
{
    // Both stored values are the opposite of the defaults: focusing is closed and RX open when
    // nothing is stored. They have to be written before show(), which makes the categories and the
    // view.
    QSettings().setValue("menuStates/scan_focusing", true);
    QSettings().setValue("menuStates/scan_rx", false);
    show(onlyScan({"config::Probe1d"}, "config::SScan"));
    const auto expanded = [this](const QString& page) {
        for (int r = 0; r < view->model()->rowCount(); ++r) {
            const QModelIndex index = view->model()->index(r, 0);
            if (index.data().toString() == page)
                return view->isExpanded(index);
        }
        // A missing page is recorded as a failure here. Returning false alone would look like a
        // closed page and satisfy the EXPECT_FALSE checks. ADD_FAILURE is used because ASSERT
        // macros cannot leave a function that returns a value.
        ADD_FAILURE() << "no page " << page.toStdString();
        return false;
    };
    EXPECT_TRUE(expanded("Gain"));
    EXPECT_TRUE(expanded("TX"));
    EXPECT_TRUE(expanded("Focusing"));
    EXPECT_FALSE(expanded("RX"));
    EXPECT_FALSE(expanded("Statistics"));
}

TEST_F(MenuScanTest, anAddScanActionOfTheFileShowsAsTheFirstRow)
{
    zor::config::Scan* scan = onlyScan({"config::Probe1d"}, "config::SScan");
    {
        Transaction guard;
        // The list holds an addscan entry anyway, but it has a row only once the action exists in
        // the file.
        new zor::param::Action(&open.file->action(), QStringLiteral("addscan"));
        guard.validateAndCommitOrCancel();
    }
    show(scan);
    ASSERT_GT(view->model()->rowCount(), 1);
    Transaction guard;
    EXPECT_EQ(nameOf(view->model()->index(0, 0)), "addscan");
    // The deletescan entry comes second in the list. No such action was made, so it leaves no row
    // and the scan type moves up to row 1.
    EXPECT_EQ(nameOf(view->model()->index(1, 0)), "userType");
}

TEST_F(MenuScanTest, aNewScanTypeReplacesTheScanAndTheSameListShowsItsRows)
{
    zor::config::Scan* scan = onlyScan({"config::Probe1d"}, "config::SScan");
    show(scan);
    ASSERT_TRUE(childRows(view->model(), "Acquisition Area").contains("startAngle"));
    {
        Transaction guard;
        // Changing the user type makes the configuration put a new Scan object in the old one's
        // place.
        scan->userType.setValue(zor::config::ScanUserTypeValue(zor::enums::Scan::UserType::LINEAR_PE));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    zor::commonui::test::processEvents();
    {
        Transaction guard;
        // The old pointer is only compared from here on, not followed, since its object has been
        // replaced.
        ASSERT_NE(scanAt(open.file->config(), 0), scan);
    }
    const QStringList area = childRows(view->model(), "Acquisition Area");
    // setParams is not called again, so the paths already in the view must lead to the new scan.
    // value(0) gives an empty string for an empty list, where at(0) would assert.
    EXPECT_EQ(area.value(0), "angle") << area.join(',').toStdString();
    EXPECT_FALSE(area.contains("startAngle"));
    EXPECT_FALSE(area.contains("stopAngleUser"));
    EXPECT_FALSE(area.contains("angularResolution"));
}

TEST_F(MenuScanTest, anEditInTheScanPageIsOneUndoStepOfTheConfiguration)
{
    // A second file is opened beside the fixture's "S1". The view is set up by hand below because
    // show() is tied to the id "S1".
    OpenFile live(QStringLiteral("S2"), QStringLiteral("lumet"));
    zor::config::Scan* scan = nullptr;
    double start = 0;
    unsigned before = 0;
    {
        Transaction guard;
        scan = live.file->config().scans()[0u];
        start = double(scan->gain.get());
        // Taken as a base value, so that steps already on the stack do not matter.
        before = Transaction::undoStackDepth(live.file->config());
    }
    view = std::make_unique<ParamTreeView>(nullptr, QStringLiteral("scanTree"));
    view->setRoot(zor::param::System::instance(), false);
    view->setFileId(QStringLiteral("S2"));
    view->setParams(MenuBuilder::menuScan(scan));
    view->resize(400, 900);
    view->show();
    zor::commonui::test::processEvents();
    QModelIndex gainRow;
    for (int r = 0; r < view->model()->rowCount(); ++r) {
        const QModelIndex page = view->model()->index(r, 0);
        if (page.data().toString() == "Gain")
            gainRow = view->model()->index(0, 1, page);
    }
    ASSERT_TRUE(gainRow.isValid());
    // Makes sure that the first row of the Gain page is the gain itself. Column 1 of the same row
    // is the cell edited next.
    ASSERT_EQ(nameOf(gainRow.siblingAtColumn(0)), "gain");
    view->setCurrentIndex(gainRow);
    view->edit(gainRow);
    zor::commonui::test::processEvents();
    // An open editor is a child of the view's viewport, so it can be found there by its type.
    auto* spin = view->viewport()->findChild<QDoubleSpinBox*>();
    ASSERT_NE(spin, nullptr);
    const double target = start + 6;
    // Selecting the old text makes the typed digits replace it. With a gain of 20, the keys "26"
    // would otherwise be added to what is already there.
    spin->selectAll();
    QTest::keyClicks(spin, QString::number(target));
    QTest::keyClick(spin, Qt::Key_Return);
    zor::commonui::test::processEvents();
    {
        Transaction guard;
        EXPECT_NEAR(double(scan->gain.get()), target, 1e-9);
        // The whole edit, from typing to Return, must add exactly one step to the configuration's
        // stack.
        EXPECT_EQ(Transaction::undoStackDepth(live.file->config()), before + 1);
        EXPECT_TRUE(bool(live.file->isModified().get()));
        EXPECT_TRUE(Transaction::undoLastOnBranch(live.file->config()));
    }
    // The undo ran in the transaction above. Its scope has ended, so the restored gain is read in
    // a new one.
    Transaction guard;
    EXPECT_NEAR(double(scan->gain.get()), start, 1e-9);
}
