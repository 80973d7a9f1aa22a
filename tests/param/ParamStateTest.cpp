// The state a parameter carries: locks, checks, validity, enabling, the affected mark and its signals, death row
// and dying, dependencies, stamps and UI texts.
#include "param/Param.h"
#include "param/TestParams.h"
#include "param/Transaction.h"
#include "param/model/UiTexts.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <thread>
#include <vector>

using namespace zor::param;
using zor::param::testkit::ProbeParam;
using zor::param::testkit::SlotCounter;
using zor::param::testkit::StderrCapture;

namespace {

// Counts how often its dependencies notify it, and passes the mark on like the default does.
class CountingDependent : public Param
{
public:
    using Param::Param;
    void notifyDependencyAffected(const Param* dependency) override
    {
        ++notified;
        last = dependency;
        Param::notifyDependencyAffected(dependency);
    }
    int notified = 0;
    const Param* last = nullptr;
};

// A container that disables one of its children by name.
class Container : public Param
{
public:
    using Param::Param;
    bool isEnabled(const Param* child) const override
    {
        if (child && child->objectName() == disabledName)
            return false;
        return Param::isEnabled(child);
    }
    QString disabledName;
};

class StoredParam : public Param
{
public:
    using Param::Param;
    bool isStored() const override { return true; }
};

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Lock and check states

TEST(ParamLockTest, lockDescendsUntilADescendantSetsItsOwn)
{
    Param root(nullptr, QStringLiteral("root"));
    Param plain(&root, QStringLiteral("plain"));
    Param open(&root, QStringLiteral("open"));
    Param below(&plain, QStringLiteral("below"));
    root.setLockState(Param::LOCKED);
    open.setLockState(Param::UNLOCKED);
    quint64 unlocked = 0;
    {
        Transaction guard;
        EXPECT_TRUE(root.isLocked());
        EXPECT_TRUE(plain.isLocked());
        EXPECT_TRUE(below.isLocked());
        EXPECT_FALSE(below.isUiEnabled());
        EXPECT_FALSE(open.isLocked());
        unlocked = root.unlockForCurrentTransaction();
        EXPECT_EQ(unlocked, Transaction::serial());
        EXPECT_FALSE(root.isLocked());
        EXPECT_FALSE(below.isLocked());
        EXPECT_TRUE(below.isUiEnabled());
    }
    {
        Transaction guard;
        EXPECT_NE(Transaction::serial(), unlocked);
        EXPECT_TRUE(below.isLocked());
        EXPECT_EQ(root.property("isLocked").toBool(), true);
    }
}

TEST(ParamLockTest, settingTheStateForgetsAnUnlockAndReadsUnlockedOutsideTransactions)
{
    Param root(nullptr, QStringLiteral("root"));
    root.setLockState(Param::LOCKED);
    EXPECT_EQ(root.lockState(), Param::LOCKED);
    // Outside any transaction both serials are 0.
    EXPECT_FALSE(root.isLocked());
    Transaction guard;
    root.unlockForCurrentTransaction();
    root.setLockState(Param::LOCKED);
    EXPECT_TRUE(root.isLocked());
}

TEST(ParamCheckTest, nearestSetCheckStateDecides)
{
    Param root(nullptr, QStringLiteral("root"));
    Param branch(&root, QStringLiteral("branch"));
    Param leaf(&branch, QStringLiteral("leaf"));
    EXPECT_TRUE(leaf.isCheckEnabled());
    root.setCheckState(2);
    EXPECT_FALSE(leaf.isCheckEnabled());
    branch.setCheckState(1);
    EXPECT_TRUE(leaf.isCheckEnabled());
    EXPECT_EQ(branch.checkState(), 1);
}

// ---------------------------------------------------------------------------------------------------------------
// Validity and enabling

TEST(ParamValidityTest, validateDecidesOrDefersToTheChildrenInOrder)
{
    Transaction guard;
    ProbeParam parent(nullptr, QStringLiteral("parent"));
    ProbeParam first(&parent, QStringLiteral("first"));
    ProbeParam second(&parent, QStringLiteral("second"));
    EXPECT_TRUE(parent.isValid());

    first.answer = 0;
    first.refusal = QStringLiteral("first says no");
    QString reason(QLatin1String(""));
    EXPECT_FALSE(parent.isValid(reason));
    EXPECT_EQ(reason, QStringLiteral("first says no"));
    second.asked = 0;
    EXPECT_FALSE(parent.isValid());
    EXPECT_EQ(second.asked, 0) << "the children after the first refusal are not asked";

    parent.answer = 2;
    EXPECT_TRUE(parent.isValid());
    parent.answer = 0;
    EXPECT_FALSE(parent.isValid());
    EXPECT_FALSE(parent.property("isValid").toBool());
}

TEST(ParamValidityTest, parameterOnDeathRowIsValidEvenWhenItRefuses)
{
    Transaction guard;
    ProbeParam p(nullptr, QStringLiteral("p"));
    p.answer = 0;
    p.putOnDeathRow();
    EXPECT_TRUE(p.isValid());
}

TEST(ParamEnablingTest, containerDisablesAChildAndItsSubtree)
{
    Transaction guard;
    Container box(nullptr, QStringLiteral("box"));
    Param a(&box, QStringLiteral("a"));
    Param b(&box, QStringLiteral("b"));
    Param below(&b, QStringLiteral("below"));
    box.disabledName = QStringLiteral("b");
    EXPECT_TRUE(a.isEnabled());
    EXPECT_TRUE(a.isShown());
    EXPECT_FALSE(b.isEnabled());
    EXPECT_FALSE(b.isShown());
    EXPECT_FALSE(b.isUiEnabled());
    EXPECT_FALSE(below.isEnabled());
    a.setShown(false);
    EXPECT_FALSE(a.isShown());
    EXPECT_TRUE(a.isUiEnabled());
}

// ---------------------------------------------------------------------------------------------------------------
// The affected mark

TEST(ParamAffectedTest, markTravelsAlongDependentsOnEveryCall)
{
    Transaction guard;
    Param source(nullptr, QStringLiteral("source"));
    CountingDependent middle(nullptr, QStringLiteral("middle"));
    CountingDependent last(nullptr, QStringLiteral("last"));
    middle.addDependency(&source);
    last.addDependency(&middle);

    source.markAffected(false);
    EXPECT_TRUE(source.isAffected());
    EXPECT_TRUE(source.isInAffectedList());
    EXPECT_TRUE(middle.isAffected());
    EXPECT_TRUE(last.isAffected());
    EXPECT_EQ(middle.last, &source);
    source.markAffected(false);
    EXPECT_EQ(middle.notified, 2);
    EXPECT_EQ(last.notified, 2);
    source.markAffected(true);
    EXPECT_EQ(middle.notified, 2) << "a local mark notifies nobody";
    Transaction::cancel();
}

TEST(ParamAffectedTest, markOnDeathRowChangesNothing)
{
    Transaction guard;
    Param p(nullptr, QStringLiteral("p"));
    CountingDependent dependent(nullptr, QStringLiteral("dependent"));
    dependent.addDependency(&p);
    p.putOnDeathRow();
    dependent.notified = 0;
    Transaction::cancel();
    p.markAffected(false);
    EXPECT_FALSE(p.isAffected());
    EXPECT_FALSE(Transaction::hasAffected());
    EXPECT_EQ(dependent.notified, 0);
}

TEST(ParamAffectedTest, markOutsideATransactionIsRefusedAndLogged)
{
    Param p(nullptr, QStringLiteral("lonely"));
    StderrCapture capture;
    p.markAffected(false);
    EXPECT_FALSE(p.isAffected());
    EXPECT_NE(capture.take().find("lonely marked affected outside a transaction"), std::string::npos);
}

TEST(ParamAffectedTest, commitEmitsEachSignalOncePerTransaction)
{
    Param root(nullptr, QStringLiteral("root"));
    Param branch(&root, QStringLiteral("branch"));
    std::vector<std::unique_ptr<Param>> leaves;
    for (int i = 0; i < 10; ++i)
        leaves.push_back(std::make_unique<Param>(&branch, QStringLiteral("leaf%1").arg(i)));
    QSignalSpy branchRecursive(&branch, &Param::affectedRecursive);
    QSignalSpy rootRecursive(&root, &Param::affectedRecursive);
    QSignalSpy branchAffected(&branch, &Param::affected);
    QSignalSpy leafAffected(leaves[3].get(), &Param::affected);
    for (int round = 1; round <= 2; ++round) {
        {
            Transaction guard;
            for (auto& leaf : leaves)
                leaf->markAffected(false);
            leaves[3]->commit(); // an extra commit in the same transaction emits nothing more
            EXPECT_EQ(leafAffected.count(), round);
        }
        EXPECT_EQ(leafAffected.count(), round);
        EXPECT_EQ(branchRecursive.count(), round);
        EXPECT_EQ(rootRecursive.count(), round);
        EXPECT_EQ(branchAffected.count(), 0) << "the branch itself did not change";
        EXPECT_FALSE(leaves[0]->isAffected());
    }
}

TEST(ParamAffectedTest, rollbackClearsTheMarkWithoutSignals)
{
    Param p(nullptr, QStringLiteral("p"));
    QSignalSpy affected(&p, &Param::affected);
    QSignalSpy recursive(&p, &Param::affectedRecursive);
    {
        Transaction guard;
        p.markAffected(false);
        Transaction::cancel();
        EXPECT_FALSE(p.isAffected());
    }
    EXPECT_EQ(affected.count(), 0);
    EXPECT_EQ(recursive.count(), 0);
}

TEST(ParamAffectedTest, connectionsAreQueuedAndUnique)
{
    Param p(nullptr, QStringLiteral("p"));
    SlotCounter counter;
    EXPECT_TRUE(p.connectAffected(&counter, SLOT(slotHit())));
    EXPECT_FALSE(p.connectAffected(&counter, SLOT(slotHit())));
    EXPECT_TRUE(p.connectAffectedRecursive(&counter, SLOT(slotHit())));
    {
        Transaction guard;
        p.markAffected(false);
    }
    EXPECT_EQ(counter.count, 0) << "receivers run later, after the lock is released";
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.count, 2);
}

