/*
 * Gives single-value parameters their common base, which reports LEAF as its type and Basic as its
 * leaf kind.
 */
#include "Leaf.h"

namespace zor::param {

// The order follows the values of TypeE: Output is 3 and finds the fourth text.
const EnumStrings<Leaf::TypeE> Leaf::typeNames([] {
    return QStringList{
        QStringLiteral("Basic"),  QStringLiteral("Input"), QStringLiteral("RunTime-Input"),
        QStringLiteral("Output"), QStringLiteral("Ref"),   QStringLiteral("UI"),
    };
});

Leaf::Leaf(Param* parent, const QString& name)
    : Param(parent, name)
{}

Leaf::~Leaf() = default;

Param::TypeE Leaf::type() const
{
    return LEAF;
}

Leaf::TypeE Leaf::leafType() const
{
    return Basic;
}

} // namespace zor::param
