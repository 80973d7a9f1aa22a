/*
 * Pins down the inspection part of a configuration: the order in which its children are listed and
 * destroyed, some initial values, limits and help texts, and how it is written to and read from
 * XML. Tests that need a configuration open a file for a named product, make changes inside
 * committed() and read the result under a fresh Transaction. The storage tests start from the XML
 * that savedXml gives, alter or reapply it, and then compare one selection or the whole text. The
 * order and version tests belong together with the tree's definition, so a change to its children
 * or its version has to be repeated here.
 */
#include "config/ConfigTestKit.h"
#include "config/InspectionTestKit.h"

#include "config/inspection/InspectionDevFeatSel.h"
#include "config/inspection/InspectionFeatSettingSel.h"
#include "param/FactoryT.h"
#include "param/ParamDoc.h"

#include <QDomDocument>
#include <QDomElement>

#include <gtest/gtest.h>

#include <memory>

using namespace zor::config;
using namespace zor::config::test;
using zor::param::Param;
using zor::param::ParamDoc;
using zor::param::Transaction;

namespace {

// Keeps the order of children() and leaves out helper objects, recognised by name alone: a prefix
// "inputWatcher_" or a suffix "_ui". A child such as "dampingWatcher" matches neither pattern and
// therefore stays in the list.
QStringList keysOf(const Param& param)
{
    QStringList names;
    for (const Param* child : param.children()) {
        if (!child->objectName().startsWith(QLatin1String("inputWatcher_")) &&
            !child->objectName().endsWith(QLatin1String("_ui")))
            names << child->objectName();
    }
    return names;
}

// The inspection element of the configuration's normal document, as a document of its own.
QDomDocument inspectionDocument(Config& config, const QString& version, bool withSelections)
{
    // The XML is parsed into a separate document, so the edits below do not reach the
    // configuration. What is returned still has the configuration's root element; callers get to
    // the inspection through documentElement().firstChildElement().
    QDomDocument doc;
    doc.setContent(savedXml(config));
    // A QDomElement is a handle to a node of doc, not a copy, so changing it changes the document
    // that is returned.
    QDomElement inspection = doc.documentElement().firstChildElement(QStringLiteral("inspection"));
    // A null version means no "ver" attribute at all, which is a different case from the version
    // "0". An empty string that is not null would still write the attribute.
    if (version.isNull())
        inspection.removeAttribute(QStringLiteral("ver"));
    else
        inspection.setAttribute(QStringLiteral("ver"), version);
    // Without this element the loader has to decide from the version alone what happens to the
    // feature selections.
    if (!withSelections)
        inspection.removeChild(inspection.firstChildElement(QStringLiteral("deviceFeaturesSelections")));
    return doc;
}

} // namespace

// Compares the complete list, so a child that is added, dropped, renamed or moved makes this fail,
// even if its value is right.
TEST(InspectionTreeTest, childrenFollowTheTableOrder)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("lumet"));
    Transaction guard;
    EXPECT_EQ(keysOf(open.file->config().inspection()), (QStringList{"device",
                                                                     "recordingDevice",
                                                                     "recordingDeviceReady",
                                                                     "jobCustomerName",
                                                                     "site",
                                                                     "operatorName",
                                                                     "operatorQualification",
                                                                     "procedureRef",
                                                                     "couplantName",
                                                                     "probeQty",
                                                                     "scanQty",
                                                                     "maxPulseWidthPA",
                                                                     "maxPulseWidthUT",
                                                                     "deviceFeaturesSelections",
                                                                     "voltagePA",
                                                                     "voltageMono",
                                                                     "gateAlarmState",
                                                                     "encodedAxisReference",
                                                                     "bondingRatioReference",
                                                                     "annotationMinDepth",
                                                                     "annotationMaxDepth",
                                                                     "annotationDefectAmplDef",
                                                                     "annotationMinAmpl",
                                                                     "annotationMaxAmpl",
                                                                     "annotationAmplAbsolute",
                                                                     "annotationdbAtt",
                                                                     "annotationDbInverted",
                                                                     "lockSetup",
                                                                     "shortMenu",
                                                                     "maxFrameRate",
                                                                     "dataRes",
                                                                     "frameSize",
                                                                     "frameQty",
                                                                     "frameAcqDuration",
                                                                     "maxEffectiveFrameRate",
                                                                     "frameDutyCycle",
                                                                     "measurementBarItem",
                                                                     "encodingSpeedPhysicMax",
                                                                     "encodedFileSize",
                                                                     "encoderTrigger",
                                                                     "gpioConfigPreset",
                                                                     "gpioOutput",
                                                                     "paAllowedActiveChannelQty",
                                                                     "paAllowedVirtualChannelQty",
                                                                     "dampingWatcher"}));
}

