#pragma once

class QDomElement;

namespace zor::param {

// The child elements of `element`: comments and text are no stored items.
unsigned childElementCount(const QDomElement& element);

} // namespace zor::param
