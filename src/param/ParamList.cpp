/*
 * Keeps an ordered list of child parameters between two size limits and lets a transaction undo
 * changes to it. The live items are in children(), the last committed ones in
 * m_preTransactionChildren; commit deletes committed items that were dropped, and rollback deletes
 * new ones and restores the old list with its order. XML comes in through fromElement, which
 * matches elements to items by tag name and leaves creating or replacing an item to
 * applyElementToChild. Flags tell the callbacks who is acting: m_creatingItem and m_deletingItems
 * mark the list's own work, and m_loadingFromElement holds back change notices until a load is
 * finished.
 */
#include "param/ParamList.h"

#include "param/xml/ChildElementCount.h"
#include "param/ChildNotFoundException.h"
#include "param/xml/ElementDepthGuard.h"
#include "param/FactoryT.h"
#include "param/ParamDoc.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace zor::param {

namespace {

const char* const listTextContext = "zor::param::ParamList";

// Shared by every list and never reset, so generated names are never reused within a run. Touched under the
// parameter lock only.
quint64 generatedNameCounter = 0;

} // namespace

ParamList::ParamList(Param* parent, const QString& name, unsigned minQty, unsigned maxQty)
    : Param(parent, name)
    , m_maxQty(maxQty)
    , m_minQty(minQty)
{
    Transaction guard;
    // Fills the list up to its minimum. Stopping at the first failure matters, because the size
    // would not grow and the loop would not end.
    while (unsigned(children().size()) < m_minQty) {
        if (!addNewItem(QString()))
            break;
    }
    markAffected(false);
}

ParamList::~ParamList()
{
    prepareToDie();
    // Tells childRemoved that the list itself is deleting, so that it doesn't edit the list being
    // emptied here. Deleting from the committed list also covers items removed in a transaction
    // that is still open, which are no longer in children().
    m_deletingItems = true;
    while (!m_preTransactionChildren.isEmpty())
        delete m_preTransactionChildren.takeLast();
}

Param* ParamList::operator[](unsigned index)
{
    // The index is unsigned, so a negative number passed in becomes a huge one and is refused by
    // the same test.
    if (index >= unsigned(children().size())) {
        throw ChildNotFoundException(path() + QStringLiteral(".operator[") + QString::number(index) +
                                     QStringLiteral("] out of bounds"));
    }
    return children().at(int(index));
}

bool ParamList::hasChild(const QString& name)
{
    // Without the throwing look-up: a miss is the common answer (every cursor is first looked for among the
    // annotations), and a thrown exception costs more than going through the children.
    return findChild(name, 0) != nullptr;
}

Param* ParamList::addNamedChild(const QString& name, const QString& typeName)
{
    Transaction guard;
    // A missing name or factory is logged and answered with null. A factory that fails to deliver
    // an item is treated as misuse and throws instead, so callers have to expect both.
    if (name.isNull()) {
        HLogger::error(
            QStringLiteral("%1.%2 cannot add a param with no name").arg(path(), QStringLiteral("addNamedChild")));
        return nullptr;
    }
    const QString className = typeName.isNull() ? defaultItemTypeName() : typeName;
    Factory* factory = elementFactory();
    if (!factory) {
        HLogger::error(QStringLiteral("%1.%2 cannot add a param named \"%3\" since no factory exists for type ")
                           .arg(path(), QStringLiteral("addNamedChild"), name) +
                       className);
        return nullptr;
    }
    // Remembers the current items so that endModifyChildren can tell whether the list really
    // changed. Both calls stay paired on the exception path too.
    beginModifyChildren();
    Param* item = nullptr;
    // While this is set, childAdded doesn't count the new item as committed. Without it, rollback
    // would keep an item that the transaction had created.
    m_creatingItem = true;
    try {
        // The list doesn't insert the item itself. Constructing it with this list as parent
        // attaches it, at the end, and replaceChild and applyElementToChild rely on that position.
        item = factory->newInstance(this, name, className);
    } catch (...) {
        m_creatingItem = false;
        endModifyChildren();
        throw;
    }
    m_creatingItem = false;
    endModifyChildren();
    if (!item)
        throw zor::Exception(path() + QStringLiteral(".addChild(") + name + QStringLiteral(") failed"),
                             zor::Exception::Misuse);
    return item;
}

