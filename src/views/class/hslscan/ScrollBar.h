#pragma once

class QAbstractSlider;

// A slider's position as a fraction from 0 to 1, and signed scrolls; the slider is not owned.
class ScrollBar
{
public:
    explicit ScrollBar(QAbstractSlider* slider);
    virtual ~ScrollBar();

    virtual void scrollBy(double amount);
    // (value - min) / (max + page step - min); 0 for an empty range.
    virtual double position() const;
    // A position of exactly 0 leaves the slider where it is.
    virtual void setPosition(double position);

private:
    QAbstractSlider* const mSlider;
};
