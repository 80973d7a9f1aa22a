#include "config/ConfigEnvironment.h"
#include "config/ProbeTestKit.h"
#include "config/FileTestKit.h"
#include "config/InspectionTestKit.h"

#include "config/probe/PulseType.h"
#include "param/ParamDoc.h"

#include <QDomDocument>
#include <QDomElement>

#include <gtest/gtest.h>

using namespace zor::config;
using namespace zor::config::test;
using zor::param::Param;
using zor::param::ParamDoc;
using zor::param::Transaction;
using Bits = Probe::ElementActMask::Bits;
using Length = zor::datatype::Length;

namespace {

QDomElement maskElement(QDomDocument& doc, const char* version, const QString& text)
{
    QDomElement element = doc.createElement(QStringLiteral("elementActMask"));
    if (version)
        element.setAttribute(QStringLiteral("ver"), QString::fromLatin1(version));
    element.appendChild(doc.createTextNode(text));
    return element;
}

QDomElement wordsElement(QDomDocument& doc, const QStringList& words)
{
    QDomElement element = doc.createElement(QStringLiteral("elementActMask"));
    for (const QString& word : words) {
        QDomElement child = doc.createElement(QStringLiteral("w"));
        child.setAttribute(QStringLiteral("leafValue"), word);
        element.appendChild(child);
    }
    return element;
}

} // namespace

TEST(ProbeElementsTest, countsPinsAndPitchFollowTheGeometry)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Config& config = open.file->config();
    setUp(config, {"config::Probe2d", "config::Probe1d", "config::ProbeMono"}, {});
    Transaction guard;
    Probe* matrix = probeAt(config, 0);
    matrix->nbElementsDim1->setValue(zor::BaseType<unsigned int>(16u));
    matrix->nbElementsDim2->setValue(zor::BaseType<unsigned int>(4u));
    EXPECT_EQ(matrix->nbElements->get().value(), 64u);
    EXPECT_EQ(matrix->firstElement->max().value(), 64u);
    matrix->elementSizeDim1->setValue(Length(1.0));
    EXPECT_FALSE(matrix->elementPitchDim1->isValid());
    EXPECT_DOUBLE_EQ(matrix->elementPitchDim1->min().value(), 1.0);
    for (int layout = 0; layout < 8; ++layout)
        EXPECT_TRUE(
            matrix->elementLayout->isInRange(ProbeElementLayoutValue(zor::enums::Probe::ElementLayout::E(layout))));

    Probe* linear = probeAt(config, 1);
    for (int layout = 0; layout < 8; ++layout) {
        EXPECT_EQ(
            linear->elementLayout->isInRange(ProbeElementLayoutValue(zor::enums::Probe::ElementLayout::E(layout))),
            layout < 2);
    }
    EXPECT_FALSE(linear->frequency.isInRange(zor::datatype::Frequency(250000)));
    EXPECT_FALSE(linear->frequency.isInRange(zor::datatype::Frequency(20000001)));
    Probe* mono = probeAt(config, 2);
    EXPECT_TRUE(mono->frequency.isInRange(zor::datatype::Frequency(250000)));
    EXPECT_FALSE(mono->elementPitchDim1->isEnabled());
    EXPECT_DOUBLE_EQ(mono->elementPitchDim1->min().value(), 0);
    guard.validateAndCommitOrCancel();
}

TEST(ProbeElementsTest, firstPinAboveAllPinsIsNeverInRange)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Config& config = open.file->config();
    setUp(config, {"config::Probe2d", "config::Probe2d"}, {});
    Transaction guard;
    Probe* matrix = probeAt(config, 0);
    matrix->nbElementsDim1->setValue(zor::BaseType<unsigned int>(128u));
    matrix->nbElementsDim2->setValue(zor::BaseType<unsigned int>(2u));
    EXPECT_TRUE(matrix->firstElement->isEnabled());
    EXPECT_FALSE(matrix->firstElement->isInRange(zor::datatype::Index(0u)));
    EXPECT_FALSE(matrix->firstElement->isInRange(zor::datatype::Index(4294967200u)));
    guard.validateAndCommitOrCancel();
}

TEST(ProbeElementsTest, firstPinOfTheOnlyArrayIsDisabledAndReset)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Config& config = open.file->config();
    setUp(config, {"config::Probe1d", "config::Probe1d"}, {});
    Transaction guard;
    Probe* first = probeAt(config, 0);
    EXPECT_TRUE(first->firstElement->isEnabled());
    first->firstElement->setValue(zor::datatype::Index(40u));
    config.probes().removeChild(probeAt(config, 1));
    EXPECT_FALSE(first->firstElement->isEnabled());
    EXPECT_EQ(first->firstElement->get().value(), 0u);
    guard.validateAndCommitOrCancel();
}

