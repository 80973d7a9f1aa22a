/*
 * Checks what parameter classes say of themselves at run time (type name, type path, factory
 * entry, translation context) and how a default value reaches a leaf. Three of the tests open a
 * file and hand a visitor to forEveryParameter, which rebuilds the configuration stage by stage
 * and shows the visitor the live objects; since a later stage replaces some of them, those
 * visitors keep only texts and counts. The other tests compare static names and paths with
 * literals, or build small trees and scratch objects inside a transaction of their own. Type paths
 * tie the tests together: one fixes their form, and later ones rely on it for prefix tests and for
 * the permitted contexts.
 */
#include "config/ConfigEnvironment.h"
#include "config/ConfigTestKit.h"
#include "config/ContextTagger.h"

#include "config/inspection/EncodersConfig.h"
#include "config/ParamDefault.h"
#include "config/part/Part.h"
#include "config/scan/CalibrationStatus.h"
#include "config/curve/CurveList.h"
#include "config/probe/Probe.h"
#include "config/probe/ProbeList.h"
#include "config/scan/ScanList.h"
#include "config/scan/ScanPA.h"
#include "config/curve/SizingCurveList.h"
#include "param/DemangleTypeName.h"
#include "param/FactoryT.h"
#include "param/leaf/LeafInput.h"
#include "param/leaf/LeafOutput.h"
#include "param/leaf/LeafTEnum.h"
#include "param/Output.h"
#include "param/list/PolyParamHolder.h"
#include "param/Transaction.h"
#include "param/value/Transform.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <typeinfo>
#include <vector>

using namespace zor::config;
using namespace zor::config::test;
using zor::datatype::Length;
using zor::param::Param;
using zor::param::Transaction;

