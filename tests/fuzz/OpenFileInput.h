#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace zor::fuzz {

// Loads the bytes into an open file three times: as a whole configuration file, as a whole data file, and as the
// "config" value of an otherwise valid configuration file. A refused load must leave the file, its configuration XML,
// its container and the local device's "ut" list as they were; an accepted one must save and reload to the same
// configuration XML, and the base file must then open again as it first did. Builds the parameter tree once when the
// process has none, and the file that shows the loads once, not per input. Answers null, or what went wrong.
const char* openFileInput(const uint8_t* data, size_t size);

// The same checks on one of those loads, the one the bytes pick: bytes that begin with a container's mark open as a
// whole file, a configuration or a data file by the parity of their sum; other bytes are mostly a stored configuration,
// opened as a whole file when their sum is 0 or 1 modulo 4. A refusal is compared by document only when a
// modification stamp of the configuration or the "ut" list moved, and a configuration that saved and reloaded to
// itself once is not saved again.
const char* openFileInputOneWay(const uint8_t* data, size_t size);

// Where a stop on a round trip writes the two documents it compared: "<prefix>crash-<SHA-1 of the input>.shown.xml"
// and ".reloaded.xml", beside the input libFuzzer keeps when the prefix is its -artifact_prefix; the working folder
// (libFuzzer's own default) unless set.
void setStopDocumentPrefix(const QByteArray& prefix);

// The stop of an input whose accepted configuration `shown` saved and reloaded as `reloaded`: writes both documents,
// one element a line, as setStopDocumentPrefix says, and names the first element where they part, what each reads
// there, its line in both and the two paths.
QByteArray roundTripStop(const QByteArray& input, const QByteArray& shown, const QByteArray& reloaded);

} // namespace zor::fuzz
