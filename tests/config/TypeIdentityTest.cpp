/*
 * Pins down the identity that parameter objects report about themselves: type name, inheritance
 * path, kind number and format version. A template builds one object of a class, compares its
 * virtual answers with the static ones and returns them as plain values, which a table then
 * compares with literals. The members of a complete configuration are read in place instead.
 * Further tests look at what depends on the class: the version written to XML, which probes count
 * as phased array and how scans answer about their focalisation. Objects are built and read while
 * a Transaction is open, and where a file is needed it is opened first, so that it outlives the
 * transaction.
 */
#include "config/ConfigEnvironment.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/scan/Conventional.h"
#include "config/inspection/FullAperturePrAvailable.h"
#include "config/scan/LScan.h"
#include "config/probe/Probe1d.h"
#include "config/probe/Probe2d.h"
#include "config/probe/ProbeList.h"
#include "config/probe/ProbeMono.h"
#include "config/probe/ProbeMonoCircular.h"
#include "config/scan/SScan.h"
#include "config/scan/ScanList.h"
#include "config/scan/TOFD.h"
#include "config/wedge/WedgeAngular.h"
#include "config/wedge/WedgeFlat.h"
#include "config/wedge/WedgeNone.h"
#include "config/part/WeldAsymetricalDoubleU.h"
#include "config/part/WeldAsymetricalDoubleV.h"
#include "config/part/WeldAsymetricalSingleU.h"
#include "config/part/WeldAsymetricalSingleV.h"
#include "config/part/WeldCustomUJ.h"
#include "config/part/WeldDoubleU.h"
#include "config/part/WeldDoubleV.h"
#include "config/part/WeldSingleU.h"
#include "config/part/WeldSingleV.h"
#include "param/ParamDoc.h"
#include "param/Transaction.h"

#include <QDomElement>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace zor::config;
using zor::param::Param;
using zor::param::ParamDoc;
using zor::param::Transaction;

namespace {

// What one object answered, held by value so that it can still be compared once the object's
// parent and transaction are gone.
struct Identity
{
    QString name;
    QString path;
    // The number from classType(), or -1 for a class outside the four polymorphic families. Zero
    // cannot mark absence, because Weld, SScan and WedgeNone really have kind 0.
    int kind;
    unsigned version;
};

// Builds one object under a scratch parent and reads its identity through the virtual operations.
template <class T>
Identity identityOf()
{
    // A scan lives in a configuration's scan list.
    std::optional<zor::config::test::OpenFile> open;
    // The file has to be opened before guard is declared: locals are destroyed in reverse, so the
    // transaction ends while the file's configuration still exists. For a type that is not a scan
    // the optional stays empty and no file is opened.
    if constexpr (std::is_base_of_v<Scan, T>)
        open.emplace(QStringLiteral("identityFile"), QStringLiteral("arvixplus"));
    Transaction guard;
    // Declared after guard and therefore destroyed before it, so the scratch tree is taken down
    // while the transaction is still open.
    auto root = std::make_unique<Param>(nullptr, QStringLiteral("root"));
    Param* parent = root.get();
    if constexpr (std::is_base_of_v<Scan, T>) {
        parent = &open->file->config().scans();
        // A direct change of the list is bracketed, so that the list tells its dependents of it.
        open->file->config().scans().beginModifyChildren();
    }
    // The object is handed to its parent, either root or the scan list, and is not deleted here.
    // The raw pointer is used only up to the return, while that parent is alive.
    auto* object = new T(parent, QStringLiteral("object"));
    if constexpr (std::is_base_of_v<Scan, T>)
        open->file->config().scans().endModifyChildren();
    int kind = -1;
    // For a type outside these families the call is discarded at compile time, so T needs no
    // classType() at all. ScanList goes this way and keeps -1.
    if constexpr (std::is_base_of_v<zor::param::PolymorphicParamGroup<WeldTypeValue>, T> ||
                  std::is_base_of_v<zor::param::PolymorphicParamGroup<ProbeClassValue>, T> ||
                  std::is_base_of_v<zor::param::PolymorphicParamGroup<WedgeTypeValue>, T> ||
                  std::is_base_of_v<zor::param::PolymorphicParamGroup<ScanTypeValue>, T>)
        kind = object->classType();
    // A class that did not override the virtual operations would answer with its base's name and
    // path here, while the static functions gave its own.
    EXPECT_EQ(object->typeName(), T::staticTypeName());
    EXPECT_EQ(object->typePath(), T::staticTypePath());
    return {object->typeName(), object->typePath(), kind, object->elementVersion()};
}

// A path names the classes from QObject downwards, one bracket each, with template arguments
// spelled out. Moving a class in the hierarchy or changing a template argument therefore changes
// the text. The family bases are kept once, and each row appends its own tail.
const QString weldBase =
    QStringLiteral("[QObject][Param][param::PolymorphicParamGroup<Enum<enums::Weld::Type::E, (enums::Weld::Type::E)7, "
                   "&enums::Weld::Type::strings> >][config::Weld]");
const QString scanBase =
    QStringLiteral("[QObject][Param][param::PolymorphicParamGroup<Enum<enums::Scan::Type::E, (enums::Scan::Type::E)4, "
                   "&enums::Scan::Type::strings> >][config::Scan]");
const QString probeBase = QStringLiteral(
    "[QObject][Param][param::PolymorphicParamGroup<Enum<enums::Probe::Class::E, (enums::Probe::Class::E)5, "
    "&enums::Probe::Class::strings> >][config::Probe]");
const QString wedgeBase = QStringLiteral(
    "[QObject][Param][param::PolymorphicParamGroup<Enum<enums::Wedge::Type::E, (enums::Wedge::Type::E)3, "
    "&enums::Wedge::Type::strings> >][config::Wedge]");

} // namespace

