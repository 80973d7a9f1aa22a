#include "layout/doc/HLayoutDoc.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "param/System.h"
#include "param/Transaction.h"

#include <QFileInfo>
#include <QMap>
#include <QQueue>

void HLayoutDoc::bindConfigFiles()
{
    zor::param::Transaction guard;
    QList<const zor::config::File*> openFiles;
    if (zor::param::System::exists()) {
        if (const zor::param::Param* files = zor::param::System::instance()->findChild(zor::param::filesName)) {
            for (const zor::param::Param* child : files->children()) {
                if (const auto* file = dynamic_cast<const zor::config::File*>(child))
                    openFiles.append(file);
            }
        }
    }
    for (ConfigFile& entry : configFiles) {
        const QString wanted = QFileInfo(entry.file).absoluteFilePath();
        // Every open file is compared: of two of one path, the later names the entry.
        for (const zor::config::File* file : qAsConst(openFiles)) {
            if (file->get().absoluteFilePath() == wanted)
                entry.name = file->objectName();
        }
    }
    for (Window& window : windows) {
        for (Sheet& sheet : window) {
            for (StViewInfo* view : sheet.views) {
                if (view->configId >= 0 && view->configId < configFiles.size())
                    view->configName = configFiles.at(view->configId).name;
            }
        }
    }
}

bool HLayoutDoc::remapScanIds(int entry, zor::config::Config* config)
{
    if (!config || entry < 0 || entry >= configFiles.size())
        return false;
    ConfigFile& target = configFiles[entry];
    enum Kind { PhasedArray, Conventional, Tofd, KindCount };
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
        if (!target.scanTypes.contains(id))
            target.scanTypes.insert(id, 0);
        const Kind kind = kindOf(target.scanTypes.value(id));
        if (kind != KindCount)
            ++layoutCounts[kind];
    }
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
            for (StViewInfo* view : sheet.views)
                view->scanId = map.value(view->scanId, 0);
        }
    }
    target.scanTypes.clear();
    for (int i = 0; i < n; ++i)
        target.scanTypes.insert(i, configTypes.at(i));
    return true;
}
