/*
 * Shows the views and layouts of one file as a tree, previews layouts, supplies the drag data of
 * the rows and lets the user rename or delete their own layout files. A row's type and its text
 * columns (file id, path, owner) decide what can be done with it. Hovering over a layout row
 * renders the layout into a floating label. When Qt asks for drag data, mimeData picks a builder
 * by type, which packs either a layout or a new item together with the context of the row's file.
 * Renaming and deleting work on the disk file and then emit layoutFilesChanged.
 */
#include "zentrelW6/docks/ViewsAndExtractionsTreeView.h"

#include "commonUI/MessageBox.h"
#include "config/Config.h"
#include "config/file/FileList.h"
#include "config/inspection/EncodersConfig.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "layout/doc/HLayoutDoc.h"
#include "layout/style/UiPalettes.h"
#include "layout/widget/HLayoutWidget.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "zentrelW6/ZentrelMainWindow.h"
#include "zentrelW6/actions/Actions.h"
#include "zentrelW6/dialogs/SaveLayoutDialog.h"
#include "zentrelW6/docks/ConfigTreeItem.h"
#include "zentrelW6/sheet/NewItemPayload.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDataStream>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>

namespace {

// Marks the bytes written by layoutPayload; a reader has to take the fields in the order written
// there.
const char* const layoutMimeType = "application/x-layout-new";

// The layout context of an entry's file; 0 and false when it is not open.
StLayoutContext contextOf(QTreeWidgetItem* item)
{
    StLayoutContext context;
    context.configName = item->text(ConfigTreeItem::FileIdColumn);
    zor::param::Transaction guard;
    if (zor::config::File* file = zor::config::findOpenFile(context.configName)) {
        context.encoderSetup = qint32(file->config().encoders().setup.get().value());
        context.liveConfig = !file->isAnalysis();
    }
    return context;
}

// The result travels as the subType of a dragged 3D item, so these numbers have to agree with the
// code that reads the payload. A Plan3d row gives 2, for example, and a type not listed gives 6.
int kind3dOf(int type)
{
    switch (type) {
    case ConfigTreeItem::Wedge3d:
        return 0;
    case ConfigTreeItem::Probe3d:
        return 1;
    case ConfigTreeItem::Plan3d:
        return 2;
    case ConfigTreeItem::Scan3d:
        return 3;
    case ConfigTreeItem::Part3d:
        return 4;
    case ConfigTreeItem::Geometry3d:
        return 5;
    default:
        return 6;
    }
}

} // namespace

ViewsAndExtractionsTreeView::ViewsAndExtractionsTreeView(const QString& fileId, QWidget* parent, const QString& name)
    : QTreeWidget(parent)
{
    setObjectName(name);
    setAlternatingRowColors(true);
    setUniformRowHeights(true);
    m_configTreeItem = new ConfigTreeItem(fileId, invisibleRootItem());
    m_preview = new QLabel(this);
    m_preview->hide();
    // Turns the label into a window of its own although the tree is its parent, so it is placed in
    // global coordinates and can reach beyond the tree's edges.
    m_preview->setWindowFlags(Qt::ToolTip);
    m_preview->setFrameStyle(QFrame::StyledPanel);
    m_preview->setFixedSize(previewWidth, previewHeight);
    m_preview->setAlignment(Qt::AlignCenter);
    // Without tracking, move events arrive only while a button is held, and hovering would show no
    // preview.
    setAttribute(Qt::WA_MouseTracking);
    connect(this, &QTreeWidget::itemClicked, this, &ViewsAndExtractionsTreeView::slotItemClicked);
    connect(this, &ViewsAndExtractionsTreeView::refreshLayoutList, m_configTreeItem,
            &ConfigTreeItem::slotScanListChanged);
    // The lookup may find no action of this name; the tree then works without renaming, and
    // likewise without deleting below.
    if (QAction* rename = zor::gui::Actions::action(QStringLiteral("layout_renameFile"), parent))
        connect(rename, &QAction::triggered, this, &ViewsAndExtractionsTreeView::renameCurrentUserLayout);
    if (QAction* remove = zor::gui::Actions::action(QStringLiteral("layout_deleteFile"), parent))
        connect(remove, &QAction::triggered, this, &ViewsAndExtractionsTreeView::deleteCurrentUserLayout);
}

ViewsAndExtractionsTreeView::~ViewsAndExtractionsTreeView()
{
    // An item takes itself out of its parent when destroyed, so the base class does not meet it
    // again when it clears the tree.
    delete m_configTreeItem;
}

