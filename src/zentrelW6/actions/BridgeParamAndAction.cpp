/*
 * Couples a parameter leaf and an action in both directions. A change of the leaf arrives in
 * slotParamSysChanged, and refreshAction copies value, choices or range into the action; a trigger
 * arrives in slotActionTriggered, and writeLeaf copies the action's state into the leaf. These two
 * and resetAction pick their branch by bridgeKindOf and, for choices and numbers, check the
 * action's class, so a pairing that does not fit leaves the value alone. Both ends are guarded
 * pointers, since either may be deleted before the bridge.
 */
#include "zentrelW6/actions/BridgeParamAndAction.h"

#include "param/Param.h"
#include "param/Transaction.h"
#include "param/enums/EnumVariant.h"
#include "param/leaf/Leaf.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "zentrelW6/actions/ActionChoiceList.h"
#include "zentrelW6/actions/ActionSpinBox.h"

#include <QAction>
#include <QCoreApplication>
#include <QStringList>

namespace {

enum class BridgeKind { None, Switch, Choice, Number };

// Chosen anew at every call: a bool leaf is enumerable too, but is always a switch.
BridgeKind bridgeKindOf(const zor::param::Param& param)
{
    const int type = param.valueMetaType();
    if (type == QMetaType::Bool)
        return BridgeKind::Switch;
    // Asked before the number types, so an enumerable int leaf becomes a list of choices and not a
    // spin box.
    const auto* leaf = dynamic_cast<const zor::param::Leaf*>(&param);
    if (leaf && leaf->isEnumerable())
        return BridgeKind::Choice;
    if (type == QMetaType::Int || type == QMetaType::UInt)
        return BridgeKind::Number;
    return BridgeKind::None;
}

bool bridgeValuesMatch(const QVariant& current, const QVariant& candidate)
{
    // Custom types are compared by the number inside their EnumVariant, and there is no match if
    // either side yields no valid variant; built-in types use QVariant's own comparison.
    if (current.userType() >= int(QMetaType::User)) {
        const zor::EnumVariant a(current);
        const zor::EnumVariant b(candidate);
        return a.isValid() && b.isValid() && a.value == b.value;
    }
    return current == candidate;
}

zor::param::Leaf::Traits bridgeTraitsOf(const zor::param::Param& param)
{
    const QVariant traits = param.property("traits");
    // A param without the property, or with one of another type, gets default traits.
    if (traits.userType() == qMetaTypeId<zor::param::Leaf::Traits>())
        return traits.value<zor::param::Leaf::Traits>();
    return zor::param::Leaf::Traits();
}

} // namespace

BridgeParamAndAction::BridgeParamAndAction(zor::param::Param* param, QAction* action)
    : QObject(nullptr)
    , m_param(param)
    , m_action(action)
{
    if (param) {
        // The connection is made inside a transaction that ends with this block; the refresh below
        // opens its own.
        zor::param::Transaction guard;
        param->connectAffected(this, SLOT(slotParamSysChanged()));
    }
    if (action)
        connect(action, &QAction::triggered, this, &BridgeParamAndAction::slotActionTriggered);
    // Shows the leaf's present state at once, without waiting for its first change.
    slotParamSysChanged();
}

BridgeParamAndAction::~BridgeParamAndAction()
{
    // An exception leaving a destructor would end the program.
    try {
        resetAction();
    } catch (const zor::Exception& e) {
        HLogger::error(QStringLiteral("Exception received in BridgeParamAndAction::~BridgeParamAndAction : ") +
                       e.message());
    }
    m_action.clear();
    m_param.clear();
}

void BridgeParamAndAction::resetAction()
{
    zor::param::Transaction guard;
    if (m_action) {
        // Cut first, so nothing the reset does to the action can come back as a trigger and write
        // into the leaf.
        m_action->disconnect(this);
        m_action->setEnabled(false);
        // Without the param its kind is unknown, and the action is only disconnected and disabled.
        if (m_param) {
            switch (bridgeKindOf(*m_param)) {
            case BridgeKind::Switch:
                m_action->setChecked(false);
                break;
            case BridgeKind::Choice:
                if (auto* list = qobject_cast<ActionChoiceList*>(m_action.data()))
                    list->clearChoices();
                break;
            case BridgeKind::Number:
                if (auto* spin = qobject_cast<ActionSpinBox*>(m_action.data())) {
                    spin->setRange(0, 1);
                    spin->setValue(0);
                }
                break;
            case BridgeKind::None:
                break;
            }
        }
    }
}

