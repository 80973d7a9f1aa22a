/*
 * Implements the node that parameters are built on: a tree that owns its children, a graph of
 * dependencies across that tree, and the marks a transaction leaves on both. A change enters
 * through markAffected, which enrols the node with Transaction and passes the news to its
 * dependents; commit then emits the signals, while rollback just drops the mark. Removal has two
 * stages: putOnDeathRow, which leaveDeathRow can undo, and prepareToDie, which cuts the links
 * before the destructor deletes the children. toElement and fromElement carry a branch to XML and
 * back, matching children by name.
 */
#include "param/Param.h"

#include "param/ChildNotFoundException.h"
#include "param/xml/ElementDepthGuard.h"
#include "param/ParamDoc.h"
#include "param/ParamPrivate.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "param/value/TransformStack.h"
#include "param/model/UiTexts.h"
#include "ptwutils/lib/HLogger.h"
#include "ptwutils/lib/VersionException.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QHash>
#include <QMetaEnum>
#include <QRegExp>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace zor::param {

namespace {

const char* const textContext = "zor::param::Param";

// Every parameter alive under its identity, so that identities read from documents ("dependentsAddr") are only
// followed when they name one. Identities are serial numbers, never addresses. Never destroyed: parameters with
// static storage may outlive any other static object.
struct LiveParams
{
    std::mutex mutex;
    quint64 lastIdentity = 0;
    QHash<quint64, Param*> params;
};

LiveParams& liveParams()
{
    static LiveParams* live = new LiveParams;
    return *live;
}

// Gives null for an identity that names no living parameter. The mutex covers just the look-up, so
// applyAttributes holds a Transaction around this call and around its use of the result.
Param* liveParam(quint64 identity)
{
    LiveParams& live = liveParams();
    std::lock_guard<std::mutex> locker(live.mutex);
    return live.params.value(identity, nullptr);
}

// Goes up by one for each ElementDepthGuard alive on this thread; being thread-local, it does not
// mix documents read on different threads.
thread_local int elementDepth = 0;

// Whether `from` reaches `to` along dependencies (from depends on ... depends on to).
bool dependsOnTransitively(const Param* from, const Param* to)
{
    // Keeps a parameter reached by several routes from being expanded twice, and ends the walk
    // even if the graph already holds a cycle. If A depends on B and C, and both depend on D, then
    // D is queued twice but expanded once.
    QSet<const Param*> seen;
    QList<const Param*> pending{from};
    while (!pending.isEmpty()) {
        const Param* p = pending.takeLast();
        if (p == to)
            return true;
        if (seen.contains(p))
            continue;
        seen.insert(p);
        const auto next = p->dependencyList();
        for (const Param* n : next)
            pending << n;
    }
    return false;
}

// Sorting makes the text independent of the order in which a set hands out its members. The order
// is that of text, not of numbers: "10" comes before "9".
QString joinedSorted(QStringList parts)
{
    parts.sort();
    return parts.join(QLatin1Char(','));
}

// Hexadecimal, as applyAttributes parses it: identity 26 is written "1a". Asking for the identity
// gives the parameter one if it had none yet.
QString identityText(const Param* p)
{
    return QString::number(p->identity(), 16);
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// One counter for all parameters, so stamps of different branches can be compared. The first stamp
// given is 1, which leaves 0 for lastModified to use where nothing counts.
std::atomic<quint64> modificationCounter{0};

// The source text is kept untranslated and looked up on each call, so the answer follows the
// translators installed at that moment. A null source stays null.
QString translated(const QByteArray& source)
{
    if (source.isNull())
        return QString();
    return QCoreApplication::translate(textContext, source.constData());
}

int widgetPropertiesFromText(const QString& text)
{
    if (text.isEmpty())
        return 0;
    static const QMetaEnum metaEnum = QMetaEnum::fromType<Param::WidgetProps>();
    bool ok = false;
    // keysToValue takes names joined by "|", which is the form widgetPropertiesText writes.
    const int value = metaEnum.keysToValue(text.toLatin1().constData(), &ok);
    return ok ? value : -1;
}

} // namespace

// Bounds the recursion of element reading. The check comes before the increment because the
// destructor does not run for an object whose constructor threw, so a refusal has to leave the
// count as it was.
ElementDepthGuard::ElementDepthGuard(const Param* param)
{
    if (elementDepth >= maxDepth) {
        throw zor::Exception(param->path() +
                                 QStringLiteral(": parameter elements nested deeper than %1 levels").arg(maxDepth),
                             zor::Exception::StorageError);
    }
    ++elementDepth;
}

ElementDepthGuard::~ElementDepthGuard()
{
    --elementDepth;
}

const EnumStrings<Param::TypeE> Param::typeNames([] {
    return QStringList{
        QStringLiteral("un-typed Param"), QStringLiteral("Config"),  QStringLiteral("Param Group"),
        QStringLiteral("Param List"),     QStringLiteral("Leaf"),    QStringLiteral("Input"),
        QStringLiteral("Output"),         QStringLiteral("Runtime"), QStringLiteral("Dependency Forwarder"),
    };
});

// ---------------------------------------------------------------------------------------------------------------
// Construction and the tree

Param::Param(Param* parent, const QString& name)
    : QObject(nullptr)
    , d(new ParamPrivate)
{
    // The QObject parent stays null, so Qt does not own the node; the children list does. The name
    // has to be set before the parent, since setParentParam uses it to drop a cached look-up.
    setObjectName(name.isNull() ? QStringLiteral("un-named_object") : name);
    setParentParam(parent);
}

Param::~Param()
{
    // Leaving the table comes first, so that a document can no longer reach a parameter being
    // taken apart. Zero means that no document ever named it, which spares the lock.
    if (const quint64 identity = d->identity.load(std::memory_order_acquire)) {
        LiveParams& live = liveParams();
        std::lock_guard<std::mutex> locker(live.mutex);
        live.params.remove(identity);
    }
    // Cuts the dependency links of the whole branch while all its children still exist. It does
    // nothing if the branch was prepared earlier.
    Param::prepareToDie();
    // Each child detaches itself while it is destroyed, which shortens the list.
    while (!d->children.isEmpty())
        delete d->children.last();
    // Has to come before the private data is deleted, because it reads the parent from there.
    detachFromParent();
    delete d;
    d = nullptr;
}

// The parameter becomes the last child of its new parent, and a null parent just detaches it.
// Passing the present parent changes nothing, not even the position among the siblings.
void Param::setParentParam(Param* newParent)
{
    if (newParent == d->parent)
        return;
    detachFromParent();
    if (!newParent)
        return;
    d->parent = newParent;
    newParent->d->children.append(this);
    // The cache also remembers misses: without this, a name looked up in vain before the child
    // arrived would go on throwing.
    newParent->forgetCachedChild(objectName());
    newParent->childAdded(this);
}

void Param::detachFromParent()
{
    Param* former = d->parent;
    if (!former)
        return;
    // A dying parent forgets every cached child anyway, and deletes its children from the last.
    former->forgetCachedChild(former->d->dying ? QString() : objectName());
    // The last child is the common case while a parent is destroyed, and taking it off the end
    // avoids a search through the siblings.
    QList<Param*>& siblings = former->d->children;
    if (!siblings.isEmpty() && siblings.last() == this)
        siblings.removeLast();
    else
        siblings.removeAll(this);
    // Cleared before the hook runs, so that childRemoved sees a child that is out of the list and
    // has no parent.
    d->parent = nullptr;
    former->childRemoved(this);
}

QList<Param*>& Param::children()
{
    return d->children;
}

const QList<Param*>& Param::children() const
{
    return d->children;
}

Param* Param::parentParam()
{
    return d->parent;
}

const Param* Param::parentParam() const
{
    return d->parent;
}

Param* Param::root()
{
    Transaction guard;
    Param* p = this;
    while (p->d->parent)
        p = p->d->parent;
    return p;
}

const Param* Param::root() const
{
    return const_cast<Param*>(this)->root();
}

// Counts the ancestors on top of start: a root gives start itself, and a grandchild of the root
// with start 0 gives 2.
unsigned Param::depth(unsigned start) const
{
    Transaction guard;
    for (const Param* p = d->parent; p; p = p->d->parent)
        ++start;
    return start;
}

bool Param::isSelfOrDescendantOf(const Param* other) const
{
    if (!other)
        return false;
    for (const Param* p = this; p; p = p->d->parent) {
        if (p == other)
            return true;
    }
    return false;
}

// Changes just the order: moving a in [a, b, c] gives [b, c, a], after which the path component
// "#0" means b. A parameter that is not a direct child throws.
void Param::moveChildToEnd(const Param& child)
{
    const int index = d->children.indexOf(const_cast<Param*>(&child));
    if (index < 0) {
        throw zor::Exception(
            QStringLiteral("%1 param \"%2\" is not a direct child of \"this\" (%3)\n")
                .arg(QStringLiteral("void zor::param::Param::moveChildToEnd(const zor::param::Param&)"), child.path(),
                     path()),
            zor::Exception::Misuse);
    }
    d->children.move(index, d->children.size() - 1);
}

// ---------------------------------------------------------------------------------------------------------------
// Lookup

Param* Param::operator[](const QString& name)
{
    // There are three outcomes: no cell means the name was not looked up or its cell was dropped,
    // a cell holding null is a remembered miss, and any other cell holds the child. A repeated
    // miss thus throws without another search.
    if (Param** cell = d->childCache.object(name)) {
        if (*cell)
            return *cell;
        throw ChildNotFoundException(this, name);
    }
    Param* found = findChild(name, 0);
    // QCache owns the small cell, not the parameter it points to, and may delete the cell at any
    // insertion. That is why the code below goes on with found instead of reading the cell.
    d->childCache.insert(name, new Param*(found), 1);
    if (!found)
        throw ChildNotFoundException(this, name);
    return found;
}

// Depth 0 looks at direct children, 1 also at grandchildren, and a negative depth at the whole
// branch. A direct child wins over deeper ones, but below that the children are searched one
// branch after the other, so a deep match in the first branch beats a shallower one in the second.
Param* Param::findChild(const QString& name, int depth) const
{
    for (Param* child : qAsConst(d->children)) {
        if (child->objectName() == name)
            return child;
    }
    if (depth == 0)
        return nullptr;
    const int next = depth < 0 ? -1 : depth - 1;
    for (Param* child : qAsConst(d->children)) {
        if (Param* found = child->findChild(name, next))
            return found;
    }
    return nullptr;
}

// Climbs towards the root; at each ancestor it searches below first and then tries the ancestor's
// own name. A vain search ends in the exception thrown for the root, so the caller gets no null.
Param* Param::nearest(const QString& name, int depth)
{
    Param* p = d->parent;
    if (!p)
        throwHasNoParent();
    if (Param* found = p->findChild(name, depth))
        return found;
    if (p->objectName() == name)
        return p;
    return p->nearest(name, depth);
}

// Takes components off the caller's list as it walks, so after a "." the ones behind it are still
// there for the caller. A step that leads nowhere gives null, except for "@", and an empty list
// gives this parameter itself.
Param* Param::resolvePath(QStringList& components)
{
    Transaction guard;
    Param* n = this;
    while (!components.isEmpty()) {
        const QString c = components.takeFirst();
        if (c == QLatin1String("."))
            return n;
        if (c.isEmpty())
            return nullptr;
        // Steps into the first child whose name ends in "_ui", and stays where it is when there is
        // none.
        if (c.startsWith(QLatin1Char('@'))) {
            const auto& kids = n->d->children;
            const auto ui = std::find_if(kids.cbegin(), kids.cend(), [](const Param* child) {
                return child->objectName().endsWith(QLatin1String("_ui"), Qt::CaseSensitive);
            });
            if (ui != kids.cend())
                n = *ui;
            continue;
        }
        if (c.startsWith(QLatin1Char('~'))) {
            // The expression is not anchored, and the first matching child in list order wins:
            // "~gain" also finds "pre_gain". In a path given to findByPath it cannot contain a
            // slash, as the path was split there.
            QRegExp expression(c.mid(1), Qt::CaseSensitive);
            Param* match = nullptr;
            for (Param* child : n->d->children) {
                if (expression.indexIn(child->objectName()) >= 0) {
                    match = child;
                    break;
                }
            }
            if (!match)
                return nullptr;
            n = match;
            continue;
        }
        if (c.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            // Counts from zero, so "#2" is the third child. A bare "#", a negative number and an
            // index past the end give null.
            const uint index = c.mid(1).toUInt(&ok, 10);
            if (!ok || index >= static_cast<uint>(n->d->children.size()))
                return nullptr;
            n = n->d->children.at(static_cast<int>(index));
            continue;
        }
        try {
            n = (*n)[c];
        } catch (const ChildNotFoundException&) {
            return nullptr;
        }
    }
    return n;
}

// Starts at the System instance, whose own name path() leaves out too, so a text from path() can
// be used here. Empty parts are skipped: "/a//b" means a, then b, and "/" gives the System itself.
Param* Param::findByPath(const QString& path)
{
    Transaction guard;
    Param* top = System::instance();
    if (!top)
        return nullptr;
    QStringList components = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return top->resolvePath(components);
}

void Param::forgetCachedChild(const QString& name)
{
    // Most parents never look a child up by name: an empty cache's hash is shared, and removing from it would
    // allocate one.
    if (d->childCache.isEmpty())
        return;
    // A null name stands for the whole cache; detachFromParent passes it when the parent is dying.
    if (name.isNull() || d->dying)
        d->childCache.clear();
    else
        d->childCache.remove(name);
}

// ---------------------------------------------------------------------------------------------------------------
// Paths and names

QString Param::path() const
{
    Transaction guard;
    QStringList names;
    // Stops before the node without a parent, so the root is not named: b below a below the root
    // gives "/a/b", and the root itself gives a null text.
    for (const Param* p = this; p->d->parent; p = p->d->parent)
        names.prepend(p->objectName());
    if (names.isEmpty())
        return QString();
    return QLatin1Char('/') + names.join(QLatin1Char('/'));
}

QString Param::relativePath(const Param* from) const
{
    Transaction guard;
    const QString target = path();
    if (!from)
        return target;
    const QStringList to = target.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QStringList start = from->path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    int shared = 0;
    while (shared < to.size() && shared < start.size() && to.at(shared) == start.at(shared))
        ++shared;
    // Counts the steps up from the starting parameter to the shared part. From /a/d/e to /a/b/c
    // one name is shared, so two steps go up and the result is "../../b/c". With more than four
    // steps the absolute path is given instead.
    const int up = start.size() - shared;
    if (up > 4)
        return target;
    return QStringLiteral("../").repeated(up) + to.mid(shared).join(QLatin1Char('/'));
}

bool Param::isValidName(const QString& name)
{
    // Names become XML tags in toElement, so the pattern keeps to ASCII characters that a tag
    // allows. "\z" also refuses a trailing line break, which "$" would let through.
    static const QRegularExpression expression(QStringLiteral("\\A[A-Za-z_:][A-Za-z_:0-9\\-\\.]*\\z"));
    return expression.match(name).hasMatch();
}

bool Param::isValidPath(const QString& path)
{
    // Plain names alone pass: the "@", "~", "#" and "." components of resolvePath are refused. A
    // path without components is valid.
    const QStringList components = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return std::all_of(components.cbegin(), components.cend(), [](const QString& c) { return isValidName(c); });
}

// ---------------------------------------------------------------------------------------------------------------
// UI texts and flags

void Param::setUiName(const QString& name)
{
    d->uiName = name.toUtf8();
}

// Replaces the name and both help texts along with the key. An empty key clears them all, after
// which uiNameShort falls back to the name made from the object name.
void Param::setUiTextKey(const QString& key)
{
    if (key.isEmpty()) {
        d->uiTextKey = QString();
        d->uiName = QByteArray();
        d->helpString = QByteArray();
        d->helpFile = QByteArray();
        return;
    }
    d->uiTextKey = key;
    d->uiName = trIndexUiName(key);
    d->helpString = trIndexHelpString(key);
    d->helpFile = trIndexHelpFile(key);
}

QString Param::uiTextKey() const
{
    return d->uiTextKey;
}

QString Param::defaultUiName() const
{
    if (d->defaultUiNameCache.isNull()) {
        QString name = objectName();
        // Drops one leading underscore and turns the others into spaces: "_scan_rate" becomes
        // "scan rate".
        if (name.startsWith(QLatin1Char('_')))
            name.remove(0, 1);
        name.replace(QLatin1Char('_'), QLatin1Char(' '));
        // Keep an empty result distinguishable from "not computed yet".
        d->defaultUiNameCache = name.isNull() ? QStringLiteral("") : name;
    }
    return d->defaultUiNameCache;
}

void Param::setShown(bool shown)
{
    d->shown = shown;
}

Param::LockState Param::lockState() const
{
    return d->lockState;
}

void Param::setLockState(LockState state)
{
    d->lockState = state;
    // Ends an unlock granted earlier, so that the new state holds at once, even within the same
    // transaction.
    d->unlockSerial = 0;
}

// Lifts this parameter's own LOCKED state for as long as Transaction::serial() returns the same
// number, so nobody has to lock it again afterwards.
quint64 Param::unlockForCurrentTransaction()
{
    d->unlockSerial = Transaction::serial();
    return d->unlockSerial;
}

// The nearest parameter with a state of its own decides, starting from this one. An UNLOCKED group
// inside a LOCKED branch is therefore open, and so is a branch where nothing is set.
bool Param::isLocked() const
{
    for (const Param* p = this; p; p = p->d->parent) {
        switch (p->d->lockState) {
        case NOT_SET:
            continue;
        case UNLOCKED:
            return false;
        case LOCKED:
            return p->d->unlockSerial != Transaction::serial();
        }
    }
    return false;
}

int Param::checkState() const
{
    return d->checkState;
}

void Param::setCheckState(int state)
{
    d->checkState = state;
}

// The nearest setting decides: 1 turns checks on, 2 turns them off, and other values pass the
// question to the parent. Checks are on when nobody says otherwise.
bool Param::isCheckEnabled() const
{
    for (const Param* p = this; p; p = p->d->parent) {
        if (p->d->checkState == 1)
            return true;
        if (p->d->checkState == 2)
            return false;
    }
    return true;
}

bool Param::isValid() const
{
    // Has to stay null, not merely empty: a null reason tells validate that no explanation is
    // wanted, and OutputBase then skips collecting one.
    QString discarded;
    return isValid(discarded);
}

// ---------------------------------------------------------------------------------------------------------------
// Transaction flags

bool Param::isAffected() const
{
    return d->affected;
}

bool Param::isDying() const
{
    return d->dying;
}

bool Param::isOnDeathRow() const
{
    return d->onDeathRow;
}

// Asks the transaction's list, which can differ from isAffected: a parameter on death row has left
// the list but keeps its flag.
bool Param::isInAffectedList() const
{
    Transaction guard;
    return Transaction::isAffected(this);
}

// Leaves the transaction's list alone and emits nothing, which lets Breaker::commit finish a reset
// silently.
void Param::clearAffectedFlag()
{
    d->affected = false;
}

// ---------------------------------------------------------------------------------------------------------------
// Dependencies

void Param::addDependency(Param* other)
{
    // A parameter depending on itself would make the affected mark travel forever.
    if (!other || other == this)
        return;
    Transaction guard;
    // Both ends record the link. markAffected follows the dependents, and when either end is
    // deleted, the pair lets it remove itself from the other.
    d->dependencies.insert(other);
    other->d->dependents.insert(this);
}

bool Param::dependsOn(const Param* other) const
{
    Transaction guard;
    return d->dependencies.contains(other);
}

void Param::ensureDependency(Param* other)
{
    Transaction guard;
    if (!d->dependencies.contains(other))
        addDependency(other);
}

void Param::removeDependency(Param* other)
{
    if (!other)
        return;
    Transaction guard;
    d->dependencies.remove(other);
    other->d->dependents.remove(this);
}

void Param::clearDependencies()
{
    Transaction guard;
    // Asks the set afresh each time, because removeDependency shortens it and would upset an
    // iteration.
    while (!d->dependencies.isEmpty())
        removeDependency(d->dependencies.any());
}

void Param::clearDependents()
{
    Transaction guard;
    // The removal goes through the dependent, which takes this parameter's entry out as well; that
    // is what ends the loop.
    while (!d->dependents.isEmpty())
        d->dependents.any()->removeDependency(this);
}

QSet<Param*> Param::dependencies() const
{
    Transaction guard;
    return d->dependencies.toSet();
}

Param::DependencyList Param::dependencyList() const
{
    Transaction guard;
    return d->dependencies.snapshot();
}

QSet<Param*> Param::dependents() const
{
    Transaction guard;
    return d->dependents.toSet();
}

QStringList Param::dependencyPaths() const
{
    Transaction guard;
    QStringList paths;
    d->dependencies.forEach([&](const Param* p) { paths << p->relativePath(this); });
    return paths;
}

QStringList Param::dependentPaths() const
{
    Transaction guard;
    QStringList paths;
    d->dependents.forEach([&](const Param* p) { paths << p->relativePath(this); });
    return paths;
}

// ---------------------------------------------------------------------------------------------------------------
// Notifications

void Param::markAffected(bool localOnly)
{
    if (d->onDeathRow)
        return;
    // The parameter enrols once, but unless localOnly is set its dependents are told on every
    // call, even if the flag was already up. Nothing here would stop a cycle.
    if (!d->affected) {
        // Without the transaction lock the change is logged and dropped: neither the flag nor the
        // dependents are touched.
        if (!Transaction::isOwnedByCurrentThread()) {
            HLogger::error(objectName() + QStringLiteral(" marked affected outside a transaction of its thread"));
            return;
        }
        Transaction::addAffected(this);
        d->affected = true;
    }
    if (localOnly)
        return;
    // A copy: a dependent's reaction may change the set.
    const ParamSet::Snapshot dependents = d->dependents.snapshot();
    for (Param* dependent : dependents)
        dependent->notifyDependencyAffected(this);
}

void Param::emitAffectedOnce()
{
    const quint64 serial = Transaction::serial();
    if (d->affectedSerial != serial) {
        // Recorded before the signal, so that a slot called directly cannot set it off a second
        // time.
        d->affectedSerial = serial;
        Q_EMIT affected();
    }
}

void Param::emitAffectedRecursiveOnce()
{
    const quint64 serial = Transaction::serial();
    for (Param* p = this; p; p = p->d->parent) {
        // An ancestor already marked has passed the news further up, so the climb can stop. With
        // two changed siblings, the first signals itself, the group and the root; the second
        // signals itself and stops at the group.
        if (p->d->affectedRecursiveSerial == serial)
            return;
        p->d->affectedRecursiveSerial = serial;
        Q_EMIT p->affectedRecursive();
    }
}

// The queued connection runs the slot later from the receiver's event loop, not in the middle of a
// commit. Connecting the same slot again adds nothing and gives false.
bool Param::connectAffected(const QObject* receiver, const char* method)
{
    Transaction guard;
    return static_cast<bool>(QObject::connect(this, SIGNAL(affected()), receiver, method,
                                              Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection)));
}

