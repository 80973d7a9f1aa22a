/*
 * Drives ParamTreeView through the rows of a parameter branch and checks what its model,
 * selection, editors and pixels then show. Tests fill the branch, pass a list of entries to
 * show(), and address the resulting rows with at(). Changes to parameter values are made inside a
 * Transaction in a block of its own, so that it has ended before the view is checked. Results that
 * depend on timers or animation are awaited with spin(), the others are checked directly or after
 * one pass over the events.
 */
#include "commonUI/ParamTreeView.h"

#include "commonUI/BranchTreeTest.h"
#include "commonUI/ModelSortFilter.h"
#include "commonUI/ParamItemDelegate.h"
#include "commonUI/ParamRowsKit.h"
#include "config/Config.h"
#include "config/ConfigEnvironment.h"
#include "config/ConfigModel.h"
#include "param/model/Model.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "support/ErrorLog.h"

#include <QDeadlineTimer>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace zor::commonui::test;
using zor::param::MenuCategory;
using zor::param::Model;
using zor::param::Transaction;

namespace {

// The name handed to the base class is the branch's name in paths too: the row "a" can also be
// written "viewRows/a", as the page test does.
class ParamTreeViewTest : public BranchTreeTest
{
protected:
    ParamTreeViewTest()
        : BranchTreeTest(QStringLiteral("viewRows"))
    {}

    // Reads the category's own stored open state, not the view's. The guard is local, so the
    // Transaction has ended on return, before a waiting spin() processes the next events.
    bool leafValue(MenuCategory* category)
    {
        Transaction guard;
        return category->get().value();
    }

    // A double click as the window system delivers it: a click, then the second press as a double click.
    void doubleClick(const QPoint& at)
    {
        // The first click comes without a pass over the events before the double click, so the
        // view gets both as one gesture. The result must be a single toggle, not one for the click
        // and another for the double click.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        // Ends the second press; without it the viewport would be left with a button down when the
        // next click arrives.
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

    // Runs the event loop until the condition holds or 15 seconds have passed, so a slow machine
    // costs time rather than a failure. The condition is called many times and must bear
    // repeating.
    static bool spin(const std::function<bool()>& done)
    {
        QDeadlineTimer deadline(15000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Asks once more after the loop, so a condition that came true in the last pass before the
        // deadline still counts.
        return done();
    }
};

} // namespace

TEST_F(ParamTreeViewTest, showsLongNameAndValueInItsOwnFontAndEditsFromTheValueColumn)
{
    // Without entries there are no rows, but the two columns and their headers must exist all the
    // same.
    show({});
    ASSERT_EQ(view->model()->columnCount(), 2);
    EXPECT_EQ(view->model()->headerData(0, Qt::Horizontal).toString(), "uiNameLong");
    EXPECT_EQ(view->model()->headerData(1, Qt::Horizontal).toString(), "value");
    EXPECT_EQ(view->font().family(), "DejaVu Sans");
    EXPECT_EQ(view->font().pointSize(), 8);
    // Compared as a whole number, so an extra trigger fails here just as a missing one does.
    EXPECT_EQ(int(view->editTriggers()), 30);
    EXPECT_EQ(view->dragDropMode(), QAbstractItemView::DragOnly);
    // The parameter delegate belongs to the value column alone; the name column must keep another
    // one.
    EXPECT_EQ(view->itemDelegateForColumn(1), view->paramDelegate());
    EXPECT_NE(view->itemDelegateForColumn(0), view->paramDelegate());
    // The cast picks QObject::parent(), the owner, since an item model also has a parent() that
    // takes an index. The proxy owns the source model, which ties their lifetimes together.
    EXPECT_EQ(static_cast<QObject*>(view->sourceModel())->parent(), view->proxyModel());
    EXPECT_EQ(view->sourceModel()->displayOption(), 1);
}

TEST_F(ParamTreeViewTest, fileIdIsLookedUpOnceAndAnUnknownOneLogsOneErrorAndClearsTheConfiguration)
{
    zor::config::test::OpenFile open(QStringLiteral("viewFile"), QStringLiteral("lumet"));
    {
        zor::test::ErrorLog log;
        // The same id is set twice in a row; the repeat must be as quiet as the first call.
        view->setFileId(QStringLiteral("viewFile"));
        view->setFileId(QStringLiteral("viewFile"));
        EXPECT_EQ(log.take(), "");
    }
    // Compares addresses: the view must work on the open file's own configuration, not on a copy.
    EXPECT_EQ(view->sourceModel()->config(), &open.file->config());
    zor::test::ErrorLog log;
    // A valid configuration is still set at this point, so the null check at the end proves that a
    // failed lookup drops the old one instead of keeping it.
    view->setFileId(QStringLiteral("nofile"));
    const QString text = QString::fromStdString(log.take());
    // One failed call must give one error; a second lookup of the same unknown id would make the
    // count 2.
    EXPECT_EQ(text.count(QStringLiteral("ERROR")), 1) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("tree setFileId fileId:\"nofile\" not found"))) << text.toStdString();
    EXPECT_EQ(view->sourceModel()->config(), nullptr);
}

