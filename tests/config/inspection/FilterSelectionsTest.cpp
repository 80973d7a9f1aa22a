/*
 * Checks how a scan chooses a setting for the filter stages of its device, either automatically
 * from the transmit probe's frequency or by an explicit name. The choice by frequency is first
 * tested alone on hand-built bands, then through the scan's filtersSelections, where an item left
 * on auto resolves to the best name and an explicit one to itself. The fixture's tests change
 * values in committed blocks and read them back under a new Transaction. Further tests cover
 * saving and loading: upgraded values, stages that other hardware lacks, volatile stages and the
 * stored automatic choice.
 */
#include "config/ConfigTestKit.h"
#include "config/FileTestKit.h"
#include "config/inspection/InspectionDevFeatSel.h"
#include "config/inspection/InspectionFeatSettingSel.h"
#include "config/InspectionTestKit.h"

#include "config/inspection/FilterSettingSelection.h"
#include "config/inspection/FiltersSelections.h"
#include "config/scan/Scan.h"
#include "device/UT.h"
#include "param/ParamDoc.h"

#include <QDomDocument>
#include <QTextStream>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <utility>

using namespace zor::config;
using namespace zor::config::test;
using zor::BaseType;
using zor::device::UT;
using zor::param::Param;
using zor::param::Transaction;

namespace {

constexpr double mhz = 1e6;
// Marks an open band edge. A band's edges default to it with opposite signs, so a band given by
// name alone is unbounded on both sides.
constexpr double filterLargest = std::numeric_limits<double>::max();

struct Band
{
    const char* name;
    double low = -filterLargest;
    double high = filterLargest;
    double centre = 0;
    bool prioritize = false;
    bool maxScore = false;
};

// Settings built here, so that no loaded description fills in a centre.
class Settings
{
public:
    explicit Settings(std::initializer_list<Band> bands)
    {
        Transaction guard;
        for (const Band& band : bands) {
            // The settings hang under root in the order of the bands, and bestFilterName gets them
            // in that order, which decides between equal scores.
            auto* setting = new UT::FilterSetting(&root, QString::fromLatin1(band.name));
            setting->lowCutFreq->setValue(zor::datatype::Frequency(band.low));
            setting->highCutFreq->setValue(zor::datatype::Frequency(band.high));
            setting->centerFreq->setValue(zor::datatype::Frequency(band.centre));
            setting->prioritize->setValue(BaseType<bool>(band.prioritize));
            setting->isMaxScore->setValue(BaseType<bool>(band.maxScore));
        }
        guard.validateAndCommitOrCancel();
    }

    // Hands over all settings, the one named auto included, so the function under test has to set
    // that one apart itself.
    QString best(double hertz)
    {
        Transaction guard;
        return FilterSettingSelection::bestFilterName(hertz, root.children());
    }

    Param root{nullptr, QStringLiteral("settings")};
};

// n counts from 0 and must name an existing scan. The Transaction covers the lookup only, and the
// returned pointer is used after it has ended.
Scan* scanAt(Config& config, int n)
{
    Transaction guard;
    return dynamic_cast<Scan*>(config.scans().children().at(n));
}

// Gives null when the item at n is of another type, which callers that doubt it can test for.
FilterSettingSelection* selection(Scan* scan, int n)
{
    Transaction guard;
    return dynamic_cast<FilterSettingSelection*>(scan->filtersSelections.children().at(n));
}

// The names of the filter stages among a feature list, in order.
QStringList stageNames(const zor::param::ParamListT<UT::Feature>& features)
{
    // The cast drops features that are no filter stages, so the list can be compared directly with
    // itemNames.
    QStringList names;
    for (UT::Feature* feature : features.children())
        if (dynamic_cast<UT::FilterStage*>(feature))
            names << feature->objectName();
    return names;
}

// Opens no Transaction of its own; each caller here holds one.
QStringList itemNames(Scan* scan)
{
    QStringList names;
    for (Param* item : scan->filtersSelections.children())
        names << item->objectName();
    return names;
}

} // namespace

