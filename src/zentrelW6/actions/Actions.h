#pragma once

#include <QAction>
#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QWidget;

namespace zor::gui {

// The named actions of one window. Every registered action carries its flag bits in the dynamic property
// "actionflags", by which the owner switches whole groups on and off. The registry owns and deletes every action in
// its table, the ones it made and the ones handed to it.
class Actions : public QObject
{
    Q_OBJECT

public:
    Actions();
    ~Actions() override;
    Actions(const Actions&) = delete;
    Actions& operator=(const Actions&) = delete;

    // Makes and registers a new action; false (and nothing changed) when the name is taken.
    bool addAction(const QString& name, const QString& iconPath, const QString& text, const QKeySequence& shortcut,
                   const QString& statusTip, const int& flags, bool enabled, bool checked, bool checkable);
    // Registers an action made elsewhere; an action registered before under that name is forgotten, not deleted.
    void addAction(const QString& name, QAction* action, int flags);

    QAction* action(const QString& name) const;
    // Every registered name, sorted.
    QStringList names() const;
    void setActionEnabled(const QString& name, bool enabled);
    // Wanted flags 0 select the actions without flags, any other value those holding at least its bits.
    void setEnabledByFlags(int flags, bool enabled);

    // The registry of the main window that holds the widget; null outside every main window.
    static Actions* fromWidget(QWidget* widget);
    static QAction* action(const QString& name, QWidget* widget);
    static void setActionEnabled(const QString& name, QWidget* widget, bool enabled);

    static constexpr const char* flagsProperty = "actionflags";

private:
    // Guarded, so that an action deleted by someone else is only dropped from the table.
    QHash<QString, QPointer<QAction>> m_actions;
};

} // namespace zor::gui
