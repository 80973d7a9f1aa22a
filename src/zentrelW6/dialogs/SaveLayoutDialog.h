#pragma once

#include <QDialog>
#include <QString>

class QDialogButtonBox;
class QLineEdit;

// Asks the name and description of a user layout. OK stays disabled while the name is blank; both texts are
// returned trimmed.
class SaveLayoutDialog : public QDialog
{
    Q_OBJECT

public:
    SaveLayoutDialog(QWidget* parent, const QString& title, const QString& name, const QString& description);
    ~SaveLayoutDialog() override;

    QString name() const;
    QString description() const;
    QLineEdit* nameLineEdit() const { return m_nameLineEdit; }
    QLineEdit* descriptionLineEdit() const { return m_descriptionLineEdit; }
    QDialogButtonBox* buttonBox() const { return m_buttonBox; }

public Q_SLOTS:
    void updateOkBtnState();

private:
    QLineEdit* m_nameLineEdit = nullptr;
    QLineEdit* m_descriptionLineEdit = nullptr;
    QDialogButtonBox* m_buttonBox = nullptr;
};
