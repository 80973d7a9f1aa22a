#pragma once

#include "param/Param.h"

#include <QAction>
#include <QMap>
#include <QObject>
#include <QPointer>

// Keeps one action in step with one parameter leaf while it lives: the action shows the leaf's value and enabled
// state, and triggering it writes the action's state into the leaf. A bool leaf pairs with a checkable action, an
// enumerable leaf with an ActionChoiceList, an int or unsigned leaf with an ActionSpinBox; any other pairing only
// mirrors the enabled state. Deleting the bridge disables and resets the action.
class BridgeParamAndAction : public QObject
{
    Q_OBJECT

public:
    BridgeParamAndAction(zor::param::Param* param, QAction* action);
    ~BridgeParamAndAction() override;

    zor::param::Param* param() const { return m_param.data(); }
    QAction* action() const { return m_action.data(); }
    // A choice of the leaf that this view cannot do, greyed with the reason at every refresh; an empty reason
    // offers it again.
    void refuseChoice(const QString& name, const QString& reason);

public Q_SLOTS:
    void slotParamSysChanged();
    void slotActionTriggered();

private:
    // Each runs inside a transaction of its own; the slots and the destructor keep exceptions from leaving them.
    void refreshAction();
    void writeLeaf();
    void resetAction();

    QPointer<zor::param::Param> m_param;
    QPointer<QAction> m_action;
    QMap<QString, QString> m_refusals;
};
