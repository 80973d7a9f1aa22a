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
#include <QFileInfo>
#include <QPointer>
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

// What every input is loaded into, built once per process (and again when a test tore the tree down): building a
// configuration costs far more than most loads. Between inputs the shown file shows the base file, and
// `before` is its snapshot.
struct Bench
{
    QTemporaryDir dir;
    QString base;
    QPointer<File> shown;
    // Where an accepted file, saved, is opened again: a file of its own, as a user opens one, kept between inputs.
    QPointer<File> again;
    Snapshot before;
    bool ready = false;

    bool alive() const
    {
        return ready && shown && again && shown->parentParam() == config::FileList::instance() &&
               again->parentParam() == config::FileList::instance();
    }
};

Bench& bench()
{
    static Bench instance;
    return instance;
}

// Null, or why the bench could not be built.
const char* prepareBench()
{
    Bench& b = bench();
    if (b.alive())
        return nullptr;
    b.ready = false;
    if (!b.dir.isValid())
        return "no temporary folder";
    b.base = b.dir.filePath(QStringLiteral("base.zudav"));
    if (!QFileInfo::exists(b.base)) {
        File* source = newFile(QStringLiteral("fuzzSource"));
        try {
            source->saveAs(b.base, false);
        } catch (const zor::Exception&) {
            closeFile(source);
            return "the base file could not be written";
        }
        closeFile(source);
    }
    if (b.shown)
        closeFile(b.shown);
    if (b.again)
        closeFile(b.again);
    b.shown = newFile(QStringLiteral("fuzzShown"));
    b.again = newFile(QStringLiteral("fuzzAgain"));
    try {
        b.shown->load(b.base);
    } catch (const zor::Exception&) {
        return "the base file could not be loaded";
    }
    b.before = snapshotOf(*b.shown);
    b.ready = true;
    return nullptr;
}

// A path in the bench's folder for the named input file that neither file shows: writing over a shown file
// would change what the next refusal is checked against.
QString unshownPath(const QString& name)
{
    Bench& b = bench();
    Transaction guard;
    const QStringList shown{b.shown->get().absoluteFilePath(), b.again->get().absoluteFilePath()};
    for (int n = 0;; ++n) {
        const QString path = QFileInfo(b.dir.filePath(QString::number(n) + name)).absoluteFilePath();
        if (!shown.contains(path))
            return path;
    }
}

// One load of the file at path into the shown file; null or the problem. An accepted file stays shown: the next
// input's refusal is checked against it, which spares a reload of the base file per accepted input.
const char* tryLoad(const QString& path)
{
    Bench& b = bench();
    const char* problem = nullptr;
    try {
        bool accepted = true;
        try {
            b.shown->load(path);
        } catch (const zor::Exception&) {
            accepted = false;
        }
        if (!accepted) {
            if (!(snapshotOf(*b.shown) == b.before))
                problem = "a refused load changed the file, its configuration, its container or the devices";
        } else {
            // A copy, which the other file opens: a save that reopened it here would apply it a third time. Two
            // names in turn, as a copy onto the file the other file shows is refused.
            static int turn = 0;
            const QString saved = b.dir.filePath(QStringLiteral("saved%1.zudav").arg(++turn % 2));
            b.shown->saveCopy(saved);
            try {
                b.again->load(saved);
                if (configXmlOf(*b.again) != configXmlOf(*b.shown))
                    problem = "an accepted load did not save and reload to the same configuration";
            } catch (const zor::Exception&) {
                problem = "saving or reloading an accepted file failed";
            }
            b.before = snapshotOf(*b.shown);
        }
    } catch (const zor::Exception&) {
        problem = "saving or reloading an accepted file failed";
    }
    // A problem leaves the bench in an unknown state: the next input gets a new one.
    if (problem)
        b.ready = false;
    return problem;
}

} // namespace

const char* openFileInput(const uint8_t* data, size_t size)
{
    ensureConfigTree();
    if (const char* problem = prepareBench())
        return problem;
    Bench& b = bench();
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));

    for (const char* name : {"whole.zudav", "whole.duzozi"}) {
        const QString path = unshownPath(QLatin1String(name));
        if (!writeBytes(path, bytes))
            return "the input file could not be written";
        if (const char* problem = tryLoad(path))
            return problem;
    }

    const QString embedded = unshownPath(QStringLiteral("embedded.zudav"));
    try {
        Storage container(embedded, Storage::ReadWriteTruncate);
        container.setValue(QStringLiteral("configFileVersion"), QVariant::fromValue(quint64(8)));
        container.setValue(QStringLiteral("config"), bytes);
        container.close(true);
    } catch (const zor::Exception&) {
        return "the embedding file could not be written";
    }
    return tryLoad(embedded);
}

} // namespace zor::fuzz
