/*
 * Shows a chosen, ordered list of one file's measurements and lets the user add, remove, reorder
 * and drop them. The list m_measurements, made of full parameter paths, is the master: the buttons
 * and the drop change it and then call showList to refresh the pool view. A second view edits
 * m_selector, which names the measurement the add button takes. loadViewInfo has to run first,
 * since it sets the file id that every path is built from and creates the selector. saveViewInfo
 * stores bare names, so a saved list can be loaded onto another file.
 */
#include "zentrelW6/frame/LayoutItemMeasurement.h"

#include "commonUI/ParamTreeView.h"
#include "config/file/File.h"
#include "config/inspection/MeasureItemSelection.h"
#include "layout/doc/StViewInfo.h"
#include "param/Param.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "param/model/Model.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "zentrelW6/ZentrelResources.h"
#include "zentrelW6/frame/ApplicationPalette.h"

#include <QDataStream>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

using zor::param::Param;
using zor::param::Transaction;

namespace {

// Both slashes belong to the segment, so the text after it in a path starts directly with the
// measurement's name.
const QString poolSegment = QStringLiteral("/measurementsPool/");

// Gives null for an index that carries no parameter; callers test for it.
Param* paramOf(const QModelIndex& index)
{
    return index.data(zor::param::Model::ParamRole).value<Param*>();
}

QPushButton* iconButton(const char* icon, QWidget* parent)
{
    auto* button = new QPushButton(QIcon(QString::fromLatin1(icon)), QString(), parent);
    return button;
}

} // namespace

LayoutItemMeasurement::LayoutItemMeasurement(QWidget* parent)
    : LayoutItem(parent)
{
    zor::gui::initShellResources();
    setPalette(zor::gui::applicationPaletteRoles());
    // The cell's texts take the background toggle's colours: it draws its own ground of the same palette, never
    // white text on a white frame behind it.
    setAutoFillBackground(true);
    m_className = QStringLiteral("LayoutItemMeasurement");
    m_containerClassName = QStringLiteral("LayoutFrame");
    setAcceptDrops(true);

    m_poolView = new ParamTreeView(this, QStringLiteral("measpool_tab"));
    m_poolView->setMinimumHeight(32);
    m_poolView->setDragEnabled(false);
    // The inner view takes no drops itself; they are handled by the cell, which accepts them in
    // dropEvent.
    m_poolView->setDragDropMode(QAbstractItemView::NoDragDrop);
    m_poolView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_poolView->setRootIsDecorated(false);
    m_poolView->installEventFilter(this);

    m_selectionView = new ParamTreeView(this, QStringLiteral("meassel_tab"));
    m_selectionView->setFixedHeight(32);
    m_selectionView->setRootIsDecorated(false);
    m_selectionView->installEventFilter(this);

    m_addButton = iconButton(":/icons/menus/add.png", this);
    m_removeButton = iconButton(":/icons/menus/remove.png", this);
    m_upButton = iconButton(":/icons/menus/arrowup.png", this);
    m_downButton = iconButton(":/icons/menus/arrowdown.png", this);
    connect(m_addButton, &QPushButton::clicked, this, &LayoutItemMeasurement::addSelected);
    connect(m_removeButton, &QPushButton::clicked, this, &LayoutItemMeasurement::removeSelected);
    connect(m_upButton, &QPushButton::clicked, this, &LayoutItemMeasurement::moveSelectedUp);
    connect(m_downButton, &QPushButton::clicked, this, &LayoutItemMeasurement::moveSelectedDown);

    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(2, 2, 2, 2);
    auto* row = new QHBoxLayout;
    row->addWidget(m_poolView);
    auto* column = new QVBoxLayout;
    column->addStretch();
    column->addWidget(m_upButton);
    column->addWidget(m_downButton);
    column->addWidget(m_removeButton);
    column->addStretch();
    row->addLayout(column);
    outer->addLayout(row);
    auto* group = new QGroupBox(tr("Add Measurement"), this);
    group->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Maximum);
    auto* groupBox = new QHBoxLayout(group);
    groupBox->setSpacing(0);
    groupBox->setContentsMargins(2, 2, 2, 2);
    groupBox->addWidget(m_selectionView);
    groupBox->addWidget(m_addButton);
    outer->addWidget(group);
    setMinimumHeight(100);

    m_title = tr("Measurements");
    // A mouse click can reach selectionChanged through both pressed and clicked; the second call
    // only sets the same name again.
    connect(m_poolView, &QAbstractItemView::activated, this, &LayoutItemMeasurement::selectionChanged);
    connect(m_poolView, &QAbstractItemView::clicked, this, &LayoutItemMeasurement::selectionChanged);
    connect(m_poolView, &QAbstractItemView::pressed, this, &LayoutItemMeasurement::selectionChanged);
}

