/*
 * Keeps one bit per frame number in a process-wide array, set while the number is taken; claim()
 * scans up from zero, so after 0, 1 and 2 are taken and 1 is released, the next claim gives 1.
 */
#include "views/class/ViewFrameNumbers.h"

#include <QBitArray>

namespace {
QBitArray viewFrameNumbers(ViewFrameNumbers::capacity);
} // namespace

int ViewFrameNumbers::claim()
{
    for (int i = 0; i < viewFrameNumbers.size(); ++i) {
        if (!viewFrameNumbers.testBit(i)) {
            viewFrameNumbers.setBit(i);
            return i;
        }
    }
    return -1;
}

void ViewFrameNumbers::release(int number)
{
    if (number >= 0 && number < viewFrameNumbers.size())
        viewFrameNumbers.clearBit(number);
}
