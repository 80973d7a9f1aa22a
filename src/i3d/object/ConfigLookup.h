#pragma once

#include <QString>

namespace zor::config {
class Config;
class Part;
class Probe;
class Scan;
} // namespace zor::config

namespace zor::param {
class Param;
}

class QObject;

namespace zor::i3d {

// The probe of that name in the configuration of the open file of that id: root "files", the file, "config",
// "probes", the probe. Inside a transaction; zor::param::ChildNotFoundException names what is missing.
config::Probe* probeOf(const QString& probeName, const QString& fileId);
// The part of the open file of that id, as above.
config::Part* partOf(const QString& fileId);
// The configuration, a scan of its "scans" list, and the session of the open file of that id, as above.
config::Config* configOf(const QString& fileId);
config::Scan* scanOf(const QString& scanName, const QString& fileId);
param::Param* sessionOf(const QString& fileId);
// A change of the preferences' unit system reaches the receiver's slotLightRefresh(), queued and once per change
// however often this is called; nothing without preferences. Inside a transaction.
void connectUnitSystem(const QObject* receiver);

} // namespace zor::i3d
