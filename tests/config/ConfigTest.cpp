/*
 * Checks the configuration held by an open file: its children and their order, the product it
 * targets, its XML form, the order of its destruction, and the lookups from a parameter to its
 * configuration and from a probe to its scan. The tests open fresh files through OpenFile and read
 * or change them inside a Transaction; the round trips carry XML from one open file to another.
 * For the unsupported product, RecordingPresenter and ErrorStreamCapture collect messages and
 * error output, and flushMessages() lets queued messages arrive before they are counted.
 */
#include "config/ConfigEnvironment.h"
#include "config/ConfigTestKit.h"

#include "config/Config.h"
#include "config/scan/Conventional.h"
#include "config/inspection/FullAperturePrAvailable.h"
#include "config/inspection/Inspection.h"
#include "config/part/Part.h"
#include "config/probe/ProbeList.h"
#include "config/Products.h"
#include "config/scan/SScan.h"
#include "config/scan/ScanList.h"
#include "config/scan/TOFD.h"
#include "device/UT.h"
#include "param/ChildNotFoundException.h"
#include "param/ParamDoc.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "param/xml/XmlInputGuard.h"
#include "ptwutils/lib/HLogger.h"
#include "ptwutils/lib/MessagePresenter.h"
#include "ptwutils/lib/MessageQueue.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QDomElement>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <sstream>
#include <vector>

using namespace zor::config;
using zor::config::test::applyXml;
using zor::config::test::OpenFile;
using zor::config::test::savedXml;
using zor::param::Param;
using zor::param::ParamDoc;
using zor::param::Transaction;

namespace {

// One message as present() received it. A braced list fills the fields in the order of the
// parameters, so the order here has to match.
struct Shown
{
    int icon;
    QString text;
    QString title;
    QString details;
};

// Keeps each message and answers Ok at once, so nothing waits for a user. The queue is given a
// plain pointer to this object, which is why the test sets the presenter back to null before the
// object goes out of scope.
class RecordingPresenter : public zor::gui::MessagePresenter
{
public:
    QObject* activeModalDialog() const override { return nullptr; }
    int present(int icon, const QString& text, const QString& title, const QString& details) override
    {
        shown.push_back({icon, text, title, details});
        return zor::gui::MessageQueue::Ok;
    }
    std::vector<Shown> shown;
};

// What the process writes to the error stream while it lives.
class ErrorStreamCapture
{
public:
    // rdbuf() installs the string buffer and returns the one that was there before, which the
    // destructor needs.
    ErrorStreamCapture()
        : m_previous(std::cerr.rdbuf(m_text.rdbuf()))
    {}
    // Without this, std::cerr would go on writing to a buffer that is destroyed along with m_text.
    ~ErrorStreamCapture() { std::cerr.rdbuf(m_previous); }
    int count(const std::string& part) const
    {
        const std::string all = m_text.str();
        int n = 0;
        // The search resumes one character after the last match, so overlapping matches count too:
        // "aa" is found twice in "aaa".
        for (size_t at = all.find(part); at != std::string::npos; at = all.find(part, at + 1))
            ++n;
        return n;
    }

private:
    // Must stay declared ahead of m_previous: members are initialised in this order, and the
    // initialiser of m_previous already uses the buffer of m_text.
    std::stringstream m_text;
    std::streambuf* m_previous;
};

void flushMessages()
{
    // Several passes, so that events posted while others are being handled get their turn as well.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

QStringList childNames(const Param& param)
{
    QStringList names;
    for (const Param* child : param.children())
        names << child->objectName();
    return names;
}

QString product(const Config& config)
{
    // Opens a transaction for the read, so a test can ask for the product without having one open.
    // The result is a copy that outlives it.
    Transaction guard;
    return config.productId().get();
}

} // namespace

TEST(ConfigTest, newConfigurationHasItsChildrenInOrderWithOneProbeAndOneScan)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("lumet"));
    Transaction guard;
    const Config& config = open.file->config();
    // The complete ordered list is compared, so an added, missing or moved child fails the test.
    // The XML round trip below likewise expects "scans" as the last element.
    EXPECT_EQ(childNames(config),
              (QStringList{"analysis", "productId", "productMap", "matrix", "userState", "fullAperturePrAvailable",
                           "part", "encoders", "probes", "paut", "inspection", "referencesAScansList", "scans"}));
    ASSERT_EQ(config.probes().children().size(), 1);
    EXPECT_EQ(config.probes()[0u]->typeName(), QStringLiteral("config::Probe1d"));
    ASSERT_EQ(config.scans().children().size(), 1);
    EXPECT_EQ(config.scans()[0u]->typeName(), QStringLiteral("config::SScan"));
    EXPECT_EQ(config.type(), Param::CONFIG);
    EXPECT_EQ(config.elementVersion(), 2u);
    EXPECT_EQ(config.typeName(), QStringLiteral("config::Config"));
    EXPECT_FALSE(bool(config.analysis().get()));
    EXPECT_FALSE(config.analysis().isUiEnabled());
    EXPECT_EQ(config.matrix().get(), zor::param::Matrix4d::identity());
    // Compared as pointers: the new scan's selection resolves to the very probe in the list, not
    // to an equal one.
    EXPECT_EQ(config.scans()[0u]->probeNameTx.item(), config.probes()[0u]);
}

