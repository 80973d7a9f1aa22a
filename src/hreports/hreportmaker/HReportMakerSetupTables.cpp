// The set-up tables of the report: inspection, part and weld, probes and wedges, geometry, scans, encoders, DGS.
#include "hreports/hreportmaker/HReportMaker.h"

#include "config/Config.h"
#include "config/ProductLimits.h"
#include "config/inspection/EncodersConfig.h"
#include "config/inspection/Inspection.h"
#include "config/inspection/InspectionDevFeatSel.h"
#include "config/part/Part.h"
#include "config/part/Weld.h"
#include "config/part/WeldAsymetricalDoubleU.h"
#include "config/part/WeldAsymetricalDoubleV.h"
#include "config/part/WeldCustomUJ.h"
#include "config/part/WeldDoubleU.h"
#include "config/part/WeldDoubleV.h"
#include "config/part/WeldSingleU.h"
#include "config/part/WeldSingleV.h"
#include "config/probe/Probe.h"
#include "config/probe/ProbeList.h"
#include "config/scan/ScanList.h"
#include "config/wedge/Wedge.h"
#include "config/wedge/WedgePosition.h"
#include "hreports/hreportmaker/ReportParams.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"
#include "param/list/ParamListT.h"
#include "ptwutils/lib/HLogger.h"

#include <QCoreApplication>

#include <memory>
#include <vector>

using zor::param::Param;
using zor::report::addKeyRows;
using zor::report::boolValue;
using zor::report::intValue;
using zor::report::key;

using zor::report::makerText;
using zor::report::reportMsg;

namespace {

// Fetches the child itself, for values the code branches on or for containers whose own children
// are listed. Parameters meant for a printed row go through key() or addKeyRows() instead.
Param* raw(Param* owner, const char* name)
{
    return (*owner)[QLatin1String(name)];
}

// These numbers are compared directly with the scan's stored "type" value, so they must stay equal
// to it.
enum ScanKind { Sectorial = 0, Linear = 1, Conventional = 2, Tofd = 3 };
// Matched against the wedge's "type" value in the same way.
enum WedgeKind { NoWedge = 0, AngularWedge = 1, FlatWedge = 2 };

// The cast to Param* selects the general lookup by name, which yields an untyped parameter. That
// is enough for reading rows by key.
Param* probeOf(zor::config::Config& config, const QString& name)
{
    return (*static_cast<Param*>(&config.probes()))[name];
}

// For callers that need Probe members such as wedge() or wedgePos. A name that leads to anything
// but a Probe raises ChildNotFoundException, so the reference returned can be used without a
// check.
zor::config::Probe& typedProbe(zor::config::Config& config, const QString& name)
{
    auto* probe = dynamic_cast<zor::config::Probe*>(probeOf(config, name));
    if (!probe)
        throw zor::param::ChildNotFoundException(&config.probes(), name);
    return *probe;
}

Param* scanOf(zor::config::Config& config, const QString& name)
{
    return (*static_cast<Param*>(&config.scans()))[name];
}

// Instantiated once per weld class so that partTable can keep the test as a plain function pointer
// in its shape list. A null weld gives false.
template <class T>
bool isA(const zor::config::Weld* weld)
{
    return dynamic_cast<const T*>(weld) != nullptr;
}

// One row per child of the filter selections that is a leaf, labelled as the box labels it or left empty.
void addFilterRows(ReportTable* table, Param* scan, bool labelled)
{
    // Looks at direct children only; a nested group is skipped and its contents are not searched.
    for (Param* child : raw(scan, "filtersSelections")->children()) {
        if (!dynamic_cast<zor::param::Leaf*>(child))
            continue;
        HReportMaker::addRow(table, labelled ? child->uiNameShort() : QString(), zor::report::uiParam(child));
    }
}

// The row of the probe a selection designates: its medium name, the probe's name.
void addProbeSelectionRow(ReportTable* table, Param* scan, const char* selectionKey)
{
    Param* selection = raw(scan, selectionKey);
    // The typed selection gives access to the probe object behind the selected text, whose own
    // name is then printed.
    auto* typed = dynamic_cast<zor::param::ParamListT<zor::config::Probe>::ItemSelection*>(selection);
    // Null both when the parameter is not a probe selection and when nothing is selected. Either
    // case throws and so ends the table being built.
    zor::config::Probe* probe = typed ? typed->item() : nullptr;
    if (!probe)
        throw zor::param::ChildNotFoundException(selection, QString::fromLatin1(selectionKey));
    HReportMaker::addRow(table, selection->uiNameMedium(), key(probe, "name"));
}

} // namespace

