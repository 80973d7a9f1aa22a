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
#include "param/leaf/Leaf.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"
#include "storage/Storage.h"

#include <QCryptographicHash>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <utility>
#include <vector>

namespace zor::fuzz {

namespace {

using config::File;
using param::ParamDoc;
using param::Transaction;

// What a refused load must leave as it was. The stamps are the newest modification stamps of the configuration and
// of the devices' "ut" list: every change through the parameters gives a newer one, so equal stamps spare the
// documents, which cost far more than any refusal.
struct Snapshot
{
    QByteArray configXml;
    QString path;
    QString containerPath;
    bool containerOpen = false;
    QByteArray uts;
    quint64 configStamp = 0;
    quint64 utsStamp = 0;
};

device::UtList* uts()
{
    return device::List::localDevice()->ut;
}

// The parts that are cheap to read: the paths, the container's state and the stamps.
Snapshot cheapSnapshotOf(File& file)
{
    Transaction guard;
    Snapshot s;
    s.path = file.get().filePath();
    s.containerPath = file.storage().filePath();
    s.containerOpen = file.storage().isOpen();
    s.configStamp = file.config().lastModified(true, false);
    s.utsStamp = uts()->lastModified(true, false);
    return s;
}

Snapshot snapshotOf(File& file)
{
    Transaction guard;
    const QByteArray configXml = ParamDoc(&file.config(), ParamDoc::normal).toByteArray(-1);
    const QByteArray utsXml = ParamDoc(uts(), ParamDoc::normal).toByteArray(-1);
    // Read after the documents, which bring the computed values up to date.
    Snapshot s = cheapSnapshotOf(file);
    s.configXml = configXml;
    s.uts = utsXml;
    return s;
}

// Every leaf's value under the parameter, one a line by its path, disabled ones too: a document leaves those out and
// a read keeps them as they were, so that they carry what an earlier input set over to a later one that enables
// them.
QByteArray leafState(const param::Param& top)
{
    Transaction guard;
    QByteArray out;
    std::vector<std::pair<const param::Param*, QString>> open{{&top, QString()}};
    while (!open.empty()) {
        const auto [param, path] = open.back();
        open.pop_back();
        // The settings a file or a description sets; not what is worked out from them or shown of them.
        const auto* leaf = dynamic_cast<const param::Leaf*>(param);
        if (leaf && (leaf->leafType() == param::Leaf::Input || leaf->leafType() == param::Leaf::Basic))
            out += (path + QLatin1Char('=') + leaf->toString() + QLatin1Char('\n')).toUtf8();
        const QList<param::Param*>& children = param->children();
        for (auto child = children.crbegin(); child != children.crend(); ++child)
            open.emplace_back(*child, path + QLatin1Char('/') + (*child)->objectName());
    }
    return out;
}

// Whether the file still matches `before`: by its documents when `thorough` or when a stamp moved. A match by
// document takes the new stamps, as a cancelled change leaves newer ones on the values it put back.
bool unchanged(File& file, Snapshot& before, bool thorough)
{
    const Snapshot now = cheapSnapshotOf(file);
    if (now.path != before.path || now.containerPath != before.containerPath ||
        now.containerOpen != before.containerOpen)
        return false;
    if (!thorough && now.configStamp == before.configStamp && now.utsStamp == before.utsStamp)
        return true;
    const Snapshot full = snapshotOf(file);
    if (full.configXml != before.configXml || full.uts != before.uts)
        return false;
    before.configStamp = full.configStamp;
    before.utsStamp = full.utsStamp;
    return true;
}

QByteArray configXmlOf(File& file)
{
    Transaction guard;
    return ParamDoc(&file.config(), ParamDoc::normal).toByteArray(-1);
}

File* newFile(const QString& name)
{
    Transaction guard;
    auto* file = new File(config::FileList::instance(), name, QString());
    // The undo history would take a document of the whole configuration at every commit of a load.
    Transaction::suspendUndoOnBranch(&file->config(), true, false);
    return file;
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

QByteArray& stopDocumentPrefix()
{
    static QByteArray prefix;
    return prefix;
}

// The bytes of the input under way, which name what its stop writes.
QByteArray& inputUnderWay()
{
    static QByteArray input;
    return input;
}

// The stop's text, which the target prints after the check returned it.
QByteArray& stopText()
{
    static QByteArray text;
    return text;
}

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString nodeWords(const QDomNode& node)
{
    if (node.isElement())
        return QLatin1Char('<') + node.toElement().tagName() + QLatin1Char('>');
    return QStringLiteral("the text ") + quoted(node.nodeValue());
}

// The first place, in document order, where the element of the first document and that of the reloaded one part:
// its path from the root and what each reads there. False when they are the same.
bool firstParting(const QDomElement& a, const QDomElement& b, const QString& path, QString& where, QString& what)
{
    const QString here = path.isEmpty() ? a.tagName() : path + QLatin1Char('/') + a.tagName();
    if (a.tagName() != b.tagName()) {
        where = path;
        what = QLatin1Char('<') + a.tagName() + QStringLiteral("> where the reloaded copy has <") + b.tagName() +
               QLatin1Char('>');
        return true;
    }
    QStringList names;
    for (const QDomElement& e : {a, b}) {
        const QDomNamedNodeMap attributes = e.attributes();
        for (int i = 0; i < attributes.count(); ++i)
            names.append(attributes.item(i).nodeName());
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (const QString& name : names) {
        if (a.hasAttribute(name) && b.hasAttribute(name) && a.attribute(name) == b.attribute(name))
            continue;
        where = here;
        what = name + QLatin1Char(' ') + (a.hasAttribute(name) ? quoted(a.attribute(name)) : QStringLiteral("absent")) +
               QStringLiteral(" where the reloaded copy reads ") +
               (b.hasAttribute(name) ? quoted(b.attribute(name)) : QStringLiteral("none"));
        return true;
    }
    QDomNode x = a.firstChild();
    QDomNode y = b.firstChild();
    for (; !x.isNull() && !y.isNull(); x = x.nextSibling(), y = y.nextSibling()) {
        if (x.isElement() && y.isElement()) {
            if (firstParting(x.toElement(), y.toElement(), here, where, what))
                return true;
            continue;
        }
        if (x.nodeType() == y.nodeType() && x.nodeValue() == y.nodeValue())
            continue;
        where = here;
        what = nodeWords(x) + QStringLiteral(" where the reloaded copy has ") + nodeWords(y);
        return true;
    }
    if (x.isNull() && y.isNull())
        return false;
    where = here;
    what = x.isNull() ? QStringLiteral("nothing more where the reloaded copy has ") + nodeWords(y)
                      : nodeWords(x) + QStringLiteral(" where the reloaded copy has nothing more");
    return true;
}

// The document one element a line, indented by level, byte for byte otherwise: a parser would drop what XML does
// not allow (a control character in a value), which may be where the two documents part. Parsed into `document`
// for the walk by element, which stays null when the bytes do not parse.
QByteArray oneElementALine(const QByteArray& bytes, QDomDocument& document)
{
    document.setContent(bytes);
    QByteArray out;
    out.reserve(bytes.size() + bytes.size() / 4);
    int depth = 0;
    for (int i = 0; i < bytes.size(); ++i) {
        out += bytes.at(i);
        if (bytes.at(i) != '>' || i + 1 >= bytes.size() || bytes.at(i + 1) != '<')
            continue;
        // The tag just ended opens a level unless it closes one, closes itself or is a declaration.
        const int open = bytes.lastIndexOf('<', i);
        const bool opening = open >= 0 && bytes.at(open + 1) != '/' && bytes.at(open + 1) != '!' &&
                             bytes.at(open + 1) != '?' && bytes.at(i - 1) != '/';
        if (opening)
            ++depth;
        if (i + 2 < bytes.size() && bytes.at(i + 2) == '/')
            --depth;
        out += '\n';
        out += QByteArray(std::max(depth, 0), ' ');
    }
    return out;
}

// The number, from 1, of the first line where the two texts part.
int firstPartingLine(const QByteArray& a, const QByteArray& b)
{
    const QList<QByteArray> x = a.split('\n');
    const QList<QByteArray> y = b.split('\n');
    int line = 0;
    while (line < x.size() && line < y.size() && x.at(line) == y.at(line))
        ++line;
    return line + 1;
}

// What every input is loaded into, built once per process (and again when a test tore the tree down): building a
// configuration costs far more than most loads. Between inputs the shown file shows the base file, and
// `before` is its snapshot.
struct Bench
{
    QTemporaryDir dir;
    QString base;
    // A copy of the base file for the other file: no two files show one.
    QString baseAgain;
    QPointer<File> shown;
    // Where an accepted file, saved, is opened again: a file of its own, as a user opens one, which shows the copy
    // of the base file between inputs.
    QPointer<File> again;
    Snapshot before;
    // The base file's state, which every input starts from.
    Snapshot baseState;
    // Every leaf of the base's configuration and of the devices, disabled ones too, as the base first opened.
    QByteArray baseLeaves;
    // The digests of the configurations that saved and reloaded to themselves already, at most a few thousand.
    QSet<QByteArray> roundTripped;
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
    b.baseAgain = b.dir.filePath(QStringLiteral("baseAgain.zudav"));
    if (!QFileInfo::exists(b.baseAgain) && !QFile::copy(b.base, b.baseAgain))
        return "the base file could not be copied";
    if (b.shown)
        closeFile(b.shown);
    if (b.again)
        closeFile(b.again);
    b.shown = newFile(QStringLiteral("fuzzShown"));
    b.again = newFile(QStringLiteral("fuzzAgain"));
    try {
        b.shown->load(b.base);
        b.again->load(b.baseAgain);
    } catch (const zor::Exception&) {
        return "the base file could not be loaded";
    }
    b.before = snapshotOf(*b.shown);
    b.baseState = b.before;
    b.baseLeaves = leafState(b.shown->config()) + leafState(*uts());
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

QByteArray documentsStop(const QString& lead, const QByteArray& input, const QByteArray& first,
                         const QByteArray& second, const QString& firstName, const QString& secondName,
                         const QString& firstWords, const QString& secondWords);

// A file back on the base file after an accepted load or a round trip: what a file showed before would decide the
// next input's outcome, and libFuzzer replays a failing input alone. Null, or the stop when the base no longer opens
// as it did first: the input left something that opening a whole file does not set again. A base that cannot be
// opened again needs a new bench.
const char* showBaseAgain(File& file)
{
    Bench& b = bench();
    try {
        file.load(&file == b.shown.data() ? b.base : b.baseAgain);
        const Snapshot now = snapshotOf(file);
        if (now.configXml != b.baseState.configXml || now.uts != b.baseState.uts) {
            const bool config = now.configXml != b.baseState.configXml;
            stopText() = documentsStop(
                QStringLiteral("an accepted load left the file otherwise than the base file opens"), inputUnderWay(),
                config ? b.baseState.configXml : b.baseState.uts, config ? now.configXml : now.uts,
                QStringLiteral(".base.xml"), QStringLiteral(".base-again.xml"),
                config ? QStringLiteral("the base configuration as it first opened")
                       : QStringLiteral("the devices' \"ut\" list as the base first left it"),
                QStringLiteral("as it opened again after the input"));
            return stopText().constData();
        }
        // A setting the base leaves disabled keeps what the input gave it, which no user meets (every open makes a
        // file of its own) but which would decide a later input's outcome: the next input gets new files.
        if (leafState(file.config()) + leafState(*uts()) != b.baseLeaves)
            b.ready = false;
        if (&file == b.shown.data())
            b.before = now;
        return nullptr;
    } catch (const zor::Exception&) {
        b.ready = false;
        return nullptr;
    }
}

// One load of the file at path into the shown file; null or the problem. Unless `thorough`, a refusal is compared
// by document only when a stamp moved, and a configuration that saved and reloaded to itself once is not saved again.
const char* tryLoad(const QString& path, bool thorough)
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
            if (!unchanged(*b.shown, b.before, thorough))
                problem = "a refused load changed the file, its configuration, its container or the devices";
        } else {
            const QByteArray shownXml = configXmlOf(*b.shown);
            const QByteArray digest = QCryptographicHash::hash(shownXml, QCryptographicHash::Sha256);
            if (thorough || !b.roundTripped.contains(digest)) {
                // A copy, which the other file opens: a save that reopened it here would apply it a third time.
                // Two names in turn, as a copy onto the file the other file shows is refused.
                static int turn = 0;
                const QString saved = b.dir.filePath(QStringLiteral("saved%1.zudav").arg(++turn % 2));
                b.shown->saveCopy(saved);
                try {
                    b.again->load(saved);
                    const QByteArray reloadedXml = configXmlOf(*b.again);
                    if (reloadedXml != shownXml) {
                        stopText() = roundTripStop(inputUnderWay(), shownXml, reloadedXml);
                        problem = stopText().constData();
                    } else if (b.roundTripped.size() < 4096)
                        b.roundTripped.insert(digest);
                    if (!problem)
                        problem = showBaseAgain(*b.again);
                } catch (const zor::Exception&) {
                    problem = "saving or reloading an accepted file failed";
                }
            }
            if (!problem)
                problem = showBaseAgain(*b.shown);
        }
    } catch (const zor::Exception&) {
        problem = "saving or reloading an accepted file failed";
    }
    // A problem leaves the bench in an unknown state: the next input gets a new one.
    if (problem)
        b.ready = false;
    return problem;
}

const char* loadWhole(const QByteArray& bytes, const char* name, bool thorough)
{
    const QString path = unshownPath(QLatin1String(name));
    if (!writeBytes(path, bytes))
        return "the input file could not be written";
    return tryLoad(path, thorough);
}

const char* loadEmbedded(const QByteArray& bytes, bool thorough)
{
    const QString embedded = unshownPath(QStringLiteral("embedded.zudav"));
    try {
        Storage container(embedded, Storage::ReadWriteTruncate);
        container.setValue(QStringLiteral("configFileVersion"), QVariant::fromValue(quint64(8)));
        container.setValue(QStringLiteral("config"), bytes);
        container.close(true);
    } catch (const zor::Exception&) {
        return "the embedding file could not be written";
    }
    return tryLoad(embedded, thorough);
}

// Whether the bytes begin with that container mark, as a file holds it (big-endian).
bool startsWith(const uint8_t* data, size_t size, quint64 mark)
{
    if (size < 8)
        return false;
    for (int i = 0; i < 8; ++i) {
        if (data[i] != uint8_t(mark >> (56 - 8 * i)))
            return false;
    }
    return true;
}

// Null, or why the bench is not there to load into.
const char* benchReady()
{
    ensureConfigTree();
    return prepareBench();
}

QByteArray documentsStop(const QString& lead, const QByteArray& input, const QByteArray& first,
                         const QByteArray& second, const QString& firstName, const QString& secondName,
                         const QString& firstWords, const QString& secondWords)
{
    QDomDocument firstDocument;
    QDomDocument secondDocument;
    const QByteArray firstText = oneElementALine(first, firstDocument);
    const QByteArray secondText = oneElementALine(second, secondDocument);
    QString where;
    QString what;
    if (!firstDocument.isNull() && !secondDocument.isNull() &&
        !firstParting(firstDocument.documentElement(), secondDocument.documentElement(), QString(), where, what)) {
        where = QStringLiteral("the document's text");
        what = QStringLiteral("the same elements written otherwise");
    } else if (firstDocument.isNull() || secondDocument.isNull()) {
        where = QStringLiteral("the document's text");
        what = QStringLiteral("a document that does not parse");
    }
    const QString stem = QString::fromLocal8Bit(stopDocumentPrefix()) + QStringLiteral("crash-") +
                         QString::fromLatin1(QCryptographicHash::hash(input, QCryptographicHash::Sha1).toHex());
    const QString firstPath = QFileInfo(stem + firstName).absoluteFilePath();
    const QString secondPath = QFileInfo(stem + secondName).absoluteFilePath();
    const bool written = writeBytes(firstPath, firstText) && writeBytes(secondPath, secondText);
    QString text = lead + QStringLiteral(": at %1, %2 (line %3 of ")
                              .arg(where.isEmpty() ? QStringLiteral("the root") : where, what)
                              .arg(firstPartingLine(firstText, secondText));
    text += written ? firstPath + QStringLiteral(", ") + firstWords + QStringLiteral(", and ") + secondPath +
                          QStringLiteral(", ") + secondWords + QLatin1Char(')')
                    : QStringLiteral("the two documents, which could not be written to ") + firstPath +
                          QStringLiteral(" and ") + secondPath + QLatin1Char(')');
    return text.toUtf8();
}

} // namespace

void setStopDocumentPrefix(const QByteArray& prefix)
{
    stopDocumentPrefix() = prefix;
}

QByteArray roundTripStop(const QByteArray& input, const QByteArray& shown, const QByteArray& reloaded)
{
    return documentsStop(QStringLiteral("an accepted load did not save and reload to the same configuration"), input,
                         shown, reloaded, QStringLiteral(".shown.xml"), QStringLiteral(".reloaded.xml"),
                         QStringLiteral("as it was opened"), QStringLiteral("as it was saved and opened again"));
}

const char* openFileInput(const uint8_t* data, size_t size)
{
    if (const char* problem = benchReady())
        return problem;
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    inputUnderWay() = bytes;
    for (const char* name : {"whole.zudav", "whole.duzozi"}) {
        if (const char* problem = loadWhole(bytes, name, true))
            return problem;
    }
    return loadEmbedded(bytes, true);
}

const char* openFileInputOneWay(const uint8_t* data, size_t size)
{
    if (const char* problem = benchReady())
        return problem;
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    inputUnderWay() = bytes;
    unsigned sum = 0;
    for (size_t i = 0; i < size; ++i)
        sum += data[i];
    if (startsWith(data, size, Storage::magic) || startsWith(data, size, Storage::legacyMagic))
        return loadWhole(bytes, (sum & 1) ? "whole.duzozi" : "whole.zudav", false);
    switch (sum % 4) {
    case 0:
        return loadWhole(bytes, "whole.zudav", false);
    case 1:
        return loadWhole(bytes, "whole.duzozi", false);
    default:
        return loadEmbedded(bytes, false);
    }
}

} // namespace zor::fuzz
