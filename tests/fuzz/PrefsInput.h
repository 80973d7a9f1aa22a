#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

namespace zor::param {
class Param;
class Prefs;
} // namespace zor::param

namespace zor::fuzz {

// Builds the preferences group under test (parent, name); inside a transaction.
using PrefsFactory = param::Prefs* (*)(param::Param* parent, const QString& name);

// Gives the bytes to a new preferences group twice, the two ways stored preferences arrive from outside: as the
// older preferences file, read through files in memory with a good document under the settings key behind it, and
// as the document under the settings key. Either load must return without an exception, leave no transaction open
// and every preference valid; the old file's bytes are never lost (still there, under the settings key or moved
// aside). What the group then saves must load into another new group without a message and save the same bytes.
// Uses the per-user settings of the process and restores the message presenter. Answers null, or what went wrong.
// The group is the parameter core's, with stand-ins for a subclass's further preferences.
const char* prefsInput(const uint8_t* data, size_t size);
// The same with the group the factory builds.
const char* prefsInputWith(PrefsFactory factory, const uint8_t* data, size_t size);

} // namespace zor::fuzz
