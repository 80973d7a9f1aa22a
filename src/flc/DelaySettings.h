#pragma once

#include <QList>

namespace zor::flc {

struct DelaySettings
{
    bool rxHasWedge = false;
    bool txHasWedge = false;
    double partVelocity = 0.0;
    double rxWedgeVelocity = 0.0;
    double txWedgeVelocity = 0.0;
    QList<double> wedgeDelayCorrections; // us, one per focal law or none
};

} // namespace zor::flc