LayoutItemMeasurement::~LayoutItemMeasurement()
{
    Transaction guard;
    // The pointer is cleared before the parent it was created under is released, so it never
    // refers to a selector that is gone. loadViewInfo keeps the same order when it loads again.
    m_selector = nullptr;
    m_selectorParent.reset();
}

QString LayoutItemMeasurement::poolPrefix() const
{
    // For the file id "plate" this is "/files/plate/measurementsPool/".
    return QStringLiteral("/files/") + m_fileId + poolSegment;
}

void LayoutItemMeasurement::loadViewInfo(StViewInfo* info, const StLayoutContext& context)
{
    LayoutItem::loadViewInfo(info, context);
    // The file named by the context wins over the one stored in the view info, which is how a
    // stored layout gets bound to a different file.
    m_fileId = context.configName.isEmpty() ? info->configName : context.configName;
    if (m_fileId.isEmpty())
        HLogger::warn(QStringLiteral("A measurement cell names no file: it stays unbound"));

    m_measurements.clear();
    if (!info->options.isNull()) {
        const QDomElement root = info->options.documentElement();
        const QDomElement element = root.tagName() == QLatin1String("options")
                                        ? root.firstChildElement(QStringLiteral("measurements"))
                                        : QDomElement();
        // For the file "plate", values "A;B;;A" gives two paths, ending in A and B: empty names
        // are skipped and a repeated one is ignored. The list is filled before the test for a file
        // id, so an unbound cell still holds its names and saveViewInfo can write them back.
        if (!element.isNull() && element.hasAttribute(QStringLiteral("values"))) {
            const QStringList names =
                element.attribute(QStringLiteral("values")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
            for (const QString& name : names) {
                const QString path = poolPrefix() + name;
                if (!m_measurements.contains(path))
                    m_measurements << path;
            }
        }
    }
    if (m_fileId.isEmpty())
        return;

    Transaction guard;
    m_poolView->setRoot(zor::param::System::instance(), false);
    m_poolView->setFileId(m_fileId);
    m_poolView->setParams(m_measurements);
    m_selector = nullptr;
    m_selectorParent = std::make_unique<Param>(nullptr, QStringLiteral("parentMeasure"));
    // findChild is tested for null at both levels. Without the file the method stops with
    // m_selector null, and addSelected and selectionChanged then do nothing, while the pool view
    // keeps the listed paths.
    Param* files = zor::param::System::instance()->findChild(QStringLiteral("files"));
    auto* file = files ? dynamic_cast<zor::config::File*>(files->findChild(m_fileId)) : nullptr;
    if (!file)
        return;
    // The selector is created under a private parent outside the system tree, and that parent
    // serves as the root of the selection view.
    m_selector = new MeasureItemSelection(m_selectorParent.get(), QStringLiteral("measureItemSelection"),
                                          &file->measurementsPool());
    m_selectionView->setRoot(m_selectorParent.get(), false);
    m_selectionView->setFileId(m_fileId);
    m_selectionView->setFilterEnabled(false);
    m_title += QStringLiteral(" | ") + file->get().fileName();
}

void LayoutItemMeasurement::saveViewInfo(StViewInfo* info)
{
    info->scanId = 0;
    info->configName = m_fileId;
    info->className = QStringLiteral("LayoutItemMeasurement");
    info->subType = m_subType;
    info->noDataCursor = true;
    QStringList names;
    for (const QString& path : qAsConst(m_measurements)) {
        // Cuts "/files/plate/measurementsPool/A" down to "A", the form loadViewInfo puts its
        // prefix in front of. A path without the segment is written whole.
        const int at = path.lastIndexOf(poolSegment);
        names << (at < 0 ? path : path.mid(at + poolSegment.size()));
    }
    QDomDocument document(QStringLiteral("options"));
    QDomElement root = document.createElement(QStringLiteral("options"));
    document.appendChild(root);
    QDomElement element = document.createElement(QStringLiteral("measurements"));
    element.setAttribute(QStringLiteral("values"), names.join(QLatin1Char(';')));
    root.appendChild(element);
    info->options = document;
}

void LayoutItemMeasurement::showList()
{
    m_poolView->setParams(m_measurements);
}

void LayoutItemMeasurement::addSelected()
{
    Transaction guard;
    Param* item = nullptr;
    try {
        // The name is checked first, so an empty choice never asks for an item. When the call
        // throws, item stays null and the method ends without a change.
        item = m_selector && !QString(m_selector->get()).isEmpty() ? m_selector->item() : nullptr;
    } catch (const zor::Exception&) {
        // The chosen measurement has left the pool.
    }
    if (!item)
        return;
    const QString path = item->path();
    // Only something inside a measurements pool may enter the list, and only once: the buttons
    // look entries up by path, so a path has to stand for a single row.
    if (!path.contains(poolSegment) || m_measurements.contains(path))
        return;
    m_measurements << path;
    showList();
}

void LayoutItemMeasurement::removeSelected()
{
    Transaction guard;
    // This returns one index per selected cell, so a row's path can be collected more than once;
    // the later removeAll then finds nothing to remove.
    const QModelIndexList selected = m_poolView->selectionModel()->selectedIndexes();
    QStringList gone;
    for (const QModelIndex& index : selected) {
        if (const Param* param = paramOf(index))
            gone << param->path();
    }
    for (const QString& path : qAsConst(gone))
        m_measurements.removeAll(path);
    showList();
}

void LayoutItemMeasurement::moveSelectedUp()
{
    moveSelected(-1);
}

void LayoutItemMeasurement::moveSelectedDown()
{
    moveSelected(1);
}

void LayoutItemMeasurement::moveSelected(int step)
{
    Transaction guard;
    // Each row selects its two columns: walking column 0 only moves a measurement by one place per press.
    const QModelIndexList selected = m_poolView->selectionModel()->selectedRows(0);
    if (selected.isEmpty())
        return;
    // With A, B, C and B selected, step -1 finds B at 1, swaps it with place 0 and gives B, A, C
    // with row 0 current. For A the target is -1, so nothing is swapped. With several rows
    // selected, the last one found in the list decides the target.
    int target = -1;
    for (const QModelIndex& index : selected) {
        const Param* param = paramOf(index);
        const int at = param ? m_measurements.indexOf(param->path()) : -1;
        if (at < 0)
            continue;
        target = at + step;
        if (target >= 0 && target < m_measurements.size())
            m_measurements.swapItemsAt(at, target);
    }
    showList();
    QAbstractItemModel* model = m_poolView->model();
    // Showing the list again may lose the current row, so it is set from the target. A target
    // beyond either end clears the selection instead, and the next press then finds no row to
    // move.
    const QModelIndex current = target >= 0 && target < model->rowCount() ? model->index(target, 0) : QModelIndex();
    if (current.isValid())
        m_poolView->setCurrentIndex(current);
    else {
        m_poolView->selectionModel()->clearSelection();
        m_poolView->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
    }
}

void LayoutItemMeasurement::selectionChanged(const QModelIndex& index)
{
    if (!index.isValid() || !m_selector)
        return;
    Transaction guard;
    // Passes the clicked measurement's name to the selector, so the add button works on the row
    // last clicked unless the selection view changes it.
    if (const Param* param = paramOf(index))
        m_selector->setValue(param->objectName());
}

// Reads a count followed by that many strings. On failure paths is left empty, never half filled;
// a count of 0 succeeds with an empty list.
bool LayoutItemMeasurement::readDroppedPaths(const QByteArray& bytes, QStringList& paths)
{
    paths.clear();
    QDataStream in(bytes);
    quint32 count = 0;
    in >> count;
    // A string takes at least its 4-byte length: a count the bytes cannot hold is refused before any reservation.
    if (in.status() != QDataStream::Ok || count > quint32(in.device()->bytesAvailable() / 4))
        return false;
    for (quint32 i = 0; i < count; ++i) {
        QString path;
        in >> path;
        if (in.status() != QDataStream::Ok) {
            paths.clear();
            return false;
        }
        paths << path;
    }
    return true;
}

void LayoutItemMeasurement::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(QString::fromLatin1(pathMimeType)))
        event->acceptProposedAction();
    QWidget::dragEnterEvent(event);
}

