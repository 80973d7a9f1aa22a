/*
 * Rebuilds a sub-menu of choices and turns a pick into an ordinary trigger of the action. Each
 * entry carries its value as item data, which a pick copies into m_value. That value stays invalid
 * from setChoices until the first pick, since the current index only sets the mark.
 */
#include "zentrelW6/actions/ActionChoiceList.h"

#include <QMenu>

ActionChoiceList::ActionChoiceList(QObject* parent)
    : QAction(parent)
{}

ActionChoiceList::ActionChoiceList(const QString& text, QObject* parent)
    : QAction(text, parent)
{
    setStatusTip(text);
}

ActionChoiceList::ActionChoiceList(const QIcon& icon, const QString& text, QObject* parent)
    : QAction(icon, text, parent)
{
    setStatusTip(text);
}

ActionChoiceList::~ActionChoiceList()
{
    // The menu has no parent, so it is deleted here, once the action has let go of it.
    setMenu(nullptr);
    delete m_menu;
}

void ActionChoiceList::setChoices(int current, const QStringList& names, const QList<QVariant>& values)
{
    clearChoices();
    m_menu = new QMenu();
    m_menu->setToolTipsVisible(true);
    // A shorter list of values leaves the last names without an entry rather than reading past its end.
    const int count = qMin(names.size(), values.size());
    for (int i = 0; i < count; ++i) {
        auto* entry = new QAction(names.at(i), m_menu);
        entry->setData(values.at(i));
        if (i == current)
            entry->setIcon(QIcon(QString::fromLatin1(markIcon)));
        m_menu->addAction(entry);
    }
    connect(m_menu, &QMenu::triggered, this, &ActionChoiceList::menuItemTriggered);
    setMenu(m_menu);
}

void ActionChoiceList::clearChoices()
{
    if (m_menu) {
        // Deferred deletion lets a listener call setChoices while the old menu is still delivering
        // its triggered signal.
        m_menu->deleteLater();
        m_menu = nullptr;
    }
    setMenu(nullptr);
    m_value = QVariant();
}

void ActionChoiceList::refuseChoice(const QString& name, const QString& reason)
{
    if (!m_menu || reason.isEmpty())
        return;
    // Entries sharing the text are all greyed.
    for (QAction* entry : m_menu->actions())
        if (entry->text() == name) {
            entry->setEnabled(false);
            entry->setToolTip(reason);
        }
}

QVariant ActionChoiceList::value() const
{
    return m_value;
}

void ActionChoiceList::menuItemTriggered(QAction* entry)
{
    if (!entry)
        return;
    // Stored first, because directly connected listeners run inside activate and read value()
    // there.
    m_value = entry->data();
    activate(QAction::Trigger);
}
