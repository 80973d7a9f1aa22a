#include "ptwutils/lib/QtFillPath.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using zor::QtFillPath;

namespace {

struct TimesCase
{
    double dirtyNs;
    double cleanNs;
    bool penalised;
};

} // namespace

// Figures as measured: the penalised Xeon, ordinary CPUs, and noise on a loaded machine.
TEST(QtFillPathTest, decidesPenaltyFromMeasuredTimes)
{
    const TimesCase cases[] = {
        {152.3, 1.4, true},                     // the transition a span pays on the penalised Xeon
        {40.0, 2.0, true},   {1.6, 1.4, false}, // no transition cost
        {3.0, 1.0, false},   // three times slower but a nanosecond or two: no penalty worth a restart
        {60.0, 30.0, false}, // a slow, loaded trial costs both alike
        {0.0, 0.0, false},   // no AVX2: the probe measured nothing
    };
    for (const TimesCase& c : cases)
        EXPECT_EQ(QtFillPath::penalised({c.dirtyNs, c.cleanNs}), c.penalised)
            << c.dirtyNs << " ns against " << c.cleanNs << " ns";
}

TEST(QtFillPathTest, turnsAvx2OffOnlyWhenTheProbeMeasuresThePenalty)
{
    QtFillPath::ProbeTimes measured;
    EXPECT_EQ(QtFillPath::decide(
                  QByteArray(), true,
                  [] {
                      return QtFillPath::ProbeTimes{150.0, 1.5};
                  },
                  &measured),
              QtFillPath::Choice::Avx2Off);
    EXPECT_DOUBLE_EQ(measured.dirtyNs, 150.0);
    EXPECT_DOUBLE_EQ(measured.cleanNs, 1.5);
    EXPECT_EQ(QtFillPath::decide(QByteArray(), true,
                                 [] {
                                     return QtFillPath::ProbeTimes{1.5, 1.4};
                                 }),
              QtFillPath::Choice::Avx2Kept);
}

TEST(QtFillPathTest, keepsTheUsersOwnSettingWithoutProbing)
{
    for (const QByteArray& setting : {QByteArray("avx2"), QByteArray("sse4.1"), QByteArray("avx512f,avx2")}) {
        int probes = 0;
        const auto probe = [&probes] {
            ++probes;
            return QtFillPath::ProbeTimes{150.0, 1.5};
        };
        EXPECT_EQ(QtFillPath::decide(setting, true, probe), QtFillPath::Choice::UserSetting) << setting.constData();
        EXPECT_EQ(probes, 0) << setting.constData();
    }
}

TEST(QtFillPathTest, doesNotProbeACpuWithoutAvx2)
{
    int probes = 0;
    EXPECT_EQ(QtFillPath::decide(QByteArray(), false,
                                 [&probes] {
                                     ++probes;
                                     return QtFillPath::ProbeTimes{150.0, 1.5};
                                 }),
              QtFillPath::Choice::NoAvx2);
    EXPECT_EQ(probes, 0);
}

// The test program took its choice before its application existed, as the program does.
TEST(QtFillPathTest, wasChosenBeforeTheApplicationExisted)
{
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    const QString description = QtFillPath::describe();
    EXPECT_FALSE(description.isEmpty());
    EXPECT_FALSE(description.contains(QStringLiteral("too late"))) << description.toStdString();
    EXPECT_TRUE(qEnvironmentVariableIsEmpty(QtFillPath::restartVariable));
    if (QtFillPath::lastChoice() == QtFillPath::Choice::Avx2Off)
        EXPECT_EQ(qgetenv(QtFillPath::environmentVariable), QByteArray("avx2"));
}

TEST(QtFillPathTest, changesNothingOnceTheApplicationExists)
{
    const QByteArray before = qgetenv(QtFillPath::environmentVariable);
    const bool wasSet = qEnvironmentVariableIsSet(QtFillPath::environmentVariable);
    const QString description = QtFillPath::describe();
    EXPECT_EQ(QtFillPath::choose(nullptr), QtFillPath::Choice::TooLate);
    EXPECT_EQ(qEnvironmentVariableIsSet(QtFillPath::environmentVariable), wasSet);
    EXPECT_EQ(qgetenv(QtFillPath::environmentVariable), before);
    EXPECT_EQ(QtFillPath::describe(), description);
}
