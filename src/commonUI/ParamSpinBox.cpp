#include "commonUI/ParamSpinBox.h"

#include <QLineEdit>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace zor::param {

namespace {

// Wide enough for any setting's number, small enough that the text of a limit stays a number a user reads.
constexpr double typedLimit = 1e15;

} // namespace

ParamSpinBox::ParamSpinBox(QWidget* parent)
    : QDoubleSpinBox(parent)
{
    QDoubleSpinBox::setRange(-typedLimit, typedLimit);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { setRefused(false); });
}

void ParamSpinBox::setAllowedRange(double minimum, double maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

bool ParamSpinBox::isAllowed(double value) const
{
    // Limits and value compared as the editor shows them, rounded to its decimals.
    const double scale = std::pow(10.0, decimals());
    const auto shown = [scale](double v) { return std::abs(v) < typedLimit ? std::round(v * scale) / scale : v; };
    return shown(value) >= shown(m_minimum) && shown(value) <= shown(m_maximum);
}

void ParamSpinBox::setRefused(bool refused)
{
    if (refused == m_refused)
        return;
    m_refused = refused;
    QPalette look = parentWidget() ? parentWidget()->palette() : QPalette();
    if (refused) {
        look.setColor(QPalette::Base, QColor(255, 205, 205));
        look.setColor(QPalette::Text, QColor(150, 0, 0));
    }
    setPalette(look);
    lineEdit()->setPalette(look);
}

void ParamSpinBox::stepBy(int steps)
{
    const double next = std::min(std::max(value() + steps * singleStep(), m_minimum), std::max(m_minimum, m_maximum));
    setRefused(false);
    setValue(next);
    selectAll();
}

QAbstractSpinBox::StepEnabled ParamSpinBox::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    StepEnabled enabled = StepNone;
    if (value() < m_maximum)
        enabled |= StepUpEnabled;
    if (value() > m_minimum)
        enabled |= StepDownEnabled;
    return enabled;
}

} // namespace zor::param
