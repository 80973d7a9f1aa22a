/*
 * Runs the device registry and the counted start-up and shutdown around it. The first init()
 * registers the built-in profiles and creates one Emu per XML profile; the cleanup() that balances
 * it deletes the registered devices before unregistering the profiles. Calls in between only move
 * the count.
 */
#include "hcl/Hcl.h"

#include "hcl/Device.h"
#include "hcl/Emu.h"
#include "ptwutils/lib/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#ifndef ZOR_HCL_VERSION_TEXT
#define ZOR_HCL_VERSION_TEXT ""
#endif

// Q_INIT_RESOURCE must be called outside any namespace.
static void registerProfileResources()
{
    Q_INIT_RESOURCE(hwprofiles);
}

static void unregisterProfileResources()
{
    Q_CLEANUP_RESOURCE(hwprofiles);
}

namespace zor::hcl {

namespace {

int initCount = 0;

} // namespace

QHash<QString, Device*>& devices()
{
    // Built on first use, so it exists whichever code asks for it first.
    static QHash<QString, Device*> registry;
    return registry;
}

void init()
{
    if (++initCount != 1)
        return;
    registerProfileResources();
    const QFileInfoList profiles =
        QDir(QStringLiteral(":/hwprofiles")).entryInfoList({QStringLiteral("*.xml")}, QDir::Files);
    for (const QFileInfo& profile : profiles) {
        const QString base = profile.completeBaseName();
        // The pointer is not kept here: the Device constructor enters the object in devices(),
        // where cleanup() finds it. A profile arvixplus.xml yields the device emu-arvixplus.
        new Emu(QStringLiteral("emu-") + base, base);
    }
}

void cleanup()
{
    if (initCount == 1) {
        // Each destructor erases its own entry from the registry, which would upset a loop over
        // the registry itself, so the loop walks a copy.
        const QHash<QString, Device*> copy = devices();
        for (Device* device : copy)
            delete device;
        unregisterProfileResources();
    }
    --initCount;
}

bool isInitialized()
{
    return initCount > 0;
}

Device* firstHwDevice()
{
    const auto& registry = devices();
    // Anything whose name does not start with "emu" counts as hardware. QHash keeps no fixed
    // order, so with several candidates any of them may be returned.
    for (auto it = registry.cbegin(); it != registry.cend(); ++it)
        if (!it.key().startsWith(QLatin1String("emu")))
            return it.value();
    const zor::Exception failure(QStringLiteral("firstHwDevice") +
                                     QStringLiteral(" Could not find real HW in HCL's list"),
                                 zor::Exception::StorageError);
    qCritical("\"%s\"", qPrintable(failure.message()));
    throw failure;
}

QString userProfileFolder()
{
    return QDir::homePath() + QStringLiteral("/hcl") + QStringLiteral("/hwprofiles");
}

QByteArray hwProfile(const QString& name)
{
    const QString fileName = QStringLiteral("%1.xml").arg(name);
    QString path = QStringLiteral("%1/%2").arg(userProfileFolder(), fileName);
    // A user file takes precedence merely by existing: if it then cannot be opened, the result is
    // an empty array and the built-in profile is not tried.
    if (!QFileInfo::exists(path))
        path = QStringLiteral(":/hwprofiles/%1").arg(fileName);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCritical("hwProfile \"%s\" \"%s\" \"%s\"", qPrintable(name), qPrintable(path), qPrintable(file.errorString()));
        return QByteArray();
    }
    return file.readAll();
}

QByteArray hwProfile(const Device& device)
{
    return hwProfile(device.hwProfile());
}

QString version()
{
    static const QString text = [] {
        const QString build = QStringLiteral(ZOR_HCL_VERSION_TEXT);
        return build.isEmpty() ? QStringLiteral("v0.0") : QStringLiteral("v") + build;
    }();
    return text;
}

int frameVersion()
{
    return 1;
}

} // namespace zor::hcl
