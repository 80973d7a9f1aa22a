/*
 * Tests ModelSortFilter, a proxy that shows rows of a parameter Model in the order of a list of
 * entries instead of the source order. setParams reads the list into a two-level tree of entries;
 * those that resolve to a shown parameter become rows, and the others wait without a row until
 * they do. Changes of the parameters arrive through events, so tests call processEvents before
 * reading rows again, whereas setParams and appendParams take effect at once. The fixture supplies
 * four parameters, a model tester and an attached tree view.
 */
#include "commonUI/ModelSortFilter.h"

#include "commonUI/ParamRowsKit.h"
#include "param/model/Model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>

using namespace zor::commonui::test;
using zor::param::Model;
using zor::param::ModelSortFilter;
using zor::param::Param;

namespace {

class ModelSortFilterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        branch = std::make_unique<Branch>(QStringLiteral("filterRows"));
        // Tests rely on this order: rows[0] is "a" and rows[3] is "d", and they have the same row
        // numbers in the source model.
        for (const char* name : {"a", "b", "c", "d"})
            rows << branch->add(QString::fromLatin1(name));
        model = new Model(branch->root, nullptr, QStringLiteral("source"));
        // Column 0 holds the long name, such as "Long a", and column 1 the value.
        model->setPropertyColumns({"uiNameLong", "value"});
        filter = std::make_unique<ModelSortFilter>(nullptr, QStringLiteral("filter"), model);
        // The model has to exist before the filter that takes it, so it gets its parent
        // afterwards. From then on the filter deletes it.
        model->setParent(filter.get());
        // Watches the filter's signals and indexes during the tests and reports inconsistencies as
        // Qt warnings, without ending the program.
        tester = std::make_unique<QAbstractItemModelTester>(filter.get(),
                                                            QAbstractItemModelTester::FailureReportingMode::Warning);
        view.setModel(filter.get());
    }
    void TearDown() override
    {
        // Goes from the users to the used: the view and the tester let go of the filter, the
        // filter takes the model with it, and the branch whose parameters the model refers to goes
        // last.
        view.setModel(nullptr);
        tester.reset();
        filter.reset();
        branch.reset();
    }

    // The long names of the rows under the parent, in row order.
    QStringList names(const QModelIndex& parent = QModelIndex()) const
    {
        QStringList out;
        for (int row = 0; row < filter->rowCount(parent); ++row)
            out << filter->index(row, 0, parent).data().toString();
        return out;
    }

    std::unique_ptr<Branch> branch;
    QList<Row*> rows;
    // Not owned here but by its QObject parent, the filter.
    Model* model = nullptr;
    std::unique_ptr<ModelSortFilter> filter;
    std::unique_ptr<QAbstractItemModelTester> tester;
    QTreeView view;
};

// The entry tree that paramsChanged reports for the list, in either form.
template <class List>
QString treeOf(ModelSortFilter& filter, const List& list)
{
    QString text;
    // The signal arrives during setParams, so the text is complete when that returns. The lambda
    // refers to a local, which is why the connection is cut before leaving. The number of bars in
    // the text is the depth: "|p" is a top entry, "||q" one below it.
    const auto connection =
        QObject::connect(&filter, &ModelSortFilter::paramsChanged, [&text](const QString& t) { text = t; });
    filter.setParams(list);
    QObject::disconnect(connection);
    return text;
}

} // namespace

TEST_F(ModelSortFilterTest, entryListIsReadIntoTopLevelAndSubEntries)
{
    // In the single-string form semicolon, comma and colon all separate entries and the blank is
    // dropped; a slash belongs to the path.
    EXPECT_EQ(treeOf(*filter, QStringLiteral("a/b; c/d,e:f")), "-ROOT-\n|a/b\n|c/d\n|e\n|f");
    EXPECT_EQ(treeOf(*filter, QStringList{"p", ">q", ">r", "s", ">t"}), "-ROOT-\n|p\n||q\n||r\n|s\n||t");
    EXPECT_EQ(treeOf(*filter, QStringList{"p", ">q"}), "-ROOT-\n|p\n||q");
    // A first sub-entry has no entry to belong to and is dropped; a second ">" stays in the path.
    EXPECT_EQ(treeOf(*filter, QStringList{">x", "c", ">>a"}), "-ROOT-\n|c\n||>a");
    // Only one ">" was taken off, and the remaining path ">a" resolves to nothing, so "c" has no
    // rows under it.
    ASSERT_EQ(names(), QStringList{"Long c"});
    EXPECT_EQ(filter->rowCount(filter->index(0, 0)), 0);
}

