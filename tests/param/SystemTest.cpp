// The process root.
#include "param/Param.h"
#include "param/System.h"
#include "param/TestParams.h"
#include "param/Transaction.h"

#include <QObject>

#include <gtest/gtest.h>

using namespace zor::param;
using zor::param::testkit::Journal;

namespace {

class LoggedParam : public Param
{
public:
    LoggedParam(Param* parent, const QString& name, Journal* journal)
        : Param(parent, name)
        , journal(journal)
    {}
    // Logged with its own prefix, so the journal can show where parameters fall relative to the
    // deferred object.
    ~LoggedParam() override { journal->entries << QStringLiteral("param:") + objectName(); }
    Journal* journal;
};

} // namespace

TEST(SystemTest, rootExistsFromCreateUntilItIsDeleted)
{
    // The root is shared by the whole process, so one left over from another test would make the
    // checks below meaningless.
    ASSERT_FALSE(System::exists());
    EXPECT_EQ(System::instance(), nullptr);
    System::create();
    ASSERT_TRUE(System::exists());
    System* root = System::instance();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->objectName(), QStringLiteral("System"));
    EXPECT_EQ(root->parentParam(), nullptr);
    EXPECT_EQ(root->type(), Param::NONE);
    EXPECT_EQ(root->typeName(), QStringLiteral("param::System"));
    EXPECT_EQ(root->typePath(), QStringLiteral("[QObject][Param][param::System]"));
    EXPECT_EQ(root->path(), QString());
    System::create(); // a second root is never built
    EXPECT_EQ(System::instance(), root);
    {
        Transaction guard;
        // Deleting the instance also clears what exists() and instance() report, so a later
        // create() can build a new root.
        delete System::instance();
    }
    EXPECT_FALSE(System::exists());
    EXPECT_EQ(System::instance(), nullptr);
}

TEST(SystemTest, treesAreNamedFilesDevAndPrefs)
{
    EXPECT_EQ(rootName, QStringLiteral("System"));
    EXPECT_EQ((QStringList{filesName, devName, prefsName}),
              (QStringList{QStringLiteral("files"), QStringLiteral("dev"), QStringLiteral("prefs")}));
}

TEST(SystemTest, teardownDeliversPendingDeferredDeletionsBeforeTheTree)
{
    // Declared first because the destructors and the lambda below write to it through a pointer
    // and a reference.
    Journal journal;
    System::create();
    {
        Transaction guard;
        new LoggedParam(System::instance(), QStringLiteral("dev"), &journal);
        new LoggedParam(System::instance(), QStringLiteral("prefs"), &journal);
    }
    auto* pending = new QObject;
    QObject::connect(pending, &QObject::destroyed, [&journal] { journal.entries << QStringLiteral("deferred"); });
    // No event loop runs in this test and the object has no parent, so it dies only if the root's
    // destructor delivers the pending deletion.
    pending->deleteLater();
    {
        Transaction guard;
        delete System::instance();
    }
    // The deferred object goes while the tree is still whole. The children follow last first, so
    // prefs, created second, comes before dev.
    EXPECT_EQ(journal.entries,
              (QStringList{QStringLiteral("deferred"), QStringLiteral("param:prefs"), QStringLiteral("param:dev")}));
}
