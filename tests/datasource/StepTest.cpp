/*
 * Checks what the pipeline steps have in common: the Qt signature strings and type codes they
 * report, the creators that build them, and StepList, which owns steps and wires them into a
 * chain. A slice enters through a step's input() and travels by Qt signals from step to step until
 * a StepReceiver collects it. The list tests append steps and set the receiver first and call
 * connectSteps() afterwards, because that call makes the connections. No test runs an event loop,
 * so results have to arrive while input() is still running.
 */
#include "datasource/cumulator/CumulatorStepCreatorT.h"
#include "datasource/cumulator/FunnelCumulator.h"
#include "datasource/cumulator/PositionBasedCumulator.h"
#include "datasource/cumulator/SingleCumulator.h"
#include "datasource/cumulator/StaticCumulator.h"
#include "datasource/cumulator/TimeBasedCumulator.h"
#include "datasource/extractor/BeamExtractor.h"
#include "datasource/extractor/DepthThresholdBeamExtractor.h"
#include "datasource/extractor/ExtractorStepCreatorT.h"
#include "datasource/extractor/ScanExtractor.h"
#include "datasource/extractor/SpaceEnvelopeZoneExtractor.h"
#include "datasource/extractor/SpaceGatedZoneEnvelopeExtractor.h"
#include "datasource/reader/DuZoziFileReader.h"
#include "datasource/reader/HCLReader.h"
#include "datasource/step/StepList.h"
#include "datasource/transformer/AbsoluteSignalTransformer.h"
#include "datasource/transformer/LWRemoverTransformer.h"
#include "datasource/transformer/SoftGainTransformer.h"
#include "datasource/transformer/TransformerStepCreatorT.h"

#include "datasource/DatasourceTestUtil.h"

#include <QMetaType>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

using namespace zor::datasource;

namespace {

// Plain integers let the tables below hold bare codes and let a failed comparison print a readable
// number.
int code(StepDataType type)
{
    return static_cast<int>(type);
}

} // namespace

// The leading digit is Qt's own marker: SLOT() writes 1 and SIGNAL() writes 2, and string-based
// connect() needs it to tell the two apart. Argument types are matched by their text, so the
// namespaces in these strings have to match the declarations.
TEST(StepTest, signaturesAreQtConnectionStrings)
{
    EXPECT_STREQ(AbstractStepQObject::sliceInput, "1input(const zor::datasource::Slice&)");
    EXPECT_STREQ(AbstractStepQObject::sliceListInput, "1input(const zor::datasource::SliceList&)");
    EXPECT_STREQ(AbstractStepQObject::frameInput, "1input(const zor::hcl::FrameData&)");
    EXPECT_STREQ(AbstractStepQObject::sliceOutput, "2output(const zor::datasource::Slice&)");
    EXPECT_STREQ(AbstractStepQObject::sliceListOutput, "2output(const zor::datasource::SliceList&)");
    EXPECT_STREQ(AbstractStepQObject::frameOutput, "2output(const zor::hcl::FrameData&)");
}

TEST(StepTest, stepsAnswerTheTypesOfTheirSignatures)
{
    // input and output are numeric StepDataType codes. SingleCumulator, which emits single slices,
    // is expected to answer 1 for its output, and StaticCumulator, which emits slice lists, 2.
    struct Case
    {
        std::unique_ptr<AbstractStepQObject> step;
        int input;
        int output;
    };
    Case cases[] = {
        {std::make_unique<SoftGainTransformer>(), 1, 1},
        {std::make_unique<AbsoluteSignalTransformer>(), 1, 1},
        {std::make_unique<LWRemoverTransformer>(), 1, 1},
        {std::make_unique<DuZoziFileReader>(), 3, 3},
        {std::make_unique<HCLReader>(), 3, 3},
        {std::make_unique<PositionBasedCumulator>(), 1, 2},
        {std::make_unique<SingleCumulator>(), 1, 1},
        {std::make_unique<StaticCumulator>(), 1, 2},
        {std::make_unique<FunnelCumulator>(), 1, 2},
        {std::make_unique<TimeBasedCumulator>(), 1, 2},
        {std::make_unique<ScanExtractor>(), 3, 1},
        {std::make_unique<DepthThresholdBeamExtractor>(), 3, 1},
    };
    for (const Case& c : cases) {
        // The rows carry no name, so the signature in the message is what identifies a failing
        // step.
        EXPECT_EQ(code(c.step->inputType()), c.input) << c.step->inputSignature();
        EXPECT_EQ(code(c.step->outputType()), c.output) << c.step->outputSignature();
    }
}

