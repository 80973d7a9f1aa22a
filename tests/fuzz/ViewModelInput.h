#pragma once

#include <cstddef>
#include <cstdint>

namespace zor::fuzz {

// Reads the bytes as a parameter document applied whole to a view model of an open file's session: to a 3D model
// when the root's "class" is "session::View3dModel", else to a 2D C-scan model. A refused document must leave the
// model as it was; an accepted one must write what reads back the same into a new model of the class, with finite
// palette thresholds within their range. Answers null, or what went wrong.
const char* viewModelInput(const uint8_t* data, size_t size);

} // namespace zor::fuzz
