#pragma once

#include "layout/core/LayoutItem.h"

#include <QStringList>

#include <memory>

class MeasureItemSelection;
class ParamTreeView;
class QByteArray;
class QModelIndex;
class QPushButton;

namespace zor::param {
class Param;
}

// A cell listing chosen measurements of one file's "measurementsPool" with their live values: a selector and add
// button below, up, down and remove beside the table, and parameters dropped from a parameter view.
class LayoutItemMeasurement : public LayoutItem
{
    Q_OBJECT

public:
    explicit LayoutItemMeasurement(QWidget* parent = nullptr);
    ~LayoutItemMeasurement() override;

    void loadViewInfo(StViewInfo* info, const StLayoutContext& context) override;
    void saveViewInfo(StViewInfo* info) override;

    // Full paths "/files/<id>/measurementsPool/<name>", in display order.
    const QStringList& measurements() const { return m_measurements; }
    ParamTreeView* poolView() const { return m_poolView; }
    ParamTreeView* selectionView() const { return m_selectionView; }
    MeasureItemSelection* selector() const { return m_selector; }
    QPushButton* addButton() const { return m_addButton; }
    QPushButton* removeButton() const { return m_removeButton; }
    QPushButton* upButton() const { return m_upButton; }
    QPushButton* downButton() const { return m_downButton; }

    // The paths of dragged parameters; false when the bytes do not hold a whole list, whose count is then never
    // trusted for an allocation.
    static bool readDroppedPaths(const QByteArray& bytes, QStringList& paths);

    static constexpr const char* pathMimeType = "application/x-layout-parampath";

public Q_SLOTS:
    void addSelected();
    void removeSelected();
    void moveSelectedUp();
    void moveSelectedDown();
    void selectionChanged(const QModelIndex& index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void showList();
    // Moves each selected row one place by step (-1 up, +1 down).
    void moveSelected(int step);
    QString poolPrefix() const;

    ParamTreeView* m_poolView = nullptr;
    ParamTreeView* m_selectionView = nullptr;
    QStringList m_measurements;
    std::unique_ptr<zor::param::Param> m_selectorParent;
    MeasureItemSelection* m_selector = nullptr;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_removeButton = nullptr;
    QPushButton* m_upButton = nullptr;
    QPushButton* m_downButton = nullptr;
};
