// The rulers of a C-scan on the data file the build recorded: an array probe on an angular wedge, one encoder axis.
#include "views/class/HViewFrame.h"

#include "config/Config.h"
#include "config/ConfigEnvironment.h"
#include "config/inspection/EncodersConfig.h"
#include "config/inspection/Inspection.h"
#include "config/probe/Probe.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "config/wedge/Wedge.h"
#include "layout/doc/StViewInfo.h"
#include "param/Transaction.h"
#include "views/class/HView.h"
#include "views/class/Ruler.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>

using namespace zor;

namespace {

QString cScanSampleData()
{
    return QDir(QStringLiteral(ZOR_SAMPLE_DIR)).filePath(QStringLiteral("plate.duzozi"));
}

// The side ruler of the frame that shows that axis kind.
Ruler* cScanRulerOf(const HViewFrame& frame, int kind)
{
    for (Ruler* ruler : {frame.topRuler(), frame.leftRuler()})
        if (int(ruler->axis().type()) == kind)
            return ruler;
    return nullptr;
}

// The ticks the ruler paints where its scale puts its big steps: white marks on the grabbed ruler, one line of
// pixels across it at each step inside its length. Answers how many steps were checked.
int expectMarksAtBigTicks(Ruler* ruler)
{
    const QImage shown = ruler->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const bool horizontal = shown.width() >= shown.height();
    const int length = horizontal ? shown.width() : shown.height();
    const int across = horizontal ? shown.height() : shown.width();
    int checked = 0;
    for (int p : ruler->bigTickPositions()) {
        if (p < 0 || p >= length)
            continue;
        int white = 0;
        for (int q = 0; q < across; ++q)
            white += (horizontal ? shown.pixel(p, q) : shown.pixel(q, p)) == 0xFFFFFFFF ? 1 : 0;
        EXPECT_GE(white, across / 2) << "no mark at the step at pixel " << p;
        ++checked;
    }
    return checked;
}

} // namespace

// With the inspection's default "Wedge Reference", positions across the beams are measured from the wedge's
// reference point, which for an array probe on an angular wedge is its front face: the sample's beams leave the
// wedge some 37-39 mm behind it (the sample's wedge sits at the part's origin, so "Part Reference" reads the same).
// The encoder axis reads the recorded travel, half a step wider at each end.
TEST(HCScanSampleRulersTest, theRulersReadTheBeamExitsFromTheWedgesFrontAndTheEncodersTravel)
{
    ASSERT_TRUE(QFile::exists(cScanSampleData())) << cScanSampleData().toStdString();
    const config::test::OpenFile open{QStringLiteral("cScanSample"), QString()};
    open.file->load(cScanSampleData(), true);
    double minExit = 0, maxExit = 0, wedgeLength = 0, scanStart = 0, scanStop = 0, scanStep = 0;
    {
        param::Transaction guard;
        config::Config& config = open.file->config();
        ASSERT_EQ(int(config.inspection().encodedAxisReference.get().value()), 0) << "the sample keeps the default";
        auto* scan = static_cast<config::Scan*>(config.scans().children().first());
        const QVector<config::Scan::InterExitPoint>& exits = scan->interExitPointList.get();
        ASSERT_FALSE(exits.isEmpty());
        minExit = config::Scan::InterExitPointList::minExitX(exits);
        maxExit = config::Scan::InterExitPointList::maxExitX(exits);
        auto* probe = dynamic_cast<config::Probe*>(scan->probeNameTx.item());
        ASSERT_NE(probe, nullptr);
        ASSERT_FALSE(probe->isMono());
        ASSERT_EQ(int(probe->wedge()->type.get().value()), int(enums::Wedge::Type::ANGULAR));
        wedgeLength = probe->wedge()->length.get().value();
        const config::EncodersConfig& encoders = config.encoders();
        scanStart = encoders.scanAxis.start.get().value();
        scanStop = encoders.scanAxis.stop.get().value();
        scanStep = encoders.scanAxis.step.get().value();
    }
    ASSERT_NEAR(scanStart, 0.0, 1e-9);
    ASSERT_NEAR(scanStop, 300.0, 1e-6);

    StViewInfo info;
    info.className = QStringLiteral("HViewFrame");
    info.subType = 7;
    info.scanId = 0;
    info.configName = open.file->objectName();
    auto frame = std::make_unique<HViewFrame>();
    frame->loadViewInfo(&info, StLayoutContext());
    ASSERT_NE(frame->view(), nullptr);
    frame->resize(400, 300);
    frame->show();
    QCoreApplication::processEvents();
    frame->AdjustRulers();

    Ruler* across = cScanRulerOf(*frame, enums::Axis::X);
    Ruler* along = cScanRulerOf(*frame, enums::Axis::SCAN_ENCODER);
    ASSERT_NE(across, nullptr);
    ASSERT_NE(along, nullptr);
    EXPECT_NEAR(across->startValue(), minExit - wedgeLength, 1e-3);
    EXPECT_NEAR(across->endValue(), maxExit - wedgeLength, 1e-3);
    EXPECT_LT(across->endValue(), -30.0) << "the exits lie well behind the wedge's front";
    EXPECT_NEAR(along->startValue(), scanStart - scanStep / 2, 1e-4);
    EXPECT_NEAR(along->endValue(), scanStop + scanStep / 2, 1e-4);
    EXPECT_EQ(along->unit(), 2) << "300 mm stay in millimetres";

    // What the user sees: both rulers paint their marks at their steps, more than one step along each.
    EXPECT_GE(expectMarksAtBigTicks(across), 2);
    EXPECT_GE(expectMarksAtBigTicks(along), 2);
}
