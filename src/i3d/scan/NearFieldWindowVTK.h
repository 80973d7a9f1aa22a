#pragma once

#include "i3d/scan/ScanWindowVTK.h"

namespace zor::i3d {

// The near field: a translucent yellow ribbon between consecutive beams of a phased-array scan, each from its law's
// origin up to its near-field length; for a single-element beam the band between its two near-field rays. Its edge
// entry stays empty.
class NearFieldWindowVTK : public ScanWindowVTK
{
public:
    explicit NearFieldWindowVTK(ScanVTK* owner);
    ~NearFieldWindowVTK() override;

    bool refresh() override;
    // One ray a law, empty for a law without near field; none unless every law has its beam.
    void fillBeamRays(ReboundRaySheet& sheet) const override;
    // The owner's two near-field rays.
    void fillDivergenceRays(ReboundRaySheet& sheet) override;
};

} // namespace zor::i3d
