#pragma once

// Three values of one type; built from the second and third, the first starts at 0.
template <class T>
struct ValueTriple
{
    explicit ValueTriple(T second = T(0), T third = T(0))
        : first(T(0))
        , second(second)
        , third(third)
    {}

    T first;
    T second;
    T third;
};

// Internal linkage: every file that includes this header holds its own copies.
static const ValueTriple<int> zeroTripleInt;
static const ValueTriple<float> zeroTripleFloat;
static const ValueTriple<double> zeroTripleDouble;
