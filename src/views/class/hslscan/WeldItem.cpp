/*
 * Draws the weld and the part's surfaces over a scan, as dashed lines and arcs in scene
 * coordinates. setSource and setSceneRect store what to draw and where, then trigger
 * refreshWeldGeometry, which rebuilds the lists that paint draws. Flat sections take their lines
 * from the weld's bevels, mirrored from one skip to the next; circumferential scans on a pipe join
 * the beams' bounce points instead. A breaker that depends on the thickness, the encoder setup,
 * view options and bevel sizes leads to the same rebuild. A configuration that cannot be resolved
 * hides the item.
 */
#include "views/class/hslscan/WeldItem.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/inspection/EncodersConfig.h"
#include "config/part/Part.h"
#include "config/part/Weld.h"
#include "config/part/WeldAsymetricalDoubleU.h"
#include "config/part/WeldAsymetricalDoubleV.h"
#include "config/probe/Probe.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "config/wedge/Wedge.h"
#include "param/Breaker.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "param/value/TransformStack.h"
#include "ptwutils/lib/Exception.h"
#include "session/EncoderPos.h"
#include "session/Session.h"
#include "session/view/View2dData.h"
#include "views/class/hslscan/WeldItemPrivate.h"

#include <QPainter>

#include <cmath>

using namespace zor;

namespace {

config::File& weldFile(const QString& name)
{
    param::Param* files = (*param::System::instance())[param::filesName];
    // A missing tree, an unknown name and an entry of another type all end as null here and raise
    // the same exception, which subscribe and refreshWeldGeometry catch.
    auto* file = dynamic_cast<config::File*>(files ? files->findChild(name) : nullptr);
    if (!file)
        throw param::ChildNotFoundException(QStringLiteral("No file ") + name);
    return *file;
}

config::Scan& weldScan(config::File& file, const QString& name)
{
    auto* scan = dynamic_cast<config::Scan*>(file.config().scans().findChild(name));
    if (!scan)
        throw param::ChildNotFoundException(QStringLiteral("No scan ") + name);
    return *scan;
}

// Null when the view is missing or is no 2D model.
session::View2dData* weldView(config::File& file, const QString& name)
{
    auto& session = static_cast<session::Session&>(file.session());
    return dynamic_cast<session::View2dData*>(session.views.findChild(name));
}

// Locations are 0 top left, 1 top right, 2 bottom left and 3 bottom right.
bool weldIsTop(int location)
{
    return location == 0 || location == 1;
}

bool weldIsLeft(int location)
{
    return location == 0 || location == 2;
}

} // namespace

// ---- Private object

WeldItem::WeldItemPrivate::WeldItemPrivate()
{
    param::Transaction guard;
    mBreaker = new param::Breaker(nullptr, QStringLiteral("weldBreaker"), false);
    mPen = QPen(QColor(0, 128, 255));
    mPen.setWidth(0);
    mPen.setCosmetic(true);
    mPen.setStyle(Qt::DashLine);
}

WeldItem::WeldItemPrivate::~WeldItemPrivate()
{
    param::Transaction guard;
    delete mBreaker;
}

