/*
 * Opens a file with one probe and two scans, and gives tests helpers that each wrap one change in
 * its own transaction: add a view, add a cursor, set a selection. Views, cursors and scans refer
 * to each other by object name, so a test builds its links from the names it passes in. The
 * configuration has to be set up before the two scan pointers are looked up.
 */
#pragma once

#include "config/ConfigEnvironment.h"
#include "config/ConfigTestKit.h"
#include "config/ScanTestKit.h"
#include "param/Transaction.h"
#include "session/Gate.h"
#include "session/Session.h"
#include "session/SessionTestKit.h"
#include "session/view/View2dData.h"
#include "session/view/View3dModel.h"

#include <gtest/gtest.h>

namespace zor::session::test {

// An open file with two sectorial scans and a session whose "views" list the tests fill.
class ViewModelFixture : public ::testing::Test
{
protected:
    ViewModelFixture()
        : open(QStringLiteral("viewModelFile"), QStringLiteral("arvixplus"))
        , config(open.file->config())
        , session(sessionOf(*open.file))
    {
        config::test::setUp(config, {"config::Probe1d"}, {"config::SScan", "config::SScan"});
        // A stopped file checks nothing; the tests want refused values refused.
        config::test::setChecks(*open.file, true);
        param::Transaction guard;
        scan = config::test::scanAt(config, 0);
        otherScan = config::test::scanAt(config, 1);
    }
    // Cursors go before views, so no cursor is left naming an owner that is already gone. This
    // body runs before the members are destroyed, while the open file behind the session reference
    // still exists.
    ~ViewModelFixture() override
    {
        param::Transaction guard;
        while (!session.cursors.children().isEmpty())
            session.cursors.removeChild();
        while (!session.views.children().isEmpty())
            session.views.removeChild();
    }

    // A 2D view of the kind on the scan (the first scan by default).
    View2dData* addView(const QString& name, enums::View2dType::E kind = enums::View2dType::C_SCAN,
                        config::Scan* shown = nullptr)
    {
        param::Transaction guard;
        auto* view = new View2dData(&session.views, name);
        config::Scan* viewScan = shown ? shown : scan;
        view->viewType.setValue(View2dData::View2dTypeValue(kind));
        // The scan is given twice: by name in scanRefId, which a saved view carries, and as the
        // pointer that scan() returns.
        view->scanRefId.setValue(BaseType<QString>(viewScan->objectName()));
        view->setScan(viewScan);
        guard.validateAndCommitOrCancel();
        return view;
    }

    // The owner is a view's object name and is not checked here, so a test can name a view that
    // does not exist.
    Cursor* addCursor(const QString& name, const QString& owner, enums::CursorType::E type = enums::CursorType::GATE)
    {
        param::Transaction guard;
        Cursor* cursor = nullptr;
        if (type == enums::CursorType::GATE)
            cursor = new Gate(&session.cursors, name, -1, type, cursor::MoveProperties(), owner);
        else
            cursor = new Cursor(&session.cursors, name, -1, type, cursor::MoveProperties(), owner);
        guard.validateAndCommitOrCancel();
        return cursor;
    }

    static void select(View2dData::CursorSelection& selection, const QString& name)
    {
        param::Transaction guard;
        selection.setValue(name);
        guard.validateAndCommitOrCancel();
    }

    // Must stay declared before config and session, which are initialised from it in declaration
    // order.
    const config::test::OpenFile open;
    config::Config& config;
    Session& session;
    config::Scan* scan = nullptr;
    config::Scan* otherScan = nullptr;
};

} // namespace zor::session::test
