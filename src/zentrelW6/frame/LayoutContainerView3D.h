#pragma once

#include "zentrelW6/frame/LayoutFrame.h"

// The frame of a 3D view: while its cell is active it binds the window's 3D display actions to the view's options,
// it keeps its title in step with the view's display mode, and a view in "Beam View" gets a bar of its focal law.
class LayoutContainerView3D : public LayoutFrame
{
    Q_OBJECT

public:
    explicit LayoutContainerView3D(QWidget* parent = nullptr);
    ~LayoutContainerView3D() override;

    void loadViewInfo(StViewInfo* info, const StLayoutContext& context) override;
    void enableAction() override;
    void disableAction() override;

    // The shared actions bound to the options of the view, in the order of their bridges.
    static const QList<QPair<QString, QString>>& boundActions();

public Q_SLOTS:
    void slotWindowTitleChanged();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};
