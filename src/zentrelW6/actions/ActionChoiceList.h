#pragma once

#include <QAction>
#include <QList>
#include <QStringList>
#include <QVariant>

class QMenu;

// An action whose sub-menu lists choices: picking one stores its value and triggers the action, whose listener
// reads value().
class ActionChoiceList : public QAction
{
    Q_OBJECT

public:
    explicit ActionChoiceList(QObject* parent);
    ActionChoiceList(const QString& text, QObject* parent);
    ActionChoiceList(const QIcon& icon, const QString& text, QObject* parent);
    ~ActionChoiceList() override;

    // One entry per name with the value of the same index; the entry at the current index is marked.
    void setChoices(int current, const QStringList& names, const QList<QVariant>& values);
    void clearChoices();
    QVariant value() const;
    // The entry of that text greyed with the reason as its tool tip, until the next setChoices.
    void refuseChoice(const QString& name, const QString& reason);

    static constexpr const char* markIcon = ":/icons/menus/dot.png";

public Q_SLOTS:
    void menuItemTriggered(QAction* entry);

private:
    QMenu* m_menu = nullptr;
    QVariant m_value;
};