bool Param::connectAffectedRecursive(const QObject* receiver, const char* method)
{
    Transaction guard;
    return static_cast<bool>(QObject::connect(this, SIGNAL(affectedRecursive()), receiver, method,
                                              Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection)));
}

// ---------------------------------------------------------------------------------------------------------------
// Modification stamps

quint64 Param::nextModificationStamp()
{
    // fetch_add returns the value before the addition, hence the 1: a counter at 41 gives stamp
    // 42. Relaxed order is enough, since the number alone has to be unique.
    return modificationCounter.fetch_add(1, std::memory_order_relaxed) + 1;
}

void Param::setModificationStamp(quint64 stamp)
{
    d->modificationStamp = stamp;
}

quint64 Param::lastModified(bool recursive, bool storedOnly) const
{
    // With storedOnly a parameter that is not stored counts as 0, but its children are still
    // asked. An unstored node with stamp 9 over a stored child with stamp 5 gives 5, or 9 without
    // storedOnly.
    quint64 stamp = (storedOnly && !isStored()) ? 0 : d->modificationStamp;
    if (recursive) {
        for (const Param* child : qAsConst(d->children))
            stamp = std::max(stamp, child->lastModified(true, storedOnly));
    }
    return stamp;
}

// ---------------------------------------------------------------------------------------------------------------
// Element helpers

