/*
 * Tests the item model that presents a parameter tree to Qt views: lazy fetching, roles, property
 * columns, editing, drag data, path lookup and refreshes. The fixture hangs one branch with three
 * leaves under the shared System, and the fixture's tests each build their own Model on some part
 * of that tree. Row numbers in the assertions follow the order of creation in SetUp: length is 0,
 * number 1, text 2, and a leaf that a test adds comes at 3. Where the model reacts to a committed
 * change through the event loop, events are pumped before signals or row counts are checked.
 */
#include "param/model/Model.h"

#include "param/value/BaseType.h"
#include "param/leaf/LeafInput.h"
#include "param/LocalDevice.h"
#include "param/value/MeasuredTypes.h"
#include "param/leaf/MenuCategory.h"
#include "param/Param.h"
#include "param/model/Prefs.h"
#include "param/Proxy.h"
#include "param/System.h"
#include "param/Transaction.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QMimeData>
#include <QSettings>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace zor::param;
using zor::datatype::Length;

namespace {

using DoubleLeaf = LeafInput<zor::datatype::Double>;
using TextLeaf = LeafInput<zor::BaseType<QString>>;

// A leaf with a numeric value whose widget properties say action, so that the value type and the
// properties ask for different widget hints.
class ActionLeaf : public DoubleLeaf
{
public:
    using DoubleLeaf::DoubleLeaf;
    Param::WidgetProps widgetProperties() const override { return Param::WidgetProps(Param::WP_ACTION); }
};

void processEvents()
{
    // Several passes give work that a handler posts in turn a chance to run; the fixed count keeps
    // the helper from waiting forever.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

class ModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The System outlives a single test and is shared; only the branch below is built anew
        // each time.
        if (!System::exists())
            System::create();
        Transaction guard;
        branch = new Param(System::instance(), QStringLiteral("branch"));
        // The only leaf built with the extra true argument;
        // indexFromPathFollowsNumbersAndCompanions expects a companion named length_ui on it.
        length = new LeafInput<Length>(branch, QStringLiteral("length"), Length(1.0), true);
        number = new DoubleLeaf(branch, QStringLiteral("number"), zor::datatype::Double(2.0));
        text = new TextLeaf(branch, QStringLiteral("text"), zor::BaseType<QString>(QStringLiteral("abc")));
        guard.validateAndCommitOrCancel();
    }
    void TearDown() override
    {
        Transaction guard;
        // The leaves are children of the branch and are not deleted one by one, which is also why
        // a test may delete one of them early.
        delete branch;
        guard.validateAndCommitOrCancel();
    }

    Param* branch = nullptr;
    LeafInput<Length>* length = nullptr;
    DoubleLeaf* number = nullptr;
    TextLeaf* text = nullptr;
};

TEST_F(ModelTest, rowsAreFetchedLazily)
{
    Model model(branch);
    // Before the first fetch the model reports no rows and yet says that it has children; a view
    // needs both answers to offer expansion without loading the subtree.
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_TRUE(model.hasChildren());
    EXPECT_TRUE(model.canFetchMore(QModelIndex()));
    model.fetchMore(QModelIndex());
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_FALSE(model.canFetchMore(QModelIndex()));
    model.addColumn(new Model::PropertyColumn("uiNameLong", QString()));
    // Rows hang below column 0 only, as Qt views expect, so an index in the second column has
    // none.
    EXPECT_EQ(model.rowCount(model.index(0, 1)), 0);
    EXPECT_EQ(model.paramForIndex(model.index(1, 0)), number);
    EXPECT_EQ(model.parent(model.index(1, 0)), QModelIndex());
}

TEST_F(ModelTest, childlessRootIsPopulatedByRowCount)
{
    Model model(number);
    EXPECT_EQ(model.rowCount(), 0);
    // With nothing below the root, no fetch is offered once the row count has been asked for,
    // unlike the branch in the test above.
    EXPECT_FALSE(model.canFetchMore(QModelIndex()));
}

