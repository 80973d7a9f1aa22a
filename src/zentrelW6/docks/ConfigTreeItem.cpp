/*
 * Builds one file's branch of the views tree and keeps it in step with the file's config. The
 * constructor makes the fixed entries, connects the file, its scan list and its probe list to the
 * slots and fills the branch once. A scan list change does the most work: it matches the per-scan
 * entries against the scans, then rebuilds the multi-scan layouts and the 3D views. The file is
 * looked up again by id inside a Transaction for each refresh, so no pointer to it is kept.
 * Entries belong to their parent items; m_scanItems only points at them.
 */
#include "zentrelW6/docks/ConfigTreeItem.h"

#include "config/Config.h"
#include "config/file/FileList.h"
#include "config/inspection/EncodersConfig.h"
#include "config/probe/ProbeList.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "config/probe/FlcProbeWedge3D.h"
#include "layout/style/UiPalettes.h"
#include "layout/widget/HLayoutWidget.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QTreeWidget>
#include <QTreeWidgetItem>

namespace {

// Only the paths are static: a QIcon built from a picture needs the application object, which does
// not exist yet when these are initialised.
const QString probeIcon = QStringLiteral(":/icons/tabs/probe.png");
const QString scanIcon = QStringLiteral(":/icons/tabs/scan.png");
const QString partIcon = QStringLiteral(":/icons/tabs/part.png");
const QString planIcon = QStringLiteral(":/icons/tabs/encode.png");
const QString acquisitionIcon = QStringLiteral(":/icons/tabs/device.png");
const QString overallIcon = QStringLiteral(":/icons/tabs/3dcubes.png");
const QString measurementIcon = QStringLiteral(":/icons/tabs/measurement.png");
const QString summaryIcon = QStringLiteral(":/icons/tabs/code.png");
const QString wedgeIcon = QStringLiteral(":/icons/tabs/wedge.png");
const QString geometryIcon = QStringLiteral(":/icons/tabs/geometry.png");

// The strings fill the columns in the order of ConfigTreeItem::Column. The type can be set only on
// construction; 0 is passed for entries that merely hold others, so they match none of the
// ItemType codes.
QTreeWidgetItem* entry(int type, const QStringList& columns, const QString& icon = QString())
{
    auto* item = new QTreeWidgetItem(columns, type);
    if (!icon.isEmpty())
        item->setIcon(0, QIcon(icon));
    return item;
}

QTreeWidgetItem* header(const QString& label, const QString& fileId)
{
    auto* item = new QTreeWidgetItem(QStringList{label, fileId});
    // Enabled and nothing else: a heading can be neither selected nor dragged like the layouts
    // below it.
    item->setFlags(Qt::ItemIsEnabled);
    QFont font = QApplication::font();
    font.setWeight(75);
    font.setItalic(true);
    item->setData(0, Qt::FontRole, font);
    return item;
}

// Hiding is a state of the tree widget's view, not of the item. For an entry outside a tree the
// call is dropped and not remembered.
void setHidden(QTreeWidgetItem* item, bool hidden)
{
    if (item->treeWidget())
        item->setHidden(hidden);
}

QString userLayoutsFolder()
{
    return qApp->property("MyFilesPath").toString() + QStringLiteral("/db/layouts");
}

} // namespace

// When the file is not open the constructor stops before any entry is made. The entry pointers
// then stay null, which is what the null tests at the top of the list slots catch.
ConfigTreeItem::ConfigTreeItem(const QString& fileId, QTreeWidgetItem* parent)
    : m_fileId(fileId)
    , m_parent(parent)
{
    zor::param::Transaction guard;
    zor::config::File* file = zor::config::findOpenFile(fileId);
    if (!file) {
        HLogger::error(QStringLiteral("Config not found in TreeConfigItem"));
        return;
    }
    zor::config::Config& config = file->config();
    parent->addChild(entry(Summary, {tr("Summary"), fileId}, summaryIcon));
    parent->addChild(entry(Measurement, {tr("Measurement"), fileId}, measurementIcon));
    m_views3d = entry(0, {tr("3D Views"), fileId});
    m_views3d->addChild(entry(Overall3d, {tr("Overall"), fileId, QString()}, overallIcon));
    m_views3d->addChild(entry(Part3d, {tr("Part"), fileId}, partIcon));
    m_views3d->addChild(entry(Plan3d, {tr("Plan"), fileId}, planIcon));
    m_views3d->addChild(entry(Geometry3d, {tr("Geometry"), fileId}, geometryIcon));
    parent->addChild(m_views3d);
    m_acquisitionLayout = entry(AcquisitionLayout, {tr("Acquisition Layout"), fileId}, acquisitionIcon);
    parent->addChild(m_acquisitionLayout);
    m_multiScanLayouts = entry(0, {tr("Layout (MultiScan)"), fileId});
    parent->addChild(m_multiScanLayouts);
    setHidden(m_multiScanLayouts, true);

    file->connectAffected(this, SLOT(slotFileNameChanged()));
    config.scans().connectAffected(this, SLOT(slotScanListChanged()));
    config.probes().connectAffected(this, SLOT(slotProbeListChanged()));
    // The first fill, made without waiting for a change. It has to follow the creation of the
    // entries above, as the slots return early on null ones.
    slotProbeListChanged();
    slotScanListChanged();
}

