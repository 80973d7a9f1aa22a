#include "config/Prefs.h"
#include "flc/Error.h"
#include "param/EnumRegistry.h"
#include "param/EnumVariant.h"
#include "param/Param.h"
#include "param/System.h"
#include "param/Transaction.h"

#include <QMetaType>

#include <gtest/gtest.h>

using zor::flc::Error;

TEST(StartupRegistrationsTest, focalLawResultsAreNamedByTheirOwnTexts)
{
    const int typeId = QMetaType::type("zor::flc::Error::E");
    ASSERT_NE(typeId, QMetaType::UnknownType);
    ASSERT_TRUE(zor::EnumRegistry::contains(typeId));
    const QStringList& names = *zor::EnumRegistry::strings(typeId);
    ASSERT_EQ(names.size(), 29);
    for (qint32 code = 0; code < names.size(); ++code)
        EXPECT_EQ(names.at(code), Error::text(code));
    EXPECT_EQ(names.first(), QStringLiteral("OK"));
    EXPECT_EQ(names.last(), QStringLiteral("Beam reflected back into part."));

    const zor::EnumVariant variant(QVariant::fromValue(Error::TooManyFocalLaws));
    EXPECT_TRUE(variant.isValid());
    EXPECT_EQ(variant.name(), QStringLiteral("Too many focal laws."));
}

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
    EXPECT_EQ(names.mid(half), (QStringList{"halfSkip", "nbBounceMax", "analysisReplayFrameRate", "aScanDisplayRange",
                                            "annotationPrefs"}));
    EXPECT_EQ(prefs->halfSkip.get(), 1u);
    EXPECT_EQ(prefs->nbBounceMax.get(), 30u);
    EXPECT_EQ(int(prefs->aScanDisplayRange.get().value()), 0);
    EXPECT_FALSE(prefs->aScanDisplayRange.isStored());
}