// Rebuilds the breaker's dependencies from nothing, since which parameters matter depends on the
// weld's type. Names that do not resolve end it quietly; a later setSource call tries again.
void WeldItem::WeldItemPrivate::subscribe()
{
    try {
        param::Transaction guard;
        mBreaker->clearDependencies();
        config::File& file = weldFile(mFileName);
        config::Part& part = file.config().part();
        config::Weld* weld = part.weld();
        config::Scan& scan = weldScan(file, mScanName);
        if (weld)
            weld->weldType.connectAffected(this, SLOT(weldTypeChanged()));
        mBreaker->addDependency(&part.thickness);
        mBreaker->addDependency(&file.config().encoders().setup);
        if (session::View2dData* view = weldView(file, mViewName)) {
            mBreaker->addDependency(&view->options.nbSkips);
            mBreaker->addDependency(&view->options.partOverlay);
            mBreaker->addDependency(&view->encoderPos.posTransfoMatrix);
        }
        // Caught on its own, because the outer handler would also skip the bevel dependencies
        // below.
        try {
            if (auto* probe = dynamic_cast<config::Probe*>(scan.probeNameRx.item())) {
                if (config::Wedge* wedge = probe->wedge())
                    mBreaker->addDependency(&wedge->centerPrivate);
            }
        } catch (const Exception&) {
            // A receive probe without a wedge: nothing of it to follow.
        }
        if (!weld)
            return;
        // Types 1 to 3 follow the V bevels and 4 to 6 the U bevels; buildPlanarGeometry uses the
        // same split, so the two must change together.
        const int type = int(weld->weldType.get().value());
        if (auto* v = dynamic_cast<config::WeldAsymetricalDoubleV*>(weld); v && type >= 1 && type <= 3) {
            for (config::WeldAsymetricalDoubleV::Bevel* b :
                 {&v->topLeftBevel, &v->topRightBevel, &v->bottomLeftBevel, &v->bottomRightBevel}) {
                mBreaker->addDependency(&b->width);
                mBreaker->addDependency(&b->height);
            }
            mBreaker->addDependency(&v->rootGap);
        } else if (auto* u = dynamic_cast<config::WeldAsymetricalDoubleU*>(weld); u && type >= 4 && type <= 6) {
            for (config::WeldAsymetricalDoubleU::CurveBevel* b :
                 {&u->topLeftBevel, &u->topRightBevel, &u->bottomLeftBevel, &u->bottomRightBevel}) {
                mBreaker->addDependency(&b->radius);
                mBreaker->addDependency(&b->offset);
                mBreaker->addDependency(&b->offsetX);
                mBreaker->addDependency(&b->height);
                mBreaker->addDependency(&b->width);
            }
            mBreaker->addDependency(&u->rootGap);
        }
    } catch (const Exception&) {
    }
}

// The dependencies are renewed first, as the old ones belong to the previous shape. Setting the
// breaker then addresses refreshWeldGeometry, which the item's constructor connected to it.
void WeldItem::WeldItemPrivate::weldTypeChanged()
{
    subscribe();
    param::Transaction guard;
    mBreaker->setValue(BaseType<bool>(true));
    guard.validateAndCommitOrCancel();
}

// Turns a distance from the bevel's own surface into a scene depth; a reflected leg swaps the two
// surfaces. With thickness 20, a top bevel's d = 5 lies at 5 on the first leg, and on the second,
// where mLegTop is 20, at 20 + 20 - 5 = 35.
double WeldItem::WeldItemPrivate::depth(double d) const
{
    const bool top = weldIsTop(mBevelLocation);
    if (top != mReflectedLeg)
        return mLegTop + d;
    return mLegTop + mThickness - d;
}

double WeldItem::WeldItemPrivate::side() const
{
    const double s = weldIsLeft(mBevelLocation) ? -1.0 : 1.0;
    return mFlipped ? -s : s;
}

QPointF WeldItem::WeldItemPrivate::point(double x, double d) const
{
    return QPointF(mWeldCenterX + side() * x, depth(d));
}

// Adds the sloped face from w at the surface to the root at g and depth h, and returns the root so
// that the caller can join top and bottom. The location is stored first because point() reads it.
// On a first leg centred at 0 and not flipped, w = 8, h = 10 and g = 1 give a top left face from
// (-8, 0) to (-1, 10).
QPointF WeldItem::WeldItemPrivate::vBevel(int location, double w, double h, double g)
{
    mBevelLocation = location;
    const QPointF root = point(g, h);
    mLines.append(QLineF(point(w, 0.0), root));
    return root;
}

