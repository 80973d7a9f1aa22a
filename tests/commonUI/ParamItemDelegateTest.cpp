/*
 * Tests ParamItemDelegate, which decides how value cells of a ParamTreeView look and which editor
 * they open. Tests build parameters in a branch, show them in a tree, open an editor on a cell of
 * column 1, and commit through keys or setModelData; the stored value is then read inside a
 * transaction. A value that cannot be taken is refused with a text under the editor. LiveEditTest
 * works on the gain of an opened file instead, where steps are written while the editor is still
 * open and a whole edit counts as one undo step. Events are processed between an action and its
 * check, because part of the work is queued.
 */
#include "commonUI/ParamItemDelegate.h"

#include "commonUI/BoxAnswerer.h"
#include "commonUI/BranchTreeTest.h"
#include "commonUI/MessageBox.h"
#include "commonUI/ModelSortFilter.h"
#include "commonUI/ParamRowsKit.h"
#include "commonUI/ParamSpinBox.h"
#include "commonUI/ParamTreeView.h"
#include "support/ZorTestUtil.h"
#include "commonUI/TraitsItemDelegate.h"
#include "config/Config.h"
#include "config/ConfigEnvironment.h"
#include "config/ConfigModel.h"
#include "config/file/File.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "param/leaf/Leaf.h"
#include "param/model/Model.h"
#include "param/System.h"
#include "param/Transaction.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStyle>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace zor::commonui::test;
using zor::param::Leaf;
using zor::param::Model;
using zor::param::Param;
using zor::param::ParamItemDelegate;
using zor::param::ParamSpinBox;
using zor::param::Transaction;

namespace {

// Lets a test read the option the delegate paints from.
class OptionReader : public ParamItemDelegate
{
public:
    OptionReader()
        : ParamItemDelegate(nullptr, 28)
    {}
    // initStyleOption is protected, hence the derived class. No view takes part, so a caller that
    // needs the option's rect or widget has to fill them in.
    QStyleOptionViewItem optionOf(const QModelIndex& index) const
    {
        QStyleOptionViewItem option;
        initStyleOption(&option, index);
        return option;
    }
};

// A live-updated number whose every write takes the time a test sets.
class SlowRow : public Row
{
public:
    using Row::Row;
    // Sleeps in the calling thread, so the time counts as part of the write. The count goes up
    // whether or not the base class accepts the value.
    bool setValue(const TType& value) override
    {
        QThread::msleep(delayMs);
        ++writes;
        return Row::setValue(value);
    }
    using Row::setValue;
    int delayMs = 0;
    int writes = 0;
};

// Counts exact matches only; pixels blended with the background at the edge of a shape are left
// out.
int countColour(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

class ParamItemDelegateTest : public BranchTreeTest
{
protected:
    ParamItemDelegateTest()
        : BranchTreeTest(QStringLiteral("delegateRows"))
    {}

    QModelIndex value(int row, const QModelIndex& parent = QModelIndex()) const
    {
        return view->model()->index(row, 1, parent);
    }
    QImage cell(const QModelIndex& index)
    {
        // With Format_RGB32 pixels read as opaque, so they can be compared with qRgb values and
        // two images with each other.
        return view->viewport()->grab(view->visualRect(index)).toImage().convertToFormat(QImage::Format_RGB32);
    }
    template <class Editor>
    Editor* openEditor(const QModelIndex& index)
    {
        view->setCurrentIndex(index);
        view->edit(index);
        processEvents();
        // The view creates its editors as children of the viewport. The result is null if no
        // editor opened or it is of another type.
        return view->viewport()->findChild<Editor*>();
    }
};

} // namespace

TEST_F(ParamItemDelegateTest, booleanRowShowsOnlyACheckIndicatorThatAReleaseOfAnEditableRowFlips)
{
    auto* on = branch->make<BoolRow>(nullptr, QStringLiteral("on"), true);
    auto* off = branch->make<BoolRow>(nullptr, QStringLiteral("off"), false);
    auto* fixed = branch->make<BoolRow>(nullptr, QStringLiteral("fixed"), false);
    {
        Transaction guard;
        fixed->enabled = false;
    }
    show({"on", "off", "fixed"});
    OptionReader reader;
    const QStyleOptionViewItem option = reader.optionOf(value(0));
    EXPECT_TRUE(option.text.isEmpty());
    EXPECT_TRUE(option.features & QStyleOptionViewItem::HasCheckIndicator);
    EXPECT_EQ(option.checkState, Qt::Checked);
    EXPECT_EQ(reader.optionOf(value(1)).checkState, Qt::Unchecked);
    EXPECT_NE(cell(value(0)), cell(value(1)));

    // The check box of a row, where the view's style draws it.
    const auto checkBoxOf = [&](const QModelIndex& index) {
        // Asks the style for the indicator's place with the same option the delegate paints from,
        // so the clicks hit the box whatever style is in use.
        QStyleOptionViewItem look = reader.optionOf(index);
        look.rect = view->visualRect(index);
        look.widget = view.get();
        return view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &look, view.get());
    };
    // Beside the box nothing flips.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(view->visualRect(value(1)).right() - 4, view->visualRect(value(1)).center().y()));
    processEvents();
    {
        // In its own block, so that the transaction has ended before the next click writes.
        Transaction guard;
        EXPECT_FALSE(off->get().value()) << "a click beside the box changes nothing";
    }
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, checkBoxOf(value(1)).center());
    processEvents();
    // The click flips the value in place; no editor may have opened for it.
    EXPECT_EQ(view->viewport()->findChild<QLineEdit*>(), nullptr);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, checkBoxOf(value(2)).center());
    processEvents();
    Transaction guard;
    EXPECT_TRUE(off->get().value());
    EXPECT_TRUE(on->get().value());
    EXPECT_FALSE(fixed->get().value());
}

