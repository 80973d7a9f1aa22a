#pragma once

#include "flc/DelaySettings.h"
#include "flc/FocalLawDelayTxRx.h"
#include "flc/FocalLawTxRx.h"

#include <QVector>

namespace zor::flc {

// Turns computed focal laws into per-element transmit and receive delays in whole nanoseconds.
class DelayCalculator
{
public:
    virtual ~DelayCalculator() = default;

    void init(const QVector<FocalLawTxRx>* laws, QVector<FocalLawDelayTxRx>* delays, const DelaySettings* settings);
    void calculate();

    // Time in us of an element's path in the part (natural focusing: to the beam's wave front).
    double elementTime(const FocalLaw& half, int element) const;
    math::Vector3d wedgeDelayShift(const FocalLaw& half, int lawIndex, double wedgeVelocity) const;
    static void delaysFromTimes(const QVector<double>& times, const FocalLaw& half, FocalLawDelay& delay);

private:
    void calculateHalfWithoutWedge(int side);
    void calculateHalfWithWedge(int side, double wedgeVelocity);

    const QVector<FocalLawTxRx>* m_laws = nullptr;
    QVector<FocalLawDelayTxRx>* m_delays = nullptr;
    const DelaySettings* m_settings = nullptr;
    QVector<double> m_times;
};

} // namespace zor::flc
