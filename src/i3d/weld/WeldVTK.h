#pragma once

#include "i3d/object/MultiActorObjectVTK.h"

#include <QString>

#include <vtkCellArray.h>
#include <vtkPoints.h>
#include <vtkSmartPointer.h>

#include <memory>

namespace zor::config {
class Part;
class Weld;
} // namespace zor::config

namespace zor::i3d {

class MeasurementsVTK;
struct PartDimensions;

// The weld of the part as a prism along z, its cross-section from the weld's configuration: x across the weld (0 at
// the root gap's centre, left negative), y the depth (0 on the scanning surface). The heat-affected-zone envelope is
// the same solid built with a margin: every section point margin/2 further out on its side.
// This class is the weld "None": no actors, nothing to build.
class WeldVTK : public MultiActorObjectVTK
{
public:
    explicit WeldVTK(const double& margin);
    ~WeldVTK() override;

    bool refresh() override { return false; }
    // Own actors, then the labels' when there are any.
    QList<vtkSmartPointer<vtkActor>> actors() const override;
    // The dimension labels move with the solid.
    void applyTransformation() override;
    // Reads the weld of the part of that open file and builds; a concrete solid keeps both for lightRefresh.
    virtual void createFrom(const QString& fileName, const PartDimensions* geometry);

    double margin() const { return m_margin; }
    const QString& fileName() const { return m_fileName; }
    const PartDimensions* geometry() const { return m_geometry; }
    vtkPoints* points() const { return m_points; }
    // Null until a build in a dimension mode other than 0.
    MeasurementsVTK* measurements() const { return m_measurements.get(); }

protected:
    // A file may hold anything: what is not a number draws as 0, never as a NaN point.
    static double finite(double value);
    static math::Point3f sectionPoint(vtkPoints* points, vtkIdType id);

    // The solid's colours: grey for the body, dark red for the envelope.
    void setSurfaceLook(vtkActor* actor) const;
    void setEdgeLook(vtkActor* actor) const;
    // A new actor drawing the cells over the shared points, as polygons or as lines.
    vtkActor* addActor(vtkCellArray* cells, bool lines);
    // The labels are made when a build first shows dimensions: the layers below the first never do, and a scene
    // of many layers would make and drop hundreds of VTK objects per layer for nothing.
    void setMeasurementCount(int count) { m_measurementCount = count; }
    MeasurementsVTK& ensureMeasurements();
    // Builds again from the last file and geometry, when there was a build; true.
    bool repeatBuild();
    // Keeps the file and geometry for a later repeat; whether there is a geometry to build for.
    bool beginBuild(const QString& fileName, const PartDimensions* geometry);
    // The part of that file; a plate's solid also follows the unit system from here on. Inside a transaction.
    config::Part* findPart(const QString& fileName);
    // The part's weld is not of the class the solid draws: a unit change queued before the weld changed kind,
    // heard before the part is rebuilt.
    static void logOtherKind(const QString& solidClass, const config::Weld& weld);
    // The steps after the dimensions: their signal, the redraw, an inside pipe's turn within the wall, placement.
    void finishBuild(double thickness, const PartDimensions& geometry);

    vtkSmartPointer<vtkPoints> m_points;
    std::unique_ptr<MeasurementsVTK> m_measurements;
    const double m_margin;
    QString m_fileName;
    const PartDimensions* m_geometry = nullptr;
    int m_measurementCount = 0;
};

// One four-point polygon or one line appended to the cells.
void insertQuad(vtkCellArray* cells, vtkIdType a, vtkIdType b, vtkIdType c, vtkIdType d);
void insertLine(vtkCellArray* cells, vtkIdType a, vtkIdType b);

} // namespace zor::i3d