void Param::checkElementVersion(unsigned loaded) const
{
    const unsigned current = elementVersion();
    if (loaded != current)
        zor::VersionException::check(path(), loaded, current);
}

unsigned Param::versionAttribute(const QDomElement& element)
{
    bool ok = false;
    // A missing attribute means version 1, which toElement leaves out. A text that is not a number
    // is logged and also read as 1.
    const unsigned version = element.attribute(QStringLiteral("ver"), QStringLiteral("1")).toUInt(&ok, 10);
    if (ok)
        return version;
    HLogger::error(QStringLiteral("could not resolve version attribute of DOM element\n") +
                   zor::Exception::backtrace(10).join(QLatin1Char('\n')));
    return 1;
}

void Param::setVersionAttribute(QDomElement& element, quint64 version)
{
    element.setAttribute(QStringLiteral("ver"), QString::number(version));
}

void Param::applyAttributes(const QDomElement& element)
{
    Transaction guard;
    // Identities mean something only in a replacement snapshot this process built and is applying: in any other
    // document they could name arbitrary parameters.
    if (ParamDoc::honoursIdentities(element)) {
        const QStringList identities =
            element.attribute(QStringLiteral("dependentsAddr")).split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString& entry : identities) {
            bool ok = false;
            const quint64 identity = entry.toULongLong(&ok, 16);
            Param* dependent = ok ? liveParam(identity) : nullptr;
            if (!dependent || dependent == this)
                continue;
            // A cycle would make the affected mark travel forever.
            if (dependsOnTransitively(this, dependent)) {
                HLogger::error(path() + QStringLiteral(": dependency of ") + dependent->path() +
                               QStringLiteral(" refused, it would close a cycle"));
                continue;
            }
            // The attribute lists who depends on this parameter, so the link is added from the
            // other side. It is the same direction in which toElement collected the identities.
            dependent->addDependency(this);
        }
        // The dependents may hold results from before the replacement, so they are told now that
        // they are linked. The stamp goes up first, so a dependent that reacts already sees it.
        if (!identities.isEmpty()) {
            setModificationStamp(nextModificationStamp());
            markAffected(false);
        }
    }
    // A missing attribute means the default, because toElement writes these just when they differ:
    // no "isShown" means shown, and no "trIndex" clears the texts.
    if (ParamDoc::roleOf(element) == ParamDoc::extended) {
        setUiTextKey(element.attribute(QStringLiteral("trIndex")));
        const QString flags = element.attribute(QStringLiteral("widgetProperties"));
        d->widgetProperties = WidgetProps(QFlag(widgetPropertiesFromText(flags)));
        d->shown = element.attribute(QStringLiteral("isShown")) != QLatin1String("false");
        // Read after the key, since setUiTextKey overwrites or clears the name.
        if (element.hasAttribute(QStringLiteral("uiName")))
            setUiName(element.attribute(QStringLiteral("uiName")));
    }
}

