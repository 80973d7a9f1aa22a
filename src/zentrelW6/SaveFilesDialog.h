#pragma once

#include <QDialog>
#include <QStringList>

class QDialogButtonBox;
class QLabel;
class QTreeWidget;

// Lists the open files whose configuration has unsaved changes and lets the user pick those to save. result() is
// a QDialogButtonBox value: Save, Ignore ("Do not Save") or Cancel (also when the dialog is closed otherwise).
class SaveFilesDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SaveFilesDialog(QWidget* parent = nullptr);
    ~SaveFilesDialog() override;

    int result() const { return m_result; }
    // The ids of the rows selected when Save was pressed, in the tree's selection order.
    QStringList selectedFileIds() const { return m_selectedFileIds; }
    QTreeWidget* treeWidget() const { return m_treeWidget; }
    QDialogButtonBox* buttonBox() const { return m_buttonBox; }

public Q_SLOTS:
    void saveClicked();
    void ignoreClicked();
    void cancelClicked();
    void updateSaveBtnText();

private:
    QStringList m_selectedFileIds;
    int m_result;
    QLabel* m_msgLabel = nullptr;
    QTreeWidget* m_treeWidget = nullptr;
    QDialogButtonBox* m_buttonBox = nullptr;
};
