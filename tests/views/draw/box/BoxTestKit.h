#pragma once

#include "views/class/HViewCursorManager.h"
#include "views/draw/box/HBox.h"

#include <functional>

namespace zor::views::test {

// The box kind of the statistics tests: the base's statistics, no shape.
class StatsBox : public HBox
{
public:
    StatsBox(HView* view, bool annotation = false)
        : HBox(-1, view, *view->cursorManager().axisFrame(), enums::CursorType::BOX, annotation)
    {}
    void Minimize() override {}
    void setPosFromData() override {}
};

// A synthetic list of 20 slices of 10 samples; on the 200 x 100 test view slice k is centred on 10 k + 5 along
// the horizontal axis and sample i on 10 i + 5 along the vertical one.
inline datasource::SliceList boxTestSlices(const std::function<int(int, int)>& value)
{
    datasource::SliceList list;
    for (int k = 0; k < 20; ++k) {
        datasource::Slice slice = datasource::Slice::owning(10, 0);
        for (int i = 0; i < 10; ++i)
            slice.setSample(quint32(i), hcl::Bucket(value(k, i)));
        list.slices.append(slice);
    }
    return list;
}

} // namespace zor::views::test