TEST(StepTest, creatorsMakeTheirStepsWithTheTableCodes)
{
    static const ExtractorStepCreatorT<ScanExtractor, ExtractorType::Scan> scan;
    static const ExtractorStepCreatorT<BeamExtractor, ExtractorType::Beam> beam;
    static const ExtractorStepCreatorT<DepthThresholdBeamExtractor, ExtractorType::DepthThresholdBeam> depth;
    static const ExtractorStepCreatorT<SpaceEnvelopeZoneExtractor, ExtractorType::SpaceEnvelopeZone> space;
    static const ExtractorStepCreatorT<SpaceGatedZoneEnvelopeExtractor, ExtractorType::SpaceGatedZoneEnvelope> gated;
    static const CumulatorStepCreatorT<PositionBasedCumulator, CumulatorType::PositionBased> position;
    static const CumulatorStepCreatorT<SingleCumulator, CumulatorType::Single> single;
    static const CumulatorStepCreatorT<StaticCumulator, CumulatorType::Static> fixed;
    static const CumulatorStepCreatorT<FunnelCumulator, CumulatorType::Funnel> funnel;
    static const TransformerStepCreatorT<SoftGainTransformer> gain;

    // Array position doubles as the expected type code, from 0 for scan to 4 for gated, so
    // reordering this array breaks the check.
    const ExtractorStepCreator* extractors[] = {&scan, &beam, &depth, &space, &gated};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(static_cast<int>(extractors[i]->type()), i);
    // Cumulator codes are expected to start at 1, hence i + 1 below: position is 1 and funnel is
    // 4.
    const CumulatorStepCreator* cumulators[] = {&position, &single, &fixed, &funnel};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(static_cast<int>(cumulators[i]->type()), i + 1);

    // A QObject deletes its children when it is destroyed, so a step created with this parent
    // needs no delete of its own.
    QObject parent;
    AbstractStepQObject* made = depth.create(&parent);
    // create() returns the base type; the cast proves that the template argument decided the
    // concrete class.
    EXPECT_NE(dynamic_cast<DepthThresholdBeamExtractor*>(made), nullptr);
    EXPECT_EQ(made->parent(), &parent);
    EXPECT_NE(dynamic_cast<SoftGainTransformer*>(gain.create(&parent)), nullptr);
    EXPECT_NE(dynamic_cast<FunnelCumulator*>(funnel.create(&parent)), nullptr);
}

TEST(StepTest, settingsRecordsAreRegisteredMetaTypes)
{
    // QMetaType::type() looks a name up at run time and gives UnknownType for one that was not
    // registered, so a step is built before the lookups.
    SingleCumulator any;
    for (const char* name : {"zor::datasource::ReaderSettings", "zor::datasource::ExtractorSettings",
                             "zor::datasource::TransformerSettings", "zor::datasource::CumulatorSettings"})
        EXPECT_NE(QMetaType::type(name), QMetaType::UnknownType) << name;
}

TEST(StepTest, oneStepListConnectsSenderAndReceiverToItsOnlyStep)
{
    SingleCumulator source;
    zor::test::StepReceiver receiver;
    StepList steps;
    // The list takes ownership of appended steps, so they are allocated with new and not deleted
    // here.
    steps.append(new AbsoluteSignalTransformer);
    ASSERT_TRUE(steps.setInput(&source, AbstractStepQObject::sliceOutput));
    ASSERT_TRUE(steps.setReceiver(&receiver, "1renderSlice(const zor::datasource::Slice&)"));
    steps.connectSteps();
    // The cumulator passes -4 on, the transformer turns it into 4, and the receiver already holds
    // it when input() returns.
    source.input(zor::test::ownedSlice({-4}));
    ASSERT_EQ(receiver.slices.size(), 1);
    EXPECT_EQ(receiver.slices.first().at(0), 4);
}