ConfigTreeItem::~ConfigTreeItem() = default;

// Renames the parent item, not an entry of this class. The constructor does not call it, so the
// parent keeps the label it came with until the file reports a change.
void ConfigTreeItem::slotFileNameChanged()
{
    zor::param::Transaction guard;
    zor::config::File* file = zor::config::findOpenFile(m_fileId);
    if (!file)
        return;
    QString name = file->get().fileName();
    if (name.isEmpty())
        name = tr("No name");
    m_parent->setText(0, name);
}

void ConfigTreeItem::slotProbeListChanged()
{
    refresh3dViews();
}

// Replaces the probe, wedge and scan entries and leaves the four fixed ones in front. With two
// probes that have wedges and one scan, the branch ends up with 4 + 2 * 2 + 1 = 9 children.
void ConfigTreeItem::refresh3dViews()
{
    if (!m_views3d)
        return;
    try {
        zor::param::Transaction guard;
        // Backwards, because taking a child moves those after it down by one. takeChild only
        // detaches the entry, hence the delete.
        for (int i = m_views3d->childCount() - 1; i >= 0; --i) {
            const int type = m_views3d->child(i)->type();
            if (type == Probe3d || type == Scan3d || type == Wedge3d)
                delete m_views3d->takeChild(i);
        }
        zor::config::Config& config = zor::config::openFile(m_fileId).config();
        for (zor::param::Param* item : config.probes().children()) {
            auto* probe = dynamic_cast<zor::config::Probe*>(item);
            if (!probe)
                continue;
            m_views3d->addChild(entry(Probe3d, {probe->uiNameShort(), m_fileId, probe->objectName()}, probeIcon));
            if (probe->flcProbeWedge3D)
                probe->flcProbeWedge3D->connectAffected(this, SLOT(slotProbeListChanged()));
            // The wedge entry carries its probe's object name as owner, just as the probe entry
            // does; the type alone tells the two apart.
            m_views3d->addChild(
                entry(Wedge3d, {probe->wedge()->uiNameShort(), m_fileId, probe->objectName()}, wedgeIcon));
        }
        for (zor::param::Param* scan : config.scans().children())
            m_views3d->addChild(entry(Scan3d, {scan->uiNameShort(), m_fileId, scan->objectName()}, scanIcon));
    } catch (const zor::Exception&) {
        // A probe without a wedge ends the refresh: what was added stays.
    }
}

// Matches entries to scans by object name instead of rebuilding them all, so the entry of a scan
// that stays is the same item afterwards and only its label and layouts are renewed. The order
// matters: entries of removed scans go first, so that the search and the insertion below meet live
// items only.
void ConfigTreeItem::slotScanListChanged()
{
    if (!m_multiScanLayouts)
        return;
    try {
        zor::param::Transaction guard;
        zor::config::File& file = zor::config::openFile(m_fileId);
        zor::config::Config& config = file.config();
        for (int i = m_scanItems.size() - 1; i >= 0; --i) {
            QTreeWidgetItem* item = m_scanItems.at(i);
            if (!config.scans().findChild(item->text(OwnerColumn))) {
                // Out of the list before the delete, or m_scanItems would keep a dangling pointer.
                m_scanItems.removeAt(i);
                delete m_parent->takeChild(m_parent->indexOfChild(item));
            }
        }
        if (file.isAnalysis() && config.isValid()) {
            setHidden(m_acquisitionLayout, false);
            for (zor::param::Param* item : config.scans().children()) {
                auto* scan = dynamic_cast<zor::config::Scan*>(item);
                if (!scan)
                    continue;
                QTreeWidgetItem* scanItem = nullptr;
                for (QTreeWidgetItem* shown : m_scanItems)
                    if (shown->text(OwnerColumn) == scan->objectName())
                        scanItem = shown;
                if (scanItem) {
                    scanItem->setText(LabelColumn, scan->uiNameShort());
                    qDeleteAll(scanItem->takeChildren());
                } else {
                    scanItem = entry(0, {scan->uiNameShort(), m_fileId, scan->objectName()});
                    // A new scan goes behind the last scan entry shown, whatever its place in the
                    // scan list. The first one follows the multi-scan entry: with the five fixed
                    // entries at 0 to 4 it lands at 5, the next at 6.
                    QTreeWidgetItem* after = m_scanItems.isEmpty() ? m_multiScanLayouts : m_scanItems.last();
                    m_parent->insertChild(m_parent->indexOfChild(after) + 1, scanItem);
                    m_scanItems.append(scanItem);
                }
                refreshScanLayouts(scan, scanItem);
            }
        } else {
            setHidden(m_acquisitionLayout, true);
        }
    } catch (const zor::Exception& e) {
        // The file has left the tree since the change was queued.
        HLogger::warn(QStringLiteral("Exception received in ConfigTreeItem::slotScanListChanged: ") + e.message());
        return;
    }
    refreshMultiScanLayouts();
    refresh3dViews();
}

