#pragma once

namespace zor::config {

// What a curve tells its list after a change of its points, so that the list re-links the interpolated focal laws
// and marks itself modified.
class CurveListNotifier
{
public:
    virtual ~CurveListNotifier() = default;
    virtual void pointAdded(int focalLaw) = 0;
    virtual void pointMoved(int focalLaw, int index) = 0;
    virtual void pointRemoved(int focalLaw) = 0;
};

} // namespace zor::config