namespace {

// Appends the parameter before its children, depth first, so a parent stands ahead of its
// descendants. The list holds bare pointers that stay good only while the tree is left alone, and
// the parameter must not be null.
void collect(const Param* param, QList<const Param*>& into)
{
    into << param;
    for (const Param* child : param->children())
        collect(child, into);
}

// Visits an instance of every class registered now, stage by stage (a replaced group dies at once): the
// configuration with each probe kind and each scan kind, then each wedge kind and each weld kind.
template <class Visit>
void forEveryParameter(Config& config, Visit visit)
{
    // The order of the probes matters: the wedge stage below takes the first two by index. setUp
    // numbers both lists with one running counter, so the probes become probe1 to probe4 and the
    // scans scan5 to scan8.
    setUp(config,
          {QStringLiteral("config::Probe1d"), QStringLiteral("config::Probe2d"), QStringLiteral("config::ProbeMono"),
           QStringLiteral("config::ProbeMonoCircular")},
          {QStringLiteral("config::SScan"), QStringLiteral("config::LScan"), QStringLiteral("config::Conventional"),
           QStringLiteral("config::TOFD")});
    // The list is complete before the first visit, so a visitor never runs in the middle of the
    // recursion. Collecting and visiting share one transaction, which ends before the next stage
    // opens its own to change the tree.
    const auto visitAll = [&visit](const Param* top) {
        Transaction guard;
        QList<const Param*> all;
        collect(top, all);
        for (const Param* param : all)
            visit(param);
    };
    visitAll(&config);
    // The wedge type is set by enumerator value: i = 0 sets 1 and expects WedgeAngular, i = 1 sets
    // 2 and expects WedgeFlat. A reordered enumeration would therefore fail the name check below.
    for (int i = 0; i < 2; ++i) {
        Probe* probe = config.probes()[unsigned(i)];
        {
            // The inner block closes this transaction before the result is checked and walked.
            Transaction guard;
            probe->wedge()->type.setValue(WedgeTypeValue(zor::enums::Wedge::Type::E(i + 1)));
            guard.validateAndCommitOrCancel();
        }
        // The wedge is asked for again after the commit, since the type change puts another object
        // in its place and a pointer kept from before would dangle.
        EXPECT_EQ(probe->wedge()->typeName(),
                  i == 0 ? QStringLiteral("config::WedgeAngular") : QStringLiteral("config::WedgeFlat"));
        // Only the new wedge is walked; the first stage has already shown the rest of the probe.
        visitAll(probe->wedge());
    }
    // Each weld takes the place of the one before it in the same holder, so it has to be visited
    // within its own turn of the loop.
    for (const char* weld : {"config::WeldAsymetricalDoubleV", "config::WeldDoubleV", "config::WeldAsymetricalSingleV",
                             "config::WeldSingleV", "config::WeldAsymetricalDoubleU", "config::WeldDoubleU",
                             "config::WeldAsymetricalSingleU", "config::WeldSingleU", "config::WeldCustomUJ"}) {
        {
            Transaction guard;
            config.part().weldHolder->replaceChild(config.part().weld(), QLatin1String(weld));
            guard.validateAndCommitOrCancel();
        }
        // The outcome of the commit is judged by the class now in place. Without this check a
        // replacement that did not happen would just show the visitor the former weld again.
        EXPECT_EQ(config.part().weld()->typeName(), QLatin1String(weld));
        visitAll(config.part().weld());
    }
}

// Reduces a type name to its innermost class name: "param::LeafInput<datatype::Length>" is first
// cut to "param::LeafInput" and then gives "LeafInput". A name without "::", such as "Param",
// comes back whole.
QString lastComponent(const QString& typeName)
{
    QString name = typeName;
    // Template arguments go first because they may hold "::" themselves; otherwise the example
    // above would end as "Length>".
    const int angle = name.indexOf(QLatin1Char('<'));
    if (angle >= 0)
        name.truncate(angle);
    const int colons = name.lastIndexOf(QLatin1String("::"));
    return colons < 0 ? name : name.mid(colons + 2);
}

// Its type name is asked for only in the concurrency test, so the threads there make the first
// call. A use in another test could build the name early and leave that test nothing to race for.
class FreshlyNamed : public Param
{
    ZOR_PARAM_TYPE_NAMES(FreshlyNamed, Param)

public:
    using Param::Param;
};

// A leaf whose default and setter calls a test sets and counts.
class CountingLeaf : public zor::param::LeafInput<Length>
{
public:
    // The initial value goes straight to the base constructor, not through the counted setter, so
    // a new leaf starts with no calls. The fallback is kept apart and only answered as the
    // default.
    CountingLeaf(Param* parent, double initial, double fallback)
        : LeafInput(parent, QStringLiteral("counting"), Length(initial))
        , m_default(fallback)
    {}
    TType defaultValue() const override { return TType(m_default); }
    // Counts the call before the base handles it, so a value the base turns down would count too.
    // This override hides the other setValue overloads of the base, which the using declaration
    // brings back.
    bool setValue(const TType& value) override
    {
        ++calls;
        return LeafInput::setValue(value);
    }
    using LeafInput::setValue;

    int calls = 0;

private:
    double m_default;
};

} // namespace

TEST(ParamShapeTest, typeNamesKeepEveryNamespaceButTheTopOne)
{
    // The inputs are symbol names as GCC and Clang form them, each component preceded by its
    // length: 3zor, 6config, 4Scan, 3PRF reads zor::config::Scan::PRF and loses its leading
    // "zor::". The last case shows that the namespace is also dropped inside template arguments.
    const struct
    {
        const char* mangled;
        const char* name;
    } cases[] = {
        {"N3zor6config4Scan3PRFE", "config::Scan::PRF"},
        {"N3zor6config6ScanPA13FocalDistanceE", "config::ScanPA::FocalDistance"},
        {"N3zor6config6ScanPA12ACCurveParamE", "config::ScanPA::ACCurveParam"},
        {"N3zor5param6ParamTI5QListINS_6config23AngularCalibrationCurve5PointEEEE",
         "param::ParamT<QList<config::AngularCalibrationCurve::Point> >"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mangled);
        EXPECT_EQ(zor::demangleTypeName(c.mangled), QLatin1String(c.name));
    }
    // The arguments of an enum leaf, down to the number and the address of the string table, are
    // part of its name, so changing the enumeration's template arguments changes the expected
    // text.
    EXPECT_EQ(zor::param::LeafInput<zor::param::EnumValueOf<zor::enums::Scan::Focalisation>>::staticTypeName(),
              QStringLiteral("param::LeafInput<Enum<enums::Scan::Focalisation::E, (enums::Scan::Focalisation::E)6, "
                             "&enums::Scan::Focalisation::strings> >"));
}

