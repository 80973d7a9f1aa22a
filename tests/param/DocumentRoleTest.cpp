// Which roles write which values into parameter documents, and which of them read values back.
#include "param/ParamDoc.h"

#include "param/leaf/LeafInput.h"
#include "param/leaf/LeafRTInput.h"
#include "param/OutputTestKit.h"
#include "param/ParamT.h"

#include <QDomElement>

#include <gtest/gtest.h>

using namespace zor;
using namespace zor::param;
using namespace zor::param::outputtest;

namespace {

// root: stored (2, committed), runtime (3), computed (twice stored), bytes, flags.
struct Tree
{
    // Declared first because members are initialised in order and the leaves below take its
    // address as their parent.
    Param root{nullptr, QStringLiteral("root")};
    LeafInput<datatype::Length>* stored = new LeafInput<datatype::Length>(&root, QStringLiteral("stored"));
    LeafRTInput<datatype::Length>* runtime = new LeafRTInput<datatype::Length>(&root, QStringLiteral("runtime"));
    // Stays null until the constructor body, which creates it under the transaction and hands it
    // the stored leaf.
    DoubledLength* computed = nullptr;
    ParamT<QByteArray>* bytes = new ParamT<QByteArray>(&root, QStringLiteral("bytes"));
    FlagSet* flags = new FlagSet(&root, QStringLiteral("flags"));

    Tree(double storedValue, double runtimeValue)
    {
        // One transaction spans all the changes and ends with the constructor. After it the debug
        // document shows equal new and old values for the inputs, such as "2|2", but "4|0" for the
        // computed leaf.
        Transaction guard;
        computed = new DoubledLength(&root, QStringLiteral("computed"), stored);
        stored->setValue(datatype::Length(storedValue));
        runtime->setValue(datatype::Length(runtimeValue));
        bytes->setValue(QByteArray("abc"));
        std::bitset<128> bits;
        bits.set(1);
        flags->setValue(bits);
    }
};

// What one child's element carries: "-" no element, "" an element without a value, else the value (and, after a
// '|', the old value).
QString carried(const QDomElement& root, const QString& child)
{
    // Looks at direct children only, so pass the parent of the wanted element, not the document
    // root in general.
    const QDomElement e = root.firstChildElement(child);
    if (e.isNull())
        return QStringLiteral("-");
    // A missing attribute reads as an empty string, which is how an element without a value yields
    // "".
    QString text = e.attribute(QStringLiteral("leafValue"));
    if (e.hasAttribute(QStringLiteral("leafOldValue")))
        text += QLatin1Char('|') + e.attribute(QStringLiteral("leafOldValue"));
    // Only the presence of the attribute is reported, so the tests do not depend on how the bits
    // are spelled.
    if (e.hasAttribute(QStringLiteral("bits")))
        text += QStringLiteral("bits");
    return text;
}

} // namespace

TEST(DocumentRoleTest, whatEachRoleWrites)
{
    struct Row
    {
        ParamDoc::RoleE role;
        const char *stored, *runtime, *computed, *bytes, *flags;
    };
    // With stored 2 and runtime 3, a replacement document gives "2", "3" and, for the computed
    // leaf, an element without a value. Only the debug role adds old values.
    const Row rows[] = {
        {ParamDoc::unknown, "2", "-", "-", "-", "bits"},    {ParamDoc::normal, "2", "-", "-", "-", "bits"},
        {ParamDoc::extended, "2", "-", "-", "-", "bits"},   {ParamDoc::replacement, "2", "3", "", "-", "bits"},
        {ParamDoc::debug, "2|2", "3|3", "4|0", "", "bits"},
    };
    Tree tree(2.0, 3.0);
    for (const Row& row : rows) {
        SCOPED_TRACE(ParamDoc::roleName(row.role).toStdString());
        const ParamDoc doc(&tree.root, row.role);
        const QDomElement root = doc.documentElement();
        EXPECT_EQ(carried(root, QStringLiteral("stored")), QLatin1String(row.stored));
        EXPECT_EQ(carried(root, QStringLiteral("runtime")), QLatin1String(row.runtime));
        EXPECT_EQ(carried(root, QStringLiteral("computed")), QLatin1String(row.computed));
        EXPECT_EQ(carried(root, QStringLiteral("bytes")), QLatin1String(row.bytes));
        EXPECT_EQ(carried(root, QStringLiteral("flags")), QLatin1String(row.flags));
        if (row.role != ParamDoc::debug)
            EXPECT_TRUE(root.firstChildElement(QStringLiteral("bytes")).isNull()) << "nor the subtree";
    }
}

