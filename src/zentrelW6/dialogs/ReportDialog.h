#pragma once

#include <QDialog>
#include <QString>

class ParamTreeView;
class QLabel;
class QPushButton;

// Asks for the contents of a file's PDF report (the report pages of its inspection and of the preferences) and the
// logo of its header; the caller makes the report when the dialog is accepted. A chosen logo is copied into the
// per-user logo folder and the "logo" preference names the copy; logo changes stay when the dialog is cancelled.
class ReportDialog : public QDialog
{
    Q_OBJECT

public:
    ReportDialog(const QString& fileId, QWidget* parent);
    ~ReportDialog() override;

    // The logo commands, also of the files' change-logo and clear-logo actions: a picture the user picks is copied
    // into the logo folder and named by the preference; clearing removes it.
    static void chooseLogo(QWidget* parent);
    static void clearLogo();

public slots:
    void changeIcon();
    void deleteIcon();
    void refreshIconLabel();

private:
    ParamTreeView* m_options = nullptr;
    QLabel* m_logoLabel = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QString m_fileId;
};