// A path runs from the root class down, one bracketed type name a level, so the path of a derived
// class begins with the whole path of its base. A later test relies on this when it takes a prefix
// match to mean "derives from".
TEST(ParamShapeTest, typePathsAddOneLevelPerBaseClass)
{
    // The role bases of the scan's frequency, of the focal distance and of the wedge-delay correction.
    EXPECT_EQ(zor::param::LeafOutput<zor::datatype::Frequency>::staticTypePath() + "[config::Scan::PRF]",
              QStringLiteral("[QObject][Param][param::Leaf][param::LeafT<datatype::Frequency>]"
                             "[param::LeafOutput<datatype::Frequency>][config::Scan::PRF]"));
    EXPECT_EQ(zor::param::LeafInput<Length>::staticTypePath(),
              QStringLiteral("[QObject][Param][param::Leaf][param::LeafT<datatype::Length>]"
                             "[param::LeafInput<datatype::Length>]"));
    // An output that is no leaf branches off after Param: its path goes through OutputBase and has
    // neither Leaf nor LeafT.
    EXPECT_EQ(zor::param::Output<QList<zor::datatype::Lapse>>::staticTypePath(),
              QStringLiteral("[QObject][Param][param::OutputBase][param::Output<QList<datatype::Lapse> >]"));
    EXPECT_EQ(ScanPA::staticTypePath(),
              QStringLiteral("[QObject][Param][param::PolymorphicParamGroup<Enum<enums::Scan::Type::E, "
                             "(enums::Scan::Type::E)4, &enums::Scan::Type::strings> >][config::Scan][config::ScanPA]"));
    // The expected path is the base's path plus one level, so this fails if Step leaves its own
    // level out or puts another class in between.
    EXPECT_EQ(EncodersConfig::Encoder::Step::staticTypePath(),
              zor::param::LeafInput<Length>::staticTypePath() + "[config::EncodersConfig::Encoder::Step]");
    EXPECT_EQ(EncodersConfig::NullContextMatrix::staticTypePath(),
              QStringLiteral("[QObject][Param][param::OutputBase][param::Output<param::Matrix4d>][param::Transform]"
                             "[config::EncodersConfig::ContextMatrix][config::EncodersConfig::NullContextMatrix]"));
}

// Maps each type name to the C++ class that first answered it. Meeting the same class again is
// fine; a second class under a known name fails, as happens when a class does not name itself and
// answers with its base's name.
TEST(ParamShapeTest, everyClassOfTheConfigurationHasANameAndPathOfItsOwn)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    QHash<QString, QString> classOfName;
    forEveryParameter(open.file->config(), [&classOfName](const Param* param) {
        const QString name = param->typeName();
        const QString path = param->typePath();
        const QString type = QString::fromLatin1(typeid(*param).name());
        SCOPED_TRACE((param->path() + " " + type).toStdString());
        // In the visitor this assertion ends only the visit of this parameter; the walk goes on
        // with the next one.
        ASSERT_FALSE(name.isEmpty());
        // The whole name is searched, not just its start, because template arguments can carry the
        // namespace as well.
        EXPECT_FALSE(name.contains(QLatin1String("zor::"))) << name.toStdString();
        EXPECT_TRUE(path.startsWith(QLatin1String("[QObject][Param]"))) << path.toStdString();
        // The last level must be the name the object answers itself, so a class that overrides the
        // name but not the path is caught here.
        EXPECT_TRUE(path.endsWith('[' + name + ']')) << path.toStdString();
        const auto known = classOfName.constFind(name);
        if (known == classOfName.constEnd())
            classOfName.insert(name, type);
        else
            EXPECT_EQ(known.value(), type) << "two classes answer " << name.toStdString();
    });
    // The test saw the classes it claims to cover.
    EXPECT_GT(classOfName.size(), 150);
    // The names come from different stages of the walk, such as WedgeAngular from the wedges and
    // WeldCustomUJ from the welds, so a stage that no longer shows its classes is noticed.
    for (const char* name : {"config::Probe1d", "config::ProbeMonoCircular", "config::TOFD", "config::LScan",
                             "config::WedgeAngular", "config::WeldCustomUJ", "config::EncodersConfig::Encoder::Stop"})
        EXPECT_TRUE(classOfName.contains(QLatin1String(name))) << name;
}