TEST(ProbeElementsTest, pulseWidthFollowsFrequencyPulseTypeAndProduct)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Config& config = open.file->config();
    Transaction guard;
    Probe* probe = probeAt(config, 0);
    EXPECT_EQ(int(probe->pulseType->get().value()), 0);
    EXPECT_DOUBLE_EQ(probe->pulseWidth->get().value(), 0.025);
    EXPECT_FALSE(probe->pulseWidth->isShown());
    probe->pulseType->setValue(PulseTypeValue(zor::enums::Probe::PulseType::SQUARE_WAVE));
    EXPECT_TRUE(probe->pulseWidth->isShown());
    struct Case
    {
        double hertz;
        double max;
        double squareDefault;
    };
    for (const Case& c : {Case{5000000, 0.15, 0.1}, Case{1000000, 0.75, 0.5}, Case{500000, 1.0, 1.0}}) {
        probe->frequency.setValue(zor::datatype::Frequency(c.hertz));
        EXPECT_NEAR(probe->pulseWidth->max().value(), c.max, 1e-12) << c.hertz;
        EXPECT_NEAR(probe->pulseWidth->defaultValue().value(), c.squareDefault, 1e-12) << c.hertz;
        EXPECT_NEAR(probe->pulseWidth->get().value(), c.squareDefault, 1e-12) << c.hertz;
    }
    probe->pulseType->setValue(PulseTypeValue(zor::enums::Probe::PulseType::SPIKE));
    EXPECT_DOUBLE_EQ(probe->pulseWidth->get().value(), 0.025);
    EXPECT_FALSE(probe->pulseWidth->isShown());
    guard.validateAndCommitOrCancel();
}

TEST(ProbeElementsTest, defaultPulseTypeComesFromTheProfileSection)
{
    struct Case
    {
        QHash<QString, QVariant> profile;
        int mono;
        int phasedArray;
    };
    const Case cases[] = {
        {{{"limitsUT/probeOverrideDefaultPulseType", "Square-Wave"}}, 1, 0},
        {{{"limitsPA/probeOverrideDefaultPulseType", "Square-Wave"}}, 0, 1},
        {{{"limitsUT/probeOverrideDefaultPulseType", "Sine"}}, 0, 0},
        {{}, 0, 0},
    };
    for (const Case& c : cases) {
        const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
        Config& config = open.file->config();
        setProfile(config, c.profile);
        setUp(config, {"config::ProbeMono", "config::Probe1d"}, {});
        Transaction guard;
        EXPECT_EQ(int(probeAt(config, 0)->pulseType->get().value()), c.mono);
        EXPECT_EQ(int(probeAt(config, 1)->pulseType->get().value()), c.phasedArray);
    }
}

TEST(ProbeMaskTest, newMaskWritesAllOnesAndReadsTextHighestBitFirst)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Transaction guard;
    Probe* probe = probeAt(open.file->config(), 0);
    ParamDoc doc(probe->elementActMask);
    const QDomElement written = doc.documentElement();
    EXPECT_EQ(written.attribute(QStringLiteral("ver")), QStringLiteral("2"));
    EXPECT_EQ(written.lastChild().toText().data(), QString(128, QLatin1Char('1')));

    QDomDocument input;
    probe->elementActMask->fromElement(maskElement(input, "2", QStringLiteral("101")));
    EXPECT_EQ(probe->elementActMask->get(), Bits(5));
    ParamDoc again(probe->elementActMask);
    EXPECT_EQ(again.documentElement().lastChild().toText().data(), QString(125, QLatin1Char('0')) + "101");
    guard.validateAndCommitOrCancel();
}

TEST(ProbeMaskTest, allZeroMaskIsAllOnesOnMonoAndRefusedOnArrays)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Config& config = open.file->config();
    setUp(config, {"config::ProbeMono", "config::Probe1d"}, {});
    Transaction guard;
    for (const QString& text : {QStringLiteral("0"), QString(128, QLatin1Char('0'))}) {
        QDomDocument input;
        Probe* mono = probeAt(config, 0);
        Probe* array = probeAt(config, 1);
        mono->elementActMask->fromElement(maskElement(input, "2", text));
        array->elementActMask->fromElement(maskElement(input, "2", text));
        EXPECT_TRUE(mono->elementActMask->get().all());
        EXPECT_TRUE(array->elementActMask->get().none());
        QString reason(QLatin1String(""));
        EXPECT_FALSE(array->isValid(reason));
        EXPECT_TRUE(reason.contains(QStringLiteral("All elements of the probe are disabled"))) << reason.toStdString();
        array->elementActMask->store(Bits().set());
    }
    guard.validateAndCommitOrCancel();
}

