/*
 * Checks what ConfigModel answers for its rows, such as flags, visibility, limits and help pages,
 * as the attached configuration changes. The fixture puts rows with chosen widget flags under an
 * open file; rebuild makes a fresh model over them and indexOf finds a row again by name. A
 * configuration has to be attached after rebuild, since the new model starts without one. Most
 * tests change settings in a transaction, read the model and cancel, while those that wait for a
 * refresh commit and then let events run.
 */
#include "config/ConfigModel.h"

#include "config/Config.h"
#include "config/ConfigEnvironment.h"
#include "config/file/File.h"
#include "config/inspection/Inspection.h"
#include "config/PrefsTestKit.h"
#include "param/leaf/Leaf.h"
#include "param/leaf/LeafInput.h"
#include "param/Transaction.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>

using namespace zor::config;
using namespace zor::config::test;
using zor::param::Leaf;
using zor::param::Model;
using zor::param::Param;
using zor::param::Transaction;
using Length = zor::datatype::Length;

namespace {

// A row with the widget flags, help page and limits a test needs.
class Row : public zor::param::LeafInput<Length>
{
public:
    // The value 10 lies above both lower limits below, so the row starts out valid under either.
    Row(Param* parent, const QString& name, int flags, const char* page = "")
        : LeafInput(parent, name, Length(10.0))
        , m_flags(flags)
        , m_page(QString::fromLatin1(page))
    {}
    WidgetProps widgetProperties() const override { return WidgetProps(m_flags); }
    QString helpFile() const override { return m_page; }
    TType min() const override { return TType(1.0); }
    // It differs from min() on purpose of the limits test, which can then tell by 1 or 5 which of
    // the two the model offers.
    TType uiMin() const override { return TType(5.0); }

private:
    int m_flags;
    QString m_page;
};

void process()
{
    // The second pass picks up work that the first one leaves queued.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// An open file with a group of rows under it and a model over that group.
class ConfigModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        open = std::make_unique<OpenFile>(QStringLiteral("modelFile"), QStringLiteral("lumet"));
        {
            Transaction guard;
            rows = new Param(open->file, QStringLiteral("rows"));
        }
        rebuild();
    }
    void TearDown() override
    {
        // The model goes first because it refers to the rows, and the rows go before the file they
        // hang under is closed.
        model.reset();
        {
            Transaction guard;
            delete rows;
        }
        open.reset();
    }

    Config& config() { return open->file->config(); }

    void addRow(const QString& name, int flags, const char* page = "")
    {
        Transaction guard;
        // The row belongs to its parent, so no pointer is kept. A model built earlier is not
        // relied on to show it: the tests call rebuild after adding rows.
        new Row(rows, name, flags, page);
    }

    // A new model over the rows as they stand; the index of each row by its name.
    void rebuild()
    {
        // Replacing the model invalidates the indexes taken from the old one and drops its
        // configuration.
        model = std::make_unique<ConfigModel>(rows, nullptr, QStringLiteral("view sourceModel"));
        // No view is attached to ask for rows, so the top level is fetched by hand before indexOf
        // counts them.
        model->fetchMore(QModelIndex());
    }
    // Searches the top-level rows by key and returns an invalid index if none matches.
    QModelIndex indexOf(const QString& name) const
    {
        Transaction guard;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            if (model->paramForIndex(index)->objectName() == name)
                return index;
        }
        return QModelIndex();
    }

    bool editable(const QModelIndex& index) const { return model->flags(index) & Qt::ItemIsEditable; }

    std::unique_ptr<OpenFile> open;
    Param* rows = nullptr;
    std::unique_ptr<ConfigModel> model;
};

// Takes a plain number so that tests can loop over states. The callers hold the transaction, which
// lets them cancel the change afterwards.
void setState(Config& config, int state)
{
    config.userState().setValue(UserStateValue(zor::enums::UserState::E(state)));
}

} // namespace

