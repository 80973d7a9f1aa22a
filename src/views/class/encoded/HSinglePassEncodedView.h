#pragma once

#include "views/class/encoded/HEncodedView.h"

// The encoded views that keep one block of samplesPerBeam samples per scan position and draw a position once it is
// acquired: the accumulation holds samplesPerBeam x positionCount samples, and pixelMap one entry per position.
class HSinglePassEncodedView : public HEncodedView
{
    Q_OBJECT

public:
    using HEncodedView::HEncodedView;
    ~HSinglePassEncodedView() override;

    // The accumulation's size for the dimensions; 0 beyond what a view may hold.
    static int accumulationSize(unsigned samplesPerBeam, int positionCount);

protected:
    // Under the data-feed lock: one zero per position in pixelMap, then the encoded base's maps.
    void clearBuffers() override;
    // A new zeroed accumulation for the current dimensions, no position acquired, and an empty picture.
    void allocateAccumulation() override;
};