// Builds the short inspection block: frame rate, voltages, then the probes and wedges. The caller
// owns the table returned, as with the other table builders here.
ReportTable* HReportMaker::inspectionSummaryTable()
{
    // The guard lives until the method returns, so the reads below all take place within one
    // transaction.
    zor::param::Transaction guard;
    zor::config::Config& conf = config();
    auto table = std::make_unique<ReportTable>();
    Param* inspection = &conf.inspection();
    addRow(table.get(), QString(), key(inspection, "maxFrameRate"));
    // The two voltages are independent: a report with both kinds of scan gets both rows, one with
    // neither gets none.
    if (hasPhasedArrayScan)
        addRow(table.get(), QString(), key(inspection, "voltagePA"));
    if (hasConventionalScan)
        addRow(table.get(), QString(), key(inspection, "voltageMono"));
    for (const QString& name : probeNames) {
        Param* probe = probeOf(conf, name);
        // The stored index starts at 0 and the label at 1, so index 0 prints as "Probe 1".
        // Frequency and model share the row, in the order the label gives them.
        addRow(table.get(), makerText("Probe %1 [Freq, Model]").arg(intValue(raw(probe, "index")) + 1),
               key(probe, "frequency"), key(probe, "model"));
    }
    // A second pass over the same names, so that two probes read Probe 1, Probe 2, Wedge 1, Wedge
    // 2 rather than alternating.
    for (const QString& name : probeNames) {
        zor::config::Probe& probe = typedProbe(conf, name);
        Param* wedge = probe.wedge();
        // Without a wedge there is no velocity or model to print; the row then shows the wedge
        // type itself under an empty label.
        if (intValue(raw(wedge, "type")) != NoWedge)
            addRow(table.get(), makerText("Wedge %1 [Velo, Model]").arg(intValue(raw(&probe, "index")) + 1),
                   key(wedge, "lwVelocity"), key(wedge, "model"));
        else
            addRow(table.get(), QString(), key(wedge, "type"));
    }
    // Until this point the unique_ptr owns the table, so a lookup that throws does not leak it.
    return table.release();
}

// A short form of partTable: both velocities share one row, and of the weld only its type is
// given, without dimensions.
ReportTable* HReportMaker::partSummaryTable()
{
    zor::param::Transaction guard;
    zor::config::Config& conf = config();
    auto table = std::make_unique<ReportTable>();
    Param* part = &conf.part();
    addRow(table.get(), QString(), key(part, "material"));
    addRow(table.get(), makerText("Velocity [LW/SW]"), key(part, "longWaveVelocity"), key(part, "shearWaveVelocity"));
    addKeyRows(table.get(), part, {"partGeometry", "radius", "thickness"});
    addRow(table.get(), QString(), key(conf.part().weld(), "weldtype"));
    return table.release();
}

// Lists the identification and pulse rows for any probe, then the element rows that suit its
// userType. The title is handed back through the reference because it needs the same probe lookup.
ReportTable* HReportMaker::probeTable(const QString& probeName, QString& title)
{
    zor::param::Transaction guard;
    zor::config::Config& conf = config();
    auto table = std::make_unique<ReportTable>();
    Param* probe = probeOf(conf, probeName);
    title = reportMsg("Probe %1").arg(probe->uiNameShort());
    ReportTable* t = table.get();
    addKeyRows(t, probe, {"userType", "manufacturer", "model", "serial", "frequency", "pulseType", "pulseWidth"});
    // The key lists differ by type because the types describe their elements differently; the
    // order within a list is the order in the report.
    switch (intValue(raw(probe, "userType"))) {
    case 0:
        addKeyRows(t, probe,
                   {"firstElement", "nbElementsDim1", "elementPitchDim1", "elementSizeDim1", "elementOffsetDim1",
                    "elementSizeDim2", "elementOffsetDim2", "elementLayout"});
        break;
    // Adds to the list of type 0 the element count and the pitch of the second dimension.
    case 1:
        addKeyRows(t, probe,
                   {"firstElement", "nbElementsDim1", "elementPitchDim1", "elementSizeDim1", "elementOffsetDim1",
                    "nbElementsDim2", "elementPitchDim2", "elementSizeDim2", "elementOffsetDim2", "elementLayout"});
        break;
    // From here on the types name a connector in place of the range of elements used.
    case 2:
        addKeyRows(t, probe, {"connector", "elementSizeDim1", "elementOffsetDim1", "elementOffsetDim2"});
        break;
    case 3:
        addKeyRows(t, probe,
                   {"connector", "elementSizeDim1", "elementSizeDim2", "elementOffsetDim1", "elementOffsetDim2"});
        break;
    case 4:
        addKeyRows(t, probe, {"connector", "elementSizeDim1"});
        break;
    // An unknown type keeps the common rows above and adds nothing.
    default:
        break;
    }
    return table.release();
}

