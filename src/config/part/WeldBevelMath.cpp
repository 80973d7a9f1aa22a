#include "config/part/WeldBevelMath.h"

#include "config/part/Part.h"
#include "config/part/Weld.h"
#include "ptwutils/lib/HLogger.h"

#include <QCoreApplication>

#include <cmath>

namespace zor::config::weldbevel {

namespace {

void logNoPart(const Weld& weld, const char* where)
{
    HLogger::fatal(QStringLiteral("Can't get values from parent in %1 : %2")
                       .arg(QLatin1String(where), weld.path() + QStringLiteral(" is not the weld of a part")));
}

} // namespace

bool partThickness(const Weld& weld, const char* where, double& thickness)
{
    const Part* part = weld.part();
    if (!part) {
        logNoPart(weld, where);
        return false;
    }
    thickness = part->thickness.get().value();
    return true;
}

void watchThickness(param::LeafOutput<datatype::Length>& output, const Weld& weld, const char* where)
{
    if (Part* part = weld.part())
        output.addInput(&part->thickness);
    else
        logNoPart(weld, where);
}

double straightBevelHeight(double width, double rootGap, double angle)
{
    const float argument = float((90.0 - angle) * 3.141592653589793 / 180.0);
    const float tangent = std::tan(argument);
    return (width - rootGap * 0.5) * double(tangent);
}

bool rootFace(const Weld& weld, const char* where, const param::LeafOutput<datatype::Length>& top,
              const param::LeafOutput<datatype::Length>& bottom, double& face)
{
    double thickness = 0.0;
    if (!partThickness(weld, where, thickness))
        return false;
    const double topHeight = top.get().value();
    const double bottomHeight = bottom.get().value();
    face = thickness - (topHeight + bottomHeight);
    return true;
}

int validateRootFace(const param::LeafOutput<datatype::Length>& face, QString& reason, const char* context,
                     const char* advice)
{
    // The range check's own text would come before the face's advice.
    QString none;
    if (face.param::LeafOutput<datatype::Length>::validate(none) != 0)
        return 2;
    if (!reason.isNull())
        reason += QCoreApplication::translate(context, advice);
    return 0;
}

} // namespace zor::config::weldbevel
