#include "commonUI/menubuilder/MenuBuilder.h"

#include "param/Transaction.h"

QStringList MenuBuilder::menuPart(const QString& fileId)
{
    zor::param::Transaction guard;
    addCategory(fileId, QStringLiteral("part_properties"), QStringLiteral("Properties"), true);
    addCategory(fileId, QStringLiteral("part_id"), QStringLiteral("Identifiers"), true);
    addCategory(fileId, QStringLiteral("part_weld"), QStringLiteral("Weld Geometry"), true);
    addCategory(fileId, QStringLiteral("part_calblock"), QStringLiteral("Calibration Block"), false);

    QStringList entries{
        QStringLiteral("misc/part_properties/@"),
        QStringLiteral(">config/part/material/@"),
        QStringLiteral(">config/part/partGeometry/@"),
        QStringLiteral(">config/part/streamDirection/@"),
        QStringLiteral(">config/part/diameter/@"),
        QStringLiteral(">config/part/thickness/@"),
        QStringLiteral(">config/part/longWaveVelocity/@"),
        QStringLiteral(">config/part/shearWaveVelocity/@"),
        QStringLiteral("misc/part_id/@"),
        QStringLiteral(">config/part/component/@"),
        QStringLiteral(">config/part/partSerialNumber/@"),
        QStringLiteral(">config/part/locationRef/@"),
        QStringLiteral("misc/part_weld/@"),
        QStringLiteral(">config/part/weld/#0/weldtype/@"),
        QStringLiteral(">config/part/weld/#0/direction/@"),
        QStringLiteral(">config/part/haz/@"),
        QStringLiteral(">config/part/weld/#0/rootGap/@"),
        QStringLiteral(">config/part/weld/#0/topWidth/@"),
        QStringLiteral(">config/part/weld/#0/bottomWidth/@"),
        QStringLiteral(">config/part/weld/#0/faceLeft/@"),
        QStringLiteral(">config/part/weld/#0/faceRight/@"),
    };
    // Each weld class has only some of these dimensions; the others show no row.
    for (const char* bevel : {"topLeftBevel", "bottomLeftBevel", "topRightBevel", "bottomRightBevel"})
        for (const char* dimension : {"width", "angle", "height", "radius", "offset", "offsetX"})
            entries << QStringLiteral(">config/part/weld/#0/") + QLatin1String(bevel) + QLatin1Char('/') +
                           QLatin1String(dimension) + QStringLiteral("/@");
    entries << QStringLiteral("misc/part_calblock/@") << QStringLiteral(">config/part/calBlockType/@")
            << QStringLiteral(">config/part/calBlockSerial/@");
    return entries;
}
