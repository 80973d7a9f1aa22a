#pragma once

#include <QColor>
#include <QString>

// The look of the views that is no per-view option: cursor targets and lines, the A-scan and envelope pens, the
// background colours of the cursor axes and the grid colour. Colours are 0xRRGGBB, drawn opaque; magenta marks a
// colour never read. Loaded once at start-up, before any view exists, and only read afterwards.
class ViewAppearance
{
public:
    ViewAppearance() = default;

    // Every field from the INI file, each with its fallback when the key is missing; a missing, unreadable or
    // oversized file gives every fallback.
    void load(const QString& fileName);

    // An opaque colour from a 0xRRGGBB value.
    static QColor color(int rgb) { return QColor::fromRgb(QRgb(rgb) | 0xFF000000u); }

    // The largest file read; the built-in one is a few hundred bytes.
    static constexpr qint64 maxFileSize = 64 * 1024;

    unsigned targetPixelSize = 0;
    unsigned targetStyle = 1;
    unsigned cursorLineWidth = 1;
    bool autoShowPosition = true;
    unsigned aScanLineWidth = 1;
    int aScanLineColor = 0xFF00FF;
    int aScanLineHighContrastColor = 0xFF00FF;
    int envelopeLineWidth = 2;
    int envelopeLineColor = 0xFF00FF;
    int amplitudeAxisBackgroundColor = 0xFF00FF;
    int xAxisBackgroundColor = 0xFF00FF;
    int yAxisBackgroundColor = 0xFF00FF;
    int zAxisBackgroundColor = 0xFF00FF;
    int metalPathAxisBackgroundColor = 0xFF00FF;
    int focalLawAxisBackgroundColor = 0xFF00FF;
    int gridColor = 0xFF00FF;
};

// The process-wide record.
extern ViewAppearance viewAppearance;
