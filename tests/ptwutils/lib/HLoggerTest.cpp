/*
 * Calls the static functions of HLogger and compares what reaches standard output and standard
 * error. The level is shared by the whole process and also kept in QSettings, so each test sets or
 * loads the level it needs and the fixture puts back the not-loaded state. The text functions and
 * the printf family are checked apart, because they differ in threshold and in line format. The
 * last tests look at the thread name that text lines carry.
 */
#include "ptwutils/lib/HLogger.h"

#include <QSettings>
#include <QThread>

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <utility>

namespace {

struct Captured
{
    std::string out;
    std::string err;
};

// Both streams are captured at once, so a line sent to the wrong one is noticed. Calls must not be
// nested, since gtest keeps one capture for each stream.
template <typename F>
Captured capture(F&& f)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    f();
    Captured c;
    c.out = testing::internal::GetCapturedStdout();
    c.err = testing::internal::GetCapturedStderr();
    return c;
}

// Uses the name of the calling thread, so it fits only lines logged from that same thread. Lines
// of the printf family do not have this part.
std::string threadPart()
{
    return std::string("thread:\"") + HLogger::threadName() + "\" - ";
}

class HLoggerTest : public testing::Test
{
protected:
    // The level outlives a test, and the first test below requires that none is loaded.
    void TearDown() override { HLogger::setRunTimeLevel(HLogger::notLoadedLevel); }
};

} // namespace

TEST_F(HLoggerTest, nothingIsWrittenBeforeTheLevelIsLoaded)
{
    ASSERT_EQ(HLogger::runTimeLevel(), HLogger::notLoadedLevel);
    const Captured c = capture([] {
        HLogger::fatal("f");
        HLogger::trace("t");
        HLogger::fatalf("%s", "x");
    });
    EXPECT_EQ(c.out, "");
    EXPECT_EQ(c.err, "");
}

TEST_F(HLoggerTest, defaultLevelIsInfoAndWordsGoToTheirStreams)
{
    // A level stored by another test would be loaded in place of the default, so the key is
    // removed first.
    QSettings().remove(HLogger::settingsKey);
    HLogger::loadRunTimeLevel();
    EXPECT_EQ(HLogger::runTimeLevel(), 2);
    const Captured c = capture([] {
        HLogger::debug("hidden");
        HLogger::info("shown");
        HLogger::warn("w");
        HLogger::error("e");
        HLogger::fatal("f");
    });
    EXPECT_EQ(c.out, "INFO " + threadPart() + "shown\n");
    EXPECT_EQ(c.err, "WARN " + threadPart() + "w\nERROR " + threadPart() + "e\nFATAL " + threadPart() + "f\n");
}

TEST_F(HLoggerTest, printfFamilyUsesThresholdThreeForEveryWord)
{
    // The text functions compare their own level: at 3 trace is hidden, and error still shows at 4
    // but not at 5. The printf functions share one threshold: at 3 even tracef prints, while at 4
    // even fatalf is silent.
    struct Case
    {
        int level;
        bool textTrace, textError, printfTrace, printfFatal;
    };
    const Case cases[] = {
        {3, false, true, true, true},    {4, false, true, false, false}, {5, false, false, false, false},
        {6, false, false, false, false}, {0, true, true, true, true},
    };
    for (const Case& k : cases) {
        HLogger::setRunTimeLevel(k.level);
        const Captured c = capture([] {
            HLogger::trace("t");
            HLogger::error("e");
            HLogger::tracef("pt %d", 1);
            HLogger::fatalf("pf %d", 2);
        });
        SCOPED_TRACE(k.level);
        // Searched for rather than compared whole, because the text line and the printf line can
        // share a stream.
        EXPECT_EQ(c.out.find("TRACE " + threadPart() + "t\n") != std::string::npos, k.textTrace);
        EXPECT_EQ(c.err.find("ERROR " + threadPart() + "e\n") != std::string::npos, k.textError);
        EXPECT_EQ(c.out.find("TRACE pt 1\n") != std::string::npos, k.printfTrace);
        EXPECT_EQ(c.err.find("FATAL pf 2\n") != std::string::npos, k.printfFatal);
    }
}

TEST_F(HLoggerTest, printfTextIsCutAt4095Characters)
{
    HLogger::setRunTimeLevel(0);
    const std::string longText(5000, 'a');
    const Captured c = capture([&] { HLogger::infof("%s", longText.c_str()); });
    // The cut applies to the formatted text alone: the word in front and the line end are added to
    // the 4095 characters.
    EXPECT_EQ(c.out, "INFO " + std::string(4095, 'a') + "\n");
}

TEST_F(HLoggerTest, placeMarkersInTheMessageStayUnchanged)
{
    HLogger::setRunTimeLevel(0);
    const Captured c = capture([] { HLogger::info("value %2 and %1"); });
    EXPECT_EQ(c.out, "INFO " + threadPart() + "value %2 and %1\n");
}

TEST_F(HLoggerTest, levelIsStoredInTheSettingsAndReloaded)
{
    HLogger::setRunTimeLevel(4);
    EXPECT_EQ(QSettings().value(HLogger::settingsKey).toInt(), 4);
    HLogger::setRunTimeLevel(HLogger::notLoadedLevel);
    // Written straight to the settings, so the load has to fetch 4 from there and cannot answer
    // from the level set before.
    QSettings().setValue(HLogger::settingsKey, 4);
    HLogger::loadRunTimeLevel();
    EXPECT_EQ(HLogger::runTimeLevel(), 4);
    // Text that is no number loads as level 0, not as the default 2.
    QSettings().setValue(HLogger::settingsKey, "abc");
    HLogger::loadRunTimeLevel();
    EXPECT_EQ(HLogger::runTimeLevel(), 0);
}

TEST_F(HLoggerTest, threadKeepsItsFirstName)
{
    // The names come back through a future: QThread::wait() orders them where the thread sanitizer does not see.
    std::promise<std::pair<std::string, std::string>> names;
    QThread* thread = QThread::create([&] {
        const std::string first = HLogger::threadName();
        // The first threadName() call fixed the name, so this renaming must not show in the
        // second.
        QThread::currentThread()->setObjectName("renamed");
        names.set_value({first, HLogger::threadName()});
    });
    // Named before start(), because the thread asks for its name as soon as it runs.
    thread->setObjectName("worker");
    thread->start();
    const auto [first, later] = names.get_future().get();
    // The future is ready before the thread has ended, and a QThread must not be deleted while it
    // still runs.
    thread->wait();
    delete thread;
    EXPECT_EQ(first, "worker");
    EXPECT_EQ(later, "worker");
}

TEST_F(HLoggerTest, unnamedThreadIsNamedByItsNumber)
{
    std::promise<std::string> named;
    QThread* thread = QThread::create([&] { named.set_value(HLogger::threadName()); });
    thread->start();
    const std::string name = named.get_future().get();
    thread->wait();
    delete thread;
    ASSERT_FALSE(name.empty());
    // Finding no character outside this set means that the name consists of digits and minus signs
    // only.
    EXPECT_EQ(name.find_first_not_of("-0123456789"), std::string::npos) << name;
}
