#include "fuzz/UtDescriptionInput.h"

#include "device/Device.h"
#include "device/UT.h"
#include "device/UtList.h"
#include "hcl/Hcl.h"
#include "param/Param.h"
#include "param/ParamDoc.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace zor::fuzz {

namespace {

using device::UT;
using param::Param;
using param::ParamDoc;
using param::Transaction;

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// The built-in profiles are resources of the hardware control layer, which the upgrade of old descriptions reads.
class HclScope
{
public:
    HclScope() { hcl::init(); }
    ~HclScope() { hcl::cleanup(); }
    HclScope(const HclScope&) = delete;
    HclScope& operator=(const HclScope&) = delete;
};

// "System" / "dev" / "local", built once: every run adds its UTs to the local device's list and removes them again,
// so the device itself is shared. Never freed: it lives as long as the process.
device::Device& localDevice()
{
    static device::Device* local = [] {
        Transaction guard;
        auto* root = new Param(nullptr, QStringLiteral("System"));
        auto* dev = new Param(root, QStringLiteral("dev"));
        return new device::Device(dev, QStringLiteral("local"));
    }();
    return *local;
}

const QString utName = QStringLiteral("fuzz");

// A new, committed UT of the local device; null when the list would not take one.
UT* newUt(device::UtList& list)
{
    {
        Transaction guard;
        list.addNamedChild(utName);
    }
    Transaction guard;
    return list.hasChild(utName) ? list[utName] : nullptr;
}

void removeUts(device::UtList& list)
{
    Transaction guard;
    list.clear();
}

// Extended is the role of the device entry of data files: unlike normal, it names the classes of list items, which
// a new UT needs to rebuild its filter stages and settings.
QByteArray stateOf(const Param& p)
{
    Transaction guard;
    return ParamDoc(&p, ParamDoc::extended).toByteArray(-1);
}

enum class Outcome { accepted, refused, foreignException };

// Applies the bytes as a description from outside: the whole document in a transaction of its own, or nothing.
Outcome applyBytes(const QByteArray& bytes, UT& ut)
{
    try {
        ParamDoc doc;
        doc.fromByteArray(bytes);
        return doc.applyWhole(&ut) ? Outcome::accepted : Outcome::refused;
    } catch (const zor::Exception&) {
        return Outcome::refused;
    } catch (...) {
        return Outcome::foreignException;
    }
}

const char* check(const QByteArray& bytes, device::UtList& list)
{
    UT* ut = newUt(list);
    if (!ut)
        return "a new UT was not kept";
    // Every new UT writes the same: written once, not on every run.
    static const QByteArray fresh = stateOf(*ut);

    const Outcome outcome = applyBytes(bytes, *ut);
    if (Transaction::isOpen())
        return "the transaction stayed open";
    if (outcome == Outcome::foreignException)
        return "applying the description threw something other than zor::Exception";
    if (!list.hasChild(utName))
        return "the UT went away";
    const QByteArray after = stateOf(*ut);
    if (outcome == Outcome::refused)
        return after == fresh ? nullptr : "a refused description left the UT changed";

    // A data file stores the description as the UT writes it; opening the file gives it to a new UT of the same name.
    removeUts(list);
    UT* copy = newUt(list);
    if (!copy)
        return "a second new UT was not kept";
    if (applyBytes(after, *copy) != Outcome::accepted)
        return "the UT's own description was refused by a new UT";
    if (stateOf(*copy) != after)
        return "the UT's own description read back differently";
    return nullptr;
}

} // namespace

const char* utDescriptionInput(const uint8_t* data, size_t size)
{
    static const bool setUp = [] {
        qInstallMessageHandler(quiet);
        HLogger::setRunTimeLevel(HLogger::NoLogs);
        return true;
    }();
    (void)setUp;

    HclScope hcl;
    device::UtList& list = *localDevice().ut;
    if (!list.children().isEmpty())
        return "an earlier run left UTs behind";
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    const char* problem = check(bytes, list);
    removeUts(list);
    if (Transaction::isOpen())
        return "the transaction stayed open";
    return problem;
}

} // namespace zor::fuzz