// Adds the surface line, the flat piece at the root and the arc between them. The arc's centre
// lies at xo, a distance o outside the surface, so its deepest point is at r - o: r = 5 and o = 3
// put it, and the root, at depth 2.
QPointF WeldItem::WeldItemPrivate::uBevel(int location, double w, double r, double o, double xo, double g)
{
    mBevelLocation = location;
    mLines.append(QLineF(point(w, 0.0), point(xo + r, std::max(-o, 0.0))));
    const QPointF root = point(g, r - o);
    mLines.append(QLineF(root, point(xo, r - o)));
    // A centre beyond the radius leaves no crossing with the surface: no arc.
    if (o <= r && r > 0.0) {
        // The angle from the horizontal at which the arc meets the surface; a centre on or inside
        // the surface starts the arc at its own level, angle 0.
        const double theta = o > 0.0 ? std::asin(o / r) * 180.0 / M_PI : 0.0;
        const bool top = weldIsTop(location);
        const bool left = weldIsLeft(location);
        double end = -90.0;
        double a = -theta;
        // Qt measures arc angles counter-clockwise from three o'clock, so -90 points down the
        // screen and 90 up. The arc runs downwards for a top bevel on an upright leg or a bottom
        // bevel on a reflected one, and upwards otherwise.
        if (mReflectedLeg == top) {
            end = 90.0;
            a = theta;
        }
        double start = a;
        double stop = end;
        // Mirrors the angles for a bevel drawn left of the centre: with r = 5 and o = 3, -36.87 to
        // -90 becomes 216.87 to 270.
        if (mFlipped != left) {
            start = 180.0 - a;
            stop = 180.0 - end;
        }
        const QPointF centre = point(xo, -o);
        // drawArc takes sixteenths of a degree: the same arc on the right gets start -589 and span
        // -850.
        mArcs.append(WeldItem::Arc{QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), int(start * 16),
                                   int((stop - start) * 16)});
    }
    return root;
}

// False tells the caller to hide the item; lines added before a failure stay in the list until the
// next refresh clears it.
bool WeldItem::WeldItemPrivate::buildPlanarGeometry(config::File* file, config::Scan* scan)
{
    if (!file || !scan)
        return false;
    try {
        double lx = mRect.x();
        double rx = mRect.x() + mRect.width();
        const double thickness = file->config().part().thickness.get().value();
        session::View2dData* view = weldView(*file, mViewName);
        if (!view)
            return false;
        const int n = int(view->options.nbSkips.get().value());
        config::Weld* weld = file->config().part().weld();
        const int type = weld ? int(weld->weldType.get().value()) : 0;
        double centre = 0.0;
        bool noWeld = type == 0;
        if (type != 0) {
            const bool encoded = file->config().encoders().setup.isEncoded();
            const param::Context context = encoded ? reinterpret_cast<param::Context>(static_cast<param::Transform*>(
                                                         &view->encoderPos.posTransfoMatrix))
                                                   : param::Context(0);
            const param::TransformStack stack = scan->transform(context);
            auto* probe = dynamic_cast<config::Probe*>(scan->probeNameRx.item());
            if (!probe)
                return false;
            // A receive probe without a wedge throws: the overlay hides, as for a missing part.
            config::Wedge* wedge = probe->wedge();
            if (!wedge)
                return false;
            const float yc = float(wedge->centerPrivate.get().y);
            // The rectangle's edges are mapped only to learn whether the section is seen reversed,
            // while the inverse map of the origin gives the weld's centre in the scene.
            lx = stack.map(QVector3D(float(lx), yc, 0.0f)).x();
            rx = stack.map(QVector3D(float(rx), yc, 0.0f)).x();
            centre = stack.inverseMap(QVector3D(0.0f, 0.0f, 0.0f)).x();
        }
        const bool flipped = lx > rx;
        // Equal edges mean that the rectangle has no extent across the weld: the surfaces are
        // still drawn, the centre line and the bevels are not.
        if (lx != rx || std::isnan(lx) || std::isnan(rx))
            mLines.append(QLineF(centre, mRect.y(), centre, mRect.y() + mRect.height()));
        else
            noWeld = true;
        auto* vWeld = dynamic_cast<config::WeldAsymetricalDoubleV*>(weld);
        auto* uWeld = dynamic_cast<config::WeldAsymetricalDoubleU*>(weld);
        bool reflected = false;
        // Each skip is one pass through the thickness, and the next is its mirror image: with n =
        // 2 and a thickness of 20, surfaces lie at 0, 20 and, added after the loop, 40.
        for (int k = 1; k <= n; ++k) {
            const double y0 = (k - 1) * thickness;
            mLines.append(QLineF(mRect.x(), y0, mRect.x() + mRect.width(), y0));
            if (!noWeld) {
                mWeldCenterX = centre;
                mFlipped = flipped;
                mLegTop = y0;
                mThickness = thickness;
                mReflectedLeg = reflected;
                if (type >= 1 && type <= 3 && vWeld) {
                    const double g = vWeld->rootGap.get().value() / 2.0;
                    const auto v = [&](config::WeldAsymetricalDoubleV::Bevel& b, int location) {
                        return vBevel(location, b.width.get().value(), b.height.get().value(), g);
                    };
                    const QPointF tl = v(vWeld->topLeftBevel, 0);
                    const QPointF bl = v(vWeld->bottomLeftBevel, 2);
                    const QPointF tr = v(vWeld->topRightBevel, 1);
                    const QPointF br = v(vWeld->bottomRightBevel, 3);
                    mLines.append(QLineF(tl, bl));
                    mLines.append(QLineF(tr, br));
                } else if (type >= 4 && type <= 6 && uWeld) {
                    const double g = uWeld->rootGap.get().value() / 2.0;
                    const auto u = [&](config::WeldAsymetricalDoubleU::CurveBevel& b, int location, bool bottom) {
                        const double w = b.width.get().value();
                        // A bottom side exactly as wide as the half gap has no bevel: its root
                        // sits on the surface, and the join below runs straight to it.
                        if (bottom && w == g) {
                            mBevelLocation = location;
                            return point(g, 0.0);
                        }
                        return uBevel(location, w, b.radius.get().value(), b.offset.get().value(),
                                      b.offsetX.get().value(), g);
                    };
                    const QPointF tl = u(uWeld->topLeftBevel, 0, false);
                    const QPointF bl = u(uWeld->bottomLeftBevel, 2, true);
                    const QPointF tr = u(uWeld->topRightBevel, 1, false);
                    const QPointF br = u(uWeld->bottomRightBevel, 3, true);
                    mLines.append(QLineF(tl, bl));
                    mLines.append(QLineF(tr, br));
                }
            }
            reflected = !reflected;
        }
        mLines.append(QLineF(mRect.x(), n * thickness, mRect.x() + mRect.width(), n * thickness));
        return true;
    } catch (const Exception&) {
        return false;
    }
}