// A type path names the bases a class really has: a class that names another base in its path (a run-time input
// named as a stored one, a calibration status outside the status's path) would be re-created or matched wrongly.
TEST(ParamShapeTest, typePathsNameTheRoleAndTheBasesEachClassDerivesFrom)
{
    using zor::param::Leaf;
    // Each text starts with the bracket of a level and stops at "<", so it fits any value type but
    // not a class merely mentioned among template arguments. Basic has no entry: it is the answer
    // when no role level is found.
    const QHash<int, QString> roleLevels{{Leaf::Input, QStringLiteral("[param::LeafInput<")},
                                         {Leaf::RunTimeInput, QStringLiteral("[param::LeafRTInput<")},
                                         {Leaf::Output, QStringLiteral("[param::LeafOutput<")},
                                         {Leaf::Ref, QStringLiteral("[param::LeafRef<")},
                                         {Leaf::UI, QStringLiteral("[param::LeafUI<")}};
    // Pairs the path of a base with a cast that tells whether an object really derives from it.
    // The closing bracket belongs to the prefix, so "[config::Scan]" does not match
    // "[config::ScanPA]".
    const struct
    {
        QString path;
        bool (*is)(const Param*);
    } bases[] = {
        {Leaf::staticTypePath(), [](const Param* p) { return dynamic_cast<const Leaf*>(p) != nullptr; }},
        {zor::param::OutputBase::staticTypePath(),
         [](const Param* p) { return dynamic_cast<const zor::param::OutputBase*>(p) != nullptr; }},
        {zor::param::Transform::staticTypePath(),
         [](const Param* p) { return dynamic_cast<const zor::param::Transform*>(p) != nullptr; }},
        {CalibrationStatus::staticTypePath(),
         [](const Param* p) { return dynamic_cast<const CalibrationStatus*>(p) != nullptr; }},
        {ScanPA::ACCurveParam::staticTypePath(),
         [](const Param* p) { return dynamic_cast<const ScanPA::ACCurveParam*>(p) != nullptr; }},
        {Probe::ItemSelection::staticTypePath(),
         [](const Param* p) { return dynamic_cast<const Probe::ItemSelection*>(p) != nullptr; }},
        {CurveList::staticTypePath(), [](const Param* p) { return dynamic_cast<const CurveList*>(p) != nullptr; }},
        {SizingCurveList::staticTypePath(),
         [](const Param* p) { return dynamic_cast<const SizingCurveList*>(p) != nullptr; }},
        {Scan::staticTypePath(), [](const Param* p) { return dynamic_cast<const Scan*>(p) != nullptr; }},
    };
    // The literal pins this path down first, because the table above takes its prefix from the
    // same function and would follow a wrong path unnoticed.
    EXPECT_EQ(CalibrationStatus::staticTypePath(),
              QStringLiteral("[QObject][Param][param::Leaf][param::LeafT<Enum<enums::CalibrationStatus::E, "
                             "(enums::CalibrationStatus::E)4, &enums::CalibrationStatus::strings> >][param::LeafInput<"
                             "Enum<enums::CalibrationStatus::E, (enums::CalibrationStatus::E)4, "
                             "&enums::CalibrationStatus::strings> >][config::CalibrationStatus]"));
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    int statuses = 0;
    forEveryParameter(open.file->config(), [&](const Param* param) {
        const QString path = param->typePath();
        SCOPED_TRACE((param->path() + " " + path).toStdString());
        // The comparison works both ways: it fails for a class that names a base it lacks and for
        // one that leaves out a base it has.
        for (const auto& base : bases)
            EXPECT_EQ(path.startsWith(base.path), base.is(param)) << base.path.toStdString();
        // Roles build on each other (a display companion is a reference, a reference an output): the last one
        // named is the leaf's own.
        // Three classes keep the stored input's level in their paths although they are not stored inputs.
        const bool storedLevelKept =
            param->typeName() == QLatin1String("config::EncodersConfig::Encoder::InCalibration") ||
            param->typeName() == QLatin1String("config::Inspection::EncodedFileSize") ||
            param->typeName() == QLatin1String("config::wizard::velocity::common::Params::CurrentReflector");
        // The cast is null for groups and other parameters that are not leaves, and these have no
        // role to compare.
        if (const auto* leaf = dynamic_cast<const Leaf*>(param); leaf && !storedLevelKept) {
            int role = Leaf::Basic;
            int at = -1;
            // The rightmost level wins by position, so the unspecified order of the hash does not
            // matter. With both LeafOutput and LeafRef in a path, the later LeafRef gives Ref. A
            // level that is absent is found at -1, which never exceeds the starting value.
            for (auto it = roleLevels.constBegin(); it != roleLevels.constEnd(); ++it) {
                const int found = path.lastIndexOf(it.value());
                if (found > at) {
                    at = found;
                    role = it.key();
                }
            }
            EXPECT_EQ(role, int(leaf->leafType()));
        }
        // Adds 1 for a calibration status and 0 for anything else, over all stages. The lower
        // bound after the walk keeps the test from passing without having met the statuses.
        statuses += dynamic_cast<const CalibrationStatus*>(param) != nullptr;
    });
    // DAC and DGS of the four scans; sensitivity, wedge delay, wedge angle of the two phased-array scans; TCG and
    // velocity wizards.
    EXPECT_GE(statuses, 14);
}