TEST_F(ParamTreeViewTest, rootFollowsItsFileOrNone)
{
    zor::config::test::OpenFile open(QStringLiteral("rootFile"), QStringLiteral("lumet"));
    // The file itself is given here and no id; the view must derive the id from it.
    view->setRoot(open.file, true);
    EXPECT_EQ(view->fileId(), "rootFile");
    EXPECT_EQ(view->sourceModel()->root(), open.file);
    view->setRoot(branch->root, true);
    // A root that is no file must give a null id, which is stricter than an empty one, and must
    // also let go of the previous file's configuration.
    EXPECT_TRUE(view->fileId().isNull());
    EXPECT_EQ(view->sourceModel()->config(), nullptr);
}

TEST_F(ParamTreeViewTest, pageResolvesAgainAtOnceAgainstANewRoot)
{
    branch->add(QStringLiteral("a"));
    // Both spellings of the same parameter are given, with and without the branch's name, and the
    // page must show one row for them under the old root and under the new one.
    view->setParams({QStringLiteral("a"), QStringLiteral("viewRows/a")});
    ASSERT_EQ(view->model()->rowCount(), 1);
    EXPECT_EQ(at(0).data().toString(), "Long a");
    // No events are processed between this call and the checks, so a page that was resolved again
    // later from the event loop would fail.
    view->setRoot(branch->root, false);
    ASSERT_EQ(view->model()->rowCount(), 1);
    // The role is read from the source model, hence the mapping out of the proxy. Comparing
    // pointers shows that the row is the branch's own child and not just one of the same name.
    EXPECT_EQ(view->proxyModel()->mapToSource(at(0)).data(Model::ParamRole).value<zor::param::Param*>(),
              branch->root->children().first());
}

TEST_F(ParamTreeViewTest, doubleClickOnACategoryTogglesItAndItsLeafWithoutAnEditor)
{
    MenuCategory* page = branch->category(QStringLiteral("page"));
    branch->add(QStringLiteral("a"));
    // The ">" puts "a" one level below "page", so the category is the sole top row and "a" is its
    // first child.
    show({"page", ">a"});
    const QModelIndex category = at(0);
    ASSERT_FALSE(view->isExpanded(category));
    // One click neither opens the page nor starts an editor.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(category).center());
    // Gives a delayed reaction to the single click the chance to happen; without it the next check
    // could pass too early.
    processEvents();
    EXPECT_FALSE(view->isExpanded(category));
    doubleClick(view->visualRect(category).center());
    // View and leaf are awaited together, as one may change before the other. A double click that
    // toggled twice would end closed and run into the deadline.
    EXPECT_TRUE(spin([&] { return view->isExpanded(category) && leafValue(page); }));
    // An editor would be a child widget of the viewport, so finding none of any type rules out
    // every kind of editor.
    EXPECT_EQ(view->viewport()->findChild<QWidget*>(), nullptr);
    doubleClick(view->visualRect(category).center());
    EXPECT_TRUE(spin([&] { return !view->isExpanded(category) && !leafValue(page); }));
}

// Covers three ways to the same state: writing the leaf moves the view, expand() and collapse()
// write the leaf, and a click on the branch arrow changes both.
TEST_F(ParamTreeViewTest, categoryOpensAndClosesWithItsLeafBothWays)
{
    MenuCategory* open = branch->category(QStringLiteral("open"), true);
    branch->add(QStringLiteral("a"));
    show({"open", ">a"});
    const QModelIndex category = at(0);
    EXPECT_TRUE(view->isExpanded(category));
    {
        // The Transaction ends with this block, before the events that carry the new value to the
        // view are processed.
        Transaction guard;
        open->setValue(MenuCategory::TType(false));
    }
    processEvents();
    EXPECT_FALSE(view->isExpanded(category));
    // No event pass follows expand() or collapse(), so the leaf must be written within the call
    // itself.
    view->expand(category);
    EXPECT_TRUE(leafValue(open));
    view->collapse(category);
    EXPECT_FALSE(leafValue(open));
    // The branch arrow left of the name.
    const QRect name = view->visualRect(category);
    // visualRect() starts right of the indentation, so the arrow lies left of it. With a left edge
    // of 20 and an indentation of 20, the click lands at x = 10, in the middle of the branch.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(name.left() - view->indentation() / 2, name.center().y()));
    EXPECT_TRUE(spin([&] { return view->isExpanded(category) && leafValue(open); }));
}