TEST_F(ModelSortFilterTest, noRowsBeforeTheFirstListNorAfterAnEmptyOne)
{
    EXPECT_EQ(filter->rowCount(), 0);
    // The columns come from the source and are there even without rows.
    EXPECT_EQ(filter->columnCount(), 2);
    filter->setParams(QStringList{"a", "b"});
    EXPECT_EQ(names(), (QStringList{"Long a", "Long b"}));
    filter->setParams(QStringList());
    EXPECT_EQ(filter->rowCount(), 0);
}

TEST_F(ModelSortFilterTest, rowsFollowTheListOrderAndMapToTheirParameters)
{
    // "#0" addresses a child by position, here "a". The two paths that do not resolve leave no
    // gap, so "#0" ends up in row 1.
    filter->setParams(QStringList{"c", "#0", "missing", "a/deeper", "b"});
    EXPECT_EQ(names(), (QStringList{"Long c", "Long a", "Long b"}));
    const QModelIndex value = filter->index(1, 1);
    EXPECT_EQ(filter->mapToSource(value).data(Model::ParamRole).value<Param*>(), rows[0]);
    EXPECT_DOUBLE_EQ(value.data().toDouble(), 1.0);
    EXPECT_EQ(filter->mapFromSource(filter->mapToSource(value)), value);
}

TEST_F(ModelSortFilterTest, sourceThatIsNoParameterModelOrIsDestroyedGivesNoRowsButKeepsTheEntries)
{
    QStandardItemModel other;
    other.appendRow(new QStandardItem(QStringLiteral("x")));
    filter->setParams(QStringList{"a"});
    filter->setSourceModel(&other);
    EXPECT_EQ(filter->rowCount(), 0);
    EXPECT_EQ(filter->columnCount(), 0);
    // No new setParams call: the entries outlived the foreign source and are resolved against the
    // model again.
    filter->setSourceModel(model);
    EXPECT_EQ(names(), QStringList{"Long a"});
    // Deleting a child takes it out of its QObject parent, so the filter will not delete it a
    // second time in TearDown.
    delete model;
    EXPECT_EQ(filter->rowCount(), 0);
    EXPECT_EQ(filter->columnCount(), 0);
    auto* again = new Model(branch->root, filter.get(), QStringLiteral("again"));
    again->setPropertyColumns({"uiNameLong", "value"});
    filter->setSourceModel(again);
    EXPECT_EQ(names(), QStringList{"Long a"});
}

TEST_F(ModelSortFilterTest, hiddenEntryComesBackBetweenItsShownNeighbours)
{
    filter->setParams(QStringList{"a", "b", "c"});
    branch->setShown(rows[1], false);
    processEvents();
    EXPECT_EQ(names(), (QStringList{"Long a", "Long c"}));
    // The row returns to its place in the list, not to the end.
    branch->setShown(rows[1], true);
    processEvents();
    EXPECT_EQ(names(), (QStringList{"Long a", "Long b", "Long c"}));
}

TEST_F(ModelSortFilterTest, categoryAppearsFirstWhenOneOfItsEntriesResolvesAndGoesWithTheLast)
{
    branch->category(QStringLiteral("page"));
    filter->setParams(QStringList{"a", "page", ">x", ">y", ">z"});
    EXPECT_EQ(names(), QStringList{"Long a"});
    QStringList inserted;
    // Notes level and row of the insertions in the order they arrive. The category must be
    // announced before the row under it, since a listener needs the parent first.
    QObject::connect(filter.get(), &QAbstractItemModel::rowsInserted, [&](const QModelIndex& parent, int first, int) {
        inserted << (parent.isValid() ? QStringLiteral("sub %1").arg(first) : QStringLiteral("top %1").arg(first));
    });
    Row* y = branch->add(QStringLiteral("y"));
    processEvents();
    // "y" is the second of three sub-entries but gets row 0, because "x" and "z" have no parameter
    // and take up no row.
    EXPECT_EQ(inserted, (QStringList{"top 1", "sub 0"}));
    ASSERT_EQ(names(), (QStringList{"Long a", "page title"}));
    EXPECT_EQ(names(filter->index(1, 0)), QStringList{"Long y"});
    branch->setShown(y, false);
    processEvents();
    EXPECT_EQ(names(), QStringList{"Long a"});
}