TEST(BestFilterNameTest, picksByScorePriorityAndOrder)
{
    // At 5 MHz the edges of a lie 1.3 and 1 MHz away, those of b 1.3 and 4 MHz, so a scores better
    // unless priority overrules the score.
    const Band a{"a", 3.7 * mhz, 6 * mhz};
    const Band b{"b", 3.7 * mhz, 9 * mhz};
    Band bPrioritized = b;
    bPrioritized.prioritize = true;
    struct Case
    {
        const char* what;
        // The array behind each list lives as long as cases, because aggregate initialization
        // extends it. A constructor taking the list would not do so, and the loop below would then
        // read dead memory.
        std::initializer_list<Band> bands;
        const char* expected;
    };
    // The setting auto is as unbounded as None, yet None wins over it, so auto is no candidate but
    // the answer when no candidate is left. In the 0.01 Hz case p no longer holds the frequency.
    // Its edges then lie 4.5 MHz and 0.01 Hz away against 1.3 and 1 MHz for a, and a wins, so one
    // very near edge is not enough.
    const Case cases[] = {
        {"the closer edges win", {{"auto"}, a, b}, "a"},
        {"a prioritized band holding the frequency wins over scores", {{"auto"}, a, bPrioritized}, "b"},
        {"a prioritized band ending just below holds it",
         {{"auto"}, a, {"p", 0.5 * mhz, 5 * mhz - 1e-10, 0, true}},
         "p"},
        {"a prioritized band ending 0.01 Hz below is only scored",
         {{"auto"}, a, {"p", 0.5 * mhz, 5 * mhz - 0.01, 0, true}},
         "a"},
        {"equal scores keep the earlier",
         {{"auto"}, {"first", 3.7 * mhz, 6 * mhz}, {"second", 3.7 * mhz, 6 * mhz}},
         "first"},
        {"an unbounded setting loses to a bounded one", {{"auto"}, {"None"}, b}, "b"},
        {"of unbounded settings the first", {{"auto"}, {"None"}, {"Other"}}, "None"},
        {"max-score settings are passed over", {{"auto"}, {"x", 3.7 * mhz, 6 * mhz, 0, false, true}}, "auto"},
        {"one edge at its extreme scores finitely and loses", {{"auto"}, {"open", 3.7 * mhz}, b}, "b"},
        {"one edge at its extreme still beats no candidate", {{"auto"}, {"open", -filterLargest, 6 * mhz}}, "open"},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so that no setting of an earlier case competes.
        Settings settings(c.bands);
        EXPECT_EQ(settings.best(5 * mhz), QString::fromLatin1(c.expected)) << c.what;
    }
}

TEST(BestFilterNameTest, anEmptyListHasNoName)
{
    // With no settings at all the answer is a null string and not auto.
    EXPECT_TRUE(FilterSettingSelection::bestFilterName(5 * mhz, {}).isNull());
}

class FilterSelectionsTest : public ::testing::Test
{
protected:
    // Gives each test two probes and one conventional scan. Tests that need another arrangement
    // call setUp again with their own lists.
    void SetUp() override { setUp(config, {"config::ProbeMono", "config::Probe1d"}, {"config::Conventional"}); }

    // Changes the first probe and makes it the first scan's transmit probe in the same commit, so
    // the scan is certain to follow this frequency. A failing ASSERT here leaves only this helper,
    // and the calling test goes on.
    void setFrequency(double hertz)
    {
        ASSERT_TRUE(committed([&] {
            auto* probe = dynamic_cast<Probe*>(config.probes().children().at(0));
            probe->frequency.setValue(zor::datatype::Frequency(hertz));
            scanAt(config, 0)->probeNameTx.setValue(probe->objectName());
        }));
    }

    const OpenFile open{QStringLiteral("file1"), QStringLiteral("lumet")};
    // Refers into the file held by open, so it must stay declared after it: members are
    // initialized in the order of declaration.
    Config& config = open.file->config();
};

