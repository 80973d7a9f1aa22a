/*
 * Runs the add, delete, save and load commands of CommonDialog on an open test configuration and
 * checks the result, the boxes shown, the log and the parameters left behind. A command that asks
 * something blocks in a modal event loop, in which the 10 ms timers of the two answerers record
 * the widget and answer it. The answer must therefore be set before the call, and the record is
 * read after it. Boxes that report a refusal or an error may appear once the command has returned,
 * so the tests wait for those. Parameter values are read while a Transaction is alive, and
 * commit() joins an edit and its validation in one.
 */
#include "commonUI/CommonDialog.h"

#include "fuzz/ProbeFileInput.h"
#include "support/FuzzInputs.h"
#include "support/TestPaths.h"

#include "commonUI/BoxAnswerer.h"
#include "commonUI/MessageBox.h"
#include "config/Config.h"
#include "config/ConfigEnvironment.h"
#include "config/ConfigTestKit.h"
#include "config/ProductLimits.h"
#include "config/file/File.h"
#include "config/probe/Probe.h"
#include "config/probe/ProbeList.h"
#include "config/probe/ProbeMonoCircular.h"
#include "config/scan/ScanList.h"
#include "config/wedge/Wedge.h"
#include "param/ParamDoc.h"
#include "param/Transaction.h"
#include "param/leaf/Leaf.h"
#include "ptwutils/lib/HLogger.h"
#include "support/ErrorLog.h"
#include "support/ZorTestUtil.h"

#include <QDomDocument>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <optional>

using namespace zor;
using param::Transaction;
using zor::commonui::test::BoxAnswerer;
using zor::commonui::test::InputAnswerer;
using zor::gui::CommonDialog;

namespace {

// Fixture that holds one open configuration, both answerers and a scratch folder. Members are
// destroyed in reverse order, so the answerers and the folder go before the configuration.
class CommonDialogTest : public ::testing::Test
{
protected:
    void SetUp() override { gui::MessageBox::installQueuePresenter(); }
    // The condition is constantly false, so this runs for the full 50 ms, about five polls of the
    // answerer. The fixture's members still exist at this point, so a box that turns up late is
    // still answered.
    void TearDown() override
    {
        // Let posted boxes come and go before the next test.
        zor::test::waitFor([] { return false; }, 50);
    }

