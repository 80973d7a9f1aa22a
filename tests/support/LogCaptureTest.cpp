// A test that fails while the log is captured still says why: the failure's message and the captured log are
// printed, and what does not come from the log (Qt's messages, a sanitizer's report) passes by the capture.
#include "support/ErrorLog.h"

#include "ptwutils/lib/HLogger.h"

#include <QCoreApplication>
#include <QtGlobal>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

// The failing tests, each in a process of its own (the one below runs them): never run with the suite.
TEST(DISABLED_FailingUnderCapture, assertReturnsEarly)
{
    // ASSERT_EQ returns from the test body, so the take() at the end is not reached; the
    // destructor of `log` calls it instead, and since the failure is already recorded by then, the
    // captured text is printed.
    zor::test::LogCapture log;
    HLogger::error(QStringLiteral("the logged line"));
    ASSERT_EQ(2 + 2, 5) << "the failure's own text";
    log.take();
}

TEST(DISABLED_FailingUnderCapture, expectBeforeTheTextIsTaken)
{
    zor::test::LogCapture log;
    HLogger::info(QStringLiteral("the logged line"));
    EXPECT_EQ(2 + 2, 5) << "the failure's own text";
    // The failed EXPECT_EQ comes before take(), which prints the log only if the test has already
    // failed; the destructor's second take() then returns at once, so the log is printed once.
    EXPECT_NE(log.take().find("the logged line"), std::string::npos);
}

TEST(DISABLED_FailingUnderCapture, errorLogAssertReturnsEarly)
{
    // ErrorLog captures standard error alone, so the line has to be logged as an error to be
    // caught.
    zor::test::ErrorLog log;
    HLogger::error(QStringLiteral("the logged line"));
    ASSERT_EQ(2 + 2, 5) << "the failure's own text";
}

TEST(DISABLED_FailingUnderCapture, qtWarnsAndTheTestPasses)
{
    zor::test::LogCapture log;
    qWarning("Qt's own warning");
    HLogger::error(QStringLiteral("the logged line"));
    EXPECT_NE(log.take().find("the logged line"), std::string::npos);
}

TEST(DISABLED_FailingUnderCapture, passes)
{
    zor::test::LogCapture log;
    HLogger::error(QStringLiteral("the logged line"));
    EXPECT_NE(log.take().find("the logged line"), std::string::npos);
}

#if defined(__SANITIZE_ADDRESS__)
#define ZOR_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZOR_TEST_SANITIZED 1
#endif
#endif

#ifdef ZOR_TEST_SANITIZED
TEST(DISABLED_FailingUnderCapture, readsFreedMemory)
{
    zor::test::LogCapture log;
    HLogger::error(QStringLiteral("the logged line"));
    int* freed = new int[4];
    delete[] freed;
    // The volatile target keeps the compiler from dropping the read as unused.
    volatile int read = freed[1];
    (void)read;
}

TEST(DISABLED_FailingUnderCapture, overflowsAnInteger)
{
    zor::test::LogCapture log;
    // Read through a volatile, the value is not known at compile time, so the addition happens,
    // and is checked, at run time.
    volatile int largest = std::numeric_limits<int>::max();
    volatile int beyond = largest + 1;
    (void)beyond;
}
#endif

struct Child
{
    // Stays -1 when the child does not start or finish in time, which the caller takes as "did not
    // end".
    int exitCode = -1;
    bool crashed = false;
    QString output;
};

Child run(const char* name)
{
    QProcess process;
    // GoogleTest prints to standard output, Qt and the sanitizers to standard error; merged, one
    // search covers both.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // Starts this same executable again, with a filter that picks a single test, such as
    // DISABLED_FailingUnderCapture.passes.
    process.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_also_run_disabled_tests"),
                   QStringLiteral("--gtest_filter=DISABLED_FailingUnderCapture.%1").arg(QLatin1String(name))});
    Child child;
    if (!process.waitForFinished(60000)) {
        process.kill();
        // Waits for the killed process to end, so that the QProcess is not destroyed while its
        // child still runs.
        process.waitForFinished();
        return child;
    }
    child.crashed = process.exitStatus() == QProcess::CrashExit;
    child.exitCode = process.exitCode();
    child.output = QString::fromLocal8Bit(process.readAll());
    return child;
}

struct Case
{
    const char* name;
    // True if the child must crash or exit with a code other than 0.
    bool fails;
    std::vector<const char*> shown;
    std::vector<const char*> hidden;
};

} // namespace

TEST(LogCaptureTest, aFailingTestPrintsItsFailureAndTheCapturedLog)
{
    std::vector<Case> cases = {
        {"assertReturnsEarly", true, {"the failure's own text", "ERROR thread:", "the logged line"}, {}},
        {"expectBeforeTheTextIsTaken", true, {"the failure's own text", "INFO thread:", "the logged line"}, {}},
        {"errorLogAssertReturnsEarly", true, {"the failure's own text", "ERROR thread:", "the logged line"}, {}},
        // A test that passes keeps its log to itself.
        {"passes", false, {"[  PASSED  ] 1 test"}, {"the logged line", "the log of the failed test"}},
        {"qtWarnsAndTheTestPasses", false, {"Qt's own warning", "[  PASSED  ] 1 test"}, {"the logged line"}},
    };
#ifdef ZOR_TEST_SANITIZED
    // Only the report is looked for: the sanitizer ends the process before the capture's
    // destructor could print the log.
    cases.push_back({"readsFreedMemory", true, {"ERROR: AddressSanitizer: heap-use-after-free"}, {}});
    cases.push_back({"overflowsAnInteger", true, {"runtime error: signed integer overflow"}, {}});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Child child = run(c.name);
        ASSERT_TRUE(child.crashed || child.exitCode >= 0) << "the child ends";
        // For "passes", no crash and exit code 0 give false, which equals `fails`; a failed test
        // exits with 1 and gives true.
        EXPECT_EQ(child.crashed || child.exitCode != 0, c.fails) << qPrintable(child.output);
        for (const char* text : c.shown)
            EXPECT_TRUE(child.output.contains(QLatin1String(text))) << text << " in:\n" << qPrintable(child.output);
        for (const char* text : c.hidden)
            EXPECT_FALSE(child.output.contains(QLatin1String(text))) << text << " in:\n" << qPrintable(child.output);
    }
}
