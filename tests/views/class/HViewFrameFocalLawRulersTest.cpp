// The focal-law rulers of every view the factory builds: at the row of a law, the ruler reads what the cursor's label
// on that law reads, in the label's unit (law numbers from 1 on a linear scan, refracted angles on a sectorial one).
#include "views/class/HViewFrame.h"

#include "config/Config.h"
#include "config/ConfigEnvironment.h"
#include "config/ConfigTestKit.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "layout/doc/StViewInfo.h"
#include "param/Transaction.h"
#include "param/model/Units.h"
#include "session/Axis.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "session/SessionTestKit.h"
#include "views/class/HView.h"
#include "views/class/HViewFactory.h"
#include "views/class/Ruler.h"
#include "views/draw/MeasurementLeaves.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace zor;

namespace {

// The view types a recorded file opens in: those with a class, as the analysis context maps them.
QList<int> analysisViewTypes()
{
    QList<int> types;
    for (int type = 0; type < 64; ++type)
        if (HViewFactory::rowKind(type) == HViewFactory::Implemented &&
            HViewFactory::mapViewTypeToContext(type, StLayoutContext()) == type)
            types.append(type);
    return types;
}

// Where the view draws a cursor's point, as its cursors place themselves.
struct PixelOf : HView
{
    static void of(HView* view, const session::CursorPos* point, int& x, int& y)
    {
        (view->*(&PixelOf::cursorPosToPixel))(point, x, y, false);
    }
};

struct Checked
{
    int rulers = 0;
    // Cursors checked against the ruler where they stand.
    int placed = 0;
    QStringList views;
};

// For each view of the file's first scan with a ruler across the laws: a cursor on each of a few laws stands where the
// ruler reads the label's number, within half a law, and the ruler's unit is the label's (or "FL" for a plain number).
Checked expectRulersReadTheLabels(config::File& file, const char* what)
{
    Checked checked;
    int laws = 0;
    {
        param::Transaction guard;
        auto* scan = static_cast<config::Scan*>(file.config().scans().children().first());
        laws = scan->focalLawList.get().size();
    }
    EXPECT_GT(laws, 2) << what;
    EXPECT_TRUE(session::test::setUserState(file, enums::UserState::PLAY)) << what;
    for (int type : analysisViewTypes()) {
        StViewInfo info;
        info.className = QStringLiteral("HViewFrame");
        info.subType = type;
        info.scanId = 0;
        info.configName = file.objectName();
        auto frame = std::make_unique<HViewFrame>();
        frame->loadViewInfo(&info, StLayoutContext());
        HView* view = frame->view();
        if (!view)
            continue;
        frame->resize(500, 400);
        frame->show();
        QCoreApplication::processEvents();
        // A view lays its picture out only while the file is played, as the window plays a recorded one.
        view->updateParamSysState();
        view->applyPendingResize();
        QCoreApplication::processEvents();
        frame->AdjustRulers();
        QCoreApplication::processEvents();
        for (Ruler* ruler : {frame->topRuler(), frame->leftRuler(), frame->bottomRuler(), frame->rightRuler()}) {
            if (!ruler || int(ruler->axis().type()) != enums::Axis::FOCAL_LAW)
                continue;
            const bool horizontal = ruler == frame->topRuler() || ruler == frame->bottomRuler();
            const double lawStep = std::abs(ruler->endValue() - ruler->startValue()) / laws;
            ++checked.rulers;
            checked.views.append(QString::number(type));
            struct Read
            {
                int law = 0;
                QString label;
                double number = 0;
                QString suffix;
                int pixel = -1;
            };
            QList<Read> reads;
            for (int law : {0, laws / 2, laws - 1}) {
                Read one;
                one.law = law;
                int x = -1;
                int y = -1;
                {
                    param::Transaction guard;
                    auto& session = static_cast<session::Session&>(file.session());
                    const QString name = QStringLiteral("law%1on%2").arg(law).arg(type);
                    auto* cursor = new session::Cursor(&session.cursors, name, -1, enums::CursorType::CARTESIAN,
                                                       cursor::MoveProperties(), view->viewName());
                    session::CursorPos* point = cursor->point[0u];
                    point->calculateFromUTPos(10, law);
                    if (!point->isPositionValid()) {
                        ADD_FAILURE() << what << ", view type " << type << ": law " << law << " is no position";
                        continue;
                    }
                    param::Leaf* shown = cursor::Axis(enums::Axis::FOCAL_LAW).displayLeaf(point);
                    one.label = view::measurement::displayLeaf(*shown)->contentsString();
                    PixelOf::of(view, point, x, y);
                }
                one.pixel = horizontal ? x : y;
                QString digits = one.label;
                while (!digits.isEmpty() && !digits.back().isDigit())
                    digits.chop(1);
                one.suffix = one.label.mid(digits.size()).trimmed();
                bool isNumber = false;
                one.number = digits.toDouble(&isNumber);
                if (!isNumber) {
                    ADD_FAILURE() << what << ", view type " << type << ": label " << one.label.toStdString();
                    continue;
                }
                reads.append(one);
            }
            if (reads.size() != 3)
                continue;
            const double low = std::min(ruler->startValue(), ruler->endValue());
            const double high = std::max(ruler->startValue(), ruler->endValue());
            // A view that places its cursors along the laws (the curve views draw theirs elsewhere).
            const bool placesByLaw = reads.first().pixel != reads.last().pixel;
            const int size = horizontal ? view->viewState().imageWidth : view->viewState().imageHeight;
            for (const Read& one : reads) {
                const std::string where = std::string(what) + ", view type " + std::to_string(type) + ", law " +
                                          std::to_string(one.law) + " labelled " + one.label.toStdString();
                // Every law's label is a value the ruler spans.
                EXPECT_GE(one.number, low) << where << ": the ruler runs " << low << " to " << high;
                EXPECT_LE(one.number, high) << where << ": the ruler runs " << low << " to " << high;
                // The ruler's unit is the label's; a plain law number is counted in laws.
                const QString unit = datatype::unitSymbol(ruler->unit(), false);
                EXPECT_EQ(unit.toStdString(),
                          (one.suffix.isEmpty() ? datatype::unitSymbol(datatype::FocalLaws, false) : one.suffix)
                              .toStdString())
                    << where;
                if (!placesByLaw)
                    continue;
                // The picture's pixels run from the ruler's start to its end: at the cursor it reads the label.
                if (size <= 0) {
                    ADD_FAILURE() << where << ": the view has no picture";
                    continue;
                }
                double fraction = (one.pixel + 0.5) / size;
                if (ruler->isInverted())
                    fraction = 1.0 - fraction;
                const double read = ruler->interpolator().map(fraction);
                EXPECT_LE(std::abs(read - one.number), lawStep / 2)
                    << where << ": the cursor stands at pixel " << one.pixel << " of " << size
                    << ", where the ruler reads " << read;
                ++checked.placed;
            }
        }
    }
    return checked;
}

} // namespace

