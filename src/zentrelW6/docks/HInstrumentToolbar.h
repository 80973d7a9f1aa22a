#pragma once

#include <QDockWidget>
#include <QString>

// The instrument tool box of the file a window shows: its configuration pages, views tree and parameter lists.
// An empty dock for now; the pages come later.
class HInstrumentToolbar : public QDockWidget
{
    Q_OBJECT

public:
    HInstrumentToolbar(const QString& fileId, QWidget* parent);
    ~HInstrumentToolbar() override;

    QString fileId() const { return m_fileId; }

Q_SIGNALS:
    void signalHelpWanted(QString page);
    void layoutFilesChanged();
    void refreshLayoutList();

private:
    QString m_fileId;
};
