#include "config/Prefs.h"
#include "param/Param.h"
#include "param/System.h"
#include "param/Transaction.h"

#include <gtest/gtest.h>

TEST(StartupRegistrationsTest, preferencesAddTheApplicationsSettingsAfterTheGeneralOnes)
{
    zor::param::Transaction guard;
    auto* prefs = dynamic_cast<zor::config::Prefs*>(zor::param::System::instance()->findChild(QStringLiteral("prefs")));
    ASSERT_NE(prefs, nullptr);
    EXPECT_EQ(prefs->typeName(), QStringLiteral("config::Prefs"));
    EXPECT_EQ(zor::param::Prefs::instance(), prefs);
    QStringList names;
    for (const zor::param::Param* child : prefs->children())
        names << child->objectName();
    const int half = names.indexOf(QStringLiteral("halfSkip"));
    ASSERT_GT(half, names.indexOf(QStringLiteral("powerSaving")));
    EXPECT_EQ(names.mid(half), (QStringList{"halfSkip", "nbBounceMax", "aScanDisplayRange"}));
    EXPECT_EQ(prefs->halfSkip.get(), 1u);
    EXPECT_EQ(prefs->nbBounceMax.get(), 30u);
    EXPECT_EQ(int(prefs->aScanDisplayRange.get().value()), 0);
    EXPECT_FALSE(prefs->aScanDisplayRange.isStored());
}
