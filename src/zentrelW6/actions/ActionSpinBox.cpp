/*
 * Serves one integer through several spin boxes at once, one for each menu or tool bar that asks
 * createWidget for a widget. setValue and setRange push the number into the boxes with m_updating
 * raised, so slotActionValueChanged drops the valueChanged signals they cause; a user's edit
 * passes that check, is stored and triggers the action.
 */
#include "zentrelW6/actions/ActionSpinBox.h"

#include <QSpinBox>

ActionSpinBox::ActionSpinBox(QObject* parent)
    : QWidgetAction(parent)
{
    start();
}

ActionSpinBox::ActionSpinBox(const QString& text, QObject* parent)
    : QWidgetAction(parent)
{
    setText(text);
    start();
}

ActionSpinBox::ActionSpinBox(const QIcon& icon, const QString& text, QObject* parent)
    : QWidgetAction(parent)
{
    setText(text);
    setIcon(icon);
    start();
}

ActionSpinBox::~ActionSpinBox()
{
    // The base deletes the widgets it made; none of them may call back into this half-destroyed action.
    for (const QPointer<QSpinBox>& box : qAsConst(m_spinBoxes)) {
        if (box)
            box->disconnect(this);
    }
}

void ActionSpinBox::start()
{
    // The owner has to enable the action before its spin boxes accept input.
    setEnabled(false);
}

int ActionSpinBox::value() const
{
    return m_value;
}

void ActionSpinBox::setValue(int value)
{
    m_updating = true;
    m_value = value;
    for (const QPointer<QSpinBox>& box : qAsConst(m_spinBoxes)) {
        if (box)
            box->setValue(value);
    }
    m_updating = false;
}

void ActionSpinBox::setRange(int minimum, int maximum)
{
    m_updating = true;
    m_minimum = minimum;
    m_maximum = maximum;
    for (const QPointer<QSpinBox>& box : qAsConst(m_spinBoxes)) {
        if (box) {
            box->setRange(minimum, maximum);
            // Widening a range does not bring back a clamped number by itself: with 7 stored, a
            // range of 0 to 1 shows 1, and a later 0 to 10 shows 7 again only through this call.
            box->setValue(m_value);
        }
    }
    m_updating = false;
}

void ActionSpinBox::slotActionValueChanged(int value)
{
    if (m_updating)
        return;
    m_value = value;
    activate(QAction::Trigger);
}

QWidget* ActionSpinBox::createWidget(QWidget* parent)
{
    m_updating = true;
    auto* box = new QSpinBox(parent);
    m_spinBoxes.append(box);
    box->setRange(m_minimum, m_maximum);
    box->setValue(m_value);
    box->setEnabled(isEnabled());
    box->setToolTip(toolTip());
    connect(box, QOverload<int>::of(&QSpinBox::valueChanged), this, &ActionSpinBox::slotActionValueChanged);
    m_updating = false;
    return box;
}

void ActionSpinBox::deleteWidget(QWidget* widget)
{
    // Counts down so that removeAt shifts no entry still to be visited.
    for (int i = m_spinBoxes.size() - 1; i >= 0; --i) {
        if (m_spinBoxes.at(i) == widget)
            m_spinBoxes.removeAt(i);
    }
    QWidgetAction::deleteWidget(widget);
}
