/*
 * Defines the interface's virtual destructor out of line, in one translation unit.
 */
#include "config/curve/CurveFactory.h"

namespace zor::config {

CurveFactory::~CurveFactory() = default;

} // namespace zor::config
