/*
 * Connects a layout document with the open files in the parameter tree: it collects cursor links
 * from the sessions, names the open file behind each configuration entry, and renumbers scan ids
 * to a live configuration. Each of the three methods reads the tree under a Transaction. Entry
 * names written by bindConfigFiles are copied into the views, and endSave uses the views' names to
 * find their sessions.
 */
#include "layout/doc/HLayoutDoc.h"

#include "layout/xml/HXmlViewLayout.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "param/ChildNotFoundException.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"
#include "session/CursorList.h"
#include "session/CursorPos.h"

#include <QFileInfo>
#include <QMap>
#include <QQueue>

namespace {

// The points, in point order, of the session cursor of the open file's list ("cursors" or "annotations") with
// that layout id.
QList<zor::session::CursorPos*> pointsOfCursor(const QString& fileName, const QString& listName, int layoutId)
{
    // Tested before instance() is used. Both throws here have the type that endSave catches for
    // each record.
    if (!zor::param::System::exists())
        throw zor::param::ChildNotFoundException(QStringLiteral("No open files: the parameter root is not built"));
    zor::param::Param* files = (*zor::param::System::instance())[zor::param::filesName];
    zor::param::Param* file = (*files)[fileName];
    auto* list = dynamic_cast<zor::session::CursorList*>((*(*file)[QStringLiteral("session")])[listName]);
    if (!list)
        throw zor::param::ChildNotFoundException(
            QStringLiteral("The session of %1 holds no cursor list %2").arg(fileName, listName));
    return list->findByLayoutId(layoutId)->points();
}

// The links of the point's linkable axes, in the order the layout files keep them.
void appendPointLinks(zor::session::CursorPos& point, QList<zor::cursor::StCursorLink>& links)
{
    point.amplitudeLeaf().appendLinks(links);
    point.metalPathLeaf().appendLinks(links);
    point.focalLawLeaf().appendLinks(links);
    point.indexFrameLeaf().appendLinks(links);
    point.scanEncoderLeaf().appendLinks(links);
    for (int axis = 0; axis < 3; ++axis)
        point.scanCoordinateLeaf(axis).appendLinks(links);
    point.sampleLeaf().appendLinks(links);
}

} // namespace

void HLayoutDoc::endSave()
{
    {
        // The guard covers only the reading of the tree; its block ends before the document is
        // validated.
        zor::param::Transaction guard;
        QList<zor::cursor::StCursorLink> links;
        auto collect = [&](const QString& fileName, const QList<StCursorInfo*>& records, const QString& listName) {
            for (const StCursorInfo* record : records) {
                // Caught per record, so a cursor that is not found costs its own links and the
                // other records are still read.
                try {
                    for (zor::session::CursorPos* point : pointsOfCursor(fileName, listName, record->id))
                        appendPointLinks(*point, links);
                } catch (const zor::param::ChildNotFoundException& e) {
                    HLogger::error(e.message());
                }
            }
        };
        if (!windows.isEmpty()) {
            for (const Sheet& sheet : qAsConst(windows.first())) {
                for (const StViewInfo* view : sheet.views) {
                    collect(view->configName, view->cursors, QStringLiteral("cursors"));
                    collect(view->configName, view->annotations, QStringLiteral("annotations"));
                }
            }
        }
        // The link's own cursor and point become side A, its previous ones side B. The document
        // owns the new objects and deletes them in clear().
        for (const zor::cursor::StCursorLink& link : qAsConst(links))
            cursorLinks.append(new CursorLink{link.cursorLayoutId, link.pointIndex, link.previousCursorLayoutId,
                                              link.previousPointIndex, link.axisType});
    }
    try {
        HXmlViewLayout::validate(*this);
    } catch (const zor::Exception& e) {
        HLogger::error(e.message() + QStringLiteral(" : in HLayoutDoc::endSave()"));
    }
}

