/*
 * Creates the two feature leaves, sets them to true and 2, and then locks them.
 */
#include "device/Features.h"

#include "param/Transaction.h"

namespace zor::device {

Features::Features(param::Param* parent, const QString& name)
    : Param(parent, name)
{
    hasVGAPort = new param::LeafT<BaseType<bool>>(this, QStringLiteral("hasVGAPort"), false);
    nbBatteries = new param::LeafT<BaseType<unsigned int>>(this, QStringLiteral("nbBatteries"), 0u);
    {
        // The inner scope ends this transaction before the next begins, so neither is still open
        // when the leaves are locked.
        param::Transaction guard;
        hasVGAPort->setValue(BaseType<bool>(true));
    }
    {
        param::Transaction guard;
        nbBatteries->setValue(BaseType<unsigned int>(2u));
    }
    hasVGAPort->setLockState(LOCKED);
    nbBatteries->setLockState(LOCKED);
}

} // namespace zor::device
