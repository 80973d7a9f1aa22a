// The linkable cursor axes of the index, travel-length, position and amplitude coordinates.

#include "param/leaf/LeafLinkableAxis.h"

#include "param/enums/Enum.h"
#include "param/enums/EnumsView.h"
#include "param/leaf/LeafOutputImpl.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"

namespace zor::cursor {

LinkableAxisOwner::~LinkableAxisOwner() = default;

namespace {

// A change runs from the leaf that was written along its chains (and on through the moves they cause). Whether the
// cursor it started at was placed decides for every leaf it reaches, not each hop: a placed cursor's move passes
// through a linked cursor that was never placed.
struct LinkHandOver
{
    int depth = 0;
    bool fromPlacedCursor = true;
};

thread_local LinkHandOver linkHandOver;

} // namespace

template <class T>
LeafLinkableAxis<T>::LeafLinkableAxis(param::Param* parent, const QString& name)
    : param::LeafOutput<T>(parent, name, true)
{}

template <class T>
LeafLinkableAxis<T>::~LeafLinkableAxis()
{
    unlink();
}

template <class T>
LinkableAxisOwner* LeafLinkableAxis<T>::owner() const
{
    auto* self = const_cast<LeafLinkableAxis*>(this);
    for (param::Param* p = self->template parent<param::Param>(); p; p = p->parentParam()) {
        if (auto* found = dynamic_cast<LinkableAxisOwner*>(p))
            return found;
    }
    throw Exception(this->path() + QStringLiteral(" is not inside a cursor position"), Exception::MissingParent);
}

template <class T>
bool LeafLinkableAxis<T>::crossScanLinkAllowed() const
{
    return false;
}

template <class T>
bool LeafLinkableAxis<T>::isUiEnabled() const
{
    return !this->isLocked();
}

template <class T>
QString LeafLinkableAxis<T>::helpString() const
{
    return owner()->coordinateHelp(this->uiNameLong());
}

template <class T>
QString LeafLinkableAxis<T>::contentsPrefix() const
{
    const QString kind =
        Enum<param::Leaf::TypeE, param::Leaf::TypeE(6), &param::Leaf::typeNames>(this->leafType()).toString();
    const QString number = std::is_same_v<T, datatype::IntegerIndex> ? QStringLiteral("int") : QStringLiteral("double");
    return QStringLiteral("LeafLinkableAxis:") + kind + QLatin1Char(':') + number;
}

template <class T>
void LeafLinkableAxis<T>::handTo(LeafLinkableAxis* neighbour)
{
    LinkableAxisOwner* theirs = neighbour->owner();
    const bool wasPositioned = theirs->cursorWasPositioned();
    // A default place never moves a cursor that was placed along this coordinate: which of two linked cursors a
    // view places first must not decide where both end up.
    if (!linkHandOver.fromPlacedCursor && wasPositioned && theirs->cursorWasPositionedAlong(axisType()))
        return;
    struct Deeper
    {
        Deeper() { ++linkHandOver.depth; }
        ~Deeper() { --linkHandOver.depth; }
    } deeper;
    neighbour->setValue(this->get());
    if (!wasPositioned)
        theirs->setCursorWasPositioned(false);
}

template <class T>
LeafLinkableAxis<T>* LeafLinkableAxis<T>::placedInChain() const
{
    for (LeafLinkableAxis* p = m_previous.data(); p; p = p->m_previous.data())
        if (p->owner()->cursorWasPositionedAlong(axisType()))
            return p;
    for (LeafLinkableAxis* n = m_next.data(); n; n = n->m_next.data())
        if (n->owner()->cursorWasPositionedAlong(axisType()))
            return n;
    return nullptr;
}

template <class T>
void LeafLinkableAxis<T>::notifyDependencyAffected(const param::Param* changed)
{
    param::LeafOutput<T>::notifyDependencyAffected(changed);
    if (this->isOnDeathRow() || (changed && changed->isOnDeathRow()))
        return;
    if (!m_previous && !m_next)
        return;
    if (linkHandOver.depth == 0) {
        linkHandOver.fromPlacedCursor = owner()->cursorWasPositioned();
        // A cursor not yet placed that moves by itself (its view's default place) while a cursor linked to it was
        // placed takes the placed one's value again: else it would carry the other cursors that follow the placed
        // one away from it, and the views would part from where the user put them.
        if (!linkHandOver.fromPlacedCursor) {
            if (LeafLinkableAxis* placed = placedInChain(); placed && !(placed->get() == this->get())) {
                struct Deeper
                {
                    Deeper() { ++linkHandOver.depth; }
                    ~Deeper() { --linkHandOver.depth; }
                } deeper;
                this->setValue(placed->get());
                owner()->setCursorWasPositioned(false);
                return;
            }
        }
    }
    if (LeafLinkableAxis* p = m_previous.data())
        handTo(p);
    if (LeafLinkableAxis* n = m_next.data())
        handTo(n);
}

template <class T>
void LeafLinkableAxis<T>::linkTo(LeafLinkableAxis* other)
{
    // Linking to itself or into its own chain would make a cycle.
    if (!other || other == this)
        return;
    param::Transaction guard;
    LinkableAxisOwner* mine = owner();
    if (!crossScanLinkAllowed()) {
        LinkableAxisOwner* theirs = other->owner();
        if (!mine->checkIfSameScan(*theirs)) {
            const QString axisName =
                Enum<enums::Axis::E, enums::Axis::_E_COUNT, &enums::Axis::strings>(enums::Axis::E(axisType()))
                    .toString();
            HLogger::error(QStringLiteral("Trying to link cursors from different scans in an axis that is prohibited "
                                          " session::CursorPos linkTo cursorID1[%1]=%2  cursorID2[%3]=%4  %5")
                               .arg(theirs->cursorLayoutId())
                               .arg(theirs->pointIndex())
                               .arg(mine->cursorLayoutId())
                               .arg(mine->pointIndex())
                               .arg(axisName));
            return;
        }
    }
    for (LeafLinkableAxis* p = this; p; p = p->m_previous.data())
        if (p == other)
            return;
    for (LeafLinkableAxis* n = this; n; n = n->m_next.data())
        if (n == other)
            return;
    LeafLinkableAxis* head = other;
    while (head->m_previous)
        head = head->m_previous.data();
    LeafLinkableAxis* tail = this;
    while (tail->m_next)
        tail = tail->m_next.data();
    head->m_previous = tail;
    tail->m_next = head;
    const bool wasPositioned = mine->cursorWasPositioned();
    this->setValue(other->get());
    if (!wasPositioned)
        mine->setCursorWasPositioned(false);
}

template <class T>
void LeafLinkableAxis<T>::unlink()
{
    LeafLinkableAxis* p = m_previous.data();
    LeafLinkableAxis* n = m_next.data();
    if (p && p != this)
        p->m_next = n;
    if (n && n != this)
        n->m_previous = p;
    m_previous = nullptr;
    m_next = nullptr;
}

template <class T>
void LeafLinkableAxis<T>::appendLinks(QList<StCursorLink>& links) const
{
    LeafLinkableAxis* p = m_previous.data();
    if (!p)
        return;
    try {
        param::Transaction guard;
        const LinkableAxisOwner* mine = owner();
        const LinkableAxisOwner* theirs = p->owner();
        const int id = mine->cursorLayoutId();
        const int previousId = theirs->cursorLayoutId();
        if (id != previousId)
            links.append(StCursorLink{id, mine->pointIndex(), previousId, theirs->pointIndex(), axisType()});
    } catch (const Exception&) {
        // A leaf outside a cursor position has no link to save.
    }
}

template class LeafLinkableAxis<datatype::IntegerIndex>;
template class LeafLinkableAxis<datatype::TravelLength>;
template class LeafLinkableAxis<datatype::Position>;
template class LeafLinkableAxis<datatype::Amplitude>;

} // namespace zor::cursor