TEST_F(FilterSelectionsTest, scansOfferTheFilterStagesOfTheirCircuit)
{
    setUp(config, {"config::ProbeMono", "config::Probe1d"}, {"config::Conventional", "config::SScan"});
    Transaction guard;
    UT* ut = Inspection::selectedDevice(static_cast<Param*>(&config));
    // The conventional scan draws its stages from the ut circuit and the sectorial one from pa.
    // Both lists are required to be non-empty, since two empty lists would compare equal and prove
    // nothing.
    const QStringList mono = stageNames(*ut->ut->features);
    const QStringList pa = stageNames(*ut->pa->features);
    ASSERT_FALSE(mono.isEmpty());
    ASSERT_FALSE(pa.isEmpty());
    EXPECT_EQ(itemNames(scanAt(config, 0)), mono);
    EXPECT_EQ(itemNames(scanAt(config, 1)), pa);
    // A device feature that is no filter stage must not turn up among the scan's selections.
    EXPECT_FALSE(itemNames(scanAt(config, 0)).contains(QStringLiteral("damping")));
    EXPECT_EQ(scanAt(config, 0)->filtersSelections.elementTypeName(), QStringLiteral("config::FilterSettingSelection"));
}

TEST_F(FilterSelectionsTest, aFilterSelectionChoosesOnlyFilterSettings)
{
    setUp(config, {"config::ProbeMono"}, {"config::Conventional"});
    Transaction guard;
    FilterSettingSelection* item = selection(scanAt(config, 0), 0);
    ASSERT_NE(item, nullptr);
    zor::param::ParamList* settings = item->targetList();
    ASSERT_NE(settings, nullptr);
    ASSERT_FALSE(settings->children().isEmpty());
    for (Param* setting : settings->children())
        EXPECT_TRUE(item->isSelectable(setting)) << setting->objectName().toStdString();
    // The stage that holds the settings, or any other parameter, is no filter setting.
    EXPECT_FALSE(item->isSelectable(settings->parentParam()));
    EXPECT_FALSE(item->isSelectable(scanAt(config, 0)));
    // The path names the chain of classes from the generic item down to FilterSettingSelection, so
    // a change of base class changes this string.
    EXPECT_EQ(item->typePath(), zor::param::ParamList::ItemSelection::staticTypePath() +
                                    QStringLiteral("[param::ParamListT<device::UT::FilterSetting>::ItemSelection]"
                                                   "[config::FilterSettingSelection]"));
}

TEST_F(FilterSelectionsTest, autoFollowsTheTransmitProbesFrequency)
{
    setFrequency(5 * mhz);
    Scan* scan = scanAt(config, 0);
    FilterSettingSelection* item = selection(scan, 0);
    QString first;
    {
        // Scoped so that this Transaction ends before setFrequency commits the next change.
        Transaction guard;
        ASSERT_EQ(item->get().value(), QStringLiteral("auto"));
        first = FilterSettingSelection::bestFilterName(5 * mhz, item->targetList()->children());
        EXPECT_FALSE(first.isEmpty());
        // The item itself still reads auto; selectionsByName is where auto is replaced by the
        // setting it stands for.
        EXPECT_EQ(scan->filtersSelections.selectionsByName().value(item->objectName()), first);
        // The setting's short name, whose band holds the frequency.
        const auto* setting = dynamic_cast<const UT::FilterSetting*>((*item->targetList())[first]);
        ASSERT_NE(setting, nullptr);
        EXPECT_LE(setting->lowCutFreq->get().value(), 5 * mhz);
        EXPECT_GE(setting->highCutFreq->get().value(), 5 * mhz);
        EXPECT_EQ(item->contentsString(), QStringLiteral("Auto: %1").arg(setting->uiNameShort()));
        const auto choices = item->enumValues(false);
        ASSERT_FALSE(choices.isEmpty());
        // The first choice offered shows the resolved name to the user but carries the plain value
        // auto, so picking it keeps the selection automatic.
        EXPECT_EQ(choices.first(), qMakePair(item->contentsString(), QVariant(QStringLiteral("auto"))));
    }
    setFrequency(15 * mhz);
    Transaction guard;
    const QString second = FilterSettingSelection::bestFilterName(15 * mhz, item->targetList()->children());
    // Were both frequencies to give the same setting, the check after it would pass even if
    // nothing had been worked out again.
    EXPECT_NE(second, first);
    EXPECT_EQ(scan->filtersSelections.selectionsByName().value(item->objectName()), second);
}