TEST(TypeIdentityTest, classesAnswerTheirTypeNamePathKindAndVersion)
{
    // Entries are initialised in written order, and each identityOf call returns before the next
    // begins, so their transactions do not overlap. Kinds do not follow inheritance: WeldSingleV
    // has kind 1 although it sits two levels below WeldAsymetricalDoubleV, which has kind 3.
    const struct
    {
        Identity actual;
        Identity expected;
    } cases[] = {
        {identityOf<Weld>(), {"config::Weld", weldBase, 0, 1}},
        {identityOf<WeldSingleV>(),
         {"config::WeldSingleV",
          weldBase + "[config::WeldAsymetricalDoubleV][config::WeldAsymetricalSingleV][config::WeldSingleV]", 1, 1}},
        {identityOf<WeldDoubleV>(),
         {"config::WeldDoubleV", weldBase + "[config::WeldAsymetricalDoubleV][config::WeldDoubleV]", 2, 1}},
        {identityOf<WeldAsymetricalDoubleV>(),
         {"config::WeldAsymetricalDoubleV", weldBase + "[config::WeldAsymetricalDoubleV]", 3, 1}},
        {identityOf<WeldSingleU>(),
         {"config::WeldSingleU",
          weldBase + "[config::WeldAsymetricalDoubleU][config::WeldAsymetricalSingleU][config::WeldSingleU]", 4, 1}},
        {identityOf<WeldDoubleU>(),
         {"config::WeldDoubleU", weldBase + "[config::WeldAsymetricalDoubleU][config::WeldDoubleU]", 5, 1}},
        {identityOf<WeldCustomUJ>(),
         {"config::WeldCustomUJ", weldBase + "[config::WeldAsymetricalDoubleU][config::WeldCustomUJ]", 6, 1}},
        {identityOf<Conventional>(),
         {"config::Conventional", scanBase + "[config::ScanMono][config::Conventional]", 2, 8}},
        {identityOf<TOFD>(), {"config::TOFD", scanBase + "[config::ScanMono][config::TOFD]", 3, 8}},
        {identityOf<ScanMono>(), {"config::ScanMono", scanBase + "[config::ScanMono]", 4, 8}},
        {identityOf<SScan>(), {"config::SScan", scanBase + "[config::ScanPA][config::SScan]", 0, 8}},
        {identityOf<LScan>(), {"config::LScan", scanBase + "[config::ScanPA][config::LScan]", 1, 8}},
        {identityOf<Probe1d>(), {"config::Probe1d", probeBase + "[config::Probe1d]", 1, 4}},
        {identityOf<Probe2d>(), {"config::Probe2d", probeBase + "[config::Probe2d]", 2, 4}},
        {identityOf<ProbeMono>(), {"config::ProbeMono", probeBase + "[config::Probe1d][config::ProbeMono]", 3, 4}},
        {identityOf<ProbeMonoCircular>(),
         {"config::ProbeMonoCircular", probeBase + "[config::Probe1d][config::ProbeMono][config::ProbeMonoCircular]", 4,
          4}},
        {identityOf<WedgeAngular>(), {"config::WedgeAngular", wedgeBase + "[config::WedgeAngular]", 1, 5}},
        {identityOf<WedgeFlat>(), {"config::WedgeFlat", wedgeBase + "[config::WedgeFlat]", 2, 5}},
        {identityOf<WedgeNone>(), {"config::WedgeNone", wedgeBase + "[config::WedgeFlat][config::WedgeNone]", 0, 5}},
        {identityOf<ScanList>(),
         {"config::ScanList", "[QObject][Param][param::ParamList][param::ParamListT<config::Scan>][config::ScanList]",
          -1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.name.toStdString());
        EXPECT_EQ(c.actual.name, c.expected.name);
        EXPECT_EQ(c.actual.path, c.expected.path);
        EXPECT_EQ(c.actual.kind, c.expected.kind);
        EXPECT_EQ(c.actual.version, c.expected.version);
    }
}

TEST(TypeIdentityTest, configurationRootAndItsOwnChildrenAnswerTheirIdentity)
{
    const zor::config::test::OpenFile open(QStringLiteral("file1"), QString());
    Transaction guard;
    const Config& config = open.file->config();
    const QString boolLeaf = QStringLiteral("[QObject][Param][param::Leaf][param::LeafT<BaseType<bool> >]");
    // The fragment carries two closing brackets: the first ends Enum and the second ends the
    // template it is pasted into. "[param::LeafT<" + userState + "]" is thus complete as it
    // stands, and the same text serves LeafRTInput.
    const QString userState =
        QStringLiteral("Enum<enums::UserState::E, (enums::UserState::E)4, &enums::UserState::strings> >");
    const QString mode = QStringLiteral("Enum<enums::PAUT::E, (enums::PAUT::E)3, &enums::PAUT::strings> >");
    const struct
    {
        // Points into the open configuration, so the rows are valid only while open lives. Reading
        // through the Param base proves that the virtual answers come from the concrete class.
        const Param* object;
        const char* name;
        QString path;
        unsigned version;
    } rows[] = {
        {&config, "config::Config", "[QObject][Param][config::Config]", 2},
        {&config.analysis(), "config::Config::Analysis",
         boolLeaf + "[param::LeafRTInput<BaseType<bool> >][config::Config::Analysis]", 1},
        {&config.productId(), "config::Config::ProductId",
         "[QObject][Param][param::Leaf][param::LeafT<BaseType<QString> >][param::LeafInput<BaseType<QString> >]"
         "[config::Config::ProductId]",
         1},
        {&config.productMap(), "config::Config::ProductMap",
         "[QObject][Param][param::OutputBase][param::Output<QHash<QString, QVariant> >][config::Config::ProductMap]",
         1},
        {&config.matrix(), "config::Config::Matrix",
         "[QObject][Param][param::OutputBase][param::Output<param::Matrix4d>][param::Transform]"
         "[config::Config::Matrix]",
         1},
        {&config.userState(), "config::Config::UserState",
         "[QObject][Param][param::Leaf][param::LeafT<" + userState + "][param::LeafRTInput<" + userState +
             "][config::Config::UserState]",
         1},
        {&config.fullAperturePrAvailable(), "FullAperturePrAvailable",
         boolLeaf + "[param::LeafOutput<BaseType<bool> >][FullAperturePrAvailable]", 1},
        {&config.paut(), "PAUT",
         "[QObject][Param][param::Leaf][param::LeafT<" + mode + "][param::LeafOutput<" + mode + "][PAUT]", 1},
        {&config.probes(), "config::ProbeList", ProbeList::staticTypePath(), 3},
    };
    // The probe list row takes its expected path from staticTypePath(), so it shows only that
    // object and class agree; the literal text of that path is checked in the next test.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.object->typeName(), QLatin1String(row.name));
        EXPECT_EQ(row.object->typePath(), row.path);
        EXPECT_EQ(row.object->elementVersion(), row.version);
        // Compares two booleans, so it works in both directions: the configuration must report
        // CONFIG, and each of the other rows must report something else.
        EXPECT_EQ(row.object->type() == Param::CONFIG, row.object == &config);
    }
}

