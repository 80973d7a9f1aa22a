#pragma once

#include "flc/ElementDelay.h"

#include <QVector>

namespace zor::flc {

// Delays of one half of a focal law, in nanoseconds.
struct FocalLawDelay
{
    qint32 beamDelay = 0;
    double wedgeTime = 0.0;
    double partTime = 0.0;
    QVector<ElementDelay> delays;
};

} // namespace zor::flc
