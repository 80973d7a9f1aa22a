#pragma once

#include "i3d/box/Box3d.h"
#include "i3d/box/LabelClearance.h"

#include <QColor>
#include <QString>
#include <QVector>

#include <vtkSmartPointer.h>

#include <array>
#include <memory>

class vtkActor;
class vtkAxesActor;
class vtkCamera;
class vtkRenderer;

namespace zor::i3d {

class PartVTK;
class ProbeVTK;
class ScanPlanVTK;

// The free 3D view of an open file: the part with its welds and half-skip layers and the scan plan in layer 0, one
// probe assembly per probe of the configuration and the legend in layer 1 (drawn over the part), the XYZ axes, one
// parallel camera for both. The display options live here and are re-applied to every rebuilt object in the paint
// pass; the layout item of the 3D cell pushes the session's options through the setters.
class InspectionBoxVTK : public Box3d
{
    Q_OBJECT

public:
    explicit InspectionBoxVTK(QWidget* parent = nullptr);
    ~InspectionBoxVTK() override;

    void zoomCamera(double factor) override;
    void moveCameraHorizontal(double amount, bool translate) override;
    void moveCameraVertical(double amount, bool translate) override;
    void connetToConfig(const QString& fileId) override;

    // A probe that cannot be built is logged and left out.
    void addProbe(const QString& probeName, const QString& fileId);
    void applyOptions();
    void setWireFrame(const bool& on);
    // A red of 255 counts as light; the second colour is not used.
    void setBackgroundColor(const QColor& background, const QColor& foreground);
    void resetCamera();
    void setInteractorStyle(bool terrain);
    int probeCount() const { return m_probes.size(); }

    // Display options: a flag setter stores, marks the options and asks for a repaint when the value changes.
    void setWedgeVisible(const bool& on) { setOptionFlag(on, &m_wedgeVisible); }
    void setElementsVisible(const bool& on) { setOptionFlag(on, &m_elementsVisible); }
    void setScanAreaVisible(const bool& on) { setOptionFlag(on, &m_scanAreaVisible); }
    void setBeamsVisible(const bool& on) { setOptionFlag(on, &m_beamsVisible); }
    void setNearFieldVisible(const bool& on) { setOptionFlag(on, &m_nearFieldVisible); }
    void setGatesVisible(const bool& on) { setOptionFlag(on, &m_gatesVisible); }
    void setDelayVisible(const bool& on) { setOptionFlag(on, &m_delayVisible); }
    void setGeometryView(bool on);
    void setScanItem(const QString& name, int beamIndex);
    void setPartVisible(const bool& on);
    void togglePartVisible();
    void setHazVisible(const bool& on);
    void setStreamDirectionVisible(bool on);
    void setAxesVisible(const bool& on);
    void setScanAxisVisible(const bool& on);
    void setLegendVisible(const bool& on);
    void setViewOrientation(int orientation);
    void setDimensionsVisible(const bool& on);
    void setBeamDivergence(const int& index);
    void setHalfSkips(const int& count);
    void setPartOnly(const bool& on);
    void selectProbe(const QString& name);

    // What the view holds, for the layout item, reports and tests.
    ProbeVTK* probe(int index) const { return m_probes.at(index); }
    PartVTK* part() const { return m_part.get(); }
    ScanPlanVTK* scanPlan() const { return m_scanPlan.get(); }
    vtkRenderer* sceneRenderer() const;
    vtkRenderer* overlayRenderer() const;
    vtkCamera* camera() const;
    vtkAxesActor* axes() const;
    bool optionsDirty() const { return m_optionsDirty; }
    bool cameraResetPending() const { return m_cameraResetPending; }
    int selectedProbe() const { return m_selectedProbe; }
    int orientation() const { return m_orientation; }
    int halfSkips() const { return m_halfSkips; }
    int beamDivergence() const { return m_beamDivergence; }
    bool wireFrame() const { return m_wireFrame; }
    bool gatesVisible() const { return m_gatesVisible; }
    bool isPartOnly() const { return m_partOnly; }
    const QString& scanItem() const { return m_scanItem; }
    int beamIndex() const { return m_beamIndex; }

public Q_SLOTS:
    void refreshScanPlan();

protected:
    void doRefreshLegend() override;
    void doRefreshProbes() override;
    void doRefreshPart() override;
    void doPaint() override;

private:
    void setOptionFlag(bool value, bool* field);
    void applyPartVisibilities(ProbeVTK* probe) const;
    void refreshLabels();
    void applyContrast();
    void removeProbes();
    // Widens a camera the box placed, while it is the box's, until every label shows whole on the picture.
    void showLabelsWhole();
    // The scene's directions of the up and of the front (towards the viewer) of the plane the shown scan's beams
    // are drawn in, as its probe stands on the part; false in a view of no one scan.
    bool beamPlane(double up[3], double front[3]) const;

    QVector<ProbeVTK*> m_probes;
    std::unique_ptr<ScanPlanVTK> m_scanPlan;
    std::unique_ptr<PartVTK> m_part;
    vtkSmartPointer<vtkAxesActor> m_axes;
    vtkSmartPointer<vtkRenderer> m_sceneRenderer;
    vtkSmartPointer<vtkRenderer> m_overlayRenderer;
    vtkSmartPointer<vtkCamera> m_camera;
    // The parallel scale the orientation gives the camera, before the labels widen it.
    double m_viewScale = 1.0;
    // The geometry view's dimensions lie flat across the picture, on the lines of one another and of the wedges.
    LabelClearance m_labelClearance;
    int m_beamDivergence = 0;
    bool m_partOnly = false;
    bool m_hazVisible = false;
    bool m_geometryView = false;
    bool m_dimensionsVisible = true;
    int m_selectedProbe = -1;
    int m_orientation = 3;
    bool m_legendVisible = true;
    bool m_wireFrame = false;
    bool m_wedgeVisible = true;
    bool m_elementsVisible = true;
    bool m_scanAreaVisible = true;
    bool m_beamsVisible = true;
    bool m_nearFieldVisible = true;
    bool m_gatesVisible = true;
    bool m_delayVisible = false;
    int m_halfSkips = 0;
    bool m_partVisible = true;
    bool m_streamDirectionVisible = true;
    bool m_optionsDirty = false;
    bool m_cameraResetPending = false;
    QString m_scanItem;
    int m_beamIndex = 0;
    // The up and the front of the beams' plane the side camera faces: a probe turned on the part (along a pipe's
    // axis) turns the camera with it, or the beams would be seen edge on, their labels on top of one another.
    std::array<double, 6> m_facedBeamPlane{0, 1, 0, 0, 0, 1};
};

} // namespace zor::i3d