TEST_F(ModelSortFilterTest, topLevelEntryStaysWhileOneOfItsSubEntriesIsShown)
{
    filter->setParams(QStringList{"a", ">b", "c"});
    // "a" is hidden itself but stays as the parent of "b", which would otherwise have no row to
    // hang from. It goes only when "b" is hidden too.
    branch->setShown(rows[0], false);
    processEvents();
    ASSERT_EQ(names(), (QStringList{"Long a", "Long c"}));
    EXPECT_EQ(names(filter->index(0, 0)), QStringList{"Long b"});
    branch->setShown(rows[1], false);
    processEvents();
    EXPECT_EQ(names(), QStringList{"Long c"});
}

TEST_F(ModelSortFilterTest, onePathTwiceGivesTwoRowsBothRefreshedByOneChange)
{
    filter->setParams(QStringList{"b", "a", "b"});
    ASSERT_EQ(names(), (QStringList{"Long b", "Long a", "Long b"}));
    QList<int> changedRows;
    QObject::connect(filter.get(), &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& topLeft, const QModelIndex&) { changedRows << topLeft.row(); });
    EXPECT_TRUE(model->setData(model->index(1, 1), 7.0));
    processEvents();
    // One row may be reported more than once, so the numbers are sorted and reduced to a set
    // before the comparison.
    std::sort(changedRows.begin(), changedRows.end());
    changedRows.erase(std::unique(changedRows.begin(), changedRows.end()), changedRows.end());
    EXPECT_EQ(changedRows, (QList<int>{0, 2}));
    EXPECT_DOUBLE_EQ(filter->index(0, 1).data().toDouble(), 7.0);
    EXPECT_DOUBLE_EQ(filter->index(2, 1).data().toDouble(), 7.0);
}

TEST_F(ModelSortFilterTest, oneRowChangeReevaluatesOnlyTheEntriesShowingIt)
{
    filter->setParams(QStringList{"a", "b", "c", "d"});
    QSignalSpy changed(filter.get(), &QAbstractItemModel::dataChanged);
    // Calls the slot directly with a range of one source row. Lists and source have the same order
    // here, so source row 2 is also filter row 2.
    filter->srcDataChanged(model->index(2, 0), model->index(2, 1));
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>(), filter->index(2, 0));
    EXPECT_EQ(changed.at(0).at(1).value<QModelIndex>(), filter->index(2, 1));
    changed.clear();
    filter->srcDataChanged(model->index(1, 0), model->index(2, 1));
    // A range over several source rows is not narrowed down: rows 1 and 2 changed, and all four
    // entries are reported.
    EXPECT_EQ(changed.size(), 4);
}

TEST_F(ModelSortFilterTest, valueCellOfAChildHasItsParentInColumnZero)
{
    branch->category(QStringLiteral("page"));
    filter->setParams(QStringList{"page", ">a", ">b"});
    // By Qt's convention children hang from column 0, so parent() of a value cell has to name the
    // column 0 index of the parent row, whichever column was asked.
    const QModelIndex page = filter->index(0, 0);
    const QModelIndex value = filter->index(1, 1, page);
    EXPECT_EQ(filter->parent(value), page);
    EXPECT_EQ(filter->parent(filter->index(0, 1)), QModelIndex());
}

TEST_F(ModelSortFilterTest, editedValueFollowsItsRowWhenASiblingAppearsAbove)
{
    branch->category(QStringLiteral("page"));
    branch->setShown(rows[0], false);
    filter->setParams(QStringList{"page", ">a", ">b"});
    // With "a" hidden, "b" is row 0 at this point. The persistent index has to move to row 1 when
    // "a" appears, or the write below would land in "a".
    const QPersistentModelIndex edited(filter->index(0, 1, filter->index(0, 0)));
    ASSERT_EQ(edited.data(Model::ParamRole).value<Param*>(), rows[1]);
    branch->setShown(rows[0], true);
    processEvents();
    ASSERT_EQ(names(filter->index(0, 0)), (QStringList{"Long a", "Long b"}));
    EXPECT_EQ(edited.row(), 1);
    EXPECT_TRUE(filter->setData(edited, 5.0));
    zor::param::Transaction guard;
    EXPECT_DOUBLE_EQ(double(rows[1]->get()), 5.0);
    EXPECT_DOUBLE_EQ(double(rows[0]->get()), 1.0);
}