// ---------------------------------------------------------------------------------------------------------------
// Death row and dying

TEST(ParamDeathRowTest, deathRowTakesTheSubtreeOutOfTheSetAndBackIn)
{
    Transaction guard;
    Param item(nullptr, QStringLiteral("item"));
    Param child(&item, QStringLiteral("child"));
    CountingDependent watcher(nullptr, QStringLiteral("watcher"));
    watcher.addDependency(&item);
    item.markAffected(true);
    child.markAffected(true);

    item.putOnDeathRow();
    EXPECT_TRUE(item.isOnDeathRow());
    EXPECT_TRUE(child.isOnDeathRow());
    EXPECT_TRUE(item.isAffected()) << "the flag stays";
    EXPECT_FALSE(Transaction::isAffected(&item));
    EXPECT_FALSE(Transaction::isAffected(&child));
    EXPECT_EQ(watcher.notified, 1);

    item.leaveDeathRow();
    EXPECT_FALSE(child.isOnDeathRow());
    EXPECT_TRUE(Transaction::isAffected(&item));
    EXPECT_TRUE(Transaction::isAffected(&child));
    EXPECT_EQ(watcher.notified, 1) << "leaving death row notifies nobody";
    Transaction::cancel();
}

TEST(ParamDeathRowTest, prepareToDieMarksTheSubtreeOnceAndCutsEveryLink)
{
    Transaction guard;
    Param item(nullptr, QStringLiteral("item"));
    Param child(&item, QStringLiteral("child"));
    Param source(nullptr, QStringLiteral("source"));
    Param watcher(nullptr, QStringLiteral("watcher"));
    child.markAffected(true);
    item.addDependency(&source);
    watcher.addDependency(&item);

    item.prepareToDie();
    EXPECT_TRUE(item.isDying());
    EXPECT_TRUE(child.isDying());
    EXPECT_FALSE(child.isAffected());
    EXPECT_FALSE(Transaction::hasAffected());
    EXPECT_TRUE(item.dependencies().isEmpty());
    EXPECT_TRUE(source.dependents().isEmpty());
    EXPECT_TRUE(watcher.dependencies().isEmpty());

    watcher.addDependency(&item);
    item.prepareToDie(); // a second call does nothing
    EXPECT_EQ(watcher.dependencies().size(), 1);
    watcher.clearDependencies();
}