TEST(ProbeMaskTest, versionOneWordsSetTheirBitsAndKeepTheRest)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Transaction guard;
    Probe* probe = probeAt(open.file->config(), 0);
    QDomDocument input;
    probe->elementActMask->fromElement(wordsElement(input, {"1", "2147483648"}));
    const Bits bits = probe->elementActMask->get();
    EXPECT_TRUE(bits.test(0));
    EXPECT_TRUE(bits.test(63));
    for (int i = 1; i < 63; ++i)
        EXPECT_FALSE(bits.test(std::size_t(i))) << i;
    for (int i = 64; i < 128; ++i)
        EXPECT_TRUE(bits.test(std::size_t(i))) << i;
    guard.validateAndCommitOrCancel();
}

TEST(ProbeMaskTest, badMaskElementsAreRefusedAndKeepTheBits)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Transaction guard;
    Probe* probe = probeAt(open.file->config(), 0);
    probe->elementActMask->store(Bits(6));
    QDomDocument input;
    const QDomElement bad[] = {
        maskElement(input, "2", QStringLiteral("1021")),
        maskElement(input, "2", QString(129, QLatin1Char('1'))),
        wordsElement(input, {"1", "2", "3", "4", "5"}),
        wordsElement(input, {"1", "x"}),
    };
    for (const QDomElement& element : bad) {
        try {
            probe->elementActMask->fromElement(element);
            ADD_FAILURE() << "accepted";
        } catch (const zor::Exception& e) {
            EXPECT_EQ(e.severity(), 4);
            EXPECT_TRUE(e.message().contains(probe->objectName())) << e.message().toStdString();
        }
        EXPECT_EQ(probe->elementActMask->get(), Bits(6));
    }
    guard.validateAndCommitOrCancel();
}

TEST(ProbeMaskTest, probeLoadWithABadMaskLeavesTheConfigurationAsItWas)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Config& config = open.file->config();
    QByteArray before;
    ParamDoc doc;
    {
        Transaction guard;
        doc.set(&config, ParamDoc::normal);
        before = doc.toByteArray();
        QDomElement probe = doc.documentElement().firstChildElement(QStringLiteral("probes")).firstChildElement();
        probe.firstChildElement(QStringLiteral("model")).setAttribute(QStringLiteral("leafValue"), QStringLiteral("M"));
        QDomElement mask = probe.firstChildElement(QStringLiteral("elementActMask"));
        mask.lastChild().toText().setData(QStringLiteral("12"));
    }
    EXPECT_THROW(doc.applyWhole(&config), zor::Exception);
    Transaction guard;
    EXPECT_EQ(ParamDoc(&config, ParamDoc::normal).toByteArray(), before);
}

TEST(ProbeMaskTest, bitsFollowTheMaskAndTheElementCount)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Transaction guard;
    Probe* probe = probeAt(open.file->config(), 0);
    probe->nbElementsDim1->setValue(zor::BaseType<unsigned int>(16u));
    Probe::ElementActMask::Bit* sixteenth = probe->elementActMask->bit(15);
    Probe::ElementActMask::Bit* seventeenth = probe->elementActMask->bit(16);
    EXPECT_EQ(sixteenth->objectName(), QStringLiteral("ele16active"));
    EXPECT_EQ(sixteenth->uiNameShort(), QStringLiteral("Ele. 16 Active"));
    EXPECT_EQ(probe->elementActMask->bit(0)->uiNameLong(), QStringLiteral("Element 1 Active"));
    EXPECT_TRUE(sixteenth->isEnabled());
    EXPECT_FALSE(seventeenth->isEnabled());
    EXPECT_FALSE(seventeenth->isUiEnabled());

    guard.validateAndCommitOrCancel();
}

TEST(ProbeMaskTest, aBitSetToItsValueChangesNothingAndAsksNoSyncAChangeOne)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Probe* probe = probeAt(open.file->config(), 0);
    ASSERT_TRUE(committed([&] { probe->nbElementsDim1->setValue(zor::BaseType<unsigned int>(16u)); }));
    Probe::ElementActMask::Bit* sixteenth = probe->elementActMask->bit(15);
    const int before = deliveredSyncRequests(*open.file);
    quint64 stamp = 0;
    {
        Transaction guard;
        stamp = probe->elementActMask->lastModified(false, false);
        EXPECT_FALSE(sixteenth->setValue(zor::BaseType<bool>(true)));
        EXPECT_EQ(probe->elementActMask->lastModified(false, false), stamp);
        guard.validateAndCommitOrCancel();
    }
    EXPECT_EQ(deliveredSyncRequests(*open.file), before);
    ASSERT_TRUE(committed([&] { EXPECT_TRUE(sixteenth->setValue(zor::BaseType<bool>(false))); }));
    EXPECT_EQ(deliveredSyncRequests(*open.file), before + 1);
    Transaction guard;
    EXPECT_FALSE(probe->elementActMask->get().test(15));
    EXPECT_FALSE(bool(sixteenth->get()));
    EXPECT_GT(probe->elementActMask->lastModified(false, false), stamp);
}

