/*
 * Makes deep copies of view records and frees what they own: every record and option document is
 * built anew, because assigning a QDomDocument would only share its tree with the source.
 */
#include "layout/doc/StViewInfo.h"

#include <QDomElement>

namespace {

// A new document of the name holding a copy of the source's root element; a null source stays null.
QDomDocument copyDocument(const QDomDocument& source, const QString& name)
{
    if (source.isNull())
        return QDomDocument();
    QDomDocument copy(name);
    const QDomElement root = source.documentElement();
    // A document can be non-null yet have no root element; its copy then carries just the name.
    if (!root.isNull())
        copy.appendChild(copy.importNode(root, true));
    return copy;
}

QList<StCursorInfo*> copyCursors(const QList<StCursorInfo*>& source)
{
    QList<StCursorInfo*> copies;
    for (const StCursorInfo* info : source) {
        auto* copy = new StCursorInfo;
        copy->type = info->type;
        copy->id = info->id;
        copy->options = copyDocument(info->options, info->options.doctype().name());
        copies.append(copy);
    }
    return copies;
}

} // namespace

StViewInfo::StViewInfo() = default;

StViewInfo::~StViewInfo()
{
    qDeleteAll(cursors);
    qDeleteAll(annotations);
}

// The caller owns the result. A field added to the struct must be added here too, or copies
// silently keep its default.
StViewInfo* StViewInfo::copy() const
{
    auto* view = new StViewInfo;
    view->id = id;
    view->scanId = scanId;
    view->configName = configName;
    view->className = className;
    view->subType = subType;
    view->noDataCursor = noDataCursor;
    view->dataCursor = dataCursor;
    view->referenceCursor = referenceCursor;
    view->configId = configId;
    view->options = copyDocument(options, QStringLiteral("options"));
    view->cursors = copyCursors(cursors);
    view->annotations = copyCursors(annotations);
    return view;
}