// ---- Item

WeldItem::WeldItem(QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , d(std::make_unique<WeldItemPrivate>())
{
    param::Transaction guard;
    d->mBreaker->connectAffected(this, SLOT(refreshWeldGeometry()));
}

WeldItem::~WeldItem()
{
    d->disconnect();
}

void WeldItem::setSource(const QString& fileKey, const QString& scanKey, const QString& viewName)
{
    d->mFileName = fileKey;
    d->mScanName = scanKey;
    d->mViewName = viewName;
    d->subscribe();
    // Runs at once in the item's own thread and is queued from another. The method is looked up by
    // name, so renaming it would fail only at run time.
    QMetaObject::invokeMethod(this, "refreshWeldGeometry");
}

void WeldItem::setSceneRect(double x, double y, double width, double height)
{
    // Extended by one scene size on each side, so that the surface lines reach past the scene's
    // edges: (0, 0, 100, 50) becomes (-100, -50, 300, 150).
    d->mRect = QRectF(x - width, y - height, 3 * width, 3 * height);
    QMetaObject::invokeMethod(this, "refreshWeldGeometry");
}

QRectF WeldItem::boundingRect() const
{
    return d->mRect;
}

QVector<QLineF> WeldItem::lines() const
{
    return d->mLines;
}

QVector<WeldItem::Arc> WeldItem::arcs() const
{
    return d->mArcs;
}

void WeldItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setPen(d->mPen);
    painter->setBrush(Qt::NoBrush);
    painter->drawLines(d->mLines);
    for (const Arc& arc : qAsConst(d->mArcs))
        painter->drawArc(arc.rect, arc.start, arc.span);
}