TEST_F(FilterSelectionsTest, aNewFrequencyReachesWhatDependsOnAnAutomaticSelection)
{
    setFrequency(5 * mhz);
    Scan* scan = scanAt(config, 0);
    FilterSettingSelection* item = selection(scan, 0);
    Transaction guard;
    ASSERT_EQ(item->get().value(), QStringLiteral("auto"));
    item->autoText();
    auto* probe = dynamic_cast<Probe*>(config.probes().children().at(0));
    probe->frequency.setValue(zor::datatype::Frequency(15 * mhz));
    // Looked at before any commit. The item's own value stays auto, yet it must count as affected,
    // because what it resolves to depends on the frequency.
    EXPECT_TRUE(item->autoSelected->isAffected());
    EXPECT_TRUE(item->isAffected());
    // Drops the new frequency, which was set only to see what it reaches.
    Transaction::cancel();
}

TEST_F(FilterSelectionsTest, anExplicitSettingResolvesToItself)
{
    setFrequency(5 * mhz);
    FilterSettingSelection* item = selection(scanAt(config, 0), 0);
    QString chosen;
    ASSERT_TRUE(committed([&] {
        // The last setting is taken as an explicit choice, since auto stands first in the lists.
        chosen = item->targetList()->children().last()->objectName();
        ASSERT_TRUE(item->setValue(chosen));
        // Setting the value it already has returns false. That means no change, not an error, and
        // the commit still succeeds.
        EXPECT_FALSE(item->setValue(chosen));
    }));
    // An item on auto would be resolved again for the new frequency; an explicit name has to stay
    // as it is.
    setFrequency(0.5 * mhz);
    Transaction guard;
    EXPECT_EQ(scanAt(config, 0)->filtersSelections.selectionsByName().value(item->objectName()), chosen);
}

TEST_F(FilterSelectionsTest, anUnknownStoredNameFailsValidationUnlessTheDocumentReplaces)
{
    setChecks(*open.file, true);
    FilterSettingSelection* item = selection(scanAt(config, 0), 0);
    // Loads an element whose name and ver are in order but whose value names no setting, and
    // answers whether the commit went through. A null role leaves the docrole attribute out.
    auto load = [&](const char* role) {
        QDomDocument document;
        QDomElement root = document.createElement(QStringLiteral("filtersSelections"));
        if (role)
            root.setAttribute(QStringLiteral("docrole"), QString::fromLatin1(role));
        document.appendChild(root);
        QDomElement element = document.createElement(item->objectName());
        element.setAttribute(QStringLiteral("ver"), QStringLiteral("2"));
        element.setAttribute(QStringLiteral("leafValue"), QStringLiteral("_99_MHz"));
        // The role stands on the parent and not on the element that is loaded, so the element must
        // be attached before fromElement for the role to be found.
        root.appendChild(element);
        return committed([&] { item->fromElement(element); });
    };
    // The same unknown name is refused in an ordinary document, while in a replacement it gives
    // way to the default value.
    EXPECT_FALSE(load(nullptr));
    EXPECT_TRUE(load("replacement"));
    Transaction guard;
    EXPECT_EQ(item->get().value(), item->defaultValue().value());
}

TEST_F(FilterSelectionsTest, olderFilterValuesTakeTodaysForm)
{
    FilterSettingSelection* item = selection(scanAt(config, 0), 0);
    QDomDocument document;
    // The element has no ver attribute, which marks it as an older one to be rewritten.
    auto upgraded = [&](const QString& value) {
        QDomElement element = document.createElement(item->objectName());
        element.setAttribute(QStringLiteral("leafValue"), value);
        Transaction guard;
        return item->upgradedElement(element);
    };
    // A frequency gets a leading underscore and its space becomes another, so 2.25 MHz turns into
    // _2.25_MHz. A name such as WIDE is kept.
    EXPECT_EQ(upgraded(QStringLiteral("2.25 MHz")).attribute(QStringLiteral("leafValue")), QStringLiteral("_2.25_MHz"));
    EXPECT_EQ(upgraded(QStringLiteral("WIDE")).attribute(QStringLiteral("leafValue")), QStringLiteral("WIDE"));
    // Automatic becomes auto, and the band that matches the probe's frequency goes into an extra
    // attribute: 6.5 MHz gives _7.5_MHz. At 0.1 MHz no band matches and the attribute is empty.
    const struct
    {
        double hertz;
        const char* band;
    } cases[] = {{5 * mhz, "_5.0_MHz"}, {6.5 * mhz, "_7.5_MHz"}, {0.1 * mhz, ""}};
    for (const auto& c : cases) {
        setFrequency(c.hertz);
        const QDomElement element = upgraded(QStringLiteral("Automatic"));
        EXPECT_EQ(element.attribute(QStringLiteral("leafValue")), QStringLiteral("auto")) << c.hertz;
        // Tested apart from the value, because QDomElement answers a missing attribute with a null
        // string, which compares equal to an empty one.
        EXPECT_TRUE(element.hasAttribute(QStringLiteral("auto"))) << c.hertz;
        EXPECT_EQ(element.attribute(QStringLiteral("auto")), QString::fromLatin1(c.band)) << c.hertz;
    }
    // Today's elements pass as they are.
    QDomElement current = document.createElement(item->objectName());
    // The value has the old form on purpose: ver alone decides, so it must not be rewritten.
    current.setAttribute(QStringLiteral("ver"), QStringLiteral("2"));
    current.setAttribute(QStringLiteral("leafValue"), QStringLiteral("2.25 MHz"));
    Transaction guard;
    EXPECT_EQ(item->upgradedElement(current).attribute(QStringLiteral("leafValue")), QStringLiteral("2.25 MHz"));
}

