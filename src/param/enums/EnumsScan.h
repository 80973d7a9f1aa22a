/*
 * Numbers the acquisition settings of a scan, from clock, gates and units to scan type, filters
 * and signal processing. General settings sit directly in the enums namespace and the rest in its
 * Scan part, which lets a short name such as Type be used again elsewhere. Enumerators that look
 * alike in two sets often have different numbers, so values have to be converted by name.
 */
#pragma once

#include "param/enums/EnumStrings.h"

#include <QMetaType>

// Enumerations of the scans and their acquisition settings.

namespace zor::enums {

struct ClockFrequency
{
    // The value is a position, not a frequency: CLOCK_62_5_MHZ is 1 and CLOCK_200_MHZ is 5. An
    // integer enumerator could not hold 62.5 in any case.
    enum E : int { CLOCK_50_MHZ, CLOCK_62_5_MHZ, CLOCK_65_MHZ, CLOCK_100_MHZ, CLOCK_125_MHZ, CLOCK_200_MHZ, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct TravelMode
{
    enum E : int { FULL_PATH, HALF_PATH, FULL_TIME, HALF_TIME, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct CalibrationStatus
{
    enum E : int { NONE, PARTIAL, FAILURE, ACCEPTED, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct ScanDACUnits
{
    enum E : int { DB, PERCENT, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct ScanDGSUnits
{
    // The first two values agree with ScanDACUnits, DB at 0 and PERCENT at 1. ERS, 2, equals the
    // _E_COUNT of that set and so has no counterpart there.
    enum E : int { DB, PERCENT, ERS, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct ScanSmoothing
{
    enum E : int { DISABLED, PEAK_HOLD, LINEAR_SLOW, LINEAR_MEDIUM, LINEAR_FAST, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct WaveMode
{
    enum E : int { LW_VELOCITY, SW_VELOCITY, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct LWPeakPolarity
{
    // NEGATIVE comes first here, at 0, whereas IftGateType has POSITIVE at 1 and NEGATIVE at 2.
    enum E : int { NEGATIVE, POSITIVE, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct DataResolution
{
    // The value is not the number of bits: BITS_8 is 0 and BITS_16 is 1.
    enum E : int { BITS_8, BITS_16, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct GateAlarmState
{
    // The first four values form pairs: value / 2 tells alarm 1 from alarm 2, and an odd value is
    // the inverted form. ALARM_2_INVERTED is 3, which gives pair 1 and odd. OFF is 4 and falls
    // outside this scheme, so it has to be tested first.
    enum E : int { ALARM_1_ON, ALARM_1_INVERTED, ALARM_2_ON, ALARM_2_INVERTED, OFF, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct Side
{
    enum E : int { TX_SIDE, RX_SIDE, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct GateTriggerReferenceType
{
    enum E : int { PEAK, LEADING_FLANK, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct PAUT
{
    enum E : int { PA_UT, PA, UT, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

} // namespace zor::enums

namespace zor::enums::Scan {

struct SubSampling
{
    // For the ratios the divisor is 1 << value: RATIO_1_1 is 0 and gives 1, RATIO_1_128 is 7 and
    // gives 128. AUTO is 8 and would give 256, which is no ratio of this list, so it needs its own
    // case.
    enum E : int {
        RATIO_1_1,
        RATIO_1_2,
        RATIO_1_4,
        RATIO_1_8,
        RATIO_1_16,
        RATIO_1_32,
        RATIO_1_64,
        RATIO_1_128,
        AUTO,
        _E_COUNT
    };
    ZOR_ENUM_STRINGS(E, strings)
};

struct Averaging
{
    // The count is 1 << value: OVER_32 is 5 and gives 32. DISABLED is 0 and gives 1, a single
    // signal, so it fits the same formula. An OVER_64 would have to go right after OVER_32.
    enum E : int { DISABLED, OVER_2, OVER_4, OVER_8, OVER_16, OVER_32, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
    // The value type of the averaging leaf (AveragingEClass.h).
    class EClass;
};

struct SignalReprocessing
{
    enum E : int { AVERAGING, KEEP_MAX, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct IftGateType
{
    enum E : int { ABSOLUTE, POSITIVE, NEGATIVE, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct Type
{
    enum E : int { SECTORIAL, LINEAR, CONVENTIONAL, TOFD, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct UserType
{
    // PE and PC alternate, so in the first six values an even number is PE and an odd one PC. TOFD
    // is 6 and has no such pair.
    enum E : int { SECTORIAL_PE, SECTORIAL_PC, LINEAR_PE, LINEAR_PC, MONO_PE, MONO_PC, TOFD, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct TypeFilter
{
    // The numbers are not those of Scan::Type: SECTORIAL is 2 here and 0 there. The entries are
    // not bit flags either, so two filters cannot be joined with an OR.
    enum E : int {
        ALL,
        PHASED_ARRAY,
        SECTORIAL,
        LINEAR,
        MONO,
        CONVENTIONAL,
        TOFD,
        NO_TOFD,
        PA_FULL_RECTIFIED,
        MONO_FULL_RECTIFIED,
        NO_TOFD_FULL_RECTIFIED,
        PA_FULL_RECTIFIED_WITH_WEDGE,
        _E_COUNT
    };
    ZOR_ENUM_STRINGS(E, strings)
};

struct CurveType
{
    // DISABLED comes last, at 3, so zero means TCG and not the absence of a curve.
    enum E : int { TCG, DAC, DGS, DISABLED, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct Focalisation
{
    enum E : int { NONE, CONSTANT_PATH, CONSTANT_DEPTH, CONSTANT_OFFSET, CONSTANT_RESOLUTION, NATURAL, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct SignalRectification
{
    // NONE and FULL come before the two unipolar forms, so UNIPOLAR_POS is 2 and UNIPOLAR_NEG is
    // 3.
    enum E : int { NONE, FULL, UNIPOLAR_POS, UNIPOLAR_NEG, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct DGSRefType
{
    enum E : int { BACK_WALL, SIDE_DRILLED_HOLE, FLAT_BOTTOM_HOLE, SPHERICAL_SHAPED_HOLE, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct PRFControl
{
    enum E : int { AUTOMATIC, MANUAL, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct RejectMode
{
    // Unlike in CurveType, DISABLED is 0 here.
    enum E : int { DISABLED, LINEAR, SUPPRESSIVE, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct Smoothing
{
    enum E : int { NONE, LOW, MEDIUM, HIGH, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

} // namespace zor::enums::Scan

// The macro takes the enumeration itself, the E inside the struct; the struct is only a scope and
// is not registered.
Q_DECLARE_METATYPE(zor::enums::ClockFrequency::E)
Q_DECLARE_METATYPE(zor::enums::Scan::SubSampling::E)
Q_DECLARE_METATYPE(zor::enums::Scan::Averaging::E)
Q_DECLARE_METATYPE(zor::enums::Scan::SignalReprocessing::E)
Q_DECLARE_METATYPE(zor::enums::Scan::IftGateType::E)
Q_DECLARE_METATYPE(zor::enums::TravelMode::E)
Q_DECLARE_METATYPE(zor::enums::Scan::Type::E)
Q_DECLARE_METATYPE(zor::enums::Scan::UserType::E)
Q_DECLARE_METATYPE(zor::enums::Scan::TypeFilter::E)
Q_DECLARE_METATYPE(zor::enums::CalibrationStatus::E)
Q_DECLARE_METATYPE(zor::enums::Scan::CurveType::E)
Q_DECLARE_METATYPE(zor::enums::ScanDACUnits::E)
Q_DECLARE_METATYPE(zor::enums::ScanDGSUnits::E)
Q_DECLARE_METATYPE(zor::enums::Scan::Focalisation::E)
Q_DECLARE_METATYPE(zor::enums::Scan::SignalRectification::E)
Q_DECLARE_METATYPE(zor::enums::ScanSmoothing::E)
Q_DECLARE_METATYPE(zor::enums::WaveMode::E)
Q_DECLARE_METATYPE(zor::enums::LWPeakPolarity::E)
Q_DECLARE_METATYPE(zor::enums::DataResolution::E)
Q_DECLARE_METATYPE(zor::enums::GateAlarmState::E)
Q_DECLARE_METATYPE(zor::enums::Scan::DGSRefType::E)
Q_DECLARE_METATYPE(zor::enums::Scan::PRFControl::E)
Q_DECLARE_METATYPE(zor::enums::Side::E)
Q_DECLARE_METATYPE(zor::enums::GateTriggerReferenceType::E)
Q_DECLARE_METATYPE(zor::enums::PAUT::E)
Q_DECLARE_METATYPE(zor::enums::Scan::RejectMode::E)
Q_DECLARE_METATYPE(zor::enums::Scan::Smoothing::E)
