// HViewFrame: the four side rulers, their value maps and indicators, and the ruler and grid visibility.
#include "views/class/HViewFrame.h"

#include "views/process/AxisLimits.h"

#include "config/Config.h"
#include "config/curve/Interpolator.h"
#include "config/file/File.h"
#include "config/inspection/EncodersConfig.h"
#include "config/inspection/Inspection.h"
#include "config/part/Part.h"
#include "config/probe/Probe.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "config/wedge/WedgePosition.h"
#include "hcl/Device.h"
#include "hcl/Hcl.h"
#include "math/NumericUtilities.h"
#include "param/Breaker.h"
#include "param/ChildNotFoundException.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "param/leaf/LeafT.h"
#include "param/model/Prefs.h"
#include "param/model/Units.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/IndexReading.h"
#include "session/view/View2dData.h"
#include "views/class/HView.h"
#include "views/process/AxisLimits.h"
#include "views/class/HViewGrid.h"
#include "views/class/HViewWidget.h"

#include <QtMath>

#include <cmath>
#include <memory>

using namespace zor;

namespace {

// One divided by 25.4. AdjustStartStop and refreshRulerIndicator both use it, so limits and marks
// are converted alike.
constexpr double inchPerMillimetre = 0.03937007874015748;

// The value 1 selects inches in this file. Without preferences or a unit system the result is 0,
// which leaves lengths in millimetres.
int frameUnitSystem()
{
    param::Prefs* prefs = param::Prefs::instance();
    return prefs && prefs->unitSystem() ? int(prefs->unitSystem()->get().value()) : 0;
}

// The display value of a length (its unit-converted companion when it has one).
double frameDisplayValue(const param::LeafT<datatype::Length>& leaf)
{
    const param::LeafT<datatype::Length>* shown = leaf.uiLeaf();
    return (shown ? *shown : leaf).get().value();
}

// For callers that cannot go on without a point: a null cursor and an empty one both throw. Where
// an unfinished cursor is a normal state, masterPointIfBuilt returns null instead.
session::CursorPos* firstPointOf(session::Cursor* cursor)
{
    if (!cursor || cursor->points().isEmpty())
        throw param::ChildNotFoundException(QStringLiteral("The master cursor has no point"));
    return cursor->points().first();
}

// The first point of the view's master cursor, or null while the cursor the view names is not built yet (a sheet
// that is loading builds its views before the cursors they follow): the rulers are adjusted again once it moves.
session::CursorPos* masterPointIfBuilt(const HView& view)
{
    session::Cursor* cursor = nullptr;
    try {
        // The one exception treated as "not built yet" is ChildNotFoundException; any other passes
        // on to the caller's handler.
        cursor = view.masterCursor();
    } catch (const param::ChildNotFoundException&) {
        return nullptr;
    }
    return cursor && !cursor->points().isEmpty() ? cursor->points().first() : nullptr;
}

// Throws when the scan's probe item is not a Probe or has no wedge position, so the reference
// returned refers to an existing object. AdjustStartStop and refreshRulerIndicator call it inside
// their try blocks.
config::WedgePosition& wedgePositionOf(config::Scan& scan)
{
    auto* probe = dynamic_cast<config::Probe*>(scan.probeNameTx.item());
    if (!probe || !probe->wedgePos)
        throw param::ChildNotFoundException(QStringLiteral("The scan's probe has no wedge position"));
    return *probe->wedgePos;
}

// The wedge position for an encoder context at (index, scan), mapping the origin.
math::Point3d encoderOrigin(config::Config& config, config::WedgePosition& wedge, double index, double scan)
{
    // Declared outside the block because it has to outlive the first transaction: the context
    // below works on a raw pointer to this matrix.
    std::unique_ptr<config::EncodersConfig::TempContextMatrix> matrix;
    {
        // The temporary matrix is created inside one transaction and destroyed inside another; the
        // transform is evaluated between them, while the matrix is in place.
        param::Transaction guard;
        matrix = std::make_unique<config::EncodersConfig::TempContextMatrix>(&config, index, scan);
    }
    const math::Point3d origin = wedge.transform(param::Context(matrix.get())).map(math::Point3d(0, 0, 0));
    param::Transaction guard;
    // Destroyed explicitly while the second transaction is open. Without the reset the guard,
    // declared later, would be destroyed first and the matrix would go after it.
    matrix.reset();
    return origin;
}

// For these types AdjustStartStop asks indexAxisReading for the merged reading of the X axis.
bool isMergedView(int type)
{
    return type == 36 || type == 37 || type == 40 || type == 41;
}

// These types get the TOFD map on a depth ruler, and SetShowHideRulersGrid disables their grid
// options.
bool isTofdView(int type)
{
    return type == 23 || type == 27 || type == 31;
}

bool isCalibrationCurveView(int type)
{
    return type >= 43 && type <= 46;
}

} // namespace

