#pragma once

#include <QDataStream>
#include <QMetaType>
#include <QString>

// What a layout load is told about the data it shows: handed to every item's loadViewInfo and carried in layout
// drags as a 32-bit int, a bool and three strings.
struct StLayoutContext
{
    qint32 encoderSetup = 0;
    bool liveConfig = false;
    QString configName;
    QString scanName;
    QString probeName;

    // Registers the type under the name "StLayoutContext" with its stream operators; safe to call again.
    static void registerMetaType();
};

QDataStream& operator<<(QDataStream& out, const StLayoutContext& context);
QDataStream& operator>>(QDataStream& in, StLayoutContext& context);

Q_DECLARE_METATYPE(StLayoutContext)
