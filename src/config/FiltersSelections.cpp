/*
 * Defines the destructor out of line; the class adds no fields.
 */
#include "config/FiltersSelections.h"

namespace zor::config {

FiltersSelections::~FiltersSelections() = default;

} // namespace zor::config
