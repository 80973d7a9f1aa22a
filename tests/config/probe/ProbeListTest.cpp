#include "config/ConfigEnvironment.h"
#include "config/ProbeTestKit.h"

#include "config/probe/ProbeMono.h"
#include "param/ParamDoc.h"

#include <QDomDocument>
#include <QDomElement>

#include <gtest/gtest.h>

using namespace zor::config;
using namespace zor::config::test;
using zor::param::ParamDoc;
using zor::param::Transaction;
using Connector = zor::enums::Probe::Connector;

namespace {

QStringList classesOf(Config& config)
{
    Transaction guard;
    QStringList classes;
    for (const Probe* probe : std::as_const(config.probes()).children())
        classes << probe->typeName();
    return classes;
}

// A probe list element of that version holding items of those classes.
QByteArray listXml(const char* version, const QStringList& classes)
{
    QByteArray xml = QByteArrayLiteral("<probes ver=\"") + version + "\">";
    int n = 0;
    for (const QString& c : classes)
        xml += QStringLiteral("<p%1 class=\"%2\" ver=\"4\"/>").arg(++n).arg(c).toUtf8();
    return xml + "</probes>";
}

void readList(Config& config, const QByteArray& xml)
{
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(xml));
    Transaction guard;
    config.probes().fromElement(doc.documentElement());
    guard.validateAndCommitOrCancel();
}

int connectorOf(Config& config, unsigned index)
{
    Transaction guard;
    return int(probeAt(config, index)->connector.get().value());
}

} // namespace

TEST(ProbeListTest, newItemsAreLinearArraysUpToSix)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Config& config = open.file->config();
    Transaction guard;
    for (int i = 0; i < 5; ++i)
        ASSERT_NE(config.probes().addNewItem(QString()), nullptr);
    EXPECT_EQ(classesOf(config), QVector<QString>(6, QStringLiteral("config::Probe1d")).toList());
    EXPECT_THROW(config.probes().setQty(7), zor::Exception);
    EXPECT_EQ(config.probes().children().size(), 6);
    guard.validateAndCommitOrCancel();
}

TEST(ProbeListTest, olderClassNamesReadAsTheCurrentKinds)
{
    struct Case
    {
        const char* version;
        QStringList stored;
        QStringList read;
    };
    const Case cases[] = {
        {"1",
         {"config::Probe", "config::ProbeMonoSquare", "config::ProbeMonoRound", "config::Probe2d"},
         {"config::Probe2d", "config::ProbeMono", "config::ProbeMonoCircular", "config::Probe2d"}},
        {"2", {"config::Probe", "config::ProbeMono"}, {"config::Probe2d", "config::ProbeMono"}},
        {"3", {"config::Probe1d", "config::ProbeMonoCircular"}, {"config::Probe1d", "config::ProbeMonoCircular"}},
        // A version that is no number counts as the first one.
        {"x", {"config::ProbeMonoSquare"}, {"config::ProbeMono"}},
    };
    for (const Case& c : cases) {
        const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
        Config& config = open.file->config();
        readList(config, listXml(c.version, c.stored));
        EXPECT_EQ(classesOf(config), c.read) << c.version;
    }
}

TEST(ProbeListTest, badListElementsFailWholeAndKeepTheList)
{
    const QByteArray tooMany = listXml("3", QVector<QString>(7, QStringLiteral("config::ProbeMono")).toList());
    const QByteArray unknown = listXml("3", {"config::Probe1d", "config::NoSuchProbe"});
    const QByteArray bare = listXml("3", {"config::Probe"});
    for (const QByteArray& xml : {tooMany, unknown, bare}) {
        const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
        Config& config = open.file->config();
        setUp(config, {"config::Probe2d"}, {});
        ParamDoc doc;
        doc.fromByteArray(xml);
        EXPECT_THROW(doc.applyWhole(&config.probes()), zor::Exception) << xml.constData();
        EXPECT_EQ(classesOf(config), QStringList{"config::Probe2d"}) << xml.constData();
    }
}

TEST(ProbeListTest, productQuantitiesLimitTheProbes)
{
    struct Case
    {
        QStringList probes;
        QString refusal;
    };
    const QString mono = QStringLiteral("config::ProbeMono");
    const QString pa = QStringLiteral("config::Probe1d");
    const Case cases[] = {
        {{pa, pa}, "Quantity of PA probes is over the limit of 1."},
        {{pa, mono, mono, mono, mono}, "Quantity of probes is over the limit of 4."},
        {{pa, mono, mono, mono}, QString()},
    };
    for (const Case& c : cases) {
        const OpenFile open(QStringLiteral("file1"), QStringLiteral("lumet"));
        Config& config = open.file->config();
        Transaction guard;
        config.scans().clear();
        config.probes().clear();
        for (const QString& probeClass : c.probes)
            config.probes().addNewItem(probeClass);
        QString reason(QLatin1String(""));
        EXPECT_EQ(config.probes().validateList(false, reason), c.refusal.isNull()) << c.probes.join(',').toStdString();
        if (!c.refusal.isNull())
            EXPECT_EQ(reason, c.refusal);
        guard.validateAndCommitOrCancel();
    }
}

