#pragma once

#include <climits>
#include <cmath>

// The conversions of the drawing and geometry code from floating point to int. Every one saturates: a NaN gives 0
// and a value beyond int gives the nearest end, so a zero scale or an empty range never reaches an undefined
// conversion.
inline int saturatingInt(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return INT_MAX;
    if (v <= -2147483648.0)
        return INT_MIN;
    return static_cast<int>(v);
}

// Toward zero without adding anything.
inline int truncation(double v)
{
    return saturatingInt(v);
}

// Add a half, then toward zero: -0.7 gives 0, -1.7 gives -1.
inline int halfUpTruncate(double v)
{
    return saturatingInt(v + 0.5);
}

// The nearest integer, halves upwards also below zero: -2.5 gives -2.
inline int nearestHalfUp(double v)
{
    return saturatingInt(std::floor(v + 0.5));
}

// The nearest integer, halves away from zero; only the A-scan amplitude map asks for it.
inline int nearestHalfAway(double v)
{
    return saturatingInt(std::round(v));
}

// A percentage of full-screen height in the 16-bit sample scale (100 % is 16376).
inline int amplitudeToSample16(double percent)
{
    return nearestHalfUp(percent * 32752.0 * 0.005);
}