TEST(DocumentRoleTest, disabledStoredInputWritesItsValueOnlyForDebugging)
{
    class Off : public Param
    {
    public:
        using Param::Param;
        // Any real child is reported as disabled, while a null child, which asks about the group
        // itself, still gets the answer of Param.
        bool isEnabled(const Param* child) const override { return child == nullptr && Param::isEnabled(nullptr); }
    };
    Param root(nullptr, QStringLiteral("root"));
    Off* off = new Off(&root, QStringLiteral("off"));
    new LeafInput<datatype::Length>(off, QStringLiteral("x"), datatype::Length(5.0));
    new LeafRTInput<datatype::Length>(off, QStringLiteral("y"), datatype::Length(6.0));
    // The ParamDoc is a temporary, but a QDomElement shares its node data, so the element stays
    // readable after this statement.
    const QDomElement normal = ParamDoc(&root, ParamDoc::normal).documentElement().firstChildElement();
    EXPECT_TRUE(normal.isNull()) << "no value, so no element";
    const QDomElement replacement = ParamDoc(&root, ParamDoc::replacement).documentElement().firstChildElement();
    // An empty string means the element exists without a value. A missing element would give "-"
    // and fail.
    EXPECT_EQ(carried(replacement, QStringLiteral("x")), QString());
    EXPECT_EQ(carried(replacement, QStringLiteral("y")), QString());
    const QDomElement debug = ParamDoc(&root, ParamDoc::debug).documentElement().firstChildElement();
    EXPECT_EQ(carried(debug, QStringLiteral("x")), QStringLiteral("5|5"));
    EXPECT_EQ(carried(debug, QStringLiteral("y")), QStringLiteral("6|6"));
}

TEST(DocumentRoleTest, whatEachRoleReadsBack)
{
    // The target starts with 1 and 1, so a runtime of 1 means the value was ignored and 8 means it
    // was loaded.
    struct Row
    {
        const char* docrole; // null: none written, a normal document
        double stored, runtime;
    };
    const Row rows[] = {
        {nullptr, 7.0, 1.0},       {"unknown", 7.0, 1.0}, {"extended", 7.0, 1.0},
        {"replacement", 7.0, 8.0}, {"debug", 7.0, 8.0},
    };
    Tree source(7.0, 8.0);
    {
        // Differs from the "abc" that each target starts with, so a payload that was read would
        // show up.
        Transaction guard;
        source.bytes->setValue(QByteArray("from the source"));
    }
    // Every value in the document, then only the role changed.
    const QByteArray debug = ParamDoc(&source.root, ParamDoc::debug).toByteArray();
    // The replacement below relies on this exact text. Without a match, every row would quietly
    // test the debug role.
    ASSERT_TRUE(debug.contains("docrole=\"debug\""));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.docrole ? row.docrole : "normal");
        QByteArray text = debug;
        // For a null docrole the whole attribute is cut out rather than left empty.
        text.replace("docrole=\"debug\"", row.docrole ? QByteArray("docrole=\"") + row.docrole + '"' : QByteArray());
        ParamDoc doc;
        doc.fromByteArray(text);
        // A new target for each row keeps values loaded by one role out of the next check.
        Tree target(1.0, 1.0);
        {
            // Closed by its own block, so the load is finished before the values are compared.
            Transaction guard;
            doc.applyTo(&target.root);
        }
        EXPECT_EQ(target.stored->get().value(), row.stored);
        EXPECT_EQ(target.runtime->get().value(), row.runtime);
        EXPECT_EQ(target.computed->get().value(), 2.0 * row.stored) << "computed, never loaded";
        Transaction guard;
        EXPECT_EQ(target.bytes->get(), QByteArray("abc")) << "no payload is read";
    }
}

TEST(DocumentRoleTest, replacementCarriesRunTimeStateOntoTheNewObject)
{
    // The two items have different names but a child of the same name, so the state is carried
    // over although the objects themselves are named differently.
    Param root(nullptr, QStringLiteral("root"));
    Param* before = new Param(&root, QStringLiteral("item"));
    auto* state = new LeafRTInput<BaseType<bool>>(before, QStringLiteral("isCurrent"), BaseType<bool>(false));
    state->setValue(BaseType<bool>(true));
    Param* after = new Param(&root, QStringLiteral("replacement"));
    auto* newState = new LeafRTInput<BaseType<bool>>(after, QStringLiteral("isCurrent"), BaseType<bool>(false));
    {
        Transaction guard;
        ParamDoc(before, ParamDoc::replacement).applyTo(after);
    }
    EXPECT_TRUE(newState->get().value());

    // Set back to false while the source still holds true, so a normal document that carried the
    // state would turn it true again.
    newState->setValue(BaseType<bool>(false));
    {
        Transaction guard;
        ParamDoc(before, ParamDoc::normal).applyTo(after);
    }
    EXPECT_FALSE(newState->get().value()) << "a normal document leaves run-time state alone";
}
