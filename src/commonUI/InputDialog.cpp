/*
 * Asks the user for one value, a text, an integer, a real number or a list item, in a modal dialog
 * that lives on the stack of the static call. Each of these calls fills the dialog, hands it to
 * run, and then reads the answer back or returns its cancel value. A cancelled number or item
 * looks like a real answer, so a caller that must tell them apart passes ok.
 */
#include "commonUI/InputDialog.h"

#include <QShowEvent>

namespace zor::gui {

namespace {

bool run(InputDialog& dialog, bool* ok)
{
    const bool accepted = dialog.exec() != 0;
    if (ok)
        *ok = accepted;
    return accepted;
}

} // namespace

InputDialog::InputDialog(QWidget* parent, Qt::WindowFlags flags)
    : QInputDialog(parent, flags)
{}

InputDialog::~InputDialog() = default;

// Direct children only, so the line edits inside a spin box or an editable combo box stay
// untouched. A null validator removes the one that was set.
void InputDialog::setValidator(const QValidator* validator)
{
    // The line edit is made by the dialog when its text mode is set: look it up, never keep it.
    const QList<QLineEdit*> edits = findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    for (QLineEdit* edit : edits)
        edit->setValidator(validator);
}

void InputDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
}

void InputDialog::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
}

QString InputDialog::getText(QWidget* parent, const QString& title, const QString& label, const QValidator* validator,
                             QLineEdit::EchoMode mode, const QString& text, bool* ok, Qt::WindowFlags flags,
                             Qt::InputMethodHints hints)
{
    InputDialog dialog(parent, flags);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextValue(text);
    dialog.setTextEchoMode(mode);
    dialog.setInputMethodHints(hints);
    dialog.resize(500, 75);
    // After the text calls, because setValidator acts on the line edits that exist at that moment
    // and does nothing when there is none.
    if (validator)
        dialog.setValidator(validator);
    if (!run(dialog, ok))
        return QString();
    // Accepted empty is an empty text, never the null one of a cancel.
    const QString value = dialog.textValue();
    return value.isNull() ? QString(QLatin1String("")) : value;
}

int InputDialog::getInt(QWidget* parent, const QString& title, const QString& label, int value, int min, int max,
                        int step, bool* ok, Qt::WindowFlags flags)
{
    InputDialog dialog(parent, flags);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    // Range before value: the dialog starts with 0 to 99 and would cut a value of 500 to 99 if the
    // value came first.
    dialog.setIntRange(min, max);
    dialog.setIntValue(value);
    dialog.setIntStep(step);
    return run(dialog, ok) ? dialog.intValue() : value;
}

double InputDialog::getDouble(QWidget* parent, const QString& title, const QString& label, double value, double min,
                              double max, int decimals, bool* ok, Qt::WindowFlags flags)
{
    InputDialog dialog(parent, flags);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    // Decimals first, as range and value are rounded to the decimals in force. With the dialog's
    // default of 2, a value of 0.125 would already have lost its last digit before 3 decimals were
    // set.
    dialog.setDoubleDecimals(decimals);
    dialog.setDoubleRange(min, max);
    dialog.setDoubleValue(value);
    return run(dialog, ok) ? dialog.doubleValue() : value;
}

QString InputDialog::getItem(QWidget* parent, const QString& title, const QString& label, const QStringList& items,
                             int current, bool editable, bool* ok, Qt::WindowFlags flags)
{
    // An index outside the list, such as -1 or 3 in a list of 3, starts with an empty text. The
    // same string is the answer on cancel.
    const QString initial = current >= 0 && current < items.size() ? items.at(current) : QString(QLatin1String(""));
    InputDialog dialog(parent, flags);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setComboBoxItems(items);
    // Editable first: a closed list cannot take a text that is none of its items.
    dialog.setComboBoxEditable(editable);
    dialog.setTextValue(initial);
    return run(dialog, ok) ? dialog.textValue() : initial;
}

} // namespace zor::gui