void BridgeParamAndAction::slotParamSysChanged()
{
    try {
        refreshAction();
    } catch (const zor::Exception& e) {
        HLogger::error(QStringLiteral("Exception received in BridgeParamAndAction::slotParamSysChanged : ") +
                       e.message());
    }
}

void BridgeParamAndAction::slotActionTriggered()
{
    try {
        writeLeaf();
    } catch (const zor::Exception& e) {
        HLogger::error(QStringLiteral("Exception received in BridgeParamAndAction::slotActionTriggered : ") +
                       e.message());
    }
}

void BridgeParamAndAction::refuseChoice(const QString& name, const QString& reason)
{
    if (reason.isEmpty())
        m_refusals.remove(name);
    else
        m_refusals.insert(name, reason);
    // The refresh sets the choices anew from the leaf, so a refusal just removed is simply not
    // applied again.
    slotParamSysChanged();
}

void BridgeParamAndAction::refreshAction()
{
    zor::param::Transaction guard;
    if (!m_action || !m_param)
        return;
    zor::param::Param& param = *m_param;
    switch (bridgeKindOf(param)) {
    case BridgeKind::Switch:
        // setChecked emits toggled but not triggered, so showing the value does not write it back.
        m_action->setChecked(param.value().toBool());
        break;
    case BridgeKind::Choice:
        if (auto* list = qobject_cast<ActionChoiceList*>(m_action.data())) {
            const auto& leaf = dynamic_cast<const zor::param::Leaf&>(param);
            const zor::param::Leaf::ChoiceList choices = leaf.enumValues(true);
            const QVariant current = param.value();
            QStringList names;
            QList<QVariant> values;
            // Stays -1 when no choice equals the current value.
            int currentIndex = -1;
            for (const zor::param::Leaf::Choice& choice : choices) {
                if (bridgeValuesMatch(current, choice.second))
                    currentIndex = names.size();
                names.append(QCoreApplication::translate("List_Member", choice.first.toUtf8().constData()));
                values.append(choice.second);
            }
            list->setChoices(currentIndex, names, values);
            for (auto refused = m_refusals.cbegin(); refused != m_refusals.cend(); ++refused)
                list->refuseChoice(refused.key(), refused.value());
        }
        break;
    case BridgeKind::Number:
        if (auto* spin = qobject_cast<ActionSpinBox*>(m_action.data())) {
            // The value goes in before the range: coming from 0 to 1, a 7 shows as 1 at first but
            // is stored as 7, and setRange then puts the stored 7 into the widened box.
            spin->setValue(param.value().toInt());
            const zor::param::Leaf::Traits traits = bridgeTraitsOf(param);
            spin->setRange(traits.value(zor::param::Leaf::Traits::Minimum).toInt(),
                           traits.value(zor::param::Leaf::Traits::Maximum).toInt());
        }
        break;
    case BridgeKind::None:
        break;
    }
    // Applied for every kind, None included.
    m_action->setEnabled(param.isEnabled(nullptr));
}

void BridgeParamAndAction::writeLeaf()
{
    zor::param::Transaction guard;
    if (!m_action || !m_param)
        return;
    switch (bridgeKindOf(*m_param)) {
    case BridgeKind::Switch:
        // Qt flips a checkable action before it emits triggered, so this is already the new state.
        m_param->setValue(QVariant(m_action->isChecked()));
        break;
    case BridgeKind::Choice:
        if (auto* list = qobject_cast<ActionChoiceList*>(m_action.data()))
            m_param->setValue(list->value());
        break;
    case BridgeKind::Number:
        if (auto* spin = qobject_cast<ActionSpinBox*>(m_action.data()))
            m_param->setValue(QVariant(spin->value()));
        break;
    case BridgeKind::None:
        break;
    }
}
