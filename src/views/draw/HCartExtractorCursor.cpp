#include "views/draw/HCartExtractorCursor.h"

#include "config/curve/Interpolator.h"
#include "config/file/File.h"
#include "config/scan/LScan.h"
#include "config/scan/Scan.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "session/ViewAppearance.h"
#include "session/view/View2dData.h"
#include "views/class/HView.h"
#include "views/process/ViewLookups.h"

#include <QPainter>
#include <QStackedWidget>

#include <cmath>
#include <vector>

using namespace zor;

namespace {

bool extractorFollowsEncoder(const cursor::Axis& axis)
{
    return axis.type() == enums::Axis::SCAN_ENCODER || axis.type() == enums::Axis::INDEX_ENCODER;
}

// The view of that view model when it shows a master cursor it owns itself, taking its frame from no other view;
// null otherwise.
HView* viewOnItsOwnMasterCursor(session::Session& session, const QString& viewName)
{
    auto* model = dynamic_cast<session::View2dData*>(session.views.findChild(viewName));
    if (!model)
        return nullptr;
    session::Cursor* master = session.cursorByName(model->masterCursor.get().value());
    if (!master || master->ownerView.get().value() != viewName)
        return nullptr;
    return qobject_cast<HView*>(model->hview());
}

// Whether the view pictures the frames along the scan (a TOFD view, a C-scan), not one frame (an A-scan).
bool picturesTheScan(const HView& view)
{
    const auto alongScan = [](const cursor::Axis& axis) {
        return axis.type() == enums::Axis::SCAN_ENCODER || axis.type() == enums::Axis::FRAME;
    };
    return alongScan(view.horizontalAxis()) || alongScan(view.verticalAxis());
}

// The page of the tabs (a sheet) that holds the widget, or its window outside of tabs; null without a widget.
const QWidget* pageOf(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (qobject_cast<const QStackedWidget*>(w->parentWidget()))
            return w;
    return widget ? widget->window() : nullptr;
}

} // namespace

HCartExtractorCursor::HCartExtractorCursor(int layoutId, HView* view, const cursor::MoveProperties& moveProperties)
    : HCartesianCursor(layoutId, view, moveProperties, enums::CursorType::CARTESIAN_EXTRACTOR)
{
    mSingleLine = true;
}

HCartExtractorCursor::~HCartExtractorCursor() = default;

void HCartExtractorCursor::draw(QPainter* painter)
{
    Q_ASSERT_X(mView != nullptr, "hcartextractorcursor", "view != NULL");
    painter->save();
    mTargetHalfSize = int(viewAppearance.targetPixelSize);
    updateColor();
    bool current = false;
    try {
        param::Transaction guard;
        current = sessionCursor().isCurrent.get().value();
    } catch (const Exception&) {
        current = mIsCurrent;
    }
    const int width = int(std::max(1u, viewAppearance.cursorLineWidth));
    painter->setBrush(Qt::NoBrush);
    if (current) {
        painter->setPen(QPen(QColor::fromRgb(mColor), width, Qt::SolidLine));
    } else {
        painter->setPen(QPen(QColor::fromRgb(outerGrey), width, Qt::SolidLine));
        painter->setCompositionMode(QPainter::CompositionMode_Difference);
    }
    const int x = mPosition.x();
    const int y = mPosition.y();
    const int w = mView->viewState().imageWidth;
    const int h = mView->viewState().imageHeight;
    painter->drawLines(QVector<QLine>{QLine(x - 1, 0, x - 1, h), QLine(x + 1, 0, x + 1, h), QLine(0, y + 1, w, y + 1),
                                      QLine(0, y - 1, w, y - 1)});
    painter->setPen(QPen(QColor::fromRgb(centreGrey), width, Qt::SolidLine));
    painter->setCompositionMode(QPainter::CompositionMode_Difference);
    painter->drawLines(QVector<QLine>{QLine(x, 0, x, h), QLine(0, y, w, y)});
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    drawLabels(painter);
    painter->restore();
}

void HCartExtractorCursor::updateGeometry()
{
    try {
        param::Transaction guard;
        session::Cursor& cursor = sessionCursor();
        if (cursor.wasPositioned.get().value() || cursor.pointQty.get().value() == 0)
            return;
        const cursor::MoveProperties& own = cursor.moveProperties();
        session::CursorPos* point = cursor.point[0u];
        if (own.movesInThePlane()) {
            // Both at once: the middle of the picture, reading the beam there.
            interpolation::Interpolator horizontalMap;
            interpolation::Interpolator verticalMap;
            mView->setupInterpolator(horizontalMap, 1);
            mView->setupInterpolator(verticalMap, 2);
            double horizontal = horizontalMap.map(0.5);
            double vertical = verticalMap.map(0.5);
            adjustForMergedView(cursor, horizontal, vertical);
            takePlacedPartners(cursor, 0, horizontal, vertical);
            own.setValues(point, horizontal, vertical);
        } else if (!extractorFollowsEncoder(own.vertical)) {
            interpolation::Interpolator map;
            mView->setupInterpolator(map, 2);
            double horizontal = 0.0;
            double vertical = map.map(0.5);
            adjustForMergedView(cursor, horizontal, vertical);
            takePlacedPartners(cursor, 0, horizontal, vertical);
            own.vertical.setValue(point, vertical);
        }
        if (!own.movesInThePlane() && !extractorFollowsEncoder(own.horizontal)) {
            interpolation::Interpolator map;
            mView->setupInterpolator(map, 1);
            double horizontal = map.map(0.5);
            double vertical = 0.0;
            adjustForMergedView(cursor, horizontal, vertical);
            takePlacedPartners(cursor, 0, horizontal, vertical);
            own.horizontal.setValue(point, horizontal);
        }
        // The default place counts as placed, so that the new cursor is shown where it was put.
        cursor.wasPositioned.storeDirectly(true);
    } catch (const Exception&) {
        // Without its session cursor the cursor stays as it is.
    }
}