TEST(ParamShapeTest, registeredClassesAreCreatedUnderTheirTypeName)
{
    // The factories are held by reference, since the loop recognises the scan factory by its
    // address.
    const struct
    {
        zor::param::Factory& factory;
        const char* name;
    } cases[] = {
        {zor::param::FactoryT<Probe>::instance(), "config::Probe1d"},
        {zor::param::FactoryT<Probe>::instance(), "config::Probe2d"},
        {zor::param::FactoryT<Probe>::instance(), "config::ProbeMono"},
        {zor::param::FactoryT<Probe>::instance(), "config::ProbeMonoCircular"},
        {zor::param::FactoryT<Scan>::instance(), "config::SScan"},
        {zor::param::FactoryT<Scan>::instance(), "config::LScan"},
        {zor::param::FactoryT<Scan>::instance(), "config::Conventional"},
        {zor::param::FactoryT<Scan>::instance(), "config::TOFD"},
        {zor::param::FactoryT<Wedge>::instance(), "config::WedgeNone"},
        {zor::param::FactoryT<Wedge>::instance(), "config::WedgeAngular"},
        {zor::param::FactoryT<Wedge>::instance(), "config::WedgeFlat"},
        {zor::param::FactoryT<Weld>::instance(), "config::WeldSingleV"},
        {zor::param::FactoryT<Weld>::instance(), "config::WeldCustomUJ"},
    };
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    // Numbers the objects over all cases, so the four scans, which share one parent list, get
    // different names: made5 to made8.
    int made = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Transaction guard;
        // Declared after the transaction, so it is destroyed first, while the transaction is still
        // open.
        auto scratch = std::make_unique<Param>(nullptr, QStringLiteral("scratch"));
        // A name that is not registered ends the test here, before an object is asked for and
        // dereferenced.
        ASSERT_NE(c.factory.creator(QLatin1String(c.name)), nullptr);
        // A scan reads its configuration while it is built, so it is made in the file's scan list.
        const bool scan = &c.factory == &zor::param::FactoryT<Scan>::instance();
        ScanList& scans = open.file->config().scans();
        // The scan is built straight into the list instead of through its add method, so the list
        // has to be told before and after. The scratch parent gets no such bracket.
        if (scan)
            scans.beginModifyChildren();
        Param* object = c.factory.newInstance(scan ? static_cast<Param*>(&scans) : scratch.get(),
                                              QStringLiteral("made%1").arg(++made), QLatin1String(c.name));
        if (scan)
            scans.endModifyChildren();
        EXPECT_EQ(object->typeName(), QLatin1String(c.name));
    }
}

