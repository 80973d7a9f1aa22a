#pragma once

#include <QDoubleSpinBox>

namespace zor::param {

// The number editor of the parameter trees. It keeps every character of a number the user types, inside the
// setting's limits or not, finer than the setting keeps or not, so that a value can be refused as typed instead of
// being cut to what the validator accepts; arrow and page keys step within the limits only. A point is the decimal
// sign and a comma is no digit group: "1,5" is refused, never read as 15.
class ParamSpinBox : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit ParamSpinBox(QWidget* parent = nullptr);

    void setAllowedRange(double minimum, double maximum);
    double allowedMinimum() const { return m_minimum; }
    double allowedMaximum() const { return m_maximum; }
    // Whether the value lies within the limits, both unrounded.
    bool isAllowed(double value) const;

    // What the user typed, as it stands in the field.
    struct Typed
    {
        enum Problem { None, NoNumber, Comma, TooFine, OtherUnit };
        Problem problem = NoNumber;
        double value = 0.0;
        QString text; // the number as typed, without the unit; with it when it is another (OtherUnit)
    };
    Typed typed() const;

    // The refusal mark: a red field until the user types again.
    void setRefused(bool refused);
    bool isRefused() const { return m_refused; }

    // Whether the text is the user's, typed or pasted since the value was last set or stepped.
    bool isEdited() const { return m_edited; }
    void clearEdited() { m_edited = false; }

    void stepBy(int steps) override;
    QValidator::State validate(QString& text, int& pos) const override;
    double valueFromText(const QString& text) const override;
    QString textFromValue(double value) const override;

protected:
    StepEnabled stepEnabled() const override;

private:
    QString numberPart(const QString& text) const;
    double lowestShown() const;
    double highestShown() const;

    double m_minimum = 0.0;
    double m_maximum = 99.99;
    bool m_refused = false;
    bool m_edited = false;
};

} // namespace zor::param