Param* ParamList::addNewItem(const QString& typeName)
{
    const QString element = elementTypeName();
    // Names follow the element type. Only a list of plain Param items uses the requested type
    // instead, as the generic name would say little about the item.
    const QString base = (element == Param::staticTypeName() && !typeName.isEmpty()) ? typeName : element;
    Transaction guard;
    return addNamedChild(uniqueItemName(base), typeName);
}

Param* ParamList::addNewItem(const QString& baseName, const QString& typeName)
{
    Transaction guard;
    return addNamedChild(uniqueItemName(baseName), typeName);
}

QString ParamList::uniqueItemName(const QString& baseName)
{
    Transaction guard;
    QString base = baseName;
    // A type name can contain a scope separator, and a::B becomes a_B before it serves as part of
    // an item name.
    base.replace(QLatin1String("::"), QLatin1String("_"), Qt::CaseSensitive);
    for (;;) {
        // The number has at least three digits: with the base Item, 7 gives Item007 and 1234 gives
        // Item1234. The counter moves on even if the candidate turns out to be taken, so each
        // round tries a new one.
        const QString candidate = base + QStringLiteral("%1").arg(generatedNameCounter, 3, 10, QLatin1Char('0'));
        ++generatedNameCounter;
        QStringList components{candidate};
        if (!resolvePath(components))
            return candidate;
    }
}

void ParamList::removeChild(Param* child)
{
    Transaction guard;
    QList<Param*>& kids = children();
    if (kids.isEmpty())
        throw zor::Exception(path() + QStringLiteral(".removeChild called when list is empty"), zor::Exception::Misuse);
    // Null stands for the last item, which is how clear and setQty shrink the list from its end.
    if (!child)
        child = kids.last();
    // Checked before anything changes: a parameter that is not an item must not end up on death row.
    if (!kids.contains(child)) {
        throw zor::Exception(path() + QStringLiteral(".removeChild(") + child->objectName() +
                                 QStringLiteral(") child not found"),
                             zor::Exception::Misuse);
    }
    // The item may already be deleted when this returns, so neither this method nor its caller may
    // use the pointer afterwards.
    detachItem(child);
    noteRemoval();
}

void ParamList::removeChildren(const QList<Param*>& items)
{
    Transaction guard;
    if (items.isEmpty())
        return;
    // All items are checked before the first one is removed, so a wrong entry throws with the list
    // unchanged. This is a reference, so the second loop sees each removal and skips repeats by
    // address, without touching an item that is already gone.
    const QList<Param*>& kids = children();
    for (Param* child : items) {
        if (!child || !kids.contains(child)) {
            throw zor::Exception(path() + QStringLiteral(".removeChildren: ") +
                                     (child ? child->objectName() : QStringLiteral("a null item")) +
                                     QStringLiteral(" is not an item"),
                                 zor::Exception::Misuse);
        }
    }
    for (Param* child : items) {
        // An item named twice went the first time.
        if (kids.contains(child))
            detachItem(child);
    }
    // One stamp and one change notice for the whole batch, where separate removeChild calls would
    // give one for each item.
    noteRemoval();
}

void ParamList::noteRemoval()
{
    setModificationStamp(nextModificationStamp());
    // During a load the notice is held back; fromElement sends a single one when it is finished.
    if (!m_loadingFromElement)
        markAffected(false);
}

