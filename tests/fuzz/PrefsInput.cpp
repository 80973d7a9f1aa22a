#include "fuzz/PrefsInput.h"

#include "param/value/BaseType.h"
#include "param/leaf/LeafInput.h"
#include "param/LocalDevice.h"
#include "param/value/MeasuredTypes.h"
#include "param/Param.h"
#include "param/ParamDoc.h"
#include "param/model/Prefs.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/FileAccessor.h"
#include "ptwutils/lib/HLogger.h"
#include "ptwutils/lib/MessagePresenter.h"
#include "ptwutils/lib/MessageQueue.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDomDocument>
#include <QDomElement>
#include <QEvent>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QSettings>
#include <QSharedPointer>
#include <QString>
#include <QTextStream>
#include <QTranslator>
#include <QtGlobal>

#include <exception>
#include <map>
#include <memory>

namespace zor::fuzz {

namespace {

using param::Param;
using param::ParamDoc;
using param::Prefs;
using param::Transaction;

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// Where an old file that does not parse is moved.
QString asideName()
{
    return Prefs::oldFileName + QStringLiteral(".bad");
}

class MemoryFiles : public io::FileAccessor
{
public:
    QString fileName() const override { return m_last; }
    QByteArray read(const QString& name) override
    {
        m_last = name;
        if (!files.contains(name))
            throw zor::Exception(QStringLiteral("could not be opened"), zor::Exception::MissingParent);
        return files.value(name);
    }
    void write(const QString& name, const QByteArray& bytes) override { files.insert(name, bytes); }
    bool remove(const QString& name) override { return files.remove(name) > 0; }
    bool exists(const QString& name) override { return files.contains(name); }

    QMap<QString, QByteArray> files;

private:
    QString m_last;
};

class CountingPresenter : public gui::MessagePresenter
{
public:
    QObject* activeModalDialog() const override { return nullptr; }
    int present(int, const QString&, const QString&, const QString&) override
    {
        ++shown;
        return gui::MessageQueue::Ok;
    }
    int shown = 0;
};

// Shows what the loads posted; the queue would otherwise grow with every message whose details differ.
void flushMessages()
{
    QCoreApplication::sendPostedEvents(gui::MessageQueue::proxy(), QEvent::MetaCall);
}

// The device's backlight leaf that the brightness preference writes through to.
class Backlight : public param::LeafInput<datatype::Percent>
{
public:
    explicit Backlight(Param* parent)
        : LeafInput(parent, QStringLiteral("backlight"), datatype::Percent(50.0))
    {}
    datatype::Percent min() const override { return datatype::Percent(0.0); }
    datatype::Percent max() const override { return datatype::Percent(100.0); }
};

PrefsFactory currentFactory = nullptr;

// A preferences group as the application builds it: with a brightness and either the factory's further preferences
// or, standing in for them, a measured leaf that can be out of its limits and a group of further leaves.
class PrefsScope
{
public:
    PrefsScope()
    {
        Transaction guard;
        root = new Param(nullptr, QStringLiteral("root"));
        device = new param::testkit::LocalDevice(root);
        backlight = new Backlight(device->backlight);
        if (currentFactory) {
            prefs = currentFactory(root, QStringLiteral("prefs"));
            guard.validateAndCommitOrCancel();
            return;
        }
        prefs = new Prefs(root, QStringLiteral("prefs"));
        new param::LeafInput<datatype::Amplitude>(prefs, QStringLiteral("gain"), datatype::Amplitude(10.0));
        auto* display = new Param(prefs, QStringLiteral("display"));
        new param::LeafInput<datatype::Amplitude>(display, QStringLiteral("level"), datatype::Amplitude(50.0));
        new param::LeafInput<BaseType<QString>>(display, QStringLiteral("title"),
                                                BaseType<QString>(QStringLiteral("x")));
        guard.validateAndCommitOrCancel();
    }
    ~PrefsScope()
    {
        Transaction guard;
        delete prefs;
        delete device;
        delete root;
    }
    PrefsScope(const PrefsScope&) = delete;
    PrefsScope& operator=(const PrefsScope&) = delete;

    // What savePrefs stores.
    QByteArray document() const
    {
        Transaction guard;
        return ParamDoc(prefs, ParamDoc::normal, 0).toByteArray(1);
    }

