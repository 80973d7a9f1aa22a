#pragma once

#include "i3d/scan/ScanWindowVTK.h"

namespace zor::i3d {

// The near field of a phased-array scan: a translucent yellow ribbon between consecutive beams, each from its
// law's origin up to its near-field length. Its edge entry stays empty.
class NearFieldWindowVTK : public ScanWindowVTK
{
public:
    explicit NearFieldWindowVTK(ScanVTK* owner);
    ~NearFieldWindowVTK() override;

    bool refresh() override;
    // One ray a law, empty for a law without near field; none unless every law has its beam.
    void fillBeamRays(ReboundRaySheet& sheet) const override;
};

} // namespace zor::i3d