TEST_F(ParamItemDelegateTest, categoryShowsNoTextAndGetsNoEditor)
{
    branch->category(QStringLiteral("page"), true);
    branch->add(QStringLiteral("a"));
    show({"page", ">a"});
    OptionReader reader;
    EXPECT_TRUE(reader.optionOf(value(0)).text.isEmpty());
    EXPECT_FALSE(reader.optionOf(value(0)).features & QStyleOptionViewItem::HasCheckIndicator);
    // With no editor returned, the view has nothing to open on this cell.
    EXPECT_EQ(view->paramDelegate()->createEditor(view->viewport(), QStyleOptionViewItem(), value(0)), nullptr);
}

TEST_F(ParamItemDelegateTest, enumerableLeafOpensReadOnlyComboWithItsChoiceAndChoosingWritesAndCloses)
{
    auto* choice = branch->make<ChoiceRow>(nullptr, QStringLiteral("choice"), 2u);
    show({"choice"});
    OptionReader reader;
    EXPECT_EQ(reader.optionOf(value(0)).text, "Two");
    auto* combo = openEditor<QComboBox>(value(0));
    ASSERT_NE(combo, nullptr);
    // Only an editable combo box has a line edit. Being read-only, it shows the text but takes no
    // typing.
    EXPECT_TRUE(combo->lineEdit()->isReadOnly());
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->currentText(), "Two");
    EXPECT_TRUE(combo->view()->isVisible());
    combo->hidePopup();
    // Setting the index in code does not emit activated, which stands for a choice by the user, so
    // the signal is sent by hand.
    combo->setCurrentIndex(2);
    Q_EMIT combo->activated(2);
    processEvents();
    EXPECT_EQ(view->viewport()->findChild<QComboBox*>(), nullptr);
    Transaction guard;
    // Index 2 is the third choice, whose value is 3: what is written is the choice's value and not
    // its index.
    EXPECT_EQ(choice->get().value(), 3u);
}

TEST_F(ParamItemDelegateTest, valueOutsideTheChoicesShowsNotAvailableAndAnExtraEntryNoneCurrent)
{
    branch->make<ChoiceRow>(nullptr, QStringLiteral("choice"), 7u);
    show({"choice"});
    OptionReader reader;
    EXPECT_EQ(reader.optionOf(value(0)).text, "N/A");
    auto* combo = openEditor<QComboBox>(value(0));
    ASSERT_NE(combo, nullptr);
    // 7 is none of the three choices, so a fourth entry "N/A" is added at index 3. It is not made
    // current, so opening the editor selects nothing in place of the stored value.
    ASSERT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->itemText(3), "N/A");
    EXPECT_EQ(combo->currentIndex(), -1);
}

