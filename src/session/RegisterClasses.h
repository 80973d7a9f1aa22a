#pragma once

namespace zor::session {

// The session library's start-up: every File built afterwards gets a Session as its child "session", and the frame
// type is registered for queued calls. Once per process; later calls change nothing.
void registerClasses();

} // namespace zor::session
