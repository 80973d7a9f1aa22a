#pragma once

#include "session/CursorPos.h"
#include "views/ViewsBenchEnvironment.h"
#include "views/class/HView.h"

#include <QWidget>

namespace zor::views::bench {

// A started view of the given type and size over the bench file's first scan, in which a cursor point's X and Z
// and a data point (a, b) lie at their own pixels.
class PixelBenchView : public HView
{
public:
    PixelBenchView(int viewType, int width, int height)
        : HView(viewType, QStringLiteral("bench"), benchFirstScan(), false, false, cursor::Axis(enums::Axis::X),
                cursor::Axis(enums::Axis::Z), QString(), {})
        , mWidth(width)
        , mHeight(height)
        , mWidgetInFrame(new QWidget(&mFrame))
    {
        setWidget(mWidgetInFrame);
        resumeDrawing();
        mUserState = 1;
        mDataSize = 16;
        resize(width, height);
    }
    ~PixelBenchView() override { disconnectDataFeed(); }

    QPoint pixel(int a, int b) { return dataToPixel(a, b); }

protected:
    void computeIndexScale() override {}
    void clearBuffers() override {}
    void horizontalLimits(float& start, float& end) const override
    {
        start = 0.0f;
        end = float(mWidth);
    }
    void verticalLimits(float& start, float& end) const override
    {
        start = 0.0f;
        end = float(mHeight);
    }
    void cursorPosToPixel(const session::CursorPos* position, int& x, int& y, bool) override
    {
        x = int(position->scanCoordinate(0));
        y = int(position->scanCoordinate(2));
    }
    QPoint dataToPixel(const int& a, const int& b) override { return QPoint(a, b); }
    void createExtendedProperties() override {}

private:
    const int mWidth;
    const int mHeight;
    QWidget mFrame;
    QWidget* const mWidgetInFrame;
};

} // namespace zor::views::bench