TEST_F(FilterSelectionsTest, aVersionOneFileLoadsTheUpgradedValue)
{
    FilterSettingSelection* item = selection(scanAt(config, 0), 0);
    QDomDocument document;
    QDomElement element = document.createElement(item->objectName());
    // Without ver, fromElement has to run the upgrade itself before it stores the value.
    element.setAttribute(QStringLiteral("leafValue"), QStringLiteral("2.25 MHz"));
    ASSERT_TRUE(committed([&] { item->fromElement(element); }));
    Transaction guard;
    EXPECT_EQ(item->get().value(), QStringLiteral("_2.25_MHz"));
}

TEST_F(FilterSelectionsTest, theChoicesSurviveASaveAndLoad)
{
    FilterSettingSelection* item = selection(scanAt(config, 0), 0);
    QString chosen;
    ASSERT_TRUE(committed([&] {
        chosen = item->targetList()->children().last()->objectName();
        item->setValue(chosen);
    }));
    const QByteArray saved = savedXml(config);
    // Back to the default first, so that the chosen name can only return through the saved
    // document.
    ASSERT_TRUE(committed([&] { item->setValue(item->defaultValue()); }));
    ASSERT_TRUE(applyXml(saved, config));
    Transaction guard;
    EXPECT_EQ(selection(scanAt(config, 0), 0)->get().value(), chosen);
}

namespace {

// Each stage of the scan set to its last setting; answers the stages and the settings chosen.
std::pair<QStringList, QStringList> chooseLastSettings(Scan* scan)
{
    // Both lists grow together, so one index means the same stage in each. Callers rely on this
    // when they compare a shortened part of them.
    QStringList stages;
    QStringList chosen;
    Transaction guard;
    for (zor::param::ParamList::ItemSelection* item : std::as_const(scan->filtersSelections).children()) {
        stages << item->objectName();
        chosen << item->targetList()->children().last()->objectName();
        // The name appended just before is the one set. All stages change within one Transaction.
        item->setValue(chosen.last());
    }
    guard.validateAndCommitOrCancel();
    return {stages, chosen};
}

// Cuts out the scans element below the root and writes it as text. Both sides of a comparison take
// the same way through parser and writer, so layout makes no difference.
QString scansXml(const QByteArray& xml)
{
    QDomDocument doc;
    doc.setContent(xml);
    QString text;
    QTextStream out(&text);
    doc.documentElement().firstChildElement(QStringLiteral("scans")).save(out, 1);
    return text;
}

// The choices that a file keeps: a volatile stage is set again by every session, its choice is never stored and
// comes back as its default.
QStringList storedChoices(Scan* scan, const QStringList& chosen)
{
    Transaction guard;
    // Starts from the given choices and replaces those of volatile stages. The entries of chosen
    // must match the scan's items in number and order, because i indexes both.
    QStringList stored = chosen;
    int i = 0;
    for (zor::param::ParamList::ItemSelection* item : std::as_const(scan->filtersSelections).children()) {
        if (InspectionFeatSettingSel::choosesVolatileFeature(*item))
            stored[i] = item->defaultValue().value();
        ++i;
    }
    return stored;
}

// Returns the stored values as they are, so an automatic item gives auto and not the setting it
// resolves to.
QStringList chosenSettings(Scan* scan)
{
    Transaction guard;
    QStringList chosen;
    for (zor::param::ParamList::ItemSelection* item : std::as_const(scan->filtersSelections).children())
        chosen << item->get().value();
    return chosen;
}

} // namespace

