/*
 * Holds a layout in memory and manages the ownership of its parts, leaving the reading and writing
 * of XML to HXmlViewLayout. View records and cursor links are raw pointers, so copying clones
 * them, moving a sheet empties its source, and clearing deletes them. The destructors and
 * assignments of sheets and documents, and both loaders, go through clear(), so a part held by
 * pointer has to be released there and cloned in the copy code. Splitter nodes hold their children
 * by value and need no such care.
 */
#include "layout/doc/HLayoutDoc.h"

#include "layout/xml/HXmlViewLayout.h"
#include "session/LayoutId.h"

#include <limits>
#include <utility>

// ---------------------------------------------------------------------------------------------------------------
// Splitter nodes

HLayoutDoc::SplitterNode::SplitterNode()
    : id(zor::session::nextLayoutId())
{}

// Defaulted here and not in the class, where SplitterChild is still incomplete. Copies and moves
// keep the node's id; only the default constructor takes a new one.
HLayoutDoc::SplitterNode::SplitterNode(const SplitterNode& other) = default;
HLayoutDoc::SplitterNode::SplitterNode(SplitterNode&& other) noexcept = default;
HLayoutDoc::SplitterNode& HLayoutDoc::SplitterNode::operator=(const SplitterNode& other) = default;
HLayoutDoc::SplitterNode& HLayoutDoc::SplitterNode::operator=(SplitterNode&& other) noexcept = default;

HLayoutDoc::SplitterNode::~SplitterNode()
{
    direction = UNKNOWN_DIR;
}

QList<int> HLayoutDoc::SplitterNode::childSizes() const
{
    QList<int> sizes;
    for (const SplitterChild& child : children)
        sizes.append(child.size);
    return sizes;
}

namespace {

// Sizes are relative weights read from files: a group's sum is kept within int.
int groupSize(int a, int b)
{
    // Added in 64 bits, since an int sum could overflow: 2000000000 and 1000000000 give
    // 3000000000, which is cut to 2147483647.
    const qint64 sum = qint64(a) + qint64(b);
    if (sum > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(sum);
}

} // namespace

void HLayoutDoc::SplitterNode::makeBinary()
{
    // The node takes over its only child's id, direction and children, and the size of that child
    // is dropped. A chain of single children collapses in this loop, down to a cell or a real
    // splitter.
    while (children.size() == 1) {
        // Taken out first: the child lives inside the list it replaces.
        SplitterNode child = std::move(children.first().node);
        id = child.id;
        direction = child.direction;
        children = std::move(child.children);
    }
    while (children.size() > 2) {
        // Children sized 10, 20, 30, 40 become (10, 20) as 30, then (30, 30) as 60, leaving 60 and
        // 40. The group runs in the parent's direction and its size is the sum, so the proportions
        // hold.
        SplitterChild a = children.takeFirst();
        SplitterChild b = children.takeFirst();
        SplitterChild group;
        group.node.direction = direction;
        group.size = groupSize(a.size, b.size);
        group.node.children.append(std::move(a));
        group.node.children.append(std::move(b));
        children.prepend(std::move(group));
    }
    // Goes down only after this level is settled, so the new groups are visited too.
    for (SplitterChild& child : children)
        child.node.makeBinary();
}

// ---------------------------------------------------------------------------------------------------------------
// Sheets

HLayoutDoc::Sheet::Sheet() = default;

HLayoutDoc::Sheet::Sheet(const Sheet& other)
    : name(other.name)
    , root(other.root)
{
    for (const StViewInfo* view : other.views)
        views.append(view->copy());
}

HLayoutDoc::Sheet::Sheet(Sheet&& other) noexcept
    : name(std::move(other.name))
    , root(std::move(other.root))
    , views(std::move(other.views))
{
    // Each record must have one owner: clear() of the source would otherwise delete records this
    // sheet now holds.
    other.views.clear();
}

HLayoutDoc::Sheet& HLayoutDoc::Sheet::operator=(const Sheet& other)
{
    if (this == &other)
        return *this;
    // Frees the old records first; the self-check above keeps this from deleting the very records
    // to be copied.
    clear();
    name = other.name;
    root = other.root;
    for (const StViewInfo* view : other.views)
        views.append(view->copy());
    return *this;
}

HLayoutDoc::Sheet& HLayoutDoc::Sheet::operator=(Sheet&& other) noexcept
{
    if (this == &other)
        return *this;
    clear();
    name = std::move(other.name);
    root = std::move(other.root);
    views = std::move(other.views);
    other.views.clear();
    return *this;
}

HLayoutDoc::Sheet::~Sheet()
{
    clear();
}

void HLayoutDoc::Sheet::clear()
{
    name = QString();
    root.direction = UNKNOWN_DIR;
    qDeleteAll(views);
    views.clear();
}

// ---------------------------------------------------------------------------------------------------------------
// Configuration entries

void HLayoutDoc::ConfigFile::clear()
{
    scanCount = 0;
    scanTypes.clear();
    file = QString();
    name = QString();
}

// ---------------------------------------------------------------------------------------------------------------
// The document

HLayoutDoc::HLayoutDoc()
{
    clear();
}

HLayoutDoc::HLayoutDoc(const HLayoutDoc& other)
{
    copyFrom(other);
}

HLayoutDoc& HLayoutDoc::operator=(const HLayoutDoc& other)
{
    if (this == &other)
        return *this;
    clear();
    copyFrom(other);
    return *this;
}

HLayoutDoc::~HLayoutDoc()
{
    clear();
}

void HLayoutDoc::copyFrom(const HLayoutDoc& other)
{
    type = other.type;
    windows = other.windows;
    // QVector shares its data: detach now so that the copied sheets are the copy's own.
    windows.detach();
    for (Window& window : windows)
        window.detach();
    configFiles = other.configFiles;
    for (const CursorLink* link : other.cursorLinks)
        cursorLinks.append(new CursorLink(*link));
    fileName = other.fileName;
    name = other.name;
    description = other.description;
}

void HLayoutDoc::clear()
{
    type = SingleScanLayout;
    windows.clear();
    configFiles.clear();
    qDeleteAll(cursorLinks);
    cursorLinks.clear();
    fileName = QString();
    name = QString();
    description = QString();
}

bool HLayoutDoc::isSingleSheet() const
{
    // The size tests come before first(), which needs an element. applyViewSettings relies on this
    // result to index the first window, sheet and entry.
    return type != WorkspaceLayout && windows.size() == 1 && windows.first().size() == 1 && configFiles.size() == 1;
}

void HLayoutDoc::load(const QString& path)
{
    clear();
    HXmlViewLayout().loadLayout(*this, path);
    fileName = path;
}

HLayoutDoc& HLayoutDoc::loadFromByteArray(const QByteArray& bytes)
{
    clear();
    if (!bytes.isEmpty())
        HXmlViewLayout().loadLayoutFromBytes(*this, bytes);
    fileName = QLatin1String("");
    return *this;
}

void HLayoutDoc::save(const QString& path)
{
    HXmlViewLayout().saveLayout(*this, path);
    fileName = path;
}

QByteArray HLayoutDoc::toByteArray() const
{
    return HXmlViewLayout().layoutToBytes(*this);
}
