#pragma once

#include <QtGlobal>

namespace zor::hcl {

// One sample of a frame record: signed 16 bits, little-endian in the record.
using Bucket = qint16;

} // namespace zor::hcl
