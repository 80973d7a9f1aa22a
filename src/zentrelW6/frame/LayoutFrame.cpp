/*
 * Ties a cell's title bar, analysis bars and action bridges to the cell's focus. setFocused is the
 * switch: it highlights the title bar and the bars, then calls the virtual enableAction or
 * disableAction, and the latter deletes the bridges here. Bridges and bars sit as raw pointers in
 * two lists, which the destructor empties itself. On loading, the base class runs first, and the
 * title and tooltip are then taken from the item it leaves in child().
 */
#include "zentrelW6/frame/LayoutFrame.h"

#include "zentrelW6/frame/ApplicationPalette.h"
#include "config/file/File.h"
#include "param/ChildNotFoundException.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "zentrelW6/actions/BridgeParamAndAction.h"
#include "zentrelW6/analysis/AnalysisBarCursor.h"
#include "zentrelW6/analysis/AnalysisBarParam.h"
#include "zentrelW6/frame/LayoutFrameMenuBar.h"

#include <QApplication>
#include <QFileInfo>
#include <QVBoxLayout>

LayoutFrame::LayoutFrame(QWidget* parent)
    : LayoutContainer(parent)
{
    m_titleBar = new LayoutFrameMenuBar(this, QString());
    m_titleBar->setText(tr("No view"));
    m_titleBar->setFocusPolicy(Qt::ClickFocus);
    m_titleBar->installEventFilter(this);
    // A widget set as menu bar is not counted among the layout's items, so the indexes used in
    // addAnalysisBar start at the cell's own item.
    layout()->setMenuBar(m_titleBar);
    connect(m_titleBar, &LayoutFrameMenuBar::signalMinMaxEvent, this, &LayoutItem::signalMinMaxEvent);
    connect(m_titleBar, &LayoutFrameMenuBar::signalCloseEvent, this, &LayoutFrame::slotCloseEvent);
}

LayoutFrame::~LayoutFrame()
{
    if (m_focused)
        clearFocus();
    // Neither the title bar nor a bar may report to this frame while the children go.
    m_titleBar->removeEventFilter(this);
    m_titleBar->disconnect(this);
    deleteActionBridges();
    deleteAnalysisBars();
}

void LayoutFrame::setTitle(const QString& title)
{
    m_titleBar->setText(title);
}

void LayoutFrame::enableCloseButton()
{
    m_titleBar->enableCloseButton();
}

BridgeParamAndAction* LayoutFrame::addActionBridge(zor::param::Param* param, QAction* action)
{
    m_actionBridges.append(new BridgeParamAndAction(param, action));
    return m_actionBridges.last();
}

void LayoutFrame::deleteActionBridges()
{
    // Each pointer leaves the list before its object is deleted, so the list never holds a
    // dangling bridge.
    while (!m_actionBridges.isEmpty())
        delete m_actionBridges.takeFirst();
}

void LayoutFrame::addCursorAnalysisBar(const zor::cursor::AxisDescriptor& descriptor, bool showPlayButton)
{
    addAnalysisBar(new AnalysisBarCursor(descriptor, this, QStringLiteral("analbar_1"), showPlayButton));
}

void LayoutFrame::addParamAnalysisBar(const QString& path, bool showPlayButton)
{
    addAnalysisBar(new AnalysisBarParam(path, this, QStringLiteral("analbar_2"), showPlayButton));
}

void LayoutFrame::addAnalysisBar(AnalysisBar* bar)
{
    bar->setPalette(zor::gui::applicationPaletteRoles());
    m_analysisBars.append(bar);
    bar->installEventFilter(this);
    // With the item at index 0, adding bar A and then bar B gives item, B, A. An empty layout has
    // count 0, so qMin picks index 0 instead of a position past the end. The cast relies on the
    // base class having installed a box layout.
    auto* box = static_cast<QBoxLayout*>(layout());
    // Directly below the item: a later bar sits between the item and the bars before it.
    box->insertWidget(qMin(1, box->count()), bar, 0);
}

void LayoutFrame::deleteAnalysisBars()
{
    while (!m_analysisBars.isEmpty()) {
        AnalysisBar* bar = m_analysisBars.takeFirst();
        bar->removeEventFilter(this);
        delete bar;
    }
}

void LayoutFrame::enableAction() {}

void LayoutFrame::disableAction()
{
    deleteActionBridges();
}

void LayoutFrame::setFocused(bool focused)
{
    LayoutContainer::setFocused(focused);
    m_titleBar->setHighlighted(focused);
    for (AnalysisBar* bar : qAsConst(m_analysisBars))
        bar->setHighlighted(focused);
    if (focused)
        enableAction();
    else
        disableAction();
}

void LayoutFrame::setMaximized(bool maximized)
{
    m_titleBar->setMaximized(maximized);
}

void LayoutFrame::loadViewInfo(StViewInfo* info, const StLayoutContext& context)
{
    LayoutContainer::loadViewInfo(info, context);
    LayoutItem* item = child();
    if (!item)
        return;
    try {
        zor::param::Transaction guard;
        setTitle(item->title());
        zor::param::Param* root = zor::param::System::instance();
        // The lookup by file id throws when no such file is open; the title is kept and the
        // tooltip stays as it was. A file without a name gets "New File".
        zor::param::Param* file = (*(*root)[QStringLiteral("files")])[item->fileId()];
        QString name;
        if (auto* open = dynamic_cast<zor::config::File*>(file))
            name = open->get().fileName();
        m_titleBar->setToolTip(name.isEmpty() ? tr("New File") : name);
    } catch (const zor::param::ChildNotFoundException&) {
        setTitle(item->title());
    }
}
