#pragma once

#include "i3d/geometry/ReboundPoint.h"
#include "i3d/geometry/ReboundRay.h"
#include "i3d/object/MultiObjMeasureVTK.h"

#include <QString>
#include <QVector>

#include <array>
#include <memory>
#include <vector>

namespace zor::config {
class Scan;
}

namespace zor::i3d {

class FocalLawsVTK;
class FocusPointVTK;
class GateVTK;
class NearFieldWindowVTK;
class ScanWindowVTK;

// The beams of one scan seen from one of its probes: the receiving side, or the transmitting side of a pitch-catch
// pair. It turns the scan's focal laws into beam records in the probe's drawing frame (x, -z, -y of the
// configuration), recomputed only when a change of the scan's beams marks them stale. Six labels measure the selected
// law at its middle shown element: 0 interface to the wedge's reference, 1 the sound path " PL:.. D:..%", 2 element
// to interface, 3 the two probes' exit points, 4 the path's end to the surface, 5 the two wedges' references (3 and
// 5 in the part frame, left where the probe's transforms would move them).
class ScanVTK : public MultiObjMeasureVTK
{
    Q_OBJECT

public:
    struct ElementRecord
    {
        math::Point3f elementPoint = math::Point3f::Zero();
        math::Point3f interfacePoint = math::Point3f::Zero(); // where the element's ray enters the part
        math::Point3f thirdPoint = math::Point3f::Zero();
        bool shown = false;
        double delay = 0.0; // us
        QVector<ReboundPoint> tracedRay;
    };

    struct FocalLawBeam
    {
        math::Point3f focusPoint = math::Point3f::Zero();
        math::Point3f innerFocusPoint = math::Point3f::Zero();
        math::Point3f tracedFocus = math::Point3f::Zero();
        math::Point3f secondMarker = math::Point3f::Zero();
        math::Point3f origin = math::Point3f::Zero();
        math::Point3f direction = math::Point3f::Zero();
        double nearFieldLength = 0.0;
        bool noFocus = false;
        std::vector<ElementRecord> elements;
        int middleShownElement = -1;
        int firstShownElement = -1;
        int lastShownElement = -1;
        int pathKind = 0;
        math::Point3f exitPointRx = math::Point3f::Zero();
        math::Point3f exitPointTx = math::Point3f::Zero();
    };

    // User scan types.
    enum UserType { SectorialPE = 0, SectorialPC = 1, LinearPE = 2, LinearPC = 3, MonoPE = 4, MonoPC = 5, Tofd = 6 };

    // The scan must exist: a missing one throws zor::param::ChildNotFoundException.
    ScanVTK(const QString& probeName, const QString& scanName, const QString& fileId, bool transmitSide);
    ~ScanVTK() override;

    // Refreshes the children; whether the scan can still be read.
    bool refresh() override;
    // The selected law's rays again.
    bool lightRefresh() override;
    // The selected law's labels read again (a change of units), or all hidden when there is nothing to measure.
    void refreshLabels();
    // The children's, then the labels'.
    QList<vtkSmartPointer<vtkActor>> actors() const override;
    void setVisible(const bool& visible) override;
    // Each its own and then the children's.
    void translate(const math::Point3f& delta) override;
    void rotate(const math::Point3f& delta) override;
    void setTransformation(const math::Point3f& position, const math::Point3f& rotation,
                           const math::Point3f& origin) override;
    void applyTransformation() override;
    void resetActorTransforms() override;
    // Its own actors' and its children's; the labels are left where they are.
    void shiftActors(vtkLinearTransform* shift) override;
    void transformActors(const math::Point3f& translation, const math::Point3f& rotation,
                         const math::Point3f& origin) override;
    // The children's; the labels show in modes 4 (one scan) and 5 (all scans, no wedge distances), never in 0.
    void setViewMode(int mode);
    // Refreshes the children that wait for it.
    bool prePaint();

    FocalLawsVTK* focalLaws() const { return m_focalLaws.get(); }
    FocusPointVTK* focusPoints() const { return m_focusPoints.get(); }
    ScanWindowVTK* scanWindow() const { return m_scanWindow.get(); }
    NearFieldWindowVTK* nearFieldWindow() const { return m_nearFieldWindow.get(); }
    GateVTK* gate() const { return m_gate.get(); }
    // The scan exists and its checks accept it.
    bool scanIsValid() const;

