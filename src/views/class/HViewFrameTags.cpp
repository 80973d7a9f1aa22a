// HViewFrame: the content of the tags bar and the "Show Measures" option.
#include "views/class/HViewFrame.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/scan/ScanList.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/Cursor.h"
#include "session/CursorList.h"
#include "session/Session.h"
#include "session/view/View2dData.h"
#include "views/class/HView.h"
#include "views/class/HViewCursorManager.h"
#include "views/class/HViewInfoBar.h"
#include "views/class/HViewTag.h"
#include "views/class/HViewTagsBarContent.h"
#include "views/draw/HViewCursor.h"

using namespace zor;

// Pairs of cursor type and name in the manager's index order, with null slots left out; without a
// view the list is empty. UpdateViewTagsBar uses the names to find the matching session cursors.
QList<std::pair<int, QString>> HViewFrame::viewCursorEntries() const
{
    QList<std::pair<int, QString>> entries;
    if (!mView)
        return entries;
    HViewCursorManager& cursors = mView->cursorManager();
    for (int i = 0; i < cursors.count(); ++i) {
        if (const HViewCursor* cursor = cursors.cursorAt(i))
            entries.append({cursor->cursorType(), cursor->name()});
    }
    return entries;
}

// Rebuilds the bar from scratch: the old tag groups are destroyed, the groups for this view type
// are added, and one createLayout call places them. With no view, no bar or view type 2 it returns
// before clearing, so tags already there stay.
void HViewFrame::UpdateViewTagsBar()
{
    if (!mView || !mInfoBar || mView->viewType() == 2)
        return;
    // Painting of the frame is off from here until the new tags are placed, so the catch branch
    // and the normal end must both turn it on again.
    setUpdatesEnabled(false);
    mInfoBar->clearTags();
    try {
        param::Transaction guard;
        param::Param* files = (*param::System::instance())[param::filesName];
        auto* file = dynamic_cast<config::File*>((*files)[fileId()]);
        if (!file)
            throw param::ChildNotFoundException(QStringLiteral("%1 is not a file").arg(fileId()));
        param::Param& scan = *(*static_cast<param::Param*>(&file->config().scans()))[mView->scanId()];
        const int type = mView->viewType();
        // The gain group goes in first because the bar places groups in the order they were added.
        if (type == 0 && mView->ownsMasterCursor())
            mInfoBar->addTagGroup(HViewTagsBarContent::gainGroup(this, scan));
        if (HViewTagsBarContent::hasCursorGroups(type)) {
            auto* session = dynamic_cast<session::Session*>(&file->session());
            param::Param* pool = file->findChild(QStringLiteral("measurementsPool"));
            for (const auto& [kind, name] : viewCursorEntries()) {
                session::Cursor* cursor =
                    session ? dynamic_cast<session::Cursor*>(session->cursors.findChild(name)) : nullptr;
                // A view cursor without a matching session Cursor gets no group; if the session
                // cast fails, this skips the whole list.
                if (!cursor)
                    continue;
                mInfoBar->addTagGroup(HViewTagsBarContent::cursorGroup(this, type, kind, *cursor, scan, pool));
            }
        }
    } catch (const Exception& e) {
        HLogger::warn(QStringLiteral("Exception received in HViewFrame::UpdateViewInfoBar : ") + e.message());
        setUpdatesEnabled(true);
        return;
    }
    mInfoBar->createLayout();
    setUpdatesEnabled(true);
}

// mShowTagsBar changes only when the view's View2dData is found. With no view, a model of another
// type or an exception it keeps its last value, which is then applied to the bar.
void HViewFrame::SlotViewTagOptionChanged()
{
    try {
        param::Transaction guard;
        if (mView) {
            param::Param* files = (*param::System::instance())[param::filesName];
            auto* file = dynamic_cast<config::File*>((*files)[mView->fileKey()]);
            if (!file)
                throw param::ChildNotFoundException(QStringLiteral("%1 is not a file").arg(mView->fileKey()));
            param::Param* views = (*(&file->session()))[QStringLiteral("views")];
            if (auto* model = dynamic_cast<session::View2dData*>((*views)[mView->viewName()]))
                mShowTagsBar = model->options.viewTag.get().value();
        }
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("SlotViewTagOptionChanged error: ") + e.message());
    }
    if (mInfoBar) {
        // The transaction above has ended by now, before UpdateViewTagsBar opens its own. The
        // rebuild also runs when the bar has just been hidden.
        mInfoBar->setVisible(mShowTagsBar);
        UpdateViewTagsBar();
    }
}
