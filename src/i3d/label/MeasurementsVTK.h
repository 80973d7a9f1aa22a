#pragma once

#include "i3d/object/MultiActorObjectVTK.h"

#include <QString>
#include <QVector>

#include <vtkSphereSource.h>
#include <vtkVectorText.h>

#include <memory>
#include <vector>

namespace zor::i3d {

class MeasureGuideLineVTK;

// The dimensions and text labels of a 3D object: measurement i has a camera-facing text (actor 2i), a guide line
// and an invisible anchor (actor 2i + 1) whose own transform carries the owner's transforms; a callback on the
// anchor puts the text where the transformed anchor lies. Values read in mm or inches, without a unit.
class MeasurementsVTK : public MultiActorObjectVTK
{
public:
    // Where a value's text goes about its anchor.
    enum LabelPlacement : unsigned {
        Centred = 0,
        Below = 1,
        LeftOf = 2,
        RightOf = 3,
        TowardPlusZ = 4,
        TowardMinusZ = 5,
    };

    struct ArcShape
    {
        double radius = 0.0;
        math::Point3f side = math::Point3f::Zero();   // towards where the arc bulges
        math::Point3f normal = math::Point3f::Zero(); // of the arc's plane
    };

    explicit MeasurementsVTK(const int& count);
    ~MeasurementsVTK() override;

    // Labels, anchors and guide lines together.
    void setVisible(const bool& visible) override;
    bool refresh() override { return false; }
    // Own actors, then every guide line's, in measurement order.
    QList<vtkSmartPointer<vtkActor>> actors() const override;
    void resetActorTransforms() override;
    // The index is a measurement index; a measurement that is not transformable stays where its builder put it.
    void transformActor(int index, const math::Point3f& translation, const math::Point3f& rotation,
                        const math::Point3f& origin) override;
    void transformActors(const math::Point3f& translation, const math::Point3f& rotation,
                         const math::Point3f& origin) override;
    // A row-major step (stepMatrix) given to measurement i's guide line and anchor, where it is transformable.
    void transformMeasurement(int index, const double* step);
    virtual bool isMeasurementTransformable(const int& index) const;
    virtual void setMeasurementTransformable(const int& index, const bool& on);

    int count() const { return int(m_texts.size()); }
    // Shows the label, even when the object or the measurement was hidden.
    void setText(const int& index, const QString& text);
    void setMeasurementVisible(const int& index, bool visible);
    // The text starts at anchor + offset, with a leader from the anchor.
    void setLabel(const int& index, const math::Point3f& anchor, const QString& text, const math::Point3f& offset);
    // The text ends at anchor + offset.
    void setLabelRightAligned(const int& index, const math::Point3f& anchor, const QString& text,
                              const math::Point3f& offset);
    void setValueLabel(const int& index, double valueMm, const math::Point3f& anchor, unsigned placement);
    // Dimension of from-to drawn at from + offset .. to + offset, reading the distance.
    void setDimension(const int& index, const math::Point3f& from, const math::Point3f& to, const math::Point3f& offset,
                      unsigned placement);
    // The arc from-to reading its length. A chord beyond the diameter or an arc without finite points hides the
    // measurement and logs why.
    void setArc(const int& index, const math::Point3f& from, const math::Point3f& to, const math::Point3f& offset,
                const ArcShape& arc, unsigned placement);

    // The preferences' unit system is imperial (read at every call).
    static bool isImperialUnits();
    // The value as a label reads it: mm with 2 decimals, or inches with 3.
    static QString formatValue(double valueMm, bool imperial);

    MeasureGuideLineVTK* guideLine(int index) const { return m_guideLines.at(std::size_t(index)).get(); }
    vtkActor* labelActor(int index) const { return actorAt(2 * index); }
    vtkActor* anchorActor(int index) const { return actorAt(2 * index + 1); }
    vtkSphereSource* anchorSource(int index) const { return m_anchors.at(index); }
    vtkVectorText* textSource(int index) const { return m_texts.at(index); }

    class PositionCallback;

private:
    void placeLabel(int index);
    void setAnchorCentre(int index, const math::Point3f& centre);

    QVector<vtkSmartPointer<vtkVectorText>> m_texts;
    std::vector<std::unique_ptr<MeasureGuideLineVTK>> m_guideLines;
    QVector<vtkSmartPointer<vtkSphereSource>> m_anchors;
};

} // namespace zor::i3d