// Resolves the wedge through its probe and names the section after the probe. The wedge itself is
// dereferenced unchecked, so the probe must have one, even if its type is NoWedge.
ReportTable* HReportMaker::wedgeTable(const QString& probeName, QString& title)
{
    zor::param::Transaction guard;
    zor::config::Config& conf = config();
    auto table = std::make_unique<ReportTable>();
    zor::config::Probe& probe = typedProbe(conf, probeName);
    title = makerText("Wedge %1").arg(probe.uiNameShort());
    Param* wedge = probe.wedge();
    ReportTable* t = table.get();
    // Asked for before the switch, so a probe with NoWedge still states its type although no other
    // key applies.
    addKeyRows(t, wedge, {"type"});
    switch (intValue(raw(wedge, "type"))) {
    case FlatWedge:
        addKeyRows(t, wedge,
                   {"manufacturer", "model", "serial", "contactSurface", "radius", "height", "width", "length",
                    "probeBackDistance", "probeSideDistance", "probeInset", "lwVelocity"});
        break;
    // Has the rows of a flat wedge plus five of its own: backHeight, cutAngle, waveMode,
    // refractedAngle and roofAngle.
    case AngularWedge:
        addKeyRows(t, wedge,
                   {"manufacturer", "model", "serial", "contactSurface", "radius", "backHeight", "height", "width",
                    "length", "cutAngle", "waveMode", "refractedAngle", "roofAngle", "probeBackDistance",
                    "probeSideDistance", "probeInset", "lwVelocity"});
        break;
    default:
        break;
    }
    return table.release();
}

// Gathers the position rows of all probes in one table without naming the probe, so the order of
// probeNames is what tells the groups apart. The encoding area closes the table.
ReportTable* HReportMaker::geometryTable()
{
    zor::param::Transaction guard;
    zor::config::Config& conf = config();
    auto table = std::make_unique<ReportTable>();
    for (const QString& name : probeNames) {
        zor::config::Probe& probe = typedProbe(conf, name);
        Param* position = probe.wedgePos;
        addKeyRows(table.get(), position, {"indexOffset", "scanOffset", "rotationZ"});
        // The spacing is relative to a master probe, so these two rows are asked for only when the
        // position resolves to one.
        if (probe.wedgePos->masterProbeName.master())
            addKeyRows(table.get(), position, {"masterProbeName", "probeCenterSpacing"});
    }
    // Outside the loop because these belong to the encoders and not to a probe: they appear once,
    // however many probes there are.
    addKeyRows(table.get(), &conf.encoders(),
               {"encodingAreaCenterLinePosition", "encodingAreaCenterLineOffset", "encodingAreaRotation"});
    return table.release();
}

