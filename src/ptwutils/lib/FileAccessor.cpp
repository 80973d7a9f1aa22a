/*
 * Holds the out-of-line virtual destructor of the file access interface.
 */
#include "ptwutils/lib/FileAccessor.h"

namespace zor::io {

FileAccessor::~FileAccessor() = default;

} // namespace zor::io