QString Param::widgetPropertiesText(WidgetProps properties)
{
    struct Name
    {
        const char* name;
        int value;
    };
    // The declaration order of WidgetProp; the combinations come last.
    static const Name names[] = {
        {"WP_NONE", WP_NONE},
        {"WP_UNLOCKED", WP_UNLOCKED},
        {"WP_SHORTMENU_VISIBLE", WP_SHORTMENU_VISIBLE},
        {"WP_PLAYMODE_ENABLED", WP_PLAYMODE_ENABLED},
        {"WP_RECMODE_ENABLED", WP_RECMODE_ENABLED},
        {"WP_PAUSEMODE_ENABLED", WP_PAUSEMODE_ENABLED},
        {"WP_LIVE_UPDATED", WP_LIVE_UPDATED},
        {"WP_ANALYSISMODE_ENABLED", WP_ANALYSISMODE_ENABLED},
        {"WP_STOPMODE_DISABLED", WP_STOPMODE_DISABLED},
        {"WP_ACTION", WP_ACTION},
        {"WP_MENU_CATEGORY", WP_MENU_CATEGORY},
        {"WP_ALL_LIVEMODES_ENABLED", WP_ALL_LIVEMODES_ENABLED},
        {"WP_ALWAYS_ENABLED", WP_ALWAYS_ENABLED},
    };
    const int whole = int(properties);
    int remaining = whole;
    QStringList parts;
    for (const Name& n : names) {
        // A name is used if it equals the whole value or if all its bits are still unclaimed. With
        // bits A=1, B=2, C=4 and a combination AB=3, the value 3 gives "A|B|AB" and 7 gives
        // "A|B|C", as A and B are used up by then. Zero matches just the names whose value is
        // zero.
        if (n.value == whole || (n.value != 0 && (remaining & n.value) == n.value)) {
            parts << QLatin1String(n.name);
            remaining &= ~n.value;
        }
    }
    return parts.join(QLatin1Char('|'));
}

