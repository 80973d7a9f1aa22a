#pragma once

#include "param/leaf/LeafOutput.h"
#include "param/leaf/LinkableAxisOwner.h"
#include "param/value/StCursorLink.h"

#include <QList>
#include <QPointer>

namespace zor::cursor {

// One coordinate of a cursor position as a computed leaf that the position reads and writes, and that can be joined
// with the same coordinate of other positions into a chain: when one leaf of a chain changes, it hands its value to
// both neighbours, which hand it on, so that linked cursors move together along that axis.
//
// The members are defined in LeafLinkableAxisImpl.h and instantiated in LeafLinkableAxis.cpp.
template <class T>
class LeafLinkableAxis : public param::LeafOutput<T>
{
    ZOR_PARAM_TYPE_NAMES(LeafLinkableAxis<T>, param::LeafOutput<T>)

public:
    using TType = T;

    // parent: the owning cursor position (or a group below it). Starts alone, with its "_ui" companion.
    LeafLinkableAxis(param::Param* parent, const QString& name);
    ~LeafLinkableAxis() override;

    // Joins this chain with other's and takes other's value; nothing when other is already in the chain, is this
    // leaf, or belongs to another scan on an axis that forbids it (logged). Inside a transaction.
    void linkTo(LeafLinkableAxis* other);
    // Leaves the chain; the neighbours are joined to each other.
    void unlink();
    // Appends the link to the previous leaf when that one belongs to another cursor.
    void appendLinks(QList<StCursorLink>& links) const;

    // A leaf linked to this one whose cursor was placed along its coordinate, or null: a default place takes its
    // value rather than part the chain.
    LeafLinkableAxis* placedInChain() const;

    LeafLinkableAxis* previous() const { return m_previous.data(); }
    LeafLinkableAxis* next() const { return m_next.data(); }

    // A zor::enums::Axis::E value.
    virtual int axisType() const = 0;
    // By default a leaf links only to leaves of cursors on the same scan.
    virtual bool crossScanLinkAllowed() const;

    // The cursor position above the leaf; raises zor::Exception when there is none.
    LinkableAxisOwner* owner() const;

    // Param
    bool isUiEnabled() const override;
    QString helpString() const override;
    QString contentsPrefix() const override;
    void notifyDependencyAffected(const param::Param* changed) override;

protected:
    // The typed leaf's own write (a computed leaf refuses writes): for the derived setValue.
    bool storeValue(const TType& value) { return param::LeafT<T>::setValue(value); }

private:
    // Hands this leaf's value to a neighbour without marking its cursor as positioned.
    void handTo(LeafLinkableAxis* neighbour);

    QPointer<LeafLinkableAxis> m_previous;
    QPointer<LeafLinkableAxis> m_next;
};

#define ZOR_LEAF_LINKABLE_AXIS_VALUE_TYPES(X)                                                                          \
    X(datatype::IntegerIndex)                                                                                          \
    X(datatype::TravelLength)                                                                                          \
    X(datatype::Position)                                                                                              \
    X(datatype::Amplitude)

#define ZOR_LEAF_LINKABLE_AXIS_EXTERN(Type) extern template class LeafLinkableAxis<Type>;
ZOR_LEAF_LINKABLE_AXIS_VALUE_TYPES(ZOR_LEAF_LINKABLE_AXIS_EXTERN)
#undef ZOR_LEAF_LINKABLE_AXIS_EXTERN

} // namespace zor::cursor