TEST(TypeIdentityTest, probeListIsVersionThreeAndScanListWritesNoVersion)
{
    Transaction guard;
    auto root = std::make_unique<Param>(nullptr, QStringLiteral("root"));
    auto* probes = new ProbeList(root.get(), QStringLiteral("probes"), 0, 6);
    auto* scans = new ScanList(root.get(), QStringLiteral("scans"));
    EXPECT_EQ(
        ProbeList::staticTypePath(),
        QStringLiteral("[QObject][Param][param::ParamList][param::ParamListT<config::Probe>][config::ProbeList]"));
    EXPECT_EQ(probes->defaultItemTypeName(), QStringLiteral("config::Probe1d"));
    const ParamDoc probeDoc(probes, ParamDoc::normal);
    EXPECT_EQ(probeDoc.documentElement().attribute(QStringLiteral("ver")), QStringLiteral("3"));
    const ParamDoc scanDoc(scans, ParamDoc::normal);
    // The list does have an element version, 1 in the table above, but the attribute is left out
    // of its XML.
    EXPECT_FALSE(scanDoc.documentElement().hasAttribute(QStringLiteral("ver")));
}

TEST(TypeIdentityTest, onlyArrayProbesCountAsPhasedArray)
{
    Transaction guard;
    auto root = std::make_unique<Param>(nullptr, QStringLiteral("root"));
    auto* probes = new ProbeList(root.get(), QStringLiteral("probes"), 0, 6);
    EXPECT_EQ(probes->paProbeCount(), 0);
    // Both mono classes derive from Probe1d, as their paths show, so a count based on inheritance
    // alone would give 3 here instead of 1.
    probes->addNamedChild(QStringLiteral("mono"), QStringLiteral("config::ProbeMono"));
    probes->addNamedChild(QStringLiteral("round"), QStringLiteral("config::ProbeMonoCircular"));
    probes->addNamedChild(QStringLiteral("matrix"), QStringLiteral("config::Probe2d"));
    EXPECT_EQ(probes->paProbeCount(), 1);
    // No class is named in this call, yet the count goes from 1 to 2, so the added probe is one
    // that counts as an array. That agrees with the default item type config::Probe1d.
    probes->addNewItem(QString());
    EXPECT_EQ(probes->paProbeCount(), 2);
    EXPECT_TRUE((*probes)[QStringLiteral("round")]->isMono());
    EXPECT_FALSE((*probes)[QStringLiteral("matrix")]->isMono());
}

