#include "views/draw/curve/HCurveCursorDGS.h"

#include "config/file/File.h"
#include "config/scan/Scan.h"
#include "session/Gate.h"
#include "session/Session.h"
#include "views/draw/CursorTestKit.h"
#include "views/draw/curve/CurveCursorTestKit.h"

#include <gtest/gtest.h>

using namespace zor;
using namespace zor::views::test;
using param::Transaction;

namespace {

class HCurveCursorDGSTest : public CurveCursorTest
{
protected:
    void setDgs(bool active)
    {
        commit([&] { scan().dgsActive.setValue(BaseType<bool>(active)); });
    }
};

} // namespace

TEST_F(HCurveCursorDGSTest, isAddedOnlyWhileTheDgsIsActiveOncePerViewAndIsNeverDeleted)
{
    setDgs(false);
    {
        LogCapture log;
        EXPECT_TRUE(view.cursorManager().addDgsCursor().isEmpty());
        const std::string text = log.take();
        const auto line = text.find("Adding DGS cursor cancelled, DGS not active.");
        ASSERT_NE(line, std::string::npos);
        EXPECT_EQ(text.rfind("INFO ", line), text.rfind('\n', line) + 1);
    }
    setDgs(true);
    bool active = false;
    {
        Transaction guard;
        active = scan().dgsActive.get().value();
    }
    ASSERT_TRUE(active) << "the scan takes the DGS switch";
    shown.show(view, *open.file, 600, 200);
    auto* dgs = cursorNamed<HCurveCursorDGS>(view.cursorManager().addDgsCursor());
    ASSERT_NE(dgs, nullptr);
    EXPECT_EQ(dgs->cursorType(), int(enums::CursorType::DGS_CURSOR));
    EXPECT_TRUE(dgs->isActive());
    EXPECT_TRUE(view.cursorManager().addDgsCursor().isEmpty());
    // No point handles: nothing to select.
    settle();
    dgs->setPosFromData();
    EXPECT_TRUE(dgs->markerPoints().isEmpty());
    dgs->selectNextPoint();
    EXPECT_EQ(dgs->currentPoint(), -1);
    LogCapture log;
    view.cursorManager().deleteCurrentCursor();
    EXPECT_NE(log.take().find("Deleting DGS or IFT cursors not allowed"), std::string::npos);
    EXPECT_EQ(view.cursorManager().cursorOfKind(enums::CursorType::DGS_CURSOR), dgs);
}

TEST_F(HCurveCursorDGSTest, itReadsTheReflectorSizeOfItsGatesPeakAfterTheSizingReadings)
{
    setDgs(true);
    auto* dgs = cursorNamed<HCurveCursorDGS>(view.cursorManager().addDgsCursor());
    ASSERT_NE(dgs, nullptr);
    Transaction guard;
    auto& gate = static_cast<session::Gate&>(*session::test::sessionOf(*open.file).cursorByName(dgs->name()));
    const QString s = gate.shortName.get().value();
    EXPECT_EQ(s, QStringLiteral("DGS1"));
    config::File::MeasurementsPool& pool = open.file->measurementsPool();
    auto* ers = dynamic_cast<param::Leaf*>(pool.findChild(QStringLiteral("DGS1peakErs")));
    auto* refDb = dynamic_cast<param::Leaf*>(pool.findChild(QStringLiteral("DGS1refDb")));
    ASSERT_NE(ers, nullptr);
    ASSERT_NE(refDb, nullptr);
    EXPECT_EQ(ers->uiNameShort(), QStringLiteral("DGS1 ^ ERS"));
    const QList<param::Param*> leaves = dgs->measurementLeaves();
    EXPECT_EQ(leaves.indexOf(ers), leaves.size() - 1);
    EXPECT_GT(leaves.indexOf(ers), leaves.indexOf(refDb));
    param::Leaf* target = gate.peak.ers.uiLeaf() ? gate.peak.ers.uiLeaf() : &gate.peak.ers;
    EXPECT_EQ(ers->value(), target->value());
}
