/*
 * Checks that the class factories for scans, probes, wedges and welds turn a stored class name
 * into the right object, including older names that now stand for another class. Names are tried
 * one by one through madeBy, then through a ParamDoc that is applied to lists and saved again,
 * which shows that an older name is read but not written back. Scans need an open configuration
 * around them, while the other families are made under a free-standing Param.
 */
#include "config/ConfigEnvironment.h"

#include "config/Config.h"
#include "config/probe/Probe.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "config/wedge/Wedge.h"
#include "config/part/Weld.h"
#include "param/FactoryT.h"
#include "param/ParamDoc.h"
#include "param/ParamList.h"
#include "param/list/ParamListT.h"
#include "param/Transaction.h"

#include <QDomElement>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace zor::config;
using zor::param::Factory;
using zor::param::FactoryT;
using zor::param::Param;
using zor::param::ParamDoc;
using zor::param::Transaction;

namespace {

// Creates one object by class name and answers its type name.
QString madeBy(Factory& factory, const QString& className)
{
    // A scan is made in a configuration's scan list.
    std::optional<zor::config::test::OpenFile> open;
    // Each family has one factory instance, so comparing addresses is enough to recognise scans.
    // The file is opened only for them.
    if (&factory == &FactoryT<Scan>::instance())
        open.emplace(QStringLiteral("madeFile"), QStringLiteral("arvixplus"));
    Transaction guard;
    // Declared after open and guard, so it is destroyed first: the made object goes while the
    // transaction is still running, and the file closes last.
    auto root = std::make_unique<Param>(nullptr, QStringLiteral("root"));
    // Both branches need the same pointer type, hence the cast of the scan list to its base.
    Param* parent = open ? static_cast<Param*>(&open->file->config().scans()) : root.get();
    Param* made = factory.newInstance(parent, QStringLiteral("made"), className);
    // EXPECT is used because ASSERT returns without a value and so cannot stand in a function that
    // answers a QString.
    EXPECT_EQ(made->objectName(), QStringLiteral("made"));
    EXPECT_EQ(made->parentParam(), parent);
    return made->typeName();
}

} // namespace

