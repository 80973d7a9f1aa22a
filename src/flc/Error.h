/*
 * Defines the error codes together with their text lookup, Qt registration and stream operators.
 * Zero means success, and the remaining codes run without gaps so that they can index the text
 * table.
 */
#pragma once

#include <QDataStream>
#include <QMetaType>
#include <QString>

namespace zor::flc {

// Codes of the focal-law computation.
struct Error
{
    // The fixed qint32 base lets the enum hold any 32-bit number read from a stream. The values
    // are both the streamed form and the table index, so a new code belongs at the end, with a
    // matching text.
    enum E : qint32 {
        OK = 0,
        NoSolutionFound = 1,
        WedgeLengthExceedsDiameter = 2,
        WedgeWidthExceedsDiameter = 3,
        ProbeSpacingExceedsDiameter = 4,
        IncompatibleWedges = 5,
        OneDProbeWithTwoDElement = 6,
        OneDSkewAngleNotSupported = 7,
        AnglesNotInSameQuadrant = 8,
        TooManyElements = 9,
        TooManyFocalLaws = 10,
        ElementOutsideWedge = 11,
        ExitPointOutsideWedge = 12,
        TwoDLinearScanNotSupported = 13,
        AllElementsDeactivated = 14,
        ConvexLimitsReached = 15,
        FocusExitPointMismatch = 16,
        LinearElementMismatch = 17,
        TooManyActivatedElements = 18,
        TooFewActivatedElements = 19,
        CutAngleSidesEqual = 20,
        FocusBehindWedgeOffset = 21,
        InvalidFocalisation = 22,
        TofdProbesNotOnWedges = 23,
        InvalidScanType = 24,
        NoProbesForScan = 25,
        InvalidArguments = 26,
        BeamReflectedIntoWedge = 27,
        BeamReflectedIntoPart = 28,
    };

    // The display text of a code; codes without one read "zor::flc::Error::E::<n>(BAD)".
    static QString text(qint32 code);
    // Call this before code that looks the type up by name or streams it inside a QVariant.
    static void registerMetaType();
};

// Declared in the enum's own namespace so that argument-dependent lookup finds them from Qt's
// templates.
QDataStream& operator<<(QDataStream& stream, Error::E code);
QDataStream& operator>>(QDataStream& stream, Error::E& code);

} // namespace zor::flc

// Has to stand outside the namespace, because it specialises a Qt template at global scope.
Q_DECLARE_METATYPE(zor::flc::Error::E)
