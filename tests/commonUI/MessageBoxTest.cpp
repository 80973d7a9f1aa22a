/*
 * Exercises the two ways into MessageBox: direct calls, which return the button that ended the
 * box, and postMessage, which returns at once and leaves the box to the event loop. The fixture's
 * BoxAnswerer ends the boxes that come up and records them in seen, and its onBox hook lets a test
 * act while a box is open. Tests that post must therefore run the event loop before they look at
 * seen. The last two tests read the log on stderr for a box shown inside and outside a
 * transaction.
 */
#include "commonUI/MessageBox.h"

#include "commonUI/BoxAnswerer.h"

#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"
#include "ptwutils/lib/MessageQueue.h"
#include "support/ZorTestUtil.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QDialog>
#include <QMetaType>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using zor::commonui::test::BoxAnswerer;
using zor::gui::MessageBox;

namespace {

class MessageBoxTest : public testing::Test
{
protected:
    void SetUp() override { MessageBox::installQueuePresenter(); }

    void TearDown() override
    {
        // Let queued boxes come and go before the next test.
        zor::test::waitFor([] { return false; }, 50);
        // The log level is static and so outlasts a test; the transaction tests below raise it.
        HLogger::setRunTimeLevel(HLogger::notLoadedLevel);
    }

    // As a member it outlives TearDown, so it can still answer a box that comes up during the 50
    // ms wait there.
    BoxAnswerer answerer;
};

int countOf(const std::string& haystack, const std::string& needle)
{
    int count = 0;
    // The search resumes one character after the start of a match, so overlapping matches count:
    // "aa" is found twice in "aaa".
    for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1))
        ++count;
    return count;
}

} // namespace