TEST_F(ModelTest, nullRootShowsTheStaticNullParameter)
{
    Model model(nullptr);
    EXPECT_EQ(model.root(), Transaction::staticNullParam());
    QSignalSpy spy(&model, &Model::rootChanged);
    // The cast picks the pointer overload, since setRoot also takes a path string. Setting null
    // again still emits, with the text NULL in place of a path.
    model.setRoot(static_cast<Param*>(nullptr));
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), "NULL");
}

TEST_F(ModelTest, rootSlotIgnoresBlanksAndUnknownPaths)
{
    Model model(number);
    QSignalSpy spy(&model, &Model::rootChanged);
    // Were the blank stripped, this would resolve to /branch and emit. The second path names no
    // parameter and the third is the root already set, so all three calls stay silent.
    model.setRoot(QStringLiteral("/bra nch"));
    model.setRoot(QStringLiteral("/nothing"));
    model.setRoot(QStringLiteral("/branch/number"));
    EXPECT_EQ(spy.size(), 0);
    model.setRoot(QStringLiteral("/branch"));
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), "/branch");
    EXPECT_EQ(model.root(), branch);
}

TEST_F(ModelTest, headerNamesTheParamColumn)
{
    Model model(branch);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Param");
    // Only column 0 has a title of its own here. Calling the base class on the same object keeps
    // the expectation independent of what Qt returns for an unnamed section.
    EXPECT_EQ(model.headerData(1, Qt::Horizontal), model.QAbstractItemModel::headerData(1, Qt::Horizontal));
}

TEST_F(ModelTest, rolesDescribeTheParameter)
{
    Model model(branch);
    model.fetchMore(QModelIndex());
    // The invalid index stands for the root, which is not a row itself but can still be asked for
    // its parameter.
    EXPECT_EQ(model.data(QModelIndex(), Model::ParamRole).value<Param*>(), branch);
    const QModelIndex numberIndex = model.index(1, 0);
    EXPECT_EQ(model.data(numberIndex).toDouble(), 2.0);
    EXPECT_TRUE(model.data(numberIndex, Model::ValidRole).toBool());
    EXPECT_FALSE(model.data(numberIndex, Model::HiddenRole).toBool());
    EXPECT_TRUE(model.data(numberIndex, Model::TraitsRole).isValid());
    EXPECT_FALSE(model.data(numberIndex, Model::ContentsStringRole).toString().isEmpty());
    EXPECT_EQ(model.data(numberIndex, Model::WidgetHintRole).value<Model::WidgetHint>(), Model::WH_NUMBER);
    EXPECT_EQ(model.data(model.index(2, 0), Model::WidgetHintRole).value<Model::WidgetHint>(), Model::WH_TEXT);
    EXPECT_FALSE(model.data(numberIndex, 999).isValid());
    EXPECT_TRUE(model.flags(numberIndex) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(numberIndex) & Qt::ItemIsDragEnabled);
}

TEST_F(ModelTest, actionHintWinsOverNumericValue)
{
    {
        Transaction guard;
        new ActionLeaf(branch, QStringLiteral("action"), zor::datatype::Double(1.0));
        guard.validateAndCommitOrCancel();
    }
    Model model(branch);
    model.fetchMore(QModelIndex());
    const QModelIndex action = model.index(3, 0);
    // A plain double leaf gives WH_NUMBER, as rolesDescribeTheParameter shows, so the action
    // property must be considered before the value type.
    EXPECT_EQ(model.data(action, Model::WidgetHintRole).value<Model::WidgetHint>(), Model::WH_ACTION);
    EXPECT_FALSE(model.data(action, Model::MenuCategoryRole).toBool());
    // A root is never a row of its own model, so reading the hint of the branch takes a model
    // rooted one level higher.
    Model groupModel(System::instance());
    groupModel.fetchMore(QModelIndex());
    bool complete = false;
    const QModelIndex group = groupModel.indexFromPath(QStringLiteral("branch"), &complete);
    EXPECT_TRUE(complete);
    EXPECT_EQ(groupModel.data(group, Model::WidgetHintRole).value<Model::WidgetHint>(), Model::WH_NONE);
}

