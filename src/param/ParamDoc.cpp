/*
 * Carries a branch of the parameter tree to XML and back, and gives equal trees equal bytes. Text
 * from outside enters through fromByteArray or load, which parse into a scratch document and
 * replace the current tree only on success; a live parameter enters through set. Every writer, and
 * the comparison too, ends in writeDocument, which sorts attributes and walks the tree with its
 * own stack. In the other direction applyTo hands the root element to a parameter and, for that
 * call only, publishes the document in a thread-local pointer that honoursIdentities checks.
 * applyWhole puts the same step inside a transaction that it commits or cancels.
 */
#include "param/ParamDoc.h"

#include "param/Param.h"
#include "param/Transaction.h"
#include "param/xml/XmlInputGuard.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/FileAccessor.h"
#include "ptwutils/lib/QtFileAccessor.h"

#include <QCoreApplication>
#include <QDomNamedNodeMap>
#include <QDomNode>
#include <QHash>

#include <algorithm>
#include <atomic>
#include <iostream>
#include <utility>
#include <vector>

namespace zor::param {

namespace {

const char* const docTextContext = "ParamDoc";
const QString declarationName = QStringLiteral("NorrelParameters");

// Atomic because the dialog may be installed on one thread and read on another. Null means none is
// installed, so readers copy the pointer once and test the copy.
std::atomic<ParamDoc::FileDialog> fileDialog{nullptr};

// The replacement snapshot that the calling thread is applying, if any: only its identities are followed.
thread_local const QDomDocument* trustedDocument = nullptr;

// Sets the thread's trusted document for one scope and puts the previous one back on exit, also
// when an exception passes through. Scopes therefore nest: an inner one holding null suspends the
// outer trust and then returns it. Only the address is kept, so the document must outlive the
// scope.
class TrustScope
{
public:
    explicit TrustScope(const QDomDocument* document)
        : m_saved(trustedDocument)
    {
        trustedDocument = document;
    }
    ~TrustScope() { trustedDocument = m_saved; }
    TrustScope(const TrustScope&) = delete;
    TrustScope& operator=(const TrustScope&) = delete;

private:
    const QDomDocument* m_saved;
};

QString translated(const char* text)
{
    return QCoreApplication::translate(docTextContext, text);
}

// Known attributes first, in the order a reader expects them, then any other in name order.
int attributeRank(const QString& name)
{
    // Built once, on first use. The position in the list is the rank, 0 for "docrole" up to 15 for
    // "dependencies", and any other name gets 16, the table's size. Changing the order changes the
    // bytes written for every document that holds the attributes concerned.
    static const QHash<QString, int> ranks = [] {
        const QStringList order{
            QStringLiteral("docrole"),        QStringLiteral("ver"),       QStringLiteral("class"),
            QStringLiteral("trIndex"),        QStringLiteral("uiName"),    QStringLiteral("widgetProperties"),
            QStringLiteral("isShown"),        QStringLiteral("leafValue"), QStringLiteral("leafOldValue"),
            QStringLiteral("dependentsAddr"), QStringLiteral("addr"),      QStringLiteral("valid"),
            QStringLiteral("isOnDeathRow"),   QStringLiteral("isDying"),   QStringLiteral("dependents"),
            QStringLiteral("dependencies"),
        };
        QHash<QString, int> table;
        for (int i = 0; i < order.size(); ++i)
            table.insert(order.at(i), i);
        return table;
    }();
    return ranks.value(name, ranks.size());
}

// Judges a single UTF-16 unit. Surrogates are refused here because one unit can't tell whether its
// partner is present; appendEscaped checks for pairs itself.
bool isXmlChar(char16_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c < 0xD800) || (c >= 0xE000 && c <= 0xFFFD);
}

// Appends text escaped for an attribute value (quoted) or for character data. Characters that XML 1.0 cannot
// carry at all (control characters, unpaired surrogates) are left out, so that what is written always parses again.
void appendEscaped(QString& out, const QString& text, bool attribute)
{
    const int n = text.size();
    const QChar* chars = text.constData();
    for (int i = 0; i < n; ++i) {
        const char16_t c = chars[i].unicode();
        switch (c) {
        case '&':
            out += QLatin1String("&amp;");
            continue;
        case '<':
            out += QLatin1String("&lt;");
            continue;
        case '>':
            out += QLatin1String("&gt;");
            continue;
        // Escaped in both modes, because an XML parser turns a literal carriage return into a line
        // feed and the value would come back changed.
        case '\r':
            out += QLatin1String("&#13;");
            continue;
        case '"':
            if (attribute) {
                out += QLatin1String("&quot;");
                continue;
            }
            break;
        // In an attribute a parser would normalise a literal line feed or tab to a space, so both
        // are written as character references there. In character data they survive as they are.
        case '\n':
            if (attribute) {
                out += QLatin1String("&#10;");
                continue;
            }
            break;
        case '\t':
            if (attribute) {
                out += QLatin1String("&#9;");
                continue;
            }
            break;
        default:
            break;
        }
        // A valid surrogate pair is copied as two units and the index moves past the second. A
        // lone half is dropped: the units a, D83D, b come out as ab, while D83D followed by DE00
        // is kept whole.
        if (isXmlChar(c)) {
            out += chars[i];
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(chars[i + 1].unicode())) {
            out += chars[i];
            out += chars[++i];
        }
    }
}

// Appends text that needs no escaping but may hold characters XML cannot carry (comments, CDATA).
void appendRaw(QString& out, const QString& text)
{
    QString safe;
    safe.reserve(text.size());
    // Goes through the escaping function only to share its filter. With attribute set to false,
    // four replacements are possible, and exactly those four are undone below.
    appendEscaped(safe, text, false);
    // Undo the escaping, keep the filtering.
    safe.replace(QLatin1String("&lt;"), QLatin1String("<"));
    safe.replace(QLatin1String("&gt;"), QLatin1String(">"));
    safe.replace(QLatin1String("&#13;"), QLatin1String("\r"));
    // The ampersand must come last. A source text of &lt; was escaped to &amp;lt; and this step
    // restores it; undone first, it would leave &lt; for the other replacements to turn into a
    // bare bracket.
    safe.replace(QLatin1String("&amp;"), QLatin1String("&"));
    out += safe;
}

// QDomNamedNodeMap gives attributes in hash order, which can differ between runs, so they are
// collected and sorted before writing. A single attribute needs no order and skips the vector.
void appendAttributes(QString& out, const QDomElement& element)
{
    const QDomNamedNodeMap map = element.attributes();
    const int count = map.length();
    if (count == 0)
        return;
    const auto appendOne = [&out](const QDomAttr& a) {
        out += QLatin1Char(' ');
        out += a.name();
        out += QLatin1String("=\"");
        appendEscaped(out, a.value(), true);
        out += QLatin1Char('"');
    };
    if (count == 1) {
        appendOne(map.item(0).toAttr());
        return;
    }
    std::vector<std::pair<int, QDomAttr>> attributes;
    attributes.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const QDomAttr a = map.item(i).toAttr();
        attributes.emplace_back(attributeRank(a.name()), a);
    }
    // Rank decides first, and the name breaks ties, which arise only among unknown attributes. An
    // element with zeta, class, alpha and ver is written as ver, class, alpha, zeta.
    std::sort(attributes.begin(), attributes.end(), [](const auto& x, const auto& y) {
        return x.first != y.first ? x.first < y.first : x.second.name() < y.second.name();
    });
    for (const auto& entry : attributes)
        appendOne(entry.second);
}