// Given when a document first names the parameter: most are never named, and registering every parameter as it was
// built cost a lock and a hash node each.
quint64 Param::identity() const
{
    // Documents name the same parameters on every snapshot: once given, an identity is read without the lock.
    if (const quint64 given = d->identity.load(std::memory_order_acquire))
        return given;
    LiveParams& live = liveParams();
    std::lock_guard<std::mutex> locker(live.mutex);
    // Read again under the mutex, because another thread may have given the identity since the
    // first look.
    quint64 given = d->identity.load(std::memory_order_relaxed);
    if (given == 0) {
        // Starts at 1, which keeps 0 free to mean that no identity was given.
        given = ++live.lastIdentity;
        live.params.insert(given, const_cast<Param*>(this));
        // Published after the table entry exists. The release pairs with the acquiring reads here
        // and in the destructor.
        d->identity.store(given, std::memory_order_release);
    }
    return given;
}

void Param::fromElement(const QDomElement& element)
{
    Transaction guard;
    ElementDepthGuard depthGuard(this);
    applyAttributes(element);
    // Elements usually come in the children's order: follow them with a cursor, and index them by tag name only
    // once a child is not the next one.
    QDomElement cursor = element.firstChildElement();
    QHash<QString, QDomElement> byTag;
    bool indexed = false;
    // A copy, so that a child added while another one reads its element does not disturb the loop.
    const QList<Param*> kids = d->children;
    for (Param* child : kids) {
        const QString name = child->objectName();
        QDomElement match;
        // With children a, b, c and elements a, c the cursor serves a; b then does not match, the
        // index is built, and c comes from there. Once built, the index serves all the remaining
        // children.
        if (!indexed && !cursor.isNull() && cursor.tagName() == name) {
            match = cursor;
            cursor = cursor.nextSiblingElement();
        } else {
            if (!indexed) {
                for (QDomElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
                    const QString tag = e.tagName();
                    // The first element of a tag wins.
                    if (!byTag.contains(tag))
                        byTag.insert(tag, e);
                }
                indexed = true;
            }
            match = byTag.value(name);
        }
        // A child without an element keeps what it has.
        if (match.isNull())
            continue;
        // Checked before the child reads anything. The parent does this for its children, so the
        // version of the element passed to this call is not looked at here.
        child->checkElementVersion(versionAttribute(match));
        child->fromElement(match);
    }
}

