#pragma once

// The numbers of the view frames open at one time: 200 of them, each frame holding the lowest one free when it
// was loaded. GUI thread only.
class ViewFrameNumbers
{
public:
    static constexpr int capacity = 200;

    // The lowest free number, now taken; -1 when all are taken.
    static int claim();
    // Frees a number; -1 (no number) frees nothing.
    static void release(int number);
};