// Decides which rows may be renamed or deleted: layout files whose path begins with the layouts
// folder of the user's files. A null item gives false, so callers can pass the result of itemAt or
// currentItem directly.
bool ViewsAndExtractionsTreeView::isUserLayoutItem(QTreeWidgetItem* item)
{
    return item && item->type() == ConfigTreeItem::LayoutFile &&
           item->text(ConfigTreeItem::PathColumn)
               .startsWith(qApp->property("MyFilesPath").toString() + QStringLiteral("/db/layouts"));
}

// Moves the preview to the other side of the pointer when it would reach the last row or column of
// the primary screen, each direction on its own. If the preview were 200 high, an offset of 20
// would become -220, which keeps the same gap of 20 above the pointer.
void ViewsAndExtractionsTreeView::adjustPreviewOffset(int x, int y, QPoint& offset)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    if (y + offset.y() + previewHeight - 1 >= screen.bottom())
        offset.setY(-previewHeight - offset.y());
    if (x + offset.x() + previewWidth - 1 >= screen.right())
        offset.setX(-previewWidth - offset.x());
}

void ViewsAndExtractionsTreeView::slotItemClicked(QTreeWidgetItem* item, int)
{
    if (item && item->treeWidget())
        item->setExpanded(!item->isExpanded());
}

void ViewsAndExtractionsTreeView::hidePreview()
{
    // Forgetting the row makes the next hover over it render afresh, so a layout saved again in
    // the meantime is not shown from the old picture.
    m_previewedItem = nullptr;
    m_preview->hide();
}

void ViewsAndExtractionsTreeView::mouseMoveEvent(QMouseEvent* event)
{
    QTreeWidgetItem* item = itemAt(event->pos());
    if (!item || (item->type() != ConfigTreeItem::LayoutFile && item->type() != ConfigTreeItem::AcquisitionLayout)) {
        hidePreview();
    } else {
        // Loading and rendering are done once on entering a row; further moves within it only
        // shift the label.
        if (item != m_previewedItem) {
            m_previewedItem = item;
            HLayoutDoc doc;
            const QString fileId = item->text(ConfigTreeItem::FileIdColumn);
            try {
                if (item->type() == ConfigTreeItem::LayoutFile) {
                    const QString path = item->text(ConfigTreeItem::PathColumn);
                    // A path that no longer exists leaves the document empty and is not treated as
                    // an error.
                    if (QFile::exists(path))
                        doc.load(path);
                } else {
                    zor::param::Transaction guard;
                    if (zor::config::File* file = zor::config::findOpenFile(fileId))
                        doc.loadFromByteArray(file->layout().get());
                }
            } catch (const zor::Exception& e) {
                // A broken file previews as an empty layout.
                HLogger::warn(QStringLiteral("Exception received in ViewsAndExtractionsTreeView::mouseMoveEvent: ") +
                              e.message());
                doc.clear();
            }
            QPixmap picture(previewWidth, previewHeight);
            picture.fill(Qt::transparent);
            {
                zor::param::Transaction guard;
                // The layout is drawn with the configuration of the row's file. When that file is
                // not open, the picture stays transparent.
                if (zor::config::File* file = zor::config::findOpenFile(fileId))
                    HLayoutWidget::renderToPixmap(doc, &file->config(), &picture, zor::gui::lightPalette(), true);
            }
            m_preview->setPixmap(picture);
        }
        QPoint offset(40, 20);
        const QPoint global = event->globalPos();
        adjustPreviewOffset(global.x(), global.y(), offset);
        m_preview->move(global + offset);
        m_preview->show();
    }
    // The base class still needs the event, as item views start their drags from mouse moves.
    QTreeView::mouseMoveEvent(event);
}

void ViewsAndExtractionsTreeView::leaveEvent(QEvent* event)
{
    hidePreview();
    QTreeWidget::leaveEvent(event);
}

void ViewsAndExtractionsTreeView::contextMenuEvent(QContextMenuEvent* event)
{
    // The row under the pointer decides whether the menu opens, while the actions work on the
    // current row; pressing the mouse on a row makes it the current one.
    if (!isUserLayoutItem(itemAt(event->pos())))
        return;
    hidePreview();
    QMenu menu(this);
    for (const char* name : {"layout_renameFile", "layout_deleteFile"})
        if (QAction* action = zor::gui::Actions::action(QLatin1String(name), this))
            menu.addAction(action);
    menu.exec(event->globalPos());
}

