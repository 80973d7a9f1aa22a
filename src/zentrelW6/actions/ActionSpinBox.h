#pragma once

#include <QList>
#include <QPointer>
#include <QWidgetAction>

class QSpinBox;

// A widget action that shows an integer spin box in each menu or tool bar holding it. A number typed by the user is
// stored and triggers the action; numbers the action pushes into its spin boxes never do.
class ActionSpinBox : public QWidgetAction
{
    Q_OBJECT

public:
    explicit ActionSpinBox(QObject* parent);
    ActionSpinBox(const QString& text, QObject* parent);
    ActionSpinBox(const QIcon& icon, const QString& text, QObject* parent);
    ~ActionSpinBox() override;

    int value() const;
    void setValue(int value);
    // The spin boxes show the value clamped to the range; the action keeps the value it was given.
    void setRange(int minimum, int maximum);

public Q_SLOTS:
    void slotActionValueChanged(int value);

protected:
    QWidget* createWidget(QWidget* parent) override;
    void deleteWidget(QWidget* widget) override;

private:
    void start();

    bool m_updating = false;
    int m_value = 0;
    int m_minimum = 0;
    int m_maximum = 1;
    QList<QPointer<QSpinBox>> m_spinBoxes;
};
