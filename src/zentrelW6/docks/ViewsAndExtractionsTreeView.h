#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QTreeWidget>

class ConfigTreeItem;
class QLabel;
class QMimeData;

// The "Views" page of the tool box: the file's summary, measurement, 3D views, acquisition layout and view
// layouts, dragged onto sheets; a preview of a layout under the mouse; renaming and deleting user layouts.
class ViewsAndExtractionsTreeView : public QTreeWidget
{
    Q_OBJECT

public:
    ViewsAndExtractionsTreeView(const QString& fileId, QWidget* parent, const QString& name);
    ~ViewsAndExtractionsTreeView() override;

    ConfigTreeItem* configTreeItem() const { return m_configTreeItem; }
    QLabel* previewLabel() const { return m_preview; }
    QTreeWidgetItem* previewedItem() const { return m_previewedItem; }

    static bool isUserLayoutItem(QTreeWidgetItem* item);
    // The preview's offset from the mouse at (x, y): above and to the left near the screen's bottom and right.
    static void adjustPreviewOffset(int x, int y, QPoint& offset);

    // The drag data of the first entry: a layout, an item of a sheet, or nothing.
    QMimeData* mimeData(const QList<QTreeWidgetItem*> items) const override;

    static constexpr int previewWidth = 150;
    static constexpr int previewHeight = 100;

Q_SIGNALS:
    void refreshLayoutList();
    void layoutFilesChanged();

public Q_SLOTS:
    void slotItemClicked(QTreeWidgetItem* item, int column);
    void renameCurrentUserLayout();
    void deleteCurrentUserLayout();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void hidePreview();
    void createMimeDataForLayout(QMimeData* data, QTreeWidgetItem* item) const;
    void createMimeDataForAcquisitionLayout(QMimeData* data, QTreeWidgetItem* item) const;
    void createMimeDataFor3dItem(QMimeData* data, QTreeWidgetItem* item) const;
    void createMimeDataForItemLayout(QMimeData* data, QTreeWidgetItem* item) const;
    void createMimeDataForScan(QMimeData* data, QTreeWidgetItem* item) const;
    QByteArray layoutPayload(QTreeWidgetItem* item, const QString& path, const QString& scanName,
                             const QString& probeName) const;
    void setItemPayload(QMimeData* data, QTreeWidgetItem* item, const QString& className, int type,
                        const QString& scanName, const QString& probeName) const;

    ConfigTreeItem* m_configTreeItem = nullptr;
    QLabel* m_preview = nullptr;
    QTreeWidgetItem* m_previewedItem = nullptr;
};
