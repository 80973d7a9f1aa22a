/*
 * Checks when a loaded version number is refused against the current one, and what the resulting
 * exception carries. A newer version is refused everywhere, while an older one is refused only
 * where the innermost VersionCheckScope of the calling thread is strict. Most cases go through
 * checkResult(), which turns a throw into an optional, so passing and refusing can both be tested
 * as values.
 */
#include "ptwutils/lib/VersionException.h"

#include "ptwutils/lib/VersionCheckScope.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

using zor::VersionCheckScope;
using zor::VersionException;

namespace {

const QString futureText = QStringLiteral("File was created using a future version of the software.");
const QString earlierText = QStringLiteral("This file was created using an earlier version of the software.");

// Runs the check and answers the exception it threw, if any.
std::optional<VersionException> checkResult(unsigned loading, unsigned current, int severity = 0)
{
    try {
        // A severity of 0 leaves the choice to the check: the tests below then see 4 for a newer
        // version and 3 for an older one.
        VersionException::check(QStringLiteral("a.zudav file"), loading, current, severity);
    } catch (const VersionException& e) {
        // Returns a copy, so the exception's texts can still be read after the handler has ended.
        return e;
    }
    return std::nullopt;
}

enum class Scope { None, NonStrict, Strict };

struct ScopeCase
{
    Scope scope;
    const char* label;
};

// The label is printed with a failure, since the loops run the same expectations once per scope.
const ScopeCase allScopes[] = {{Scope::None, "no scope"}, {Scope::NonStrict, "non-strict"}, {Scope::Strict, "strict"}};

template <typename F>
void inScope(Scope scope, F&& f)
{
    // None builds no scope object at all, which tests the thread's default rather than an explicit
    // non-strict scope.
    if (scope == Scope::None) {
        f();
    } else {
        // The scope must be a named local: a temporary would end before f() runs.
        VersionCheckScope s(scope == Scope::Strict);
        f();
    }
}

} // namespace

TEST(VersionCheckTest, equalVersionsPassInEveryScope)
{
    for (const ScopeCase& c : allScopes)
        inScope(c.scope, [&] { EXPECT_FALSE(checkResult(8, 8)) << c.label; });
}

TEST(VersionCheckTest, newerVersionIsRefusedWithSeverityFourInEveryScope)
{
    for (const ScopeCase& c : allScopes) {
        inScope(c.scope, [&] {
            const std::optional<VersionException> e = checkResult(9, 8);
            // A failed ASSERT returns from the lambda only, so the remaining scopes are still
            // tried.
            ASSERT_TRUE(e) << c.label;
            EXPECT_EQ(e->severity(), 4) << c.label;
            EXPECT_EQ(e->message(), QStringLiteral("Version mismatch for a.zudav file (loading: v9, current: v8)"));
            EXPECT_EQ(e->userText(), futureText);
            EXPECT_TRUE(e->detail().isNull());
        });
    }
}

TEST(VersionCheckTest, olderVersionPassesUnlessTheInnermostScopeIsStrict)
{
    EXPECT_FALSE(checkResult(7, 8));
    {
        VersionCheckScope nonStrict(false);
        EXPECT_FALSE(checkResult(7, 8));
    }
    // From here to the end of the test the same 7 against 8 that passed twice above is refused.
    VersionCheckScope strict(true);
    const std::optional<VersionException> e = checkResult(7, 8);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->severity(), 3);
    EXPECT_EQ(e->message(), QStringLiteral("Version mismatch for a.zudav file (loading: v7, current: v8)"));
    EXPECT_EQ(QString::fromLocal8Bit(e->what()), e->message());
    EXPECT_EQ(e->userText(), earlierText);
}

TEST(VersionCheckTest, nonStrictScopeInsideStrictOneRelaxesOnlyForItsLife)
{
    EXPECT_FALSE(VersionCheckScope::isStrict());
    VersionCheckScope strict(true);
    EXPECT_TRUE(VersionCheckScope::isStrict());
    {
        // The scopes nest as strict, relaxed, strict. Version 7 against 8 passes in the relaxed
        // one, throws in the inner strict one, passes again once that ends, and throws when only
        // the outer scope is left.
        VersionCheckScope relaxed(false);
        EXPECT_FALSE(VersionCheckScope::isStrict());
        EXPECT_FALSE(checkResult(7, 8));
        {
            VersionCheckScope strictAgain(true);
            EXPECT_TRUE(checkResult(7, 8));
        }
        EXPECT_FALSE(checkResult(7, 8));
    }
    EXPECT_TRUE(checkResult(7, 8));
}

