// HViewFrame: the four side rulers, their value maps and indicators, and the ruler and grid visibility.
#include "views/class/HViewFrame.h"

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
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/view/View2dData.h"
#include "views/class/HView.h"
#include "views/class/HViewGrid.h"
#include "views/class/HViewWidget.h"

#include <QtMath>

#include <cmath>
#include <memory>

using namespace zor;

namespace {

constexpr double inchPerMillimetre = 0.03937007874015748;

config::File* frameFileOf(const QString& fileKey)
{
    param::Param* files = param::System::instance()->findChild(param::filesName);
    return files ? dynamic_cast<config::File*>(files->findChild(fileKey)) : nullptr;
}

config::File& frameFile(const QString& fileKey)
{
    config::File* file = frameFileOf(fileKey);
    if (!file)
        throw param::ChildNotFoundException(QStringLiteral("No file %1").arg(fileKey));
    return *file;
}

config::Scan& frameScan(const QString& fileKey, const QString& scanName)
{
    auto* scan = dynamic_cast<config::Scan*>(frameFile(fileKey).config().scans().findChild(scanName));
    if (!scan)
        throw param::ChildNotFoundException(QStringLiteral("No scan %1").arg(scanName));
    return *scan;
}

int frameUnitSystem()
{
    param::Prefs* prefs = param::Prefs::instance();
    return prefs && prefs->unitSystem() ? int(prefs->unitSystem()->get().value()) : 0;
}

// The display value of a leaf (its unit-converted companion when it has one).
double frameDisplayValue(param::Param& param)
{
    param::Param* shown = &param;
    if (auto* leaf = dynamic_cast<param::Leaf*>(&param)) {
        if (param::Leaf* ui = leaf->uiLeaf())
            shown = ui;
    }
    if (auto* length = dynamic_cast<param::LeafT<datatype::Length>*>(shown))
        return length->get().value();
    return shown->value().toDouble();
}

session::CursorPos* firstPointOf(session::Cursor* cursor)
{
    if (!cursor || cursor->points().isEmpty())
        throw param::ChildNotFoundException(QStringLiteral("The master cursor has no point"));
    return cursor->points().first();
}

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
    std::unique_ptr<config::EncodersConfig::TempContextMatrix> matrix;
    {
        param::Transaction guard;
        matrix = std::make_unique<config::EncodersConfig::TempContextMatrix>(&config, index, scan);
    }
    const math::Point3d origin = wedge.transform(param::Context(matrix.get())).map(math::Point3d(0, 0, 0));
    param::Transaction guard;
    matrix.reset();
    return origin;
}

// Whether two linear maps give the same values with the same fold: a ruler keeps its own then, and its ticks.
bool sameLinearMap(const interpolation::Interpolator& a, const interpolation::Interpolator& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull() && a.foldDepth() == b.foldDepth() && a.isFolded() == b.isFolded();
    return a.kind() == interpolation::Interpolator::Linear && b.kind() == interpolation::Interpolator::Linear &&
           a.map(0.0) == b.map(0.0) && a.map(1.0) == b.map(1.0) && a.foldDepth() == b.foldDepth() &&
           a.isFolded() == b.isFolded();
}

bool isMergedView(int type)
{
    return type == 36 || type == 37 || type == 40 || type == 41;
}

bool isTofdView(int type)
{
    return type == 23 || type == 27 || type == 31;
}

} // namespace

// The file, scan and model of the view, found once for a whole adjustment.
struct HViewFrame::RulerContext
{
    config::File* file = nullptr;
    config::Scan* scan = nullptr;
    session::View2dData* model = nullptr;
};

HViewFrame::RulerContext HViewFrame::rulerContext() const
{
    RulerContext context;
    context.file = &frameFile(mView->fileKey());
    context.scan = &frameScan(mView->fileKey(), mView->scanId());
    context.model = findModel();
    return context;
}

