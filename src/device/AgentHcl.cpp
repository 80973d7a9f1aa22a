#include "device/AgentHcl.h"

#include "device/Device.h"
#include "device/List.h"
#include "device/UT.h"
#include "hcl/Hcl.h"
#include "param/ParamDoc.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"

#include "hcl/Device.h"

#include <QFile>
#include <QHash>

namespace zor::device::agent {

namespace {

QByteArray builtInProfile(const QString& name)
{
    QFile file(QStringLiteral(":/hwprofiles/%1.xml").arg(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Throws unless the document loads whole into a description of its own and leaves it valid, so that a user's
// profile that fails part-way or holds bad values leaves nothing in the device's description.
void checkProfile(const param::ParamDoc& doc, const QString& name)
{
    param::Transaction guard;
    UT trial(nullptr, name);
    doc.applyTo(&trial);
    QString reason(QLatin1String(""));
    if (!trial.isValid(reason))
        throw zor::Exception(QStringLiteral("invalid values: %1").arg(reason), zor::Exception::StorageError);
}

// Applies the device's profile; a broken user profile falls back to the built-in one, so that one bad file
// does not stop start-up.
void applyProfile(UT* ut, const hcl::Device& device)
{
    const QByteArray builtIn = builtInProfile(device.hwProfile());
    try {
        const QByteArray bytes = hcl::hwProfile(device);
        if (bytes.isEmpty())
            throw zor::Exception(QStringLiteral("empty hardware profile"), zor::Exception::StorageError);
        param::ParamDoc doc;
        doc.fromByteArray(bytes);
        if (doc.documentElement().isNull())
            throw zor::Exception(QStringLiteral("unreadable hardware profile"), zor::Exception::StorageError);
        // Applying it would leave the description at its defaults, which no hardware has.
        if (doc.documentElement().firstChildElement().isNull())
            throw zor::Exception(QStringLiteral("the hardware profile holds no settings"),
                                 zor::Exception::StorageError);
        if (bytes != builtIn)
            checkProfile(doc, ut->objectName());
        param::Transaction guard;
        doc.applyTo(ut);
        return;
    } catch (const std::exception& e) {
        HLogger::error(
            QStringLiteral("Exception received in zor::device::agent::Hcl::populate: hardware profile \"%1\" "
                           "of \"%2\": %3; the built-in profile is used")
                .arg(device.hwProfile(), device.objectName(), QString::fromUtf8(e.what())));
    }
    if (builtIn.isEmpty())
        return;
    param::ParamDoc doc;
    doc.fromByteArray(builtIn);
    doc.applyTo(ut);
}

} // namespace

Hcl::Hcl(QObject* parent)
    : Agent(parent, QStringLiteral("DeviceAgentHcl"), 0)
{}

void Hcl::populate()
{
    static const QHash<QString, enums::Device::Type::E> types = {
        {QStringLiteral("emu"), enums::Device::Type::EMULATOR},
        {QStringLiteral("tov"), enums::Device::Type::HARDWARE},
    };
    param::Transaction guard;
    Device* local = List::localDevice();
    const QHash<QString, hcl::Device*>& registry = hcl::devices();
    for (auto it = registry.cbegin(); it != registry.cend(); ++it) {
        const hcl::Device& device = *it.value();
        auto* ut = static_cast<UT*>(local->ut->addNamedChild(it.key()));
        applyProfile(ut, device);
        ut->type->setValue(
            param::EnumValueOf<enums::Device::Type>(types.value(device.type(), enums::Device::Type::OFFLINE)));
        ut->hwId->setValue(BaseType<QString>(device.hwProfile()));
        ut->firmwareVersion->setValue(BaseType<QString>(device.firmwareVersion()));
        ut->frameVersion->setValue(BaseType<unsigned int>(unsigned(hcl::frameVersion())));
        ut->bucketSize->setValue(datatype::DataSize(2));
        ut->bufferSize->setValue(datatype::DataSize(double(device.memorySize())));
        ut->setLockState(param::Param::LOCKED);
    }
}

} // namespace zor::device::agent
