#pragma once

#include <QDialog>

class QLabel;
class QTextBrowser;

// The application's name, version, origin and the licence of the libraries it uses.
class UtAboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit UtAboutDialog(QWidget* parent);
    ~UtAboutDialog() override;

private:
    QLabel* m_appName = nullptr;
    QLabel* m_version = nullptr;
    QLabel* m_logo = nullptr;
    QTextBrowser* m_text = nullptr;
};
