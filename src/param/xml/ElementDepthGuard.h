#pragma once

// Internal to the parameter core: bounds how deep the element walks of fromElement nest.

namespace zor::param {

class Param;

// One level of the calling thread's element walk; throws a storage error (severity 4) beyond the deepest level
// allowed, so that a document from outside cannot exhaust the stack.
class ElementDepthGuard
{
public:
    explicit ElementDepthGuard(const Param* param);
    ~ElementDepthGuard();
    ElementDepthGuard(const ElementDepthGuard&) = delete;
    ElementDepthGuard& operator=(const ElementDepthGuard&) = delete;

    static constexpr int maxDepth = 512;
};

} // namespace zor::param