    Param* root;
    param::testkit::LocalDevice* device;
    Backlight* backlight;
    Prefs* prefs;
};

QByteArray stored()
{
    return QSettings().value(Prefs::settingsKey).toByteArray();
}

void store(const QByteArray& bytes)
{
    QSettings settings;
    settings.clear();
    settings.setValue(Prefs::settingsKey, bytes);
}

// A document the current code writes for the group under test, with values other than the defaults.
const QByteArray& goodDocument()
{
    static QMap<PrefsFactory, QByteArray> docs;
    auto found = docs.find(currentFactory);
    if (found == docs.end()) {
        PrefsScope scope;
        Transaction guard;
        scope.prefs->language()->setValue(Prefs::Language::TType(enums::Prefs::Language::E(3)));
        scope.prefs->dateFormat()->setValue(Prefs::DateFormat::TType(enums::Prefs::DateFormat::E(2)));
        guard.validateAndCommitOrCancel();
        found = docs.insert(currentFactory, scope.document());
    }
    return *found;
}

QByteArray problemText;

const char* problem(const QString& text)
{
    problemText = text.toUtf8();
    return problemText.constData();
}

// The group each input loads into, built once per factory and process: building the application's group costs more
// than loading most documents. Between inputs it is put back to a new group's document by a document of the children
// that differ, found once per state and checked then, else built again. The states already saved, found to be the
// group's own document and loaded back into a new group silently and whole are kept too: the same bytes load the same
// way, so only a state not seen before is saved and builds a second group.
struct Bench
{
    std::unique_ptr<PrefsScope> scope;
    QByteArray defaults;
    // The scope's document after the last input; null when not known.
    QByteArray state;
    // By state: the document that puts it back to the defaults, or null when none does.
    QHash<QByteArray, QByteArray> putBacks;
    QSet<QByteArray> loadedBack;
};

Bench& bench()
{
    // Left to the end of the process: the groups would outlive the application object in the tests.
    static auto* benches = new std::map<PrefsFactory, Bench>;
    return (*benches)[currentFactory];
}

// The defaults' children that are not as in the state, in the defaults' document.
QByteArray changedChildren(const QByteArray& state, const QByteArray& defaults)
{
    QDomDocument from;
    QDomDocument to;
    if (!from.setContent(state) || !to.setContent(defaults))
        return QByteArray();
    const QDomElement fromTop = from.documentElement();
    QDomElement toTop = to.documentElement();
    const auto text = [](const QDomElement& e) {
        QString t;
        QTextStream stream(&t);
        e.save(stream, -1);
        return t;
    };
    for (QDomElement child = toTop.firstChildElement(); !child.isNull();) {
        const QDomElement next = child.nextSiblingElement();
        if (text(child) == text(fromTop.firstChildElement(child.tagName())))
            toTop.removeChild(child);
        child = next;
    }
    return to.toByteArray(1);
}

bool applyToScope(const QByteArray& bytes, PrefsScope& scope)
{
    try {
        ParamDoc doc;
        doc.fromByteArray(bytes);
        return doc.applyWhole(scope.prefs) && !Transaction::isOpen();
    } catch (const zor::Exception&) {
        return false;
    }
}

bool putBack(Bench& b)
{
    auto found = b.putBacks.constFind(b.state);
    if (found != b.putBacks.constEnd())
        return !found->isNull() && applyToScope(*found, *b.scope);
    if (b.putBacks.size() >= 64)
        b.putBacks.clear();
    const QByteArray back = changedChildren(b.state, b.defaults);
    const bool ok = !back.isNull() && applyToScope(back, *b.scope) && b.scope->document() == b.defaults;
    b.putBacks.insert(b.state, ok ? back : QByteArray());
    return ok;
}

// A group as a new one is, for the next load.
PrefsScope& freshScope()
{
    Bench& b = bench();
    if (!b.scope || (b.state != b.defaults && (b.state.isNull() || !putBack(b)))) {
        b.scope.reset();
        b.scope = std::make_unique<PrefsScope>();
        if (b.defaults.isNull())
            b.defaults = b.scope->document();
    } else {
        // As a new group's language does.
        b.scope->prefs->language()->loadTranslations();
    }
    b.state = QByteArray();
    return *b.scope;
}

// Loads through the accessor; null, or what went wrong.
const char* load(PrefsScope& scope, const QSharedPointer<MemoryFiles>& files, bool insideGuard)
{
    Prefs& prefs = *scope.prefs;
    try {
        if (insideGuard) {
            // The way start-up loads.
            Transaction guard;
            prefs.load(files);
        } else {
            prefs.load(files);
        }
    } catch (const zor::Exception& e) {
        return problem(QStringLiteral("the load threw: ") + e.message());
    } catch (const std::exception& e) {
        return problem(QStringLiteral("the load threw: ") + QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return "the load threw something unknown";
    }
    if (Transaction::isOpen())
        return "the transaction stayed open";
    Transaction guard;
    // A null reason would ask for none.
    QString reason(QLatin1String(""));
    for (const Param* child : prefs.children()) {
        if (!child->isValid(reason))
            return problem(QStringLiteral("%1 is invalid after loading: %2").arg(child->path(), reason));
    }
    if (!prefs.isValid(reason))
        return problem(QStringLiteral("the preferences are invalid after loading: ") + reason);
    if (!scope.backlight->isValid(reason))
        return problem(QStringLiteral("the backlight is invalid after loading: ") + reason);
    // The user interface speaks the language the preference holds.
    const QString code = Prefs::Language::localeCode(int(prefs.language()->get()));
    if (Prefs::Language::qtTranslator().filePath() != QStringLiteral(":/translations/qt_%1.qm").arg(code) ||
        Prefs::Language::appTranslator().filePath() != QStringLiteral(":/translations/translations_%1.qm").arg(code))
        return "the translations loaded are not those of the language preference";
    return nullptr;
}

// What the group saves must load back whole into a new group.
// What the group saves must load back whole into a new group. `mark` is a modification stamp taken before the load.
const char* savedLoadsBack(PrefsScope& scope, CountingPresenter& presenter, quint64 mark)
{
    Bench& b = bench();
    // Stamps come from one counter: when it did not move, the load changed nothing and the group is as new.
    if (Param::nextModificationStamp() == mark + 1 && b.loadedBack.contains(b.defaults)) {
        b.state = b.defaults;
        return nullptr;
    }
    // A state already saved, found to be what the group saves and loaded back, is not saved again.
    const QByteArray state = scope.document();
    b.state = state;
    if (b.loadedBack.contains(state))
        return nullptr;
    scope.prefs->savePrefs();
    const QByteArray saved = stored();
    if (saved != state)
        return "the saved preferences differ from the group's document";
    flushMessages();
    presenter.shown = 0;
    PrefsScope copy;
    if (const char* p = load(copy, QSharedPointer<MemoryFiles>::create(), false))
        return p;
    flushMessages();
    if (presenter.shown != 0)
        return "loading the saved preferences posted a message";
    if (copy.document() != saved)
        return "the saved preferences loaded back differently";
    if (b.loadedBack.size() >= 1024)
        b.loadedBack.clear();
    b.loadedBack.insert(saved);
    return nullptr;
}

const char* asOldFile(const QByteArray& bytes, CountingPresenter& presenter)
{
    store(goodDocument());
    auto files = QSharedPointer<MemoryFiles>::create();
    files->files.insert(Prefs::oldFileName, bytes);
    PrefsScope& scope = freshScope();
    const quint64 mark = Param::nextModificationStamp();
    if (const char* p = load(scope, files, false))
        return p;
    if (files->exists(Prefs::oldFileName)) {
        if (files->files.value(Prefs::oldFileName) != bytes)
            return "the old file was changed";
    } else if (stored() != bytes && files->files.value(asideName()) != bytes) {
        return "the old file was removed without its bytes kept";
    }
    return savedLoadsBack(scope, presenter, mark);
}

const char* asSettings(const QByteArray& bytes, CountingPresenter& presenter)
{
    store(bytes);
    if (stored() != bytes)
        return "the settings did not keep the bytes";
    PrefsScope& scope = freshScope();
    const quint64 mark = Param::nextModificationStamp();
    if (const char* p = load(scope, QSharedPointer<MemoryFiles>::create(), true))
        return p;
    return savedLoadsBack(scope, presenter, mark);
}

} // namespace

const char* prefsInput(const uint8_t* data, size_t size)
{
    return prefsInputWith(nullptr, data, size);
}

const char* prefsInputWith(PrefsFactory factory, const uint8_t* data, size_t size)
{
    currentFactory = factory;
    static const bool setUp = [] {
        qInstallMessageHandler(quiet);
        HLogger::setRunTimeLevel(HLogger::NoLogs);
        return true;
    }();
    (void)setUp;
    if (!QCoreApplication::instance())
        return "the preferences need an application object";

    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    gui::MessagePresenter* previous = gui::MessageQueue::presenter();
    CountingPresenter presenter;
    gui::MessageQueue::setPresenter(&presenter);
    flushMessages();

    const char* p = asOldFile(bytes, presenter);
    if (!p)
        p = asSettings(bytes, presenter);

    flushMessages();
    gui::MessageQueue::setPresenter(previous);
    QSettings().clear();
    if (!p && Transaction::isOpen())
        p = "the transaction stayed open";
    return p;
}

} // namespace zor::fuzz
