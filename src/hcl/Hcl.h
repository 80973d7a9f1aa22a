#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// The process-wide services of the hardware control layer: the device registry, its start-up and shut-down,
// the hardware profiles and the layer's versions.
namespace zor::hcl {

class Device;

// The sampling rates of the acquisition hardware, by clock-frequency code: 50, 62.5, 65, 100, 125 and 200 million
// samples per second.
const QString sampleRateNames[6] = {QStringLiteral("50_MSPS"),  QStringLiteral("62_5_MSPS"),
                                    QStringLiteral("65_MSPS"),  QStringLiteral("100_MSPS"),
                                    QStringLiteral("125_MSPS"), QStringLiteral("200_MSPS")};

// Only the first of nested calls builds the devices (one emulated device per built-in hardware profile);
// only the matching last cleanup() deletes them.
void init();
void cleanup();
bool isInitialized();

// Device name to device. Devices enter and leave it themselves when they are built and deleted.
QHash<QString, Device*>& devices();

// The first registered device that is not emulated; throws zor::Exception when there is none.
Device* firstHwDevice();

// The bytes of a hardware profile: the user's file of that name when there is one, else the built-in one.
// Empty, with one critical log line, when neither can be read.
QByteArray hwProfile(const QString& name);
QByteArray hwProfile(const Device& device);
// Where the user's own hardware profiles live: <home>/hcl/hwprofiles.
QString userProfileFolder();

QString version();
int frameVersion();

} // namespace zor::hcl
