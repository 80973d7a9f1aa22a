#include "views/class/HView.h"

#include "config/Config.h"
#include "config/inspection/EncodersConfig.h"
#include "config/file/File.h"
#include "config/scan/Scan.h"
#include "datasource/extractor/ExtractorSettings.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "views/class/merged/MergedPlacement.h"
#include "views/process/BoxStripes.h"
#include "views/process/Roundings.h"
#include "views/process/ViewLookups.h"

#include <algorithm>
#include <cmath>

using namespace zor;

void HView::extractBoxStripes(const param::Transaction&, datasource::ExtractorSettings& settings)
{
    try {
        param::Transaction guard;
        session::Cursor* master = masterCursor();
        if (!master)
            throw param::ChildNotFoundException(QStringLiteral("No master cursor"));
        // A box has four points; a one-point master leaves the view empty.
        if (master->pointQty.get().value() < 4) {
            settings.stripes.clear();
            return;
        }
        const session::CursorPos* p0 = master->point[0u];
        settings.dataGate.threshold = hcl::Bucket(amplitudeToSample16(p0->amplitude()));
        settings.dataGate.absolute = bool(master->isAbsoluteTriggered.get().value());
        config::Scan& scan = view::viewScan(mDataDims);
        const int beamQty = int(scan["beamQty"]->value().toInt());
        const unsigned buckets = unsigned(scan["bucketsPerBeam"]->value().toUInt());
        BoxStripeBox box;
        box.x0 = p0->scanCoordinate(0);
        box.x2 = master->point[2u]->scanCoordinate(0);
        box.z0 = p0->scanCoordinate(2);
        box.z1 = master->point[1u]->scanCoordinate(2);
        const double w = box.x2 - box.x0;
        const double d = box.z1 - box.z0;
        // A zone the user left flat (a line along one column or row, or a point) holds the cells it crosses. One
        // still at the origin on both axes has not been placed yet: measured there, a box on this view would take
        // the buckets nearest the origin for its peak.
        if (w < 0.0 || d < 0.0 || !std::isfinite(w) || !std::isfinite(d) ||
            (w == 0.0 && d == 0.0 && box.x0 == 0.0 && box.z0 == 0.0))
            return;
        if (MDataSizeChanged)
            (this->*MDataSizeChanged)();
        int stripes = mViewState.samplesPerLine;
        const QVector<config::Scan::InterExitPoint>& exits = scan.interExitPointList.get();
        double origin = box.x0;
        double extent = w;
        int axis = -1;
        switch (mViewType) {
        case 14:
        case 21:
        case 28:
            mDepthWindowStart = box.z0;
            mDepthWindowEnd = std::fabs(d);
            axis = 0;
            break;
        case 16:
        case 20:
        case 29:
            mDepthWindowStart = box.x0;
            mDepthWindowEnd = std::fabs(w);
            axis = 2;
            break;
        case 37:
        case 41:
            if (!exits.isEmpty()) {
                double last = 0.0;
                view::merged::beamsSpan(exits, true, origin, last);
                extent = last - origin;
                // As many stripes as the cumulated picture gives a line, so that each lies on the cell the ruler
                // reads its X at.
                const view::merged::Extent line = view::merged::extentOf(mDataDims);
                const config::EncodersConfig::Encoder& index = view::viewFile(mDataDims).config().encoders().indexAxis;
                const auto total = unsigned(truncation(index.stop.get().value() - index.start.get().value() + extent));
                stripes = total == 0                 ? stripes
                          : mDataDims.spansBeamPaths ? std::max(view::merged::spanBuckets(line, stripes), 1)
                                                     : int(std::ceil(extent / total * stripes));
            }
            mDepthWindowStart = box.z0;
            mDepthWindowEnd = std::fabs(d);
            axis = 0;
            break;
        default:
            break;
        }
        requireBoxExitPoints(exits.size(), beamQty);
        QVector<BoxStripeBeam> beams;
        beams.reserve(exits.size());
        for (const config::Scan::InterExitPoint& exit : exits)
            beams.append({exit.startPoint.x(), exit.startPoint.z(), exit.stopPoint.x(), exit.stopPoint.z()});
        settings.stripes = computeBoxStripes(beams, buckets, box, stripes, axis, origin, extent);
        settings.noCellIsNoData = true;
    } catch (const param::ChildNotFoundException&) {
        settings.stripes.clear();
    }
}