TEST(ParamDeathRowTest, deletedParameterLeavesNoDanglingRelations)
{
    Transaction guard;
    Param source(nullptr, QStringLiteral("source"));
    Param watcher(nullptr, QStringLiteral("watcher"));
    auto* middle = new Param(nullptr, QStringLiteral("middle"));
    middle->addDependency(&source);
    watcher.addDependency(middle);
    middle->markAffected(true);
    delete middle;
    EXPECT_TRUE(source.dependents().isEmpty());
    EXPECT_TRUE(watcher.dependencies().isEmpty());
    EXPECT_FALSE(Transaction::hasAffected());
    source.markAffected(false); // must not reach the deleted parameter
    Transaction::cancel();
}

// ---------------------------------------------------------------------------------------------------------------
// Dependencies

TEST(ParamDependencyTest, relationIsSymmetricAndPathsAreRelative)
{
    Transaction guard;
    Param root(nullptr, QStringLiteral("root"));
    Param a(&root, QStringLiteral("a"));
    Param b(&root, QStringLiteral("b"));
    Param c(&b, QStringLiteral("c"));
    c.addDependency(&a);
    c.addDependency(&a);
    c.ensureDependency(&a);
    c.addDependency(nullptr);
    c.addDependency(&c);
    EXPECT_EQ(c.dependencies(), QSet<Param*>{&a});
    EXPECT_EQ(a.dependents(), QSet<Param*>{&c});
    EXPECT_EQ(c.dependencyPaths(), QStringList{QStringLiteral("../../a")});
    EXPECT_EQ(a.dependentPaths(), QStringList{QStringLiteral("../b/c")});
    EXPECT_EQ(a.property("dependents").toStringList(), QStringList{QStringLiteral("../b/c")});
    c.removeDependency(&a);
    EXPECT_TRUE(c.dependencies().isEmpty());
    EXPECT_TRUE(a.dependents().isEmpty());
    b.addDependency(&a);
    c.addDependency(&a);
    a.clearDependents();
    EXPECT_TRUE(b.dependencies().isEmpty());
    EXPECT_TRUE(c.dependencies().isEmpty());
}

