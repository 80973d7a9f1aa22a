#include "session/IndexReading.h"

#include "config/Config.h"
#include "config/inspection/Inspection.h"
#include "config/probe/Probe.h"
#include "config/scan/Scan.h"
#include "config/wedge/WedgePosition.h"
#include "param/ChildNotFoundException.h"
#include "param/leaf/LeafUI.h"
#include "ptwutils/lib/Exception.h"
#include "session/CursorPos.h"

#include <QtGlobal>

namespace zor::session {

double indexAxisReading(CursorPos& point, config::Scan& scan, double x, bool placedAtIndex)
{
    const config::Config* config = point.config();
    if (!config)
        throw param::ChildNotFoundException(QStringLiteral("The point's file has no configuration"));
    auto* probe = dynamic_cast<config::Probe*>(scan.probeNameTx.item());
    if (!probe || !probe->wedgePos)
        throw param::ChildNotFoundException(QStringLiteral("The scan's probe has no wedge position"));
    const int reference = int(config->inspection().encodedAxisReference.get().value());
    const param::Context context = param::Context(&point.encoderContextMatrix);
    // Back to the wedge at rest, then where the encoders put it on the part.
    const math::Point3d onPart = scan.transform(context).map(scan.transform(0).inverseMap(math::Point3d(x, 0, 0)));
    double reading = x;
    if (reference == 0)
        reading = probe->wedgePos->transform(context).inverseMap(onPart).x();
    else if (reference == 1)
        reading = onPart.x();
    // The part's frame moved by the encoders holds the index position once; the wedge's holds none.
    if (placedAtIndex && reference == 1)
        reading -= point.indexEncoder();
    else if (!placedAtIndex && reference == 0)
        reading += point.indexEncoder();
    return reading;
}

bool spreadBeamReading(CursorPos& point, double& reading)
{
    config::Scan* scan = point.scanOrNull();
    if (!scan)
        return false;
    const QVector<config::Scan::InterExitPoint>& exits = scan->interExitPointList.get();
    if (exits.isEmpty())
        return false;
    const double first = config::Scan::InterExitPointList::minExitX(exits);
    const double last = config::Scan::InterExitPointList::maxExitX(exits);
    const int beams = exits.size();
    // The beams follow the exits' order across the span; a scan whose exits run backwards spreads them backwards.
    const bool reversed = exits.first().startPoint.x() > exits.last().stopPoint.x();
    const int beam = qBound(0, point.focalLaw(), beams - 1);
    const double share = beams > 1 ? double(reversed ? beams - 1 - beam : beam) / double(beams - 1) : 0.5;
    try {
        reading = indexAxisReading(point, *scan, point.indexEncoder() + first + share * (last - first), true);
    } catch (const Exception&) {
        // Without the wedge's place the reading falls back on the point's X.
        return false;
    }
    return true;
}

QString positionText(CursorPos& point, double reading)
{
    param::Leaf& leaf = point.userCoordinateLeaf(0);
    auto* shown = dynamic_cast<param::LeafUI<datatype::Position>*>(leaf.uiLeaf());
    const param::Leaf& format = shown ? static_cast<param::Leaf&>(*shown) : leaf;
    const double value = shown ? shown->normalise(shown->toUi(datatype::Position(reading))).value() : reading;
    const int decimals = format.decimals();
    return format.withUnit(QString::number(value, 'f', decimals < 0 ? 0 : decimals));
}

} // namespace zor::session
