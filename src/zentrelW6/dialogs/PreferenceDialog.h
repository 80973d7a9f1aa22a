#pragma once

#include <QDialog>

class ParamTreeView;

// Edits the application preferences in place; closing it tells when a changed language needs a restart.
class PreferenceDialog : public QDialog
{
    Q_OBJECT

public:
    PreferenceDialog(QWidget* parent, const QString& name);
    ~PreferenceDialog() override;

    ParamTreeView* tree() const { return m_tree; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    ParamTreeView* m_tree = nullptr;
    int m_initialLanguage = -1;
};
