/*
 * Builds the menu of a scan from two tables: one describes the pages, the other lists their rows
 * in display order. menuScan first creates all the pages, then walks the rows and turns each short
 * name into a full path, under the file for page headers and actions and under the scan for
 * settings. A row belongs to the last page header before it, so moving a line in the row table can
 * move it to another page.
 */
#include "commonUI/menubuilder/MenuBuilder.h"

#include "config/file/File.h"
#include "config/scan/Scan.h"
#include "param/Transaction.h"

namespace {

// One page of the scan menu, handed to addCategory field by field.
struct ScanPage
{
    // Must match a "#" row of scanRows without its '#': "scan_gain" here goes with "#scan_gain"
    // there.
    const char* id;
    const char* title;
    bool open;
};

// In the order the categories are made, which is not the order of the list.
const ScanPage scanPages[] = {
    {"scan_gain", "Gain", true},
    {"scan_acqarea", "Acquisition Area", true},
    {"scan_focusing", "Focusing", false},
    {"scan_tx", "TX", true},
    {"scan_rx", "RX", true},
    {"scan_probeconnect", "Probe Connect", false},
    {"scan_elements", "Elements", false},
    {"scan_stats", "Statistics", false},
    {"scan_tofd", "TOFD", true},
    {"scan_straightening", "Straightening", false},
    {"scan_lwremoval", "LW Removal", false},
    {"scan_dgsoptions", "DGS Options", false},
    {"scan_dacoptions", "DAC Options", false},
};

// A page id, then its rows: a name of the scan's child, or a file action when it starts with "action/". Every
// kind of scan gets every row; the rows a kind lacks resolve to nothing and show nothing.
const char* const scanRows[] = {
    "#scan_gain",
    "gain",
    "gainRef",
    "action/setrefgain",
    "softwareGain",
    "action/autogainadjust",
    "refAmplitude",
    "#scan_acqarea",
    "angularResolution",
    "startAngle",
    "stopAngleUser",
    "angle",
    "startPath",
    "rangePath",
    "stopPath",
    "delayOffset",
    "waveMode",
    "travelMode",
    "#scan_focusing",
    "activatedElements",
    "doubleResolution",
    "focalisation",
    "focalDistance",
    "focusOffset",
    "depthResolution",
    "tandemModeToggle",
    "tandemAutoFindAngle",
    "#scan_tofd",
    "lateralWavePosition",
    "theoreticalTimeLateralWave",
    "theoreticalTimeBackwall",
    "probeCenterSpacing",
    "beamIntersectionDepthPct",
    "#scan_straightening",
    "activateStraightening",
    "showStraighteningIndicators",
    "lateralWaveIFTTolerance",
    "lateralWaveIFTPeakPolarity",
    "#scan_lwremoval",
    "lwRemovalActive",
    "lWRemovalIndicators",
    "lwRemovalThreshold",
    "lwRemovalZoneStart",
    "lwRemovalZoneRange",
    "#scan_tx",
    "prfControl",
    "manualPrf",
    "prf",
    "#scan_rx",
    "signalRectification",
    "filtersSelections/#0",
    "filtersSelections/#1",
    "filtersSelections/#2",
    "filtersSelections/#3",
    "filtersSelections/#4",
    "filtersSelections/#5",
    "subSamplingSelector",
    "rejectMode",
    "rejectThreshold",
    "smoothing",
    "contouringEnabled",
    "contouringDecayRate",
    "averaging",
    "iftActive",
    "iftGateStart",
    "iftGateRange",
    "iftGateThreshold",
    "acquisitionFreqSelect",
    "#scan_dgsoptions",
    "dgsRegLevel",
    "dgsUnits",
    "dgsNbrSubDGS",
    "dgsTolerance/#0/tol",
    "dgsTolerance/#1/tol",
    "dgsTolerance/#2/tol",
    "dgsSplit",
    "dgsRefCorrect",
    "#scan_dacoptions",
    "dacUnits",
    "dacNbrSubdac",
    "dacTolerance/#0/tol",
    "dacTolerance/#1/tol",
    "dacTolerance/#2/tol",
    "dacLinear",
    "dacSplit",
    "dacRefCorrect",
    "#scan_probeconnect",
    "probeNameTx",
    "probeNameRx",
    "#scan_elements",
    "firstActiveElementTx",
    "lastActiveElementTx",
    "firstActiveElementRx",
    "lastActiveElementRx",
    "#scan_stats",
    "beamQty",
    "bucketsPerBeam",
    "samplesPerMm",
};

} // namespace

// Adding a setting takes one line in scanRows; a new page needs an entry in both tables.
QStringList MenuBuilder::menuScan(zor::config::Scan* scan)
{
    zor::param::Transaction guard;
    const QString fileId = zor::config::File::fileOf(scan)->objectName();
    for (const ScanPage& page : scanPages)
        addCategory(fileId, QLatin1String(page.id), QLatin1String(page.title), page.open);

    const QString filePath = QStringLiteral("files/") + fileId + QLatin1Char('/');
    // Taken from the scan's own path, whereas page headers and actions hang below the file.
    const QString scanPath = scan->path() + QLatin1Char('/');
    const QString tail = QStringLiteral("/@");
    QStringList entries;
    // The 98 rows of the table plus the three entries placed before them; a changed row count
    // alters only how well the reservation fits, not the result.
    entries.reserve(101);
    entries << filePath + QStringLiteral("action/addscan/@") << filePath + QStringLiteral("action/deletescan/@")
            << scanPath + QStringLiteral("userType/@");
    // The first character, then the "action/" prefix, selects the form. "#scan_tx" becomes the
    // file path plus "misc/scan_tx/@", "action/setrefgain" becomes '>' plus the file path plus
    // "action/setrefgain/@", and "prf" becomes '>' plus the scan path plus "prf/@".
    for (const char* row : scanRows) {
        const QLatin1String name(row);
        // Headers get no '>' because they open a page instead of lying in one; row + 1 skips the
        // '#'.
        if (row[0] == '#')
            entries << filePath + QStringLiteral("misc/") + QLatin1String(row + 1) + tail;
        else if (name.startsWith(QLatin1String("action/")))
            entries << QLatin1Char('>') + filePath + name + tail;
        else
            entries << QLatin1Char('>') + scanPath + name + tail;
    }
    return entries;
}
