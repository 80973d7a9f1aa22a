// The adjusted inputs of the unsigned, lapse and position values.

#include "param/leaf/LeafInputAdj.h"

#include "param/leaf/LeafOutputImpl.h"
#include "param/Transaction.h"

namespace zor::param {

template <class T>
LeafInputAdj<T>::RealLeaf::RealLeaf(LeafInputAdj* owner, const TType& initial)
    : LeafInput<T>(owner, QStringLiteral("realLeaf"), initial)
{}

template <class T>
LeafInputAdj<T>::RealLeaf::~RealLeaf() = default;

template <class T>
int LeafInputAdj<T>::RealLeaf::decimals() const
{
    // Asks the owner on each call, so the raw value follows a decimals override in a derived
    // class.
    return const_cast<RealLeaf*>(this)->template parent<LeafInputAdj>()->decimals();
}

template <class T>
LeafInputAdj<T>::LeafInputAdj(Param* parent, const QString& name, const TType& initial, bool withUi)
    : LeafOutput<T>(parent, name, withUi)
    , m_realLeaf(this, initial)
{
    // Ties the visible value to the raw one, so that a raw write reaches this leaf and its
    // adjusted value does not go stale.
    this->addDependency(&m_realLeaf);
}

// realLeaf, a member, goes first and detaches itself from this leaf.
template <class T>
LeafInputAdj<T>::~LeafInputAdj() = default;

template <class T>
void LeafInputAdj<T>::fromElement(const QDomElement& element)
{
    // Goes past the leaf's own loading, so a "leafValue" on this element is not applied.
    Param::fromElement(element);
}

template <class T>
bool LeafInputAdj<T>::isUiEnabled() const
{
    return !this->isLocked();
}

template <class T>
QString LeafInputAdj<T>::contentsPrefix() const
{
    return QStringLiteral("inputAdj:") + LeafT<T>::contentsPrefix();
}

template <class T>
bool LeafInputAdj<T>::setValue(const TType& value)
{
    Transaction guard;
    // The result speaks of the raw value: with a limit of 10, going from 12 to 15 is a raw change
    // although the visible value stays 10.
    return m_realLeaf.setValue(value);
}

template <class T>
bool LeafInputAdj<T>::recalculate() const
{
    TType raw;
    {
        // The guard covers just the copy of the raw value; adjust runs after it has ended.
        Transaction guard;
        raw = m_realLeaf.get();
    }
    this->storedValue() = adjust(raw);
    return true;
}

template class LeafInputAdj<BaseType<unsigned int>>;
template class LeafInputAdj<datatype::Lapse>;
template class LeafInputAdj<datatype::Position>;

} // namespace zor::param
