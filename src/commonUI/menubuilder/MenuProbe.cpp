/*
 * Builds the ordered lists of menu paths for a probe and for its wedge. Both methods first create
 * their pages through addCategory, then list each page's own path followed by the rows it holds,
 * marked with a leading '>'. The probe menu takes its paths from the live members through
 * displayPath, whereas the wedge menu fills a fixed template with names. The order of the strings
 * therefore decides which page a row belongs to, and a page id must be spelled alike in both
 * steps.
 */
#include "commonUI/menubuilder/MenuBuilder.h"

#include "config/file/File.h"
#include "config/probe/Probe.h"
#include "config/probe/PulseType.h"
#include "param/leaf/Leaf.h"
#include "param/Transaction.h"

namespace {

// The row of a member: the path of the leaf that shows it. A member the probe's class never made keeps a path
// that resolves to nothing.
QString displayPath(const zor::config::Probe* probe, const zor::param::Param* member, const char* name)
{
    // A null member makes the cast yield null as well, so a member the probe lacks falls through
    // to the path below instead of being dereferenced. The path is that of uiLeaf(), the same
    // choice ViewEntries::setting makes for views.
    if (const auto* leaf = dynamic_cast<const zor::param::Leaf*>(member))
        return leaf->uiLeaf()->path();
    // For the name "pulseWidth" this gives the probe's path, a slash and "pulseWidth".
    return probe->path() + QLatin1Char('/') + QLatin1String(name);
}

} // namespace

// Mixes two sources: actions and page headers are templates filled with the file id, while
// settings are resolved member by member. Expects a probe that sits on a file, since the file's
// name goes into both the categories and the paths.
QStringList MenuBuilder::menuProbe(zor::config::Probe* probe)
{
    zor::param::Transaction guard;
    const QString fileId = zor::config::File::fileOf(probe)->objectName();
    addCategory(fileId, QStringLiteral("probe_identifiers"), QStringLiteral("Identifiers"), true);
    addCategory(fileId, QStringLiteral("probe_settings"), QStringLiteral("Settings"), true);
    addCategory(fileId, QStringLiteral("probe_advanced"), QStringLiteral("Adv. Settings"), false);

    // Turns a member into a row of the page listed last, by putting '>' before its path.
    const auto sub = [probe](const zor::param::Param* member, const char* name) {
        return QLatin1Char('>') + displayPath(probe, member, name);
    };
    QStringList entries = filled(QStringList{QStringLiteral("files/%1/action/addprobe/@"),
                                             QStringLiteral("files/%1/action/deleteprobe/@"),
                                             QStringLiteral("files/%1/action/loadprobe/@")},
                                 {fileId});
    // Listed without '>' and ahead of the first page header, so the probe type stays a top-level
    // row.
    entries << displayPath(probe, &probe->userType, "userType");
    entries << filled(QStringLiteral("files/%1/misc/probe_identifiers/@"), {fileId});
    entries << sub(&probe->manufacturer, "manufacturer") << sub(&probe->model, "model")
            << sub(&probe->serial, "serial");
    entries << filled(QStringLiteral("files/%1/misc/probe_settings/@"), {fileId});
    // Members passed with & are part of the probe object and exist with it; the others are
    // pointers, which can be null and then take the fallback path.
    entries << sub(&probe->frequency, "frequency") << sub(probe->pulseType, "pulseType")
            << sub(probe->pulseWidth, "pulseWidth") << sub(&probe->connector, "connector");
    entries << filled(QStringLiteral("files/%1/misc/probe_advanced/@"), {fileId});
    entries << sub(probe->firstElement, "firstElement") << sub(probe->nbElementsDim1, "nbElementsDim1")
            << sub(probe->elementPitchDim1, "elementPitchDim1") << sub(probe->elementSizeDim1, "elementSizeDim1")
            << sub(probe->elementOffsetDim1, "elementOffsetDim1") << sub(probe->nbElementsDim2, "nbElementsDim2")
            << sub(probe->elementPitchDim2, "elementPitchDim2") << sub(probe->elementSizeDim2, "elementSizeDim2")
            << sub(probe->elementOffsetDim2, "elementOffsetDim2") << sub(probe->elementLayout, "elementLayout");
    entries << filled(QStringLiteral("files/%1/action/saveprobe/@"), {fileId});
    return entries;
}

// Needs no wedge object: the paths are made from the file and probe names alone, so the list has
// the same rows for every wedge class.
QStringList MenuBuilder::menuWedge(zor::config::Probe* probe)
{
    zor::param::Transaction guard;
    const QString fileId = zor::config::File::fileOf(probe)->objectName();
    addCategory(fileId, QStringLiteral("wedge_identifiers"), QStringLiteral("Identifiers"), true);
    addCategory(fileId, QStringLiteral("wedge_settings"), QStringLiteral("Settings"), true);
    addCategory(fileId, QStringLiteral("wedge_advsettings"), QStringLiteral("Adv. Settings"), false);

    // "#0": the one wedge of the probe's holder, whatever its class.
    static const QStringList entries{
        QStringLiteral("files/%1/action/loadwedge/@"),
        QStringLiteral("files/%1/config/probes/%2/wedge/#0/type/@"),
        QStringLiteral("files/%1/misc/wedge_identifiers/@"),
        QStringLiteral(">files/%1/config/probes/%2/wedge/#0/manufacturer/@"),
        QStringLiteral(">files/%1/config/probes/%2/wedge/#0/model/@"),
        QStringLiteral(">files/%1/config/probes/%2/wedge/#0/serial/@"),
        QStringLiteral("files/%1/misc/wedge_settings/@"),
        QStringLiteral(">files/%1/config/probes/%2/wedge/#0/xOffset/@"),
        QStringLiteral(">files/%1/config/probes/%2/wedge/#0/contactSurface/@"),
        QStringLiteral(">files/%1/config/probes/%2/wedge/#0/diameter/@"),
        QStringLiteral(">files/%1/config/probes/%2/wedge/#0/cutAngle/@"),
        QStringLiteral(">files/%1/config/probes/%2/wedge/#0/refractedAngle/@"),
        QStringLiteral("files/%1/misc/wedge_advsettings/@"),
        QStringLiteral(">files/%1/config/probes/%2/wedge/#0/waveMode/@"),
        QStringLiteral(">files/%1/config/probes/%2/wedge/#0/lwVelocity/@"),
        QStringLiteral(">files/%1/config/probes/%2/wedge/#0/customizeWedge/@"),
        QStringLiteral(">files/%1/config/probes/%2/wedge/#0/backHeight/@"),
        QStringLiteral(">files/%1/config/probes/%2/wedge/#0/height/@"),
        QStringLiteral(">files/%1/config/probes/%2/wedge/#0/width/@"),
        QStringLiteral(">files/%1/config/probes/%2/wedge/#0/length/@"),
        QStringLiteral(">files/%1/config/probes/%2/wedge/#0/roofAngle/@"),
        QStringLiteral(">files/%1/config/probes/%2/wedge/#0/probeBackDistance/@"),
        QStringLiteral(">files/%1/config/probes/%2/wedge/#0/probeSideDistance/@"),
        QStringLiteral(">files/%1/config/probes/%2/wedge/#0/probeInset/@"),
        QStringLiteral("files/%1/action/savewedge/@"),
    };
    // The static template is built once and keeps its placeholders; each call fills a list for its
    // own file (%1) and probe (%2).
    return filled(entries, {fileId, probe->objectName()});
}
