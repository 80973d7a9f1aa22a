/*
 * Sizes one translucent cylinder to the flat wedge of a circular probe. The constructor feeds the
 * cylinder source into the transform filter once; afterwards createFrom changes just the source's
 * centre, radius and height. The wedge's values are read into locals inside a transaction, so a
 * failed lookup leaves the drawn cylinder as it was.
 */
#include "i3d/wedge/WedgeCircularVTK.h"

#include "config/probe/FlcProbeWedge3D.h"
#include "config/probe/Probe.h"
#include "config/wedge/Wedge.h"
#include "i3d/label/MeasurementsVTK.h"
#include "i3d/object/ConfigLookup.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"

#include <vtkActor.h>
#include <vtkCylinderSource.h>
#include <vtkProperty.h>
#include <vtkTransformPolyDataFilter.h>

namespace zor::i3d {

WedgeCircularVTK::WedgeCircularVTK()
    : m_cylinder(vtkSmartPointer<vtkCylinderSource>::New())
{
    m_cylinder->SetCenter(0.0, 0.0, 0.0);
    m_cylinder->SetHeight(1.0);
    m_cylinder->SetRadius(20.0);
    m_cylinder->SetResolution(100);
    vtkSmartPointer<vtkActor> actor = createTransformedActor();
    transformFilter()->SetInputConnection(m_cylinder->GetOutputPort());
    transformFilter()->Update();
    vtkProperty* property = actor->GetProperty();
    property->SetColor(0.2, 0.5, 0.78);
    property->SetOpacity(0.6);
    property->SetAmbient(0.9);
}

WedgeCircularVTK::~WedgeCircularVTK() = default;

void WedgeCircularVTK::createFrom(const QString& probeName, const QString& fileId)
{
    bool customize = false;
    double width = 0.0;
    double height = 0.0;
    try {
        param::Transaction guard;
        config::Probe* probe = probeOf(probeName, fileId);
        // Wedge geometry that is not valid ends the call without a log entry, unlike a missing
        // wedge.
        if (!probe->flcProbeWedge3D->isValid())
            return;
        const config::Wedge* wedge = probe->wedge();
        customize = bool(wedge->customizeWedge.get().value());
        width = wedge->width.get().value();
        height = wedge->height.get().value();
    } catch (const config::Wedge::WedgeNotFoundException&) {
        HLogger::error(QStringLiteral("WedgeCircularVTK::createFrom no Wedge"));
        return;
    } catch (const param::ChildNotFoundException& e) {
        HLogger::error(QStringLiteral("WedgeCircularVTK::createFrom failed... ") + e.message());
        return;
    }

    const double r = width / 2.0;
    const float h = float(height);
    // A VTK cylinder runs along y about its centre, so half the height lifts its base to y = 0.
    // Width 40 and height 10 give the centre (20, 5, -20) and x from 0 to 40.
    m_cylinder->SetCenter(double(float(r)), double(h * 0.5f), double(float(-r)));
    m_cylinder->SetRadius(r);
    m_cylinder->SetHeight(height);
    m_cylinder->Modified();

    // View mode 0 places no labels and returns before the signal below.
    if (m_viewMode == 0)
        return;
    if (m_viewMode == 1) {
        m_measurementsEnabled = true;
        MeasurementsVTK& m = *m_measurements;
        m.setMeasurementVisible(0, customize);
        m.setMeasurementVisible(1, customize);
        if (customize) {
            const float rf = float(r);
            // The height is measured on the axis; the offset of -(r + 1) carries it to x = -1,
            // just outside the solid.
            m.setDimension(0, {rf, 0, -rf}, {rf, h, -rf}, {-float(r + 1), 0, 0}, MeasurementsVTK::LeftOf);
            m.setDimension(1, {0, 0, -rf}, {float(2 * r), 0, -rf}, {0, -rf / 2, 0}, MeasurementsVTK::Below);
        }
    }
    emitTransformationApplied();
}

} // namespace zor::i3d
