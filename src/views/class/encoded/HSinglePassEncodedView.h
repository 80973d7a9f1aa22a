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

    // The views of one beam's samples per position that scroll with the probe ("Scroll") or fit the whole scan
    // axis ("Fit"), by the view's encoded scrolling mode.
    // Three pixels a position to begin with; every sample line follows the beam's samples.
    void createBeamPositionProperties();
    // Scroll: three pixels a position, or the frames spread over the width when fewer; Fit: the whole encoder axis.
    void beamPositionIndexScale();
    // Scroll: the window that follows the probe past three quarters of its length.
    void scrollingWindowLimits(float& start, float& end) const;
    // Under the data-feed lock: the single-pass maps, each position's first pixel, the data size, then the held
    // positions painted again.
    void clearBeamPositionBuffers();
    // The positions' data size; a layout of unchanged size keeps the samples held (a resize or turn during an
    // acquisition paints them again).
    void dataSizeChangedKeepingHeld();
    // Scroll: the scrolling stripe painter of the orientation; Fit: the encoded base's.
    void addBeamPositionLineCallback();
};
