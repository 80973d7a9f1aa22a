#pragma once

// The grid a 2D view draws over its picture at its rulers' major ticks: vertical lines, horizontal lines, dots.
class HViewGrid
{
public:
    HViewGrid(bool verticalGrid = false, bool horizontalGrid = false, bool dots = false);
    virtual ~HViewGrid();

    // Whether any of the three is on.
    bool drawsAnything() const { return verticalGrid || horizontalGrid || dots; }

    bool verticalGrid;
    bool horizontalGrid;
    bool dots;
};
