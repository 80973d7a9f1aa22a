/*
 * Frames a 3D view in a layout cell and finds the view's model in the parameter tree, by file id
 * and view id, each time it needs it, keeping no model pointer of its own. Activating the cell
 * couples the window's shared actions to the model's options; deactivating it greys the two
 * actions enabled by name and leaves the rest to the base. Model lookups run inside a transaction,
 * and a missing file or view is logged instead of being passed on to the caller.
 */
#include "zentrelW6/frame/LayoutContainerView3D.h"

#include "layout/doc/StViewInfo.h"
#include "param/ChildNotFoundException.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"
#include "session/view/View3dModel.h"
#include "zentrelW6/actions/Actions.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace {

// The beam display mode: its views step through their focal laws.
constexpr int view3dBeamViewMode = 3;

// The item's 3D view model; null when the view is not a 3D one. A missing file or view throws.
zor::session::View3dModel* view3dModelOf(const LayoutItem& item)
{
    zor::param::Param* root = zor::param::System::instance();
    zor::param::Param* file = (*(*root)[QStringLiteral("files")])[item.fileId()];
    zor::param::Param* view = (*(*(*file)[QStringLiteral("session")])[QStringLiteral("views")])[item.viewId()];
    return dynamic_cast<zor::session::View3dModel*>(view);
}

} // namespace

LayoutContainerView3D::LayoutContainerView3D(QWidget* parent)
    : LayoutFrame(parent)
{
    setTitle(tr(" View 3D "));
}

// The focus is given up while this class's overrides still apply: once the base destructor runs, a
// virtual call such as disableAction would no longer reach them.
LayoutContainerView3D::~LayoutContainerView3D()
{
    if (m_focused)
        clearFocus();
}

// Pairs the name of an action with the name of an option's child in the model: for
// "view3d_wireMode", enableAction looks up the child "wireOnly". Both are found by text at run
// time, so renaming an action or an option has to be matched here.
const QList<QPair<QString, QString>>& LayoutContainerView3D::boundActions()
{
    static const QList<QPair<QString, QString>> rows = {
        {QStringLiteral("view3d_type"), QStringLiteral("displayMode")},
        {QStringLiteral("view3d_showAxis"), QStringLiteral("axis")},
        {QStringLiteral("view3d_wireMode"), QStringLiteral("wireOnly")},
        {QStringLiteral("view3d_showDim"), QStringLiteral("dimension")},
        {QStringLiteral("view3d_showElements"), QStringLiteral("element")},
        {QStringLiteral("view3d_showExitPoint"), QStringLiteral("beam")},
        {QStringLiteral("view3d_showScanArea"), QStringLiteral("scanArea")},
        {QStringLiteral("view3d_showWedge"), QStringLiteral("wedge")},
        {QStringLiteral("view3d_showPart"), QStringLiteral("part")},
        {QStringLiteral("view3d_showScanAxis"), QStringLiteral("scanAxis")},
        {QStringLiteral("view3d_nbSkips"), QStringLiteral("nbSkips")},
    };
    return rows;
}

void LayoutContainerView3D::enableAction()
{
    LayoutItem* item = child();
    if (!item)
        return;
    try {
        zor::param::Transaction guard;
        zor::session::View3dModel* model = view3dModelOf(*item);
        if (!model)
            return;
        zor::gui::Actions* actions = zor::gui::Actions::fromWidget(this);
        // Without an Actions object in reach the bridges are still made, each with a null action.
        for (const auto& row : boundActions())
            addActionBridge((*static_cast<zor::param::Param*>(&model->options))[row.second],
                            actions ? actions->action(row.first) : nullptr);
        if (actions) {
            actions->setActionEnabled(QStringLiteral("view3d_options"), true);
            actions->setActionEnabled(QStringLiteral("view_viewproperties"), true);
        }
        // This option is also the one bound to "view3d_type", so a mode picked through that action
        // comes back here as a new title.
        model->options.displayMode.connectAffected(this, SLOT(slotWindowTitleChanged()));
    } catch (const zor::param::ChildNotFoundException& e) {
        HLogger::warn(QStringLiteral("Exception received in LayoutContainerView3D::enableAction : ") + e.message());
    }
}

void LayoutContainerView3D::disableAction()
{
    zor::gui::Actions::setActionEnabled(QStringLiteral("view3d_options"), this, false);
    zor::gui::Actions::setActionEnabled(QStringLiteral("view_viewproperties"), this, false);
    LayoutFrame::disableAction();
}

// The extra bar depends on the subType stored in the layout record, not on the mode the model
// holds at the moment.
void LayoutContainerView3D::loadViewInfo(StViewInfo* info, const StLayoutContext& context)
{
    LayoutFrame::loadViewInfo(info, context);
    LayoutItem* item = child();
    if (!item || !info || info->subType != view3dBeamViewMode)
        return;
    try {
        QString path;
        {
            // The path is read inside the transaction and the bar is added after it has closed, so
            // no widget is built under the guard. Being plain text relative to the system root,
            // the path stays usable without it.
            zor::param::Transaction guard;
            zor::session::View3dModel* model = view3dModelOf(*item);
            if (!model)
                return;
            path = model->options.beamIndex.relativePath(zor::param::System::instance());
        }
        addParamAnalysisBar(path, true);
    } catch (const zor::param::ChildNotFoundException& e) {
        HLogger::warn(QStringLiteral("Exception received in LayoutContainerView3D::loadViewInfo : ") + e.message());
    }
}

void LayoutContainerView3D::slotWindowTitleChanged()
{
    LayoutItem* item = child();
    if (!item)
        return;
    // The wider zor::Exception is caught here because this runs as a slot, and an exception must
    // not travel from a slot through Qt's signal delivery.
    try {
        setTitle(item->title());
    } catch (const zor::Exception& e) {
        HLogger::warn(QStringLiteral("Exception received in LayoutContainerView3D::slotWindowTitleChanged : ") +
                      e.message());
    }
}

void LayoutContainerView3D::contextMenuEvent(QContextMenuEvent* event)
{
    zor::gui::Actions* actions = zor::gui::Actions::fromWidget(this);
    if (!actions)
        return;
    QMenu menu(this);
    const auto add = [&](const char* name) {
        if (QAction* action = actions->action(QString::fromLatin1(name)))
            menu.addAction(action);
    };
    add("view3d_options");
    menu.addSeparator();
    add("layout_splitHor");
    add("layout_splitVert");
    add("layout_deleteArea");
    menu.addSeparator();
    add("view_viewproperties");
    // exec waits until the menu closes. The menu doesn't own the shared actions added to it, so
    // they outlive it when it goes out of scope.
    menu.exec(event->globalPos());
}
