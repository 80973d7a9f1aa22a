#pragma once

#include <QString>

namespace zor::config {
class Part;
class Probe;
} // namespace zor::config

namespace zor::i3d {

// The probe of that name in the configuration of the open file of that id: root "files", the file, "config",
// "probes", the probe. Inside a transaction; zor::param::ChildNotFoundException names what is missing.
config::Probe* probeOf(const QString& probeName, const QString& fileId);
// The part of the open file of that id, as above.
config::Part* partOf(const QString& fileId);

} // namespace zor::i3d