TEST_F(ParamItemDelegateTest, numberOpensSpinBoxWithItsLimitsAndUnitAndRefusesAValuePastThemAsTyped)
{
    // One digit more than the editor shows: 20.04 appears as 20.0. A commit without a change must
    // not write the rounded number back.
    auto* length = branch->make<LengthRow>(nullptr, QStringLiteral("length"), 20.04);
    show({"length"});
    auto* spin = openEditor<ParamSpinBox>(value(0));
    ASSERT_NE(spin, nullptr);
    EXPECT_DOUBLE_EQ(spin->allowedMinimum(), 0.0);
    EXPECT_DOUBLE_EQ(spin->allowedMaximum(), 100.0);
    EXPECT_DOUBLE_EQ(spin->singleStep(), 0.5);
    EXPECT_EQ(spin->decimals(), 1);
    EXPECT_EQ(spin->suffix(), " mm");
    EXPECT_EQ(spin->text(), "20.0 mm");
    // Left as it opened: the stored digits stay.
    view->paramDelegate()->setModelData(spin, view->model(), value(0));
    {
        Transaction guard;
        EXPECT_DOUBLE_EQ(double(length->get()), 20.04);
    }
    // The steps stop at the limits.
    spin->setValue(99.8);
    // Four steps of 0.5 from 99.8 would give 101.8, so the result is cut to 100.
    spin->stepBy(4);
    EXPECT_DOUBLE_EQ(spin->value(), 100.0);
    {
        // The limits narrow while the editor is open: the value shown is refused, not cut.
        Transaction guard;
        length->maximum = 50;
    }
    // 80 lies within the limits the editor opened with but past the new maximum of 50. The commit
    // therefore has to compare with the parameter's present limits.
    spin->setValue(80.0);
    // The refusal is also posted as a message box, which needs the presenter to be shown and the
    // answerer to be closed.
    zor::gui::MessageBox::installQueuePresenter();
    BoxAnswerer boxes;
    view->paramDelegate()->setModelData(spin, view->model(), value(0));
    {
        Transaction guard;
        // The refused commit leaves the stored digits alone, though the text below gives them
        // rounded as 20.0.
        EXPECT_DOUBLE_EQ(double(length->get()), 20.04);
    }
    const QString told = "length: 80.0 mm is outside the allowed range, 0.0 mm to 50.0 mm. The value stays 20.0 mm.";
    QLabel* refusal = view->paramDelegate()->refusalLabel();
    ASSERT_NE(refusal, nullptr);
    EXPECT_TRUE(refusal->isVisible());
    EXPECT_EQ(refusal->text(), told);
    EXPECT_TRUE(spin->isRefused());
    // A commit that closes the editor tells it in a box too.
    ASSERT_TRUE(zor::test::waitFor([&] { return !boxes.seen.empty(); }, 5000));
    EXPECT_EQ(boxes.seen.front().text, told);
    EXPECT_EQ(boxes.seen.front().title, "Value refused");
}

// A wall that must stay under half its pipe's diameter, as a part's thickness does: its check is made through the
// diameter, which it depends on.
class WallRow : public LengthRow
{
public:
    // The declared dependency ties the wall to the diameter, so a change of the diameter can have
    // the wall's limits checked again.
    WallRow(Param* parent, const QString& name, double value, LengthRow* diameter)
        : LengthRow(parent, name, value)
        , m_diameter(diameter)
    {
        Transaction guard;
        addDependency(diameter);
    }
    // A diameter of 100 allows walls up to 49.9, one of 20 only up to 9.9.
    TType max() const override { return TType(m_diameter->get().value() / 2 - 0.1); }
    TType uiMax() const override { return max(); }

private:
    // Not owned; max() reads it, so the diameter must exist as long as the wall is in use.
    LengthRow* m_diameter;
};

// A diameter within its own limits that would leave the wall out of its own is refused under the diameter's editor,
// with the wall's reason, and nothing is written; the wall is not marked. A diameter the wall fits is taken, and so
// is one that leaves a wall out of its limits already as it was.
TEST_F(ParamItemDelegateTest, aValueThatPutsAnotherSettingOutOfItsLimitsIsRefusedUnderItsOwnEditor)
{
    auto* diameter = branch->make<LengthRow>(nullptr, QStringLiteral("diameter"), 100.0);
    diameter->maximum = 1000;
    auto* wall = branch->make<WallRow>(nullptr, QStringLiteral("wall"), 15.0, diameter);
    show({"diameter", "wall"});
    const auto read = [](const LengthRow* row) {
        Transaction guard;
        return row->get().value();
    };
    // Goes the user's way: open the editor, replace the number and press Return. A missing editor
    // is recorded as a failure and the lambda left, so that no key goes to a null pointer.
    const auto type = [&](const QString& text) {
        auto* spin = openEditor<ParamSpinBox>(value(0));
        EXPECT_NE(spin, nullptr);
        if (!spin)
            return;
        spin->selectAll();
        QTest::keyClicks(spin, text);
        QTest::keyClick(spin, Qt::Key_Return);
        processEvents();
    };
    // A diameter of 20 would lower the wall's maximum to 9.9, below its 15.
    type(QStringLiteral("20"));
    QLabel* refusal = view->paramDelegate()->refusalLabel();
    ASSERT_NE(refusal, nullptr);
    EXPECT_TRUE(refusal->isVisible());
    EXPECT_EQ(refusal->text(), "diameter: 20 mm is refused: it would put another setting out of its limits. wall: "
                               "15.0 mm is out of range, allowed from 0.0 mm to 9.9 mm. Change that setting first. "
                               "The value stays 100.0 mm.");
    EXPECT_EQ(read(diameter), 100.0);
    EXPECT_EQ(read(wall), 15.0);
    EXPECT_TRUE(value(1).data(Model::ValidRole).toBool()) << "the wall is as valid as it was";
    auto* spin = view->viewport()->findChild<ParamSpinBox*>();
    ASSERT_NE(spin, nullptr) << "the editor stays open";
    EXPECT_TRUE(spin->isRefused());
    // A refused editor stays open, so it is closed here before the next one is opened.
    QTest::keyClick(spin, Qt::Key_Escape);
    processEvents();

    // 40 allows walls up to 19.9, so the wall of 15 still fits and the value is taken.
    type(QStringLiteral("40"));
    EXPECT_EQ(read(diameter), 40.0);
    EXPECT_EQ(view->viewport()->findChild<ParamSpinBox*>(), nullptr);
    {
        // As a file whose checks are off takes it.
        Transaction guard;
        // With 25 the maximum is 12.4, which the wall of 15 exceeds. This prepares a wall that is
        // out of its limits before the next edit starts.
        branch->root->setCheckState(2);
        diameter->setValue(zor::datatype::Length(25));
    }
    ASSERT_EQ(read(diameter), 25.0);
    // 20 is the value refused above. Now it passes, because it does not break a setting that was
    // in order before.
    type(QStringLiteral("20"));
    EXPECT_EQ(read(diameter), 20.0) << "the wall was out of its limits before";
}