// A few dependents and many (a unit setting that hundreds follow) are kept apart; both must add each once, forget
// the removed ones and notify every other one once.
TEST(ParamDependencyTest, aSourceNotifiesEachRemainingDependentOnceWhateverTheirNumber)
{
    for (const int count : {3, 16, 17, 40}) {
        SCOPED_TRACE(count);
        Transaction guard;
        Param source(nullptr, QStringLiteral("source"));
        std::vector<std::unique_ptr<CountingDependent>> dependents;
        for (int i = 0; i < count; ++i) {
            dependents.push_back(std::make_unique<CountingDependent>(nullptr, QStringLiteral("d%1").arg(i)));
            dependents.back()->addDependency(&source);
            dependents.back()->addDependency(&source);
        }
        for (int i = 0; i < count; i += 2)
            dependents[size_t(i)]->removeDependency(&source);
        EXPECT_EQ(source.dependents().size(), count / 2);
        source.markAffected();
        for (int i = 0; i < count; ++i) {
            const bool kept = i % 2 == 1;
            EXPECT_EQ(dependents[size_t(i)]->notified, kept ? 1 : 0) << i;
            EXPECT_EQ(dependents[size_t(i)]->dependsOn(&source), kept) << i;
            EXPECT_EQ(dependents[size_t(i)]->dependencyList().size(), kept ? 1 : 0) << i;
        }
        dependents.pop_back();
        EXPECT_EQ(source.dependents().size(), (count - 1) / 2);
        source.clearDependents();
        EXPECT_TRUE(source.dependents().isEmpty());
        for (const auto& dependent : dependents)
            EXPECT_FALSE(dependent->dependsOn(&source));
        Transaction::cancel();
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Modification stamps

TEST(ParamStampTest, stampsAreUniqueAndGrowAcrossThreads)
{
    const quint64 before = Param::nextModificationStamp();
    std::vector<std::vector<quint64>> taken(4);
    std::vector<std::thread> threads;
    for (auto& list : taken) {
        threads.emplace_back([&list] {
            for (int i = 0; i < 2000; ++i)
                list.push_back(Param::nextModificationStamp());
        });
    }
    for (auto& t : threads)
        t.join();
    std::set<quint64> all;
    for (const auto& list : taken) {
        EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
        all.insert(list.begin(), list.end());
    }
    EXPECT_EQ(all.size(), 8000u);
    EXPECT_GT(*all.begin(), before);
    EXPECT_GT(Param::nextModificationStamp(), *all.rbegin());
}

TEST(ParamStampTest, lastModifiedTakesTheNewestOfTheSubtree)
{
    StoredParam top(nullptr, QStringLiteral("top"));
    Param plain(&top, QStringLiteral("plain"));
    StoredParam stored(&top, QStringLiteral("stored"));
    top.setModificationStamp(10);
    stored.setModificationStamp(20);
    plain.setModificationStamp(30);
    EXPECT_EQ(plain.lastModified(false, true), 0u);
    EXPECT_EQ(plain.lastModified(false, false), 30u);
    EXPECT_EQ(top.lastModified(false, false), 10u);
    EXPECT_EQ(top.lastModified(true, true), 20u);
    EXPECT_EQ(top.lastModified(true, false), 30u);
    Param older(nullptr, QStringLiteral("older"));
    Param newer(nullptr, QStringLiteral("newer"));
    EXPECT_GT(newer.lastModified(false, false), older.lastModified(false, false));
}

// ---------------------------------------------------------------------------------------------------------------
// UI texts

namespace {

// Answers every text of one context with a marked form, to show which context is asked.
class MarkingTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* sourceText, const char* = nullptr, int = -1) const override
    {
        if (QByteArray(context) == "zor::param::Param")
            return QStringLiteral("[tr]") + QString::fromUtf8(sourceText);
        return QString();
    }
    bool isEmpty() const override { return false; }
};

} // namespace

