/*
 * Applies the input as a document onto a newly built tree and judges the outcome by comparing the
 * tree's serialised text before and after. The tree is made of the small classes below; its leaves
 * keep a pending and a committed text, so a rollback has something to return to. A factory makes
 * the list elements by type name, lists included, which is how lists nest. A tree that changed is
 * legal only after an accepted document, and must then survive its own output.
 */
#include "fuzz/ParamDocInput.h"

#include "fuzz/ApplyDocument.h"
#include "param/Factory.h"
#include "param/leaf/Leaf.h"
#include "param/Param.h"
#include "param/ParamDoc.h"
#include "param/ParamList.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace zor::fuzz {

namespace {

using param::Factory;
using param::Leaf;
using param::Param;
using param::ParamDoc;
using param::ParamList;
using param::Transaction;

// Once installed it drops the Qt messages of the whole process, not only those of this target.
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

class TextLeaf : public Leaf
{
    ZOR_PARAM_TYPE_NAMES(zor::fuzz::TextLeaf, zor::param::Leaf)

public:
    TextLeaf(Param* parent, const QString& name, const QString& initial)
        : Leaf(parent, name)
        , text(initial)
        , committed(initial)
    {}
    bool fromString(const QString& t) override
    {
        Transaction guard;
        // False means nothing changed: setting "fast" on "fast" leaves the stamp and the affected
        // mark alone.
        if (t == text)
            return false;
        // The text is replaced before the leaf is marked, so whatever reads the leaf from then on
        // sees the new value.
        text = t;
        setModificationStamp(nextModificationStamp());
        markAffected(false);
        return true;
    }
    QString toString() const override { return text; }
    QString oldValueString() const override { return committed; }
    void commit() override
    {
        // Without this a later rollback would return to the initial text. With "12" built in and
        // "15" set, a rollback gives "12", but after a commit it gives "15".
        committed = text;
        Leaf::commit();
    }
    void rollback() override
    {
        text = committed;
        Leaf::rollback();
    }

private:
    QString text;
    QString committed;
};

class Group : public Param
{
    ZOR_PARAM_TYPE_NAMES(zor::fuzz::Group, zor::param::Param)

public:
    Group(Param* parent, const QString& name, bool childrenEnabled = true)
        : Param(parent, name)
        , m_childrenEnabled(childrenEnabled)
    {}
    bool isEnabled(const Param* child) const override
    {
        // With the flag off, every non-null child is disabled; a null child is left to the base
        // class.
        return (child && !m_childrenEnabled) ? false : Param::isEnabled(child);
    }

private:
    bool m_childrenEnabled;
};

class Item : public Group
{
    ZOR_PARAM_TYPE_NAMES(zor::fuzz::Item, zor::fuzz::Group)

public:
    Item(Param* parent, const QString& name)
        : Group(parent, name)
    {
        new TextLeaf(this, QStringLiteral("a"), QStringLiteral("1"));
        new TextLeaf(this, QStringLiteral("b"), QStringLiteral("2"));
    }
};

// Has the same leaves as Item and differs only in type name and version, so one list can hold
// elements of two versions.
class ItemV2 : public Item
{
    ZOR_PARAM_TYPE_NAMES(zor::fuzz::ItemV2, zor::fuzz::Item)

public:
    using Item::Item;
    unsigned elementVersion() const override { return 2; }
};

// Declared ahead because ItemList asks for the factory, while the factory's definition creates
// ItemList objects.
Factory& itemFactory();

class ItemList : public ParamList
{
    ZOR_PARAM_TYPE_NAMES(zor::fuzz::ItemList, zor::param::ParamList)

public:
    ItemList(Param* parent, const QString& name, unsigned minQty = 0, unsigned maxQty = 8)
        : ParamList(parent, name, minQty, maxQty)
    {}
    QString elementTypeName() const override { return Item::staticTypeName(); }
    Factory* elementFactory() const override { return &itemFactory(); }
};

Factory& itemFactory()
{
    // Built on first use and not deleted, so references to it hold until the process ends.
    static Factory* factory = [] {
        auto* f = new Factory(QStringLiteral("fuzz::Item"));
        f->registerClass(Item::staticTypeName(), [](Param* p, const QString& n) -> Param* { return new Item(p, n); });
        // Copies the creator registered just above, so it must come after it. An element asked for
        // under this name is a plain Item, whose own type name is another.
        f->registerClass(QStringLiteral("fuzz::Alias"), f->creator(Item::staticTypeName()));
        f->registerClass(ItemV2::staticTypeName(),
                         [](Param* p, const QString& n) -> Param* { return new ItemV2(p, n); });
        f->registerClass(ItemList::staticTypeName(),
                         [](Param* p, const QString& n) -> Param* { return new ItemList(p, n); });
        return f;
    }();
    return *factory;
}

// root: settings (gain, mode), off (disabled leaf), items (first, second), bounded (1 to 3 items), nested list.
void build(Group& root)
{
    Transaction guard;
    auto* settings = new Group(&root, QStringLiteral("settings"));
    new TextLeaf(settings, QStringLiteral("gain"), QStringLiteral("12"));
    new TextLeaf(settings, QStringLiteral("mode"), QStringLiteral("fast"));
    auto* off = new Group(&root, QStringLiteral("off"), false);
    new TextLeaf(off, QStringLiteral("x"), QStringLiteral("hidden"));
    auto* items = new ItemList(&root, QStringLiteral("items"));
    items->addNamedChild(QStringLiteral("first"));
    items->addNamedChild(QStringLiteral("second"), ItemV2::staticTypeName());
    auto* bounded = new ItemList(&root, QStringLiteral("bounded"), 1, 3);
    // The cast holds because the type name passed is the one registered for ItemList.
    auto* nested = static_cast<ItemList*>(bounded->addNamedChild(QStringLiteral("inner"), ItemList::staticTypeName()));
    nested->addNamedChild(QStringLiteral("deep"));
}

QByteArray stateOf(const Param& p)
{
    // An indent of -1 adds no white space. Trees count as equal when these bytes are equal, so
    // only what a default document records is compared.
    return ParamDoc(&p).toByteArray(-1);
}

// The tree's documents in every role must parse, and its own document must apply and give the same tree.
const char* ownDocumentsHold(Param& root, const QByteArray& state)
{
    // These roles are only parsed again; the default one is `state`, which is applied below.
    for (const ParamDoc::RoleE role : {ParamDoc::extended, ParamDoc::replacement, ParamDoc::debug}) {
        ParamDoc written(&root, role);
        ParamDoc reread;
        try {
            reread.fromByteArray(written.toByteArray(1));
        } catch (const zor::Exception&) {
            return "the tree's own document does not parse";
        }
    }
    if (applyDocument(state, root) != Applied::accepted)
        return "the tree's own document was refused";
    if (stateOf(root) != state)
        return "the tree's own document changed the tree";
    return nullptr;
}

} // namespace

