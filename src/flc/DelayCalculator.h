#pragma once

#include "flc/DelaySettings.h"
#include "flc/FocalLawDelayTxRx.h"
#include "flc/FocalLawTxRx.h"
#include "flc/Result.h"

#include <QVector>

namespace zor::flc {

// Turns computed focal laws into per-element transmit and receive delays in whole nanoseconds.
class DelayCalculator
{
public:
    virtual ~DelayCalculator() = default;

    void init(const QVector<FocalLawTxRx>* laws, QVector<FocalLawDelayTxRx>* delays, const DelaySettings* settings);
    // Fails with InvalidArguments (index: the law, value: the half) on the first half whose times cannot be delays.
    Result calculate();

    // Time in us of an element's path in the part (natural focusing: to the beam's wave front).
    double elementTime(const FocalLaw& half, int element) const;
    math::Vector3d wedgeDelayShift(const FocalLaw& half, int lawIndex, double wedgeVelocity) const;
    // InvalidArguments, with every element delay invalid and 0, when a time is not finite or a delay would not fit
    // in 32 bits (a velocity of 0, say).
    static Error::E delaysFromTimes(const QVector<double>& times, const FocalLaw& half, FocalLawDelay& delay);

private:
    void calculateHalfWithoutWedge(int side, Result& result);
    void calculateHalfWithWedge(int side, double wedgeVelocity, Result& result);

    const QVector<FocalLawTxRx>* m_laws = nullptr;
    QVector<FocalLawDelayTxRx>* m_delays = nullptr;
    const DelaySettings* m_settings = nullptr;
    QVector<double> m_times;
};

} // namespace zor::flc
