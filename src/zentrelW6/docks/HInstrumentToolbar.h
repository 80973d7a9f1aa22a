#pragma once

#include <QDockWidget>
#include <QString>

class HInstrumentToolbarWidget;

// The instrument tool box of the file a window shows, titled with the file's name. Closing it closes the file.
class HInstrumentToolbar : public QDockWidget
{
    Q_OBJECT

public:
    HInstrumentToolbar(const QString& fileId, QWidget* parent, const QString& name);
    ~HInstrumentToolbar() override;

    QString fileId() const;
    HInstrumentToolbarWidget* toolBox() const { return m_toolBox; }

Q_SIGNALS:
    void signalHelpWanted(const QString& help);
    void setUpMessageChanged(const QString& message, const QString& previous);
    void refreshLayoutList();
    void layoutFilesChanged();

public Q_SLOTS:
    void slotFileNameChanged();
    void slotSelected(bool visible);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    HInstrumentToolbarWidget* m_toolBox;
};