TEST_F(FilterSelectionsTest, aFileOpenedOnHardwareWithFewerStagesKeepsTheChoicesOfTheOthers)
{
    // Saved on hardware with more phased-array filter stages than this file's.
    const OpenFile other{QStringLiteral("file2"), QStringLiteral("arvix16128")};
    Config& source = other.file->config();
    setUp(source, {"config::Probe1d"}, {"config::SScan"});
    const auto [stages, chosen] = chooseLastSettings(scanAt(source, 0));
    // With fewer than two stages the other hardware could not have one more than a file that has
    // any.
    ASSERT_GE(stages.size(), 2);
    const QByteArray saved = savedXml(source);
    ASSERT_TRUE(applyXml(saved, config));
    QStringList here;
    {
        Transaction guard;
        here = itemNames(scanAt(config, 0));
        // The premise of the test: if, say, three stages were saved and only two exist here, the
        // first two are compared directly and the third can survive only as something the file
        // carries along.
        ASSERT_LT(here.size(), stages.size());
        ASSERT_EQ(here, stages.mid(0, here.size()));
    }
    EXPECT_EQ(chosenSettings(scanAt(config, 0)), chosen.mid(0, here.size()));
    // Saved again here and opened on the first hardware: nothing was lost on the way. Only the scans are compared:
    // the connector outputs follow each file's own hardware.
    EXPECT_EQ(scansXml(savedXml(config)), scansXml(saved));
    // The source is reset before its own choices are loaded back, so whatever it shows afterwards
    // came from the document saved here.
    ASSERT_TRUE(committed([&] {
        for (zor::param::ParamList::ItemSelection* item :
             std::as_const(scanAt(source, 0)->filtersSelections).children())
            item->setValue(item->defaultValue());
    }));
    ASSERT_TRUE(applyXml(savedXml(config), source));
    EXPECT_EQ(chosenSettings(scanAt(source, 0)), storedChoices(scanAt(source, 0), chosen));
}

TEST_F(FilterSelectionsTest, aCancelledLoadKeepsNoChoiceOfAMissingStage)
{
    // The state before the load, with no trace of the unknown stage.
    const QByteArray before = savedXml(config);
    {
        Transaction guard;
        QDomDocument doc;
        ASSERT_TRUE(doc.setContent(QStringLiteral("<filtersSelections><noSuchStage ver=\"2\" leafValue=\"auto\"/>"
                                                  "</filtersSelections>")));
        scanAt(config, 0)->filtersSelections.fromElement(doc.documentElement());
        // Written while the Transaction is still open: the element of an unknown stage is kept and
        // goes into the next save although no item stands for it.
        zor::param::ParamDoc written(&scanAt(config, 0)->filtersSelections, zor::param::ParamDoc::normal);
        EXPECT_TRUE(written.toByteArray().contains("noSuchStage"));
        // The kept element is not the value of an item, but cancelling must drop it as well, or
        // the next save would differ from the first.
        Transaction::cancel();
    }
    EXPECT_EQ(savedXml(config), before);
}