TEST(HViewFrameFocalLawRulersTest, onTheSectorialSampleEachLawRulerReadsTheLabelsAngleInDegrees)
{
    const QString data = QDir(QStringLiteral(ZOR_SAMPLE_DIR)).filePath(QStringLiteral("plate.duzozi"));
    ASSERT_TRUE(QFile::exists(data)) << data.toStdString();
    const config::test::OpenFile open{QStringLiteral("lawRulersSectorial"), QString()};
    open.file->load(data, true);
    const Checked checked = expectRulersReadTheLabels(*open.file, "sectorial sample");
    EXPECT_GE(checked.rulers, 1) << "no view shows the laws";
    EXPECT_GE(checked.placed, 6) << "views placing cursors by law: " << checked.views.join(' ').toStdString();
}

TEST(HViewFrameFocalLawRulersTest, onALinearScanEachLawRulerCountsTheLawsFromOneAsTheLabels)
{
    const config::test::OpenFile open{QStringLiteral("lawRulersLinear"), QStringLiteral("arvixplus")};
    config::test::setUp(open.file->config(), {QStringLiteral("config::Probe1d")}, {QStringLiteral("config::LScan")});
    {
        param::Transaction guard;
        auto* scan = static_cast<config::Scan*>(open.file->config().scans().children().first());
        ASSERT_EQ(int(scan->classType()), int(enums::Scan::Type::LINEAR));
    }
    const Checked checked = expectRulersReadTheLabels(*open.file, "linear scan");
    EXPECT_GE(checked.rulers, 1) << "no view shows the laws";
    EXPECT_GE(checked.placed, 3) << "views placing cursors by law: " << checked.views.join(' ').toStdString();
}