    // Opens a configuration under the name "dialogFile", which the tests then pass to the
    // commands. A test may call it again: emplace() destroys the previous OpenFile before it
    // builds the next, so the two never hold the same name at once.
    void open(const QString& product, const QStringList& probes, const QStringList& scans)
    {
        file.emplace(QStringLiteral("dialogFile"), product);
        config::test::setUp(file->file->config(), probes, scans);
    }
    config::Config& config() { return file->file->config(); }
    // Returns the object names in list order. It takes the base type, so the same method serves
    // probes and scans. The commands take and return these names, while the dialogs show
    // uiNameLong().
    QStringList names(param::Param& list)
    {
        Transaction guard;
        QStringList result;
        for (param::Param* child : list.children())
            result.append(child->objectName());
        return result;
    }
    // The index counts from zero and must be in range, and the child must be a config::Probe,
    // since the cast result is dereferenced unchecked. The guard here ends on return, so a caller
    // that reads or edits through the reference holds a Transaction of its own.
    config::Probe& probe(int i)
    {
        Transaction guard;
        return *dynamic_cast<config::Probe*>(config().probes().children().at(i));
    }
    // Runs the edit and its validation in one Transaction. A failed ASSERT returns from this
    // function alone; the calling test records the failure but carries on.
    template <class Edit>
    void commit(Edit edit)
    {
        Transaction guard;
        edit();
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // A box posted or asked, once it has been seen.
    bool waitForBoxes(std::size_t n)
    {
        // Takes n as a minimum, counted from the last time the test cleared boxes.seen. A test
        // that clears the record between steps can therefore wait for 1 again.
        return zor::test::waitFor([&] { return boxes.seen.size() >= n; });
    }

    // Optional because the product is known only when a test calls open(); until then config()
    // must not be called.
    std::optional<config::test::OpenFile> file;
    // Answers Ok unless a test chooses otherwise. A box that lacks the chosen button is rejected
    // instead, so a wrong answer does not leave the test stuck in a modal loop.
    BoxAnswerer boxes;
    // Cancels the dialog as long as choice is empty.
    InputAnswerer inputs;
    QTemporaryDir dir;
};

// Every probe of the file on an angular wedge of the model given.
void angularWedges(config::Config& config, const QString& model)
{
    Transaction guard;
    for (param::Param* child : config.probes().children()) {
        auto* probe = dynamic_cast<config::Probe*>(child);
        // wedge() is called afresh for the model below, because a reference taken before this line
        // would refer to the wedge that is replaced.
        probe->wedge()->type.setValue(config::WedgeTypeValue(enums::Wedge::Type::ANGULAR));
        // A new type replaces the wedge.
        probe->wedge()->model.setValue(BaseType<QString>(model));
    }
    ASSERT_TRUE(guard.validateAndCommitOrCancel());
}

// Keeps the entries that create a new item and drops the "Copy ..." ones, in their order. From
// "New Mono Circular Probe" and "Copy X" it returns just the first.
QStringList newLabelsOf(const InputAnswerer::Seen& seen)
{
    QStringList labels;
    for (const QString& item : seen.items) {
        if (item.startsWith(QLatin1String("New ")))
            labels.append(item);
    }
    return labels;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Adding

TEST_F(CommonDialogTest, theProbeChoiceListsTheAllowedTypesThenACopyOfEachProbeWithTheFirstPreselected)
{
    open(QStringLiteral("arvixplus"), {"config::Probe1d", "config::ProbeMono"}, {"config::SScan"});
    // Set before the call, because addProbe() does not return until the dialog has been answered.
    inputs.choice = QStringLiteral("New Mono Circular Probe");
    const QString made = CommonDialog::addProbe(nullptr, QStringLiteral("dialogFile"));
    ASSERT_EQ(inputs.seen.size(), 1u);
    const InputAnswerer::Seen& seen = inputs.seen.front();
    EXPECT_EQ(seen.title, QStringLiteral("Create new probe"));
    EXPECT_EQ(seen.label, QStringLiteral("Create new probe"));
    EXPECT_GE(seen.width, 600);
    EXPECT_GE(seen.minimumWidth, 600);
    EXPECT_TRUE(seen.listView);
    // The copy labels are built from the probes' long names rather than written out. With four
    // allowed types and two probes the dialog must offer six entries, the types first.
    QStringList copies;
    {
        Transaction guard;
        for (int i = 0; i < 2; ++i)
            copies.append(QStringLiteral("Copy ") + config().probes().children().at(i)->uiNameLong());
    }
    EXPECT_EQ(seen.items, QStringList({"New Phased-Array 1D Probe", "New Mono Circular Probe", "New Mono Square Probe",
                                       "New Dual Crystal Probe"}) +
                              copies);
    // The answerer reads the selection before it sets its own choice, so this is what the dialog
    // itself preselected, not the entry chosen above.
    EXPECT_EQ(seen.preselected, seen.items.first());
    ASSERT_FALSE(made.isEmpty());
    // The returned name must be that of the last probe: a new item goes to the end of the list.
    EXPECT_EQ(names(config().probes()).last(), made);
    Transaction guard;
    // The name alone would not show which kind was made, so the type is checked too.
    EXPECT_NE(dynamic_cast<config::ProbeMonoCircular*>(config().probes().findChild(made)), nullptr);
}

// Covers both directions: a conventional scan in the file limits the probes offered, and a
// phased-array probe limits the scans offered.
TEST_F(CommonDialogTest, aProductThatRunsOneModeAtATimeOffersOnlyTheTypesOfTheFilesMode)
{
    struct Case
    {
        QStringList probes;
        QStringList scans;
        // True calls addScan(), false calls addProbe().
        bool scanChoice;
        QStringList offered;
    };
    const Case cases[] = {
        {{"config::ProbeMono"},
         {"config::Conventional"},
         false,
         {"New Mono Circular Probe", "New Mono Square Probe", "New Dual Crystal Probe"}},
        {{"config::Probe1d"},
         {},
         true,
         {"New Sectorial PE Scan", "New Sectorial P&C Scan", "New Linear PE Scan", "New Linear P&C Scan"}},
    };
    for (const Case& c : cases) {
        open(QStringLiteral("lumet"), c.probes, c.scans);
        // The answerer lives as long as the test, so the record of the previous case has to go
        // before exactly one dialog can be expected. The cleared choice makes it cancel, and the
        // command then returns an empty name.
        inputs.seen.clear();
        inputs.choice.clear();
        if (c.scanChoice)
            EXPECT_EQ(CommonDialog::addScan(nullptr, QStringLiteral("dialogFile")), QString());
        else
            EXPECT_EQ(CommonDialog::addProbe(nullptr, QStringLiteral("dialogFile")), QString());
        ASSERT_EQ(inputs.seen.size(), 1u) << c.offered.join(", ").toStdString();
        // In the probe case the list also offers a copy of the existing probe; newLabelsOf()
        // leaves it out so that just the types are compared.
        EXPECT_EQ(newLabelsOf(inputs.seen.front()), c.offered);
        // Cancelled: nothing was made.
        EXPECT_EQ(names(c.scanChoice ? static_cast<param::Param&>(config().scans()) : config().probes()).size(),
                  c.scanChoice ? 0 : 1);
    }
}

TEST_F(CommonDialogTest, aCopyTakesTheCopiedItemsSettingsUnderANewName)
{
    open(QStringLiteral("arvixplus"), {"config::Probe1d"}, {"config::SScan"});
    // Changed before the copy is made, so that 7.5 in the new probe can be traced to the copied
    // one.
    commit([&] { probe(0).frequency.setValue(datatype::Frequency(7.5)); });
    QString label;
    {
        // The label is read after the edit, as it must match the dialog's entry exactly.
        Transaction guard;
        label = QStringLiteral("Copy ") + probe(0).uiNameLong();
    }
    inputs.choice = label;
    const QString made = CommonDialog::addProbe(nullptr, QStringLiteral("dialogFile"));
    // Asserted, not just expected, because probe(1) below needs a second entry.
    ASSERT_EQ(names(config().probes()).size(), 2);
    EXPECT_EQ(made, names(config().probes()).last());
    EXPECT_NE(made, names(config().probes()).first());
    Transaction guard;
    EXPECT_DOUBLE_EQ(probe(1).frequency.get().value(), 7.5);
}

TEST_F(CommonDialogTest, aFullListIsRefusedWithoutAChoice)
{
    open(QStringLiteral("arvixplus"), {"config::Probe1d"}, {"config::SScan"});
    // As many probes as the product and the list take.
    for (;;) {
        // A fresh Transaction for each turn, so every added probe is validated by itself and the
        // limits are tested again on the committed list. The break leaves the loop before anything
        // is added.
        Transaction guard;
        config::ProbeList& probes = config().probes();
        // Two separate limits, that of the product and that of the list; the one reached first
        // ends the loop. The cast avoids comparing a signed size with an unsigned maximum.
        if (!products::canAddProbe(QStringLiteral("dialogFile")) ||
            unsigned(probes.children().size()) >= probes.maxQty())
            break;
        probes.addNewItem(QStringLiteral("config::ProbeMono"));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    const int full = names(config().probes()).size();
    EXPECT_EQ(CommonDialog::addProbe(nullptr, QStringLiteral("dialogFile")), QString());
    ASSERT_TRUE(waitForBoxes(1));
    EXPECT_EQ(boxes.seen.front().text, QStringLiteral("Reached maximum probe quantity."));
    // The refusal must come before the choice dialog, not after an entry has been picked.
    EXPECT_TRUE(inputs.seen.empty());
    EXPECT_EQ(names(config().probes()).size(), full);
}

TEST_F(CommonDialogTest, theFirstScanOfAnEmptyScanListCanBeAdded)
{
    open(QStringLiteral("arvixplus"), {"config::Probe1d"}, {});
    // Makes sure the list really starts empty; otherwise the comparison with the single new name
    // at the end would not test the first scan.
    ASSERT_EQ(names(config().scans()).size(), 0);
    inputs.choice = QStringLiteral("New Sectorial PE Scan");
    const QString made = CommonDialog::addScan(nullptr, QStringLiteral("dialogFile"));
    ASSERT_EQ(inputs.seen.size(), 1u);
    EXPECT_TRUE(inputs.seen.front().items.contains(QStringLiteral("New Sectorial PE Scan")));
    EXPECT_FALSE(made.isEmpty());
    EXPECT_EQ(names(config().scans()), QStringList({made}));
}

// ---------------------------------------------------------------------------------------------------------------
// Deleting

TEST_F(CommonDialogTest, theOnlyProbeIsNeverDeletedAndAnotherOnlyAfterYes)
{
    open(QStringLiteral("arvixplus"), {"config::Probe1d", "config::ProbeMono"}, {"config::SScan"});
    const QStringList before = names(config().probes());
    // The question shows the long name, whereas deleteProbe() is given the object name, so both
    // are needed.
    QString shown;
    {
        Transaction guard;
        shown = probe(1).uiNameLong();
    }
    boxes.answer = QMessageBox::No;
    EXPECT_FALSE(CommonDialog::deleteProbe(nullptr, QStringLiteral("dialogFile"), before.at(1)));
    // No wait is needed here: the question is answered inside the call, so its record exists once
    // deleteProbe() returns.
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen.front().text, QStringLiteral("Are you sure you want to delete Probe \"%1\"?").arg(shown));
    EXPECT_EQ(boxes.seen.front().title, QStringLiteral("Question"));
    EXPECT_EQ(boxes.seen.front().defaultButton, QMessageBox::No);
    EXPECT_EQ(names(config().probes()), before);
    boxes.answer = QMessageBox::Yes;
    EXPECT_TRUE(CommonDialog::deleteProbe(nullptr, QStringLiteral("dialogFile"), before.at(1)));
    EXPECT_EQ(names(config().probes()), QStringList({before.at(0)}));
    // Without this the earlier questions would satisfy waitForBoxes(1) at once, and front() would
    // be the first question instead of the refusal.
    boxes.seen.clear();
    // The answer is still Yes, so a false result here comes from the refusal and not from the
    // reply.
    EXPECT_FALSE(CommonDialog::deleteProbe(nullptr, QStringLiteral("dialogFile"), before.at(0)));
    ASSERT_TRUE(waitForBoxes(1));
    EXPECT_EQ(boxes.seen.front().text, QStringLiteral("Cannot delete the only probe left."));
    EXPECT_EQ(names(config().probes()), QStringList({before.at(0)}));
}

TEST_F(CommonDialogTest, anUnknownFileOrItemIsLoggedWithTheSignatureAndAsksNothing)
{
    open(QStringLiteral("arvixplus"), {"config::Probe1d", "config::ProbeMono"}, {"config::SScan"});
    zor::test::ErrorLog log;
    // Two different failures: a configuration name that is not open, then a scan name that does
    // not exist in an open one.
    EXPECT_FALSE(CommonDialog::deleteProbe(nullptr, QStringLiteral("noFile"), QStringLiteral("probe1")));
    EXPECT_FALSE(CommonDialog::deleteScan(nullptr, QStringLiteral("dialogFile"), QStringLiteral("noScan")));
    const std::string text = log.take();
    EXPECT_NE(text.find("ERROR"), std::string::npos);
    // The expected text spells out return type, namespace and parameter types, so a change to the
    // logged signature has to be repeated here.
    EXPECT_NE(text.find("bool zor::gui::CommonDialog::deleteProbe(QWidget*, QString, QString) : "), std::string::npos);
    EXPECT_NE(text.find("bool zor::gui::CommonDialog::deleteScan(QWidget*, QString, QString) : "), std::string::npos);
    // That no box appears cannot be waited for directly, so a posted one gets 50 ms to show itself
    // before the record is checked.
    zor::test::waitFor([] { return false; }, 50);
    EXPECT_TRUE(boxes.seen.empty());
}

// ---------------------------------------------------------------------------------------------------------------
// Probe and wedge files

namespace {

// Parses a saved file and returns its top element for the tests to look into.
QDomElement fileTop(const QString& path)
{
    QFile file(path);
    // EXPECT and not ASSERT, since ASSERT returns without a value and so cannot be used in a
    // function that returns one.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    // Static, so that the tree behind the returned element outlives the call. The next call fills
    // the same document again, so use an element before asking for another.
    static QDomDocument doc;
    doc.setContent(file.readAll());
    return doc.documentElement();
}

} // namespace

TEST_F(CommonDialogTest, aSavedProbeFileKeepsNeitherConnectorNorPositionAndItsWedgeOnlyWhenIntegrated)
{
    // Two probes, and the second one is saved: the expected title and question then contain 2,
    // which shows that the number comes from the position in the list.
    open(QStringLiteral("arvixplus"), {"config::ProbeMono", "config::ProbeMono"}, {"config::Conventional"});
    angularWedges(config(), QStringLiteral("SA-60"));
    const QString second = names(config().probes()).at(1);
    struct Case
    {
        QString model;
        QMessageBox::StandardButton answer;
        bool wedgeKept;
        QMessageBox::StandardButton preselected;
    };
    // The reply decides whether the wedge is saved, and the model decides which button is
    // preselected. T1-55 is tried with both replies; SA-60 preselects No but still keeps its wedge
    // when answered Yes.
    const Case cases[] = {{QStringLiteral("T1-55"), QMessageBox::Yes, true, QMessageBox::Yes},
                          {QStringLiteral("T1-55"), QMessageBox::No, false, QMessageBox::Yes},
                          {QStringLiteral("SA-60"), QMessageBox::Yes, true, QMessageBox::No}};
    for (const Case& c : cases) {
        commit([&] { probe(1).wedge()->model.setValue(BaseType<QString>(c.model)); });
        boxes.seen.clear();
        boxes.answer = c.answer;
        // The same path serves all cases, so each save after the first also has to replace an
        // existing file.
        const QString path = dir.filePath(QStringLiteral("saved.utprobe"));
        ASSERT_TRUE(CommonDialog::saveProbeFile(path, QStringLiteral("dialogFile"), second));
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_EQ(boxes.seen.front().title, QStringLiteral("Save probe 2"));
        EXPECT_EQ(boxes.seen.front().text, QStringLiteral("Is wedge 2 integrated?"));
        EXPECT_EQ(boxes.seen.front().defaultButton, c.preselected) << c.model.toStdString();
        const QDomElement top = fileTop(path);
        EXPECT_TRUE(top.firstChildElement(QStringLiteral("connector")).isNull());
        EXPECT_TRUE(top.firstChildElement(QStringLiteral("wedgePos")).isNull());
        EXPECT_EQ(!top.firstChildElement(QStringLiteral("wedge")).isNull(), c.wedgeKept) << c.model.toStdString();
        // Shows that the probe's own data was written; without it the checks for absent elements
        // would also pass on an empty file.
        EXPECT_FALSE(top.firstChildElement(QStringLiteral("frequency")).isNull());
    }
}

TEST_F(CommonDialogTest, aProbeFileLoadsIntoAProbeOfAnotherFileWithItsWedgeOnlyWhenAsked)
{
    open(QStringLiteral("arvixplus"), {"config::ProbeMono"}, {"config::Conventional"});
    angularWedges(config(), QStringLiteral("SA-60"));
    const QString source = names(config().probes()).first();
    // Both values differ from the target's expected state, so what was loaded can be told from
    // what was there.
    commit([&] {
        probe(0).frequency.setValue(datatype::Frequency(3.5));
        probe(0).wedge()->model.setValue(BaseType<QString>(QStringLiteral("T1-70")));
    });
    boxes.answer = QMessageBox::Yes;
    const QString path = dir.filePath(QStringLiteral("probe.utprobe"));
    ASSERT_TRUE(CommonDialog::saveProbeFile(path, QStringLiteral("dialogFile"), source));

    // Stays open beside the fixture's file under a name of its own, so the commands must pick the
    // right configuration by name.
    const config::test::OpenFile other(QStringLiteral("otherFile"), QStringLiteral("arvixplus"));
    config::test::setUp(other.file->config(), {"config::ProbeMono"}, {"config::Conventional"});
    angularWedges(other.file->config(), QStringLiteral("SA-45"));
    QString target;
    QString connector;
    {
        Transaction guard;
        auto* p = dynamic_cast<config::Probe*>(other.file->config().probes().children().first());
        target = p->objectName();
        // Remembered before loading, to show that the target keeps its own connector.
        connector = p->connector.contentsString();
        (void)p;
    }
    // Looks the probe up by name on each use, so no reference is carried across a load. The caller
    // holds the Transaction.
    const auto targetProbe = [&]() -> config::Probe& {
        return *dynamic_cast<config::Probe*>(other.file->config().probes().findChild(target));
    };
    // The order matters: No comes first, while the target still has SA-45. After a Yes the wedge
    // would already be T1-70, and the No case could not pass.
    for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        boxes.seen.clear();
        boxes.answer = answer;
        ASSERT_TRUE(CommonDialog::loadProbeFile(path, QStringLiteral("otherFile"), target));
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_EQ(boxes.seen.front().title, QStringLiteral("File also contains a wedge..."));
        EXPECT_EQ(boxes.seen.front().text,
                  QStringLiteral("Also load wedge \"T1-70\"?\n(this will overwrite the current wedge 1)"));
        Transaction guard;
        EXPECT_DOUBLE_EQ(targetProbe().frequency.get().value(), 3.5);
        EXPECT_EQ(targetProbe().wedge()->model.get().value(),
                  answer == QMessageBox::Yes ? QStringLiteral("T1-70") : QStringLiteral("SA-45"));
        EXPECT_EQ(targetProbe().connector.contentsString(), connector);
    }
}

// Every stored value under a parameter, by its path below it, as the settings pages show it.
void collectValues(const param::Param& p, const QString& at, QMap<QString, QString>& values)
{
    // Walks the tree depth first. Starting from an empty path, a direct leaf called "frequency" is
    // stored as "/frequency"; a child that is not a leaf adds its name to the path and is searched
    // in turn, with no entry of its own.
    for (const param::Param* child : p.children()) {
        const QString path = at + QLatin1Char('/') + child->objectName();
        if (const auto* leaf = dynamic_cast<const param::Leaf*>(child))
            values.insert(path, leaf->contentsString());
        else
            collectValues(*child, path, values);
    }
}

TEST_F(CommonDialogTest, aProbeWithItsWedgeComesBackFromItsFileWithEveryValue)
{
    open(QStringLiteral("arvixplus"), {"config::ProbeMono", "config::ProbeMono"}, {"config::Conventional"});
    angularWedges(config(), QStringLiteral("SA-60"));
    const QStringList probes = names(config().probes());
    // Values apart from every default, and a wedge without a model name.
    commit([&] {
        probe(0).frequency.setValue(datatype::Frequency(7.25));
        probe(0).manufacturer.setValue(BaseType<QString>(QStringLiteral("Maker")));
        probe(0).wedge()->model.setValue(BaseType<QString>(QString()));
        probe(0).wedge()->cutAngle.setValue(datatype::Angle(30.5643531582651));
        probe(0).wedge()->height.setValue(datatype::Length(12.7));
    });
    // Takes a snapshot that can be compared between probes: paths start below the probe, and the
    // entries that depend on its place in the list are dropped.
    const auto valuesOf = [&](int i) {
        Transaction guard;
        QMap<QString, QString> values;
        collectValues(probe(i), QString(), values);
        // Neither travels in a probe file.
        for (const QString& key : values.keys()) {
            // The first two tests drop whole subtrees by prefix, the last two just the probe's own
            // index and name, so an index deeper down is still compared. keys() returns a separate
            // list, so removing from the map does not disturb the loop.
            if (key.startsWith(QLatin1String("/connector")) || key.startsWith(QLatin1String("/wedgePos")) ||
                key == QLatin1String("/index") || key == QLatin1String("/name"))
                values.remove(key);
        }
        return values;
    };
    const QMap<QString, QString> saved = valuesOf(0);
    // Guards against an empty comparison: two nearly empty maps would be equal without proving
    // anything.
    ASSERT_GT(saved.size(), 20);
    boxes.answer = QMessageBox::Yes;
    const QString probeFile = dir.filePath(QStringLiteral("p.utprobe"));
    const QString wedgeFile = dir.filePath(QStringLiteral("w.utwedge"));
    ASSERT_TRUE(CommonDialog::saveProbeFile(probeFile, QStringLiteral("dialogFile"), probes.at(0)));
    ASSERT_TRUE(CommonDialog::saveWedgeFile(wedgeFile, QStringLiteral("dialogFile"), probes.at(0)));
    // Saving the probe asked about the wedge; that box must go so that the one recorded next is
    // the question from loading.
    boxes.seen.clear();
    ASSERT_TRUE(CommonDialog::loadProbeFile(probeFile, QStringLiteral("dialogFile"), probes.at(1)));
    ASSERT_EQ(boxes.seen.size(), 1u);
    // A wedge without a model name is called "unidentified" in the question, and wedge 2 is the
    // one of the target probe.
    EXPECT_EQ(boxes.seen.front().text,
              QStringLiteral("Also load wedge \"unidentified\"?\n(this will overwrite the current wedge 2)"));
    EXPECT_EQ(valuesOf(1), saved);

    // The wedge alone, into a probe whose wedge differs.
    commit([&] { probe(1).wedge()->cutAngle.setValue(datatype::Angle(20.0)); });
    // The cut angle was just set to 20, so equality with the snapshot below shows that the wedge
    // file alone brings the saved angle back.
    ASSERT_TRUE(CommonDialog::loadWedgeFile(wedgeFile, QStringLiteral("dialogFile"), probes.at(1)));
    EXPECT_EQ(valuesOf(1), saved);
}

TEST_F(CommonDialogTest, aWedgeFileCarriesTheWedgeAloneIntoAnyProbe)
{
    open(QStringLiteral("arvixplus"), {"config::ProbeMono", "config::ProbeMono"}, {"config::Conventional"});
    angularWedges(config(), QStringLiteral("SA-60"));
    const QStringList probes = names(config().probes());
    commit([&] { probe(0).wedge()->model.setValue(BaseType<QString>(QStringLiteral("SA-61"))); });
    const QString path = dir.filePath(QStringLiteral("w.utwedge"));
    ASSERT_TRUE(CommonDialog::saveWedgeFile(path, QStringLiteral("dialogFile"), probes.at(0)));
    // Read before the load and compared after it: a wedge file must leave the probe's own settings
    // alone.
    double frequency = 0.0;
    {
        Transaction guard;
        frequency = probe(1).frequency.get().value();
    }
    ASSERT_TRUE(CommonDialog::loadWedgeFile(path, QStringLiteral("dialogFile"), probes.at(1)));
    Transaction guard;
    EXPECT_EQ(probe(1).wedge()->model.get().value(), QStringLiteral("SA-61"));
    EXPECT_DOUBLE_EQ(probe(1).frequency.get().value(), frequency);
    // Gives a posted box time to appear. The record was not cleared in this test, so the check
    // covers both the save and the load.
    zor::test::waitFor([] { return false; }, 50);
    EXPECT_TRUE(boxes.seen.empty());
}

TEST_F(CommonDialogTest, aDamagedOrForeignFileChangesNothingAndSaysWhy)
{
    open(QStringLiteral("arvixplus"), {"config::ProbeMono"}, {"config::Conventional"});
    const QString name = names(config().probes()).first();
    boxes.answer = QMessageBox::No;
    const QString good = dir.filePath(QStringLiteral("good.utprobe"));
    // A valid file is made first, and the damaged ones are derived from its bytes. They then
    // differ from a loadable file just in the damage.
    ASSERT_TRUE(CommonDialog::saveProbeFile(good, QStringLiteral("dialogFile"), name));
    QByteArray goodBytes;
    {
        QFile file(good);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        goodBytes = file.readAll();
    }
    // Writes the bytes into the scratch folder and returns the full path. The QFile closes when
    // the lambda returns, so the content is on disk before a case uses it.
    const auto write = [&](const QString& fileName, const QByteArray& bytes) {
        QFile file(dir.filePath(fileName));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return dir.filePath(fileName);
    };
    const QString wedgeFile = dir.filePath(QStringLiteral("a.utwedge"));
    ASSERT_TRUE(CommonDialog::saveWedgeFile(wedgeFile, QStringLiteral("dialogFile"), name));
    // The good file with another frequency, and a value that is no number further on: nothing of it may stay.
    QByteArray notANumber = goodBytes;
    {
        // The first group runs up to the opening quote of the frequency's value and the second is
        // the value itself, so just the value is replaced.
        const QRegularExpression frequencyValue(QStringLiteral("(<frequency[^>]*leafValue=\")([^\"]*)\""));
        const QRegularExpressionMatch found = frequencyValue.match(QString::fromUtf8(notANumber));
        ASSERT_TRUE(found.hasMatch());
        notANumber.replace(found.capturedStart(2), found.capturedLength(2), "7.75");
        // The searched text is 11 characters long, so the value starts at last + 11. With last at
        // 100 and the closing quote at 114, the three bytes from 111 are replaced by "nan".
        const int last = notANumber.lastIndexOf("leafValue=\"");
        // The bad value must come after the frequency, so that a loader going through the file in
        // order meets a good 7.75 before it has a reason to fail.
        ASSERT_GT(last, found.capturedEnd(2));
        const int end = notANumber.indexOf('"', last + 11);
        notANumber.replace(last + 11, end - last - 11, "nan");
    }
    QByteArray setup;
    {
        Transaction guard;
        setup = param::ParamDoc(&config(), param::ParamDoc::normal, 0).toByteArray(1);
    }
    QByteArray container =
        QByteArray::fromHex("a33dfa861e94e4d100000000000000030000000000000000") + QByteArray(64, '\0');
    // Opening a pipe for reading normally blocks until something opens it for writing, which
    // nothing does here. The loader has to recognise the pipe first, or the test would hang.
    const QString fifo = dir.filePath(QStringLiteral("pipe.utprobe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    // Others may enter the folder but not read the file; the superuser reads anything, so it reads as another user.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeOther);
    const QString locked = write(QStringLiteral("locked.utprobe"), goodBytes);
    // Leaves the owner with write permission alone, so an ordinary user running the test is
    // refused as well.
    QFile::setPermissions(locked, QFile::WriteOwner);
    const QString generic = QStringLiteral("The file may be corrupted or does not contain information on a probe.");
    // Builds the expected message from the absolute path in quotes and the reason. Both are filled
    // in by one arg() call, so a percent sign in the path is not taken for a placeholder.
    const auto inWords = [&](const QString& file, const char* why) {
        return QStringLiteral("\"%1\" %2").arg(QFileInfo(file).absoluteFilePath(), QLatin1String(why));
    };
    const QString nanFile = write(QStringLiteral("nan.utprobe"), notANumber);
    const QString setupFile = write(QStringLiteral("setup.utprobe"), setup);
    const QString containerFile = write(QStringLiteral("setup.zudav"), container);
    const struct
    {
        // Names the case in failure messages.
        const char* what;
        QString path;
        // Empty means that just the start of the message is checked, because the rest names the
        // damaged parameter.
        QString text;
        bool asOtherUser;
    } cases[] = {
        {"not XML", write(QStringLiteral("junk.utprobe"), "this is no probe"), generic, false},
        {"truncated", write(QStringLiteral("cut.utprobe"), goodBytes.left(goodBytes.size() / 2)), generic, false},
        {"a wedge file", wedgeFile, generic, false},
        {"missing", dir.filePath(QStringLiteral("none.utprobe")),
         inWords(dir.filePath(QStringLiteral("none.utprobe")), "cannot be found."), false},
        {"not readable", locked, inWords(locked, "cannot be read: permission denied."), true},
        {"a pipe", fifo,
         inWords(fifo, "is not a file that can be opened: it is a folder, a pipe, a device or another special file."),
         false},
        {"a whole configuration", setupFile,
         inWords(setupFile,
                 "holds a whole configuration, not a probe: open it with File > Open File, or choose a probe file."),
         false},
        {"a configuration file", containerFile,
         inWords(containerFile,
                 "is a Zentrel Standard configuration or data file, not a probe file: open it with File > Open File."),
         false},
        {"a value that is no number", nanFile, QString(), false},
    };
    double frequency = 0.0;
    {
        Transaction guard;
        frequency = probe(0).frequency.get().value();
    }
    // If the probe already had 7.75, a partly applied file could not be told from one that was
    // rejected whole.
    ASSERT_NE(frequency, 7.75);
    for (const auto& c : cases) {
        boxes.seen.clear();
        zor::test::ErrorLog log;
        // Switching the user is possible and needed just for the superuser; for anyone else the
        // file's permissions already have the effect.
        const bool root = c.asOtherUser && ::geteuid() == 0;
        // Changes the effective user around the load alone. The real user stays the superuser, so
        // the change can be undone, and it is undone before any result is checked, so that a
        // failed check cannot leave the process with the other user.
        if (root)
            ASSERT_EQ(::seteuid(65534), 0);
        const bool loaded = CommonDialog::loadProbeFile(c.path, QStringLiteral("dialogFile"), name);
        if (root)
            ASSERT_EQ(::seteuid(0), 0);
        EXPECT_FALSE(loaded) << c.what;
        ASSERT_TRUE(waitForBoxes(1)) << c.what;
        if (c.text.isEmpty())
            EXPECT_TRUE(boxes.seen.back().text.startsWith(inWords(c.path, "is damaged: its value \"nan\" of \"")))
                << qPrintable(boxes.seen.back().text);
        else
            EXPECT_EQ(boxes.seen.back().text, c.text) << c.what << qPrintable(boxes.seen.back().text);
        EXPECT_EQ(boxes.seen.back().title, QStringLiteral("Error loading probe data"));
        // The details are checked just for being there, as their wording is not fixed here.
        EXPECT_FALSE(boxes.seen.back().details.isEmpty()) << c.what;
        EXPECT_NE(log.take().find("bool zor::gui::CommonDialog::loadProbeFile(QString, QString, QString) load "
                                  "exception: "),
                  std::string::npos)
            << c.what;
        // Opened after the wait and closed at the end of the turn, so no Transaction of the test
        // is alive during a load. Checked after every case, so a change is reported against the
        // file that caused it.
        Transaction guard;
        EXPECT_DOUBLE_EQ(probe(0).frequency.get().value(), frequency) << c.what;
    }
    // Takes back the access for others that the unreadable case needed.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A save that cannot write keeps the old file whole.
    boxes.seen.clear();
    // The folders in this path do not exist, so the file cannot be created.
    EXPECT_FALSE(CommonDialog::saveProbeFile(dir.filePath(QStringLiteral("no/such/folder/p.utprobe")),
                                             QStringLiteral("dialogFile"), name));
    ASSERT_TRUE(waitForBoxes(1));
    EXPECT_EQ(boxes.seen.back().text, QStringLiteral("Error saving probe data"));
    EXPECT_EQ(boxes.seen.back().title, QStringLiteral("Error saving probe data"));
}

TEST_F(CommonDialogTest, everyFileCommandOfAProbeWithoutWedgeFailsSayingSo)
{
    open(QStringLiteral("arvixplus"), {"config::ProbeMono"}, {"config::Conventional"});
    const QString name = names(config().probes()).first();
    const QString probeFile = dir.filePath(QStringLiteral("p.utprobe"));
    const QString wedgeFile = dir.filePath(QStringLiteral("w.utwedge"));
    boxes.answer = QMessageBox::No;
    // Both files are saved while the wedge still exists, so that the loads below fail for the
    // missing wedge and not for a missing file.
    ASSERT_TRUE(CommonDialog::saveProbeFile(probeFile, QStringLiteral("dialogFile"), name));
    ASSERT_TRUE(CommonDialog::saveWedgeFile(wedgeFile, QStringLiteral("dialogFile"), name));
    QString shownName;
    {
        Transaction guard;
        shownName = probe(0).objectName();
        while (!probe(0).wedgeHolder->children().isEmpty())
            probe(0).wedgeHolder->removeChild();
    }
    const QString details = QStringLiteral("Probe %1 currently has no wedge!").arg(shownName);
    // Drops the question asked by the successful save, so that the four boxes waited for belong to
    // the four failing commands.
    boxes.seen.clear();
    zor::test::ErrorLog log;
    EXPECT_FALSE(CommonDialog::saveProbeFile(probeFile, QStringLiteral("dialogFile"), name));
    EXPECT_FALSE(CommonDialog::loadProbeFile(probeFile, QStringLiteral("dialogFile"), name));
    EXPECT_FALSE(CommonDialog::saveWedgeFile(wedgeFile, QStringLiteral("dialogFile"), name));
    EXPECT_FALSE(CommonDialog::loadWedgeFile(wedgeFile, QStringLiteral("dialogFile"), name));
    // One box for each command. They are counted together after the last call, and all must carry
    // the same details whichever command failed.
    ASSERT_TRUE(waitForBoxes(4));
    for (const auto& box : boxes.seen)
        EXPECT_EQ(box.details, details);
}

TEST(ProbeFileInputTest, keptInputsLoadAsProbeAndWedgeFilesWithoutHarm)
{
    zor::test::ErrorLog log;
    // Feeds the stored "probe_file" inputs one after another to the same entry point that the
    // fuzzer uses, and returns how many were run.
    const int replayed = zor::test::replayFuzzInputs(zor::test::fuzzInputsDir(), QStringLiteral("probe_file"),
                                                     zor::fuzz::probeFileInput);
    // Called after the replay, once no further input will be fed in.
    zor::fuzz::releaseProbeFileInput();
    // A wrong or empty input folder would otherwise let the test pass without having run anything.
    EXPECT_GE(replayed, 4);
}
