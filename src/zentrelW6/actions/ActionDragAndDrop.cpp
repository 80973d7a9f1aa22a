/*
 * Shows the action as push buttons in its containers and drives it from their raw events.
 * createWidget makes a button and installs this object as its filter; eventFilter then turns
 * entering into a hover and pressing into a trigger, without waiting for the release. m_buttons
 * tells the filter which watched objects are its own, until deleteWidget drops them.
 */
#include "zentrelW6/actions/ActionDragAndDrop.h"

#include <QEvent>
#include <QPushButton>

ActionDragAndDrop::ActionDragAndDrop()
    : QWidgetAction(nullptr)
{
    setAutoRepeat(false);
}

ActionDragAndDrop::ActionDragAndDrop(const QIcon& icon, const QString& toolTip, const QString& text, QWidget* owner,
                                     QObject* menu)
    : QWidgetAction(nullptr)
{
    setAutoRepeat(false);
    setIcon(icon);
    setToolTip(toolTip);
    setText(text);
    // Connected by name, so menu may be any QObject with a hide() slot.
    if (menu)
        connect(this, SIGNAL(signalHideMenu()), menu, SLOT(hide()));
    // addAction does not take ownership; the action is left without a parent.
    if (owner)
        owner->addAction(this);
}

ActionDragAndDrop::~ActionDragAndDrop()
{
    // The base deletes the buttons it made; their last events must not reach this half-destroyed filter.
    for (const QPointer<QPushButton>& button : qAsConst(m_buttons)) {
        if (button)
            button->removeEventFilter(this);
    }
}

QPushButton* ActionDragAndDrop::buttonOf(QObject* watched) const
{
    for (const QPointer<QPushButton>& button : m_buttons) {
        if (button && button.data() == watched)
            return button.data();
    }
    return nullptr;
}

bool ActionDragAndDrop::eventFilter(QObject* watched, QEvent* event)
{
    QPushButton* button = buttonOf(watched);
    if (!button)
        return QWidgetAction::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
        activate(QAction::Hover);
        button->setDown(true);
        event->ignore();
        return false;
    case QEvent::Leave:
        button->setDown(false);
        event->ignore();
        return false;
    case QEvent::MouseButtonPress:
        // Directly connected listeners run before the menu is told to hide; returning false still
        // lets the button handle the press.
        activate(QAction::Trigger);
        Q_EMIT signalHideMenu();
        event->ignore();
        return false;
    default:
        return QWidgetAction::eventFilter(watched, event);
    }
}

QWidget* ActionDragAndDrop::createWidget(QWidget* parent)
{
    auto* button = new QPushButton(parent);
    m_buttons.append(button);
    button->setToolTip(toolTip());
    button->setIcon(icon());
    button->setText(text());
    button->setEnabled(isEnabled());
    button->installEventFilter(this);
    return button;
}

void ActionDragAndDrop::deleteWidget(QWidget* widget)
{
    // Backwards, so that a removal does not shift the indexes still to be visited.
    for (int i = m_buttons.size() - 1; i >= 0; --i) {
        if (m_buttons.at(i) == widget)
            m_buttons.removeAt(i);
    }
    QWidgetAction::deleteWidget(widget);
}
