#pragma once

#include "i3d/object/MultiActorObjectVTK.h"

#include <QList>
#include <QString>

#include <vtkCellArray.h>
#include <vtkPoints.h>
#include <vtkSmartPointer.h>
#include <vtkUnsignedCharArray.h>

namespace zor::i3d {

class ScanVTK;

// The gates the user placed on one scan: for each gate cursor of the session on that scan, the beam it sits on
// (dashed orange), the stretch between its start and end in the gate's colour and, once the gate found its peak, a
// small cross at its measurement point. Gates of a two-probe conventional scan lie on the owner's gate path,
// measured by depth (world z); all others on their focal law's beam, by sound path.
class GateVTK : public MultiActorObjectVTK
{
public:
    struct GateRecord
    {
        int focalLaw = 0;
        double start = 0.0;
        double end = 0.0;
        // 0: no peak found.
        double reference = 0.0;
        unsigned char colour[3] = {0, 0, 0};
    };

    GateVTK(const ScanVTK& owner, bool twoProbe);
    ~GateVTK() override;

    // Reads the gates again and redraws; false, with the drawing kept, when the file or the scan is missing.
    bool refresh() override;
    bool lightRefresh() override;
    // Forgets the records and reads the session's gates on that scan; each change of what was read asks for a
    // refresh. A gate that cannot be read is left out.
    void loadGates(const QString& scanName, const QString& fileId);
    void rebuildGeometry();

    const QList<GateRecord>& records() const { return m_records; }
    vtkPoints* beamPoints() const { return m_beamPoints; }
    vtkPoints* gatePoints() const { return m_gatePoints; }
    vtkPoints* markerPoints() const { return m_markerPoints; }
    vtkCellArray* beamLines() const { return m_beamLines; }
    vtkCellArray* gateLines() const { return m_gateLines; }
    vtkCellArray* markerLines() const { return m_markerLines; }
    vtkUnsignedCharArray* gateColours() const { return m_gateColours; }
    vtkUnsignedCharArray* markerColours() const { return m_markerColours; }

private:
    vtkSmartPointer<vtkPoints> m_beamPoints;
    vtkSmartPointer<vtkPoints> m_gatePoints;
    vtkSmartPointer<vtkPoints> m_markerPoints;
    vtkSmartPointer<vtkCellArray> m_gateLines;
    vtkSmartPointer<vtkCellArray> m_beamLines;
    vtkSmartPointer<vtkCellArray> m_markerLines;
    vtkSmartPointer<vtkUnsignedCharArray> m_gateColours;
    vtkSmartPointer<vtkUnsignedCharArray> m_markerColours;
    const bool m_twoProbe;
    QList<GateRecord> m_records;
    QString m_fileId;
    QString m_scanName;
    const ScanVTK& m_owner;
};

} // namespace zor::i3d