// Gives an empty text when the document has no named type. A public identifier is followed by the
// system one even if that is empty, since the PUBLIC form takes two literals; a system identifier
// alone uses the SYSTEM form.
QString doctypeText(const QDomDocumentType& type)
{
    if (type.isNull() || type.name().isEmpty())
        return QString();
    QString text = QStringLiteral("<!DOCTYPE ") + type.name();
    if (!type.publicId().isEmpty())
        text += QStringLiteral(" PUBLIC \"%1\" \"%2\"").arg(type.publicId(), type.systemId());
    else if (!type.systemId().isEmpty())
        text += QStringLiteral(" SYSTEM \"%1\"").arg(type.systemId());
    if (!type.internalSubset().isEmpty())
        text += QStringLiteral(" [") + type.internalSubset() + QLatin1Char(']');
    text += QLatin1Char('>');
    return text;
}

// Looks at direct children only. The writer asks again for each element it enters, so deeper text
// is found when its own parent is reached. An element that holds text must get no added line
// breaks, since they would be read back as part of that text.
bool hasCharacterData(const QDomNode& element)
{
    for (QDomNode c = element.firstChild(); !c.isNull(); c = c.nextSibling()) {
        if (c.isText() || c.isCDATASection() || c.isEntityReference())
            return true;
    }
    return false;
}