// Looks one level below the children: a companion is a grandchild named after its parent plus
// "_ui", such as "frameSize_ui" under "frameSize". The result follows the order of the tree, and a
// child with two such companions would appear twice and fail the comparison.
TEST(InspectionTreeTest, displayCompanionsOnlyWhereAUnitIsShown)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("lumet"));
    Transaction guard;
    QStringList withCompanion;
    for (const Param* child : open.file->config().inspection().children()) {
        for (const Param* grandChild : child->children()) {
            if (grandChild->objectName() == child->objectName() + QLatin1String("_ui"))
                withCompanion << child->objectName();
        }
    }
    EXPECT_EQ(withCompanion,
              (QStringList{"maxPulseWidthPA", "maxPulseWidthUT", "bondingRatioReference", "annotationMinDepth",
                           "annotationMaxDepth", "annotationdbAtt", "frameSize", "frameAcqDuration",
                           "maxEffectiveFrameRate", "encodingSpeedPhysicMax", "encodedFileSize"}));
}

TEST(InspectionTreeTest, separateChildrenGoFirstInReverseThenTheEmbeddedOnes)
{
    // Held by pointer so that the file can be destroyed in the middle of the test, while the list
    // that records the order is still alive.
    auto open = std::make_unique<OpenFile>(QStringLiteral("file1"), QStringLiteral("lumet"));
    QStringList order;
    {
        // The block ends the transaction before the file it works on is destroyed.
        Transaction guard;
        // The order of this list has no influence on the result, because each key is only recorded
        // when its own object goes.
        const QStringList watched{"maxPulseWidthPA",
                                  "maxPulseWidthUT",
                                  "deviceFeaturesSelections",
                                  "maxFrameRate",
                                  "frameDutyCycle",
                                  "encoderTrigger",
                                  "paAllowedActiveChannelQty",
                                  "paAllowedVirtualChannelQty",
                                  "dampingWatcher",
                                  "gpioOutput",
                                  "device"};
        for (const QString& key : watched) {
            Param* child = open->file->config().inspection()[key];
            // The key is captured by value, since the loop variable is gone when the signal
            // arrives and destroyed() comes from the QObject destructor, when the derived parts of
            // the parameter no longer exist. The list is captured by reference and outlives the
            // file.
            QObject::connect(child, &QObject::destroyed, [&order, key] { order << key; });
        }
    }
    open.reset();
    // Both groups run against the table order. Of the watched keys, "dampingWatcher" stands last
    // in the table and goes first, down to "maxPulseWidthPA"; "gpioOutput" and "device" follow,
    // although "gpioOutput" stands after "encoderTrigger" in the table. Turning a child from one
    // kind into the other therefore moves it in this list.
    EXPECT_EQ(order, (QStringList{"dampingWatcher", "paAllowedVirtualChannelQty", "paAllowedActiveChannelQty",
                                  "encoderTrigger", "frameDutyCycle", "maxFrameRate", "deviceFeaturesSelections",
                                  "maxPulseWidthUT", "maxPulseWidthPA", "gpioOutput", "device"}));
}

TEST(InspectionTreeTest, initialValuesOfThePlainSettings)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("lumet"));
    Transaction guard;
    const Inspection& inspection = open.file->config().inspection();
    // isNull() is stricter than isEmpty(): a name that was set to an empty, non-null text would
    // not pass.
    EXPECT_TRUE(inspection.operatorName.get().value().isNull());
    EXPECT_DOUBLE_EQ(inspection.bondingRatioReference.get().value(), 50);
    EXPECT_EQ(inspection.encodedAxisReference.get().value(), zor::enums::Inspection::EncodedAxisReference::E(0));
    EXPECT_FALSE(inspection.lockSetup.get().value());
    EXPECT_FALSE(inspection.shortMenu.get().value());
    EXPECT_EQ(inspection.gateAlarmState.elementVersion(), 2u);
    EXPECT_EQ(inspection.type(), Param::GROUP);
    // The version of the element as a whole. The storage test for older versions depends on it:
    // documents below 2 are treated differently from those at 2.
    EXPECT_EQ(inspection.elementVersion(), 2u);
}

