#pragma once

#include "i3d/object/MultiObjMeasureVTK.h"

#include <QList>
#include <QString>

#include <vtkArcSource.h>
#include <vtkCommand.h>
#include <vtkPoints.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>

#include <memory>
#include <vector>

namespace zor::i3d {

class ElementsVTK;
class FocalLawsVTK;
class FocusPointVTK;
class GateVTK;
class NearFieldWindowVTK;
class ScanVTK;
class ScanWindowVTK;
class WedgeVTK;

// One probe of one open file in the 3D scene: its wedge solid, its elements, the beams of every scan side that
// uses it, a position marker with its number floating above it, placement guides from the part's datum and a
// datum marker. Placed by the wedge position, then moved by the session's encoder position (round a pipe where the
// move runs across its axis); in standalone mode it shows the probe alone in its own frame. Two labels give the
// probe's offsets from the datum (view mode 3), its distance along the part surface (mode 5) or the distance from
// the middle of its element row to the wedge's front edge (mode 1).
//
// Own actors: 0 marker, 1 number; on a plate 2 the offset guide and 3 the datum marker; on a pipe 2 the
// circumferential guide, 3 the axial guide and 4 the datum marker.
class ProbeVTK : public MultiObjMeasureVTK
{
    Q_OBJECT

public:
    static constexpr int measurementCount = 2;
    // The VTK event on the marker that moves the number over it.
    static constexpr unsigned long markerMovedEvent = vtkCommand::UserEvent;
    // How far the number floats above the marker, mm.
    static constexpr double labelHeight = 30.0;

    struct ScanEntry
    {
        std::unique_ptr<ScanVTK> scan;
        bool selected = true;
        bool transmitSide = false;
    };

    // A missing scan of the probe throws out of its beams' construction; what was built is released.
    ProbeVTK(const QString& probeName, const QString& fileId, const bool& standalone);
    ~ProbeVTK() override;

    void setVisible(const bool& visible) override;
    bool refresh() override;
    // A new encoder position only: the assembly moves by its actors' shared shift, its geometry stays as built.
    // A probe showing labels (placed by computation), standalone or turned by a new encoding area rotation
    // rebuilds instead.
    bool move();
    bool movePending() const { return m_movePending; }
    void shiftActors(vtkLinearTransform* shift) override;
    vtkTransform* shift() const { return m_shift; }
    // Wedge, elements and labels again, without the placement: a change of units.
    bool lightRefresh() override;
    // The wedge's, the elements', its own (labels included), then every scan's.
    QList<vtkSmartPointer<vtkActor>> actors() const override;

    void createFrom(const QString& probeName);
    void createMeasurements();

    void setProbeName(const QString& name);
    QString probeName() const { return m_scanProbeName; }
    WedgeVTK* wedge() const { return m_wedge.get(); }
    // The probe's number, by its marker.
    vtkActor* numberLabel() const { return actorAt(1); }
    ElementsVTK* elements() const { return m_elements.get(); }
    int scanCount() const { return int(m_scans.size()); }
    ScanVTK* scan(int index) const { return m_scans.at(std::size_t(index))->scan.get(); }
    // The children of the scan at that index.
    ScanWindowVTK* scanWindow(int index) const;
    FocusPointVTK* focusPoint(int index) const;
    FocalLawsVTK* focalLaws(int index) const;
    NearFieldWindowVTK* nearFieldWindow(int index) const;
    GateVTK* gate(int index) const;
    bool isScanSelected(int index) const { return m_scans.at(std::size_t(index))->selected; }
    bool isTransmitSide(int index) const { return m_scans.at(std::size_t(index))->transmitSide; }
    int firstSelectedScan() const;
    // Ascending; two for a scan seen from both sides.
    QList<int> scanIndexes(const QString& scanName) const;
    bool isAssemblyVisible() const { return m_assemblyVisible; }
    bool isStandalone() const { return m_standalone; }
    void setStandalone(const bool& on) { m_standalone = on; }
    bool showDelays() const { return m_showDelays; }
    void setShowDelays(const bool& on) { m_showDelays = on; }
    void setWedgeVisible(const bool& on);
    void setElementsVisible(const bool& on);
    // The assembly's, its wedge's, its elements' and every scan's.
    void setViewMode(const int& mode);
    int wedgeKind() const { return m_wedgeKind; }
    bool isPipe() const { return m_isPipe; }
    double guideRotation() const { return m_guideRotation; }