// Each element on a line of its own, indented by level, unless it lies inside character data, which is written
// as it stands. Walks without recursion: a parsed document may nest deeper than the stack allows.
QByteArray writeDocument(const QDomDocument& document, int indent)
{
    QString out;
    // A negative indent writes nothing, 0 gives line breaks without spaces, and a positive one
    // gives that many spaces per level: indent 2 at depth 3 makes six. The test for empty output
    // avoids a blank first line when there is no document type.
    const auto newline = [&out, indent](int depth) {
        if (indent < 0)
            return;
        if (!out.isEmpty())
            out += QLatin1Char('\n');
        if (depth > 0 && indent > 0)
            out += QString(depth * indent, QLatin1Char(' '));
    };
    out += doctypeText(document.doctype());

    // One entry for each element whose end tag is still to be written. It keeps what the loop
    // needs to go on after that tag: the next sibling, the depth and whether the element itself
    // stood inside character data.
    struct Open
    {
        QDomNode next;
        QString tag;
        int depth;
        bool inlineHere;
        bool inlineInside;
    };
    std::vector<Open> open;
    QDomNode node = document.firstChild();
    bool inlineHere = false;
    int depth = 0;
    for (;;) {
        // A null node means the current row of siblings is finished. With nothing open the
        // document is done; otherwise the innermost element is closed and the walk goes on with
        // the sibling saved when it was entered.
        if (node.isNull()) {
            if (open.empty())
                break;
            Open closing = std::move(open.back());
            open.pop_back();
            // The end tag gets a line of its own only if the content was laid out in lines. With
            // indent 1, an element a holding only an element b takes three lines, but with text
            // beside b it stays on one.
            if (!closing.inlineInside)
                newline(closing.depth);
            out += QLatin1String("</");
            out += closing.tag;
            out += QLatin1Char('>');
            node = closing.next;
            inlineHere = closing.inlineHere;
            depth = closing.depth;
            continue;
        }
        const QDomNode next = node.nextSibling();
        switch (node.nodeType()) {
        case QDomNode::ElementNode: {
            if (!inlineHere)
                newline(depth);
            const QString tag = node.nodeName();
            out += QLatin1Char('<');
            out += tag;
            appendAttributes(out, node.toElement());
            // An element without children is closed in its own tag and is not pushed, so the stack
            // holds only elements that have content to walk.
            if (!node.hasChildNodes()) {
                out += QLatin1String("/>");
                break;
            }
            out += QLatin1Char('>');
            // Inherited downwards: once an ancestor holds character data, everything below it is
            // written inline, even elements that hold only other elements.
            const bool inlineInside = inlineHere || hasCharacterData(node);
            open.push_back(Open{next, tag, depth, inlineHere, inlineInside});
            node = node.firstChild();
            inlineHere = inlineInside;
            ++depth;
            continue;
        }
        case QDomNode::TextNode:
            appendEscaped(out, node.nodeValue(), false);
            break;
        case QDomNode::CDATASectionNode: {
            QString data;
            appendRaw(data, node.nodeValue());
            // A CDATA section has no escape for its own end mark, so the data is split across two
            // sections in the middle of it. For a]]>b the first section holds a]] and the second
            // holds >b, which together read back as the same text.
            data.replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>"));
            out += QLatin1String("<![CDATA[") + data + QLatin1String("]]>");
            break;
        }
        case QDomNode::CommentNode:
            if (!inlineHere)
                newline(depth);
            out += QLatin1String("<!--");
            appendRaw(out, node.nodeValue());
            out += QLatin1String("-->");
            break;
        case QDomNode::ProcessingInstructionNode: {
            if (!inlineHere)
                newline(depth);
            const QDomProcessingInstruction pi = node.toProcessingInstruction();
            out += QLatin1String("<?") + pi.target() + QLatin1Char(' ');
            appendRaw(out, pi.data());
            out += QLatin1String("?>");
            break;
        }
        case QDomNode::EntityReferenceNode:
            out += QLatin1Char('&') + node.nodeName() + QLatin1Char(';');
            break;
        // A document type node met as a child ends up here and adds nothing, as its text was
        // already written at the top.
        default:
            break;
        }
        node = next;
    }
    // Laid-out text ends with a line break. The compact form used for comparison has none, and an
    // empty document stays empty.
    if (indent >= 0 && !out.isEmpty())
        out += QLatin1Char('\n');
    return out.toUtf8();
}

