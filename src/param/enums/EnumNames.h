#pragma once

namespace zor::enums {

// Builds the names lists of the enumerations held in the parameter library's two name units, which registers their
// types; each in a fixed order. Both run once before main (StartupRegistrations.cpp); a later call changes nothing.
void buildNameLists();       // the display names of the settings, then the cursor-type keywords
void buildModuleNameLists(); // the lists of the configuration, session and device enumerations

} // namespace zor::enums
