/*
 * Builds a two-field form over an OK and Cancel box and keeps OK in step with the name field. Each
 * change of the name runs updateOkBtnState(), which tests the same trimmed text that name() hands
 * to the caller. The dialog stores nothing itself: the caller reads both texts back through the
 * accessors.
 */
#include "zentrelW6/dialogs/SaveLayoutDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

SaveLayoutDialog::SaveLayoutDialog(QWidget* parent, const QString& title, const QString& name,
                                   const QString& description)
    : QDialog(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("SaveLayoutDialog"));
    resize(400, 134);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    auto* group = new QGroupBox(tr("Layout Properties"), this);
    group->setObjectName(QStringLiteral("formGroupBox"));
    auto* form = new QFormLayout(group);
    form->setObjectName(QStringLiteral("formLayout"));
    // Lets the two line edits widen with the dialog whatever growth policy the platform's style
    // prefers.
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    auto* nameLabel = new QLabel(tr("Name"), group);
    nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_nameLineEdit = new QLineEdit(group);
    m_nameLineEdit->setObjectName(QStringLiteral("nameLineEdit"));
    form->addRow(nameLabel, m_nameLineEdit);
    auto* descriptionLabel = new QLabel(tr("Description"), group);
    descriptionLabel->setObjectName(QStringLiteral("descriptionLabel"));
    m_descriptionLineEdit = new QLineEdit(group);
    m_descriptionLineEdit->setObjectName(QStringLiteral("descriptionLineEdit"));
    form->addRow(descriptionLabel, m_descriptionLineEdit);
    layout->addWidget(group);
    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(m_buttonBox);
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    setWindowTitle(title);
    m_buttonBox->button(QDialogButtonBox::Ok)->setDefault(true);
    m_nameLineEdit->setText(name);
    m_descriptionLineEdit->setText(description);
    // Connected after the fields are filled, so the given name raises no update; the direct call
    // below sets OK's first state, disabled for an empty name.
    connect(m_nameLineEdit, &QLineEdit::textChanged, this, &SaveLayoutDialog::updateOkBtnState);
    updateOkBtnState();
}

SaveLayoutDialog::~SaveLayoutDialog() = default;

QString SaveLayoutDialog::name() const
{
    return m_nameLineEdit->text().trimmed();
}

QString SaveLayoutDialog::description() const
{
    return m_descriptionLineEdit->text().trimmed();
}

void SaveLayoutDialog::updateOkBtnState()
{
    // Asks name() and not the raw text, so a name of three spaces counts as empty, while " A " is
    // accepted and returned as "A". The description has no say.
    m_buttonBox->button(QDialogButtonBox::Ok)->setEnabled(!name().isEmpty());
}
