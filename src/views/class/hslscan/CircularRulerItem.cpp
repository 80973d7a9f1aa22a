/*
 * Places beam or angle labels just beyond the far ends of a scan's beams, and hides the whole
 * ruler when it is switched off or its data is missing. The source names and the pixel scale feed
 * rebuildAngleLabels, which discards the old labels and builds a new chain of CenteredTextItem
 * children. That rebuild runs after setSource and setPixelScale, and when the breaker reports a
 * change to what it depends on. The lookups throw on a missing object, which ends the subscription
 * or the rebuild.
 */
#include "views/class/hslscan/CircularRulerItem.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/scan/SScan.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "param/Breaker.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "param/model/Prefs.h"
#include "ptwutils/lib/Exception.h"
#include "session/Session.h"
#include "session/view/View2dData.h"
#include "views/class/hslscan/CenteredTextItem.h"
#include "views/class/hslscan/CircularRulerItemPrivate.h"

#include <QGraphicsScene>
#include <QPen>

#include <cmath>

using namespace zor;

namespace {

config::File& rulerFile(const QString& name)
{
    param::Param* files = (*param::System::instance())[param::filesName];
    // A null parent, an absent child and a child of another type all end as null here, so one
    // throw covers them.
    auto* file = dynamic_cast<config::File*>(files ? files->findChild(name) : nullptr);
    if (!file)
        throw param::ChildNotFoundException(QStringLiteral("No file ") + name);
    return *file;
}

config::Scan& rulerScan(config::File& file, const QString& name)
{
    auto* scan = dynamic_cast<config::Scan*>(file.config().scans().findChild(name));
    if (!scan)
        throw param::ChildNotFoundException(QStringLiteral("No scan ") + name);
    return *scan;
}

session::View2dData& rulerView(config::File& file, const QString& name)
{
    auto& session = static_cast<session::Session&>(file.session());
    auto* view = dynamic_cast<session::View2dData*>(session.views.findChild(name));
    // A view that is no 2D model has no ruler option: missing.
    if (!view)
        throw param::ChildNotFoundException(QStringLiteral("No 2D view ") + name);
    return *view;
}

} // namespace

CircularRulerItem::CircularRulerItemPrivate::CircularRulerItemPrivate(CircularRulerItem* owner)
    : mOwner(owner)
{
    param::Transaction guard;
    mBreaker = new param::Breaker(nullptr, QStringLiteral("circularRulerBreaker"), false);
    mBreaker->connectAffected(this, SLOT(refreshAngleGeometry()));
}

CircularRulerItem::CircularRulerItemPrivate::~CircularRulerItemPrivate()
{
    param::Transaction guard;
    delete mBreaker;
}

void CircularRulerItem::CircularRulerItemPrivate::subscribe()
{
    try {
        param::Transaction guard;
        mBreaker->clearDependencies();
        config::File& file = rulerFile(mFileName);
        config::Scan& scan = rulerScan(file, mScanName);
        session::View2dData& view = rulerView(file, mViewName);
        // Added only after all three lookups succeeded: if the view is missing, the breaker is
        // left with no dependencies, the old ones having been cleared above.
        mBreaker->addDependency(&view.options.circularRuler);
        mBreaker->addDependency(&scan.interExitPointList);
        if (param::Prefs* prefs = param::Prefs::instance()) {
            if (param::Param* palette = prefs->findChild(QStringLiteral("uiPalette")))
                mBreaker->addDependency(palette);
        }
    } catch (const Exception&) {
    }
}

void CircularRulerItem::CircularRulerItemPrivate::refreshAngleGeometry()
{
    // Comes before the labels change, since boundingRect is derived from their positions.
    mOwner->prepareGeometryChange();
    mOwner->setVisible(rebuildAngleLabels());
}