// The condensed scan block: related values share a row, for example start and stop path, where
// scanTable gives a row to each. Processing and gain come first, then the rows of the scan type,
// then the acquisition rates.
ReportTable* HReportMaker::scanSummaryTable(const QString& scanName_, QString& title)
{
    zor::param::Transaction guard;
    zor::config::Config& conf = config();
    auto table = std::make_unique<ReportTable>();
    ReportTable* t = table.get();
    Param* scan = scanOf(conf, scanName_);
    title = reportMsg("Scan %1").arg(scan->uiNameShort());
    addRow(t, reportMsg("Signal Processing*"), key(scan, "smoothing"), key(scan, "subSamplingSelector"));
    addFilterRows(t, scan, true);
    addRow(t, QCoreApplication::translate("Parameter::SoftwareGain", "Software Gain"), key(scan, "softwareGain"));
    addRow(t, reportMsg("Gain , Ref"), key(scan, "gain"), key(scan, "gainRef"));
    const QString startStopPath = reportMsg("Start/Stop Path");
    // The start and stop path occur in each of the four cases but at different places, which is
    // why they are not moved out of the switch.
    switch (intValue(raw(scan, "type"))) {
    case Sectorial:
        addRow(t, reportMsg("Focal [Type, Dist]"), key(scan, "focalisation"), key(scan, "focalDistance"));
        addRow(t, startStopPath, key(scan, "startPath"), key(scan, "stopPath"));
        addRow(t, reportMsg("Start/Stop Angle"), key(scan, "startAngle"), key(scan, "stopAngleUser"));
        break;
    case Linear:
        addRow(t, reportMsg("Focal Distance"), key(scan, "focalDistance"));
        addRow(t, QCoreApplication::translate("Parameter::DoubleResolution", "Double Res"),
               key(scan, "doubleResolution"));
        addRow(t, startStopPath, key(scan, "startPath"), key(scan, "stopPath"));
        // The label is joined from two separately translated parameter names and reads "Angle / Nb
        // Active Elmt" untranslated. The two values follow in that order.
        addRow(t,
               QCoreApplication::translate("Parameter::Angle", "Angle") + QStringLiteral(" / ") +
                   QCoreApplication::translate("Parameter::ActivatedElements", "Nb Active Elmt"),
               key(scan, "angle"), key(scan, "activatedElements"));
        break;
    case Conventional:
        addRow(t, startStopPath, key(scan, "startPath"), key(scan, "stopPath"));
        break;
    case Tofd:
        addRow(t, QString(), key(scan, "probeCenterSpacing"));
        addRow(t, startStopPath, key(scan, "startPath"), key(scan, "stopPath"));
        break;
    default:
        break;
    }
    // Common to the scan types, and kept after the switch so that they end the block.
    addKeyRows(t, scan, {"prf", "acquisitionFreqSelect"});
    return table.release();
}

