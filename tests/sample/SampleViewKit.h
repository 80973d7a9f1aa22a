#pragma once

#include "config/file/File.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "config/scan/SoundPath.h"
#include "hreports/csv/CSVDoc.h"
#include "layout/doc/StViewInfo.h"
#include "param/Transaction.h"
#include "sample/SampleMaker.h"
#include "session/Box.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "session/SessionTestKit.h"
#include "session/view/View2dData.h"
#include "views/class/HView.h"
#include "views/class/HViewCursorManager.h"
#include "views/class/HViewFrame.h"
#include "views/draw/HViewCursor.h"

#include <QCoreApplication>
#include <QDir>
#include <QPoint>
#include <QString>

#include <cmath>

#include <memory>

namespace zor::sampletest {

// The data file the build recorded.
inline QString recordedSample()
{
    return QDir(QStringLiteral(ZOR_SAMPLE_DIR)).filePath(QStringLiteral("plate.duzozi"));
}

// A frame of the view a layout's record describes, shown at that size with the file playing; the view has applied
// its size. Null when the frame made no view.
inline std::unique_ptr<HViewFrame> playingFrame(config::File& file, StViewInfo* record, int width, int height)
{
    auto frame = std::make_unique<HViewFrame>();
    frame->loadViewInfo(record, StLayoutContext());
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

// The same for a view of that type on the file's first scan.
inline std::unique_ptr<HViewFrame> playingFrame(config::File& file, int subType, int width, int height)
{
    StViewInfo info;
    info.className = QStringLiteral("HViewFrame");
    info.subType = subType;
    info.scanId = 0;
    info.configName = file.objectName();
    return playingFrame(file, &info, width, height);
}

// A box 16 mm wide and 6 mm deep round the sample's first hole, at that level, made the view's master gate; the
// hole's X comes back in holeX. Null when the change was refused.
inline session::Box* boxRoundTheFirstHole(config::File& file, HView& owner, double level, double* holeX = nullptr,
                                          double halfWidth = 8.0)
{
    const sample::SampleMaker::Hole hole = sample::SampleMaker::holes().first();
    param::Transaction guard;
    auto& session = session::test::sessionOf(file);
    auto& scan = *static_cast<config::Scan*>(file.config().scans().children().first());
    const int bucket = int(std::lround(config::SoundPath::of(scan).bucketOfPath(hole.pathMm)));
    auto* place = new session::Cursor(&session.cursors, QStringLiteral("holePlace"), -1, enums::CursorType::CARTESIAN,
                                      cursor::MoveProperties(), owner.viewDataDims().viewName);
    place->point[0u]->calculateFromUTPos(bucket, hole.beam);
    const double x = place->point[0u]->scanCoordinate(0);
    const double z = place->point[0u]->scanCoordinate(2);
    auto* box = new session::Box(&session.cursors, QStringLiteral("roundTheHole"), -1, enums::CursorType::BOX,
                                 cursor::MoveProperties(), owner.viewDataDims().viewName);
    const double xs[] = {x - halfWidth, x - halfWidth, x + halfWidth, x + halfWidth};
    const double zs[] = {z - 3, z + 3, z - 3, z + 3};
    for (unsigned i = 0; i < 4; ++i) {
        box->point[i]->setScanCoordinate(0, xs[i]);
        box->point[i]->setScanCoordinate(2, zs[i]);
    }
    box->point[0u]->setAmplitude(level);
    box->wasPositioned.storeDirectly(true);
    owner.model()->masterCursor.setValue(QStringLiteral("roundTheHole"));
    if (holeX)
        *holeX = x;
    return guard.validateAndCommitOrCancel() ? box : nullptr;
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
