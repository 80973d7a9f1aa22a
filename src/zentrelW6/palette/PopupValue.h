#pragma once

#include <QWidget>

class QPaintEvent;

// The number above a ramp marker: the stop's place in scale units, without decimals and without background.
class PopupValue : public QWidget
{
    Q_OBJECT

public:
    explicit PopupValue(QWidget* parent = nullptr);

    double value() const { return m_value; }
    void setValue(double value);

    // The text shown for a scale value: no decimals, and never "-0".
    static QString text(double value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_value = 0.0;
};
