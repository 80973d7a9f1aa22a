#pragma once

#include "session/Cursor.h"

#include <QPointF>
#include <QVector>

namespace zor::session {

// A measuring box: four corner points over two dimensions of the data (0 scan, 1 index, 2 depth), the statistics of
// the amplitudes inside it, its 6 dB-drop zone and its peaks. The box views compute the results and write them;
// invalidateResults marks them as not computed, and the texts then read "--".
class Box : public Cursor
{
    ZOR_PARAM_TYPE_NAMES(Box, Cursor)

public:
    enum Dimension { SCAN = 0, INDEX = 1, DEPTH = 2 };
    static constexpr int pointCount = 4;

    // A result the box views write; invalid until written and again after invalidateResults.
    template <class T>
    class Result : public param::LeafRTInput<T>
    {
        ZOR_PARAM_TYPE_NAMES(Box::Result<T>, param::LeafRTInput<T>)

    public:
        using TType = T;
        using param::LeafRTInput<T>::setValue;
        Result(Box* box, const QString& name, const char* uiName);
        ~Result() override;
        QString uiNameShort() const override;
        bool setValue(const TType& value) override;
        int validate(QString& reason) const override;
        QString contentsString() const override;
        void invalidateResult();
        bool hasResult() const { return m_valid; }

    private:
        const char* m_uiName;
        bool m_valid = false;
    };

    // An extent or the area of the box, from its corner points.
    class Extent : public param::LeafOutput<datatype::Length>
    {
        ZOR_PARAM_TYPE_NAMES(Box::Extent, param::LeafOutput<datatype::Length>)

    public:
        Extent(Box* box, const QString& name, int dimension);
        ~Extent() override;
        bool recalculate() const override;

    private:
        int m_dimension;
    };

    class Area : public param::LeafOutput<datatype::Area>
    {
        ZOR_PARAM_TYPE_NAMES(Box::Area, param::LeafOutput<datatype::Area>)

    public:
        Area(Box* box, const QString& name);
        ~Area() override;
        QString uiNameShort() const override;
        bool recalculate() const override;
    };

    Box(param::ParamList* parent, const QString& name, int layoutId, enums::CursorType::E type,
        const cursor::MoveProperties& moveProperties, const QString& ownerView);
    ~Box() override;

    int classType() const override;

    // The box's two dimension codes (default scan and index).
    int firstDimension() const { return m_dimensions[0]; }
    int secondDimension() const { return m_dimensions[1]; }
    void setDimensions(int first, int second);
    bool hasDimension(int dimension) const { return m_dimensions[0] == dimension || m_dimensions[1] == dimension; }

    // The coordinate of a corner point along a dimension: scan and index from its world position, depth from its
    // scan position.
    static double coordinateOf(const CursorPos& position, int dimension);
    double minimumAlong(int dimension) const;
    double maximumAlong(int dimension) const;

    // Marks every result (values, drop zone, area) and the three peaks as not computed.
    void invalidateResults();
    // The first coordinates of the two corners go to the drop leaves of the first dimension, the second ones to those
    // of the second.
    void setDropZone(const QPointF& corner1, const QPointF& corner2);

    // The texts of the annotation table, "--" where the measure does not apply to the box's dimensions or has no
    // valid value.
    QString deltaScanText() const;
    QString deltaIndexText() const;
    QString deltaDepthText() const;
    QString centerScanText() const;
    QString centerIndexText() const;
    QString centerDepthText() const;
    QString centerTrueDepthText() const;
    QString maxText() const;
    QString maxRefDbText() const;
    QString minText() const;
    QString meanText() const;
    // The depth of the maximum, wherever the box's view keeps it.
    QString depthText() const;
    QString trueDepthText() const;
    QString maxDepthText() const;
    QString minDepthText() const;
    QString standardDeviationText() const;
    QString bondingRatioText() const;
    QString dbDropScan1Text() const;
    QString dbDropScan2Text() const;
    QString dbDropIndex1Text() const;
    QString dbDropIndex2Text() const;
    QString dbDropDepth1Text() const;
    QString dbDropDepth2Text() const;
    QString dbDropDeltaScanText() const;
    QString dbDropDeltaIndexText() const;
    QString dbDropDeltaDepthText() const;
    QString dbDropAreaText() const;

    Result<datatype::Amplitude> boxMaxValue;
    Result<datatype::Amplitude> boxMinValue;
    Result<datatype::Amplitude> boxMeanValue;
    Result<datatype::Amplitude> boxStandardDeviation;
    Result<datatype::Percent> boxBondingRatio;
    Result<datatype::Gain> boxMaxRefDbValue;
    Result<datatype::Area> dbDropArea;
    Result<datatype::Position> dbDropScan1;
    Result<datatype::Position> dbDropScan2;
    Result<datatype::Position> dbDropIndex1;
    Result<datatype::Position> dbDropIndex2;
    Result<datatype::Position> dbDropDepth1;
    Result<datatype::Position> dbDropDepth2;
    Peak maxDepthValue;
    Peak maxPeak;
    Peak minPeak;
    Extent boxDeltaScan;
    Extent boxDeltaIndex;
    Extent boxDeltaDepth;
    Area boxArea;
    // The names of the cursors that make the zone of the box.
    QVector<QString> zoneCursorNames;

private:
    // The peak of the maximum: maxPeak in views of depths, maxDepthValue in views of amplitudes.
    const Peak& maximumPeak() const;
    // The drop leaves of a dimension.
    Result<datatype::Position>* dropLeaf(int dimension, int which);
    const Result<datatype::Position>* dropLeaf(int dimension, int which) const;
    QString extentText(const Extent& extent, int dimension) const;
    QString centerText(int dimension) const;
    QString dropText(int dimension, int which) const;
    QString dropDeltaText(int dimension) const;

    int m_dimensions[2] = {SCAN, INDEX};
};

} // namespace zor::session
