#pragma once

#include <QDockWidget>
#include <QString>
#include <QStringList>

class ParamTreeView;
class QTabWidget;

// The properties dock: the settings pages of the current view and of the current cursor, in two tabs.
class PropertiesDock : public QDockWidget
{
    Q_OBJECT

public:
    PropertiesDock(QWidget* parent, const QString& name);
    ~PropertiesDock() override;

    QTabWidget* tabs() const { return m_tabs; }
    ParamTreeView* viewTree() const { return m_viewTree; }
    ParamTreeView* cursorTree() const { return m_cursorTree; }
    // (file id, view id) and (file id, cursor id) last asked for.
    QStringList shownView() const { return m_view; }
    QStringList shownCursor() const { return m_cursor; }

Q_SIGNALS:
    void signalHelpWanted(const QString& help);

public Q_SLOTS:
    void slotCursorChanged(const QString& fileId, const QString& cursorId);
    void slotViewChanged(const QString& fileId, const QString& viewId);

private:
    QTabWidget* m_tabs;
    ParamTreeView* m_viewTree;
    ParamTreeView* m_cursorTree;
    QStringList m_view;
    QStringList m_cursor;
};
