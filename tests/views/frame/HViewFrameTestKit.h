#pragma once

#include "config/ConfigEnvironment.h"
#include "config/file/File.h"
#include "layout/doc/StViewInfo.h"
#include "param/Transaction.h"
#include "session/Session.h"
#include "session/view/View2dData.h"
#include "views/class/HViewFactory.h"
#include "views/class/HViewFrame.h"
#include "views/class/TestView.h"

#include <QSet>

#include <functional>

#include <gtest/gtest.h>

#include <memory>

namespace zor::views::test {

// A test view that reports the start of its destruction.
class RecordingTestView : public TestView
{
public:
    using TestView::TestView;
    ~RecordingTestView() override
    {
        if (onDestruction)
            onDestruction();
    }
    std::function<void()> onDestruction;
};

// Frames of an open file whose factory builds test views for the types a test names (no real view class of those
// types is built yet); every other type takes the factory's own rows.
class FrameFixture : public ::testing::Test
{
protected:
    FrameFixture()
    {
        HViewFactory::setCreatorOverride(
            [this](int type, const QString& file, const QString& scan, const QString& master) -> HView* {
                if (!testTypes.contains(type))
                    return nullptr;
                auto* view = new RecordingTestView(file, {}, false, type, horizontalAxis, verticalAxis, master, scan);
                view->onDestruction = onViewDestruction;
                view->horizontalStart = horizontal[0];
                view->horizontalEnd = horizontal[1];
                view->verticalStart = vertical[0];
                view->verticalEnd = vertical[1];
                return view;
            });
    }
    ~FrameFixture() override { HViewFactory::setCreatorOverride(nullptr); }

    // A frame loaded from a description of that type on the open file; a null view when the factory made none.
    std::unique_ptr<HViewFrame> load(int type, StLayoutContext context = StLayoutContext(), int scanIndex = -1,
                                     StViewInfo* record = nullptr)
    {
        auto frame = std::make_unique<HViewFrame>();
        StViewInfo info;
        StViewInfo* used = record ? record : &info;
        if (!record) {
            info.className = QStringLiteral("HViewFrame");
            info.subType = type;
            info.scanId = scanIndex;
            info.configName = open.file->objectName();
        }
        frame->loadViewInfo(used, context);
        return frame;
    }

    TestView* viewOf(const HViewFrame& frame) const { return static_cast<TestView*>(frame.view()); }

    session::View2dData& modelOf(const HViewFrame& frame) const
    {
        param::Transaction guard;
        auto& session = static_cast<session::Session&>(open.file->session());
        return *dynamic_cast<session::View2dData*>(session.views.findChild(frame.view()->viewName()));
    }

    const config::test::OpenFile open{QStringLiteral("file1"), QString()};
    QSet<int> testTypes{0, 1, 7, 31};
    std::function<void()> onViewDestruction;
    cursor::Axis horizontalAxis{enums::Axis::OTHER};
    cursor::Axis verticalAxis{enums::Axis::OTHER};
    float horizontal[2] = {0.0f, 1.0f};
    float vertical[2] = {0.0f, 1.0f};
};

} // namespace zor::views::test
