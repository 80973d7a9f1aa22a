#pragma once

// Two values of one type; built from the second, the first starts at 0.
template <class T>
struct ValuePair
{
    explicit ValuePair(T second = T(0))
        : first(T(0))
        , second(second)
    {}

    T first;
    T second;
};

// Internal linkage: every file that includes this header holds its own copies.
static const ValuePair<int> zeroPairInt;
static const ValuePair<float> zeroPairFloat;
static const ValuePair<double> zeroPairDouble;