double curvedSurfaceDepth(double a, double radius, double angle)
{
    return radius - std::sqrt(a * a + radius * radius - 2.0 * a * radius * std::cos(angle));
}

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
    if (!mView)
        return false;
    if (config && mView->viewType() == 0) {
        auto* scan = dynamic_cast<const config::Scan*>(config->scans().findChild(mView->scanId()));
        if (scan && scan->isCircumferentialOnPipe())
            return false;
    }
    return mView->verticalAxis().type() == enums::Axis::Z;
}

int HViewFrame::encodedAxisReference() const
{
    if (!mView) {
        HLogger::error(QStringLiteral("View pointer is NULL."));
        return 0;
    }
    param::Transaction guard;
    config::File* file = frameFileOf(mView->fileKey());
    return file ? int(file->config().inspection().encodedAxisReference.get().value()) : 0;
}

void HViewFrame::AdjustLeftRulers()
{
    adjustRulerPair(false, nullptr);
}

void HViewFrame::AdjustTopRulers()
{
    adjustRulerPair(true, nullptr);
}

void HViewFrame::AdjustRulers()
{
    if (mView && mTopRuler) {
        param::Transaction guard;
        RulerContext context;
        try {
            context = rulerContext();
        } catch (const Exception&) {
            // Each pair reports the lookup that fails.
            context = RulerContext();
        }
        adjustRulerPair(false, context.file ? &context : nullptr);
        adjustRulerPair(true, context.file ? &context : nullptr);
    }
    refreshRulerIndicator();
}

void HViewFrame::adjustRulerPair(bool horizontal, const RulerContext* given)
{
    if (!mView || !mTopRuler)
        return;
    const QString name =
        horizontal ? QStringLiteral("HViewFrame::AdjustTopRulers") : QStringLiteral("HViewFrame::AdjustLeftRulers");
    Ruler* first = horizontal ? mTopRuler : mLeftRuler;
    Ruler* second = horizontal ? mBottomRuler : mRightRuler;
    try {
        param::Transaction guard;
        session::View2dData* model = given ? given->model : findModel();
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
        adjustStartStop(kind, start, stop, swapped, given);
        const bool mirrored = horizontal ? mView->isHorizontalAxisMirrored() : mView->isVerticalAxisMirrored();
        first->setInverted(swapped ? !mirrored : mirrored);
        second->setInverted(swapped ? !mirrored : mirrored);

        interpolation::Interpolator map;
        config::File& file = given ? *given->file : frameFile(mView->fileKey());
        double scale = frameDisplayValue(file.config().part().thickness);
        config::Scan* scan =
            given ? given->scan : dynamic_cast<config::Scan*>(file.config().scans().findChild(mView->scanId()));
        const bool circular = scan && scan->isCircumferentialOnPipe();
        int unit = horizontal ? mView->horizontalUnit() : mView->verticalUnit();
        const int type = mView->viewType();
        if (isTofdView(type) && kind == enums::Axis::Z) {
            map.setTOFD(mView->fileKey(), mView->scanId(), true);
        } else if (circular && type == 1 && kind == enums::Axis::Z) {
            const int beam = firstPointOf(mView->masterCursor())->focalLaw();
            map.setCurvedDepth(math::Vector2d(0, start), math::Vector2d(1, stop), mView->fileKey(), mView->scanId(),
                               beam);
            scale = map.curvedMaxDepth().value();
            map.setFolded(model->options.partOverlay.get().value());
        } else {
            escalateRulerUnit(start, stop, scale, unit);
            const bool depth = horizontal ? kind == enums::Axis::Z : verticalAxisIsDepth(&file.config());
            const bool folded = depth && model->options.partOverlay.get().value();
            const bool flat = math::fuzzyCompare(double(start), double(stop), 1e-9);
            // A ruler that maps the same already keeps its map, and its ticks.
            const interpolation::Interpolator& current = first->interpolator();
            if (!flat && current.kind() == interpolation::Interpolator::Linear && !current.isNull() &&
                current.map(0.0) == double(start) && current.map(1.0) == double(stop) && current.isFolded() == folded &&
                current.foldDepth() == scale)
                map = current;
            else if (!flat)
                map.setLinear(math::Vector2d(0, start), math::Vector2d(1, stop));
            map.setFolded(folded);
        }
        map.setFoldDepth(scale);
        for (Ruler* ruler : {first, second}) {
            if (!sameLinearMap(ruler->interpolator(), map))
                ruler->setInterpolator(map);
            ruler->setUnit(unit);
            if (ruler->focusProxy() != mViewWidget)
                ruler->setFocusProxy(mViewWidget);
            ruler->setAxis(axis);
            ruler->update();
        }
    } catch (const Exception& e) {
        HLogger::warn(QStringLiteral("Exception received in ") + name + QStringLiteral(" : ") + e.message());
    }
}