void HLayoutDoc::bindConfigFiles()
{
    zor::param::Transaction guard;
    QList<const zor::config::File*> openFiles;
    // With no parameter root the list stays empty, and the views below still take the names their
    // entries already have.
    if (zor::param::System::exists()) {
        if (const zor::param::Param* files = zor::param::System::instance()->findChild(zor::param::filesName)) {
            for (const zor::param::Param* child : files->children()) {
                if (const auto* file = dynamic_cast<const zor::config::File*>(child))
                    openFiles.append(file);
            }
        }
    }
    for (ConfigFile& entry : configFiles) {
        // Paths are compared as absolute text, a relative one being resolved against the current
        // directory; symbolic links are not followed here.
        const QString wanted = QFileInfo(entry.file).absoluteFilePath();
        // Every open file is compared: of two of one path, the later names the entry.
        for (const zor::config::File* file : qAsConst(openFiles)) {
            if (file->get().absoluteFilePath() == wanted)
                entry.name = file->objectName();
        }
    }
    // Runs after the entries are named, since it copies those names. A view whose configId is
    // outside the entry list keeps its configName.
    for (Window& window : windows) {
        for (Sheet& sheet : window) {
            for (StViewInfo* view : sheet.views) {
                if (view->configId >= 0 && view->configId < configFiles.size())
                    view->configName = configFiles.at(view->configId).name;
            }
        }
    }
}

// Pairs scans kind by kind. With layout types 0, 3, 0 and configuration types 3, 1, 0, the
// phased-array queue holds 1, 2 and the TOFD queue 0, so layout ids 0, 1, 2 become 1, 0, 2.
bool HLayoutDoc::remapScanIds(int entry, zor::config::Config* config)
{
    if (!config || entry < 0 || entry >= configFiles.size())
        return false;
    ConfigFile& target = configFiles[entry];
    enum Kind { PhasedArray, Conventional, Tofd, KindCount };
    // Types 0 and 1 count as one kind and may stand for each other. Any other value outside 0 to
    // 3, such as the -1 of an unknown scan, gives KindCount, which enters no queue and no count.
    auto kindOf = [](int scanType) {
        switch (scanType) {
        case 0:
        case 1:
            return PhasedArray;
        case 2:
            return Conventional;
        case 3:
            return Tofd;
        default:
            return KindCount;
        }
    };

    QQueue<int> queues[KindCount];
    QList<int> configTypes;
    {
        zor::param::Transaction guard;
        const zor::config::ScanList& scans = config->scans();
        const int n = scans.children().size();
        if (target.scanCount != n)
            return false;
        for (int i = 0; i < n; ++i) {
            const int scanType = int(scans[unsigned(i)]->type.get().value());
            configTypes.append(scanType);
            const Kind kind = kindOf(scanType);
            if (kind != KindCount)
                queues[kind].enqueue(i);
        }
    }
    const int n = configTypes.size();

    int layoutCounts[KindCount] = {0, 0, 0};
    for (int id = 0; id < n; ++id) {
        // A scan id the layout does not list is taken as type 0, so it counts as phased array.
        if (!target.scanTypes.contains(id))
            target.scanTypes.insert(id, 0);
        const Kind kind = kindOf(target.scanTypes.value(id));
        if (kind != KindCount)
            ++layoutCounts[kind];
    }
    // Equal counts per kind guarantee that each dequeue() below finds an entry.
    for (int k = 0; k < KindCount; ++k) {
        if (layoutCounts[k] != queues[k].size())
            return false;
    }

    QMap<int, int> map;
    for (int id = 0; id < n; ++id) {
        const Kind kind = kindOf(target.scanTypes.value(id));
        if (kind != KindCount)
            map.insert(id, queues[kind].dequeue());
    }
    for (Window& window : windows) {
        for (Sheet& sheet : window) {
            // A view whose scan id has no pair goes to scan 0.
            for (StViewInfo* view : sheet.views)
                view->scanId = map.value(view->scanId, 0);
        }
    }
    // The ids now mean the configuration's scans, so the types are replaced to match.
    target.scanTypes.clear();
    for (int i = 0; i < n; ++i)
        target.scanTypes.insert(i, configTypes.at(i));
    return true;
}