TEST(ParamShapeTest, concurrentFirstCallsBuildOneTypeName)
{
    // The slots exist before the first thread starts and each thread writes only its own, so no
    // lock is needed.
    std::vector<const QString*> seen(8, nullptr);
    std::vector<std::thread> threads;
    // The index is captured by value because the loop changes it while the threads run.
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &FreshlyNamed::staticTypeName(); });
    // Joining makes the written slots visible to this thread; a thread destroyed while still
    // joinable would also end the program.
    for (std::thread& t : threads)
        t.join();
    // Addresses are compared, not texts: two separately built but equal strings would fail. Only
    // the end of the name is checked, since the spelling of the unnamed namespace before it
    // depends on the compiler.
    for (const QString* name : seen) {
        EXPECT_EQ(name, seen.front());
        EXPECT_TRUE(name->endsWith(QLatin1String("::FreshlyNamed"))) << name->toStdString();
    }
    EXPECT_EQ(FreshlyNamed::staticTypePath(), "[QObject][Param][" + *seen.front() + ']');
}

TEST(ParamShapeTest, defaultIsAppliedThroughTheSetterOnlyWhenItDiffers)
{
    const struct
    {
        double initial;
        double fallback;
        bool locked;
        bool applied;
    } cases[] = {
        {0, 0, false, false}, {0, 1e-10, false, false}, {0, 5, false, true}, {2, -3, false, true}, {0, 5, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.initial << " " << c.fallback << " " << c.locked);
        Transaction guard;
        auto root = std::make_unique<Param>(nullptr, QStringLiteral("root"));
        // The lock sits on the parent, not on the leaf, so the last case shows that a locked
        // ancestor is enough to hold the default back.
        if (c.locked)
            root->setLockState(Param::LOCKED);
        auto* leaf = new CountingLeaf(root.get(), c.initial, c.fallback);
        // Taken after construction, so that only what applyDefaultValue does can raise it.
        const quint64 stamp = leaf->lastModified(false, false);
        EXPECT_EQ(applyDefaultValue(*leaf), c.applied);
        EXPECT_EQ(leaf->calls, c.applied ? 1 : 0);
        EXPECT_EQ(leaf->isInAffectedList(), c.applied);
        EXPECT_EQ(leaf->lastModified(false, false) > stamp, c.applied);
        // The comparison is tight enough to tell 1e-10 from 0, so the second case also shows that
        // the tiny default was not written.
        EXPECT_DOUBLE_EQ(leaf->get().value(), c.applied ? c.fallback : c.initial);
        // Cancels while the leaf, which may be in the affected list, still exists; root is
        // destroyed next and the guard last.
        Transaction::cancel();
    }
}

TEST(ParamShapeTest, newLockedParametersKeepTheirRolesInitialValue)
{
    Transaction guard;
    auto root = std::make_unique<Param>(nullptr, QStringLiteral("root"));
    auto* open = new EncodersConfig(root.get(), QStringLiteral("open"));
    // Both axes have the same step class but different defaults, 1 and 25, so the value depends on
    // the role of the axis.
    EXPECT_DOUBLE_EQ(open->scanAxis.step.get().value(), 1);
    EXPECT_DOUBLE_EQ(open->indexAxis.step.get().value(), 25);
    auto* locked = new Param(root.get(), QStringLiteral("locked"));
    // The lock has to be in place before the encoders are built below it, because their defaults
    // are applied during construction. Both steps then stay at 0 instead of 1 and 25.
    locked->setLockState(Param::LOCKED);
    auto* encoders = new EncodersConfig(locked, QStringLiteral("encoders"));
    EXPECT_DOUBLE_EQ(encoders->scanAxis.step.get().value(), 0);
    EXPECT_DOUBLE_EQ(encoders->indexAxis.step.get().value(), 0);
    EXPECT_FALSE(encoders->indexAxis.step.isInAffectedList());
    Transaction::cancel();
}

