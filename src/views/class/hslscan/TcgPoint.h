#pragma once

#include <QtGlobal>

// The strongest sample of one beam inside a depth window: its index in the beam and its absolute amplitude.
struct TcgPoint
{
    int sample = 0;
    qint16 amplitude = 0;
};
