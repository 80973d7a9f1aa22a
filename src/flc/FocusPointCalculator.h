#pragma once

#include "flc/FocalLawsContext.h"
#include "flc/FocalLawTxRx.h"
#include "flc/Result.h"

#include <QSharedPointer>
#include <QVector>

namespace zor::flc {

class Focalisator;

// Runs the focaliser of a scan over its law list.
class FocusPointCalculator
{
public:
    FocusPointCalculator(QSharedPointer<FocalLawsContext> context, QVector<FocalLawTxRx>* laws);
    virtual ~FocusPointCalculator();

    Result calculate();

private:
    QSharedPointer<FocalLawsContext> m_context;
    QVector<FocalLawTxRx>* m_laws;
    QSharedPointer<Focalisator> m_focaliser;
};

} // namespace zor::flc
