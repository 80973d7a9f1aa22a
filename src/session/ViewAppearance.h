#pragma once

#include <QColor>

// The process-wide look of the views that is no per-view option: cursor targets and lines, the A-scan and envelope
// pens, the background colours of the cursor axes and the grid colour. Magenta marks a colour never read.
class ViewAppearance
{
public:
    // An opaque colour from a 0xRRGGBB value.
    static QColor color(int rgb) { return QColor::fromRgb(QRgb(rgb) | 0xFF000000u); }

    static inline unsigned cursorTargetPixelSize = 0;
    static inline unsigned cursorTargetStyle = 1;
    static inline unsigned cursorLineWidth = 1;
    static inline bool cursorAutoShowPosition = true;
    static inline unsigned aScanLineWidth = 1;
    static inline int aScanLineColor = 0xFF00FF;
    static inline int aScanLineHighContrastColor = 0xFF00FF;
    static inline int envelopeLineWidth = 2;
    static inline int envelopeLineColor = 0xFF00FF;
    static inline int amplitudeAxisBackgroundColor = 0xFF00FF;
    static inline int xAxisBackgroundColor = 0xFF00FF;
    static inline int yAxisBackgroundColor = 0xFF00FF;
    static inline int zAxisBackgroundColor = 0xFF00FF;
    static inline int metalPathAxisBackgroundColor = 0xFF00FF;
    static inline int focalLawAxisBackgroundColor = 0xFF00FF;
    static inline int gridColor = 0xFF00FF;
};