void ViewsAndExtractionsTreeView::deleteCurrentUserLayout()
{
    QTreeWidgetItem* item = currentItem();
    // The action is not tied to the context menu, so the row is checked again: the current one may
    // be of another kind, or there may be none.
    if (!isUserLayoutItem(item))
        return;
    // The path is copied before the question is shown, and the item is not used after the answer,
    // so the tree may be rebuilt in between.
    const QString path = item->text(ConfigTreeItem::PathColumn);
    if (zor::gui::MessageBox::question(tr("Do you really want to delete layout \"%1\" ?").arg(item->text(0))) !=
        QMessageBox::Yes)
        return;
    if (!QFile::remove(path)) {
        zor::gui::MessageBox::postMessage(QMessageBox::Critical, tr("Could not delete file %1").arg(path));
        return;
    }
    HLogger::info(QStringLiteral("Deleted layout file ") + path);
    Q_EMIT layoutFilesChanged();
}

// Changes the name and description stored inside the layout; the file keeps its path. The whole
// document is loaded and written back, so the rest of the layout goes through HLayoutDoc as well.
void ViewsAndExtractionsTreeView::renameCurrentUserLayout()
{
    QTreeWidgetItem* item = currentItem();
    if (!isUserLayoutItem(item))
        return;
    const QString path = item->text(ConfigTreeItem::PathColumn);
    HLayoutDoc doc;
    try {
        doc.load(path);
    } catch (const zor::Exception& e) {
        // Rewriting the file from what could be read would lose the rest of it.
        HLogger::fatal(
            QStringLiteral("The layout is malformed in ViewsAndExtractionsTreeView::renameCurrentUserLayout: ") +
            e.message());
        return;
    }
    SaveLayoutDialog dialog(this, tr("Rename Layout"), doc.name, doc.description);
    if (dialog.exec() != QDialog::Accepted)
        return;
    doc.name = dialog.name();
    doc.description = dialog.description();
    try {
        doc.save(path);
        HLogger::info(QStringLiteral("Saved layout file ") + path);
    } catch (const zor::Exception& e) {
        zor::gui::MessageBox::postMessage(QMessageBox::Critical, tr("Error while saving layout:\n") + e.message());
    }
    // Also emitted after a failed save, as the file may have changed by then. A cancelled dialog
    // or a layout that cannot be read returns earlier, without the signal.
    Q_EMIT layoutFilesChanged();
}

