/*
 * Fills a sheet cell, empties it again, and turns drags over it into loaded layouts, new items or
 * swapped cells. Content goes in through setContent, which frames a bare item, so code that reads
 * content() back must expect a container around the item. A drag is judged by acceptsDrag on entry
 * and carried out by handleDrop on release. A cell's own drag starts in mouseMoveEvent and ends in
 * finishContentDrag, where the source does the swap the target has only agreed to. A sheet that is
 * not a leaf takes no content, closes nothing and neither starts nor accepts a drag.
 */
#include "zentrelW6/sheet/UTChildSheet.h"

#include "layout/core/LayoutContainer.h"
#include "layout/core/LayoutContainerFactory.h"
#include "layout/core/LayoutItemFactory.h"
#include "commonUI/MessageBox.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "zentrelW6/ZentrelMainWindow.h"
#include "zentrelW6/frame/LayoutContainerViewData2D.h"
#include "zentrelW6/frame/LayoutItemDefault.h"
#include "zentrelW6/sheet/NewItemPayload.h"
#include "zentrelW6/sheet/Sheet.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDataStream>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>

#include <memory>

namespace {

// The formats a drag is judged by, in the order they are tried when it enters.
const char* const enterOrder[] = {NewItemPayload::mimeType, UTChildSheet::cellMimeType, UTChildSheet::layoutMimeType};

// The byte layout of streamed types depends on the stream version, so the drag data is read with a
// fixed one instead of the default of the Qt library in use.
QDataStream& pinned(QDataStream& stream)
{
    stream.setVersion(QDataStream::Qt_5_15);
    return stream;
}

// Compares the exact class name, so a class derived from either of these that reports its own name
// counts as a view.
bool isEmptyItem(const LayoutItem* item)
{
    return !item || item->className() == QLatin1String("LayoutItemDefault") ||
           item->className() == QLatin1String("LayoutItem");
}

} // namespace

UTChildSheet::UTChildSheet(QWidget* parent, int number)
    : ChildSheet(parent, number)
{
    setUp(nullptr);
}

UTChildSheet::UTChildSheet(QWidget* parent, int number, LayoutItem* content)
    : ChildSheet(parent, number)
{
    setUp(content);
}

UTChildSheet::~UTChildSheet() = default;

void UTChildSheet::setUp(LayoutItem* content)
{
    setOpaqueResize(false);
    setContent(content ? content : createDefaultContent());
    // Needs the parent chain to reach a main window already; a cell built outside one is not
    // connected and keeps its content when a file closes.
    if (ZentrelMainWindow* window = ZentrelMainWindow::findMainWindow(this))
        connect(window, &ZentrelMainWindow::signalFileAboutToBeClosed, this, &UTChildSheet::slotFileWillBeRemoved);
}

void UTChildSheet::setContent(LayoutItem* item)
{
    if (!item)
        return;
    LayoutItem* shown = item;
    if (!item->isContainer()) {
        item->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        LayoutContainer* container = nullptr;
        try {
            container = LayoutContainerFactory::createLayoutContainer(item->containerClassName());
        } catch (const zor::Exception& e) {
            // Still a frame around the item, so that the cell keeps its shape: the plain container.
            HLogger::error(QStringLiteral("UTChildSheet::setContent: ") + e.message());
            container = new LayoutContainer;
        }
        container->setChild(item);
        shown = container;
    }
    // The item is taken over even when it is refused: what was to be shown is deleted here, so a
    // caller must not use its pointer afterwards.
    if (!isLeaf()) {
        ChildSheet::setContent(shown); // logs the refusal
        delete shown;
        return;
    }
    ChildSheet::setContent(shown);
    auto* container = qobject_cast<LayoutContainer*>(shown);
    const QString containerName = container ? container->containerClassName() : shown->containerClassName();
    const QString itemName = container ? container->className() : shown->className();
    setObjectName(
        QStringLiteral("ChildSheet_%1_%2").arg(containerName, 0, QLatin1Char(' ')).arg(itemName, 0, QLatin1Char(' ')));
}

void UTChildSheet::clear()
{
    ChildSheet::clear();
}

ChildSheet* UTChildSheet::createChildSheet(ChildSheet* parent, int number, LayoutItem* content)
{
    // A null content is allowed: setUp then fills the new cell with the default one. Building the
    // same class keeps the drag and close rules in cells made by a split.
    return new UTChildSheet(parent, number, content);
}