TEST(StepTest, stepListChainsStepsInOrderWithDirectConnections)
{
    zor::test::StepReceiver receiver;
    StepList steps;
    auto* gain = new SoftGainTransformer;
    TransformerSettings gainSettings;
    // 6 dB is a factor of 10^(6/20), about 1.995. Thus -100 becomes -199.5, rounds to -200 and is
    // rectified to 200, while 50 becomes 99.8 and rounds to 100.
    gainSettings.softGain = 6.0;
    gainSettings.clampMax = 32752;
    gainSettings.clampMin = -32752;
    gain->setSettings(gainSettings);
    auto* fixed = new StaticCumulator;
    CumulatorSettings two;
    // The cumulator keeps the first slice and emits one list when the second arrives, which is why
    // two inputs below yield a single list.
    two.sliceCount = 2;
    fixed->setSettings(two);
    steps.append(gain);
    steps.append(new AbsoluteSignalTransformer);
    steps.append(fixed);
    // No setInput() here: the test feeds the first step directly, and only the links between steps
    // and to the receiver are needed.
    ASSERT_TRUE(steps.setReceiver(&receiver, "1renderSliceList(const zor::datasource::SliceList&)"));
    steps.connectSteps();
    steps.first()->input(zor::test::ownedSlice({-100}));
    steps.first()->input(zor::test::ownedSlice({50}));
    ASSERT_EQ(receiver.lists.size(), 1);
    ASSERT_EQ(receiver.lists.first().slices.size(), 2);
    EXPECT_EQ(receiver.lists.first().slices.at(0).at(0), 200);
    EXPECT_EQ(receiver.lists.first().slices.at(1).at(0), 100);

    // Wiring again does not double any connection.
    steps.connectSteps();
    fixed->execute();
    steps.first()->input(zor::test::ownedSlice({1}));
    steps.first()->input(zor::test::ownedSlice({1}));
    // One list from before plus one from these two slices. A second connection from the cumulator
    // to the receiver would deliver the new list twice and make this 3.
    EXPECT_EQ(receiver.lists.size(), 2);
}

TEST(StepTest, aReceiverWithoutTheSlotIsNotStored)
{
    zor::test::StepReceiver receiver;
    StepList steps;
    steps.append(new SingleCumulator);
    // The slot is looked up when the receiver is set. On failure the list stays without a
    // receiver, and connecting and feeding it must still work, with the output going nowhere.
    EXPECT_FALSE(steps.setReceiver(&receiver, "1noSuchSlot(const zor::datasource::Slice&)"));
    EXPECT_EQ(steps.outputReceiver(), nullptr);
    steps.connectSteps();
    steps.first()->input(zor::test::ownedSlice({1}));
    EXPECT_TRUE(receiver.slices.isEmpty());
}

TEST(StepTest, aDestroyedReceiverIsForgotten)
{
    StepList steps;
    steps.append(new SingleCumulator);
    {
        // The inner block ends the receiver's life while the list lives on.
        zor::test::StepReceiver receiver;
        ASSERT_TRUE(steps.setReceiver(&receiver, "1renderSlice(const zor::datasource::Slice&)"));
    }
    // The list has to drop its pointer by itself, otherwise connectSteps() below would connect to
    // a destroyed object. The last input() has no expectation; getting through it is the check.
    EXPECT_EQ(steps.outputReceiver(), nullptr);
    steps.connectSteps();
    steps.first()->input(zor::test::ownedSlice({1}));
}

TEST(StepTest, deletingAStepListDeletesItsStepsInListOrder)
{
    // Declared outside the block because the lambda writes to it while the list is being
    // destroyed.
    QStringList order;
    {
        StepList steps;
        for (const char* name : {"first", "second", "third"}) {
            auto* step = new SingleCumulator;
            step->setObjectName(QString::fromLatin1(name));
            // destroyed is emitted from the QObject destructor, when the object name can still be
            // read although the derived part of the step is already gone.
            QObject::connect(step, &QObject::destroyed, [&order](QObject* gone) { order << gone->objectName(); });
            steps.append(step);
        }
    }
    EXPECT_EQ(order, (QStringList{"first", "second", "third"}));
}
