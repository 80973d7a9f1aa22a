/*
 * Checks the rules that tie encoder settings together: which encoder types an axis accepts, which
 * pairs may be combined, and when the reset flag and the reset position move by themselves. The
 * fixture opens one file with checks switched on, and its helpers turn a refused change into a
 * text that is null on success. Tests first commit a known state, then make one further change, a
 * user-state request or a document load, and read the result inside a new Transaction. What shares
 * a commit matters, as start and reset position influence each other by the order in which they
 * are set.
 */
#include "config/ConfigTestKit.h"
#include "config/EncodersTestKit.h"
#include "config/FileTestKit.h"
#include "config/InspectionTestKit.h"

#include <gtest/gtest.h>

#include <QDomDocument>

using namespace zor::config;
using namespace zor::config::test;
using zor::datatype::Position;
using zor::param::Transaction;
using Setup = zor::enums::Encoder::Setup;
using Kind = zor::enums::Encoder::Type;
using State = zor::enums::UserState;

namespace {

// An arvix1664 file (its emulator lists the "SE" and "DF" encoder signals) whose changes are checked.
class EncoderRulesTest : public ::testing::Test
{
protected:
    // Members are built before this body runs, so the file is already open here.
    EncoderRulesTest() { setChecks(*open.file, true); }

    static bool inRange(const EncodersConfig::Encoder& axis, Kind::E kind)
    {
        // The guard gives the range query a transaction to run in; nothing is set or committed.
        Transaction guard;
        return axis.encoderType.isInRange(EncoderTypeValue(kind));
    }
    // Makes the setup and both types one change, so the pair is judged as a whole and not after
    // each setter. Returns the refusal text, or a null string when the change was accepted.
    QString pairRefusal(Setup::E setup, Kind::E scan, Kind::E index)
    {
        return refusalOf([&] {
            setSetup(encoders, setup);
            encoders.scanAxis.encoderType.setValue(EncoderTypeValue(scan));
            encoders.indexAxis.encoderType.setValue(EncoderTypeValue(index));
        });
    }
    // True when the state change went through without a refusal.
    bool request(State::E state)
    {
        return refusalOf([&] { config.userState().setValue(UserStateValue(state)); }).isNull();
    }
    // Whether the axis's reset tripped since the last call; the consumer's reset follows.
    static bool tripped(EncodersConfig::Encoder& axis)
    {
        // Reading also clears the flag and commits that, so a second call with nothing in between
        // gives false. Call it once before the step under test to drop an earlier trip.
        Transaction guard;
        const bool value = axis.resetPosition.get().value();
        axis.resetPosition.setValue(zor::BaseType<bool>(false));
        guard.validateAndCommitOrCancel();
        return value;
    }
    static double resetTo(const EncodersConfig::Encoder& axis)
    {
        Transaction guard;
        return axis.resetPositionTo.get().value();
    }

    // The declaration order matters: the storage must exist before the file is opened, and the two
    // references are bound through the open file. Destruction runs the other way, closing the file
    // before the storage goes.
    const InternalStorageAt medium;
    const OpenFile open{QStringLiteral("file1"), QStringLiteral("arvix1664")};
    Config& config = open.file->config();
    EncodersConfig& encoders = config.encoders();
};

} // namespace

TEST_F(EncoderRulesTest, differentialNeedsTheDevicesDifferentialSignal)
{
    EXPECT_TRUE(inRange(encoders.scanAxis, Kind::DIFFERENTIAL));
    EXPECT_TRUE(inRange(encoders.indexAxis, Kind::DIFFERENTIAL));
    // lumet runs on tarnwing, whose encoder feature lists only "SE".
    const OpenFile single{QStringLiteral("file2"), QStringLiteral("lumet")};
    EncodersConfig& other = single.file->config().encoders();
    for (const EncodersConfig::Encoder* axis : {&other.scanAxis, &other.indexAxis}) {
        EXPECT_FALSE(inRange(*axis, Kind::DIFFERENTIAL)) << axis->objectName().toStdString();
        EXPECT_TRUE(inRange(*axis, Kind::QUADRATURE)) << axis->objectName().toStdString();
    }
}

