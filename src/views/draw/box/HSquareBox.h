#pragma once

#include "views/draw/box/HBox.h"

class HCursorNameDisplay;

// The rectangular measuring box: points 0 and 3 are opposite corners the user moves, points 1 and 2 follow them
// through linked leaves (1 takes 0's horizontal and 3's vertical value, 2 the other way round).
class HSquareBox : public HBox
{
    Q_OBJECT

public:
    HSquareBox(int layoutId, HView* view, const zor::cursor::MoveProperties& moveProperties, bool annotation);
    ~HSquareBox() override;

    // The screen corners in drawing order: session points 0, 2, 1, 3.
    QPoint corner(int i) const { return mCorners[i]; }

    void createDefaultLinks() override;
    void draw(QPainter* painter) override;
    void updateGeometry() override;
    void setPosFromData() override;
    void setMoveProperties(const zor::cursor::MoveProperties& properties) override;
    // A plain box stretches over the scan's beams; an annotation box brings the view's cartesian extractor onto its
    // maximum.
    void Maximize(int x, int y) override;
    // The middle fifth of each axis of the view.
    void Minimize() override;

    // Along which move axes (horizontal, vertical) the box (an annotation or a zone) has had its place over its
    // view's data, as "1 1". Kept beside a saved box's points: a reopened box the user left flat stays flat.
    QString placedAlongNote() const;
    // A note of placedAlongNote's, restored with the box's points; one that does not read so changes nothing (a box
    // of an older file that is flat along an axis takes its default place there once its view spans its data).
    void restorePlacedAlongNote(const QString& note);

private:
    // Links the corners' leaves of the move axes (and the amplitudes unless one axis is the amplitude).
    void linkCorners(zor::session::Cursor& cursor);
    // Corners 0 and 3 onto the first and last beams' ends along the box's X and Z move axes that are asked.
    void stretchOverBeams(bool alongHorizontal = true, bool alongVertical = true);
    // The middle fifth of the view along the axes asked.
    void minimizeAlong(bool alongHorizontal, bool alongVertical);
    void moveExtractorOntoMaximum();
    // A box flagged placed that has no span along one of its move axes (a bar typed before the view first placed the
    // zone, an annotation made while its view spanned nothing, a session saved so) takes its default place along
    // that axis the first time the view's data (an annotation) or the scan's beams (a zone) span it.
    void placeWhereStillUnplaced(zor::session::Cursor& cursor);

    HCursorNameDisplay* mNameDisplay = nullptr;
    // Per move axis (horizontal, vertical): whether the box has been seen placed with a span, or given one, along it
    // while its view spans data there; after that a geometry update leaves it where it is, even with no span.
    bool mPlacedOverData[2] = {false, false};
};