namespace {

// Turns a null lookup into an exception, so the callers' handlers deal with a missing file in the
// same way as with other failures. requireScan does this for the scan.
config::File& requireFile(config::File* file)
{
    if (!file)
        throw param::ChildNotFoundException(QStringLiteral("The view's file is missing"));
    return *file;
}

config::Scan& requireScan(config::Scan* scan)
{
    if (!scan)
        throw param::ChildNotFoundException(QStringLiteral("The view's scan is missing"));
    return *scan;
}

} // namespace

// Depth below the outer surface after travelling a along a straight beam, by the law of cosines:
// the root is the distance to the pipe's centre. The angle is in radians, measured from the inward
// radius. With radius 100 and angle 0, a = 10 gives 100 - 90 = 10.
double curvedSurfaceDepth(double a, double radius, double angle)
{
    return radius - std::sqrt(a * a + radius * radius - 2.0 * a * radius * std::cos(angle));
}

// Switches long ranges to a larger unit, changing all four arguments together because the fold
// depth in scale must stay in the unit of the limits. In unit 8, limits 0 to 120 become 0 to 10 in
// unit 12. A span of exactly 60, or 1000 in unit 2, is left alone.
void HViewFrame::escalateRulerUnit(float& start, float& stop, double& scale, int& unitCode)
{
    const double span = std::fabs(double(stop) - double(start));
    if (unitCode == 8 && span > 60.0) {
        start /= 12.0f;
        stop /= 12.0f;
        scale /= 12.0;
        unitCode = 12;
    } else if (unitCode == 2 && span > 1000.0) {
        start /= 1000.0f;
        stop /= 1000.0f;
        scale /= 1000.0;
        unitCode = 7;
    }
}

bool HViewFrame::verticalAxisIsDepth(const config::Config* config) const
{
    return mView && depthAxisFolds(config, int(mView->verticalAxis().type()));
}

// Tells whether a vertical axis of the given kind may fold at the part's thickness. Only a Z axis
// can, and a type 0 view of a circumferential scan on a pipe is excepted.
bool HViewFrame::depthAxisFolds(const config::Config* config, int verticalKind) const
{
    if (!mView)
        return false;
    if (config && mView->viewType() == 0) {
        config::File* file = findFile();
        // The frame's own scan lookup serves its own file's configuration. For another
        // configuration, the scan with the same id is looked up there, and if there is none the
        // plain axis test below decides.
        const config::Scan* scan = file && config == &file->config()
                                       ? findScan()
                                       : dynamic_cast<const config::Scan*>(config->scans().findChild(mView->scanId()));
        if (scan && scan->isCircumferentialOnPipe())
            return false;
    }
    return verticalKind == enums::Axis::Z;
}

// Gives 0 without a view or file. Callers cannot tell that from a stored 0, which selects the
// wedge reading in refreshRulerIndicator.
int HViewFrame::encodedAxisReference() const
{
    if (!mView) {
        HLogger::error(QStringLiteral("View pointer is NULL."));
        return 0;
    }
    param::Transaction guard;
    config::File* file = findFile();
    return file ? int(file->config().inspection().encodedAxisReference.get().value()) : 0;
}

void HViewFrame::AdjustLeftRulers()
{
    adjustRulerPair(false);
}

void HViewFrame::AdjustTopRulers()
{
    adjustRulerPair(true);
}