// A user who opens a page and at once clicks a value in it gets its editor: the click that comes while the view
// animates the opening is held until the opening ends, not dropped.
TEST_F(ParamTreeViewTest, aClickOnAValueWhileItsCategoryOpensOpensTheEditor)
{
    branch->category(QStringLiteral("page"));
    branch->add(QStringLiteral("a"), nullptr, 4.5);
    show({"page", ">a"});
    const QModelIndex category = at(0);
    const QRect name = view->visualRect(category);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(name.left() - view->indentation() / 2, name.center().y()));
    // Checked without waiting: the item counts as expanded as soon as the opening starts, which
    // gives its child a place to click on.
    ASSERT_TRUE(view->isExpanded(category));
    // Must follow the arrow click directly. An event pass in between could let the animation
    // finish, and the held click would no longer be tested.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(at(0, 1, category)).center());
    QDoubleSpinBox* editor = nullptr;
    ASSERT_TRUE(spin([&] { return (editor = view->viewport()->findChild<QDoubleSpinBox*>()) != nullptr; }))
        << "the value's editor opens";
    EXPECT_TRUE(editor->isVisible());
    EXPECT_DOUBLE_EQ(editor->value(), 4.5);
    // The editor's geometry and visualRect() are both in viewport coordinates, so they compare
    // directly. This catches an editor placed where the cell was during the animation.
    EXPECT_TRUE(view->visualRect(at(0, 1, category)).contains(editor->geometry().center()));
}

TEST_F(ParamTreeViewTest, expandingTheCurrentCategoryShowsItsLastRowThenItself)
{
    QStringList entries;
    // Ten rows above the category, at rows 0 to 9, put "page" at row 10 and leave room to scroll
    // it up to the top edge.
    for (int i = 0; i < 10; ++i) {
        branch->add(QStringLiteral("top%1").arg(i));
        entries << QStringLiteral("top%1").arg(i);
    }
    branch->category(QStringLiteral("page"));
    entries << QStringLiteral("page");
    for (int i = 0; i < 20; ++i) {
        branch->add(QStringLiteral("sub%1").arg(i));
        entries << QStringLiteral(">sub%1").arg(i);
    }
    // The height is kept small so that the category has to be scrolled to before it opens and
    // again afterwards.
    view->resize(400, 200);
    show(entries);
    const QModelIndex category = at(10);
    view->setCurrentIndex(category);
    view->scrollTo(category);
    processEvents();
    // The category must start below the top edge; otherwise the later check for 0 would hold
    // without any scrolling.
    ASSERT_GT(view->visualRect(category).top(), 0);
    view->expand(category);
    processEvents();
    // Scrolling to the last child alone could push the category out at the top. Scrolling to the
    // category afterwards leaves it as the first visible row, with its first children below.
    EXPECT_EQ(view->visualRect(category).top(), 0);
    EXPECT_TRUE(view->viewport()->rect().intersects(view->visualRect(at(4, 0, category))));
}

TEST_F(ParamTreeViewTest, oneClickOnAnEditableValueOpensItsEditorAndOnAReadOnlyOneNothing)
{
    branch->add(QStringLiteral("editable"), nullptr, 2.0);
    Row* fixed = branch->add(QStringLiteral("fixed"), nullptr, 3.0);
    {
        Transaction guard;
        // A disabled row is what the view treats as read-only.
        fixed->enabled = false;
    }
    // The order of the entries sets the rows, not the order of adding: "fixed" is row 0 and
    // "editable" row 1.
    show({"fixed", "editable"});
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(at(0, 1)).center());
    // An editor that opens late must get its chance here, or the null check would prove nothing.
    processEvents();
    EXPECT_EQ(view->viewport()->findChild<QDoubleSpinBox*>(), nullptr);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(at(1, 1)).center());
    processEvents();
    auto* spin = view->viewport()->findChild<QDoubleSpinBox*>();
    ASSERT_NE(spin, nullptr);
    // The two rows hold different values, so 2.0 also shows that the editor belongs to the row
    // clicked.
    EXPECT_DOUBLE_EQ(spin->value(), 2.0);
}

