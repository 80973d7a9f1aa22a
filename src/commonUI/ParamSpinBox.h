#pragma once

#include <QDoubleSpinBox>

namespace zor::param {

// The number editor of the parameter trees. It keeps every number the user types, inside the setting's limits or
// not, so that a value past a limit can be refused as typed instead of being cut to a digit the validator accepts;
// arrow and page keys step within the limits only.
class ParamSpinBox : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit ParamSpinBox(QWidget* parent = nullptr);

    void setAllowedRange(double minimum, double maximum);
    double allowedMinimum() const { return m_minimum; }
    double allowedMaximum() const { return m_maximum; }
    // Whether the value, as shown, lies within the limits.
    bool isAllowed(double value) const;

    // The refusal mark: a red field until the user types again.
    void setRefused(bool refused);
    bool isRefused() const { return m_refused; }

    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;

private:
    double m_minimum = 0.0;
    double m_maximum = 99.99;
    bool m_refused = false;
};

} // namespace zor::param
