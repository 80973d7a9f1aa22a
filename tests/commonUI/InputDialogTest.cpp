/*
 * Checks the static getters of InputDialog for text, items and numbers, both accepted and
 * cancelled. Each getter blocks until its dialog closes, so a test first queues a callback with
 * whenShown and then calls the getter. The callback runs inside the dialog's event loop, looks at
 * or edits the widgets, and closes the dialog. The getter then returns, and the test compares its
 * result and the ok flag.
 */
#include "commonUI/InputDialog.h"

#include <QApplication>
#include <QIntValidator>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using zor::gui::InputDialog;

namespace {

// Runs the check on the dialog once it shows, then accepts or rejects it.
void whenShown(const std::function<void(InputDialog*)>& check, bool accept)
{
    // Has to be queued before the getter is called. The lambda copies check and accept because
    // whenShown has returned by the time it runs; locals that check captures by reference must
    // live until the getter returns.
    QTimer::singleShot(0, [check, accept] {
        auto* dialog = qobject_cast<InputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        check(dialog);
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    });
}

} // namespace

TEST(InputDialogTest, cancelledTextIsNullAndAcceptedEmptyTextIsEmpty)
{
    bool ok = true;
    QSize size;
    QSize smallest;
    whenShown(
        [&](InputDialog* dialog) {
            // Read while the dialog is open, as it is gone once getText returns.
            size = dialog->size();
            smallest = dialog->minimumSizeHint();
        },
        false);
    const QString cancelled = InputDialog::getText(nullptr, "Title", "Label", nullptr, QLineEdit::Normal, "typed", &ok);
    EXPECT_TRUE(cancelled.isNull());
    EXPECT_FALSE(ok);
    // 500 x 75, as far as the dialog's layout lets it be that low.
    EXPECT_EQ(size, QSize(500, std::max(75, smallest.height())));
    // The initial text is "typed", so an empty result can only come from the cleared line edit.
    whenShown([](InputDialog* dialog) { dialog->findChild<QLineEdit*>()->clear(); }, true);
    const QString empty = InputDialog::getText(nullptr, "Title", "Label", nullptr, QLineEdit::Normal, "typed", &ok);
    // An empty and a null QString compare equal, so only isNull tells an accepted empty text from
    // a cancel.
    EXPECT_FALSE(empty.isNull());
    EXPECT_EQ(empty, "");
    EXPECT_TRUE(ok);
}

TEST(InputDialogTest, validatorReachesTheLineEditAndRefusesInput)
{
    QIntValidator digits(0, 99);
    const QValidator* seen = nullptr;
    whenShown(
        [&seen](InputDialog* dialog) {
            auto* edit = dialog->findChild<QLineEdit*>();
            seen = edit->validator();
            edit->clear();
            // The validator takes "4", refuses "x" and takes "2", as 42 lies within 0 to 99. The
            // text is therefore "42".
            QTest::keyClicks(edit, QStringLiteral("4x2"));
        },
        true);
    const QString text = InputDialog::getText(nullptr, "Title", "Label", &digits, QLineEdit::Normal, QString());
    EXPECT_EQ(seen, &digits);
    EXPECT_EQ(text, "42");
}

TEST(InputDialogTest, itemOutsideTheListStartsAndCancelsEmpty)
{
    // A value the dialog would not show, so the later check for "" also proves that the callback
    // ran.
    QString shown = QStringLiteral("unset");
    whenShown([&shown](InputDialog* dialog) { shown = dialog->textValue(); }, false);
    bool ok = true;
    // Index 5 is past the end of the two items, so the editable box starts empty.
    const QString item = InputDialog::getItem(nullptr, "Title", "Label", {"a", "b"}, 5, true, &ok);
    EXPECT_EQ(shown, "");
    EXPECT_EQ(item, "");
    EXPECT_FALSE(ok);
    // A closed list shows one of its items, but a cancel still gives the empty initial text.
    whenShown([](InputDialog*) {}, false);
    EXPECT_EQ(InputDialog::getItem(nullptr, "Title", "Label", {"a", "b"}, -1, false, &ok), "");
    whenShown([](InputDialog*) {}, true);
    EXPECT_EQ(InputDialog::getItem(nullptr, "Title", "Label", {"a", "b"}, 1, false, &ok), "b");
    EXPECT_TRUE(ok);
}

TEST(InputDialogTest, cancelledNumbersReturnTheInitialValueEvenOutsideTheRange)
{
    bool ok = true;
    whenShown([](InputDialog*) {}, false);
    // 500 does not fit the range 0 to 10, so getting it back shows that a cancel returns the
    // caller's value and not one limited to the range.
    EXPECT_EQ(InputDialog::getInt(nullptr, "Title", "Label", 500, 0, 10, 1, &ok), 500);
    EXPECT_FALSE(ok);
    whenShown([](InputDialog*) {}, false);
    EXPECT_DOUBLE_EQ(InputDialog::getDouble(nullptr, "Title", "Label", -3.5, 0, 10, 2, &ok), -3.5);
    whenShown([](InputDialog* dialog) { dialog->setIntValue(7); }, true);
    EXPECT_EQ(InputDialog::getInt(nullptr, "Title", "Label", 5, 0, 10, 1, &ok), 7);
    EXPECT_TRUE(ok);
}