TEST_F(EncoderRulesTest, manualIsOnlyForTheIndexAxis)
{
    EXPECT_FALSE(inRange(encoders.scanAxis, Kind::MANUAL));
    EXPECT_TRUE(inRange(encoders.indexAxis, Kind::MANUAL));
    // Being out of range is not just advice to the user interface: setting the value is refused
    // too.
    EXPECT_FALSE(refusalOf([&] { encoders.scanAxis.encoderType.setValue(EncoderTypeValue(Kind::MANUAL)); }).isNull());
}

TEST_F(EncoderRulesTest, twoHardwareEncodersMustBeOfOneKind)
{
    // Two different hardware types are refused with both axes in use. A manual index axis does not
    // count as hardware, so quadrature with manual passes below.
    const QString refusal = pairRefusal(Setup::SCAN_AND_INDEX_AXES, Kind::QUADRATURE, Kind::DIFFERENTIAL);
    EXPECT_TRUE(refusal.contains(QStringLiteral("Hardware encoders must be of same kind."))) << refusal.toStdString();
    EXPECT_TRUE(pairRefusal(Setup::SCAN_AND_INDEX_AXES, Kind::QUADRATURE, Kind::MANUAL).isNull());
    EXPECT_TRUE(pairRefusal(Setup::SCAN_AND_INDEX_AXES, Kind::DIFFERENTIAL, Kind::DIFFERENTIAL).isNull());
    // With the scan axis alone the index axis is not used: no pair to judge.
    EXPECT_TRUE(pairRefusal(Setup::SCAN_AXIS_ONLY, Kind::QUADRATURE, Kind::DIFFERENTIAL).isNull());
}

TEST_F(EncoderRulesTest, aManualAxisHidesItsHardwareSettings)
{
    setSetup(encoders, Setup::SCAN_AND_INDEX_AXES);
    Transaction guard;
    EXPECT_TRUE(encoders.indexAxis.resolution.isShown());
    EXPECT_TRUE(encoders.indexAxis.invert.isShown());
    // The shown states are read while the transaction is still open, so they must follow the new
    // type before any commit.
    encoders.indexAxis.encoderType.setValue(EncoderTypeValue(Kind::MANUAL));
    EXPECT_FALSE(encoders.indexAxis.resolution.isShown());
    EXPECT_FALSE(encoders.indexAxis.invert.isShown());
    EXPECT_TRUE(encoders.scanAxis.invert.isShown());
    // Drops the manual type, so this test commits no type change.
    Transaction::cancel();
}

TEST_F(EncoderRulesTest, invertingSyncsTheSessionOnlyOnAChange)
{
    // The first call's result is dropped and the second one gives the baseline, so requests caused
    // by opening the file do not count. The expectations compare with that baseline, not with
    // zero.
    deliveredSyncRequests(*open.file);
    const int before = deliveredSyncRequests(*open.file);
    {
        Transaction guard;
        // The axis starts out not inverted, so setting false changes nothing: setValue returns
        // false and no sync request may follow.
        EXPECT_FALSE(encoders.scanAxis.invert.setValue(zor::BaseType<bool>(false)));
    }
    EXPECT_EQ(deliveredSyncRequests(*open.file), before);
    ASSERT_TRUE(committed([&] { EXPECT_TRUE(encoders.scanAxis.invert.setValue(zor::BaseType<bool>(true))); }));
    EXPECT_EQ(deliveredSyncRequests(*open.file), before + 1);
}

TEST_F(EncoderRulesTest, startingToPlayOrRecordResetsTheEncodersButResumingDoesNot)
{
    EncodersConfig::Encoder& axis = encoders.scanAxis;
    // Clears whatever is pending, so that the first expectation sees the effect of PLAY alone.
    // Later calls clear the flag in the same way between the steps.
    tripped(axis);
    ASSERT_TRUE(request(State::PLAY));
    EXPECT_TRUE(tripped(axis)) << "stop to play";
    ASSERT_TRUE(request(State::RECORD));
    EXPECT_TRUE(tripped(axis)) << "play to record";
    ASSERT_TRUE(request(State::PAUSE));
    EXPECT_FALSE(tripped(axis)) << "record to pause";
    ASSERT_TRUE(request(State::RECORD));
    EXPECT_FALSE(tripped(axis)) << "pause to record";
    // The flag is not read after this request, so the next expectation covers both play-less
    // steps: record to pause and pause to play.
    ASSERT_TRUE(request(State::PAUSE));
    ASSERT_TRUE(request(State::PLAY));
    EXPECT_FALSE(tripped(axis)) << "pause to play";
    ASSERT_TRUE(request(State::STOP));
    EXPECT_FALSE(tripped(axis)) << "play to stop";
}

