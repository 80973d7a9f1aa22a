#pragma once

// The layout module's initialisation: registers the layout item classes, then the container classes, with their
// factories (which must be initialised before). The items of the 3D scene, measurements and summaries register
// here when they exist.
class Layout
{
public:
    static void Init();
};