// A setting whose range follows the diameter, as a wedge's curved face follows its pipe: 0.9 to 1.1 times it.
class FollowerRow : public LengthRow
{
public:
    FollowerRow(Param* parent, const QString& name, double value, LengthRow* diameter)
        : LengthRow(parent, name, value)
        , m_diameter(diameter)
    {
        Transaction guard;
        addDependency(diameter);
    }
    // At a diameter of 100 the range is 90 to 110. Unlike a wall, a follower can be left outside
    // at either end.
    TType min() const override { return TType(m_diameter->get().value() * 0.9); }
    TType max() const override { return TType(m_diameter->get().value() * 1.1); }
    TType uiMin() const override { return min(); }
    TType uiMax() const override { return max(); }
    // The flag lets a test hide the row, which decides whether the user could change it.
    bool isShown() const override { return shown && LengthRow::isShown(); }
    bool shown = true;

private:
    LengthRow* m_diameter;
};

// Which other settings a value refuses for: those the user can set right first on a page. Two walls too thick for a
// diameter are both named, "those settings"; a setting whose range the value moves past every value it takes now
// cannot go first, and one that is hidden cannot be changed: the value is taken, and the follower is then marked.
TEST_F(ParamItemDelegateTest, aValueIsRefusedForOtherSettingsOnlyWhereTheUserCanSetThemRightFirst)
{
    auto* diameter = branch->make<LengthRow>(nullptr, QStringLiteral("diameter"), 100.0);
    diameter->maximum = 1000;
    auto* inner = branch->make<WallRow>(nullptr, QStringLiteral("inner wall"), 15.0, diameter);
    auto* outer = branch->make<WallRow>(nullptr, QStringLiteral("outer wall"), 12.0, diameter);
    auto* follower = branch->make<FollowerRow>(nullptr, QStringLiteral("follower"), 100.0, diameter);
    show({"diameter", "inner wall", "outer wall", "follower"});
    const auto read = [](const LengthRow* row) {
        Transaction guard;
        return row->get().value();
    };
    const auto set = [](LengthRow* row, double v) {
        Transaction guard;
        row->setValue(zor::datatype::Length(v));
    };
    const auto type = [&](const QString& text) {
        auto* spin = openEditor<ParamSpinBox>(value(0));
        EXPECT_NE(spin, nullptr);
        if (!spin)
            return;
        spin->selectAll();
        QTest::keyClicks(spin, text);
        QTest::keyClick(spin, Qt::Key_Return);
        processEvents();
    };
    // An empty string stands for no refusal, whether the label does not exist or is just hidden.
    const auto refusal = [&] {
        QLabel* label = view->paramDelegate()->refusalLabel();
        return label && label->isVisible() ? label->text() : QString();
    };
    const auto close = [&] {
        // Escape is sent only if an editor is still open; after an accepted value there may be
        // none.
        if (auto* spin = view->viewport()->findChild<ParamSpinBox*>())
            QTest::keyClick(spin, Qt::Key_Escape);
        processEvents();
    };
    // 100 to 20 leaves no room for either wall; the follower's range moves from 90-110 to 18-22.
    type(QStringLiteral("20"));
    EXPECT_EQ(refusal(),
              "diameter: 20 mm is refused: it would put other settings out of their limits. inner wall: 15.0 mm is "
              "out of range, allowed from 0.0 mm to 9.9 mm. outer wall: 12.0 mm is out of range, allowed from 0.0 mm "
              "to 9.9 mm. Change those settings first. The value stays 100.0 mm.");
    EXPECT_EQ(read(diameter), 100.0);
    close();
    // The words followed, both walls first: the diameter is no longer refused, and only the follower, which could
    // not go first, is left out of its limits by it.
    set(inner, 5);
    set(outer, 5);
    using Broken = ParamItemDelegate::Broken;
    // Asks tryValue directly which settings a value would put out of their limits, and turns each
    // into its name and kind. The kind is used as an index, so the three words must stay in the
    // order of the enum's values.
    const auto kinds = [&](double v) {
        QStringList found;
        for (const Broken& b : ParamItemDelegate::tryValue(diameter, QVariant(v))) {
            Transaction guard;
            found << b.param->objectName() + QLatin1Char(' ') +
                         QStringList{QStringLiteral("refusing"), QStringLiteral("linked"), QStringLiteral("hidden")}.at(
                             b.kind);
        }
        return found;
    };
    // 20 moves the follower's range to 18-22, which has nothing in common with its present 90-110.
    // No value it may take now would fit afterwards, so the user cannot set it right first.
    EXPECT_EQ(kinds(20), QStringList{QStringLiteral("follower linked")});
    type(QStringLiteral("20"));
    EXPECT_EQ(refusal(), QString()) << "not refused for a setting that cannot go first";
    close();
    // 100 to 95 keeps the follower's range over 90-104.5: it can go first, and the value is refused for it.
    EXPECT_EQ(kinds(95), QStringList());
    // 85 gives the follower 76.5 to 93.5, which leaves out its 100 but overlaps the present 90-110
    // from 90 to 93.5. The user could move it there first, so the value is refused.
    EXPECT_EQ(kinds(85), QStringList{QStringLiteral("follower refusing")});
    type(QStringLiteral("85"));
    EXPECT_EQ(refusal(), "diameter: 85 mm is refused: it would put another setting out of its limits. follower: "
                         "100.0 mm is out of range, allowed from 76.5 mm to 93.5 mm. Change that setting first. The "
                         "value stays 100.0 mm.");
    close();
    // Hidden, it cannot be changed.
    {
        Transaction guard;
        // Same value and same ranges as before; only the hiding turns the kind from refusing to
        // hidden.
        follower->shown = false;
    }
    processEvents();
    EXPECT_EQ(kinds(85), QStringList{QStringLiteral("follower hidden")});
    EXPECT_EQ(read(diameter), 100.0);
}