void ParamList::detachItem(Param* child)
{
    child->putOnDeathRow();
    // The name look-up must be forgotten while the child still exists, because its name is needed
    // here and a cached pointer could outlive it.
    forgetCachedChild(child->objectName());
    children().removeAll(child);
    // A committed item only leaves the live list. It stays in m_preTransactionChildren until
    // commit deletes it or rollback brings it back.
    if (!m_preTransactionChildren.contains(child)) {
        // Created in this transaction: nothing to restore, so it goes at once.
        child->prepareToDie();
        m_deletingItems = true;
        delete child;
        m_deletingItems = false;
    }
}

void ParamList::clear()
{
    Transaction guard;
    // Doesn't stop at the minimum quantity. A list left too short is reported by validateList.
    while (!children().isEmpty())
        removeChild(nullptr);
}

bool ParamList::setQty(unsigned qty, const QString& typeName)
{
    Transaction guard;
    // Only the maximum is enforced here, before anything changes. A quantity below the minimum is
    // carried out and left for validation to refuse.
    if (qty > m_maxQty)
        refuseQuantity(qty);
    bool changed = false;
    // Shrinking and growing both happen at the end: with five items, a quantity of 3 drops the
    // last two and 7 appends two, and the others keep their places.
    while (unsigned(children().size()) > qty) {
        removeChild(nullptr);
        changed = true;
    }
    while (unsigned(children().size()) < qty) {
        if (unsigned(children().size()) > 2u * m_maxQty)
            break;
        // Gives up at the first item that can't be made. The result still says whether earlier
        // rounds changed the list.
        if (!addNewItem(typeName)) {
            HLogger::error(path() + QStringLiteral(".setQty(") + QString::number(qty) +
                           QStringLiteral(") new failure T=") + elementTypeName());
            break;
        }
        changed = true;
    }
    return changed;
}

Param* ParamList::replaceChild(Param* old, const QString& typeName)
{
    Transaction guard;
    if (children().isEmpty())
        throw zor::Exception(path() + QStringLiteral(".replaceChild called when list is empty"),
                             zor::Exception::Misuse);
    if (!old)
        throw zor::Exception(QStringLiteral("%1.replaceChild(\"NULL\") invalid argument").arg(path()),
                             zor::Exception::Misuse);
    // Nothing to do for an equal type, and the item comes back unchanged. This is decided before
    // the item is looked up in the list.
    if (old->typeName() == typeName)
        return old;
    const int i = children().indexOf(old);
    if (i < 0) {
        throw zor::Exception(path() + QStringLiteral(".replaceChild(") + old->objectName() +
                                 QStringLiteral(") child not found"),
                             zor::Exception::Misuse);
    }
    // The new item takes the name of the old one while both are in the list. The name is ambiguous
    // until removeChild below, so the code works with pointers and positions.
    Param* replacement = addNamedChild(old->objectName(), typeName);
    if (!replacement)
        return nullptr;
    // The new item was appended, so swapping it with the old one gives it the right place and
    // moves the old one to the end. Replacing B in A, B, C goes through A, B, C, N to A, N, C, B
    // and then, after the removal, A, N, C.
    children().swapItemsAt(i, children().size() - 1);
    // The snapshot must be taken before the old item is removed, as removal may delete it. The
    // replacement role is what makes applyTo let identities in the snapshot be followed.
    const ParamDoc snapshot(old, ParamDoc::replacement);
    snapshot.applyTo(replacement);
    removeChild(old);
    return replacement;
}

void ParamList::requireClass(const QString& className, const QString& itemName) const
{
    Factory* factory = elementFactory();
    // Lets a caller refuse an unknown class before it changes anything. Without a factory it says
    // nothing and leaves that case to the caller.
    if (factory && !factory->creator(className)) {
        throw zor::Exception(
            QStringLiteral("%1: unknown class \"%2\" for the item \"%3\"").arg(path(), className, itemName),
            zor::Exception::StorageError);
    }
}