// Only the first item is packed, and the caller takes over the returned object. The two range
// tests rely on the order of the type values in ConfigTreeItem: a type added between the ends of a
// range is handled by that range's builder. A type that matches no branch gives data without any
// format, not null.
QMimeData* ViewsAndExtractionsTreeView::mimeData(const QList<QTreeWidgetItem*> items) const
{
    if (items.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    QTreeWidgetItem* item = items.first();
    const int type = item->type();
    if (type == ConfigTreeItem::LayoutFile)
        createMimeDataForLayout(data, item);
    else if (type == ConfigTreeItem::AcquisitionLayout)
        createMimeDataForAcquisitionLayout(data, item);
    else if (type == ConfigTreeItem::Measurement || type == ConfigTreeItem::Summary)
        createMimeDataForItemLayout(data, item);
    else if (type >= ConfigTreeItem::FirstExtraction && type <= ConfigTreeItem::LastExtraction)
        createMimeDataForScan(data, item);
    else if (type >= ConfigTreeItem::Probe3d && type <= ConfigTreeItem::Geometry3d)
        createMimeDataFor3dItem(data, item);
    return data;
}

QByteArray ViewsAndExtractionsTreeView::layoutPayload(QTreeWidgetItem* item, const QString& path,
                                                      const QString& scanName, const QString& probeName) const
{
    StLayoutContext context = contextOf(item);
    context.scanName = scanName;
    context.probeName = probeName;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Fixes the encoding whatever Qt the program runs with; the reader has to set the same
    // version.
    out.setVersion(QDataStream::Qt_5_15);
    // Two files are named here: the first id is that of the window this tree belongs to, while the
    // context carries the file of the dragged row. The cast is needed because drag data is built
    // in const methods.
    out << ZentrelMainWindow::fileIdOf(const_cast<ViewsAndExtractionsTreeView*>(this)) << path << context;
    return bytes;
}

void ViewsAndExtractionsTreeView::setItemPayload(QMimeData* data, QTreeWidgetItem* item, const QString& className,
                                                 int type, const QString& scanName, const QString& probeName) const
{
    NewItemPayload payload;
    payload.fileId = ZentrelMainWindow::fileIdOf(const_cast<ViewsAndExtractionsTreeView*>(this));
    payload.className = className;
    payload.view.id = -1;
    payload.view.scanId = -1;
    payload.view.configId = 0;
    payload.view.className = QString();
    // Carries the number from kind3dOf for a 3D item, and -1 for a measurement or a summary.
    payload.view.subType = type;
    payload.view.noDataCursor = true;
    payload.view.dataCursor = -1;
    payload.view.referenceCursor = -1;
    payload.context = contextOf(item);
    payload.context.scanName = scanName;
    payload.context.probeName = probeName;
    data->setData(QLatin1String(NewItemPayload::mimeType), payload.toBytes());
}

void ViewsAndExtractionsTreeView::createMimeDataForLayout(QMimeData* data, QTreeWidgetItem* item) const
{
    const QString scanName = item->text(ConfigTreeItem::OwnerColumn);
    data->setData(QLatin1String(layoutMimeType), layoutPayload(item, item->text(ConfigTreeItem::PathColumn),
                                                               scanName.isEmpty() ? QString() : scanName, QString()));
}

void ViewsAndExtractionsTreeView::createMimeDataForAcquisitionLayout(QMimeData* data, QTreeWidgetItem* item) const
{
    // No path is given, since this layout is stored in the inspection file itself, where the
    // preview reads it too.
    data->setData(QLatin1String(layoutMimeType), layoutPayload(item, QString(), QLatin1String(""), QString()));
}

void ViewsAndExtractionsTreeView::createMimeDataFor3dItem(QMimeData* data, QTreeWidgetItem* item) const
{
    const int type = item->type();
    const QString owner = item->text(ConfigTreeItem::OwnerColumn);
    const QString empty = QLatin1String("");
    const bool probe = type == ConfigTreeItem::Probe3d || type == ConfigTreeItem::Wedge3d;
    // The owner column holds a scan's name or a probe's name depending on the row, so it goes into
    // only one of the two fields. A Wedge3d row sends kind 0 with its owner as the probe name, a
    // Scan3d row sends kind 3 with it as the scan name, and a Part3d row sends kind 4 with
    // neither.
    setItemPayload(data, item, QStringLiteral("LayoutItemModel3D"), kind3dOf(type),
                   type == ConfigTreeItem::Scan3d ? owner : empty, probe ? owner : empty);
}

void ViewsAndExtractionsTreeView::createMimeDataForItemLayout(QMimeData* data, QTreeWidgetItem* item) const
{
    const QString empty = QLatin1String("");
    setItemPayload(data, item,
                   item->type() == ConfigTreeItem::Measurement ? QStringLiteral("LayoutItemMeasurement")
                                                               : QStringLiteral("LayoutItemSummary"),
                   -1, empty, empty);
}

void ViewsAndExtractionsTreeView::createMimeDataForScan(QMimeData* data, QTreeWidgetItem* item) const
{
    const QString scanName = item->text(ConfigTreeItem::OwnerColumn);
    // Stays 0 when the file is not open or has no scan of that name; a row of type 1561 then gets
    // the same layout as a scan whose type is 0.
    int kind = 0;
    {
        zor::param::Transaction guard;
        if (zor::config::File* file = zor::config::findOpenFile(item->text(ConfigTreeItem::FileIdColumn)))
            if (auto* scan = dynamic_cast<zor::config::Scan*>(file->config().scans().findChild(scanName)))
                kind = scan->type.get().value();
    }
    QString layout;
    // Picks the built-in layout by row type. Types 1559 and 1560 share one, as do 1562 and 1563;
    // only 1561 also looks at the scan, where type 0 gives 1AH.xml and any other value 1CONVH.xml.
    switch (item->type()) {
    case 1559:
    case 1560:
        layout = QStringLiteral(":/default_view_layouts/1PAV.xml");
        break;
    case 1561:
        layout = kind == 0 ? QStringLiteral(":/default_view_layouts/1AH.xml")
                           : QStringLiteral(":/default_view_layouts/1CONVH.xml");
        break;
    case 1562:
    case 1563:
        layout = QStringLiteral(":/default_view_layouts/1BV.xml");
        break;
    case 1564:
        layout = QStringLiteral(":/default_view_layouts/TOFDV.xml");
        break;
    default:
        HLogger::error(QStringLiteral("ViewsAndExtractionsTreeView::createMimeDataForScan WRONG ITEM TYPE"));
        // Nothing is stored for an unknown type, so the drag carries no layout. An extraction type
        // added to the range that mimeData tests needs a case here as well.
        return;
    }
    data->setData(QLatin1String(layoutMimeType), layoutPayload(item, layout, scanName, QString()));
}
