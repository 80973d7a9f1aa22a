/*
 * Asks one question with three answers and keeps the answer in m_result, which each button's slot
 * sets before closing the dialog. The label is empty until setText() is called, so the caller sets
 * the text before showing it.
 */
#include "zentrelW6/SaveSessionDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Cancel is the starting answer, which covers closing by Escape or the window frame.
SaveSessionDialog::SaveSessionDialog(QWidget* parent)
    : QDialog(parent)
    , m_result(QDialogButtonBox::Cancel)
{
    setWindowTitle(tr("Save Session..."));
    m_layout = new QVBoxLayout(this);
    m_label = new QLabel(this);
    m_layout->addWidget(m_label);
    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Ignore | QDialogButtonBox::Cancel,
                                       Qt::Horizontal, this);
    m_layout->addWidget(m_buttonBox);
    QPushButton* save = m_buttonBox->button(QDialogButtonBox::Save);
    save->setDefault(true);
    save->setFocus(Qt::TabFocusReason);
    QPushButton* ignore = m_buttonBox->button(QDialogButtonBox::Ignore);
    ignore->setText(tr("Do not Save"));
    connect(save, &QPushButton::clicked, this, &SaveSessionDialog::saveClicked);
    connect(ignore, &QPushButton::clicked, this, &SaveSessionDialog::ignoreClicked);
    connect(m_buttonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
            &SaveSessionDialog::cancelClicked);
}

SaveSessionDialog::~SaveSessionDialog()
{
    // The buttons' connections go with the box, before the dialog's own parts are torn down.
    delete m_buttonBox;
    // Deleting a layout leaves its widgets alive, so the label is deleted separately. Each deleted
    // child leaves its parent's list, so the base destructor does not delete it again.
    delete m_layout;
    delete m_label;
}

void SaveSessionDialog::setText(const QString& text)
{
    m_label->setText(text);
}

void SaveSessionDialog::saveClicked()
{
    m_result = QDialogButtonBox::Save;
    accept();
}

// exec() returns Rejected here as it does for Cancel; only result() separates the two.
void SaveSessionDialog::ignoreClicked()
{
    m_result = QDialogButtonBox::Ignore;
    reject();
}

void SaveSessionDialog::cancelClicked()
{
    m_result = QDialogButtonBox::Cancel;
    reject();
}