TEST(TypeIdentityTest, monoElementScansAnswerNoToEveryFocalisation)
{
    const zor::config::test::OpenFile open(QStringLiteral("focalisationFile"), QStringLiteral("arvixplus"));
    Transaction guard;
    ScanList* list = &open.file->config().scans();
    // The three scans are added inside one bracket, so the list is closed again before the
    // questions below are asked.
    list->beginModifyChildren();
    const Scan* scans[] = {new ScanMono(list, QStringLiteral("mono")),
                           new Conventional(list, QStringLiteral("conventional")),
                           new TOFD(list, QStringLiteral("tofd"))};
    list->endModifyChildren();
    for (const Scan* scan : scans) {
        EXPECT_FALSE(scan->isConstantResolutionFocalisation());
        EXPECT_FALSE(scan->isConstantPathFocalisation());
        EXPECT_FALSE(scan->isConstantDepthFocalisation());
        EXPECT_FALSE(scan->isConstantOffsetFocalisation());
        EXPECT_FALSE(scan->isNaturalFocalisation());
        EXPECT_FALSE(scan->isPA());
    }
    list->beginModifyChildren();
    auto* sectorial = new SScan(list, QStringLiteral("sectorial"));
    auto* linear = new LScan(list, QStringLiteral("linear"));
    list->endModifyChildren();
    // The counterpart to the refusals above: a newly built SScan answers yes to constant path, and
    // a newly built LScan to constant depth but not to constant path.
    EXPECT_TRUE(sectorial->isConstantPathFocalisation());
    EXPECT_TRUE(linear->isConstantDepthFocalisation());
    EXPECT_FALSE(linear->isConstantPathFocalisation());
}
