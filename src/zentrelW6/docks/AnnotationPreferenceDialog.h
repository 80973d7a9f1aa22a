#pragma once

#include <QDialog>

class QTreeView;

// "Annotations Columns": the annotation preferences as check boxes, edited in place, so that every open annotation
// table follows at once.
class AnnotationPreferenceDialog : public QDialog
{
    Q_OBJECT

public:
    AnnotationPreferenceDialog(QWidget* parent, const QString& objectName);
    ~AnnotationPreferenceDialog() override;

    QTreeView* treeView() const { return m_tree; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QTreeView* m_tree;
};
