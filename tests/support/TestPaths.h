#pragma once

#include <QString>

namespace zor::test {

// The folder of the fuzz targets' kept inputs in the source tree. Compiled in one small unit of its own, so that
// the tests that replay them compile the same in every clone and a shared compiler cache serves them all.
QString fuzzInputsDir();

} // namespace zor::test
