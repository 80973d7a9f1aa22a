#pragma once

#include <atomic>

class H2dDrawer;
class QPainter;
struct ViewState;

// The grid a 2D view draws over its picture at its rulers' tick pixels: vertical lines, horizontal lines, dots.
class HViewGrid
{
public:
    HViewGrid() = default;
    virtual ~HViewGrid() = default;

    // Whether any of the three is on.
    bool isEnabled() const { return verticalLines || horizontalLines || dots; }
    // Draws with the painter, or, without one, into the drawer's image under its lock; mirrored as the drawer is.
    void draw(H2dDrawer* drawer, const ViewState* state, QPainter* painter) const;

    // Turned on and off by the frame on the GUI thread while the rendering thread draws.
    std::atomic<bool> verticalLines{false};
    std::atomic<bool> horizontalLines{false};
    std::atomic<bool> dots{false};
};