void HViewFrame::AdjustRulers()
{
    {
        // One transaction for both pairs, in which the file, scan and model are checked once.
        param::Transaction guard;
        // Has to come before the pin, so that the lookups used for both pairs are fresh ones.
        refreshLookups();
        struct Pin
        {
            int& pins;
            // The count goes down on leaving the block by any way, an exception included. The pin
            // is declared after the guard, so it is released while the transaction is still open.
            ~Pin() { --pins; }
        } pin{++mLookupPins};
        adjustRulerPair(false);
        adjustRulerPair(true);
    }
    // Comes after the rulers are set up, because the marks are scaled by each ruler's unit, which
    // adjustRulerPair may have just changed.
    refreshRulerIndicator();
}

// Sets up two opposite rulers with the same map, unit, axis and inversion. The limits go from the
// view through AdjustStartStop to the label values, then into a map from 0..1. An exception is
// logged and leaves the steps after it undone.
void HViewFrame::adjustRulerPair(bool horizontal)
{
    // The top ruler stands for all four here; the two rulers of the pair are then used without a
    // check of their own.
    if (!mView || !mTopRuler)
        return;
    const QString name =
        horizontal ? QStringLiteral("HViewFrame::AdjustTopRulers") : QStringLiteral("HViewFrame::AdjustLeftRulers");
    Ruler* first = horizontal ? mTopRuler : mLeftRuler;
    Ruler* second = horizontal ? mBottomRuler : mRightRuler;
    try {
        param::Transaction guard;
        session::View2dData* model = findModel();
        if (!model) {
            // The missing-model line returns at once: nothing of a missing model is read.
            HLogger::fatal(name + QStringLiteral(": NO VIEW?!?"));
            return;
        }
        float start = 0.0f;
        float stop = 0.0f;
        mView->axisLimits(horizontal, start, stop);
        const cursor::Axis axis = horizontal ? mView->horizontalAxis() : mView->verticalAxis();
        const int kind = int(axis.type());
        bool swapped = false;
        AdjustStartStop(kind, start, stop, swapped);
        const bool mirrored = horizontal ? mView->isHorizontalAxisMirrored() : mView->isVerticalAxisMirrored();
        // AdjustStartStop returns ascending limits and reports a swap. Limits 50 to 10 come back
        // as 10 to 50, and an unmirrored ruler must then be inverted to keep each value at its
        // end.
        const bool inverted = swapped ? !mirrored : mirrored;
        // The other setters repaint a ruler they change; the mirror flag does not, so its change asks for it here.
        const bool invertedChanged[] = {first->isInverted() != inverted, second->isInverted() != inverted};
        // The comparison above must precede these calls: afterwards both rulers already hold the
        // new flag and no change could be seen.
        first->setInverted(inverted);
        second->setInverted(inverted);

        interpolation::Interpolator map;
        config::File& file = requireFile(findFile());
        // The part's thickness in display units is the fold depth, unless the curved map below
        // supplies its own.
        double scale = frameDisplayValue(file.config().part().thickness);
        int unit = horizontal ? mView->horizontalUnit() : mView->verticalUnit();
        // The limits above are in the preference's length unit as it stands; the view may learn of a new one later.
        if (unit == datatype::Millimetre || unit == datatype::Inch)
            unit = frameUnitSystem() == 1 ? datatype::Inch : datatype::Millimetre;
        // A ruler across a sectorial scan's laws reads their angles (AdjustStartStop), in degrees as the labels.
        if (kind == enums::Axis::FOCAL_LAW && findScan() && cScanAcrossFocalLaws(*findScan()))
            unit = datatype::Degree;
        const int type = mView->viewType();
        const bool depthKind = kind == enums::Axis::Z;
        // Linear maps are built only for a ruler whose own map differs, so a set-up that changed nothing keeps the
        // rulers' maps and ticks and allocates nothing.
        bool linear = false;
        if (isTofdView(type) && depthKind) {
            // Here the limits and the unit are not escalated, since the map is set from the file
            // and scan and not from start and stop.
            map.setTOFD(mView->fileKey(), mView->scanId(), true);
        } else if (type == 1 && depthKind && findScan() && findScan()->isCircumferentialOnPipe()) {
            // Throws when the master cursor has no point, so the pair keeps its earlier maps and
            // units until a later adjustment succeeds.
            const int beam = firstPointOf(mView->masterCursor())->focalLaw();
            map.setCurvedDepth(math::Vector2d(0, start), math::Vector2d(1, stop), mView->fileKey(), mView->scanId(),
                               beam);
            // On a curved part the fold lies at the map's own maximum depth for this beam and not
            // at the wall thickness.
            scale = map.curvedMaxDepth().value();
            map.setFolded(model->options.partOverlay.get().value());
        } else {
            linear = true;
            // Has to precede the map and the fold depth, because it may rescale the limits, the
            // thickness and the unit.
            escalateRulerUnit(start, stop, scale, unit);
            // A horizontal ruler folds for any Z axis, while a vertical one also goes through the
            // exception for circumferential scans.
            const bool depth = horizontal ? depthKind : depthAxisFolds(&file.config(), kind);
            map.setFolded(depth && model->options.partOverlay.get().value());
        }
        map.setFoldDepth(scale);
        // With practically equal limits no linear map is set, and the map stays null.
        const bool flat = math::fuzzyCompare(double(start), double(stop), 1e-9);
        // True when the ruler's present map would give the same result. The comparison is exact:
        // unchanged limits produce the same floats again, and any difference should cause a new
        // map.
        const auto keeps = [&](const interpolation::Interpolator& current) {
            if (current.isFolded() != map.isFolded() || current.foldDepth() != scale)
                return false;
            if (flat)
                return current.isNull();
            return current.kind() == interpolation::Interpolator::Linear && !current.isNull() &&
                   current.map(0.0) == double(start) && current.map(1.0) == double(stop);
        };
        // True when nothing more has to be put into the map: it is already a TOFD or curved one,
        // or it is to stay null.
        bool built = !linear || flat;
        for (int i = 0; i < 2; ++i) {
            Ruler* ruler = i == 0 ? first : second;
            // A TOFD or curved map is set on both rulers each time; a linear one is built at most
            // once and shared by the rulers that need it.
            if (!linear || !keeps(ruler->interpolator())) {
                if (!built) {
                    map.setLinear(math::Vector2d(0, start), math::Vector2d(1, stop));
                    built = true;
                }
                ruler->setInterpolator(map);
            }
            ruler->setUnit(unit);
            if (ruler->focusProxy() != mViewWidget)
                ruler->setFocusProxy(mViewWidget);
            ruler->setAxis(axis);
            if (invertedChanged[i])
                ruler->update();
        }
    } catch (const Exception& e) {
        HLogger::warn(QStringLiteral("Exception received in ") + name + QStringLiteral(" : ") + e.message());
    }
}