TEST(VersionCheckTest, scopeOfOneThreadDoesNotMakeAnotherThreadStrict)
{
    VersionCheckScope strict(true);
    // Both flags start as true, the wrong answer, so the test passes only if the worker really
    // wrote them.
    bool otherStrict = true;
    bool otherThrew = true;
    std::thread worker([&] {
        otherStrict = VersionCheckScope::isStrict();
        otherThrew = checkResult(7, 8).has_value();
    });
    // The lambda writes to locals by reference, so the join has to come before they are read.
    worker.join();
    EXPECT_FALSE(otherStrict);
    EXPECT_FALSE(otherThrew);
    EXPECT_TRUE(checkResult(7, 8));
}

TEST(VersionCheckTest, explicitSeverityIsUsedUnchanged)
{
    VersionCheckScope strict(true);
    for (int severity : {1, 2, 3, 4}) {
        for (unsigned loading : {7u, 9u}) {
            const std::optional<VersionException> e = checkResult(loading, 8, severity);
            ASSERT_TRUE(e);
            EXPECT_EQ(e->severity(), severity) << loading;
            // The user text follows the direction of the mismatch, not the severity: version 7
            // with severity 4 still gets the text for an earlier version.
            EXPECT_EQ(e->userText(), loading > 8 ? futureText : earlierText);
        }
    }
    // Severity 5 keeps its back-trace behind the mismatch text.
    const std::optional<VersionException> e = checkResult(9, 8, 5);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->severity(), 5);
    EXPECT_TRUE(e->message().startsWith(
        QStringLiteral("Version mismatch for a.zudav file (loading: v9, current: v8)\nBacktrace:\n")));
}

TEST(VersionCheckTest, versionsCompareAsUnsignedNumbers)
{
    // 0xFFFFFFFF is a very new version, not -1.
    const std::optional<VersionException> e = checkResult(0xFFFFFFFFu, 1);
    // Compared as signed numbers, these bits would count as older than 1, and the check would pass
    // here, where no scope is strict.
    ASSERT_TRUE(e);
    EXPECT_EQ(e->severity(), 4);
    EXPECT_EQ(e->message(), QStringLiteral("Version mismatch for a.zudav file (loading: v4294967295, current: v1)"));
}

TEST(VersionExceptionTest, nameWithPlaceMarkersIsNotExpandedAgain)
{
    // The name itself holds %2 and %3. If it were put in first and the numbers by later arg()
    // calls, those would replace its markers too and give config/3/2.
    const VersionException e(QStringLiteral("config/%2/%3"), 3, 2);
    EXPECT_EQ(e.message(), QStringLiteral("Version mismatch for config/%2/%3 (loading: v3, current: v2)"));
}

TEST(VersionExceptionTest, readyMadeTextsDefaultToSeverityThreeAndDetailCanBeFilled)
{
    VersionException e(QStringLiteral("mismatch"), QStringLiteral("too old"));
    EXPECT_EQ(e.severity(), 3);
    EXPECT_EQ(e.message(), QStringLiteral("mismatch"));
    EXPECT_EQ(e.userText(), QStringLiteral("too old"));
    // The detail stays null until setDetail() is called, so "not filled" can be told from a filled
    // text.
    EXPECT_TRUE(e.detail().isNull());
    e.setDetail(QStringLiteral("3.10.2"));
    EXPECT_EQ(e.detail(), QStringLiteral("3.10.2"));
    EXPECT_EQ(VersionException(QStringLiteral("m"), QStringLiteral("u"), 4).severity(), 4);
}

TEST(VersionExceptionTest, isCaughtAsTheBaseException)
{
    try {
        VersionException::check(QStringLiteral("x"), 2, 1);
        FAIL() << "no exception";
    } catch (const zor::Exception& e) {
        EXPECT_EQ(e.severity(), 4);
        // The cast succeeds only if the object thrown is still a whole VersionException, not one
        // sliced to its base.
        EXPECT_NE(dynamic_cast<const VersionException*>(&e), nullptr);
    }
}
