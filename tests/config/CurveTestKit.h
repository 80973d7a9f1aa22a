#pragma once

#include "config/ConfigEnvironment.h"
#include "config/ConfigTestKit.h"
#include "config/curve/DacCurve.h"
#include "config/curve/DacCurveData.h"
#include "config/scan/SScan.h"
#include "config/ScanTestKit.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"

#include <QSharedPointer>

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

namespace zor::config::test {

// A conventional scan of an emulated device, with the path window and sample count the test sets.
class CurveScanTest : public ::testing::Test
{
protected:
    explicit CurveScanTest(const QString& scanClass = QStringLiteral("config::Conventional"))
        : open(QStringLiteral("curveFile"), QStringLiteral("arvixplus"))
        , config(open.file->config())
    {
        const bool array = scanClass != QLatin1String("config::Conventional");
        setUp(config, {array ? QStringLiteral("config::Probe1d") : QStringLiteral("config::ProbeMono")}, {scanClass});
        scan = scanAt(config, 0);
        data = QSharedPointer<CurveData>(new DacCurveData(scan));
    }

    // Start path 0 and a range that gives n samples (a multiple of 4) at sub-sampling 1.
    void setSamples(int n)
    {
        param::Transaction guard;
        scan->subSamplingSelector.setValue(
            param::EnumValueOf<enums::Scan::SubSampling>(enums::Scan::SubSampling::RATIO_1_1));
        scan->startPath.setValue(datatype::TravelLength(0));
        const double velocity = scan->velocity.get().value();
        const double frequency = scan->acquisitionFreq.get().value();
        scan->rangePath.setValue(datatype::TravelLength((n - 2.5) * velocity / (2e-6 * frequency)));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
        ASSERT_EQ(data->bucketsPerBeam(), n);
    }

    // DAC curves on: curve type DAC on a fully rectified signal, then the switch.
    void enableDac()
    {
        commit([&] {
            scan->dacOrTcgSelection.setValue(Scan::CurveTypeValue(enums::Scan::CurveType::DAC));
            scan->signalRectification.setValue(Scan::SignalRectificationValue(enums::Scan::SignalRectification::FULL));
        });
        setBool(scan->dacActive, true);
    }

    // The gain that leaves that much headroom below the scan's gain limit.
    void setHeadroom(double dB)
    {
        commit([&] { scan->gain.setValue(datatype::Gain(scan->gain.max().value() - dB)); });
    }

    // A sectorial scan of n laws, one degree apart.
    void setLaws(int n)
    {
        auto* sectorial = dynamic_cast<SScan*>(scan);
        ASSERT_NE(sectorial, nullptr);
        commit([&] {
            sectorial->angularResolution.setValue(datatype::Angle(1));
            sectorial->startAngle.setValue(datatype::Angle(40));
            sectorial->stopAngleUser.setValue(datatype::Angle(40 + n - 1));
        });
        ASSERT_EQ(data->beamQty(), n);
    }

    template <class Change>
    void commit(Change change)
    {
        param::Transaction guard;
        change();
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }

    void setBool(param::LeafT<BaseType<bool>>& leaf, bool on)
    {
        commit([&] { leaf.setValue(BaseType<bool>(on)); });
    }

    OpenFile open;
    Config& config;
    Scan* scan = nullptr;
    QSharedPointer<CurveData> data;
};

// Collects what the log writes to one of its streams while it lives, at the most detailed level.
class LogCapture
{
public:
    explicit LogCapture(std::ostream& stream = std::cerr)
        : m_stream(stream)
        , m_previous(stream.rdbuf(m_text.rdbuf()))
        , m_level(HLogger::runTimeLevel())
    {
        HLogger::setRunTimeLevel(HLogger::Trace);
    }
    ~LogCapture()
    {
        HLogger::setRunTimeLevel(m_level);
        m_stream.rdbuf(m_previous);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string text() const { return m_text.str(); }
    int count(const std::string& part) const
    {
        const std::string all = text();
        int n = 0;
        for (size_t at = all.find(part); at != std::string::npos; at = all.find(part, at + part.size()))
            ++n;
        return n;
    }

private:
    std::stringstream m_text;
    std::ostream& m_stream;
    std::streambuf* m_previous;
    int m_level;
};

} // namespace zor::config::test