// Turns a view's raw limits into label values in stages: by axis kind, by travel mode, into
// inches, by beam angle, then into ascending order. The order matters, as each stage expects the
// units left by the one before. An exception ends it before the limits are ordered, so swapped
// keeps the caller's value.
void HViewFrame::AdjustStartStop(int axisKind, float& start, float& stop, bool& swapped)
{
    if (!mView)
        return;
    try {
        param::Transaction guard;
        config::File& file = requireFile(findFile());
        config::Config& config = file.config();
        config::Scan& scan = requireScan(findScan());
        const int reference = int(config.inspection().encodedAxisReference.get().value());
        // Pointers to both limits, so each conversion below is written once and applied to both.
        float* const values[] = {&start, &stop};
        switch (axisKind) {
        case enums::Axis::X:
        case enums::Axis::Y: {
            session::CursorPos* point = masterPointIfBuilt(*mView);
            // Until the cursor exists the limits keep the view's coordinates, and the inch
            // conversion further down still applies.
            if (!point)
                break;
            if (axisKind == enums::Axis::X) {
                // Across the index a ruler reads what the cursors' labels read.
                const bool merged = isMergedView(mView->viewType());
                for (float* v : values)
                    *v = float(session::indexAxisReading(*point, scan, double(*v), merged));
                break;
            }
            const param::Context context = param::Context(&point->encoderContextMatrix);
            const param::TransformStack scanFrame = scan.transform(context);
            const param::TransformStack atRest = scan.transform(0);
            const param::TransformStack wedgeFrame = wedgePositionOf(scan).transform(context);
            for (float* v : values) {
                // The views' coordinates are the scan's, on the part with the encoders at rest: back to the wedge,
                // then where the encoders put it.
                const math::Point3d onPart = scanFrame.map(atRest.inverseMap(math::Point3d(0, *v, 0)));
                // Reference 0 reads the position relative to the wedge and 1 the position on the
                // part. Any other value leaves the limit as the view gave it.
                if (reference == 0)
                    *v = float(wedgeFrame.inverseMap(onPart).y());
                else if (reference == 1)
                    *v = float(onPart.y());
            }
            break;
        }
        case enums::Axis::FOCAL_LAW: {
            // A calibration curve's limits already read what its labels read (laws from 1, or their angles).
            if (isCalibrationCurveView(mView->viewType()))
                break;
            // Across a linear scan's laws the ruler counts them from 1, as the cursors' labels and the tags do: law
            // n's row is centred on n.
            if (!cScanAcrossFocalLaws(scan)) {
                start += 1.0f;
                stop += 1.0f;
                break;
            }
            // Across a sectorial scan's laws the ruler reads their refracted angles, evenly spaced.
            const QVector<flc::FocalLawTxRx>& laws = scan.focalLawList.get();
            if (laws.isEmpty())
                break;
            const double first = laws.first().rx.refractedAngleDeg;
            // The mean step between the first and last angle. Laws from 45 to 70 degrees with 26
            // entries give a step of 1, so a limit of 10 reads 55. A single law uses a step of 1
            // and avoids dividing by zero.
            const double step = laws.size() > 1 ? (laws.last().rx.refractedAngleDeg - first) / (laws.size() - 1) : 1.0;
            for (float* v : values)
                *v = float(first + double(*v) * step);
            break;
        }
        case enums::Axis::SCAN_ENCODER:
        case enums::Axis::INDEX_ENCODER: {
            config::WedgePosition& wedge = wedgePositionOf(scan);
            const bool scanAxis = axisKind == enums::Axis::SCAN_ENCODER;
            // Each limit is taken as an encoder position, with the other encoder at 0, and
            // replaced by where the wedge origin then lies.
            for (float* v : values) {
                const math::Point3d origin =
                    scanAxis ? encoderOrigin(config, wedge, 0.0, *v) : encoderOrigin(config, wedge, *v, 0.0);
                *v = float(scanAxis ? origin.y() : origin.x());
            }
            break;
        }
        case enums::Axis::FRAME:
            // Frames counted from 1, as the Scan Frame bar and the cursors' labels count them: frame n's column
            // starts at n, as an encoded frame's starts at its position.
            start += 1.0f;
            stop += 1.0f;
            break;
        default:
            break;
        }
        const int travel = int(scan.travelMode.get().value());
        // Travel modes 0 and 2 double the path, and 2 and 3 divide it by the velocity. In mode 2,
        // a limit of 30 with velocity 3 becomes 60 and then 20.
        if (axisKind == enums::Axis::METAL_PATH) {
            if (travel == 0 || travel == 2) {
                start *= 2.0f;
                stop *= 2.0f;
            }
            if (travel == 2 || travel == 3) {
                const double velocity = scan.velocity.get().value();
                start = float(start / velocity);
                stop = float(stop / velocity);
            }
        }
        // Kinds whose limits are lengths at this point. In travel modes 2 and 3 a metal path has
        // been divided by the velocity and is no length any more, so it must not be converted to
        // inches.
        const bool lengthKind = axisKind == enums::Axis::X || axisKind == enums::Axis::Y ||
                                axisKind == enums::Axis::Z || axisKind == enums::Axis::SCAN_ENCODER ||
                                axisKind == enums::Axis::INDEX_ENCODER ||
                                (axisKind == enums::Axis::METAL_PATH && (travel == 0 || travel == 1));
        if (frameUnitSystem() == 1 && lengthKind) {
            start = float(start * inchPerMillimetre);
            stop = float(stop * inchPerMillimetre);
        }
        // View types whose depth limits are used as they come. For a Z axis in other types the
        // limits are paths along the beam, turned into depths below.
        static const int flatDepthTypes[] = {0, 9, 15, 16, 20, 23, 27, 29, 31, 38, 39, 42, 45, 46};
        const bool depthConverted = std::find(std::begin(flatDepthTypes), std::end(flatDepthTypes),
                                              mView->viewType()) == std::end(flatDepthTypes);
        session::CursorPos* depthPoint =
            axisKind == enums::Axis::Z && depthConverted ? masterPointIfBuilt(*mView) : nullptr;
        if (depthPoint) {
            session::CursorPos* point = depthPoint;
            const float theta = float(point->angleValue() * M_PI / 180.0);
            if (!scan.isCircumferentialOnPipe()) {
                // On a flat part the depth is the path times the cosine of the beam angle: 100 at
                // 60 degrees gives 50.
                start *= std::cos(theta);
                stop *= std::cos(theta);
            } else {
                // The limits may already be in inches here, so radius and thickness are taken as
                // display values too.
                const double radius = frameDisplayValue(config.part().radius);
                const double thickness = frameDisplayValue(config.part().thickness);
                // The steepest angle at which the beam still touches the inner wall. Radius 100
                // and thickness 20 give asin(0.8), about 53 degrees.
                const double critical = std::asin((radius - thickness) / radius);
                double leg = 0.0;
                double fold = 0.0;
                const double rc = radius * std::cos(double(theta));
                if (double(theta) <= critical) {
                    // The nearer crossing with the inner wall, the smaller root of a quadratic. At
                    // angle 0 with radius 100 and thickness 20 it is 100 - 80 = 20, the thickness
                    // itself.
                    leg = rc - std::sqrt(rc * rc - thickness * (2.0 * radius - thickness));
                    fold = thickness;
                } else {
                    // The beam misses the inner wall, so a leg ends at the middle of its chord,
                    // where it is deepest. Radius 100 at 60 degrees gives a leg of 50 and a fold
                    // of about 13.4.
                    leg = rc;
                    fold = radius * (1.0 - std::sin(double(theta)));
                }
                // A zero leg, as with zero thickness, would be a divisor below; the limits are
                // then left as paths.
                if (leg > 0.0) {
                    for (float* v : values) {
                        const double path = *v;
                        // Counts completed legs. Even legs go inward and odd ones return, but the
                        // depth keeps growing across folds. With leg and fold 20, radius 100 and
                        // angle 0, a path of 30 has n = 1 and gives 2 * 20 - 10 = 30.
                        const double n = std::floor(path / leg);
                        if (std::fmod(n, 2.0) == 0.0)
                            *v = float(n * fold + curvedSurfaceDepth(path - n * leg, radius, theta));
                        else
                            *v = float((n + 1) * fold - curvedSurfaceDepth((n + 1) * leg - path, radius, theta));
                    }
                }
            }
        }
    } catch (const Exception& e) {
        HLogger::warn(QStringLiteral("Exception received in HViewFrame::AdjustStartStop : ") + e.message());
        return;
    } catch (...) {
        return;
    }
    if (std::isnan(start) || std::isnan(stop))
        return;
    // Equal limits are widened by 1, so the ruler has a range to show.
    if (start == stop)
        stop = start + 1.0f;
    if (stop < start) {
        std::swap(start, stop);
        // Set on a swap and left alone otherwise, so the caller must start it at false.
        swapped = true;
    }
}

