/*
 * Builds a dialog with one row for each open file that has unsaved changes, all selected at first,
 * and records what the user chose. The constructor reads the file list once, so later changes to
 * the files do not alter the rows. Each button's slot stores its answer in m_result before it
 * closes the dialog, and Save also collects the ids kept in the selected rows. The Save button's
 * text and enabled state follow the selection.
 */
#include "zentrelW6/SaveFilesDialog.h"

#include "config/file/File.h"
#include "config/file/FileList.h"
#include "param/Transaction.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// m_result starts as Cancel, so closing with Escape or the window frame, which passes through none
// of the button slots, still reports Cancel.
SaveFilesDialog::SaveFilesDialog(QWidget* parent)
    : QDialog(parent)
    , m_result(QDialogButtonBox::Cancel)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("SaveFilesDialog"));
    resize(457, 200);
    setWindowTitle(tr("Save Changes"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("vboxLayout"));
    m_msgLabel = new QLabel(tr("The following files have unsaved changes.  Select files to save:"), this);
    m_msgLabel->setObjectName(QStringLiteral("msgLabel"));
    m_msgLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_msgLabel->setWordWrap(true);
    layout->addWidget(m_msgLabel);
    m_treeWidget = new QTreeWidget(this);
    m_treeWidget->setObjectName(QStringLiteral("treeWidget"));
    m_treeWidget->setColumnCount(2);
    m_treeWidget->setHeaderLabels({QStringLiteral("1"), QStringLiteral("2")});
    m_treeWidget->header()->setVisible(false);
    m_treeWidget->setSelectionMode(QAbstractItemView::MultiSelection);
    // Elides at the left, so a path too long for its column keeps its last folders in sight.
    m_treeWidget->setTextElideMode(Qt::ElideLeft);
    m_treeWidget->setIndentation(0);
    m_treeWidget->setRootIsDecorated(false);
    m_treeWidget->setUniformRowHeights(true);
    layout->addWidget(m_treeWidget);
    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Ignore | QDialogButtonBox::Cancel,
                                       Qt::Horizontal, this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(m_buttonBox);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    setSizeGripEnabled(true);

    QPushButton* save = m_buttonBox->button(QDialogButtonBox::Save);
    save->setMinimumWidth(130);
    save->setDefault(true);
    save->setFocus(Qt::TabFocusReason);
    m_buttonBox->button(QDialogButtonBox::Ignore)->setText(tr("Do not Save"));
    {
        // Held only while the files are read; the block ends it before the columns are sized and
        // the signals connected.
        zor::param::Transaction guard;
        if (zor::config::FileList* files = zor::config::FileList::instance()) {
            for (zor::param::Param* child : files->children()) {
                // Children that are not files are skipped along with files that have no changes.
                auto* file = dynamic_cast<zor::config::File*>(child);
                if (!file || !file->configIsModified().get().value())
                    continue;
                const QString name = file->get().fileName();
                auto* row = new QTreeWidgetItem(m_treeWidget);
                row->setText(0, name.isEmpty() ? tr("<New File>") : name);
                row->setText(1, QDir::toNativeSeparators(file->get().absolutePath()));
                // The row carries the file's object name, because the visible text cannot identify
                // it: two unnamed files both read "<New File>".
                row->setData(0, Qt::UserRole, file->objectName());
            }
        }
    }
    m_treeWidget->resizeColumnToContents(0);
    m_treeWidget->resizeColumnToContents(1);
    m_treeWidget->selectAll();
    connect(save, &QPushButton::clicked, this, &SaveFilesDialog::saveClicked);
    connect(m_buttonBox->button(QDialogButtonBox::Ignore), &QPushButton::clicked, this,
            &SaveFilesDialog::ignoreClicked);
    connect(m_buttonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
            &SaveFilesDialog::cancelClicked);
    connect(m_treeWidget, &QTreeWidget::itemSelectionChanged, this, &SaveFilesDialog::updateSaveBtnText);
    // The selection signal was connected after selectAll(), so the button is brought in line by
    // hand here. With no rows this leaves Save disabled.
    updateSaveBtnText();
}

SaveFilesDialog::~SaveFilesDialog()
{
    // The tree dies with the dialog's children; its selection news must not reach a half-destroyed dialog.
    if (m_treeWidget)
        disconnect(m_treeWidget, nullptr, this, nullptr);
}

// Clears the ids first, so the list holds just the rows selected at this click.
void SaveFilesDialog::saveClicked()
{
    m_result = QDialogButtonBox::Save;
    m_selectedFileIds.clear();
    for (QTreeWidgetItem* row : m_treeWidget->selectedItems())
        m_selectedFileIds.append(row->data(0, Qt::UserRole).toString());
    accept();
}

// Ignore and Cancel both end in reject(), so exec() returns Rejected for either. Callers must read
// result() to tell them apart.
void SaveFilesDialog::ignoreClicked()
{
    m_result = QDialogButtonBox::Ignore;
    reject();
}

void SaveFilesDialog::cancelClicked()
{
    m_result = QDialogButtonBox::Cancel;
    reject();
}

void SaveFilesDialog::updateSaveBtnText()
{
    QPushButton* save = m_buttonBox->button(QDialogButtonBox::Save);
    const int selected = m_treeWidget->selectedItems().size();
    // Zero is tested before the comparison with the row count, since an empty tree would otherwise
    // match 0 == 0 and offer "Save All". Of three rows, two selected give "Save Selected" and
    // three give "Save All"; a single selected row also gives "Save All".
    if (selected == 0) {
        save->setEnabled(false);
        save->setText(tr("Save"));
    } else if (selected == m_treeWidget->topLevelItemCount()) {
        save->setEnabled(true);
        save->setText(tr("Save All"));
    } else {
        save->setEnabled(true);
        save->setText(tr("Save Selected"));
    }
}