// Writes the full scan section in four steps: common rows, rows by scan type, calibration states,
// and the state of the selected DAC, TCG or DGS. The lambdas below append to the same table
// through t, so the order in which they are called is the order of the rows.
ReportTable* HReportMaker::scanTable(const QString& scanName_, QString& title)
{
    zor::param::Transaction guard;
    zor::config::Config& conf = config();
    auto table = std::make_unique<ReportTable>();
    ReportTable* t = table.get();
    Param* scan = scanOf(conf, scanName_);
    title = reportMsg("Scan %1").arg(scan->uiNameShort());
    // Where the product allows just one probe, the receiver is necessarily the transmitter, so the
    // phased array rows leave out the receive side.
    const bool singleProbe = zor::products::maxProbeQty(fileId) == 1;
    const auto filters = [&] { addFilterRows(t, scan, false); };
    // The active state is asked for either way; the gate's start, range and threshold have a
    // meaning only while it is active.
    const auto interfaceTrigger = [&] {
        addKeyRows(t, scan, {"iftActive"});
        if (boolValue(raw(scan, "iftActive")))
            addKeyRows(t, scan, {"iftGateStart", "iftGateRange", "iftGateThreshold"});
    };
    // Adds nothing when DGS is off, so the scan types can call it without a test of their own.
    const auto dgs = [&] {
        if (boolValue(raw(scan, "dgsActive")))
            addKeyRows(t, scan, {"dgsRegLevel"});
    };
    const auto transmit = [&] { addProbeSelectionRow(t, scan, "probeNameTx"); };
    const auto receive = [&] { addProbeSelectionRow(t, scan, "probeNameRx"); };
    // The transmit range comes first. The receive range follows under the same condition as the
    // receiving probe in phasedArrayEnd, so the two stay in step.
    const auto elements = [&] {
        addKeyRows(t, scan, {"firstActiveElementTx", "lastActiveElementTx"});
        if (!singleProbe)
            addKeyRows(t, scan, {"firstActiveElementRx", "lastActiveElementRx"});
    };
    const auto processing = [&] {
        addKeyRows(t, scan,
                   {"subSamplingSelector", "rejectMode", "rejectThreshold", "smoothing", "contouringEnabled",
                    "contouringDecayRate"});
    };
    // The common tail of sectorial and linear scans. A row added here appears in both.
    const auto phasedArrayEnd = [&] {
        interfaceTrigger();
        dgs();
        transmit();
        if (!singleProbe)
            receive();
        elements();
        addKeyRows(t, scan, {"beamQty", "bucketsPerBeam", "samplesPerMm"});
    };

    addKeyRows(t, scan, {"userType"});
    addRow(t, reportMsg("Gain , Ref"), key(scan, "gain"), key(scan, "gainRef"));
    addRow(t, QCoreApplication::translate("Parameter::SoftwareGain", "Software Gain"), key(scan, "softwareGain"));
    // Kept in a variable because the calibration rows after the switch depend on it again.
    const int kind = intValue(raw(scan, "type"));
    switch (kind) {
    case Sectorial:
        addKeyRows(t, scan,
                   {"angularResolution", "startAngle", "stopAngleUser", "startPath", "rangePath", "stopPath",
                    "delayOffset", "waveMode", "travelMode", "focalisation", "focalDistance", "prf",
                    "signalRectification"});
        filters();
        processing();
        phasedArrayEnd();
        break;
    case Linear:
        addKeyRows(t, scan,
                   {"angle", "startPath", "rangePath", "stopPath", "delayOffset", "waveMode", "travelMode",
                    "activatedElements", "doubleResolution", "focalDistance", "prf", "signalRectification"});
        filters();
        processing();
        phasedArrayEnd();
        break;
    // Uses the shared blocks in another order than the phased array types: processing and
    // averaging precede the filters, and rectification follows them.
    case Conventional:
        addKeyRows(t, scan, {"startPath", "rangePath", "stopPath", "delayOffset", "waveMode", "travelMode", "prf"});
        processing();
        addKeyRows(t, scan, {"averaging"});
        filters();
        addKeyRows(t, scan, {"signalRectification"});
        interfaceTrigger();
        dgs();
        transmit();
        // The receiver is named only in pitch-catch, where it can differ from the transmitter.
        if (boolValue(raw(scan, "pitchCatch")))
            receive();
        addKeyRows(t, scan, {"bucketsPerBeam", "samplesPerMm"});
        break;
    // Does not call processing(): sub-sampling and rejection are listed by hand, without the
    // smoothing and contouring rows. The receiver is listed unconditionally.
    case Tofd:
        addKeyRows(t, scan,
                   {"startPath", "rangePath", "stopPath", "lateralWavePosition", "lateralWaveIFTTolerance",
                    "lateralWaveIFTPeakPolarity", "lwRemovalThreshold", "lwRemovalZoneStart", "lwRemovalZoneRange",
                    "theoreticalTimeLateralWave", "theoreticalTimeBackwall", "delayOffset", "waveMode", "prf",
                    "subSamplingSelector", "rejectMode", "rejectThreshold", "averaging"});
        filters();
        interfaceTrigger();
        dgs();
        transmit();
        receive();
        addKeyRows(t, scan,
                   {"probeCenterSpacing", "beamIntersectionDepth", "beamIntersectionDepthPct", "bucketsPerBeam",
                    "samplesPerMm"});
        break;
    default:
        break;
    }
    addKeyRows(t, scan, {"acquisitionFreqSelect"});
    // The status is a child of the wizard group rather than of the scan, so the owner passed is
    // the group.
    addKeyRows(t, raw(scan, "velocityWizard"), {"velocityCalibrationStatus"});
    // Wedge delay and sensitivity calibration are reported for the two phased array types alone.
    if (kind == Sectorial || kind == Linear)
        addKeyRows(t, scan, {"wedgeDelayCalStatus", "sensitivityCalStatus", "sensitivityAmplitudeTolerance"});
    // The selection is exclusive, so at most one curve's calibration is reported. Value 0 reads
    // from the "tcg" group; 1 and 2 read statuses held by the scan itself. Another value adds no
    // row.
    switch (intValue(raw(scan, "dacOrTcgSelection"))) {
    case 0:
        addKeyRows(t, raw(scan, "tcg"), {"calStatus", "refTolerance"});
        break;
    case 1:
        addKeyRows(t, scan, {"dacCalStatus"});
        break;
    case 2:
        addKeyRows(t, scan, {"dgsCalStatus"});
        break;
    default:
        break;
    }
    return table.release();
}

