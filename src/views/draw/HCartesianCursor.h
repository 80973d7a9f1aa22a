#pragma once

#include "views/draw/HViewCursor.h"

// The one-point cross: a full-width and a full-height line through a small square target. On the thickness
// B-scans it also publishes the minimum, maximum, average and current thickness of the slice under it and the
// material loss of the current thickness against the part's nominal thickness.
class HCartesianCursor : public HViewCursor
{
    Q_OBJECT

public:
    HCartesianCursor(int layoutId, HView* view, const zor::cursor::MoveProperties& moveProperties,
                     const zor::enums::CursorType::E& type);
    ~HCartesianCursor() override;

    // The thickness reading keys after the short name, in the order they are published.
    static const QStringList& statisticKeys();
    // Whether a view of that type publishes the thickness readings.
    static bool isThicknessView(int viewType) { return viewType == 4 || viewType == 5; }

    void draw(QPainter* painter) override;
    // Places a cursor never positioned in the middle of both axes, horizontal first.
    void updateGeometry() override;
    void setPosFromData() override;
    void calculatePeaks(const zor::datasource::SliceList& slices, const int& extractorType,
                        const int& cumulatorType) override;
    void Minimize() override {}

public Q_SLOTS:
    void rebuildMeasurementList() override;

protected:
    // Row 0 and 1 while current (and the setting asks for them), row 2 always.
    void drawLabels(QPainter* painter);

private:
    void calculateThickness(const zor::datasource::SliceList& slices, const int& cumulatorType);
};