Param* ParamList::applyElementToChild(const QDomElement& element, Param* child)
{
    Transaction guard;
    Factory* factory = elementFactory();
    if (!factory)
        throw zor::Exception(path() + QStringLiteral(".applyElementToChild but no param factory to help"),
                             zor::Exception::Misuse);
    const QString classKey = QStringLiteral("class");
    QString className;
    // The class written in the element wins, then that of the existing item, then the default of
    // the list.
    if (element.hasAttribute(classKey))
        className = element.attribute(classKey);
    else
        className = child ? child->typeName() : defaultItemTypeName();
    const unsigned version = versionAttribute(element);

    int position = -1;
    if (child) {
        position = children().indexOf(child);
        const QString childClass = child->typeName();
        bool sameClass = childClass == className;
        if (!sameClass) {
            // Two class names that lead to the same creator count as the same class, so an item
            // stored under another name for its type is kept and not rebuilt.
            const Factory::Creator wanted = factory->creator(className);
            sameClass = wanted && wanted == factory->creator(childClass);
        }
        // A different element version also leads to a new item, even for the same class. The class
        // is checked before the removal, so an unknown one doesn't cost the existing item.
        if (!sameClass || child->elementVersion() != version) {
            requireClass(className, element.tagName());
            removeChild(child);
            child = nullptr;
        }
    }
    if (!child) {
        requireClass(className, element.tagName());
        child = addNamedChild(element.tagName(), className);
        if (!child)
            return nullptr;
        // A rebuilt item was appended and is moved back to the place of the one it replaces. With
        // four items and position 1, the removal leaves three, the new item lands at 3 and is
        // moved to 1.
        if (position >= 0) {
            const int now = children().indexOf(child);
            if (now != position && position < children().size())
                children().move(now, position);
        }
    }
    // Checked before any content is read. The item returned may not be the one passed in, so
    // callers must go on with the result.
    child->checkElementVersion(version);
    child->fromElement(element);
    return child;
}

Param* ParamList::applyDocToChild(const ParamDoc& doc, Param* child)
{
    if (!child)
        throw zor::Exception(path() + QStringLiteral(".applyDocToChild without child"), zor::Exception::Misuse);
    Transaction guard;
    // QDom handles share their nodes, so renaming the root directly would change the caller's
    // document. The clone gets the child's name because a rebuilt item is named after the tag.
    QDomElement copy = doc.documentElement().cloneNode(true).toElement();
    copy.setTagName(child->objectName());
    return applyElementToChild(copy, child);
}

void ParamList::applyElementToItems(const QDomElement& element)
{
    Transaction guard;
    const unsigned wanted = childElementCount(element);
    if (wanted > m_maxQty)
        refuseQuantity(wanted);
    // Matches elements to items by position instead of by name. Each tag in the clone is
    // overwritten with the name of the item at that place, and new items are made for the surplus.
    // With items A and B and three elements, the first two become A and B and the third takes a
    // generated name. fromElement then finds each by name and removes items left without an
    // element.
    QDomElement copy = element.cloneNode(true).toElement();
    int i = 0;
    for (QDomElement e = copy.firstChildElement(); !e.isNull(); e = e.nextSiblingElement(), ++i) {
        if (i < children().size()) {
            e.setTagName(children().at(i)->objectName());
            continue;
        }
        const QString className =
            e.hasAttribute(QStringLiteral("class")) ? e.attribute(QStringLiteral("class")) : elementTypeName();
        requireClass(className, e.tagName());
        Param* item = addNewItem(className);
        if (!item)
            break;
        e.setTagName(item->objectName());
    }
    fromElement(copy);
}

void ParamList::sortChildren()
{
    beginModifyChildren();
    QList<Param*>& kids = children();
    // Plain string order, so Item10 comes before Item9. Sorting a list that is already in order
    // gives no new stamp, and rollback brings back the previous order.
    std::sort(kids.begin(), kids.end(),
              [](const Param* a, const Param* b) { return a->objectName() < b->objectName(); });
    endModifyChildren();
}