struct ParseError
{
    QString message;
    int line = 0;
    int column = 0;
};

// Every document from outside comes through here: the guard sees it before the DOM parser does.
bool parse(QDomDocument& into, const QByteArray& bytes, ParseError& error)
{
    // A refusal by the guard is reported through the same three fields as a DOM error, so callers
    // have a single error path. The DOM parser isn't run in that case.
    XmlInputGuard::Problem problem;
    if (!XmlInputGuard::check(bytes, &problem)) {
        error.message = problem.message;
        error.line = problem.line;
        error.column = problem.column;
        return false;
    }
    // Namespace processing is off, so a tag with a prefix keeps its full written name, which is
    // what tagName returns and what items are matched by.
    return into.setContent(bytes, false, &error.message, &error.line, &error.column);
}

} // namespace

// The index is the numeric value of RoleE, so the order must follow the enum. roleName reads the
// table forwards and roleOf builds its reverse look-up from it.
const EnumStrings<ParamDoc::RoleE> ParamDoc::roleNames([] {
    return QStringList{
        QStringLiteral("unknown"),     QStringLiteral("normal"), QStringLiteral("extended"),
        QStringLiteral("replacement"), QStringLiteral("debug"),
    };
});

void ParamDoc::setFileDialog(FileDialog dialog)
{
    fileDialog.store(dialog);
}

ParamDoc::ParamDoc()
    : QDomDocument(declarationName)
{}

// Wraps an existing tree without reading its "docrole": the role stays normal, and m_builtHere
// stays false, so applyTo doesn't trust the identities in it.
ParamDoc::ParamDoc(const QDomDocument& document, quint64 stamp)
    : QDomDocument(document)
    , m_stamp(stamp)
{}

ParamDoc::ParamDoc(const Param* top, RoleE role, quint64 stamp)
    : QDomDocument(declarationName)
    , m_top(top)
    , m_role(role)
    , m_stamp(stamp)
{
    // Without a parameter the document stays empty and the stamp is 0, whatever was passed in,
    // while the role is kept.
    if (!top) {
        m_stamp = 0;
        return;
    }
    set(top, role);
    // A stamp of 0 means that the one set has just read from the parameter stands. Any other value
    // replaces it.
    if (stamp != 0)
        m_stamp = stamp;
}

ParamDoc::ParamDoc(const QString& fileName)
    : ParamDoc(declarationName, fileName)
{}

ParamDoc::ParamDoc(const QString& declaration, const QString& fileName)
    : QDomDocument(declaration)
    , m_role(unknown)
{
    load(fileName);
}

ParamDoc::ParamDoc(const ParamDoc& other) = default;

ParamDoc& ParamDoc::operator=(const ParamDoc& other) = default;

ParamDoc::~ParamDoc() = default;

// Replaces the content but keeps the document type, so the output still starts with the
// declaration. The next sibling is fetched before each removal because a removed node no longer
// leads to one.
void ParamDoc::set(const Param* top, RoleE role)
{
    QDomNode node = firstChild();
    while (!node.isNull()) {
        const QDomNode next = node.nextSibling();
        if (!node.isDocumentType())
            removeChild(node);
        node = next;
    }
    m_top = top;
    // Must be set before toElement is called below: parameters read the role from the document
    // while they write themselves, as ParamList::toElement does for debug.
    m_role = role;
    m_builtHere = top != nullptr;
    if (!top) {
        m_stamp = 0;
        return;
    }
    // Holds one transaction over both reading the stamp and writing the tree, so that the stamp
    // belongs to the content it is stored with.
    Transaction guard;
    m_stamp = top->lastModified(true, true);
    QDomElement element = top->toElement(*this);
    // The normal role is expressed by leaving the attribute out, which roleOf reads back as
    // normal.
    if (role != normal)
        element.setAttribute(QStringLiteral("docrole"), roleName(role));
    appendChild(element);
}

