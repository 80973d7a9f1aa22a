/*
 * Converts one end of a 2D view's palette between palette percent and depth. Everything rests on
 * depthLimits(), which picks the span: gate points for top and end views, the scan's depth
 * positions for C-scan and scrolling thickness views, else zero to the part's thickness. The
 * conversions and the limit getters call it anew each time, so they follow a moved gate or another
 * scan. The constructor and the slot add dependencies on the same sources.
 */
#include "session/view/DepthThreshold.h"

#include "config/Config.h"
#include "config/part/Part.h"
#include "config/scan/Scan.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/view/View2dData.h"
#include "session/view/ViewOptions2dData.h"

#include <QCoreApplication>

namespace zor::session {

DepthThreshold::DepthThreshold(ViewOptions2dData* options, const QString& name, bool isLow)
    : ConvertedPaletteThreshold(options, name, isLow)
{
    param::Transaction guard;
    View2dData* view = options->view();
    // The reference cursor decides in depthSource() between the scan's absolute and relative
    // positions.
    addDependency(&view->referenceCursor);
    view->masterCursor.connectAffected(this, SLOT(slotConnectToScanRef()));
    // Covers the gate present at construction; the connection above serves later changes of
    // masterCursor.
    slotConnectToScanRef();
}

DepthThreshold::~DepthThreshold() = default;

QString DepthThreshold::uiNameShort() const
{
    return QCoreApplication::translate("zor::session::DepthThreshold", "Palette Depth %1")
        .arg(mIsLow ? QCoreApplication::translate("zor::session::DepthThreshold", "Low")
                    : QCoreApplication::translate("zor::session::DepthThreshold", "High"));
}

QString DepthThreshold::uiNameLong() const
{
    return uiNameShort();
}

QString DepthThreshold::helpString() const
{
    return QCoreApplication::translate("zor::session::DepthThreshold", "Depth of the %1 color of the palette.")
        .arg(mIsLow ? QCoreApplication::translate("zor::session::DepthThreshold", "lowest")
                    : QCoreApplication::translate("zor::session::DepthThreshold", "highest"));
}

QString DepthThreshold::helpFile() const
{
    return QStringLiteral("help/en/view_palette_depth.html");
}

bool DepthThreshold::isEnabled(const param::Param* /*child*/) const
{
    // Unlike amplitude, depth has to be chosen: a disabled depthPathMode turns this threshold off.
    const auto& mode = mOptions->depthPathMode;
    return mode.enabled && mode.isDepth() && mOptions->palettePos.enabled;
}

DepthThreshold::TType DepthThreshold::step() const
{
    return TType(0.1);
}

QString DepthThreshold::validationText() const
{
    return QCoreApplication::translate("Parameter::ViewOptions2dData",
                                       "Palette depth threshold must be between %1 and %2.")
        .arg(QString::number(min().value(), 'g'), QString::number(max().value(), 'g'));
}

// Null means that the view kind has no depth source of its own, and depthLimits() then keeps its
// defaults. A missing scan throws instead, so the two cases stay apart.
param::LeafT<datatype::Position>* DepthThreshold::depthSource(bool high) const
{
    param::Transaction guard;
    View2dData* view = mOptions->view();
    Cursor* gate = view->masterCursor.item();
    // For gate-based views the low limit comes from point 0 and the high limit from point 3.
    const unsigned point = high ? 3u : 0u;
    switch (view->viewKind()) {
    case enums::View2dType::TOP:
    case enums::View2dType::SCROLLING_TOP:
    case enums::View2dType::ENCODED_TOP:
    case enums::View2dType::MERGED_TOP:
    case enums::View2dType::MERGED_TOP_ENCODED:
        return &gate->point[point]->userPos.zUser;
    case enums::View2dType::END:
    case enums::View2dType::SCROLLING_END:
    case enums::View2dType::ENCODED_END:
        return &gate->point[point]->userPos.xUser;
    case enums::View2dType::SCROLLING_THICKNESS_B_SCAN:
    case enums::View2dType::C_SCAN:
    case enums::View2dType::SCROLLING_C_SCAN:
    case enums::View2dType::ENCODED_C_SCAN:
    case enums::View2dType::MERGED_C_SCAN:
    case enums::View2dType::MERGED_C_SCAN_ENCODED: {
        config::Scan* scan = mOptions->namedScan();
        if (!scan)
            throw param::ChildNotFoundException(view->path() + QStringLiteral(": no scan \"") +
                                                QString(view->scanRefId.get()) + QLatin1Char('"'));
        const bool relative = !view->referenceCursor.isDefault();
        if (high)
            return relative ? static_cast<param::LeafT<datatype::Position>*>(&scan->maximumRelativeDepthPosition)
                            : &scan->maximumDepthPosition;
        return relative ? static_cast<param::LeafT<datatype::Position>*>(&scan->minimumRelativeDepthPosition)
                        : &scan->minimumDepthPosition;
    }
    default:
        return nullptr;
    }
}

param::LeafT<datatype::Position>* DepthThreshold::lowDepthSource() const
{
    return depthSource(false);
}

param::LeafT<datatype::Position>* DepthThreshold::highDepthSource() const
{
    return depthSource(true);
}

bool DepthThreshold::scanFollowsPipeCircumference() const
{
    param::Transaction guard;
    config::Scan* scan = mOptions->namedScan();
    try {
        return scan && scan->isCircumferentialOnPipe();
    } catch (const zor::Exception&) {
        // A scan that can't answer counts as not circumferential.
        return false;
    }
}

// Starts from 0 to the part's thickness, or 0 to 0 without a config, and replaces that by the
// sources where they exist. A circumferential scan on a pipe keeps the defaults. With ui set,
// values are read through uiLeaf().
void DepthThreshold::depthLimits(double& low, double& high, bool ui) const
{
    param::Transaction guard;
    low = 0.0;
    high = 0.0;
    config::Config* config = mOptions->config();
    if (config) {
        const param::LeafT<datatype::Length>& thickness = config->part().thickness;
        high = ui ? thickness.uiLeaf()->get().value() : thickness.get().value();
    }
    if (scanFollowsPipeCircumference())
        return;
    try {
        param::LeafT<datatype::Position>* lowSource = lowDepthSource();
        param::LeafT<datatype::Position>* highSource = highDepthSource();
        // Both sources are looked up and the low value is read before high changes, and high is
        // assigned only once its own read has succeeded. An exception thus leaves the whole
        // default span, never one limit of each kind.
        const double lowValue = lowSource ? (ui ? lowSource->uiLeaf() : lowSource)->get().value() : 0.0;
        if (highSource)
            high = (ui ? highSource->uiLeaf() : highSource)->get().value();
        low = lowValue;
    } catch (const zor::Exception&) {
        low = 0.0;
    }
}

double DepthThreshold::lowDepthLimit() const
{
    double low = 0.0;
    double high = 0.0;
    depthLimits(low, high, false);
    return low;
}

double DepthThreshold::highDepthLimit() const
{
    double low = 0.0;
    double high = 0.0;
    depthLimits(low, high, false);
    return high;
}

// The Ui getters pass true and give the values of the uiLeaf() side; the conversions below work
// with the other set.
double DepthThreshold::lowDepthLimitUi() const
{
    double low = 0.0;
    double high = 0.0;
    depthLimits(low, high, true);
    return low;
}

double DepthThreshold::highDepthLimitUi() const
{
    double low = 0.0;
    double high = 0.0;
    depthLimits(low, high, true);
    return high;
}

double DepthThreshold::toThresholdValue(double palettePercent) const
{
    double low = 0.0;
    double high = 0.0;
    depthLimits(low, high, false);
    // A span of zero (a flat gate, a part without thickness) shows every threshold at the low limit.
    if (high == low)
        return low;
    // The palette runs from 0 to 200: with limits 2 and 12, a percent of 50 gives 2 + 50 / 200 *
    // 10 = 4.5.
    return low + palettePercent / 200.0 * (high - low);
}

double DepthThreshold::toPalettePercent(double value) const
{
    double low = 0.0;
    double high = 0.0;
    depthLimits(low, high, false);
    // Back from 4.5: (4.5 - 2) / 10 * 200 = 50. A zero span is left to divide by zero, since
    // setValue() recognises the non-finite result and refuses the write; a finite substitute would
    // be written to the range leaf.
    return (value - low) / (high - low) * 200.0;
}

void DepthThreshold::slotConnectToScanRef()
{
    try {
        param::Transaction guard;
        param::LeafT<datatype::Position>* low = lowDepthSource();
        param::LeafT<datatype::Position>* high = highDepthSource();
        // Both sources or neither: a view kind without them keeps just the dependencies added by
        // the constructors.
        if (low && high) {
            addDependency(low);
            addDependency(high);
        }
    } catch (const zor::Exception&) {
        // No gate or scan yet: the next change of the data gate connects again.
    }
}

} // namespace zor::session
