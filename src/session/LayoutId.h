#pragma once

namespace zor::session {

// The next layout id of this run: 1 first, then 2, 3 ... Splitter nodes, sheets, the cursor records read from
// layout files and session cursors made without an id take theirs from it, so ids never repeat within a run and mean
// nothing across runs.
int nextLayoutId();

} // namespace zor::session
