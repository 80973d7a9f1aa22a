#include "device/FeaturesSelections.h"
#include "device/UtList.h"
#include "hcl/Hcl.h"
#include "param/ParamDoc.h"
#include "param/Transaction.h"

#include <QDomDocument>
#include <QFile>

#include <utility>

#include <gtest/gtest.h>

using namespace zor::device;
using zor::param::Transaction;
using NameLeaf = zor::param::LeafT<zor::BaseType<QString>>;

namespace {

// The choices for the phased-array features of the UT that a name leaf selects.
class PaFeatureSelections : public FeaturesSelections
{
public:
    PaFeatureSelections(zor::param::Param* parent, UtList* uts, NameLeaf* device)
        : FeaturesSelections(parent, QStringLiteral("sel"))
        , m_uts(uts)
        , m_device(device)
    {
        syncWatcher->addDependency(device);
        sync();
    }
    QList<UT::Feature*> features() override
    {
        UT* ut = (*m_uts)[m_device->get().value()];
        return std::as_const(*ut->pa->features).children();
    }

private:
    UtList* m_uts;
    NameLeaf* m_device;
};

class FeaturesSelectionsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { zor::hcl::init(); }
    static void TearDownTestSuite() { zor::hcl::cleanup(); }
    void SetUp() override
    {
        uts = new UtList(&root, QStringLiteral("ut"));
        load(uts->addNamedChild(QStringLiteral("a")), "arvix1664");
        load(uts->addNamedChild(QStringLiteral("b")), "tarnwing");
        device = new NameLeaf(&root, QStringLiteral("device"), QStringLiteral("a"));
        selections = new PaFeatureSelections(&root, uts, device);
    }
    static void load(zor::param::Param* ut, const char* profile)
    {
        QFile file(QStringLiteral(":/hwprofiles/%1.xml").arg(QLatin1String(profile)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        zor::param::ParamDoc doc;
        doc.fromByteArray(file.readAll());
        doc.applyTo(ut);
    }
    QString choice(const char* feature) { return selections->selectionsByName().value(QLatin1String(feature)); }
    void choose(const char* feature, const char* setting)
    {
        static_cast<zor::param::ParamList::ItemSelection*>((*selections)[QLatin1String(feature)])
            ->setValue(QString::fromUtf8(setting));
    }
    void switchTo(const char* name) { device->setValue(zor::BaseType<QString>(QString::fromUtf8(name))); }

    Transaction guard;
    zor::param::Param root{nullptr, QStringLiteral("root")};
    UtList* uts = nullptr;
    NameLeaf* device = nullptr;
    PaFeatureSelections* selections = nullptr;
};

} // namespace

TEST_F(FeaturesSelectionsTest, oneItemPerFeatureStartingAtTheFirstSetting)
{
    const QHash<QString, QString> expected{{"digitalFir", "auto"}, {"dampFilter", "Auto"}};
    EXPECT_EQ(selections->selectionsByName(), expected);
    EXPECT_EQ(selections->typeName(), QStringLiteral("device::FeaturesSelections"));
}

TEST_F(FeaturesSelectionsTest, sharedFeatureKeepsItsChoiceAcrossADeviceSwitch)
{
    choose("digitalFir", "_5.0_MHz");
    choose("dampFilter", "Fast");
    switchTo("b");
    EXPECT_EQ(selections->selectionsByName(), (QHash<QString, QString>{{"digitalFir", "_5.0_MHz"}}));
    switchTo("a");
    EXPECT_EQ(choice("digitalFir"), QStringLiteral("_5.0_MHz"));
    EXPECT_EQ(choice("dampFilter"), QStringLiteral("Auto"));
}

TEST_F(FeaturesSelectionsTest, savedChoiceForAMissingFeatureIsIgnored)
{
    QDomDocument doc;
    ASSERT_TRUE(
        doc.setContent(QStringLiteral("<sel><digitalFir leafValue=\"_10.0_MHz\"/><ghost leafValue=\"x\"/></sel>")));
    choose("dampFilter", "Slow");
    selections->fromElement(doc.documentElement());
    EXPECT_EQ(selections->children().size(), 2);
    EXPECT_FALSE(selections->hasChild(QStringLiteral("ghost")));
    EXPECT_EQ(choice("digitalFir"), QStringLiteral("_10.0_MHz"));
    // No element for it: back to its first setting.
    EXPECT_EQ(choice("dampFilter"), QStringLiteral("Auto"));
}

TEST_F(FeaturesSelectionsTest, missingDeviceStopsTheRebuildQuietly)
{
    switchTo("nowhere");
    EXPECT_TRUE(selections->selectionsByName().isEmpty());
    switchTo("a");
    EXPECT_EQ(selections->children().size(), 2);
}

TEST_F(FeaturesSelectionsTest, changeOfAChoiceRestampsTheListWithoutRebuilding)
{
    zor::param::Param* before = (*selections)[QStringLiteral("digitalFir")];
    const quint64 stamp = selections->lastModified(false, false);
    choose("digitalFir", "_1.0_MHz");
    EXPECT_EQ((*selections)[QStringLiteral("digitalFir")], before);
    EXPECT_GT(selections->lastModified(false, false), stamp);
}

TEST_F(FeaturesSelectionsTest, featureWithoutSettingsHasAnItemNamingNone)
{
    auto* bare = static_cast<UT::Feature*>((*uts)[QStringLiteral("a")]->pa->features->addNamedChild(
        QStringLiteral("bare"), QStringLiteral("device::UT::Feature")));
    ASSERT_TRUE(bare);
    selections->sync();
    ASSERT_TRUE(selections->hasChild(QStringLiteral("bare")));
    EXPECT_TRUE(choice("bare").isEmpty());
}

TEST_F(FeaturesSelectionsTest, listOnDeathRowDoesNotRebuild)
{
    selections->putOnDeathRow();
    switchTo("b");
    EXPECT_EQ(selections->children().size(), 2);
    selections->leaveDeathRow();
}
