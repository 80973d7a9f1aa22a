#include "fuzz/ConfigDocInput.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "fuzz/ApplyDocument.h"
#include "fuzz/ConfigTree.h"
#include "param/Param.h"
#include "param/ParamDoc.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"

#include <QByteArray>
#include <QPointer>
#include <QtGlobal>

namespace zor::fuzz {

namespace {

using config::File;
using param::ParamDoc;
using param::Transaction;

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

quint64 lastModified(File& file)
{
    Transaction guard;
    return file.config().lastModified(true, true);
}

QByteArray configXmlOf(File& file)
{
    Transaction guard;
    return ParamDoc(&file.config(), ParamDoc::normal).toByteArray(-1);
}

// The file every input is applied to, built once per process: building a configuration costs far more than most
// documents. `before` is its configuration's document, `stamp` its newest modification stamp after the last input.
struct Bench
{
    QPointer<File> file;
    QByteArray before;
    quint64 stamp = 0;

    bool alive() const { return file && file->parentParam() == config::FileList::instance(); }
};

Bench& bench()
{
    static Bench instance;
    return instance;
}

File& benchFile()
{
    Bench& b = bench();
    if (!b.alive()) {
        {
            Transaction guard;
            b.file = new File(config::FileList::instance(), QStringLiteral("fuzzConfigDoc"), QString());
        }
        // Each commit would otherwise walk the whole configuration for its undo snapshot, which no input reads.
        Transaction::suspendUndoOnBranch(&b.file->config(), true, false);
        b.before = configXmlOf(*b.file);
        b.stamp = lastModified(*b.file);
    }
    return *b.file;
}

// A file whose state is no longer known is closed: the next input gets a new one.
void dropBench()
{
    Bench& b = bench();
    if (b.alive()) {
        Transaction guard;
        config::FileList::instance()->removeChild(b.file);
    }
    b.file = nullptr;
}

} // namespace

const char* configDocInput(const uint8_t* data, size_t size)
{
    static const bool setUp = [] {
        qInstallMessageHandler(quiet);
        ensureConfigTree();
        HLogger::setRunTimeLevel(HLogger::NoLogs);
        return true;
    }();
    (void)setUp;

    File& file = benchFile();
    Bench& b = bench();
    const QByteArray before = b.before;
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    // Stamps are taken from one counter: when it did not move, nothing anywhere was stamped.
    const quint64 mark = param::Param::nextModificationStamp();
    const Applied applied = applyDocument(bytes, file.config());
    if (Transaction::isOpen())
        return "the transaction stayed open";
    if (applied == Applied::unread || param::Param::nextModificationStamp() == mark + 1)
        return nullptr;
    const bool accepted = applied == Applied::accepted;
    // Every change stamps what it changed (undo relies on it): a document that stamped nothing left the
    // configuration as it was, and writing it whole again would only cost time.
    const quint64 stamp = lastModified(file);
    if (stamp == b.stamp)
        return nullptr;
    b.stamp = stamp;
    const QByteArray after = configXmlOf(file);
    if (!accepted) {
        if (after == before)
            return nullptr;
        dropBench();
        return "a refused document left the configuration changed";
    }
    if (after == before)
        return nullptr;
    if (applyDocument(before, file.config()) != Applied::accepted || configXmlOf(file) != before) {
        dropBench();
        return "the configuration's first document did not put it back";
    }
    b.stamp = lastModified(file);
    return nullptr;
}

} // namespace zor::fuzz
