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
#include "views/class/HView.h"
#include "views/process/ViewLookups.h"

#include <QPainter>

#include <cmath>
#include <vector>

using namespace zor;

namespace {

bool extractorFollowsEncoder(const cursor::Axis& axis)
{
    return axis.type() == enums::Axis::SCAN_ENCODER || axis.type() == enums::Axis::INDEX_ENCODER;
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