// Places the cursor mark on each visible ruler: blue boxes for encoder axes, red round marks for
// an X axis, none for other axes. The value is found in millimetres and then follows the
// conversions applied to the ruler's limits.
void HViewFrame::refreshRulerIndicator()
{
    if (!mView)
        return;
    double value = 0.0;
    const std::pair<Ruler*, bool> rulers[] = {
        {mTopRuler, true}, {mBottomRuler, true}, {mLeftRuler, false}, {mRightRuler, false}};
    for (const auto& [ruler, horizontal] : rulers) {
        if (!ruler || !ruler->isVisible())
            continue;
        const int kind = int((horizontal ? mView->horizontalAxis() : mView->verticalAxis()).type());
        QColor color;
        int shape = Ruler::BoxShape;
        int unitSystem = 0;
        try {
            param::Transaction guard;
            unitSystem = frameUnitSystem();
            if (kind == enums::Axis::SCAN_ENCODER || kind == enums::Axis::INDEX_ENCODER) {
                color = Qt::blue;
                shape = Ruler::BoxShape;
                const bool scanAxis = kind == enums::Axis::SCAN_ENCODER;
                config::File& file = requireFile(findFile());
                // In analysis mode the position is the one stored in the model; otherwise it is
                // read from the device the inspection names, with 0 when no such device is listed.
                if (mView->isAnalysisMode()) {
                    session::View2dData* model = findModel();
                    value = model ? (scanAxis ? model->encoderPos.scanAxisActual : model->encoderPos.indexAxisActual)
                                        .value()
                                        .toDouble()
                                  : 0.0;
                } else {
                    value = 0.0;
                    const QString deviceName = file.config().inspection().device.value().toString();
                    if (hcl::Device* live = hcl::devices().value(deviceName)) {
                        int scanPosition = 0;
                        int indexPosition = 0;
                        live->encoderPositions(&scanPosition, &indexPosition);
                        // The integer positions are divided by 1000.0 to keep the fraction: 12500
                        // gives 12.5.
                        value = (scanAxis ? scanPosition : indexPosition) / 1000.0;
                    }
                    // Restarted for a live position alone; a stored one is not polled.
                    mIndicatorTimer.start();
                }
                config::Scan& scan = requireScan(findScan());
                // The same mapping AdjustStartStop applies to the limits, so the mark and the
                // scale agree. The other encoder is again held at 0.
                const math::Point3d origin = scanAxis ? encoderOrigin(file.config(), wedgePositionOf(scan), 0.0, value)
                                                      : encoderOrigin(file.config(), wedgePositionOf(scan), value, 0.0);
                value = scanAxis ? origin.y() : origin.x();
            } else if (kind == enums::Axis::X) {
                color = Qt::red;
                shape = Ruler::RoundShape;
                const int reference = encodedAxisReference();
                if (reference == 0) {
                    // The wedge, on the line of the cursor the view follows.
                    session::CursorPos* point = masterPointIfBuilt(*mView);
                    value = point ? point->indexEncoder() : 0.0;
                } else if (reference == 1) {
                    config::Scan& scan = requireScan(findScan());
                    // Throws without a point, unlike the branch above, and the handler below then
                    // keeps the value as it stood.
                    session::CursorPos* point = firstPointOf(mView->masterCursor());
                    value = wedgePositionOf(scan)
                                .transform(param::Context(&point->encoderContextMatrix))
                                .map(math::Point3d(0, 0, 0))
                                .x();
                }
            } else {
                ruler->hideIndicator(Ruler::CursorIndicator);
                continue;
            }
        } catch (const Exception&) {
            // The ruler still gets its mark, at the value as it stood.
            if (!color.isValid()) {
                // The colour is assigned first in both branches, so it is still invalid here only
                // if the failure came before either was entered. The same pair of colour and shape
                // is then chosen by axis kind.
                const bool encoder = kind == enums::Axis::SCAN_ENCODER || kind == enums::Axis::INDEX_ENCODER;
                color = encoder ? QColor(Qt::blue) : QColor(Qt::red);
                shape = encoder ? Ruler::BoxShape : Ruler::RoundShape;
            }
        }
        ruler->setIndicatorColor(Ruler::CursorIndicator, color);
        ruler->setIndicatorShape(Ruler::CursorIndicator, shape);
        // Inches come first, then the larger unit, matching the order in adjustRulerPair. A value
        // of 1524 becomes 60 and, on a ruler in unit 12, 5.
        if (unitSystem == 1)
            value *= inchPerMillimetre;
        ruler->showIndicator(Ruler::CursorIndicator);
        if (ruler->unit() == 7)
            value /= 1000.0;
        else if (ruler->unit() == 12)
            value /= 12.0;
        ruler->setIndicatorValue(Ruler::CursorIndicator, value);
    }
}