TEST_F(FilterSelectionsTest, aWidthItemIsShownOnlyWhileItsStemHoldsAnotherSetting)
{
    // Has to outlive the whole test, since the inspection is switched to this device below.
    const ExtraUt extra(QStringLiteral("file_rec_001"), QStringLiteral("tarnwing"), zor::enums::Device::Type::OFFLINE);
    ASSERT_TRUE(committed([&] {
        // The name band_width is the stem band with _width appended, and that ties the two stages
        // together.
        for (const char* name : {"band", "band_width"}) {
            auto* stage = static_cast<UT::Feature*>(
                extra.ut->ut->features->addNamedChild(QString::fromLatin1(name), UT::FilterStage::staticTypeName()));
            for (const char* setting : {"auto", "narrow", "wide"})
                stage->settings().addNamedChild(QString::fromLatin1(setting), UT::FilterSetting::staticTypeName());
        }
        // Selected in the same commit that adds the stages, after which the scan offers exactly
        // these two.
        config.inspection().device.setValue(QStringLiteral("file_rec_001"));
    }));
    Scan* scan = scanAt(config, 0);
    // Finds an item by its name. The static cast does no check, so the name must exist and belong
    // to a filter selection.
    auto item = [&](const char* name) {
        Transaction guard;
        return static_cast<FilterSettingSelection*>(scan->filtersSelections[QString::fromLatin1(name)]);
    };
    {
        Transaction guard;
        ASSERT_EQ(itemNames(scan), (QStringList{"band", "band_width"}));
        // The stem is still on auto, so a width has nothing to refine and stays hidden.
        EXPECT_FALSE(item("band_width")->isShown());
    }
    ASSERT_TRUE(committed([&] { item("band")->setValue(QStringLiteral("narrow")); }));
    {
        Transaction guard;
        EXPECT_TRUE(item("band_width")->isShown());
        EXPECT_EQ(item("band_width")->get().value(), QStringLiteral("auto"));
    }
    // Moves the width off auto, since otherwise the last check would hold without any reset.
    ASSERT_TRUE(committed([&] { item("band_width")->setValue(QStringLiteral("wide")); }));
    // Putting the stem back on auto hides the width item and also resets its value from wide to
    // auto.
    ASSERT_TRUE(committed([&] { item("band")->setValue(QStringLiteral("auto")); }));
    Transaction guard;
    EXPECT_FALSE(item("band_width")->isShown());
    EXPECT_EQ(item("band_width")->get().value(), QStringLiteral("auto"));
}

TEST_F(FilterSelectionsTest, inAnalysisTheStoredAutomaticChoiceIsKept)
{
    setFrequency(5 * mhz);
    FilterSettingSelection* item = selection(scanAt(config, 0), 0);
    QDomDocument document;
    QDomElement element = document.createElement(item->objectName());
    element.setAttribute(QStringLiteral("ver"), QStringLiteral("2"));
    element.setAttribute(QStringLiteral("leafValue"), QStringLiteral("auto"));
    // The automatic choice as a file stores it: a child element beside the value auto. It names a
    // setting other than the one picked for 5 MHz, so the two sources can be told apart.
    QDomElement stored = document.createElement(QStringLiteral("autoSelected"));
    stored.setAttribute(QStringLiteral("leafValue"), QStringLiteral("_1.0_MHz"));
    element.appendChild(stored);

    // Outside analysis the stored name is ignored.
    ASSERT_TRUE(committed([&] { item->fromElement(element); }));
    QString live;
    {
        Transaction guard;
        live = item->autoSelected->get().value();
        EXPECT_NE(live, QStringLiteral("_1.0_MHz"));
    }
    ASSERT_TRUE(committed([&] {
        // Analysis is switched on before the element is read, because only then is the stored name
        // taken over.
        config.analysis().setValue(BaseType<bool>(true));
        item->fromElement(element);
    }));
    // In analysis a new frequency must not replace the stored choice.
    setFrequency(15 * mhz);
    {
        Transaction guard;
        EXPECT_EQ(scanAt(config, 0)->filtersSelections.selectionsByName().value(item->objectName()),
                  QStringLiteral("_1.0_MHz"));
    }
    // Leaving analysis brings back the live choice, now worked out for the 15 MHz set in the
    // meantime.
    ASSERT_TRUE(committed([&] { config.analysis().setValue(BaseType<bool>(false)); }));
    Transaction guard;
    EXPECT_EQ(item->autoSelected->get().value(),
              FilterSettingSelection::bestFilterName(15 * mhz, item->targetList()->children()));
}

