#pragma once

namespace zor::datasource {

// What travels through a step's input or output.
enum class StepDataType : int { None = 0, Slice = 1, SliceList = 2, FrameData = 3 };

} // namespace zor::datasource
