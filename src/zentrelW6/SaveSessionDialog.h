#pragma once

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QVBoxLayout;

// Asks whether to save the current session. result() is a QDialogButtonBox value: Save, Ignore ("Do not Save") or
// Cancel (also when the dialog is closed otherwise).
class SaveSessionDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SaveSessionDialog(QWidget* parent = nullptr);
    ~SaveSessionDialog() override;

    void setText(const QString& text);
    int result() const { return m_result; }
    QDialogButtonBox* buttonBox() const { return m_buttonBox; }
    QLabel* messageLabel() const { return m_label; }

public Q_SLOTS:
    void saveClicked();
    void ignoreClicked();
    void cancelClicked();

private:
    int m_result;
    QDialogButtonBox* m_buttonBox = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QLabel* m_label = nullptr;
};