TEST_F(EncoderRulesTest, aResetOfAHardwareAxisKeepsTheTypedResetPosition)
{
    EncodersConfig::Encoder& axis = encoders.scanAxis;
    ASSERT_TRUE(committed([&] {
        axis.start.setValue(Position(20));
        axis.resetPositionTo.setValue(Position(5));
    }));
    // PLAY from stop trips the reset. Being a hardware axis, it must stay at the typed 5 and not
    // go to its start of 20, unlike a manual index axis.
    ASSERT_TRUE(request(State::PLAY));
    EXPECT_DOUBLE_EQ(resetTo(axis), 5);
}

TEST_F(EncoderRulesTest, theResetPositionFollowsAStartChangedAfterIt)
{
    EncodersConfig::Encoder& axis = encoders.scanAxis;
    ASSERT_TRUE(committed([&] {
        setSetup(encoders, Setup::SCAN_AXIS_ONLY);
        axis.start.setValue(Position(20));
    }));
    EXPECT_DOUBLE_EQ(resetTo(axis), 20);
    // Typed in a change of its own after the start, so 5 replaces the 20 that had followed the
    // start. The distance change must then leave it alone, while the new start of -7.5 takes over
    // again.
    ASSERT_TRUE(committed([&] { axis.resetPositionTo.setValue(Position(5)); }));
    ASSERT_TRUE(committed([&] { axis.distance.setValue(zor::datatype::Length(300)); }));
    EXPECT_DOUBLE_EQ(resetTo(axis), 5) << "kept while the start stays";
    ASSERT_TRUE(committed([&] { axis.start.setValue(Position(-7.5)); }));
    EXPECT_DOUBLE_EQ(resetTo(axis), -7.5);
}

TEST_F(EncoderRulesTest, theLaterOfStartAndResetPositionInOneChangeDecides)
{
    // With the start set first, 20 then 5 leaves 5. With the start set last, the reset position
    // goes to 5 and then follows the start to 20.
    const struct
    {
        bool startFirst;
        double resetTo;
    } cases[] = {{true, 5}, {false, 20}};
    for (const auto& c : cases) {
        EncodersConfig::Encoder& axis = encoders.scanAxis;
        // Both values go back to 0 before each case. Without this the second case would find the
        // start already at 20, and setting 20 again would be no change to follow.
        ASSERT_TRUE(committed([&] {
            setSetup(encoders, Setup::SCAN_AXIS_ONLY);
            axis.start.setValue(Position(0));
            axis.resetPositionTo.setValue(Position(0));
        }));
        ASSERT_TRUE(committed([&] {
            if (c.startFirst)
                axis.start.setValue(Position(20));
            axis.resetPositionTo.setValue(Position(5));
            if (!c.startFirst)
                axis.start.setValue(Position(20));
        }));
        EXPECT_DOUBLE_EQ(resetTo(axis), c.resetTo) << c.startFirst;
    }
}

