// What moves the merged top view to lay itself out again and what only to measure again.
#include "views/class/merged/HMergedTopView.h"

#include "datasource/extractor/ExtractorSettings.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "views/ViewsTestKit.h"
#include "views/class/DataViewKit.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>

using namespace zor;
using namespace zor::views::test;
using param::Transaction;

namespace {

// Counts the two updates through their virtual calls and passes each on, so the view behaves as it
// does outside the test.
class CountedMergedTopView : public HMergedTopView
{
public:
    using HMergedTopView::HMergedTopView;
    // The rendering thread ends before the view's own parts go, as a frame ends it.
    ~CountedMergedTopView() override { disconnectDataFeed(); }
    void updateParamSysCritical() override
    {
        ++criticalUpdates;
        HMergedTopView::updateParamSysCritical();
    }
    void updateParamSysMeasure() override
    {
        ++measureUpdates;
        HMergedTopView::updateParamSysMeasure();
    }
    int criticalUpdates = 0;
    int measureUpdates = 0;
};

class HMergedTopViewUpdatesTest : public ::testing::Test
{
protected:
    QString scanName() const
    {
        Transaction guard;
        return firstScan(*open.file).objectName();
    }
    static void settle()
    {
        // Handling one event can post another, so a single pass might stop too early.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    const config::test::OpenFile open{QStringLiteral("mergedTopFile"), QString()};
    const GreyFallbackPalette grey;
    DataViewShow shown;
};

} // namespace

TEST_F(HMergedTopViewUpdatesTest, theBoxCornersOrItsLevelRunTheCriticalUpdateAndAnIndexFrameTheMeasureUpdate)
{
    CountedMergedTopView view(QStringLiteral("mergedTopFile"), scanName(), addTestBox(*open.file, "mergedBox"));
    // The view is brought up to date by hand before it is shown; the counts from this are cleared
    // in updates().
    view.updateParamSysCritical();
    view.updateParamSysRuntime();
    shown.show(view, *open.file, 200, 100);
    view.startView();
    settle();
    {
        Transaction guard;
        // The layouts below reach for point[3u], so the box must have its four corners.
        ASSERT_EQ(view.masterCursor()->pointQty.get().value(), 4u);
    }
    // Answers the critical updates first and the measure updates second, both for one change.
    const auto updates = [&](const std::function<void(session::Cursor&)>& change) {
        view.criticalUpdates = 0;
        view.measureUpdates = 0;
        {
            // The change is committed and the transaction closed before the events are run that
            // carry it to the view.
            Transaction guard;
            change(*view.masterCursor());
            EXPECT_TRUE(guard.validateAndCommitOrCancel());
        }
        settle();
        return std::make_pair(view.criticalUpdates, view.measureUpdates);
    };
    // Coordinate 0 is X and coordinate 2 is Z. The values differ from one entry to the next, so
    // that each one really changes the box.
    const struct
    {
        const char* what;
        std::function<void(session::Cursor&)> change;
    } layouts[] = {
        {"first corner's X", [](session::Cursor& box) { box.point[0u]->setScanCoordinate(0, 7.0); }},
        {"first corner's Z", [](session::Cursor& box) { box.point[0u]->setScanCoordinate(2, 7.5); }},
        {"last corner's X", [](session::Cursor& box) { box.point[3u]->setScanCoordinate(0, 13.0); }},
        {"last corner's Z", [](session::Cursor& box) { box.point[3u]->setScanCoordinate(2, 12.5); }},
        {"level", [](session::Cursor& box) { box.point[0u]->amplitudeLeaf().setValue(datatype::Amplitude(33.0)); }},
    };
    // More than one update per change is allowed; what matters is that the layout runs at all.
    for (const auto& c : layouts)
        EXPECT_GT(updates(c.change).first, 0) << c.what;
    // The opposite case: the frame index has to reach the view as a measure update while the
    // critical count stays at 0.
    const auto indexFrame = updates([](session::Cursor& box) { box.point[0u]->setIndexFrame(3); });
    EXPECT_EQ(indexFrame.first, 0) << "an index frame lays nothing out again";
    EXPECT_GT(indexFrame.second, 0);
}