TEST_F(ParamItemDelegateTest, openEditorStaysWhenItsParameterGetsASibling)
{
    auto* length = branch->make<LengthRow>(nullptr, QStringLiteral("length"), 20.0);
    show({"length"});
    auto* spin = openEditor<QDoubleSpinBox>(value(0));
    ASSERT_NE(spin, nullptr);
    // The model drops and fetches again every row of the branch.
    branch->add(QStringLiteral("sibling"));
    processEvents();
    // The same pointer is expected, so the editor has survived the reloading of the rows and was
    // not merely opened again. The write that follows shows that it still belongs to its
    // parameter.
    ASSERT_EQ(view->viewport()->findChild<QDoubleSpinBox*>(), spin);
    spin->setValue(30.0);
    view->paramDelegate()->setModelData(spin, view->model(), value(0));
    Transaction guard;
    EXPECT_DOUBLE_EQ(double(length->get()), 30.0);
}

TEST_F(ParamItemDelegateTest, textLeafLineEditTakesAtMost9999Characters)
{
    branch->make<TextRow>(nullptr, QStringLiteral("text"));
    show({"text"});
    auto* line = openEditor<QLineEdit>(value(0));
    ASSERT_NE(line, nullptr);
    // The limit is in the editor itself, so longer input is cut off while typing.
    EXPECT_EQ(line->maxLength(), 9999);
    EXPECT_EQ(line->text(), "text");
}