TEST(ConfigTest, productIdentifierIsTheGivenOneOrTheDefault)
{
    const OpenFile lumet(QStringLiteral("file1"), QStringLiteral("lumet"));
    const OpenFile unnamed(QStringLiteral("file2"), QString());
    EXPECT_EQ(product(lumet.file->config()), QStringLiteral("lumet"));
    EXPECT_EQ(product(unnamed.file->config()), QStringLiteral("arvixplus"));
}

TEST(ConfigTest, elementOfTheFirstClassVersionTargetsTheFirstProduct)
{
    // A missing version counts as version 1. Without a productId, version 1 moves the
    // configuration to arvix1664 although the file was opened for lumet, while version 2 leaves
    // lumet in place. A productId in the document wins over the version 1 rule.
    const struct
    {
        QByteArray xml;
        const char* product;
    } cases[] = {
        {"<config/>", "arvix1664"},
        {"<config ver=\"1\"/>", "arvix1664"},
        {"<config ver=\"2\"/>", "lumet"},
        {"<config ver=\"1\"><productId leafValue=\"ruzededu40\"/></config>", "ruzededu40"},
    };
    for (const auto& c : cases) {
        // A new file for each case, so that the product set by one does not carry over into the
        // next.
        const OpenFile open(QStringLiteral("file1"), QStringLiteral("lumet"));
        Transaction guard;
        ParamDoc doc;
        doc.fromByteArray(c.xml);
        doc.applyTo(&open.file->config());
        EXPECT_EQ(product(open.file->config()), QLatin1String(c.product)) << c.xml.constData();
    }
}

TEST(ConfigTest, unsupportedProductIsReportedOnEveryComputationAndReadAsLumet)
{
    RecordingPresenter presenter;
    zor::gui::MessageQueue::setPresenter(&presenter);
    // The level in force is kept and put back at the end, because it would otherwise stay changed
    // for the tests that follow.
    const int logLevel = HLogger::runTimeLevel();
    HLogger::setRunTimeLevel(HLogger::Trace);
    {
        // The probes read the product's profile while the configuration is built.
        ErrorStreamCapture errors;
        const OpenFile open(QStringLiteral("file1"), QStringLiteral("zz9"));
        Config& config = open.file->config();
        {
            Transaction guard;
            // An unsupported product gets the settings of lumet, while productId() still gives
            // zz9. These two reads add no report, as the count of 1 below shows: the one report
            // came while the file was being opened.
            EXPECT_EQ(config.productMap().get(), zor::products::settings(QStringLiteral("lumet")));
            EXPECT_EQ(config.productMap().get(), zor::products::settings(QStringLiteral("lumet")));
            EXPECT_EQ(config.productId().get(), QStringLiteral("zz9"));
        }
        flushMessages();
        EXPECT_EQ(errors.count("FATAL "), 1);
        EXPECT_EQ(errors.count("zz9 is not a supported product."), 1);
        ASSERT_EQ(presenter.shown.size(), 1u);
        const Shown& shown = presenter.shown.front();
        EXPECT_EQ(shown.icon, zor::gui::MessageQueue::Critical);
        EXPECT_EQ(shown.text,
                  QStringLiteral("\"zz9\" is not a supported product.  DO NOT USE THIS ZUDAV/DUZOZI FILE AS THIS MAY "
                                 "LEAD TO DATA CORRUPTION.  You may need to update your %1 software.  Please contact "
                                 "support for additional help regarding this message.")
                      .arg(QCoreApplication::applicationName()));
        EXPECT_TRUE(shown.title.isEmpty());
        EXPECT_TRUE(shown.details.isEmpty());

        {
            Transaction guard;
            // Each new identifier makes the next read compute the map again: zz8 gives the second
            // report and the return to zz9 the third, although zz9 had been reported before.
            config.productId().setValue(zor::BaseType<QString>(QStringLiteral("zz8")));
            config.productMap().get();
            config.productId().setValue(zor::BaseType<QString>(QStringLiteral("zz9")));
            config.productMap().get();
        }
        flushMessages();
        EXPECT_EQ(errors.count("FATAL "), 3);
        EXPECT_EQ(presenter.shown.size(), 3u);
    }
    HLogger::setRunTimeLevel(logLevel);
    zor::gui::MessageQueue::setPresenter(nullptr);
}