QDomElement Param::toElement(ParamDoc& document) const
{
    Transaction guard;
    QDomElement element = document.createElement(objectName());
    const unsigned version = elementVersion();
    if (version != 1)
        setVersionAttribute(element, version);
    const ParamDoc::RoleE role = document.role();
    // The role of the document decides what is added: a replacement needs the links to restore, an
    // extended document the settings that differ from the defaults, and a debug one describes the
    // state in full.
    if (role == ParamDoc::replacement) {
        // Only dependents outside the branch: those inside are rebuilt with it.
        const Param* top = document.topParam();
        QStringList outside;
        d->dependents.forEach([&](const Param* dependent) {
            if (!top || !dependent->isSelfOrDescendantOf(top))
                outside << identityText(dependent);
        });
        element.setAttribute(QStringLiteral("dependentsAddr"), joinedSorted(outside));
    } else if (role == ParamDoc::extended) {
        if (!d->uiTextKey.isEmpty())
            element.setAttribute(QStringLiteral("trIndex"), d->uiTextKey);
        const WidgetProps flags = widgetProperties();
        if (int(flags) != 0)
            element.setAttribute(QStringLiteral("widgetProperties"), widgetPropertiesText(flags));
        if (!d->shown)
            element.setAttribute(QStringLiteral("isShown"), QStringLiteral("false"));
        // Members of a list carry their class name, the key under which a factory finds the
        // creator.
        if (d->parent && d->parent->type() == LIST)
            element.setAttribute(QStringLiteral("class"), typeName());
    } else if (role == ParamDoc::debug) {
        QStringList all;
        d->dependents.forEach([&](const Param* dependent) { all << identityText(dependent); });
        element.setAttribute(QStringLiteral("dependentsAddr"), joinedSorted(all));
        element.setAttribute(QStringLiteral("addr"), identityText(this));
        element.setAttribute(QStringLiteral("class"), typeName());
        element.setAttribute(QStringLiteral("valid"), boolText(isValid()));
        element.setAttribute(QStringLiteral("isOnDeathRow"), boolText(d->onDeathRow));
        element.setAttribute(QStringLiteral("isDying"), boolText(d->dying));
        element.setAttribute(QStringLiteral("dependents"), joinedSorted(dependentPaths()));
        element.setAttribute(QStringLiteral("dependencies"), joinedSorted(dependencyPaths()));
    }
    const bool keepAll = role == ParamDoc::replacement || role == ParamDoc::debug;
    const bool isList = type() == LIST;
    for (const Param* child : qAsConst(d->children)) {
        QDomElement childElement = child->toElement(document);
        // A list is written even when empty: fromElement leaves a child without an element as it
        // is, so leaving the list out could not say that it has no members.
        if (keepAll || isList || childElement.hasChildNodes() || child->type() == LIST) {
            element.appendChild(childElement);
            continue;
        }
        const int attributes = childElement.attributes().length();
        // A version alone is not worth an element. With just "ver" the test is 1 > 1 and the child
        // is left out; with "ver" and "trIndex" it is 2 > 1 and the child is kept.
        if (attributes > (childElement.hasAttribute(QStringLiteral("ver")) ? 1 : 0))
            element.appendChild(childElement);
    }
    return element;
}