TEST_F(ParamItemDelegateTest, invalidLeafAndItsCategoryShowTheInvalidMark)
{
    branch->category(QStringLiteral("page"), true);
    Row* bad = branch->add(QStringLiteral("bad"));
    branch->add(QStringLiteral("good"));
    {
        Transaction guard;
        bad->valid = false;
    }
    show({"page", ">good", ">bad", "good"});
    // The category is top row 0, with "good" and "bad" as its rows 0 and 1; a second "good" is top
    // row 1. The mark is expected on "bad" and, because of it, on the category, but on neither
    // "good".
    const QModelIndex page = view->model()->index(0, 0);
    ASSERT_EQ(view->model()->rowCount(page), 2);
    OptionReader reader;
    const QStyleOptionViewItem invalid = reader.optionOf(value(1, page));
    EXPECT_TRUE(invalid.features & QStyleOptionViewItem::HasDecoration);
    EXPECT_EQ(invalid.decorationSize, QSize(9, 18));
    EXPECT_TRUE(reader.optionOf(value(0)).features & QStyleOptionViewItem::HasDecoration);
    EXPECT_FALSE(reader.optionOf(value(0, page)).features & QStyleOptionViewItem::HasDecoration);
    EXPECT_FALSE(reader.optionOf(value(1)).features & QStyleOptionViewItem::HasDecoration);
    // The colour of the painted mark. Counting its pixels shows that the mark is really drawn and
    // not just announced in the option.
    const QRgb mark = qRgb(204, 0, 0);
    EXPECT_GT(countColour(cell(value(1, page)), mark), 20);
    EXPECT_GT(countColour(cell(value(0)), mark), 20);
    EXPECT_EQ(countColour(cell(value(0, page)), mark), 0);
}

TEST_F(ParamItemDelegateTest, editorPaletteIsKeptButNoEditorTakesIt)
{
    branch->make<LengthRow>(nullptr, QStringLiteral("length"), 20.0);
    show({"length"});
    ParamItemDelegate* delegate = view->paramDelegate();
    EXPECT_EQ(delegate->editorPalette(), nullptr);
    QPalette red;
    red.setColor(QPalette::Base, Qt::red);
    delegate->setEditorPalette(red);
    // The second call must replace the palette from the first, so green is expected afterwards.
    red.setColor(QPalette::Base, Qt::green);
    delegate->setEditorPalette(red);
    ASSERT_NE(delegate->editorPalette(), nullptr);
    EXPECT_EQ(delegate->editorPalette()->color(QPalette::Base), QColor(Qt::green));
    auto* spin = openEditor<QDoubleSpinBox>(value(0));
    ASSERT_NE(spin, nullptr);
    // The editor was opened after the palette had been set and still keeps its own base colour.
    EXPECT_NE(spin->palette().color(QPalette::Base), QColor(Qt::green));
}

TEST_F(ParamItemDelegateTest, everyRowIs28PixelsHigh)
{
    branch->add(QStringLiteral("a"));
    branch->make<BoolRow>(nullptr, QStringLiteral("b"), true);
    show({"a", "b"});
    EXPECT_EQ(view->visualRect(value(0)).height(), 28);
    EXPECT_EQ(view->visualRect(view->model()->index(1, 0)).height(), 28);
}

TEST_F(ParamItemDelegateTest, slowLiveWritesLandAHundredMillisecondsAfterTheLastChange)
{
    auto* slow = branch->make<SlowRow>(nullptr, QStringLiteral("slow"), 1.0);
    {
        Transaction guard;
        // With this flag a step in the editor is written to the parameter while the editor stays
        // open.
        slow->flags |= Param::WP_LIVE_UPDATED;
        slow->delayMs = 30;
    }
    show({"slow"});
    auto* spin = openEditor<QDoubleSpinBox>(value(0));
    ASSERT_NE(spin, nullptr);
    ParamItemDelegate* delegate = view->paramDelegate();
    EXPECT_TRUE(delegate->isLiveEditing());
    QTest::keyClick(spin, Qt::Key_Up);
    processEvents();
    // The first step is written at once. Only the time that write took makes the delegate hold
    // back later ones with a timer.
    EXPECT_EQ(slow->writes, 1);
    ASSERT_NE(delegate->liveTimer(), nullptr);
    // Two more steps while the timer is running: they are gathered into a single write, so three
    // steps make two writes.
    QTest::keyClick(spin, Qt::Key_Up);
    processEvents();
    QTest::keyClick(spin, Qt::Key_Up);
    processEvents();
    QElapsedTimer sinceLastChange;
    sinceLastChange.start();
    EXPECT_EQ(slow->writes, 1);
    EXPECT_TRUE(delegate->liveTimer()->isActive());
    ASSERT_TRUE(zor::test::waitFor([&] { return slow->writes == 2; }, 2000));
    // The clock starts after the events of the last key were processed, later than the timer
    // itself. The bound is therefore below the full 100 ms.
    EXPECT_GE(sinceLastChange.elapsed(), 80);
    EXPECT_EQ(delegate->liveTimer(), nullptr);
    Transaction guard;
    // The gathered write must carry the latest value, that is, both steps.
    EXPECT_DOUBLE_EQ(double(slow->get()), spin->value());
}