void ParamList::beginModifyChildren()
{
    // There is one snapshot per list, so a second begin before the matching end would overwrite
    // it.
    m_childrenBeforeModify = children();
}

void ParamList::endModifyChildren()
{
    // Compares the pointers and their order, so a reordering counts as a change just as an added
    // item does.
    if (m_childrenBeforeModify != children())
        setModificationStamp(nextModificationStamp());
    if (!m_loadingFromElement)
        markAffected(false);
}

QString ParamList::quantityText(unsigned count) const
{
    return uiNameLong() + QStringLiteral(": ") +
           QCoreApplication::translate(listTextContext, "Item quantity in list (%1) out of range (min:%2 max:%3).")
               .arg(QString::number(count), QString::number(m_minQty), QString::number(m_maxQty));
}

void ParamList::refuseQuantity(unsigned count) const
{
    throw zor::Exception(quantityText(count), zor::Exception::StorageError);
}

bool ParamList::validateList(bool checkItems, QString& reason) const
{
    Transaction guard;
    const unsigned count = unsigned(children().size());
    // Both limits are allowed values. The count is tested first, so a list of the wrong size is
    // refused without looking at its items.
    if (count < m_minQty || count > m_maxQty) {
        // A null string means that the caller doesn't want the explanation, so the text isn't
        // built.
        if (!reason.isNull())
            reason = quantityText(count);
        return false;
    }
    return checkItems ? Param::isValid(reason) : true;
}

QString ParamList::elementTypeName() const
{
    return Param::staticTypeName();
}

Factory* ParamList::elementFactory() const
{
    return &FactoryT<Param>::instance();
}

QString ParamList::defaultItemTypeName() const
{
    return elementTypeName();
}

Param::TypeE ParamList::type() const
{
    return LIST;
}

bool ParamList::isStored() const
{
    return true;
}

QString ParamList::contentsPrefix() const
{
    return elementTypeName();
}

bool ParamList::isValid(QString& reason) const
{
    return validateList(true, reason);
}

QString ParamList::uiNameShort() const
{
    return QStringLiteral("%1 (%2)").arg(
        objectName(), QCoreApplication::translate(listTextContext, "List of %1s").arg(elementTypeName()));
}

void ParamList::fromElement(const QDomElement& element)
{
    Transaction guard;
    ElementDepthGuard depthGuard(this);
    // More elements than items allowed: refused before a single item is created.
    const unsigned wanted = childElementCount(element);
    if (wanted > m_maxQty)
        refuseQuantity(wanted);
    m_loadingFromElement = true;
    bool changed = false;
    try {
        // The items by name, kept exact as items are replaced.
        QHash<QString, Param*> byName;
        // If two items share a name, the first one is matched and the later one is removed below
        // unless something else keeps it.
        for (Param* c : qAsConst(children())) {
            if (!byName.contains(c->objectName()))
                byName.insert(c->objectName(), c);
        }
        QSet<Param*> kept;
        int i = 0;
        for (QDomElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            const QString tag = e.tagName();
            Param* existing = byName.value(tag, nullptr);
            Param* item = applyElementToChild(e, existing);
            if (!item)
                continue;
            // The former item of this name may have been deleted by the call above, so the table
            // must point to the current one before the tag is looked up again.
            byName.insert(tag, item);
            const int j = children().indexOf(item);
            if (item != existing)
                changed = true;
            // An element naming an item already placed (a repeated tag) moves nothing.
            if (j >= i && !kept.contains(item)) {
                // The counter i is the next place to fill. With items A, B, C and elements C, A,
                // the first swap gives C, B, A and the second C, A, B; B was not named and is
                // removed afterwards, leaving C, A.
                if (j != i) {
                    children().swapItemsAt(i, j);
                    changed = true;
                }
                ++i;
            }
            kept.insert(item);
        }
        // A copy, because removeChild shrinks the live list while this loop runs.
        const QList<Param*> now = children();
        for (Param* c : now) {
            if (!kept.contains(c)) {
                removeChild(c);
                changed = true;
            }
        }
    } catch (...) {
        // Whatever failed, the caller must see it and cancel: a half-loaded list must not be committed.
        m_loadingFromElement = false;
        markAffected(true);
        throw;
    }
    // Lowered before the notice below, which covers all the steps that kept quiet during the load.
    // If no item was added, replaced, moved or removed, the list itself gets neither a stamp nor a
    // notice.
    m_loadingFromElement = false;
    if (changed) {
        setModificationStamp(nextModificationStamp());
        markAffected(false);
    }
    applyAttributes(element);
}

