#pragma once

#include <QModelIndex>
#include <QString>
#include <QStringList>
#include <QTreeView>

#include <functional>
#include <memory>
#include <vector>

class QMouseEvent;
class QTimer;

namespace zor::config {
class ConfigModel;
}
namespace zor::param {
class ModelSortFilter;
class Param;
} // namespace zor::param

// The tree view of parameter pages: a configuration item model behind a path-list filter, the id of the file whose
// configuration it shows values against, menu categories that open and close by their own leaf value, editing on
// activation and help on the current row. "No items" stands in for an empty tree.
class BaseTreeView : public QTreeView
{
    Q_OBJECT

public:
    BaseTreeView(QWidget* parent, const QString& objectName);
    ~BaseTreeView() override;

    // A null id clears the configuration; an id that names no open file logs an error and clears it too.
    void setFileId(const QString& id);
    const QString& fileId() const { return m_fileId; }
    // With followFile, the file id becomes that of the file the root belongs to (null when none).
    void setRoot(zor::param::Param* root, bool followFile);
    void setParams(const QStringList& paths);
    void appendParams(const QStringList& paths);

    void selectFirst();
    bool selectPrevious();
    bool selectNext();
    bool hasItems() const;
    bool editCurrent();
    bool allValid() const;
    QString firstInvalidReason() const;
    QString currentValue() const;
    void setPendingValue(const QString& value);
    bool selectByValue(const QString& text);

    zor::config::ConfigModel* sourceModel() const { return m_sourceModel; }
    zor::param::ModelSortFilter* proxyModel() const { return m_proxyModel; }

public Q_SLOTS:
    virtual void slotActivated(const QModelIndex& index);
    void slotCollapsed(const QModelIndex& index);
    void slotExpanded(const QModelIndex& index);

protected Q_SLOTS:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void rowsInserted(const QModelIndex& parent, int first, int last) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QVector<int>& roles = QVector<int>()) override;

protected:
    virtual void showHelp(const QModelIndex& index) = 0;

    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Qt's tree drops the clicks that come while it animates an opening: they are held and replayed once it ends.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

    // Opens or closes every menu category of the rows to the value of its leaf.
    void restoreExpansion(const QModelIndex& parent, int first, int last);
    // The column-0 index of the first row, depth first, that the test accepts; invalid when none.
    QModelIndex findRow(const std::function<bool(const QModelIndex&)>& accept) const;

    zor::config::ConfigModel* m_sourceModel = nullptr;
    zor::param::ModelSortFilter* m_proxyModel = nullptr;

private:
    bool holdWhileAnimating(QMouseEvent* event);
    void replayHeldClicks();

    QString m_fileId;
    QString m_pendingValue;
    QString m_lastValue;
    std::vector<std::unique_ptr<QMouseEvent>> m_heldClicks;
    QTimer* m_replayTimer = nullptr;
};
