#pragma once

#include <QDockWidget>
#include <QString>

class QTabWidget;

// The properties dock: the settings of the current view and of the current cursor, in two tabs. The two
// parameter trees come later; until then the dock keeps what it was asked to show.
class PropertiesDock : public QDockWidget
{
    Q_OBJECT

public:
    PropertiesDock(QWidget* parent, const QString& name);
    ~PropertiesDock() override;

    QTabWidget* tabs() const { return m_tabs; }
    // (file id, view id) and (file id, cursor id) last asked for.
    QStringList shownView() const { return m_view; }
    QStringList shownCursor() const { return m_cursor; }

Q_SIGNALS:
    void signalHelpWanted(QString page);

public Q_SLOTS:
    void slotCursorChanged(QString fileId, QString cursorId);
    void slotViewChanged(QString fileId, QString viewId);

private:
    QTabWidget* m_tabs;
    QStringList m_view;
    QStringList m_cursor;
};