TEST_F(MessageBoxTest, postedMessageWithoutTitleIsTitledWithTheApplicationName)
{
    MessageBox::postMessage(QMessageBox::Critical, QStringLiteral("Could not find help.rcc in application directory."));
    MessageBox::postMessage(QMessageBox::Warning, QStringLiteral("notice"), QStringLiteral("Own title"),
                            QStringLiteral("more"));
    // Posting only queues, so the event loop has to run until both boxes were recorded. The
    // assertion also protects the indexing below.
    ASSERT_TRUE(zor::test::waitFor([&] { return answerer.seen.size() == 2; }));
    EXPECT_EQ(answerer.seen[0].title, QCoreApplication::applicationName());
    EXPECT_EQ(answerer.seen[0].icon, QMessageBox::Critical);
    EXPECT_EQ(answerer.seen[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_TRUE(answerer.seen[0].details.isEmpty());
    EXPECT_EQ(answerer.seen[1].title, QStringLiteral("Own title"));
    EXPECT_EQ(answerer.seen[1].icon, QMessageBox::Warning);
    EXPECT_EQ(answerer.seen[1].details, QStringLiteral("more"));
    // Qt can carry a value type in a queued call by name only when it is registered.
    EXPECT_NE(QMetaType::type("QMessageBox::Icon"), QMetaType::UnknownType);
}

TEST_F(MessageBoxTest, directCallsFillInTheirDefaultTitleAndIcon)
{
    using Call = std::function<QMessageBox::StandardButton(const QString&)>;
    struct Case
    {
        Call call;
        QString defaultTitle;
        QMessageBox::Icon icon;
    };
    // The lambdas bring three functions to one signature, so that only the title varies. An empty
    // title must give the default one, and a given title must be kept.
    const Case cases[] = {
        {[](const QString& t) { return MessageBox::error(QStringLiteral("e"), t); }, "Error", QMessageBox::Critical},
        {[](const QString& t) { return MessageBox::warning(QStringLiteral("w"), t); }, "Warning", QMessageBox::Warning},
        {[](const QString& t) { return MessageBox::information(QStringLiteral("i"), t); }, "Information",
         QMessageBox::Information},
    };
    for (const Case& c : cases) {
        // The record grows from case to case; clearing it makes entries 0 and 1 belong to this
        // case.
        answerer.seen.clear();
        EXPECT_EQ(c.call(QString()), QMessageBox::Ok);
        EXPECT_EQ(c.call(QStringLiteral("Saving")), QMessageBox::Ok);
        ASSERT_EQ(answerer.seen.size(), 2u);
        EXPECT_EQ(answerer.seen[0].title, c.defaultTitle);
        EXPECT_EQ(answerer.seen[0].icon, c.icon);
        EXPECT_EQ(answerer.seen[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        EXPECT_EQ(answerer.seen[1].title, QStringLiteral("Saving"));
    }
}

TEST_F(MessageBoxTest, questionOffersYesAndNoAndAnswersTheButtonPressed)
{
    // No is also the default button, so Yes is needed to show that the answer comes from the
    // button pressed.
    for (QMessageBox::StandardButton pressed : {QMessageBox::No, QMessageBox::Yes}) {
        answerer.seen.clear();
        answerer.answer = pressed;
        EXPECT_EQ(MessageBox::question(QStringLiteral("Proceed?")), pressed);
        ASSERT_EQ(answerer.seen.size(), 1u);
        EXPECT_EQ(answerer.seen[0].title, QStringLiteral("Question"));
        EXPECT_EQ(answerer.seen[0].icon, QMessageBox::Question);
        EXPECT_EQ(answerer.seen[0].buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(answerer.seen[0].defaultButton, QMessageBox::No);
    }
}

TEST_F(MessageBoxTest, askUsesTheGivenButtonsAndAnswersNoWhenEndedWithoutAButton)
{
    // Differs from the default button Ok, so the result cannot be the default by accident.
    answerer.answer = QMessageBox::Cancel;
    EXPECT_EQ(MessageBox::ask(QStringLiteral("Open the older file?"), QString(), QMessageBox::Ok | QMessageBox::Cancel,
                              QMessageBox::Ok, QStringLiteral("3.10.2")),
              QMessageBox::Cancel);
    ASSERT_EQ(answerer.seen.size(), 1u);
    EXPECT_EQ(answerer.seen[0].title, QCoreApplication::applicationName());
    EXPECT_EQ(answerer.seen[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(answerer.seen[0].defaultButton, QMessageBox::Ok);
    EXPECT_EQ(answerer.seen[0].details, QStringLiteral("3.10.2"));

    // done(0) ends the box with no button clicked. The answer must then be No, although Yes is the
    // default here.
    answerer.onBox = [](QMessageBox& box) { box.done(0); };
    EXPECT_EQ(
        MessageBox::ask(QStringLiteral("x"), QStringLiteral("t"), QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes),
        QMessageBox::No);
}

TEST_F(MessageBoxTest, postDuringAModalDialogIsShownOnlyAfterTheDialogFinished)
{
    QDialog dialog;
    // Starts as true so that the test fails if the timer below does not get to run.
    bool shownWhileDialogOpen = true;
    // A zero timer fires once exec() runs the event loop, so the messages are posted while the
    // dialog is modal.
    QTimer::singleShot(0, [&] {
        MessageBox::postMessage(QMessageBox::Warning, QStringLiteral("one"));
        MessageBox::postMessage(QMessageBox::Warning, QStringLiteral("two"));
        // Equal to a message still waiting, so it is dropped: three posts give two boxes.
        MessageBox::postMessage(QMessageBox::Warning, QStringLiteral("one"));
        // Leaves 200 ms for a box to come up too early before the state is read and the dialog
        // closed.
        QTimer::singleShot(200, [&] {
            shownWhileDialogOpen = !answerer.seen.empty() || QApplication::activeModalWidget() != &dialog;
            dialog.accept();
        });
    });
    dialog.exec();
    EXPECT_FALSE(shownWhileDialogOpen);
    ASSERT_TRUE(zor::test::waitFor([&] { return answerer.seen.size() == 2; }));
    EXPECT_EQ(answerer.texts(), (QStringList{"one", "two"}));
}

TEST_F(MessageBoxTest, messagesPostedWhileABoxIsOpenFollowItOneAtATime)
{
    // While "first" is open, an equal message is dropped and "third" joins the queue behind
    // "second", which was posted earlier. The expected order is first, second, third.
    answerer.onBox = [](QMessageBox& box) {
        if (box.text() == QLatin1String("first")) {
            MessageBox::postMessage(QMessageBox::Information, QStringLiteral("first"));
            MessageBox::postMessage(QMessageBox::Information, QStringLiteral("third"));
        }
    };
    MessageBox::postMessage(QMessageBox::Information, QStringLiteral("first"));
    MessageBox::postMessage(QMessageBox::Information, QStringLiteral("second"));
    ASSERT_TRUE(zor::test::waitFor([&] { return answerer.seen.size() == 3; }));
    // Goes on for another 100 ms, in which a fourth box would show itself.
    zor::test::waitFor([] { return false; }, 100);
    EXPECT_EQ(answerer.texts(), (QStringList{"first", "second", "third"}));
}

TEST_F(MessageBoxTest, errorEqualToTheBoxOnScreenAnswersCancelWithoutShowing)
{
    QMessageBox::StandardButton nested = QMessageBox::NoButton;
    bool secondBox = false;
    answerer.onBox = [&](QMessageBox& outer) {
        // Should a second box come up after all, end it: the answerer does not run again inside its own tick.
        QTimer::singleShot(300, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box && box != &outer) {
                secondBox = true;
                box->reject();
            }
        });
        // Text and details equal those of the open box but the title does not: "Saving" there,
        // none given here. The call still counts as a repeat, so the title plays no part in the
        // comparison.
        nested = MessageBox::error(QStringLiteral("disk full"), QString(), QStringLiteral("while saving"));
    };
    MessageBox::postMessage(QMessageBox::Critical, QStringLiteral("disk full"), QStringLiteral("Saving"),
                            QStringLiteral("while saving"));
    ASSERT_TRUE(zor::test::waitFor([&] { return answerer.seen.size() == 1 && !QApplication::activeModalWidget(); }));
    // Longer than the 300 ms timer above, whose lambda writes to locals of this test. It has to
    // fire before they go out of scope.
    zor::test::waitFor([] { return false; }, 400);
    EXPECT_EQ(nested, QMessageBox::Cancel);
    EXPECT_FALSE(secondBox);
    EXPECT_EQ(answerer.seen.size(), 1u);
}

TEST_F(MessageBoxTest, boxShownInsideATransactionLogsTwoErrorLinesAndIsShownAllTheSame)
{
    HLogger::setRunTimeLevel(HLogger::Error);
    testing::internal::CaptureStderr();
    QMessageBox::StandardButton result = QMessageBox::NoButton;
    {
        zor::param::Transaction transaction;
        result = MessageBox::information(QStringLiteral("inside"));
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, QMessageBox::Ok);
    ASSERT_EQ(answerer.seen.size(), 1u);
    const std::string thread = std::string("ERROR thread:\"") + HLogger::threadName() + "\" - ";
    const std::string major =
        thread + "\nMAJOR ERROR, cannot show modal message during a transaction !!!!!!!!!!!!!!!!!\n\n";
    // The two log entries must be adjacent: right after the first one ends, the prefix of the
    // second has to begin.
    const size_t at = err.find(major);
    ASSERT_NE(at, std::string::npos) << err;
    EXPECT_EQ(err.compare(at + major.size(), thread.size(), thread), 0) << err;
    EXPECT_NE(err.find("zor::gui::MessageBox::showEvent", at + major.size()), std::string::npos) << err;
    EXPECT_EQ(countOf(err, "ERROR thread:"), 2) << err;
}

TEST_F(MessageBoxTest, boxShownOutsideATransactionLogsNothing)
{
    // With the most detailed level set, the absence of error lines cannot be due to filtering.
    // Lines of other levels are allowed.
    HLogger::setRunTimeLevel(HLogger::Trace);
    testing::internal::CaptureStderr();
    MessageBox::information(QStringLiteral("outside"));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(answerer.seen.size(), 1u);
    EXPECT_EQ(countOf(err, "ERROR thread:"), 0) << err;
}
