#pragma once

#include "flc/FocalLawsContext.h"

#include <QSharedPointer>

namespace zor::flc {

class Focalisator;
class InterfacePositionCalculator;

// The focaliser for a scan set-up; throws a bare Error::E (22, 23 or 24) when there is none.
QSharedPointer<Focalisator> createFocalisator(const QSharedPointer<FocalLawsContext>& context);

// The calculator of a contact surface; null for an unknown surface.
QSharedPointer<InterfacePositionCalculator> createInterfacePositionCalculator(qint32 contactSurface);

} // namespace zor::flc