// In states 1 to 3 a row needs a matching bit. 85 is 64+16+4+1 and has no 8, so state 3 refuses
// it, while 8 alone or 95, which contains 8, is accepted. State 0 asks for no bit, since 0 is
// editable, but 128 takes editing away there. State 4 leaves even a row with 0 editable.
TEST_F(ConfigModelTest, acquisitionStateTakesEditingAwayFromRowsNotEnabledInIt)
{
    struct Case
    {
        int state;
        int flags;
        bool editable;
    };
    const Case cases[] = {
        {1, 85, true}, {1, 16, false}, {0, 16, true}, {0, 0, true},   {0, 128, false}, {0, 95, true},
        {2, 16, true}, {2, 4, false},  {3, 8, true},  {3, 85, false}, {3, 95, true},   {4, 0, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Rows pile up over the loop, so the counter gives each its own name, row1 to row12, for
        // indexOf to find.
        const QString name = QStringLiteral("row%1").arg(++n);
        addRow(name, c.flags);
        rebuild();
        const QModelIndex index = indexOf(name);
        // Needed in each round, because rebuild has just made a model without a configuration.
        model->setConfig(&config());
        Transaction guard;
        setState(config(), c.state);
        EXPECT_EQ(editable(index), c.editable) << "state " << c.state << " flags " << c.flags;
        // Drops the state change, so the next case does not start from this one.
        Transaction::cancel();
    }
}

TEST_F(ConfigModelTest, analysisAndALockedSetUpTakeEditingAwayInEveryState)
{
    // 95 is 64+16+8+4+2+1. The first row has 31 and lacks only 64, the second has 94 and lacks
    // only 1, so each condition below can lock just one of them.
    addRow(QStringLiteral("noAnalysis"), 95 - 64);
    addRow(QStringLiteral("noUnlock"), 95 - 1);
    rebuild();
    const QModelIndex noAnalysis = indexOf(QStringLiteral("noAnalysis"));
    const QModelIndex noUnlock = indexOf(QStringLiteral("noUnlock"));
    model->setConfig(&config());
    for (int state = 0; state < 4; ++state) {
        Transaction guard;
        setState(config(), state);
        config().analysis().setValue(zor::BaseType<bool>(true));
        EXPECT_FALSE(editable(noAnalysis)) << state;
        EXPECT_TRUE(editable(noUnlock)) << state;
        // Analysis is switched off before the set-up is locked, so that the two conditions are
        // seen apart and each row changes its answer exactly once.
        config().analysis().setValue(zor::BaseType<bool>(false));
        config().inspection().lockSetup.setValue(zor::BaseType<bool>(true));
        EXPECT_TRUE(editable(noAnalysis)) << state;
        EXPECT_FALSE(editable(noUnlock)) << state;
        Transaction::cancel();
    }
}

// The row has no flags at all, so under the rules of the two tests above analysis or a locked
// set-up would make it read-only. Here both are on together and it stays editable because it lies
// under the file's session.
TEST_F(ConfigModelTest, theSessionsRowsOfTheFileStayEditableInEveryStateAnalysisAndALockedSetUp)
{
    Param* session = nullptr;
    {
        Transaction guard;
        session = new Param(&open->file->session(), QStringLiteral("sessionRows"));
        new Row(session, QStringLiteral("gateStart"), 0);
    }
    // The fixture's rebuild covers only its own rows, so a model over the session's rows takes its
    // place.
    model = std::make_unique<ConfigModel>(session, nullptr, QStringLiteral("view sourceModel"));
    model->fetchMore(QModelIndex());
    model->setConfig(&config());
    const QModelIndex gateStart = model->index(0, 0);
    for (int state = 0; state < 4; ++state) {
        Transaction guard;
        setState(config(), state);
        config().analysis().setValue(zor::BaseType<bool>(true));
        config().inspection().lockSetup.setValue(zor::BaseType<bool>(true));
        EXPECT_TRUE(editable(gateStart)) << state;
        Transaction::cancel();
    }
    // The model refers to the session rows and must go before they are deleted. TearDown then
    // finds an empty pointer, which it can reset again.
    model.reset();
    Transaction guard;
    delete session;
}

TEST_F(ConfigModelTest, withoutConfigurationTheColumnDecidesEditing)
{
    addRow(QStringLiteral("row"), 0);
    rebuild();
    const QModelIndex index = indexOf(QStringLiteral("row"));
    Transaction guard;
    // With a configuration attached, state 1 would refuse a row without flags. This model has
    // none, so the state has no effect.
    setState(config(), 1);
    EXPECT_TRUE(editable(index));
    // The qualified call bypasses the override, so the comparison shows that ConfigModel changes
    // nothing without a configuration.
    EXPECT_EQ(model->flags(index), model->Model::flags(index));
    EXPECT_EQ(model->flags(QModelIndex()), Qt::NoItemFlags);
    Transaction::cancel();
}

// The two rows differ in bit 2: the first has 1, the second 3, which is 2+1. Once the short menu
// is on, only the second stays visible.
TEST_F(ConfigModelTest, shortMenuHidesShownRowsWithoutTheShortMenuFlag)
{
    addRow(QStringLiteral("plain"), 1);
    addRow(QStringLiteral("short"), 3);
    rebuild();
    const QModelIndex plain = indexOf(QStringLiteral("plain"));
    const QModelIndex shortMenu = indexOf(QStringLiteral("short"));
    model->setConfig(&config());
    Transaction guard;
    EXPECT_FALSE(model->data(plain, Model::HiddenRole).toBool());
    EXPECT_FALSE(model->data(shortMenu, Model::HiddenRole).toBool());
    config().inspection().shortMenu.setValue(zor::BaseType<bool>(true));
    EXPECT_TRUE(model->data(plain, Model::HiddenRole).toBool());
    EXPECT_FALSE(model->data(shortMenu, Model::HiddenRole).toBool());
    // The short menu flag does not bring back a row that is itself not shown.
    static_cast<Param*>(model->paramForIndex(shortMenu))->setShown(false);
    EXPECT_TRUE(model->data(shortMenu, Model::HiddenRole).toBool());
    // An invalid index gives an empty variant, not false, so a caller can tell "no row" from "not
    // hidden".
    EXPECT_FALSE(model->data(QModelIndex(), Model::HiddenRole).isValid());
    EXPECT_FALSE(model->data(QModelIndex(), Model::ParamRole).isValid());
    Transaction::cancel();
}

TEST_F(ConfigModelTest, traitsOfferThePlainLimitsWhileAcquiringAndTheUiLimitsOtherwise)
{
    addRow(QStringLiteral("row"), 95);
    rebuild();
    const QModelIndex index = indexOf(QStringLiteral("row"));
    // Each call asks the model afresh, so a change of state shows at once, without waiting for a
    // refresh.
    auto minimum = [&] {
        return model->data(index, Model::TraitsRole).value<Leaf::Traits>().at(Leaf::Traits::Minimum).toDouble();
    };
    Transaction guard;
    EXPECT_DOUBLE_EQ(minimum(), 5.0);
    model->setConfig(&config());
    EXPECT_DOUBLE_EQ(minimum(), 5.0);
    // States 2 and 1 give the plain minimum of 1, while state 0 and a model without a
    // configuration give the user interface minimum of 5.
    setState(config(), 2);
    EXPECT_DOUBLE_EQ(minimum(), 1.0);
    setState(config(), 1);
    EXPECT_DOUBLE_EQ(minimum(), 1.0);
    setState(config(), 0);
    EXPECT_DOUBLE_EQ(minimum(), 5.0);
    EXPECT_FALSE(model->data(QModelIndex(), Model::TraitsRole).isValid());
    Transaction::cancel();
}

TEST_F(ConfigModelTest, helpPagesLieInTheProductsDocumentation)
{
    addRow(QStringLiteral("page"), 95, "help/en/probe_frequency.html");
    addRow(QStringLiteral("none"), 95);
    rebuild();
    const QModelIndex page = indexOf(QStringLiteral("page"));
    const QModelIndex none = indexOf(QStringLiteral("none"));
    QString prefix;
    {
        Transaction guard;
        prefix = config().productMap().get().value(QStringLiteral("documentationPrefix")).toString();
    }
    ASSERT_EQ(prefix, "lumet");
    // The product's prefix and the page are joined with a slash. A row without a page gives no
    // value at all, rather than the bare prefix.
    EXPECT_EQ(model->data(page, Model::HelpFileRole).toString(), "lumet/help/en/probe_frequency.html");
    EXPECT_FALSE(model->data(none, Model::HelpFileRole).isValid());

    // A preference lies in no open file.
    ConfigModel prefsModel(&appPrefs(), nullptr, QStringLiteral("prefs"));
    prefsModel.fetchMore(QModelIndex());
    prefsModel.setConfig(&config());
    const QModelIndex language = prefsModel.index(1, 0);
    {
        Transaction guard;
        // These checks pin down row 1 and show that it does have a help page, so the invalid
        // answer below comes from where the preference lies and not from an empty page.
        ASSERT_EQ(prefsModel.paramForIndex(language)->objectName(), "language");
        ASSERT_FALSE(prefsModel.paramForIndex(language)->helpFile().isEmpty());
    }
    EXPECT_FALSE(prefsModel.data(language, Model::HelpFileRole).isValid());
}

// The count goes to 1 on attaching and stays there when the same configuration is set again. The
// lock makes it 2, the short menu 3 and detaching 4. Later changes leave it at 4, as the model no
// longer follows that configuration.
TEST_F(ConfigModelTest, settingTheConfigurationRefreshesOnceAndFollowsItsWatchedSettings)
{
    // A refresh tells the rows fetched.
    addRow(QStringLiteral("row"), 0);
    rebuild();
    QSignalSpy refreshed(model.get(), &QAbstractItemModel::dataChanged);
    model->setConfig(&config());
    model->setConfig(&config());
    EXPECT_EQ(refreshed.count(), 1);
    // The change is committed, not cancelled, and events are run before counting so that a queued
    // refresh is included.
    ASSERT_TRUE(commit([&] { config().inspection().lockSetup.setValue(zor::BaseType<bool>(true)); }));
    process();
    EXPECT_EQ(refreshed.count(), 2);
    ASSERT_TRUE(commit([&] { config().inspection().shortMenu.setValue(zor::BaseType<bool>(true)); }));
    process();
    EXPECT_EQ(refreshed.count(), 3);

    model->setConfig(nullptr);
    EXPECT_EQ(refreshed.count(), 4);
    ASSERT_TRUE(commit([&] {
        config().inspection().lockSetup.setValue(zor::BaseType<bool>(false));
        config().inspection().shortMenu.setValue(zor::BaseType<bool>(false));
    }));
    process();
    EXPECT_EQ(refreshed.count(), 4);
    EXPECT_EQ(model->config(), nullptr);
}

// The model is attached to a second file's configuration, so that this one can be destroyed while
// the rows and the model live on.
TEST_F(ConfigModelTest, aDestroyedConfigurationLeavesTheModelAsWithoutOne)
{
    auto other = std::make_unique<OpenFile>(QStringLiteral("otherFile"), QStringLiteral("lumet"));
    addRow(QStringLiteral("row"), 0);
    rebuild();
    const QModelIndex index = indexOf(QStringLiteral("row"));
    model->setConfig(&other->file->config());
    {
        Transaction guard;
        other->file->config().inspection().lockSetup.setValue(zor::BaseType<bool>(true));
        // A row without flags is refused under the lock, which proves that the other file's
        // configuration is in charge before it is destroyed.
        EXPECT_FALSE(editable(index));
        Transaction::cancel();
    }
    other.reset();
    // Deferred deletions are sent explicitly, because processEvents does not run those posted
    // outside a running event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    process();
    EXPECT_EQ(model->config(), nullptr);
    // The row is editable again, so the model has let go of the configuration by itself, without a
    // call to setConfig.
    EXPECT_TRUE(editable(index));
    EXPECT_FALSE(model->data(index, Model::HiddenRole).toBool());
}

TEST_F(ConfigModelTest, aTreeViewOverAProxyShowsTheModelsAnswers)
{
    // 94 is 95 without 1, so the row is editable until the set-up is locked.
    addRow(QStringLiteral("locked"), 94);
    rebuild();
    const QModelIndex locked = indexOf(QStringLiteral("locked"));
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(model.get());
    QTreeView view;
    view.setModel(&proxy);
    view.show();
    process();
    // The view works with the proxy's indexes, so the source index has to be mapped before it is
    // used there.
    const QModelIndex shown = proxy.mapFromSource(locked);
    ASSERT_TRUE(shown.isValid());
    EXPECT_TRUE(proxy.flags(shown) & Qt::ItemIsEditable);

    // The refresh names no rows: a view over the model repaints whole, a proxy passes nothing on, and the view
    // asks the flags again when it is about to edit.
    QSignalSpy refreshed(model.get(), &QAbstractItemModel::dataChanged);
    model->setConfig(&config());
    ASSERT_TRUE(commit([&] { config().inspection().lockSetup.setValue(zor::BaseType<bool>(true)); }));
    process();
    EXPECT_GE(refreshed.count(), 1);
    // The proxy keeps no copy of the flags: the same proxy index gives the new answer after the
    // lock.
    EXPECT_FALSE(proxy.flags(shown) & Qt::ItemIsEditable);
    // The view opens its editor as a child of its viewport, only where the model lets it.
    view.edit(shown);
    process();
    EXPECT_TRUE(view.viewport()->findChildren<QWidget*>().isEmpty());
    ASSERT_TRUE(commit([&] { config().inspection().lockSetup.setValue(zor::BaseType<bool>(false)); }));
    process();
    // The same call on the same index opens an editor once the lock is off, so the earlier refusal
    // came from the model and not from the view's set-up.
    view.edit(shown);
    process();
    EXPECT_FALSE(view.viewport()->findChildren<QWidget*>().isEmpty());
    model->setConfig(nullptr);
}