// The link works both ways: adding probes and scans changes the counts, and writing a count
// changes the list behind it.
TEST(InspectionTreeTest, countsFollowAndSetTheProbeAndScanLists)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("lumet"));
    Config& config = open.file->config();
    setUp(config, {"config::Probe1d", "config::ProbeMono"}, {"config::SScan"});
    {
        Transaction guard;
        EXPECT_EQ(config.inspection().probeQty.get().value(), 2u);
        EXPECT_EQ(config.inspection().scanQty.get().value(), 1u);
    }
    // One scan exists at this point, so writing 2 has to make the list grow by one; below, both
    // the list and the count are read to show that they agree.
    EXPECT_TRUE(committed([&] { config.inspection().scanQty.setValue(zor::BaseType<unsigned int>(2u)); }));
    Transaction guard;
    EXPECT_EQ(config.scans().children().size(), 2);
    EXPECT_EQ(config.inspection().scanQty.get().value(), 2u);
}

TEST(InspectionTreeTest, scanQtyHelpTellsTheProductLimit)
{
    // The limit depends on the product, so the same sentence must end in 2, 6 or 4.
    const struct
    {
        const char* product;
        const char* limit;
    } cases[] = {{"lumet", "2"}, {"arvixplus", "6"}, {"arvix1664", "4"}};
    for (const auto& c : cases) {
        const OpenFile open(QStringLiteral("file1"), QLatin1String(c.product));
        Transaction guard;
        // The whole sentence is compared, which fixes its wording as well as the number.
        EXPECT_EQ(open.file->config().inspection().scanQty.helpString(),
                  QStringLiteral("Choose the number of simultaneous scans desired. The maximum number of scans is %1.")
                      .arg(QLatin1String(c.limit)))
            << c.product;
    }
}

TEST(InspectionTreeTest, scanQtyHelpTellsFourScansWhenTheProductNamesNoLimit)
{
    // No file is needed, as the text is built from the product's values alone. A map without the
    // limit falls back to 4.
    EXPECT_EQ(Inspection::ScanQty::helpStringFor(ProductMapValue()),
              QStringLiteral("Choose the number of simultaneous scans desired. The maximum number of scans is 4."));
    // The stored text is put into the sentence as the number: "12" gives "is 12.", well above the
    // fallback.
    EXPECT_EQ(Inspection::ScanQty::helpStringFor({{QStringLiteral("limits/scanQtyTotalMax"), QStringLiteral("12")}}),
              QStringLiteral("Choose the number of simultaneous scans desired. The maximum number of scans is 12."));
}

TEST(InspectionTreeTest, operatorQualificationSuggestsThirteenNamesYetTakesAnyText)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("lumet"));
    Inspection& inspection = open.file->config().inspection();
    {
        Transaction guard;
        const auto choices = inspection.operatorQualification.enumValues(false);
        // An assertion and not an expectation, because first(), at(1) and last() below must not be
        // called on a list that is too short. The thirteen include the empty entry at the front.
        ASSERT_EQ(choices.size(), 13);
        EXPECT_EQ(choices.first().first, QString());
        EXPECT_EQ(choices.at(1).first, QStringLiteral("Level I"));
        EXPECT_EQ(choices.last().first, QStringLiteral("PCN"));
        // The second part of a choice is the value that gets stored; here it is the same text as
        // the name shown.
        EXPECT_EQ(choices.last().second.toString(), QStringLiteral("PCN"));
    }
    // The list only suggests: a text that is not in it must commit and come back unchanged, not be
    // refused or replaced by a listed one.
    EXPECT_TRUE(committed([&] {
        inspection.operatorQualification.setValue(zor::BaseType<QString>(QStringLiteral("Apprentice welder")));
    }));
    Transaction guard;
    EXPECT_EQ(inspection.operatorQualification.get().value(), QStringLiteral("Apprentice welder"));
}

TEST(InspectionTreeTest, featureSelectionClassIsRegisteredOnceForManyConfigurations)
{
    // Two configurations of different products are alive together, so whatever registers the class
    // has to cope with more than one of them.
    const OpenFile first(QStringLiteral("file1"), QStringLiteral("lumet"));
    const OpenFile second(QStringLiteral("file2"), QStringLiteral("arvixplus"));
    // The factory is one shared instance, not one for each configuration.
    auto& factory = zor::param::FactoryT<zor::param::ParamList::ItemSelection>::instance();
    EXPECT_NE(factory.creator(QStringLiteral("InspectionFeatSettingSel")), nullptr);
    EXPECT_EQ(InspectionFeatSettingSel::staticTypeName(), QStringLiteral("InspectionFeatSettingSel"));
    EXPECT_EQ(InspectionDevFeatSel::staticTypeName(), QStringLiteral("InspectionDevFeatSel"));
    // The class is known to the factory by now, as the creator found above shows, so this call is
    // a repeated registration and must pass without an exception.
    EXPECT_NO_THROW(InspectionFeatSettingSel::registerClass());
}