TEST_F(EncoderRulesTest, aLoadedAxisKeepsItsStoredResetPositionWhateverItsStart)
{
    EncodersConfig::Encoder& axis = encoders.scanAxis;
    // A time-based set-up stores no axis.
    ASSERT_TRUE(committed([&] {
        setSetup(encoders, Setup::SCAN_AXIS_ONLY);
        axis.start.setValue(Position(20));
        axis.resetPositionTo.setValue(Position(5));
    }));
    const QByteArray saved = savedXml(config);
    // Values that differ from the saved 20 and 5, and from each other, so a result tells whether
    // it was loaded, left alone or derived from the start.
    const auto elsewhere = [&] {
        axis.start.setValue(Position(0));
        axis.resetPositionTo.setValue(Position(9));
    };
    ASSERT_TRUE(committed(elsewhere));
    // The load moves the start from 0 to 20, yet the reset position must come out as the stored 5,
    // not follow to 20.
    ASSERT_TRUE(applyXml(saved, config));
    {
        Transaction guard;
        EXPECT_DOUBLE_EQ(axis.start.get().value(), 20);
        EXPECT_DOUBLE_EQ(axis.resetPositionTo.get().value(), 5);
    }
    // A document that stores the start alone changes the start only.
    ASSERT_TRUE(committed(elsewhere));
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(saved));
    const QDomNodeList axes = doc.elementsByTagName(QStringLiteral("scanAxis"));
    // Makes sure that the element edited below is the encoder's own and not another one of the
    // same name.
    ASSERT_EQ(axes.size(), 1);
    QDomElement stored = axes.at(0).toElement();
    // Without this element the load has only the start to offer: 20 is loaded and the reset
    // position stays 9. Getting 20 would mean it followed the start.
    stored.removeChild(stored.firstChildElement(QStringLiteral("resetPositionTo")));
    ASSERT_TRUE(applyXml(doc.toByteArray(), config));
    Transaction guard;
    EXPECT_DOUBLE_EQ(axis.start.get().value(), 20);
    EXPECT_DOUBLE_EQ(axis.resetPositionTo.get().value(), 9);
}

TEST_F(EncoderRulesTest, aManualIndexAxisRestartsFromItsStartAtEveryReset)
{
    EncodersConfig::Encoder& axis = encoders.indexAxis;
    ASSERT_TRUE(committed([&] {
        setSetup(encoders, Setup::SCAN_AND_INDEX_AXES);
        axis.encoderType.setValue(EncoderTypeValue(Kind::MANUAL));
        axis.start.setValue(Position(12));
    }));
    // A separate commit after the start, as a start set later would overwrite the 3.
    ASSERT_TRUE(committed([&] { axis.resetPositionTo.setValue(Position(3)); }));
    EXPECT_DOUBLE_EQ(resetTo(axis), 3);
    tripped(axis);
    ASSERT_TRUE(request(State::PLAY));
    EXPECT_DOUBLE_EQ(resetTo(axis), 12);
    ASSERT_TRUE(request(State::STOP));
    // Clears the flag of the first PLAY before the second round, which shows that the typed 4 is
    // replaced by 12 again and that the restart is not a one-time effect.
    tripped(axis);
    ASSERT_TRUE(committed([&] { axis.resetPositionTo.setValue(Position(4)); }));
    ASSERT_TRUE(request(State::PLAY));
    EXPECT_DOUBLE_EQ(resetTo(axis), 12);
}

TEST_F(EncoderRulesTest, typesAndResetPositionsGoThroughTheConfigurationDocument)
{
    // The scan axis turns differential while the index axis is still quadrature. That mixed pair
    // is accepted as a passing state because the kinds are equal again at the commit.
    ASSERT_TRUE(committed([&] {
        setSetup(encoders, Setup::SCAN_AND_INDEX_AXES);
        encoders.scanAxis.encoderType.setValue(EncoderTypeValue(Kind::DIFFERENTIAL));
        encoders.indexAxis.encoderType.setValue(EncoderTypeValue(Kind::DIFFERENTIAL));
        encoders.scanAxis.resetPositionTo.setValue(Position(7));
    }));
    const QByteArray saved = savedXml(config);
    // Moves all three values away from the saved ones, so the checks at the end can only be met by
    // the load.
    ASSERT_TRUE(committed([&] {
        encoders.scanAxis.encoderType.setValue(EncoderTypeValue(Kind::QUADRATURE));
        encoders.indexAxis.encoderType.setValue(EncoderTypeValue(Kind::QUADRATURE));
        encoders.scanAxis.resetPositionTo.setValue(Position(1));
    }));
    ASSERT_TRUE(applyXml(saved, config));
    Transaction guard;
    EXPECT_EQ(encoders.scanAxis.encoderType.get().value(), Kind::DIFFERENTIAL);
    EXPECT_EQ(encoders.indexAxis.encoderType.get().value(), Kind::DIFFERENTIAL);
    EXPECT_DOUBLE_EQ(encoders.scanAxis.resetPositionTo.get().value(), 7);
}
