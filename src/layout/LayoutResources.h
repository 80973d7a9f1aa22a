#pragma once

namespace zor::layout {

// Registers the built-in palettes (":/palettes"), one-view layouts (":/default_view_layouts/") and standard layouts
// (":/layouts") compiled into this library; a static library's resources are not registered by themselves. Safe to
// call any number of times.
void initLayoutResources();

} // namespace zor::layout
