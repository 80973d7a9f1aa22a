// What the parameter library sets up before main: every enum names list with its type's registration (metatype,
// stream operators, registry entry) and the table of dynamic parameter texts.
//
// A static library drops a unit that nothing references, and the registrations must also hold in a program that
// never names an enum (one that only reads variants from a stream, say). So the library's CMake target makes every
// executable that links it keep this unit, through the symbol below.

#include "param/enums/EnumNames.h"
#include "param/leaf/Leaf.h"
#include "param/leaf/LeafT.h"
#include "param/Param.h"
#include "param/ParamDoc.h"
#include "param/model/UiTexts.h"

extern "C" void zor_param_startup_registrations() {}

namespace {

const bool registeredBeforeMain = [] {
    zor::enums::buildNameLists();
    zor::enums::buildModuleNameLists();
    zor::param::Param::typeNames.list();
    zor::param::Leaf::typeNames.list();
    zor::param::ParamDoc::roleNames.list();
    zor::param::uiTextTable();
    zor::param::registerLeafFactories();
    return true;
}();

} // namespace
