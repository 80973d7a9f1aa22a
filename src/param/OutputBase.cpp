#include "param/OutputBase.h"

#include "param/leaf/Leaf.h"
#include "param/Transaction.h"

#include <QStringList>

namespace zor::param {

OutputBase::OutputBase(Param* parent, const QString& name)
    : Param(parent, name)
    , m_inputWatcher(this, QStringLiteral("inputWatcher_") + name)
{
    Transaction guard;
    addDependency(&m_inputWatcher);
    // A new output is affected in the transaction that builds it. Outside one it is just dirty: it has no
    // dependents to tell yet, and closing a transaction here would validate an object still being built.
    if (Transaction::depth() > 1)
        markAffected(false);
}

OutputBase::~OutputBase() = default;

void OutputBase::addInput(Param* input)
{
    m_inputWatcher.addDependency(input);
}

void OutputBase::removeInput(Param* input)
{
    m_inputWatcher.removeDependency(input);
}

void OutputBase::ensureInput(Param* input)
{
    if (!dependsOn(input))
        addInput(input);
}

bool OutputBase::inputsValid() const
{
    const auto inputs = m_inputWatcher.dependencyList();
    for (const Param* input : inputs) {
        if (!input->isValid())
            return false;
    }
    return true;
}

void OutputBase::refresh() const
{
    if (!m_dirty)
        return;
    if (!inputsValid())
        return;
    if (!recalculate())
        return;
    m_inputWatcher.rearm(nextModificationStamp());
    m_dirty = false;
}

bool OutputBase::isEnabled(const Param* /*child*/) const
{
    return false;
}

Param::TypeE OutputBase::type() const
{
    return OUTPUT;
}

void OutputBase::notifyDependencyAffected(const Param* dependency)
{
    m_dirty = true;
    setModificationStamp(nextModificationStamp());
    Param::notifyDependencyAffected(dependency);
}

int OutputBase::validate(QString& reason) const
{
    refresh();
    if (!m_dirty)
        return Param::validate(reason);
    if (reason.isNull())
        return 0;
    if (!m_failureText.isNull()) {
        reason += m_failureText;
        return 0;
    }
    // Each refused input says why in a sentence of its own, once.
    const auto inputs = m_inputWatcher.dependencyList();
    QStringList reasons;
    for (const Param* input : inputs) {
        QString own(QLatin1String(""));
        if (input->isValid(own))
            continue;
        // A value with a display companion is explained by it, in the user's units.
        const auto* leaf = dynamic_cast<const Leaf*>(input);
        if (leaf && leaf->uiLeaf() && leaf->uiLeaf() != leaf) {
            QString shown(QLatin1String(""));
            if (!leaf->uiLeaf()->isValid(shown) && !shown.isEmpty())
                own = shown;
        }
        if (!own.isEmpty() && !reasons.contains(own) && !reason.contains(own))
            reasons << own;
    }
    reasons.sort();
    if (!reasons.isEmpty())
        reason += (reason.isEmpty() || reason.endsWith(QLatin1Char(' ')) || reason.endsWith(QLatin1Char('\n'))
                       ? QString()
                       : QStringLiteral("\n")) +
                  reasons.join(QLatin1Char('\n'));
    if (reason.isEmpty())
        reason += tr("%1 tried to recalculate but failed, most likely one of the inputs is invalid").arg(uiNameLong());
    return 0;
}

} // namespace zor::param