TEST_F(ParamItemDelegateTest, liveEditFollowsItsRowWhenASiblingAppearsAbove)
{
    branch->category(QStringLiteral("page"), true);
    Row* above = branch->add(QStringLiteral("above"));
    Row* edited = branch->add(QStringLiteral("edited"));
    {
        Transaction guard;
        edited->flags |= Param::WP_LIVE_UPDATED;
        above->shown = false;
    }
    show({"page", ">above", ">edited"});
    const QModelIndex page = view->model()->index(0, 0);
    auto* spin = openEditor<QDoubleSpinBox>(value(0, page));
    ASSERT_NE(spin, nullptr);
    // Moves the edited row from 0 to 1 under the open editor. A delegate that kept the row number
    // would write the next step into "above".
    branch->setShown(above, true);
    processEvents();
    ASSERT_EQ(view->model()->rowCount(page), 2);
    QTest::keyClick(spin, Qt::Key_Up);
    processEvents();
    Transaction guard;
    // "above" still has its starting value, so the step did not go there.
    EXPECT_DOUBLE_EQ(double(above->get()), 1.0);
    EXPECT_NEAR(double(edited->get()), 1.0 + spin->singleStep(), 1e-9);
}

TEST_F(ParamItemDelegateTest, traitsShowAsTheirFiveLabelledParts)
{
    zor::param::TraitsItemDelegate delegate(nullptr);
    const Leaf::Traits traits(0, 10, 1, 1, 0);
    EXPECT_EQ(delegate.displayText(QVariant::fromValue(traits), QLocale()), "min:0, max:10, def:1, step:1, prec:0");
    // An invalid variant keeps the five labels and leaves their values empty.
    EXPECT_EQ(delegate.displayText(QVariant(), QLocale()), "min:, max:, def:, step:, prec:");
}

// -----------------------------------------------------------------------------------------------------------------
// Live edits of a file's scan gain: one undo step, a cancelled edit restores the opening value.

class LiveEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        open = std::make_unique<zor::config::test::OpenFile>(QStringLiteral("liveFile"), QStringLiteral("lumet"));
        {
            Transaction guard;
            // Points into the file's configuration, so it is usable only while the file is open.
            gain = &open->file->config().scans()[0]->gain;
            start = double(gain->get());
        }
        view = std::make_unique<ParamTreeView>(nullptr, QStringLiteral("tree"));
        view->resize(400, 400);
        view->setRoot(zor::param::System::instance(), false);
        view->setFileId(QStringLiteral("liveFile"));
        // The gain is row 0, which openGain relies on. The second entry is what one test keeps
        // when it takes the gain's row away.
        view->setParams({QStringLiteral("files/liveFile/config/scans/#0/gain"),
                         QStringLiteral("files/liveFile/config/scans/#0/gainRef")});
        view->show();
        processEvents();
    }
    void TearDown() override
    {
        // The view goes first, since its rows show parameters of the file that is closed next.
        view.reset();
        open.reset();
    }

    unsigned depth()
    {
        Transaction guard;
        // Counts the undo steps of the file's configuration; tests compare differences, as the
        // starting depth is not fixed here.
        return Transaction::undoStackDepth(open->file->config());
    }
    double gainValue()
    {
        Transaction guard;
        return double(gain->get());
    }
    QDoubleSpinBox* openGain()
    {
        const QModelIndex index = view->model()->index(0, 1);
        view->setCurrentIndex(index);
        view->edit(index);
        processEvents();
        return view->viewport()->findChild<QDoubleSpinBox*>();
    }

    std::unique_ptr<zor::config::test::OpenFile> open;
    zor::config::Scan::Gain* gain = nullptr;
    double start = 0;
    std::unique_ptr<ParamTreeView> view;
};

TEST_F(LiveEditTest, arrowStepsAreWrittenAtOnceDigitsOnlyAtEnterAndTheEditIsOneUndoStep)
{
    const unsigned before = depth();
    QDoubleSpinBox* spin = openGain();
    ASSERT_NE(spin, nullptr);
    const double step = spin->singleStep();
    QTest::keyClick(spin, Qt::Key_Up);
    processEvents();
    EXPECT_NEAR(gainValue(), start + step, 1e-9);
    QTest::keyClick(spin, Qt::Key_Up);
    processEvents();
    EXPECT_NEAR(gainValue(), start + 2 * step, 1e-9);
    spin->selectAll();
    QTest::keyClicks(spin, QStringLiteral("5"));
    processEvents();
    // Typed digits are held back, since a half-typed number is not a value the user has chosen.
    // The parameter still has the result of the two steps.
    EXPECT_NEAR(gainValue(), start + 2 * step, 1e-9);
    QTest::keyClick(spin, Qt::Key_Return);
    processEvents();
    EXPECT_NEAR(gainValue(), 5.0, 1e-9);
    EXPECT_EQ(view->viewport()->findChild<QDoubleSpinBox*>(), nullptr);
    // Two steps and the typed 5 were written one after the other, yet the depth grew by only one.
    EXPECT_EQ(depth(), before + 1);
    {
        Transaction guard;
        EXPECT_TRUE(Transaction::undoLastOnBranch(open->file->config()));
    }
    // One undo leads past the values in between, back to the one before the editor opened.
    EXPECT_NEAR(gainValue(), start, 1e-9);
}