    void showScan(int index, int focalLaw);
    void showAllScans();
    void hideAllScans();
    void setScansVisible(bool on);
    void setScanWindowsVisible(const bool& on);
    void setNearFieldWindowsVisible(const bool& on);
    void setFocusPointsVisible(const bool& on);
    void setFocalLawsVisible(const bool& on);
    void setGatesVisible(const bool& on);
    void setBeamDivergenceCoefficient(const int& index);
    // Every phased-array scan; a conventional one has a single beam.
    void setCurrentFocalLaw(int focalLaw);
    void setDisplayOptions(const bool& probe, const bool& elements, const bool& beams, const bool& nearField,
                           const bool& focusPoints, const bool& focalLaws, const bool& gates);

    vtkSphereSource* markerSource() const { return m_markerSource; }
    vtkPoints* guidePoints() const { return m_guidePoints; }
    vtkArcSource* arcSource() const { return m_arcSource; }
    vtkActor* markerActor() const { return actorAt(0); }
    vtkActor* numberActor() const { return actorAt(1); }
    vtkActor* datumActor() const { return actorAt(actorCount() - 1); }
    // Where the marker shows now, scene mm.
    math::Point3f markerCentre() const;

    class PositionCallback;

    // The pipe a probe rides on, for the encoder's moves round it; off on a plate.
    struct PipeTrack
    {
        bool on = false;
        // The scene axis the pipe runs along: 2 (z) under an axial weld or none, 0 (x) under a circumferential one.
        int axis = 2;
        math::Point3f axisPoint = math::Point3f::Zero();
        // Of the face the probe rides on, as the wedge position's own turns round the pipe take it.
        double radius = 0.0;
        // 1 where the probe rides above the axis (an outside pipe), -1 below it (an inside pipe).
        double side = 1.0;

        bool operator==(const PipeTrack& other) const;
        bool operator!=(const PipeTrack& other) const { return !(*this == other); }
        // Where the probe touches that face at offset 0, straight above or below the axis.
        math::Point3f zeroPoint() const { return axisPoint + math::Point3f(0.0f, float(side * radius), 0.0f); }
    };
    // One step of the encoder's placement: T(translation) Rx Rz Ry T(-origin), angles in degrees.
    struct Step
    {
        math::Point3f translation = math::Point3f::Zero();
        math::Point3f rotation = math::Point3f::Zero();
        math::Point3f origin = math::Point3f::Zero();
    };
    // A scene move of the probe (x and z, y unused) on the part: a translation on a plate; on a pipe the part of it
    // along the axis a translation, the part across it a turn about the axis by that arc on the track's radius.
    static Step moveStep(const math::Point3f& move, const PipeTrack& track);

public Q_SLOTS:
    // A full rebuild pending runs; else a pending move.
    bool prePaint();
    // Marks a move for the next paint pass.
    void slotMove();

private:
    void createWedge();
    // Its own actors and labels only, not those of its wedge, elements and scans.
    void setOwnActorsVisible(bool visible);
    void pairScans(const QList<QPair<QString, bool>>& pairs);
    void markElements();
    void forSelectedScans(void (ScanVTK::*set)(bool), bool on);
    // The scans of the configuration that use the probe, by name and side.
    QList<QPair<QString, bool>> gatherScans();
    // Inside a transaction; a missing file or part throws.
    PipeTrack readPipeTrack() const;
    // The guides, which keep to the part: turned by the area, then moved as the probe is.
    void placeGuides(const math::Point3f& move, const PipeTrack& track);

    std::unique_ptr<WedgeVTK> m_wedge;
    std::unique_ptr<ElementsVTK> m_elements;
    std::vector<std::unique_ptr<ScanEntry>> m_scans;
    QString m_fileId;
    QString m_scanProbeName;
    vtkSmartPointer<vtkPoints> m_guidePoints;
    vtkSmartPointer<vtkSphereSource> m_markerSource;
    vtkSmartPointer<vtkArcSource> m_arcSource;
    bool m_assemblyVisible = true;
    bool m_showDelays = false;
    bool m_standalone = false;
    QString m_probeName;
    double m_guideRotation = 0.0;
    int m_wedgeKind = 0;
    bool m_isPipe = false;
    double m_partRadius = 0.0;
    math::Point3f m_pipeAxisPoint = math::Point3f::Zero();
    math::Point3f m_pipeAxisDirection = math::Point3f::Zero();
    // The face the probe rides on as its last build read it: its offset round the pipe is an arc on that face.
    PipeTrack m_ridden;
    // The move the last rebuild put into the geometry, and the shift of every following actor beyond it.
    bool m_movePending = false;
    math::Point3f m_builtMove = math::Point3f::Zero();
    double m_builtAreaRotation = 0.0;
    PipeTrack m_builtTrack;
    bool m_built = false;
    vtkSmartPointer<vtkTransform> m_shift;
    double m_builtNumberPosition[3] = {0.0, 0.0, 0.0};
};

} // namespace zor::i3d