// Lists the part, then the weld type, then the weld's dimensions. The dimensions come from a table
// of shapes, so the two early returns still hand back a valid table that ends at the weld type.
ReportTable* HReportMaker::partTable()
{
    zor::param::Transaction guard;
    zor::config::Config& conf = config();
    auto table = std::make_unique<ReportTable>();
    ReportTable* t = table.get();
    zor::config::Part& part = conf.part();
    addKeyRows(t, &part,
               {"material", "component", "partSerialNumber", "locationRef", "partGeometry", "streamDirection", "radius",
                "thickness", "longWaveVelocity", "shearWaveVelocity", "calBlockSerial"});
    zor::config::Weld* weld = part.weld();
    addKeyRows(t, weld, {"weldtype"});
    int type = 0;
    {
        zor::param::Transaction nested;
        type = intValue(raw(weld, "weldtype"));
    }
    // Weld-level rows by type, then the bevels in report order (left before right).
    struct WeldShape
    {
        // Checks that the weld object really has the class this entry describes.
        bool (*matches)(const zor::config::Weld*);
        // True selects bevels given by width, angle and height; false those given by radius and
        // offsets.
        bool vFamily;
        // Whether a bottom width row follows the top width.
        bool bottomWidth;
        // Whether the right face is listed as well as the left; here it goes with the entries that
        // have right bevels.
        bool faceRight;
        // Child names looked up on the weld, so each must exist in the class tested by matches.
        std::vector<const char*> bevels;
    };
    const std::vector<const char*> left{"topLeftBevel", "bottomLeftBevel"};
    const std::vector<const char*> all{"topLeftBevel", "bottomLeftBevel", "topRightBevel", "bottomRightBevel"};
    // The order is tied to the weldtype values 1 to 6, because the entry is found by position.
    // Weldtype 3 reads shapes[2], the asymmetrical double V. Inserting or moving an entry shifts
    // the meaning of those after it.
    const WeldShape shapes[] = {
        {&isA<zor::config::WeldSingleV>, true, false, false, {"topLeftBevel"}},
        {&isA<zor::config::WeldDoubleV>, true, true, false, left},
        {&isA<zor::config::WeldAsymetricalDoubleV>, true, true, true, all},
        {&isA<zor::config::WeldSingleU>, false, false, false, {"topLeftBevel"}},
        {&isA<zor::config::WeldDoubleU>, false, true, false, left},
        {&isA<zor::config::WeldCustomUJ>, false, true, true, all},
    };
    // Keeps the index within the six entries. Other types are reported without dimensions.
    if (type < 1 || type > 6)
        return table.release();
    const WeldShape& shape = shapes[type - 1];
    // The stored type and the object's class are separate facts. If they disagree, the bevel names
    // of the entry might not exist on this weld, so the dimensions are left out.
    if (!shape.matches(weld))
        return table.release();
    // The prefix marks bevel rows as part of the weld, since names such as "radius" or "height"
    // say nothing about it on their own. t is captured by value; it is a pointer, so rows still
    // reach the one table.
    const auto weldRow = [t](Param* owner, const char* name) {
        Param* parameter = key(owner, name);
        addRow(t, reportMsg("Weld %1").arg(parameter->uiNameShort()), parameter);
    };
    weldRow(weld, "rootGap");
    weldRow(weld, "topWidth");
    if (shape.bottomWidth)
        weldRow(weld, "bottomWidth");
    weldRow(weld, "faceLeft");
    if (shape.faceRight)
        weldRow(weld, "faceRight");
    // Rows are grouped by bevel. A double V asks for 2 x 3 = 6 of them, a custom UJ for 4 x 5 =
    // 20.
    for (const char* bevelName : shape.bevels) {
        Param* bevel = raw(weld, bevelName);
        if (shape.vFamily) {
            for (const char* name : {"width", "angle", "height"})
                weldRow(bevel, name);
        } else {
            for (const char* name : {"width", "radius", "height", "offset", "offsetX"})
                weldRow(bevel, name);
        }
    }
    return table.release();
}