TEST(ProbeTextsTest, classesCarryTheirTextsAndLimits)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Transaction guard;
    Probe* probe = probeAt(open.file->config(), 0);
    struct Case
    {
        const Param* param;
        const char* typeName;
        const char* shortName;
        const char* longName;
        const char* help;
        const char* page;
    };
    const Case cases[] = {
        {&probe->userType, "config::Probe::UserType", "Probe Type", "Probe Type", "Defines the kind of probe used.",
         "help/en/probe_probe_type.html"},
        {&probe->connector, "config::Probe::Connector", "Connected to", "Connected to",
         "Probe connector ID, as written on the side of the device.", "help/en/probe_connected_to.html"},
        {&probe->model, "config::Probe::Model", "Model #", "Model #",
         "Model number or brand of the probe. Printed in the report.", "help/en/probe_identifiers.html"},
        {&probe->lastCalibration, "config::Probe::LastCalibration", "Last Calib.", "Last Calibration", nullptr,
         nullptr},
        {probe->pulseType, "PulseType", "Pulse Type", nullptr, "Type of waveform used to excite the transducer.",
         "help/en/probe_pulse_type.html"},
        {probe->firstElement, "config::Probe::FirstElement", "First Elmt Pin #", "First Element Pin #",
         "The pin on which the probe's first element is connected to on the probe connector.",
         "help/en/probe_first_element_pin_nb.html"},
        {probe->elementActMask, "config::Probe::ElementActMask", "Ele. Act. Mask", "Element Activation Mask", nullptr,
         nullptr},
        {probe->nbElementsDim2, "config::Probe::NbElementsDim2", "Nb Elmt Dim 2", "Number of Elements Dimension 2",
         "The number of elements in the second dimension of the probe.", "help/en/probe_nb_elmt_dim1_dim2.html"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.param->typeName(), QString::fromLatin1(c.typeName));
        EXPECT_EQ(c.param->uiNameShort(), QString::fromLatin1(c.shortName)) << c.typeName;
        if (c.longName)
            EXPECT_EQ(c.param->uiNameLong(), QString::fromLatin1(c.longName)) << c.typeName;
        if (c.help)
            EXPECT_EQ(c.param->helpString(), QString::fromLatin1(c.help)) << c.typeName;
        if (c.page)
            EXPECT_EQ(c.param->helpFile(), QString::fromLatin1(c.page)) << c.typeName;
    }
    EXPECT_EQ(probe->pulseWidth->widgetProperties(), Param::WP_PLAYMODE_ENABLED | Param::WP_LIVE_UPDATED);
    EXPECT_EQ(probe->serial.widgetProperties(), Param::WP_SHORTMENU_VISIBLE);
    EXPECT_EQ(probe->elementActMask->bit(3)->widgetProperties(),
              Param::WP_SHORTMENU_VISIBLE | Param::WP_PLAYMODE_ENABLED);
    EXPECT_FALSE(probe->lastCalibration.isUiEnabled());
    EXPECT_TRUE(probe->userType.isUiEnabled());
    EXPECT_DOUBLE_EQ(probe->frequency.step().value(), 250000);
    EXPECT_EQ(probe->frequency.decimals(), -4);
    EXPECT_EQ(probe->nbElementsDim1->max().value(), 128u);
    EXPECT_DOUBLE_EQ(probe->elementOffsetDim1->max().value(), 200);
    EXPECT_DOUBLE_EQ(probe->pulseWidth->step().value(), 0.0025);
    EXPECT_EQ(probe->pulseWidth->decimals(), 2);
    EXPECT_TRUE(probe->isCurrentVersion(4));
    EXPECT_FALSE(probe->isCurrentVersion(3));
    EXPECT_EQ(Probe::ItemSelection::staticTypePath(),
              QStringLiteral("[QObject][Param][param::Leaf][param::LeafT<BaseType<QString> >][param::ParamList::"
                             "ItemSelection][param::ParamListT<config::Probe>::ItemSelection][config::Probe::"
                             "ItemSelection]"));
}