QString ParamDoc::rootName() const
{
    return documentElement().tagName();
}

void ParamDoc::applyTo(Param* top) const
{
    if (!top)
        return;
    Transaction guard;
    const QDomElement element = documentElement();
    // Three conditions must hold: the tree was built from a parameter by set, the member says
    // replacement, and so does the root element. setRole changes the member alone, so it can't
    // make a document trusted by itself.
    const bool trusted = m_builtHere && m_role == replacement && roleOf(*this) == replacement;
    // Set even when untrusted, with null. A document from outside that is applied while a
    // replacement is under way on this thread thus doesn't inherit the trust of the outer one.
    TrustScope scope(trusted ? this : nullptr);
    top->fromElement(element);
}

bool ParamDoc::applyWhole(Param* top, QString* reason) const
{
    QString why(QLatin1String(""));
    // Has to be asked before the guard is constructed, because from then on the thread is inside a
    // transaction either way.
    const bool own = !Transaction::isOwnedByCurrentThread();
    Transaction guard;
    bool ok = false;
    try {
        applyTo(top);
        // In its own transaction the document is committed or cancelled on the result of Validate.
        // In a caller's transaction an invalid result is only reported, through the parameter's
        // own isValid, and the caller decides; a null parameter counts as valid there.
        if (own) {
            ok = Transaction::Validate(why);
            if (ok)
                Transaction::commit();
            else
                Transaction::cancel();
        } else {
            ok = !top || top->isValid(why);
        }
    } catch (...) {
        Transaction::cancel();
        throw;
    }
    // Written on each normal return, so a text left in the caller's string is overwritten. When an
    // exception passes on, the string is left alone.
    if (reason)
        *reason = why;
    return ok;
}

// Compares the compact text of both trees, so attribute order doesn't count, nor do the stamp, the
// parameter pointer and the role member. A "docrole" attribute does count, being part of the tree.
// Both documents are written out in full for each call.
bool ParamDoc::operator==(const QDomDocument& other) const
{
    return writeDocument(*this, -1) == writeDocument(other, -1);
}

ParamDoc& ParamDoc::fromByteArray(const QByteArray& bytes)
{
    // Parsed into a scratch document, so a failure leaves the current tree and role as they were.
    QDomDocument parsed;
    ParseError error;
    if (!parse(parsed, bytes, error)) {
        throw zor::Exception(QStringLiteral("ParamDoc: while parsing XML byte array, error: %1 at line:%2, col:%3.")
                                 .arg(error.message, QString::number(error.line), QString::number(error.column)),
                             zor::Exception::StorageError);
    }
    QDomDocument::operator=(parsed);
    // The new tree came from outside, so the trust mark goes, even if the text claims the
    // replacement role. The role member then follows what the text says.
    m_builtHere = false;
    m_role = roleOf(*this);
    return *this;
}

void ParamDoc::load(const QString& fileName)
{
    // Runs first, since it throws when no name can be had, before any file is touched.
    const QString name = resolveFileName(fileName);
    io::QtFileAccessor accessor;
    const QByteArray bytes = accessor.read(name);
    QDomDocument parsed;
    ParseError error;
    if (!parse(parsed, bytes, error)) {
        std::cerr << accessor.fileName().toLocal8Bit().constData() << ':' << error.line
                  << ": error: Col:" << error.column << ' ' << error.message.toLocal8Bit().constData() << std::endl;
        throw zor::Exception(
            translated("Parameter file %1 XML parsing error: %2 at %3:%4.")
                .arg(accessor.fileName(), error.message, QString::number(error.line), QString::number(error.column)),
            zor::Exception::StorageError);
    }
    QDomDocument::operator=(parsed);
    // The loaded tree belongs to no live parameter. The role is unknown even if the file states
    // one; roleOf reads the stated role.
    m_top = nullptr;
    m_builtHere = false;
    m_role = unknown;
}

void ParamDoc::save(const QSharedPointer<io::FileAccessor>& accessor)
{
    // Without a dialog the accessor receives a null name, and after a cancelled dialog an empty
    // one; both are passed on for it to deal with. The call goes through the two-argument
    // overload, so a class overriding that one handles both ways of saving.
    const FileDialog dialog = fileDialog.load();
    const QString name =
        dialog ? dialog(true, translated("Save %1 to XML file.").arg(rootName()), QStringLiteral("*;;*.xml"))
               : QString();
    save(accessor, name);
}