TEST_F(ModelTest, editingRunsThroughATransactionAndRefreshesTheRow)
{
    Model model(branch);
    model.fetchMore(QModelIndex());
    QSignalSpy spy(&model, &Model::dataChanged);
    EXPECT_TRUE(model.setData(model.index(1, 0), QVariant(5.0)));
    // Only the edit role writes, and the invalid index is refused too. The value read below is
    // 5.0, so neither attempt with 6.0 got through.
    EXPECT_FALSE(model.setData(model.index(1, 0), QVariant(6.0), Qt::DisplayRole));
    EXPECT_FALSE(model.setData(QModelIndex(), QVariant(6.0)));
    {
        Transaction guard;
        EXPECT_DOUBLE_EQ(double(number->get()), 5.0);
    }
    processEvents();
    // At least one signal is required rather than exactly one; the last one has to name the edited
    // row.
    ASSERT_GE(spy.size(), 1);
    EXPECT_EQ(spy.last().at(0).value<QModelIndex>(), model.index(1, 0));
}

TEST_F(ModelTest, changedChildListIsDroppedAndFetchedAgain)
{
    QTreeView view;
    Model model(System::instance());
    QSortFilterProxyModel sorter;
    sorter.setSourceModel(&model);
    view.setModel(&sorter);
    view.show();
    bool complete = false;
    const QModelIndex branchIndex = model.indexFromPath(QStringLiteral("branch"), &complete);
    ASSERT_TRUE(complete);
    // Expanding makes the view fetch the branch through the sorter, so both models hold the three
    // rows before the list changes.
    view.expand(sorter.mapFromSource(branchIndex));
    processEvents();
    EXPECT_EQ(model.rowCount(branchIndex), 3);
    EXPECT_EQ(sorter.rowCount(sorter.mapFromSource(branchIndex)), 3);
    {
        Transaction guard;
        new TextLeaf(branch, QStringLiteral("added"));
        // A model is already watching here, so the branch is marked as well. Tests that add a leaf
        // before they build their Model do without this.
        branch->markAffected();
        guard.validateAndCommitOrCancel();
    }
    processEvents();
    // The old index belongs to the child list that was dropped, so the branch is looked up again
    // before its rows are fetched; using branchIndex further would be wrong.
    const QModelIndex again = model.indexFromPath(QStringLiteral("branch"), &complete);
    model.fetchMore(again);
    EXPECT_EQ(model.rowCount(again), 4);
    EXPECT_EQ(model.paramForIndex(model.index(3, 0, again))->objectName(), "added");
    processEvents();
    EXPECT_EQ(sorter.rowCount(sorter.mapFromSource(again)), 4);
}

TEST_F(ModelTest, dragOfOneRowInThreeColumnsCarriesOnePath)
{
    Model model(branch);
    model.setPropertyColumns({"uiNameLong", "value", "objectNameRO"});
    ASSERT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "value");
    model.fetchMore(QModelIndex());
    // Three cells of one row: the paths must be gathered per parameter, or /branch/number would
    // appear three times.
    const QModelIndexList selection = {model.index(1, 0), model.index(1, 1), model.index(1, 2)};
    // mimeData hands its result over to the caller, hence the owning pointer.
    std::unique_ptr<QMimeData> mime(model.mimeData(selection));
    QByteArray paths = mime->data("application/x-layout-parampath");
    QDataStream stream(&paths, QIODevice::ReadOnly);
    QStringList list;
    stream >> list;
    EXPECT_EQ(list, QStringList({"/branch/number"}));
    EXPECT_EQ(mime->text().count('\n'), 1);
    const QByteArray doc = mime->data("application/x-param-document");
    EXPECT_TRUE(doc.contains("<number")) << doc.constData();
    EXPECT_FALSE(doc.contains("leafOldValue"));
}