// ---------------------------------------------------------------------------------------------------------------
// Type names

const QString& Param::staticTypeName()
{
    static const QString name = QStringLiteral("Param");
    return name;
}

const QString& Param::staticTypePath()
{
    static const QString path = QStringLiteral("[QObject][Param]");
    return path;
}

// ---------------------------------------------------------------------------------------------------------------
// Virtual operations

QString Param::uiNameShort() const
{
    if (d->uiName.isNull())
        return defaultUiName();
    return translated(d->uiName);
}

QString Param::uiNameLong() const
{
    // Goes through uiNameShort, so a class that overrides the short name changes this one too; the
    // medium name works the same way.
    return uiNameShort();
}

QString Param::uiNameMedium() const
{
    return uiNameShort();
}

Param::WidgetProps Param::widgetProperties() const
{
    return d->widgetProperties;
}

bool Param::isValid(QString& reason) const
{
    Transaction guard;
    // A parameter waiting for deletion refuses nothing, whatever its value and its children say.
    if (d->onDeathRow)
        return true;
    // The answer of validate has three outcomes: 0 refuses, 2 accepts without asking the children,
    // and anything else, such as the 1 of the base class, leaves it to them.
    switch (validate(reason)) {
    case 0:
        return false;
    case 2:
        return true;
    default:
        return areChildrenValid(reason);
    }
}

bool Param::isEnabled(const Param* /*child*/) const
{
    Transaction guard;
    // Each level passes itself up as the child, so a parent can answer differently for each one.
    // An override that returns false, as in OutputBase, disables the whole branch below it unless
    // a class there overrides this too.
    return d->parent ? d->parent->isEnabled(this) : true;
}

bool Param::isShown() const
{
    // The flag is the parameter's own: hiding a parent does not hide its children here, while
    // disabling it reaches them through isEnabled.
    return isEnabled(nullptr) && d->shown;
}

