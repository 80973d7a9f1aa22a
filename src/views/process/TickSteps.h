#pragma once

#include <QPair>
#include <QVector>

using TickStepPairs = QVector<QPair<double, double>>;

// Consecutive pairs of a series of tick steps.
inline TickStepPairs tickStepPairsOf(const QVector<double>& series)
{
    TickStepPairs pairs;
    for (int i = 0; i + 1 < series.size(); ++i)
        pairs.append(qMakePair(series[i], series[i + 1]));
    return pairs;
}

// The 1-2-5 series from 0.0001 to 50000.
static const TickStepPairs decimalTickSteps =
    tickStepPairsOf({0.0001, 0.0002, 0.0005, 0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1,  0.2,   0.5,   1,    2,
                     5,      10,     20,     50,    100,   200,   500,  1000, 2000, 5000, 10000, 20000, 50000});

// The same with binary fractions of an inch (1/64 to 1/4) in place of 0.01 to 0.2.
static const TickStepPairs fractionalTickSteps = tickStepPairsOf(
    {0.0001, 0.0002, 0.0005, 0.001, 0.002, 0.005, 0.015625, 0.03125, 0.0625, 0.125, 0.25,  0.5,   1,    2,
     5,      10,     20,     50,    100,   200,   500,      1000,    2000,   5000,  10000, 20000, 50000});

// The index of the pair whose [lower, upper) holds the step; -1 when none does.
inline int tickStepPairIndex(const TickStepPairs& pairs, double step)
{
    for (int i = 0; i < pairs.size(); ++i) {
        if (step >= pairs[i].first && step < pairs[i].second)
            return i;
    }
    return -1;
}
