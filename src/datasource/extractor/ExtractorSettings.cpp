/*
 * Sets the gates' starting values and checks the synchronisation gate's window.
 */
#include "datasource/extractor/ExtractorSettings.h"

namespace zor::datasource {

ExtractorSettings::ExtractorSettings()
{
    syncGate.detection = ExtractorGate::Flank;
    dataGate.enabled = true;
}

bool ExtractorSettings::isValid() const
{
    if (!syncGate.enabled)
        return true;
    // With start 10 and end 50, reference 30 passes and 60 fails.
    return syncGate.start <= syncGate.end &&
           (syncGate.reference == 0 || (syncGate.start <= syncGate.reference && syncGate.reference <= syncGate.end));
}

} // namespace zor::datasource
