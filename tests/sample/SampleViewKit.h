#pragma once

#include "config/file/File.h"
#include "hreports/csv/CSVDoc.h"
#include "layout/doc/StViewInfo.h"
#include "param/Transaction.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "session/SessionTestKit.h"
#include "views/class/HView.h"
#include "views/class/HViewCursorManager.h"
#include "views/class/HViewFrame.h"
#include "views/draw/HViewCursor.h"

#include <QCoreApplication>
#include <QDir>
#include <QPoint>
#include <QString>

#include <memory>

namespace zor::sampletest {

// The data file the build recorded.
inline QString recordedSample()
{
    return QDir(QStringLiteral(ZOR_SAMPLE_DIR)).filePath(QStringLiteral("plate.duzozi"));
}

// A frame of that view type on the file's first scan, shown at that size with the file playing; the view has
// applied its size. Null when the frame made no view.
inline std::unique_ptr<HViewFrame> playingFrame(config::File& file, int subType, int width, int height)
{
    StViewInfo info;
    info.className = QStringLiteral("HViewFrame");
    info.subType = subType;
    info.scanId = 0;
    info.configName = file.objectName();
    auto frame = std::make_unique<HViewFrame>();
    frame->loadViewInfo(&info, StLayoutContext());
    frame->resize(width, height);
    frame->show();
    QCoreApplication::processEvents();
    HView* view = frame->view();
    if (!view || !session::test::setUserState(file, enums::UserState::PLAY))
        return nullptr;
    view->resumeDrawing();
    view->updateParamSysState();
    QCoreApplication::processEvents();
    view->applyPendingResize();
    return frame;
}

// While it lives, the CSV documents' file dialog is cancelled and the name it proposed is kept.
class ProposedCsvName
{
public:
    ProposedCsvName()
    {
        proposed().clear();
        config::CSVDoc::setFileDialog(&cancel);
    }
    ~ProposedCsvName() { config::CSVDoc::setFileDialog(nullptr); }
    ProposedCsvName(const ProposedCsvName&) = delete;
    ProposedCsvName& operator=(const ProposedCsvName&) = delete;

    QString name() const { return proposed(); }

private:
    static QString& proposed()
    {
        static QString start;
        return start;
    }
    static QString cancel(bool, QWidget*, const QString&, const QString& start, const QString&)
    {
        proposed() = start;
        return QString();
    }
};

// The view cursor of that name, or null.
inline HViewCursor* cursorNamed(HView& view, const QString& name)
{
    for (int i = 0; i < view.cursorManager().count(); ++i)
        if (HViewCursor* cursor = view.cursorManager().cursorAt(i); cursor && cursor->name() == name)
            return cursor;
    return nullptr;
}

// Where the named cursor's first point is drawn on its view's picture.
inline QPoint drawnAt(HViewCursor& cursor, config::File& file, const QString& name)
{
    param::Transaction guard;
    QPoint at(-1, -1);
    cursor.pixelOfPosition(session::test::sessionOf(file).cursorByName(name)->point[0u], at.rx(), at.ry());
    return at;
}

// Hides the view's cursors, which are drawn over the picture.
inline void hideCursors(HView& view)
{
    for (int i = 0; i < HViewCursorManager::maxCursors; ++i)
        if (HViewCursor* cursor = view.cursorManager().cursorAt(i))
            cursor->setVisible(false);
}

} // namespace zor::sampletest