    // The scan's own beam paths, one per law, seen from this side.
    int virtualBeamCount() const;
    const ReboundRay& virtualBeam(int i) const;
    // Where a two-probe conventional scan's gates lie: straight down through the part under the focus point of
    // its beam, its path values the depth below the contact plane. Kept as it was for any other scan, or when the
    // part cannot be read.
    const ReboundRay& gatePath() const;

    const QString& scanName() const { return m_scanName; }
    const QString& probeName() const { return m_probeName; }
    bool isTransmitSide() const { return m_transmitSide; }
    // A conventional or TOFD scan: one beam, no focal-law choice.
    bool isConventional() const { return m_conventional; }

    int userType() const { return m_userType; }
    bool isMonoPulseEcho() const { return m_userType == MonoPE; }
    bool isTwoProbeConventional() const { return m_userType == MonoPC || m_userType == Tofd; }
    bool isPitchCatch() const { return m_userType == SectorialPC || m_userType == LinearPC || m_userType == MonoPC; }
    bool isTofd() const { return m_userType == Tofd; }
    double startPath() const { return m_startPath; }
    double stopPath() const { return m_stopPath; }

    int focalLawCount() const;
    // Law i; i must be below focalLawCount().
    const FocalLawBeam& focalLawBeam(int i) const;
    int currentFocalLaw() const;
    void setCurrentFocalLaw(int law);
    // Where law i's beam starts, in this side's frame (the records hold the receiving probe's); 0 outside the laws.
    math::Point3f focalLawOrigin(int law) const;
    // 0 outside the laws.
    int firstShownElement(int law) const;
    int lastShownElement(int law) const;
    // 0 outside the laws or the elements, for a negative delay and for an element not shown.
    double elementDelay(int law, int element) const;
    int focalLawElementCount(int law) const;

    // How far a single-element beam spreads (law 0): the divergence window's corners c0 far left, c1 far right, c2
    // near left and c3 near right, the near ones on the wedge-part interface. Invalid when there is no law, the
    // coefficient is unknown or the element, the frequency or an edge's angle gives no real spread.
    struct DivergenceWindow
    {
        bool valid = false;
        math::Point3f corners[4] = {math::Point3f::Zero(), math::Point3f::Zero(), math::Point3f::Zero(),
                                    math::Point3f::Zero()};
    };
    static constexpr int DivergenceRayCount = 10;
    // The divergence half-angle's coefficient by its index (0 dB, -1.5, -3, -6, -12 dB); 0 for an unknown index.
    static double divergenceFactor(int coefficient, bool roundElement);
    const DivergenceWindow& divergenceWindow() const;
    // The fan of rays across the window from the element into the part; none without a window.
    int divergenceRayCount() const;
    const ReboundRay& divergenceRay(int i) const;
    // The window's two edges followed through the part: 0 left, 1 right.
    int envelopeRayCount() const;
    const ReboundRay& envelopeRay(int i) const;
    // The near field along the window's two edges: 0 left, 1 right; empty outside them or without a near field.
    const ReboundRay& nearFieldRay(int i) const;
    bool isStraightBeam() const;

public Q_SLOTS:
    void invalidateFocalLaws() { m_focalLawsDirty = true; }
    void invalidateVirtualBeams() { m_virtualBeamsDirty = true; }
    // The probe's and wedge's values and the laws' records, then the spread window, then its rays.
    void slotRecalculateDivergenceBeamLvl0() { m_focalLawsDirty = true; }
    void slotRecalculateDivergenceBeamLvl1() { m_divergenceDirty = true; }
    void slotRecalculateDivergenceBeamLvl2() { m_divergenceRaysDirty = true; }