TEST(ClassFactoryTest, everyRegisteredNameMakesItsClass)
{
    // In most rows the requested name and the resulting type agree. Four rows are older names:
    // ProbeMonoSquare makes a ProbeMono, ProbeMonoRound a ProbeMonoCircular, Wedge a WedgeNone and
    // Scan an SScan.
    const struct
    {
        Factory& factory;
        const char* name;
        const char* made;
    } rows[] = {
        {FactoryT<Weld>::instance(), "config::WeldAsymetricalDoubleV", "config::WeldAsymetricalDoubleV"},
        {FactoryT<Weld>::instance(), "config::WeldDoubleV", "config::WeldDoubleV"},
        {FactoryT<Weld>::instance(), "config::WeldAsymetricalSingleV", "config::WeldAsymetricalSingleV"},
        {FactoryT<Weld>::instance(), "config::WeldSingleV", "config::WeldSingleV"},
        {FactoryT<Weld>::instance(), "config::WeldAsymetricalDoubleU", "config::WeldAsymetricalDoubleU"},
        {FactoryT<Weld>::instance(), "config::WeldDoubleU", "config::WeldDoubleU"},
        {FactoryT<Weld>::instance(), "config::WeldAsymetricalSingleU", "config::WeldAsymetricalSingleU"},
        {FactoryT<Weld>::instance(), "config::WeldSingleU", "config::WeldSingleU"},
        {FactoryT<Weld>::instance(), "config::WeldCustomUJ", "config::WeldCustomUJ"},
        {FactoryT<Weld>::instance(), "config::Weld", "config::Weld"},
        {FactoryT<Probe>::instance(), "config::Probe1d", "config::Probe1d"},
        {FactoryT<Probe>::instance(), "config::Probe2d", "config::Probe2d"},
        {FactoryT<Probe>::instance(), "config::ProbeMono", "config::ProbeMono"},
        {FactoryT<Probe>::instance(), "config::ProbeMonoCircular", "config::ProbeMonoCircular"},
        {FactoryT<Probe>::instance(), "config::ProbeMonoSquare", "config::ProbeMono"},
        {FactoryT<Probe>::instance(), "config::ProbeMonoRound", "config::ProbeMonoCircular"},
        {FactoryT<Wedge>::instance(), "config::WedgeAngular", "config::WedgeAngular"},
        {FactoryT<Wedge>::instance(), "config::WedgeFlat", "config::WedgeFlat"},
        {FactoryT<Wedge>::instance(), "config::WedgeNone", "config::WedgeNone"},
        {FactoryT<Wedge>::instance(), "config::Wedge", "config::WedgeNone"},
        {FactoryT<Scan>::instance(), "config::TOFD", "config::TOFD"},
        {FactoryT<Scan>::instance(), "config::SScan", "config::SScan"},
        {FactoryT<Scan>::instance(), "config::LScan", "config::LScan"},
        {FactoryT<Scan>::instance(), "config::Conventional", "config::Conventional"},
        {FactoryT<Scan>::instance(), "config::Scan", "config::SScan"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(madeBy(row.factory, QLatin1String(row.name)), QLatin1String(row.made)) << row.name;
}

TEST(ClassFactoryTest, registriesAreNamedAfterTheirFamily)
{
    EXPECT_EQ(FactoryT<Scan>::instance().name(), QStringLiteral("config::Scan"));
    EXPECT_EQ(FactoryT<Probe>::instance().name(), QStringLiteral("config::Probe"));
    EXPECT_EQ(FactoryT<Wedge>::instance().name(), QStringLiteral("config::Wedge"));
    EXPECT_EQ(FactoryT<Weld>::instance().name(), QStringLiteral("config::Weld"));
    // A family's name need not be a class that can be made: Probe has no creator under its own,
    // whereas Wedge, Scan and Weld do in the table above.
    EXPECT_EQ(FactoryT<Probe>::instance().creator(QStringLiteral("config::Probe")), nullptr);
}

TEST(ClassFactoryTest, olderClassNamesLoadAsTheirClassAndSaveUnderItsOwnName)
{
    // A scan lives in a configuration, whose inspection gives it its pulser voltage.
    const zor::config::test::OpenFile open(QStringLiteral("factoryFile"), QStringLiteral("arvixplus"));
    Transaction guard;
    auto root = std::make_unique<Param>(nullptr, QStringLiteral("root"));
    // This list belongs to root and lives outside the configuration; the scan list below is the
    // configuration's own.
    auto* probes = new zor::param::ParamListT<Probe>(root.get(), QStringLiteral("probes"));
    zor::param::ParamListT<Scan>* scans = &open.file->config().scans();
    ParamDoc probeDoc;
    // The class attribute decides which type is made. The wedge nested in the second probe checks
    // that older names are also understood below the top level.
    probeDoc.fromByteArray("<probes><square class=\"config::ProbeMonoSquare\" ver=\"4\"/>"
                           "<round class=\"config::ProbeMonoRound\" ver=\"4\"><wedge>"
                           "<w class=\"config::Wedge\" ver=\"5\"/></wedge></round></probes>");
    probeDoc.applyTo(probes);
    ParamDoc scanDoc;
    scanDoc.fromByteArray("<scans><s class=\"config::Scan\" ver=\"8\"/></scans>");
    scanDoc.applyTo(scans);

    // Children are expected in document order, square before round, and the size check comes first
    // because the indexes below rely on it.
    ASSERT_EQ(probes->children().size(), 2);
    EXPECT_EQ((*probes)[0u]->typeName(), QStringLiteral("config::ProbeMono"));
    EXPECT_EQ((*probes)[1u]->typeName(), QStringLiteral("config::ProbeMonoCircular"));
    EXPECT_EQ((*probes)[1u]->wedge()->typeName(), QStringLiteral("config::WedgeNone"));
    ASSERT_EQ(scans->children().size(), 1);
    EXPECT_EQ((*scans)[0u]->typeName(), QStringLiteral("config::SScan"));

    // Both lists are joined into one text, so each name needs to be searched for only once.
    const QByteArray saved =
        ParamDoc(probes, ParamDoc::normal).toByteArray() + ParamDoc(scans, ParamDoc::normal).toByteArray();
    // The quotes around the wedge name matter: without them config::Wedge would also be found
    // inside config::WedgeNone, which is supposed to be there.
    for (const char* old : {"ProbeMonoSquare", "ProbeMonoRound", "\"config::Wedge\"", "\"config::Scan\""})
        EXPECT_FALSE(saved.contains(old)) << old;
    // Quoted for the same reason: config::ProbeMono is the beginning of config::ProbeMonoCircular,
    // so a bare search would succeed even if the first probe had been saved wrongly.
    for (const char* now :
         {"\"config::ProbeMono\"", "\"config::ProbeMonoCircular\"", "\"config::WedgeNone\"", "\"config::SScan\""})
        EXPECT_TRUE(saved.contains(now)) << now;
}