LayoutItem* UTChildSheet::createDefaultContent()
{
    return new LayoutItemDefault(this);
}

void UTChildSheet::closeContent()
{
    if (!isLeaf())
        return;
    Q_EMIT signalUnmaximize(this);
    if (LayoutItem* shown = content()) {
        // setContent has framed a bare item, so the test for emptiness must look at the child; the
        // container's own class name would make an empty cell pass for a view. A container without
        // a child counts as empty.
        auto* container = qobject_cast<LayoutContainer*>(shown);
        LayoutItem* item = container ? container->child() : shown;
        if (!isEmptyItem(item)) {
            setContent(createDefaultContent());
            return;
        }
    }
    ChildSheet::closeContent();
}

void UTChildSheet::slotFileWillBeRemoved(QString fileId)
{
    // Empty cells have no file id: an empty id must not close them.
    if (fileId.isEmpty() || !isLeaf() || !content())
        return;
    if (content()->fileId() == fileId)
        closeContent();
}

bool UTChildSheet::acceptsDrag(const QMimeData* data, QObject* source) const
{
    if (!data || !isLeaf() || source == this)
        return false;
    // Only the first format found is judged. Data with both a new item and a layout is checked by
    // the file id in the new item's bytes, while handleDrop looks for the layout first.
    const char* format = nullptr;
    for (const char* candidate : enterOrder) {
        if (data->hasFormat(QLatin1String(candidate))) {
            format = candidate;
            break;
        }
    }
    if (!format)
        return false;
    // Also refuses a drag started by the content itself, not just one started by this cell.
    if (source && source == content())
        return false;
    const ZentrelMainWindow* window = ZentrelMainWindow::findMainWindow(const_cast<UTChildSheet*>(this));
    if (!window)
        return false;
    const QByteArray bytes = data->data(QLatin1String(format));
    QDataStream in(bytes);
    QString fileId;
    pinned(in) >> fileId;
    // Each format has to begin with the file id; the rest is left unread. The status counts: empty
    // data leaves an empty id, which would otherwise match a window whose id is empty too.
    return in.status() == QDataStream::Ok && fileId == window->fileId();
}

bool UTChildSheet::handleDrop(const QMimeData* data)
{
    if (!data || !isLeaf())
        return false;
    if (data->hasFormat(QLatin1String(layoutMimeType)))
        return dropLayout(data);
    if (data->hasFormat(QLatin1String(cellMimeType)))
        return true; // the source swaps the two cells when its drag returns
    if (data->hasFormat(QLatin1String(NewItemPayload::mimeType)))
        return dropNewItem(data);
    return false;
}

// True means the drop is dealt with, not that a layout loads: a refusal already shown to the user
// and a declined confirmation return true as well. False is for broken data or a path that does
// not exist.
bool UTChildSheet::dropLayout(const QMimeData* data)
{
    const QByteArray bytes = data->data(QLatin1String(layoutMimeType));
    QDataStream in(bytes);
    QString fileId;
    QString path;
    StLayoutContext context;
    // The file id is read to reach the path behind it; comparing it is the part of acceptsDrag.
    pinned(in) >> fileId >> path;
    if (in.status() == QDataStream::Ok)
        in >> context;
    if (in.status() != QDataStream::Ok) {
        HLogger::error(QStringLiteral("UTChildSheet::handleDrop: the layout drag data is broken."));
        return false;
    }
    if (!path.isEmpty() && !QFileInfo::exists(path))
        return false;
    // A file's stored acquisition layout that cannot load is refused before the cell changes, with its reason.
    if (path.isEmpty()) {
        QString details;
        const QString refusal = Sheet::storedLayoutRefusal(context.configName, &details);
        if (!refusal.isEmpty()) {
            zor::gui::MessageBox::postMessage(QMessageBox::Warning, refusal,
                                              QCoreApplication::translate("Sheet", "Unable to load layout"), details);
            return true;
        }
    }
    LayoutItem* shown = content();
    if (shown && !shown->confirmLayoutDrop())
        return true;
    // The views drawn from the replaced one close before the layout is built, so that its gates take the names
    // theirs held (G1, G2) rather than the next free ones: both are queued, in this order.
    if (auto* view = qobject_cast<LayoutContainerViewData2D*>(shown))
        view->closeDependentViews();
    Q_EMIT signalLoadLayout(this, path, context, 0);
    return true;
}

