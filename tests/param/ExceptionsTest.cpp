// The failures the parameter core raises: the missing child and the bad cast.
#include "param/ChildNotFoundException.h"
#include "param/leaf/Leaf.h"
#include "param/Param.h"
#include "param/ParamList.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"

#include <gtest/gtest.h>

#include <exception>
#include <memory>

using namespace zor::param;

// The composed text is the parent's path followed by the operator call. The root adds nothing to a
// path, so its text begins at the dot, while its child gives "/files". Composing needs both a
// parent and a name; with either one absent the class name takes its place. A text handed in
// directly is kept, even an empty one.
TEST(ChildNotFoundExceptionTest, textComesFromParentAndNameOrFromTheMessage)
{
    Transaction guard;
    Param root(nullptr, QStringLiteral("System"));
    Param files(&root, QStringLiteral("files"));
    struct Case
    {
        ChildNotFoundException exception;
        QString expected;
    };
    const Case cases[] = {
        {ChildNotFoundException(&files, QStringLiteral("dev")),
         QStringLiteral("/files.operator[\"dev\"] item not found")},
        {ChildNotFoundException(&root, QStringLiteral("dev")), QStringLiteral(".operator[\"dev\"] item not found")},
        {ChildNotFoundException(QStringLiteral("explicit text")), QStringLiteral("explicit text")},
        {ChildNotFoundException(QStringLiteral("")), QStringLiteral("")},
        {ChildNotFoundException(nullptr, QString()), QStringLiteral("ChildNotFoundException")},
        {ChildNotFoundException(&files, QString()), QStringLiteral("ChildNotFoundException")},
        {ChildNotFoundException(nullptr, QStringLiteral("dev")), QStringLiteral("ChildNotFoundException")},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(k.exception.message(), k.expected);
        // The severity does not depend on which constructor was used or on whether a text could be
        // composed.
        EXPECT_EQ(k.exception.severity(), 2);
    }
}

TEST(ChildNotFoundExceptionTest, whatAnswersTheComposedTextEveryTime)
{
    Param root(nullptr, QStringLiteral("System"));
    Param files(&root, QStringLiteral("files"));
    const ChildNotFoundException e(&files, QStringLiteral("dev"));
    // Copied into a string, so the second call is compared with the characters the first one gave,
    // even if both return the same buffer.
    const std::string first = e.what();
    EXPECT_EQ(first, "/files.operator[\"dev\"] item not found");
    EXPECT_EQ(std::string(e.what()), first);
    // A throw may copy the exception, so a copy has to carry the parent and the name as well as
    // the text.
    const ChildNotFoundException copy = e;
    EXPECT_EQ(copy.message(), e.message());
    EXPECT_EQ(copy.parent(), &files);
    EXPECT_EQ(copy.childName(), QStringLiteral("dev"));
}

// The message is worked out when asked for. It goes from "/files" to "/other/files" when the
// parent moves, and back to the recorded "/files" once the parent is gone.
TEST(ChildNotFoundExceptionTest, textFollowsALiveParentAndSurvivesADeletedOne)
{
    Transaction guard;
    Param root(nullptr, QStringLiteral("System"));
    Param other(&root, QStringLiteral("other"));
    auto* files = new Param(&root, QStringLiteral("files"));
    std::unique_ptr<ChildNotFoundException> raised;
    try {
        (*files)[QStringLiteral("dev")];
    } catch (const ChildNotFoundException& e) {
        // The caught object ends with its handler, so a copy is kept for the checks below. It also
        // proves that the lookup threw.
        raised = std::make_unique<ChildNotFoundException>(e);
    }
    ASSERT_TRUE(raised);
    files->setParentParam(&other);
    EXPECT_EQ(raised->message(), QStringLiteral("/other/files.operator[\"dev\"] item not found"));
    delete files;
    // The exception notices the deletion and answers null instead of keeping a dangling pointer.
    EXPECT_EQ(raised->parent(), nullptr);
    // The path the parent had when the child was missed.
    EXPECT_EQ(raised->message(), QStringLiteral("/files.operator[\"dev\"] item not found"));
}

TEST(BadCastExceptionTest, textAndBacktrace)
{
    Param object(nullptr, QStringLiteral("gain"));
    const Param::BadCastException e(&object, QStringLiteral("config::Scan"), QStringLiteral("lookup: "),
                                    QStringLiteral(" (sorry)"));
    EXPECT_EQ(e.severity(), 5);
    // The two extra texts enclose the sentence without added blanks, so they bring their own. Only
    // the start is compared because the backtrace varies with the build.
    EXPECT_TRUE(
        e.message().startsWith(QStringLiteral("lookup: gain, can't be casted as a config::Scan (sorry)\nBacktrace:\n")))
        << e.message().toStdString();
    EXPECT_GT(e.message().split(QLatin1Char('\n')).size(), 2);
    // At severity 4 the text comes back as given, with no backtrace after it.
    const zor::Exception milder(QStringLiteral("plain"), 4);
    EXPECT_EQ(milder.message(), QStringLiteral("plain"));
}

// The typed form lets a handler pick out the failed cast to one target type, while handlers for
// the bases still see every such failure.
TEST(BadCastExceptionTest, typedFormIsCaughtByEveryBaseButNotByAnotherType)
{
    Param object(nullptr, QStringLiteral("x"));
    auto raise = [&object] {
        throw Param::BadCastExceptionT<Leaf>(&object, QStringLiteral("param::Leaf"), QString(), QString());
    };
    EXPECT_THROW(raise(), Param::BadCastExceptionT<Leaf>);
    EXPECT_THROW(raise(), Param::BadCastException);
    EXPECT_THROW(raise(), zor::Exception);
    EXPECT_THROW(raise(), std::exception);
    bool caughtAsOther = false;
    // The outer handler takes the exception that the inner one must let pass; without it the
    // exception would leave the test.
    try {
        try {
            raise();
        } catch (const Param::BadCastExceptionT<ParamList>&) {
            caughtAsOther = true;
        }
    } catch (const Param::BadCastException&) {
    }
    EXPECT_FALSE(caughtAsOther);
}