TEST(ParamShapeTest, textsAndHelpPagesAreTranslatedInTheClassContext)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    ContextTagger tagger;
    ASSERT_TRUE(QCoreApplication::installTranslator(&tagger));
    // Accepts one plain file name directly in the folder: "help/en/Gain.html" matches, while a
    // further subfolder does not, as a slash is not among the permitted characters.
    const QRegularExpression page(QStringLiteral("^help/en/[A-Za-z0-9_]+\\.html$"));
    // Contexts that classes share on purpose: the generic type leaf's, and the core's default.
    const QStringList shared{QStringLiteral("Parameter::LeafType"), QStringLiteral("zor::param::Param")};
    // A multi-hash, because a class may have more than one extra context: the scan's velocity has
    // two. A class without an entry yields an empty list.
    const QMultiHash<QString, QString> contextExceptions{
        {QStringLiteral("config::Probe::UserType"), QStringLiteral("Parameter::Type")},
        {QStringLiteral("config::Wedge::CutAngleInput"), QStringLiteral("Parameter::CutAngle")},
        {QStringLiteral("config::EncodersConfig::Encoder::TickWidth"), QStringLiteral("Parameter::LengthPerTick")},
        {QStringLiteral("config::Inspection::EncoderTrigger"), QStringLiteral("Parameter::Trigger")},
        // The two contouring settings share one context.
        {QStringLiteral("config::Scan::ContouringEnabled"), QStringLiteral("Parameter::Contouring")},
        {QStringLiteral("config::Scan::ContouringDecayRate"), QStringLiteral("Parameter::Contouring")},
        // A scan's velocity is named as the part's velocity it follows.
        {QStringLiteral("config::Scan::Velocity"), QStringLiteral("Parameter::LongWaveVelocity")},
        {QStringLiteral("config::Scan::Velocity"), QStringLiteral("Parameter::ShearWaveVelocity")},
        // The computed rate is named as the manual rate that replaces it.
        {QStringLiteral("config::Scan::PRF"), QStringLiteral("Parameter::ManualPRF")},
        // A probe is named by the text of its "name" child.
        {QStringLiteral("config::Probe1d"), QStringLiteral("Parameter::Name")},
        {QStringLiteral("config::Probe2d"), QStringLiteral("Parameter::Name")},
        {QStringLiteral("config::ProbeMono"), QStringLiteral("Parameter::Name")},
        {QStringLiteral("config::ProbeMonoCircular"), QStringLiteral("Parameter::Name")}};
    int checked = 0;
    forEveryParameter(open.file->config(), [&](const Param* param) {
        // The role templates' own instances (display companions among them) take their texts from elsewhere.
        if (!param->typeName().startsWith(QLatin1String("config::")))
            return;
        SCOPED_TRACE((param->path() + " " + param->typeName()).toStdString());
        // The context of the class or of a parameter class it derives from, or the one its Part gives it.
        QStringList allowed = contextExceptions.values(param->typeName());
        // Splitting at "]" leaves pieces such as "[config::ScanPA", whose bracket is dropped
        // before the name is shortened, giving "Parameter::ScanPA". The bases on the path are
        // permitted in the same way, so an inherited text passes.
        for (const QString& level : param->typePath().split(QLatin1Char(']'), Qt::SkipEmptyParts))
            allowed << QStringLiteral("Parameter::") + lastComponent(level.mid(1));
        const QString own = allowed.join(QLatin1Char(' '));
        const QString name = param->uiNameShort();
        const QString help = param->helpFile();
        const QString nameContext = name.section(QLatin1Char('|'), 0, 0);
        const QString helpContext = help.section(QLatin1Char('|'), 0, 0);
        // A text without a bar did not come through the tagger and has no context to check.
        // section would return such a text whole, which is why the bar is tested first.
        if (name.contains(QLatin1Char('|')) && nameContext.startsWith(QLatin1String("Parameter::")) &&
            !shared.contains(nameContext)) {
            ++checked;
            EXPECT_TRUE(allowed.contains(nameContext)) << nameContext.toStdString() << " not in " << own.toStdString();
        }
        // The shared contexts are not exempt here: a help page has to come from a context
        // permitted for the class.
        if (help.contains(QLatin1Char('|')) && helpContext.startsWith(QLatin1String("Parameter::"))) {
            EXPECT_TRUE(allowed.contains(helpContext)) << helpContext.toStdString() << " not in " << own.toStdString();
            // Takes everything after the first bar, which is the source text and so the
            // untranslated page path.
            EXPECT_TRUE(page.match(help.section(QLatin1Char('|'), 1)).hasMatch()) << help.toStdString();
        }
    });
    // The translator is installed for the whole application, so it is taken out before later tests
    // ask for texts.
    QCoreApplication::removeTranslator(&tagger);
    // Only names that were really compared are counted, so the test cannot pass just because the
    // conditions above skipped everything.
    EXPECT_GT(checked, 50);
}
