/*
 * Keeps a window's actions in a hash from name to guarded pointer, and offers the same lookups
 * from a widget by way of its main window. Both addAction forms stamp the flag bits on the action
 * as a dynamic property, which setEnabledByFlags later reads back. Lookups give null for an
 * unknown name or an action deleted elsewhere, and the enabling calls skip those.
 */
#include "zentrelW6/actions/Actions.h"

#include "zentrelW6/ZentrelMainWindow.h"

#include <QAction>
#include <QIcon>
#include <QList>
#include <QVariant>

namespace zor::gui {

Actions::Actions()
    : QObject(nullptr)
{}

Actions::~Actions()
{
    while (!m_actions.isEmpty()) {
        auto first = m_actions.begin();
        QPointer<QAction> action = first.value();
        m_actions.erase(first);
        if (!action)
            continue;
        // An action registered under a second name is still in the table: forget it there before it goes.
        for (auto it = m_actions.begin(); it != m_actions.end();) {
            if (it.value() == action)
                it = m_actions.erase(it);
            else
                ++it;
        }
        delete action.data();
    }
}

bool Actions::addAction(const QString& name, const QString& iconPath, const QString& text, const QKeySequence& shortcut,
                        const QString& statusTip, const int& flags, bool enabled, bool checked, bool checkable)
{
    // A name stays taken even after its action was deleted elsewhere, as the entry with its null
    // pointer remains.
    if (m_actions.contains(name))
        return false;
    auto* action = new QAction(iconPath.isEmpty() ? QIcon() : QIcon(iconPath), text, this);
    QString tip = statusTip;
    // Without a status tip the menu text serves, less its mnemonic mark: "&Open" gives "Open".
    if (tip.isEmpty())
        tip = QString(text).remove(QLatin1Char('&'));
    action->setStatusTip(tip);
    action->setShortcut(shortcut);
    // Comes before setChecked, since only a checkable action can be checked.
    action->setCheckable(checkable);
    action->setChecked(checked);
    action->setProperty(flagsProperty, flags);
    action->setEnabled(enabled);
    m_actions.insert(name, action);
    return true;
}

void Actions::addAction(const QString& name, QAction* action, int flags)
{
    if (action)
        action->setProperty(flagsProperty, flags);
    m_actions.insert(name, action);
}

QAction* Actions::action(const QString& name) const
{
    return m_actions.value(name).data();
}

QStringList Actions::names() const
{
    QStringList list = m_actions.keys();
    list.sort();
    return list;
}

void Actions::setActionEnabled(const QString& name, bool enabled)
{
    if (QAction* found = action(name))
        found->setEnabled(enabled);
}

void Actions::setEnabledByFlags(int flags, bool enabled)
{
    // A copy, because setEnabled emits signals whose slots may add or remove actions while the
    // loop runs.
    const QList<QPointer<QAction>> snapshot = m_actions.values();
    for (const QPointer<QAction>& action : snapshot) {
        if (!action)
            continue;
        const int own = action->property(flagsProperty).toInt();
        // With flags 6, an action holding 7 is selected (7 & 6 is 6) and one holding 2 is not; an
        // action without the property reads as 0.
        const bool selected = flags == 0 ? own == 0 : (own & flags) == flags;
        if (selected)
            action->setEnabled(enabled);
    }
}

Actions* Actions::fromWidget(QWidget* widget)
{
    ZentrelMainWindow* window = ZentrelMainWindow::findMainWindow(widget);
    return window ? &window->actions() : nullptr;
}

QAction* Actions::action(const QString& name, QWidget* widget)
{
    Actions* registry = fromWidget(widget);
    return registry ? registry->action(name) : nullptr;
}

void Actions::setActionEnabled(const QString& name, QWidget* widget, bool enabled)
{
    if (Actions* registry = fromWidget(widget))
        registry->setActionEnabled(name, enabled);
}

} // namespace zor::gui
