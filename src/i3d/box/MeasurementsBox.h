#pragma once

#include "i3d/box/Box3d.h"
#include "i3d/box/LabelClearance.h"

#include <QColor>
#include <QString>
#include <QVector>

#include <vtkSmartPointer.h>

#include <memory>

class vtkCamera;
class vtkRenderer;

namespace zor::i3d {

class PartVTK;
class ProbeVTK;
class ScanPlanVTK;

// The four flat, measurable views of a set-up, one at a time and all in parallel projection: the selected probe on
// its wedge (mode 0), its element face from above (1), the part's cross-section with its weld and dimensions (3) and
// the part from above with the scan plan and every probe (4). Deferred like every 3D box: setters mark, the paint
// pass rebuilds, places and fits the camera and restyles the texts.
class MeasurementsBox : public Box3d
{
    Q_OBJECT

public:
    explicit MeasurementsBox(QWidget* parent = nullptr);
    ~MeasurementsBox() override;

    void zoomCamera(double factor) override;
    void moveCameraHorizontal(double amount, bool translate) override;
    void moveCameraVertical(double amount, bool translate) override;
    void connetToConfig(const QString& fileId) override;

    void setViewMode(const int& mode);
    void selectProbe(const QString& name);
    void setProbeName(const QString& name);
    void setScanItem(const QString& scanItem, int beamIndex);
    void setHazVisible(const bool& visible);
    void setScanPlanVisible(const bool& visible);
    void setStreamDirectionVisible(bool visible);
    void setPipeRadius(bool isPipe, double radius);
    void setSkipCount(const int& count);
    // A red of 255 counts as light.
    void setBackgroundColor(const QColor& colour);

    int viewMode() const { return m_viewMode; }
    const QString& probeName() const { return m_probeName; }
    int probeCount() const { return m_probes.size(); }
    ProbeVTK* probe(int index) const { return m_probes.at(index); }
    PartVTK* partSolid() const { return m_partSolid.get(); }
    PartVTK* planPart() const { return m_planPart.get(); }
    ScanPlanVTK* scanPlan() const { return m_scanPlan.get(); }
    vtkRenderer* activeRenderer() const { return m_activeRenderer; }
    vtkRenderer* viewRenderer(int mode) const;
    vtkCamera* viewCamera(int mode) const;
    bool viewResetPending() const { return m_viewResetPending; }
    // The scale of the camera-facing texts for the active camera.
    double labelScale() const;

    // Places the camera to show every counted prop of the renderer; a prop beyond +-1000 mm is left out of this and
    // of every later fit.
    static void fitCamera(vtkCamera* camera, vtkRenderer* renderer);

public Q_SLOTS:
    void refreshScanPlan();

protected:
    void doRefreshLegend() override;
    void doRefreshProbes() override;
    void doRefreshPart() override;
    void doPaint() override;

private:
    void relayout();
    void applyScanSelection();
    void refreshLabels(bool rescale);
    void removeProbes();
    ProbeVTK* buildProbe(const QString& name, bool standalone);

    bool m_hazVisible = false;
    QString m_probeName;
    int m_viewMode = -1;
    int m_skipCount = 0;
    bool m_scanSelectionDirty = false;
    bool m_viewResetPending = false;
    bool m_streamDirectionVisible = true;
    bool m_pipeDiameterShown = false;
    double m_pipeRadius = 0.0;
    QString m_scanItem;
    int m_beamIndex = 0;
    std::unique_ptr<PartVTK> m_partSolid;
    std::unique_ptr<PartVTK> m_planPart;
    QVector<ProbeVTK*> m_probes;
    std::unique_ptr<ScanPlanVTK> m_scanPlan;
    vtkSmartPointer<vtkRenderer> m_overlayRenderer;
    vtkSmartPointer<vtkRenderer> m_wedgeRenderer;
    vtkSmartPointer<vtkRenderer> m_probeRenderer;
    vtkSmartPointer<vtkRenderer> m_partRenderer;
    vtkSmartPointer<vtkRenderer> m_planRenderer;
    vtkRenderer* m_activeRenderer = nullptr;
    vtkSmartPointer<vtkCamera> m_wedgeCamera;
    vtkSmartPointer<vtkCamera> m_probeCamera;
    vtkSmartPointer<vtkCamera> m_partCamera;
    vtkSmartPointer<vtkCamera> m_planCamera;
    // The slanting lines of the wedge and probe views run across texts set on them.
    LabelClearance m_labelClearance;
};

} // namespace zor::i3d
