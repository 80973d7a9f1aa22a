#pragma once

#include <QAction>
#include <QList>
#include <QMap>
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
    // Drops the entries and the refusals.
    void clearChoices();
    QVariant value() const;
    // The entry of that text greyed with the reason as its tool tip, in this list and the lists set after it; an
    // empty reason offers it again.
    void refuseChoice(const QString& name, const QString& reason);

    static constexpr const char* markIcon = ":/icons/menus/dot.png";

public Q_SLOTS:
    void menuItemTriggered(QAction* entry);

private:
    void dropMenu();
    void applyRefusals();

    QMenu* m_menu = nullptr;
    QMap<QString, QString> m_refusals;
    QVariant m_value;
};