TEST(ConfigTest, productChoicesArePairsOfDisplayNameAndIdentifierBuiltOnce)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Transaction guard;
    const Config::ProductId& id = open.file->config().productId();
    EXPECT_TRUE(id.isEnumerable());
    const zor::param::Leaf::ChoiceList choices = id.enumValues(false);
    const QStringList ids = zor::products::availableIds();
    ASSERT_EQ(choices.size(), ids.size());
    // Compared by position, so the choices must keep the order of availableIds(), with the display
    // name first in each pair and the identifier second.
    for (int i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(choices.at(i).second, QVariant(ids.at(i)));
        EXPECT_EQ(choices.at(i).first, zor::products::settings(ids.at(i)).value(QStringLiteral("uiName")).toString());
    }
    // Equal addresses show that both calls return the same list object and not a new one each
    // time.
    EXPECT_EQ(&Config::ProductId::productChoices(), &Config::ProductId::productChoices());
    // Even an unknown name is in range, so an unsupported product is not refused here but reported
    // when the product map is computed.
    EXPECT_TRUE(id.isInRange(zor::BaseType<QString>(QStringLiteral("anything"))));
    EXPECT_EQ(id.defaultValue(), QStringLiteral("arvixplus"));
}

TEST(ConfigTest, newConfigurationRoundTripsThroughParameterXml)
{
    // The two files start with different products, so arvix16128 in the second one at the end must
    // have come from the document.
    const OpenFile first(QStringLiteral("file1"), QStringLiteral("arvix16128"));
    const OpenFile second(QStringLiteral("file2"), QStringLiteral("lumet"));
    const QByteArray saved = savedXml(first.file->config());
    {
        Transaction guard;
        ParamDoc doc;
        doc.fromByteArray(saved);
        const QDomElement root = doc.documentElement();
        EXPECT_EQ(root.attribute(QStringLiteral("ver")), QStringLiteral("2"));
        EXPECT_EQ(root.lastChildElement().tagName(), QStringLiteral("scans"));
        doc.applyTo(&second.file->config());
        EXPECT_TRUE(guard.validateAndCommitOrCancel());
    }
    // The connector outputs follow the hardware that the opening file chooses, which a document does not name.
    const auto withoutOutputs = [](const QByteArray& xml) {
        // Both sides of the comparison are parsed and written again by this lambda, so they also
        // get the same formatting.
        QDomDocument doc;
        doc.setContent(xml);
        QDomElement inspection = doc.documentElement().firstChildElement(QStringLiteral("inspection"));
        inspection.removeChild(inspection.firstChildElement(QStringLiteral("gpioOutput")));
        return doc.toByteArray();
    };
    Transaction guard;
    EXPECT_EQ(withoutOutputs(ParamDoc(&second.file->config(), ParamDoc::normal).toByteArray()),
              withoutOutputs(saved));
    EXPECT_EQ(product(second.file->config()), QStringLiteral("arvix16128"));
}

