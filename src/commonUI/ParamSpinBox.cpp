#include "commonUI/ParamSpinBox.h"

#include "math/NumericUtilities.h"

#include <QLineEdit>
#include <QLocale>
#include <QPalette>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace zor::param {

namespace {

// Wide enough for any setting's number, small enough that the text of a limit stays a number a user reads.
constexpr double typedLimit = 1e15;
// The tolerance of the leaves' own range check: a value the editor lets through is one the leaf keeps.
constexpr double rangeTolerance = 1e-9;

// A number followed by a word that is not the field's unit ("3 mm" pasted on a dB field): kept as pasted, to be
// refused in words when the edit ends, never dropped.
const QRegularExpression& withOtherUnit()
{
    static const QRegularExpression form(QStringLiteral("^[+-]?[0-9.,]*[0-9][0-9.,]*\\s*[^0-9\\s.,+-].*$"));
    return form;
}

} // namespace

ParamSpinBox::ParamSpinBox(QWidget* parent)
    : QDoubleSpinBox(parent)
{
    // The rows write their numbers with a decimal point and no digit groups; the editor reads them the same way.
    setLocale(QLocale::c());
    setGroupSeparatorShown(false);
    QDoubleSpinBox::setRange(-typedLimit, typedLimit);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        setRefused(false);
        m_edited = true;
    });
}

void ParamSpinBox::setAllowedRange(double minimum, double maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

bool ParamSpinBox::isAllowed(double value) const
{
    return value >= m_minimum - rangeTolerance && value <= m_maximum + rangeTolerance;
}

QString ParamSpinBox::numberPart(const QString& text) const
{
    QString number = text;
    const QString unit = suffix().trimmed();
    if (!suffix().isEmpty() && number.endsWith(suffix()))
        number.chop(suffix().size());
    // A value pasted with its unit ("12,5 dB") before the field's own: judged as the number it is.
    if (!unit.isEmpty() && number.trimmed().endsWith(unit))
        number = number.trimmed().chopped(unit.size());
    if (!prefix().isEmpty() && number.startsWith(prefix()))
        number.remove(0, prefix().size());
    return number.trimmed();
}

ParamSpinBox::Typed ParamSpinBox::typed() const
{
    Typed result;
    const QString number = numberPart(lineEdit()->text());
    result.text = number;
    if (withOtherUnit().match(number).hasMatch()) {
        result.problem = Typed::OtherUnit;
        return result;
    }
    if (number.contains(QLatin1Char(','))) {
        result.problem = Typed::Comma;
        return result;
    }
    bool ok = false;
    result.value = number.toDouble(&ok);
    if (!ok || !std::isfinite(result.value)) {
        result.problem = Typed::NoNumber;
        return result;
    }
    // "3.20" is 3.2: only the decimals that carry a digit count.
    const int point = number.indexOf(QLatin1Char('.'));
    int digits = point < 0 ? 0 : number.size() - point - 1;
    while (digits > 0 && number.at(point + digits) == QLatin1Char('0'))
        --digits;
    result.problem = digits > decimals() ? Typed::TooFine : Typed::None;
    return result;
}

QValidator::State ParamSpinBox::validate(QString& text, int& pos) const
{
    // A value pasted with its unit ("12,5 dB") onto the field's own: the unit shown once.
    const QString unit = suffix().trimmed();
    if (!unit.isEmpty() && text.endsWith(suffix())) {
        const QString body = text.left(text.size() - suffix().size());
        if (body.trimmed().endsWith(unit)) {
            const QString number = body.trimmed().chopped(unit.size()).trimmed();
            text = number + suffix();
            pos = std::min(pos, int(number.size()));
        }
    }
    // Digits with a sign, points and commas stay as typed; what they mean is judged when the edit ends.
    static const QRegularExpression form(QStringLiteral("^[+-]?[0-9.,]*$"));
    const QString number = numberPart(text);
    if (withOtherUnit().match(number).hasMatch())
        return QValidator::Intermediate;
    if (!form.match(number).hasMatch())
        return QValidator::Invalid;
    if (!number.contains(QRegularExpression(QStringLiteral("[0-9]"))))
        return QValidator::Intermediate;
    bool ok = false;
    const double value = QString(number).remove(QLatin1Char(',')).toDouble(&ok);
    if (ok && std::abs(value) > typedLimit)
        return QValidator::Invalid;
    return QValidator::Acceptable;
}

double ParamSpinBox::valueFromText(const QString& text) const
{
    const QString number = numberPart(text);
    bool ok = false;
    const double read = number.contains(QLatin1Char(',')) ? 0.0 : number.toDouble(&ok);
    return ok ? read : value();
}

QString ParamSpinBox::textFromValue(double number) const
{
    return QString::number(number, 'f', decimals());
}

double ParamSpinBox::lowestShown() const
{
    return std::abs(m_minimum) < typedLimit ? math::roundLimitInwards(m_minimum, decimals(), false) : m_minimum;
}

double ParamSpinBox::highestShown() const
{
    return std::abs(m_maximum) < typedLimit ? math::roundLimitInwards(m_maximum, decimals(), true) : m_maximum;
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
    // Within the limits as shown, so that a step never lands on a rounded limit just outside the range.
    const double lowest = lowestShown();
    const double next = std::min(std::max(value() + steps * singleStep(), lowest), std::max(lowest, highestShown()));
    setRefused(false);
    setValue(next);
    // The value stepped to is the user's as much as one typed: a refresh of the row (Toggle Units) keeps it.
    m_edited = true;
    selectAll();
}

QAbstractSpinBox::StepEnabled ParamSpinBox::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    StepEnabled enabled = StepNone;
    if (value() < highestShown())
        enabled |= StepUpEnabled;
    if (value() > lowestShown())
        enabled |= StepDownEnabled;
    return enabled;
}

} // namespace zor::param
