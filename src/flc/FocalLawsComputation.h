#pragma once

#include "flc/FocalLawTxRx.h"
#include "flc/ProbeEntry.h"
#include "flc/Result.h"

#include <QVector>

#include <array>
#include <memory>

namespace zor::flc {

class FocalLawsCalculator;
class FocusPointCalculator;
class ProbePlacement;
struct ProbeSetup;
struct ScanSetup;

// One run of the focal-law computation over placed probes. The constructor validates and sizes the
// laws and throws a Result when the set-up is refused.
class FocalLawsComputation
{
public:
    FocalLawsComputation(const ScanSetup* setup, ProbePlacement* tx, ProbePlacement* rx, QVector<FocalLawTxRx>* laws,
                         bool fullAperturePr);
    ~FocalLawsComputation();

    Result run();

    // The number of focal laws a set-up asks for.
    static int lawCount(const ScanSetup& setup);

private:
    Result validate(bool fullAperturePr) const;
    void markActiveElements(int law, bool useMasks);
    void updateApertureCentres(int law);

    const ScanSetup* m_setup;
    quint32 m_txElementCount;
    quint32 m_rxElementCount;
    quint32 m_probeCount;
    std::array<double, 3> m_velocities{};
    std::array<ProbePlacement*, 2> m_placements;
    ProbeList m_probes;
    QVector<FocalLawTxRx>* m_laws;
    std::unique_ptr<FocusPointCalculator> m_focusPointCalculator;
    std::unique_ptr<FocalLawsCalculator> m_focalLawsCalculator;
};

// Computes the focal laws of a scan into the list, reusing the storage of the laws it holds; a refused set-up
// leaves it empty. txSetup and rxSetup may be the same record.
Result calculateFocalLaws(const ScanSetup& setup, const ProbeSetup& txSetup, const ProbeSetup& rxSetup,
                          QVector<FocalLawTxRx>& laws, bool fullAperturePr);

} // namespace zor::flc