void LayoutItemMeasurement::dropEvent(QDropEvent* event)
{
    // A drop without data in this format goes to the base class and leaves the list alone.
    const QByteArray bytes = event->mimeData()->data(QString::fromLatin1(pathMimeType));
    if (bytes.isEmpty()) {
        QWidget::dropEvent(event);
        return;
    }
    QStringList paths;
    if (!readDroppedPaths(bytes, paths)) {
        HLogger::warn(QStringLiteral("A dropped list of measurements does not read: the drop is refused"));
        event->ignore();
        return;
    }
    // Whole prefix, not a substring: file "plate" must not take "/files/myplate/measurementsPool/...".
    const QString wanted = poolPrefix();
    Transaction guard;
    for (const QString& path : qAsConst(paths)) {
        // The size test rejects a path that is only the prefix and so names no measurement. A cell
        // without a file takes nothing. Paths of other files are skipped one by one, and the drop
        // is still accepted.
        if (!m_fileId.isEmpty() && path.startsWith(wanted) && path.size() > wanted.size())
            m_measurements << path;
    }
    // Dropped paths are appended without a lookup, so repeats are removed here; the first
    // occurrence stays and existing rows keep their order.
    m_measurements.removeDuplicates();
    showList();
    event->accept();
}

bool LayoutItemMeasurement::eventFilter(QObject* watched, QEvent* event)
{
    // Focus entering a watched child view is reported as focus entering this cell. The final false
    // lets the child still handle its own event.
    if (event->type() == QEvent::FocusIn)
        Q_EMIT signalFocusIn(this);
    if (watched == this)
        return LayoutItem::eventFilter(watched, event);
    return false;
}