    int divergenceCoefficient() const { return m_divergenceCoefficient; }
    void setDivergenceCoefficient(int index)
    {
        m_divergenceCoefficient = index;
        m_divergenceDirty = true;
    }
    void setScanWindowVisible(bool on);
    void setNearFieldVisible(bool on);
    void setFocusPointsVisible(bool on);
    void setFocalLawsVisible(bool on);
    void setGateVisible(bool on);
    // Each child its recorded visibility again; the object shows when any child does.
    void applyVisibilities();
    // Sets and records the window's, the near field's, the focus points' and the beams' (the gate follows the
    // beams); the object shows when any of them does.
    void setVisibilities(bool window, bool nearField, bool focusPoints, bool beams);
    bool isScanWindowVisible() const { return m_scanWindowVisible; }
    bool isNearFieldVisible() const { return m_nearFieldVisible; }
    bool areFocusPointsVisible() const { return m_focusPointsVisible; }
    bool areFocalLawsVisible() const { return m_focalLawsVisible; }
    bool isGateVisible() const { return m_gateVisible; }

private:
    // Gate, scan window, focal laws, focus points and near-field window.
    std::array<ObjectVTK*, 5> childObjects() const;
    // The records from the scan's focal laws and delays, their rays traced through the part; none for a scan its
    // checks refuse.
    void setupFocalLawsProps() const;
    void recalculateVirtualBeams() const;
    void showRecordedVisibilities();
    void hideLabels();
    void buildLabels();
    void trace(const config::Scan& scan) const;
    const FocalLawBeam* lawAt(int law) const;
    void readSingleElementValues(const config::Scan& scan) const;
    // The window first when it is stale.
    void updateDivergence() const;
    void computeDivergenceWindow() const;
    void computeDivergenceRays() const;
    void computeEnvelopeRays() const;
    void computeNearFieldRays() const;
    // The window's far corners pulled level with the focus for the fan and the near field.
    void adjustedFarCorners(math::Point3f& left, math::Point3f& right) const;

    mutable std::vector<FocalLawBeam> m_focalLawBeams;
    mutable std::vector<math::Point3f> m_sideOrigins;
    // Law 0's focus, exit point and origin in this side's frame: what the single-element spread is built from.
    struct SpreadBeam
    {
        math::Point3f focus = math::Point3f::Zero();
        math::Point3f exit = math::Point3f::Zero();
        math::Point3f origin = math::Point3f::Zero();
    };
    mutable SpreadBeam m_spreadBeam;
    mutable bool m_focalLawsDirty = true;
    mutable QList<ReboundRay> m_virtualBeams;
    mutable bool m_virtualBeamsDirty = true;
    std::unique_ptr<FocalLawsVTK> m_focalLaws;
    std::unique_ptr<FocusPointVTK> m_focusPoints;
    std::unique_ptr<ScanWindowVTK> m_scanWindow;
    std::unique_ptr<NearFieldWindowVTK> m_nearFieldWindow;
    std::unique_ptr<GateVTK> m_gate;
    mutable ReboundRay m_gatePath;
    // Single-element beam values, read with the records.
    mutable bool m_straightBeam = true;
    mutable bool m_roundElement = false;
    mutable double m_wedgeVelocity = 0.0; // mm/us
    mutable double m_scanVelocity = 0.0;  // mm/us
    mutable double m_frequency = 0.0;     // MHz
    mutable double m_elementSize = 0.0;   // mm
    mutable DivergenceWindow m_divergenceWindow;
    mutable bool m_divergenceDirty = true;
    mutable QList<ReboundRay> m_divergenceRays;
    mutable bool m_divergenceRaysDirty = true;
    mutable QList<ReboundRay> m_envelopeRays;
    mutable bool m_envelopeDirty = true;
    mutable ReboundRay m_nearFieldRays[2];
    mutable bool m_nearFieldDirty = true;
    int m_userType = MonoPE;
    int m_connector = 0;
    bool m_circumferentialOnPipe = false;
    bool m_isPipe = false;
    double m_partRadius = 0.0;
    math::Point3f m_pipeAxisPoint = math::Point3f::Zero();
    math::Point3f m_pipeAxisDirection = math::Point3f::Zero();
    double m_startPath = 0.0;
    double m_stopPath = 0.0;
    QString m_probeName;
    QString m_scanName;
    QString m_fileId;
    bool m_transmitSide = false;
    bool m_conventional = false;
    int m_divergenceCoefficient = 0;
    bool m_scanWindowVisible = true;
    bool m_nearFieldVisible = true;
    bool m_focusPointsVisible = true;
    bool m_focalLawsVisible = true;
    bool m_gateVisible = true;
};

} // namespace zor::i3d