TEST_F(FilterSelectionsTest, onlyAnotherSettingAsksTheSessionToFollow)
{
    Transaction lookup;
    auto* damping = dynamic_cast<zor::param::ParamList::ItemSelection*>(
        config.inspection().deviceFeaturesSelections()[QStringLiteral("damping")]);
    ASSERT_NE(damping, nullptr);
    // One selection belongs to a scan and one to the device, and both have to ask in the same way.
    zor::param::ParamList::ItemSelection* const selections[] = {selection(scanAt(config, 0), 0), damping};
    // The lookup object lives until the test ends, so its transaction is ended by hand before the
    // loop opens others.
    lookup.cancel();
    for (zor::param::ParamList::ItemSelection* item : selections) {
        const std::string name = item->objectName().toStdString();
        QString other;
        {
            Transaction guard;
            other = item->targetList()->children().last()->objectName();
            // A name equal to the current one would change nothing, and the count below could not
            // rise.
            ASSERT_NE(other, item->get().value()) << name;
        }
        // Later counts are measured against this one, so requests delivered earlier do not matter.
        // A real change adds exactly one, and repeating the same value adds none.
        const int before = deliveredSyncRequests(*open.file);
        ASSERT_TRUE(committed([&] { EXPECT_TRUE(item->setValue(other)) << name; }));
        EXPECT_EQ(deliveredSyncRequests(*open.file), before + 1) << name;
        ASSERT_TRUE(committed([&] { EXPECT_FALSE(item->setValue(other)) << name; }));
        EXPECT_EQ(deliveredSyncRequests(*open.file), before + 1) << name;
    }
}

TEST_F(FilterSelectionsTest, theAutomaticChoiceIsStoredAndEnabledOnlyWhileAutoIsSelected)
{
    setFrequency(5 * mhz);
    FilterSettingSelection* item = selection(scanAt(config, 0), 0);
    // Writes the item alone, so no other part of the configuration can supply the text searched
    // for.
    auto written = [&] {
        Transaction guard;
        return zor::param::ParamDoc(item, zor::param::ParamDoc::normal).toByteArray();
    };
    QString best;
    {
        Transaction guard;
        best = item->autoSelected->get().value();
        EXPECT_TRUE(item->autoSelected->isEnabled());
    }
    // While auto is selected, the document also records which setting it resolved to.
    EXPECT_TRUE(written().contains(QStringLiteral("<autoSelected leafValue=\"%1\"").arg(best).toUtf8()))
        << written().constData();
    // An explicit name makes the automatic choice meaningless, so it becomes disabled and leaves
    // the document, while the item's own value is still written.
    ASSERT_TRUE(committed([&] { item->setValue(item->targetList()->children().last()->objectName()); }));
    Transaction guard;
    EXPECT_FALSE(item->autoSelected->isEnabled());
    // A bare element: the document keeps nothing of it.
    EXPECT_FALSE(written().contains("autoSelected")) << written().constData();
    EXPECT_TRUE(written().contains("leafValue")) << written().constData();
    EXPECT_EQ(item->widgetProperties(), Param::WP_PLAYMODE_ENABLED);
}

TEST_F(FilterSelectionsTest, aVolatileStageIsNotStored)
{
    const ExtraUt extra(QStringLiteral("file_rec_001"), QStringLiteral("tarnwing"), zor::enums::Device::Type::OFFLINE);
    // Kept outside the block because the stage is made volatile later on.
    UT::Feature* stage = nullptr;
    ASSERT_TRUE(committed([&] {
        stage = static_cast<UT::Feature*>(
            extra.ut->ut->features->addNamedChild(QStringLiteral("band"), UT::FilterStage::staticTypeName()));
        for (const char* setting : {"auto", "narrow"})
            stage->settings().addNamedChild(QString::fromLatin1(setting), UT::FilterSetting::staticTypeName());
        config.inspection().device.setValue(QStringLiteral("file_rec_001"));
    }));
    Scan* scan = scanAt(config, 0);
    // Called on the spot, so its Transaction ends before the next commit begins.
    auto* item = [&] {
        Transaction guard;
        return static_cast<FilterSettingSelection*>(scan->filtersSelections[QStringLiteral("band")]);
    }();
    ASSERT_TRUE(committed([&] { item->setValue(QStringLiteral("narrow")); }));
    // The blank after the name keeps the search from matching a longer tag that starts with band.
    EXPECT_TRUE(savedXml(config).contains("<band ")) << savedXml(config).constData();
    ASSERT_TRUE(committed([&] { stage->isVolatile->setValue(BaseType<bool>(true)); }));
    EXPECT_FALSE(savedXml(config).contains("<band ")) << savedXml(config).constData();
    Transaction guard;
    // Only the file leaves the choice out; in memory the volatile stage keeps its setting.
    EXPECT_EQ(item->get().value(), QStringLiteral("narrow"));
}
