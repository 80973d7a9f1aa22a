/*
 * Reads the flag from the selected device at each recalculation. A lookup that throws a
 * zor::Exception is stored as false and still returns true, so a tree without hardware gets a
 * plain answer.
 */
#include "config/inspection/FullAperturePrAvailable.h"

#include "config/inspection/Inspection.h"

FullAperturePrAvailable::FullAperturePrAvailable(zor::param::Param* config, const QString& name)
    : LeafOutput(config, name)
{}

FullAperturePrAvailable::~FullAperturePrAvailable() = default;

bool FullAperturePrAvailable::recalculate() const
{
    bool available = false;
    try {
        available = bool(zor::config::Inspection::selectedDevice(const_cast<FullAperturePrAvailable*>(this))
                             ->pa->fullAperturePR->get());
    } catch (const zor::Exception&) {
        // No device selected: not available.
    }
    storedValue() = zor::BaseType<bool>(available);
    return true;
}
