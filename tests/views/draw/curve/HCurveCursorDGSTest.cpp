#include "views/draw/curve/HCurveCursorDGS.h"

#include "config/scan/Scan.h"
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
