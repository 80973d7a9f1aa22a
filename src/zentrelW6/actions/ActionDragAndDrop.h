#pragma once

#include <QList>
#include <QPointer>
#include <QWidgetAction>

class QPushButton;

// A widget action that shows a push button in a menu: pressing it triggers the action and closes the menu.
class ActionDragAndDrop : public QWidgetAction
{
    Q_OBJECT

public:
    ActionDragAndDrop();
    // Hides the menu on a press and adds itself to the owner widget.
    ActionDragAndDrop(const QIcon& icon, const QString& toolTip, const QString& text, QWidget* owner, QObject* menu);
    ~ActionDragAndDrop() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    void signalHideMenu();

protected:
    QWidget* createWidget(QWidget* parent) override;
    void deleteWidget(QWidget* widget) override;

private:
    QPushButton* buttonOf(QObject* watched) const;

    QList<QPointer<QPushButton>> m_buttons;
};