// Packs the eight ruler and grid options into bit flags and applies them when they differ from the
// current ones.
void HViewFrame::SlotRulerOptionChanged()
{
    int flags = 0;
    bool changed = false;
    try {
        param::Transaction guard;
        // The breaker lets one call through: it is cleared before the options are read, and calls
        // that find it false return at once.
        if (!mRulerOptionBreaker->value().toBool())
            return;
        mRulerOptionBreaker->setValue(BaseType<bool>(false));
        session::View2dData* model = findModel();
        if (!model)
            return;
        const session::ViewOptions2dData& o = model->options;
        // The order fixes the bit numbers, entry i becoming 1 << i, and must match the bit
        // constants SetShowHideRulersGrid tests. Top and left rulers alone give 1 + 4 = 5.
        const bool bits[] = {o.topRuler.get().value(),   o.bottomRuler.get().value(),  o.leftRuler.get().value(),
                             o.rightRuler.get().value(), o.verticalGrid.get().value(), o.horizontalGrid.get().value(),
                             o.dots.get().value(),       o.circularRuler.get().value()};
        for (int i = 0; i < 8; ++i) {
            if (bits[i])
                flags |= 1 << i;
        }
        // The low eight bits are the ones built here, so anything above them in mRulerFlags is
        // left out of the comparison.
        changed = flags != (mRulerFlags & 0xFF);
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("SlotRulerOptionChanged error: ") + e.message());
        changed = false;
    }
    // Called after the transaction above has ended, since SetShowHideRulersGrid opens its own.
    if (changed)
        SetShowHideRulersGrid(flags);
}