bool CircularRulerItem::CircularRulerItemPrivate::rebuildAngleLabels()
{
    // Deletes from the end, newest label first, so no remaining label holds an mPrevious that is
    // already gone. removeItem hands the child to the caller, hence the delete.
    while (!mOwner->childItems().isEmpty()) {
        QGraphicsItem* child = mOwner->childItems().last();
        if (child->scene())
            child->scene()->removeItem(child);
        delete child;
    }
    if (mScale == 0.0)
        return false;
    try {
        param::Transaction guard;
        mBreaker->setValue(BaseType<bool>(false));
        QPen pen;
        pen.setColor(QColor::fromRgb(param::Prefs::uiPaletteBackground() | 0xFF000000u));
        config::File& file = rulerFile(mFileName);
        session::View2dData& view = rulerView(file, mViewName);
        if (!view.options.circularRuler.get().value())
            return false;
        config::Scan& scan = rulerScan(file, mScanName);
        const QVector<config::Scan::InterExitPoint> exits = scan.interExitPointList.get();
        if (exits.isEmpty())
            return false;
        const int m = exits.size();
        const config::Scan::InterExitPoint& first = exits.first();
        const double length = (first.stopPoint - first.startPoint).norm();
        // Coinciding near and far points leave no direction to place labels along.
        if (!(length > 0.0))
            return true;
        // Extends the beams past their far ends by 12 pixels, measured on the first beam. With a
        // scale of 0.1 and a length of 20, t is 1.06, which is 1.2 units or 12 pixels beyond; a
        // beam of length 40 gets 2.4 units.
        const double t = 12.0 * mScale / length + 1.0;
        const auto positionOf = [&](int i) {
            const config::Scan::InterExitPoint& e = exits.at(i);
            return QPointF(e.startPoint.x() + t * (e.stopPoint.x() - e.startPoint.x()),
                           e.startPoint.z() + t * (e.stopPoint.z() - e.startPoint.z()));
        };
        CenteredTextItem* previous = nullptr;
        const auto addLabel = [&](int i, const QString& text, bool withPen) {
            auto* label = new CenteredTextItem(mOwner, previous);
            if (withPen)
                label->setPen(pen);
            label->setText(text);
            label->setPos(positionOf(i));
            previous = label;
        };
        const int kind = int(scan.type.get().value());
        if (kind == enums::Scan::Type::LINEAR) {
            const int q = int(scan.beamQty.get().value());
            if (q - 1 > 3) {
                // Labels every fifth beam, counted from 1: 16 beams give i = 4, 9, 14 and the
                // texts 5, 10, 15.
                for (int i = 4; i <= q - 1; i += 5) {
                    if (i < m)
                        addLabel(i, QString::number(i + 1), true);
                }
            } else if (q >= 1 && q <= m) {
                // With four beams or fewer an empty label marks the last one: it draws nothing,
                // but its position still counts in boundingRect.
                addLabel(q - 1, QString(), false);
            }
        } else if (kind == enums::Scan::Type::SECTORIAL) {
            auto* sscan = dynamic_cast<config::SScan*>(&scan);
            if (!sscan)
                return true;
            const double a = sscan->effectiveStartAngle.get().value();
            const double b = sscan->effectiveStopAngle.get().value();
            // The effective angles come from sums of the resolution: 60 may read 59.999999999999993, which must
            // still be labelled.
            constexpr double drift = 1e-6;
            // Finds the first multiple of 5 not below the start. Integer division truncates
            // towards zero: 32.4 goes to 33, then 30, and is raised to 35, while -42.5 goes to
            // -42, then -40, and stays.
            int v = int(std::ceil(a - drift));
            v = (v / 5) * 5;
            if (a > v + drift)
                v += 5;
            for (int angle = v; angle <= b + drift; angle += 5) {
                const int i = scan.focalLawIndexFromAngle(angle, 1);
                if (i >= 0 && i < m)
                    addLabel(i, QString::number(angle) + QChar(0x00B0), true);
            }
        }
        return true;
    } catch (const Exception&) {
        // Labels built before the failure stay as children, hidden with the item until the next
        // rebuild deletes them.
        return false;
    }
}

CircularRulerItem::CircularRulerItem(QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , d(std::make_unique<CircularRulerItemPrivate>(this))
{
    setVisible(false);
}

CircularRulerItem::~CircularRulerItem()
{
    // The labels are children: the private object must not be asked about them while they go.
    d->disconnect();
}

void CircularRulerItem::setSource(const QString& fileKey, const QString& scanName, const QString& viewName)
{
    d->mFileName = fileKey;
    d->mScanName = scanName;
    d->mViewName = viewName;
    d->subscribe();
    refresh();
}

// To be called whenever the zoom changes: labels keep their pixel size, so their 12-pixel gap has
// to be worked out again in scene units. A scale of 0 clears and hides the ruler.
void CircularRulerItem::setPixelScale(double sceneUnitsPerPixel)
{
    d->mScale = sceneUnitsPerPixel;
    refresh();
}

double CircularRulerItem::pixelScale() const
{
    return d->mScale;
}

void CircularRulerItem::refresh()
{
    d->refreshAngleGeometry();
}

QRectF CircularRulerItem::boundingRect() const
{
    QRectF rect;
    bool first = true;
    // QRectF::united would drop a zero-size rectangle as null, so the bounds are grown by hand
    // from the first label's position. One label gives an empty rectangle at that point, and no
    // labels give a null one.
    for (const QGraphicsItem* child : childItems()) {
        const QPointF p = child->pos();
        if (first) {
            rect = QRectF(p, QSizeF(0, 0));
            first = false;
        } else {
            rect = QRectF(QPointF(std::min(rect.left(), p.x()), std::min(rect.top(), p.y())),
                          QPointF(std::max(rect.right(), p.x()), std::max(rect.bottom(), p.y())));
        }
    }
    return rect;
}