TEST_F(ModelSortFilterTest, removedParameterTakesItsRowAndComesBackWhenMadeAgain)
{
    filter->setParams(QStringList{"a", "b", "c"});
    branch->remove(rows[1]);
    processEvents();
    EXPECT_EQ(names(), (QStringList{"Long a", "Long c"}));
    // A new parameter under the old name: the entry was kept while it had no row and finds the new
    // one by its path.
    branch->add(QStringLiteral("b"));
    processEvents();
    EXPECT_EQ(names(), (QStringList{"Long a", "Long b", "Long c"}));
}

TEST_F(ModelSortFilterTest, appendedEntriesShowAtOnce)
{
    filter->setParams(QStringList{"a"});
    filter->appendParams({QStringLiteral("c"), QStringLiteral("b")});
    EXPECT_EQ(names(), (QStringList{"Long a", "Long c", "Long b"}));
}

TEST_F(ModelSortFilterTest, categoryHelpPageListsItsShownRowsInOrder)
{
    branch->category(QStringLiteral("page"));
    // The hidden row must be missing from the help page, and the remaining ones follow the list,
    // "b" before "a".
    branch->setShown(rows[2], false);
    filter->setParams(QStringList{"page", ">b", ">c", ">a"});
    const QString page = filter->index(0, 0).data(Model::HelpFileRole).toString();
    const QString expected = QStringLiteral(
        "<html><head><style type=\"text/css\">span.f_Heading1{ font-size: 14pt; font-weight: bold; color: "
        "#000000;}</style></head><body><table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"5\" "
        "bgcolor=\"#d8d8d8\"><tr style=\"background-color: #d8d8d8\" valign=\"middle\"><td align=\"left\" "
        "style=\"background-color: #d8d8d8\"><p class=\"p_Heading1\"><span class=\"f_Heading1\">Category: page "
        "title</span></p></td></tr></table><i><ul><li>Long b</li><li>Long a</li></ul></i></body></html>");
    EXPECT_EQ(page, expected);
    // Only the category gets a page made up by the filter; the plain row under it offers none.
    EXPECT_FALSE(filter->index(0, 0, filter->index(0, 0)).data(Model::HelpFileRole).isValid());
}

TEST_F(ModelSortFilterTest, proxiesOverTheSourceHearOfTheRowsThatResolvingBringsIn)
{
    Param* group = nullptr;
    {
        zor::param::Transaction guard;
        group = new Param(branch->root, QStringLiteral("group"));
        branch->root->markAffected();
        guard.validateAndCommitOrCancel();
    }
    branch->add(QStringLiteral("inner"), group);
    processEvents();
    // An ordinary second proxy on the same source. It learns of rows only through the source's
    // signals.
    QSortFilterProxyModel sorter;
    sorter.setSourceModel(model);
    // The source loads its rows on demand. "group" was added after the four parameters of the
    // fixture, so it is row 4.
    model->fetchMore(QModelIndex());
    const QModelIndex groupIndex = model->index(4, 0);
    ASSERT_EQ(groupIndex.data(Model::ParamRole).value<Param*>(), group);
    // The sorter maps the group's rows before they are fetched: none.
    EXPECT_EQ(sorter.rowCount(sorter.mapFromSource(groupIndex)), 0);
    filter->setParams(QStringList{"group/inner"});
    EXPECT_EQ(names(), QStringList{"Long inner"});
    EXPECT_EQ(model->rowCount(groupIndex), 1);
    // The sorter has already noted the group as empty. Its count becomes 1 only if the source
    // announces the rows that it fetched while "group/inner" was being resolved.
    EXPECT_EQ(sorter.rowCount(sorter.mapFromSource(groupIndex)), 1);
}
