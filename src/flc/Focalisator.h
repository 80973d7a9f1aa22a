#pragma once

#include "flc/FocalLawTxRx.h"
#include "flc/ProbeEntry.h"

#include <QVector>

namespace zor::flc {

struct ScanSetup;

// Places the focus point, exit point and nominal angle of every focal law; throws a bare Error::E.
class Focalisator
{
public:
    Focalisator(const ScanSetup* setup, QVector<FocalLawTxRx>* laws, const ProbeList* probes)
        : setup(setup)
        , laws(laws)
        , probes(probes)
    {}
    virtual ~Focalisator() = default;

    virtual void computeFocusPoints() = 0;

protected:
    const ScanSetup* setup;
    QVector<FocalLawTxRx>* laws;
    const ProbeList* probes;
};

} // namespace zor::flc
