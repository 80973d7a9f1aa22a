#pragma once

#include "views/draw/HCartesianCursor.h"

// The cartesian cursor that every analysed view carries and from which other views are extracted: a double-line
// cross without a target, never placed on encoder axes, linked to the extraction cursors of the view its view is
// extracted from and, on 0-degree linear scans, to the angular cursors of its view.
class HCartExtractorCursor : public HCartesianCursor
{
    Q_OBJECT

public:
    HCartExtractorCursor(int layoutId, HView* view, const zor::cursor::MoveProperties& moveProperties);
    ~HCartExtractorCursor() override;

    static constexpr QRgb outerGrey = 0xAAAAAA;
    static constexpr QRgb centreGrey = 0x222222;

    void createDefaultLinks() override;
    void draw(QPainter* painter) override;
    // The middle of each axis that follows no encoder, vertical first.
    void updateGeometry() override;
};