bool Param::isUiEnabled() const
{
    return isEnabled(nullptr) && !isLocked();
}

QString Param::helpFile() const
{
    return translated(d->helpFile);
}

QString Param::helpString() const
{
    return translated(d->helpString);
}

// The base has no value: the type 0 is Qt's unknown type, value gives an invalid QVariant to
// match, and setValue reports that nothing changed.
int Param::valueMetaType() const
{
    return 0;
}

QVariant Param::value() const
{
    return QVariant();
}

bool Param::setValue(const QVariant& /*value*/)
{
    return false;
}

QString Param::uiNamePlusContents() const
{
    return uiNameShort();
}

Param::TypeE Param::type() const
{
    return NONE;
}

bool Param::isStored() const
{
    return false;
}

QString Param::contentsPrefix() const
{
    return QString();
}

void Param::notifyDependencyAffected(const Param* /*dependency*/)
{
    markAffected(false);
}

int Param::validate(QString& /*reason*/) const
{
    return 1;
}

bool Param::areChildrenValid(QString& reason) const
{
    for (const Param* child : qAsConst(d->children)) {
        // A subtree whose checks are off (measurements, results) cannot refuse, also when an ancestor is asked.
        if (child->d->checkState == 2)
            continue;
        // The first child that refuses ends the walk, so later children add nothing to the reason.
        if (!child->isValid(reason))
            return false;
    }
    return true;
}

// Runs once the child is in the list. When the parent was given to the constructor, just the Param
// part of the child exists at this point, so an override cannot rely on the child's own class.
void Param::childAdded(Param* /*child*/) {}

// When the child is being destroyed, just its Param part is left by now.
void Param::childRemoved(Param* /*child*/) {}

void Param::rollback()
{
    d->affected = false;
}

void Param::commit()
{
    emitAffectedOnce();
    emitAffectedRecursiveOnce();
    // Cleared after the signals, so a slot called directly still sees isAffected() as true.
    d->affected = false;
}

void Param::putOnDeathRow()
{
    // Set first, so that markAffected ignores this parameter from here on. The affected flag is
    // kept on purpose while the list entry goes, since leaveDeathRow uses it to enrol the
    // parameter again.
    d->onDeathRow = true;
    if (d->affected)
        Transaction::removeAffected(this);
    for (Param* child : qAsConst(d->children))
        child->putOnDeathRow();
    // Outside a file replacement the dependents hear of the loss now. The children have gone
    // through the same step before, so the whole branch is already marked by then.
    if (Transaction::state() != Transaction::REPLACING_FILE) {
        const ParamSet::Snapshot dependents = d->dependents.snapshot();
        for (Param* dependent : dependents)
            dependent->notifyDependencyAffected(this);
    }
}

// Undoes putOnDeathRow for the branch, but tells no dependents.
void Param::leaveDeathRow()
{
    d->onDeathRow = false;
    if (d->affected)
        Transaction::addAffected(this);
    for (Param* child : qAsConst(d->children))
        child->leaveDeathRow();
}

void Param::prepareToDie()
{
    if (d->dying)
        return;
    // Marks the branch before going down. The destructor of each child calls this method again,
    // and the flag makes that second call return at once.
    d->dying = true;
    for (Param* child : qAsConst(d->children))
        child->prepareToDie();
    if (d->affected) {
        // A parameter on death row has already left the transaction's list.
        if (!d->onDeathRow)
            Transaction::removeAffected(this);
        d->affected = false;
    }
    // Both directions are cut without notifying anyone, so no other parameter keeps a pointer to
    // this one.
    clearDependencies();
    clearDependents();
}

QString Param::typeName() const
{
    return staticTypeName();
}

QString Param::typePath() const
{
    return staticTypePath();
}

unsigned Param::elementVersion() const
{
    // Equals the version assumed for an element without "ver", so such classes write no version at
    // all.
    return 1;
}

TransformStack Param::transform(Context context) const
{
    // The question climbs to the nearest ancestor that overrides this method; if there is none,
    // the root answers with the identity.
    if (const Param* p = parentParam())
        return p->transform(context);
    return TransformStack::identity();
}

// ---------------------------------------------------------------------------------------------------------------
// Private helpers

void Param::setUiNamePlusContents(const QString& text)
{
    setValue(QVariant(text));
}

void Param::throwHasNoParent() const
{
    throw zor::Exception(path() + QStringLiteral(".parent<>() ") + objectName() + QStringLiteral(" has no parent"),
                         zor::Exception::MissingParent);
}

QString Param::nearestCastPrefix(const QString& className, const QString& name, const Param* found) const
{
    // One call fills all the markers, so a "%2" inside a path or name is not expanded again. If
    // nothing was found, the last path stays empty.
    return QStringLiteral("%1.nearest<%2>(\"%3\") found \"%4\", but ")
        .arg(path(), className, name, found ? found->path() : QString());
}

// ---------------------------------------------------------------------------------------------------------------
// Exceptions

Param::BadCastException::BadCastException(const Param* object, const QString& className, const QString& prefix,
                                          const QString& suffix)
    : zor::Exception(QStringLiteral("%1%2, can't be casted as a %3%4")
                         .arg(prefix, object ? object->objectName() : QString(), className, suffix),
                     zor::Exception::Misuse)
{}

} // namespace zor::param