TEST_F(ModelTest, propertyColumnIsEditableOnlyForWritableLeafProperties)
{
    Model model(System::instance());
    model.setPropertyColumns({"value"});
    bool complete = false;
    const QModelIndex group = model.indexFromPath(QStringLiteral("branch"), &complete);
    const QModelIndex leaf = model.indexFromPath(QStringLiteral("branch/number"), &complete);
    // The drag flag is masked out, so the test leaves open whether a group can be dragged. What
    // remains must be selectable and nothing else, since a group has no value to write.
    EXPECT_EQ(model.flags(group) & ~Qt::ItemIsDragEnabled, Qt::ItemIsSelectable);
    EXPECT_TRUE(model.flags(leaf) & Qt::ItemIsEditable);
}

TEST_F(ModelTest, indexFromPathFollowsNumbersAndCompanions)
{
    Model model(branch);
    bool complete = false;
    // #0 picks the first child, length, and @ steps to its companion. Nothing was fetched
    // beforehand, so the lookup has to work on a fresh model. #7 lies beyond the three children
    // and gives an invalid index.
    const QModelIndex companion = model.indexFromPath(QStringLiteral("#0/@"), &complete);
    EXPECT_TRUE(complete);
    ASSERT_NE(model.paramForIndex(companion), nullptr);
    EXPECT_EQ(model.paramForIndex(companion)->objectName(), "length_ui");
    const QModelIndex missing = model.indexFromPath(QStringLiteral("#7"), &complete);
    EXPECT_FALSE(complete);
    EXPECT_FALSE(missing.isValid());
}

TEST_F(ModelTest, unitSystemChangeRefreshesEverything)
{
    testkit::LocalDevice device(System::instance());
    Prefs* prefs = nullptr;
    {
        Transaction guard;
        prefs = Prefs::create(System::instance(), QStringLiteral("prefs"));
    }
    {
        // The inner scope ends the model before the preferences are destroyed. No leaf of the
        // branch is written, yet a refresh starting at row 0 must arrive.
        Model model(branch);
        model.fetchMore(QModelIndex());
        QSignalSpy spy(&model, &Model::dataChanged);
        {
            Transaction guard;
            prefs->unitSystem()->setValue(Prefs::UnitSystem::TType(zor::enums::Prefs::UnitSystem::IMPERIAL));
            guard.validateAndCommitOrCancel();
        }
        processEvents();
        ASSERT_GE(spy.size(), 1);
        EXPECT_EQ(spy.first().at(0).value<QModelIndex>(), model.index(0, 0));
    }
    // The preferences hang under the System, not under the branch, so TearDown would not remove
    // them.
    Prefs::destroy();
}

TEST_F(ModelTest, rowOfADestroyedParameterIsInertUntilRefreshed)
{
    Model model(branch);
    model.fetchMore(QModelIndex());
    const QModelIndex textIndex = model.index(2, 0);
    Proxy* proxy = model.proxyForIndex(textIndex);
    {
        Transaction guard;
        delete text;
        text = nullptr;
        guard.validateAndCommitOrCancel();
    }
    // Events are deliberately not pumped here: the row is still present while its parameter is
    // gone. The proxy taken earlier stays usable and reports the loss, and the old index answers
    // with nothing instead of reaching the deleted leaf.
    EXPECT_FALSE(proxy->hasTarget());
    EXPECT_THROW(proxy->checkedTarget(), Proxy::Exception);
    EXPECT_FALSE(model.data(textIndex).isValid());
    EXPECT_EQ(model.flags(textIndex), Qt::NoItemFlags);
    EXPECT_FALSE(model.setData(textIndex, QVariant(QStringLiteral("x"))));
}