TEST(ProbeListTest, emptyProfileAllowsFourOfEachAndSixInAll)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("lumet"));
    Config& config = open.file->config();
    setProfile(config, {}, true);
    Transaction guard;
    config.scans().clear();
    config.probes().clear();
    const auto check = [&](const QStringList& probes, bool accepted) {
        config.probes().clear();
        for (const QString& probeClass : probes)
            config.probes().addNewItem(probeClass);
        QString reason(QLatin1String(""));
        EXPECT_EQ(config.probes().validateList(false, reason), accepted) << probes.join(',').toStdString();
    };
    const QString mono = QStringLiteral("config::ProbeMono");
    const QString pa = QStringLiteral("config::Probe1d");
    check({pa, pa, pa, pa}, true);
    check({pa, pa, pa, pa, pa}, false);
    check({mono, mono, mono, mono, pa, pa}, true);
    check({mono, mono, mono, mono, mono}, false);
    guard.validateAndCommitOrCancel();
}

TEST(ProbeListTest, selectorsOfferTheProbesOfTheirFilter)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Config& config = open.file->config();
    setUp(config, {"config::Probe1d", "config::ProbeMonoCircular", "config::ProbeMono"}, {});
    Transaction guard;
    struct Case
    {
        int filter;
        QStringList offered;
    };
    const Case cases[] = {{8, {"probe1"}},
                          {7, {"probe2", "probe3"}},
                          {6, {"probe1", "probe2", "probe3"}},
                          {2, {"probe2"}},
                          {3, {"probe3"}}};
    for (const Case& c : cases) {
        Probe::ItemSelection selection(nullptr, QStringLiteral("selection"), &config.probes(), c.filter);
        QStringList offered;
        for (const auto& choice : selection.enumValues(true))
            offered << choice.second.toString();
        EXPECT_EQ(offered, c.offered) << c.filter;
        EXPECT_EQ(selection.get().value(), c.offered.first()) << c.filter;
    }
    Probe::ItemSelection pa(nullptr, QStringLiteral("selection"), &config.probes(), 8);
    EXPECT_FALSE(pa.isInRange(zor::BaseType<QString>(QStringLiteral("probe3"))));
}

TEST(ProbeListTest, namesFollowThePositionInTheList)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Config& config = open.file->config();
    setUp(config, {"config::Probe1d", "config::Probe1d", "config::ProbeMono"}, {});
    Transaction guard;
    Probe* mono = probeAt(config, 2);
    EXPECT_EQ(mono->name->get().value(), QStringLiteral("P2 - Mono Square"));
    EXPECT_EQ(mono->uiNameShort(), QStringLiteral("P2 - Mono Square Ch. A TX/RX"));
    config.probes().removeChild(probeAt(config, 0));
    EXPECT_EQ(mono->name->get().value(), QStringLiteral("P1 - Mono Square"));
    guard.validateAndCommitOrCancel();
}

TEST(ProbeConnectorTest, newMonoProbesTakeTheFirstFreeSocket)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Config& config = open.file->config();
    setUp(config, {"config::Probe1d", "config::ProbeMono", "config::ProbeMono"}, {});
    EXPECT_EQ(connectorOf(config, 0), Connector::PHASED_ARRAY);
    EXPECT_EQ(connectorOf(config, 1), Connector::CH_A_TX_RX);
    EXPECT_EQ(connectorOf(config, 2), Connector::CH_A_RX);
    {
        Transaction guard;
        EXPECT_FALSE(probeAt(config, 0)->connector.isInRange(ProbeConnectorValue(Connector::CH_A_TX_RX)));
        EXPECT_FALSE(probeAt(config, 1)->connector.isInRange(ProbeConnectorValue(Connector::PHASED_ARRAY)));
        config.probes().removeChild(probeAt(config, 2));
        probeAt(config, 1)->userType.setValue(ProbeUserTypeValue(zor::enums::Probe::UserType::DUAL_CRYSTAL));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    EXPECT_EQ(connectorOf(config, 1), Connector::CH_A_TX_RX);
    Transaction guard;
    config.probes().addNewItem(QStringLiteral("config::ProbeMono"));
    EXPECT_EQ(connectorOf(config, 2), Connector::CH_B_TX_RX);
    QStringList offered;
    for (const auto& choice : probeAt(config, 1)->connector.enumValues(false))
        offered << choice.first;
    EXPECT_EQ(offered, (QStringList{"Ch. A", "Ch. B"}));
    EXPECT_EQ(probeAt(config, 1)->uiNameShort(), QStringLiteral("P1 - Dual Crystal Ch. A"));
    guard.validateAndCommitOrCancel();
}

TEST(ProbeConnectorTest, sharedSocketRefusesBothUntilOneMoves)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Config& config = open.file->config();
    setUp(config, {"config::ProbeMono", "config::ProbeMono"}, {});
    setChecks(*open.file, true);
    Transaction guard;
    Probe* first = probeAt(config, 0);
    Probe* second = probeAt(config, 1);
    first->connector.setValue(ProbeConnectorValue(Connector::CH_B_TX_RX));
    second->connector.setValue(ProbeConnectorValue(Connector::CH_B_TX_RX));
    const QString clash = QStringLiteral("Only one probe is allowed per mono-element connector.");
    for (Probe* probe : {first, second}) {
        QString reason(QLatin1String(""));
        EXPECT_EQ(probe->connector.validate(reason), 0);
        EXPECT_EQ(reason, clash);
        EXPECT_TRUE(probe->connector.isAffected());
    }
    second->connector.setValue(ProbeConnectorValue(Connector::CH_B_RX));
    QString reason(QLatin1String(""));
    EXPECT_TRUE(Transaction::Validate(reason)) << reason.toStdString();
    guard.validateAndCommitOrCancel();
    setChecks(*open.file, false);
}
