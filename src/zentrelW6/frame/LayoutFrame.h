#pragma once

#include "layout/core/LayoutContainer.h"
#include "session/AxisDescriptor.h"

#include <QList>

class AnalysisBar;
class BridgeParamAndAction;
class LayoutFrameMenuBar;
class QAction;

namespace zor::param {
class Param;
}

// The container of a sheet's cell: its item under a title bar, the analysis bars below the item, and the action
// bridges the focused frame makes between the window's shared actions and its view.
class LayoutFrame : public LayoutContainer
{
    Q_OBJECT

public:
    explicit LayoutFrame(QWidget* parent = nullptr);
    ~LayoutFrame() override;

    void loadViewInfo(StViewInfo* info, const StLayoutContext& context) override;
    void setFocused(bool focused) override;
    void setMaximized(bool maximized) override;

    void setTitle(const QString& title);
    void enableCloseButton();

    BridgeParamAndAction* addActionBridge(zor::param::Param* param, QAction* action);
    void deleteActionBridges();
    void addCursorAnalysisBar(const zor::cursor::AxisDescriptor& descriptor, bool showPlayButton);
    void addParamAnalysisBar(const QString& path, bool showPlayButton);
    void deleteAnalysisBars();

    // The frame became the active cell: binds what it shows to the window's actions (nothing here).
    virtual void enableAction();
    // The frame stopped being the active cell: deletes the action bridges.
    virtual void disableAction();

    LayoutFrameMenuBar* titleBar() const { return m_titleBar; }
    const QList<BridgeParamAndAction*>& actionBridges() const { return m_actionBridges; }
    const QList<AnalysisBar*>& analysisBars() const { return m_analysisBars; }

private:
    void addAnalysisBar(AnalysisBar* bar);

    LayoutFrameMenuBar* m_titleBar = nullptr;
    QList<BridgeParamAndAction*> m_actionBridges;
    QList<AnalysisBar*> m_analysisBars;
};
