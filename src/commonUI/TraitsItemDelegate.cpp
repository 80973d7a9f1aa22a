/*
 * Reads a leaf's traits out of a cell's value and writes its five limits as labelled text for the
 * view to paint.
 */
#include "commonUI/TraitsItemDelegate.h"

#include "param/leaf/Leaf.h"

namespace zor::param {

TraitsItemDelegate::TraitsItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{}

TraitsItemDelegate::~TraitsItemDelegate() = default;

QString TraitsItemDelegate::displayText(const QVariant& value, const QLocale&) const
{
    const Leaf::Traits traits = value.canConvert<Leaf::Traits>() ? value.value<Leaf::Traits>() : Leaf::Traits();
    // An index past the end gives an empty text, so a value without traits shows "min:, max:,
    // def:, step:, prec:".
    auto part = [&traits](int i) { return i < traits.size() ? traits.at(i).toString() : QString(); };
    return QStringLiteral("min:") + part(Leaf::Traits::Minimum) + QStringLiteral(", max:") +
           part(Leaf::Traits::Maximum) + QStringLiteral(", def:") + part(Leaf::Traits::Default) +
           QStringLiteral(", step:") + part(Leaf::Traits::Step) + QStringLiteral(", prec:") +
           part(Leaf::Traits::Decimals);
}

} // namespace zor::param
