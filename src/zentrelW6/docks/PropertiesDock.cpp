/*
 * Holds two parameter trees in tabs and refills one of them when the current view or cursor
 * changes. The constructor roots both trees at the parameter system, so the slots only exchange
 * the file id and the rows. Each slot records the ids it was given, then either empties its tree
 * or fills it from MenuBuilder.
 */
#include "zentrelW6/docks/PropertiesDock.h"

#include "commonUI/menubuilder/MenuBuilder.h"
#include "commonUI/ParamTreeView.h"
#include "config/file/FileList.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/Session.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QTabWidget>

PropertiesDock::PropertiesDock(QWidget* parent, const QString& name)
    : QDockWidget(parent)
    , m_tabs(new QTabWidget)
    , m_viewTree(new ParamTreeView(nullptr, QStringLiteral("TabViewProperties")))
    , m_cursorTree(new ParamTreeView(nullptr, QStringLiteral("TabCursorProperties")))
{
    setObjectName(name);
    connect(m_viewTree, &ParamTreeView::signalHelpWanted, this, &PropertiesDock::signalHelpWanted);
    connect(m_cursorTree, &ParamTreeView::signalHelpWanted, this, &PropertiesDock::signalHelpWanted);
    m_tabs->addTab(m_viewTree, tr("View Properties"));
    m_tabs->addTab(m_cursorTree, tr("Cursor Properties"));
    setWindowTitle(tr("Properties"));
    setWidget(m_tabs);
    toggleViewAction()->setIcon(QIcon(QStringLiteral(":/icons/menus/edit.png")));
    toggleViewAction()->setShortcut(QKeySequence(QStringLiteral("F4")));
    zor::param::Transaction guard;
    m_viewTree->setRoot(zor::param::System::instance(), false);
    m_cursorTree->setRoot(zor::param::System::instance(), false);
}

PropertiesDock::~PropertiesDock()
{
    // The trees go while the tab widget that holds them still exists. A destroyed widget leaves
    // its parent, so the tab widget does not delete them a second time.
    delete m_viewTree;
    delete m_cursorTree;
}

void PropertiesDock::slotViewChanged(const QString& fileId, const QString& viewId)
{
    // Recorded before the check, so shownView returns the last request even when it emptied the
    // tree.
    m_view = QStringList{fileId, viewId};
    if (fileId.isEmpty() || viewId.isEmpty()) {
        m_viewTree->setParams({});
        return;
    }
    zor::param::Transaction guard;
    m_viewTree->setFileId(fileId);
    m_viewTree->setParams(MenuBuilder::menuView(fileId, viewId));
}

void PropertiesDock::slotCursorChanged(const QString& fileId, const QString& cursorId)
{
    m_cursor = QStringList{fileId, cursorId};
    zor::param::Transaction guard;
    // Stays false when an id is empty, the file is not open, its session is of another type, or
    // the id is neither a cursor nor an annotation of that session. The tab is then emptied, so it
    // does not keep the rows of a deleted cursor.
    bool known = false;
    if (!fileId.isEmpty() && !cursorId.isEmpty()) {
        if (zor::config::File* file = zor::config::findOpenFile(fileId)) {
            if (auto* session = dynamic_cast<zor::session::Session*>(&file->session()))
                known = session->cursors.hasChild(cursorId) || session->annotations.hasChild(cursorId);
        }
    }
    if (!known) {
        m_cursorTree->setParams({});
        return;
    }
    m_cursorTree->setFileId(fileId);
    m_cursorTree->setParams(MenuBuilder::menuCursor(fileId, cursorId));
}
