// The rulers of a C-scan on the data file the build recorded: an array probe on an angular wedge, one encoder axis.
#include "views/class/HViewFrame.h"

#include "config/Config.h"
#include "config/ConfigEnvironment.h"
#include "config/inspection/EncodersConfig.h"
#include "config/inspection/Inspection.h"
#include "config/probe/Probe.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "config/scan/SoundPath.h"
#include "config/wedge/Wedge.h"
#include "layout/doc/StViewInfo.h"
#include "param/Transaction.h"
#include "views/class/HView.h"
#include "views/class/Ruler.h"
#include "views/process/CursorPosProcess.h"
#include "views/process/ViewDataDims.h"
#include "views/process/ViewState.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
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

// The sample's scan is sectorial: its beams leave the wedge at about one exit, so across them the C-scan reads each
// beam's refracted angle, half a step beyond the first and the last; a cursor on the hole's beam stands where the
// ruler reads that beam's angle. The encoder axis reads the recorded travel, half a step wider at each end.
TEST(HCScanSampleRulersTest, theRulersReadTheBeamsAnglesWhereTheCursorsStandAndTheEncodersTravel)
{
    ASSERT_TRUE(QFile::exists(cScanSampleData())) << cScanSampleData().toStdString();
    const config::test::OpenFile open{QStringLiteral("cScanSample"), QString()};
    open.file->load(cScanSampleData(), true);
    double firstAngle = 0, lastAngle = 0, holeAngle = 0, scanStart = 0, scanStop = 0, scanStep = 0;
    int beams = 0;
    // The sample's first hole: on beam 20, 8 mm along it.
    const struct
    {
        int beam = 20;
        double pathMm = 8.0;
    } hole;
    {
        param::Transaction guard;
        config::Config& config = open.file->config();
        auto* scan = static_cast<config::Scan*>(config.scans().children().first());
        ASSERT_EQ(int(scan->classType()), int(enums::Scan::Type::SECTORIAL));
        const auto& laws = scan->focalLawList.get();
        beams = laws.size();
        ASSERT_GT(beams, hole.beam);
        firstAngle = laws.first().rx.refractedAngleDeg;
        lastAngle = laws.last().rx.refractedAngleDeg;
        holeAngle = laws.at(hole.beam).rx.refractedAngleDeg;
        const config::EncodersConfig& encoders = config.encoders();
        scanStart = encoders.scanAxis.start.get().value();
        scanStop = encoders.scanAxis.stop.get().value();
        scanStep = encoders.scanAxis.step.get().value();
    }
    ASSERT_NEAR(scanStart, 0.0, 1e-9);
    ASSERT_NEAR(scanStop, 300.0, 1e-6);
    const double step = (lastAngle - firstAngle) / (beams - 1);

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

    Ruler* across = cScanRulerOf(*frame, enums::Axis::FOCAL_LAW);
    Ruler* along = cScanRulerOf(*frame, enums::Axis::SCAN_ENCODER);
    ASSERT_NE(across, nullptr);
    ASSERT_NE(along, nullptr);
    EXPECT_NEAR(across->startValue(), firstAngle - step / 2, 1e-3);
    EXPECT_NEAR(across->endValue(), lastAngle + step / 2, 1e-3);
    EXPECT_NEAR(along->startValue(), scanStart - scanStep / 2, 1e-4);
    EXPECT_NEAR(along->endValue(), scanStop + scanStep / 2, 1e-4);
    EXPECT_EQ(along->unit(), 2) << "300 mm stay in millimetres";

    // A cursor placed on the hole (its beam, its path) stands at the row where the ruler reads its beam's angle.
    HView* view = frame->view();
    int x = -1;
    int y = -1;
    double readAngle = 0;
    {
        param::Transaction guard;
        auto& session = static_cast<session::Session&>(open.file->session());
        auto* cursor = new session::Cursor(&session.cursors, QStringLiteral("onTheHole"), -1,
                                           enums::CursorType::CARTESIAN, cursor::MoveProperties(), view->viewName());
        session::CursorPos* point = cursor->point[0u];
        auto* scan = static_cast<config::Scan*>(open.file->config().scans().children().first());
        point->calculateFromUTPos(int(std::lround(config::SoundPath::of(*scan).bucketOfPath(hole.pathMm))), hole.beam);
        ASSERT_TRUE(point->isPositionValid());
        readAngle = point->angle.get().value();
        // As the C-scan places its cursors (no mirroring on this view).
        ViewDataDims dims = view->viewDataDims();
        ViewState state = view->viewState();
        // A picture of a thousand rows: the row's share of it is what the ruler reads.
        state.imageWidth = 1000;
        state.imageHeight = 1000;
        FindCursorXYForCScan(point, &dims, &state, x, y);
    }
    EXPECT_NEAR(readAngle, holeAngle, 1e-6);
    const int height = 1000;
    // The picture's rows run from the ruler's start to its end: the cursor's row reads its angle.
    const double atCursor = across->startValue() + (across->endValue() - across->startValue()) * y / height;
    EXPECT_NEAR(atCursor, holeAngle, step);
    EXPECT_GT(y, 0);
    EXPECT_LT(y, height);

    // What the user sees: both rulers paint their marks at their steps, more than one step along each.
    EXPECT_GE(expectMarksAtBigTicks(across), 2);
    EXPECT_GE(expectMarksAtBigTicks(along), 2);
}
