/*
 * Checks the encoder settings as a parameter tree: its order and initial values, the enabled and
 * shown states that follow the setup, and how it is written to and read from XML. Upgrade tests
 * feed hand-written elements of several versions to one node and look at what the load adds, keeps
 * or refuses. Round-trip tests save one configuration, load it into a second file and compare both
 * the text and the values. Tests open their own files and commit a starting state before loading,
 * chosen where needed so that a load without effect would be noticed.
 */
#include "config/EncodersTestKit.h"

#include "config/part/Part.h"
#include "param/ParamDoc.h"
#include "ptwutils/lib/Exception.h"

#include <QDomElement>

#include <gtest/gtest.h>

using namespace zor::config;
using namespace zor::config::test;
using zor::datatype::Lapse;
using zor::datatype::Length;
using zor::datatype::Position;
using zor::datatype::TickPerLength;
using zor::param::Param;
using zor::param::ParamDoc;
using zor::param::Transaction;
using Setup = zor::enums::Encoder::Setup;
using Coverage = zor::enums::Encoder::Coverage;

namespace {

// Lists the names of the direct children in tree order, leaving out those that start with
// "inputWatcher_" or end with "_ui", so the expected lists hold the settings alone.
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

// Builds the document in the caller's variable, so the document that the returned element belongs
// to outlives this call. Keep doc alive while using the element.
QDomElement savedElement(const Param& param, ParamDoc& doc)
{
    Transaction guard;
    doc = ParamDoc(&param, ParamDoc::normal);
    return doc.documentElement();
}

} // namespace

TEST(EncodersTreeTest, childrenFollowTheStoredOrderAndAxesKnowTheirIds)
{
    const CheckedEncodersFile open;
    EncodersConfig& encoders = open.encoders();
    Transaction guard;
    // QStringList compares element by element, so a moved, renamed or added child fails here as
    // well as a missing one. The lists also include computed children such as frameQty, which are
    // not stored.
    EXPECT_EQ(keysOf(encoders),
              (QStringList{"name", "setup", "scanAxis", "indexAxis", "frameQty", "encodingAreaCenterLinePosition",
                           "encodingAreaCenterLineOffset", "encodingAreaRotation", "timedRecording",
                           "recordingDuration", "nullCtxMatrix", "eaTransform"}));
    const QStringList axisKeys{"id",
                               "type",
                               "resolution",
                               "axisName",
                               "start",
                               "tickWidth",
                               "step",
                               "distance",
                               "coverage",
                               "invert",
                               "firstFramePos",
                               "frameQty",
                               "stop",
                               "resetPosition",
                               "resetPositionTo",
                               "inCalibration",
                               "encodingSpeedBFMax",
                               "physTolerance",
                               "physRangeStart",
                               "physRangeStop"};
    EXPECT_EQ(keysOf(encoders.scanAxis), axisKeys);
    EXPECT_EQ(keysOf(encoders.indexAxis), axisKeys);
    // Compares addresses: encoder() must hand out the member itself, with false for the scan axis
    // and true for the index axis, so that a change made through it reaches the tree.
    EXPECT_EQ(&encoders.encoder(false), &encoders.scanAxis);
    EXPECT_EQ(&encoders.encoder(true), &encoders.indexAxis);
    EXPECT_EQ(encoders.encoder(false).objectName(), QStringLiteral("scanAxis"));
    EXPECT_EQ(encoders.encoder(false).id.get().value(), zor::enums::Encoder::AxisId::SCAN);
    EXPECT_EQ(encoders.encoder(true).id.get().toString(), QStringLiteral("Index"));
}

TEST(EncodersTreeTest, newAxesStartFromTheirInitialValues)
{
    const CheckedEncodersFile open;
    EncodersConfig& encoders = open.encoders();
    Transaction guard;
    EXPECT_EQ(encoders.setup.get().value(), Setup::TIME_BASED);
    EXPECT_FALSE(encoders.setup.isEncoded());
    EXPECT_DOUBLE_EQ(encoders.recordingDuration.get().value(), 10000000);
    EXPECT_EQ(encoders.recordingDuration.uiLeaf()->unit(), zor::datatype::Second);
    EXPECT_EQ(encoders.scanAxis.encodingSpeedBFMax.uiLeaf()->unit(), zor::datatype::MillimetrePerSecond);
    for (const EncodersConfig::Encoder* axis : {&encoders.scanAxis, &encoders.indexAxis}) {
        SCOPED_TRACE(axis->objectName().toStdString());
        // At 14 ticks per unit of length one tick is 1/14, about 0.07 wide. That is below 1 mm,
        // which is why the initial scan step checked further down is 1.
        EXPECT_DOUBLE_EQ(axis->resolution.get().value(), 14);
        EXPECT_DOUBLE_EQ(axis->distance.get().value(), 100);
        EXPECT_EQ(axis->coverage.get().value(), Coverage::SPOTS);
        EXPECT_EQ(axis->encoderType.get().value(), zor::enums::Encoder::Type::QUADRATURE);
    }
    // A new scan axis steps by the larger of one tick and 1 mm, a new index axis by 25 mm.
    EXPECT_DOUBLE_EQ(encoders.scanAxis.step.get().value(), 1);
    EXPECT_DOUBLE_EQ(encoders.indexAxis.step.get().value(), 25);
    EXPECT_TRUE(encoders.isValid());
}