TEST(ConfigTest, closingAFileDeletesTheScansFirstAndTheReferenceAScansLast)
{
    QStringList deleted;
    {
        const OpenFile open(QStringLiteral("file1"), QString());
        Transaction guard;
        for (Param* child : open.file->config().children()) {
            // The name is copied into the lambda because the child is already being destroyed when
            // the signal arrives. For the same reason the list of names lives outside the block:
            // it is filled while the file closes.
            const QString name = child->objectName();
            QObject::connect(child, &QObject::destroyed, [&deleted, name] { deleted << name; });
        }
    }
    // Checks the first ten of the thirteen deletions in order. The remaining three, paut,
    // productId and productMap, may go in any order; the sorted list below checks that they are
    // deleted too.
    EXPECT_EQ(deleted.mid(0, 10),
              (QStringList{"scans", "inspection", "probes", "part", "encoders", "fullAperturePrAvailable", "userState",
                           "matrix", "analysis", "referencesAScansList"}));
    deleted.sort();
    EXPECT_EQ(deleted,
              (QStringList{"analysis", "encoders", "fullAperturePrAvailable", "inspection", "matrix", "part", "paut",
                           "probes", "productId", "productMap", "referencesAScansList", "scans", "userState"}));
}

TEST(ConfigTest, configurationOfAParameterIsFoundAboveIt)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Transaction guard;
    Config& config = open.file->config();
    EXPECT_EQ(Config::configOf(&config), &config);
    EXPECT_EQ(Config::configOf(&config.part().diameter), &config);
    try {
        // The pool belongs to the file but lies outside the configuration, so there is no Config
        // above it to find.
        Config::configOf(&open.file->measurementsPool());
        ADD_FAILURE() << "found a configuration above the pool";
    } catch (const Config::NotOnConfigException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Config::configOf(%1) is not on a config in the tree")
                                   .arg(open.file->measurementsPool().path()));
        EXPECT_EQ(e.severity(), 3);
    }
    try {
        // Null is a different error from a parameter outside a configuration, with severity 5
        // instead of 3.
        Config::configOf(static_cast<Param*>(nullptr));
        ADD_FAILURE() << "found a configuration for null";
    } catch (const zor::Exception& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Config::configOf(NULL) invalid argument \"NULL\"")));
        EXPECT_EQ(e.severity(), 5);
    }
}

TEST(ConfigTest, scanQueriesFollowTheScanKindsAndTheirProbes)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Config& config = open.file->config();
    Transaction guard;
    EXPECT_TRUE(config.hasPhasedArrayScan());
    EXPECT_FALSE(config.hasConstantResolutionScan());
    Probe* first = config.probes()[0u];
    EXPECT_EQ(config.scanOfProbe(first), config.scans()[0u]);
    Probe* mono = static_cast<Probe*>(config.probes().addNamedChild(QStringLiteral("mono"), "config::ProbeMono"));
    // For a probe without a scan hasScanOfProbe() answers false, whereas scanOfProbe() throws
    // instead of returning null.
    EXPECT_FALSE(config.hasScanOfProbe(mono));
    try {
        config.scanOfProbe(mono);
        ADD_FAILURE() << "a scan uses the mono probe";
    } catch (const zor::param::ChildNotFoundException& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("No scan contains this probe!")));
    }
    auto* tofd = static_cast<Scan*>(config.scans().addNamedChild(QStringLiteral("tofd"), "config::TOFD"));
    // Nothing here selects a probe for the new scan: the TOFD scan has taken the mono probe by
    // itself.
    EXPECT_EQ(tofd->probeNameTx.item(), mono);
    // Leaves the TOFD scan as the sole scan, and that does not count as a phased-array one.
    config.scans().removeChild(config.scans()[0u]);
    EXPECT_FALSE(config.hasPhasedArrayScan());
    EXPECT_EQ(config.scanOfProbe(mono), tofd);
    // usesProbe() takes the probe's position in the list: 1 is the mono probe, 0 the array probe.
    EXPECT_TRUE(tofd->usesProbe(1));
    EXPECT_FALSE(tofd->usesProbe(0));
}

TEST(ConfigTest, fullAperturePulseReceiveFollowsTheSelectedDescription)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Config& config = open.file->config();
    Transaction guard;
    Inspection::Device& device = config.inspection().device;
    // An absent or empty list would leave the loop below with nothing to check, so both are ruled
    // out first.
    ASSERT_NE(device.targetList(), nullptr);
    ASSERT_FALSE(device.targetList()->children().isEmpty());
    for (Param* ut : device.targetList()->children()) {
        // The value is read right after the selection in the same transaction, so it has to follow
        // the device without a commit.
        device.setValue(ut->objectName());
        auto* description = static_cast<zor::device::UT*>(ut);
        EXPECT_EQ(bool(config.fullAperturePrAvailable().get()), bool(description->pa->fullAperturePR->get()))
            << ut->objectName().toStdString();
    }
}