TEST_F(ModelTest, aRefreshReachesAViewBehindASortProxy)
{
    Model model(branch);
    model.fetchMore(QModelIndex());
    QSortFilterProxyModel sorter;
    sorter.setSourceModel(&model);
    // Asking for the row count makes the sorter build its mapping; without one it would have no
    // rows to forward a change for.
    ASSERT_GT(sorter.rowCount(), 0);
    QSignalSpy spy(&sorter, &QSortFilterProxyModel::dataChanged);
    model.setDisplayOption(1);
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy.first().at(0).value<QModelIndex>(), sorter.index(0, 0));
    EXPECT_EQ(spy.first().at(1).value<QModelIndex>().row(), sorter.rowCount() - 1);
}

TEST_F(ModelTest, displayOptionRefreshesOnlyWhenItChanges)
{
    Model model(branch);
    model.fetchMore(QModelIndex());
    QSignalSpy spy(&model, &Model::dataChanged);
    // 0 is the starting value, so setting it emits nothing, while 1 emits once. Without columns
    // the option reads -1, and new columns start again at 0, not at the earlier 1.
    model.setDisplayOption(0);
    EXPECT_EQ(spy.size(), 0);
    model.setDisplayOption(1);
    EXPECT_EQ(spy.size(), 1);
    model.clearColumns();
    EXPECT_EQ(model.displayOption(), -1);
    model.setPropertyColumns({"value"});
    EXPECT_EQ(model.displayOption(), 0);
}

TEST_F(ModelTest, menuCategoryRowsAreMarkedAndEditable)
{
    {
        Transaction guard;
        new MenuCategory(branch, QStringLiteral("probe_page"), QStringLiteral("Page"));
        guard.validateAndCommitOrCancel();
    }
    Model model(branch);
    model.fetchMore(QModelIndex());
    const QModelIndex category = model.index(3, 0);
    EXPECT_TRUE(model.data(category, Model::MenuCategoryRole).toBool());
    // No widget hint does not mean read-only: the row is editable all the same.
    EXPECT_EQ(model.data(category, Model::WidgetHintRole).value<Model::WidgetHint>(), Model::WH_NONE);
    EXPECT_TRUE(model.flags(category) & Qt::ItemIsEditable);
    EXPECT_EQ(model.data(category, Model::UiNameShortRole).toString(), "Page");
}

TEST(MenuCategoryTest, changesAreRememberedInTheSettings)
{
    if (!System::exists())
        System::create();
    // A state remembered from an earlier run would otherwise decide whether the writes below count
    // as changes.
    QSettings().clear();
    Transaction guard;
    auto* open = new MenuCategory(System::instance(), QStringLiteral("probe_general"), QStringLiteral("General"));
    auto* locked = new MenuCategory(System::instance(), QStringLiteral("probe_locked"), QStringLiteral("Locked"));
    locked->setLockState(Param::LOCKED);
    EXPECT_EQ(int(open->widgetProperties()), 0x203);
    EXPECT_EQ(open->typeName(), "param::MenuCategory");
    // A refused write must not reach the settings either, so no key appears for the locked
    // category.
    EXPECT_FALSE(locked->setValue(zor::BaseType<bool>(true)));
    EXPECT_FALSE(QSettings().contains("menuStates/probe_locked"));
    EXPECT_TRUE(open->setValue(zor::BaseType<bool>(true)));
    // The key is menuStates/ plus the object name, and it is there before the transaction is
    // committed. Writing the same value again returns false because nothing changes.
    EXPECT_EQ(QSettings().value("menuStates/probe_general"), QVariant(true));
    EXPECT_FALSE(open->setValue(zor::BaseType<bool>(true)));
    delete open;
    delete locked;
    guard.validateAndCommitOrCancel();
}

} // namespace
