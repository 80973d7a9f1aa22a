#pragma once

#include <QSize>

// The positions of a set of samples in scene coordinates; its kinds say how they are laid out.
class Grid
{
public:
    virtual ~Grid() = default;
    // Width and height of the layout.
    virtual QSize size() const = 0;
    // Whether the layout has as many points as cells of its size.
    virtual bool isValid() const = 0;
};
