// What the calibration statuses of every scan watch, and the wave mode that moves the velocity status's watch.
#include "config/scan/CalibrationStatus.h"
#include "config/Config.h"
#include "config/inspection/Inspection.h"
#include "config/part/Part.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanMono.h"
#include "config/scan/ScanPA.h"
#include "config/wizard/wedgeAngle/common/Params.h"
#include "param/Transaction.h"

#include <QDomElement>

#include <utility>

namespace zor::config {

namespace {

using Paths = QList<QStringList>;

// Builds one path, a component per step: path({"wedge", "#0", "type"}) gives a list of three
// strings. The components are read as Latin-1.
QStringList path(std::initializer_list<const char*> components)
{
    QStringList p;
    for (const char* c : components)
        p << QLatin1String(c);
    return p;
}

// Both lists live until exit: the statuses of every scan share them.
const Paths& velocityPaths()
{
    // Built on the first call and never deleted, so the returned reference stays usable even while
    // other static objects are being destroyed at exit.
    static const Paths* paths = new Paths{path({"wedge"}), path({"wedge", "#0", "contactSurface"}),
                                          path({"wedge", "#0", "cutAngle"}), path({"wedge", "#0", "type"})};
    return *paths;
}

// The probe and wedge items that the TCG, DAC and DGS statuses watch in every kind of scan. The
// wedge's cutAngle, backHeight, probeInset and probeBackDistance are left out here and added for
// phased arrays by phasedArrayAmplitudePaths.
const Paths& amplitudePaths()
{
    static const Paths* paths = [] {
        auto* p = new Paths;
        for (const char* item : {"elementOffsetDim1", "elementOffsetDim2", "elementPitchDim1", "elementPitchDim2",
                                 "elementSizeDim1", "elementSizeDim2", "elementActMask", "frequency", "nbElementsDim1",
                                 "nbElementsDim2", "pulseType", "pulseWidth", "type", "wedge"})
            p->append(path({item}));
        for (const char* item : {"center", "contactSurface", "height", "length", "lwVelocity", "probeSideDistance",
                                 "radius", "roofAngle", "type", "width"})
            p->append(path({"wedge", "#0", item}));
        return p;
    }();
    return *paths;
}

// Added by ScanMono to its velocity, TCG, DAC and DGS statuses, on top of the paths that
// watchCalibrationInputs registers.
const Paths& monoWedgePaths()
{
    static const Paths* paths =
        new Paths{path({"wedge"}), path({"wedge", "#0", "refractedAngle"}), path({"wedge", "#0", "xOffset"})};
    return *paths;
}

// What a phased array adds to amplitudePaths. Together the two lists name the same items as
// sensitivityPaths, so an item added to one side usually belongs on the other as well.
const Paths& phasedArrayAmplitudePaths()
{
    static const Paths* paths = new Paths{path({"wedge", "#0", "probeInset"}),
                                          path({"wedge", "#0", "probeBackDistance"}),
                                          path({"wedge", "#0", "cutAngle"}),
                                          path({"wedge", "#0", "backHeight"}),
                                          path({"wedge"}),
                                          path({"firstElement"}),
                                          path({"elementLayout"})};
    return *paths;
}

// The probe and wedge geometry of the wedge-delay and sensitivity calibrations.
Paths geometryPaths(bool sensitivity)
{
    Paths p;
    for (const char* item : {"type", "nbElementsDim1", "nbElementsDim2", "firstElement", "frequency", "elementActMask",
                             "elementSizeDim1", "elementSizeDim2", "elementPitchDim1", "elementPitchDim2",
                             "elementOffsetDim1", "elementOffsetDim2", "elementLayout", "wedge"})
        p.append(path({item}));
    for (const char* item :
         {"width", "type", "roofAngle", "radius", "probeSideDistance", "probeInset", "probeBackDistance", "lwVelocity",
          "length", "height", "cutAngle", "contactSurface", "center", "backHeight"})
        p.append(path({"wedge", "#0", item}));
    // The pulse shape counts for the sensitivity calibration only: the wedge-delay status does not
    // watch it, so a new pulse width leaves that calibration alone.
    if (sensitivity) {
        p.append(path({"pulseType"}));
        p.append(path({"pulseWidth"}));
    }
    return p;
}

const Paths& wedgeDelayPaths()
{
    static const Paths* paths = new Paths(geometryPaths(false));
    return *paths;
}

const Paths& sensitivityPaths()
{
    static const Paths* paths = new Paths(geometryPaths(true));
    return *paths;
}

const Paths& phasedArrayVelocityPaths()
{
    static const Paths* paths = new Paths{path({"wedge", "#0", "cutAngle"}), path({"wedge"})};
    return *paths;
}

// Any mode other than SW_VELOCITY counts as longitudinal when the velocity to watch is chosen.
bool shearWaves(const Scan& scan)
{
    return int(scan.waveMode.get().value()) == enums::WaveMode::SW_VELOCITY;
}

} // namespace

// Both probe selections get the same paths, so an item changed on either the Tx or the Rx side
// concerns the status.
void Scan::watchProbeItems(CalibrationStatus* status, const QList<QStringList>& paths)
{
    param::Transaction guard;
    status->watchSelectionItems(&probeNameTx, paths);
    status->watchSelectionItems(&probeNameRx, paths);
}

// Each selection is detached before it is watched with the new paths; in the reverse order the
// detach would act on the watch just made.
void Scan::updateProbeItems(CalibrationStatus* status, const QList<QStringList>& paths)
{
    param::Transaction guard;
    for (ProbeNameAbstract* selection :
         {static_cast<ProbeNameAbstract*>(&probeNameRx), static_cast<ProbeNameAbstract*>(&probeNameTx)}) {
        status->detachGuard(selection);
        status->watchSelectionItems(selection, paths);
    }
}

// Run from the destructors of the DAC and DGS statuses, so both probe selections must still be
// alive when those statuses are destroyed.
void Scan::detachProbeItems(CalibrationStatus* status)
{
    param::Transaction guard;
    status->detachGuard(&probeNameRx);
    status->detachGuard(&probeNameTx);
}

// The statuses that scans of every kind have. The wedge-delay and sensitivity statuses belong to
// ScanPA and are not in the list, so code that needs them adds them itself, as ScanPA::fromElement
// does. The pointers refer to parts of the scan and must not be deleted.
QList<CalibrationStatus*> Scan::calibrationStatuses()
{
    return {&velocityWizard.velocityCalibrationStatus, &tcg.calStatus, &dacCalStatus, &dgsCalStatus};
}

void Scan::watchCalibrationInputs()
{
    param::Transaction guard;
    Config* config = Config::configOf(this);
    Part& part = config->part();
    Inspection& inspection = config->inspection();

    CalibrationStatus& velocityStatus = velocityWizard.velocityCalibrationStatus;
    // Only the part velocity of the current wave mode is watched, so editing the other one does
    // not concern this status. The mode is watched too, since switching it changes which velocity
    // applies.
    for (param::Param* p : std::initializer_list<param::Param*>{
             &part.material, &part.partGeometry,
             shearWaves(*this) ? static_cast<param::Param*>(&part.shearWaveVelocity) : &part.longWaveVelocity,
             &probeNameRx, &probeNameTx, &userType, &waveMode})
        velocityStatus.watch(p);
    watchProbeItems(&velocityStatus, velocityPaths());

    for (CalibrationStatus* status :
         {static_cast<CalibrationStatus*>(&tcg.calStatus), static_cast<CalibrationStatus*>(&dacCalStatus),
          static_cast<CalibrationStatus*>(&dgsCalStatus)}) {
        // These statuses watch the scan's own velocity, where the velocity status above watches
        // the part's.
        for (param::Param* p : std::initializer_list<param::Param*>{
                 &acquisitionFreq, inspection.dampingWatcher, &filtersSelections, &gainRef, &part.material,
                 &part.partGeometry, &probeNameRx, &probeNameTx, &userType, &velocity, m_pulserVoltage, &waveMode,
                 &isSuppressive})
            status->watch(p);
        // Rectification concerns the DAC and DGS statuses only; their curves are also switched off
        // when the signal is not fully rectified, which is not so for TCG.
        if (status != &tcg.calStatus)
            status->watch(&signalRectification);
        watchProbeItems(status, amplitudePaths());
    }
}

// When the status is destroyed as a member of its scan, the derived part of that scan is already
// gone. The object still counts as a Scan at that point, so this cast succeeds where one to ScanPA
// would give null. A status under another parent has nothing to detach.
Scan::DACCalStatus::~DACCalStatus()
{
    if (auto* scan = dynamic_cast<Scan*>(parentParam()))
        scan->detachProbeItems(this);
}

// Same rule as for the DAC status: the cast goes to Scan, not to a derived kind, and a null result
// skips the detach.
Scan::DGSCalStatus::~DGSCalStatus()
{
    if (auto* scan = dynamic_cast<Scan*>(parentParam()))
        scan->detachProbeItems(this);
}

// The list of calibrationStatuses without the velocity status, which does not depend on the active
// elements or the focusing.
QList<CalibrationStatus*> ScanPA::amplitudeStatuses()
{
    return {&tcg.calStatus, &dacCalStatus, &dgsCalStatus};
}

// The amplitude and velocity statuses only get additions here, on top of what
// Scan::watchCalibrationInputs registers. The wedge-delay and sensitivity statuses are not covered
// there, so their whole set of inputs is listed below.
void ScanPA::watchPhasedArrayCalibrationInputs()
{
    param::Transaction guard;
    for (CalibrationStatus* status : amplitudeStatuses()) {
        for (param::Param* p :
             std::initializer_list<param::Param*>{&firstActiveElementRx, &firstActiveElementTx, &focalDistance,
                                                  &focalisation, &lastActiveElementRx, &lastActiveElementTx})
            status->watch(p);
        watchProbeItems(status, phasedArrayAmplitudePaths());
    }
    watchProbeItems(&velocityWizard.velocityCalibrationStatus, phasedArrayVelocityPaths());

    Config* config = Config::configOf(this);
    Part& part = config->part();
    for (CalibrationStatus* status : {static_cast<CalibrationStatus*>(wedgeDelayCalStatus.get()),
                                      static_cast<CalibrationStatus*>(sensitivityCalStatus.get())}) {
        for (param::Param* p : std::initializer_list<param::Param*>{
                 &acquisitionFreq, &filtersSelections, &firstActiveElementRx, &firstActiveElementTx, &focalDistance,
                 &focalisation, &lastActiveElementRx, &lastActiveElementTx, &part.material, &part.partGeometry,
                 &probeNameRx, &probeNameTx, &userType, &velocity, &waveMode})
            status->watch(p);
    }
    // Like the pulse type and width, the voltage is watched for the sensitivity but not for the
    // wedge delay.
    sensitivityCalStatus->watch(pulserVoltage());
    watchProbeItems(wedgeDelayCalStatus.get(), wedgeDelayPaths());
    watchProbeItems(sensitivityCalStatus.get(), sensitivityPaths());
}

// Adds the inputs to five statuses: wedge delay, sensitivity, TCG, DAC and DGS. The velocity
// status is left out. The guard is refreshed once per status, after its last input, so that it
// takes in the complete set.
void ScanPA::watchWithAmplitudeStatuses(std::initializer_list<param::Param*> inputs)
{
    param::Transaction guard;
    QList<CalibrationStatus*> statuses{wedgeDelayCalStatus.get(), sensitivityCalStatus.get()};
    for (CalibrationStatus* status : statuses + amplitudeStatuses()) {
        for (param::Param* p : inputs)
            status->watch(p);
        status->refreshGuard();
    }
}

void ScanPA::fromElement(const QDomElement& element)
{
    param::Transaction guard;
    const bool version1 = versionAttribute(element) < 2;
    if (version1)
        readVersion1Curves(element);
    else
        Scan::fromElement(element);
    // Settings of the kind are stored after some of the statuses and, read later, would reset them: the statuses
    // stored with the settings they were accepted for are read once more.
    // The curves' statuses come before their curves, whose loading resets them, or after them.
    QList<CalibrationStatus*> statuses{sensitivityCalStatus.get(), wedgeDelayCalStatus.get(),
                                       &wedgeAngleWizard->calibrationStatus()};
    for (CalibrationStatus* status : statuses + calibrationStatuses()) {
        QDomElement stored = element;
        // Walks down from the scan's element one name at a time: "a/b" looks for child a, then for
        // b inside it. A missing level gives a null element whose children are null too, so a
        // status that was not stored is skipped.
        for (const QString& name : status->relativePath(this).split(QLatin1Char('/'), Qt::SkipEmptyParts))
            stored = stored.firstChildElement(name);
        if (!stored.isNull())
            status->fromElement(stored);
    }
    if (!version1)
        return;
    // A curve of one point per beam was an accepted calibration.
    for (ACCurveParam* curve :
         {static_cast<ACCurveParam*>(&sensitivityCurve), static_cast<ACCurveParam*>(&wedgeDelayCurve)}) {
        // With 64 beams, a curve of 64 points is accepted and one of 63 is cleared. The test for
        // an empty curve keeps 0 points from matching a beam quantity of 0. This runs after the
        // statuses are read again, so that its verdict is the one that stays.
        if (!curve->get().isEmpty() && unsigned(curve->get().size()) == beamQty.get().value())
            curve->status().setValue(CalibrationStatusValue(enums::CalibrationStatus::ACCEPTED));
        else
            curve->clear();
    }
}

// Version 1 stored the measured curves under the names of the correction tables.
void ScanPA::readVersion1Curves(const QDomElement& element)
{
    param::Transaction guard;
    // Copies of a QDomElement share the same node, so renaming tags without a deep clone would
    // change the caller's document. ScanPA::fromElement also goes on to look up statuses in the
    // untouched element.
    QDomElement copy = element.cloneNode(true).toElement();
    for (const auto& [from, to] : {std::pair{"sensitivityCorrection", "sensitivityCurve"},
                                   std::pair{"wedgeDelayCorrection", "wedgeDelayCurve"}}) {
        QDomElement child = copy.firstChildElement(QLatin1String(from));
        // Under the new tag Scan::fromElement reads the data as a measured curve and no longer as
        // a correction table.
        if (!child.isNull())
            child.setTagName(QLatin1String(to));
    }
    Scan::fromElement(copy);
}

// Unlike the phased-array variant, this one gives the same wedge paths to all four common
// statuses, the velocity status included.
void ScanMono::watchWedgeCalibrationItems()
{
    param::Transaction guard;
    for (CalibrationStatus* status : calibrationStatuses())
        watchProbeItems(status, monoWedgePaths());
}

} // namespace zor::config