TEST(ConfigTest, configurationWithEveryProbeKindRoundTripsThroughParameterXml)
{
    const OpenFile first(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    const OpenFile second(QStringLiteral("file2"), QStringLiteral("arvixplus"));
    QByteArray saved;
    {
        Transaction guard;
        Config& config = first.file->config();
        // The scans go first because they refer to the probes.
        config.scans().clear();
        config.probes().clear();
        for (const char* kind : {"config::Probe1d", "config::Probe2d", "config::ProbeMono", "config::ProbeMonoCircular",
                                 "config::ProbeMonoCircular", "config::Probe1d"})
            config.probes().addNewItem(QString::fromLatin1(kind));
        // Position 4 is the second of two circular mono probes. The flag makes it a dual crystal
        // one, seen after loading as its userType, while position 3 keeps its default.
        config.probes()[4u]->isMonoDualCrystal.setValue(zor::BaseType<bool>(true));
        std::bitset<128> mask;
        // Elements 0, 5 and 31 make a sparse mask; the next one has every element set but 127, the
        // last of 128.
        mask.set(0).set(5).set(31);
        config.probes()[5u]->elementActMask->store(mask);
        config.probes()[1u]->elementActMask->store(std::bitset<128>().set().reset(127));
        config.probes()[2u]->model.setValue(zor::BaseType<QString>(QStringLiteral("M-1")));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    saved = savedXml(first.file->config());
    EXPECT_TRUE(applyXml(saved, second.file->config()));
    Transaction guard;
    Config& copy = second.file->config();
    ASSERT_EQ(copy.probes().children().size(), 6);
    EXPECT_EQ(copy.probes()[4u]->userType.get().value(), zor::enums::Probe::UserType::DUAL_CRYSTAL);
    EXPECT_EQ(int(copy.probes()[4u]->connector.get().value()), zor::enums::Probe::Connector::CH_B_TX_RX);
    EXPECT_EQ(copy.probes()[5u]->elementActMask->get(), std::bitset<128>().set(0).set(5).set(31));
    const QByteArray again = ParamDoc(&copy, ParamDoc::normal).toByteArray();
    EXPECT_EQ(again, saved);
    // Writing the document a second time gives the same bytes, so producing it does not alter the
    // configuration.
    EXPECT_EQ(ParamDoc(&copy, ParamDoc::normal).toByteArray(), again);
}

// The guard in front of the XML parser refuses deep nesting; whatever the program itself writes must stay far below
// its limit, or a saved file could not be opened again.
TEST(ConfigTest, deepestDocumentTheProgramWritesStaysFarBelowTheXmlInputLimit)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    {
        Transaction guard;
        Config& config = open.file->config();
        config.scans().clear();
        config.probes().clear();
        for (const char* kind :
             {"config::Probe1d", "config::Probe2d", "config::ProbeMono", "config::ProbeMonoCircular"})
            config.probes().addNewItem(QString::fromLatin1(kind));
        for (const char* kind : {"config::SScan", "config::LScan", "config::TOFD", "config::Conventional"})
            config.scans().addNewItem(QString::fromLatin1(kind));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    QByteArray saved;
    {
        // The whole tree in the role that writes the most: devices, open files and preferences.
        Transaction guard;
        saved = ParamDoc(zor::param::System::instance(), ParamDoc::debug).toByteArray();
    }
    QXmlStreamReader reader(saved);
    // Counts the elements open at the moment, so the root is at level 1 and its child at level 2.
    // An empty element also yields a start and an end token, which keeps the count balanced.
    int depth = 0;
    int deepest = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement)
            deepest = std::max(deepest, ++depth);
        else if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    // The loop ends at a parse error too, and deepest would then cover just the part read so far,
    // so this comes before the depth is judged.
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_LT(deepest, zor::param::XmlInputGuard::maxDepth / 4) << "deepest element at level " << deepest;
    Transaction guard;
    ParamDoc reread;
    // The loop above just measures the depth; here ParamDoc itself has to accept the same bytes.
    EXPECT_NO_THROW(reread.fromByteArray(saved));
}
