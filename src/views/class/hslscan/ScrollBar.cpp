/*
 * Maps a slider's value to a fraction of its whole length, page step included, and back; a null
 * slider is left alone.
 */
#include "views/class/hslscan/ScrollBar.h"

#include <QAbstractSlider>

ScrollBar::ScrollBar(QAbstractSlider* slider)
    : mSlider(slider)
{}

ScrollBar::~ScrollBar() = default;

void ScrollBar::scrollBy(double amount)
{
    if (mSlider)
        mSlider->setValue(int(mSlider->value() + amount));
}

double ScrollBar::position() const
{
    if (!mSlider)
        return 0.0;
    const double min = mSlider->minimum();
    // With minimum 0, maximum 300 and page step 100 the range is 400: value 100 gives 0.25, and
    // the largest reachable position is 0.75.
    const double range = double(mSlider->maximum()) + mSlider->pageStep() - min;
    if (!(min < double(mSlider->maximum()) + mSlider->pageStep()))
        return 0.0;
    return (mSlider->value() - min) / range;
}

void ScrollBar::setPosition(double position)
{
    if (!mSlider || position == 0.0)
        return;
    const double min = mSlider->minimum();
    const double range = double(mSlider->maximum()) + mSlider->pageStep() - min;
    mSlider->setValue(int(position * range + min));
}
