#pragma once

namespace zor::datasource {

// Numbers the kinds of extraction with fixed, explicitly assigned values.
enum class ExtractorType : int {
    Scan = 0,
    Beam = 1,
    DepthThresholdBeam = 2,
    SpaceEnvelopeZone = 3,
    SpaceGatedZoneEnvelope = 4
};

} // namespace zor::datasource