const char* paramDocInput(const uint8_t* data, size_t size)
{
    // What holds for the tree as built is checked once: writing the tree in every role costs more than most
    // documents, and a tree left as built writes the same whatever the input was.
    static const char* builtProblem = [] {
        // Runs on the first call only, and silences the logs before the first tree is built. A
        // problem found here is kept and answered for every later input.
        qInstallMessageHandler(quiet);
        HLogger::setRunTimeLevel(HLogger::NoLogs);
        Group built(nullptr, QStringLiteral("root"));
        build(built);
        return ownDocumentsHold(built, stateOf(built));
    }();
    if (builtProblem)
        return builtProblem;

    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    // A new tree for every input: a bounded list names the item it is built with from a count of the process.
    Group root(nullptr, QStringLiteral("root"));
    build(root);
    const QByteArray before = stateOf(root);
    const Applied applied = applyDocument(bytes, root);
    // Tested for every outcome, unparsed bytes included, before the tree is looked at.
    if (Transaction::isOpen())
        return "the transaction stayed open";
    // Bytes that do not parse never reached the tree.
    if (applied == Applied::unread)
        return nullptr;
    const QByteArray after = stateOf(root);
    // Ends a proper refusal as well as an accepted document that changed nothing; the tree as
    // built has already passed the check below.
    if (after == before)
        return nullptr;
    if (applied != Applied::accepted)
        return "a refused document left the tree changed";
    return ownDocumentsHold(root, after);
}

} // namespace zor::fuzz
