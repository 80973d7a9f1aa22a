#include "views/class/merged/MergedPlacement.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/inspection/EncodersConfig.h"
#include "config/scan/Scan.h"
#include "datasource/cumulator/CumulatorSettings.h"
#include "datasource/reader/ReaderSettings.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Gate.h"
#include "session/view/View2dData.h"
#include "views/process/AxisLimits.h"
#include "views/process/ViewDataDims.h"
#include "views/process/ViewLookups.h"
#include "views/process/ViewState.h"

#include <cmath>

namespace zor::view::merged {

Extent extentOf(const ViewDataDims& dims)
{
    Extent extent;
    const config::Scan& scan = viewScan(dims);
    extent.singleBeam = scan.isUT();
    const QVector<config::Scan::InterExitPoint>& exits = scan.interExitPointList.get();
    if (!exits.isEmpty()) {
        extent.minExitX = config::Scan::InterExitPointList::minExitX(exits);
        extent.maxExitX = config::Scan::InterExitPointList::maxExitX(exits);
    }
    const config::EncodersConfig::Encoder& index = viewFile(dims).config().encoders().indexAxis;
    extent.indexStart = index.start.get().value();
    extent.indexStop = index.stop.get().value();
    return extent;
}

void indexLimits(const ViewDataDims& dims, float& start, float& end)
{
    const Extent extent = extentOf(dims);
    start = float(extent.indexStart + extent.minExitX);
    end = float(extent.indexStop + extent.maxExitX);
}

int indexPixels(const ViewState& state)
{
    return state.orientation == 0 || state.orientation == 1 ? state.imageHeight : state.imageWidth;
}

int spanBuckets(const Extent& extent, int pixels)
{
    if (extent.singleBeam)
        return 1;
    const double whole = extent.span() + extent.travel();
    if (!(whole > 0.0))
        return pixels;
    return int(std::trunc(extent.span() / whole * pixels));
}

void mergedLimits(const ViewDataDims& dims, ViewState& state, bool horizontal, float& start, float& end)
{
    if (state.orientation > 3)
        return;
    const bool upright = state.orientation <= 1;
    if (upright == horizontal)
        FindHLimitsForScanAxis(dims, state, start, end);
    else
        indexLimits(dims, start, end);
}

bool masterEncoders(const ViewDataDims& dims, double& index, double& scan)
{
    session::Cursor& master = viewMasterCursor(dims);
    if (master.pointQty.get().value() == 0)
        return false;
    index = master.point[0u]->indexEncoder();
    scan = master.point[0u]->scanEncoder();
    return true;
}

void everyFrame(const ViewDataDims& dims, datasource::ReaderSettings& settings)
{
    settings.frameIds.clear();
    const auto frames = qint64(viewFile(dims).config().encoders().frameQty.get().value());
    settings.frameIds.reserve(int(std::max<qint64>(frames, 0)));
    for (qint64 f = 0; f < frames; ++f)
        settings.frameIds.append(quint32(f));
}

void fillCumulator(const ViewDataDims& dims, bool depthDisplay, double cells, datasource::CumulatorSettings& settings)
{
    const Extent extent = extentOf(dims);
    const config::EncodersConfig& encoders = viewFile(dims).config().encoders();
    settings.indexPoints = cells;
    settings.sliceCount = qint32(encoders.frameQty.get().value());
    settings.scanPositions = qint32(encoders.scanAxis.frameQty.get().value());
    settings.scanOrigin = encoders.scanAxis.firstFramePos.get().value();
    settings.scanStep = encoders.scanAxis.step.get().value();
    settings.exitSpan = extent.span();
    settings.indexOrigin = encoders.indexAxis.firstFramePos.get().value();
    settings.indexStep = encoders.indexAxis.step.get().value();
    settings.indexLength = extent.travel();
    bool leadingFlank = false;
    if (const auto* gate = dynamic_cast<const session::Gate*>(viewModel(dims).masterCursor.tryItem()))
        leadingFlank = int(gate->triggeredBy.get().value()) == 1;
    settings.earliestDataGate = depthDisplay && leadingFlank;
    settings.refreshOnProgress = !extent.singleBeam;
}

} // namespace zor::view::merged