// The damping choice shows whether the stored element reached the feature selections: an element of them resets
// every selection it does not name to its default.
TEST(InspectionStorageTest, olderVersionsGainAnEmptyFeatureSelectionElement)
{
    // Damping is set to _400_OHM before each load and the loaded document does not mention it.
    // Versions 2 and 3 leave it alone. A missing version, "0" and "1" count as older: they gain an
    // empty selection element, which names no damping and so resets it to _50_OHM.
    const struct
    {
        const char* version;
        const char* damping;
    } cases[] = {{"2", "_400_OHM"}, {nullptr, "_50_OHM"}, {"1", "_50_OHM"}, {"0", "_50_OHM"}, {"3", "_400_OHM"}};
    for (const auto& c : cases) {
        const OpenFile open(QStringLiteral("file1"), QStringLiteral("lumet"));
        Config& config = open.file->config();
        setUp(config, {"config::ProbeMono"}, {"config::Conventional"});
        InspectionDevFeatSel& selections = config.inspection().deviceFeaturesSelections();
        // The value has to differ from the default, or a reset could not be told from a load that
        // left the selections untouched.
        ASSERT_TRUE(committed([&] { selections[QStringLiteral("damping")]->setValue(QStringLiteral("_400_OHM")); }));
        // The null pointer is turned into a null QString, which inspectionDocument takes as the
        // sign to remove the attribute.
        const QDomDocument doc = inspectionDocument(config, c.version ? QLatin1String(c.version) : QString(), false);
        {
            Transaction guard;
            config.inspection().fromElement(doc.documentElement().firstChildElement(QStringLiteral("inspection")));
            EXPECT_TRUE(guard.validateAndCommitOrCancel());
        }
        Transaction guard;
        // The message avoids streaming a null pointer for the case that has no version.
        EXPECT_EQ(selections.selectionsByName().value(QStringLiteral("damping")), QLatin1String(c.damping))
            << (c.version ? c.version : "no version");
    }
}

TEST(InspectionStorageTest, aVersionThatIsNoNumberRefusesTheLoad)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("lumet"));
    Config& config = open.file->config();
    // The selections stay in the document, so the unreadable version is the only thing changed in
    // it.
    const QDomDocument doc = inspectionDocument(config, QStringLiteral("two"), true);
    Transaction guard;
    EXPECT_THROW(config.inspection().fromElement(doc.documentElement().firstChildElement(QStringLiteral("inspection"))),
                 zor::Exception);
}

// Writes a configuration, loads it into a second file and writes that one again; the two texts
// must be identical.
TEST(InspectionStorageTest, roundTripsThroughParameterXml)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("lumet"));
    Config& config = open.file->config();
    setUp(config, {"config::ProbeMono"}, {"config::Conventional"});
    ASSERT_TRUE(committed([&] {
        Inspection& inspection = config.inspection();
        // The values differ from the initial ones, for example 40 instead of 50 for the bonding
        // ratio reference and true instead of false for the lock. A setting lost on the way would
        // otherwise go unnoticed.
        inspection.operatorName.setValue(zor::BaseType<QString>(QStringLiteral("R. Ondel")));
        inspection.operatorQualification.setValue(zor::BaseType<QString>(QStringLiteral("Level II")));
        inspection.lockSetup.setValue(zor::BaseType<bool>(true));
        inspection.bondingRatioReference.setValue(zor::datatype::Amplitude(40));
        inspection.deviceFeaturesSelections()[QStringLiteral("damping")]->setValue(QStringLiteral("_400_OHM"));
    }));
    const QByteArray saved = savedXml(config);
    // Checked before the comparison, because a value missing from both texts would still let them
    // compare equal.
    ASSERT_TRUE(saved.contains("<operatorName leafValue=\"R. Ondel\"/>"));
    ASSERT_TRUE(saved.contains("<damping leafValue=\"_400_OHM\"/>"));

    // The second file gets no set-up of its own, so its probe and scan as well as the changed
    // settings have to come out of the saved text.
    const OpenFile other(QStringLiteral("file2"), QStringLiteral("lumet"));
    ASSERT_TRUE(applyXml(saved, other.file->config()));
    EXPECT_EQ(savedXml(other.file->config()), saved);
}
