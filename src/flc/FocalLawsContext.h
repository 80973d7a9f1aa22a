#pragma once

#include "flc/FocalLawTxRx.h"
#include "flc/ProbeEntry.h"

#include <QVector>

namespace zor::flc {

struct ScanSetup;

// What a computation shares with its focaliser.
struct FocalLawsContext
{
    const ScanSetup* setup = nullptr;
    QVector<FocalLawTxRx>* laws = nullptr;
    const ProbeList* probes = nullptr;
};

} // namespace zor::flc