void HCartExtractorCursor::createDefaultLinks()
{
    HViewCursor::createDefaultLinks();
    try {
        param::Transaction guard;
        session::Cursor& self = sessionCursor();
        auto& session = static_cast<session::Session&>(view::viewFile(mView->viewDataDims()).session());
        const QString own = self.ownerView.get().value();
        session::Cursor* master = mView->masterCursor();
        const QString masterOwner = master ? master->ownerView.get().value() : QString();
        const cursor::MoveProperties& moves = self.moveProperties();
        session::CursorPos* mine = self.point[0u];
        if (master && own != masterOwner) {
            // An extractor placed on a beam (its view has a focal-law axis, or takes its beam from a focal-law
            // link, as a D-scan or an A-scan does) takes the beam from the link on that axis, not a depth: a depth
            // handed on without its X puts the point on whatever beam passes there at its own X, and while it
            // moves there it refuses the beam its partners hand on, so that the view stayed beams away from the
            // cursor it follows.
            bool onABeam =
                moves.horizontal.type() == enums::Axis::FOCAL_LAW || moves.vertical.type() == enums::Axis::FOCAL_LAW;
            for (const cursor::AxisDescriptor& descriptor : mView->linkableAxes())
                onABeam = onABeam || (!descriptor.skip && descriptor.axis == enums::Axis::FOCAL_LAW);
            std::vector<cursor::Axis> axes{cursor::Axis(enums::Axis::SCAN_ENCODER),
                                           cursor::Axis(enums::Axis::INDEX_ENCODER)};
            // A metal-path axis is linked as the depth too (a D-scan's or an A-scan's), so it is left out alike.
            const auto isDepth = [](const cursor::Axis& axis) {
                return axis.type() == enums::Axis::Z || axis.type() == enums::Axis::METAL_PATH;
            };
            if (!onABeam)
                axes.emplace_back(enums::Axis::Z);
            for (const cursor::Axis& axis : {moves.horizontal, moves.vertical})
                if (!onABeam || !isDepth(axis))
                    axes.push_back(axis);
            for (param::Param* child : session.cursors.children()) {
                auto* other = dynamic_cast<session::Cursor*>(child);
                if (!other || int(other->cursorType.get().value()) != enums::CursorType::CARTESIAN_EXTRACTOR ||
                    other->ownerView.get().value() != masterOwner || other->objectName() == mName)
                    continue;
                for (const cursor::Axis& axis : axes)
                    axis.link(mine, other->point[0u]);
            }
        } else if (master) {
            // A view on its own master cursor takes its frame from no other view: a TOFD view of every frame beside
            // the A-scan of its scan, each on a master of its own. Between a view of the frames and a view of one
            // frame of the same scan on the same sheet, each on its own master, the extraction cursors join along
            // the scan and index and by frame, so that the TOFD view's stands on the frame the A-scan shows and its
            // bars read, and a move of it takes them there, onto the frame's place as a C-scan's does. Views of
            // another sheet keep their own frame.
            const bool picturesScan = picturesTheScan(*mView);
            const QWidget* page = pageOf(mView->widget());
            for (param::Param* child : session.cursors.children()) {
                auto* other = dynamic_cast<session::Cursor*>(child);
                if (!other || int(other->cursorType.get().value()) != enums::CursorType::CARTESIAN_EXTRACTOR ||
                    other->objectName() == mName || other->ownerView.get().value() == own ||
                    other->scan() != self.scan() || other->pointQty.get().value() == 0)
                    continue;
                const HView* beside = viewOnItsOwnMasterCursor(session, other->ownerView.get().value());
                if (!beside || picturesTheScan(*beside) == picturesScan || !page || pageOf(beside->widget()) != page)
                    continue;
                for (const enums::Axis::E kind :
                     {enums::Axis::SCAN_ENCODER, enums::Axis::FRAME, enums::Axis::INDEX_ENCODER})
                    cursor::Axis(kind).link(mine, other->point[0u]);
            }
        }
        const int type = mView->viewType();
        if (type == 0 || type == 9) {
            config::Scan* scan = self.scan();
            auto* linear = dynamic_cast<config::LScan*>(scan);
            if (linear && int(scan->type.get().value()) == enums::Scan::Type::LINEAR &&
                std::fabs(double(linear->angle.get().value())) <= 1e-9) {
                const cursor::Axis x(enums::Axis::X);
                for (param::Param* child : session.cursors.children()) {
                    auto* other = dynamic_cast<session::Cursor*>(child);
                    if (!other || int(other->cursorType.get().value()) != enums::CursorType::ANGULAR ||
                        other->ownerView.get().value() != own)
                        continue;
                    x.link(mine, other->point[0u]);
                }
            }
        }
    } catch (const Exception& e) {
        HLogger::warnf("thread:\"%s\" - HCartExtractorCursor: linking failed: %s", HLogger::threadName(),
                       qPrintable(e.message()));
    }
}