bool UTChildSheet::dropNewItem(const QMimeData* data)
{
    NewItemPayload payload;
    QString reason;
    if (!payload.fromBytes(data->data(QLatin1String(NewItemPayload::mimeType)), &reason)) {
        HLogger::error(QStringLiteral("UTChildSheet::handleDrop: ") + reason);
        return false;
    }
    if (payload.className.isEmpty())
        return false;
    if (!LayoutItemFactory::isRegistered(payload.className)) {
        HLogger::error(QStringLiteral("UTChildSheet::handleDrop: no item class \"%1\".").arg(payload.className));
        return false;
    }
    // Asked only after the payload and class have passed, so nobody confirms closing a view for a
    // drop that cannot be carried out.
    LayoutItem* shown = content();
    if (shown && !shown->confirmClose())
        return false;
    try {
        setContent(LayoutItemFactory::createLayoutItem(payload.className));
        // content() is the container when the item was framed, so the view info goes in through
        // it.
        if (LayoutItem* created = content())
            created->loadViewInfo(&payload.view, payload.context);
    } catch (const zor::Exception& e) {
        HLogger::error(QStringLiteral("UTChildSheet::handleDrop: ") + e.message());
        // The exception may come before or after the new item was put in; either way the cell ends
        // up empty, and the former view is not brought back.
        setContent(createDefaultContent());
        return false;
    }
    return true;
}

void UTChildSheet::finishContentDrag(Qt::DropAction result, QObject* target)
{
    // A drop on a widget inside a cell ends at the cell that took it.
    QObject* node = target;
    // Stops at the nearest enclosing cell. A null target, as when the drop landed outside the
    // program, leaves no node and nothing is swapped.
    while (node && !qobject_cast<UTChildSheet*>(node))
        node = node->parent();
    auto* other = qobject_cast<UTChildSheet*>(node);
    if (result == Qt::CopyAction && other && other != this && other->isLeaf())
        switchContents(other);
}

void UTChildSheet::mousePressEvent(QMouseEvent* event)
{
    // QWidget's handler ignores the press, which passes it on to the parent widgets; the leaf test
    // keeps enclosing sheets from recording it.
    if (isLeaf())
        m_pressPosition = event->pos();
    QWidget::mousePressEvent(event);
}

void UTChildSheet::mouseMoveEvent(QMouseEvent* event)
{
    // The distance is the sum of both axes: from (10,10) to (16,14) is 6 + 4 = 10, enough for a
    // start distance of 10.
    if (isLeaf() && content() &&
        (m_pressPosition - event->pos()).manhattanLength() >= QApplication::startDragDistance()) {
        if (ZentrelMainWindow* window = ZentrelMainWindow::findMainWindow(this)) {
            const QPixmap picture = content()->getPicture();
            auto* drag = new QDrag(this);
            drag->setMimeData(window->createDraggableImage(picture));
            drag->setPixmap(picture);
            drag->setHotSpot(event->pos());
            // Blocks until the drag ends, so the target's dropEvent has run by the time the result
            // is read. Qt disposes of the drag object itself.
            const Qt::DropAction result = drag->exec(Qt::CopyAction);
            finishContentDrag(result, drag->target());
        }
    }
    QWidget::mouseMoveEvent(event);
}

void UTChildSheet::dragEnterEvent(QDragEnterEvent* event)
{
    if (acceptsDrag(event->mimeData(), event->source()))
        event->acceptProposedAction();
    QWidget::dragEnterEvent(event);
}

void UTChildSheet::dragMoveEvent(QDragMoveEvent* event)
{
    // Decides nothing: Qt carries the answer given on entry over to the moves that follow.
    QWidget::dragMoveEvent(event);
}

void UTChildSheet::dragLeaveEvent(QDragLeaveEvent* event)
{
    QWidget::dragLeaveEvent(event);
}

void UTChildSheet::dropEvent(QDropEvent* event)
{
    if (isLeaf() && event->source() != this) {
        // Accepting keeps the proposed action, which is a copy for a cell drag since
        // mouseMoveEvent offers no other, and finishContentDrag swaps on just that result.
        // Ignoring the event makes the source see no copy.
        if (handleDrop(event->mimeData()))
            event->accept();
        else
            event->ignore();
    }
    QWidget::dropEvent(event);
}