TEST(EncodersTreeTest, classVersionsAreWrittenOnTheAxesAndTheSetup)
{
    const CheckedEncodersFile open;
    {
        Transaction guard;
        // Both axes must be in use to be written, as a time-based setup stores no axis and the
        // lookups below would then find no element.
        setSetup(open.encoders(), Setup::SCAN_AND_INDEX_AXES);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    ParamDoc doc;
    const QDomElement element = savedElement(open.encoders(), doc);
    // The parent element carries no version of its own; the setup and the axes are versioned
    // separately, so one can move on without the other.
    EXPECT_FALSE(element.hasAttribute(QStringLiteral("ver")));
    EXPECT_EQ(element.firstChildElement(QStringLiteral("setup")).attribute(QStringLiteral("ver")), QStringLiteral("2"));
    EXPECT_EQ(element.firstChildElement(QStringLiteral("scanAxis")).attribute(QStringLiteral("ver")),
              QStringLiteral("3"));
    EXPECT_EQ(element.firstChildElement(QStringLiteral("indexAxis")).attribute(QStringLiteral("ver")),
              QStringLiteral("3"));
}

TEST(EncodersTreeTest, enabledAndShownStatesFollowTheSetup)
{
    // Expected states for a setup and a timed flag. Timed recording can be switched only in a
    // time-based setup, and the duration needs the flag as well: with an axis in use it stays
    // disabled even when timed is true.
    const struct
    {
        Setup::E setup;
        bool timed;
        bool encoded;
        bool scanAxis;
        bool indexAxis;
        bool timedRecordingEnabled;
        bool durationEnabled;
    } cases[] = {
        {Setup::TIME_BASED, false, false, false, false, true, false},
        {Setup::TIME_BASED, true, false, false, false, true, true},
        {Setup::SCAN_AXIS_ONLY, false, true, true, false, false, false},
        {Setup::SCAN_AXIS_ONLY, true, true, true, false, false, false},
        {Setup::SCAN_AND_INDEX_AXES, true, true, true, true, false, false},
    };
    for (const auto& c : cases) {
        // Gives each case its own number in a failure message: the setup's value times ten, plus 1
        // when timed.
        SCOPED_TRACE(int(c.setup) * 10 + int(c.timed));
        const CheckedEncodersFile open;
        EncodersConfig& encoders = open.encoders();
        // The states are read before the commit, so they must follow the new values within the
        // open transaction. The commit at the end of the loop body checks that the combination is
        // also valid.
        Transaction guard;
        setSetup(encoders, c.setup);
        encoders.timedRecording.setValue(zor::BaseType<bool>(c.timed));
        EXPECT_EQ(encoders.setup.isEncoded(), c.encoded);
        EXPECT_TRUE(encoders.setup.isEnabled());
        EXPECT_EQ(encoders.scanAxis.isEnabled(), c.scanAxis);
        EXPECT_EQ(encoders.scanAxis.start.isEnabled(), c.scanAxis);
        EXPECT_EQ(encoders.indexAxis.isEnabled(), c.indexAxis);
        EXPECT_EQ(encoders.indexAxis.distance.isEnabled(), c.indexAxis);
        // The list type is spelled out because the members are of different parameter types, from
        // which the compiler could not deduce a common pointer type.
        for (const Param* child : std::initializer_list<const Param*>{
                 &encoders.name, &encoders.frameQty, &encoders.encodingAreaCenterLinePosition,
                 &encoders.encodingAreaCenterLineOffset, &encoders.encodingAreaRotation}) {
            SCOPED_TRACE(child->objectName().toStdString());
            EXPECT_EQ(child->isEnabled(), c.encoded);
        }
        EXPECT_EQ(encoders.timedRecording.isEnabled(), c.timedRecordingEnabled);
        EXPECT_EQ(encoders.timedRecording.isShown(), !c.encoded);
        EXPECT_EQ(encoders.recordingDuration.isEnabled(), c.durationEnabled);
        // Only the scan axis chooses its coverage.
        EXPECT_EQ(encoders.scanAxis.coverage.isEnabled(), c.scanAxis);
        EXPECT_FALSE(encoders.indexAxis.coverage.isEnabled());
        EXPECT_TRUE(guard.validateAndCommitOrCancel());
    }
}

TEST(EncodersUpgradeTest, olderAxesGainTheResetPositionAndTheCoverageOnACopy)
{
    // The expected reset position shows which path was taken: the start's value when it was
    // derived, the stored value when the element had one, and 3 when the load left the earlier
    // value alone. A missing version is treated like an old one, as the second case shows with 12.
    const struct
    {
        const char* xml;
        double resetPositionTo;
    } cases[] = {
        // The old start becomes the reset position.
        {"<scanAxis ver=\"1\"><start leafValue=\"12\"/></scanAxis>", 12},
        {"<scanAxis><start leafValue=\"12\"/></scanAxis>", 12},
        {"<scanAxis ver=\"0\"><start leafValue=\"-4.5\"/></scanAxis>", -4.5},
        // A stored reset position is kept, and no second one is made.
        {"<scanAxis ver=\"1\"><start leafValue=\"12\"/><resetPositionTo leafValue=\"5\"/></scanAxis>", 5},
        {"<scanAxis ver=\"2\"><start leafValue=\"12\"/><resetPositionTo leafValue=\"7\"/></scanAxis>", 7},
        // Without a start nothing is added.
        {"<scanAxis ver=\"1\"><distance leafValue=\"50\"/></scanAxis>", 3},
        // Version 2 gains the coverage only.
        {"<scanAxis ver=\"2\"><start leafValue=\"12\"/></scanAxis>", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        const CheckedEncodersFile open;
        EncodersConfig::Encoder& axis = open.encoders().scanAxis;
        {
            // Sets values that no case would load by chance. 3 marks an untouched reset position,
            // and Span differs from the Spots that the upgrade must bring. The single-axis setup
            // is needed, since Span is refused with two encoded axes.
            Transaction guard;
            setSetup(open.encoders(), Setup::SCAN_AXIS_ONLY);
            axis.resetPositionTo.setValue(Position(3));
            axis.coverage.setValue(EncoderCoverageValue(Coverage::SPAN));
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        ParamDoc doc;
        doc.setContent(QString::fromLatin1(c.xml));
        // The text before the load is kept to show that the upgrade works on a copy: the caller's
        // document must be the same, byte for byte, after fromElement.
        const QByteArray before = doc.toByteArray();
        {
            Transaction guard;
            axis.fromElement(doc.documentElement());
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        EXPECT_EQ(doc.toByteArray(), before);
        Transaction guard;
        EXPECT_DOUBLE_EQ(axis.resetPositionTo.get().value(), c.resetPositionTo);
        EXPECT_EQ(axis.coverage.get().value(), Coverage::SPOTS);
    }
}

TEST(EncodersUpgradeTest, currentAndNewerAxesLoadAsStored)
{
    // 3 is the version written today and 4 stands for a later one. Neither may be upgraded or
    // refused: the reset position stays at its initial 0 although the start loads as 12, where a
    // version 1 element would have made it 12.
    for (const char* version : {"3", "4"}) {
        SCOPED_TRACE(version);
        const CheckedEncodersFile open;
        EncodersConfig::Encoder& axis = open.encoders().scanAxis;
        {
            Transaction guard;
            setSetup(open.encoders(), Setup::SCAN_AXIS_ONLY);
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        // The coverage is stored here and must survive as Span; the upgrade of older axes would
        // set Spots when none is stored.
        ASSERT_TRUE(loadElement(axis, QStringLiteral("<scanAxis ver=\"%1\"><start leafValue=\"12\"/>"
                                                     "<coverage leafValue=\"Span\"/></scanAxis>")
                                          .arg(QLatin1String(version))));
        Transaction guard;
        EXPECT_DOUBLE_EQ(axis.start.get().value(), 12);
        EXPECT_DOUBLE_EQ(axis.resetPositionTo.get().value(), 0);
        EXPECT_EQ(axis.coverage.get().value(), Coverage::SPAN);
    }
}

TEST(EncodersUpgradeTest, firstSetupVersionNamedTimeBasedNone)
{
    // "None" is read as time-based both without a version and with version 1, while other names of
    // version 1 keep their meaning. The last case is a current element; its &amp; is the XML form
    // of the & in the name.
    const struct
    {
        const char* xml;
        Setup::E expected;
    } cases[] = {
        {"<setup leafValue=\"None\"/>", Setup::TIME_BASED},
        {"<setup ver=\"1\" leafValue=\"None\"/>", Setup::TIME_BASED},
        {"<setup ver=\"1\" leafValue=\"Scan Axis Only\"/>", Setup::SCAN_AXIS_ONLY},
        {"<setup ver=\"2\" leafValue=\"Scan &amp; Index Axes\"/>", Setup::SCAN_AND_INDEX_AXES},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        const CheckedEncodersFile open;
        EncodersConfig& encoders = open.encoders();
        {
            Transaction guard;
            // Starts from a setup other than the expected one, so the load has to change it. Two
            // axes serve for most cases; the case that expects two axes starts from the scan axis
            // alone.
            setSetup(encoders, Setup::SCAN_AND_INDEX_AXES);
            if (c.expected == Setup::SCAN_AND_INDEX_AXES)
                setSetup(encoders, Setup::SCAN_AXIS_ONLY);
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        ASSERT_TRUE(loadElement(encoders.setup, QString::fromUtf8(c.xml)));
        Transaction guard;
        EXPECT_EQ(encoders.setup.get().value(), c.expected);
    }
}

TEST(EncodersUpgradeTest, versionThatIsNoNumberRefusesTheLoad)
{
    const CheckedEncodersFile open;
    EncodersConfig& encoders = open.encoders();
    // The versions cover a word, a negative number and a fraction, so only whole numbers from zero
    // up can pass. The target is a base class pointer because axes and setup share the table.
    const struct
    {
        Param* target;
        const char* xml;
    } cases[] = {
        {&encoders.scanAxis, "<scanAxis ver=\"two\"><start leafValue=\"12\"/></scanAxis>"},
        {&encoders.indexAxis, "<indexAxis ver=\"-1\"><start leafValue=\"12\"/></indexAxis>"},
        {&encoders.setup, "<setup ver=\"1.5\" leafValue=\"None\"/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        // The version is looked at before the values matter: the elements are otherwise ordinary,
        // and the load must throw instead of guessing a version.
        EXPECT_THROW(loadElement(*c.target, QString::fromLatin1(c.xml)), zor::Exception);
    }
    // Inside a configuration the whole document is refused and nothing of it stays.
    {
        // Commits a setup with a scan axis, so that the saved text has the scanAxis element and
        // the setup name which the replacements below look for.
        Transaction guard;
        setSetup(encoders, Setup::SCAN_AXIS_ONLY);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    QByteArray saved = savedXml(open.file->config());
    // Gives the axis an unreadable version and a start of 40, a value that would show up if any
    // part of the axis were loaded.
    saved.replace("<scanAxis ver=\"3\">", "<scanAxis ver=\"x\"><start leafValue=\"40\"/>");
    // The setup comes before the axes in the tree, so it may already have been applied when the
    // axis throws. Changing it too makes the final checks prove that such earlier changes are
    // undone.
    saved.replace("leafValue=\"Scan Axis Only\"", "leafValue=\"Scan &amp; Index Axes\"");
    // QByteArray::replace does nothing when the text is not found. Without this check a change in
    // the saved format would leave the document valid and the test would fail for a misleading
    // reason.
    ASSERT_TRUE(saved.contains("ver=\"x\"") && saved.contains("Index Axes"));
    ParamDoc doc;
    doc.fromByteArray(saved);
    EXPECT_THROW(doc.applyWhole(&open.file->config()), zor::Exception);
    Transaction guard;
    // The state from before the load: still the scan axis alone, and a start of 0, not 40.
    EXPECT_EQ(encoders.setup.get().value(), Setup::SCAN_AXIS_ONLY);
    EXPECT_DOUBLE_EQ(encoders.scanAxis.start.get().value(), 0);
}

TEST(EncodersRoundTripTest, everySettingComesBackThroughParameterXml)
{
    // Two separate files, so that values found in the second can only come from the document or
    // from its own initial values. The settings made below mostly differ from those initial
    // values.
    const CheckedEncodersFile first(QStringLiteral("file1"));
    const CheckedEncodersFile second(QStringLiteral("file2"));
    EncodersConfig& encoders = first.encoders();
    {
        Transaction guard;
        encoders.name.setValue("raster A");
        setSetup(encoders, Setup::SCAN_AND_INDEX_AXES);
        // Continuous coverage ("Span", a trigger at the pulse rate) is refused with two encoded axes.
        setGrid(encoders.scanAxis, -12.5, 0.5, 300, Coverage::SPOTS);
        // After the axis come start, step, distance and coverage: this axis starts at 4 and covers
        // 40 in steps of 2.
        setGrid(encoders.indexAxis, 4, 2, 40, Coverage::SPOTS);
        encoders.scanAxis.resolution.setValue(TickPerLength(40.25));
        encoders.scanAxis.axisName.setValue("Circumference");
        encoders.scanAxis.invert.setValue(zor::BaseType<bool>(true));
        encoders.indexAxis.encoderType.setValue(EncoderTypeValue(zor::enums::Encoder::Type::MANUAL));
        // A manual index axis takes its start at every reset: only the scan axis's reset position is stored.
        encoders.scanAxis.resetPositionTo.setValue(Position(9.75));
        encoders.encodingAreaCenterLinePosition.setValue(Position(120.5));
        encoders.encodingAreaCenterLineOffset.setValue(Position(-30));
        encoders.encodingAreaRotation.setValue(zor::datatype::Angle(-45));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    const QByteArray saved = savedXml(first.file->config());
    ASSERT_TRUE(applyXml(saved, second.file->config()));
    // Saving the loaded copy must give the same bytes. This catches a stored setting that the load
    // loses or alters even if it has no check of its own below.
    EXPECT_EQ(savedXml(second.file->config()), saved);

    EncodersConfig& copy = second.encoders();
    Transaction guard;
    EXPECT_EQ(copy.name.get().value(), QStringLiteral("raster A"));
    EXPECT_EQ(copy.setup.get().value(), Setup::SCAN_AND_INDEX_AXES);
    EXPECT_DOUBLE_EQ(copy.scanAxis.start.get().value(), -12.5);
    EXPECT_DOUBLE_EQ(copy.scanAxis.step.get().value(), 0.5);
    EXPECT_EQ(copy.scanAxis.coverage.get().value(), Coverage::SPOTS);
    EXPECT_DOUBLE_EQ(copy.scanAxis.resolution.get().value(), 40.25);
    EXPECT_EQ(copy.scanAxis.axisName.get().value(), QStringLiteral("Circumference"));
    EXPECT_TRUE(copy.scanAxis.invert.get().value());
    EXPECT_EQ(copy.indexAxis.encoderType.get().value(), zor::enums::Encoder::Type::MANUAL);
    EXPECT_DOUBLE_EQ(copy.scanAxis.resetPositionTo.get().value(), 9.75);
    EXPECT_DOUBLE_EQ(copy.encodingAreaRotation.get().value(), -45);
    // The computed figures follow the loaded inputs.
    EXPECT_EQ(copy.scanAxis.frameQty.get().value(), 601u);
    // Both ends count as positions: 300 / 0.5 + 1 = 601 on the scan axis and 40 / 2 + 1 = 21 on
    // the index axis.
    EXPECT_EQ(copy.indexAxis.frameQty.get().value(), 21u);
    // The whole grid has 601 * 21 = 12621 frames.
    EXPECT_EQ(copy.frameQty.get().value(), 12621u);
    // Frames run along the scan axis first. Scan position -12.5 is the start, so column 0; index
    // position 8 is (8 - 4) / 2 = 2 rows on; 2 * 601 + 0 = 1202.
    EXPECT_EQ(copy.frameIndexAt(-12.5, 8), 1202);
    // Computed and run-time leaves are not stored.
    EXPECT_FALSE(saved.contains("<frameQty"));
    // A run-time state such as this must not travel with a file, or loading would bring back a
    // calibration that is not running.
    EXPECT_FALSE(saved.contains("<inCalibration"));
    // The scans' "stopPath" and "stopAngleUser" are stored; the encoder's "stop" is not.
    EXPECT_FALSE(saved.contains("<stop ") || saved.contains("<stop>") || saved.contains("<stop/>"));
}

TEST(EncodersRoundTripTest, timedRecordingOfATimeBasedSetupComesBack)
{
    const CheckedEncodersFile first(QStringLiteral("file1"));
    const CheckedEncodersFile second(QStringLiteral("file2"));
    {
        // The setup stays at its initial time-based value, the one in which timed recording and
        // its duration can be enabled.
        Transaction guard;
        first.encoders().timedRecording.setValue(zor::BaseType<bool>(true));
        // Differs from the initial 10000000, so a duration that was not loaded would be noticed.
        first.encoders().recordingDuration.setValue(Lapse(25000000));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    const QByteArray saved = savedXml(first.file->config());
    ASSERT_TRUE(applyXml(saved, second.file->config()));
    EXPECT_EQ(savedXml(second.file->config()), saved);
    Transaction guard;
    EXPECT_TRUE(second.encoders().timedRecording.get().value());
    EXPECT_DOUBLE_EQ(second.encoders().recordingDuration.get().value(), 25000000);
}