void WeldItem::refreshWeldGeometry()
{
    prepareGeometryChange();
    d->mArcs.clear();
    d->mLines.clear();
    try {
        param::Transaction guard;
        d->mBreaker->setValue(BaseType<bool>(false));
        config::File& file = weldFile(d->mFileName);
        config::Scan& scan = weldScan(file, d->mScanName);
        session::View2dData* view = weldView(file, d->mViewName);
        // A missing view does not count as switched off: a flat section is then hidden by
        // buildPlanarGeometry, while a circumferential one is drawn with one skip.
        if (view && !view->options.partOverlay.get().value()) {
            hide();
            return;
        }
        if (!scan.isCircumferentialOnPipe()) {
            setVisible(d->buildPlanarGeometry(&file, &scan));
            return;
        }
        const double radius = file.config().part().radius.get().value();
        const double thickness = file.config().part().thickness.get().value();
        const QVector<flc::FocalLawTxRx> laws = scan.focalLawList.get();
        const QList<i3d::ReboundRay> bounces = scan.bouncePointListRx.get();
        const QVector<config::Scan::InterExitPoint> exits = scan.interExitPointList.get();
        QVector<double> angles;
        angles.reserve(laws.size());
        for (const flc::FocalLawTxRx& law : laws)
            angles.append(law.rx.refractedAngle);
        QVector<QVector<double>> paths;
        paths.reserve(bounces.size());
        for (const i3d::ReboundRay& ray : bounces) {
            QVector<double> beam;
            beam.reserve(ray.points.size());
            for (const i3d::ReboundPoint& point : ray.points)
                beam.append(point.path);
            paths.append(beam);
        }
        QVector<QLineF> beams;
        beams.reserve(exits.size());
        for (const config::Scan::InterExitPoint& e : exits)
            beams.append(QLineF(e.startPoint.x(), e.startPoint.z(), e.stopPoint.x(), e.stopPoint.z()));
        const int n = view ? int(view->options.nbSkips.get().value()) : 1;
        d->mLines = bounceLines(angles, paths, beams, n, scan.startPath.get().value(), scan.rangePath.get().value(),
                                radius, thickness);
        show();
    } catch (const Exception&) {
        hide();
    }
}

// Joins, for each bounce number, the points where successive beams bounce, so that straight pieces
// follow the curved walls. Beams, angles and paths are matched by index, and a beam missing from
// one of the lists is passed over.
QVector<QLineF> WeldItem::bounceLines(const QVector<double>& refractedAngles,
                                      const QVector<QVector<double>>& bouncePaths, const QVector<QLineF>& beams,
                                      int skips, double startPath, double rangePath, double radius, double thickness)
{
    QVector<QLineF> lines;
    if (bouncePaths.isEmpty() || rangePath == 0.0)
        return lines;
    // The angle in radians at which a ray from the outer surface just grazes the inner wall:
    // radius 100 and thickness 20 give asin(0.8), about 0.927. Beams on either side of it are
    // joined separately.
    const double limit = radius > 0.0 ? std::asin(std::clamp((radius - thickness) / radius, -1.0, 1.0)) : 0.0;
    for (int group = 0; group < 2; ++group) {
        QVector<int> members;
        for (int i = 0; i < refractedAngles.size(); ++i) {
            const bool inB = refractedAngles.at(i) >= limit;
            if (inB == (group == 1))
                members.append(i);
        }
        if (members.isEmpty())
            continue;
        const int k = members.first() == 0 ? bouncePaths.first().size() : bouncePaths.last().size() - 1;
        const int m = std::min(k, skips);
        for (int s = 0; s <= m; ++s) {
            QVector<QPointF> points;
            for (int i : qAsConst(members)) {
                if (i >= bouncePaths.size() || i >= beams.size() || bouncePaths.at(i).size() <= s)
                    continue;
                const double p = bouncePaths.at(i).at(s);
                // Negated so that a NaN is skipped too. With startPath 10 and rangePath 50, a path
                // of 35 falls halfway along its beam, and 59 is already outside.
                if (!(p >= startPath && p < startPath + rangePath - 1))
                    continue;
                points.append(beams.at(i).pointAt((p - startPath) / rangePath));
            }
            // Skipped beams leave no gap, as the remaining points are joined directly: four points
            // give three lines, two give none.
            if (points.size() >= 3) {
                for (int j = 0; j + 1 < points.size(); ++j)
                    lines.append(QLineF(points.at(j), points.at(j + 1)));
            }
        }
    }
    return lines;
}