// Applies one set of flags in three places: the view's grid, the frame's layout and the model's
// options. Without rulers nothing is changed; without a view the flags are still stored and laid
// out.
void HViewFrame::SetShowHideRulersGrid(int flags)
{
    if (!mTopRuler) {
        HLogger::error(QStringLiteral("SetShowHideRulersGrid() skipped (Rulers not ready)"));
        return;
    }
    bool gridEnabled = true;
    if (mView) {
        if (HViewGrid* grid = mView->grid()) {
            grid->verticalLines = flags & VerticalGridBit;
            grid->horizontalLines = flags & HorizontalGridBit;
            grid->dots = flags & DotsGridBit;
        }
        const int type = mView->viewType();
        if (type == 0)
            mView->circularRulerShown();
        static const int gridInImage[] = {2, 4, 5, 6, 7, 8, 14, 16, 18, 20, 21, 22, 36, 37, 38, 40, 41, 42};
        // Views of the listed types are asked to clear when the flags are applied; the others are
        // not.
        if (std::find(std::begin(gridInImage), std::end(gridInImage), type) != std::end(gridInImage))
            mView->requestClear();
        // In TOFD views the three grid options are disabled, though their values are still written
        // below.
        gridEnabled = !isTofdView(type);
    }
    // Stored before the options are written, so SlotRulerOptionChanged compares later option
    // values with the flags already in force.
    mRulerFlags = flags;
    relayout(width(), height());
    try {
        param::Transaction guard;
        if (session::View2dData* model = findModel()) {
            session::ViewOptions2dData& o = model->options;
            o.topRuler.setValue(BaseType<bool>(flags & TopRulerBit));
            o.bottomRuler.setValue(BaseType<bool>(flags & BottomRulerBit));
            o.leftRuler.setValue(BaseType<bool>(flags & LeftRulerBit));
            o.rightRuler.setValue(BaseType<bool>(flags & RightRulerBit));
            o.topRuler.setEnabled(true);
            o.bottomRuler.setEnabled(true);
            o.leftRuler.setEnabled(true);
            o.rightRuler.setEnabled(true);
            o.circularRuler.setValue(BaseType<bool>(flags & CircularRulerBit));
            o.horizontalGrid.setValue(BaseType<bool>(flags & HorizontalGridBit));
            o.verticalGrid.setValue(BaseType<bool>(flags & VerticalGridBit));
            o.dots.setValue(BaseType<bool>(flags & DotsGridBit));
            o.horizontalGrid.setEnabled(gridEnabled);
            o.verticalGrid.setEnabled(gridEnabled);
            o.dots.setEnabled(gridEnabled);
        }
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("SetShowHideRulersGrid error: ") + e.message());
    }
    // Requested last, after the transaction has ended, so the options are written by then.
    if (mView)
        mView->requestViewThreadSettingsUpdate();
}

// Passes the big tick positions to the view, separately for the vertical and the horizontal pair
// of rulers.
void HViewFrame::slotRulerTicksChanged()
{
    if (!mView)
        return;
    // The first visible ruler of a pair supplies the ticks, left before right and top before
    // bottom. With both hidden the list is empty, which replaces any ticks set earlier.
    const auto ticksOf = [](Ruler* a, Ruler* b) {
        if (a && a->isVisible())
            return a->bigTickPositions();
        if (b && b->isVisible())
            return b->bigTickPositions();
        return QList<int>();
    };
    mView->setRulerTicks(false, ticksOf(mLeftRuler, mRightRuler));
    mView->setRulerTicks(true, ticksOf(mTopRuler, mBottomRuler));
}