// A live edit left as it opened writes nothing; stepped away and back it ends on the opening value to the last digit,
// not on the value as the editor rounds it.
TEST_F(LiveEditTest, leftAsOpenedOrSteppedBackTheValueKeepsItsDigits)
{
    {
        Transaction guard;
        // Adds digits finer than the editor shows, so that a rounded write would be noticed.
        gain->setValue(zor::config::Scan::Gain::TType(start + 0.0437));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    const double exact = gainValue();
    const unsigned before = depth();
    QDoubleSpinBox* spin = openGain();
    ASSERT_NE(spin, nullptr);
    QTest::keyClick(spin, Qt::Key_Return);
    processEvents();
    // Compared exactly and not within a tolerance, because the lost digits would be small.
    EXPECT_EQ(gainValue(), exact);
    EXPECT_EQ(depth(), before);

    spin = openGain();
    ASSERT_NE(spin, nullptr);
    QTest::keyClick(spin, Qt::Key_Up);
    processEvents();
    EXPECT_NE(gainValue(), exact);
    // Back at the opening number the editor holds only its rounded form, so the exact value has to
    // come from what was kept when the edit began.
    QTest::keyClick(spin, Qt::Key_Down);
    processEvents();
    QTest::keyClick(spin, Qt::Key_Return);
    processEvents();
    EXPECT_EQ(gainValue(), exact);
}

TEST_F(LiveEditTest, escapeRestoresTheOpeningValue)
{
    QDoubleSpinBox* spin = openGain();
    ASSERT_NE(spin, nullptr);
    QTest::keyClick(spin, Qt::Key_Up);
    QTest::keyClick(spin, Qt::Key_Up);
    processEvents();
    // Makes sure that the steps had reached the parameter, so Escape really has something to take
    // back.
    EXPECT_GT(gainValue(), start);
    QTest::keyClick(spin, Qt::Key_Escape);
    processEvents();
    EXPECT_NEAR(gainValue(), start, 1e-9);
    EXPECT_FALSE(view->paramDelegate()->isLiveEditing());
}

TEST_F(LiveEditTest, editorGoneWithoutClosingReleasesTheUndoHold)
{
    QDoubleSpinBox* spin = openGain();
    ASSERT_NE(spin, nullptr);
    QTest::keyClick(spin, Qt::Key_Up);
    // The queued write of this step meets no editor: the row goes first.
    QTest::keyClick(spin, Qt::Key_Up);
    // Drops the gain's row and with it the editor, without the usual commit or cancel. The
    // delegate has to end the live edit by itself.
    view->setParams({QStringLiteral("files/liveFile/config/scans/#0/gainRef")});
    processEvents();
    EXPECT_EQ(view->viewport()->findChild<QDoubleSpinBox*>(), nullptr);
    EXPECT_FALSE(view->paramDelegate()->isLiveEditing());
    const unsigned before = depth();
    {
        Transaction guard;
        gain->setValue(zor::config::Scan::Gain::TType(start + 3));
    }
    processEvents();
    // A later change gets an undo step of its own. If the edit still held the undo stack, this
    // change would be merged into it and the depth would stay the same.
    EXPECT_EQ(depth(), before + 1);
    EXPECT_TRUE(open->file->isModified().get().value());
}

TEST_F(LiveEditTest, destroyedViewReleasesTheUndoHold)
{
    QDoubleSpinBox* spin = openGain();
    ASSERT_NE(spin, nullptr);
    QTest::keyClick(spin, Qt::Key_Up);
    // Here the view and its delegate go away in the middle of the edit, so the hold must be
    // released as they are destroyed.
    view.reset();
    processEvents();
    const unsigned before = depth();
    {
        Transaction guard;
        gain->setValue(zor::config::Scan::Gain::TType(start + 3));
    }
    processEvents();
    // The depth is taken after the view has gone, so the one new step belongs to the change made
    // since.
    EXPECT_EQ(depth(), before + 1);
}
