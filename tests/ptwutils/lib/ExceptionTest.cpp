/*
 * Checks the text and severity an Exception reports, the backtrace it appends at severity five,
 * and that it can be caught as a std::exception.
 */
#include "ptwutils/lib/Exception.h"

#include <gtest/gtest.h>

#include <stdexcept>

using zor::Exception;

TEST(ExceptionTest, severityBelowFiveKeepsMessageUnchanged)
{
    for (int severity : {2, 3, 4}) {
        const Exception e(QStringLiteral("disk full"), severity);
        EXPECT_EQ(e.message(), QStringLiteral("disk full"));
        EXPECT_EQ(e.severity(), severity);
    }
}

TEST(ExceptionTest, severityFiveAppendsBacktraceOfAtMostTenLines)
{
    const Exception e(QStringLiteral("misuse"), Exception::Misuse);
    const QString text = e.message();
    ASSERT_TRUE(text.startsWith(QStringLiteral("misuse\nBacktrace:\n")));
    // The heading is cut off first, so that only the backtrace lines are counted against the limit
    // of ten.
    const QStringList lines = text.mid(QStringLiteral("misuse\nBacktrace:\n").size()).split('\n');
    EXPECT_GE(lines.size(), 1);
    EXPECT_LE(lines.size(), 10);
    EXPECT_FALSE(lines.first().isEmpty());
}

TEST(ExceptionTest, backtraceShowsDemangledSymbolsOfTheProgram)
{
    const QString text = Exception::backtrace(10).join('\n');
    // -rdynamic exports the test's own functions, so the walker can name them.
    EXPECT_TRUE(text.contains(QStringLiteral("ExceptionTest"))) << text.toStdString();
}

TEST(ExceptionTest, whatAnswersMessageInLocal8BitAndStaysEqualOnRepeat)
{
    const Exception e(QStringLiteral("bad value"), 3);
    // Copied into a std::string, so the comparison below is of the text and not of the pointers
    // what() returns.
    const std::string first = e.what();
    const std::string second = e.what();
    EXPECT_EQ(first, "bad value");
    EXPECT_EQ(first, second);
}

TEST(ExceptionTest, stdExceptionHandlerCatchesIt)
{
    bool caught = false;
    try {
        throw Exception(QStringLiteral("x"), 4);
    } catch (const std::exception& e) {
        // Caught by reference to the base class, so what() still answers from zor::Exception; a
        // copy would lose the message.
        caught = std::string(e.what()) == "x";
    }
    EXPECT_TRUE(caught);
}
