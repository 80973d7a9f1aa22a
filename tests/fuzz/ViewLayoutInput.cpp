#include "fuzz/ViewLayoutInput.h"

#include "layout/doc/HLayoutDoc.h"
#include "ptwutils/lib/Exception.h"

#include <QByteArray>

#include <exception>

namespace zor::fuzz {

namespace {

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
