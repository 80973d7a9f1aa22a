#pragma once

#include "layout/filter/HLayoutFilter.h"

#include <QList>
#include <QObject>
#include <QString>

class QTreeWidgetItem;

namespace zor::config {
class Scan;
}

// The entries of a file in the views tree: summary, measurement, the 3D views of its probes, wedges and scans,
// the acquisition layout and the view layouts that fit the file, for all its scans and per scan. Follows the
// file's scan and probe lists.
class ConfigTreeItem : public QObject
{
    Q_OBJECT

public:
    // The type codes of the entries; 1559 to 1564 stand for per-scan extractions, which are not made here.
    enum ItemType {
        Probe3d = 1555,
        Scan3d = 1556,
        Part3d = 1557,
        Plan3d = 1558,
        FirstExtraction = 1559,
        LastExtraction = 1564,
        LayoutFile = 1565,
        AcquisitionLayout = 1566,
        Overall3d = 1567,
        Measurement = 1568,
        Summary = 1569,
        Wedge3d = 1570,
        Geometry3d = 1571,
    };
    // The columns an entry carries besides its label.
    enum Column {
        LabelColumn = 0,
        FileIdColumn = 1,
        OwnerColumn = 2,
        PathColumn = 3,
    };

    ConfigTreeItem(const QString& fileId, QTreeWidgetItem* parent);
    ~ConfigTreeItem() override;

    QTreeWidgetItem* views3dItem() const { return m_views3d; }
    QTreeWidgetItem* acquisitionLayoutItem() const { return m_acquisitionLayout; }
    QTreeWidgetItem* multiScanLayoutItem() const { return m_multiScanLayouts; }
    const QList<QTreeWidgetItem*>& scanItems() const { return m_scanItems; }

public Q_SLOTS:
    void slotFileNameChanged();
    void slotProbeListChanged();
    void slotScanListChanged();

private:
    void refresh3dViews();
    void refreshMultiScanLayouts();
    QTreeWidgetItem* refreshScanLayouts(zor::config::Scan* scan, QTreeWidgetItem* scanItem);
    void addLayoutLists(QTreeWidgetItem* parent, const HLayoutFilter::FilterInfo& filter, const QString& scanName);
    void addLayoutItems(QTreeWidgetItem* parent, const HLayoutFilter::FilterInfo& filter, const QString& directory,
                        const QString& scanName);

    QString m_fileId;
    QTreeWidgetItem* m_parent = nullptr;
    QTreeWidgetItem* m_views3d = nullptr;
    QTreeWidgetItem* m_acquisitionLayout = nullptr;
    QTreeWidgetItem* m_multiScanLayouts = nullptr;
    QList<QTreeWidgetItem*> m_scanItems;
};
