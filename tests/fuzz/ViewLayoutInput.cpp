#include "fuzz/ViewLayoutInput.h"

#include "fuzz/ConfigTree.h"
#include "layout/core/ChildSheet.h"
#include "layout/core/LayoutItem.h"
#include "layout/core/LayoutItemFactory.h"
#include "layout/core/LayoutTree.h"
#include "layout/core/StLayoutContext.h"
#include "layout/doc/HLayoutDoc.h"
#include "layout/doc/StViewInfo.h"
#include "ptwutils/lib/Exception.h"

#include <QApplication>
#include <QByteArray>
#include <QDomElement>

#include <exception>

namespace zor::fuzz {

namespace {

// The item classes a layout names, as the application registers them.
const char* const standInNames[] = {"HViewFrame", "LayoutItemMeasurement", "LayoutItemSummary", "LayoutItemModel3D",
                                    "LayoutItemDefault"};

// Stands in for the item of that name: reads its record as a view does and, like a view whose scan is missing,
// refuses a record of a scan id beyond the few a file has.
template <int N>
class StandInItem : public LayoutItem
{
public:
    explicit StandInItem(QWidget* parent)
        : LayoutItem(parent)
    {
        m_className = QLatin1String(standInNames[N]);
    }
    void loadViewInfo(StViewInfo* info, const StLayoutContext& context) override
    {
        LayoutItem::loadViewInfo(info, context);
        if (info->scanId < -1 || info->scanId > 7)
            throw zor::Exception(QStringLiteral("no such scan"), zor::Exception::MissingChild);
        for (QDomElement e = info->options.documentElement().firstChildElement(); !e.isNull();
             e = e.nextSiblingElement())
            m_options.append(e.tagName());
    }

private:
    QStringList m_options;
};

void registerStandInItems()
{
    static const bool registered = [] {
        if (!LayoutItemFactory::isRegistered(QLatin1String(standInNames[0]))) {
            LayoutItemFactory::Init();
            LayoutItemFactory::Register<StandInItem<0>>(QLatin1String(standInNames[0]));
            LayoutItemFactory::Register<StandInItem<1>>(QLatin1String(standInNames[1]));
            LayoutItemFactory::Register<StandInItem<2>>(QLatin1String(standInNames[2]));
            LayoutItemFactory::Register<StandInItem<3>>(QLatin1String(standInNames[3]));
            LayoutItemFactory::Register<StandInItem<4>>(QLatin1String(standInNames[4]));
        }
        return true;
    }();
    (void)registered;
}

// Whether the live sheet has the record node's shape: its splitters in their directions, its cells with their ids,
// each with a content.
const char* badLiveSheet(ChildSheet* sheet, const HLayoutDoc::SplitterNode& node)
{
    if (node.children.size() != 2) {
        if (!sheet->isLeaf())
            return "a cell of the record became a splitter";
        if (sheet->uuid() != node.id)
            return "a cell of the record lost its id";
        return sheet->content() ? nullptr : "a cell of the record has no content";
    }
    if (sheet->isLeaf() || !sheet->firstChild() || !sheet->secondChild())
        return "a splitter of the record was not built";
    const Qt::Orientation wanted = node.direction == HLayoutDoc::VERTICAL_DIR ? Qt::Vertical : Qt::Horizontal;
    if (sheet->orientation() != wanted)
        return "a splitter of the record has the other direction";
    if (const char* problem = badLiveSheet(sheet->firstChild(), node.children.at(0).node))
        return problem;
    return badLiveSheet(sheet->secondChild(), node.children.at(1).node);
}

// Loads the first sheet into a layout tree, as a restored file or a drop does: a refusal leaves the tree as it was,
// a load builds the whole record. Needs the widgets of a QApplication.
const char* badTreeLoad(const HLayoutDoc& doc)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || doc.windows.isEmpty() ||
        doc.windows.first().isEmpty())
        return nullptr;
    ensureConfigTree();
    registerStandInItems();
    const HLayoutDoc::Sheet& sheet = doc.windows.first().first();
    // No file of that name is open: every cursor link is looked up and refused.
    StLayoutContext context;
    context.configName = QStringLiteral("fuzz");
    const char* problem = nullptr;
    {
        LayoutTree<ChildSheet> tree(nullptr);
        tree.root().clear();
        const int id = tree.root().uuid();
        LayoutItem* before = tree.root().content();
        try {
            tree.load(doc, sheet, context);
            problem = badLiveSheet(&tree.root(), sheet.root);
        } catch (const zor::Exception&) {
            if (!tree.root().isLeaf() || tree.root().uuid() != id || tree.root().content() != before)
                problem = "a refused load changed the tree";
        } catch (const std::exception&) {
            problem = "the load threw something else than a zor::Exception";
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return problem;
}

const char* badNode(const HLayoutDoc::SplitterNode& node)
{
    if (node.children.isEmpty())
        return nullptr;
    if (node.children.size() != 2)
        return "a splitter does not have two children";
    if (node.direction != HLayoutDoc::VERTICAL_DIR && node.direction != HLayoutDoc::HORIZONTAL_DIR)
        return "a splitter has no direction";
    for (const HLayoutDoc::SplitterChild& child : node.children) {
        if (const char* problem = badNode(child.node))
            return problem;
    }
    return nullptr;
}

const char* badDocument(const HLayoutDoc& doc)
{
    if (doc.type < HLayoutDoc::SingleScanLayout || doc.type > HLayoutDoc::WorkspaceLayout)
        return "the layout type is unknown";
    if (doc.type != HLayoutDoc::WorkspaceLayout && (doc.windows.size() != 1 || doc.configFiles.size() != 1))
        return "a layout that is no workspace has not one window and one entry";
    for (const HLayoutDoc::Window& window : doc.windows) {
        for (const HLayoutDoc::Sheet& sheet : window) {
            if (sheet.views.size() > 256)
                return "a sheet holds more than 256 views";
            if (const char* problem = badNode(sheet.root))
                return problem;
        }
    }
    if (!doc.fileName.isEmpty() || doc.fileName.isNull())
        return "a document read from bytes has a file name";
    return nullptr;
}

// Reads the bytes; null with `read` set when the document was read, null with it unset for a clean refusal.
const char* readBytes(HLayoutDoc& doc, const QByteArray& bytes, bool& read)
{
    read = false;
    try {
        doc.loadFromByteArray(bytes);
    } catch (const zor::Exception&) {
        if (!doc.windows.isEmpty() || !doc.configFiles.isEmpty() || !doc.cursorLinks.isEmpty())
            return "a refused read left content in the document";
        return nullptr;
    } catch (const std::exception&) {
        return "the read threw something else than a zor::Exception";
    }
    read = true;
    return bytes.isEmpty() ? nullptr : badDocument(doc);
}

} // namespace

const char* viewLayoutInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    HLayoutDoc doc;
    bool read = false;
    if (const char* problem = readBytes(doc, bytes, read))
        return problem;
    if (!read)
        return nullptr;
    // No bytes are no layout: a cleared document, as a file without a stored layout gives.
    if (bytes.isEmpty())
        return doc.windows.isEmpty() && doc.configFiles.isEmpty() ? nullptr : "empty bytes left content";
    if (const char* problem = badTreeLoad(doc))
        return problem;

    QByteArray written;
    try {
        written = doc.toByteArray();
    } catch (const zor::Exception&) {
        return nullptr;
    } catch (const std::exception&) {
        return "the write threw something else than a zor::Exception";
    }
    HLayoutDoc back;
    if (const char* problem = readBytes(back, written, read))
        return problem;
    if (!read)
        return nullptr;
    if (back.windows.size() != doc.windows.size())
        return "the written layout reads back with other windows";
    for (int i = 0; i < doc.windows.size(); ++i) {
        if (back.windows[i].size() != doc.windows[i].size())
            return "the written layout reads back with other sheets";
    }
    if (back.name != doc.name || back.description != doc.description)
        return "the written layout reads back with another name";
    return nullptr;
}

} // namespace zor::fuzz
