/*
 * Runs the shared preferences check on config::Prefs by passing it a factory that builds one under
 * the given parent.
 */
#include "fuzz/AppPrefsInput.h"

#include "config/prefs/Prefs.h"
#include "fuzz/PrefsInput.h"

namespace zor::fuzz {

namespace {

param::Prefs* makeAppPrefs(param::Param* parent, const QString& name)
{
    return new config::Prefs(parent, name);
}

} // namespace

const char* appPrefsInput(const uint8_t* data, size_t size)
{
    return prefsInputWith(&makeAppPrefs, data, size);
}

} // namespace zor::fuzz