// Empties the entry first, so any early way out leaves it bare as well as hidden. It shows only
// for an analysis file with a valid config and at least two scans; with one scan the per-scan
// entry covers the layouts.
void ConfigTreeItem::refreshMultiScanLayouts()
{
    qDeleteAll(m_multiScanLayouts->takeChildren());
    try {
        zor::param::Transaction guard;
        zor::config::File* file = zor::config::findOpenFile(m_fileId);
        if (!file || !file->isAnalysis() || !file->config().isValid() ||
            file->config().scans().children().size() <= 1) {
            setHidden(m_multiScanLayouts, true);
            return;
        }
        setHidden(m_multiScanLayouts, false);
        HLayoutFilter::FilterInfo filter;
        HLayoutFilter::fillFromFile(filter, m_fileId);
        addLayoutLists(m_multiScanLayouts, filter, QString());
    } catch (const zor::Exception& e) {
        HLogger::warn(QStringLiteral("Exception received in ConfigTreeItem::refreshMultiScanLayouts: ") + e.message());
        setHidden(m_multiScanLayouts, true);
    }
}

// Expects an entry without layouts, since it only appends; the caller has cleared a reused one.
// The filter is set by hand for this one scan, where the multi-scan entry has it filled from the
// whole file.
QTreeWidgetItem* ConfigTreeItem::refreshScanLayouts(zor::config::Scan* scan, QTreeWidgetItem* scanItem)
{
    zor::param::Transaction guard;
    zor::config::File& file = zor::config::openFile(m_fileId);
    if (!file.isAnalysis() || !file.config().isValid())
        return scanItem;
    HLayoutFilter::FilterInfo filter;
    filter.type = HLayoutDoc::SingleScanLayout;
    filter.scanCount = 1;
    filter.scanTypes[0] = scan->type.get().value();
    filter.encoderSetup = int(file.config().encoders().setup.get().value());
    filter.analysis = true;
    filter.bScanViews = true;
    filter.dScanViews = true;
    filter.zeroDegreeScan = HLayoutFilter::beamsAtZero(*scan);
    addLayoutLists(scanItem, filter, scan->objectName());
    return scanItem;
}

void ConfigTreeItem::addLayoutLists(QTreeWidgetItem* parent, const HLayoutFilter::FilterInfo& filter,
                                    const QString& scanName)
{
    QTreeWidgetItem* user = header(tr("User Layouts"), m_fileId);
    parent->addChild(user);
    addLayoutItems(parent, filter, userLayoutsFolder(), scanName);
    // If the heading is still the last child, no user layout followed it, so it is removed again.
    // The standard heading stays even with nothing below it.
    if (parent->child(parent->childCount() - 1) == user)
        delete parent->takeChild(parent->childCount() - 1);
    parent->addChild(header(tr("Standard Layouts"), m_fileId));
    addLayoutItems(parent, filter, QStringLiteral(":/layouts"), scanName);
}

void ConfigTreeItem::addLayoutItems(QTreeWidgetItem* parent, const HLayoutFilter::FilterInfo& filter,
                                    const QString& directory, const QString& scanName)
{
    HLayoutFilter layouts(directory);
    layouts.apply(filter);
    zor::param::Transaction guard;
    zor::config::Config* config = &zor::config::openFile(m_fileId).config();
    QPixmap thumbnail(16, 16);
    for (const HLayoutDoc* doc : layouts.layouts()) {
        auto* item = entry(LayoutFile, {doc->name, m_fileId, scanName, doc->fileName});
        item->setData(0, Qt::ToolTipRole, doc->description);
        // One pixmap is drawn over for each layout. QPixmap shares its data and copies on write,
        // so the icons made earlier keep their own picture.
        HLayoutWidget::renderToPixmap(*doc, config, &thumbnail, zor::gui::darkPalette(), false);
        item->setIcon(0, QIcon(thumbnail));
        parent->addChild(item);
    }
}