TEST(UiTextTest, defaultUiNameComesFromTheObjectName)
{
    Param p(nullptr, QStringLiteral("_gate_start_pos"));
    Param twice(nullptr, QStringLiteral("__x"));
    EXPECT_EQ(p.defaultUiName(), QStringLiteral("gate start pos"));
    EXPECT_EQ(p.uiNameShort(), QStringLiteral("gate start pos"));
    EXPECT_EQ(p.uiNameLong(), QStringLiteral("gate start pos"));
    EXPECT_EQ(p.uiNameMedium(), QStringLiteral("gate start pos"));
    EXPECT_EQ(p.uiNamePlusContents(), QStringLiteral("gate start pos"));
    EXPECT_EQ(twice.defaultUiName(), QStringLiteral(" x"));
    EXPECT_TRUE(p.helpString().isEmpty());
    EXPECT_TRUE(p.helpFile().isEmpty());
}

TEST(UiTextTest, textsAreTranslatedInTheParamContext)
{
    MarkingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    Param p(nullptr, QStringLiteral("p"));
    p.setUiName(QStringLiteral("Δ Scan"));
    EXPECT_EQ(p.uiNameShort(), QStringLiteral("[tr]Δ Scan"));
    EXPECT_EQ(p.property("uiNameShort").toString(), QStringLiteral("[tr]Δ Scan"));
    EXPECT_EQ(p.defaultUiName(), QStringLiteral("p")) << "the default name is not translated";
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(p.uiNameShort(), QStringLiteral("Δ Scan"));
}