void HViewFrame::AdjustStartStop(int axisKind, float& start, float& stop, bool& swapped)
{
    adjustStartStop(axisKind, start, stop, swapped, nullptr);
}

void HViewFrame::adjustStartStop(int axisKind, float& start, float& stop, bool& swapped, const RulerContext* given)
{
    if (!mView)
        return;
    try {
        param::Transaction guard;
        config::File& file = given ? *given->file : frameFile(mView->fileKey());
        config::Config& config = file.config();
        config::Scan& scan = given ? *given->scan : frameScan(mView->fileKey(), mView->scanId());
        const int reference = int(config.inspection().encodedAxisReference.get().value());
        float* const values[] = {&start, &stop};
        switch (axisKind) {
        case enums::Axis::X:
        case enums::Axis::Y: {
            session::CursorPos* point = firstPointOf(mView->masterCursor());
            const param::Context context = param::Context(&point->encoderContextMatrix);
            const param::TransformStack scanFrame = scan.transform(context);
            const param::TransformStack wedgeFrame = wedgePositionOf(scan).transform(context);
            const bool x = axisKind == enums::Axis::X;
            for (float* v : values) {
                const math::Point3d p = x ? math::Point3d(*v, 0, 0) : math::Point3d(0, *v, 0);
                const math::Point3d onPart = scanFrame.map(p);
                if (reference == 0) {
                    const math::Point3d onWedge = wedgeFrame.inverseMap(onPart);
                    *v = float(x ? onWedge.x() : onWedge.y());
                } else if (reference == 1) {
                    *v = float(x ? onPart.x() : onPart.y());
                }
            }
            if (x && isMergedView(mView->viewType())) {
                start -= float(point->indexEncoder());
                stop -= float(point->indexEncoder());
            }
            break;
        }
        case enums::Axis::SCAN_ENCODER:
        case enums::Axis::INDEX_ENCODER: {
            config::WedgePosition& wedge = wedgePositionOf(scan);
            const bool scanAxis = axisKind == enums::Axis::SCAN_ENCODER;
            for (float* v : values) {
                const math::Point3d origin =
                    scanAxis ? encoderOrigin(config, wedge, 0.0, *v) : encoderOrigin(config, wedge, *v, 0.0);
                *v = float(scanAxis ? origin.y() : origin.x());
            }
            break;
        }
        default:
            break;
        }
        const int travel = int(scan.travelMode.get().value());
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
        const bool lengthKind = axisKind == enums::Axis::X || axisKind == enums::Axis::Y ||
                                axisKind == enums::Axis::Z || axisKind == enums::Axis::SCAN_ENCODER ||
                                axisKind == enums::Axis::INDEX_ENCODER ||
                                (axisKind == enums::Axis::METAL_PATH && (travel == 0 || travel == 1));
        if (frameUnitSystem() == 1 && lengthKind) {
            start = float(start * inchPerMillimetre);
            stop = float(stop * inchPerMillimetre);
        }
        static const int flatDepthTypes[] = {0, 9, 15, 16, 20, 23, 27, 29, 31, 38, 39, 42, 45, 46};
        const bool depthConverted = std::find(std::begin(flatDepthTypes), std::end(flatDepthTypes),
                                              mView->viewType()) == std::end(flatDepthTypes);
        if (axisKind == enums::Axis::Z && depthConverted) {
            session::CursorPos* point = firstPointOf(mView->masterCursor());
            const float theta = float(point->angleValue() * M_PI / 180.0);
            if (!scan.isCircumferentialOnPipe()) {
                start *= std::cos(theta);
                stop *= std::cos(theta);
            } else {
                const double radius = frameDisplayValue(config.part().radius);
                const double thickness = frameDisplayValue(config.part().thickness);
                const double critical = std::asin((radius - thickness) / radius);
                double leg = 0.0;
                double fold = 0.0;
                const double rc = radius * std::cos(double(theta));
                if (double(theta) <= critical) {
                    leg = rc - std::sqrt(rc * rc - thickness * (2.0 * radius - thickness));
                    fold = thickness;
                } else {
                    leg = rc;
                    fold = radius * (1.0 - std::sin(double(theta)));
                }
                if (leg > 0.0) {
                    for (float* v : values) {
                        const double path = *v;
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
    if (start == stop)
        stop = start + 1.0f;
    if (stop < start) {
        std::swap(start, stop);
        swapped = true;
    }
}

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
                config::File& file = frameFile(mView->fileKey());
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
                        value = (scanAxis ? scanPosition : indexPosition) / 1000.0;
                    }
                    mIndicatorTimer.start();
                }
                config::Scan& scan = frameScan(mView->fileKey(), mView->scanId());
                const math::Point3d origin = scanAxis ? encoderOrigin(file.config(), wedgePositionOf(scan), 0.0, value)
                                                      : encoderOrigin(file.config(), wedgePositionOf(scan), value, 0.0);
                value = scanAxis ? origin.y() : origin.x();
            } else if (kind == enums::Axis::X) {
                color = Qt::red;
                shape = Ruler::RoundShape;
                const int reference = encodedAxisReference();
                if (reference == 0) {
                    value = 0.0;
                } else if (reference == 1) {
                    config::Scan& scan = frameScan(mView->fileKey(), mView->scanId());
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
                const bool encoder = kind == enums::Axis::SCAN_ENCODER || kind == enums::Axis::INDEX_ENCODER;
                color = encoder ? QColor(Qt::blue) : QColor(Qt::red);
                shape = encoder ? Ruler::BoxShape : Ruler::RoundShape;
            }
        }
        ruler->setIndicatorColor(Ruler::CursorIndicator, color);
        ruler->setIndicatorShape(Ruler::CursorIndicator, shape);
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

void HViewFrame::SlotRulerOptionChanged()
{
    int flags = 0;
    bool changed = false;
    try {
        param::Transaction guard;
        if (!mRulerOptionBreaker->value().toBool())
            return;
        mRulerOptionBreaker->setValue(BaseType<bool>(false));
        session::View2dData* model = findModel();
        if (!model)
            return;
        const session::ViewOptions2dData& o = model->options;
        const bool bits[] = {o.topRuler.get().value(),   o.bottomRuler.get().value(),  o.leftRuler.get().value(),
                             o.rightRuler.get().value(), o.verticalGrid.get().value(), o.horizontalGrid.get().value(),
                             o.dots.get().value(),       o.circularRuler.get().value()};
        for (int i = 0; i < 8; ++i) {
            if (bits[i])
                flags |= 1 << i;
        }
        changed = flags != (mRulerFlags & 0xFF);
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("SlotRulerOptionChanged error: ") + e.message());
        changed = false;
    }
    if (changed)
        SetShowHideRulersGrid(flags);
}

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
        if (std::find(std::begin(gridInImage), std::end(gridInImage), type) != std::end(gridInImage))
            mView->requestClear();
        gridEnabled = !isTofdView(type);
    }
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
    if (mView)
        mView->requestViewThreadSettingsUpdate();
}

void HViewFrame::slotRulerTicksChanged()
{
    if (!mView)
        return;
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
