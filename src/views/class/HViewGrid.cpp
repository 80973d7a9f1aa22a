#include "views/class/HViewGrid.h"

HViewGrid::HViewGrid(bool verticalGrid, bool horizontalGrid, bool dots)
    : verticalGrid(verticalGrid)
    , horizontalGrid(horizontalGrid)
    , dots(dots)
{}

HViewGrid::~HViewGrid() = default;
