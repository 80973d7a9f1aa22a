#include "fuzz/OpenFileInput.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "config/prefs/Prefs.h"
#include "device/List.h"
#include "device/UtList.h"
#include "fuzz/ConfigTree.h"
#include "hcl/Hcl.h"
#include "param/ParamDoc.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"
#include "storage/Storage.h"

#include <QFile>
#include <QTemporaryDir>

namespace zor::fuzz {

namespace {

using config::File;
using param::ParamDoc;
using param::Transaction;

struct Snapshot
{
    QByteArray configXml;
    QString path;
    QString containerPath;
    bool containerOpen = false;
    QByteArray uts;

    bool operator==(const Snapshot& o) const
    {
        return configXml == o.configXml && path == o.path && containerPath == o.containerPath &&
               containerOpen == o.containerOpen && uts == o.uts;
    }
};

Snapshot snapshotOf(File& file)
{
    Transaction guard;
    Snapshot s;
    s.configXml = ParamDoc(&file.config(), ParamDoc::normal).toByteArray(-1);
    s.path = file.get().filePath();
    s.containerPath = file.storage().filePath();
    s.containerOpen = file.storage().isOpen();
    s.uts = ParamDoc(device::List::localDevice()->ut, ParamDoc::normal).toByteArray(-1);
    return s;
}

QByteArray configXmlOf(File& file)
{
    Transaction guard;
    return ParamDoc(&file.config(), ParamDoc::normal).toByteArray(-1);
}

File* newFile(const QString& name)
{
    Transaction guard;
    return new File(config::FileList::instance(), name, QString());
}

void closeFile(File* file)
{
    Transaction guard;
    config::FileList::instance()->removeChild(file);
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size();
}

// One load of the file at path into a file that shows the base file; null or the problem.
const char* tryLoad(const QTemporaryDir& dir, const QString& base, const QString& path)
{
    File* shown = newFile(QStringLiteral("fuzzShown"));
    const char* problem = nullptr;
    try {
        shown->load(base);
        const Snapshot before = snapshotOf(*shown);
        bool accepted = true;
        try {
            shown->load(path);
        } catch (const zor::Exception&) {
            accepted = false;
        }
        if (!accepted) {
            if (!(snapshotOf(*shown) == before))
                problem = "a refused load changed the file, its configuration, its container or the devices";
        } else {
            const QString saved = dir.filePath(QStringLiteral("saved.zudav"));
            shown->saveAs(saved, true);
            File* again = newFile(QStringLiteral("fuzzAgain"));
            again->load(saved);
            if (configXmlOf(*again) != configXmlOf(*shown))
                problem = "an accepted load did not save and reload to the same configuration";
            closeFile(again);
        }
    } catch (const zor::Exception&) {
        problem = "saving or reloading an accepted file failed";
    }
    closeFile(shown);
    return problem;
}

} // namespace

const char* openFileInput(const uint8_t* data, size_t size)
{
    ensureConfigTree();
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QTemporaryDir dir;
    if (!dir.isValid())
        return "no temporary folder";

    const QString base = dir.filePath(QStringLiteral("base.zudav"));
    {
        File* source = newFile(QStringLiteral("fuzzSource"));
        try {
            source->saveAs(base, false);
        } catch (const zor::Exception&) {
            closeFile(source);
            return "the base file could not be written";
        }
        closeFile(source);
    }

    for (const char* name : {"whole.zudav", "whole.duzozi"}) {
        const QString path = dir.filePath(QLatin1String(name));
        if (!writeBytes(path, bytes))
            return "the input file could not be written";
        if (const char* problem = tryLoad(dir, base, path))
            return problem;
    }

    const QString embedded = dir.filePath(QStringLiteral("embedded.zudav"));
    try {
        Storage container(embedded, Storage::ReadWriteTruncate);
        container.setValue(QStringLiteral("configFileVersion"), QVariant::fromValue(quint64(8)));
        container.setValue(QStringLiteral("config"), bytes);
        container.close(true);
    } catch (const zor::Exception&) {
        return "the embedding file could not be written";
    }
    return tryLoad(dir, base, embedded);
}

} // namespace zor::fuzz