TEST(UiTextTest, uiTextKeyTakesTheThreeTextsOfTheTable)
{
    Param p(nullptr, QStringLiteral("my_param"));
    p.setUiTextKey(QStringLiteral("auto"));
    EXPECT_EQ(p.uiTextKey(), QStringLiteral("auto"));
    EXPECT_EQ(p.uiNameShort(), QStringLiteral("Automatic"));
    EXPECT_EQ(p.helpString(),
              QStringLiteral("Selects the bandpass filter range that maximizes the signal-to-noise ratio for the probe "
                             "used."));
    EXPECT_EQ(p.property("helpFile").toString(), QStringLiteral("help/en/scan_filter.html"));

    p.setUiTextKey(QStringLiteral("filterWidth"));
    EXPECT_EQ(p.uiNameShort(), QStringLiteral("Filter Width"));
    EXPECT_TRUE(p.helpString().isEmpty()) << "the entry has no help text: the previous one is gone";
    EXPECT_EQ(p.helpFile(), QStringLiteral("help/en/filter_width.html"));

    p.setUiTextKey(QStringLiteral("no such key"));
    EXPECT_EQ(p.uiTextKey(), QStringLiteral("no such key"));
    EXPECT_EQ(p.uiNameShort(), QStringLiteral("my param"));
    EXPECT_TRUE(p.helpFile().isEmpty());

    p.setUiTextKey(QStringLiteral("auto"));
    p.setUiTextKey(QString());
    EXPECT_TRUE(p.uiTextKey().isNull());
    EXPECT_EQ(p.uiNameShort(), QStringLiteral("my param"));
    EXPECT_TRUE(p.helpString().isEmpty());
    EXPECT_TRUE(p.helpFile().isEmpty());
}

TEST(UiTextTest, keysAreCaseSensitiveAndUnknownKeysGiveNullTexts)
{
    for (const QString& key : {QStringLiteral("Auto"), QStringLiteral("no such key"), QString()}) {
        EXPECT_TRUE(trIndexUiName(key).isNull()) << key.toStdString();
        EXPECT_TRUE(trIndexHelpString(key).isNull()) << key.toStdString();
        EXPECT_TRUE(trIndexHelpFile(key).isNull()) << key.toStdString();
    }
}

TEST(ParamDefaultsTest, baseAnswersOfTheVirtualOperations)
{
    Param p(nullptr, QStringLiteral("p"));
    EXPECT_EQ(p.type(), Param::NONE);
    EXPECT_FALSE(p.isStored());
    EXPECT_TRUE(p.contentsPrefix().isNull());
    EXPECT_EQ(p.valueMetaType(), 0);
    EXPECT_FALSE(p.value().isValid());
    EXPECT_FALSE(p.setValue(QVariant(3)));
    EXPECT_EQ(p.elementVersion(), 1u);
    EXPECT_EQ(int(p.widgetProperties()), 0);
    EXPECT_EQ(p.property("objectNameRO").toString(), QStringLiteral("p"));
    EXPECT_TRUE(p.setProperty("uiNamePlusContents", QStringLiteral("x"))) << "written through setValue";
}