TEST_F(ParamTreeViewTest, widthIsSplitBetweenTheTwoColumns)
{
    branch->add(QStringLiteral("a"));
    // A scroll bar that is always there takes a known width, which the resize below adds back.
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    show({"a"});
    const int frame = view->width() - view->contentsRect().width();
    // Frame and scroll bar are added so that 401 pixels remain for the columns. The odd width
    // shows where the spare pixel goes: 200 to the name, 201 to the value.
    view->resize(401 + frame + view->verticalScrollBar()->sizeHint().width(), 300);
    processEvents();
    EXPECT_EQ(view->columnWidth(0), 200);
    EXPECT_EQ(view->columnWidth(1), 201);
}

TEST_F(ParamTreeViewTest, emptyTreeShowsNoItemsCentredInItalics)
{
    show({});
    // One fixed pixel format makes the colours comparable as plain numbers, whatever format the
    // grab has.
    const QImage image = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The text is centred, so the corner pixel is taken as background and whatever differs from it
    // counts as ink.
    const QRgb background = image.pixel(0, 0);
    QRect ink;
    // Starts at 765, the sum for pure white, so the first ink pixel can lower it. Smoothed edges
    // are lighter than the text colour, hence the minimum and the tolerance of 60 below.
    int darkest = 255 * 3;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background) {
                // Uniting one-pixel rectangles grows the box around the ink; a null rectangle
                // takes over the first one as it is.
                ink |= QRect(x, y, 1, 1);
                const QRgb p = image.pixel(x, y);
                darkest = std::min(darkest, qRed(p) + qGreen(p) + qBlue(p));
            }
    ASSERT_FALSE(ink.isEmpty());
    // The strongest ink is the inactive text colour.
    const QColor text = view->palette().color(QPalette::Inactive, QPalette::Text);
    EXPECT_NEAR(darkest, text.red() + text.green() + text.blue(), 60);
    QFont italic = view->font();
    italic.setItalic(true);
    const QFontMetrics metrics(italic);
    const QPoint centre = QRect(QPoint(0, 0), view->size()).center();
    EXPECT_LE(ink.height(), metrics.height());
    EXPECT_LE(std::abs(ink.center().y() - centre.y()), metrics.height() / 2);
    EXPECT_LE(std::abs(ink.center().x() - centre.x()), 3);
    // The width is measured with the italic font, which ties the ink to this text in this style,
    // give or take 4 pixels.
    EXPECT_NEAR(ink.width(), metrics.horizontalAdvance(QStringLiteral("No items")), 4);
}

TEST_F(ParamTreeViewTest, afterNewParamsTheFirstRowIsCurrentAndAFocusInWithoutOneMakesItCurrentWithHelp)
{
    branch->add(QStringLiteral("a"));
    branch->add(QStringLiteral("b"));
    show({"b", "a"});
    EXPECT_EQ(view->currentIndex(), at(0));
    view->setCurrentIndex(QModelIndex());
    // The spy starts after the current index was cleared, so the signals it counts come from the
    // focus event.
    QSignalSpy help(view.get(), &ParamTreeView::signalHelpWanted);
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    // Sent straight to the view, so the test needs no active window and the handler has run when
    // the call returns.
    QCoreApplication::sendEvent(view.get(), &focus);
    EXPECT_EQ(view->currentIndex(), at(0));
    EXPECT_GE(help.size(), 1);
}

TEST_F(ParamTreeViewTest, valuesAreFoundAndInvalidRowsReported)
{
    branch->add(QStringLiteral("a"), nullptr, 4.0);
    Row* b = branch->add(QStringLiteral("b"), nullptr, 5.0);
    show({"a", "b"});
    EXPECT_TRUE(view->allValid());
    EXPECT_TRUE(view->firstInvalidReason().isNull());
    // The text is taken from the cell itself, so the test doesn't depend on how 5.0 is formatted.
    EXPECT_TRUE(view->selectByValue(at(1, 1).data().toString()));
    // The search matches a text of the value column, but the index made current is that of column
    // 0 in the same row.
    EXPECT_EQ(view->currentIndex(), at(1));
    EXPECT_EQ(view->currentValue(), at(1, 1).data().toString());
    {
        Transaction guard;
        b->valid = false;
    }
    // No events are processed after the change, so validity must be worked out when asked for.
    EXPECT_FALSE(view->allValid());
    EXPECT_EQ(view->firstInvalidReason(), "not valid");
}

TEST_F(ParamTreeViewTest, wholeSourceTreeWhenTheFilterIsOff)
{
    branch->add(QStringLiteral("a"));
    show({"a"});
    view->setRoot(branch->root, false);
    view->setFilterEnabled(false);
    // The view must hand out the source model itself here, not a proxy that lets everything
    // through; switching back must restore the same proxy.
    EXPECT_EQ(view->model(), view->sourceModel());
    view->setFilterEnabled(true);
    EXPECT_EQ(view->model(), view->proxyModel());
}