QDomElement ParamList::toElement(ParamDoc& document) const
{
    Transaction guard;
    QDomElement element = Param::toElement(document);
    if (document.role() == ParamDoc::debug) {
        QDomElement deathRow = document.createElement(QStringLiteral("deathRowChildren"));
        // Debug output also shows items that were removed in the open transaction but not yet
        // deleted: those in the committed list that are missing from the live one. The cast only
        // fits the pointer to the list's element type.
        for (const Param* p : m_preTransactionChildren) {
            if (!children().contains(const_cast<Param*>(p)))
                deathRow.appendChild(p->toElement(document));
        }
        element.appendChild(deathRow);
    }
    return element;
}

void ParamList::childAdded(Param* child)
{
    // A look-up cached under this name may no longer give the right answer once the new child is
    // there.
    forgetCachedChild(child->objectName());
    // A parameter that attaches itself (not made by the list) is not the transaction's to undo.
    if (!m_creatingItem && !m_preTransactionChildren.contains(child))
        m_preTransactionChildren.append(child);
}

void ParamList::childRemoved(Param* child)
{
    forgetCachedChild(QString());
    // An item deleted or moved away by someone else is gone for good: rollback must not bring it back.
    if (!m_deletingItems) {
        m_preTransactionChildren.removeAll(child);
        m_childrenBeforeModify.removeAll(child);
    }
}

void ParamList::commit()
{
    const QList<Param*> before = m_preTransactionChildren;
    const QList<Param*>& kids = children();
    // A set makes each membership test below quick, where searching the list would grow with the
    // square of its length.
    const QSet<Param*> current(kids.cbegin(), kids.cend());
    // The live list becomes the committed one before anything is deleted. The old list survives in
    // a local copy, which is what the loop goes through.
    m_preTransactionChildren = kids;
    m_deletingItems = true;
    for (Param* p : before) {
        if (!current.contains(p)) {
            p->prepareToDie();
            delete p;
        }
    }
    m_deletingItems = false;
    Param::commit();
}

void ParamList::rollback()
{
    const QSet<Param*> committed(m_preTransactionChildren.cbegin(), m_preTransactionChildren.cend());
    const QList<Param*> now = children();
    m_deletingItems = true;
    // Goes through a copy, since deleting an item can change the live list. Items missing from the
    // committed set were created or added in this transaction and have nowhere to return to.
    for (Param* c : now) {
        if (!committed.contains(c)) {
            c->prepareToDie();
            setModificationStamp(nextModificationStamp());
            delete c;
        }
    }
    m_deletingItems = false;
    // Restores order as well as content, so sorting and swapping are undone along with additions
    // and removals.
    children() = m_preTransactionChildren;
    forgetCachedChild(QString());
    // A fresh stamp rather than the earlier one, so that a stamp read during the transaction
    // doesn't pass for the restored state.
    setModificationStamp(nextModificationStamp());
    // Items removed in the transaction were put on death row by detachItem and have to be taken
    // off it, now that they are live again.
    for (Param* c : qAsConst(children()))
        c->leaveDeathRow();
    Param::rollback();
}

} // namespace zor::param
