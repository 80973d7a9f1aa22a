#include "zentrelW6/docks/PropertiesDock.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QTabWidget>

PropertiesDock::PropertiesDock(QWidget* parent, const QString& name)
    : QDockWidget(parent)
    , m_tabs(new QTabWidget)
{
    setObjectName(name);
    auto* viewTab = new QWidget;
    viewTab->setObjectName(QStringLiteral("TabViewProperties"));
    auto* cursorTab = new QWidget;
    cursorTab->setObjectName(QStringLiteral("TabCursorProperties"));
    m_tabs->addTab(viewTab, tr("View Properties"));
    m_tabs->addTab(cursorTab, tr("Cursor Properties"));
    setWindowTitle(tr("Properties"));
    setWidget(m_tabs);
    toggleViewAction()->setIcon(QIcon(QStringLiteral(":/icons/menus/edit.png")));
    toggleViewAction()->setShortcut(QKeySequence(QStringLiteral("F4")));
}

PropertiesDock::~PropertiesDock() = default;

void PropertiesDock::slotCursorChanged(QString fileId, QString cursorId)
{
    m_cursor = QStringList{fileId, cursorId};
}

void PropertiesDock::slotViewChanged(QString fileId, QString viewId)
{
    m_view = QStringList{fileId, viewId};
}