// Starts from the set-up and stops there when nothing is encoded. Otherwise the name and the scan
// axis resolution follow.
ReportTable* HReportMaker::encoderSummaryTable()
{
    zor::param::Transaction guard;
    zor::config::EncodersConfig& encoders = config().encoders();
    auto table = std::make_unique<ReportTable>();
    addKeyRows(table.get(), &encoders, {"setup"});
    if (encoders.setup.isEncoded()) {
        addKeyRows(table.get(), &encoders, {"name"});
        addKeyRows(table.get(), &encoders.scanAxis, {"resolution"});
        // Set-up 2 is the one in which the index axis is encoded too; removeUnavailableColumns
        // relies on the same value.
        if (intValue(&encoders.setup) == 2)
            addKeyRows(table.get(), &encoders.indexAxis, {"resolution"});
    }
    return table.release();
}

// The full counterpart of inspectionSummaryTable: it gives the number of probes and scans instead
// of a row for each, and adds the job details.
ReportTable* HReportMaker::inspectionTable()
{
    zor::param::Transaction guard;
    zor::config::Inspection& inspection = config().inspection();
    auto table = std::make_unique<ReportTable>();
    ReportTable* t = table.get();
    addKeyRows(t, &inspection, {"probeQty", "scanQty"});
    if (hasPhasedArrayScan)
        addKeyRows(t, &inspection, {"voltagePA"});
    if (hasConventionalScan)
        addKeyRows(t, &inspection, {"voltageMono"});
    addKeyRows(t, &inspection,
               {"maxFrameRate", "gateAlarmState", "encodedAxisReference", "jobCustomerName", "site", "operatorName",
                "operatorQualification", "procedureRef", "couplantName"});
    // Damping comes from the device feature selections. If it cannot be found, the failure is
    // logged and the table is returned without that row instead of the whole section being lost.
    try {
        addKeyRows(t, &inspection.deviceFeaturesSelections(), {"damping"});
    } catch (const zor::param::ChildNotFoundException& e) {
        HLogger::warn(e.message());
    }
    return table.release();
}

ReportTable* HReportMaker::encoderTable()
{
    zor::param::Transaction guard;
    zor::config::Config& conf = config();
    zor::config::EncodersConfig& encoders = conf.encoders();
    auto table = std::make_unique<ReportTable>();
    ReportTable* t = table.get();
    addKeyRows(t, &encoders, {"setup"});
    // The name and both axes are listed whatever the set-up shows of them: the section records the whole encoder
    // set-up.
    t->push_back(ReportRow{QString(), {key(&encoders, "name")}});
    // Two axes with nine keys each give 18 rows, the scan axis first. They are pushed directly, as
    // the name is, rather than through addKeyRows. The casts give both axes the one type the list
    // needs.
    for (Param* axis : {static_cast<Param*>(&encoders.scanAxis), static_cast<Param*>(&encoders.indexAxis)})
        for (const char* name :
             {"axisName", "type", "resolution", "tickWidth", "start", "distance", "stop", "step", "invert"})
            t->push_back(ReportRow{QString(), {key(axis, name)}});
    // File size and speed limit belong to the inspection and are added only when the set-up is
    // encoded.
    if (encoders.setup.isEncoded())
        addKeyRows(t, &conf.inspection(), {"encodedFileSize", "encodingSpeedPhysicMax"});
    return table.release();
}

// Returns an empty table, never null, for a scan with no DGS data; the caller tells by that
// whether to draw a section.
ReportTable* HReportMaker::dgsTable(const QString& scanName_)
{
    zor::param::Transaction guard;
    zor::config::Config& conf = config();
    auto table = std::make_unique<ReportTable>();
    Param* scan = scanOf(conf, scanName_);
    if (intValue(raw(scan, "type")) != Conventional || !boolValue(raw(scan, "dgsActive")))
        return table.release();
    ReportTable* t = table.get();
    addKeyRows(t, scan,
               {"dgsActive", "dgsCalStatus", "dgsNFL", "dgsPED", "dgsRefGain", "dgsTbVel", "dgsRefType", "dgsRefSize",
                "dgsDVK", "dgsTbAtt"});
    // Material attenuation is held by the part, so it interrupts the scan's own keys to keep its
    // place in the report.
    addKeyRows(t, &conf.part(), {"dgsMatAtt"});
    addKeyRows(t, scan, {"dgsRegLevel"});
    return table.release();
}