void ParamDoc::save(const QSharedPointer<io::FileAccessor>& accessor, const QString& fileName)
{
    if (!accessor)
        throw zor::Exception(QStringLiteral("ParamDoc::save without file accessor"), zor::Exception::Misuse);
    accessor->write(fileName, toByteArray(1));
}

QByteArray ParamDoc::toByteArray(int indent) const
{
    return writeDocument(*this, indent);
}

QString ParamDoc::toString(int indent) const
{
    return QString::fromUtf8(toByteArray(indent));
}

QString ParamDoc::resolveFileName(const QString& fileName)
{
    QString name = fileName;
    // Only a null name opens the dialog. A name that is empty but not null is refused at once, and
    // so is the empty answer of a cancelled dialog.
    if (name.isNull()) {
        const FileDialog dialog = fileDialog.load();
        if (dialog)
            name = dialog(false, translated("Load XML file."), QStringLiteral("*.xml"));
    }
    if (name.isEmpty())
        throw zor::Exception(translated("No Parameter file specified."), zor::Exception::MissingParent);
    return name;
}

ParamDoc::RoleE ParamDoc::roleOf(const QDomDocument& document)
{
    const QString text = document.documentElement().attribute(QStringLiteral("docrole"));
    // A missing attribute means normal, while a text that isn't in the table means unknown:
    // "debug" gives 4, and a misspelt role gives 0.
    if (text.isEmpty())
        return normal;
    static const QHash<QString, int> byName = [] {
        QHash<QString, int> table;
        for (int i = 0; i < roleNames.size(); ++i)
            table.insert(roleNames.at(i), i);
        return table;
    }();
    return static_cast<RoleE>(byName.value(text, unknown));
}

ParamDoc::RoleE ParamDoc::roleOf(const QDomNode& node)
{
    // The role belongs to the whole document, so it is read from the root element whichever node
    // is asked about.
    return roleOf(node.ownerDocument());
}

QString ParamDoc::roleName(RoleE role)
{
    // Values outside the table still give a readable text rather than an error. The table has five
    // names, so the value 5 gives param::ParamDoc::RoleE::5(BAD).
    if (role >= 0 && role < roleNames.size())
        return roleNames.at(role);
    return QStringLiteral("%1::%2(BAD)").arg(QStringLiteral("param::ParamDoc::RoleE"), QString::number(int(role)));
}

// Returns the first match in document order, or a null element when no element with the tag
// carries the attribute.
QDomElement ParamDoc::findElement(const QString& tagName, const QString& attributeName) const
{
    const QDomNodeList found = elementsByTagName(tagName);
    for (int i = 0; i < found.length(); ++i) {
        const QDomElement e = found.item(i).toElement();
        if (e.hasAttribute(attributeName))
            return e;
    }
    return QDomElement();
}

ParamDoc& ParamDoc::removeAttributes(const QStringList& names, QDomElement element)
{
    if (element.isNull())
        element = documentElement();
    if (element.isNull())
        return *this;
    // Iterative, for the same reason as the writer.
    QDomElement e = element;
    // Visits the starting element and everything below it, parents before children. From an
    // element without children it climbs until an ancestor has a next sibling, and stops at the
    // starting element so that its own siblings stay untouched. With a holding b and d, and b
    // holding c, the order is a, b, c, d.
    while (!e.isNull()) {
        for (const QString& name : names)
            e.removeAttribute(name);
        QDomElement next = e.firstChildElement();
        if (next.isNull()) {
            while (!e.isNull() && e != element && e.nextSiblingElement().isNull())
                e = e.parentNode().toElement();
            if (e.isNull() || e == element)
                break;
            next = e.nextSiblingElement();
        }
        e = next;
    }
    return *this;
}

bool ParamDoc::honoursIdentities(const QDomElement& element)
{
    if (!trustedDocument)
        return false;
    const QDomDocument owner = element.ownerDocument();
    // Both operands are plain QDomDocument objects, so this asks whether they are the same tree,
    // unlike ParamDoc's own comparison by text. A document that merely has equal content is not
    // honoured.
    return owner == *trustedDocument && roleOf(owner) == replacement;
}

} // namespace zor::param
